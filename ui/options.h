// The option table (every option's name, description, default and where it
// is stored), the option pages and window names, and the player_settings
// record that holds the option bytes of the character in play.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Rows of the option table. 0-62 ordinary, 63-81 birth, 82-90 cheat,
// 91-92 squelch options.
enum class opt : std::uint8_t {
    rogue_like_commands = 0,
    quick_messages = 1,
    floor_query_flag = 2,
    carry_query_flag = 3,
    carry_heavy_query = 4,
    use_old_target = 5,
    always_pickup = 6,
    always_repeat = 7,
    depth_in_feet = 8,
    stack_force_notes = 9,
    stack_force_costs = 10,
    show_labels = 11,
    show_weights = 12,
    ring_bell = 13,
    show_flavors = 14,
    run_ignore_stairs = 15,
    run_ignore_doors = 16,
    run_cut_corners = 17,
    disturb_move = 18,
    disturb_near = 19,
    disturb_panel = 20,
    disturb_state = 21,
    disturb_minor = 22,
    verify_destroy = 23,
    use_command = 24,
    expand_look = 25,
    expand_list = 26,
    view_perma_grids = 27,
    view_torch_grids = 28,
    dungeon_align = 29,
    view_reduce_lite = 30,
    hidden_player = 31,
    avoid_abort = 32,
    avoid_other = 33,
    flush_failure = 34,
    flush_disturb = 35,
    fresh_before = 36,
    fresh_after = 37,
    compress_savefile = 38,
    hilite_player = 39,
    view_yellow_lite = 40,
    view_bright_lite = 41,
    view_granite_lite = 42,
    view_special_lite = 43,
    easy_direction = 44,
    easy_alter = 45,
    easy_floor = 46,
    show_piles = 47,
    center_player = 48,
    run_avoid_center = 49,
    scroll_target = 50,
    auto_more = 51,
    view_monster_lite = 52,
    verify_leave_quest = 53,
    always_show_lists = 54,
    display_room_desc = 55,
    display_insc_msg = 56,
    display_recharge_msg = 57,
    inscribe_unique = 58,
    spellbook_menu = 59,
    show_trap_piles = 60,
    view_player_color = 61,
    allow_prefix_colors = 62,
    birth_point_based = 63,
    birth_auto_roller = 64,
    birth_preserve = 65,
    birth_ironman = 66,
    birth_no_stores = 67,
    birth_no_artifacts = 68,
    birth_autoscum = 69,
    birth_no_feelings = 70,
    birth_start_kit = 71,
    birth_smart_packs = 72,
    birth_smart_cheat = 73,
    birth_flow_by_sound = 74,
    birth_flow_by_smell = 75,
    birth_random_hp = 76,
    birth_force_small_lev = 77,
    birth_easy_mode = 78,
    birth_nightmare_mode = 79,
    birth_retain_squelch = 80,
    birth_weighted_roller = 81,
    cheat_peek = 82,
    cheat_hear = 83,
    cheat_room = 84,
    cheat_know = 85,
    cheat_live = 86,
    cheat_no_save = 87,
    cheat_debug = 88,
    cheat_wizard = 89,
    cheat_no_respawn = 90,
    squelch_junk = 91,
    auto_squelch = 92,
};

inline constexpr int option_count = 93;
inline constexpr int normal_option_count = 63;
inline constexpr int birth_option_count = 19;
inline constexpr int cheat_option_count = 9;
inline constexpr int squelch_option_count = 2;
inline constexpr int first_birth_option = 63;
inline constexpr int first_cheat_option = 82;
inline constexpr int first_squelch_option = 91;
static_assert(first_birth_option == normal_option_count);
static_assert(first_cheat_option == first_birth_option + birth_option_count);
static_assert(first_squelch_option == first_cheat_option + cheat_option_count);
static_assert(option_count == first_squelch_option + squelch_option_count);
static_assert(static_cast<int>(opt::auto_squelch) == option_count - 1);

// The four blocks of options, each stored in its own part of player_settings.
enum option_group : std::uint8_t {
    OPTION_NORMAL = 0,   // preference group "O"
    OPTION_BIRTH = 1,    // preference group "B"
    OPTION_CHEAT = 2,    // not settable from preference files
    OPTION_SQUELCH = 3,  // preference group "S"
};

// One row of the option table.
struct option_entry {
    const char* name;            // ASCII, used in preference files and help anchors
    const char* description;     // Japanese one-line menu text
    std::uint32_t default_value; // 0 or 1
};

// The 93 rows in table order, then an empty row (nullptr name).
extern const std::array<option_entry, option_count + 1> option_table;

constexpr int option_row(opt id) { return static_cast<int>(id); }

// The block a row belongs to and its number inside the block
// (n for ordinary, k for birth, c for cheat, s for squelch options).
constexpr option_group option_group_of(int row)
{
    return row < first_birth_option ? OPTION_NORMAL
         : row < first_cheat_option ? OPTION_BIRTH
         : row < first_squelch_option ? OPTION_CHEAT
                                      : OPTION_SQUELCH;
}
constexpr int option_group_index(int row)
{
    switch (option_group_of(row)) {
    case OPTION_NORMAL: return row;
    case OPTION_BIRTH: return row - first_birth_option;
    case OPTION_CHEAT: return row - first_cheat_option;
    default: return row - first_squelch_option;
    }
}

// Where a row is packed in the savefile's option block: the 16-bit word
// (counted inside its block: 0-3 for ordinary options, 0-1 for each birth
// copy, 0 for cheat and squelch options) and the bit inside that word.
constexpr int option_save_word(int row) { return option_group_index(row) / 16; }
constexpr int option_save_bit(int row) { return option_group_index(row) % 16; }

// The row of an option name (exact, case-sensitive), or -1.
int option_find(const char* name);

// The row of a name within one group (as preference lines address them), or -1.
int option_find_in_group(option_group group, const char* name);

// --- Option pages ----------------------------------------------------------
inline constexpr int option_page_count = 9;
inline constexpr int option_page_slots = 16;
inline constexpr std::uint8_t option_page_empty = 255;

// Pages 0-4 hold option rows; page 5 cheat numbers (row - 82); pages 6-8
// birth numbers (row - 63); 255 marks the empty slots after the last entry.
extern const std::array<std::array<std::uint8_t, option_page_slots>, option_page_count> option_page;

// The menu title of each page.
extern const std::array<const char*, option_page_count> option_page_title;

// The option table row shown in a page slot, or -1 for an empty slot.
int option_page_row(int page, int slot);

// --- Windows --------------------------------------------------------------
inline constexpr int window_count = 8;         // the main window and seven sub-windows
inline constexpr int window_flag_bits = 16;
inline constexpr int window_content_count = 11; // bits 11-15 have no content

// The name of each window-flag bit; nullptr for the unused bits 11-15.
extern const std::array<const char*, window_flag_bits> window_flag_name;

// What the window-flag screen shows for an unused bit.
inline constexpr const char* window_flag_unused = "(未使用)";

// Window names: "Duskdelve" for window 0, "Term-1" .. "Term-7".
extern const std::array<const char*, window_count> window_name;

// --- The character's settings -------------------------------------------
// One record for the character in play, laid out byte for byte as below.
struct player_settings {
    char full_name[32];                     // bytes 0-31, NUL-terminated
    char base_name[32];                     // bytes 32-63, file-name stem for "%s.prf" and dumps
    std::uint8_t normal[normal_option_count];         // 64-126: option row n
    std::uint8_t birth_next[birth_option_count];      // 127-145: row 63+k, for the next character
    std::uint8_t birth_in_force[birth_option_count];  // 146-164: row 63+k, for the character in play
    std::uint8_t cheat[cheat_option_count];           // 165-173: row 82+c
    std::uint8_t cheat_marks[cheat_option_count];     // 174-182: set once cheat c was left on
    std::uint8_t squelch[squelch_option_count];       // 183-184: row 91+s
    std::uint8_t reserved;                            // 185: padding, always 0
    std::uint16_t window_flags[window_count];         // 186-201: bit f selects content f
    std::uint8_t hp_warning;                // 202: low-hit-point warning, 0-9 tenths of max hp
    std::uint8_t delay_factor;              // 203: base delay, 0-9 (d*d milliseconds per step)
};
static_assert(sizeof(player_settings) == 204);
static_assert(offsetof(player_settings, normal) == 64);
static_assert(offsetof(player_settings, birth_next) == 127);
static_assert(offsetof(player_settings, birth_in_force) == 146);
static_assert(offsetof(player_settings, cheat) == 165);
static_assert(offsetof(player_settings, cheat_marks) == 174);
static_assert(offsetof(player_settings, squelch) == 183);
static_assert(offsetof(player_settings, window_flags) == 186);
static_assert(offsetof(player_settings, hp_warning) == 202);
static_assert(offsetof(player_settings, delay_factor) == 203);

// The settings of the character in play.
extern player_settings settings;

// Start-up values: ordinary, both birth copies and squelch options take
// their defaults; cheat options, cheat marks, window flags, warning level,
// delay factor and names are 0.
void options_reset(player_settings& s = settings);

// The value the game tests for an option: the in-force copy for birth
// options, the option's own byte otherwise. Inline for the global
// settings: the option is nearly always a constant, so the test comes down
// to one byte.
bool option_on(const player_settings& s, int row);
inline bool option_on(opt id)
{
    const int row = option_row(id);
    if (row < 0 || row >= option_count) return false;
    const int k = option_group_index(row);
    switch (option_group_of(row)) {
    case OPTION_NORMAL: return settings.normal[k] != 0;
    case OPTION_BIRTH: return settings.birth_in_force[k] != 0;
    case OPTION_CHEAT: return settings.cheat[k] != 0;
    case OPTION_SQUELCH: return settings.squelch[k] != 0;
    }
    return false;
}

// Sets the value option_on reads for an option of the global settings (for
// a birth option that is the copy in force; menus and preference files
// edit the next-character copy through option_set instead).
void set_option(opt id, bool on);

// The byte that menus and preference files edit for a row: the
// next-character copy for birth options, the option's own byte otherwise.
// Rows outside the table give nullptr.
std::uint8_t* option_setting(player_settings& s, int row);

// Sets the editable byte of a row (see option_setting) to 0 or 1; false for
// a row outside the table.
bool option_set(player_settings& s, int row, bool on);

// Copies the next-character birth options to the in-force copy (at each
// character-creation attempt).
void birth_options_take(player_settings& s = settings);
