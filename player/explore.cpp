// Exploring and travelling: the search for the shortest known path, the
// checks that stop a walk, one step of a walk, and the two commands.
//
// Sections: the known map; the path search; stopping; the walk; commands.
#include "player/explore.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "data/flag_names.h"
#include "data/world_info.h"
#include "monster/monster.h"
#include "object/object.h"
#include "player/door.h"
#include "player/move.h"
#include "player/player.h"
#include "player/tables.h"
#include "player/timed.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/trap.h"

namespace {

// --- The known map ---------------------------------------------------------------
// The search reads a copy of the map as the character knows it, one byte a
// grid, with a border of blocked grids around the largest level so that no
// step needs a bounds test.

constexpr int MAP_W = MAX_LEVEL_WIDTH + 2;
constexpr int MAP_H = MAX_LEVEL_HEIGHT + 2;
constexpr int MAP_CELLS = MAP_W * MAP_H;
constexpr int map_cell(int y, int x) { return (y + 1) * MAP_W + x + 1; }

// Map bytes: the turns one step onto the grid costs in the low two bits (1,
// or 2 for a closed door opened and then entered), GOAL on a grid the search
// looks for, 0 for a grid not to be entered (or already reached by the
// search), and UNKNOWN for a grid of the level never seen.
constexpr std::uint8_t BLOCKED = 0, TURNS = 0x03, GOAL = 0x04, UNKNOWN = 0x80;

// The cost of a known feature; shop entrances are entered only as the goal.
constexpr std::array<std::uint8_t, 256> make_feature_costs()
{
    std::array<std::uint8_t, 256> t{};
    for (int f : {FEAT_NONE, FEAT_FLOOR, FEAT_LESS, FEAT_MORE, FEAT_OPEN, FEAT_BROKEN}) t[f] = 1;
    t[FEAT_DOOR] = 2;
    return t;
}
constexpr std::array<std::uint8_t, 256> feature_costs = make_feature_costs();
static_assert(feature_costs[FEAT_FLOOR] == 1 && feature_costs[FEAT_DOOR] == 2 && feature_costs[FEAT_RUBBLE] == 0 &&
              feature_costs[FEAT_SHOP_HEAD] == 0 && feature_costs[FEAT_SECRET] == 0);

// The same costs by comparisons, which the map copy can make sixteen grids
// at a time: the features walked on number below the closed door.
constexpr std::uint8_t feature_cost(std::uint8_t f)
{
    return static_cast<std::uint8_t>((f < FEAT_DOOR) | ((f == FEAT_DOOR) << 1));
}
constexpr bool feature_cost_matches_table()
{
    for (int f = 0; f < 256; f++)
        if (feature_cost(static_cast<std::uint8_t>(f)) != feature_costs[f]) return false;
    return true;
}
static_assert(feature_cost_matches_table());
static_assert(UNKNOWN >> 5 == GOAL);

bool trap_kind_has(const trap_record& t, std::uint32_t flag)
{
    return trap_info && t.kind > 0 && t.kind < trap_head.record_count && (trap_info[t.kind].flags & flag);
}

std::array<std::uint8_t, MAP_CELLS> cost_map{};
// The rows of the level holding a grid never seen.
std::array<bool, MAX_LEVEL_HEIGHT> row_has_unknown{};

// Copies the known map: features by what he remembers or has seen, known
// traps (and locks) and the monsters he sees blocked; the goal feature (a
// shop entrance) open.
void build_cost_map(int goal_feat)
{
    const int height = player.level_height, width = player.level_width;
    cost_map.fill(BLOCKED);
    row_has_unknown.fill(false);
    const bool shop_goal = goal_feat >= 0 && feat_is_shop(goal_feat);
    for (int y = 0; y < height; y++) {
        std::uint8_t* __restrict out = &cost_map[map_cell(y, 0)];
        const std::uint8_t* __restrict flags = grid_flags[y];
        const std::uint8_t* __restrict notes = grid_walk_notes[y];
        const std::uint8_t* __restrict feats = grid_feat[y];
        std::uint8_t unknown = 0;
        for (int x = 0; x < width; x++) {
            const std::uint8_t seen = static_cast<std::uint8_t>((flags[x] & grid_remembered) | (notes[x] & walk_seen));
            const std::uint8_t known = static_cast<std::uint8_t>(-(seen != 0));
            const std::uint8_t c = static_cast<std::uint8_t>((feature_cost(feats[x]) & known) | (UNKNOWN & ~known));
            out[x] = c;
            unknown |= c;
        }
        row_has_unknown[y] = (unknown & UNKNOWN) != 0;
        if (shop_goal)
            for (int x = 0; x < width; x++)
                if (feats[x] == goal_feat && out[x] != UNKNOWN) out[x] = 1;
    }
    if (trap_list) {
        for (int i = 1; i < trap_max; i++) {
            const trap_record& t = trap_list[i];
            if (!t.kind || !t.visible || !in_level(t.pos_y, t.pos_x)) continue;
            if (!trap_kind_has(t, TRAPFLAG_PLAYER) && !trap_kind_has(t, TRAPFLAG_LOCK)) continue;
            std::uint8_t& c = cost_map[map_cell(t.pos_y, t.pos_x)];
            if (c != UNKNOWN) c = BLOCKED;
        }
    }
    if (monster_list) {
        for (int i = 1; i < monster_max; i++) {
            const monster_record& m = monster_list[i];
            if (!m.r_idx || !m.visible || !in_level(m.pos_y, m.pos_x)) continue;
            std::uint8_t& c = cost_map[map_cell(m.pos_y, m.pos_x)];
            if (c != UNKNOWN) c = BLOCKED;
        }
    }
}

// Marks as goals the grids worth exploring: open grids next to a grid never
// seen that the character has not stood on. Only rows next to a row holding
// a grid never seen can hold one. False when there is none (reachable or not).
bool mark_frontier()
{
    const int height = player.level_height, width = player.level_width;
    std::uint8_t any = 0;
    for (int y = 0; y < height; y++) {
        if (!row_has_unknown[y] && (y == 0 || !row_has_unknown[y - 1]) &&
            (y + 1 == height || !row_has_unknown[y + 1]))
            continue;
        // Reads this row's bytes before any is marked: GOAL changes no test.
        const std::uint8_t* above = &cost_map[map_cell(y - 1, 0)];
        std::uint8_t* row = &cost_map[map_cell(y, 0)];
        const std::uint8_t* below = &cost_map[map_cell(y + 1, 0)];
        const std::uint8_t* __restrict notes = grid_walk_notes[y];
        std::array<std::uint8_t, MAX_LEVEL_WIDTH> marks;
        for (int x = 0; x < width; x++) {
            const std::uint8_t near = above[x - 1] | above[x] | above[x + 1] | row[x - 1] | row[x + 1] |
                                      below[x - 1] | below[x] | below[x + 1];
            const std::uint8_t open = static_cast<std::uint8_t>(-((row[x] & TURNS) != 0));
            const std::uint8_t stood = static_cast<std::uint8_t>(-((notes[x] & walk_stood) != 0));
            const std::uint8_t mark = static_cast<std::uint8_t>(((near & UNKNOWN) >> 5) & open & ~stood);
            marks[x] = mark;
            any |= mark;
        }
        for (int x = 0; x < width; x++) row[x] |= marks[x];
    }
    return any != 0;
}

// Marks as goals the known open grids of a feature; false when there is none.
bool mark_feature(int feat)
{
    const int height = player.level_height, width = player.level_width;
    std::uint8_t any = 0;
    for (int y = 0; y < height; y++) {
        std::uint8_t* __restrict row = &cost_map[map_cell(y, 0)];
        const std::uint8_t* __restrict feats = grid_feat[y];
        for (int x = 0; x < width; x++) {
            const std::uint8_t mark = (feats[x] == feat && (row[x] & TURNS)) ? GOAL : 0;
            row[x] |= mark;
            any |= mark;
        }
    }
    return any != 0;
}

// --- The path search --------------------------------------------------------------
// Every step costs the turns of the grid it enters (1 or 2), so the first
// time the search reaches a grid is by a cheapest way; the grids waiting to
// be taken live in three rotating buckets by their distance, each taken in
// the order it was filled. An entry holds the grid, the first step of the
// way there, the step that reached it and whether it is a goal, so nothing
// is written per grid but its mark as reached.
//
// A grid reached from its neighbour p needs to look only at its neighbours
// that are not p's too: when p was taken, each of p's own neighbours that
// could be entered was reached, so none of them can be reached again.

// Orthogonal steps first, so that of two equal paths the straighter is taken.
constexpr std::array<int, 8> step_order = {2, 4, 6, 8, 1, 3, 7, 9};
constexpr std::array<int, 8> make_step_offsets()
{
    std::array<int, 8> t{};
    for (int i = 0; i < 8; i++) t[i] = ddy[step_order[i]] * MAP_W + ddx[step_order[i]];
    return t;
}
constexpr std::array<int, 8> step_offsets = make_step_offsets();

// For a grid reached by step k, the steps (in step order) to the neighbours
// it does not share with the grid it was reached from: three after an
// orthogonal step, five after a diagonal one.
// Row 8 is for a grid the search starts from, which looks at all eight.
struct new_neighbours {
    int count;
    std::array<int, 8> offset;
    std::array<std::uint32_t, 8> step; // the step index, shifted into place in an entry
};
constexpr int FROM_NOWHERE = 8;

// An entry: the map cell in the low 16 bits, then the first step's direction
// (4 bits), the index of the step that reached the grid (4 bits, 8 for none),
// GOAL, and whether the grid is a closed door (two turns).
static_assert(MAP_CELLS <= 0x10000, "a map cell fits the low half of an entry");
constexpr std::uint32_t entry_cell = 0xffffu;
constexpr int entry_first_shift = 16, entry_step_shift = 20;
constexpr std::uint32_t entry_first = 0xfu << entry_first_shift;
constexpr std::uint32_t entry_goal = 1u << 24, entry_door = 1u << 25;

constexpr std::array<new_neighbours, 9> make_new_neighbours()
{
    std::array<new_neighbours, 9> t{};
    for (int j = 0; j < 8; j++) {
        t[FROM_NOWHERE].offset[j] = step_offsets[j];
        t[FROM_NOWHERE].step[j] = static_cast<std::uint32_t>(j) << entry_step_shift;
    }
    t[FROM_NOWHERE].count = 8;
    for (int k = 0; k < 8; k++) {
        for (int j = 0; j < 8; j++) {
            // From the grid it came from, the neighbour lies at (dy, dx).
            const int dy = ddy[step_order[k]] + ddy[step_order[j]], dx = ddx[step_order[k]] + ddx[step_order[j]];
            if ((dy < 0 ? -dy : dy) <= 1 && (dx < 0 ? -dx : dx) <= 1) continue;
            t[k].offset[t[k].count] = step_offsets[j];
            t[k].step[t[k].count] = static_cast<std::uint32_t>(j) << entry_step_shift;
            t[k].count++;
        }
    }
    return t;
}
constexpr std::array<new_neighbours, 9> fresh = make_new_neighbours();
static_assert(fresh[0].count == 3 && fresh[4].count == 5, "three new neighbours straight on, five at a corner");

// The three buckets: the grids at distance d being taken, and those at d + 1
// and d + 2 being filled.
struct bucket_ring {
    std::uint32_t* taken;
    std::uint32_t* next;
    std::uint32_t* after;
    int taken_n, next_n, after_n;
};
std::array<std::array<std::uint32_t, MAP_CELLS>, 3> buckets;

bucket_ring empty_buckets() { return {buckets[0].data(), buckets[1].data(), buckets[2].data(), 0, 0, 0}; }

// Goes on to the next distance: d + 1 is taken next, d + 2 follows it, and
// the bucket just taken is emptied for d + 3. False when nothing is left.
inline bool rotate(bucket_ring& q)
{
    std::uint32_t* const spent = q.taken;
    q.taken = q.next;
    q.taken_n = q.next_n;
    q.next = q.after;
    q.next_n = q.after_n;
    q.after = spent;
    q.after_n = 0;
    return q.taken_n != 0 || q.next_n != 0;
}

// Reaches the grid n by the step whose entry bits (first step and step
// index) are given: a grid that can be entered and has not been reached is
// marked reached and added to the bucket of its turns.
inline void reach(std::uint8_t* map, int n, std::uint32_t bits, bucket_ring& q)
{
    const std::uint8_t byte = map[n];
    if (!(byte & TURNS)) return; // not to be entered, already reached, or never seen
    map[n] = BLOCKED;
    const std::uint32_t e = static_cast<std::uint32_t>(n) | bits | ((byte & GOAL) ? entry_goal : 0);
    if ((byte & TURNS) == 1)
        q.next[q.next_n++] = e;
    else
        q.after[q.after_n++] = e | entry_door;
}

// Takes the grid of entry e: reaches its new neighbours.
inline void take(std::uint8_t* map, std::uint32_t e, bucket_ring& q)
{
    const int c = static_cast<int>(e & entry_cell);
    const std::uint32_t first = e & entry_first;
    const new_neighbours& nb = fresh[(e >> entry_step_shift) & 0xf];
    for (int j = 0; j < nb.count; j++) reach(map, c + nb.offset[j], first | nb.step[j], q);
}

// The nearest goal of the map from start: its map cell and the first step
// of the way, or false when none can be reached. The goal is the first one
// taken from the buckets in order.
bool search_map(int start, int* goal_cell, int* first_dir)
{
    std::uint8_t* const map = cost_map.data();
    bucket_ring q = empty_buckets();
    map[start] = BLOCKED;
    for (int k = 0; k < 8; k++)
        reach(map, start + step_offsets[k],
              static_cast<std::uint32_t>(step_order[k]) << entry_first_shift | fresh[FROM_NOWHERE].step[k], q);
    while (rotate(q)) {
        for (int i = 0; i < q.taken_n; i++) {
            const std::uint32_t e = q.taken[i];
            if (e & entry_goal) {
                *goal_cell = static_cast<int>(e & entry_cell);
                *first_dir = static_cast<int>((e >> entry_first_shift) & 0xf);
                return true;
            }
            take(map, e, q);
        }
    }
    return false;
}

// --- Distances kept between steps --------------------------------------------------
// A walk through ground already known sees the same map step after step. Once
// the map has been the same for two steps, the distances from every grid to
// the nearest goal are worked out once, and while the map stays the same each
// step is read from them: the neighbour of least distance, the first in step
// order of those that tie. That is the step the search from the character
// takes when every grid on the way costs one turn: of the shortest paths it
// keeps the one whose steps come first in step order. A closed door near
// enough to be on the way (two turns) can change which grid of a distance the
// search takes first, so then the search is made.

constexpr std::uint16_t FAR_AWAY = 0xffff;
static_assert(2 * MAP_CELLS < FAR_AWAY, "no path is as long as FAR_AWAY");

struct kept_distances {
    bool recorded; // map holds the map of the last step
    bool ready;    // to_goal and doors hold what was worked out for it
    bool waiting;  // for a map that stays the same before working them out
    std::array<std::uint8_t, MAP_CELLS> map;
    std::array<std::uint16_t, MAP_CELLS> to_goal; // turns to the nearest goal
    std::array<std::uint16_t, MAP_CELLS> doors;   // the closed doors of the map
    int door_count;
};
kept_distances kept{};

// Works out kept.to_goal for the map in cost_map (which it uses up): the
// same bucket search, run from every goal at once. A grid taken from the
// bucket of d (its distance plus its own turns) gives each neighbour it
// reaches the distance d, written as the neighbour is taken in its turn.
void flood_from_goals()
{
    std::uint8_t* const map = cost_map.data();
    std::uint16_t* const to_goal = kept.to_goal.data();
    kept.to_goal.fill(FAR_AWAY);
    kept.door_count = 0;
    bucket_ring q = empty_buckets();
    for (int c = 0; c < MAP_CELLS; c++) {
        const std::uint8_t byte = map[c];
        if ((byte & TURNS) == 2) kept.doors[kept.door_count++] = static_cast<std::uint16_t>(c);
        if (!(byte & GOAL)) continue;
        map[c] = BLOCKED;
        const std::uint32_t e = static_cast<std::uint32_t>(c) | static_cast<std::uint32_t>(FROM_NOWHERE)
                                                                     << entry_step_shift;
        if ((byte & TURNS) == 1)
            q.next[q.next_n++] = e;
        else
            q.after[q.after_n++] = e | entry_door;
    }
    for (int d = 1; rotate(q); d++) {
        for (int i = 0; i < q.taken_n; i++) {
            const std::uint32_t e = q.taken[i];
            to_goal[e & entry_cell] = static_cast<std::uint16_t>(d - ((e & entry_door) ? 2 : 1));
            take(map, e, q);
        }
    }
}

// The first step from start by the kept distances: a direction, 0 when no
// goal can be reached, -1 when a closed door may be on the way.
int step_by_kept(int start)
{
    int best = FAR_AWAY, best_k = -1;
    for (int k = 0; k < 8; k++) {
        const int n = start + step_offsets[k];
        const int turns = kept.map[n] & TURNS;
        if (!turns || kept.to_goal[n] == FAR_AWAY) continue;
        if (kept.to_goal[n] + turns < best) {
            best = kept.to_goal[n] + turns;
            best_k = k;
        }
    }
    if (best_k < 0) return 0;
    // A door further away in rows or columns than the goal is in turns is
    // not on any path the search takes before it reaches the goal.
    const int sy = start / MAP_W, sx = start % MAP_W;
    for (int i = 0; i < kept.door_count; i++) {
        const int dy = kept.doors[i] / MAP_W - sy, dx = kept.doors[i] % MAP_W - sx;
        if (std::max(std::abs(dy), std::abs(dx)) <= best) return -1;
    }
    return step_order[best_k];
}

// --- Repairing kept distances -------------------------------------------------------
// When only a few grids of the map change between steps (a monster moves in
// sight, a grid is seen, a goal comes or goes), the kept distances are
// mended around them instead of being worked out again. The distances are
// the only ones the map allows (a goal 0; another open grid the least of its
// open neighbours' distance plus turns), so mending gives exactly what a
// fresh flood would. First every grid whose distance no longer holds is
// undone: a changed grid, and a grid whose distance came only through an
// undone one (none of its other neighbours gives it). Then the undone grids
// take the best their neighbours give and the least of them spread outwards
// nearest first, lowering whatever they reach that they make nearer. A mend
// that grows large gives up and leaves the search to be made.

constexpr int MOST_CHANGED = 64;   // changed grids a mend starts from
constexpr int MOST_MENDED = 2048;  // grids a mend may touch
std::array<std::uint16_t, MOST_CHANGED> changed_cells;
std::array<std::uint32_t, MAP_CELLS> undone_mark{}; // == undone_stamp while undone
std::uint32_t undone_stamp = 0;
struct undone_grid {
    std::uint16_t cell;
    std::uint16_t gives; // the distance it gave its neighbours before it was undone
};
std::vector<undone_grid> undone;
std::vector<std::pair<std::uint16_t, std::uint16_t>> spreading; // (distance, cell), a heap nearest first

// The grids that differ between the kept map and cost_map, at most
// MOST_CHANGED of them: their count, or -1 for more.
int find_changed()
{
    const std::uint8_t* a = kept.map.data();
    const std::uint8_t* b = cost_map.data();
    if (std::memcmp(a, b, MAP_CELLS) == 0) return 0;
    int n = 0;
    for (int c = 0; c < MAP_CELLS; c += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + c, sizeof x);
        std::memcpy(&y, b + c, sizeof y);
        if (x == y) continue;
        for (int i = c; i < c + 8; i++) {
            if (a[i] == b[i]) continue;
            if (n == MOST_CHANGED) return -1;
            changed_cells[n++] = static_cast<std::uint16_t>(i);
        }
    }
    return n;
}
static_assert(MAP_CELLS % 8 == 0);

// Mends kept.to_goal for cost_map, which differs from kept.map in the n
// grids of changed_cells; false when the mend grew too large (the kept
// distances are then of no use).
bool mend_kept(int n)
{
    std::uint16_t* const to_goal = kept.to_goal.data();
    const std::uint8_t* const map = cost_map.data();
    if (++undone_stamp == 0) {
        undone_mark.fill(0);
        undone_stamp = 1;
    }
    const auto is_undone = [](int c) { return undone_mark[c] == undone_stamp; };
    int touched = 0;
    undone.clear();
    for (int i = 0; i < n; i++) {
        const int c = changed_cells[i];
        const int was = to_goal[c], turns = kept.map[c] & TURNS;
        undone_mark[c] = undone_stamp;
        undone.push_back({static_cast<std::uint16_t>(c),
                          static_cast<std::uint16_t>(was == FAR_AWAY || !turns ? FAR_AWAY : was + turns)});
        to_goal[c] = FAR_AWAY;
    }
    // Undoing: a neighbour whose distance is what an undone grid gave, and
    // that no other neighbour gives, is undone in its turn.
    for (std::size_t i = 0; i < undone.size(); i++) {
        const undone_grid u = undone[i];
        if (u.gives == FAR_AWAY) continue;
        for (int k = 0; k < 8; k++) {
            const int m = u.cell + step_offsets[k];
            if (to_goal[m] != u.gives || is_undone(m)) continue;
            bool given = false;
            for (int j = 0; j < 8 && !given; j++) {
                const int p = m + step_offsets[j];
                const int turns = map[p] & TURNS;
                given = turns && !is_undone(p) && to_goal[p] != FAR_AWAY && to_goal[p] + turns == u.gives;
            }
            if (given) continue;
            if (++touched > MOST_MENDED) return false;
            undone_mark[m] = undone_stamp;
            undone.push_back({static_cast<std::uint16_t>(m),
                              static_cast<std::uint16_t>(to_goal[m] + (map[m] & TURNS))});
            to_goal[m] = FAR_AWAY;
        }
    }
    // Redoing: each undone open grid takes what its neighbours give, and
    // the grids so given spread, nearest first.
    spreading.clear();
    const auto by_distance = [](const std::pair<std::uint16_t, std::uint16_t>& a,
                                const std::pair<std::uint16_t, std::uint16_t>& b) { return a.first > b.first; };
    const auto offer = [&](int c, int d) {
        to_goal[c] = static_cast<std::uint16_t>(d);
        spreading.emplace_back(static_cast<std::uint16_t>(d), static_cast<std::uint16_t>(c));
        std::push_heap(spreading.begin(), spreading.end(), by_distance);
    };
    for (const undone_grid& u : undone) {
        const int c = u.cell;
        if (!(map[c] & TURNS)) continue;
        int best = (map[c] & GOAL) ? 0 : FAR_AWAY;
        for (int j = 0; j < 8 && best; j++) {
            const int p = c + step_offsets[j];
            const int turns = map[p] & TURNS;
            if (turns && to_goal[p] != FAR_AWAY && !is_undone(p)) best = std::min(best, to_goal[p] + turns);
        }
        if (best != FAR_AWAY) offer(c, best);
    }
    while (!spreading.empty()) {
        std::pop_heap(spreading.begin(), spreading.end(), by_distance);
        const auto [d, c] = spreading.back();
        spreading.pop_back();
        if (to_goal[c] != d) continue; // lowered since
        if (++touched > MOST_MENDED) return false;
        const int gives = d + (map[c] & TURNS);
        for (int k = 0; k < 8; k++) {
            const int m = c + step_offsets[k];
            if ((map[m] & TURNS) && gives < to_goal[m]) offer(m, gives);
        }
    }
    return true;
}

// Lists the closed doors of the kept map.
void list_kept_doors()
{
    kept.door_count = 0;
    for (int c = 0; c < MAP_CELLS; c++)
        if ((kept.map[c] & TURNS) == 2) kept.doors[kept.door_count++] = static_cast<std::uint16_t>(c);
}

// The first step by the kept distances, when they can be had for the map in
// cost_map: as step_by_kept, -1 when they do not tell. They are worked out
// afresh when the map is the one of the last step, or differs from it in a
// few grids after a step that had none; and mended while the map changes a
// few grids a step. After a mend that gave up, or a larger change, they wait
// for a map that stays the same for a step.
int step_by_kept_distances(int start)
{
    const int changed = kept.recorded ? find_changed() : -1;
    if (changed > 0 && kept.ready) {
        if (mend_kept(changed)) {
            bool doors_changed = false;
            for (int i = 0; i < changed; i++) {
                const int c = changed_cells[i];
                doors_changed |= (kept.map[c] & TURNS) == 2 || (cost_map[c] & TURNS) == 2;
                kept.map[c] = cost_map[c];
            }
            if (doors_changed) list_kept_doors();
            return step_by_kept(start);
        }
        kept.waiting = true;
    } else if (changed < 0 && kept.recorded) {
        kept.waiting = true;
    }
    if (changed != 0 && (changed < 0 || kept.waiting)) {
        kept.map = cost_map;
        kept.recorded = true;
        kept.ready = false;
        return -1;
    }
    if (!kept.ready) {
        if (changed == 0) kept.waiting = false;
        kept.map = cost_map;
        flood_from_goals();
        kept.ready = true;
        cost_map = kept.map;
    }
    return step_by_kept(start);
}

// --- Goals --------------------------------------------------------------------------

enum class goal_kind { frontier, grid, feature };

struct search_goal {
    goal_kind kind;
    int y, x; // goal_kind::grid
    int feat; // goal_kind::feature
};

// Copies the known map into cost_map with the goals marked; false when it
// holds no goal. The character's own grid is never a goal.
bool prepare_map(const search_goal& g)
{
    const int py = player.pos_y, px = player.pos_x;
    if (!in_level(py, px)) return false;
    int goal_feat = -1;
    if (g.kind == goal_kind::feature) goal_feat = g.feat;
    if (g.kind == goal_kind::grid && in_level(g.y, g.x)) goal_feat = grid_feat[g.y][g.x];
    build_cost_map(goal_feat);
    // The search never counts his own grid as one never seen (he stands on
    // it, seen or not), so it makes no grid next to it worth exploring.
    std::uint8_t& here = cost_map[map_cell(py, px)];
    if (here == UNKNOWN) here = BLOCKED;
    switch (g.kind) {
    case goal_kind::frontier:
        if (!mark_frontier()) return false;
        break;
    case goal_kind::feature:
        if (!mark_feature(g.feat)) return false;
        break;
    case goal_kind::grid: {
        if (!in_level(g.y, g.x)) return false;
        std::uint8_t& byte = cost_map[map_cell(g.y, g.x)];
        if (!(byte & TURNS)) return false;
        byte |= GOAL;
        break;
    }
    }
    cost_map[map_cell(py, px)] &= static_cast<std::uint8_t>(~GOAL);
    return true;
}

// The shortest known path from the character to the nearest goal: true with
// the goal grid and the first step.
bool search(const search_goal& g, int* goal_y, int* goal_x, int* first_dir)
{
    if (!prepare_map(g)) return false;
    int cell = 0;
    if (!search_map(map_cell(player.pos_y, player.pos_x), &cell, first_dir)) return false;
    *goal_y = cell / MAP_W - 1;
    *goal_x = cell % MAP_W - 1;
    return true;
}

// The first step of the shortest known path to the nearest goal, 0 for none.
int first_step(const search_goal& g)
{
    if (!prepare_map(g)) return 0;
    const int start = map_cell(player.pos_y, player.pos_x);
    const int kept_dir = step_by_kept_distances(start);
    if (kept_dir >= 0) return kept_dir;
    int cell = 0, dir = 0;
    return search_map(start, &cell, &dir) ? dir : 0;
}

// --- Stopping ---------------------------------------------------------------------

struct walk_state {
    walk_kind kind;
    int dest_y, dest_x;
    int objects_known; // floor objects the character had seen after the last step
    int traps_known;   // traps he knew of then
    std::uint32_t messages; // the message log's mark then
    int panel_row, panel_col;
    bool said_why; // the walk itself stopped and said why
    // A stop that nothing explained yet, with what was seen at the time.
    bool explain;
    std::uint32_t stop_messages;
    int explain_monster, explain_gone;
    bool explain_panel;
};
walk_state walk{};
// The monster slots in sight after the last step: a monster that stays in
// sight (a mould by the path) does not stop the walk, one that comes does.
std::vector<bool> in_sight_before;

// Changes whenever a message is shown (a repeated one only counts again).
std::uint32_t message_mark()
{
    const int newest = (msg_log.next + MESSAGE_LOG_MAX - 1) % MESSAGE_LOG_MAX;
    return (static_cast<std::uint32_t>(msg_log.next) << 16) ^ msg_log.entries[newest].count ^
           static_cast<std::uint32_t>(message_count());
}

int known_floor_objects()
{
    if (!object_list_ready()) return 0;
    int n = 0;
    for (int i = 1; i < object_max; i++) {
        const object_record& o = object_at(i);
        if (o.kind && !o.held_m_idx && o.marked && in_level(o.pos_y, o.pos_x)) n++;
    }
    return n;
}

int known_traps()
{
    if (!trap_list) return 0;
    int n = 0;
    for (int i = 1; i < trap_max; i++)
        if (trap_list[i].kind && trap_list[i].visible) n++;
    return n;
}

// Whether the character sees a monster in his view (the view mark may come
// a moment after the sight, while the sight is being noticed).
bool in_sight(int m_idx)
{
    const monster_record& m = monster_list[m_idx];
    if (!m.r_idx || !m.visible || !in_level(m.pos_y, m.pos_x)) return false;
    return (m.mflags & MFLAG_IN_VIEW) || (grid_flags[m.pos_y][m.pos_x] & grid_in_view);
}

// The first monster in sight that was not after the last step, 0 for none.
int monster_come_into_sight()
{
    if (!monster_list) return 0;
    for (int i = 1; i < monster_max; i++) {
        const bool before = i < static_cast<int>(in_sight_before.size()) && in_sight_before[i];
        if (!before && in_sight(i)) return i;
    }
    return 0;
}

// The first monster in sight after the last step that is no longer, 0 for none.
int monster_gone_from_sight()
{
    for (int i = 1; i < static_cast<int>(in_sight_before.size()) && i < monster_max; i++)
        if (in_sight_before[i] && !in_sight(i)) return i;
    return 0;
}

void note_monsters_in_sight()
{
    in_sight_before.assign(monster_list ? static_cast<std::size_t>(monster_max) : 0, false);
    for (int i = 1; i < static_cast<int>(in_sight_before.size()); i++) in_sight_before[i] = in_sight(i);
}

void note_state()
{
    walk.objects_known = known_floor_objects();
    walk.traps_known = known_traps();
    walk.messages = message_mark();
    walk.panel_row = player.panel_row;
    walk.panel_col = player.panel_col;
    note_monsters_in_sight();
}

// Whether a door he knows to be locked stands next to ground he has never
// seen: exploring keeps away from known locks, so the level is not done.
bool known_lock_by_unseen_ground()
{
    if (!trap_list) return false;
    for (int i = 1; i < trap_max; i++) {
        const trap_record& t = trap_list[i];
        if (!t.kind || !t.visible || !in_level(t.pos_y, t.pos_x) || !trap_kind_has(t, TRAPFLAG_LOCK)) continue;
        if (!(grid_flags[t.pos_y][t.pos_x] & grid_remembered)) continue; // a door he has never seen
        for (int d : {2, 4, 6, 8}) {
            const int y = t.pos_y + ddy[d], x = t.pos_x + ddx[d];
            if (in_level(y, x) && !(grid_flags[y][x] & grid_remembered) && !(grid_walk_notes[y][x] & walk_seen))
                return true;
        }
    }
    return false;
}

// Ends the walk with a message that says why.
void stop_with(const char* text)
{
    walk.said_why = true;
    if (text) message_print(MSG_GENERIC, 0, text);
    disturb(false);
    walk.kind = walk_kind::none;
}

// Says that a monster is in sight.
void say_monster_seen(int m_idx)
{
    char name[80];
    describe_monster(name, sizeof(name), monster_list[m_idx], 0);
    message_format(MSG_GENERIC, 0, "%^sが見える。", name);
}

// The reasons to stop before a step, checked in this order; true when the
// walk stopped (or must not start). What comes into sight counts only once
// the walk is under way: what was in sight when it began is known.
bool must_stop()
{
    if (player.blind) {
        stop_with("目が見えない！");
        return true;
    }
    if (player.confused) {
        stop_with("混乱していてまっすぐ歩けない！");
        return true;
    }
    if (player.image) {
        stop_with("幻覚が見えていて道がわからない！");
        return true;
    }
    if (player.light_radius <= 0 && !(grid_flags[player.pos_y][player.pos_x] & grid_lit)) {
        stop_with("明かりがなくて周りが見えない！");
        return true;
    }
    if (player.hp < player.max_hp * settings.hp_warning / 10) {
        stop_with("ヒット・ポイントが少ない！");
        return true;
    }
    if (food_level(player.food) < 2) {
        stop_with("空腹で倒れそうだ！");
        return true;
    }
    if (walk.kind == walk_kind::none && monster_list) {
        // An awake monster in sight that can come after him: no walk begins.
        for (int i = 1; i < monster_max; i++) {
            if (!in_sight(i) || monster_list[i].sleep) continue;
            if (effective_race(monster_list[i]).flags[1] & MON2_NEVER_MOVE) continue;
            walk.said_why = true;
            say_monster_seen(i);
            stop_with(nullptr);
            return true;
        }
    }
    if (walk.kind != walk_kind::none) {
        if (const int m = monster_come_into_sight()) {
            walk.said_why = true;
            say_monster_seen(m);
            stop_with(nullptr);
            return true;
        }
        if (known_floor_objects() > walk.objects_known) {
            stop_with("何か落ちているのを見つけた。");
            return true;
        }
        if (known_traps() > walk.traps_known) {
            stop_with("トラップを見つけた。");
            return true;
        }
    }
    return false;
}

// --- The walk ----------------------------------------------------------------------

bool begin_walk(walk_kind kind, int y, int x)
{
    walk = walk_state{};
    if (must_stop()) return false;
    walk.kind = kind;
    walk.dest_y = y;
    walk.dest_x = x;
    note_state();
    player.running = true;
    player.run_steps = 0;
    player.pending_update |= PU_TORCH;
    auto_walk_step();
    return true;
}

} // namespace

int explore_direction() { return first_step({goal_kind::frontier, 0, 0, 0}); }

int travel_direction(int ty, int tx)
{
    if (!in_level(ty, tx)) return 0;
    return first_step({goal_kind::grid, ty, tx, 0});
}

bool nearest_known_feature(int feat, int* y, int* x)
{
    int dir = 0;
    return search({goal_kind::feature, 0, 0, feat}, y, x, &dir);
}

walk_kind auto_walk_underway() { return player.running ? walk.kind : walk_kind::none; }

void auto_walk_stopped()
{
    if (walk.kind == walk_kind::none) return;
    walk.kind = walk_kind::none;
    // A key press stopped it ("中断しました。" follows), or the walk said why.
    if (walk.said_why || flush_requested) return;
    // What stopped it may yet say so (a blow's message comes after its
    // disturb): the reason waits for the next command.
    walk.explain = true;
    walk.stop_messages = message_mark();
    walk.explain_monster = monster_come_into_sight();
    walk.explain_gone = walk.explain_monster ? 0 : monster_gone_from_sight();
    walk.explain_panel = player.panel_row != walk.panel_row || player.panel_col != walk.panel_col;
}

void explain_auto_walk_stop()
{
    if (!walk.explain) return;
    walk.explain = false;
    if (message_mark() != walk.stop_messages || message_mark() != walk.messages) return;
    if (walk.explain_monster && monster_list[walk.explain_monster].r_idx) {
        say_monster_seen(walk.explain_monster);
    } else if (walk.explain_gone && monster_list[walk.explain_gone].r_idx) {
        char name[80];
        describe_monster(name, sizeof(name), monster_list[walk.explain_gone], DESC_ASSUME_VISIBLE);
        message_format(MSG_GENERIC, 0, "%^sが見えなくなった。", name);
    } else if (walk.explain_panel) {
        msg_print("画面が切り替わった。");
    } else {
        msg_print("何かに気を取られた。");
    }
}

bool start_explore() { return begin_walk(walk_kind::explore, 0, 0); }

bool start_travel(int y, int x)
{
    if (!in_level(y, x) || (y == player.pos_y && x == player.pos_x)) {
        msg_print("もうそこにいる。");
        return false;
    }
    if (!travel_direction(y, x)) {
        msg_print("そこへの道がわからない。");
        return false;
    }
    return begin_walk(walk_kind::travel, y, x);
}

void auto_walk_step()
{
    if (walk.kind == walk_kind::none) {
        disturb(false);
        return;
    }
    grid_walk_notes[player.pos_y][player.pos_x] |= walk_stood;
    if (must_stop()) return;
    int dir;
    if (walk.kind == walk_kind::explore) {
        dir = explore_direction();
        if (!dir) {
            stop_with(known_lock_by_unseen_ground() ? "鍵のかかったドアの先は、まだ探索していない。"
                                                    : "この階で行ける所は探索済みだ。");
            return;
        }
    } else {
        dir = travel_direction(walk.dest_y, walk.dest_x);
        if (!dir) {
            stop_with("そこへの道がわからなくなった。");
            return;
        }
    }
    const int y = player.pos_y + ddy[dir], x = player.pos_x + ddx[dir];
    player.action_cost = 100;
    if (grid_feat[y][x] == FEAT_DOOR) {
        // An ordinary door: open it this turn, go through the next.
        open_grid(y, x);
        note_state();
        return;
    }
    // Arriving needs no word (a shop entrance stops the walk as it opens).
    if (walk.kind == walk_kind::travel && y == walk.dest_y && x == walk.dest_x) walk.said_why = true;
    const int from_y = player.pos_y, from_x = player.pos_x;
    step_player(dir, false);
    if (walk.kind == walk_kind::none) return; // the step stopped the walk
    if (player.pos_y == from_y && player.pos_x == from_x) {
        // Something unseen was in the way: whatever it did, the walk ends.
        disturb(false);
        return;
    }
    grid_walk_notes[player.pos_y][player.pos_x] |= walk_stood;
    note_state();
    if (walk.kind == walk_kind::travel && player.pos_y == walk.dest_y && player.pos_x == walk.dest_x) {
        walk.said_why = true;
        disturb(false);
        walk.kind = walk_kind::none;
    }
}

// --- The commands --------------------------------------------------------------------

void do_cmd_explore() { start_explore(); }

void do_cmd_travel()
{
    const bool town = player.depth == 0;
    int key = 0;
    if (!ask_key(town ? "どこへ行きますか? (<:上り階段 >:下り階段 0-9:店 *:地図で選ぶ): "
                      : "どこへ行きますか? (<:上り階段 >:下り階段 *:地図で選ぶ): ",
                 &key))
        return;
    int y = 0, x = 0;
    if (key == '<' || key == '>') {
        // Standing on one, the nearest is where he is.
        if (grid_feat[player.pos_y][player.pos_x] == (key == '<' ? FEAT_LESS : FEAT_MORE)) {
            msg_print(key == '<' ? "もう上り階段の上にいる。" : "もう下り階段の上にいる。");
            return;
        }
        if (!nearest_known_feature(key == '<' ? FEAT_LESS : FEAT_MORE, &y, &x)) {
            msg_print(key == '<' ? "行ける上り階段を知らない。" : "行ける下り階段を知らない。");
            return;
        }
    } else if (town && key >= '0' && key <= '9') {
        // The shop whose entrance shows that digit on the map.
        int feat = -1;
        for (int f = FEAT_SHOP_HEAD; f <= FEAT_SHOP_TAIL && terrain_info; f++)
            if (terrain_info[f].display_char == key) feat = f;
        if (feat >= 0 && grid_feat[player.pos_y][player.pos_x] == feat) {
            msg_print("もうその店の入口にいる。");
            return;
        }
        if (feat < 0 || !nearest_known_feature(feat, &y, &x)) {
            msg_print("その店の入口を知らない。");
            return;
        }
    } else if (key == '*' || key == '\r' || key == '\n' || key == '_') {
        if (!choose_location(&y, &x)) return;
    } else {
        return;
    }
    start_travel(y, x);
}
