// What the world asks of the monster, object and quest lists: placing
// monsters and objects while a level is built, removing them, and the few
// questions the view, the map and generation ask about them. Monsters,
// objects and quests answer through their own code.
#pragma once

#include <cstdint>

// True once monsters (objects) can be placed; until then the steps that
// would place them are skipped with their random draws. Monsters need their
// tables (init_monsters) and monster_placement_enabled, objects their list
// (init_object_list) and object_placement_enabled; a test of empty levels
// clears the switches.
extern bool monster_placement_enabled;
extern bool object_placement_enabled;
bool monster_placement_ready();
bool object_placement_ready();

// --- Monsters ---------------------------------------------------------------
// Places a monster chosen for monster_level at (y, x); mode 0 ordinary, 1 for
// nest and pit members, 2 a named unique. True when one was placed.
bool spawn_monster(int y, int x, bool asleep, bool company, int mode);
// Places a monster chosen for monster_level on a random empty floor grid at
// least `distance` from the player.
bool spawn_monster_far(int distance, bool asleep);
// Summons a monster of a summon kind (0 any) for `level` near (y, x).
bool summon_monster(int y, int x, int level, int kind);

// Which races a nest, a pit or a room element wants.
struct race_filter {
    char symbols[8] = {};          // the display character must be one of these (empty: any)
    std::uint8_t race_flag = 0;    // 1 + word * 32 + bit of a monster flag to hold (0 none)
    std::uint8_t spell_flag = 0;   // 1 + word * 32 + bit of a spell flag to hold (0 none)
    std::uint32_t flags4_any = 0;  // any of these fourth-word flags (ANIMAL, UNDEAD, PERSON)
    bool exact_spells1 = false;    // the first spell word must equal spells1 exactly
    std::uint32_t spells1 = 0;
};
// A race for `level` that passes the filter (uniques never do), 0 when none.
int choose_race(int level, const race_filter& filter);
// The level of a race (for sorting pit members).
int race_level(int r_idx);
// Places a monster of a given race at (y, x).
bool spawn_race(int y, int x, int r_idx, bool asleep, bool company, int mode);
// Sets the filter that spawn_monster applies until clear_race_filter.
void set_race_filter(const race_filter& filter);
void clear_race_filter();

// Removes the monster on a grid (not the player).
void delete_monster_at(int y, int x);
// True when the monster list has reached its capacity (M:M).
bool monster_list_full();
// The grids of monsters that carry light, packed; returns how many were
// written (at most capacity).
int lit_monster_grids(std::uint16_t* out, int capacity);
// How a visible monster looks: its own display colour (the race's in tile
// mode), its effective race's character and first flag word (ATTR_MULTI,
// ATTR_CLEAR, CHAR_CLEAR). False when the player does not see it.
struct monster_look {
    std::uint8_t attr;
    std::uint8_t ch;
    std::uint32_t flags1;
};
bool visible_monster_look(int m_idx, bool tiles, monster_look* look);
// Stores the colour a shimmering monster was last shown in.
void set_monster_shown_attr(int m_idx, std::uint8_t attr);
// A monster the player does not see (for senses_adjacent); false when none.
bool monster_unseen(int m_idx);

// --- Objects --------------------------------------------------------------
// Places a random object made for object_level (good, great) at (y, x).
bool place_object(int y, int x, bool good, bool great);
// Places gold made for object_level at (y, x).
bool place_gold(int y, int x);
// Places an object of class tval found on the floor of this depth.
bool place_object_of_class(int y, int x, int tval);
// Deletes every object on a grid.
void delete_objects_at(int y, int x);
// True when an artifact lies on the grid.
bool grid_has_artifact(int y, int x);
// True when the object list has reached its capacity (M:O).
bool object_list_full();
// Marks the objects on a grid as seen by the player.
void mark_objects_seen(int y, int x);
// Marks or unmarks every floor object that no monster carries.
void mark_floor_objects(bool seen);
// The glyph of the seen objects on a grid (the first one, or the pile glyph
// with show_piles); false when the player knows of none.
bool floor_object_glyph(int y, int x, std::uint8_t* attr, std::uint8_t* ch);
// True when the player carries the quest item (an object of class 5).
bool player_has_quest_item();

// --- Quests -----------------------------------------------------------------
// The kind of the open quest on a depth (0 none), from the quest list
// (town/quest.h's quest_kind_at).
int quest_kind_on_level(int depth);
