// The live monsters of the level: the monster record and list, the race
// allocation table, placement (groups, escorts, summons, clones), the list's
// bookkeeping, what the player has learnt of each race, and monster names.
#pragma once

#include <cstdint>

#include "data/flag_names.h"
#include "data/monster_info.h"

struct monster_health_view;

// --- The monster record ---------------------------------------------------

// mflags bits.
enum monster_mflag : std::uint8_t {
    MFLAG_IN_VIEW = 0x01,       // seen directly (not only by telepathy or detection)
    MFLAG_DUPLICATE = 0x02,     // a magical duplicate: drops nothing
    MFLAG_NEW_THIS_TURN = 0x20, // placed this turn: casts nothing yet
    MFLAG_JUST_SHOWN = 0x40,    // shown by detection this turn
    MFLAG_MARKED = 0x80,        // shown by detection: counts as seen
};

// One live monster (slot 0 of the list is never used; r_idx 0 marks a free slot).
struct monster_record {
    std::int16_t r_idx;
    std::int16_t ego_idx;        // 0 none
    std::int16_t u_idx;          // 0 an ordinary monster
    std::uint8_t pos_y, pos_x;
    std::int16_t hp, max_hp;
    std::uint8_t speed, base_speed; // 110 normal; speed drifts back to base_speed
    std::uint8_t energy;
    std::uint8_t stun, confusion, fear, blindness, calm; // timers
    std::uint16_t sleep;         // 0 awake
    std::uint16_t bleeding, poison;
    std::uint8_t distance;       // to the player, capped at 255
    std::uint8_t mflags;
    std::uint8_t visible;        // 1 while the player sees it
    std::int16_t first_held;     // o_idx of the first carried object, 0 none
    std::uint32_t learned;       // player weaknesses learnt (bit = attack kind)
    std::uint8_t display_attr;
};

// The level's monster list, sized from the monster list limit (M:M).
extern monster_record* monster_list;
extern int monster_capacity;   // slots, counting the unused slot 0
extern int monster_max;        // one past the highest slot handed out (starts at 1)
extern int monster_count;      // live monsters

// Level counters.
extern int breeder_count;      // live monsters whose race has MULTIPLY
extern bool shimmer_pending;   // an ATTR_MULTI monster is on the level
extern bool monsters_new;      // a monster was placed since the last player turn
extern bool monsters_detected; // detection marked monsters since the last player turn
struct placed_monster {
    std::int16_t r_idx, ego_idx, u_idx;
};
extern placed_monster last_placed;

// Resets the races' glyphs, sizes the list from the limits and the memory
// from the edit files, and builds the race allocation table (no town race
// ends the program). Once at start-up, after the edit files are loaded.
void init_monsters();
// Shows every race in its own colour and character again (start-up, and
// when the preference files' glyphs are reset); R: preference lines then
// change them.
void reset_monster_visuals();
// Sizes (and empties) the list from the limits alone.
void init_monster_list();
// Empties and frees the list and the allocation table: nothing can be
// placed until init_monsters runs again (tests that swap the edit files).
void free_monster_tables();
// Forgets each unique merged with its race (made again when next asked
// for): the edit files' records were put back or replaced.
void forget_merged_uniques();

// The merged race of a monster: its race, or for a unique the race with
// the unique's numbers. A unique's merged record is kept for as long as the
// edit files stay loaded, so the reference may be held. Bad indices end the
// program.
const monster_entry& effective_race(int r_idx, int u_idx);
// Inline for the common case, an ordinary monster of a valid race: every
// monster action asks for its race several times.
inline const monster_entry& effective_race(const monster_record& m)
{
    if (m.u_idx == 0 && m.r_idx > 0 && monster_info && m.r_idx < monster_head.record_count) return monster_info[m.r_idx];
    return effective_race(m.r_idx, m.u_idx);
}

// The level's monster list (below) and the slot's record (nullptr for 0,
// out of range or a free slot).
extern monster_record* monster_list;
extern int monster_capacity;
inline monster_record* monster_at_slot(int m_idx)
{
    if (!monster_list || m_idx <= 0 || m_idx >= monster_capacity) return nullptr;
    monster_record* m = &monster_list[m_idx];
    return m->r_idx ? m : nullptr;
}

// --- Allocation ------------------------------------------------------------

struct race_alloc_entry {
    std::int16_t r_idx;
    std::uint8_t level;
    std::uint8_t prob_base;      // 100 / rarity
    std::uint8_t prob_filtered;  // prob_base, or 0 where the filter refuses
    std::uint8_t prob_final;     // set while choosing
};
extern race_alloc_entry* race_alloc_table;
extern int race_alloc_count;

// Builds the table (ordered by level, then r_idx); false when no race has level 0.
bool build_race_alloc_table();
void free_race_alloc_table();
// Fills the prob_filtered column from the caller's predicate on r_idx: the
// races it refuses get 0 (nullptr clears the filter). The column is the
// filter's whole state; it holds until the next call.
void set_alloc_filter(bool (*filter)(int r_idx));
// Whether a filter is in force (some entry's prob_filtered differs from its prob_base).
bool alloc_filter_active();

// True when an open quest on another depth than the current one is about
// this race (this unique): it is not placed here.
bool quest_holds_race_elsewhere(int r_idx);
bool quest_holds_unique_elsewhere(int u_idx);

// A race for the level, 0 when none qualifies.
int choose_monster_race(int level);
// A unique of race r_idx (only `wanted` when non-zero) neither dead nor on a
// level; `rolls` applies the depth and rarity rolls. 0 for none.
int choose_unique(int r_idx, int wanted, bool rolls);

// --- Placement ---------------------------------------------------------------

enum placement_mode : int {
    PLACE_NORMAL = 0,     // a unique may be chosen
    PLACE_NO_UNIQUE = 1,
    PLACE_UNIQUE = 2,     // must be a unique
    PLACE_PEER = 3,       // no uniques, the ego of last_placed reused
    PLACE_DUPLICATE = 4,  // as 1, and the monster is a duplicate
};

// The summon kinds monsters, traps and items ask for.
enum summon_kind : int {
    SUMMON_ANY = 0,
    SUMMON_ANIMAL = 11,
    SUMMON_SPIDER = 12,   // symbol S
    SUMMON_HOUND = 13,    // symbols C and Z
    SUMMON_FAERY = 14,
    SUMMON_APE = 15,      // symbol Y
    SUMMON_NAGA = 16,     // symbol N
    SUMMON_DEMON = 17,
    SUMMON_UNDEAD = 18,
    SUMMON_DRAGON = 19,
    SUMMON_HI_DEMON = 26, // symbol U
    SUMMON_HI_UNDEAD = 27,
    SUMMON_HI_DRAGON = 28, // symbol D
    SUMMON_UNIQUE = 31,
    SUMMON_KIN = 32,
};
// The symbol a summoner of kin stored (set by the spell code before summoning).
extern char summon_kin_symbol;

bool spawn_one_monster(int y, int x, int r_idx, int u_idx, bool asleep, int mode);
bool spawn_monster_with_company(int y, int x, int r_idx, int u_idx, bool asleep, int mode, bool company);
// A random race for monster_level at (y, x), asleep, with company, mode 0.
bool spawn_monster(int y, int x);
// spawn_monster on a random empty floor grid further than `distance` from the player.
bool spawn_monster_far(int distance);
bool summon_monster(int y, int x, int level, summon_kind kind);
bool clone_monster(int m_idx, bool duplicate);
// Group growth around a placed leader (also used by the level's nests):
// members of the leader's race, or with place_ego_group peers sharing the
// leader's ego (the leader is the monster on (y, x)).
void place_group(int y, int x, int r_idx, bool asleep, int size_class, int mode);
void place_ego_group(int y, int x, bool asleep, int size_class);
// The colour of a monster that mimics an object (ATTR_MIMIC) with this symbol.
std::uint8_t mimic_colour(char symbol);

// --- The list ----------------------------------------------------------------

// Adds a prepared record at (y, x); the new m_idx, or 0 (occupied grid, full list).
int add_monster_at(int y, int x, const monster_record& record);
void remove_monster(int m_idx);
void remove_monster_at(int y, int x);
// Deletes `count` monsters (far, low and common ones first), then closes the holes.
void monster_list_compact(int count);
// Empties the list (leaving a level).
void wipe_monsters();
// Moves a record to a free slot, updating its grid, the health bar, the
// target and the holder of every object it carries.
void move_monster_slot(int from, int to);
// Exchanges what two grids hold (monsters or the player).
void swap_occupants(int y1, int x1, int y2, int x2);
// Recomputes visibility (and with full, the distance) of one or all monsters.
void update_monster_view(int m_idx, bool full);
void update_all_monsters(bool full);
// What the health bar shows of the monster in a slot (false: no monster).
bool monster_health(int m_idx, monster_health_view* out);
// The game loop's list upkeep: compacts by 64 when fewer than 32 slots are
// free, closes holes when more than 32 slots below monster_max are unused.
void monster_list_upkeep();
// After each player turn: clears new_this_turn and the detection marks.
void monster_turn_fixups();

// --- Memory ------------------------------------------------------------------

struct monster_memory {
    std::int16_t sights, deaths, kills_this_life, kills_total;
    std::uint8_t wake_count, ignore_count, max_gold_drop, max_item_drop, spell_count;
    std::uint8_t blow_seen[monster_blow_count];
    std::uint32_t known_flags[7]; // flag words 1-4, then spell words 1-3
};
// One per race and one per unique (sized with their info arrays).
extern monster_memory* race_memory;
extern monster_memory* unique_memory;
// Sizes and clears both (start-up).
void init_monster_memory();
// A new character: the kills of the life before are forgotten; what was
// seen of each race stays.
void clear_kills_this_life();

enum memory_kind : int {
    LEARN_DEATH = 1,
    LEARN_KILL = 2,
    LEARN_FLAGS1 = 3, // 3-9: flag words 1-7
    LEARN_BLOW = 10,
    LEARN_SPELL = 11,
    LEARN_SIGHT = 12,
    LEARN_IGNORE = 13,
    LEARN_WAKE = 14,
    LEARN_ITEM_DROP = 15,
    LEARN_GOLD_DROP = 16,
};
// Records an observation of a monster (only when visible unless forced).
void memory_learn(const monster_record& m, int kind, std::uint32_t value, bool force);
// Learns a flag of word 1-7 (the common case of memory_learn).
inline void learn_flag(const monster_record& m, int word, std::uint32_t flag)
{
    memory_learn(m, LEARN_FLAGS1 + word - 1, flag, false);
}

enum attack_kind : int {
    ATTACK_PARALYSIS = 4, ATTACK_MANA_DRAIN, ATTACK_FEAR, ATTACK_BLIND, ATTACK_CONFUSION,
    ATTACK_ACID, ATTACK_ELEC, ATTACK_FIRE, ATTACK_COLD, ATTACK_POISON, ATTACK_LIGHT, ATTACK_DARK,
    ATTACK_SOUND, ATTACK_SHARDS, ATTACK_NEXUS, ATTACK_NETHER, ATTACK_CHAOS, ATTACK_DISENCHANT,
    ATTACK_TIME, ATTACK_MANA, ATTACK_DISEASE, ATTACK_WATER,
};
static_assert(ATTACK_WATER == 25);
void learn_player_weakness(int m_idx, int attack);

// --- Carried objects -------------------------------------------------------
// The o_idx now holding the object, 0 when nothing could take it.
int monster_carry(int m_idx, int o_idx);

// --- Names -----------------------------------------------------------------

enum describe_mode : int {
    DESC_OBJECTIVE = 0x01,
    DESC_POSSESSIVE = 0x02,
    DESC_INDEFINITE_HIDDEN = 0x04,
    DESC_PRONOUN_HIDDEN = 0x10,
    DESC_PRONOUN_VISIBLE = 0x20,
    DESC_ASSUME_HIDDEN = 0x40,
    DESC_ASSUME_VISIBLE = 0x80,
    DESC_REFLEXIVE = DESC_OBJECTIVE | DESC_POSSESSIVE,
};
// The display name of a race with an ego or as a unique, into buf.
void monster_name(char* buf, std::size_t size, int r_idx, int ego_idx, int u_idx);
void describe_monster(char* buf, std::size_t size, const monster_record& m, int mode);
// Shows how a monster takes damage just dealt.
void monster_pain_message(int m_idx, int damage);
// Message of type `monster` naming a monster: fmt has one "%^s" for its name.
void monster_message(int m_idx, int type, const char* fmt);
