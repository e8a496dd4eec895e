// The character's attacks: the shared hit roll, criticals for melee,
// missiles and thrown objects, slays and brands with the status effects
// they cause, and the melee attack on the monster in a grid.
#pragma once

#include <cstdint>

struct object_record;
struct monster_record;

// Bits collected while one blow or missile is resolved, applied afterwards.
enum hit_effect_bits : std::uint8_t {
    HIT_BLEED = 0x01,
    HIT_POISON = 0x02,
    HIT_FEAR = 0x04,
    HIT_BLIND = 0x08,
    HIT_STUN = 0x10,
    HIT_CONFUSE = 0x20,
};

// The shared hit roll: 5% of rolls hit and 5% miss whatever the odds.
bool hit_roll(int chance, int ac, bool visible);

// Criticals: each returns the new damage (with its message) and may add
// effect bits.
int melee_critical(const object_record& weapon, std::uint8_t* effects, int damage);
int missile_critical(const object_record& missile, std::uint8_t* effects, int damage);
int throw_critical(const object_record& object, int damage);
// The melee critical of a tier chosen by power, without the chance roll.
int melee_critical_by_power(int tval, int power, std::uint8_t* effects, int damage);

// Damage after the object's slays and brands against the monster.
int slay_damage(const object_record& object, int damage, const monster_record& m, std::uint8_t* effects);
// The part of slay_damage after the object's table is known: the table's
// multipliers and the WOUNDING and TERROR bits of the object's second flag word.
int apply_slays(const std::uint8_t slays[18], std::uint32_t object_flags2, int damage, const monster_record& m,
                std::uint8_t* effects);
// A missile's table with the launcher's slays and brands above x1 merged in.
void merge_launcher_slays(std::uint8_t missile[18], const std::uint8_t launcher[18]);
// Bleeding, poison, blindness, stun and confusion from a blow's effect bits.
void hit_side_effects(int m_idx, std::uint8_t effects, int damage);

// Melee against the monster in the grid (all the character's blows).
void melee_attack(int y, int x);
