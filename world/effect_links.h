// The effects traps set off that belong to other parts of the game: damage
// through the aura, the timed-effect setters, teleporting, forgetting,
// curses, disenchantment, stat drain, earthquakes, enraging monsters, the
// element strikes and experience. Each is a stand-in until its part lands:
// damage and the timed counters act on the player record directly; the
// rest do nothing and draw no random number.
#pragma once

// Hurts the player through the damage aura (cause is the cause of death).
void absorb_damage(int amount, const char* cause);

// The timed effects a trap can add to.
enum timed_effect : int { TMD_SLOW, TMD_BLIND, TMD_CONFUSED, TMD_POISONED, TMD_PARALYZED, TMD_IMAGE, TMD_CUT, TMD_STUN };
// Adds to a timed counter (the setter's messages come with the timed effects).
void add_timed_effect(timed_effect effect, int amount);

// A resistance roll: true (the element is shrugged off) on a draw below
// the player's resistance percentage to it (resist_index order).
bool resist_roll(int element);

void teleport_self(int distance);
void forget_knowledge();
// The curse effects: true when something was cursed.
bool curse_equipment();
bool curse_melee_weapon();
bool curse_body_armour();
void disenchant_equipment();
// Lowers a statistic (player_stat order) by amount (a sustain protects unless permanent).
void drain_stat(int stat, int amount, bool permanent);
void quake_area(int y, int x, int radius);
// Wakes and angers the monsters that can hear (who: the monster that caused it, 0 none).
void enrage_monsters(int who);
// Element strikes on the player.
void fire_strike(int damage, const char* cause);
void acid_strike(int damage, const char* cause);
void lightning_strike(int damage, const char* cause);
void gain_experience(int amount);
