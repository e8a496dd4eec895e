// The effects traps set off that belong to other parts of the game:
// the timed states (through their setters in player/timed.h, where damage
// through the aura, absorb_damage, also lives), teleporting, forgetting,
// curses, disenchantment, stat drain, earthquakes, enraging monsters, the
// element strikes and experience. The ones whose parts have not landed are
// stand-ins that do nothing and draw no random number.
#pragma once

#include "player/timed.h"
#include "world/project.h" // the element strikes and disenchantment

// The timed effects a trap can add to.
enum timed_effect : int { TMD_SLOW, TMD_BLIND, TMD_CONFUSED, TMD_POISONED, TMD_PARALYZED, TMD_IMAGE, TMD_CUT, TMD_STUN };
// Adds to a timed counter through its setter (with its message).
void add_timed_effect(timed_effect effect, int amount);

// A resistance roll: true (the element is shrugged off) on a draw below
// the player's resistance percentage to it (resist_index order).
bool resist_roll(int element);

void forget_knowledge();
// The curse effects: true when something was cursed.
bool curse_equipment();
bool curse_melee_weapon();
bool curse_body_armour();
void quake_area(int y, int x, int radius);
// Wakes and angers the monsters that can hear (who: the monster that caused it, 0 none).
void enrage_monsters(int who);
void gain_experience(int amount);
