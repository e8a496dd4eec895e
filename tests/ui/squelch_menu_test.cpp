// The squelch menus: the main menu's rows and switches, the quality
// submenu's keys, and saving the settings to a file the loader reads back.
#include "tests/object/object_fixture.h"

#include "core/paths.h"
#include "object/squelch.h"
#include "ui/squelch_menu.h"

#include <unistd.h>

using object_test::ObjectFixture;

namespace {

struct SquelchMenuTest : ObjectFixture {
    void SetUp() override
    {
        ObjectFixture::SetUp();
        squelch_levels.fill(0);
    }
    void TearDown() override
    {
        squelch_levels.fill(0);
        ObjectFixture::TearDown();
    }
    static bool starts(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }
    std::string row(int y)
    {
        std::string s;
        for (int x = 0; x < 80; x++) {
            std::uint8_t a, c;
            term_cell(x, y, &a, &c);
            s += static_cast<char>(c);
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
};

TEST_F(SquelchMenuTest, TheMainMenuListsTheGroupsAndSwitchesTheOptions)
{
    keys("J\x1b");
    squelch_menu();
    EXPECT_FALSE(option_on(opt::squelch_junk));
    EXPECT_TRUE(starts(row(2), "[a] 矢"));
    EXPECT_EQ(row(2).substr(30), "コマンド:");
    EXPECT_TRUE(starts(row(6), "[e] 防具(体) "));
    EXPECT_EQ(row(6).substr(30), "J    : squelch_junk オプション切り替え (現在 OFF)");
    EXPECT_EQ(row(7).substr(30), "A    : auto_squelch オプション切り替え (現在 OFF)");
    EXPECT_EQ(row(22), "[u] その他");
    keys("AJ\x1b");
    squelch_menu();
    EXPECT_TRUE(option_on(opt::auto_squelch));
    EXPECT_TRUE(option_on(opt::squelch_junk));
    EXPECT_EQ(row(7).substr(30), "A    : auto_squelch オプション切り替え (現在 ON)");
}

TEST_F(SquelchMenuTest, QualityKeysMoveAndSetTheLevels)
{
    // v on the first group, down, g, down twice, 6 twice, up, 4 from 0 wraps to 4.
    keys("v2g226 6\x1b");
    squelch_quality_menu();
    EXPECT_EQ(squelch_levels[0], SQUELCH_AVERAGE);
    EXPECT_EQ(squelch_levels[1], SQUELCH_GOOD);
    EXPECT_EQ(squelch_levels[3], 1) << "6 raises the level once; the space moves on";
    keys("-4\x1b");
    squelch_quality_menu();
    EXPECT_EQ(squelch_levels[14], SQUELCH_ALL_BUT_ARTIFACTS) << "up from the first wraps to the last; 4 wraps below 0";
    EXPECT_TRUE(starts(row(16), "(A): アミュレット "));
    keys("C\x1b");
    squelch_quality_menu();
    for (std::uint8_t level : squelch_levels) EXPECT_EQ(level, SQUELCH_CURSED) << "all 21 levels";
    EXPECT_EQ(row(0), "サブメニュー");
    EXPECT_TRUE(starts(row(2), "(C): 刀剣類 "));
}

TEST_F(SquelchMenuTest, SavingWritesTheSettingsForTheLoader)
{
    copy_bounded(settings.base_name, "Taro", sizeof settings.base_name);
    squelch_levels[2] = SQUELCH_GOOD;
    keys("S\r \x1b");
    squelch_menu();
    const std::string path = std::string(dir_path(DIR_USER)) + "/Taro.squ";
    const std::string text = read_file(path);
    EXPECT_NE(text.find("Q:2:3\n"), std::string::npos) << path;
    squelch_levels[2] = 0;
    keys("L\r \x1b");
    squelch_menu();
    EXPECT_EQ(squelch_levels[2], SQUELCH_GOOD);
    std::remove(path.c_str());
}

TEST_F(SquelchMenuTest, ASaveThatCannotBeWrittenIsNotReportedAsDone)
{
    // The settings file's name leads to a device that is always full: it
    // opens, but nothing written to it can be kept.
    copy_bounded(settings.base_name, "full", sizeof settings.base_name);
    const std::string path = std::string(dir_path(DIR_USER)) + "/full.squ";
    ASSERT_EQ(symlink("/dev/full", path.c_str()), 0);
    // A failed save is back at the menu, where the space key leaves it.
    for (const char* k : {"S", "\r", " "}) burst(k);
    capture_at_wait(3);  // after the name is taken
    squelch_menu();
    ASSERT_FALSE(captured.empty());
    EXPECT_EQ(captured[15].find("保存完了"), std::string::npos) << captured[15];
    std::remove(path.c_str());

    // Where the file can be written, the same keys report it saved.
    bursts.clear();
    input_closed = false;
    copy_bounded(settings.base_name, "Taro", sizeof settings.base_name);
    for (const char* k : {"S", "\r", " ", "\e"}) burst(k);
    capture_at_wait(3);
    squelch_menu();
    ASSERT_FALSE(captured.empty());
    EXPECT_NE(captured[15].find("保存完了"), std::string::npos) << captured[15];
    std::remove((std::string(dir_path(DIR_USER)) + "/Taro.squ").c_str());
}

} // namespace
