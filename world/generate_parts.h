// Shared by the files that build a level: the state of one dungeon level
// while it is built, the room kinds' builders and the town builder.
#pragma once

#include <cstdint>

#include "world/generate.h"

struct grid_pos {
    std::uint8_t y, x;
};

// Generation state of one dungeon level (discarded afterwards).
struct dungeon_state {
    static constexpr int max_centres = 100;
    static constexpr int max_doors = 200;
    static constexpr int max_piercings = 500;
    static constexpr int max_tunnel = 900;
    grid_pos centres[max_centres];
    int centre_count;
    grid_pos doors[max_doors];
    int door_count;
    grid_pos piercings[max_piercings];
    int piercing_count;
    grid_pos tunnel[max_tunnel];
    int tunnel_count;
    int block_rows, block_cols;
    bool block_used[BLOCK_ROWS_MAX][BLOCK_COLS_MAX];
    bool crowded;
    int rooms_built;
};
extern dungeon_state dun;

// The room being built: its number (rooms built so far + 1).
int next_room_number();

// Builders of the room kinds at a centre; false when nothing was built.
bool build_plain_room(int y, int x);
bool build_overlapping_room(int y, int x);
bool build_cross_room(int y, int x);
bool build_large_room(int y, int x);
bool build_nest(int y, int x);
bool build_pit(int y, int x);
bool build_template_room(int y, int x, int kind);

// Rectangles and doors used by the builders.
void mark_room_rect(int y1, int x1, int y2, int x2, bool lit);
void fill_rect(int y1, int x1, int y2, int x2, int feat);
void draw_border(int y1, int x1, int y2, int x2, int feat);
void place_door_on_side(int y1, int x1, int y2, int x2, int feat);
void place_plus(int y1, int x1, int y2, int x2, int feat);
// A staircase at a grid: down with chance 1/2, as the depth allows.
void place_random_stairs(int y, int x);
// The staircase a depth allows for a request (the town only goes down,
// quest and bottom levels only up).
int allowed_stair(int feat);

// Whether a room is lit (one roll per room).
bool roll_room_light();

// The town.
void build_town();
