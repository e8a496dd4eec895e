// Converting the game's Shift-JIS text into another character set, as the
// files for a person to read and the terminal's own reports use it.
#include "core/reader_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ConvertFromSjisTest, TextTakesTheNamedCharacterSet)
{
    // The literals are Shift-JIS at run time; the expected bytes are written
    // out so that no converter of the test's own makes them.
    const std::string stairs = "階段";
    const struct {
        const char* charset;
        std::string in, out;
    } cases[] = {
        {"UTF-8", stairs, "\xE9\x9A\x8E\xE6\xAE\xB5"},
        {"utf8", "a" + stairs + "b", "a\xE9\x9A\x8E\xE6\xAE\xB5" "b"},
        {"EUC-JP", stairs, "\xB3\xAC\xC3\xCA"},
        {"UTF-8", "plain ASCII", "plain ASCII"},
        {"UTF-8", "", ""},
        // A lead byte left without its trail byte, and a byte no character
        // starts with, become '?'; the text around them is kept.
        {"UTF-8", "a\x82", "a?"},
        {"UTF-8", "x\xFF" "y", "x?y"},
        // Shift-JIS under any of its names leaves the bytes alone, and so
        // does a character set the system cannot convert to.
        {"Shift_JIS", stairs, stairs},
        {"SJIS", stairs, stairs},
        {"cp932", stairs, stairs},
        {"WINDOWS-31J", stairs, stairs},
        {"NO-SUCH-CHARSET", stairs, stairs},
        {nullptr, stairs, stairs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert_from_sjis(c.in, c.charset), c.out) << (c.charset ? c.charset : "(none)") << " " << c.in;
}

TEST(ConvertFromSjisTest, TextComesBackAsShiftJis)
{
    const std::string stairs = "階段";
    const struct {
        const char* charset;
        std::string in, out;
    } cases[] = {
        {"UTF-8", "\xE9\x9A\x8E\xE6\xAE\xB5", stairs},
        {"EUC-JP", "x\xB3\xAC\xC3\xCA", "x" + stairs},
        {"UTF-8", "name.txt", "name.txt"},
        // A byte that starts no UTF-8 character, and one cut short.
        {"UTF-8", "a\xFF" "b", "a?b"},
        {"UTF-8", "a\xE9\x9A", "a??"},
        {"Shift_JIS", stairs, stairs},
        {"NO-SUCH-CHARSET", "\xE9\x9A\x8E", "\xE9\x9A\x8E"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert_to_sjis(c.in, c.charset), c.out) << c.charset << " " << c.in;
}

TEST(ConvertFromSjisTest, ReaderTextUsesTheReaderCharset)
{
    // The test program runs in the C locale, where files for a person are
    // written in UTF-8.
    ASSERT_EQ(std::string(reader_charset()), "UTF-8");
    EXPECT_EQ(to_reader_text("ア"), "\xE3\x82\xA2");
    EXPECT_EQ(from_reader_text("\xE3\x82\xA2"), "ア");
}

} // namespace
