// Where a monster's turn hands over to its blows and the damage that may
// kill it (its spells are monster/spell.h's).
#pragma once

// The monster attacks the player standing next to it.
void monster_attack_player(int m_idx);
// Hurts a monster; true when it died (the note follows its name, e.g. "は死んだ。").
bool damage_monster(int m_idx, int damage, const char* note);
// Whether the race counts as living (for death notes).
bool monster_is_living(int m_idx);
