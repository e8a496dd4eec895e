// The checks of world/invariants.h, each a plain walk over the lists and
// grids of the level in play.
#include "world/invariants.h"

#include "core/report.h"
#include "core/text.h"
#include "monster/monster.h"
#include "object/inven.h"
#include "object/object.h"
#include "player/player.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/trap.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

// Compares the level's grids with the monster, trap and object lists and checks the player and
// pack, reporting the first mismatch as text. Each check returns nullptr when its part holds, or a
// message in one shared static buffer that the next message overwrites. The grids are checked
// against the lists and the lists against the grids, since either direction alone would miss some
// faults. The checks run in a fixed order and stop at the first fault; a caller can take the
// message or have the program ended with it.
bool check_invariants_each_turn = false;

namespace {

char fault_text[256];

// Text past 255 characters is cut off, as vsnprintf keeps the last byte for the terminator. The
// pointer refers to static storage, so callers pass it on and free nothing.
const char* fault(const char* fmt, ...)
{
    std::va_list args;
    va_start(args, fmt);
    std::vsnprintf(fault_text, sizeof(fault_text), fmt, args);
    va_end(args);
    return fault_text;
}

const char* player_fault()
{
    const int y = player.pos_y, x = player.pos_x;
    if (!in_level(y, x)) return fault("the player at (%d, %d) is outside the %dx%d level", y, x, player.level_height, player.level_width);
    const int f = grid_feat[y][x];
    if (f == FEAT_NONE || feat_is_wall(f)) return fault("the player stands on feature %d at (%d, %d)", f, y, x);
    // In grid_monster a negative entry marks the player, 0 an empty grid and a positive one an
    // index into monster_list, so anything from 0 up here means that the player's own mark is
    // missing.
    if (grid_monster[y][x] >= 0) return fault("the player's grid (%d, %d) holds monster %d", y, x, grid_monster[y][x]);
    if (player.hp > player.max_hp) return fault("hit points %d above the maximum %d", player.hp, player.max_hp);
    if (player.sp > player.max_sp) return fault("spell points %d above the maximum %d", player.sp, player.max_sp);
    if (player.gold < 0) return fault("gold %d below zero", player.gold);
    return nullptr;
}

// Follows each grid's index to its record and asks the record to point back. A monster named by
// two grids fails here, because its stored position can match only one of them.
const char* grid_fault()
{
    int players = 0;
    for (int y = 0; y < player.level_height; y++)
        for (int x = 0; x < player.level_width; x++) {
            const int m = grid_monster[y][x];
            if (m < 0) players++;
            if (m > 0) {
                // The range test has to come first, as it keeps the index from reading past the
                // slots in use.
                if (m >= monster_max || !monster_list[m].r_idx)
                    return fault("grid (%d, %d) names monster %d, which is not in the list", y, x, m);
                if (monster_list[m].pos_y != y || monster_list[m].pos_x != x)
                    return fault("grid (%d, %d) names monster %d, which stands at (%d, %d)", y, x, m,
                                 monster_list[m].pos_y, monster_list[m].pos_x);
            }
            const int t = grid_trap[y][x];
            if (t && (t < 0 || t >= trap_max || !trap_list[t].kind || trap_list[t].pos_y != y || trap_list[t].pos_x != x))
                return fault("grid (%d, %d) names trap %d, which is not there", y, x, t);
        }
    // Catches a second player mark left on another grid, which player_fault cannot see because it
    // looks only at the player's position.
    if (players != 1) return fault("%d grids hold the player", players);
    return nullptr;
}

const char* monster_fault()
{
    if (monster_max < 1 || monster_max > monster_capacity) return fault("monster_max %d outside 1-%d", monster_max, monster_capacity);
    int live = 0;
    // Slot 0 is skipped, since 0 in a grid means no monster. Free slots, with r_idx 0, may lie
    // between live ones and are passed over.
    for (int i = 1; i < monster_max; i++) {
        const monster_record& m = monster_list[i];
        if (!m.r_idx) continue;
        live++;
        if (!in_level(m.pos_y, m.pos_x)) return fault("monster %d at (%d, %d) is outside the level", i, m.pos_y, m.pos_x);
        if (grid_monster[m.pos_y][m.pos_x] != i)
            return fault("monster %d at (%d, %d), whose grid names %d", i, m.pos_y, m.pos_x, grid_monster[m.pos_y][m.pos_x]);
        if (m.hp > m.max_hp) return fault("monster %d has %d hit points of %d", i, m.hp, m.max_hp);
    }
    // Loops that stop at monster_max, such as the one above, would never reach a record left up
    // here, so these slots must all be free.
    for (int i = monster_max; i < monster_capacity; i++)
        if (monster_list[i].r_idx) return fault("monster %d lies beyond monster_max %d", i, monster_max);
    if (live != monster_count) return fault("%d live monsters, monster_count %d", live, monster_count);
    return nullptr;
}

const char* trap_fault()
{
    if (!trap_list) return nullptr;
    if (trap_max < 1 || trap_max > trap_capacity) return fault("trap_max %d outside 1-%d", trap_max, trap_capacity);
    int live = 0;
    for (int i = 1; i < trap_max; i++) {
        const trap_record& t = trap_list[i];
        if (!t.kind) continue;
        live++;
        if (!in_level(t.pos_y, t.pos_x) || grid_trap[t.pos_y][t.pos_x] != i)
            return fault("trap %d at (%d, %d) is not on its grid", i, t.pos_y, t.pos_x);
    }
    if (live != trap_count) return fault("%d live traps, trap_count %d", live, trap_count);
    return nullptr;
}

// Every live object is in exactly one chain: its grid's pile or its holder's hoard.
const char* object_fault()
{
    if (!object_list_ready()) return nullptr;
    if (object_max < 1 || object_max > object_list_size) return fault("object_max %d outside 1-%d", object_max, object_list_size);
    // One mark per object slot, shared by all the walks below, so that an object reached from two
    // different chains is noticed.
    std::vector<std::uint8_t> linked(static_cast<std::size_t>(object_list_size), 0);
    // Follows next_o_idx until it reads 0. A holder of 0 means a floor pile, whose objects must
    // lie at (y, x); for a monster's hoard the position is not compared.
    auto walk = [&](int first, int holder, int y, int x) -> const char* {
        int steps = 0;
        for (int i = first; i; i = object_list[i].next_o_idx) {
            if (i < 0 || i >= object_max) return fault("a chain names object %d beyond object_max %d", i, object_max);
            const object_record& o = object_list[i];
            if (!o.kind) return fault("a chain names the free object slot %d", i);
            // Tests and marks in one step: the first visit reads 0 and leaves 1, a second visit
            // reads 1 and is a fault.
            if (linked[i]++) return fault("object %d is linked twice", i);
            if (o.held_m_idx != holder) return fault("object %d in the chain of holder %d names holder %d", i, holder, o.held_m_idx);
            if (!holder && (o.pos_y != y || o.pos_x != x))
                return fault("object %d in the pile of (%d, %d) lies at (%d, %d)", i, y, x, o.pos_y, o.pos_x);
            if (o.number < 1 || o.number > STACK_MAX) return fault("object %d is a stack of %d", i, o.number);
            if (++steps > object_list_size) return fault("the chain from object %d loops", first);
        }
        return nullptr;
    };
    for (int y = 0; y < player.level_height; y++)
        for (int x = 0; x < player.level_width; x++)
            if (const char* f = walk(grid_object[y][x], 0, y, x)) return f;
    // Hoards are walked after the piles, and monster_max can be relied on as a bound because
    // monster_fault has already passed.
    for (int m = 1; m < monster_max; m++)
        if (monster_list[m].r_idx)
            if (const char* f = walk(monster_list[m].first_held, m, 0, 0)) return f;
    int live = 0;
    // Runs over the whole list, not just to object_max, to find live objects beyond that mark as
    // well as those no chain has reached.
    for (int i = 1; i < object_list_size; i++) {
        if (!object_list[i].kind) continue;
        live++;
        if (i >= object_max) return fault("object %d lies beyond object_max %d", i, object_max);
        if (!linked[i]) return fault("object %d (held by %d) is in no pile and no hoard", i, object_list[i].held_m_idx);
    }
    if (live != object_count) return fault("%d live objects, object_count %d", live, object_count);
    return nullptr;
}

const char* pack_fault()
{
    int pack = 0, equip = 0;
    for (int slot = 0; slot < INVEN_TOTAL; slot++) {
        const object_record& o = inventory[slot];
        if (!o.kind) continue;
        if (o.number < 1 || o.number > STACK_MAX) return fault("pack slot %d holds a stack of %d", slot, o.number);
        if (slot < INVEN_WIELD) pack++;
        else equip++;
    }
    // The overflow slot may hold one more until the next turn drops it.
    if (pack > INVEN_PACK + 1) return fault("%d objects in the pack", pack);
    return nullptr;
}

}  // namespace

const char* game_invariant_fault()
{
    if (!level_ready || !monster_list) return nullptr;
    // The order matters: object_fault indexes monster_list up to monster_max, which monster_fault
    // has checked against the capacity by then. A new check belongs after those whose results it
    // uses.
    for (const char* (*check)() : {player_fault, grid_fault, monster_fault, trap_fault, object_fault, pack_fault})
        if (const char* f = check()) return f;
    return nullptr;
}

void enforce_game_invariants()
{
    if (const char* f = game_invariant_fault()) fatal_exit_fmt("invariant: %s", f);
}
