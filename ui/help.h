// The help viewer.
#pragma once

#include <string>
#include <vector>

// Shows a text file from the help directory (or, with a title, the name as
// a path). "name#tag" starts at the tag's line. Returns false when the
// player left with escape, true otherwise (also when the file fails to open).
bool show_text_file(const char* name, const char* title, int start);

// Shows lines made in memory under a title, with the screen saved around
// them (lists the game writes for the player, never through a file).
void show_text_lines(const std::vector<std::string>& lines, const char* title);

// Shows a help file with the screen saved around it.
void show_help(const char* name);

// The help command ("?"): the help index.
void do_cmd_help();
