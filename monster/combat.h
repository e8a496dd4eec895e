// Where a monster's turn hands over to its blows, its spells and the damage
// that may kill it. Until those parts land these are plain stand-ins: the
// blows land nothing, no spell is cast, and damage only lowers hit points
// and removes the monster at below zero.
#pragma once

// The monster attacks the player standing next to it.
void monster_attack_player(int m_idx);
// True when the monster cast a spell this turn.
bool monster_cast_spell(int m_idx);
// Hurts a monster; true when it died (the note follows its name, e.g. "は死んだ。").
bool damage_monster(int m_idx, int damage, const char* note);
// Whether the race counts as living (for death notes).
bool monster_is_living(int m_idx);
