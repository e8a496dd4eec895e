// The map on the main terminal: what each grid shows (feature, memory,
// lighting, traps, objects, monsters, the player, hallucination), drawing
// single grids, the panel and the reduced map, moving the panel, and the
// terrain and trap glyphs that preference files change.
#pragma once

#include <cstdint>

// Screen position of the map area's top-left cell.
inline constexpr int MAP_ROW = 1;
inline constexpr int MAP_COL = 13;

// Set by a front end that draws tiles; new_tiles selects the lighting
// variants one and two tiles to the right.
extern bool map_use_tiles;
extern bool map_new_tiles;

// The foreground colour and character of a grid, and (when asked) the
// feature part alone for tile back-drawing.
void grid_glyph(int y, int x, std::uint8_t* attr, std::uint8_t* ch, std::uint8_t* back_attr = nullptr,
                std::uint8_t* back_ch = nullptr);

// Queues a grid's glyph when it lies on the panel.
void redraw_grid(int y, int x);
// Draws every map cell of the panel.
void draw_map();
// Draws the whole level shrunk into the current terminal; gives the screen
// position of the player's glyph (for the cursor).
void draw_reduced_map(int* player_row, int* player_col);
// The overview sub-window: the reduced map with the cursor on the player.
void draw_overhead_window();

// Rows and columns of the level the panel shows on the main terminal.
int panel_rows();
int panel_cols();

// Panel moves; each gives true when the panel moved (and asks for a redraw).
bool set_panel(int row, int col);
bool page_panel_to(int y, int x);
bool shift_panel(int dir);
bool recenter_panel();

// Places the cursor on the player's grid on the map (declared in world/game.h too).
void cursor_to_player();

// Random glyphs for a hallucinating player.
void hallucination_monster_glyph(std::uint8_t* attr, std::uint8_t* ch);
void hallucination_object_glyph(std::uint8_t* attr, std::uint8_t* ch);
void hallucination_glyph(std::uint8_t* attr, std::uint8_t* ch);

// Copies every terrain and trap default glyph back to its display glyph.
void reset_world_visuals();
