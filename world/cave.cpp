// The level grid arrays, feature changes, distance, level-wide lighting and
// the sound flow.
#include "world/cave.h"

#include "core/random.h"
#include "core/term.h"
#include "player/player.h"
#include "ui/options.h"
#include "world/game.h"
#include "world/map.h"
#include "world/populate.h"
#include "world/view.h"

#include <cstdlib>
#include <cstring>

std::uint8_t grid_flags[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
std::uint8_t grid_feat[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
std::int16_t grid_object[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
std::int16_t grid_trap[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
std::int16_t grid_monster[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
std::uint8_t grid_walk_notes[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
std::uint8_t flow_cost[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
std::uint8_t flow_stamp[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
std::uint8_t flow_counter = 0;

namespace {

// The eight neighbours in the order the flood fills use: S, N, E, W, SE, SW, NE, NW.
constexpr int ring_dy[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int ring_dx[8] = {0, 0, 1, -1, 1, -1, 1, -1};

void request_full_update()
{
    player.pending_update |= PU_VIEW | PU_LIGHT | PU_MONSTERS;
    player.pending_redraw |= PR_MAP;
    player.pending_window |= PW_OVERHEAD;
}

} // namespace


void set_grid_feat(int y, int x, int feat)
{
    if (y < 0 || x < 0 || y >= MAX_LEVEL_HEIGHT || x >= MAX_LEVEL_WIDTH) return;
    grid_feat[y][x] = static_cast<std::uint8_t>(feat);
    if (feat_blocks_sight(feat))
        grid_flags[y][x] |= grid_blocks_sight;
    else
        grid_flags[y][x] &= static_cast<std::uint8_t>(~grid_blocks_sight);
    if (level_ready && character_ready && in_level(y, x)) {
        remember_grid(y, x);
        redraw_grid(y, x);
    }
}

bool grid_is_changeable(int y, int x)
{
    if (!in_level(y, x)) return false;
    int f = grid_feat[y][x];
    if (f >= FEAT_PERM_EXTRA || f == FEAT_LESS || f == FEAT_MORE) return false;
    return !grid_has_artifact(y, x);
}

bool grid_is_empty_floor(int y, int x)
{
    return in_level(y, x) && grid_feat[y][x] == FEAT_FLOOR && !grid_object[y][x] && !grid_monster[y][x];
}

void wipe_level_grids()
{
    std::memset(grid_flags, 0, sizeof(grid_flags));
    std::memset(grid_feat, 0, sizeof(grid_feat));
    std::memset(grid_object, 0, sizeof(grid_object));
    std::memset(grid_trap, 0, sizeof(grid_trap));
    std::memset(grid_monster, 0, sizeof(grid_monster));
    std::memset(flow_cost, 0, sizeof(flow_cost));
    std::memset(flow_stamp, 0, sizeof(flow_stamp));
    std::memset(grid_walk_notes, 0, sizeof(grid_walk_notes));
}

void place_player(int y, int x)
{
    if (in_level(player.pos_y, player.pos_x) && grid_monster[player.pos_y][player.pos_x] < 0)
        grid_monster[player.pos_y][player.pos_x] = 0;
    player.pos_y = static_cast<std::int16_t>(y);
    player.pos_x = static_cast<std::int16_t>(x);
    if (y >= 0 && x >= 0 && y < MAX_LEVEL_HEIGHT && x < MAX_LEVEL_WIDTH) grid_monster[y][x] = -1;
}

void generate_plain_level(int height, int width)
{
    if (height > MAX_LEVEL_HEIGHT) height = MAX_LEVEL_HEIGHT;
    if (width > MAX_LEVEL_WIDTH) width = MAX_LEVEL_WIDTH;
    wipe_level_grids();
    player.level_height = static_cast<std::uint8_t>(height);
    player.level_width = static_cast<std::uint8_t>(width);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            bool edge = y == 0 || x == 0 || y == height - 1 || x == width - 1;
            set_grid_feat(y, x, edge ? FEAT_PERM_SOLID : FEAT_FLOOR);
            grid_flags[y][x] |= grid_remembered | grid_lit | grid_room;
        }
    }
    player.pos_y = player.pos_x = -1;
    place_player(height / 2, width / 2);
    player.panel_row = 0;
    player.panel_col = 0;
}

// --- Level-wide lighting ---------------------------------------------------

void map_local_area()
{
    int rows = 24, cols = 80;
    if (term_screen) {
        rows = term_screen->height;
        cols = term_screen->width;
    }
    int y1 = player.panel_row - (1 + random_below(10));
    int y2 = random_below(10) + rows + player.panel_row - 1;
    int x1 = player.panel_col - (1 + random_below(20));
    int x2 = random_below(20) + cols + player.panel_col - 13;
    if (y1 < 1) y1 = 1;
    if (x1 < 1) x1 = 1;
    if (y2 > player.level_height - 1) y2 = player.level_height - 1;
    if (x2 > player.level_width - 1) x2 = player.level_width - 1;
    for (int y = y1; y < y2; y++) {
        for (int x = x1; x < x2; x++) {
            if (feat_is_wall(grid_feat[y][x])) continue;
            if (grid_feat[y][x] > FEAT_FLOOR) grid_flags[y][x] |= grid_remembered;
            for (int i = 0; i < 8; i++) {
                int ny = y + ring_dy[i], nx = x + ring_dx[i];
                if (in_level(ny, nx) && feat_is_wall(grid_feat[ny][nx])) grid_flags[ny][nx] |= grid_remembered;
            }
        }
    }
    player.pending_update |= PU_VIEW | PU_LIGHT;
    player.pending_redraw |= PR_MAP;
    player.pending_window |= PW_OVERHEAD;
}

void light_whole_level()
{
    mark_floor_objects(true);
    bool perma_only = option_on(opt::view_perma_grids) && !option_on(opt::view_torch_grids);
    for (int y = 1; y < player.level_height - 1; y++) {
        for (int x = 1; x < player.level_width - 1; x++) {
            if (feat_is_wall(grid_feat[y][x])) continue;
            for (int dy = -1; dy <= 1; dy++) {
                for (int dx = -1; dx <= 1; dx++) {
                    int yy = y + dy, xx = x + dx;
                    grid_flags[yy][xx] |= grid_lit;
                    if (grid_feat[yy][xx] > FEAT_FLOOR || perma_only) grid_flags[yy][xx] |= grid_remembered;
                }
            }
        }
    }
    request_full_update();
}

void forget_whole_level()
{
    for (int y = 0; y < player.level_height; y++)
        for (int x = 0; x < player.level_width; x++)
            grid_flags[y][x] &= static_cast<std::uint8_t>(~grid_remembered);
    std::memset(grid_walk_notes, 0, sizeof(grid_walk_notes));
    mark_floor_objects(false);
    request_full_update();
}

void light_town(bool daytime)
{
    bool perma = option_on(opt::view_perma_grids);
    for (int y = 0; y < player.level_height; y++) {
        for (int x = 0; x < player.level_width; x++) {
            std::uint8_t& f = grid_flags[y][x];
            if (grid_feat[y][x] >= FEAT_LESS) {
                f |= grid_lit | grid_remembered;
            } else if (daytime) {
                f |= grid_lit;
                if (perma) f |= grid_remembered;
            } else {
                f &= static_cast<std::uint8_t>(~grid_lit);
                if (perma) f &= static_cast<std::uint8_t>(~grid_remembered);
            }
        }
    }
    for (int y = 0; y < player.level_height; y++) {
        for (int x = 0; x < player.level_width; x++) {
            if (!feat_is_shop(grid_feat[y][x])) continue;
            for (int i = 0; i < 8; i++) {
                int ny = y + ring_dy[i], nx = x + ring_dx[i];
                if (!in_level(ny, nx)) continue;
                grid_flags[ny][nx] |= grid_lit;
                if (perma) grid_flags[ny][nx] |= grid_remembered;
            }
        }
    }
    request_full_update();
}

// --- Sound flow ------------------------------------------------------------

void update_sound_flow()
{
    if (!option_on(opt::birth_flow_by_sound)) return;
    if (!in_level(player.pos_y, player.pos_x)) return;
    if (flow_counter == 255) {
        for (int y = 0; y < player.level_height; y++) {
            for (int x = 0; x < player.level_width; x++) {
                std::uint8_t s = flow_stamp[y][x];
                flow_stamp[y][x] = static_cast<std::uint8_t>(s >= 128 ? s - 128 : 0);
            }
        }
        flow_counter = 128;
    } else {
        flow_counter++;
    }

    constexpr int ring_size = 2048;
    static std::uint16_t ring[ring_size];
    int head = 0, tail = 0, queued = 0;
    int py = player.pos_y, px = player.pos_x;
    flow_stamp[py][px] = flow_counter;
    flow_cost[py][px] = 0;
    ring[tail] = pack_grid(py, px);
    tail = (tail + 1) % ring_size;
    queued = 1;
    while (queued > 0) {
        std::uint16_t g = ring[head];
        head = (head + 1) % ring_size;
        queued--;
        int y = grid_row(g), x = grid_col(g);
        int cost = flow_cost[y][x];
        if (cost >= 31) continue;
        for (int i = 0; i < 8; i++) {
            int ny = y + ring_dy[i], nx = x + ring_dx[i];
            if (!in_level(ny, nx)) continue;
            if (flow_stamp[ny][nx] == flow_counter) continue;
            if (!feat_passes_sound(grid_feat[ny][nx])) continue;
            flow_stamp[ny][nx] = flow_counter;
            flow_cost[ny][nx] = static_cast<std::uint8_t>(cost + 1);
            if (queued == ring_size) continue; // full: stamped but not expanded
            ring[tail] = pack_grid(ny, nx);
            tail = (tail + 1) % ring_size;
            queued++;
        }
    }
}

void clear_sound_flow()
{
    if (!flow_counter) return;
    std::memset(flow_cost, 0, sizeof(flow_cost));
    std::memset(flow_stamp, 0, sizeof(flow_stamp));
    flow_counter = 0;
}
