// The directory table of the data tree: the library root and the nine
// directories under it that the game reads and writes.
#pragma once

#include <array>
#include <cstddef>

// Index of each directory in the table, in the order start-up builds them.
enum dir_index : int {
    DIR_ROOT = 0,
    DIR_APEX,   // the score file
    DIR_DATA,   // compiled raw caches ("data/jp")
    DIR_EDIT,   // edit files ("edit/jp")
    DIR_FILE,   // text screens such as news.txt ("file/jp")
    DIR_HELP,   // help files ("help/jp")
    DIR_SAVE,   // savefiles
    DIR_PREF,   // preference files
    DIR_USER,   // user files and dumps
    DIR_XTRA,   // sounds and the help program's file
    DIR_COUNT
};

// The platform's path separator ('/' here, '\\' on Windows).
#ifdef _WIN32
inline constexpr char path_separator = '\\';
#else
inline constexpr char path_separator = '/';
#endif

// Owned copies of the ten directory paths; empty until init_directories runs.
extern std::array<char*, DIR_COUNT> dir_table;

// Builds the table from the library root (with or without a trailing
// separator), freeing any previous table.
void init_directories(const char* root);

// The path of one directory ("" before init_directories).
const char* dir_path(dir_index which);

// Checks that every directory of the table exists; returns the index of the
// first missing one, or -1 when all are present.
int find_missing_directory();

// Frees the table at shutdown.
void free_directories();
