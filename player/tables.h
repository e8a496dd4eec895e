// The character's fixed tables: what each statistic index (0-30) is worth,
// weapon weight against blows, resistance caps, the experience needed per
// level, hit-point and spell-point tables, the sex table and the level forms
// of the two races whose bodies change as they rise.
#pragma once

#include <array>
#include <cstdint>

#include "player/player.h"

inline constexpr int STAT_TABLE_SIZE = 31; // indices 0-30; higher values read entry 30

using stat_table = std::array<std::uint8_t, STAT_TABLE_SIZE>;

// The table index of a statistic value (values above 30 read entry 30).
constexpr int stat_index_of(int value) { return value < 0 ? 0 : (value > 30 ? 30 : value); }

// To-hit by strength (value - 128).
inline constexpr stat_table strength_hit_table = {125, 126, 127, 127, 128, 128, 128, 128, 128, 128, 128,
                                                  128, 128, 128, 128, 128, 129, 129, 130, 130, 130, 131,
                                                  131, 131, 132, 132, 133, 133, 134, 134, 135};
// Carrying limit by strength (the burden starts at 50 times this, in tenths of a pound).
inline constexpr stat_table strength_weight_table = {5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                     16, 17, 18, 19, 20, 24, 28, 30, 30, 30, 30,
                                                     30, 30, 30, 30, 30, 30, 30, 30, 30};
// Heaviest weapon or bow handled freely, in pounds.
inline constexpr stat_table strength_hold_table = {1,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                   12, 14, 15, 16, 19, 20, 21, 22, 23, 24, 25,
                                                   26, 27, 28, 29, 30, 35, 40, 45, 50};
// Digging by strength.
inline constexpr stat_table strength_dig_table = {0,  0,  1,  2,  3,  4,  4,  5,  5,  6,  6,
                                                  7,  7,  8,  8,  9,  12, 20, 30, 40, 50, 60,
                                                  70, 75, 80, 85, 90, 95, 100, 100, 100};
// Bashing and throwing range by strength.
inline constexpr stat_table strength_bash_table = {3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,
                                                   14,  15,  16,  17,  20,  40,  60,  80,  100, 120, 140,
                                                   160, 170, 180, 190, 200, 210, 220, 230, 240};
// Heaviest body armour worn freely, in pounds.
inline constexpr stat_table strength_armour_table = {2,  2,  2,  3,  3,  4,  6,  8,  10, 13, 16,
                                                     19, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32,
                                                     34, 36, 38, 40, 50, 60, 70, 80, 90};
// Bare-hand damage dice (the sides are 2).
inline constexpr stat_table strength_unarmed_table = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3,
                                                      3, 3, 3, 4, 4, 5, 5, 6, 7, 8, 9, 10, 12, 15, 20};
inline constexpr stat_table intelligence_device_table = {0, 0, 0, 0, 0,  1,  1,  1,  1,  1,  1,
                                                         1, 2, 2, 2, 3,  4,  5,  6,  7,  8,  10,
                                                         12, 13, 14, 15, 16, 17, 18, 19, 20};
inline constexpr stat_table intelligence_disarm_table = {0,  0,  0,  0,  0,  1,  1,  1,  1,  1,  1,
                                                         1,  2,  2,  2,  3,  3,  4,  6,  8,  10, 11,
                                                         13, 14, 15, 16, 17, 18, 19, 19, 19};
inline constexpr stat_table intelligence_alchemy_table = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                          0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8,
                                                          9, 9, 10, 10, 11, 13, 13, 15, 17};
inline constexpr stat_table wisdom_save_table = {0,  0,  0,  0,  0,  1,  1,  1,  1,  1,  1,
                                                 1,  2,  2,  2,  3,  3,  3,  4,  5,  7,  9,
                                                 11, 12, 13, 14, 15, 16, 17, 18, 19};
// Disarming and trap avoidance by dexterity.
inline constexpr stat_table dexterity_disarm_table = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 4,
                                                      4, 5, 5, 6, 8, 8, 8, 9, 9, 9, 9, 9, 10, 10, 10};
// Armour by dexterity (value - 128).
inline constexpr stat_table dexterity_ac_table = {124, 125, 126, 127, 128, 128, 128, 128, 128, 128, 128,
                                                  128, 129, 129, 129, 130, 130, 130, 131, 132, 134, 136,
                                                  137, 138, 139, 140, 141, 142, 143, 143, 143};
// To-hit by dexterity (value - 128).
inline constexpr stat_table dexterity_hit_table = {125, 126, 127, 127, 127, 128, 128, 128, 128, 128, 128,
                                                   128, 128, 128, 129, 129, 129, 130, 130, 130, 131, 131,
                                                   132, 132, 133, 133, 134, 134, 135, 135, 136};
inline constexpr stat_table dexterity_blows_table = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3,
                                                     3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7};
// Keeping one's balance when bashing, by dexterity.
inline constexpr stat_table dexterity_balance_table = {0,   1,   2,   3,   4,   5,   5,   6,   6,   7,   7,
                                                       8,   9,   10,  12,  14,  18,  22,  30,  40,  50,  70,
                                                       80,  90,  100, 100, 100, 100, 100, 100, 100};

// Blows allowed by weapon weight in pounds (0-29).
inline constexpr std::array<std::uint8_t, 30> weight_blows_table = {7, 7, 6, 6, 5, 5, 4, 4, 3, 3,
                                                                    2, 2, 2, 2, 2, 1, 1, 1, 1, 1,
                                                                    1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// Per resistance: the normal cap and the cap with a timed resistance.
struct resist_cap {
    std::uint8_t normal;
    std::uint8_t timed;
};
inline constexpr std::array<resist_cap, PY_RESIST_COUNT> resist_cap_table = {{
    {55, 88}, {55, 88}, {55, 88}, {55, 88}, {50, 66}, {55, 88}, {55, 88}, {50, 66}, {50, 66},
    {40, 50}, {40, 50}, {40, 50}, {40, 50}, {40, 50}, {40, 50}, {40, 50}, {40, 50},
}};

// Experience for each level before the experience factor: level L + 1 needs
// entry L - 1 times the factor / 100. Entry 49 is read only by kill counts.
inline constexpr std::array<std::int32_t, PY_MAX_LEVEL> experience_table = {
    10,      25,      45,      70,      100,     140,     200,     280,     380,     500,
    650,     850,     1100,    1400,    1800,    2300,    2900,    3600,    4400,    5400,
    6800,    8400,    10200,   12500,   17500,   25000,   35000,   50000,   75000,   100000,
    150000,  200000,  275000,  350000,  450000,  550000,  700000,  850000,  1000000, 1250000,
    1500000, 1800000, 2100000, 2400000, 2700000, 3000000, 3500000, 4000000, 4500000, 5000000,
};

// Experience needed to reach level lev + 1 with this factor (64-bit: the
// largest entry times a large factor does not fit 32 bits).
constexpr std::int64_t experience_for_level(int lev, int exp_factor)
{
    if (lev < 1) return 0;
    if (lev > PY_MAX_LEVEL) lev = PY_MAX_LEVEL;
    return static_cast<std::int64_t>(experience_table[lev - 1]) * exp_factor / 100;
}

// Hit points per level from constitution, in quarter points.
inline constexpr std::array<std::int8_t, STAT_TABLE_SIZE> con_hp_table = {
    -12, -8, -6, -4, -2, -1, 0, 0, 0, 0, 0, 1, 2, 3, 4, 6, 8, 9, 12, 15, 19, 23, 27, 30, 33, 36, 40, 44, 48, 50, 50};
inline constexpr std::array<std::uint8_t, STAT_TABLE_SIZE> study_table = {
    0, 0, 0, 0, 0, 10, 20, 30, 40, 45, 50, 52, 54, 56, 58, 59, 62, 64, 70, 85, 95, 105, 115, 120, 122, 124, 126, 128, 130, 132, 134};
inline constexpr std::array<std::uint8_t, STAT_TABLE_SIZE> mana_table = {
    0, 0, 0, 0, 0, 10, 15, 17, 20, 22, 25, 27, 30, 31, 33, 35, 40, 47, 55, 75, 100, 125, 150, 162, 175, 187, 200, 205, 210, 215, 220};
inline constexpr std::array<std::uint8_t, STAT_TABLE_SIZE> extra_mana_table = {
    0, 0, 0, 0, 0, 0, 0, 5, 10, 15, 20, 25, 27, 29, 31, 32, 34, 36, 38, 40, 47, 60, 75, 80, 85, 90, 95, 100, 105, 110, 120};

// The two sexes: row 0 female, row 1 male.
struct sex_entry {
    const char* name;        // English
    const char* winner;      // English winner's title
    const char* title;       // shown
    const char* winner_title;
};
inline constexpr int SEX_COUNT = 2;
extern const std::array<sex_entry, SEX_COUNT> sex_info;

// Statistic labels of the sidebar and the sheet ("腕力 :"), and the reduced form ("腕力x:").
extern const std::array<const char*, PY_STAT_COUNT> stat_labels;
extern const std::array<const char*, PY_STAT_COUNT> stat_labels_reduced;

// One level form: what a race with a form group becomes in one band of five levels.
struct level_form {
    const char* name;          // English
    const char* display_name;
    std::array<std::int16_t, PY_STAT_COUNT> stat_adj;
    std::array<std::int16_t, PY_SKILL_COUNT> skill_adj;
    std::array<std::uint32_t, 3> flags; // object flags granted
    std::int16_t power;        // effect number of the racial power, 0 none
    std::uint8_t recharge;     // turns
};
inline constexpr int FORM_BANDS = 11;
using level_form_table = std::array<level_form, FORM_BANDS>;
extern const level_form_table angel_forms;
extern const level_form_table demon_forms;

// Directions 0-9 (keypad layout): row and column steps.
inline constexpr std::array<std::int8_t, 10> ddy = {0, 1, 1, 1, 0, 0, 0, -1, -1, -1};
inline constexpr std::array<std::int8_t, 10> ddx = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
// The ring of directions written out twice plus a final 1, and where each
// direction starts in it: cycle[start(d) + 1] is the left-hand neighbour of d,
// cycle[start(d) - 1] the right-hand one.
inline constexpr std::array<std::uint8_t, 17> direction_cycle = {1, 2, 3, 6, 9, 8, 7, 4, 1, 2, 3, 6, 9, 8, 7, 4, 1};
inline constexpr std::array<std::uint8_t, 10> cycle_start = {0, 8, 9, 10, 7, 0, 11, 6, 5, 4};
static_assert(direction_cycle[cycle_start[2]] == 2 && direction_cycle[cycle_start[9]] == 9 &&
              direction_cycle[cycle_start[1]] == 1 && direction_cycle[cycle_start[4]] == 4);
