// Squelch: destroying unwanted items automatically. Object kinds the player
// marks, a quality level for each of fifteen item groups, and worthless
// items with squelch_junk; items that qualify get the inscription "squelch"
// and are destroyed at once with auto_squelch, or by the destroy command's
// "!" answer otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "object/object.h"

inline constexpr int SQUELCH_LEVEL_COUNT = 21; // saved; the menu uses the first 15
inline constexpr int SQUELCH_GROUP_COUNT = 15;

// The quality levels: an item of the group is destroyed when its feeling is
// at or below the level's.
enum squelch_quality : std::uint8_t {
    SQUELCH_NONE = 0,               // "N"
    SQUELCH_CURSED = 1,             // "C": 101-104
    SQUELCH_AVERAGE = 2,            // "V": 101-105
    SQUELCH_GOOD = 3,               // "G": 101-105, and 106 when the feeling is reliable
    SQUELCH_ALL_BUT_ARTIFACTS = 4,  // "A": anything known or sensed
};

extern std::array<std::uint8_t, SQUELCH_LEVEL_COUNT> squelch_levels;

struct squelch_group {
    std::uint8_t tval;
    const char* name;
};
extern const std::array<squelch_group, SQUELCH_GROUP_COUNT> squelch_quality_groups;
// The quality group of a class, -1 for none.
int squelch_quality_group(int tval);
// The letter and the menu text of a level 0-4.
char squelch_level_letter(int level);
const char* squelch_level_text(int level);

// Whether the item is to be squelched; an unidentified artifact that the
// rules would destroy takes a feeling that tells it is one.
bool should_auto_destroy(object_record& o);
// The inscription becomes "squelch"; with auto_squelch the next notice pass
// destroys it.
void mark_for_destruction(object_record& o);
bool is_marked_for_destruction(const object_record& o);
// Both steps for one object: true when it was marked.
bool squelch_check(object_record& o);
// The check for a carried slot (0-36) and, after a kind became aware, for
// every carried object and every object under the player of that kind.
void squelch_check_slot(int slot);
void squelch_check_kind(int k_idx);
// Destroys every marked item under the player and in the pack and says how
// many went.
void destroy_marked_items();

// A new character's settings, unless birth_retain_squelch keeps them.
void reset_squelch_settings();
// The "Q" preference lines: "Q:index:level" and "Q:index:tval:sval:flag";
// 0 or 1 (error).
int pref_squelch_line(char** fields, int count);
// Appends the settings as "Q" lines to an open file.
void write_squelch_settings(std::FILE* f);
