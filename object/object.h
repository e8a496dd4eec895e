// Objects: the object record, the level's object list with its floor piles,
// the values read from an object's kind, artifact, ego type and prefix, the
// makers (kinds for a depth, magic, egos, artifacts, gold), stacking and
// dropping near a grid.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "data/object_info.h"
#include "world/tick.h" // item_feeling

// Classes (tval) the object code names.
enum object_tval : std::uint8_t {
    TV_QUEST = 5, TV_SHOT = 15, TV_BOW = 20, TV_HAFTED = 21, TV_POLEARM = 22, TV_SWORD = 23,
    TV_DIGGING = 25, TV_BOOTS = 30, TV_GLOVES = 31, TV_HELM = 32, TV_SHIELD = 34, TV_CLOAK = 35,
    TV_SOFT_ARMOR = 36, TV_DRAG_ARMOR = 38, TV_LIGHT = 39, TV_SPIKE_LIGHT = 40, TV_AMULET = 41,
    TV_RING = 45, TV_INSTRUMENT = 50, TV_STAFF = 55, TV_WAND = 65, TV_TALISMAN = 66, TV_ROD = 67,
    TV_SCROLL = 70, TV_POTION = 75, TV_DUST = 76, TV_FLASK = 77, TV_FOOD = 80, TV_BOOK = 90,
    TV_GOLD = 100,
};

constexpr bool tval_is_weapon(int t) { return t >= TV_HAFTED && t <= TV_SWORD; }
constexpr bool tval_is_armour(int t)
{
    return (t >= TV_BOOTS && t <= TV_HELM) || t == TV_SHIELD || t == TV_CLOAK || t == TV_SOFT_ARMOR ||
           t == TV_DRAG_ARMOR;
}
// Weapons, launchers, diggers, armour, lights, jewellery and instruments:
// the classes whose bonuses must be identified before they stack.
constexpr bool tval_is_wearable(int t)
{
    return t == TV_BOW || tval_is_weapon(t) || t == TV_DIGGING || tval_is_armour(t) || t == TV_LIGHT ||
           t == TV_AMULET || t == TV_RING || t == TV_INSTRUMENT;
}

// ident bits.
enum ident_bits : std::uint8_t {
    IDENT_SENSE = 0x01,   // a feeling is stored in discount
    IDENT_EMPTY = 0x02,
    IDENT_KNOWN = 0x04,
    IDENT_RECHARGED = 0x08, // hypercharged
    IDENT_MENTAL = 0x20,  // every flag known
    IDENT_CURSED = 0x40,
    IDENT_BROKEN = 0x80,
};

// origin codes.
enum origin_code : std::uint8_t {
    ORIGIN_NONE = 0, ORIGIN_BIRTH, ORIGIN_STORE, ORIGIN_FLOOR, ORIGIN_DROP_UNSEEN, ORIGIN_DROP,
    ORIGIN_REWARD, ORIGIN_MAGIC, ORIGIN_VICTORY, ORIGIN_DEBUG, ORIGIN_MIXED, ORIGIN_CHEST,
};

// Artifact state bits (artifact_entry::art_state).
enum artifact_state_bits : std::uint8_t {
    ART_CREATED = 0x01, ART_KNOWN = 0x02, ART_FULL = 0x04, ART_BASIC_NOTE = 0x08,
    ART_FULL_NOTE = 0x10, ART_LOST = 0x20, ART_ACTIVATION = 0x40,
};

// Pseudo-identification feelings kept in discount: the tick's item_feeling
// codes 101-110; a discount of FEELING_BASE or more is a feeling, not a price.
inline constexpr int FEELING_BASE = 100;

// Ego types that take away armour and dice (the curse effects' own).
inline constexpr int EGO_BLASTED_A = 149;
inline constexpr int EGO_BLASTED_B = 150;
inline constexpr int PILE_MAX = 24;
inline constexpr int STACK_MAX = 99;

struct object_record {
    std::int16_t kind;            // k_idx; 0 marks a free record
    std::uint8_t pos_y, pos_x;    // grid of an object on the floor
    std::uint8_t tval, sval;
    std::int16_t pval;            // charges, fuel bonus, stat bonus, gold amount
    std::uint8_t discount;        // 1-99 percent off; 100+ a feeling code
    std::uint8_t number;          // stack size, at most 99
    std::uint8_t a_idx, e_idx, prefix;
    std::uint8_t ability_kind, ability_index;
    std::int16_t tohit, toac;
    std::int16_t timeout;         // recharge time, light fuel
    std::uint8_t ident, marked;
    std::uint16_t note;           // inscription (intern_text index), 0 none
    std::int16_t next_o_idx;      // next object in the same pile or hoard
    std::int16_t held_m_idx;      // carrying monster, 0 none
    std::uint8_t origin;
    std::uint8_t spare;
    std::int16_t origin_depth;
    std::int16_t origin_race, origin_ego, origin_unique;
};
static_assert(std::is_trivially_copyable_v<object_record>);

// --- The object list ---------------------------------------------------------
extern object_record* object_list;  // limits->object_list_size records, slot 0 unused
extern int object_list_size;
extern int object_max;              // one past the highest slot in use
extern int object_count;            // live objects
extern bool good_item_found;        // set when an artifact is made

// Allocates the list from the limits file (once, at start-up); a size of 0
// takes the limits value.
void init_object_list(int size = 0);
// Frees the list and forgets the kind allocation table (tests and shutdown);
// object_list_ready() is false until init_object_list runs again.
void free_object_list();
bool object_list_ready();
// The record of an o_idx (no check beyond the list size).
object_record& object_at(int o_idx);

int take_object_slot();
void remove_object(int o_idx);
// Takes an object out of its pile or hoard, keeping its record.
void unlink_object(int o_idx);
void remove_pile(int y, int x);
// Points every object of monster m_idx's hoard at that slot (after the
// monster's record moved there).
void rehome_hoard(int m_idx);
void compress_objects(int size);
void clear_object_list();
// The number of objects in the pile on a grid.
int pile_count(int y, int x);

// Monster hoards: a monster takes an object from the floor into its hoard
// (merged into a stack it holds when one fits); the o_idx now holding it.
int hoard_carry(int m_idx, int o_idx);
// Deletes every object a monster carries.
void hoard_drop_all(int m_idx);
// What a monster that takes or destroys items does with the objects on the
// grid it entered.
void monster_meets_objects(int m_idx, int y, int x);

// --- Kinds and derived values ------------------------------------------------
const kind_entry& kind_of(const object_record& o);
int find_kind(int tval, int sval);
void prepare_object(object_record* o, int k_idx);

bool object_is_aware(const object_record& o);
// Known: identified, or an aware kind that is easy to know.
bool object_is_known(const object_record& o);
bool object_is_cursed(const object_record& o);
bool object_is_broken(const object_record& o);
bool object_is_artifact(const object_record& o);
// Marks the object identified: clears sensed and empty, drops a feeling.
void mark_object_known(object_record* o);

const prefix_entry* object_prefix(const object_record& o);
int object_weight(const object_record& o);        // tenths of a pound, one object
int object_tohit(const object_record& o);         // with the weapon prefix's bonus
int object_ac(const object_record& o);
void object_dice(const object_record& o, int* dice, int* sides);
int object_material(const object_record& o);
int object_colour(const object_record& o);
void object_flags(const object_record& o, std::uint32_t flags[3]);
void object_slays(const object_record& o, std::uint8_t slays[slay_count]);
void object_resists(const object_record& o, std::uint8_t resists[resist_count]);
int launcher_multiplier(const object_record& o);
int launcher_range(const object_record& o);
// Dice of a weapon scaled to a damage percentage (100: unchanged).
void scale_dice(int dice, int sides, int percent, int* out_dice, int* out_sides);
// The six material tests of element damage (1-6).
// With cosmetic, the two tests that draw a number draw from the cosmetic
// generator (descriptions never disturb the game's sequence).
bool material_harmed(int material, int test, bool cosmetic = false);
std::int32_t object_worth(const object_record& o);

// --- Making objects ---------------------------------------------------------
// The kind filter for choose_kind; nullptr for none.
using kind_filter = bool (*)(int k_idx);
// A kind's allocation chance at a level (0-255), between its points.
int kind_alloc_chance(const kind_entry& k, int level);
int choose_kind(int level, kind_filter filter = nullptr);
// Makes the next choose_kind rebuild its table (after kinds change).
void forget_kind_table();
// The normally distributed bonus of enchantments.
int bonus_roll(int max, int level);
void add_magic(object_record* o, int lev, bool okay, bool good, bool great, bool real_depth);
bool create_object(object_record* o, bool good, bool great, bool real_depth);
bool create_object_of_tval(object_record* o, int tval, bool good, bool great, bool real_depth);
bool create_mimic_object(object_record* o, int colour, int symbol);
bool create_gold(object_record* o, int sval);
void acquire_objects(int y, int x, int count, bool great, bool real_depth);
// Gives an ego type for the object's class; returns 2, -2 (cursed ego) or 0.
int choose_ego(object_record* o, bool only_good);

void set_origin(object_record* o, int code, int race, int ego, int unique);
void merge_origin(object_record* stack, const object_record& other);

// --- Piles, stacking and dropping -------------------------------------------
int add_to_pile(int y, int x, const object_record& o);
void drop_object_near(const object_record& o, int break_chance, int y, int x);
bool place_new_object(int y, int x, bool good, bool great);
bool place_new_gold(int y, int x);
bool objects_stack(const object_record& a, const object_record& b);
void merge_into_stack(object_record* stack, const object_record& other);
// Splits a rod's or talisman's charging time for a part of amount objects.
int split_charge(const object_record& o, int amount);
// The charging time left to n objects of a rod or talisman stack after a part is destroyed.
void reduce_charge_for(object_record* o, int left);
