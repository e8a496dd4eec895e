// Monster spells: whether a monster tries one this turn, which one (with
// the smart rules that avoid what the player resists, flee when hurt and
// summon when there is room), whether a cast spell fails, and what each
// innate attack and spell does and says.
#pragma once

#include <cstdint>

#include "world/project.h"

// Spell numbers: bit j of spell word 1 is 96 + j, of word 2 128 + j, of
// word 3 160 + j. Numbers below 128 are innate and never fail.
inline constexpr int MONSTER_SPELL_WORD1 = 96;
inline constexpr int MONSTER_SPELL_WORD2 = 128;
inline constexpr int MONSTER_SPELL_WORD3 = 160;
inline constexpr int MONSTER_SPELL_END = 192;
// Within this distance, and with a clear projection path, a monster casts.
inline constexpr int MONSTER_SPELL_RANGE = 18;

// The monster's chance at a spell this turn; true when it used the turn on
// one (cast, or tried and failed).
bool monster_spell_turn(int m_idx);
// The spell the monster would cast now, 0 for none.
int choose_spell(int m_idx);
// As choose_spell, with whether the player is unseen by the monster already
// decided (player_unseen draws a number).
int choose_spell_for(int m_idx, bool unseen);
// Removes from the three spell words what the monster has learnt the player
// shrugs off (each with a chance); a STUPID race keeps them all.
void drop_useless_spells(int m_idx, std::uint32_t spells[3]);
// The chance in 100 that the monster fails a cast spell (innate ones never fail).
int monster_spell_failure(int m_idx);

// Carries out spell s (96-191) of the monster, with its messages.
void cast_monster_spell(int m_idx, int s);

// A bolt from the monster at the player, stopping at the first monster in the way.
void monster_bolt(int m_idx, projection_kind kind, int damage);
// A ball (or breath) from the monster exploding on the player: radius 2,
// 3 for a race with WIDE_BREATH.
void monster_ball(int m_idx, projection_kind kind, int damage);
