// Geometry and the player's view: the view table, distance, line of sight,
// projection paths, scattering, the view with light and memory, and the
// sound flow, on small hand-made levels.
#include "tests/world/world_fixture.h"

#include <set>
#include <utility>

using world_test::WorldTest;

namespace {

struct ViewTest : WorldTest {};

} // namespace

TEST_F(ViewTest, TableHasEveryOctantGridOnceWithItsSlopes)
{
    // The table was built by the fixture; every grid 0 <= y <= x within
    // distance 20 is a cell, exactly once, in breadth-first order from (0,0).
    std::set<std::pair<int, int>> cells;
    for (const view_cell& c : view_table) {
        EXPECT_LE(c.y, c.x);
        EXPECT_EQ(c.d, grid_distance(0, 0, c.y, c.x));
        EXPECT_LE(c.d, VIEW_RADIUS);
        EXPECT_TRUE(cells.insert({c.y, c.x}).second) << int(c.y) << "," << int(c.x);
    }
    int expected = 0;
    for (int y = 0; y <= VIEW_RADIUS; y++)
        for (int x = y; x <= VIEW_RADIUS; x++) expected += grid_distance(0, 0, y, x) <= VIEW_RADIUS;
    EXPECT_EQ(expected, VIEW_CELLS);
    EXPECT_EQ(static_cast<int>(cells.size()), VIEW_CELLS);
    EXPECT_EQ(view_table[0].y, 0);
    EXPECT_EQ(view_table[0].x, 0);

    for (int i = 1; i < VIEW_SLOPES; i++) EXPECT_LT(view_slopes[i - 1], view_slopes[i]);
    EXPECT_GT(view_slopes[0], 0);
    EXPECT_LE(view_slopes[VIEW_SLOPES - 1], 100000);

    // The two cells next to the origin between them carry every slope.
    for (int w = 0; w < 4; w++)
        EXPECT_EQ(view_table[1].slope_bits[w] | view_table[2].slope_bits[w], w == 3 ? 0x3FFFFFFFu : 0xFFFFFFFFu);

    // Each cell points to its near and far neighbours (0 past the radius).
    for (int i = 1; i < VIEW_CELLS; i++) {
        const view_cell& c = view_table[i];
        auto check = [&](int next, int y, int x) {
            if (grid_distance(0, 0, y, x) > VIEW_RADIUS) {
                EXPECT_EQ(next, 0);
            } else {
                ASSERT_GT(next, 0);
                EXPECT_EQ(view_table[next].y, y);
                EXPECT_EQ(view_table[next].x, x);
            }
        };
        check(c.next_far, c.y + 1, c.x + 1);
        if (c.y == c.x)
            EXPECT_EQ(c.next_near, c.next_far);
        else
            check(c.next_near, c.y, c.x + 1);
        // The octant offsets are the eight reflections of (y, x).
        EXPECT_EQ(c.grid_offsets[0], static_cast<std::int16_t>(c.y * 256 + c.x));
        EXPECT_EQ(c.grid_offsets[4], static_cast<std::int16_t>(-c.y * 256 - c.x));
    }
}

TEST_F(ViewTest, DistanceIsTheLongerAxisPlusHalfTheShorter)
{
    struct {
        int y1, x1, y2, x2, d;
    } cases[] = {{0, 0, 0, 0, 0}, {0, 0, 0, 5, 5}, {0, 0, 5, 0, 5}, {0, 0, 3, 4, 5}, {0, 0, 4, 3, 5},
                 {2, 2, 0, 0, 3}, {0, 0, 1, 1, 1}, {10, 3, 0, 0, 11}, {0, 0, 20, 20, 30}};
    for (const auto& c : cases) EXPECT_EQ(grid_distance(c.y1, c.x1, c.y2, c.x2), c.d) << c.y2 << "," << c.x2;
}

TEST_F(ViewTest, LineOfSightOnHandMadeGrids)
{
    level({
        "XXXXXXXXXXXX",
        "X..........X",
        "X..........X",
        "X....#.....X",
        "X..........X",
        "X...+.'....X",
        "X####.######",
        "X.#.......XX",
        "XXXXXXXXXXXX",
    });
    struct {
        int y1, x1, y2, x2;
        bool seen;
        const char* why;
    } cases[] = {
        {1, 1, 1, 10, true, "open row"},
        {1, 1, 7, 10, false, "the far corner of the corridor below the wall"},
        {3, 1, 3, 10, false, "a pillar on the row"},
        {1, 1, 5, 9, false, "the pillar on the diagonal"},
        {1, 1, 4, 10, true, "past the pillar"},
        {3, 4, 3, 5, true, "adjacent to the pillar"},
        {3, 5, 4, 6, true, "from the pillar to its neighbour"},
        {0, 0, 1, 1, true, "rock next to floor"},
        {5, 2, 5, 6, false, "through a closed door"},
        {5, 6, 5, 4, true, "to the closed door itself"},
        {4, 6, 6, 6, true, "through the open door to the wall below"},
        {4, 5, 7, 5, true, "down the gap in the wall"},
        {4, 5, 7, 7, false, "around the corner of the gap"},
        // Knight's moves: seen when the grid beside the start on the long
        // axis is open, whatever the other route holds; not seen when that
        // grid is the pillar.
        {2, 4, 4, 5, true, "beside an open grid, the pillar on the other route"},
        {4, 6, 2, 5, true, "upwards beside an open grid, the pillar on the other route"},
        {2, 6, 4, 5, true, "to the left beside an open grid"},
        {2, 5, 4, 6, false, "the grid beside the start is the pillar"},
        {2, 5, 4, 4, false, "the same to the left"},
        {4, 5, 2, 6, false, "the same upwards"},
        {1, 5, 3, 6, true, "next to the pillar"},
        {2, 5, 4, 5, false, "two down through the pillar"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(line_of_sight(c.y1, c.x1, c.y2, c.x2), c.seen) << c.why;

    // A knight's move whose long-axis neighbour is blocked is not seen, even
    // when the other route is open.
    level({
        "XXXXX",
        "X...X",
        "X#..X",
        "X...X",
        "XXXXX",
    });
    EXPECT_FALSE(line_of_sight(1, 1, 3, 2));
    EXPECT_TRUE(line_of_sight(1, 2, 3, 1));
    EXPECT_FALSE(line_of_sight(0, 0, 9, 9)) << "a grid outside the level";
}

TEST_F(ViewTest, TracePathEndsAtWallsTargetsRangeAndOccupants)
{
    level({
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "X............................X",
        "X............................X",
        "X............................X",
        "X............................X",
        "X............................X",
        "X............................X",
        "X............................X",
        "X............................X",
        "X............................X",
        "X............................X",
        "X............................X",
        "X............................X",
        "X............................X",
        "X............................X",
        "X............................X",
        "X............................X",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    });
    std::uint16_t path[64];

    // Toward a wall: the wall grid is the last one.
    int n = trace_path(path, 40, 5, 5, 5, 40, 0);
    ASSERT_GT(n, 0);
    EXPECT_EQ(path[n - 1], pack_grid(5, 29));
    EXPECT_EQ(n, 24);

    // Range 18 on a diagonal holds 12 grids (12 + 12/2 reaches 18).
    n = trace_path(path, 18, 1, 1, 16, 16, PATH_THROUGH);
    EXPECT_EQ(n, 12);
    for (int i = 0; i < n; i++) EXPECT_EQ(path[i], pack_grid(2 + i, 2 + i));

    // The target ends the path unless the path goes through.
    EXPECT_EQ(trace_path(path, 40, 3, 3, 3, 8, 0), 5);
    EXPECT_EQ(path[4], pack_grid(3, 8));
    EXPECT_GT(trace_path(path, 40, 3, 3, 3, 8, PATH_THROUGH), 5);
    EXPECT_EQ(trace_path(path, 40, 3, 3, 3, 3, 0), 0);

    // With the stop flag an occupied grid ends the path.
    grid_monster[3][6] = 7;
    n = trace_path(path, 40, 3, 3, 3, 10, PATH_STOP);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(path[n - 1], pack_grid(3, 6));
    EXPECT_EQ(trace_path(path, 40, 3, 3, 3, 10, 0), 7) << "without the flag monsters do not stop it";
    grid_monster[3][6] = 0;

    // A knight-like slope steps sideways and counts half for range.
    n = trace_path(path, 40, 8, 2, 12, 10, 0);
    EXPECT_EQ(path[n - 1], pack_grid(12, 10));

    EXPECT_TRUE(path_clear(3, 3, 8, 15));
    EXPECT_FALSE(path_clear(3, 3, 10, 20)) << "beyond range 18";
    EXPECT_FALSE(path_clear(3, 3, 3, 3));
    EXPECT_FALSE(path_clear(1, 1, 1, 28 + 1)) << "the wall itself is not clear";
}

TEST_F(ViewTest, TracePathNeverLeavesTheLevel)
{
    // A level with no boundary: the path stops at the edge, not beyond it.
    level({
        "......",
        "......",
        "......",
    });
    std::uint16_t path[64];
    int n = trace_path(path, 40, 1, 1, 1, 60, PATH_THROUGH);
    ASSERT_GT(n, 0);
    for (int i = 0; i < n; i++) EXPECT_LT(grid_col(path[i]), 6);
    n = trace_path(path, 40, 1, 4, -20, 4, PATH_THROUGH);
    for (int i = 0; i < n; i++) EXPECT_LT(grid_row(path[i]), 3);
}

TEST_F(ViewTest, ScatterStaysInsideInSightAndNeverHangs)
{
    level({
        "XXXXXXXXXX",
        "X........X",
        "X...#....X",
        "X........X",
        "X........X",
        "XXXXXXXXXX",
    });
    quick_sequence seq(12345);
    for (int i = 0; i < 200; i++) {
        int y, x;
        scatter_near(&y, &x, 3, 3, 2);
        EXPECT_TRUE(in_level_interior(y, x));
        EXPECT_LE(grid_distance(3, 3, y, x), 2);
        EXPECT_TRUE(line_of_sight(3, 3, y, x));
    }
    // A boundary grid with no room to move gives itself back.
    int y = -1, x = -1;
    scatter_near(&y, &x, 0, 0, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(x, 0);
}

TEST_F(ViewTest, LightRadiusOneSeesNeighboursAndLitGridsOnly)
{
    level({
        "XXXXXXXXXX",
        "X........X",
        "X...@....X",
        "X.......,X",
        "X........X",
        "XXXXXXXXXX",
    });
    player.light_radius = 1;
    recompute_view();
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) EXPECT_TRUE(flag(2 + dy, 4 + dx, grid_seen)) << dy << "," << dx;
    EXPECT_FALSE(flag(2, 6, grid_seen)) << "two steps away, dark";
    EXPECT_TRUE(flag(2, 6, grid_in_view));
    EXPECT_TRUE(flag(3, 8, grid_seen)) << "a lit grid farther away";
    EXPECT_FALSE(flag(4, 1, grid_seen));

    // Every listed grid is in view, and only those.
    int in_view = 0;
    for (int y = 0; y < player.level_height; y++)
        for (int x = 0; x < player.level_width; x++) in_view += flag(y, x, grid_in_view);
    EXPECT_EQ(in_view, view_count);

    // Moving away forgets the old view.
    place_player(4, 8);
    recompute_view();
    EXPECT_FALSE(flag(1, 3, grid_seen));
    EXPECT_TRUE(flag(3, 8, grid_seen));
}

TEST_F(ViewTest, WallsBlockAndLitWallsNeedALitApproach)
{
    level({
        "XXXXXXXXXXXX",
        "X*.........X",
        "X##########X",
        "X,,,,,,,,,,X",
        "XLLLLLLLLLLX",
        "XXXXXXXXXXXX",
    });
    player.light_radius = 0;
    recompute_view();
    EXPECT_FALSE(flag(3, 3, grid_in_view)) << "behind the wall";
    EXPECT_TRUE(flag(2, 1, grid_in_view));
    EXPECT_TRUE(flag(1, 1, grid_seen)) << "the player's lit grid";
    EXPECT_FALSE(flag(1, 2, grid_seen)) << "no light, dark floor";

    // A lit wall at the end of a dark corridor: in view, not seen.
    level({
        "XXXXXXXXX",
        "X@......LX",
        "XXXXXXXXX",
    });
    player.light_radius = 1;
    recompute_view();
    EXPECT_TRUE(flag(1, 8, grid_in_view));
    EXPECT_FALSE(flag(1, 8, grid_seen));
    // The same wall with lit floor before it is seen.
    grid_flags[1][7] |= grid_lit;
    recompute_view();
    EXPECT_TRUE(flag(1, 8, grid_seen));
}

TEST_F(ViewTest, BlindnessKeepsTheViewButSeesNothing)
{
    level({
        "XXXXXXX",
        "X,,,,,X",
        "X,,*,,X",
        "X,,,,,X",
        "XXXXXXX",
    });
    set_option(opt::view_perma_grids, true);
    player.blind = 10;
    player.light_radius = 2;
    recompute_view();
    int in_view = 0, seen = 0, remembered = 0;
    for (int y = 0; y < 5; y++) {
        for (int x = 0; x < 7; x++) {
            in_view += flag(y, x, grid_in_view);
            seen += flag(y, x, grid_seen);
            remembered += flag(y, x, grid_remembered);
        }
    }
    EXPECT_EQ(in_view, 35);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(remembered, 0);
    player.blind = 0;
    recompute_view();
    EXPECT_TRUE(flag(1, 1, grid_remembered));
}

TEST_F(ViewTest, MemoryOfFloorsFollowsTheOptions)
{
    const std::vector<std::string> room = {
        "XXXXXXX",
        "X,,,..X",
        "X,*,.+X",
        "X,,,..X",
        "XXXXXXX",
    };
    struct {
        bool perma, torch;
        bool lit_floor, dark_floor;
    } cases[] = {
        {false, false, false, false},
        {true, false, true, false},
        {false, true, true, true},
        {true, true, true, true},
    };
    for (const auto& c : cases) {
        level(room);
        set_option(opt::view_perma_grids, c.perma);
        set_option(opt::view_torch_grids, c.torch);
        player.light_radius = 3;
        recompute_view();
        EXPECT_EQ(flag(1, 1, grid_remembered), c.lit_floor) << c.perma << c.torch;
        EXPECT_EQ(flag(2, 4, grid_remembered), c.dark_floor) << c.perma << c.torch;
        EXPECT_TRUE(flag(0, 0, grid_remembered)) << "walls are always remembered";
        EXPECT_TRUE(flag(2, 5, grid_remembered)) << "doors are always remembered";
    }
    clear_view();
    EXPECT_EQ(view_count, 0);
    EXPECT_FALSE(flag(2, 2, grid_seen));
    EXPECT_FALSE(flag(2, 2, grid_in_view));
}

TEST_F(ViewTest, SoundFlowStopsAtRockRubbleAndItsReach)
{
    std::vector<std::string> rows(3, std::string(50, '.'));
    rows[0] = rows[2] = std::string(50, 'X');
    rows[1][0] = rows[1][49] = 'X';
    rows[1][10] = ':';
    rows[1][1 + 5] = '@';
    level(rows);
    grid_feat[1][10] = FEAT_RUBBLE;

    clear_sound_flow();
    flow_counter = 0;
    set_option(opt::birth_flow_by_sound, false);
    update_sound_flow();
    EXPECT_EQ(flow_counter, 0) << "off unless the birth option is on";
    set_option(opt::birth_flow_by_sound, true);
    update_sound_flow();
    EXPECT_EQ(flow_counter, 1);
    EXPECT_EQ(flow_cost[1][6], 0);
    EXPECT_EQ(flow_cost[1][3], 3);
    EXPECT_EQ(flow_stamp[1][9], 1);
    EXPECT_NE(flow_stamp[1][10], 1) << "rubble stops the sound";
    EXPECT_NE(flow_stamp[1][11], 1);

    // Beyond the rubble the sound does not reach; along open floor it stops at 31 steps.
    level({std::string(50, 'X'), "X@" + std::string(47, '.') + "X", std::string(50, 'X')});
    update_sound_flow();
    EXPECT_EQ(flow_cost[1][32], 31);
    EXPECT_NE(flow_stamp[1][33], flow_counter);

    // After 255 the stamps age and the counter restarts at 128.
    flow_counter = 255;
    flow_stamp[1][40] = 200;
    flow_stamp[1][45] = 100;
    update_sound_flow();
    EXPECT_EQ(flow_counter, 128);
    EXPECT_EQ(flow_stamp[1][40], 72);
    EXPECT_EQ(flow_stamp[1][45], 0);
    EXPECT_EQ(flow_stamp[1][2], 128);

    clear_sound_flow();
    EXPECT_EQ(flow_counter, 0);
    EXPECT_EQ(flow_stamp[1][2], 0);
}

TEST_F(ViewTest, TownLightFollowsTheTimeOfDay)
{
    level({
        "XXXXXXX",
        "X.....X",
        "X.1...X",
        "X.....X",
        "XXXXXXX",
    });
    set_grid_feat(2, 2, FEAT_SHOP_HEAD);
    set_option(opt::view_perma_grids, true);
    light_town(true);
    EXPECT_TRUE(flag(3, 5, grid_lit));
    EXPECT_TRUE(flag(3, 5, grid_remembered));
    light_town(false);
    EXPECT_FALSE(flag(3, 5, grid_lit));
    EXPECT_FALSE(flag(3, 5, grid_remembered));
    EXPECT_TRUE(flag(1, 1, grid_lit)) << "next to the shop entrance";
    EXPECT_TRUE(flag(0, 0, grid_lit)) << "walls stay lit";
    EXPECT_TRUE(flag(2, 2, grid_remembered));

    forget_whole_level();
    EXPECT_FALSE(flag(0, 0, grid_remembered));
    EXPECT_FALSE(flag(2, 2, grid_remembered));

    // Lighting the whole level maps walls and features; floors only with
    // perma grids on and torch grids off.
    set_option(opt::view_perma_grids, false);
    light_whole_level();
    EXPECT_TRUE(flag(3, 5, grid_lit));
    EXPECT_TRUE(flag(0, 0, grid_remembered));
    EXPECT_FALSE(flag(3, 5, grid_remembered));
    set_option(opt::view_perma_grids, true);
    light_whole_level();
    EXPECT_TRUE(flag(3, 5, grid_remembered));
}

TEST_F(ViewTest, MappingTheLocalAreaRemembersWallsAndFeaturesNotFloors)
{
    level({
        "XXXXXXXXXXXX",
        "X....#.....X",
        "X....#..+..X",
        "X....#.....X",
        "XXXXXXXXXXXX",
    });
    set_grid_feat(3, 9, FEAT_MORE);
    player.panel_row = player.panel_col = 0;
    quick_sequence seq(1);
    map_local_area();
    EXPECT_TRUE(flag(0, 0, grid_remembered)) << "rock next to open floor";
    EXPECT_TRUE(flag(2, 5, grid_remembered));
    EXPECT_TRUE(flag(2, 8, grid_remembered)) << "a door";
    EXPECT_TRUE(flag(3, 9, grid_remembered)) << "stairs";
    EXPECT_FALSE(flag(1, 1, grid_remembered)) << "floors stay unknown";
    EXPECT_NE(player.pending_redraw & PR_MAP, 0u);
}
