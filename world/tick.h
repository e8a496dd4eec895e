// The world tick run every tenth game turn (quest time-outs, day and night,
// store upkeep, new monsters, wounds and hunger, regeneration, the sense of
// unseen neighbours, recharging, timers, light fuel, the draining and
// teleporting abilities, sensing items by feel, recall), the regeneration
// steps and the feelings of items sensed by feel.
#pragma once

#include <cstdint>

// The every-ten-turns upkeep; returns at once unless game_turn % 10 == 0.
void world_tick();

// One regeneration step of hit points (spell points) at a rate: 16.16 fixed
// point, max_hp * percent + 1442 (max_sp * percent + 524, at least 5240)
// added to the points and their 16-bit fraction.
void regen_hp(int percent);
void regen_mana(int percent);
// The regeneration rate of this tick from food, the regeneration ability,
// searching and resting.
int regeneration_rate();

// --- Sensing items by feel -------------------------------------------------------
// Feeling bytes and their words ("恐ろしい" ... "破壊不可能").
enum item_feeling : std::uint8_t {
    FEEL_NONE = 0,
    FEEL_TERRIBLE = 101,
    FEEL_WORTHLESS = 102,
    FEEL_CURSED = 103,
    FEEL_BROKEN = 104,
    FEEL_AVERAGE = 105,
    FEEL_GOOD = 106,
    FEEL_EXCELLENT = 107,
    FEEL_SPECIAL = 108,
    FEEL_UNCURSED = 109,
    FEEL_INDESTRUCTIBLE = 110,
};
// The word of a feeling byte, "" for 0 or an unknown value.
const char* feeling_word(int feeling);

// What sensing reads of an item.
struct sense_facts {
    int tval;
    bool artifact, ego, cursed, broken;
    int to_hit, to_ac;
};
// The feeling an item gives (heavy or light sensing); 0 for none.
int sense_feeling(const sense_facts& item, bool heavy);

// The class's chances: one try in `equipment` ticks for the worn items and
// one in `pack` for the pack; false for a class that does not sense.
struct sense_chances {
    int equipment, pack;
};
bool sensing_chances(std::uint32_t class_flags, int level, sense_chances* out);

// One sensing pass over the equipment and the pack.
void pseudo_sense_items();
// The two recharge steps of the tick: activation timeouts of worn items and
// the shared timeouts of charging stacks in the pack.
void recharge_equipment();
void recharge_pack();
// One turn of the worn light's fuel.
void burn_light_fuel();

// --- Carried objects as the tick sees them ------------------------------------------
// The object code (object/links.cpp, declared in object/inven.h) fills a
// view of the object in a carried slot (0-22 the pack, 24 up the
// equipment). The pointers lead into the object's record and are used only
// during the call that asked for them.
struct carried_view {
    std::uint8_t tval;
    std::int16_t number;          // stack size
    std::int16_t pval;            // for charging stacks: the time of one item
    std::int16_t* timeout;        // recharge time or light fuel
    bool sensed;                  // already sensed by feel
    bool fully_known;
    bool aware_flavoured;         // a flavoured kind the player is aware of
    std::uint8_t feeling;         // the feeling byte (item_feeling)
    sense_facts facts;
    char label;                   // the slot's letter
};
