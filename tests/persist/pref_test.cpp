// Preference files: conditions, includes, keymaps, macros, options, window
// flags and colours, and how a bad line stops its file.
#include "tests/support/support.h"

#include "core/paths.h"
#include "persist/pref.h"
#include "ui/option_menu.h"
#include "tests/support/files.h"

#include <filesystem>
#include <string>

using support::GameFixture;

namespace {

// Each test starts from the base fixture's game, then gets its own empty preference directories,
// and frontend_name is set to the word that $SYS conditions are compared with. Lines go to the
// parser singly through line() and eval(), or as whole files placed by write_pref(). TearDown
// frees the directories before the base fixture takes down the game.
struct PrefTest : GameFixture {
    std::string root;
    void SetUp() override
    {
        GameFixture::SetUp();
        root = support::fresh_user_dirs();
        frontend_name = "headless";
    }
    void TearDown() override
    {
        free_directories();
        GameFixture::TearDown();
    }
    // Just the first letter of dir_name counts: 'p' picks DIR_PREF, anything else DIR_USER.
    // ASSERT_TRUE in a helper returns from the helper alone, so a test goes on after a failed
    // write, already marked as failed.
    void write_pref(const char* dir_name, const char* name, const std::string& text)
    {
        std::string dir = dir_name[0] == 'p' ? dir_path(DIR_PREF) : dir_path(DIR_USER);
        ASSERT_TRUE(write_file(dir + "/" + name, text));
    }
    // The parser is given a writable copy, cut at 255 bytes. In the tests below, 0 means the line
    // was taken and 1 that it was refused.
    int line(const char* text)
    {
        char buf[256];
        std::snprintf(buf, sizeof(buf), "%s", text);
        return run_pref_line(buf);
    }
    std::string eval(const char* text)
    {
        char buf[256];
        std::snprintf(buf, sizeof(buf), "%s", text);
        char* s = buf;
        char end;
        // The std::string is made while buf still exists, so the result stays valid even if the
        // text lies inside buf.
        return evaluate_condition(&s, &end);
    }
};

} // namespace

TEST_F(PrefTest, ConditionFunctions)
{
    // LEQ and GEQ are strict: equal words give "0". An unknown function or variable gives "?o?o?",
    // a missing closing bracket "?x?x?".
    struct {
        const char* expr;
        const char* value;
    } cases[] = {
        {"[EQU $SYS headless]", "1"}, {"[EQU $SYS win]", "0"},   {"[IOR 0 0 1]", "1"},
        {"[IOR 0 0]", "0"},           {"[AND 1 1 0]", "0"},     {"[AND 1 1]", "1"},
        {"[NOT 0]", "1"},             {"[NOT 1]", "0"},         {"[LEQ a b c]", "1"},
        {"[LEQ a a]", "0"},           {"[GEQ b a]", "1"},       {"[GEQ a a]", "0"},
        {"[EQU $VERSION 0.5.2]", "1"}, {"[FOO 1]", "?o?o?"},    {"[EQU 1 1", "?x?x?"},
        {"$NOSUCH", "?o?o?"},          {"[NOT [EQU $SYS gcu]]", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.value) << c.expr;
}

TEST_F(PrefTest, KeymapLines)
{
    // An A line sets the current action and a C line binds it to a key of a mode, so the order
    // matters: here key '1' of mode 0 gets ";1".
    EXPECT_EQ(line("A:;1"), 0);
    EXPECT_EQ(line("C:0:1"), 0);
    ASSERT_TRUE(keymaps[0]['1']);
    EXPECT_STREQ(keymaps[0]['1'], ";1");
    // The parser sees a backslash and an e, and decodes them to byte 27.
    EXPECT_EQ(line("A:\\e"), 0);
    EXPECT_EQ(line("C:0:\\e"), 0);
    EXPECT_STREQ(keymaps[0][27], "\x1b") << "escape can be bound";
    // The action is still the escape from the A line above: binding a key does not use it up.
    EXPECT_EQ(line("C:0:':'"), 0) << "a quoted colon is a key";
    EXPECT_STREQ(keymaps[0][':'], "\x1b");
    EXPECT_EQ(line("C:2:x"), 1) << "only modes 0 and 1";
    EXPECT_EQ(line("C:0:ab"), 1) << "a keymap key is one byte";
    EXPECT_EQ(line("C:1"), 1) << "a field missing";
}

TEST_F(PrefTest, MacroLines)
{
    EXPECT_EQ(line("A:V"), 0);
    // \x takes exactly two hex digits, so the trigger is byte 0x1f, the plain characters x3B, and
    // a carriage return.
    EXPECT_EQ(line("P:\\x1fx3B\\r"), 0);
    ASSERT_EQ(macro_count, 1);
    EXPECT_STREQ(macros[0].trigger, "\x1fx3B\r");
    EXPECT_STREQ(macros[0].action, "V");
    EXPECT_EQ(line("A:a:b/c"), 0) << "an action keeps its separators";
    EXPECT_EQ(line("P:z"), 0);
    EXPECT_STREQ(macros[1].action, "a:b/c");
}

TEST_F(PrefTest, OptionLines)
{
    EXPECT_EQ(line("Y:O:rogue_like_commands"), 0);
    EXPECT_TRUE(option_on(opt::rogue_like_commands));
    EXPECT_EQ(line("X:O:rogue_like_commands"), 0);
    EXPECT_FALSE(option_on(opt::rogue_like_commands));
    EXPECT_EQ(line("Y:O:no_such_option"), 1);
    EXPECT_EQ(line("Y:B:birth_ironman"), 0);
    // birth_next starts at the first birth option, so the option's row must be reduced by
    // first_birth_option before it is an index.
    EXPECT_EQ(settings.birth_next[option_row(opt::birth_ironman) - first_birth_option], 1)
        << "birth lines set the copy for the next character";
    EXPECT_FALSE(option_on(opt::birth_ironman));
    EXPECT_EQ(line("Y:O:cheat_debug"), 1) << "cheat options cannot be set";
}

TEST_F(PrefTest, WindowColourAndTableLines)
{
    EXPECT_EQ(line("T:0:1:1"), 1) << "the main window's flags are fixed";
    EXPECT_EQ(line("T:1:15:1"), 0) << "an unnamed flag is accepted";
    EXPECT_EQ(settings.window_flags[1], 0);
    EXPECT_EQ(line("T:2:6:1"), 0);
    // The line names window 2 and flag 6, so bit 6 is set and the word becomes 64.
    EXPECT_EQ(settings.window_flags[2], 1 << 6);
    EXPECT_EQ(line("M:19:R"), 0);
    EXPECT_EQ(message_colours[MSG_KILL], TERM_L_RED);
    EXPECT_EQ(line("M:63:R"), 1);
    EXPECT_EQ(line("M:1:q"), 1);
    EXPECT_EQ(line("V:4:0:0xc0:0:0"), 0);
    // The first number after the colour index goes to element 0, so 0xc0, the second, lands in
    // element 1.
    EXPECT_EQ(colour_table[4][1], 0xc0);
    EXPECT_EQ(line("E:130:4"), 0);
    // 130 modulo 128 is 2.
    EXPECT_EQ(tval_colour[2], 4) << "tvals are taken modulo 128";
    EXPECT_EQ(line("S:0x41:0x1:0x23"), 0);
    EXPECT_EQ(special_attr[0x41], 1);
    // 0x23 is the code of '#'; the middle number is the attribute.
    EXPECT_EQ(special_char[0x41], '#');
    EXPECT_EQ(line("Z:1"), 1);
    EXPECT_EQ(line("nocolon"), 1);
}

TEST_F(PrefTest, ErrorStopsTheFileAndConditionsSkip)
{
    write_pref("pref", "a.prf",
               "# comment\n"
               "?:[EQU $SYS win]\n"
               "Y:O:rogue_like_commands\n"
               "%:never.prf\n"
               "?:1\n"
               "Y:O:quick_messages\n"
               "Y:O:bogus\n"
               "Y:O:hilite_player\n");
    write_pref("pref", "never.prf", "Y:O:show_flavors\n");
    // Switched off first, so that finding it on later proves the line under the true condition
    // ran.
    set_option(opt::quick_messages, false);
    // Queued before the run, so that a message that waits for a key finds one.
    keys("\\r\\r");
    EXPECT_EQ(run_pref_file((std::string(dir_path(DIR_PREF)) + "/a.prf").c_str()), 1);
    EXPECT_FALSE(option_on(opt::rogue_like_commands)) << "skipped under a false condition";
    EXPECT_FALSE(option_on(opt::show_flavors)) << "a skipped include is not read";
    EXPECT_TRUE(option_on(opt::quick_messages));
    EXPECT_FALSE(option_on(opt::hilite_player)) << "lines after an error are not read";
    std::string shown = message_text(1);
    EXPECT_NE(shown.find("6"), std::string::npos) << "the report names the line: " << shown;
}

TEST_F(PrefTest, LoadReadsPrefThenUserAndIncludesEnd)
{
    // The file includes itself, so the load must cut the recursion short and still return 0.
    write_pref("pref", "b.prf", "A:;2\nC:0:2\n%:b.prf\n");
    write_pref("user", "b.prf", "A:;8\nC:0:8\n");
    EXPECT_EQ(load_pref_file("b.prf"), 0);
    ASSERT_TRUE(keymaps[0]['2']);
    ASSERT_TRUE(keymaps[0]['8']);
    // -1 means no file could be opened, as against 1 for a bad line.
    EXPECT_EQ(run_pref_file("/no/such/file.prf"), -1);
    write_pref("pref", "c.prf", "A:;3\nC:0:3\n");
    EXPECT_EQ(load_pref_file("c.prf"), 0) << "a file in one directory only is loaded";
    EXPECT_EQ(load_pref_file("none.prf"), -1);
    write_pref("user", "d.prf", "Q:bad\n");
    keys("\\r\\r");
    EXPECT_EQ(load_pref_file("d.prf"), 1) << "an error in the user file is reported";
}

TEST_F(PrefTest, AJapaneseFileNameStandsOnDiskInTheSystemsEncoding)
{
    // The names are the game's Shift-JIS (as the literals here are); the
    // tests run where file names are UTF-8, so the files are looked up and
    // written under the UTF-8 form, as savefiles are.
    const std::string user = dir_path(DIR_USER);
    const std::string taro = "太郎.prf", hanako = "花子.prf", jiro = "次郎.prf";
    // Written under the UTF-8 name but asked for below by the Shift-JIS one, so the load has to
    // convert.
    write_pref("user", sjis_to_utf8(taro).c_str(), "Y:O:rogue_like_commands\n");
    EXPECT_EQ(load_pref_file(taro.c_str()), 0);
    EXPECT_TRUE(option_on(opt::rogue_like_commands));

    ASSERT_TRUE(options_append_to_file(hanako.c_str()));
    EXPECT_EQ(dump_macros(hanako.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(user + "/" + sjis_to_utf8(hanako)));
    EXPECT_FALSE(std::filesystem::exists(user + "/" + hanako)) << "raw Shift-JIS bytes on disk";
    // Switched off so that the load has to bring it back from the file just written.
    set_option(opt::rogue_like_commands, false);
    EXPECT_EQ(load_pref_file(hanako.c_str()), 0) << "what was written reads back";
    EXPECT_TRUE(option_on(opt::rogue_like_commands));

    // A file an earlier version kept under the raw bytes is still the one
    // read and added to, so its settings stay in one place.
    set_option(opt::rogue_like_commands, false);
    write_pref("user", jiro.c_str(), "Y:O:rogue_like_commands\n");
    EXPECT_EQ(load_pref_file(jiro.c_str()), 0);
    EXPECT_TRUE(option_on(opt::rogue_like_commands));
    EXPECT_EQ(dump_macros(jiro.c_str()), 0);
    // A UTF-8 file appearing here would split the player's settings over two files.
    EXPECT_FALSE(std::filesystem::exists(user + "/" + sjis_to_utf8(jiro)));
    // The old line is followed by two more newlines, which shows the dump was added after it and
    // did not replace it.
    EXPECT_NE(read_file(user + "/" + jiro).find("Y:O:rogue_like_commands\n\n\n"), std::string::npos);

    // A bad line names its file as the player named it.
    write_pref("user", sjis_to_utf8(taro).c_str(), "Q:bad\n");
    keys("\\r\\r");
    EXPECT_EQ(load_pref_file(taro.c_str()), 1);
    EXPECT_TRUE(said("ファイル'" + user + "/" + taro + "'の0行でエラー番号1のエラー."));
}
