// What the map, the view and level generation ask of the floor objects:
// glyphs of piles, the seen marks, artifacts on a grid, placing finds of a
// class, and whether the player carries the quest item.
#pragma once

#include <cstdint>

struct object_record;

// The glyph of the seen objects on a grid: the first seen object's, or the
// pile glyph (kind 0) with show_piles when more than one is seen. False when
// the player knows of none.
bool pile_glyph(int y, int x, std::uint8_t* attr, std::uint8_t* ch);
// The display colour and character of an object's kind (flavours use the
// special-visuals table).
void object_glyph(int o_idx, std::uint8_t* attr, std::uint8_t* ch);
void object_glyph(const object_record& o, std::uint8_t* attr, std::uint8_t* ch);
void mark_pile_seen(int y, int x);
void mark_all_floor_objects(bool seen);
bool pile_has_artifact(int y, int x);
bool object_list_is_full();
// Places an object of class tval found on this depth (origin floor).
bool place_new_object_of_tval(int y, int x, int tval);
bool carrying_quest_item();
// Gives every object kind the glyph its record names (K: lines of the
// preference files change it afterwards).
void reset_object_visuals();
