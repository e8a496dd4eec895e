// The object edit files: object kinds, artifacts, ego items and the weapon and
// armour material prefixes, with the globals the rest of the game reads.
#pragma once

#include <cstdint>
#include <type_traits>

#include "data/info.h"

// Lengths of the per-item vectors.
inline constexpr int slay_count = 18;        // multipliers in tenths (10 = no change)
inline constexpr int resist_count = 17;      // acid ... mana, in percent
inline constexpr int alloc_point_count = 3;  // allocation (level, chance) points of a kind

// One object kind (file object; index = k_idx; kind 0 is the pile glyph).
struct kind_entry {
    std::uint32_t name;
    std::uint32_t display_name;
    std::int32_t cost;              // W: fourth (0 or less: new items are worthless)
    std::uint32_t flags[3];         // F: object flags, words 1-3
    std::int16_t pval;              // I: third
    std::int16_t to_hit;            // P: fourth
    std::int16_t to_ac;             // P: fifth
    std::int16_t ac;                // P: first
    std::int16_t weight;            // W: third, tenths of a pound
    std::int16_t activation;        // U: effect number (data/effect_names.h), 0 none
    std::uint8_t tval;              // I: first (class)
    std::uint8_t sval;              // I: second (subclass)
    std::uint8_t material;          // X: first
    std::uint8_t dice;              // P: second, XdY
    std::uint8_t sides;
    std::uint8_t quantity_dice;     // X: second, XdY (a new item's number when either is above 1)
    std::uint8_t quantity_sides;
    std::uint8_t break_chance;      // X: fourth
    std::uint8_t slays[slay_count];     // K:
    std::uint8_t resists[resist_count]; // O:
    std::uint8_t alloc_level[alloc_point_count];   // A: levels
    std::uint8_t alloc_chance[alloc_point_count];  // A: chances (0 ends the list)
    std::uint8_t level;             // W: first
    std::uint8_t default_attr;      // G:
    std::uint8_t default_char;
    std::uint8_t display_attr;      // start-up copy and preference files
    std::uint8_t display_char;
    // Per game (flavours and knowledge; never read from the file).
    std::uint8_t flavor;            // flavour code, group * 16 + colour (0 none)
    std::uint8_t aware;
    std::uint8_t tried;
    std::uint8_t squelch;           // the auto-destroy mark
    std::uint8_t seen;
    std::uint8_t spare;
};

// One artifact (file artifact; index = a_idx; below limits->first_normal_artifact
// the special artifacts).
struct artifact_entry {
    std::uint32_t name;
    std::uint32_t display_name;
    std::int32_t cost;              // W: fourth
    std::uint32_t flags[3];         // F:, plus IGNORE_ELEM and IGNORE_NON_ELEM always
    std::int16_t pval;              // I: fourth
    std::int16_t to_hit;            // P: fourth
    std::int16_t to_ac;             // P: fifth
    std::int16_t ac;                // P: first
    std::int16_t weight;            // W: third, tenths of a pound
    std::int16_t activation;        // U: name
    std::int16_t recharge_time;     // U: second
    std::int16_t recharge_dice;     // U: third
    std::uint8_t tval;              // I: first
    std::uint8_t sval;              // I: second
    std::uint8_t dice;              // P: second, XdY
    std::uint8_t sides;
    std::uint8_t level;             // W: first
    std::uint8_t rarity;            // W: second
    std::uint8_t prefix;            // I: third, a prefix index given to the item
    std::uint8_t slays[slay_count];
    std::uint8_t resists[resist_count];
    // Per game: 0x01 created, 0x02 known, 0x04 fully known, 0x08 basic knowledge
    // recorded, 0x10 full knowledge recorded, 0x20 lost unseen, 0x40 activation known.
    std::uint8_t art_state;
    std::uint8_t spare;
};

// One (class, lowest subclass, highest subclass) an ego type applies to.
struct ego_item_class {
    std::uint8_t tval;
    std::uint8_t min_sval;
    std::uint8_t max_sval;
};

// Random-ability kinds of an ego type (C: first value).
enum ego_ability_kind : std::uint8_t {
    EGO_ABILITY_NONE = 0,
    EGO_ABILITY_SUSTAIN = 1,
    EGO_ABILITY_RESIST = 2,       // becomes a base resistance when the item is made
    EGO_ABILITY_POWER = 3,
    EGO_ABILITY_BASE_RESIST = 4,
    EGO_ABILITY_HIGH_RESIST = 5,
};

// One ego type (file ego_item; index = e_idx).
struct ego_item_entry {
    std::uint32_t name;
    std::uint32_t display_name;
    std::int32_t cost;              // W: fourth (0: items of this ego are broken)
    std::uint32_t flags[3];         // F:
    std::int16_t max_to_ac;         // M: second (bonus limit)
    std::int16_t max_pval;          // M: third (bonus limit)
    std::int16_t min_weight;        // L: first, tenths of a pound (0 = no limit)
    std::int16_t max_weight;        // L: second, tenths of a pound (0 = no limit)
    std::uint8_t slot;              // X: first
    std::uint8_t rating;            // X: second
    std::uint8_t level;             // W: first
    std::uint8_t rarity;            // W: second
    std::uint8_t max_to_hit;        // M: first (bonus limit)
    ego_item_class classes[3];      // T: lines in order (tval 0 = unused)
    std::uint8_t ability_kind;      // C: first, ego_ability_kind
    std::uint8_t damage_percent;    // C: second, 100 = unchanged (0 = not set)
    std::uint8_t required_material; // C: third (0 = any)
    std::uint8_t c_reserved;        // C: fourth (stored, unused)
    std::uint8_t slays[slay_count];
    std::uint8_t resists[resist_count];
    std::uint8_t spare[3];
};

// One material prefix (files w_prefix, for weapons of classes 21-23, and
// a_prefix, for body armour of class 36).
struct prefix_entry {
    std::uint32_t name;
    std::uint32_t display_name;
    std::int16_t to_hit;            // weapons: P: first (added to the item's to-hit)
    std::int16_t ac_adjust;         // armour: P: (added to the armour class, not below 0)
    std::int16_t weight_percent;    // W: third
    std::int16_t cost_percent;      // W: fourth
    std::uint8_t attr;              // G: colour (0-15)
    std::uint8_t level;             // W: first
    std::uint8_t rarity;            // W: second (0 = never chosen)
    std::uint8_t required_material; // M: first (0 = any)
    std::uint8_t material;          // M: second (0 = the kind's)
    std::uint8_t damage_percent;    // weapons: P: second
    std::uint8_t flags;             // F: prefix flags
    std::uint8_t slays[slay_count]; // weapons: K:
    std::uint8_t spare[3];
};

static_assert(std::is_trivially_copyable_v<kind_entry> &&
              std::has_unique_object_representations_v<kind_entry>);
static_assert(std::is_trivially_copyable_v<artifact_entry> &&
              std::has_unique_object_representations_v<artifact_entry>);
static_assert(std::is_trivially_copyable_v<ego_item_entry> &&
              std::has_unique_object_representations_v<ego_item_entry>);
static_assert(std::is_trivially_copyable_v<prefix_entry> &&
              std::has_unique_object_representations_v<prefix_entry>);

extern info_header kind_head, artifact_head, ego_item_head, w_prefix_head, a_prefix_head;
extern kind_entry* kind_info;
extern char* kind_name_pool;
extern artifact_entry* artifact_info;
extern char* artifact_name_pool;
extern ego_item_entry* ego_item_info;
extern char* ego_item_name_pool;
extern prefix_entry* w_prefix_info;
extern char* w_prefix_name_pool;
extern prefix_entry* a_prefix_info;
extern char* a_prefix_name_pool;

// The line parsers and the cache record checks (the edit file table in
// data/init.h names them).
int parse_kind_line(char* line, info_header* head);
int parse_artifact_line(char* line, info_header* head);
int parse_ego_item_line(char* line, info_header* head);
int parse_w_prefix_line(char* line, info_header* head);
int parse_a_prefix_line(char* line, info_header* head);
bool check_kind(const void* record, const info_header* head);
bool check_artifact(const void* record, const info_header* head);
bool check_ego_item(const void* record, const info_header* head);
bool check_prefix(const void* record, const info_header* head);
