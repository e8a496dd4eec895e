// Preference files: keymaps, macros, options, colours and glyphs as
// one-letter command lines, with conditions and includes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The front end's name for the $SYS condition ("gcu", "headless", "win").
extern const char* frontend_name;

// The palette: 256 entries of mode, red, green, blue.
extern std::array<std::array<std::uint8_t, 4>, 256> colour_table;
// Colour of each tval, and the special attribute/character tables.
extern std::array<std::uint8_t, 128> tval_colour;
extern std::array<std::uint8_t, 256> special_attr;
extern std::array<std::uint8_t, 256> special_char;

// Puts the sixteen game colours' default look into the palette.
void init_colour_table();

// The path of a player's file NAME in directory DIR (false when it does
// not fit). The name is the game's Shift-JIS, as typed or made from the
// character's name, and stands on disk in the file system's own encoding,
// as savefile names do; a file kept under the raw Shift-JIS name (as
// earlier versions wrote it) stays in use while none of the converted name
// is there, so its settings are neither lost nor split over two files.
bool pref_file_path(char* buf, std::size_t size, const char* dir, const char* name);

// Processes the named file from the pref directory and then, unless that
// failed, from the user directory. Returns the last result.
int load_pref_file(const char* name);
// Processes one file: -1 when it cannot be opened, 0 when all went well,
// otherwise the error code of the failing line.
int run_pref_file(const char* path);
// One command line; 0 or 1 (error).
int run_pref_line(char* line);
// Evaluates a condition expression in place; returns the result text.
const char* evaluate_condition(char** text, char* end_char);

// Copies every edit-file glyph of terrain, traps, object kinds and monster
// races back, lists every tval in white, then reads "graf.prf" with tiles on
// or "font.prf" otherwise.
void restore_default_visuals();

// The command that runs one preference line typed by the player.
void do_cmd_pref();

// The action typed by the last "A:" line (raw bytes), used by "P:" and "C:"
// lines and by the macro menu.
extern char pref_action_buffer[1024];

// Dumps appended to a file of the user directory, each after a blank line
// pair so that dumps accumulate and read back as preference lines: 0, or -1
// when the file cannot be written.
int dump_macros(const char* name);
int dump_keymaps(const char* name); // the keymaps of the key set in use
int dump_monster_visuals(const char* name);
int dump_object_visuals(const char* name);
int dump_terrain_visuals(const char* name);
int dump_colours(const char* name);

// The menus of macros and keymaps ("@"), visuals ("%") and colours ("&").
void do_cmd_macro_menu();
void do_cmd_visual_menu();
void do_cmd_colour_menu();
void register_pref_commands();
