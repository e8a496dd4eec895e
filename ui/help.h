// The help viewer.
#pragma once

// Shows a text file from the help directory (or, with a title, the name as
// a path). "name#tag" starts at the tag's line. Returns false when the
// player left with escape, true otherwise (also when the file fails to open).
bool show_text_file(const char* name, const char* title, int start);

// Shows a help file with the screen saved around it.
void show_help(const char* name);

// The help command ("?"): the help index.
void do_cmd_help();
