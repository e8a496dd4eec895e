// The level grid: per-grid arrays sized for the largest level, the flag
// bits kept for each grid, and the grid accessors.
#pragma once

#include <cstdint>

inline constexpr int MAX_LEVEL_HEIGHT = 66;
inline constexpr int MAX_LEVEL_WIDTH = 198;

// grid_flags bits.
enum grid_flag_bits : std::uint8_t {
    grid_remembered = 0x01,
    grid_lit = 0x02,
    grid_vault = 0x04,
    grid_room = 0x08,
    grid_seen = 0x10,
    grid_in_view = 0x20,
    grid_scratch = 0x40,
    grid_blocks_sight = 0x80,
};

// Feature codes with fixed roles.
enum feature_code : std::uint8_t {
    FEAT_NONE = 0,
    FEAT_FLOOR = 1,
    FEAT_LESS = 2, // up staircase
    FEAT_MORE = 3, // down staircase
    FEAT_OPEN = 4,
    FEAT_BROKEN = 5,
    FEAT_CLOSED = 6,
    FEAT_SECRET = 16,
    FEAT_RUBBLE = 17,
    FEAT_GRANITE = 24,
    FEAT_PERM = 28,
    FEAT_SHOP = 32,
};

extern std::uint8_t grid_flags[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
extern std::uint8_t grid_feat[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
extern std::int16_t grid_object[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
extern std::int16_t grid_trap[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
extern std::int16_t grid_monster[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
extern std::uint8_t flow_cost[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
extern std::uint8_t flow_stamp[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];

// True when (y, x) lies inside the current level.
bool in_level(int y, int x);

// Sets a grid's feature and its derived sight-blocking flag.
void set_grid_feat(int y, int x, int feat);

// Clears every grid of the arrays (for a new level).
void wipe_level_grids();

// A plain level: permanent rock around a lit, remembered floor, with the
// player in the middle. Used until dungeon generation provides levels.
void generate_plain_level(int height, int width);

// Moves the player to (y, x), keeping grid_monster in step.
void place_player(int y, int x);
