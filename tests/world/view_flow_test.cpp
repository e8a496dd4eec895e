// The sound flow and the view on generated and hand-made levels, against
// plain reference computations: the flow against a breadth-first fill
// written out in full here, and a view kept from one pass to the next
// against a view computed afresh.
#include "tests/support/support.h"

#include "core/random.h"
#include "player/player.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/view.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ViewFlowTest : support::ShippedLevelTest {};

// The cost of reaching each grid from the player's over grids that pass
// sound, in king's moves, up to 31; -1 where it does not reach.
std::vector<int> reference_flow()
{
    const int h = player.level_height, w = player.level_width;
    std::vector<int> cost(static_cast<std::size_t>(h * w), -1);
    std::vector<std::pair<int, int>> queue{{player.pos_y, player.pos_x}};
    cost[static_cast<std::size_t>(player.pos_y * w + player.pos_x)] = 0;
    for (std::size_t head = 0; head < queue.size(); head++) {
        const auto [y, x] = queue[head];
        const int c = cost[static_cast<std::size_t>(y * w + x)];
        if (c == 31) continue;
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++) {
                const int ny = y + dy, nx = x + dx;
                if (ny < 0 || nx < 0 || ny >= h || nx >= w) continue;
                int& n = cost[static_cast<std::size_t>(ny * w + nx)];
                if (n >= 0 || grid_feat[ny][nx] >= FEAT_RUBBLE) continue;
                n = c + 1;
                queue.push_back({ny, nx});
            }
        }
    }
    return cost;
}

// One fill from the player's grid checked grid by grid: every grid reached
// carries the new stamp and its cost, every other keeps what it had.
void expect_flow_matches(const std::string& what)
{
    const int h = player.level_height, w = player.level_width;
    // Old stamps below the counter, as earlier fills leave them.
    if (flow_counter == 0 || flow_counter == 255) flow_counter = 1;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            flow_stamp[y][x] = static_cast<std::uint8_t>((y * 7 + x * 3) % flow_counter);
            flow_cost[y][x] = static_cast<std::uint8_t>((y + x) % 40);
        }
    }
    std::uint8_t old_stamp[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH], old_cost[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
    std::memcpy(old_stamp, flow_stamp, sizeof(old_stamp));
    std::memcpy(old_cost, flow_cost, sizeof(old_cost));
    const std::vector<int> cost = reference_flow();
    update_sound_flow();
    int reached = 0, wrong = 0;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            const int c = cost[static_cast<std::size_t>(y * w + x)];
            const bool ok = c >= 0 ? flow_stamp[y][x] == flow_counter && flow_cost[y][x] == c
                                   : flow_stamp[y][x] == old_stamp[y][x] && flow_cost[y][x] == old_cost[y][x];
            reached += c >= 0;
            if (!ok && wrong++ < 5)
                ADD_FAILURE() << what << ": grid " << y << "," << x << " reference cost " << c << ", stamp "
                              << int(flow_stamp[y][x]) << " cost " << int(flow_cost[y][x]);
        }
    }
    EXPECT_EQ(wrong, 0) << what;
    EXPECT_GT(reached, 0) << what;
}

// Floor grids of the level in a fixed order, for choosing the player's grid.
std::vector<std::pair<int, int>> floor_grids()
{
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < player.level_height; y++)
        for (int x = 0; x < player.level_width; x++)
            if (grid_feat[y][x] == FEAT_FLOOR) out.push_back({y, x});
    return out;
}

// A level of the given size filled by a fixed pattern: rows of open floor,
// rubble, granite, doors and secret doors, with or without an outer wall.
void patterned_level(int h, int w, int walls_in_ten, bool boundary, std::uint32_t seed)
{
    wipe_level_grids();
    view_count = 0;
    player.level_height = static_cast<std::uint8_t>(h);
    player.level_width = static_cast<std::uint8_t>(w);
    player.pos_y = player.pos_x = -1;
    quick_sequence seq(seed);
    constexpr int blocked[] = {FEAT_RUBBLE, FEAT_WALL_EXTRA, FEAT_MAGMA, FEAT_PERM_SOLID};
    constexpr int open[] = {FEAT_FLOOR, FEAT_FLOOR, FEAT_FLOOR, FEAT_DOOR, FEAT_SECRET, FEAT_OPEN, FEAT_SHOP_HEAD};
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            const bool edge = y == 0 || x == 0 || y == h - 1 || x == w - 1;
            int f = random_below(10) < walls_in_ten ? blocked[random_below(4)] : open[random_below(7)];
            if (edge && boundary) f = FEAT_PERM_SOLID;
            set_grid_feat(y, x, f);
        }
    }
}

} // namespace

TEST_F(ViewFlowTest, SoundFlowMatchesAPlainFillOnGeneratedLevels)
{
    set_option(opt::birth_flow_by_sound, true);
    for (const auto& [depth, seed] : std::vector<std::pair<int, std::uint32_t>>{{0, 1}, {1, 2}, {5, 3}, {20, 4}, {40, 5}}) {
        make_level_at(depth, seed);
        const std::string level = "depth " + std::to_string(depth) + " seed " + std::to_string(seed);
        expect_flow_matches(level + " at the start");
        const auto floors = floor_grids();
        ASSERT_FALSE(floors.empty()) << level;
        for (int i = 0; i < 6; i++) {
            const auto [y, x] = floors[(floors.size() * static_cast<std::size_t>(i)) / 6];
            place_player(y, x);
            expect_flow_matches(level + " from " + std::to_string(y) + "," + std::to_string(x));
        }
    }
}

TEST_F(ViewFlowTest, SoundFlowMatchesAPlainFillOnPatternedLevels)
{
    set_option(opt::birth_flow_by_sound, true);
    struct {
        int h, w, walls_in_ten;
        bool boundary;
    } cases[] = {
        {MAX_LEVEL_HEIGHT, MAX_LEVEL_WIDTH, 0, true}, // open floor to the reach in every direction
        {MAX_LEVEL_HEIGHT, MAX_LEVEL_WIDTH, 3, true}, // a maze of small rooms
        {MAX_LEVEL_HEIGHT, MAX_LEVEL_WIDTH, 5, false},
        {22, 66, 2, true},
        {5, 7, 1, false}, // smaller than the reach, open to its edges
        {1, 1, 0, false},
    };
    std::uint32_t seed = 10;
    for (const auto& c : cases) {
        patterned_level(c.h, c.w, c.walls_in_ten, c.boundary, seed++);
        const std::string level = std::to_string(c.h) + "x" + std::to_string(c.w) + " walls " +
                                  std::to_string(c.walls_in_ten) + (c.boundary ? " walled" : " open");
        // Corners, edges and the middle, the player's own grid open or not.
        const std::pair<int, int> spots[] = {{0, 0}, {c.h - 1, c.w - 1}, {0, c.w / 2}, {c.h / 2, 0}, {c.h / 2, c.w / 2},
                                             {c.h / 3, c.w - 2}, {1, 1}, {c.h - 2, 30}};
        for (const auto& [y, x] : spots) {
            if (y < 0 || x < 0 || y >= c.h || x >= c.w) continue;
            place_player(y, x);
            expect_flow_matches(level + " from " + std::to_string(y) + "," + std::to_string(x));
        }
    }
}

// A view taken again after a change to the level, the light or the player
// shows exactly what a view computed from nothing shows.
TEST_F(ViewFlowTest, ViewAfterEachChangeMatchesAFreshView)
{
    struct snapshot {
        std::vector<std::uint16_t> list;
        std::vector<std::uint8_t> flags;
        bool operator==(const snapshot&) const = default;
    };
    auto take = [] {
        snapshot s;
        s.list.assign(view_list.begin(), view_list.begin() + view_count);
        for (int y = 0; y < player.level_height; y++)
            for (int x = 0; x < player.level_width; x++)
                s.flags.push_back(grid_flags[y][x] & (grid_seen | grid_in_view | grid_scratch));
        return s;
    };
    for (const auto& [depth, seed] : std::vector<std::pair<int, std::uint32_t>>{{0, 7}, {3, 8}, {15, 9}}) {
        make_level_at(depth, seed);
        set_option(opt::view_monster_lite, false);
        const std::string level = "depth " + std::to_string(depth) + " seed " + std::to_string(seed);
        player.light_radius = 2;
        clear_view();
        recompute_view();
        quick_sequence seq(seed);
        int changed_views = 0;
        for (int step = 0; step < 150; step++) {
            const snapshot before = take();
            const int py = player.pos_y, px = player.pos_x;
            const int y = py - 6 + random_below(13), x = px - 6 + random_below(13);
            std::string change;
            switch (random_below(9)) {
            case 0:
                if (in_level_interior(y, x)) set_grid_feat(y, x, grid_feat[y][x] == FEAT_FLOOR ? FEAT_WALL_EXTRA : FEAT_FLOOR);
                change = "feature";
                break;
            case 1:
                if (in_level_interior(y, x)) set_grid_feat(y, x, grid_feat[y][x] == FEAT_DOOR ? FEAT_OPEN : FEAT_DOOR);
                change = "door";
                break;
            case 2:
                if (in_level(y, x)) grid_flags[y][x] ^= grid_lit;
                change = "light of a grid";
                break;
            case 3:
                player.light_radius = static_cast<std::int16_t>(random_below(4));
                change = "light radius";
                break;
            case 4:
                player.blind = static_cast<std::int16_t>(player.blind ? 0 : 5);
                change = "blindness";
                break;
            case 5:
            case 6:
                if (in_level_interior(y, x) && grid_feat[y][x] == FEAT_FLOOR && grid_monster[y][x] == 0) place_player(y, x);
                change = "player's grid";
                break;
            default: change = "nothing"; break;
            }
            recompute_view();
            const snapshot kept = take();
            clear_view();
            recompute_view();
            const snapshot fresh = take();
            ASSERT_TRUE(kept == fresh) << level << " step " << step << ", changed: " << change;
            changed_views += !(kept == before);
        }
        EXPECT_GT(changed_views, 20) << level << ": the changes should move the view often";
    }
}
