// Directions and targets: the keypad step tables, the direction prompts used
// by every aimed or directed command, turning a key into a direction, the
// scrambling of directions by confusion and terror; the current target, the
// interesting grids of the panel, the look description of a grid, the
// interactive targeting mode and the target, look and symbol commands.
#pragma once

#include <array>
#include <cstddef>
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
// Whether the target can still be aimed at: always for a grid; for a
// monster while it is eligible (its grid is then followed).
bool target_still_valid();
// A monster may be targeted: it is visible, a projection reaches it and the
// character is not hallucinating.
bool target_is_eligible(int m_idx);
// Targets an eligible monster; anything else clears the target.
void target_monster(int m_idx);
// The health bar follows this monster.
void track_monster_health(int m_idx);

// --- Targeting and look --------------------------------------------------------
// Modes: only targetable monsters are listed; space steps through everything
// on a grid; start with the free cursor, without the list.
inline constexpr int TARGET_KILL = 1, TARGET_LOOK = 2, TARGET_GRID = 8;
// The interesting grids of the panel, nearest first (at most
// INTERESTING_MAX: a larger panel lists its first grids in scan order).
inline constexpr int INTERESTING_MAX = 1536;
extern std::array<std::uint8_t, INTERESTING_MAX> interesting_y, interesting_x;
extern int interesting_count;
bool grid_is_interesting(int y, int x);
// Rebuilds the list for the panel; its size.
int prepare_interesting(int mode);
// The list entry nearest to (y, x) in the direction (dy, dx), -1 for none.
int target_pick(int y, int x, int dy, int dx);
// Describes the grid on row 0 step by step; the key that ended the look.
int look_at_grid(int y, int x, int mode, const char* help);
// The interactive mode; true when a target is set at the end.
bool targeting_mode(int mode);
// How many kills of this monster the next level takes: "[%03d]", or
// "[***]", "[???]", "[---]".
void kills_to_level_text(char* buf, std::size_t size, const struct monster_record& m);
// What is known of a race (with a unique) on a saved screen, the title
// followed by title_tail; the key that closed it.
int show_race_recall(int r_idx, int u_idx, const char* title_tail);
// The meaning of a map symbol in the legend, nullptr when it has none.
const char* symbol_meaning(int key);

// The player points at a grid with the free cursor (for a controlled
// teleport); the current target is kept. False when cancelled.
bool choose_location(int* y, int* x);

// The target ("*"), look ("l") and identify-symbol ("/") commands.
void do_cmd_target();
void do_cmd_look();
void do_cmd_identify_symbol();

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
