// The spell-request effects (names ending in _X), whose damage and radius
// come from the power level the spell was cast at, and the instrument songs
// (MUSIC_LYRE ... MUSIC_HARP), which play a song group at power 5.
#include "player/spell_effect.h"

#include <array>

#include "data/effect_names.h"
#include "player/magic.h"
#include "world/project.h"

namespace {

using pk = projection_kind;

// The bolt damage of a power level: dice(dice, B(L / divisor + sides)); a
// divisor of 0 has no level term.
int bolt_damage(const effect_request& r, const power_level_entry& p)
{
    // The division truncates: a record with 3 sides and divisor 4, cast at level 22, gives 3 + 22
    // / 4 = 8 sides. The divisor is tested first so that a zero is never divided by.
    const int sides = p.sides + (p.divisor ? r.level / p.divisor : 0);
    return boosted_dice(r, p.dice, sides);
}

} // namespace

bool spell_request_effect(effect_request& r)
{
    // The range is checked before the table is indexed. A request with no power level returns
    // true, so it counts as used although nothing is projected.
    if (r.spell < 1 || r.spell > POWER_LEVEL_COUNT) return true;
    const power_level_entry& p = power_level_table[static_cast<std::size_t>(r.spell)];
    const int chance = r.beam_chance;
    switch (r.effect) {
    // The missile is the one bolt here that ignores the beam chance and goes straight to
    // effect_bolt.
    case EFFECT_BOLT_MISSILE_X: return effect_bolt(r, pk::magic_missile, bolt_damage(r, p));
    case EFFECT_BOLT_ACID_X: return effect_bolt_or_beam(r, chance, pk::acid, bolt_damage(r, p));
    case EFFECT_BOLT_ELEC_X: return effect_bolt_or_beam(r, chance, pk::lightning, bolt_damage(r, p));
    case EFFECT_BOLT_FIRE_X: return effect_bolt_or_beam(r, chance, pk::fire, bolt_damage(r, p));
    case EFFECT_BOLT_COLD_X: return effect_bolt_or_beam(r, chance, pk::cold, bolt_damage(r, p));
    case EFFECT_BOLT_POISON_X: return effect_bolt_or_beam(r, chance, pk::poison_gas, bolt_damage(r, p));
    case EFFECT_BOLT_MANA_X: return effect_bolt_or_beam(r, chance, pk::mana, bolt_damage(r, p));
    case EFFECT_BOLT_NEXUS_X: return effect_bolt_or_beam(r, chance, pk::nexus, bolt_damage(r, p));
    case EFFECT_BALL_ACID_X: return effect_ball(r, pk::acid, boosted_damage(r, p.damage), p.radius);
    case EFFECT_BALL_ELEC_X: return effect_ball(r, pk::lightning, boosted_damage(r, p.damage), p.radius);
    case EFFECT_BALL_FIRE_X: return effect_ball(r, pk::fire, boosted_damage(r, p.damage), p.radius);
    case EFFECT_BALL_COLD_X: return effect_ball(r, pk::cold, boosted_damage(r, p.damage), p.radius);
    case EFFECT_BALL_POISON_X: return effect_ball(r, pk::poison_gas, boosted_damage(r, p.damage), p.radius);
    case EFFECT_BALL_COLD_ELEC_X: {
        const projection_kind kinds[] = {pk::cold, pk::lightning};
        // The damage is divided before it is boosted and each element gets its own half: a record
        // of 75 gives 37 to cold and 37 to lightning, so an odd point is lost.
        return effect_multi_ball(r, kinds, 2, boosted_damage(r, p.damage / 2), p.radius);
    }
    case EFFECT_BALL_FIRE_ACID_X: {
        const projection_kind kinds[] = {pk::fire, pk::acid};
        return effect_multi_ball(r, kinds, 2, boosted_damage(r, p.damage / 2), p.radius);
    }
    case EFFECT_BALL_ELEM_X: {
        const projection_kind kinds[] = {pk::cold, pk::lightning, pk::fire,
                             pk::acid};
        // Each of the four elements carries a truncated quarter, so 75 gives 18 apiece. The count
        // passed must match the length of the array.
        return effect_multi_ball(r, kinds, 4, boosted_damage(r, p.damage / 4), p.radius);
    }
    default: return true;
    }
}

bool song_effect(effect_request& r)
{
    r.noticed = false;
    // The song group is the distance from EFFECT_MUSIC_LYRE: that effect plays group 0 and the
    // next number group 1. The instrument effects must therefore stay consecutive and in the order
    // of the song groups.
    return play_song_group(r.effect - EFFECT_MUSIC_LYRE, 5);
}
