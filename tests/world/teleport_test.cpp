// Teleports: distances within their bounds, never into a vault or onto a
// holding glyph, searches that end on levels without room, pulling to a
// grid, level teleport's direction, and the word of recall.
#include <gtest/gtest.h>

#include <array>

#include "data/player_info.h"
#include "tests/monster/monster_fixture.h"
#include "world/teleport.h"

namespace {

using monster_test::MonsterTest;

struct TeleportTest : MonsterTest {
    // A wide lit room with permanent walls, the player in its middle.
    void open_level(int height, int width, int py, int px)
    {
        generate_plain_level(height, width);
        place_player(py, px);
    }
};

TEST_F(TeleportTest, SelfTeleportLandsBetweenHalfAndFullDistance)
{
    struct band { int distance, nearest, farthest; };
    for (band b : {band{10, 5, 10}, band{40, 20, 40}, band{1, 0, 1}}) {
        open_level(66, 198, 33, 99);
        for (int i = 0; i < 300; i++) {
            const int y0 = player.pos_y, x0 = player.pos_x;
            ASSERT_TRUE(teleport_self(b.distance));
            const int d = grid_distance(y0, x0, player.pos_y, player.pos_x);
            EXPECT_GE(d, b.nearest) << "distance " << b.distance;
            EXPECT_LE(d, b.farthest) << "distance " << b.distance;
            EXPECT_EQ(grid_monster[player.pos_y][player.pos_x], -1);
            EXPECT_EQ(grid_monster[y0][x0], 0);
            // Back to the middle so every draw starts from the same place.
            swap_occupants(player.pos_y, player.pos_x, 33, 99);
        }
    }
}

TEST_F(TeleportTest, SelfTeleportNeverLandsInAVaultOrOffOpenFloor)
{
    open_level(30, 60, 15, 30);
    // Everything but a ring of grids at distance 8-10 is vault; the west
    // half of the ring is granite and a few of its east grids hold monsters.
    for (int y = 1; y < 29; y++)
        for (int x = 1; x < 59; x++) {
            const int d = grid_distance(15, 30, y, x);
            if (d < 8 || d > 10) grid_flags[y][x] |= grid_vault;
            else if (x < 30) set_grid_feat(y, x, FEAT_WALL_EXTRA);
        }
    for (int y = 5; y < 25; y += 3) ASSERT_GT(support::put_monster(2, y, 39), 0);
    for (int i = 0; i < 300; i++) {
        ASSERT_TRUE(teleport_self(10));
        EXPECT_FALSE(grid_flags[player.pos_y][player.pos_x] & grid_vault);
        EXPECT_GE(player.pos_x, 30);
        EXPECT_EQ(grid_feat[player.pos_y][player.pos_x], FEAT_FLOOR);
        swap_occupants(player.pos_y, player.pos_x, 15, 30);
    }
}

TEST_F(TeleportTest, DistanceZeroStillMovesOneStep)
{
    open_level(11, 11, 5, 5);
    ASSERT_TRUE(teleport_self(0));
    EXPECT_EQ(grid_distance(5, 5, player.pos_y, player.pos_x), 1);
}

TEST_F(TeleportTest, ShortTeleportWidensWhenTheNearGridsAreFull)
{
    // Only one floor grid, 30 columns away: a distance-2 teleport must
    // widen its range round after round until it finds it.
    level({
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "X*#############################,XX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    });
    ASSERT_TRUE(teleport_self(2));
    EXPECT_EQ(player.pos_y, 1);
    EXPECT_EQ(player.pos_x, 31);
}

TEST_F(TeleportTest, SearchesWithoutALandingGridEndWithAMessage)
{
    level({
        "XXXXXXX",
        "X*#####",
        "X#####X",
        "XXXXXXX",
    });
    EXPECT_FALSE(teleport_self(0));
    EXPECT_EQ(last_message(), "テレポートできる場所が見つからなかった。");
    EXPECT_EQ(player.pos_y, 1);
    EXPECT_EQ(player.pos_x, 1);
    init_messages();
    EXPECT_FALSE(teleport_self_to(-40, 500));
    EXPECT_EQ(last_message(), "テレポートできる場所が見つからなかった。");
    EXPECT_EQ(player.pos_x, 1);
}

TEST_F(TeleportTest, TeleportToEndsFromCentresOnTheEdgeAndOutside)
{
    // One open floor grid in a level of granite: whatever the centre, the
    // widening square reaches it.
    struct centre { int y, x, floor_y, floor_x; };
    for (centre c : {centre{0, 0, 1, 1}, centre{-30, -30, 8, 3}, centre{10, 300, 9, 19}, centre{5, 10, 5, 10},
                     centre{70, 5, 2, 18}}) {
        open_level(11, 21, 5, 5);
        for (int y = 1; y < 10; y++)
            for (int x = 1; x < 20; x++)
                if (!(y == c.floor_y && x == c.floor_x) && !(y == 5 && x == 5)) set_grid_feat(y, x, FEAT_WALL_EXTRA);
        ASSERT_TRUE(teleport_self_to(c.y, c.x)) << c.y << "," << c.x;
        EXPECT_EQ(player.pos_y, c.floor_y) << c.y << "," << c.x;
        EXPECT_EQ(player.pos_x, c.floor_x) << c.y << "," << c.x;
    }
    // In an open room the landing is next to the centre.
    open_level(21, 41, 10, 20);
    for (int i = 0; i < 100; i++) {
        ASSERT_TRUE(teleport_self_to(3, 30));
        EXPECT_LE(grid_distance(3, 30, player.pos_y, player.pos_x), 1);
        swap_occupants(player.pos_y, player.pos_x, 10, 20);
    }
}

TEST_F(TeleportTest, MonsterTeleportKeepsOffHoldingGlyphsAndWalls)
{
    open_level(21, 41, 10, 20);
    const int m = support::put_monster(3, 10, 10);
    ASSERT_GT(m, 0);
    // Glyphs on every grid of one half of the level, granite in a column.
    for (int y = 1; y < 20; y++) {
        for (int x = 1; x < 40; x++) {
            if (x == 30) set_grid_feat(y, x, FEAT_WALL_EXTRA);
            else if (y < 10 && !grid_monster[y][x]) {
                trap_record g{};
                g.kind = TRAP_GLYPH_FIRST;
                place_trap_record(y, x, g);
            }
        }
    }
    for (int i = 0; i < 300; i++) {
        ASSERT_TRUE(teleport_monster(m, 15));
        const monster_record& r = monster_list[m];
        EXPECT_EQ(grid_monster[r.pos_y][r.pos_x], m);
        EXPECT_FALSE(grid_trap[r.pos_y][r.pos_x]) << int(r.pos_y) << "," << int(r.pos_x);
        EXPECT_NE(r.pos_x, 30);
        EXPECT_FALSE(r.pos_y == 10 && r.pos_x == 20); // the player's grid
    }
    EXPECT_FALSE(teleport_monster(0, 10));
    EXPECT_FALSE(teleport_monster(63, 10));
}

TEST_F(TeleportTest, PullBringsAMonsterNextToTheGrid)
{
    open_level(21, 41, 10, 20);
    const int m = support::put_monster(3, 2, 2);
    ASSERT_GT(m, 0);
    ASSERT_TRUE(pull_monster_to(m, player.pos_y, player.pos_x));
    const monster_record& r = monster_list[m];
    EXPECT_EQ(grid_distance(r.pos_y, r.pos_x, 10, 20), 1);
    EXPECT_EQ(grid_monster[2][2], 0);
    // From a centre outside the level it still ends, in the corner nearest
    // to the centre.
    ASSERT_TRUE(pull_monster_to(m, -5, 100));
    EXPECT_LE(r.pos_y, 3);
    EXPECT_GE(r.pos_x, 37);
}

TEST_F(TeleportTest, LevelTeleportDirection)
{
    const world_test::one_quest quest(QUEST_FIXED_UNIQUE, 12);

    struct start { int depth; bool always_down, always_up; };
    for (start s : {start{0, true, false}, start{127, false, true}, start{12, false, true}, start{30, false, false}}) {
        int ups = 0, downs = 0;
        for (int i = 0; i < 200; i++) {
            player.depth = static_cast<std::int16_t>(s.depth);
            player.leave_level = false;
            shift_level();
            EXPECT_TRUE(player.leave_level);
            if (player.depth == s.depth - 1) {
                ups++;
                EXPECT_EQ(last_message(), "あなたは天井を突き破って宙へ浮いていく。");
            } else {
                ASSERT_EQ(player.depth, s.depth + 1);
                downs++;
                EXPECT_EQ(last_message(), "あなたは床を突き破って沈んでいく。");
            }
        }
        if (s.always_down) {
            EXPECT_EQ(ups, 0) << s.depth;
        } else if (s.always_up) {
            EXPECT_EQ(downs, 0) << s.depth;
        } else {
            EXPECT_GT(ups, 50);
            EXPECT_GT(downs, 50);
        }
    }

    set_option(opt::birth_ironman, true);
    player.depth = 30;
    player.leave_level = false;
    shift_level();
    EXPECT_FALSE(player.leave_level);
    EXPECT_EQ(player.depth, 30);
    EXPECT_EQ(last_message(), "何も起こらなかった。");
}

TEST_F(TeleportTest, RecallStartsAndCancels)
{
    for (int i = 0; i < 200; i++) {
        player.recall_timer = 0;
        toggle_recall();
        EXPECT_GE(player.recall_timer, 15);
        EXPECT_LE(player.recall_timer, 34);
    }
    EXPECT_EQ(last_message(), "回りの大気が張りつめてきた...");
    toggle_recall();
    EXPECT_EQ(player.recall_timer, 0);
    EXPECT_EQ(last_message(), "張りつめた大気が流れ去った...");

    // Ironman: only a winner may recall.
    set_option(opt::birth_ironman, true);
    toggle_recall();
    EXPECT_EQ(player.recall_timer, 0);
    EXPECT_EQ(last_message(), "何もおきなかった。");
    player.winner = 1;
    toggle_recall();
    EXPECT_GE(player.recall_timer, 15);
}

TEST_F(TeleportTest, ControlledTeleportLandsOnTheChosenGridOrFails)
{
    auto keys = [](const char* text) {
        flush_requested = false;
        input_closed = false;
        for (const char* p = text; *p; p++) term_key_press(static_cast<unsigned char>(*p));
    };
    open_level(21, 41, 10, 20);
    player.panel_row = player.panel_col = 0;
    // Two steps right with the free cursor, then "t": the jump lands there.
    keys("66t");
    ASSERT_TRUE(controlled_teleport(20, 0));
    EXPECT_EQ(player.pos_y, 10);
    EXPECT_EQ(player.pos_x, 22);

    // Certain failure: the message, 50 energy lost and a shorter random
    // teleport of 20 - 5 grids.
    player.energy = 100;
    keys("66t");
    ASSERT_TRUE(controlled_teleport(20, 100));
    EXPECT_TRUE(said("アストラル・プレーンを正しく抜け出せなかった！"));
    EXPECT_EQ(player.energy, 50);
    EXPECT_LE(grid_distance(10, 22, player.pos_y, player.pos_x), 15);
    EXPECT_NE(player.pos_x, 24);

    // Too far, or into a vault: failure as well; a distance of 5 or less
    // then leaves the player where it stands.
    swap_occupants(player.pos_y, player.pos_x, 10, 20);
    grid_flags[10][22] |= grid_vault;
    keys("66t");
    ASSERT_TRUE(controlled_teleport(5, 0));
    EXPECT_EQ(player.pos_x, 20);
    keys("666t");
    ASSERT_TRUE(controlled_teleport(2, 0));
    EXPECT_EQ(player.pos_x, 20);

    // Escape: nothing happens.
    init_messages();
    keys("\x1b");
    EXPECT_FALSE(controlled_teleport(20, 0));
    EXPECT_EQ(player.pos_x, 20);
    EXPECT_EQ(message_count(), 0);
}

} // namespace
