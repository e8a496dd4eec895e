// The monster side of what level generation and the map ask of the monster
// list (world/populate.h): each gen_ call answers the populate call of the
// same name without the prefix, so world/populate.cpp can forward to it.
#pragma once

#include <cstdint>

#include "world/populate.h"

bool gen_monster_placement_ready();
bool gen_spawn_monster(int y, int x, bool asleep, bool company, int mode);
bool gen_spawn_monster_far(int distance, bool asleep);
bool gen_summon_monster(int y, int x, int level, int kind);
int gen_choose_race(int level, const race_filter& filter);
int gen_race_level(int r_idx);
bool gen_spawn_race(int y, int x, int r_idx, bool asleep, bool company, int mode);
void gen_set_race_filter(const race_filter& filter);
void gen_clear_race_filter();
void gen_delete_monster_at(int y, int x);
bool gen_monster_list_full();
int gen_lit_monster_grids(std::uint16_t* out, int capacity);
bool gen_visible_monster_look(int m_idx, bool tiles, monster_look* look);
void gen_set_monster_shown_attr(int m_idx, std::uint8_t attr);
bool gen_monster_unseen(int m_idx);

// The race test of a generation filter (uniques never pass).
bool race_passes(int r_idx, const race_filter& filter);
