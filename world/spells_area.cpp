// The routines that reshape an area or sweep its monsters: destruction,
// earthquakes, banishment and enraging the monsters nearby.
#include "world/spells.h"

#include "core/random.h"
#include "data/flag_names.h"
#include "monster/blows.h"
#include "monster/monster.h"
#include "player/player.h"
#include "player/timed.h"
#include "ui/message.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/map.h"
#include "world/populate.h"
#include "world/trap.h"

#include <algorithm>
#include <array>

namespace {

// Reshapes the level around a point, or removes and rouses monsters by walking the monster list.
// The two reshaping routines scan a square cut down to a radius, wipe the map memory there, then
// replace terrain and clear objects and traps. The earthquake first records every struck grid in a
// map, because the player and the monsters pick their escape grids from it before any rock is
// placed. The banishing routines share one loop that charges the player hit points for each
// deletion. Reshaping and banishing both end by queueing the same refresh, while enraging only
// changes monster fields.
constexpr std::uint8_t area_forget = grid_room | grid_vault | grid_remembered | grid_lit;

// Both reshaping routines call this before they skip the centre grid, so the centre is forgotten
// too although its terrain stays.
void forget_area_flags(int y, int x) { grid_flags[y][x] = static_cast<std::uint8_t>(grid_flags[y][x] & ~area_forget); }

void clear_grid_contents(int y, int x)
{
    delete_objects_at(y, x);
    remove_trap_at(y, x);
}

// After an area changed shape: the view, light and monsters again, the map redrawn.
void area_changed()
{
    // These only set pending bits; no view or light is recomputed here, so a routine can alter
    // many grids and ask for one refresh at the end.
    player.pending_update |= PU_UN_VIEW | PU_VIEW | PU_LIGHT | PU_FLOW | PU_MONSTERS | PU_DISTANCE;
    player.pending_redraw |= PR_MAP;
    player.pending_window |= PW_OVERHEAD | PW_MONLIST;
}

// Earthquakes reach at most this far; the struck map covers that square.
constexpr int QUAKE_MAX_RADIUS = 12;
// 25 grids a side: twelve either way plus the centre.
constexpr int QUAKE_SIDE = 2 * QUAKE_MAX_RADIUS + 1;

// The grids hit by one earthquake, stored relative to its centre (cy, cx). With the centre at (50,
// 60), grid (45, 63) is kept at struck[7][15].
struct quake_map {
    int cy, cx;
    std::array<std::array<bool, QUAKE_SIDE>, QUAKE_SIDE> struck{};
    bool at(int y, int x) const
    {
        const int dy = y - cy + QUAKE_MAX_RADIUS, dx = x - cx + QUAKE_MAX_RADIUS;
        // Grids outside the square count as not struck, so callers may ask about neighbours beyond
        // the edge of the quake.
        if (dy < 0 || dx < 0 || dy >= QUAKE_SIDE || dx >= QUAKE_SIDE) return false;
        return struck[static_cast<std::size_t>(dy)][static_cast<std::size_t>(dx)];
    }
};

// A neighbour of (y, x) to shelter on: open floor with no one on it that
// the quake does not strike, tried in a random order.
bool find_refuge(const quake_map& q, int y, int x, int* out_y, int* out_x)
{
    // Direction 5 is left out because it is the occupant's own grid.
    std::array<int, 8> dirs = {1, 2, 3, 4, 6, 7, 8, 9};
    // A Fisher-Yates shuffle: each place from the last down swaps with a random one at or before
    // it, so no direction is favoured.
    for (int i = 7; i > 0; i--) std::swap(dirs[static_cast<std::size_t>(i)], dirs[static_cast<std::size_t>(random_below(i + 1))]);
    for (int d : dirs) {
        const int ny = y + dir_dy[static_cast<std::size_t>(d)], nx = x + dir_dx[static_cast<std::size_t>(d)];
        // Any non-zero grid_monster rules a grid out, which covers the player's negative mark as
        // well as monsters. Since the refuge is not struck, whoever moves there is not hit a
        // second time and gets no rock on top.
        if (!in_level_interior(ny, nx) || grid_feat[ny][nx] != FEAT_FLOOR || grid_monster[ny][nx] || q.at(ny, nx))
            continue;
        *out_y = ny;
        *out_x = nx;
        return true;
    }
    return false;
}

// Looks for a refuge first, since that decides the harm: none means 300 damage on the spot,
// otherwise there is one chance in three of no damage and two in three of a dice roll with
// stunning. The opening message is picked at random and has no bearing on the result.
void quake_hits_player(const quake_map& q)
{
    int sy = 0, sx = 0;
    const bool refuge = find_refuge(q, player.pos_y, player.pos_x, &sy, &sx);
    switch (random_below(3)) {
    case 0: message_print(MSG_EFFECT, 0, "ダンジョンの壁が崩れた！"); break;
    case 1: message_print(MSG_EFFECT, 0, "ダンジョンの床が不自然にねじ曲がった！"); break;
    default:
        message_print(MSG_EFFECT, 0, "ダンジョンが揺れた！");
        message_print(MSG_EFFECT, 0, "崩れた岩が降ってきた！");
        break;
    }
    int damage = 0;
    if (!refuge) {
        message_print(MSG_EFFECT, 0, "あなたはひどい怪我を負った！");
        damage = 300;
    } else if (random_below(3) == 0) {
        message_print(MSG_EFFECT, 0, "降り注ぐ岩をうまく避けた！");
    } else {
        message_print(MSG_EFFECT, 0, random_below(2) ? "あなたは床と壁との間に挟まれてしまった！" : "岩石があなたに直撃した!");
        damage = roll_dice(10, 4);
        // Adds 1 to 50 to any stun already running.
        if (!player.no_stun) set_stun(player.stun + 1 + random_below(50));
    }
    // The move comes before the damage. Without a refuge the player stays on the struck grid,
    // which quake_area then leaves unchanged.
    if (refuge) swap_occupants(player.pos_y, player.pos_x, sy, sx);
    if (damage) absorb_damage(damage, "地震");
}

// Monsters that tunnel through or pass through walls are left where they are. The others either
// take dice damage and move to a refuge, or are buried when they have none or can never move.
void quake_hits_monster(const quake_map& q, int m_idx)
{
    monster_record& m = monster_list[m_idx];
    const monster_entry& r = effective_race(m);
    if (r.flags[1] & (MON2_KILL_WALL | MON2_PASS_WALL)) return;
    int sy = 0, sx = 0;
    const bool refuge = !(r.flags[1] & MON2_NEVER_MOVE) && find_refuge(q, m.pos_y, m.pos_x, &sy, &sx);
    monster_message(m_idx, MSG_MONSTER, "%^sは苦痛で泣きわめいた！");
    // Without a refuge the damage is one more than the hit points, leaving exactly -1. The death
    // branch below is then certain, so the swap is reached only with sy and sx filled in.
    const int damage = refuge ? roll_dice(4, 8) : m.hp + 1;
    m.sleep = 0;
    m.calm = 0;
    m.hp = static_cast<std::int16_t>(m.hp - damage);
    if (player.health_who == m_idx) player.pending_redraw |= PR_HEALTH;
    if (m.hp < 0) {
        monster_message(m_idx, MSG_MONSTER, "%^sは岩石に埋もれてしまった！");
        remove_monster(m_idx);
    } else {
        swap_occupants(m.pos_y, m.pos_x, sy, sx);
    }
}

} // namespace

void wreck_area(int y, int x, int radius)
{
    bool player_inside = false;
    for (int yy = y - radius; yy <= y + radius; yy++) {
        for (int xx = x - radius; xx <= x + radius; xx++) {
            if (!in_level_interior(yy, xx) || grid_distance(y, x, yy, xx) > radius) continue;
            forget_area_flags(yy, xx);
            // The player is only noted here; the grid under them keeps its terrain, objects and
            // trap.
            if (grid_monster[yy][xx] < 0) {
                player_inside = true;
                continue;
            }
            if (yy == y && xx == x) continue;
            // Comes before the changeable test, so a monster is removed even from a grid whose
            // terrain must stay.
            remove_monster_at(yy, xx);
            if (!grid_is_changeable(yy, xx)) continue;
            clear_grid_contents(yy, xx);
            const int t = random_below(200);
            // Out of 200: 10% granite-like extra wall, 25% quartz, 15% magma and 50% floor.
            set_grid_feat(yy, xx, t < 20 ? FEAT_WALL_EXTRA : t < 70 ? FEAT_QUARTZ : t < 100 ? FEAT_MAGMA : FEAT_FLOOR);
        }
    }
    if (player_inside) {
        message_print(MSG_EFFECT, 0, "燃えるような閃光が発生した！");
        // Adds 11 to 20 to any blindness already running, unless the player is immune or the light
        // resistance roll succeeds.
        if (!player.no_blind && !partial_resist_roll(RES_LITE)) set_blind(player.blind + 11 + random_below(10));
    }
    area_changed();
}

void quake_area(int y, int x, int radius)
{
    // The clamp keeps every offset within 0 to 24, the bounds of the struck map.
    radius = std::clamp(radius, 0, QUAKE_MAX_RADIUS);
    quake_map q{};
    q.cy = y;
    q.cx = x;
    bool player_hit = false;
    for (int yy = y - radius; yy <= y + radius; yy++) {
        for (int xx = x - radius; xx <= x + radius; xx++) {
            if (!in_level_interior(yy, xx) || grid_distance(y, x, yy, xx) > radius) continue;
            forget_area_flags(yy, xx);
            if (yy == y && xx == x) continue;
            // Each grid in range but the centre has a 15% chance of being struck.
            if (random_below(100) >= 15) continue;
            q.struck[static_cast<std::size_t>(yy - y + QUAKE_MAX_RADIUS)][static_cast<std::size_t>(xx - x + QUAKE_MAX_RADIUS)] = true;
            if (grid_monster[yy][xx] < 0) player_hit = true;
        }
    }
    // Must wait until the map is complete, or the player could flee to a grid that is struck later
    // in the scan. The same holds for the monsters below.
    if (player_hit) quake_hits_player(q);

    for (int yy = y - radius; yy <= y + radius; yy++)
        for (int xx = x - radius; xx <= x + radius; xx++)
            if (q.at(yy, xx) && grid_monster[yy][xx] > 0) quake_hits_monster(q, grid_monster[yy][xx]);

    for (int yy = y - radius; yy <= y + radius; yy++) {
        for (int xx = x - radius; xx <= x + radius; xx++) {
            // The monsters still standing on struck grids by now are the wall-movers that
            // quake_hits_monster passed over, so new rock may be placed around them.
            if (!q.at(yy, xx) || grid_monster[yy][xx] < 0 || !grid_is_changeable(yy, xx)) continue;
            clear_grid_contents(yy, xx);
            // Struck grids are inverted: what blocked sight opens into floor, and open ground
            // becomes 20% extra wall, 50% quartz or 30% magma.
            if (grid_flags[yy][xx] & grid_blocks_sight) {
                set_grid_feat(yy, xx, FEAT_FLOOR);
            } else {
                const int t = random_below(100);
                set_grid_feat(yy, xx, t < 20 ? FEAT_WALL_EXTRA : t < 70 ? FEAT_QUARTZ : FEAT_MAGMA);
            }
        }
    }
    area_changed();
}

namespace {

// Checks u_idx as well as the race flag, so either one protects a monster from banishment.
bool is_unique(const monster_record& m) { return m.u_idx || (effective_race(m).flags[0] & MON1_UNIQUE); }

// Deletes the monsters that pass the test; each costs up to `cost` points.
template <typename F>
bool banish_where(F&& wanted, int cost, const char* cause)
{
    bool any = false;
    for (int m_idx = 1; m_idx < monster_max; m_idx++) {
        const monster_record* m = monster_at_slot(m_idx);
        if (!m || is_unique(*m) || !wanted(*m)) continue;
        remove_monster(m_idx);
        take_damage(random_1_to(cost), cause);
        any = true;
        // The deletions can kill the player; the remaining monsters are then left alone.
        if (player.dead) break;
    }
    area_changed();
    return any;
}

} // namespace

bool banish_symbol()
{
    int key;
    if (!ask_key("どの種類(文字)のモンスターを抹殺しますか: ", &key)) return false;
    banish_where([key](const monster_record& m) { return effective_race(m).display_char == key; }, 4,
                 "抹殺の呪文を唱えた疲労");
    // True means that a symbol was given, even when no monster matched it.
    return true;
}

bool banish_nearby()
{
    banish_where(
        [](const monster_record& m) { return grid_distance(player.pos_y, player.pos_x, m.pos_y, m.pos_x) <= 20; }, 3,
        "周辺抹殺の呪文を唱えた疲労");
    return true;
}

void enrage_monsters(int except)
{
    bool woke = false, sped = false;
    for (int m_idx = 1; m_idx < monster_max; m_idx++) {
        monster_record* m = monster_at_slot(m_idx);
        if (!m || m_idx == except) continue;
        // Distance 39 is reached, 40 is not.
        if (grid_distance(player.pos_y, player.pos_x, m->pos_y, m->pos_x) >= 40) continue;
        if (m->sleep) {
            m->sleep = 0;
            woke = true;
        }
        m->calm = 0;
        // The speed is raised to ten above base, not by ten each time: base 110 gives 120, and a
        // second call changes nothing.
        if ((grid_flags[m->pos_y][m->pos_x] & grid_in_view) && m->speed < m->base_speed + 10) {
            m->speed = static_cast<std::uint8_t>(m->base_speed + 10);
            sped = true;
        }
    }
    // One message at most, with the speeding up taking precedence over the waking.
    if (sped)
        message_print(MSG_EFFECT, 0, "付近で何かが突如興奮したような感じを受けた！");
    else if (woke)
        message_print(MSG_EFFECT, 0, "何かが突如興奮したような騒々しい音が遠くに聞こえた！");
}
