// The limits file: the sizes of every info array, the level lists and the
// pools used while a file is compiled.
#pragma once

#include <cstdint>
#include <type_traits>

#include "data/info.h"

// The one record of the limits file.
struct limits_entry {
    std::uint32_t text_pool_size;   // M:? bytes reserved for a text pool while parsing
    std::uint32_t name_pool_size;   // M:N bytes reserved for a name pool while parsing
    std::uint16_t terrain_count;    // M:F
    std::uint16_t room_count;       // M:D
    std::uint16_t kind_count;       // M:K
    std::uint16_t artifact_count;   // M:A (at most 256: objects keep a byte)
    std::uint16_t ego_item_count;   // M:E (at most 256)
    std::uint16_t w_prefix_count;   // M:X (at most 256)
    std::uint16_t a_prefix_count;   // M:Y (at most 256)
    std::uint16_t trap_count;       // M:W trap kinds
    std::uint16_t monster_count;    // M:R monster races
    std::uint16_t unique_count;     // M:U
    std::uint16_t ego_mon_count;    // M:S
    std::uint16_t vault_count;      // M:V
    std::uint16_t race_count;       // M:P player races (at most 255: cost_adj holds P x P)
    std::uint16_t history_count;    // M:H
    std::uint16_t owners_per_store; // M:B (shop_own holds 10 x B)
    std::uint16_t class_count;      // M:C
    std::uint16_t quest_count;      // M:Q
    std::uint16_t object_list_size; // M:O live objects on a level
    std::uint16_t monster_list_size;// M:M live monsters on a level
    std::uint16_t trap_list_size;   // M:T live traps on a level
    std::uint16_t first_normal_artifact; // S:A (lower indices are the special artifacts)
    std::uint16_t spare;
};
static_assert(std::is_trivially_copyable_v<limits_entry>);
static_assert(std::has_unique_object_representations_v<limits_entry>);

// Stores always kept by the limits file.
inline constexpr int stores_count = 10;

// The loaded limits (nullptr before the limits file is loaded). Every later
// loader sizes its array from it and its pools while compiling.
extern const limits_entry* limits;

// The limits file's header, parser and checks (the edit file table in
// data/init.h loads it).
extern info_header limits_head;
int parse_limits_line(char* line, info_header* head);
int finish_limits(info_header* head);
bool check_limits(const void* record, const info_header* head);
