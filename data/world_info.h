// The world edit files: terrain features, room-description elements, vault
// templates and trap kinds, with the globals the rest of the game reads.
#pragma once

#include <cstdint>
#include <type_traits>

#include "data/info.h"

// One terrain feature (file terrain; index = feature code).
struct terrain_entry {
    std::uint32_t name;          // N: name offset
    std::uint32_t display_name;  // J: name offset (the N: name by default)
    std::uint8_t mimic;          // M: the feature it shows as (its own code by default)
    std::uint8_t default_attr;   // G: colour 0-15
    std::uint8_t default_char;   // G: character
    std::uint8_t display_attr;   // set at start-up and by preference files
    std::uint8_t display_char;
    std::uint8_t spare[3];
};

// Feature codes with a fixed role.
enum feature_code : std::uint8_t {
    FEAT_NONE = 0,
    FEAT_FLOOR = 1,
    FEAT_LESS = 2,            // up staircase
    FEAT_MORE = 3,            // down staircase
    FEAT_OPEN = 4,
    FEAT_BROKEN = 5,
    FEAT_DOOR = 6,            // closed door (a lock is a trap on it)
    FEAT_CHEST = 7,
    FEAT_QUEST_CHEST = 8,
    FEAT_SECRET = 16,
    FEAT_RUBBLE = 17,
    FEAT_MAGMA = 18,
    FEAT_QUARTZ = 19,
    FEAT_MAGMA_H = 20,        // with hidden treasure
    FEAT_QUARTZ_H = 21,
    FEAT_MAGMA_K = 22,        // with treasure
    FEAT_QUARTZ_K = 23,
    FEAT_WALL_EXTRA = 24,     // granite filler
    FEAT_WALL_INNER = 25,
    FEAT_WALL_OUTER = 26,
    FEAT_WALL_SOLID = 27,
    FEAT_PERM_EXTRA = 28,
    FEAT_PERM_INNER = 29,
    FEAT_PERM_OUTER = 30,
    FEAT_PERM_SOLID = 31,
    FEAT_SHOP_HEAD = 32,      // shop entrance of store 0; store n is 32 + n
    FEAT_SHOP_TAIL = 47,
};

// One element of a room description (file rooms; numbered in file order).
struct room_entry {
    std::uint32_t first_name;     // A: name offset
    std::uint32_t second_name;    // B: name offset
    std::uint32_t description;    // D: text offset
    std::uint32_t closing_text;   // J: text offset
    std::int32_t closing_order;   // J: number, 0-14
    std::int16_t roll_cutoff;     // N: third number (taken when a roll 0-999 is below it)
    std::int16_t min_depth;       // N: fourth number
    std::uint8_t second_part;     // S: 1 (S:Y) first description line, 0 (S:N) second
    std::uint8_t room_chart;      // N: first number
    std::uint8_t next_chart;      // N: second number (0 ends the description)
    std::uint8_t feature;         // F: feature placed near the centre (0 none)
    std::uint8_t monster_char;    // G: monsters must have this symbol (0 any)
    std::uint8_t object_class;    // K: tval of objects placed (0 none)
    std::uint8_t race_flag;       // R: 1 + (word * 32 + bit) of a monster flag (0 none)
    std::uint8_t spell_flag;      // R: 1 + (word * 32 + bit) of a monster spell (0 none)
};

// Highest closing order of a room element's text.
inline constexpr int room_closing_orders = 15;

// Vault types.
enum vault_kind : std::uint8_t {
    VAULT_LESSER = 7,
    VAULT_GREATER = 8,
    VAULT_QUEST = 9,
};

// One map template (file vault).
struct vault_entry {
    std::uint32_t name;       // N: name offset
    std::uint32_t map_text;   // D: rows joined (height * width characters), text offset
    std::uint8_t vault_type;  // X: first number
    std::uint8_t vault_rating;
    std::uint8_t height;
    std::uint8_t width;
};

// One trap kind (file trap; kind 0 is never placed).
struct trap_entry {
    std::uint32_t name;
    std::uint32_t display_name;
    std::uint32_t flags;          // F: trap flags (data/flag_names.h)
    std::uint8_t default_attr;
    std::uint8_t default_char;
    std::uint8_t display_attr;
    std::uint8_t display_char;
    std::uint8_t trap_power;      // X: first number
    std::uint8_t x_value;         // X: second number (kept, unused)
    std::uint8_t charge_scale;    // X: third number
    std::uint8_t trap_level;      // W: first number
    std::uint8_t trap_rarity;     // W: second number
    std::uint8_t spare[3];
};

static_assert(std::is_trivially_copyable_v<terrain_entry> &&
              std::has_unique_object_representations_v<terrain_entry>);
static_assert(std::is_trivially_copyable_v<room_entry> &&
              std::has_unique_object_representations_v<room_entry>);
static_assert(std::is_trivially_copyable_v<vault_entry> &&
              std::has_unique_object_representations_v<vault_entry>);
static_assert(std::is_trivially_copyable_v<trap_entry> &&
              std::has_unique_object_representations_v<trap_entry>);

// The loaded files: headers (counts and pools) and the pointers the game reads.
extern info_header terrain_head, room_head, vault_head, trap_head;
extern terrain_entry* terrain_info;
extern char* terrain_name_pool;
extern room_entry* room_info;
extern char* room_name_pool;
extern char* room_text_pool;
extern vault_entry* vault_info;
extern char* vault_name_pool;
extern char* vault_text_pool;
extern trap_entry* trap_info;
extern char* trap_name_pool;

// The line parsers, the vault's end-of-record check and the cache record
// checks (the edit file table in data/init.h names them).
int parse_terrain_line(char* line, info_header* head);
int parse_room_line(char* line, info_header* head);
int parse_vault_line(char* line, info_header* head);
int parse_trap_line(char* line, info_header* head);
int finish_vault(info_header* head);
bool check_terrain(const void* record, const info_header* head);
bool check_room(const void* record, const info_header* head);
bool check_vault(const void* record, const info_header* head);
bool check_trap(const void* record, const info_header* head);
