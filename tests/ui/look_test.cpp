// Targeting and look: which monsters may be targeted, the interesting grids
// and their order, picking by direction, the look texts, the targeting mode
// and its commands, the kill count text and the symbol legend.
#include <gtest/gtest.h>

#include "monster/monster.h"
#include "tests/monster/monster_fixture.h"
#include "ui/target.h"
#include "world/view.h"

namespace {

using monster_test::MonsterTest;

struct LookTest : MonsterTest {
    void SetUp() override
    {
        MonsterTest::SetUp();
        player.panel_row = player.panel_col = 0;
        target_clear();
        character_ready = true;
    }
    // Places a monster and lets the player see it.
    int seen(int r, int y, int x)
    {
        const int m = support::put_monster(r, y, x);
        see();
        return m;
    }
    void see()
    {
        recompute_view();
        update_all_monsters(true);
    }
    // The text of row 0 (the look line).
    std::string top() { return row(0); }
};

TEST_F(LookTest, EligibleTargetsAreSeenReachableAndReal)
{
    const int near = seen(3, 5, 14);
    ASSERT_GT(near, 0);
    ASSERT_TRUE(monster_list[near].visible);
    EXPECT_TRUE(target_is_eligible(near));
    target_monster(near);
    EXPECT_EQ(target.who, near);
    EXPECT_TRUE(target_still_valid());

    // A wall between: not reachable, and the target no longer counts.
    set_grid_feat(5, 13, FEAT_WALL_EXTRA);
    EXPECT_FALSE(target_is_eligible(near));
    EXPECT_FALSE(target_still_valid());
    EXPECT_EQ(target.who, near) << "an unusable target is kept";
    set_grid_feat(5, 13, FEAT_FLOOR);
    player.image = 10;
    EXPECT_FALSE(target_is_eligible(near));
    player.image = 0;
    monster_list[near].visible = 0;
    EXPECT_FALSE(target_is_eligible(near));
    EXPECT_FALSE(target_is_eligible(0));
    target_monster(0);
    EXPECT_FALSE(target.active);
}

TEST_F(LookTest, InterestingGridsAreSortedByDistance)
{
    const int a = seen(3, 5, 15), b = seen(2, 7, 11), c = seen(3, 2, 11);
    ASSERT_TRUE(a && b && c);
    set_grid_feat(8, 2, FEAT_MORE);
    grid_flags[8][2] |= grid_remembered;
    see();
    ASSERT_EQ(prepare_interesting(0), 5);
    // The player first, then 2 rows away (4), 3 rows (6), 4 columns (8), the stairs (2x9 + 3 = 21).
    const int want[5][2] = {{5, 11}, {7, 11}, {2, 11}, {5, 15}, {8, 2}};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(interesting_y[i], want[i][0]) << i;
        EXPECT_EQ(interesting_x[i], want[i][1]) << i;
    }
    // Kill mode lists only the monsters.
    EXPECT_EQ(prepare_interesting(TARGET_KILL), 3);
    // Picking from the player: up finds the monster at (2, 11), right the
    // one at (5, 15), nothing lies up and to the right.
    prepare_interesting(0);
    EXPECT_EQ(target_pick(5, 11, -1, 0), 2);
    EXPECT_EQ(target_pick(5, 11, 0, 1), 3);
    EXPECT_EQ(target_pick(5, 11, -1, 1), -1);
    EXPECT_EQ(target_pick(5, 11, 1, -1), 4);
}

TEST_F(LookTest, TheListStopsAtItsSlots)
{
    // A 200-column panel of remembered rubble: far more than 1,536 grids.
    generate_plain_level(66, 198);
    place_player(1, 1);
    for (int y = 1; y < 65; y++)
        for (int x = 2; x < 197; x++) {
            set_grid_feat(y, x, FEAT_RUBBLE);
            grid_flags[y][x] |= grid_remembered;
        }
    set_option(opt::expand_look, true);
    term_resize(220, 70);
    EXPECT_EQ(prepare_interesting(0), INTERESTING_MAX);
    term_resize(80, 24);
}

TEST_F(LookTest, LookTextsForTheGridsOfTheRoom)
{
    const int goblin = seen(3, 5, 14);
    ASSERT_GT(goblin, 0);
    race_memory[3].kills_total = 0;
    struct look_case {
        int y, x;
        const char* want;
    };
    set_grid_feat(3, 3, FEAT_MORE);
    grid_flags[3][3] |= grid_remembered;
    set_grid_feat(2, 2, FEAT_DOOR);
    grid_flags[2][2] |= grid_remembered;
    const look_case cases[] = {
        {5, 11, "あなたは床の上にいる[h]"},
        {3, 3, "down staircaseが見える[h]"},
        {2, 2, "closed doorが見える[h]"},
        {5, 14, "[???]小鬼(無傷)が見える [r思 h]"},
    };
    for (const look_case& c : cases) {
        keys("\x1b");
        EXPECT_EQ(look_at_grid(c.y, c.x, TARGET_LOOK, "h"), ESCAPE);
        EXPECT_EQ(top(), c.want) << c.y << "," << c.x;
    }
    EXPECT_EQ(player.health_who, goblin) << "looking at a monster follows its health";

    // Hallucination hides everything.
    player.image = 5;
    keys("\x1b");
    look_at_grid(5, 14, TARGET_LOOK, "h");
    EXPECT_EQ(top(), "何か奇妙な物が見える [h]");
    player.image = 0;

    // A lock on a door is named after it; a visible trap, then the floor.
    trap_record lock{};
    lock.kind = TRAP_LOCK;
    place_trap_record(2, 2, lock);
    keys("\x1b");
    look_at_grid(2, 2, TARGET_LOOK, "h");
    EXPECT_EQ(top(), "closed door錠が見える[h]");
    trap_record pit{};
    pit.kind = 2;
    pit.visible = 1;
    place_trap_record(6, 6, pit);
    keys("\r\x1b");
    EXPECT_EQ(look_at_grid(6, 6, TARGET_LOOK, "h"), ESCAPE);
    EXPECT_EQ(top(), "落とし穴が見える[h]") << "return starts the look again";
    // Past the trap a plain floor is not described: the key is returned.
    keys(" ");
    EXPECT_EQ(look_at_grid(6, 6, TARGET_LOOK, "h"), ' ');
    EXPECT_EQ(top(), "落とし穴が見える[h]");
    set_grid_feat(6, 6, FEAT_RUBBLE);
    grid_flags[6][6] |= grid_remembered;
    keys(" \x1b");
    EXPECT_EQ(look_at_grid(6, 6, TARGET_LOOK, "h"), ESCAPE);
    EXPECT_EQ(top(), "それはrubbleの中に見える[h]") << "whatever the key, the terrain follows a trap";
}

TEST_F(LookTest, KillsToTheNextLevel)
{
    const int goblin = seen(3, 5, 14);
    ASSERT_GT(goblin, 0);
    char text[16];
    race_memory[3].kills_total = 0;
    kills_to_level_text(text, sizeof text, monster_list[goblin]);
    EXPECT_STREQ(text, "[???]");
    race_memory[3].kills_total = 3;
    player.lev = PY_MAX_LEVEL;
    kills_to_level_text(text, sizeof text, monster_list[goblin]);
    EXPECT_STREQ(text, "[***]");

    // At level 10 the goblin (5 points) is worth half a point; the next
    // level needs 500 (the table's tenth entry, factor 100).
    player.lev = player.level_max = 10;
    player.exp_factor = 100;
    struct kills_case { int exp, fraction; const char* want; };
    for (kills_case c : {kills_case{499, 32768, "[001]"}, kills_case{499, 0, "[002]"}, kills_case{400, 0, "[200]"},
                         kills_case{1, 0, "[998]"}, kills_case{0, 0, "[999]"}}) {
        player.exp = c.exp;
        player.exp_fraction = static_cast<std::uint16_t>(c.fraction);
        kills_to_level_text(text, sizeof text, monster_list[goblin]);
        EXPECT_STREQ(text, c.want) << c.exp;
    }
    // A monster worth nothing.
    monster_info[3].exp = 0;
    kills_to_level_text(text, sizeof text, monster_list[goblin]);
    EXPECT_STREQ(text, "[---]");
}

TEST_F(LookTest, TargetCommandSetsAndClears)
{
    const int goblin = seen(3, 5, 14);
    ASSERT_GT(goblin, 0);
    keys("t");
    do_cmd_target();
    EXPECT_EQ(last_message(), "ターゲット決定。");
    EXPECT_EQ(target.who, goblin);
    EXPECT_EQ(player.health_who, goblin);
    keys("\x1b");
    do_cmd_target();
    EXPECT_EQ(last_message(), "ターゲット解除。");
    EXPECT_FALSE(target.active);

    // Nothing to target: the free cursor starts on the player, moves and
    // targets the grid.
    remove_monster(goblin);
    keys("66t");
    do_cmd_target();
    EXPECT_EQ(last_message(), "ターゲット決定。");
    EXPECT_EQ(target.who, 0);
    EXPECT_EQ(target.row, 5);
    EXPECT_EQ(target.col, 13);
}

TEST_F(LookTest, StarAtTheAimPromptTargetsAndEscapeAsksAgain)
{
    const int goblin = seen(3, 5, 14);
    ASSERT_GT(goblin, 0);
    player.command_dir = 0;
    // "*" then escape leaves no target and the prompt asks again; "*" then
    // "t" aims at the goblin.
    keys("*\x1b*t");
    int dir = 0;
    ASSERT_TRUE(ask_aim_direction(&dir));
    EXPECT_EQ(dir, 5);
    EXPECT_EQ(target.who, goblin);
}

TEST_F(LookTest, ChoosingALocationKeepsTheTarget)
{
    const int goblin = seen(3, 5, 14);
    target_monster(goblin);
    set_option(opt::expand_look, false);
    int y = 0, x = 0;
    keys("88t");
    ASSERT_TRUE(choose_location(&y, &x));
    EXPECT_EQ(y, 3);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(target.who, goblin);
    EXPECT_FALSE(option_on(opt::expand_look)) << "the option is restored";
    keys("\x1b");
    EXPECT_FALSE(choose_location(&y, &x));
}

TEST_F(LookTest, SymbolLegend)
{
    EXPECT_STREQ(symbol_meaning('>'), "下り階段");
    EXPECT_STREQ(symbol_meaning(' '), "暗闇");
    EXPECT_STREQ(symbol_meaning('\\'), "鈍器, 採掘道具");
    EXPECT_STREQ(symbol_meaning('~'), "光源, 楽器");
    EXPECT_EQ(symbol_meaning('x'), nullptr);
    keys("x");
    do_cmd_identify_symbol();
    EXPECT_EQ(top(), "x - 無効な文字");
    keys("o");
    do_cmd_identify_symbol();
    EXPECT_EQ(top(), "o - オーク, ゴブリン.") << "no goblin seen yet: no list is offered";
}

} // namespace
