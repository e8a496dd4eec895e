// The directory table: the data tree's root, the directories under it that
// the game reads, and the ones it writes. A game run from its build tree (or
// with --lib) keeps everything inside the tree; an installed game reads a
// read-only tree and keeps each player's files in per-user directories.
#pragma once

#include <array>
#include <cstddef>
#include <string>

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
    DIR_DUMP,   // character and screen dumps (the user directory inside a tree)
    DIR_CACHE,  // raw caches the game writes (the data directory inside a tree)
    DIR_COUNT
};

// The platform's path separator ('/' here, '\\' on Windows).
#ifdef _WIN32
inline constexpr char path_separator = '\\';
#else
inline constexpr char path_separator = '/';
#endif

// Owned copies of the directory paths; empty until init_directories runs.
extern std::array<char*, DIR_COUNT> dir_table;

// Where an installed game keeps each player's files: the base directories
// (already joined with the game's own name) for data (savefiles, scores,
// dumps), configuration (user preference files) and caches.
struct user_directories {
    std::string data;
    std::string config;
    std::string cache;
};

// Chooses the per-user directories from the XDG variables and the home
// directory (null or empty when unset). A relative XDG value is ignored, as
// the XDG rules say; an empty result means there is nowhere to put them.
user_directories choose_user_directories(const char* xdg_data_home, const char* xdg_config_home,
                                         const char* xdg_cache_home, const char* home);

// Installed mode: the next init_directories puts the score, save, dump,
// user and cache directories under these. A null argument returns to the
// portable layout, where everything stays inside the data tree.
void set_user_directories(const user_directories* dirs);

// True when the table was built in installed mode.
bool installed_layout();

// Builds the table from the library root (with or without a trailing
// separator), freeing any previous table.
void init_directories(const char* root);

// Makes the per-user directories that do not exist yet (private: mode 0700),
// with their parents; true when every one exists afterwards. Nothing to do in
// the portable layout.
bool make_user_directories();

// A short label of each directory for --showpaths ("lib", "apex", ...).
const char* dir_label(dir_index which);

// The path of one directory ("" before init_directories).
const char* dir_path(dir_index which);

// Checks that every directory of the table exists; returns the index of the
// first missing one, or -1 when all are present.
int find_missing_directory();

// Frees the table at shutdown.
void free_directories();
