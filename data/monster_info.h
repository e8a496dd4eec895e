// The monster edit files: monster races, uniques and monster egos, with the
// globals the rest of the game reads.
#pragma once

#include <cstdint>
#include <type_traits>

#include "data/info.h"

// Blows a monster has at most.
inline constexpr int monster_blow_count = 4;

// One blow (B: line): method and effect indices (data/flag_names.h) and dice.
struct monster_blow {
    std::uint8_t method;  // 0 = no blow (the slot is free)
    std::uint8_t effect;
    std::uint8_t dice;
    std::uint8_t sides;
};

// One monster race (file monster; index = r_idx; race 0 holds the player's glyph).
struct monster_entry {
    std::uint32_t name;
    std::uint32_t display_name;
    std::uint32_t description;      // D: text offset
    std::int32_t exp;               // W: third
    std::uint32_t flags[4];         // F: monster flags, words 1-4
    std::uint32_t spells[3];        // S: spell flags, words 1-3
    std::int16_t hp;                // I: second
    std::int16_t ac;                // I: fourth
    std::int16_t sleep;             // I: fifth
    std::uint8_t vision;            // I: third
    std::uint8_t speed;             // I: first (110 = normal)
    std::uint8_t spell_freq;        // S: 1_IN_n gives 100 / n; 0 = no spells
    std::uint8_t level;             // W: first
    std::uint8_t rarity;            // W: second (1 in rarity)
    std::uint8_t default_attr;      // G:
    std::uint8_t default_char;
    std::uint8_t display_attr;      // start-up copy and preference files
    std::uint8_t display_char;
    monster_blow blows[monster_blow_count];
    // Per game.
    std::uint8_t uniques_left;      // uniques of this race neither dead nor on the level
    std::uint8_t live_count;        // monsters of this race on the level
    std::uint8_t spare[3];
};

// One unique monster (file unique; index = u_idx); its numbers replace its
// race's when it is placed.
struct unique_entry {
    std::uint32_t name;
    std::uint32_t display_name;
    std::uint32_t description;
    std::int32_t exp;
    std::uint32_t flags[4];
    std::uint32_t spells[3];
    std::int16_t race;              // R: first (r_idx, 1 or more)
    std::int16_t hp;
    std::int16_t ac;
    std::int16_t sleep;
    std::int16_t live_depth;        // per game: depth of the level it is on, -1 none
    std::uint8_t vision;
    std::uint8_t speed;
    std::uint8_t spell_freq;
    std::uint8_t level;
    std::uint8_t rarity;
    std::uint8_t attr;              // R: second, a colour letter
    monster_blow blows[monster_blow_count];
    std::uint8_t unique_dead;       // per game
    std::uint8_t spare[3];
};

// One monster ego (file ego_mon; index = ego_idx).
struct ego_mon_entry {
    std::uint32_t name;             // a name starting with '<' is a pattern merged with the race name
    std::uint32_t display_name;
    std::uint32_t required_flags;   // Y: word-4 flags; a race must share one
    std::uint32_t forbidden_flags;  // X: word-4 flags; a race must share none
    std::int16_t speed_adjust;      // I: first
    std::int16_t hp_percent;        // I: second
    std::uint8_t level;             // W: first
    std::uint8_t rarity;            // W: second (0 = never chosen)
    std::uint8_t exp_percent;       // W: third
    std::uint8_t spare;
};

static_assert(std::is_trivially_copyable_v<monster_entry> &&
              std::has_unique_object_representations_v<monster_entry>);
static_assert(std::is_trivially_copyable_v<unique_entry> &&
              std::has_unique_object_representations_v<unique_entry>);
static_assert(std::is_trivially_copyable_v<ego_mon_entry> &&
              std::has_unique_object_representations_v<ego_mon_entry>);

extern info_header monster_head, unique_head, ego_mon_head;
extern monster_entry* monster_info;
extern char* monster_name_pool;
extern char* monster_text_pool;
extern unique_entry* unique_info;
extern char* unique_name_pool;
extern char* unique_text_pool;
extern ego_mon_entry* ego_mon_info;
extern char* ego_mon_name_pool;

// The line parsers, the unique's end-of-record check and the cache record
// checks (the edit file table in data/init.h names them).
int parse_monster_line(char* line, info_header* head);
int parse_unique_line(char* line, info_header* head);
int parse_ego_mon_line(char* line, info_header* head);
int finish_unique(info_header* head);
bool check_monster(const void* record, const info_header* head);
bool check_unique(const void* record, const info_header* head);
bool check_ego_mon(const void* record, const info_header* head);

// Sets each race's uniques_left to the number of unique records naming it
// (start-up, once every file is loaded).
void count_uniques_per_race();
