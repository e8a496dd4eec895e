// The compiler's common machinery: line reading, the driver's version and
// record rules, pools, flag lists, scanning and the error report's messages.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "data/info.h"
#include "data/world_info.h"
#include "tests/data/edit_fixture.h"

using namespace edit_fixture;

namespace {

// Reads every line of a text (code page 932 bytes) with a buffer of `size`.
std::vector<std::pair<int, std::string>> read_all(const std::string& bytes, std::size_t size = 1024)
{
    edit_source text{bytes.data(), bytes.size(), 0};
    std::vector<std::pair<int, std::string>> lines;
    std::vector<char> buf(size);
    for (;;) {
        int got = read_edit_line(&text, buf.data(), size);
        if (got == READ_END) break;
        lines.emplace_back(got, std::string(buf.data()));
        if (lines.size() > 100) break;
    }
    return lines;
}

} // namespace

TEST(EditLineReader, TabsControlBytesAndTwoByteCharacters)
{
    struct line_case {
        std::string raw;
        std::string expected;
    };
    const line_case cases[] = {
        {"ab\tc\n", "ab      c"},             // a tab at column 2 pads to column 8
        {"abc\td\n", "abc     d"},            // at column 3: five spaces
        {"\t\tx\n", std::string(16, ' ') + "x"},
        {"a\x01" "b\x7f" "c\rd\n", "abcd"},   // control bytes vanish, CR included
        {std::string("a\0b\n", 4), "ab"},     // so does a NUL
        {"D:表示ソ\n", "D:表示ソ"},  // trail bytes 0x5C kept whole
        {"\xB1" "あ\n", "\xB1" "あ"},         // half-width katakana beside a kanji
    };
    for (const auto& c : cases) {
        auto lines = read_all(c.raw);
        ASSERT_EQ(lines.size(), 1u) << c.raw;
        EXPECT_EQ(lines[0].first, READ_LINE);
        EXPECT_EQ(lines[0].second, c.expected);
    }
}

TEST(EditLineReader, EucLineIsConvertedToShiftJis)
{
    // "あい" in EUC-JP is A4 A2 A4 A4; the line must come out in Shift-JIS.
    auto lines = read_all("D:\xA4\xA2\xA4\xA4\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second, "D:あい");
}

TEST(EditLineReader, LastLineWithoutNewlineIsKept)
{
    auto lines = read_all("N:1:a\nG:x:w");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].first, READ_LINE);
    EXPECT_EQ(lines[1].second, "G:x:w");
}

TEST(EditLineReader, OverlongAndDamagedLinesAreBadNotTheEnd)
{
    // A line that does not fit, a tab that would overrun, and a two-byte
    // character cut by the end of the buffer or of the line: each is reported
    // as a bad line and the reader goes on with the next one.
    const std::string cases[] = {
        std::string(2000, 'x') + "\nnext\n",
        std::string(10, 'x') + "\t\nnext\n",
        std::string(14, 'x') + "あ" + "\nnext\n",
        "ab\x82\nnext\n",
    };
    for (const auto& raw : cases) {
        auto lines = read_all(raw, 16);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].first, READ_BAD_LINE);
        EXPECT_LT(lines[0].second.size(), 16u);
        EXPECT_EQ(lines[1], std::make_pair(static_cast<int>(READ_LINE), std::string("next")));
    }
}

TEST(EditDriver, VersionAndLineShapeRules)
{
    use_fixture_limits();
    struct driver_case {
        const char* text;
        int error;
        int line;
    };
    const driver_case cases[] = {
        {"# only comments\n\n# and blanks\n", PARSE_OLD_FILE, 3},
        {"V:0.5.3\nN:1:floor\n", PARSE_OLD_FILE, 1},
        {"V:0.5\n", PARSE_OLD_FILE, 1},
        {"N:1:floor\nV:0.5.2\n", PARSE_OLD_FILE, 1},
        {"V:0.5.2\nN\n", PARSE_SYNTAX, 2},
        {"V:0.5.2\nNX1:floor\n", PARSE_SYNTAX, 2},
        {"#\nV:0.5.2\n\nN:1:floor\nQ:1\n", PARSE_UNKNOWN_LINE, 5},
        {"V:0.5.2\nN:1:floor\n", PARSE_OK, 2},
    };
    for (const auto& c : cases) {
        compiled r = compile_body(EDIT_TERRAIN, c.text, false);
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
    }
    free_info_header(&terrain_head);
}

TEST(EditDriver, OverlongLineIsErrorOneOnThatLine)
{
    use_fixture_limits();
    std::string body = "N:1:floor\nJ:" + std::string(1500, 'a') + "\nG:.:w\n";
    compiled r = compile_body(EDIT_TERRAIN, body);
    EXPECT_EQ(r.error, PARSE_SYNTAX);
    EXPECT_EQ(r.line, 3);
    free_info_header(&terrain_head);
}

TEST(EditDriver, RecordStartRules)
{
    use_fixture_limits();
    const bad_case cases[] = {
        {"N:1\n", PARSE_SYNTAX},            // no colon after the index
        {"N:1:\n", PARSE_SYNTAX},           // empty name
        {"N:2:a\nN:2:b\n", PARSE_NOT_SEQUENTIAL},
        {"N:3:a\nN:1:b\n", PARSE_NOT_SEQUENTIAL},
        {"N:8:a\n", PARSE_TOO_MANY_ENTRIES},  // the fixture has 8 terrain records
        {"J:名前\n", PARSE_NO_RECORD},
        {"G:.:w\n", PARSE_NO_RECORD},
    };
    for (const auto& c : cases) {
        compiled r = compile_body(EDIT_TERRAIN, c.body);
        EXPECT_EQ(r.error, c.error) << c.body;
    }
    compiled ok = compile_body(EDIT_TERRAIN, "N:0:a\nN:7:b\n");
    EXPECT_EQ(ok.error, 0);
    EXPECT_EQ(ok.record, 7);
    free_info_header(&terrain_head);
}

TEST(EditPools, NamesAndTextsAreLaidOutAfterAnUnusedByte)
{
    use_fixture_limits();
    compiled r = compile_body(EDIT_ROOMS, "N:1:0:1000:0\nA:ab\nB:cde\nD:あいう\nD:えお\n"
                              "N:1:0:1000:0\nD:か\nN:1:0:1000:0\n");
    ASSERT_EQ(r.error, 0);
    // Names: offset 0 unused, "ab" at 1, "cde" at 4; size counts the final NUL.
    const room_entry& first = record<room_entry>(room_head, 0);
    EXPECT_EQ(first.first_name, 1u);
    EXPECT_EQ(first.second_name, 4u);
    EXPECT_EQ(room_head.name_pool_size, 8u);
    EXPECT_EQ(std::memcmp(room_head.name_pool, "\0ab\0cde\0", 8), 0);
    // Texts: the two description lines join into one text.
    EXPECT_EQ(first.description, 1u);
    EXPECT_EQ(text_at(room_head, first.description), "あいうえお");
    const room_entry& second = record<room_entry>(room_head, 1);
    EXPECT_EQ(second.description, 1u + 10u + 1u);
    EXPECT_EQ(text_at(room_head, second.description), "か");
    EXPECT_EQ(room_head.text_pool_size, 1u + 10u + 1u + 2u + 1u);
    // A record with no description keeps offset 0, which reads as "".
    EXPECT_EQ(record<room_entry>(room_head, 2).description, 0u);
    EXPECT_STREQ(info_text(room_head, 0), "");
    free_info_header(&room_head);
}

TEST(EditPools, FullPoolFailsWithEightBytesInReserve)
{
    info_header head{};
    char pool[32] = {};
    head.name_pool = pool;
    head.name_pool_capacity = sizeof pool;
    // 1 + 10 + 1 ... each name must leave 8 bytes: size + len + 8 <= 32.
    EXPECT_EQ(add_name(&head, "0123456789"), 1u);   // 0 + 10 + 8 = 18 <= 32
    EXPECT_EQ(add_name(&head, "abcdefghijklmn"), 0u); // 11 + 14 + 8 = 33 > 32
    EXPECT_EQ(add_name(&head, "abcdefghijklm"), 12u); // 11 + 13 + 8 = 32
    EXPECT_EQ(head.name_pool_size, 25u);
    EXPECT_EQ(add_name(&head, ""), 0u);               // 25 + 0 + 8 = 33
    head.name_pool = nullptr;

    // Through a file: a tiny M:N makes the first name that does not fit error 7.
    prepare_edit_file(edit_file(EDIT_LIMITS));
    std::string text = "V:0.5.2\nM:N:20\nM:?:20\nM:F:4\n";
    char line[edit_line_size];
    ASSERT_EQ(compile_info_text(text.data(), text.size(), &limits_head, line, sizeof line), 0);
    limits = static_cast<const limits_entry*>(limits_head.records);
    compiled r = compile_body(EDIT_TERRAIN, "N:0:abcd\nN:1:efgh\nN:2:ijkl\n");
    EXPECT_EQ(r.error, PARSE_NO_MEMORY);
    EXPECT_EQ(r.line, 4);  // 0+4+8 fits, 5+4+8 fits (17 <= 20), 10+4+8 does not
    free_info_header(&terrain_head);
}

TEST(EditFlags, TokensAndLookup)
{
    char list[] = "A | B|C |  ";
    std::vector<std::string> names;
    for (char* s = list; *s;) {
        char* next = next_flag_token(s);
        names.emplace_back(s);
        s = next;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));

    std::array<const char*, 32> table{};
    for (auto& t : table) t = "XXX";
    table[0] = "FIRST";
    table[31] = "LAST";
    std::uint32_t word = 0;
    EXPECT_EQ(find_flag(&word, table, "LAST"), 0);
    EXPECT_EQ(find_flag(&word, table, "FIRST"), 0);
    EXPECT_EQ(word, 0x80000001u);
    EXPECT_EQ(find_flag(&word, table, "last"), -1);  // case-sensitive
    EXPECT_EQ(find_flag(&word, table, "LAS"), -1);
    std::array<const char*, 8> small = {"A", "B", "C", "D", "E", "F", "G", "H"};
    std::uint8_t byte = 0;
    EXPECT_EQ(find_flag8(&byte, small, "H"), 0);
    EXPECT_EQ(byte, 0x80);
    EXPECT_EQ(find_flag8(&byte, small, "I"), -1);
}

TEST(EditScan, NumbersSaturateAndCountLikeScanf)
{
    std::int32_t v[4] = {};
    EXPECT_EQ(scan_numbers("1:-2: +3:x", v, 4), 3);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], -2);
    EXPECT_EQ(v[2], 3);
    EXPECT_EQ(scan_numbers("99999999999999:1", v, 2), 2);
    EXPECT_EQ(v[0], 2147483647);
    EXPECT_EQ(scan_numbers("-99999999999999", v, 1), 1);
    EXPECT_EQ(v[0], -2147483647 - 1);
    EXPECT_EQ(scan_numbers("", v, 1), 0);
    EXPECT_EQ(scan_numbers("0.5.2", v, 3, '.'), 3);
    EXPECT_EQ(info_atoi("  42abc"), 42);
    EXPECT_EQ(info_atoi("abc"), 0);
}

TEST(EditReport, ThreeMessagesThenFlush)
{
    message_capture capture;
    error_line = 12;
    error_record = 3;
    report_parse_error("monster", PARSE_BAD_FLAG, "F:NOSUCH");
    EXPECT_EQ(capture.messages, (std::vector<std::string>{
                                    "'monster.txt'ファイルの 12 行目にエラー",
                                    "レコード 3 に 'おかしなフラグ存在' のエラーがあります。",
                                    "構文 'F:NOSUCH'。",
                                }));
    EXPECT_EQ(message_capture::flushes, 1);
}

TEST(EditReport, ErrorTexts)
{
    const std::pair<int, const char*> cases[] = {
        {1, "文法エラー"}, {2, "古いファイル"}, {3, "レコード・ヘッダがない"},
        {4, "不連続レコード"}, {5, "おかしなフラグ存在"}, {6, "未定義命令"},
        {7, "メモリ不足"}, {8, "設定値範囲外"}, {9, "引数不足"}, {10, "引数過剰"},
        {11, "不連続クエストレベル"}, {12, "不正なアイテム数(0-99)"}, {13, "エントリ過剰"},
        {14, "不正な魔法頻度"}, {15, "巨大な地下室"}, {16, "未知"}, {0, "未知"}, {-1, "未知"},
    };
    for (const auto& [error, text] : cases) EXPECT_STREQ(info_error_text(error), text) << error;
}

TEST(EditReport, ParseErrorShowsTheLineAsCut)
{
    use_fixture_limits();
    message_capture capture;
    std::string lib = make_fixture_lib();
    init_directories(lib.c_str());
    // A broken trap file: an unknown flag on line 6 of record 1.
    ASSERT_TRUE(write_file(lib + "/edit/jp/trap.txt",
                           "V:0.5.2\n\nN:0:nothing\n\nN:1:dart\nF:DART | NOSUCH | DETECT\n"));
    prepare_edit_file(edit_file(EDIT_TRAP));
    char quit[256];
    int err = try_load_info_file("trap", &trap_head, CACHE_USE, quit, sizeof quit);
    EXPECT_EQ(err, PARSE_BAD_FLAG);
    EXPECT_STREQ(quit, "'trap.txt'ファイルにエラー。");
    EXPECT_EQ(capture.messages, (std::vector<std::string>{
                                    "Unknown trap_widget flag 'NOSUCH'.",
                                    "'trap.txt'ファイルの 6 行目にエラー",
                                    "レコード 1 に 'おかしなフラグ存在' のエラーがあります。",
                                    "構文 'F:DART'。",
                                }));
    EXPECT_EQ(trap_head.records, nullptr);
}
