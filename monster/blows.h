// A monster's melee against the character: up to four blows, each a method
// (how it strikes) and an effect (what a hit does), with cuts and stuns
// from heavy hits and the partial-resistance roll the side effects use.
#pragma once

// The whole melee turn of a monster next to the player; true when anything happened.
bool monster_melee_turn(int m_idx);
// Whether a blow of this effect power from a monster of this level hits.
bool blow_hits_player(int power, int level);
// The critical grade of a blow's damage (0 none, 1-7 and above).
int blow_critical(int dice, int sides, int damage);
// True when the character's partial resistance to the element (resist_index)
// wards off a side effect.
bool partial_resist_roll(int element);
// The hit-roll power of a blow effect.
int blow_effect_power(int effect);
