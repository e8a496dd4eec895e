// The message line, the log, the prompts and wrapped text.
#include "tests/support/support.h"

#include "tests/support/files.h"

#include <cstdio>
#include <string>

using support::GameFixture;

namespace {

using MessageTest = GameFixture;

// The Shift-JIS form of a UTF-8 literal written in this file (literals are
// already Shift-JIS, so this only names the intent).
std::string sj(const char* s) { return s; }

} // namespace

TEST_F(MessageTest, RepeatedTextCountsInOneEntry)
{
    msg_print("扉が開いた。");
    msg_print("扉が開いた。");
    EXPECT_EQ(message_count(), 1);
    EXPECT_EQ(std::string(message_text(0)), sj("扉が開いた。 <2x>"));
    msg_print("静かだ。");
    EXPECT_EQ(message_count(), 2);
    EXPECT_EQ(std::string(message_text(1)), sj("扉が開いた。 <2x>"));
    EXPECT_EQ(std::string(message_text(5)), "") << "an age beyond the log gives empty text";
}

TEST_F(MessageTest, MessagesShareTheLineUntilItIsFull)
{
    msg_print("first");
    msg_print("second");
    EXPECT_EQ(row(0), "first second");
    // The next one does not fit beside them: -続く- waits for a key.
    keys(" ");
    msg_print(std::string(70, 'x').c_str());
    EXPECT_EQ(row(0), std::string(70, 'x'));
    EXPECT_EQ(term_key_count(), 0) << "the wait took the key";
}

TEST_F(MessageTest, MoreWaitsForAnAcknowledgingKey)
{
    set_option(opt::quick_messages, false);
    msg_print("one");
    keys("zq\\r");
    acknowledge_messages();
    EXPECT_EQ(term_key_count(), 0) << "z and q were refused, return acknowledged";
    EXPECT_FALSE(message_shown);
}

TEST_F(MessageTest, AutoMoreOnlyLogs)
{
    set_option(opt::auto_more, true);
    msg_print("hidden");
    EXPECT_EQ(row(0), "");
    EXPECT_EQ(message_count(), 1);
}

TEST_F(MessageTest, LongMessageSplitsWithoutBreakingCharacters)
{
    std::string jp;
    for (int i = 0; i < 50; i++) jp += sj("岩");
    keys(" ");
    msg_print(jp.c_str());
    // The continuation keeps every two-byte character whole.
    std::string r = row(0);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0], ' ');
    for (std::size_t i = 1; i < r.size(); i += 2) EXPECT_EQ(r.substr(i, 2), sj("岩")) << i;
    EXPECT_EQ(std::string(message_text(0)), jp) << "the log keeps the whole text";
}

TEST_F(MessageTest, LogSurvivesWrappingTheBuffer)
{
    // Enough distinct texts to wrap the 32 KiB buffer several times.
    for (int i = 0; i < 6000; i++) {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "message number %d with some padding", i);
        log_message(buf, MSG_GENERIC);
    }
    int n = message_count();
    ASSERT_GT(n, 100);
    ASSERT_LE(n, MESSAGE_LOG_MAX - 1);
    for (int age = 0; age < n; age++) {
        char want[64];
        std::snprintf(want, sizeof(want), "message number %d with some padding", 5999 - age);
        ASSERT_EQ(std::string(message_text(age)), want) << "age " << age;
    }
}

TEST_F(MessageTest, RecentTextIsSharedByANewEntry)
{
    // With 40 messages the last ten are searched for an equal text.
    for (int i = 0; i < 40; i++) {
        char buf[16];
        std::snprintf(buf, sizeof(buf), "m%d", i);
        log_message(buf, MSG_GENERIC);
    }
    std::uint16_t head = msg_log.head;
    log_message("m35", MSG_HIT);
    EXPECT_EQ(msg_log.head, head) << "m35 reuses its stored text";
    EXPECT_EQ(message_count(), 41);
    EXPECT_EQ(message_type_of(0), MSG_HIT);
    EXPECT_EQ(std::string(message_text(0)), "m35");
    log_message("m2", MSG_GENERIC);
    EXPECT_GT(msg_log.head, head) << "an old text is stored again";
}

TEST_F(MessageTest, NothingIsLoggedBeforeTheCharacterExists)
{
    character_ready = false;
    msg_print("start-up");
    EXPECT_EQ(message_count(), 0);
}

TEST_F(MessageTest, YesNoAnswers)
{
    set_option(opt::quick_messages, false);
    keys("y");
    EXPECT_TRUE(ask_yes_no("続けますか? "));
    keys("x");
    EXPECT_FALSE(ask_yes_no("続けますか? ")) << "a wrong key rings the bell and flushes the input";
    keys("N");
    EXPECT_FALSE(ask_yes_no("続けますか? "));
    set_option(opt::quick_messages, true);
    keys("x");
    EXPECT_FALSE(ask_yes_no("続けますか? ")) << "any key answers, only y means yes";
    EXPECT_EQ(row(0), "");
}

TEST_F(MessageTest, TextEditing)
{
    char buf[32] = "古い名前";
    keys("\\r");
    EXPECT_TRUE(ask_text("名前: ", buf, sizeof(buf)));
    EXPECT_EQ(std::string(buf), sj("古い名前")) << "return keeps the default";

    keys("ab\\b");
    keys("c\\r");
    EXPECT_TRUE(ask_text("名前: ", buf, sizeof(buf)));
    EXPECT_EQ(std::string(buf), "ac") << "the first key replaces the default";

    std::string kanji = sj("剣");
    std::string typed = "\\x" + std::string(1, "0123456789abcdef"[(kanji[0] >> 4) & 15]) +
                        "0123456789abcdef"[kanji[0] & 15] + "\\x" + "0123456789abcdef"[(kanji[1] >> 4) & 15] +
                        "0123456789abcdef"[kanji[1] & 15];
    keys((typed + "z\\b\\b\\r").c_str());
    EXPECT_TRUE(ask_text("名前: ", buf, sizeof(buf)));
    EXPECT_EQ(std::string(buf), "") << "backspace steps over a two-byte character whole";

    keys("abc\\e");
    EXPECT_FALSE(ask_text("名前: ", buf, sizeof(buf)));
    EXPECT_EQ(std::string(buf), "");
}

TEST_F(MessageTest, TextFieldsKeepOnlyWholeCharacters)
{
    const struct {
        const char* start; // the default text
        const char* typed; // in the key text form of preference files
        const char* stored;
    } cases[] = {
        {"", "AB\\x8F\\r", "AB"},             // a lead byte with return after it: return accepts
        {"", "AB\\x8F\\x01C\\r", "ABC"},      // a control key after a lead byte is no trail
        {"", "a\\x01b\\x02c\\r", "abc"},       // control keys are never stored
        {"", "\\xA0x\\xB1\\xB2\\xB3\\xB4\\r", "x\xB1\xB2\xB3\xB4"}, // half-width katakana kept, 0xA0 is none
        {"", "\\x88\\x9F\\r", "\x88\x9F"},      // a whole two-byte character
        {"A\rB", "\\r", "AB"},                 // a default text loses its control bytes
    };
    for (const auto& c : cases) {
        char buf[32];
        std::snprintf(buf, sizeof(buf), "%s", c.start);
        input_closed = false;
        keys(c.typed);
        EXPECT_TRUE(ask_text("名前: ", buf, sizeof(buf))) << c.typed;
        EXPECT_EQ(std::string(buf), c.stored) << c.typed;
        term_flush_keys();
    }
}

TEST_F(MessageTest, QuantityRules)
{
    auto new_command = [] {
        player.command_char = 'd';
        replay_prepare_command();
    };
    new_command();
    EXPECT_EQ(ask_quantity(nullptr, 1), 1) << "a maximum of 1 asks nothing";
    new_command();
    player.command_arg = 5;
    EXPECT_EQ(ask_quantity(nullptr, 3), 3);
    EXPECT_EQ(player.command_arg, 0);
    new_command();
    keys("\\b7\\r");
    EXPECT_EQ(ask_quantity(nullptr, 10), 7);
    new_command();
    keys("\\bz\\r");
    EXPECT_EQ(ask_quantity(nullptr, 10), 10) << "a letter means the maximum";
    new_command();
    keys("\\e");
    EXPECT_EQ(ask_quantity(nullptr, 10), 0);
    // Control-V gives the stored answer without asking.
    new_command();
    keys("4\\r");
    EXPECT_EQ(ask_quantity(nullptr, 10), 4);
    player.command_char = 22;
    replay_prepare_command();
    EXPECT_EQ(ask_quantity(nullptr, 10), 4);
    EXPECT_EQ(term_key_count(), 0);
}

TEST_F(MessageTest, ScreenSavesNest)
{
    term_put_text(0, 5, -1, TERM_WHITE, "outer");
    push_screen();
    term_put_text(0, 5, -1, TERM_WHITE, "inner");
    push_screen();
    push_screen();
    term_put_text(0, 5, -1, TERM_WHITE, "third");
    pop_screen();
    pop_screen();
    EXPECT_EQ(row(5), "third") << "only the outermost restore copies";
    EXPECT_EQ(screen_busy, 1);
    pop_screen();
    EXPECT_EQ(row(5), "outer");
    EXPECT_EQ(screen_busy, 0);
}

TEST_F(MessageTest, WrappedTextCarriesTheCharacterBeforeAStop)
{
    text_wrap_width = 10;
    term_goto(0, 2);
    // Five two-byte characters fill the row; the sixth is "。".
    wrapped_text(TERM_WHITE, "あいうえお。");
    EXPECT_EQ(row(2), sj("あいうえ"));
    EXPECT_EQ(row(3), sj("お。")) << "no line starts with the stop";
    text_wrap_width = 0;

    term_goto(0, 6);
    text_wrap_width = 12;
    wrapped_text(TERM_WHITE, "a light in the dark");
    EXPECT_EQ(row(6), "a light in");
    EXPECT_EQ(row(7), "the dark");
    text_wrap_width = 0;
}

TEST_F(MessageTest, WrappedTextGoesOnAfterAPieceThatFillsTheRow)
{
    // Text comes in pieces (the monster recall writes a phrase at a time);
    // a piece that ends in the last column leaves the next one to start
    // the following row, not to overwrite the piece from its start.
    std::string full;
    for (int i = 0; i < 40; i++) full += "あ";
    const struct { const char* next; std::string row_a, row_b; } cases[] = {
        {"いう", sj(full.c_str()), sj("いう")},
        // A stop takes the two cells before it to the next row.
        {"。い", sj(full.substr(0, full.size() - std::string("あ").size()).c_str()), sj("あ。い")},
    };
    ASSERT_EQ(term_extent_of().width, 80);
    int y = 9;
    for (const auto& c : cases) {
        term_goto(0, y);
        wrapped_text(TERM_WHITE, full.c_str());
        wrapped_text(TERM_WHITE, c.next);
        EXPECT_EQ(row(y), c.row_a) << c.next;
        EXPECT_EQ(row(y + 1), c.row_b) << c.next;
        y += 3;
    }
}

TEST_F(MessageTest, WrappedFileText)
{
    std::string path = make_temp_dir() + "/dump.txt";
    dump_file = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(dump_file);
    std::string words;
    for (int i = 0; i < 20; i++) words += "word ";
    wrapped_file_text(words.c_str(), true);
    std::fclose(dump_file);
    dump_file = nullptr;
    std::string out = read_file(path);
    std::size_t nl = out.find('\n');
    ASSERT_NE(nl, std::string::npos);
    EXPECT_EQ(out.substr(0, 3), "   ");
    EXPECT_LE(nl, 3u + 72u);
    EXPECT_EQ(out.find(" \n"), std::string::npos) << "no line ends in the middle of a word";
}

TEST_F(MessageTest, MessageTypesAndColours)
{
    EXPECT_EQ(find_message_type("room_desc"), MSG_ROOM_DESC);
    EXPECT_EQ(find_message_type("nonsense"), -1);
    EXPECT_STREQ(message_type_names[MSG_HITPOINT_WARN].data(), "hitpoint_warn");
    EXPECT_EQ(message_type_names[MSG_TYPE_COUNT][0], '\0');
    EXPECT_EQ(set_message_colour(63, TERM_RED), 1);
    EXPECT_EQ(set_message_colour(MSG_KILL, 0), 0);
    log_message("killed", MSG_KILL);
    EXPECT_EQ(message_colour_of(0), TERM_WHITE) << "colour 0 is shown as white";
}
