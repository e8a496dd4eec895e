// The key reader (macros, special marker keys, polling), keymaps, the
// command reader and its prefixes, the command repeat buffer, disturb, and
// the text form of keys used in preference files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int ESCAPE = 27;
// Marks the end of a macro's expansion in the key stream; never returned.
inline constexpr int KEY_MACRO_END = 30;
// Starts a special-key sequence; swallowed up to the next byte <= 32.
inline constexpr int KEY_SPECIAL = 31;
inline constexpr int KEY_IGNORED = 29;

// Key reader state. The request flags are one-shot: cleared after each read.
extern const char* pending_keys; // keys of a keymap action still to return
extern bool flush_requested;
extern bool read_raw; // next read bypasses macro expansion
extern bool read_poll; // next read returns 0 at once when nothing waits
extern bool awaiting_command; // next read starts a command
extern bool in_macro;
extern bool in_special;
// True while the game waits for the key of a new command (not inside a
// prompt): the front ends allow saving and switching settings only then.
extern bool waiting_for_command;

// Set when the game was just saved; read_key clears it when it waits.
extern bool just_saved;

// Set by a front end when its input is gone for good (hang-up, end of
// input): every read then returns escape so prompts unwind, and the game
// leaves at the next safe point.
extern bool input_closed;

// One key byte; 0 only when polling found nothing. A two-byte character is
// one key: the read returns its first byte, and the second byte goes only to
// a raw read that comes next (a text prompt's); any other read drops it.
int read_key();
void flush_input();

// Macros: at most 255; a 256th distinct trigger is fatal.
inline constexpr int MACRO_MAX = 256;
struct macro_entry {
    char* trigger; // owned
    char* action; // owned
};
extern std::array<macro_entry, MACRO_MAX> macros;
extern int macro_count;
void add_macro(const char* trigger, const char* action);
int macro_lookup_exact(const char* text);
int macro_lookup_prefix(const char* text);
int macro_lookup_longer(const char* text);
int macro_lookup_complete(const char* text);
void free_macros();

// Keymaps: mode 0 the standard key set, mode 1 the roguelike one.
inline constexpr int KEYMAP_MODES = 2;
extern std::array<std::array<char*, 256>, KEYMAP_MODES> keymaps;
void set_keymap(int mode, int key, const char* action); // nullptr clears
void free_keymaps();
// The key set the options select (1 with rogue_like_commands).
int keymap_mode();

// Converts the text form of keys ("\e", "^X", "\xNN" ...) into bytes; the
// result is always terminated and cut to fit size.
void escape_to_bytes(char* buf, std::size_t size, const char* text);
// Converts bytes into the text form; stops when fewer than 5 bytes of room
// are left.
void bytes_to_escape(char* buf, std::size_t size, const char* bytes);

// Reads a command into player.command_char (shopping maps "p" to "g", "s" to "d").
void read_command(bool shopping);

// The command repeat buffer.
inline constexpr int REPLAY_MAX = 20;
bool replay_store(int value);
bool replay_fetch(int* value);
void replay_drop_last();
void replay_reset();
// Applies the repeat rules to the command just read: returns false when the
// command is to be ignored (escape, space, return, line feed).
bool replay_prepare_command();

// Stops resting, running and repetition; full also ends searching.
void disturb(bool full);
