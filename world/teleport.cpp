// Teleports of the player and of monsters, level teleport, controlled
// teleport and recall.
#include "world/teleport.h"

#include "core/random.h"
#include "data/flag_names.h"
#include "data/player_info.h"
#include "data/world_info.h"
#include "monster/monster.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/populate.h"
#include "world/trap.h"

#include <algorithm>

namespace {

using grid_test = bool (*)(int y, int x, int m_idx);

// An inside grid of the player's kind: open floor, not part of a vault.
bool player_may_land(int y, int x, int)
{
    return grid_is_empty_floor(y, x) && !(grid_flags[y][x] & grid_vault);
}

// True when a glyph on the grid holds this monster back.
bool glyph_stops(int y, int x, const monster_record& m)
{
    const trap_record* t = trap_at(y, x);
    if (!t || !trap_info) return false;
    std::uint32_t f = trap_info[t->kind].flags;
    if (!(f & TRAPFLAG_MONSTER) || !(f & TRAPFLAG_GLYPH)) return false;
    if (t->kind == TRAP_GLYPH_FIRST || t->kind == TRAP_GLYPH_FIRST + 1) return true;
    return t->kind == TRAP_GLYPH_EVIL && (effective_race(m).flags[3] & (MON4_UNDEAD | MON4_DEMON));
}

bool monster_may_land(int y, int x, int m_idx)
{
    if ((grid_flags[y][x] & grid_blocks_sight) || grid_monster[y][x]) return false;
    return !glyph_stops(y, x, monster_list[m_idx]);
}

// The rounds of a teleport around (cy, cx): draws in the square of the
// range, kept when their distance lies between the nearest allowed and the
// range and the grid is inside and acceptable. Every draw counts. When the
// rounds are spent (a level with very few grids to land on), one of the
// acceptable grids of the whole level is taken at random, so the search
// ends, with success whenever such a grid exists.
bool search_around(int cy, int cx, int dist, grid_test accept, int m_idx, int* out_y, int* out_x)
{
    dist = std::max(dist, 1);
    int min = dist / 2;
    for (int round = 0; round < TELEPORT_ROUNDS; round++) {
        dist = std::min(dist, TELEPORT_MAX_RANGE);
        for (int draw = 0; draw < TELEPORT_DRAWS_PER_ROUND; draw++) {
            int y = cy - dist + random_below(2 * dist + 1);
            int x = cx - dist + random_below(2 * dist + 1);
            int d = grid_distance(cy, cx, y, x);
            if (d < min || d > dist) continue;
            if (!in_level_interior(y, x) || !accept(y, x, m_idx)) continue;
            *out_y = y;
            *out_x = x;
            return true;
        }
        min /= 2;
        dist *= 2;
    }
    int found = 0;
    for (int y = 1; y < player.level_height - 1; y++)
        for (int x = 1; x < player.level_width - 1; x++)
            if (accept(y, x, m_idx) && random_below(++found) == 0) {
                *out_y = y;
                *out_x = x;
            }
    return found > 0;
}

// An open floor grid near (y, x): squares of growing size around it,
// (2r + 1)^2 counted draws each. Draws outside the inside area count too and
// a centre off the level is brought to its nearest grid, so the square
// always widens. After the last square (or once a square covers the whole
// level) the open floor grid nearest to the centre is taken.
bool search_near(int y, int x, int* out_y, int* out_x)
{
    y = std::clamp(y, 0, std::max(0, player.level_height - 1));
    x = std::clamp(x, 0, std::max(0, player.level_width - 1));
    const int last = std::min<int>(TELEPORT_NEAR_SQUARES, std::max<int>(player.level_height, player.level_width));
    for (int r = 0; r < last; r++) {
        const int tries = (2 * r + 1) * (2 * r + 1);
        for (int t = 0; t < tries; t++) {
            int ny = y - r + random_below(2 * r + 1);
            int nx = x - r + random_below(2 * r + 1);
            if (!in_level_interior(ny, nx) || !grid_is_empty_floor(ny, nx)) continue;
            *out_y = ny;
            *out_x = nx;
            return true;
        }
    }
    int best = 1000;
    for (int ny = 1; ny < player.level_height - 1; ny++)
        for (int nx = 1; nx < player.level_width - 1; nx++) {
            const int d = grid_distance(y, x, ny, nx);
            if (d < best && grid_is_empty_floor(ny, nx)) {
                best = d;
                *out_y = ny;
                *out_x = nx;
            }
        }
    return best < 1000;
}

void move_player_to(int y, int x)
{
    play_type_sound(MSG_TELEPORT);
    swap_occupants(player.pos_y, player.pos_x, y, x);
    update_stuff();
}

void move_monster_to(int m_idx, int y, int x)
{
    const monster_record& m = monster_list[m_idx];
    play_type_sound(MSG_TPOTHER);
    swap_occupants(m.pos_y, m.pos_x, y, x);
}

void no_landing() { message_print(MSG_FAIL, 0, "テレポートできる場所が見つからなかった。"); }

void level_up_message() { message_print(MSG_TPLEVEL, 0, "あなたは天井を突き破って宙へ浮いていく。"); }
void level_down_message() { message_print(MSG_TPLEVEL, 0, "あなたは床を突き破って沈んでいく。"); }

} // namespace

bool teleport_self(int distance)
{
    int y, x;
    if (!search_around(player.pos_y, player.pos_x, distance, player_may_land, 0, &y, &x)) {
        no_landing();
        return false;
    }
    move_player_to(y, x);
    return true;
}

bool teleport_self_to(int y, int x)
{
    int ny, nx;
    if (!search_near(y, x, &ny, &nx)) {
        no_landing();
        return false;
    }
    move_player_to(ny, nx);
    return true;
}

bool teleport_monster(int m_idx, int distance)
{
    const monster_record* m = monster_at_slot(m_idx);
    if (!m) return false;
    int y, x;
    if (!search_around(m->pos_y, m->pos_x, distance, monster_may_land, m_idx, &y, &x)) return false;
    move_monster_to(m_idx, y, x);
    return true;
}

bool pull_monster_to(int m_idx, int y, int x)
{
    if (!monster_at_slot(m_idx)) return false;
    int ny, nx;
    if (!search_near(y, x, &ny, &nx)) return false;
    move_monster_to(m_idx, ny, nx);
    return true;
}

void shift_level()
{
    if (option_on(opt::birth_ironman)) {
        message_print(MSG_FAIL, 0, "何も起こらなかった。");
        return;
    }
    const int quest = quest_kind_on_level(player.depth);
    bool up;
    if (player.depth <= 0)
        up = false;
    else if (quest == QUEST_FIXED_RACE || quest == QUEST_FIXED_UNIQUE || player.depth >= 127)
        up = true;
    else
        up = random_below(100) < 50;
    if (up) {
        level_up_message();
        player.depth--;
    } else {
        level_down_message();
        player.depth++;
    }
    player.leave_level = true;
}

bool controlled_teleport(int distance, int failure)
{
    int y, x;
    if (!choose_location(&y, &x)) return false;
    const bool good = in_level_interior(y, x) && !(grid_flags[y][x] & grid_blocks_sight) && !grid_monster[y][x] &&
                      !(grid_flags[y][x] & grid_vault) &&
                      grid_distance(player.pos_y, player.pos_x, y, x) <= distance;
    if (good && random_below(100) >= failure) {
        teleport_self_to(y, x);
        return true;
    }
    message_print(MSG_EFFECT, 0, "アストラル・プレーンを正しく抜け出せなかった！");
    player.energy = static_cast<std::int16_t>(player.energy - 50);
    if (distance > 5) teleport_self(distance - 5);
    return true;
}

void toggle_recall()
{
    if (option_on(opt::birth_ironman) && !player.winner) {
        message_print(MSG_FAIL, 0, "何もおきなかった。");
        return;
    }
    if (player.recall_timer) {
        player.recall_timer = 0;
        message_print(MSG_EFFECT, 0, "張りつめた大気が流れ去った...");
    } else {
        player.recall_timer = static_cast<std::int16_t>(15 + random_below(20));
        message_print(MSG_EFFECT, 0, "回りの大気が張りつめてきた...");
    }
}
