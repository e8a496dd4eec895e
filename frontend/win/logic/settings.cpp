// The Windows front end's settings: defaults, reading and writing the
// settings file, and the cells-to-pixels arithmetic of its windows.
#include "frontend/win/logic/settings.h"

#include "core/japanese.h"

#include <algorithm>
#include <cstdio>

// Holds the front end's settings between the settings file and the windows. Defaults are filled in
// first, because reading uses the values already present as fallbacks for missing keys; each
// window is then clamped before use. Writing updates single keys in the parsed file, so anything
// it does not set stays there. The size functions convert between cells and pixels using the tile
// size and borders, and two path functions derive the settings file and the library directory from
// the program's path.
const char* const default_font_name = "ＭＳ ゴシック";

namespace {

constexpr const char* main_section = "Grimhal";

std::string term_section(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "Term-%d", n);
    return buf;
}

// Any non-zero number counts as true; a value without digits, such as "yes", gives the fallback.
bool read_flag(const ini_file& ini, const char* section, const char* key, bool fallback)
{
    return ini_get_int(ini, section, key, fallback ? 1 : 0) != 0;
}

} // namespace

front_settings default_settings()
{
    front_settings s;
    for (int n = 0; n < WIN_TERM_COUNT; n++) {
        window_settings& w = s.windows[n];
        w.font_name = default_font_name;
        if (n == 0) {
            w.title = "日本語版Duskdelve";
            w.keys = 1024;
            w.pos_x = 30;
            w.pos_y = 20;
            w.border_left = w.border_top = w.border_right = w.border_bottom = 2;
            w.visible = true;
        } else {
            w.title = "Term-" + std::to_string(n);
            w.keys = 16;
            // Each further window sits 30 pixels left of and 20 above the one before: window 1 at
            // (180, 120), window 7 at (0, 0).
            w.pos_x = 210 - 30 * n;
            w.pos_y = 140 - 20 * n;
            w.visible = false;
        }
    }
    return s;
}

// Brings values from a hand-edited file into range. Window 0 has larger minimum cell counts than
// the others and is forced visible, whatever the file says.
void clamp_window(window_settings& w, int n)
{
    w.cols = std::clamp(w.cols, n == 0 ? MAIN_MIN_COLS : 1, TERM_CELLS_MAX);
    w.rows = std::clamp(w.rows, n == 0 ? MAIN_MIN_ROWS : 1, TERM_CELLS_MAX);
    w.tile_wid = std::clamp(w.tile_wid, TILE_MIN, TILE_MAX);
    w.tile_hgt = std::clamp(w.tile_hgt, TILE_MIN, TILE_MAX);
    w.font_wid = std::max(w.font_wid, 0);
    w.font_hgt = std::max(w.font_hgt, 0);
    w.font_wgt = std::clamp(w.font_wgt, 0, 1000);
    if (n == 0) w.visible = true;
}

void read_settings(const ini_file& ini, front_settings& s)
{
    s.graphics = ini_get_int(ini, main_section, "Graphics", s.graphics);
    // An unknown choice falls back to 0 instead of the nearest valid one, so 5 becomes 0, not 2.
    if (s.graphics < 0 || s.graphics > 2) s.graphics = 0;
    s.sound = read_flag(ini, main_section, "Sound", s.sound);
    s.fiddle = read_flag(ini, main_section, "Fiddle", s.fiddle);
    s.wizard = read_flag(ini, main_section, "Wizard", s.wizard);
    s.force_roguelike = read_flag(ini, main_section, "force_roguelike", s.force_roguelike);
    s.force_original = read_flag(ini, main_section, "force_original", s.force_original);
    s.gamma = ini_get_int(ini, main_section, "Gamma", s.gamma);

    for (int n = 0; n < WIN_TERM_COUNT; n++) {
        window_settings& w = s.windows[n];
        std::string sec = term_section(n);
        const char* c = sec.c_str();
        w.visible = read_flag(ini, c, "Visible", w.visible);
        w.maximized = read_flag(ini, c, "Maximized", w.maximized);
        w.font_name = ini_get_string(ini, c, "Font", w.font_name.c_str(), FONT_NAME_MAX);
        // A key that is present but empty does not trigger the fallback above, so the empty name
        // is replaced here.
        if (w.font_name.empty()) w.font_name = default_font_name;
        w.bizarre = read_flag(ini, c, "Bizarre", w.bizarre);
        w.font_wid = ini_get_int(ini, c, "FontWid", w.font_wid);
        w.font_hgt = ini_get_int(ini, c, "FontHgt", w.font_hgt);
        w.font_wgt = ini_get_int(ini, c, "FontWgt", w.font_wgt);
        w.tile_wid = ini_get_int(ini, c, "TileWid", w.tile_wid);
        w.tile_hgt = ini_get_int(ini, c, "TileHgt", w.tile_hgt);
        w.cols = ini_get_int(ini, c, "NumCols", w.cols);
        w.rows = ini_get_int(ini, c, "NumRows", w.rows);
        w.pos_x = ini_get_int(ini, c, "PositionX", w.pos_x);
        w.pos_y = ini_get_int(ini, c, "PositionY", w.pos_y);
        // Clamping comes after all of the window's keys are read, so it covers file values and
        // fallbacks alike.
        clamp_window(w, n);
    }
}

void write_settings(ini_file& ini, const front_settings& s, const std::array<bool, WIN_TERM_COUNT>& exists)
{
    ini_set_int(ini, main_section, "Graphics", s.graphics);
    ini_set_int(ini, main_section, "Sound", s.sound ? 1 : 0);
    for (int n = 0; n < WIN_TERM_COUNT; n++) {
        // A window that does not exist is skipped, so its section in the file keeps the earlier
        // values.
        if (!exists[n]) continue;
        const window_settings& w = s.windows[n];
        std::string sec = term_section(n);
        const char* c = sec.c_str();
        ini_set_int(ini, c, "Visible", w.visible ? 1 : 0);
        // An empty name is written as the default font, matching what read_settings would make of
        // it.
        ini_set_string(ini, c, "Font", w.font_name.empty() ? default_font_name : w.font_name);
        ini_set_int(ini, c, "FontWid", w.font_wid);
        ini_set_int(ini, c, "FontHgt", w.font_hgt);
        ini_set_int(ini, c, "FontWgt", w.font_wgt);
        ini_set_int(ini, c, "Bizarre", w.bizarre ? 1 : 0);
        ini_set_int(ini, c, "TileWid", w.tile_wid);
        ini_set_int(ini, c, "TileHgt", w.tile_hgt);
        ini_set_int(ini, c, "NumCols", w.cols);
        ini_set_int(ini, c, "NumRows", w.rows);
        ini_set_int(ini, c, "PositionX", w.pos_x);
        ini_set_int(ini, c, "PositionY", w.pos_y);
        ini_set_int(ini, c, "Maximized", w.maximized ? 1 : 0);
    }
}

// For 80 columns of 8-pixel tiles with borders of 2 the width is 80 * 8 + 2 + 2 = 644.
void client_size_for(const window_settings& w, int* width, int* height)
{
    int cols = std::max(w.cols, 1);
    int rows = std::max(w.rows, 1);
    *width = cols * w.tile_wid + w.border_left + w.border_right;
    *height = rows * w.tile_hgt + w.border_top + w.border_bottom;
}

// Reverses client_size_for: a width of 644 with 8-pixel tiles and a left border of 2 gives 642 / 8
// = 80 columns, the remainder being dropped. A client area too small for one tile still gives one
// cell, so the result is never zero or negative.
void cells_for_client(const window_settings& w, int client_width, int client_height, int* cols, int* rows)
{
    int tw = std::max(w.tile_wid, TILE_MIN);
    int th = std::max(w.tile_hgt, TILE_MIN);
    *cols = std::clamp((client_width - w.border_left) / tw, 1, TERM_CELLS_MAX);
    *rows = std::clamp((client_height - w.border_top) / th, 1, TERM_CELLS_MAX);
}

void main_min_client(const window_settings& w, int* width, int* height)
{
    *width = MAIN_MIN_COLS * w.tile_wid + w.border_left + w.border_right;
    *height = MAIN_MIN_ROWS * w.tile_hgt + w.border_top + w.border_bottom;
}

// The suffix is appended without removing an extension, so "C:\G\play" becomes "C:\G\play.INI".
std::string settings_path_for(const std::string& program_path) { return program_path + ".INI"; }

// Keeps everything up to the last separator and adds the library directory: "C:\G\play.exe" gives
// "C:\G\lib\", and a bare "play.exe" gives the relative "lib\". A null lead_byte selects the
// built-in test.
std::string library_root_for(const std::string& program_path, bool (*lead_byte)(char))
{
    if (!lead_byte) lead_byte = [](char c) { return is_lead_byte(c); };
    // Walk by characters: the trail byte of a two-byte character may be 0x5C.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < program_path.size(); i++) {
        char c = program_path[i];
        // A lead byte at the very end has no trail byte to skip and is treated as a single
        // character.
        if (lead_byte(c) && i + 1 < program_path.size()) {
            i++;
            continue;
        }
        // The colon counts as a separator, so "C:play.exe" keeps its drive and gives "C:lib\".
        if (c == '\\' || c == '/' || c == ':') keep = i + 1;
    }
    std::string dir = program_path.substr(0, keep);
    return dir + "lib\\";
}
