// Answers for level generation and the map: placing by a room's race
// filter, the lit monsters, and how a visible monster looks.
#include "monster/world_link.h"

#include <algorithm>
#include <vector>

#include "core/random.h"

#include "monster/monster.h"
#include "player/player.h"
#include "world/cave.h"
#include "world/generate.h"

namespace {

// The allocation test is handed a race number and nothing else, so the filter it applies has to be
// kept here.
race_filter world_filter = {};

bool world_filter_test(int r_idx) { return race_passes(r_idx, world_filter); }

// Flag codes count from 1 across the words, with 0 meaning no demand. Code 33 gives word 1, bit 0;
// a code past the last word matches no race.
bool has_flag(const std::uint32_t* words, int count, int code)
{
    if (!code) return true;
    int word = (code - 1) / 32, bit = (code - 1) % 32;
    return word < count && (words[word] & (1u << bit));
}

} // namespace

// Every condition set in the filter must hold, and one left at zero asks nothing. Uniques are
// refused whatever the filter says, as are numbers outside the race table.
bool race_passes(int r_idx, const race_filter& filter)
{
    if (r_idx <= 0 || !monster_info || r_idx >= monster_head.record_count) return false;
    const monster_entry& e = monster_info[r_idx];
    if (e.flags[0] & MON1_UNIQUE) return false;
    if (filter.symbols[0]) {
        // The search is bounded by the array, so a list that fills it without a terminator still
        // works.
        const char* end = std::find(filter.symbols, filter.symbols + sizeof filter.symbols, '\0');
        if (std::find(filter.symbols, end, static_cast<char>(e.default_char)) == end) return false;
    }
    if (!has_flag(e.flags, 4, filter.race_flag)) return false;
    if (!has_flag(e.spells, 3, filter.spell_flag)) return false;
    // Any one of the given bits is enough here, unlike the exact comparison below.
    if (filter.flags4_any && !(e.flags[3] & filter.flags4_any)) return false;
    // The whole first spell word must be equal. With spells1 at 0 this admits races that have no
    // spell in that word.
    if (filter.exact_spells1 && e.spells[0] != filter.spells1) return false;
    return true;
}

bool gen_monster_placement_ready() { return monster_list && monster_info && race_alloc_count > 0; }

// Picks a race for the current monster_level; 0 means none could be chosen and gives false without
// trying to place anything.
bool gen_spawn_monster(int y, int x, bool asleep, bool company, int mode)
{
    int r = choose_monster_race(monster_level);
    return r && spawn_monster_with_company(y, x, r, 0, asleep, mode, company);
}

bool gen_spawn_monster_far(int distance, bool asleep)
{
    if (asleep) return spawn_monster_far(distance);
    int h = player.level_height, w = player.level_width;
    // Gives up after 9999 draws. The size tests keep random_below from being asked for an empty
    // range.
    for (int tries = 0; h > 0 && w > 0 && tries < 9999; tries++) {
        int y = random_below(h), x = random_below(w);
        if (!grid_is_empty_floor(y, x) || grid_distance(y, x, player.pos_y, player.pos_x) <= distance) continue;
        // The first suitable grid decides: if placing fails there, the failure is returned and no
        // other grid is tried.
        return gen_spawn_monster(y, x, false, true, PLACE_NORMAL);
    }
    return false;
}

bool gen_summon_monster(int y, int x, int level, int kind)
{
    return summon_monster(y, x, level, static_cast<summon_kind>(kind));
}

int gen_choose_race(int level, const race_filter& filter)
{
    // The level's own filter (a room's, in force while the room fills) comes
    // back afterwards: the column is saved and restored.
    std::vector<std::uint8_t> saved(static_cast<std::size_t>(race_alloc_count));
    for (int i = 0; i < race_alloc_count; i++) saved[static_cast<std::size_t>(i)] = race_alloc_table[i].prob_filtered;
    const race_filter saved_filter = world_filter;
    // Stored before set_alloc_filter is called, since world_filter_test reads it.
    world_filter = filter;
    set_alloc_filter(world_filter_test);
    int r = choose_monster_race(level);
    world_filter = saved_filter;
    // Put back from the copy, without running the room's filter over the races again.
    for (int i = 0; i < race_alloc_count; i++) race_alloc_table[i].prob_filtered = saved[static_cast<std::size_t>(i)];
    return r;
}

int gen_race_level(int r_idx)
{
    if (r_idx <= 0 || !monster_info || r_idx >= monster_head.record_count) return 0;
    return monster_info[r_idx].level;
}

bool gen_spawn_race(int y, int x, int r_idx, bool asleep, bool company, int mode)
{
    return spawn_monster_with_company(y, x, r_idx, 0, asleep, mode, company);
}

void gen_set_race_filter(const race_filter& filter)
{
    world_filter = filter;
    set_alloc_filter(world_filter_test);
}

// Removes the test but leaves world_filter as it was; gen_set_race_filter overwrites it before
// installing the test again.
void gen_clear_race_filter() { set_alloc_filter(nullptr); }

void gen_delete_monster_at(int y, int x) { remove_monster_at(y, x); }

// A missing list counts as full, so callers need no separate check. One place is held back: with
// capacity 1024 it is full from 1023 monsters.
bool gen_monster_list_full() { return !monster_list || monster_count >= monster_capacity - 1; }

// Walks the slots from 1, skipping empty ones, and stops at capacity, so further lit monsters are
// left out. Monsters the player cannot see are included.
int gen_lit_monster_grids(std::uint16_t* out, int capacity)
{
    int n = 0;
    for (int i = 1; monster_list && i < monster_max && n < capacity; i++) {
        const monster_record& m = monster_list[i];
        if (m.r_idx && (effective_race(m).flags[1] & MON2_HAS_LITE)) out[n++] = pack_grid(m.pos_y, m.pos_x);
    }
    return n;
}

bool gen_visible_monster_look(int m_idx, bool tiles, monster_look* look)
{
    const monster_record* m = monster_at_slot(m_idx);
    if (!m || !m->visible) return false;
    const monster_entry& r = effective_race(*m);
    // Tiles take the race's own attribute; text takes the one kept on the monster, which
    // gen_set_monster_shown_attr can change.
    look->attr = tiles ? r.display_attr : m->display_attr;
    look->ch = r.display_char;
    look->flags1 = r.flags[0];
    return true;
}

void gen_set_monster_shown_attr(int m_idx, std::uint8_t attr)
{
    if (monster_record* m = monster_at_slot(m_idx)) m->display_attr = attr;
}

bool gen_monster_unseen(int m_idx)
{
    const monster_record* m = monster_at_slot(m_idx);
    // False for an empty slot too, so a false answer does not prove that a visible monster is
    // there.
    return m && !m->visible;
}
