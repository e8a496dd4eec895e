// The Windows front end's settings: the eight window records' portable part
// with their defaults, the "Grimhal" switches, reading them from the settings
// file with every value brought into range, writing them back on exit, and
// the arithmetic between cells and pixels.
#pragma once

#include "frontend/win/logic/ini.h"

#include <array>
#include <string>

inline constexpr int WIN_TERM_COUNT = 8; // the main window and seven sub-windows
// The main window never has fewer cells than this.
inline constexpr int MAIN_MIN_COLS = 80;
inline constexpr int MAIN_MIN_ROWS = 24;
// A terminal's width and height are bytes.
inline constexpr int TERM_CELLS_MAX = 255;
// Tiles narrower or lower than this make no sense (and 0 would divide by 0).
inline constexpr int TILE_MIN = 1;
inline constexpr int TILE_MAX = 64;
// A font face name holds at most this many bytes.
inline constexpr std::size_t FONT_NAME_MAX = 127;

extern const char* const default_font_name; // "ＭＳ ゴシック" in Shift-JIS

struct window_settings {
    std::string title; // Shift-JIS
    int keys = 16; // key queue size
    bool visible = false;
    bool maximized = false;
    bool bizarre = true; // draw characters one by one, centred in their cells
    std::string font_name; // Shift-JIS face name
    int font_wid = 0; // requested; 0 = from the font
    int font_hgt = 15;
    int font_wgt = 0;
    int tile_wid = 8; // cell size in pixels
    int tile_hgt = 15;
    int cols = 80;
    int rows = 24;
    int pos_x = 0; // outer position of the restored window
    int pos_y = 0;
    int border_left = 1; // inner margins around the cells, in pixels
    int border_top = 1;
    int border_right = 1;
    int border_bottom = 1;
};

struct front_settings {
    int graphics = 2; // remembered graphics choice 0-2 (tiles are never drawn)
    bool sound = false;
    bool fiddle = false; // progress notes while a savefile is read
    bool wizard = false; // cheat options on at game start
    bool force_roguelike = false;
    bool force_original = false;
    int gamma = 0; // 0 or less: none
    std::array<window_settings, WIN_TERM_COUNT> windows;
};

// The defaults that hold before the settings file is read.
front_settings default_settings();

// Reads every value of the settings file over the defaults; values out of
// range are brought into it (cells 1-255 and the main window at least
// 80 x 24, tiles 1-64, the graphics choice 0-2, the main window visible).
void read_settings(const ini_file& ini, front_settings& s);

// Writes "Graphics" and "Sound" and, for each window that exists, its
// placement, font and cell settings (flags as 1 or 0).
void write_settings(ini_file& ini, const front_settings& s, const std::array<bool, WIN_TERM_COUNT>& exists);

// Brings one window's cell and tile settings into range (n: window index).
void clamp_window(window_settings& w, int n);

// The client area (pixels) that shows the window's cells and borders; a
// window with 0 columns or rows is sized as if it had 1.
void client_size_for(const window_settings& w, int* width, int* height);

// The cells that fit a client area: (client - left or top border) / tile,
// at least 1 and at most 255 either way.
void cells_for_client(const window_settings& w, int client_width, int client_height, int* cols, int* rows);

// The smallest client area of the main window: 80 x 24 cells and borders.
void main_min_client(const window_settings& w, int* width, int* height);

// The settings file of a program: its path with ".INI" appended.
std::string settings_path_for(const std::string& program_path);
// The data tree beside a program: its directory joined with "lib" and a
// backslash ("lib\" when the path has no directory). The path is walked by
// characters of its code page: lead_byte tells a two-byte character's first
// byte (Shift-JIS when nullptr), so a trail byte 0x5C is no separator.
std::string library_root_for(const std::string& program_path, bool (*lead_byte)(char) = nullptr);
