// The projection engine: every bolt, beam, ball, breath and area effect,
// whoever casts it, traces its path, lists the grids it reaches in rings
// around its centre, is drawn, and hands each grid to the grid, object,
// monster and player handlers in that order. Also the element strikes on
// the character, damage to the pack, disenchantment, the nexus effect and
// monster polymorph, which only these handlers and the monster blows use.
#pragma once

#include <array>
#include <cstdint>

// What a projection does, 1-61. Kinds 1-28 are the damaging kinds monsters
// and the character share; monster spells name them by these numbers.
enum class projection_kind : int {
    none = 0,
    arrow = 1, magic_missile, mana, holy, weak_light, weak_dark, water, plasma, life_fraction, ice,
    gravity, inertia, force, time, acid, lightning, fire, cold, poison_gas, disease,
    light, dark, sound, shards, nexus, nether, chaos, disenchantment,
    stone_to_mud = 29, destroy_doors, destroy_traps, make_wall, make_door, make_trap, lock_doors,
    pull_monster, away_undead, away_evil, away_all, scare_monster,
    dispel_plants, dispel_animals, dispel_undead, dispel_demons, dispel_evil, dispel_all, dispel_non_evil,
    copy_monster, polymorph, heal_monster, haste_monster, slow_monster, confuse_monster, sleep_monster,
    drain_life, blind_monster, calm_all, calm_animals, calm_non_evil, calm_non_chaotic, probe,
};
inline constexpr int PROJECTION_KIND_COUNT = 62; // kinds 0-61, 0 unused
static_assert(static_cast<int>(projection_kind::disenchantment) == 28);
static_assert(static_cast<int>(projection_kind::probe) == PROJECTION_KIND_COUNT - 1);

// Projection flags (one byte, passed with every projection).
inline constexpr int proj_jump = 0x01;    // start at the target instead of at the caster
inline constexpr int proj_beam = 0x02;    // every grid of the path is affected, not only the end
inline constexpr int proj_through = 0x04; // the path goes on past the target
inline constexpr int proj_stop = 0x08;    // the path stops at the first grid holding a monster or the player
inline constexpr int proj_grid = 0x10;    // run the grid handler
inline constexpr int proj_item = 0x20;    // run the floor-object handler
inline constexpr int proj_kill = 0x40;    // run the monster handler and then the player handler
inline constexpr int proj_hide = 0x80;    // draw nothing

// The caster of a projection (`who`).
inline constexpr int WHO_PLAYER = -1;
inline constexpr int WHO_NOBODY = 0; // traps and some items: the projection starts at its target
// A positive who is the m_idx of the casting monster.

// The range of a projection's path, and the limits of its grid list.
inline constexpr int PROJECT_RANGE = 18;
inline constexpr int PROJECT_MAX_GRIDS = 255;
inline constexpr int PROJECT_MAX_RADIUS = 14;

// Fires a projection at (y, x): radius 0 for a bolt or beam, else the
// explosion radius; damage is the full damage at the centre. True when
// something the player could notice happened.
bool fire_projection(int who, int radius, int y, int x, int damage, projection_kind kind, int flags);

// The monster-handler counters of the last projection with proj_kill: the
// monsters handed to the monster handler that were not passed over, and
// the grid of the last of them.
extern int struck_count;
extern int struck_y, struck_x;

// The colour (0-15) the kind's missile and explosion are drawn in.
int projection_colour(projection_kind kind);
// The missile picture of a kind moving from (y0, x0) to (y, x), from the
// special glyph table; the same grid twice gives the explosion picture.
void bolt_glyph(int y0, int x0, int y, int x, projection_kind kind, std::uint8_t* attr, std::uint8_t* ch);

// The handlers, each (who, ring distance, y, x, full damage, kind) and
// true when the effect was obvious; each reduces the damage by distance
// itself. Only fire_projection calls them.
bool affect_grid(int who, int d, int y, int x, int damage, projection_kind kind);
bool affect_objects(int who, int d, int y, int x, int damage, projection_kind kind);
bool affect_monster(int who, int d, int y, int x, int damage, projection_kind kind);
bool affect_player(int who, int d, int y, int x, int damage, projection_kind kind);

// True when an object shrugs off the element (0 acid, 1 lightning, 2 fire,
// 3 cold): resistance 11 or more, the brand at slot 11-14, or IGNORE_ELEM.
struct object_record;
bool object_ignores_element(const object_record& o, int element);

// --- Effects on the character -------------------------------------------
// Element strikes: the damage reduced by the character's resistance, then
// through the magic aura, and damage to vulnerable items in the pack.
void acid_strike(int damage, const char* cause);
void lightning_strike(int damage, const char* cause);
void fire_strike(int damage, const char* cause);
void cold_strike(int damage, const char* cause);
// The rusting and rotting blows: no resistance, the melee weapon included.
void shatter_strike(int damage, const char* cause);
void rot_strike(int damage, const char* cause);

// How an object stands against one strike: 0 not vulnerable, 1 vulnerable,
// -1 vulnerable but it ignores the harm.
using pack_damage_test = int (*)(const object_record& o);
// Strikes items of the pack (and worn armour; the weapon when asked) with
// the harm the verb names ("溶けた" ...).
void damage_pack(int damage, pack_damage_test test, bool with_weapon, const char* verb);

// Damage left after a resistance percentage: 0 at 100, at least 1 below.
int reduce_by_resistance(int damage, int resistance);
// Lowers the bonuses of one random worn item; true when an item was struck.
bool disenchant_equipment();
// What nexus does to the character; who is the caster (a positive m_idx
// for a monster, else nobody).
void nexus_effect(int who);
// The race a monster of race r_idx turns into when polymorphed with this
// damage (r_idx itself when none is found or the race is unique).
int polymorph_race(int r_idx, int damage);
