// The character dump file, the text and HTML screen dumps with their "("
// and ")" commands, and the emergency save on a fatal error during play.
#pragma once

#include <cstdio>

// Writes the character dump into a file of the user directory; asks before
// overwriting an existing file. 0 on success, -1 otherwise.
int write_character_dump(const char* file_name);
// Tells the player where the dump of that name was written (a message with
// its whole path).
void report_dump_place(const char* file_name);

// The main terminal as text (characters, then colour letters), and as an
// HTML page with the map drawn from its text glyphs. 0 on success, -1 when
// the file cannot be written.
int text_screen_dump(const char* file_name);
int html_screen_dump(const char* file_name);

// The "(" and ")" commands: ask for a file name, write the dump.
void do_cmd_text_screen_dump();
void do_cmd_html_screen_dump();

// After a death: "画面を保存しますか？", and the HTML dump when the answer is yes.
void offer_death_screen_dump();

// Enters the "(" and ")" commands.
void register_dump_commands();

// Set while the emergency save writes the game (the savefile keeps it).
extern bool panic_save;

// Saves the game during a fatal error and ends the program, saying whether
// the save succeeded ("緊急事態" when there is nothing to save).
[[noreturn]] void emergency_save();
