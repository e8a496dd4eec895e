// The level grid arrays and their basic operations.
#include "world/cave.h"

#include "player/player.h"

#include <cstring>

std::uint8_t grid_flags[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
std::uint8_t grid_feat[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
std::int16_t grid_object[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
std::int16_t grid_trap[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
std::int16_t grid_monster[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
std::uint8_t flow_cost[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
std::uint8_t flow_stamp[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];

bool in_level(int y, int x) { return y >= 0 && x >= 0 && y < player.level_height && x < player.level_width; }

void set_grid_feat(int y, int x, int feat)
{
    if (y < 0 || x < 0 || y >= MAX_LEVEL_HEIGHT || x >= MAX_LEVEL_WIDTH) return;
    grid_feat[y][x] = static_cast<std::uint8_t>(feat);
    // Codes 6-31 (closed doors, rubble, veins, walls) block sight.
    if (feat >= 6 && feat <= 31)
        grid_flags[y][x] |= grid_blocks_sight;
    else
        grid_flags[y][x] &= static_cast<std::uint8_t>(~grid_blocks_sight);
}

void wipe_level_grids()
{
    std::memset(grid_flags, 0, sizeof(grid_flags));
    std::memset(grid_feat, 0, sizeof(grid_feat));
    std::memset(grid_object, 0, sizeof(grid_object));
    std::memset(grid_trap, 0, sizeof(grid_trap));
    std::memset(grid_monster, 0, sizeof(grid_monster));
    std::memset(flow_cost, 0, sizeof(flow_cost));
    std::memset(flow_stamp, 0, sizeof(flow_stamp));
}

void place_player(int y, int x)
{
    if (in_level(player.pos_y, player.pos_x) && grid_monster[player.pos_y][player.pos_x] < 0)
        grid_monster[player.pos_y][player.pos_x] = 0;
    player.pos_y = static_cast<std::int16_t>(y);
    player.pos_x = static_cast<std::int16_t>(x);
    grid_monster[y][x] = -1;
}

void generate_plain_level(int height, int width)
{
    if (height > MAX_LEVEL_HEIGHT) height = MAX_LEVEL_HEIGHT;
    if (width > MAX_LEVEL_WIDTH) width = MAX_LEVEL_WIDTH;
    wipe_level_grids();
    player.level_height = static_cast<std::uint8_t>(height);
    player.level_width = static_cast<std::uint8_t>(width);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            bool edge = y == 0 || x == 0 || y == height - 1 || x == width - 1;
            set_grid_feat(y, x, edge ? FEAT_PERM : FEAT_FLOOR);
            grid_flags[y][x] |= grid_remembered | grid_lit | grid_room;
        }
    }
    player.pos_y = player.pos_x = -1;
    place_player(height / 2, width / 2);
    player.panel_row = 0;
    player.panel_col = 0;
}
