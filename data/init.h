// The nineteen edit files in the order start-up loads them, with each step's
// status line and failure text, and helpers that load them all.
#pragma once

#include <array>
#include <cstddef>

#include "data/info.h"

// One loading step of start-up.
struct edit_file_step {
    const char* stem;     // file stem: "%s.txt" in the edit directory
    const char* status;   // the status line shown while the step runs
    const char* failure;  // the fatal text when the step fails
    info_header* head;
    void (*prepare)();    // sizes the header from the limits
    void (*bind)();       // copies the loaded arrays into the file's globals
};

inline constexpr std::size_t edit_file_count = 19;

// The steps in load order (limits first; p_hist before p_race and p_class).
extern const std::array<edit_file_step, edit_file_count> edit_file_steps;

// Runs one step: prepares the header, loads the file (cache or text) and sets
// its globals. Every failure ends the program through fatal_exit (after the
// error report for a faulty file). Returns 0.
int run_edit_file_step(const edit_file_step& step);

// The same without quitting: returns 0, or the load's error with its quit
// message in quit_text (a parse error has been reported through the message
// hooks first). On failure the file's globals are left empty.
int try_edit_file_step(const edit_file_step& step, cache_mode mode, char* quit_text,
                       std::size_t quit_size);

// Loads all nineteen files in order after init_directories(libdir), without
// quitting: every file is tried even when an earlier one fails (except that
// nothing is tried after a failing limits file). Then sets each race's
// uniques_left. Returns the number of files that failed (0 = all loaded).
int load_all_edit_files(cache_mode mode = CACHE_USE);

// Frees every loaded array and empties the globals (tests, tools, shutdown).
void free_all_edit_files();
