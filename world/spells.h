// The spell routines that items, the character's spells and traps call by
// name: bolts, beams and balls in a direction, lines and areas of light and
// darkness, making and destroying doors, walls and traps, detection of what
// lies on the map panel, destruction and earthquakes, banishment, enraging
// monsters, curses and forgetting, enchanting, branding, identifying and
// recharging, and making stairs. The teleports are in world/teleport.h.
//
// A direction is 1-9 as on the keypad; 5 aims at the current target when
// target_still_valid says it may. Routines that may be noticed return true
// when the player noticed something.
#pragma once

#include <array>

#include "world/project.h"

struct object_record;

// --- Missiles and areas in a direction ----------------------------------------
// A ball: at the target for direction 5, else 99 grids away along the
// direction, stopping at the first monster.
bool cast_ball(projection_kind kind, int dir, int damage, int radius);
// A ball that appears at (y, x) without travelling.
bool cast_ball_at(projection_kind kind, int y, int x, int damage, int radius);
// Up to four balls of different kinds at one centre (kinds none are skipped):
// the target, or the first grid along the direction that blocks sight or
// holds a monster.
bool cast_multi_ball(const std::array<projection_kind, 4>& kinds, int dir, int damage, int radius);
// A projection of radius 0 towards the next grid in the direction (or the
// target), with the given flags and through.
bool cast_touch(projection_kind kind, int dir, int damage, int flags);
bool cast_bolt(projection_kind kind, int dir, int damage);
bool cast_beam(projection_kind kind, int dir, int damage);
// A beam on a draw below percent, else a bolt.
bool cast_bolt_or_beam(int percent, projection_kind kind, int dir, int damage);
// A beam of weak light that lights the grids it passes.
bool light_line(int dir, int damage);
bool bolt_stone_to_mud(int dir);
bool destroy_doors_line(int dir);
bool destroy_traps_line(int dir);

// --- Around the player ------------------------------------------------------
bool create_doors();
bool create_walls();
// Traps of a class 1-3 on the grids around the player.
bool create_traps(int trap_class);
bool lock_doors_around();
bool destroy_doors_adjacent();
bool sleep_adjacent(int power);
// A projection onto every monster in view; true when any was noticed.
bool strike_in_view(projection_kind kind, int damage);
// Light (darkness) of some damage around the player, then the room lit (darkened).
bool light_area(int damage, int radius);
bool darken_area(int damage, int radius);

// The room around (y, x) filled from there (at most ROOM_FILL_MAX grids):
// lit, with its sleepers perhaps woken; or darkened and forgotten.
inline constexpr int ROOM_FILL_MAX = 1536;
void light_room(int y, int x);
void darken_room(int y, int x);

// --- Destruction --------------------------------------------------------------
// Destruction around (y, x) within radius r: monsters, objects and traps
// gone, new rock, the area forgotten; the player is blinded by the flash.
void wreck_area(int y, int x, int radius);
// An earthquake around (y, x) within radius r (at most 12).
void quake_area(int y, int x, int radius);

// --- Monsters -----------------------------------------------------------------
// Asks for a monster symbol and deletes every monster of that symbol that is
// not unique; each costs the player a few hit points. False when cancelled.
bool banish_symbol();
// Deletes every monster that is not unique within 20 grids.
bool banish_nearby();
// Wakes and angers every monster within 40 grids but `except` (0 none);
// those in view speed up.
void enrage_monsters(int except);

// --- Detection on the map panel -------------------------------------------
bool sense_traps();
bool sense_doors();
bool sense_stairs();
bool sense_buried_gold();
bool sense_gold();
bool sense_objects();
bool sense_magic();
bool sense_monsters();
bool sense_invisible();
bool sense_evil();
bool sense_all();

// --- The player's grid --------------------------------------------------------
// Turns the player's grid into a staircase (its objects go).
bool create_stairs();

// --- Curses and memory ------------------------------------------------------
// Lifts the curses of worn items (heavy ones only when strong); the count.
int lift_curses(bool strong);
// The dark curses of a trap or an effect; true when an item was cursed.
bool curse_body_armour();
bool curse_melee_weapon();
bool curse_equipment();
// Carried and floor objects not fully known may lose their identification.
bool forget_knowledge(); // true when something was forgotten

// --- Enchanting and branding ------------------------------------------------
inline constexpr int ENCHANT_TOHIT = 0x01;
inline constexpr int ENCHANT_TOAC = 0x02;
// n attempts at raising the object's to-hit and/or armour bonus; true when
// any succeeded.
bool enchant_object(object_record& o, int n, int which);
// Asks for an item and enchants it; false when the prompt was cancelled.
bool enchant_prompt(int tohit_n, int toac_n);
// Asks for a weapon (tval_wanted 0: any weapon; else missiles of that class)
// and gives it the ego type with `extra` to-hit enchantments; false when
// the prompt was cancelled.
bool brand_object(int tval_wanted, int ego, int extra);

// --- Identifying and recharging ---------------------------------------------
// Identifies the object in a slot (0-36) or on the floor (-o_idx) and says
// what it is.
void identify_object(int choice);
// The prompts; false when cancelled.
bool identify_one();
bool identify_one_fully();
void identify_all_carried();
bool recharge_item(int power);
bool hypercharge_item();
