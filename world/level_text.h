// A generated level as text, one character per grid, for the developer tool
// that prints levels for a seed and the catalogue tests that keep them.
#pragma once

#include <cstdint>
#include <string>

// Puts the game's generator into its full mode seeded from `seed` (table
// index 0), so a run of levels from the same seed repeats exactly.
void seed_level_generator(std::uint32_t seed);

// The current level: a header line ("depth D size HxW feeling F rating R
// hash H", the hash covering every feature, the flags a level is built with
// and every trap) and one line per row. Grid characters:
//   ' ' nothing  . floor  < > stairs  ' open door  ` broken door  + closed door
//   ~ chest  & quest chest  S secret door  : rubble  m q magma and quartz
//   (M Q with treasure)  # granite  X permanent rock  1-9 0 shop entrances
//   ^ a trap  @ the player
std::string level_as_text();
