// Making a new character: the quick start, the sex, race and class menus,
// the four ways of producing statistics, hit points, history, age, height,
// weight, social class and gold, the name prompt and the starting outfit.
#pragma once

#include <array>
#include <cstdint>

// Creates the character for a new game; returns when one is accepted.
void player_birth();

// Set by the savefile loader when it loaded a dead character: creation then
// offers the quick start with the same sex, race, class and statistics.
extern bool previous_character_available;

// The name prompt of creation and of the character sheet (at most 31
// bytes); false when it was cancelled (the name is then unchanged).
bool ask_character_name();

// --- The steps, for the creation screens and their tests ---------------------
// Clears the player record and the per-game state of the data arrays.
void player_wipe();
// One statistics roll (class adjustment applied) into maximum, current and birth values.
void roll_stats();
// Level 1, hit die, experience factor and the hit-point table.
void roll_hit_points();
void roll_age_height_weight();
// Social class and the history text from the race's charts.
void roll_history();
// Starting gold from the social class and the rolled statistics.
void roll_gold();
// The cost of a base value of point-based generation (6-15).
int point_cost(int base);
inline constexpr int POINT_BUDGET = 55;

// One entry of a creation menu.
struct birth_choice {
    const char* anchor;   // help anchor (the English name)
    const char* name;     // shown
    bool greyed;
};
// A creation menu at a column: returns the chosen index, or 255 for escape.
int birth_menu(const birth_choice* choices, int count, int col, int width, const char* help_file,
               void (*show_info)(int index));

// One object of the starting outfit: the kind, how many, turns of fuel for
// a light, and the material prefix a weapon is made with.
struct outfit_item {
    std::int16_t k_idx;
    std::uint8_t number;
    std::uint8_t prefix;   // w_prefix index, 0 none
    std::int32_t fuel;
    bool from_class;       // one of the class's own items (origin "birth")
};
inline constexpr int OUTFIT_MAX = 12;
struct outfit_list {
    std::array<outfit_item, OUTFIT_MAX> items;
    int count;
};
// Chooses the starting outfit for the character in play.
outfit_list choose_outfit();
// The kind of a class and subclass, 0 when none exists.
int lookup_kind(int tval, int sval);

// The help jumps of the creation screens ("name" or "name#anchor").
void show_birth_help(const char* name);
