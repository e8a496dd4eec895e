// The preference menus and their dumps: the macro and keymap menu, the
// visual and colour menus, dumps in the form the preference reader takes
// back, and $RACE / $CLASS in conditions.
#include "tests/support/support.h"

#include "core/paths.h"
#include "core/text.h"
#include "persist/pref.h"
#include "tests/support/files.h"
#include "tests/player/player_fixture.h"
#include "tests/world/world_fixture.h"

#include <filesystem>
#include <string>

using support::GameFixture;

namespace {

// Queues scripted keys, runs a preference menu to its end, then checks what it left behind: the
// captured screen rows, the message log, the macro, keymap, colour and terrain tables, or a file
// in the user directory. Keys and screen captures have to be set up before the menu call, since
// the call returns only once the input has led it out. The dump tests go round in a circle: fill a
// table, write it, compare the text, clear the table, load the file and compare again. The
// fixtures give a test its own user directory with the base name Taro, and the last one evaluates
// condition strings without a menu.
struct PrefMenuTest : GameFixture {
    std::string root;
    void SetUp() override
    {
        GameFixture::SetUp();
        root = support::fresh_user_dirs("Taro");
    }
    void TearDown() override
    {
        free_directories();
        GameFixture::TearDown();
    }
    std::string user_file(const char* name) { return read_file(std::string(dir_path(DIR_USER)) + "/" + name); }
};

} // namespace

TEST_F(PrefMenuTest, MacroMenuShowsItsChoicesAndTheCurrentAction)
{
    // The literal is split because a hex escape takes in as many hex digits as follow: written in
    // one piece, the "a" would become part of the escape's number.
    copy_bounded(pref_action_buffer, "\x1b" "a", sizeof(pref_action_buffer));
    capture_at_wait(1);
    burst("\\e");
    do_cmd_macro_menu();
    ASSERT_EQ(captured.size(), 24u);
    EXPECT_EQ(captured[2], "[ マクロの設定 ]");
    const char* choices[] = {
        "     (1) ユーザー設定ファイルのロード", "     (2) ファイルにマクロを追加", "     (3) マクロの確認",
        "     (4) マクロの作成",                "     (5) マクロの削除",           "     (6) ファイルにキー配置を追加",
        "     (7) キー配置の確認",              "     (8) キー配置の作成",         "     (9) キー配置の削除",
        "     (0) マクロ行動の入力",
    };
    // The ten choices fill rows 4 to 13, so choice (1) is on row 4 and choice (0) comes last, on
    // row 13.
    for (int i = 0; i < 10; i++) EXPECT_EQ(captured[4 + i], choices[i]) << "row " << 4 + i;
    EXPECT_EQ(captured[16], "コマンド:");
    EXPECT_EQ(captured[20], "(あるなら)現在のマクロ行動が下に表示されています:");
    EXPECT_EQ(captured[22], "\\ea") << "in the key text form";
}

TEST_F(PrefMenuTest, MacroMenuMakesChecksAndDeletesMacrosAndKeymaps)
{
    // (4): the trigger is a burst read raw; the action is typed in key text.
    burst("4F1");
    // The backslash is escaped twice, once for C++ and once for the key queue. The prompt thus
    // receives the four characters \e;2, and the menu turns these into the escape character
    // followed by ;2.
    burst("\\\\e;2\r");
    burst("\\s");
    burst("\\e");
    do_cmd_macro_menu();
    ASSERT_EQ(macro_count, 1);
    EXPECT_STREQ(macros[0].trigger, "F1");
    EXPECT_STREQ(macros[0].action, "\x1b;2");
    EXPECT_EQ(message_text(0), std::string("マクロを追加しました。"));

    // (3) finds it and makes its action the current one; (5) deletes it by
    // making the trigger its own action.
    pref_action_buffer[0] = '\0';
    burst("3F1");
    burst("\\s");
    burst("5F1");
    burst("\\s");
    burst("3zz");
    burst("\\s\\e");
    do_cmd_macro_menu();
    // The buffer was emptied before this run, so the text can only come from choice (3) finding
    // F1. The failed look-up of zz afterwards leaves it alone.
    EXPECT_STREQ(pref_action_buffer, "\x1b;2");
    // A deleted macro keeps its slot in the table; its trigger F1 now merely yields F1.
    EXPECT_STREQ(macros[0].action, "F1");
    // Message 0 is the newest, so the three results are read from index 2 down to 0 in the order
    // they happened.
    EXPECT_EQ(message_text(2), std::string("マクロを確認しました。"));
    EXPECT_EQ(message_text(1), std::string("マクロを削除しました。"));
    EXPECT_EQ(message_text(0), std::string("そのキーにはマクロは定義されていません。"));

    // (8) binds a key of the key set in use, (7) checks it, (9) removes it.
    burst("8q");
    // The current action is still escape and ;2, which is four characters in key text (\e;2); the
    // four backspaces match that length before x is typed.
    burst("\\b\\b\\b\\bx\r");
    // The last 7q repeats the check after the removal, which gives the "not defined" message at
    // index 0.
    burst("\\s7q\\s9q\\s7q\\s\\e");
    do_cmd_macro_menu();
    EXPECT_EQ(keymaps[0]['q'], nullptr);
    EXPECT_EQ(message_text(3), std::string("キー配置を追加しました。"));
    EXPECT_EQ(message_text(2), std::string("キー配置を確認しました。"));
    EXPECT_EQ(message_text(1), std::string("キー配置を削除しました。"));
    EXPECT_EQ(message_text(0), std::string("キー配置は定義されていません。"));
}

TEST_F(PrefMenuTest, MacroAndKeymapDumpsReadBackAsTheyWere)
{
    // The trigger mixes control characters with plain text: 0x1f must come out as ^_ and the
    // carriage return as \r.
    add_macro("\x1fx3B\r", "V");
    // An action with a colon in it shows that the A: line is read as one text after its first
    // colon, not split again.
    add_macro("z", "a:b");
    set_keymap(0, '1', ";1");
    set_keymap(0, 27, "\x1b");
    set_keymap(0, '/', "x");
    set_keymap(1, 'h', ";4"); // the other key set is not dumped
    ASSERT_EQ(dump_macros("Taro.prf"), 0);
    // Both dumps go to the same file, and the expected text holds both blocks: the second dump
    // adds to the file and does not replace it.
    ASSERT_EQ(dump_keymaps("Taro.prf"), 0);
    // Keymaps come out by key code, not in the order they were set: escape (27), then / (47), then
    // 1 (49).
    EXPECT_EQ(user_file("Taro.prf"),
              "\n\n# Automatic macro dump\n\n"
              "# Macro '0'\n\nA:V\nP:^_x3B\\r\n\n\n"
              "# Macro '1'\n\nA:a:b\nP:z\n\n\n"
              "\n\n\n\n"
              "\n\n# Automatic keymap dump\n\n"
              "A:\\e\nC:0:\\e\n\n"
              "A:x\nC:0:'/'\n\n"
              "A:;1\nC:0:1\n\n"
              "\n\n\n");

    // Both tables are emptied first, so whatever is found after the load must have come from the
    // file.
    free_macros();
    free_keymaps();
    ASSERT_EQ(load_pref_file("Taro.prf"), 0);
    ASSERT_EQ(macro_count, 2);
    EXPECT_STREQ(macros[0].trigger, "\x1fx3B\r");
    EXPECT_STREQ(macros[1].action, "a:b");
    EXPECT_STREQ(keymaps[0]['1'], ";1");
    EXPECT_STREQ(keymaps[0][27], "\x1b");
    EXPECT_STREQ(keymaps[0]['/'], "x");
    EXPECT_EQ(keymaps[1]['h'], nullptr);
}

TEST_F(PrefMenuTest, ColourDumpNamesTheGameColoursAndSkipsEmptyEntries)
{
    colour_table = {};
    // The entry for black needs one byte that is not zero, here the last, because an entry of four
    // zeros is skipped by the dump.
    colour_table[0] = {0, 0, 0, 1};
    colour_table[4] = {4, 0xc0, 0, 0};
    // Entry 20 has no colour name of its own and is written under 未知.
    colour_table[20] = {1, 2, 3, 4};
    ASSERT_EQ(dump_colours("c.prf"), 0);
    EXPECT_EQ(user_file("c.prf"), "\n\n# カラーの設定\n\n"
                                  "# カラー '黒'\nV:0:0x00:0x00:0x00:0x01\n\n"
                                  "# カラー '赤'\nV:4:0x04:0xC0:0x00:0x00\n\n"
                                  "# カラー '未知'\nV:20:0x01:0x02:0x03:0x04\n\n"
                                  "\n\n\n\n");
    colour_table = {};
    ASSERT_EQ(load_pref_file("c.prf"), 0);
    EXPECT_EQ(colour_table[20][3], 4);
    // The table is shared by the whole program and was cleared above, so the usual colours are put
    // back.
    init_colour_table();
}

TEST_F(PrefMenuTest, ColourMenuShowsItsChoicesAndDumps)
{
    init_colour_table();
    capture_at_wait(1);
    burst("2");
    // Return alone accepts the file name the prompt offers.
    burst("\r");
    burst("\\s\\e");
    do_cmd_colour_menu();
    ASSERT_EQ(captured.size(), 24u);
    EXPECT_EQ(captured[2], "[ カラーの設定 ]");
    EXPECT_EQ(captured[4], "     (1) ユーザー設定ファイルのロード");
    EXPECT_EQ(captured[5], "     (2) カラーの設定をファイルに書き出す");
    EXPECT_EQ(captured[6], "     (3) カラーの設定を変更する");
    EXPECT_NE(user_file("Taro.prf").find("# カラー '白'\nV:1:0x01:0xFF:0xFF:0xFF\n"), std::string::npos)
        << "the file offered is <base name>.prf";
    EXPECT_EQ(message_text(0), std::string("カラーの設定をファイルに書き出しました。"));
}

namespace {

struct VisualMenuTest : world_test::WorldTest {
    std::string root;
    void SetUp() override
    {
        WorldTest::SetUp();
        root = support::fresh_user_dirs("Taro");
        character_ready = true; // messages are logged
    }
    void TearDown() override
    {
        free_directories();
        WorldTest::TearDown();
    }
};

} // namespace

TEST_F(VisualMenuTest, TerrainDumpListsEveryNamedFeatureAndReadsBack)
{
    // Red is 4, so the floor's line must read 0x04 where the default would give 0x01.
    terrain_info[1].display_attr = TERM_RED;
    ASSERT_EQ(dump_terrain_visuals("v.prf"), 0);
    const std::string text = read_file(std::string(dir_path(DIR_USER)) + "/v.prf");
    // Searching backwards from position 0 can only match at the very start, so this compares the
    // head of the file and ignores the rest.
    EXPECT_EQ(text.rfind("\n\n# 地形の[色/文字]の設定\n\n"
                         "# nothing\nF:0:0x01:0x20\n\n"
                         "# floor\nF:1:0x04:0x2E\n\n"
                         "# up staircase\nF:2:0x01:0x3C\n\n",
                         0),
              0u);
    EXPECT_NE(text.find("# s15\nF:47:0x0F:0x66\n\n"), std::string::npos);
    // Without this reset the red would still be in memory and the check after the load would prove
    // nothing.
    reset_world_visuals();
    ASSERT_EQ(load_pref_file("v.prf"), 0);
    EXPECT_EQ(terrain_info[1].display_attr, TERM_RED);
}

TEST_F(VisualMenuTest, ChangeScreenStepsEntriesAndGlyphsAndResetRestores)
{
    // (8): next entry, attribute up twice, character down once; escape; then
    // (0) puts every glyph back.
    keys("8naaC");
    // One escape leaves the change screen and the other leaves the menu.
    keys("\\e");
    keys("\\e");
    do_cmd_visual_menu();
    EXPECT_EQ(terrain_info[1].display_attr, TERM_WHITE + 2);
    // Capital letters step down and small ones step up: C takes the full stop from 46 to 45, while
    // the two a keys raise the attribute by 2.
    EXPECT_EQ(terrain_info[1].display_char, '.' - 1);
    keys("0\\e"); // with auto_more the result needs no key
    do_cmd_visual_menu();
    EXPECT_EQ(terrain_info[1].display_attr, TERM_WHITE);
    EXPECT_EQ(terrain_info[1].display_char, '.');
    EXPECT_EQ(message_text(0), std::string("画面上の[色/文字]を初期値にリセットしました。"));
}

TEST_F(VisualMenuTest, ChangeScreenShowsTheEntryWithItsDefaultAndCurrentGlyphs)
{
    // Only the current character is changed, so the default row must still show 46 and the current
    // row 33.
    terrain_info[1].display_char = '!';
    // The screen is read when the game first waits with no key queued: on
    // the change screen, after "8" and "n". The wait then closes the input,
    // which backs out of the screen and the menu.
    capture_at_wait(1);
    keys("8n");
    do_cmd_visual_menu();
    const std::vector<std::string>& rows = captured;
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[15], "コマンド: 地形の[色/文字]を変更します");
    // The screen gives the Japanese name, while the dump calls the same entry "floor".
    EXPECT_EQ(rows[17], "     地形 = 1, 名前 = 床");
    EXPECT_EQ(rows[19], "          初期値  色 / 文字 =   1 /  46   .");
    EXPECT_EQ(rows[20], "          現在値  色 / 文字 =   1 /  33   !");
    EXPECT_EQ(rows[22], "コマンド (n/N/a/A/c/C):");
}

namespace {

struct PrefConditionTest : player_test::PlayerFixture {
    // The evaluator takes the address of a char pointer, so the text is copied into a writable
    // buffer; an expression has to fit its 128 bytes. The result is returned as a std::string,
    // which stays valid after the buffer is gone.
    static std::string eval(const char* text)
    {
        char buf[128];
        copy_bounded(buf, text, sizeof(buf));
        char* s = buf;
        char end;
        return evaluate_condition(&s, &end);
    }
};

} // namespace

TEST_F(PrefConditionTest, RaceAndClassAreTheCharactersOwn)
{
    player.race = 1;
    player.pclass = 0;
    const struct {
        const char* expr;
        const char* value;
    } cases[] = {
        {"$RACE", "Winged"},
        {"$CLASS", "Tester"},
        {"[EQU $RACE Winged]", "1"},
        {"[EQU $RACE Fiend]", "0"},
        {"[AND [EQU $RACE Winged] [EQU $CLASS Tester]]", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.value) << c.expr;
    player.race = 2;
    // The same expression gave 0 while the race was 1, so the value is looked up at each
    // evaluation.
    EXPECT_EQ(eval("[EQU $RACE Fiend]"), "1");
}
