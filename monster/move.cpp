// A monster's turn: acting in order of energy, noticing the player, waking,
// breeding, staggering, choosing where to go and stepping there (walls,
// doors, glyphs, the player, other monsters, the player's traps, objects).
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "monster/combat.h"
#include "monster/monster.h"
#include "monster/turn.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/trap.h"
#include "world/view.h"

namespace {

// Sorts the offsets around a grid into rings 1 to 9 by the length max + min / 2, halves dropped:
// (1, 2) gives 2 + 0 and lies in ring 2, while (2, 2) gives 2 + 1 and lies in ring 3. Ring 0 stays
// empty. The order inside a ring matters, because find_safety and find_hiding keep the first of
// equally good grids.
constexpr std::array<distance_ring, 10> make_rings()
{
    std::array<distance_ring, 10> rings{};
    for (int d = 1; d <= 9; d++) {
        distance_ring& ring = rings[static_cast<std::size_t>(d)];
        auto add_row = [&](int dy) {
            auto dist = [](int a, int b) {
                a = a < 0 ? -a : a;
                b = b < 0 ? -b : b;
                return a > b ? a + b / 2 : b + a / 2;
            };
            for (int dx = -1; dx >= -d; dx--)
                if (dist(dy, dx) == d) {
                    ring.dy[static_cast<std::size_t>(ring.count)] = static_cast<std::int8_t>(dy);
                    ring.dx[static_cast<std::size_t>(ring.count++)] = static_cast<std::int8_t>(dx);
                }
            for (int dx = 0; dx <= d; dx++)
                if (dist(dy, dx) == d) {
                    ring.dy[static_cast<std::size_t>(ring.count)] = static_cast<std::int8_t>(dy);
                    ring.dx[static_cast<std::size_t>(ring.count++)] = static_cast<std::int8_t>(dx);
                }
        };
        // Rows above the centre come first, nearest row first, then the centre row and those
        // below. Each row runs left from -1 before it runs right from 0.
        for (int dy = -1; dy >= -d; dy--) add_row(dy);
        for (int dy = 0; dy <= d; dy++) add_row(dy);
    }
    return rings;
}

} // namespace

namespace {
constexpr std::array<distance_ring, 10> ring_table = make_rings();
// Ring 2 is the 4 straight offsets of length 2 and the 8 that pair a 1 with a 2, hence 12.
// Changing the length formula breaks the build here.
static_assert(ring_table[1].count == 8 && ring_table[2].count == 12 && ring_table[9].count == 48);
} // namespace

const std::array<distance_ring, 10> distance_rings = ring_table;

namespace {

// Stealth thresholds of the noticing roll, by stealth 0-30.
constexpr std::array<int, 31> notice_table = {10, 12, 15, 18, 19, 20, 21, 22, 25, 30, 35, 40, 45, 50, 55, 60,
                                              65, 75, 85, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90};

// Tests the sight-blocking flag, so whatever carries that flag counts as wall for the searches
// below.
bool is_wall(int y, int x) { return grid_flags[y][x] & grid_blocks_sight; }
bool in_view(int y, int x) { return grid_flags[y][x] & grid_in_view; }

bool flows_by_sound() { return option_on(opt::birth_flow_by_sound); }

// Turns the code built at the end of choose_moves into five directions, best first. In v, 8 means
// the target is below, 4 that it is to the left, 2 mostly vertical and 1 mostly horizontal. A
// target 3 up and 1 right has dy 3 and dx -1, so v is 2 and the order is 8, 9, 7, 6, 4.
int first_direction_set(int v, int ady, int adx, int dy, int dx, int dirs[5])
{
    auto put = [&](int a, int b, int c, int d, int e) {
        dirs[0] = a;
        dirs[1] = b;
        dirs[2] = c;
        dirs[3] = d;
        dirs[4] = e;
    };
    // For the diagonal codes this decides which straight direction is tried right after the
    // diagonal: the vertical one when the target is further off in rows than in columns.
    bool steep = ady > adx;
    switch (v) {
    case 0: steep ? put(9, 8, 6, 7, 3) : put(9, 6, 8, 3, 7); break;
    case 1: case 9: dy < 0 ? put(6, 3, 9, 2, 8) : put(6, 9, 3, 8, 2); break;
    case 2: case 6: dx < 0 ? put(8, 9, 7, 6, 4) : put(8, 7, 9, 4, 6); break;
    case 4: steep ? put(7, 8, 4, 9, 1) : put(7, 4, 8, 1, 9); break;
    case 5: case 13: dy < 0 ? put(4, 1, 7, 2, 8) : put(4, 7, 1, 8, 2); break;
    case 8: steep ? put(3, 2, 6, 1, 9) : put(3, 6, 2, 9, 1); break;
    case 10: case 14: dx < 0 ? put(2, 3, 1, 6, 4) : put(2, 1, 3, 4, 6); break;
    case 12: steep ? put(1, 2, 4, 3, 7) : put(1, 4, 2, 7, 3); break;
    // 3, 7, 11 and 15 would need the 2 and the 1 together, which choose_moves never sets; dirs is
    // then left unfilled.
    default: return 0;
    }
    return 5;
}

} // namespace

namespace {

// The slots the last energy step left holding 100 energy or more, highest
// first, with the list and the game turn of that step. Only the energy step
// raises a monster's energy (a placed monster starts below 100), so within
// that game turn no other slot can hold enough to act.
std::vector<std::int16_t> due_slots;
int due_count = 0;
// Identifies the list the slot numbers belong to; nullptr means that no collected slots may be
// used.
const monster_record* due_list = nullptr;
std::int32_t due_turn = -1;

// The pass itself: one slot whose monster holds at least `minimum` energy.
// False when the player is leaving the level.
inline bool take_turn_if_due(int i, int minimum, bool by_sound)
{
    monster_record& m = monster_list[i];
    // Checked again for collected slots too: a monster may have been removed or have lost energy
    // since the energy step.
    if (m.energy < minimum || !m.r_idx) return true;
    const monster_entry& r = effective_race(m);
    // The energy is spent before the test whether the monster acts, so one too far away pays as
    // well. 130 becomes 30; with a minimum below 100, 60 becomes 0 instead of wrapping round.
    m.energy = static_cast<std::uint8_t>(m.energy >= 100 ? m.energy - 100 : 0);
    int vision = r.vision;
    int y = m.pos_y, x = m.pos_x;
    // Either the player is within the race's vision or the monster's grid is in view; the flow is
    // tried when both fail.
    bool acts = vision >= m.distance || in_view(y, x);
    if (!acts && by_sound) {
        // Equal stamps mean that the latest flow reached this grid as well as the player's; an
        // older stamp would give a cost to somewhere the player has left.
        acts = flow_stamp[y][x] == flow_stamp[player.pos_y][player.pos_x] && flow_cost[y][x] < 32 &&
               flow_cost[y][x] < vision;
    }
    if (!acts) return true;
    monster_turn(i, m, r);
    return !player.leave_level;
}

} // namespace

// Gives each live monster its energy for this game turn and collects the slots that reach 100 for
// run_due_monster_turns. Going from the top slot down gives the same order of action as the full
// pass.
void monster_gain_energy()
{
    // The energy of every speed a record can hold, the fastest rows
    // repeating the table's last.
    static const std::array<std::uint8_t, 256> gain = [] {
        std::array<std::uint8_t, 256> g{};
        for (std::size_t s = 0; s < g.size(); s++) g[s] = speed_energy_table[std::min<std::size_t>(s, 199)];
        return g;
    }();
    // Local copies throughout: a store to a byte of a record could alias
    // anything, which would make the compiler read the globals again.
    monster_record* const list = monster_list;
    const int top = monster_max;
    // Grown before data() is taken, since a resize may move the storage. One entry per slot leaves
    // room for the unconditional write below, even when all monsters are due.
    if (due_slots.size() < static_cast<std::size_t>(top)) due_slots.resize(static_cast<std::size_t>(top));
    std::int16_t* const due = due_slots.data();
    const std::uint8_t* const step = gain.data();
    std::int16_t* next = due;
#pragma GCC unroll 4
    for (int i = top - 1; i >= 1; i--) {
        monster_record& m = list[i];
        if (!m.r_idx) continue;
        // Summed in a wider type so that the cap works: 250 + 20 is 270 and is stored as 255,
        // where a byte would have wrapped to 14.
        const unsigned e = m.energy + step[m.speed];
        m.energy = static_cast<std::uint8_t>(e < 255 ? e : 255);
        // Written every time, kept only when due: no branch to guess.
        *next = static_cast<std::int16_t>(i);
        next += e >= 100 ? 1 : 0;
    }
    due_count = static_cast<int>(next - due);
    due_list = list;
    // Stamps the collection; in a later game turn the slots no longer count as complete.
    due_turn = static_cast<std::int32_t>(game_turn);
}

// The full pass over the slots, highest first. It starts from monster_max as it stands now, so a
// monster put in a higher slot during the pass is not visited.
void run_monster_turns(int minimum)
{
    if (!monster_list || player.leave_level) return;
    // Only a monster's own turn can send the player off the level, so that
    // is where the pass looks for it; the flow option is fixed at birth.
    const bool by_sound = flows_by_sound();
    for (int i = monster_max - 1; i >= 1; i--)
        if (!take_turn_if_due(i, minimum, by_sound)) return;
}

void run_due_monster_turns(int minimum)
{
    if (!monster_list || player.leave_level) return;
    // The collected slots hold monsters with 100 energy or more, so a lower minimum needs the full
    // pass. So does a list or game turn other than the one they were collected for.
    if (minimum < 100 || due_list != monster_list || due_turn != static_cast<std::int32_t>(game_turn)) {
        run_monster_turns(minimum);
        return;
    }
    const bool by_sound = flows_by_sound();
    const std::int16_t* const due = due_slots.data();
    for (int k = 0; k < due_count; k++)
        if (!take_turn_if_due(due[k], minimum, by_sound)) return;
}

// Makes the next run_due_monster_turns take the full pass, because nullptr cannot equal a live
// list. The collection holds bare slot numbers, which mean nothing once records change slots.
void forget_due_monsters() { due_list = nullptr; }

// True when the monster fails to notice a player it cannot see, being blind or facing an invisible
// player. The result is rolled anew on each call, so two calls in one turn may disagree.
bool player_unseen_by(int m_idx)
{
    monster_record& m = monster_list[m_idx];
    const monster_entry& r = effective_race(m);
    bool blind = m.blindness > 0;
    bool invisible = player.invisible != 0;
    if (!blind) {
        if (!invisible) return false;
        // Seeing through the invisibility also teaches the player that this race can do so, by way
        // of learn_flag.
        if (r.flags[1] & MON2_SEE_INVIS) {
            learn_flag(m, 2, MON2_SEE_INVIS);
            return false;
        }
    }
    int v = std::clamp<int>(player.skill_stealth, 0, 30);
    // Light gives an invisible player away, but not to a blind monster. The floor of 0 keeps the
    // table index valid when the light exceeds the stealth.
    if (!blind) v = std::max(0, v - player.light_radius);
    // If random_below(n) yields 0 to n - 1, the lowest threshold, 10, leaves the player unnoticed
    // 1 time in 10, and 90 does so 81 times in 90.
    return 1 + random_below(notice_table[static_cast<std::size_t>(v)]) >= 10;
}

namespace {

// monster_will_run with the record and its race at hand.
bool will_run(int m_idx, const monster_record& m, const monster_entry& r)
{
    // Tested before fear: beyond 25 grids even a frightened monster does not run.
    if (m.distance > 25) return false;
    if (m.fear) return true;
    if (m.distance <= 5) return false;
    // The slot number adds 0 or 8, so monsters of one race differ in courage, yet each keeps its
    // own while it stays in its slot.
    std::int64_t level = r.level + 25 + (m_idx & 8);
    std::int64_t plev = player.lev;
    // For race level 5 in slot 3 the level is 30: the monster stands against a player up to level
    // 25, runs from level 34 on, and in between the strengths decide.
    if (level > plev + 4) return false;
    if (level + 4 <= plev) return true;
    // Compares level + 4 * hp / max_hp of both sides, multiplied out to avoid division; full
    // health is worth 4 levels. At level 30 each, a healthy player (34) routs a monster at half
    // health (32). The 64-bit type keeps the products from overflowing.
    std::int64_t player_strength = (plev * player.max_hp + 4 * std::int64_t{player.hp}) * m.max_hp;
    std::int64_t monster_strength = (level * m.max_hp + 4 * std::int64_t{m.hp}) * player.max_hp;
    return player_strength > monster_strength;
}

} // namespace

bool monster_will_run(int m_idx)
{
    const monster_record& m = monster_list[m_idx];
    return will_run(m_idx, m, effective_race(m));
}

namespace {

// The eight neighbours of ring_order as steps in the row-major grid arrays.
constexpr std::array<int, 8> neighbour_steps = [] {
    std::array<int, 8> steps{};
    for (std::size_t i = 0; i < 8; i++) {
        const auto d = static_cast<std::size_t>(ring_order[i]);
        // Holds only for arrays whose rows are MAX_LEVEL_WIDTH long, as flow_toward_by_sound
        // assumes of both flow arrays.
        steps[i] = dir_dy[d] * MAX_LEVEL_WIDTH + dir_dx[d];
    }
    return steps;
}();

// flow_toward once the sound flow is known to be on.
bool flow_toward_by_sound(const monster_record& m, const monster_entry& r, int* ty, int* tx)
{
    // These races go through walls, so they take the straight line instead of the sound's way
    // round.
    if (r.flags[1] & (MON2_PASS_WALL | MON2_KILL_WALL)) return false;
    int y = m.pos_y, x = m.pos_x;
    int when = flow_stamp[y][x], player_when = flow_stamp[player.pos_y][player.pos_x];
    // A stamp older than the player's marks an old trail, followed only when the smell option is
    // on and the grid was ever stamped.
    if (when < player_when && !(when != 0 && option_on(opt::birth_flow_by_smell))) return false;
    if (flow_cost[y][x] > 32 || flow_cost[y][x] > r.vision) return false;
    // In view the straight line will do; with false, ty and tx stay as the caller set them.
    if (in_view(y, x)) return false;
    int best_when = 0, best_cost = 999, best = -1;
    // Takes a neighbour whose stamp is no older and whose cost is no higher than the best so far.
    // After stamp 40 at cost 5, stamp 41 at cost 6 is refused and 41 at cost 5 is taken. Equal
    // ones replace the best, so among ties the last one weighed wins.
    auto weigh = [&](int stamp, int cost, int d) {
        const bool take = (stamp != 0) & (stamp >= best_when) & (cost <= best_cost);
        best_when = take ? stamp : best_when;
        best_cost = take ? cost : best_cost;
        best = take ? d : best;
    };
    if (in_level_interior(y, x)) {
        // Off the level's edge every neighbour lies inside it: read them by
        // their steps in the arrays.
        const std::ptrdiff_t at = std::ptrdiff_t{y} * MAX_LEVEL_WIDTH + x;
        const std::uint8_t* const stamps = &flow_stamp[0][0] + at;
        const std::uint8_t* const costs = &flow_cost[0][0] + at;
#pragma GCC unroll 8
        // Runs backwards, so ties go to the earlier entry of ring_order. The loop for the edge
        // must keep the same order, or monsters there would choose differently.
        for (int i = 7; i >= 0; i--) {
            const int n = neighbour_steps[static_cast<std::size_t>(i)];
            weigh(stamps[n], costs[n], ring_order[static_cast<std::size_t>(i)]);
        }
    } else {
        for (int i = 7; i >= 0; i--) {
            int d = ring_order[static_cast<std::size_t>(i)];
            int ny = y + dir_dy[static_cast<std::size_t>(d)], nx = x + dir_dx[static_cast<std::size_t>(d)];
            if (in_level(ny, nx)) weigh(flow_stamp[ny][nx], flow_cost[ny][nx], d);
        }
    }
    if (best < 0) return false;
    // Far along the best neighbour's direction, so the move heads that way.
    *ty = y + 16 * dir_dy[static_cast<std::size_t>(best)];
    *tx = x + 16 * dir_dx[static_cast<std::size_t>(best)];
    // The point may lie outside the level: it is a heading for choose_moves and must not be used
    // to index the grid arrays.
    return true;
}

} // namespace

bool flow_toward(int m_idx, int* ty, int* tx)
{
    if (!flows_by_sound()) return false;
    const monster_record& m = monster_list[m_idx];
    return flow_toward_by_sound(m, effective_race(m), ty, tx);
}

// Picks the adjacent grid that best leads to the refuge (sy, sx) while keeping away from the
// player's noise. Unlike flow_toward it returns the neighbour itself, and it accepts no old trail.
bool flow_away(int m_idx, int sy, int sx, int* ty, int* tx)
{
    if (!flows_by_sound()) return false;
    const monster_record& m = monster_list[m_idx];
    int y = m.pos_y, x = m.pos_x;
    int player_when = flow_stamp[player.pos_y][player.pos_x];
    if (flow_stamp[y][x] < player_when) return false;
    if (flow_cost[y][x] > 32 || flow_cost[y][x] > effective_race(m).vision) return false;
    int best_when = 0, best_score = -1, best = -1;
    for (int i = 7; i >= 0; i--) {
        int d = ring_order[static_cast<std::size_t>(i)];
        int ny = y + dir_dy[static_cast<std::size_t>(d)], nx = x + dir_dx[static_cast<std::size_t>(d)];
        if (!in_level(ny, nx) || !flow_stamp[ny][nx] || flow_stamp[ny][nx] < best_when) continue;
        // Nearness to the refuge adds and nearness to the player by flow cost subtracts. A
        // neighbour 2 from the refuge at cost 9 scores 1000 - 50 = 950; one 7 away at cost 4
        // scores 500 - 100 = 400.
        int score = 5000 / (grid_distance(ny, nx, sy, sx) + 3) - 500 / (flow_cost[ny][nx] + 1);
        // Raised to at least 0, so that even a poor neighbour beats the starting -1 and the
        // monster has somewhere to go.
        score = std::max(score, 0);
        if (score < best_score) continue;
        best_when = flow_stamp[ny][nx];
        best_score = score;
        best = d;
    }
    if (best < 0) return false;
    *ty = y + dir_dy[static_cast<std::size_t>(best)];
    *tx = x + dir_dx[static_cast<std::size_t>(best)];
    return true;
}

// Looks for a grid out of view, ring by ring outwards. The first ring that has one ends the
// search, and within it the grid furthest from the player wins.
bool find_safety(int m_idx, int* sy, int* sx)
{
    const monster_record& m = monster_list[m_idx];
    int y = m.pos_y, x = m.pos_x;
    bool flow = flows_by_sound();
    int player_when = flow_stamp[player.pos_y][player.pos_x];
    for (int d = 1; d <= 9; d++) {
        const distance_ring& ring = distance_rings[static_cast<std::size_t>(d)];
        int best = -1, best_y = 0, best_x = 0;
        for (int i = 0; i < ring.count; i++) {
            int ny = y + ring.dy[static_cast<std::size_t>(i)], nx = x + ring.dx[static_cast<std::size_t>(i)];
            // The bounds test must stay first, as the others index the grid arrays.
            if (!in_level_interior(ny, nx) || is_wall(ny, nx) || in_view(ny, nx)) continue;
            // With sound on, the flow must be current there and the way not much longer than the
            // ring suggests: from cost 10, a grid in ring 3 may cost at most 16.
            if (flow && (flow_stamp[ny][nx] < player_when || flow_cost[ny][nx] > flow_cost[y][x] + 2 * d)) continue;
            int far = grid_distance(ny, nx, player.pos_y, player.pos_x);
            if (far > best) {
                best = far;
                best_y = ny;
                best_x = nx;
            }
        }
        if (best >= 0) {
            *sy = best_y;
            *sx = best_x;
            return true;
        }
    }
    return false;
}

// Finds a free grid to lurk in, out of view and with a clear path from the monster. The nearest
// ring with one wins, and within it the grid closest to the player that is not below the minimum
// distance.
bool find_hiding(int m_idx, int* hy, int* hx)
{
    const monster_record& m = monster_list[m_idx];
    int y = m.pos_y, x = m.pos_x;
    // At distance 12 the hiding place must be at least 9 + 2 = 11 grids from the player.
    int least = m.distance * 3 / 4 + 2;
    for (int d = 1; d <= 9; d++) {
        const distance_ring& ring = distance_rings[static_cast<std::size_t>(d)];
        int best = 999, best_y = 0, best_x = 0;
        for (int i = 0; i < ring.count; i++) {
            int ny = y + ring.dy[static_cast<std::size_t>(i)], nx = x + ring.dx[static_cast<std::size_t>(i)];
            if (!in_level_interior(ny, nx) || is_wall(ny, nx) || grid_monster[ny][nx] || in_view(ny, nx)) continue;
            if (!path_clear(y, x, ny, nx)) continue;
            int dist = grid_distance(ny, nx, player.pos_y, player.pos_x);
            if (dist < least || dist >= best) continue;
            best = dist;
            best_y = ny;
            best_x = nx;
        }
        if (best < 999) {
            *hy = best_y;
            *hx = best_x;
            return true;
        }
    }
    return false;
}

int choose_moves(int m_idx, int dirs[5])
{
    const monster_record& m = monster_list[m_idx];
    return choose_moves(m_idx, m, effective_race(m), dirs);
}

// Settles on one target and turns its offset into up to five directions. A lurking place comes
// first, then flight, then surrounding the player; without these the monster follows the flow or
// heads straight for the player. Returns 0 when there is nowhere to go.
int choose_moves(int m_idx, const monster_record& m, const monster_entry& r, int dirs[5])
{
    std::uint32_t f1 = r.flags[0], f2 = r.flags[1];
    bool group = f1 & (MON1_GRP_9 | MON1_GRP_18 | MON1_GRP_27);
    // Pack tactics only matter to a monster of a group.
    bool smart_packs = group && option_on(opt::birth_smart_packs);
    const bool by_sound = flows_by_sound();
    int y = m.pos_y, x = m.pos_x;
    int ty = player.pos_y, tx = player.pos_x;
    // The result can be ignored: on failure ty and tx still hold the player's grid.
    if (by_sound) flow_toward_by_sound(m, r, &ty, &tx);
    // Measured from target to monster, so a positive dy means the target is above and a positive
    // dx that it is to the left.
    int dy = y - ty, dx = x - tx;
    bool done = false;

    if (smart_packs && (r.flags[3] & MON4_ANIMAL) && !(f2 & (MON2_PASS_WALL | MON2_KILL_WALL)) && group) {
        int room = 0;
        for (int d : ring_order) {
            int ny = player.pos_y + dir_dy[static_cast<std::size_t>(d)];
            int nx = player.pos_x + dir_dx[static_cast<std::size_t>(d)];
            if (in_level(ny, nx) && (grid_flags[ny][nx] & grid_room)) room++;
        }
        int hy, hx;
        // Fewer than 8 room grids around the player means that the pack could not surround him in
        // the open, so it waits out of view while he has more than half his hit points. If no
        // hiding place is found, the later choices still apply.
        if (room < 8 && player.hp > player.max_hp / 2 && find_hiding(m_idx, &hy, &hx)) {
            dy = y - hy;
            dx = x - hx;
            done = true;
        }
    }

    if (!done && will_run(m_idx, m, r)) {
        int sy, sx;
        if (!find_safety(m_idx, &sy, &sx)) {
            // With no refuge within 9 rings, the monster heads directly opposite to the target set
            // above.
            dy = -dy;
            dx = -dx;
        } else {
            dy = y - sy;
            dx = x - sx;
            int fy, fx;
            // The refuge may lie behind walls, so a step along the flow replaces the straight line
            // to it when there is one.
            if (by_sound && flow_away(m_idx, sy, sx, &fy, &fx)) {
                dy = y - fy;
                dx = x - fx;
            }
        }
        // A fleeing monster does not close in with its pack.
        done = true;
    }

    if (!done && smart_packs && group) {
        for (int i = 0; i < 8; i++) {
            // Starting at a place that depends on the slot spreads the pack: slot 3 tries the
            // fourth neighbour of the player first, slot 4 the fifth.
            int d = ring_order[static_cast<std::size_t>((i + m_idx) % 8)];
            ty = player.pos_y + dir_dy[static_cast<std::size_t>(d)];
            tx = player.pos_x + dir_dx[static_cast<std::size_t>(d)];
            // Already standing on the chosen grid, so it goes for the player instead of staying
            // put.
            if (ty == y && tx == x) {
                ty = player.pos_y;
                tx = player.pos_x;
                break;
            }
            // Stops at the first open grid with no one on it. If all eight fail, the last one
            // tried remains the target.
            if (in_level(ty, tx) && !is_wall(ty, tx) && grid_monster[ty][tx] == 0) break;
        }
        dy = y - ty;
        dx = x - tx;
    }

    if (dy == 0 && dx == 0) return 0;
    int ady = std::abs(dy), adx = std::abs(dx);
    int v = 0;
    if (dy < 0) v += 8;
    if (dx > 0) v += 4;
    // The two tests exclude each other. With 3 rows and 1 column, 2 < 3 adds 2; with 3 and 2
    // neither holds and the direction stays diagonal.
    if (adx * 2 < ady)
        v += 2;
    else if (ady * 2 < adx)
        v += 1;
    return first_direction_set(v, ady, adx, dy, dx, dirs);
}
