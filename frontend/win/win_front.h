// The Windows front end's own records and the operations its files share:
// the eight window records, the settings in force, text conversion at the
// platform's edge, drawing resources, sounds, and the window procedures.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "core/term.h"
#include "frontend/win/logic/menu.h"
#include "frontend/win/logic/settings.h"
#include "frontend/win/logic/sound_cfg.h"

#include <array>
#include <string>

// One window: its terminal, its settings and its native resources.
struct term_data {
    terminal term;
    window_settings* cfg = nullptr; // into win_settings.windows
    int index = 0;
    bool exists = false; // the window and its terminal were created
    HWND window = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    int size_wid = 0; // outer size in pixels
    int size_hgt = 0;
    HFONT font = nullptr;
    int font_cell_wid = 8; // measured from the font
    int font_cell_hgt = 15;
};

extern std::array<term_data, WIN_TERM_COUNT> win_data;
extern front_settings win_settings;
extern HINSTANCE win_instance;
extern HWND win_main_window;

// Paths (in the system's code page, as the C library opens them).
extern std::string win_program_path;
extern std::string win_ini_path;

// Set while the score list is shown: the menus then count the game as not
// initialised.
extern bool win_scores_showing;
extern bool win_low_priority;

inline constexpr const wchar_t* main_class_name = L"Duskdelve";
inline constexpr const wchar_t* sub_class_name = L"GrimList";

// --- text at the edge (win_main.cpp) ---------------------------------------
// Game text is Shift-JIS (code page 932).
std::wstring sjis_to_wide(const char* text, int bytes = -1);
std::string wide_to_sjis(const wchar_t* text);
// A message box with a Shift-JIS text and title.
void message_box(const char* text, const char* title, UINT flags);

// --- drawing (win_draw.cpp) --------------------------------------------------
// Notes the display's kind (16 colours, palette based) and builds the native
// colours; true when they changed since the last call.
void detect_display();
bool refresh_native_colours();
// Creates the palette on a palette display (fatal on failure) and selects
// it into every window.
void build_palette();
void select_palette(HDC dc);
void create_brushes();
void free_drawing_resources();

// Creates the window's font from its settings and measures its cell.
void create_font(term_data& td);
// Installs the terminal hooks and the flags every terminal has.
void link_terminal_hooks(term_data& td);

// Switches sounds on (loading them the first time) or off; false when they
// could not be loaded.
bool switch_sounds(bool on);
void free_sounds();

// The react event (extra 10) for the current settings.
void react_to_settings();

// --- windows (win_window.cpp) ---------------------------------------------
LRESULT CALLBACK main_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK sub_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Sizes the window to its cells, tiles and borders.
void resize_window(term_data& td);
// The outer size for the window's settings, adjusted for its style and menu.
void compute_outer_size(term_data& td);
// Pushes key bytes into the main terminal's queue.
void push_key(int key);
// The state the menu rules look at.
menu_state current_menu_state();

// --- program (win_main.cpp) -------------------------------------------------
// Writes the settings file, destroys every window and exits (the quit and
// crash hooks after start-up); a text is shown first in an error box.
[[noreturn]] void win_quit(const char* text);
