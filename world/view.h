// Line of sight, projection paths, scattering, and the player's view: the
// precomputed octant table of slopes, the view and scratch lists, and the
// memory of seen grids.
#pragma once

#include <array>
#include <cstdint>

// Capacity of the view list and the scratch list (packed grids).
inline constexpr int VIEW_MAX = 1536;

extern std::array<std::uint16_t, VIEW_MAX> view_list;
extern int view_count;
// The previous view while the view is recomputed; area effects and target
// lists use it as scratch space in between.
extern std::array<std::uint16_t, VIEW_MAX> scratch_list;
extern int scratch_count;

// The grids of one octant (0 <= y <= x) within distance 20, in the order of a
// breadth-first walk, each with its offsets in all eight octants and the set
// of slopes that pass through it.
inline constexpr int VIEW_CELLS = 161;
inline constexpr int VIEW_SLOPES = 126;
inline constexpr int VIEW_RADIUS = 20;

struct view_cell {
    std::array<std::int16_t, 8> grid_offsets; // packed row*256+column per octant
    std::array<std::uint32_t, 4> slope_bits;  // bit i: slope i passes through the grid
    std::uint8_t next_near;                   // cell of (y, x+1), 0 when beyond the radius
    std::uint8_t next_far;                    // cell of (y+1, x+1), 0 when beyond the radius
    std::uint8_t y, x, d;
};
static_assert(VIEW_CELLS <= 255, "cell numbers are bytes");

extern std::array<view_cell, VIEW_CELLS> view_table;
extern std::array<std::int32_t, VIEW_SLOPES> view_slopes; // ascending, scaled by 100000

// Builds the table once at start-up (a wrong table ends the program).
void build_view_table();

// True when nothing that blocks sight lies between the two grids.
bool line_of_sight(int y1, int x1, int y2, int x2);

// Flags of trace_path.
inline constexpr int PATH_THROUGH = 0x04; // go on past the target
inline constexpr int PATH_STOP = 0x08;    // stop at the first grid holding a monster or the player

// The path of a projection from (y1, x1) toward (y2, x2): fills out (which
// holds at least `range` grids) and returns the count. The path ends at its
// range, at the target (unless PATH_THROUGH), at the first grid blocking
// sight (included) or, with PATH_STOP, at an occupied grid; it never leaves
// the level.
int trace_path(std::uint16_t* out, int range, int y1, int x1, int y2, int x2, int flags);

// True when a projection of range 18 would reach (y2, x2) unblocked.
bool path_clear(int y1, int x1, int y2, int x2);

// A random grid within distance d of (y, x), inside the boundary and in line
// of sight of it. Falls back to (y, x) when no grid can qualify.
void scatter_near(int* out_y, int* out_x, int y, int x, int d);

// Recomputes what the player sees, remembering and redrawing what changed.
void recompute_view();
// Empties the view, redrawing every grid that was in it.
void clear_view();
// Remembers a seen grid's feature (floors by the lighting options) and marks
// its objects as seen.
void remember_grid(int y, int x);
