// The sidebar, the status line and the character sheet: field texts and
// columns, colours, the state field, the health bar, the depth and the
// experience bar at large experience.
#include "tests/player/player_fixture.h"
#include "tests/monster/monster_fixture.h"

#include <algorithm>

#include "core/text.h"
#include "player/display.h"
#include "player/tables.h"
#include "tests/support/files.h"

using namespace player_test;

namespace {

// Each test sets fields of the global player, calls one show_ or draw_ function and compares what
// the terminal then holds. Positions are given row first, then column.
struct DisplayTest : PlayerFixture {
    // Rows and expectations are both Shift-JIS (literals are compiled to it).
    // n screen columns of row y from column x (one byte per column in Shift-JIS).
    std::string cols(int y, int x, int n)
    {
        // The row text can end before the columns asked for. Padding to x + n keeps substr in
        // range and lets an empty field compare equal to spaces: cols(23, 49, 10) pads to 59
        // bytes. The max keeps a longer row from being cut.
        std::string r = row(y);
        r.resize(std::max<std::size_t>(r.size(), static_cast<std::size_t>(x + n)), ' ');
        return r.substr(x, n);
    }
};

// The health bar reads a real monster of the monster fixture's level.
struct HealthBarTest : monster_test::MonsterTest {
    // Takes the row first, while term_cell takes the column first. The mask strips the other
    // attribute bits, so the result compares directly with the TERM_ colours.
    std::uint8_t colour(int y, int x)
    {
        std::uint8_t a, c;
        term_cell(x, y, &a, &c);
        return a & TERM_COLOUR_MASK;
    }
};

} // namespace

TEST_F(DisplayTest, StateFieldForRestRepeatAndSearch)
{
    // Each case sets at most one of the three fields. A rest of 9999 shows as 9900, while 1500 and
    // 999 show in full. Negative rest counts are codes with their own texts, not numbers. This
    // local type hides the fixture's row() inside the test, so the screen is read through cols().
    struct row {
        int rest, repeat, searching;
        const char* text;
    } cases[] = {
        {5, 0, 0, "休息    5"},   {999, 0, 0, "休息  999"}, {1500, 0, 0, "休息 1500"},
        {9999, 0, 0, "休息 9900"}, {-1, 0, 0, "休息*****"}, {-2, 0, 0, "休息&&&&&"},
        {-3, 0, 0, "休息   HP"},   {-4, 0, 0, "休息   SP"}, {0, 7, 0, "回数    7"},
        {0, 1200, 0, "回数 1200"}, {0, 0, 1, "探索中   "}, {0, 0, 0, "         "},
    };
    for (const row& c : cases) {
        player.rest_count = static_cast<std::int16_t>(c.rest);
        player.repeat_count = static_cast<std::int16_t>(c.repeat);
        player.searching = static_cast<std::uint8_t>(c.searching);
        char buf[16];
        state_text(buf, sizeof(buf));
        EXPECT_EQ(std::string(buf), c.text);
        // Each text fills exactly nine bytes, blanks included, so a new state overwrites all of
        // the previous one on the status line.
        EXPECT_EQ(std::strlen(buf), 9u);
    }
    // The last case left repeat and searching at 0, so with the rest cleared paralysis is the one
    // state left to show.
    player.rest_count = 0;
    player.paralyzed = 3;
    show_state();
    EXPECT_EQ(cols(23, 39, 9), "麻痺状態 ");
    EXPECT_EQ(colour(23, 39), TERM_RED);
}

TEST_F(DisplayTest, DepthIsTownLevelsOrFeet)
{
    // Each text is seven columns wide, with the kanji counting as two. In feet a level counts 50,
    // so depth 3 shows 150.
    struct row {
        int depth;
        bool feet;
        const char* shown;
    } cases[] = {{0, false, "     町"}, {1, false, "   1 階"}, {12, false, "  12 階"}, {3, true, " 150 ft"}};
    for (const row& c : cases) {
        player.depth = static_cast<std::int16_t>(c.depth);
        set_option(opt::depth_in_feet, c.feet);
        show_depth();
        EXPECT_EQ(cols(23, 70, 7), c.shown);
    }
}

TEST_F(DisplayTest, HitPointsAlignByTheirMaximumAndColourByTheWarning)
{
    // At a warning of 3, 5 of 20 turns red while 7 of 9 and 99 of 150 are yellow; full points are
    // green.
    settings.hp_warning = 3;
    // The current value is padded to the width of the maximum and the whole is set to the right,
    // so each text is 12 columns and the slash moves: column 7 for 1200/1200, column 10 for 7/9.
    struct sample {
        int hp, max;
        const char* text;
        std::uint8_t colour;
    } cases[] = {
        {1200, 1200, "HP 1200/1200", TERM_L_GREEN}, {99, 150, "HP    99/150", TERM_YELLOW},
        {20, 20, "HP     20/20", TERM_L_GREEN},     {5, 20, "HP      5/20", TERM_RED},
        {7, 9, "HP       7/9", TERM_YELLOW},
    };
    for (const sample& c : cases) {
        player.hp = static_cast<std::int16_t>(c.hp);
        player.max_hp = static_cast<std::int16_t>(c.max);
        show_hp();
        EXPECT_EQ(row(16), c.text);
        // The last digit of the current value sits just before the slash.
        int slash = static_cast<int>(std::string(c.text).find('/'));
        EXPECT_EQ(colour(16, slash - 1), c.colour) << c.text;
        // The warning colour covers the current value alone; the slash stays green even at 5 of
        // 20.
        EXPECT_EQ(colour(16, slash), TERM_L_GREEN);
    }
    // A character with no spell points gets an empty row, not 0/0.
    player.max_sp = 0;
    show_sp();
    EXPECT_EQ(row(17), "");
}

TEST_F(DisplayTest, SidebarFields)
{
    // With a factor of 100, level 2 is reached at 10 experience, so 3 leaves 7 to go.
    player.exp_factor = 100;
    player.lev = player.level_max = 1;
    player.exp = 3;
    show_experience();
    EXPECT_EQ(row(5), "次         7");
    // exp is now below exp_max, which marks it as drained: an x follows the label and the label
    // turns yellow. The 7 still counts from exp.
    player.exp_max = 5;
    show_experience();
    EXPECT_EQ(row(5), "次x        7");
    EXPECT_EQ(colour(5, 0), TERM_YELLOW);
    // At level 50 there is no next level, so stars replace the number. The x is gone too, although
    // exp is still below exp_max.
    player.lev = player.level_max = 50;
    show_experience();
    EXPECT_EQ(row(5), "次   *******");

    player.lev = 4;
    player.level_max = 6;
    show_level();
    EXPECT_EQ(row(4), "レベルx    4");

    player.new_spells = -2;
    show_study();
    EXPECT_EQ(cols(23, 59, 11), "学習 (-2)  ");

    // Speed is shown relative to 110: 120 gives +10 and 100 gives -10. While searching, the same
    // 100 shows as blanks, which also wipes the earlier text.
    player.speed = 120;
    show_speed();
    EXPECT_EQ(cols(23, 49, 10), "加速 (+10)");
    EXPECT_EQ(colour(23, 49), TERM_L_GREEN);
    player.speed = 100;
    player.searching = 1;
    show_speed(); // the searching penalty is not shown
    EXPECT_EQ(cols(23, 49, 10), "          ");
    player.searching = 0;
    show_speed();
    EXPECT_EQ(cols(23, 49, 10), "減速 (-10)");

    // The 18 in the row comes from stat_peak, since stat_maximum is 20. Column 9, checked for
    // yellow, is the slash.
    player.stat_maximum[A_STR] = 20;
    player.stat_effective[A_STR] = 8;
    player.stat_peak[A_STR] = 18;
    player.stat_current[A_STR] = 8;
    show_stat(A_STR);
    EXPECT_EQ(row(8), "腕力x!  8/18");
    EXPECT_EQ(colour(8, 9), TERM_YELLOW);

    player.cut = 1001;
    show_cut();
    EXPECT_EQ(row(21), "致命傷");
    player.food = 15000;
    show_hunger();
    EXPECT_EQ(cols(23, 0, 6), "食過ぎ");
    player.afraid = 80;
    show_afraid();
    EXPECT_EQ(cols(23, 23, 6), "大恐慌");
}

TEST_F(HealthBarTest, HealthBarOfTheTrackedMonster)
{
    // Index 0 means no monster, both here and in health_who at the end of the test.
    const int m_idx = support::put_monster(3, 5, 14);
    ASSERT_NE(m_idx, 0);
    monster_record& m = monster_list[m_idx];
    player.health_who = static_cast<std::int16_t>(m_idx);
    m.visible = 1;
    m.max_hp = 100;
    m.sleep = 0;

    // The expected lengths fit one cell plus one for each full tenth: 95 of 100 lights ten, 50
    // lights six and 5 lights one. Colour separates 95 from full health, as the bar is already at
    // its full length.
    m.hp = 95;
    show_health_bar();
    EXPECT_EQ(row(18), "[**********]");
    EXPECT_EQ(colour(18, 10), TERM_YELLOW);

    m.hp = 5;
    show_health_bar();
    EXPECT_EQ(row(18), "[*---------]");
    EXPECT_EQ(colour(18, 1), TERM_RED);

    // Both conditions show at once: the lit cells become p and the colour turns blue, while the
    // length still follows the health.
    m.hp = 50;
    m.sleep = 10;
    m.poison = 3;
    show_health_bar();
    EXPECT_EQ(row(18), "[pppppp----]");
    EXPECT_EQ(colour(18, 1), TERM_BLUE);

    // Out of sight the bar keeps its frame but gives no health away, though hp is still 50.
    m.visible = 0;
    show_health_bar();
    EXPECT_EQ(row(18), "[----------]");

    player.health_who = 0;
    show_health_bar();
    EXPECT_EQ(row(18), "");
}

TEST_F(DisplayTest, ExperienceBarStaysInBoundsAtLargeExperience)
{
    term_resize(100, 24);
    player.exp_factor = 300;
    player.lev = player.level_max = 49;
    // Level 49 runs from 12,000,000 to 13,500,000 at this factor: a third of
    // the way along, with drained experience far above it.
    player.exp = 12500000;
    player.exp_max = 99999999;
    show_experience_bar();
    std::string r = row(23);
    // An assertion, because the indexes up to 99 below need all 100 bytes. The bar takes the last
    // 22 columns: two brackets and 20 cells.
    ASSERT_EQ(r.size(), 100u);
    EXPECT_EQ(r[78], '[');
    EXPECT_EQ(r[99], ']');
    int lit = 0;
    for (int x = 79; x < 99; x++)
        if (colour(23, x) == TERM_YELLOW) lit++;
    EXPECT_EQ(lit, 6); // 500,000 of 1,500,000 over 20 cells
    // The cells after the sixth are stars as well, filled by the higher exp_max, so only the
    // colour tells current from drained experience.
    for (int x = 79; x < 99; x++) EXPECT_EQ(r[x], '*');

    // Full and beyond: every cell lit, none past the bracket.
    player.exp = player.exp_max = 99999999;
    show_experience_bar();
    r = row(23);
    EXPECT_EQ(r.substr(78), "[********************]");
    EXPECT_EQ(colour(23, 98), TERM_L_GREEN);

    // Not on a terminal narrower than 82 columns.
    term_resize(81, 24);
    // Clears the bar drawn earlier, so an empty row shows that this call drew nothing.
    term_clear();
    show_experience_bar();
    EXPECT_EQ(row(23), "");
}

TEST(SkillRating, WordsAndColoursByStep)
{
    // The word follows value / step in whole numbers: 9 / 5 gives 1 and 10 / 5 gives 2, which is
    // also what 2 with a step of 0 reaches. In C++ -1 / 5 truncates to 0, so the quotient alone
    // can't reveal a negative value.
    struct row {
        int value, step;
        const char* word;
        std::uint8_t colour;
    } cases[] = {
        {-1, 5, "最低", TERM_RED},      {9, 5, "悪い", TERM_RED},       {10, 5, "劣る", TERM_RED},
        {15, 5, "普通", TERM_YELLOW},   {25, 5, "良い", TERM_YELLOW},   {30, 5, "大変良い", TERM_YELLOW},
        {40, 5, "卓越", TERM_L_GREEN},  {45, 5, "超越", TERM_L_GREEN},  {70, 5, "英雄的", TERM_L_GREEN},
        {90, 5, "伝説的", TERM_L_GREEN}, {2, 0, "劣る", TERM_RED}, // a step of 0 counts as 1
    };
    for (const row& c : cases) {
        // Reset for each case, so a colour left by the previous one can't pass the check.
        std::uint8_t colour = 0;
        EXPECT_STREQ(skill_rating(c.value, c.step, &colour), c.word) << c.value;
        EXPECT_EQ(colour, c.colour) << c.value;
    }
}

TEST_F(DisplayTest, CharacterSheetShowsTheFormsPower)
{
    copy_bounded(settings.full_name, "Kiri", sizeof(settings.full_name));
    player.race = 1; // the winged race
    player.lev = player.level_max = 1;
    compute_bonuses();
    draw_character_sheet(0);
    EXPECT_EQ(cols(1, 0, 12), " 名前   Kiri");
    EXPECT_NE(row(13).find("邪悪感知"), std::string::npos);
    EXPECT_NE(row(14).find("50 ターン毎"), std::string::npos);
    // compute_bonuses is not run again: the power shown follows player.race at the time of
    // drawing.
    player.race = 0;
    draw_character_sheet(0);
    EXPECT_NE(row(13).find("なし"), std::string::npos);

    // Mode 1 lists only the resistances the player knows of.
    player.resist_known[RES_COLD] = 30;
    draw_character_sheet(1);
    EXPECT_EQ(cols(13, 0, 7), "  耐性:");
    EXPECT_EQ(cols(14, 0, 11), "  冷気 :30%");
}

TEST_F(DisplayTest, TheEquipmentRowFollowsWhatIsWorn)
{
    wear(INVEN_WIELD, item(23, 100)); // a sword
    worn_item bow = item(20, 30);
    bow.display_char = '}';
    wear(INVEN_BOW, bow);
    // No show_ function is called here; the row is redrawn as part of the pending bonus update.
    player.pending_update |= PU_BONUS;
    flush_pending();
    EXPECT_EQ(row(7), "|}") << "a change of equipment redraws the row";
    take_off(INVEN_WIELD);
    player.pending_update |= PU_BONUS;
    flush_pending();
    // The empty weapon slot keeps its column as a space, so the bow stays in column 1.
    EXPECT_EQ(row(7), " }");
}
