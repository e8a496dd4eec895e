// The bonus calculation: race, class, level form, equipment and timed
// effects turned into the numbers the rest of the game reads (statistics in
// use, skills, to-hit, armour, speed, blows, shots, resistances, abilities),
// the blows of a weapon and the light radius.
#pragma once

#include <cstdint>

#include "data/player_info.h"
#include "player/player.h"
#include "player/tables.h"

// What the bonus calculation and the displays read of one equipped object.
// The object code fills it for a slot; totals include the kind, artifact,
// ego and prefix.
struct worn_item {
    std::uint8_t tval, sval;
    std::int16_t weight;               // tenths of a pound, one object
    std::int16_t pval;
    std::uint32_t flags[3];            // every flag the object has
    std::uint32_t known_flags[3];      // the flags the player knows of
    std::int16_t ac, to_ac, to_hit;
    std::uint8_t dice, sides;
    std::uint8_t resist[PY_RESIST_COUNT];       // percent
    std::uint8_t resist_known[PY_RESIST_COUNT];
    std::int32_t fuel;                 // turns of light left (light sources)
    bool known;                        // its bonuses are known (or its kind is aware and easy to know)
    std::uint8_t display_attr, display_char; // for the equipment characters
};

// The object in an equipment slot (INVEN_WIELD .. INVEN_MUSIC) as the object
// code shows it (object/inven.h worn_view), or false for an empty slot.
bool equipped_item(int slot, worn_item* out);
// The last equipment slot in use: INVEN_MUSIC for a class that plays songs.
int last_equip_slot();
// Whether a worn light gives light (a light source with fuel, or any other
// object in the light slot).
bool worn_light_burns(const worn_item& item);

// Whether the race and class tables are loaded and the character's race and
// class lie inside them; the calculations below do nothing until they are.
bool character_tables_ready();
// The race and class records of the character in play.
const p_race_entry& player_race();
const p_class_entry& player_class();
bool player_has_class_flag(std::uint32_t flag);
// The level form in force (band level_max / 5), or nullptr for a race
// without a form group. form_of gives any band of the race's table.
const level_form* current_form();
const level_form* form_of(int band);
// The race's statistic adjustment plus the level form's.
int race_stat_adjust(int stat);

// Adds a positive amount (wrapping in 8 bits); a negative one is subtracted
// when the value is larger than its size, else the result is 0.
int shift_stat(int value, int amount);

void compute_bonuses();
// Blows per turn with an object (nullptr: bare hands). full selects every
// flag of the equipment, otherwise the flags the player knows of.
int compute_blows(const worn_item* weapon, bool full);
void compute_light_radius();

// Sets the ability bytes for the flags of three object-flag words.
void apply_ability_flags(const std::uint32_t flags[3]);
