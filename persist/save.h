// Saving and loading the game in play: the savefile writer and reader, and
// the progress notes shown while a savefile is read.
#pragma once

#include <cstdint>

// The version this program writes into the savefile header.
inline constexpr std::uint8_t save_version_major = 0;
inline constexpr std::uint8_t save_version_minor = 5;
inline constexpr std::uint8_t save_version_patch = 2;

// Counters kept only in the savefile: saves made, and dead characters whose
// files were loaded again.
extern std::uint16_t save_count;
extern std::uint16_t revival_count;

// Writes savefile_path through "<path>.new", then swaps it in ("<path>.old"
// holds the previous file for a moment) and sets just_saved (ui/input.h).
// False when anything failed; the previous savefile is then untouched.
bool save_character();

// Reads savefile_path. True with *loaded set when a living character was
// restored (level_ready tells whether its level came back too); true with
// *loaded false for a missing file, no path or a dead character's file
// (which becomes the template for the next character). False for a file
// that exists but cannot be used; the reason has been shown.
bool load_character(bool* loaded);

// The names the rest of the game calls.
inline bool load_game(bool* loaded) { return load_character(loaded); }
inline bool save_game() { return save_character(); }

// Sets savefile_path to the save directory joined with the base name.
void make_savefile_path(const char* base_name);

// A progress line on the main terminal: rows 2-23, one row further per note.
void load_note(const char* text);
