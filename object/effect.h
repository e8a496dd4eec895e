// Item effects: the effect request, run_effect which carries out one of the
// 290 numbered effects (data/effect_names.h) for eating, quaffing, reading,
// devices, activations, the racial power and every spell, the device skill
// check, the spell boosts, and the projection shapes the effects fire (the
// magic code builds its spell effects from the same shapes).
#pragma once

#include <cstdint>

#include "world/project.h"

// One call of run_effect. Callers fill what their table row gives and leave
// the rest 0.
struct effect_request {
    std::uint16_t effect;     // 1-290; 0 does nothing
    std::int32_t spell;       // the spell's power level, read by the effects named *_X
    std::int32_t direction;   // 1-9 (5: at the target); 0: asked when the effect needs one
    std::int32_t beam_chance; // p: percent chance that a bolt-or-beam is a beam
    std::int32_t level;       // L: scales damage, distances and cure limits
    std::int32_t power;       // P2: scales some durations
    std::int32_t strength;    // P3: the strength of monster-status effects
    bool spell_boosts;        // apply the character's spell boosts (damage, duration, influence)
    bool noticed;             // out: something the player could see happened
};

// Carries out the request's effect. True when it was carried out ("used"),
// false when the player cancelled a prompt inside it (direction or item):
// a false result costs no charge and no item. With spell_boosts the
// strength is raised by the influence boost before the effect runs.
bool run_effect(effect_request& request);

// v raised by 10 % per point of b, rounded up; v itself when b is 0.
int boost_value(int v, int b);
// B(v) and T(v): v under the request's damage and duration boosts (0
// without spell_boosts).
int boosted_damage(const effect_request& r, int v);
int boosted_duration(const effect_request& r, int v);
// count dice of B(sides) sides.
int boosted_dice(const effect_request& r, int count, int sides);

// The device skill check against a difficulty for an item of a level: 0
// (failed), 100 (full success) or, unless all_or_nothing, a partial power
// percentage.
int device_roll(int difficulty, int item_level, bool all_or_nothing);
inline constexpr int DEVICE_STAFF = 3, DEVICE_ACTIVATE = 3, DEVICE_ROD = 3, DEVICE_WAND = 4, DEVICE_TALISMAN = 5;

// --- Projection shapes ------------------------------------------------------
// All are cast by the player.
// The ones that take a request ask for its direction when it has none
// (keeping the answer in it) and return false when the player cancels.
bool effect_direction(effect_request& r);
bool effect_bolt(effect_request& r, projection_kind kind, int damage);
bool effect_beam(effect_request& r, projection_kind kind, int damage);
// A beam when random_below(100) < chance, else a bolt.
bool effect_bolt_or_beam(effect_request& r, int chance, projection_kind kind, int damage);
bool effect_ball(effect_request& r, projection_kind kind, int damage, int radius);
// Each kind in turn at one centre (the target, or the first grid along the
// direction that blocks sight or holds a monster), with the same damage and radius.
bool effect_multi_ball(effect_request& r, const projection_kind* kinds, int count, int damage, int radius);
// A radius-0 projection at every live monster in view; true when any was noticed.
bool effect_view(projection_kind kind, int damage);
