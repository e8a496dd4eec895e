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

#include <algorithm>
#include <bit>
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

namespace {

constexpr int flow_reach = 31;                  // the farthest step the sound spreads
constexpr int flow_span = 2 * flow_reach + 1;   // window rows (and columns) around the player
constexpr int flow_ring_size = 2048;            // grids the queued fill holds at once

// The breadth-first fill with a ring of flow_ring_size grids: a grid found
// while the ring is full is stamped but not spread from. Used only where the
// layered fill below cannot tell that the ring never fills. Grids it found
// are marked apart from the stamps, as the layered fill may have stamped
// some of them already (with the same stamps and costs).
void fill_flow_by_queue(int py, int px, std::uint8_t counter)
{
    static std::uint16_t ring[flow_ring_size];
    static bool found[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
    std::memset(found, 0, sizeof(found));
    const int height = player.level_height, width = player.level_width;
    int head = 0, tail = 0, queued = 0;
    found[py][px] = true;
    flow_stamp[py][px] = counter;
    flow_cost[py][px] = 0;
    ring[tail] = pack_grid(py, px);
    tail = (tail + 1) % flow_ring_size;
    queued = 1;
    while (queued > 0) {
        std::uint16_t g = ring[head];
        head = (head + 1) % flow_ring_size;
        queued--;
        int y = grid_row(g), x = grid_col(g);
        int cost = flow_cost[y][x];
        if (cost >= flow_reach) continue;
        for (int i = 0; i < 8; i++) {
            int ny = y + ring_dy[i], nx = x + ring_dx[i];
            if (ny < 0 || nx < 0 || ny >= height || nx >= width) continue;
            if (found[ny][nx]) continue;
            if (!feat_passes_sound(grid_feat[ny][nx])) continue;
            found[ny][nx] = true;
            flow_stamp[ny][nx] = counter;
            flow_cost[ny][nx] = static_cast<std::uint8_t>(cost + 1);
            if (queued == flow_ring_size) continue; // full: stamped but not expanded
            ring[tail] = pack_grid(ny, nx);
            tail = (tail + 1) % flow_ring_size;
            queued++;
        }
    }
}

// The grids of one window row (level row y) that pass sound: bit b stands
// for column left + b.
std::uint64_t sound_row(int y, int left)
{
    const int x0 = left < 0 ? 0 : left;
    const int x1 = std::min(left + flow_span, static_cast<int>(player.level_width));
    const std::uint8_t* feats = grid_feat[y];
    std::uint64_t bits = 0;
    int x = x0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight features at a time: a byte's top bit is set when its feature
        // stops sound (FEAT_RUBBLE or above), then the eight top bits are
        // gathered into one byte.
        constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full, top = 0x8080808080808080ull;
        constexpr std::uint64_t lift = 0x0101010101010101ull * (128 - FEAT_RUBBLE);
        for (; x + 8 <= x1; x += 8) {
            std::uint64_t w;
            std::memcpy(&w, feats + x, 8);
            const std::uint64_t stops = (((w & low7) + lift) | w) & top;
            const std::uint64_t passes = (~stops & top) >> 7;
            bits |= ((passes * 0x0102040810204080ull) >> 56) << (x - left);
        }
    }
    for (; x < x1; x++) bits |= static_cast<std::uint64_t>(feat_passes_sound(feats[x])) << (x - left);
    return bits;
}

} // namespace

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
    const std::uint8_t counter = flow_counter;
    const int py = player.pos_y, px = player.pos_x;

    // The fill one step at a time over a window of flow_span rows of 64-bit
    // masks around the player: layer d holds the grids first reached in d
    // steps, stamped as they are found. (Every stamp is at most flow_counter,
    // so before the pass no grid bears the new one.) The queued fill reaches
    // the same grids at the same costs as long as no two successive layers
    // together outnumber its ring; where they might, it runs after all.
    // Layer rows are offset by 2: two rows of zeros lie beyond each end of
    // a layer's rows, so the next layer reads its neighbours unchecked.
    static std::uint64_t layer[flow_reach + 1][flow_span + 4];
    std::uint64_t open[flow_span]; // grids that pass sound and are not reached yet
    int low[flow_reach + 1], high[flow_reach + 1];
    const int top = py - flow_reach, left = px - flow_reach;
    // Window rows inside the level, and those whose open mask is known.
    const int row_min = std::max(0, -top), row_max = std::min(flow_span, player.level_height - top) - 1;
    int known_min = flow_reach, known_max = flow_reach - 1;

    auto pad = [](std::uint64_t* rows, int first, int final) {
        rows[first] = rows[first + 1] = 0;
        rows[final + 3] = rows[final + 4] = 0;
    };
    flow_stamp[py][px] = counter;
    flow_cost[py][px] = 0;
    layer[0][flow_reach + 2] = std::uint64_t{1} << flow_reach;
    low[0] = high[0] = flow_reach;
    pad(layer[0], flow_reach, flow_reach);
    int previous_count = 1; // grids in the last layer, or a bound on them when not previous_exact
    bool previous_exact = true;
    for (int d = 1; d <= flow_reach; d++) {
        const int from = std::max(low[d - 1] - 1, row_min), to = std::min(high[d - 1] + 1, row_max);
        while (known_min > from) {
            known_min--;
            open[known_min] = sound_row(top + known_min, left);
        }
        while (known_max < to) {
            known_max++;
            open[known_max] = sound_row(top + known_max, left);
            if (known_max == flow_reach) open[known_max] &= ~layer[0][flow_reach + 2];
        }
        const std::uint64_t* before = layer[d - 1] + 2;
        std::uint64_t* now = layer[d] + 2;
        int first = -1, final_row = -1, rows = 0;
        for (int r = from; r <= to; r++) {
            std::uint64_t near = before[r - 1] | before[r] | before[r + 1];
            near |= (near << 1) | (near >> 1);
            const std::uint64_t found = near & open[r];
            now[r] = found;
            if (!found) continue;
            open[r] &= ~found;
            rows++;
            if (first < 0) first = r;
            final_row = r;
            std::uint8_t* stamps = flow_stamp[top + r];
            std::uint8_t* costs = flow_cost[top + r];
            for (std::uint64_t bits = found; bits; bits &= bits - 1) {
                const int x = left + std::countr_zero(bits);
                stamps[x] = counter;
                costs[x] = static_cast<std::uint8_t>(d);
            }
        }
        if (!rows) break;
        low[d] = first;
        high[d] = final_row;
        pad(layer[d], first, final_row);
        // A row holds at most flow_span grids: count them only when that
        // bound alone does not show the ring holds both layers.
        int count = rows * flow_span;
        if (previous_count + count > flow_ring_size) {
            if (!previous_exact) {
                previous_count = 0;
                for (int r = low[d - 1]; r <= high[d - 1]; r++) previous_count += std::popcount(before[r]);
            }
            count = 0;
            for (int r = first; r <= final_row; r++) count += std::popcount(now[r]);
            if (previous_count + count > flow_ring_size) {
                // The layers so far are as the queued fill leaves them; from
                // here on its ring may drop grids, so it does the whole fill.
                fill_flow_by_queue(py, px, counter);
                return;
            }
            previous_exact = true;
        } else {
            previous_exact = false;
        }
        previous_count = count;
    }
}

void clear_sound_flow()
{
    if (!flow_counter) return;
    std::memset(flow_cost, 0, sizeof(flow_cost));
    std::memset(flow_stamp, 0, sizeof(flow_stamp));
    flow_counter = 0;
}
