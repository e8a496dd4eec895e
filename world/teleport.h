// Moving the player and monsters by magic: short and long teleports, a
// teleport to a chosen grid, pulling a monster to a grid, level teleport,
// controlled teleport and the word of recall.
#pragma once

// The rounds of random draws a teleport makes: each makes 500 counted draws
// and doubles the range (up to 200) while halving the nearest distance
// allowed. A level where they all miss is searched grid by grid.
inline constexpr int TELEPORT_ROUNDS = 40;
inline constexpr int TELEPORT_DRAWS_PER_ROUND = 500;
inline constexpr int TELEPORT_MAX_RANGE = 200;
// The squares of random draws around a chosen grid before a grid-by-grid
// search for the nearest open floor.
inline constexpr int TELEPORT_NEAR_SQUARES = 24;

// Teleports the player about `distance` grids (at least 1) to an open floor
// grid outside vaults. True when the player moved; a level without such a
// grid ends the search with a failure message.
bool teleport_self(int distance);
// Teleports the player to an open floor grid as close to (y, x) as found.
bool teleport_self_to(int y, int x);
// Teleports a monster about `distance` grids (at least 1) to a grid that
// does not block sight, holds no one and no glyph that stops it. False for
// an empty slot or when no grid was found.
bool teleport_monster(int m_idx, int distance);
// Brings a monster to an open floor grid as close to (y, x) as found.
bool pull_monster_to(int m_idx, int y, int x);

// Level teleport: up or down one level (always down from the town, always
// up from the bottom and from a level whose fixed quest is open).
void shift_level();

// The player picks a grid within `distance` with the free cursor; the jump
// fails (a shorter random teleport) on a draw below `failure` percent or on
// a bad grid. False when the player cancelled.
bool controlled_teleport(int distance, int failure);

// Starts or cancels the word of recall.
void toggle_recall();
