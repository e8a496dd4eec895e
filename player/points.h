// Maximum hit points and spell points from level, constitution, spell
// statistics and equipment, and the spell count the study indicator shows.
#pragma once

// Raised around the flushes that follow a level gain, so the increases are
// announced.
extern bool level_gain_announce;

void recompute_hitpoints();
void recompute_mana();
// How many spells may still be learned (new_spells), forgetting and
// remembering spells as the level and statistics change (player/study.cpp).
void recompute_spell_count();

// Levels of spell use the class has: the best over its usable books of
// lev - book level value + 1, at least 0 (lev itself for a class that plays songs).
int spell_levels();
// Whether the class can use any spell book.
bool class_uses_books();
