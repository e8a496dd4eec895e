// Saving and loading the game in play: the savefile writer and reader, and
// the progress notes shown while a savefile is read.
#pragma once

#include <cstddef>
#include <cstdint>

// The version this program writes into the savefile header.
inline constexpr std::uint8_t save_version_major = 0;
inline constexpr std::uint8_t save_version_minor = 5;
inline constexpr std::uint8_t save_version_patch = 2;
// The header's fourth byte: the revision of the record layout within the
// version. Revision 1 adds the item quest's `entered` mark; files of
// revision 0 (and older versions) load with it clear. Revision 2 adds, after
// the level's terrain, what the character has seen and stood on there (the
// walk notes that exploring and travel read); older files load with none.
inline constexpr std::uint8_t save_revision = 2;

// Counters kept only in the savefile: saves made, and dead characters whose
// files were loaded again.
extern std::uint16_t save_count;
extern std::uint16_t revival_count;

// Writes savefile_path: the whole file is built in memory and read back
// with the reader's checks, written to "<path>.new" and forced onto the
// disk, then one rename puts it in the savefile's place (and the directory
// is synced). Sets just_saved (ui/input.h). False when anything failed,
// with save_failure_reason telling why; the previous savefile is then
// untouched (or, when only the directory sync failed, already replaced by
// the complete new file). Anything under the name that is not a regular
// file is never replaced.
bool save_character();

// Why the last save failed, in the game's words; "" after a success.
const char* save_failure_reason();

// At the start of a game: when the savefile is missing but "<path>.new" or
// "<path>.old" is a complete file this version reads, it takes the
// savefile's name (with a message). True when a file was recovered.
bool recover_savefile();

// Locks the savefile in play for the rest of the game (a hidden file
// ".NAME.lock" beside it; the lock ends with the program, so a crash leaves
// none behind): 0 when locked (or no path is set), 1 when another game
// holds it, -1 when the lock cannot be made.
int lock_savefile();
void unlock_savefile();

// Reads savefile_path. True with *loaded set when a living character was
// restored (level_ready tells whether its level came back too); true with
// *loaded false for a missing file, no path or a dead character's file
// (which becomes the template for the next character). False for a file
// that exists but cannot be used; the reason has been shown.
bool load_character(bool* loaded);

// What a file under a savefile's name holds.
enum savefile_status : int {
    SAVEFILE_NONE,        // nothing there
    SAVEFILE_FOREIGN,     // something this version does not read
    SAVEFILE_DEAD,        // a dead character's savefile
    SAVEFILE_LIVING,      // a living character's savefile
};
// Looks at a savefile without touching the game; the character's full name
// goes into name for a dead or living character.
savefile_status savefile_character(const char* path, char* name, std::size_t size);

// The names the rest of the game calls.
inline bool load_game(bool* loaded) { return load_character(loaded); }
inline bool save_game() { return save_character(); }

// Sets savefile_path to the save directory joined with the base name.
void make_savefile_path(const char* base_name);
// For a game that goes on in the savefile it came from: when that file's
// name is the base name with the number a later character of the same base
// name was given (choose_new_savefile's "____2"), the numbered name becomes
// the base name again, so the character's preference, auto-destroy and dump
// files stay its own and never those of the first character.
void keep_savefile_number();

// A progress line on the main terminal: rows 2-23, one row further per note.
void load_note(const char* text);
