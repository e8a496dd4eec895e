// Shift-JIS character handling, searching, line breaking, EUC-JP
// conversion, katakana names, conjugation and counter words.
#include "core/japanese.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Japanese, LeadBytes)
{
    struct {
        unsigned byte;
        bool lead;
    } cases[] = {{0x41, false}, {0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false},
                 {0xB1, false}, {0xDF, false}, {0xE0, true}, {0xFC, true}, {0xFD, false}};
    for (const auto& c : cases) EXPECT_EQ(is_lead_byte(static_cast<unsigned char>(c.byte)), c.lead) << c.byte;
    EXPECT_EQ(char_length("ア"), 2u);
    EXPECT_EQ(char_length("a"), 1u);
    EXPECT_EQ(char_length(""), 0u);
    EXPECT_EQ(char_length("\x83"), 1u);  // a lead byte cut from its trail
}

TEST(Japanese, FindTextStaysOnCharacterBoundaries)
{
    // ソ and 表 end in 0x5C, ア in 0x41 'A', ハ in 0x6E 'n'.
    EXPECT_EQ(find_text("ソ表", "\\"), nullptr);
    const char* text = "アA";
    EXPECT_EQ(find_text(text, "A"), text + 2);
    const char* sword = "錆びた短剣";
    EXPECT_EQ(find_text(sword, "短剣"), sword + 6);
    EXPECT_EQ(find_text("abc", "abcd"), nullptr);
    EXPECT_EQ(find_text("ハ", "n"), nullptr);
    const char* empty_pattern = "xy";
    EXPECT_EQ(find_text(empty_pattern, ""), empty_pattern);
}

TEST(Japanese, LowerAsciiKeepsTwoByteCharacters)
{
    char text[] = "ABCアDEハZ";
    lower_ascii(text);
    EXPECT_STREQ(text, "abcアdeハz");
}

TEST(Japanese, NoLineStart)
{
    for (const char* text : {"。です", "、", "ー", "ッ", "」と", "～"}) EXPECT_TRUE(no_line_start(text)) << text;
    for (const char* text : {"あ", "ア", "漢", ".", "", "a"}) EXPECT_FALSE(no_line_start(text)) << text;
}

TEST(Japanese, SplitPosition)
{
    struct {
        const char* text;
        std::size_t width;
        bool rules;
        std::size_t expected;
    } cases[] = {
        {"abcdef", 4, false, 4},
        {"abc", 10, false, 3},
        {"abアイ", 3, false, 2},          // ア would straddle the width
        {"abcdefghij", 4, true, 4},       // no break point: cut at the width
        {"hello world", 8, true, 5},      // before the space
        {"ab\ncdef", 10, true, 2},        // at the line feed
        {"漢字abc", 10, true, 7},         // the whole text fits
        {"漢字abcdef", 8, true, 4},       // between a two-byte and a one-byte character
        {"あいう。え", 6, true, 4},       // 。 may not start the next line
        {"あいうえお", 7, true, 6},
        {"ab(cd)", 5, true, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split_position(c.text, c.width, c.rules), c.expected) << c.text << " " << c.width;
    }
    // Whatever the width, the rules never leave a forbidden start.
    const char* text = "ゴブリンは「ぎゃっ」と叫んだ。ーーー、、。";
    for (std::size_t width = 3; width < std::strlen(text); ++width) {
        std::size_t at = split_position(text, width, true);
        ASSERT_LE(at, width);
        ASSERT_EQ(at % 2, 0u) << width;
        // Unless no break point was found at all (the plain cut), the
        // second part never starts with a forbidden character.
        if (at != split_position(text, width, false)) {
            EXPECT_FALSE(no_line_start(text + at)) << width;
        }
    }
}

TEST(Japanese, DetectAndConvertEuc)
{
    EXPECT_EQ(detect_encoding("plain ascii"), ENCODING_ASCII);
    EXPECT_EQ(detect_encoding("日本"), ENCODING_SJIS);
    EXPECT_EQ(detect_encoding("\xc6\xfc\xcb\xdc"), ENCODING_EUC);
    EXPECT_EQ(detect_encoding("\xc6\xfc\xff"), ENCODING_SJIS);
    EXPECT_EQ(detect_encoding("\xa0\xa1"), ENCODING_SJIS);

    struct {
        const char* euc;
        const char* sjis;
    } cases[] = {
        {"\xc6\xfc\xcb\xdc\xb8\xec", "日本語"},
        {"a\xa4\xa2z", "aあz"},
        {"\xa5\xbd\xc9\xbd", "ソ表"},   // trail bytes 0x5C
        {"\x8e\xb1!", "ｱ!"},           // half-width katakana
        {"ok\xc6", "ok"},              // a broken last pair is dropped
    };
    for (const auto& c : cases) {
        char text[32];
        std::strcpy(text, c.euc);
        euc_to_sjis(text);
        EXPECT_STREQ(text, c.sjis);
    }
    char sjis[] = "ソ表";
    to_sjis_if_euc(sjis);
    EXPECT_STREQ(sjis, "ソ表");
    char euc[] = "\xa4\xa2";
    to_sjis_if_euc(euc);
    EXPECT_STREQ(euc, "あ");
}

TEST(Japanese, KatakanaNames)
{
    struct {
        const char* word;
        const char* expected;
    } cases[] = {
        {"gar", "ガール"},          // "ar" at the end becomes アール through "a-ru$"
        {"ar", "アール"},
        {"Mumbar", "ムンバール"},   // upper case, "mb" -> "nb"
        {"shadow", "シャドウ"},
        {"Phoenix", "フォエニクス"}, // "x" -> "ks", "ph" -> "f"
        {"quest", "クウェスト"},
        {"chan", "ハン"},           // ハ's trail byte is 'n' and must not match "n"
        {"", ""},
    };
    for (const auto& c : cases) {
        char buf[64];
        katakana_name(c.word, buf, sizeof(buf));
        EXPECT_STREQ(buf, c.expected) << c.word;
    }
    char small[5];
    EXPECT_EQ(katakana_name("shadow", small, sizeof(small)), 4u);
    EXPECT_STREQ(small, "シャ");
}

TEST(Japanese, Conjugate)
{
    struct {
        const char* phrase;
        int form;
        const char* expected;
    } cases[] = {
        {"呪文を唱える", CONJ_STEM, "呪文を唱え"},
        {"薬を飲む", CONJ_TE, "薬を飲んで"},
        {"炎の矢", CONJ_STEM, "炎の矢そして"},
        {"炎の矢", CONJ_TE, "炎の矢ことにより"},
        {"炎の矢", CONJ_PAST, "炎の矢ことや"},
        {"毒を治療する", CONJ_STEM, "毒を治療し"},  // the two-character ending wins over "る"
        {"道を走る", CONJ_PAST, "道を走った"},
        {"手紙を書く", CONJ_TE, "手紙を書いて"},
        {"敵を呼ぶ", CONJ_PAST, "敵を呼んだ"},
        {"光を放つ", CONJ_STEM, "光を放ち"},
        {"薬を飲む", 0, "薬を飲む"},
        {"薬を飲む", 4, "薬を飲む"},
    };
    for (const auto& c : cases) {
        char buf[64];
        EXPECT_EQ(conjugate(c.phrase, buf, sizeof(buf), c.form), std::strlen(c.expected)) << c.phrase;
        EXPECT_STREQ(buf, c.expected) << c.phrase << " " << c.form;
    }
    char small[8];
    conjugate("炎の矢", small, sizeof(small), CONJ_STEM);
    EXPECT_STREQ(small, "炎の矢");  // "そ" does not fit whole
}

TEST(Japanese, CounterWords)
{
    struct {
        int tval, sval, number;
        const char* expected;
    } cases[] = {
        {17, 0, 12, "個"}, {17, 0, 3, "つ"}, {17, 0, 10, "個"}, {15, 0, 1, "本"},  {22, 0, 5, "本"},
        {67, 0, 2, "本"},  {21, 0, 1, "振"}, {30, 0, 2, "足"},  {31, 0, 1, "組"},  {36, 0, 1, "着"},
        {70, 0, 3, "巻"},  {75, 0, 4, "服"}, {80, 31, 2, "切れ"}, {80, 5, 2, "つ"}, {80, 5, 20, "個"},
        {90, 0, 1, "冊"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(counter_word(c.tval, c.sval, c.number), c.expected) << c.tval << ":" << c.sval;
    }
}

TEST(Japanese, NameParts)
{
    EXPECT_STREQ(japanese_name_part("of Embers"), "Embersの");
    EXPECT_STREQ(japanese_name_part("'Dawnbreaker'"), "『Dawnbreaker』");
    const char* plain = "Long Sword";
    EXPECT_EQ(japanese_name_part(plain), plain);
    EXPECT_EQ(japanese_name_part("'"), std::string("'"));

    // A long name is cut on a character boundary and still closed.
    const std::string long_name = "'" + std::string(300, 'x') + "'";
    const std::string result = japanese_name_part(long_name.c_str());
    EXPECT_LT(result.size(), 256u);
    EXPECT_EQ(result.substr(result.size() - 2), "』");
}
