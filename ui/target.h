// Directions: the keypad step tables, the direction prompts used by every
// aimed or directed command, turning a key into a direction, and the
// scrambling of directions by confusion and terror; the current target.
#pragma once

#include <array>
#include <cstdint>

// Row and column steps of the keypad directions 0-9 (5 and 0 stay put).
inline constexpr std::array<int, 10> dir_dy = {0, 1, 1, 1, 0, 0, 0, -1, -1, -1};
inline constexpr std::array<int, 10> dir_dx = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};

// The directions a confused or frightened character stumbles in.
inline constexpr std::array<int, 8> random_dir_table = {2, 8, 6, 4, 3, 1, 9, 7};

// The current target: a monster (who > 0) or a grid (who == 0).
struct target_state {
    std::int16_t active;
    std::int16_t who;
    std::int16_t row, col;
};
extern target_state target;

// Clears the target.
void target_clear();
// Targets a grid strictly inside the level; otherwise clears the target.
void target_grid(int y, int x);
// Whether the target can still be aimed at (grid targets always can; a
// monster target needs the monster code, which answers through this hook).
bool target_still_valid();
extern bool (*monster_target_check)(int m_idx, int* y, int* x);

// The player points at a grid with the free cursor (for a controlled
// teleport); the current target is kept. False when cancelled.
bool choose_location(int* y, int* x);

// The direction 1-9 (never 5) a key means: a digit, or the last digit of
// its keymap action in the current key set; 0 for none.
int target_dir(int key);
// The direction from (y1, x1) towards (y2, x2); 5 for the same grid.
int motion_dir(int y1, int x1, int y2, int x2);

// Asks for a direction to aim in (5 means at the target); false on escape.
// A confused character's direction is scrambled here.
bool ask_aim_direction(int* dir);
// Asks for a direction to step in; false on escape. Callers that move the
// character apply confuse_dir themselves.
bool ask_step_direction(int* dir);
// Scrambles a direction for a confused or frightened character; true when
// it changed (a message then says why).
bool confuse_dir(int* dir);
