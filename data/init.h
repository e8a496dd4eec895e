// The nineteen edit files in one table, in the order start-up loads them:
// each file's name, status line and failure text, its header, the size and
// number of its records, its parser and checks, and the globals its arrays
// go to; and the helpers that load them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "data/info.h"
#include "data/limits.h"

// The files by their place in the table (the load order: limits first,
// p_hist before p_race and p_class).
enum edit_file_id : int {
    EDIT_LIMITS,
    EDIT_TERRAIN,
    EDIT_ROOMS,
    EDIT_OBJECT,
    EDIT_ARTIFACT,
    EDIT_EGO_ITEM,
    EDIT_W_PREFIX,
    EDIT_A_PREFIX,
    EDIT_TRAP,
    EDIT_MONSTER,
    EDIT_UNIQUE,
    EDIT_EGO_MON,
    EDIT_VAULT,
    EDIT_P_HIST,
    EDIT_P_RACE,
    EDIT_P_CLASS,
    EDIT_SHOP_OWN,
    EDIT_COST_ADJ,
    EDIT_QUEST,
    EDIT_FILE_COUNT
};
inline constexpr std::size_t edit_file_count = EDIT_FILE_COUNT;
static_assert(edit_file_count == 19);

// How a file's record count follows from the limits (0 while no limits are
// loaded, except for the limits file itself).
enum record_count_rule : std::uint8_t {
    COUNT_ONE,          // one record (the limits file)
    COUNT_FIELD,        // the limits field
    COUNT_PER_STORE,    // the field for each of the stores_count stores
    COUNT_SQUARED,      // the field times itself (a price for each pair of races)
};

// One file of the table.
struct edit_file_step {
    const char* stem;     // file stem: "%s.txt" in the edit directory
    const char* status;   // the status line shown while the step runs
    const char* failure;  // the fatal text when the step fails
    info_header* head;
    std::uint16_t record_size;
    record_count_rule count_rule;
    std::uint16_t limits_entry::*count_field;  // nullptr with COUNT_ONE
    parse_line_fn parse;
    parse_end_fn finish;        // may be nullptr
    check_record_fn check;      // may be nullptr
    // Where the loaded arrays go: the file's typed array pointer (written
    // through set_records) and its name and text pools (nullptr: not kept).
    void* records;
    void (*set_records)(void* global, void* array);
    char** name_pool;
    char** text_pool;
};

extern const std::array<edit_file_step, edit_file_count> edit_file_steps;
inline const edit_file_step& edit_file(edit_file_id id) { return edit_file_steps[static_cast<std::size_t>(id)]; }

// The number of records the file holds under the loaded limits.
std::uint16_t edit_record_count(const edit_file_step& step);
// Sizes the file's header from the limits (freeing what it held) and
// empties its globals.
void prepare_edit_file(const edit_file_step& step);
// Points the file's globals at what its header holds (nothing after a
// failed load or a free).
void bind_edit_file(const edit_file_step& step);

// Runs one step: prepares the header, loads the file (cache or text) and sets
// its globals. Every failure ends the program through fatal_exit (after the
// error report for a faulty file). Returns 0.
int run_edit_file_step(const edit_file_step& step);

// The same without quitting: returns 0, or the load's error with its quit
// message in quit_text (a parse error has been reported through the info
// message hooks of data/info.h first). On failure the file's globals are left empty.
int try_edit_file_step(const edit_file_step& step, cache_mode mode, char* quit_text,
                       std::size_t quit_size);

// Loads all nineteen files in order after init_directories(libdir), without
// quitting: every file is tried even when an earlier one fails (except that
// nothing is tried after a failing limits file). Then sets each race's
// uniques_left. Returns the number of files that failed (0 = all loaded).
int load_all_edit_files(cache_mode mode = CACHE_USE);

// Puts every file loaded through the steps above back as it was loaded (what
// play changed in its records is undone; the arrays stay where they are) and
// points each file's globals at its header's arrays again. Files compiled
// another way are left as they are.
void restore_loaded_edit_files();

// Frees every loaded array and empties the globals (tests, tools, shutdown).
void free_all_edit_files();
