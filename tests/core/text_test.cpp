// The formatting engine, the shared buffer, bounded copies, comparisons and
// the intern table.
#include "core/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Formats into a roomy buffer and returns the text.
std::string fmt(const char* format, ...)
{
    // Larger than the longest result the tests ask for, so the cut at the buffer end does not hide
    // a wrong length.
    char buf[4096];
    std::va_list args;
    va_start(args, format);
    std::size_t n = vformat_into(buf, sizeof(buf), format, args);
    va_end(args);
    // The returned count leaves out the terminator.
    EXPECT_EQ(n, std::strlen(buf));
    return buf;
}

// The text is formatted while the table is being built, so a row stores a finished result and the
// loop only compares.
struct format_case {
    const char* what;
    std::string got;
    const char* expected;
};

}  // namespace

TEST(Format, DirectivesMatchTheStandardConversions)
{
    // The long rows expect a 64-bit long. In "long then int" the 7 comes out right only if the
    // long before it was read at full size. With "%05d" the sign counts towards the width, so -42
    // gets two zeros.
    const format_case cases[] = {
        {"plain text", fmt("abc"), "abc"},
        {"percent", fmt("100%% sure"), "100% sure"},
        {"width", fmt("[%5d]", 42), "[   42]"},
        {"left", fmt("[%-5d]", 42), "[42   ]"},
        {"zero pad", fmt("[%05d]", -42), "[-0042]"},
        {"plus", fmt("[%+d]", 7), "[+7]"},
        {"precision", fmt("[%.3s]", "abcdef"), "[abc]"},
        {"width and precision", fmt("[%6.2f]", 3.14159), "[  3.14]"},
        {"star width", fmt("[%*d]", 6, 7), "[     7]"},
        {"negative star width", fmt("[%*d]", -4, 7), "[7   ]"},
        {"star precision", fmt("[%.*s]", 2, "xyz"), "[xy]"},
        {"negative star precision", fmt("[%.*s]", -1, "xyz"), "[xyz]"},
        {"long", fmt("%ld", 123456L), "123456"},
        {"long read whole", fmt("%ld", -3000000000L), "-3000000000"},
        {"long with width", fmt("[%12ld]", 4000000000L), "[  4000000000]"},
        {"unsigned long", fmt("%lu", 5000000000UL), "5000000000"},
        {"long then int", fmt("%ld %d", 6000000000L, 7), "6000000000 7"},
        {"long long", fmt("%lld", std::int64_t{-5000000000}), "-5000000000"},
        {"unsigned", fmt("%u", -1), "4294967295"},
        {"hex", fmt("%x %X %o", 255, 255, 8), "ff FF 10"},
        {"char", fmt("%c%c", 'o', 'k'), "ok"},
        {"exponent", fmt("%.2e", 12345.0), "1.23e+04"},
        {"general", fmt("%g", 0.5), "0.5"},
        {"missing text", fmt("[%s]", static_cast<const char*>(nullptr)), "[]"},
        {"two-byte text", fmt("%sの剣", "鋼"), "鋼の剣"},
        {"null format", fmt(nullptr), ""},
        {"repeated flags", fmt(("%" + std::string(90, '0') + "5d").c_str(), 3), "00003"},
    };
    for (const format_case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(Format, CapitaliseFlag)
{
    // The flag skips leading blanks, so padding from a width does not stop it: "%^8s" gives two
    // blanks and then "Kobold". A piece containing two-byte characters stays as it is, even when
    // it starts with a plain letter.
    const format_case cases[] = {
        {"first letter", fmt("%^s", "goblin"), "Goblin"},
        {"after blanks", fmt("%^s", "  orc"), "  Orc"},
        {"with width", fmt("%^8s", "kobold"), "  Kobold"},
        {"first byte not a letter", fmt("%^s", "3 rats"), "3 rats"},
        {"already upper", fmt("%^s", "Troll"), "Troll"},
        {"two-byte text untouched", fmt("%^s", "the ゴブリン"), "the ゴブリン"},
        {"only the piece", fmt("a %^s b", "cat"), "a Cat b"},
    };
    for (const format_case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(Format, ErrorsGiveAnEmptyResult)
{
    // A directive with 101 flags is refused, whereas the one with 90 flags in the table of
    // conversions is still accepted.
    const std::string too_long = "%" + std::string(101, '0') + "d";
    const char* bad[] = {"%L", "x %Lf", "ends in %", "ends in %5", "%-", "%q", "%lllld", "%5-d", "%!d",
                         too_long.c_str()};
    for (const char* format : bad) {
        // The buffer starts with text so that the check proves it was emptied. This includes "x
        // %Lf", where plain text comes before the error.
        char buf[64] = "untouched";
        EXPECT_EQ(format_into(buf, sizeof(buf), format, 1.0, 1, 1), 0u) << format;
        EXPECT_STREQ(buf, "") << format;
    }
}

TEST(Format, NStoresTheBytesWrittenSoFar)
{
    int where = -1;
    // %n takes no room in the output. It stores 3, the length of "abc", through the pointer.
    EXPECT_EQ(fmt("abc%nde", &where), "abcde");
    EXPECT_EQ(where, 3);
}

TEST(Format, HugeWidthsAndPrecisionsStayInsideThePiece)
{
    // An unclamped width would need 5000 bytes for one piece.
    std::string wide = fmt("%5000d|", 1);
    // The piece is held to 1023 bytes and the bar follows, 1024 in total. Position 1021 is
    // therefore the last blank, followed by the digit and the bar.
    EXPECT_EQ(wide.size(), 1024u);
    EXPECT_EQ(wide.substr(1021), " 1|");
    EXPECT_LE(fmt("%.5000f", 1.5).size(), 1023u);
    // A negative star width means left alignment, but INT_MIN has no positive counterpart in an
    // int, so it cannot simply be negated before clamping.
    const std::string left = fmt("%*s|", INT_MIN, "a");  // left-aligned, clamped
    EXPECT_EQ(left.size(), 1024u);
    EXPECT_EQ(left.substr(0, 2), "a ");
    EXPECT_EQ(fmt("%*d", INT_MAX, 5).size(), 1023u);
    EXPECT_LE(fmt("%.*e", INT_MAX, 2.0).size(), 1023u);
}

TEST(Format, CutsAtTheBufferEnd)
{
    char buf[8];
    // Eight bytes hold seven characters and the terminator, and the count returned is what was
    // stored, not what was asked for.
    EXPECT_EQ(format_into(buf, sizeof(buf), "%s", "abcdefghijklmnopqrst"), 7u);
    EXPECT_STREQ(buf, "abcdefg");
    EXPECT_EQ(format_into(buf, sizeof(buf), "abcdefghij"), 7u);
    EXPECT_STREQ(buf, "abcdefg");

    // A cut never leaves the lead byte of a two-byte character behind.
    char small[6];
    // Five bytes are free for text. Two characters use four, and the fifth could take only the
    // lead byte of the third, so it stays unused. With an 'a' in front, the next case fills all
    // five.
    EXPECT_EQ(format_into(small, sizeof(small), "%s", "アイウエ"), 4u);
    EXPECT_STREQ(small, "アイ");
    EXPECT_EQ(format_into(small, sizeof(small), "aアイウ"), 5u);
    EXPECT_STREQ(small, "aアイ");

    char untouched[4] = "abc";
    // With size 0 not even a terminator may be written. With size 1 only the terminator fits.
    EXPECT_EQ(format_into(untouched, 0, "xyz"), 0u);
    EXPECT_STREQ(untouched, "abc");
    EXPECT_EQ(format_into(untouched, 1, "xyz"), 0u);
    EXPECT_STREQ(untouched, "");
}

TEST(Format, SharedBufferGrowsUntilTheResultFits)
{
    // Three pieces and two dashes make 3002 bytes, so the shared buffer must grow, while each
    // piece stays below the limit of 1023.
    const std::string piece(1000, 'x');
    char* result = format_shared("%s-%s-%s", piece.c_str(), piece.c_str(), piece.c_str());
    EXPECT_EQ(std::string(result), piece + "-" + piece + "-" + piece);
    // A null format hands back the same buffer.
    EXPECT_EQ(format_shared(nullptr), result);
    EXPECT_STREQ(format_shared("%d%s", 12, "ab"), "12ab");
    // After this call the pointer in result must not be used any more. The next format_shared has
    // to work from a freed buffer.
    format_free();
    EXPECT_STREQ(format_shared("%^s", "again"), "Again");
    format_free();
}

TEST(Strings, BoundedCopyAndAppend)
{
    char buf[16];
    // The return value is the full length of the source, so a result not below the size tells the
    // caller that the copy was cut: here 6 against 4.
    EXPECT_EQ(copy_bounded(buf, "abcdef", 4), 6u);
    EXPECT_STREQ(buf, "abc");
    std::strcpy(buf, "keep");
    EXPECT_EQ(copy_bounded(buf, "abcdef", 0), 6u);
    EXPECT_STREQ(buf, "keep");

    // The plain copy is byte-wise; the text copy keeps characters whole.
    EXPECT_EQ(copy_bounded(buf, "アイ", 4), 4u);
    EXPECT_EQ(std::strlen(buf), 3u);
    // Three bytes are free. The plain copy above used them all and split the second character,
    // while this one stops after two and still returns the full length of 4.
    EXPECT_EQ(copy_bounded_text(buf, "アイ", 4), 4u);
    EXPECT_STREQ(buf, "ア");
    EXPECT_EQ(copy_bounded_text(buf, "aアイ", 5), 5u);
    EXPECT_STREQ(buf, "aア");

    std::strcpy(buf, "ab");
    // The size is that of the whole buffer, not of the free part: with "ab" in place, 5 leaves
    // room for "cd". The return value is the length the full result would have had, 2 + 4 = 6.
    EXPECT_EQ(append_bounded(buf, "cdef", 5), 6u);
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(append_bounded(buf, "xy", 5), 6u);  // full: nothing appended
    EXPECT_STREQ(buf, "abcd");
    std::strcpy(buf, "ab");
    EXPECT_EQ(append_bounded_text(buf, "アイ", 6), 6u);
    EXPECT_STREQ(buf, "abア");
}

TEST(Strings, Comparisons)
{
    // The second text is the one looked for at the start or end of the first. An empty one is
    // found at both, and one longer than the first at neither.
    struct {
        const char* text;
        const char* other;
        bool equal, prefix, suffix;
    } cases[] = {
        {"dragon", "dragon", true, true, true},
        {"dragon", "", false, true, true},
        {"dragon", "drag", false, true, false},
        {"dragon", "gon", false, false, true},
        {"drag", "dragon", false, false, false},
        {"", "", true, true, true},
        {"赤い竜", "竜", false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_equal(c.text, c.other), c.equal) << c.text << " / " << c.other;
        EXPECT_EQ(text_prefix(c.text, c.other), c.prefix) << c.text << " / " << c.other;
        EXPECT_EQ(text_suffix(c.text, c.other), c.suffix) << c.text << " / " << c.other;
    }
}

TEST(Strings, OwnedCopies)
{
    const char original[] = "炎の杖";
    char* copy = text_make(original);
    ASSERT_NE(copy, nullptr);
    // The copy must have storage of its own, which the caller gives back with text_free.
    EXPECT_NE(copy, original);
    EXPECT_STREQ(copy, original);
    text_free(copy);
    EXPECT_EQ(text_make(nullptr), nullptr);
    text_free(nullptr);
}

TEST(Intern, AddsOnceAndFillsUp)
{
    // The table is shared by the whole program, so it is emptied here to make the expected indexes
    // independent of other tests.
    intern_free_all();
    // An empty table counts 1 because index 0 is kept for "no text". The first real entry
    // therefore gets index 1.
    EXPECT_EQ(intern_count(), 1);
    const int fire = intern_add("@a1");
    EXPECT_EQ(fire, 1);
    EXPECT_EQ(intern_add("!*"), 2);
    EXPECT_EQ(intern_add("@a1"), fire);
    EXPECT_STREQ(intern_text(fire), "@a1");
    EXPECT_EQ(intern_add(nullptr), 0);
    // The count itself is already out of range, since the last entry is at count - 1.
    for (int index : {0, -1, intern_count(), 9999}) EXPECT_EQ(intern_text(index), nullptr) << index;

    // New texts take the next free index, so the loop counter predicts each result up to the last
    // one, intern_capacity - 1.
    for (int i = intern_count(); i < intern_capacity; ++i) {
        EXPECT_EQ(intern_add(("note " + std::to_string(i)).c_str()), i);
    }
    EXPECT_EQ(intern_count(), intern_capacity);
    // A full table answers 0, the same as for a null text, and does not overwrite an entry.
    EXPECT_EQ(intern_add("one too many"), 0);
    EXPECT_EQ(intern_add("!*"), 2);  // existing texts are still found
    intern_free_all();
    EXPECT_EQ(intern_count(), 1);
    EXPECT_EQ(intern_text(1), nullptr);
}
