// The menu bar's rules: enabling and ticks for each state of the game, the
// refusals, the exit decision and the help program's command line.
#include "frontend/win/logic/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace {

// The states the program passes through.
menu_state loading() { return menu_state{}; }
// Start-up is over and no game is running. Each later state copies the one before it and changes
// only a flag or two, so a rule that differs between neighbours depends on those flags.
menu_state idle()
{
    menu_state s;
    s.initialised = true;
    s.visible[0] = true;
    return s;
}
menu_state creating() // New chosen, the character not made yet
{
    menu_state s = idle();
    s.game_in_progress = true;
    return s;
}
// The only state here in which a character exists and the game waits for a command, which is what
// saving needs.
menu_state at_command()
{
    menu_state s = creating();
    s.character_ready = true;
    s.waiting_for_command = true;
    return s;
}
// The character exists but the game is busy with a key of its own. This differs from creating()
// only in character_ready, which is why exit is refused here and allowed there.
menu_state in_prompt() // an item prompt or a "-続く-" wait
{
    menu_state s = at_command();
    s.waiting_for_command = false;
    return s;
}

std::string refusal(int id, const menu_state& s)
{
    // Null means the command may run. It becomes an empty string so that the tables can compare
    // plain text.
    const char* r = menu_refusal(id, s);
    return r ? r : "";
}

} // namespace

TEST(WinMenu, FileItemsFollowTheGame)
{
    struct {
        const char* name;
        menu_state state;
        // Being enabled is not the same as being accepted: New and Open are enabled while loading,
        // yet menu_refusal turns them down with a message.
        bool new_open, save, score, exit;
    } cases[] = {
        {"loading", loading(), true, false, false, true},
        {"idle", idle(), true, false, true, true},
        {"creating", creating(), true, false, true, true},
        {"at command", at_command(), false, true, true, true},
        {"in prompt", in_prompt(), false, false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(menu_item_rule(IDM_FILE_NEW, c.state).enabled, c.new_open) << c.name;
        EXPECT_EQ(menu_item_rule(IDM_FILE_OPEN, c.state).enabled, c.new_open) << c.name;
        EXPECT_EQ(menu_item_rule(IDM_FILE_SAVE, c.state).enabled, c.save) << c.name;
        EXPECT_EQ(menu_item_rule(IDM_FILE_SCORE, c.state).enabled, c.score) << c.name;
        EXPECT_EQ(menu_item_rule(IDM_FILE_EXIT, c.state).enabled, c.exit) << c.name;
    }
}

TEST(WinMenu, WindowItems)
{
    menu_state s = at_command();
    s.visible[3] = true;
    s.bizarre[3] = true;
    s.bizarre[4] = true; // hidden: its items are disabled
    for (int w = 0; w < WIN_TERM_COUNT; w++) {
        // Window 0 is visible from idle() and window 3 was switched on above; the others are
        // hidden.
        bool shown = w == 0 || w == 3;
        menu_item_state vis = menu_item_rule(IDM_WINDOW_VIS_0 + w, s);
        // The visibility item stays enabled for hidden windows, as it is the way to bring them
        // back. It is enabled for window 0 too, where menu_refusal does the refusing.
        EXPECT_TRUE(vis.enabled) << w;
        EXPECT_EQ(vis.checked, shown) << w;
        for (int base : {IDM_WINDOW_FONT_0, IDM_WINDOW_BIZ_0, IDM_WINDOW_I_WID_0, IDM_WINDOW_D_WID_0,
                         IDM_WINDOW_I_HGT_0, IDM_WINDOW_D_HGT_0})
            EXPECT_EQ(menu_item_rule(base + w, s).enabled, shown) << base + w;
        // The tick shows the mode even while the item is disabled.
        EXPECT_EQ(menu_item_rule(IDM_WINDOW_BIZ_0 + w, s).checked, w == 3 || w == 4) << w;
        EXPECT_FALSE(menu_item_rule(IDM_WINDOW_FONT_0 + w, s).checked);
    }
    int base = 0;
    // A window item's id is its block's base plus the window number, so 257 splits into base 250
    // and window 7.
    EXPECT_EQ(window_of_item(257, &base), 7);
    EXPECT_EQ(base, IDM_WINDOW_D_WID_0);
    // 208 comes right after the last visibility item, 207, and belongs to no window.
    EXPECT_EQ(window_of_item(208, &base), -1);
    // The base pointer may be null for an id that is no window item.
    EXPECT_EQ(window_of_item(IDM_FILE_NEW, nullptr), -1);
}

TEST(WinMenu, OptionItems)
{
    menu_state s = at_command();
    s.sound_on = true;
    s.graphics = 1;
    s.low_priority = true;
    EXPECT_TRUE(menu_item_rule(IDM_OPTIONS_SOUND, s).enabled);
    EXPECT_TRUE(menu_item_rule(IDM_OPTIONS_SOUND, s).checked);
    // Sound can be switched only at a command: a prompt and the lack of a game both disable it.
    EXPECT_FALSE(menu_item_rule(IDM_OPTIONS_SOUND, in_prompt()).enabled);
    EXPECT_FALSE(menu_item_rule(IDM_OPTIONS_SOUND, idle()).enabled);
    EXPECT_TRUE(menu_item_rule(IDM_OPTIONS_LOW_PRIORITY, s).checked);
    // Priority has nothing to do with the game, so it can be changed even while loading.
    EXPECT_TRUE(menu_item_rule(IDM_OPTIONS_LOW_PRIORITY, loading()).enabled);
    for (int id : {IDM_OPTIONS_NO_GRAPHICS, IDM_OPTIONS_OLD_GRAPHICS, IDM_OPTIONS_NEW_GRAPHICS}) {
        EXPECT_FALSE(menu_item_rule(id, s).enabled) << id;
        // The tick follows s.graphics, where 1 is the old tiles, although the items themselves are
        // disabled. Exactly one of the three is ticked.
        EXPECT_EQ(menu_item_rule(id, s).checked, id == IDM_OPTIONS_OLD_GRAPHICS) << id;
    }
    for (int id : {IDM_OPTIONS_SAVER, IDM_OPTIONS_BACKGROUND, IDM_OPTIONS_OPEN_BACKGROUND})
        EXPECT_FALSE(menu_item_rule(id, s).enabled) << id;
    EXPECT_FALSE(menu_item_rule(IDM_OPTIONS_MAP, s).enabled); // no tiles in use
    // The map item looks at graphics_in_use, not at the chosen mode: graphics was already 1 when
    // the item was disabled above.
    s.graphics_in_use = true;
    EXPECT_TRUE(menu_item_rule(IDM_OPTIONS_MAP, s).enabled);
    EXPECT_TRUE(menu_item_rule(IDM_HELP_CONTENTS, loading()).enabled);
}

TEST(WinMenu, EveryItemIsListedOnce)
{
    std::set<int> ids(menu_item_ids.begin(), menu_item_ids.end());
    // A repeated id would collapse in the set and make it smaller than the list.
    EXPECT_EQ(ids.size(), menu_item_ids.size());
    for (int id : {100, 101, 110, 120, 130, 200, 207, 217, 237, 277, 400, 402, 410, 420, 430, 440, 450, 451, 901})
        EXPECT_TRUE(ids.count(id)) << id;
}

TEST(WinMenu, Refusals)
{
    struct {
        int id;
        // The state picks the message as well as the refusal: New is told to wait while loading,
        // but told that a game is running once creating() has set game_in_progress.
        menu_state state;
        const char* expected; // "" when the command runs
    } cases[] = {
        {IDM_FILE_NEW, loading(), "まだ初期化中です..."},
        {IDM_FILE_NEW, creating(), "プレイ中は新しいゲームを始めることができません！"},
        {IDM_FILE_NEW, idle(), ""},
        {IDM_FILE_OPEN, loading(), "まだ初期化中です..."},
        {IDM_FILE_OPEN, at_command(), "プレイ中はゲームをロードすることができません！"},
        {IDM_FILE_OPEN, idle(), ""},
        {IDM_FILE_SAVE, in_prompt(), "今、セーブすることは出来ません。"},
        {IDM_FILE_SAVE, creating(), "今、セーブすることは出来ません。"},
        {IDM_FILE_SAVE, at_command(), ""},
        {IDM_FILE_SCORE, loading(), "今、スコアを参照することは出来ません。"},
        {IDM_FILE_SCORE, in_prompt(), ""},
        {IDM_FILE_EXIT, in_prompt(), "キー入力待ちのときにセーブすることは出来ません。"},
        {IDM_FILE_EXIT, at_command(), ""},
        {IDM_FILE_EXIT, loading(), ""},
        {IDM_WINDOW_VIS_0, at_command(), "メインウィンドウは非表示にできません！"},
        {IDM_WINDOW_VIS_0 + 1, at_command(), ""},
        {IDM_OPTIONS_NO_GRAPHICS, in_prompt(), "キー入力待ちのときに切り替ることは出来ません。"},
        {IDM_OPTIONS_OLD_GRAPHICS, in_prompt(), "キー入力待ちのときに切り替えることは出来ません。"},
        {IDM_OPTIONS_NEW_GRAPHICS, idle(), "キー入力待ちのときに切り替ることは出来ません。"},
        {IDM_OPTIONS_SOUND, in_prompt(), "キー入力待ちのときに切り替ることは出来ません。"},
        {IDM_OPTIONS_SOUND, at_command(), ""},
        {IDM_OPTIONS_MAP, in_prompt(), "キー入力待ちのときに切り替えることは出来ません。"},
        {IDM_OPTIONS_LOW_PRIORITY, in_prompt(), ""},
    };
    // Whole texts are compared, so the wording is part of the contract; some messages differ from
    // each other by a single kana.
    for (const auto& c : cases) EXPECT_EQ(refusal(c.id, c.state), c.expected) << c.id;
}

TEST(WinMenu, ExitAndClose)
{
    EXPECT_EQ(exit_rule(loading()), exit_step::quit);
    EXPECT_EQ(exit_rule(idle()), exit_step::quit);
    EXPECT_EQ(exit_rule(creating()), exit_step::quit); // nothing to save yet
    // With a character made, exit saves first, and that is possible only while the game waits for
    // a command. In a prompt it can do neither, so it refuses.
    EXPECT_EQ(exit_rule(at_command()), exit_step::save_then_quit);
    EXPECT_EQ(exit_rule(in_prompt()), exit_step::refuse);
    // The argument chooses the verb, true for ending and false for saving. The false text is the
    // one menu_refusal gives for IDM_FILE_EXIT in a prompt.
    EXPECT_STREQ(exit_refusal(true), "キー入力待ちのときに終了することは出来ません。");
    EXPECT_STREQ(exit_refusal(false), "キー入力待ちのときにセーブすることは出来ません。");
    EXPECT_GT(std::strlen(save_failed_text), 0u);
}

TEST(WinMenu, HelpCommandLineQuotesThePath)
{
    // The quotes keep a path with a space, such as Program Files, together as one argument.
    EXPECT_EQ(help_command_line("C:\\Program Files\\Duskdelve\\lib\\xtra\\help\\grimhal.hlp"),
              "winhelp.exe \"C:\\Program Files\\Duskdelve\\lib\\xtra\\help\\grimhal.hlp\"");
    // A quote inside the path would end the quoted argument early, so no command line is built and
    // the caller gets an empty string.
    EXPECT_EQ(help_command_line("C:\\a\"b\\grimhal.hlp"), "");
}
