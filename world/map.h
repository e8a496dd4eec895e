// Drawing the level on the main terminal: the map area, single grids and
// the cursor on the player.
#pragma once

#include <cstdint>

// Screen position of the map area's top-left cell.
inline constexpr int MAP_ROW = 1;
inline constexpr int MAP_COL = 13;

// The colour and character a grid shows.
void grid_glyph(int y, int x, std::uint8_t* attr, std::uint8_t* ch);
void redraw_grid(int y, int x);
void draw_map();
