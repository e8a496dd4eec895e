// Finding the data tree: beside the program (portable), or the installed,
// read-only tree under the prefix with each player's files in their own
// directories.
#pragma once

#include <string>

// The directory holding the running program ("." when it cannot be found).
std::string program_directory(const char* argv0);

// The data tree to use when the command line names none. "lib" beside the
// program keeps the portable layout; otherwise "../share/duskdelve" from the
// program's directory is an installed tree, and the per-user directories are
// set from the XDG variables and HOME (core/paths.h). With neither, the
// portable path is returned so start-up can say what is missing.
std::string choose_data_tree(const char* argv0);
