// Program start-up: the data tree check, the news screen, the score file,
// loading the game data with a status line per step, and the start-up
// preference file.
#pragma once

// Builds the directory table from the library root and checks the tree:
// a missing directory, news.txt or the sound directory is fatal.
void init_file_paths(const char* lib_root);

// Loads every piece of game data, announcing each step on the bottom line.
// Sets init_done at the end. The same as show_first_screen followed by
// load_game_data, which a front end calls apart to do its own deferred
// set-up in between.
void init_game_data();

// The options at their defaults and the news screen drawn.
void show_first_screen();

// The rest of init_game_data after the first screen: the score file, the
// message log, the edit files, the lists and tables, every part's commands
// and pref.prf.
void load_game_data();

// Every part's commands entered in the dispatch table (town, world, player,
// magic, dumps, preference files, objects, item use, knowledge).
void register_all_commands();

// Shows a start-up status line (row 23, column 20, white) and refreshes.
void show_status_line(const char* text);

// The hint shown while waiting for a new game or a savefile.
void show_start_hint();
