// The debug commands: refused without the option, each marks the game, and
// summoning, jumping, raising the level and healing do what they say.
#include <gtest/gtest.h>

#include "player/tables.h"
#include "tests/monster/monster_fixture.h"
#include "world/debug.h"

namespace {

using monster_test::MonsterTest;

struct DebugTest : MonsterTest {
    static bool marked() { return settings.cheat_marks[static_cast<int>(opt::cheat_debug) - first_cheat_option] != 0; }
};

TEST_F(DebugTest, RefusedWithoutTheOption)
{
    do_cmd_debug();
    EXPECT_EQ(last_message(), "デバッグモードは現在無効です。");
    EXPECT_FALSE(marked());
}

TEST_F(DebugTest, SummonPlacesTheRaceNextToThePlayer)
{
    set_option(opt::cheat_debug, true);
    keys("n3\r");
    do_cmd_debug();
    EXPECT_TRUE(marked());
    int found = 0;
    for (int m = 1; m < monster_max; m++) {
        if (monster_list[m].r_idx != 3) continue;
        found++;
        EXPECT_EQ(grid_distance(player.pos_y, player.pos_x, monster_list[m].pos_y, monster_list[m].pos_x), 1);
    }
    EXPECT_GE(found, 1) << "a goblin with its group, the first next to the player";
    // A race that does not exist, and a number that is no number.
    debug_summon(999);
    EXPECT_EQ(last_message(), "その種族はいない。");
    keys("nabc\r");
    do_cmd_debug();
    EXPECT_EQ(last_message(), "1 から 32767 までの数を入れてください。");
}

TEST_F(DebugTest, JumpLevelAndHeal)
{
    set_option(opt::cheat_debug, true);
    struct jump_case { const char* keys; int depth; };
    for (jump_case c : {jump_case{"j12\r", 12}, jump_case{"j0\r", 0}, jump_case{"j127\r", 127}}) {
        player.leave_level = false;
        keys(c.keys);
        do_cmd_debug();
        EXPECT_EQ(player.depth, c.depth);
        EXPECT_TRUE(player.leave_level);
    }
    player.leave_level = false;
    keys("j128\r");
    do_cmd_debug();
    EXPECT_FALSE(player.leave_level) << "beyond the deepest level";

    player.lev = player.level_max = 1;
    player.exp = player.exp_max = 0;
    player.exp_factor = 100;
    debug_gain_level(5);
    EXPECT_EQ(player.lev, 5);
    EXPECT_EQ(player.exp, 70); // what level 5 needs with an experience factor of 100

    player.hp = 3;
    player.blind = 20;
    player.cut = 40;
    keys("h");
    do_cmd_debug();
    EXPECT_EQ(player.hp, player.max_hp);
    EXPECT_EQ(player.blind, 0);
    EXPECT_EQ(player.cut, 0);
}

} // namespace
