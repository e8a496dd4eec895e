// Magic: the spell books and song groups compiled into the program, the
// power levels of the spells that have them, the failure chance and mana
// cost of a spell, and the browse, study and cast commands. Every spell and
// song is one of the numbered effects, carried out by run_effect.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int MAGIC_BOOK_COUNT = 25;   // spell books, by subclass 0-24
inline constexpr int SONG_GROUP_COUNT = 7;    // song groups, by instrument subclass 0-6
inline constexpr int SPELLS_PER_BOOK = 10;
inline constexpr int POWER_LEVEL_COUNT = 28;  // power levels 1-28
inline constexpr int POWER_GROUP_COUNT = 8;   // mana -1 .. -8 name groups 1-8

// The realm bits of a book header (the low six bits).
enum magic_realm : std::uint8_t {
    REALM_MIND = 1,
    REALM_ARCANE = 2,
    REALM_DIVINE = 4,
    REALM_ANCIENT = 8,
    REALM_EVIL = 16,
    REALM_ANCIENT_2 = 32,  // ancient lore as well (the spell-boost book)
};
inline constexpr std::uint8_t BOOK_REALM_MASK = 0x3F;
// A book that counts as a good find (object generation, the birth bonus book).
inline constexpr std::uint8_t BOOK_GOOD = 0x80;

// One spell or song; effect 0 marks an empty place.
struct spell_entry {
    std::int16_t effect;       // the effect run_effect carries out
    const char* name;          // English
    const char* display_name;  // shown
    std::uint8_t level;        // spell level before the book's level value
    std::int16_t mana;         // mana cost; -g names power group g instead
    std::uint8_t fail;         // base failure percentage
};

// A spell book or a song group: the header byte (realm and good mark; 0 for
// song groups) and ten places.
struct book_entry {
    std::uint8_t header;
    std::array<spell_entry, SPELLS_PER_BOOK> spells;
};

// One power level of a sized spell.
struct power_level_entry {
    std::uint8_t mana;
    std::uint8_t dice, sides;     // bolt damage dice(dice, level / divisor + sides)
    std::int16_t damage;          // ball damage (0 for bolts)
    std::uint8_t radius;          // ball radius (0 for bolts)
    std::uint8_t fail_add;        // added to the spell's failure
    std::uint8_t divisor;         // level divisor of the bolt sides; 0: no level term
    std::uint8_t levels_add;      // levels above the spell's before it can be chosen
};

extern const std::array<book_entry, MAGIC_BOOK_COUNT> book_table;
extern const std::array<book_entry, SONG_GROUP_COUNT> song_table;
// Entry 0 is unused; 1-28 are the power levels.
extern const std::array<power_level_entry, POWER_LEVEL_COUNT + 1> power_level_table;
// The first and last power level of groups 1-8 (entry 0 unused).
extern const std::array<std::uint8_t, POWER_GROUP_COUNT + 1> power_group_first;
extern const std::array<std::uint8_t, POWER_GROUP_COUNT + 1> power_group_last;

// Indexed by the average of the two spell statistics' table indices (0-30).
extern const std::array<std::uint8_t, 31> magic_fail_bonus;
extern const std::array<std::uint8_t, 31> magic_min_fail;

// --- Books and spells ------------------------------------------------------

// The realm bits of a book subclass (0 outside 0-24).
int book_realm(int sval);
// Whether a book subclass carries the good-find mark.
bool book_is_good(int sval);
// The name template of a spell book by its realm ("& 魔法書 #" ...).
const char* book_name_template(int sval);

// The spell in place `spell` of a book (a song group when song), or nullptr
// when there is none.
const spell_entry* spell_at(int book, int spell, bool song);
// The book's level value for the character's class (1 when the class does
// not read the book; songs always 1).
int book_level_value(int book, bool song);
// The level at which the character may use a spell: level + value - 1.
int spell_effective_level(int book, int spell, bool song);
// The power group of a spell with power levels, 0 for a plain spell.
int spell_power_group(const spell_entry& s);
// Whether a power level of a spell may be chosen at the character's level.
bool power_level_available(int book, int spell, int power);

bool spell_learned(int book, int spell);
bool spell_forgotten(int book, int spell);
// casting: whether the spell may be cast (learned, not forgotten, level
// reached); otherwise whether it may be studied (not learned, level reached).
bool spell_usable(int book, int spell, bool casting);

// The failure percentage of a spell at a power level (0: the record's own).
int spell_fail_chance(int book, int spell, int power, bool song);
// The mana cost of a spell at a power level (0: the record's own).
int spell_cost(int book, int spell, int power, bool song);
// The short note shown after a spell in the lists (damage, range, duration).
void spell_note(char* buf, std::size_t size, const spell_entry& s);

// The casting values of the character: the level L, the power P2, the
// strength P3 and the beam chance.
struct casting_values {
    int level, power, strength, beam;
};
casting_values character_casting_values();
// Carries out a spell's effect at a power level with the caster's values;
// false when a prompt inside it was cancelled.
bool cast_spell_effect(int effect, int power);

// --- What the song effects call ----------------------------------------------

// Plays a song of group 0-5 at an instrument power: the song prompt, the
// mana question, the failure roll and the song's effect. False when the
// player cancelled.
bool play_song_group(int group, int power);

// --- Study and spell counts --------------------------------------------------

// Whether the character may learn or cast from books or play songs.
bool character_has_magic();
// The number of spells in the books the class may use.
int usable_spell_count();
// Learns a spell: sets its learned bit and appends it to the study order.
void learn_spell(int book, int spell);

// --- Commands ------------------------------------------------------------

void browse_command();
void study_command();
void cast_command();
// Enters the three commands into the dispatch table (start-up).
void register_magic_commands();

// Draws the spell list of a book (a song group when song; power is the
// instrument power of songs) with its top-left corner at (row, col).
void list_spells(int book, bool song, int power, int row, int col);
