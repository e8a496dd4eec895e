// The level grid: per-grid arrays sized for the largest level, the flag bits
// kept for each grid, feature classes, grid geometry, level-wide lighting and
// the sound flow that monsters follow to the player.
#pragma once

#include <cstdint>

#include "data/world_info.h" // feature codes
#include "player/player.h"    // the level size in the player record

inline constexpr int MAX_LEVEL_HEIGHT = 66;
inline constexpr int MAX_LEVEL_WIDTH = 198;

// grid_flags bits.
enum grid_flag_bits : std::uint8_t {
    grid_remembered = 0x01,   // the player remembers the feature
    grid_lit = 0x02,          // permanently lit
    grid_vault = 0x04,        // part of a vault or template room
    grid_room = 0x08,         // part of a room
    grid_seen = 0x10,         // seen now
    grid_in_view = 0x20,      // in line of sight now
    grid_scratch = 0x40,      // temporary mark
    grid_blocks_sight = 0x80, // derived from the feature by set_grid_feat
};

// Per-grid arrays, [row][column], cleared for every new level.
extern std::uint8_t grid_flags[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
extern std::uint8_t grid_feat[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
extern std::int16_t grid_object[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];  // first o_idx, 0 none
extern std::int16_t grid_trap[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];    // trap slot, 0 none
extern std::int16_t grid_monster[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH]; // m_idx, <0 the player
extern std::uint8_t flow_cost[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];    // steps from the player
extern std::uint8_t flow_stamp[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];   // flow_counter of the last pass

// What the character knows of a grid beyond grid_remembered, for walking by
// himself: floors seen in the dark are not remembered unless the options say
// so, yet he knows he saw them.
enum walk_note_bits : std::uint8_t {
    walk_seen = 0x01,  // seen at some time on this level
    walk_stood = 0x02, // stood on by the character
};
extern std::uint8_t grid_walk_notes[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];

// --- Feature classes -------------------------------------------------------
constexpr bool feat_blocks_sight(int f) { return f >= 6 && f <= 31; }
constexpr bool feat_is_wall(int f) { return f >= 16 && f <= 31; }       // secret doors, rubble, veins, rock
constexpr bool feat_is_granite(int f) { return f >= 24 && f <= 27; }
constexpr bool feat_is_permanent(int f) { return f >= 28 && f <= 31; }
constexpr bool feat_is_shop(int f) { return f >= FEAT_SHOP_HEAD && f <= FEAT_SHOP_TAIL; }
constexpr bool feat_passes_sound(int f) { return f < FEAT_RUBBLE; }
static_assert(feat_blocks_sight(FEAT_DOOR) && !feat_blocks_sight(FEAT_BROKEN) && !feat_blocks_sight(FEAT_SHOP_HEAD));

// --- Packed grids and geometry ----------------------------------------------
// A grid packed into 16 bits: row * 256 + column.
constexpr std::uint16_t pack_grid(int y, int x) { return static_cast<std::uint16_t>(y * 256 + x); }
constexpr int grid_row(std::uint16_t g) { return g >> 8; }
constexpr int grid_col(std::uint16_t g) { return g & 0xFF; }

// True when (y, x) lies inside the current level. (Inline, with the two
// below: every monster step asks them several times.)
inline bool in_level(int y, int x) { return y >= 0 && x >= 0 && y < player.level_height && x < player.level_width; }
// True when (y, x) lies strictly inside the level's outer boundary.
inline bool in_level_interior(int y, int x)
{
    return y > 0 && x > 0 && y < player.level_height - 1 && x < player.level_width - 1;
}

// The longer axis plus half the shorter.
constexpr int grid_distance(int y1, int x1, int y2, int x2)
{
    const int dy = y1 > y2 ? y1 - y2 : y2 - y1;
    const int dx = x1 > x2 ? x1 - x2 : x2 - x1;
    return dy > dx ? dy + dx / 2 : dx + dy / 2;
}

// --- Grid operations ----------------------------------------------------------
// Stores a feature and its derived sight-blocking flag; once a level is in
// play the grid is also remembered (when seen) and redrawn.
void set_grid_feat(int y, int x, int feat);

// Whether an effect may replace the grid's feature: not permanent rock, shop
// entrances or stairs, and no artifact lies there.
bool grid_is_changeable(int y, int x);

// True for a floor grid with no object and no monster.
bool grid_is_empty_floor(int y, int x);

// Clears every grid of the arrays (for a new level).
void wipe_level_grids();

// Moves the player to (y, x), keeping grid_monster in step.
void place_player(int y, int x);

// A plain test level: permanent rock around a lit, remembered room floor.
void generate_plain_level(int height, int width);

// --- Level-wide lighting -------------------------------------------------
// Maps the area around the panel (magic mapping).
void map_local_area();
// Lights and maps every open grid and its neighbours.
void light_whole_level();
// Forgets every grid and every floor object.
void forget_whole_level();
// Lights the town by day, darkens its streets by night.
void light_town(bool daytime);

// --- Sound flow ------------------------------------------------------------
extern std::uint8_t flow_counter;
// Spreads the cost of reaching the player over open grids (up to 31 steps).
void update_sound_flow();
void clear_sound_flow();
