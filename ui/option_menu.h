// The options menu and its sub-screens: option pages, birth and cheat
// options, the window-flag editor, the base delay, the low-hit-point
// warning, and the option dump.
#pragma once

#include <cstdio>

// The options menu (the "=" command).
void options_menu();
// The birth-option menu; at_birth when entered from character creation.
void birth_options_menu(bool at_birth);
// Edits one page. mode 0 ordinary, 1 cheat, 2 birth during play, 3 birth at
// character creation; any other mode returns at once.
void option_page_edit(int page, const char* title, int mode);
void window_flags_edit();
void base_delay_edit();
void hp_warning_edit();
// Appends the option dump to an open preference file.
void options_append(std::FILE* file);
// Asks for a file name and appends the option dump to it in the user
// directory; false when the file cannot be written.
bool options_append_to_file(const char* name);


// Tells whether the birth options in force conflict (more than one way of
// rolling statistics); creation shows the conflict screen then.
bool birth_options_conflict();
