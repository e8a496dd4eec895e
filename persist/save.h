// Saving and loading the game in play.
#pragma once

// Loads the savefile named by savefile_path. Sets *loaded when a game was
// read; a missing file (or no path) is not an error and leaves it false.
// Returns false for a file that exists but cannot be read as a savefile.
bool load_game(bool* loaded);

// Writes the game to savefile_path; false when it could not be written.
bool save_game();

// Sets savefile_path to the save directory joined with the base name.
void make_savefile_path(const char* base_name);
