// Finding the data tree beside the program.
#pragma once

#include <string>

// The directory holding the running program ("." when it cannot be found).
std::string program_directory(const char* argv0);
