// The option pages, cheat marks, birth options during play, the window-flag
// editor, the small editors and the option dump.
#include "tests/support/support.h"

#include "core/paths.h"
#include "core/text.h"
#include "tests/support/files.h"
#include "ui/option_menu.h"

#include <filesystem>
#include <string>

using support::GameFixture;

namespace {

using OptionMenuTest = GameFixture;

int cheat(opt id) { return option_row(id) - first_cheat_option; }
int birth(opt id) { return option_row(id) - first_birth_option; }

} // namespace

TEST_F(OptionMenuTest, PageEditorKeys)
{
    // Page 0 starts with rogue_like_commands, use_command, quick_messages.
    burst("y");  // first entry on, cursor to the second
    burst("2");  // down
    burst("n");  // quick_messages off
    burst("8");  // back up to quick_messages
    burst("t");  // toggle it on again, the cursor stays
    burst("t");
    burst("\\e");
    option_page_edit(0, "インターフェイス・オプション", 0);
    EXPECT_TRUE(option_on(opt::rogue_like_commands));
    EXPECT_FALSE(option_on(opt::use_command));
    EXPECT_FALSE(option_on(opt::quick_messages));
    EXPECT_EQ(row(18), "選択時には常に一覧を表示する                   yes       (always_show_lists)")
        << "a page of sixteen entries shows all of them";
}

TEST_F(OptionMenuTest, CheatMarksAreSetOnlyByLeavingWithTheOptionOn)
{
    burst("t");
    burst("t");
    burst("\\e");
    option_page_edit(5, "詐欺オプション", 1);
    EXPECT_EQ(settings.cheat_marks[cheat(opt::cheat_debug)], 0) << "on and off again sets no mark";

    burst("y");
    burst("\\e");
    option_page_edit(5, "詐欺オプション", 1);
    EXPECT_EQ(settings.cheat_marks[cheat(opt::cheat_debug)], 1);

    burst("n");
    burst("\\e");
    option_page_edit(5, "詐欺オプション", 1);
    EXPECT_EQ(settings.cheat[cheat(opt::cheat_debug)], 0);
    EXPECT_EQ(settings.cheat_marks[cheat(opt::cheat_debug)], 1) << "the mark stays";
}

TEST_F(OptionMenuTest, CheatPageWarningLeavesEveryOptionInSight)
{
    burst("\\e");
    option_page_edit(5, "詐欺オプション", 1);
    // Nine cheat options on rows 3-11; the warning follows a row below.
    EXPECT_EQ(row(11).rfind("詐欺: ", 0), 0u) << row(11);
    EXPECT_EQ(row(13), "                                 <<  注意  >>");
    EXPECT_EQ(row(16), "      じらないようにして下さい。");
}

TEST_F(OptionMenuTest, BirthOptionsDuringPlayWaitForTheNextCharacter)
{
    // Page 7 starts with birth_easy_mode, birth_nightmare_mode, birth_autoscum,
    // birth_preserve, birth_ironman.
    burst("2");
    burst("2");
    burst("2");
    burst("2");
    burst("y");
    burst("\\e");
    option_page_edit(7, "難易度オプション", 2);
    EXPECT_EQ(settings.birth_next[birth(opt::birth_ironman)], 1);
    EXPECT_FALSE(option_on(opt::birth_ironman)) << "the character in play keeps its own";
}

TEST_F(OptionMenuTest, MainWindowFlagsCannotBeSet)
{
    burst("t");   // window 0: refused
    burst("6");   // to Term-1
    burst("2");   // second content
    burst("t");
    burst("\\e");
    window_flags_edit();
    EXPECT_EQ(settings.window_flags[0], 0);
    EXPECT_EQ(settings.window_flags[1], 1 << 1);
}

TEST_F(OptionMenuTest, DelayAndWarningDigits)
{
    burst("9");
    burst("x");
    burst("\\e");
    base_delay_edit();
    EXPECT_EQ(settings.delay_factor, 9);
    EXPECT_EQ(row(22), "現在のウェイト: 9 (81ミリ秒)");
    burst("3");
    burst("\\e");
    hp_warning_edit();
    EXPECT_EQ(settings.hp_warning, 3);
    EXPECT_EQ(row(22), "現在の低ヒットポイント警告: 30%");
}

TEST_F(OptionMenuTest, OptionDumpReadsBack)
{
    support::fresh_user_dirs();
    set_option(opt::rogue_like_commands, true);
    set_option(opt::quick_messages, false);
    ASSERT_TRUE(options_append_to_file("dump.prf"));
    std::string text = read_file(std::string(dir_path(DIR_USER)) + "/dump.prf");
    EXPECT_NE(text.find("# Automatic option dump"), std::string::npos);
    EXPECT_NE(text.find("Y:O:rogue_like_commands\n"), std::string::npos);
    EXPECT_NE(text.find("X:O:quick_messages\n"), std::string::npos);
    EXPECT_NE(text.find("B:birth_ironman\n"), std::string::npos);
    options_reset();
    EXPECT_FALSE(option_on(opt::rogue_like_commands));
    free_directories();
}

TEST_F(OptionMenuTest, OptionDumpAsksForAFileAndSaysDoneOverTheMenu)
{
    support::fresh_user_dirs("Taro");
    character_ready = false; // no savefile to write on leaving
    set_option(opt::quick_messages, false);
    // The screen is taken at the third wait: the menu, the file name, then
    // the result on the message line.
    capture_at_wait(3);
    burst("A");
    burst("\r");
    burst("s");
    burst("\e");
    options_menu();
    const std::vector<std::string>& seen = captured;
    ASSERT_EQ(seen.size(), 24u);
    EXPECT_EQ(seen[0], "完了。 -続く-");
    EXPECT_EQ(seen[19], "コマンド: オプションをファイルに追加する");
    EXPECT_EQ(seen[21], "ファイル: Taro.prf");
    EXPECT_NE(read_file(std::string(dir_path(DIR_USER)) + "/Taro.prf").find("# Automatic option dump"),
              std::string::npos);
    free_directories();
}

TEST_F(OptionMenuTest, RollerConflict)
{
    EXPECT_FALSE(birth_options_conflict());
    settings.birth_in_force[birth(opt::birth_point_based)] = 1;
    settings.birth_in_force[birth(opt::birth_auto_roller)] = 1;
    EXPECT_TRUE(birth_options_conflict());
}
