// The player and town edit files: races, classes, history charts, store
// owners, price adjustments and the fixed quests, with their globals.
#pragma once

#include <cstdint>
#include <type_traits>

#include "data/info.h"

inline constexpr int stat_count = 6;         // strength ... charisma
inline constexpr int skill_count = 11;       // disarming ... alchemy
inline constexpr int player_resist_count = 17;
inline constexpr int class_title_count = 10;
inline constexpr int book_count = 25;
inline constexpr int start_item_count = 3;
inline constexpr int recommendable_classes = 16;  // bits of the recommended-class mask

// Form groups of a race (U: line).
enum race_form : std::uint8_t {
    FORM_NONE = 0,
    FORM_ANGEL = 1,
    FORM_DEMON = 2,
};

// One player race (file p_race; index = race number).
struct p_race_entry {
    std::uint32_t name;
    std::uint32_t display_name;
    std::uint32_t flags[3];                 // F: object flags, words 1-3
    std::int16_t stat_adj[stat_count];      // S:
    std::int16_t skills[skill_count];       // R:
    std::int16_t hist_chart;                // I: first, the first history chart
    std::uint16_t recommended_classes;      // C: bit n = class n
    std::uint8_t hit_die;                   // X: first
    std::uint8_t exp_factor;                // X: second, percent
    std::uint8_t base_age;                  // I: third
    std::uint8_t age_range;                 // I: fourth
    std::uint8_t male_height, male_height_spread;      // H: first, second
    std::uint8_t male_weight, male_weight_spread;      // W: first, second
    std::uint8_t female_height, female_height_spread;  // H: third, fourth
    std::uint8_t female_weight, female_weight_spread;  // W: third, fourth
    std::uint8_t infravision;               // X: third, tens of feet
    std::uint8_t form_group;                // U: race_form
    std::uint8_t start_prefix;              // I: second, a weapon prefix index (0 none)
    std::uint8_t resists[player_resist_count];  // O:
    std::uint8_t spare[2];
};

// One starting item of a class (E: line).
struct start_item {
    std::uint8_t tval;
    std::uint8_t sval;
    std::uint8_t min;  // 0-99
    std::uint8_t max;  // 0-99, at least min
};

// One player class (file p_class; index = class number).
struct p_class_entry {
    std::uint32_t name;
    std::uint32_t display_name;
    std::uint32_t titles[class_title_count];   // T: text offsets, one per level band
    std::uint32_t flags;                       // F: class flags
    std::int16_t stat_adj[stat_count];         // S:
    std::int16_t skills[skill_count];          // C:
    std::int16_t skill_gain[skill_count];      // X: per 10 levels
    std::int16_t hit_die;                      // I: first
    std::int16_t exp_factor;                   // I: second, percent
    std::int16_t spell_stat1;                  // I: third, stat 0-5
    std::int16_t spell_stat2;                  // I: fourth, stat 0-5
    std::int16_t armour_limit;                 // I: fifth (0 = none)
    std::int16_t book_factor[book_count];      // B: second
    std::uint8_t resists[player_resist_count]; // O:
    std::uint8_t books[book_count];            // B: 1 = the class may use book n
    start_item items[start_item_count];        // E: lines in order
    std::uint8_t spare[2];
};

// One history line (file p_hist; numbered in file order).
struct p_hist_entry {
    std::uint32_t text;        // D: text offset
    std::uint8_t roll;         // N: third (taken when 1-100 is at most this)
    std::uint8_t chart;        // N: first
    std::uint8_t next_chart;   // N: second (0 ends the history)
    std::uint8_t social_bonus; // N: fourth (50 = no change)
};

// One store owner (file shop_own; owner o of store s is s * owners_per_store + o).
struct shop_own_entry {
    std::uint32_t name;
    std::uint32_t display_name;
    std::int16_t purse;       // I: second (the most paid for one item is 10 times this)
    std::uint8_t owner_race;  // I: first, a race number
    std::uint8_t greed;       // I: third
};

// One price adjustment (file cost_adj; owner race r, customer race c is r * races + c).
struct cost_adj_entry {
    std::uint8_t adjust;  // percentage base for prices
};

// Quest kinds.
enum quest_kind_code : std::uint8_t {
    QUEST_FREE = 0,
    QUEST_FIXED_RACE = 1,    // kill to_kill of race target
    QUEST_FIXED_UNIQUE = 2,  // kill unique target
    QUEST_GUILD_RACE = 3,
    QUEST_GUILD_UNIQUE = 4,
    QUEST_GUILD_ITEM = 5,
};

// One quest (file quest fills the fixed quests; the rest of the list is free).
struct quest_entry {
    std::uint32_t name;
    std::uint32_t display_name;
    std::int16_t target;        // r_idx (kinds 1, 3) or u_idx (kinds 2, 4)
    std::int16_t killed;        // per game
    std::int16_t to_kill;       // W: fourth
    std::uint8_t quest_kind;    // quest_kind_code
    std::uint8_t reward_kind;   // per game
    std::uint8_t active_level;  // W: first; 0 once the quest is over
    std::uint8_t base_level;    // W: first
    std::uint8_t entered;       // per game
    std::uint8_t spare;
};

static_assert(std::is_trivially_copyable_v<p_race_entry> &&
              std::has_unique_object_representations_v<p_race_entry>);
static_assert(std::is_trivially_copyable_v<p_class_entry> &&
              std::has_unique_object_representations_v<p_class_entry>);
static_assert(std::is_trivially_copyable_v<p_hist_entry> &&
              std::has_unique_object_representations_v<p_hist_entry>);
static_assert(std::is_trivially_copyable_v<shop_own_entry> &&
              std::has_unique_object_representations_v<shop_own_entry>);
static_assert(std::is_trivially_copyable_v<cost_adj_entry> &&
              std::has_unique_object_representations_v<cost_adj_entry>);
static_assert(std::is_trivially_copyable_v<quest_entry> &&
              std::has_unique_object_representations_v<quest_entry>);

extern info_header p_race_head, p_class_head, p_hist_head, shop_own_head, cost_adj_head,
    quest_head;
extern p_race_entry* p_race_info;
extern char* p_race_name_pool;
extern p_class_entry* p_class_info;
extern char* p_class_name_pool;
extern char* p_class_text_pool;
extern p_hist_entry* p_hist_info;
extern char* p_hist_text_pool;
extern shop_own_entry* shop_own_info;
extern char* shop_own_name_pool;
extern cost_adj_entry* cost_adj_info;
extern quest_entry* quest_info;
extern char* quest_name_pool;

// The line parsers and the cache record checks (the edit file table in
// data/init.h names them; cost_adj has no check).
int parse_p_race_line(char* line, info_header* head);
int parse_p_class_line(char* line, info_header* head);
int parse_p_hist_line(char* line, info_header* head);
int parse_shop_own_line(char* line, info_header* head);
int parse_cost_adj_line(char* line, info_header* head);
int parse_quest_line(char* line, info_header* head);
bool check_p_race(const void* record, const info_header* head);
bool check_p_class(const void* record, const info_header* head);
bool check_p_hist(const void* record, const info_header* head);
bool check_shop_own(const void* record, const info_header* head);
bool check_quest(const void* record, const info_header* head);
