// Object names as the player sees them, the flavours that hide unknown kinds,
// the feelings of pseudo-identification and kind awareness.
#pragma once

#include <cstddef>
#include <cstdint>

#include "object/object.h"

// Flavour classes: the group number of each list (the flavour code of a
// kind is group * 16 + colour).
enum flavour_group : int {
    FLAVOUR_TALISMAN = 0, FLAVOUR_LANTERN = 1, FLAVOUR_DUST = 2, FLAVOUR_AMULET = 8,
    FLAVOUR_RING = 9, FLAVOUR_STAFF = 10, FLAVOUR_WAND = 11, FLAVOUR_ROD = 12,
    FLAVOUR_SCROLL = 13, FLAVOUR_POTION = 14, FLAVOUR_MUSHROOM = 15,
};

// Deals the flavours from flavor_seed (repeatable), gives every kind its
// flavour code and makes unflavoured kinds aware.
void deal_flavours();
// The flavour text of a kind ("" for none) and its flavour's colour.
const char* flavour_text(int k_idx);
// The colour of a flavour drawn at random from the dealt list of a group
// (potions and rings; white for the others).
std::uint8_t random_flavour_colour(int group);
// The dealt scroll title of a subclass ("" outside 0-47).
const char* scroll_title(int sval);

// Describe modes.
inline constexpr int DESC_PLAIN = 0, DESC_COMBAT = 1, DESC_EXTRA = 2, DESC_FULL = 3;
void describe_object(char* buf, std::size_t size, const object_record& o, bool with_count, int mode);
// As if the kind were aware and the object known, without the flavour.
void describe_object_plain(char* buf, std::size_t size, const object_record& o, bool with_count, int mode);

// The text of a feeling code 101-110 ("" otherwise).
const char* feeling_text(int code);

void learn_kind(const object_record& o);
void mark_kind_tried(const object_record& o);
