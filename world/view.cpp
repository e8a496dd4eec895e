// Line of sight, projection paths, scattering, the view table and the
// player's view with the memory of grids.
#include "world/view.h"

#include "core/random.h"
#include "core/report.h"
#include "player/player.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/map.h"
#include "world/populate.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

std::array<std::uint16_t, VIEW_MAX> view_list;
int view_count = 0;
std::array<std::uint16_t, VIEW_MAX> scratch_list;
int scratch_count = 0;
std::array<view_cell, VIEW_CELLS> view_table;
std::array<std::int32_t, VIEW_SLOPES> view_slopes;

namespace {

bool blocks(int y, int x) { return (grid_flags[y][x] & grid_blocks_sight) != 0; }

int sign_of(int v) { return v < 0 ? -1 : 1; }

// --- Building the table ------------------------------------------------------

struct table_grid {
    int y, x;
    std::int64_t min_slope, max_slope;
};

int find_grid(const table_grid* grids, int count, int y, int x)
{
    for (int i = 0; i < count; i++)
        if (grids[i].y == y && grids[i].x == x) return i;
    return -1;
}

std::uint16_t pack_offset(int y, int x) { return static_cast<std::uint16_t>(y * 256 + x); }

void fill_offsets(view_cell& c)
{
    int y = c.y, x = c.x;
    const int ys[8] = {y, x, x, y, -y, -x, -x, -y};
    const int xs[8] = {x, y, -y, -x, -x, -y, y, x};
    for (int o = 0; o < 8; o++) c.grid_offsets[o] = static_cast<std::int16_t>(pack_offset(ys[o], xs[o]));
}

// The grids of view_list and scratch_list as indices into the row-major
// grid arrays (row * MAX_LEVEL_WIDTH + column), kept beside them.
std::array<std::uint16_t, VIEW_MAX> view_index;
std::array<std::uint16_t, VIEW_MAX> scratch_index;

std::uint8_t* const all_flags = &grid_flags[0][0];

std::uint16_t index_of(std::uint16_t g)
{
    return static_cast<std::uint16_t>(grid_row(g) * MAX_LEVEL_WIDTH + grid_col(g));
}

// Appends a packed grid to the view being built; false when the list is full.
bool append_view(std::uint16_t g)
{
    if (view_count >= VIEW_MAX) return false;
    view_index[static_cast<std::size_t>(view_count)] = index_of(g);
    view_list[static_cast<std::size_t>(view_count++)] = g;
    return true;
}

// view_table as the view pass walks it: the slopes in two 64-bit words,
// each octant's offset as a step in the row-major grid arrays too, and the
// next cells as bits of a set of cells (word and bit; no bit for none).
struct scan_cell {
    std::uint64_t slopes[2];
    std::array<std::uint16_t, 8> packed; // grid_offsets: row*256+column, wrapping
    std::array<std::int16_t, 8> step;    // row*MAX_LEVEL_WIDTH+column
    std::array<std::uint64_t, 3> next; // both next cells, bit n % 64 of word n / 64
    std::uint8_t d;
};
static_assert(VIEW_CELLS <= 3 * 64, "the set of cells fits three words");
std::array<scan_cell, VIEW_CELLS> scan_table;

void build_scan_table()
{
    for (int n = 0; n < VIEW_CELLS; n++) {
        const view_cell& c = view_table[static_cast<std::size_t>(n)];
        scan_cell& s = scan_table[static_cast<std::size_t>(n)];
        s.slopes[0] = c.slope_bits[0] | (std::uint64_t{c.slope_bits[1]} << 32);
        s.slopes[1] = c.slope_bits[2] | (std::uint64_t{c.slope_bits[3]} << 32);
        const int y = c.y, x = c.x;
        const int ys[8] = {y, x, x, y, -y, -x, -x, -y};
        const int xs[8] = {x, y, -y, -x, -x, -y, y, x};
        for (int o = 0; o < 8; o++) {
            s.packed[static_cast<std::size_t>(o)] = static_cast<std::uint16_t>(c.grid_offsets[static_cast<std::size_t>(o)]);
            s.step[static_cast<std::size_t>(o)] = static_cast<std::int16_t>(ys[o] * MAX_LEVEL_WIDTH + xs[o]);
        }
        s.next = {};
        for (int next : {int{c.next_near}, int{c.next_far}})
            if (next) s.next[static_cast<std::size_t>(next / 64)] |= std::uint64_t{1} << (next % 64);
        s.d = c.d;
    }
    // A breadth-first walk over the table from cells 1 and 2 queues the
    // next cells in ascending order, each at most once (the table is built
    // in that order): so does any walk that leaves some cells out, which
    // lets the pass take the cells it has queued from a set, lowest first.
    int last = 2;
    for (int n = 1; n < VIEW_CELLS; n++) {
        for (int next : {int{view_table[static_cast<std::size_t>(n)].next_near},
                         int{view_table[static_cast<std::size_t>(n)].next_far}}) {
            if (!next) continue;
            if (next <= n || next < last) fatal_exit("Incorrect view order!");
            last = next;
        }
    }
}

// What the last full pass saw, so that a pass that would change nothing is
// told apart cheaply: a pass reads only the flags below of the grids it
// reaches (all of which it puts in the view), and the light of the grid
// before each lit wall it finds at the edge of the light.
constexpr std::uint8_t view_inputs = grid_blocks_sight | grid_lit | grid_seen | grid_in_view | grid_scratch;
constexpr std::uint16_t before_lit = 0x8000; // with a packed grid: that grid was lit

struct last_view {
    bool usable = false; // false when the last pass read anything not kept here
    int py = 0, px = 0, light_radius = 0, height = 0, width = 0, count = 0;
    bool blind = false;
    std::array<std::uint8_t, VIEW_MAX> flags{}; // view_inputs of each grid of view_list
    std::array<std::uint16_t, VIEW_MAX> before{}; // grids whose light decided a wall, with before_lit
    int before_count = 0;
};
last_view last_pass;

// True when recompute_view would leave every flag, list and grid as they
// are and redraw nothing: the player, his light and the level are as the
// last pass saw them, no monster carries light, and every grid that pass
// read holds the flags it left there.
bool view_is_current()
{
    if (!last_pass.usable || view_count != last_pass.count || player.pos_y != last_pass.py || player.pos_x != last_pass.px ||
        player.light_radius != last_pass.light_radius || (player.blind != 0) != last_pass.blind ||
        player.level_height != last_pass.height || player.level_width != last_pass.width)
        return false;
    if (option_on(opt::view_monster_lite)) {
        std::uint16_t lit[VIEW_MAX / 9];
        if (lit_monster_grids(lit, VIEW_MAX / 9) > 0) return false;
    }
    for (int i = 0; i < view_count; i++)
        if ((all_flags[view_index[static_cast<std::size_t>(i)]] & view_inputs) != last_pass.flags[static_cast<std::size_t>(i)])
            return false;
    for (int i = 0; i < last_pass.before_count; i++) {
        const std::uint16_t b = last_pass.before[i], g = b & static_cast<std::uint16_t>(~before_lit);
        const bool lit = (grid_flags[grid_row(g)][grid_col(g)] & grid_lit) != 0;
        if (lit != ((b & before_lit) != 0)) return false;
    }
    return true;
}

} // namespace

void build_view_table()
{
    table_grid grids[VIEW_CELLS];
    int grid_count = 0;
    int slope_count = 0;
    std::int64_t slopes[VIEW_SLOPES];

    for (int y = 0; y <= VIEW_RADIUS; y++) {
        for (int x = y; x <= VIEW_RADIUS; x++) {
            if (grid_distance(0, 0, y, x) > VIEW_RADIUS) continue;
            if (grid_count >= VIEW_CELLS) fatal_exit_fmt("Too many grids (%d >= %d)!", grid_count + 1, VIEW_CELLS);
            table_grid& g = grids[grid_count++];
            g.y = y;
            g.x = x;
            g.min_slope = 999999999;
            g.max_slope = 0;
            const std::int64_t corners[4] = {
                (y * 100000000LL - 50000000) / (x * 1000LL + 500),
                (y * 100000000LL - 50000000) / (x * 1000LL - 500),
                (y * 100000000LL + 50000000) / (x * 1000LL + 500),
                (y * 100000000LL + 50000000) / (x * 1000LL - 500),
            };
            for (std::int64_t s : corners) {
                if (s > 0 && s <= 100000 && std::find(slopes, slopes + slope_count, s) == slopes + slope_count) {
                    if (slope_count >= VIEW_SLOPES) fatal_exit_fmt("Too many slopes (%d)!", VIEW_SLOPES);
                    slopes[slope_count++] = s;
                }
                g.min_slope = std::min(g.min_slope, s);
                g.max_slope = std::max(g.max_slope, s);
            }
        }
    }
    if (grid_count < VIEW_CELLS) fatal_exit_fmt("Too few grids (%d < %d)!", grid_count, VIEW_CELLS);
    if (slope_count < VIEW_SLOPES) fatal_exit_fmt("Too few slopes (%d < %d)!", slope_count, VIEW_SLOPES);
    std::sort(slopes, slopes + slope_count);
    for (int i = 0; i < VIEW_SLOPES; i++) view_slopes[i] = static_cast<std::int32_t>(slopes[i]);

    // Breadth-first: cells in creation order, each grid created once.
    int cell_grid[VIEW_CELLS];
    int created = 1;
    cell_grid[0] = find_grid(grids, grid_count, 0, 0);
    auto cell_for = [&](int y, int x) -> std::uint8_t {
        if (grid_distance(0, 0, y, x) > VIEW_RADIUS) return 0;
        const table_grid& last = grids[cell_grid[created - 1]];
        if (last.y != y || last.x != x) {
            if (created >= VIEW_CELLS) fatal_exit_fmt("Too many grids (%d >= %d)!", created + 1, VIEW_CELLS);
            cell_grid[created++] = find_grid(grids, grid_count, y, x);
        }
        return static_cast<std::uint8_t>(created - 1);
    };
    for (int n = 0; n < created; n++) {
        const table_grid& g = grids[cell_grid[n]];
        view_cell& c = view_table[n];
        c = view_cell{};
        c.y = static_cast<std::uint8_t>(g.y);
        c.x = static_cast<std::uint8_t>(g.x);
        c.d = static_cast<std::uint8_t>(grid_distance(0, 0, g.y, g.x));
        fill_offsets(c);
        if (n > 0) {
            for (int i = 0; i < VIEW_SLOPES; i++)
                if (view_slopes[i] > g.min_slope && view_slopes[i] < g.max_slope)
                    c.slope_bits[i / 32] |= 1u << (i % 32);
        }
        c.next_near = cell_for(g.y, g.x + 1);
        c.next_far = cell_for(g.y + 1, g.x + 1);
        if (g.y == g.x) c.next_near = c.next_far;
    }
    if (created != VIEW_CELLS) fatal_exit_fmt("Too few grids (%d < %d)!", created, VIEW_CELLS);

    for (int w = 0; w < 4; w++) {
        std::uint32_t u = view_table[1].slope_bits[w] | view_table[2].slope_bits[w];
        if (u != (w == 3 ? 0x3FFFFFFFu : 0xFFFFFFFFu)) fatal_exit("Incorrect bit masks!");
    }
    build_scan_table();
}

bool line_of_sight(int y1, int x1, int y2, int x2)
{
    if (!in_level(y1, x1) || !in_level(y2, x2)) return false;
    int dy = y2 - y1, dx = x2 - x1;
    int ay = std::abs(dy), ax = std::abs(dx);
    if (ax < 2 && ay < 2) return true;

    if (dx == 0) {
        int step = dy > 0 ? 1 : -1;
        for (int ty = y1 + step; ty != y2; ty += step)
            if (blocks(ty, x1)) return false;
        return true;
    }
    if (dy == 0) {
        int step = dx > 0 ? 1 : -1;
        for (int tx = x1 + step; tx != x2; tx += step)
            if (blocks(y1, tx)) return false;
        return true;
    }

    int sx = sign_of(dx), sy = sign_of(dy);
    // A knight's move is seen when the grid beside the start on the long axis is open.
    if (ax == 1 && ay == 2 && !blocks(y1 + sy, x1)) return true;
    if (ay == 1 && ax == 2 && !blocks(y1, x1 + sx)) return true;

    int f2 = ax * ay;
    int f1 = 2 * f2;
    if (ax >= ay) {
        int qy = ay * ay;
        int m = 2 * qy;
        int tx = x1 + sx, ty;
        if (qy == f2) {
            ty = y1 + sy;
            qy -= f1;
        } else {
            ty = y1;
        }
        while (tx != x2) {
            if (blocks(ty, tx)) return false;
            qy += m;
            if (qy < f2) {
                tx += sx;
            } else if (qy > f2) {
                ty += sy;
                if (blocks(ty, tx)) return false;
                qy -= f1;
                tx += sx;
            } else {
                ty += sy;
                qy -= f1;
                tx += sx;
            }
        }
    } else {
        int qx = ax * ax;
        int m = 2 * qx;
        int ty = y1 + sy, tx;
        if (qx == f2) {
            tx = x1 + sx;
            qx -= f1;
        } else {
            tx = x1;
        }
        while (ty != y2) {
            if (blocks(ty, tx)) return false;
            qx += m;
            if (qx < f2) {
                ty += sy;
            } else if (qx > f2) {
                tx += sx;
                if (blocks(ty, tx)) return false;
                qx -= f1;
                ty += sy;
            } else {
                tx += sx;
                qx -= f1;
                ty += sy;
            }
        }
    }
    return true;
}

int trace_path(std::uint16_t* out, int range, int y1, int x1, int y2, int x2, int flags)
{
    if (range <= 0 || (y1 == y2 && x1 == x2)) return 0;
    int ay = std::abs(y2 - y1), ax = std::abs(x2 - x1);
    int sy = sign_of(y2 - y1), sx = sign_of(x2 - x1);
    int half = ay * ax;
    int full = 2 * half;
    int n = 0, k = 0;
    bool through = flags & PATH_THROUGH;
    bool stop = flags & PATH_STOP;

    // Stores the grid and tells whether the path ends on it.
    auto visit = [&](int y, int x, bool range_done) {
        out[n++] = pack_grid(y, x);
        if (range_done) return true;
        if (!through && y == y2 && x == x2) return true;
        if (blocks(y, x)) return true;
        if (stop && grid_monster[y][x] != 0) return true;
        return false;
    };

    if (ay > ax) {
        int y = y1 + sy, x = x1;
        int frac = ax * ax, m = 2 * ax * ax;
        while (in_level(y, x)) {
            if (visit(y, x, n + 1 + k / 2 >= range)) break;
            if (m) {
                frac += m;
                if (frac >= half) {
                    x += sx;
                    frac -= full;
                    k++;
                }
            }
            y += sy;
        }
    } else if (ax > ay) {
        int y = y1, x = x1 + sx;
        int frac = ay * ay, m = 2 * ay * ay;
        while (in_level(y, x)) {
            if (visit(y, x, n + 1 + k / 2 >= range)) break;
            if (m) {
                frac += m;
                if (frac >= half) {
                    y += sy;
                    frac -= full;
                    k++;
                }
            }
            x += sx;
        }
    } else {
        int y = y1 + sy, x = x1 + sx;
        while (in_level(y, x)) {
            if (visit(y, x, (n + 1) + (n + 1) / 2 >= range)) break;
            y += sy;
            x += sx;
        }
    }
    return n;
}

bool path_clear(int y1, int x1, int y2, int x2)
{
    std::uint16_t path[18];
    int n = trace_path(path, 18, y1, x1, y2, x2, 0);
    if (n == 0) return false;
    std::uint16_t last = path[n - 1];
    if (grid_flags[grid_row(last)][grid_col(last)] & grid_blocks_sight) return false;
    return last == pack_grid(y2, x2);
}

void scatter_near(int* out_y, int* out_x, int y, int x, int d)
{
    // A grid on the boundary with d = 0, or one walled in on every side,
    // has no candidate: give the grid itself after a bounded search.
    for (int tries = 0; tries < 1000; tries++) {
        int ny = y - d + random_below(2 * d + 1);
        int nx = x - d + random_below(2 * d + 1);
        if (!in_level_interior(ny, nx)) continue;
        if (d > 1 && grid_distance(y, x, ny, nx) > d) continue;
        if (!line_of_sight(y, x, ny, nx)) continue;
        *out_y = ny;
        *out_x = nx;
        return;
    }
    *out_y = y;
    *out_x = x;
}

void remember_grid(int y, int x)
{
    std::uint8_t& f = grid_flags[y][x];
    if (!(f & grid_seen)) return;
    grid_walk_notes[y][x] |= walk_seen;
    mark_objects_seen(y, x);
    if (f & grid_remembered) return;
    if (grid_feat[y][x] <= FEAT_FLOOR) {
        bool perma = (f & grid_lit) && option_on(opt::view_perma_grids);
        if (perma || option_on(opt::view_torch_grids)) f |= grid_remembered;
    } else {
        f |= grid_remembered;
    }
}

void clear_view()
{
    last_pass.usable = false;
    for (int i = 0; i < view_count; i++) {
        int y = grid_row(view_list[i]), x = grid_col(view_list[i]);
        grid_flags[y][x] &= static_cast<std::uint8_t>(~(grid_seen | grid_in_view));
        redraw_grid(y, x);
    }
    view_count = 0;
}

void recompute_view()
{
    constexpr std::uint8_t seen_and_view = grid_seen | grid_in_view;
    if (view_is_current()) return;
    last_pass.usable = true;
    last_pass.before_count = 0;

    // The old view: remember which grids were seen, then forget it all.
    {
        const int old_count = view_count;
        int kept = 0;
        for (int i = 0; i < old_count; i++) {
            const std::uint16_t at = view_index[static_cast<std::size_t>(i)];
            std::uint8_t& f = all_flags[at];
            if ((f & grid_seen) && kept < VIEW_MAX && !(f & grid_scratch)) {
                scratch_index[static_cast<std::size_t>(kept)] = at;
                scratch_list[static_cast<std::size_t>(kept++)] = view_list[static_cast<std::size_t>(i)];
                f |= grid_scratch;
            }
            f &= static_cast<std::uint8_t>(~seen_and_view);
        }
        scratch_count = kept;
    }
    view_count = 0;

    int py = player.pos_y, px = player.pos_x;
    if (in_level(py, px)) {
        int radius = player.light_radius;
        if (radius > 0) radius++;

        // Grids lit by monsters that carry light.
        if (option_on(opt::view_monster_lite)) {
            std::uint16_t lit[VIEW_MAX / 9];
            int lit_count = lit_monster_grids(lit, VIEW_MAX / 9);
            if (lit_count > 0) last_pass.usable = false;
            for (int i = 0; i < lit_count; i++) {
                int my = grid_row(lit[i]), mx = grid_col(lit[i]);
                for (int y = my - 1; y <= my + 1; y++) {
                    for (int x = mx - 1; x <= mx + 1; x++) {
                        if (!in_level(y, x) || (grid_flags[y][x] & grid_in_view)) continue;
                        if (!line_of_sight(py, px, y, x)) continue;
                        if (append_view(pack_grid(y, x))) grid_flags[y][x] |= seen_and_view;
                    }
                }
            }
        }

        // The player's own grid.
        std::uint8_t& pf = grid_flags[py][px];
        if (!(pf & grid_in_view) && append_view(pack_grid(py, px))) {
            pf |= grid_in_view;
            if (radius > 0 || (pf & grid_lit)) pf |= grid_seen;
        }

        // Each octant breadth-first over the table, with the slopes not yet
        // blocked, the cells queued as a set; the view list and its count are
        // kept in locals while it runs (a store to a grid's flags could
        // otherwise be any of them).
        const std::uint16_t origin = pack_grid(py, px);
        const int height = player.level_height, width = player.level_width;
        std::uint8_t* const flags = &grid_flags[0][0] + (py * MAX_LEVEL_WIDTH + px);
        std::uint16_t* const list = view_list.data();
        std::uint16_t* const list_index = view_index.data();
        const int origin_index = py * MAX_LEVEL_WIDTH + px;
        int count = view_count;
        int before_count = last_pass.before_count;
        for (std::size_t o = 0; o < 8; o++) {
            std::uint64_t live0 = ~std::uint64_t{0}, live1 = 0x3FFFFFFFFFFFFFFFull;
            // The queued cells, three words kept apart so they stay in registers.
            std::uint64_t queued0 = 0b110, queued1 = 0, queued2 = 0; // cells 1 and 2
            auto walk = [&](std::uint64_t& queued, int first_cell) {
                while (queued) {
                    const scan_cell& c = scan_table[static_cast<std::size_t>(first_cell + std::countr_zero(queued))];
                    queued &= queued - 1;
                    const std::uint64_t s0 = c.slopes[0], s1 = c.slopes[1];
                    if (!((s0 & live0) | (s1 & live1))) continue;
                    const std::uint16_t g = static_cast<std::uint16_t>(origin + c.packed[o]);
                    const int gy = grid_row(g), gx = grid_col(g);
                    if (gy >= height || gx >= width) {
                        // Off the level (only a level without its boundary wall gets here).
                        live0 &= ~s0;
                        live1 &= ~s1;
                        continue;
                    }
                    const int step = c.step[o];
                    std::uint8_t& f = flags[step];
                    const std::uint8_t d = c.d;
                    if (f & grid_blocks_sight) {
                        live0 &= ~s0;
                        live1 &= ~s1;
                        if (f & grid_in_view) continue;
                        if (count >= VIEW_MAX) continue;
                        list_index[count] = static_cast<std::uint16_t>(origin_index + step);
                        list[count++] = g;
                        f |= grid_in_view;
                        if (d < radius) {
                            f |= grid_seen;
                        } else if (f & grid_lit) {
                            // A lit wall is seen only when the grid before it on the
                            // player's side is lit too.
                            int ny = gy < py ? gy + 1 : (gy > py ? gy - 1 : gy);
                            int nx = gx < px ? gx + 1 : (gx > px ? gx - 1 : gx);
                            const bool before = (grid_flags[ny][nx] & grid_lit) != 0;
                            if (before) f |= grid_seen;
                            last_pass.before[static_cast<std::size_t>(before_count++)] =
                                static_cast<std::uint16_t>(pack_grid(ny, nx) | (before ? before_lit : 0));
                        }
                    } else {
                        queued0 |= c.next[0];
                        queued1 |= c.next[1];
                        queued2 |= c.next[2];
                        if (f & grid_in_view) continue;
                        if (count >= VIEW_MAX) continue;
                        list_index[count] = static_cast<std::uint16_t>(origin_index + step);
                        list[count++] = g;
                        f |= grid_in_view;
                        if (d < radius || (f & grid_lit)) f |= grid_seen;
                    }
                }
            };
            walk(queued0, 0);
            walk(queued1, 64);
            walk(queued2, 128);
        }
        view_count = count;
        last_pass.before_count = before_count;

        if (player.blind) {
            for (int i = 0; i < view_count; i++)
                grid_flags[grid_row(view_list[i])][grid_col(view_list[i])] &= static_cast<std::uint8_t>(~grid_seen);
        }
    }

    // Newly seen grids are remembered and drawn; grids no longer seen are
    // redrawn. The flags the next pass compares are kept on the way (the
    // scratch marks are all cleared below; remembering changes none of them).
    for (int i = 0; i < view_count; i++) {
        const std::uint8_t f = all_flags[view_index[static_cast<std::size_t>(i)]];
        last_pass.flags[static_cast<std::size_t>(i)] = f & (view_inputs & ~grid_scratch);
        if ((f & grid_seen) && !(f & grid_scratch)) {
            const std::uint16_t g = view_list[static_cast<std::size_t>(i)];
            remember_grid(grid_row(g), grid_col(g));
            redraw_grid(grid_row(g), grid_col(g));
        }
    }
    for (int i = 0; i < scratch_count; i++) {
        std::uint8_t& f = all_flags[scratch_index[static_cast<std::size_t>(i)]];
        f &= static_cast<std::uint8_t>(~grid_scratch);
        if (!(f & grid_seen)) {
            const std::uint16_t g = scratch_list[static_cast<std::size_t>(i)];
            redraw_grid(grid_row(g), grid_col(g));
        }
    }

    // A full list may have left out grids the pass read.
    if (view_count >= VIEW_MAX || !in_level(py, px)) last_pass.usable = false;
    if (last_pass.usable) {
        last_pass.py = py;
        last_pass.px = px;
        last_pass.light_radius = player.light_radius;
        last_pass.blind = player.blind != 0;
        last_pass.height = player.level_height;
        last_pass.width = player.level_width;
        last_pass.count = view_count;
    }
}
