// The player record: the one character in play, with everything derived from
// it (statistics in use, skills, bonuses, resistances, abilities), the timed
// counters, the command and running state, and the four pending-work masks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

inline constexpr int PY_MAX_LEVEL = 50;
inline constexpr int PY_STAT_COUNT = 6;     // strength, intelligence, wisdom, dexterity, constitution, charisma
inline constexpr int PY_SKILL_COUNT = 11;
inline constexpr int PY_RESIST_COUNT = 17;  // acid ... mana
inline constexpr int PY_ABILITY_COUNT = 30;
inline constexpr int PY_BOOK_COUNT = 25;
inline constexpr int PY_SPELL_ORDER = 250;
inline constexpr int PY_HISTORY_SIZE = 276; // 275 bytes of text and the terminator
inline constexpr int PY_STAT_LIMIT = 20;    // the natural maximum of a statistic

enum player_stat : int { A_STR = 0, A_INT, A_WIS, A_DEX, A_CON, A_CHR };

// Element order of resistances and timed resistances.
enum resist_index : int {
    RES_ACID = 0, RES_ELEC, RES_FIRE, RES_COLD, RES_WATER, RES_POIS, RES_DISEASE, RES_LITE, RES_DARK,
    RES_SOUND, RES_SHARDS, RES_NEXUS, RES_NETHER, RES_CHAOS, RES_DISEN, RES_TIME, RES_MANA,
};

// Bits of pending_update, in the order the update handler runs them.
enum pending_update_bits : std::uint32_t {
    PU_BONUS = 1u << 0,     // compute_bonuses
    PU_TORCH = 1u << 1,     // compute_light_radius
    PU_LIGHT = PU_TORCH,    // the same request under its other name
    PU_HP = 1u << 4,        // recompute_hitpoints
    PU_MANA = 1u << 5,      // recompute_mana
    PU_SPELLS = 1u << 6,    // recompute_spell_count
    PU_UN_VIEW = 1u << 16,  // forget the view
    PU_VIEW = 1u << 17,     // recompute the view
    PU_UN_FLOW = 1u << 20,  // forget the sound flow
    PU_FLOW = 1u << 21,     // recompute the sound flow
    PU_MONSTERS = 1u << 28, // update every monster
    PU_DISTANCE = 1u << 29, // update every monster with its distance
    PU_ROOM = 1u << 30,     // describe the room entered
    PU_PANEL = 1u << 31,    // recentre the panel
};
enum pending_notice_bits : std::uint32_t {
    PN_COMBINE = 1u << 0,
    PN_REORDER = 1u << 1,
    PN_SQUELCH = 1u << 8,
};
enum pending_redraw_bits : std::uint32_t {
    PR_MISC = 1u << 0,      // race and class
    PR_TITLE = 1u << 1,
    PR_LEV = 1u << 2,
    PR_EXP = 1u << 3,
    PR_STATS = 1u << 4,
    PR_ARMOR = 1u << 5,
    PR_HP = 1u << 6,
    PR_MANA = 1u << 7,
    PR_GOLD = 1u << 8,
    PR_DEPTH = 1u << 9,
    PR_EQUIPPY = 1u << 10,
    PR_HEALTH = 1u << 11,
    PR_CUT = 1u << 12,
    PR_STUN = 1u << 13,
    PR_HUNGER = 1u << 14,
    PR_DISEASE = 1u << 15,
    PR_BLIND = 1u << 16,
    PR_CONFUSED = 1u << 17,
    PR_AFRAID = 1u << 18,
    PR_POISONED = 1u << 19,
    PR_STATE = 1u << 20,
    PR_SPEED = 1u << 21,
    PR_STUDY = 1u << 22,
    PR_EXTRA = 1u << 24,    // the whole status line
    PR_BASIC = 1u << 25,    // the whole sidebar
    PR_MAP = 1u << 27,
    PR_WIPE = 1u << 31,     // clear the main screen first
};
// The sidebar fields that PR_BASIC stands for, and the status fields of PR_EXTRA.
inline constexpr std::uint32_t PR_SIDEBAR_FIELDS = 0x00000FFFu;
inline constexpr std::uint32_t PR_STATUS_FIELDS = 0x007FF000u;

enum pending_window_bits : std::uint32_t {
    PW_INVEN = 1u << 0,
    PW_EQUIP = 1u << 1,
    PW_PLAYER_0 = 1u << 2,  // character sheet, basic
    PW_PLAYER_1 = 1u << 3,  // character sheet, flags and resistances
    PW_EFFECTS = 1u << 4,   // current effects
    PW_MONLIST = 1u << 5,   // visible monsters
    PW_MESSAGE = 1u << 6,
    PW_OVERHEAD = 1u << 7,
    PW_MONSTER = 1u << 8,   // monster recall
    PW_OBJECT = 1u << 9,    // object recall
    PW_ROOM = 1u << 10,     // room description
    PW_ALL = 0x7FFu,
};

// Carried-object slots: 0-22 the pack, 23 the overflow slot, 24-36 equipment.
inline constexpr int INVEN_PACK = 23;
inline constexpr int INVEN_WIELD = 24;
inline constexpr int INVEN_BOW = 25;
inline constexpr int INVEN_LEFT = 26;
inline constexpr int INVEN_RIGHT = 27;
inline constexpr int INVEN_NECK = 28;
inline constexpr int INVEN_LIGHT = 29;
inline constexpr int INVEN_BODY = 30;
inline constexpr int INVEN_OUTER = 31;
inline constexpr int INVEN_ARM = 32;
inline constexpr int INVEN_HEAD = 33;
inline constexpr int INVEN_HANDS = 34;
inline constexpr int INVEN_FEET = 35;
inline constexpr int INVEN_MUSIC = 36;  // only for a class that plays songs
inline constexpr int INVEN_TOTAL = 37;

struct player_record {
    std::int16_t pos_y, pos_x;
    std::uint8_t sex, race, pclass, hit_die;
    std::uint16_t exp_factor;             // percent
    std::int16_t age, height, weight;     // years, inches, pounds
    std::int16_t social_class;            // 1-100
    std::int16_t fame;
    std::uint16_t active_quest;           // level of the guild quest held, 0 none
    std::int32_t gold;
    std::int16_t max_depth, depth;        // levels; 0 is the town
    std::int16_t level_max, lev;          // 1-50
    std::int32_t exp_max, exp;            // 0-99,999,999
    std::uint16_t exp_fraction;           // 1/65536 of a point
    std::int16_t max_hp, hp;
    std::uint16_t hp_frac;                // 1/65536 of a point
    std::int16_t max_sp, sp;
    std::uint16_t sp_frac;
    std::array<std::uint8_t, PY_STAT_COUNT> stat_maximum; // natural maximum, 0-20
    std::array<std::uint8_t, PY_STAT_COUNT> stat_current;

    // Timed counters (their setters are the timed-effect code's).
    std::int16_t fast, slow, blind, paralyzed, confused, afraid, image, poisoned, cut, stun;
    std::int16_t diseased, taint, protevil, resilient, magic_aura, hero, berserk, shield, blessed;
    std::int16_t invis_timer;             // below 0: cannot be invisible at all
    std::int16_t mind_stable, bold, trap_safe;
    std::int16_t spell_damage_boost, spell_duration_boost, spell_influence_boost;
    std::int16_t infra_boost, stealth_boost, see_invis_timer;
    std::array<std::int16_t, PY_RESIST_COUNT> temp_resist;
    std::int16_t racial_power_timer;      // turns until the racial power may be used again
    std::int16_t recall_timer;            // turns until word of recall takes effect
    std::int16_t energy;
    std::int16_t food;                    // 0-20000
    std::uint8_t searching;               // search mode

    std::array<std::uint16_t, PY_BOOK_COUNT> spells_learned;   // bit j: spell j of the book
    std::array<std::uint16_t, PY_BOOK_COUNT> spells_forgotten;
    std::array<std::array<std::uint8_t, 2>, PY_SPELL_ORDER> spell_order; // (book, spell); spell 99 = empty
    std::array<std::int16_t, PY_MAX_LEVEL> hp_table; // cumulative hit points per level before the constitution bonus
    char cause_of_death[80];
    char history[PY_HISTORY_SIZE];
    std::int16_t winner;
    bool dead, game_active, leave_level, create_stairs_up, create_stairs_down;

    std::uint8_t level_height, level_width; // size of the current level
    std::int16_t panel_row, panel_col;      // the level grid at the panel's top-left

    std::int32_t total_weight;            // carried, tenths of a pound
    std::int16_t pack_count, equip_count;
    std::int16_t health_who;              // monster of the health bar, 0 none
    bool senses_adjacent;                 // unseen monsters next to the player show (set each turn)

    // What the command being executed has cost (100 for a normal action).
    std::int16_t action_cost;
    // Positive: turns of rest left; negative: a rest mode (-1 .. -4).
    std::int16_t rest_count;
    // Running: the steps left, the direction of the next step and the one
    // the corridor was followed in, and what the run test remembers.
    bool running;
    std::int16_t run_steps;
    std::uint8_t run_cur_dir, run_old_dir;
    bool run_open_area, run_break_left, run_break_right;
    std::int16_t repeat_count;
    std::int32_t feeling_delay;

    // Command state of the input layer.
    std::int16_t command_char;
    std::int16_t command_arg; // the number typed before a command, 0 for none
    std::int16_t command_dir;
    std::int16_t new_command; // run next instead of reading a key, 0 for none
    bool item_menu_shown;

    std::int16_t new_spells, old_spells;

    // Previous values of the encumbrance flags, for the change messages.
    std::int16_t old_armour_cumber;
    std::uint8_t old_heavy_armour, old_glove_cumber, old_heavy_wield, old_heavy_shoot, old_icky_wield;
    std::int16_t old_light_radius;
    std::int16_t armour_cumber;           // armour weight above the class limit, tenths of a pound
    std::uint8_t heavy_armour, glove_cumber, heavy_wield, heavy_shoot, icky_wield;
    std::int16_t light_radius;            // 0-4

    std::uint32_t pending_notice, pending_update, pending_redraw, pending_window;

    // Table indices (0-30 and beyond) of the current and of the maximum
    // statistic after race, form and equipment adjustments.
    std::array<std::uint8_t, PY_STAT_COUNT> stat_effective;
    std::array<std::uint8_t, PY_STAT_COUNT> stat_peak;
    std::array<std::int16_t, PY_STAT_COUNT> stat_add; // equipment bonus
    std::int16_t mana_bonus, health_bonus;
    std::array<std::uint32_t, 3> timed_flags; // object-flag bits granted by timed effects

    std::array<std::uint8_t, PY_RESIST_COUNT> resist;       // percent
    std::array<std::uint8_t, PY_RESIST_COUNT> resist_known; // percent, as the player knows it

    // Abilities (one byte each; the table ability_flags ties them to object flags).
    std::uint8_t free_action, life_hold, bravery, no_blind, no_poison, no_disease, no_stun, no_cut, no_conf;
    std::array<std::uint8_t, PY_STAT_COUNT> sustain;
    std::uint8_t slow_digestion, feather, glow, regen, telepathy, invisible, sees_invisible, luck, disrupt;
    std::uint8_t aggravate, teleport, drain_exp, drain_item, perma_taint, bless_blade;

    std::int16_t shown_to_hit, shown_to_ac, shown_ac; // as the player knows them
    std::int16_t to_hit, to_ac;
    std::uint8_t melee_dice, melee_sides;
    std::int16_t ac;                      // base armour of the worn items
    std::int16_t infravision_range;       // tens of feet

    std::int16_t skill_disarm, skill_avoid_traps, skill_device, skill_save, skill_stealth, skill_perception;
    std::int16_t skill_melee, skill_shoot, skill_throw, skill_dig, skill_alchemy;
    std::uint32_t noise;                  // 2 to the power (30 - stealth)

    std::int16_t spell_duration, spell_damage, spell_influence;
    std::int16_t blows, shots, extra_shots;
    std::int16_t speed;                   // 110 is normal

    // Birth copies the quick start and the previous-character swap read back.
    std::int32_t gold_birth;
    std::array<std::uint8_t, PY_STAT_COUNT> stat_birth;
    std::int16_t height_birth, weight_birth;
};
static_assert(std::is_trivially_copyable_v<player_record>);

extern player_record player;

// The eleven skills in their shared order (disarm ... alchemy).
inline constexpr std::array<std::int16_t player_record::*, PY_SKILL_COUNT> skill_fields = {
    &player_record::skill_disarm,  &player_record::skill_avoid_traps, &player_record::skill_device,
    &player_record::skill_save,    &player_record::skill_stealth,     &player_record::skill_perception,
    &player_record::skill_melee,   &player_record::skill_shoot,       &player_record::skill_throw,
    &player_record::skill_dig,     &player_record::skill_alchemy,
};
enum skill_index : int {
    SKILL_DISARM = 0, SKILL_AVOID_TRAPS, SKILL_DEVICE, SKILL_SAVE, SKILL_STEALTH, SKILL_PERCEPTION,
    SKILL_MELEE, SKILL_SHOOT, SKILL_THROW, SKILL_DIG, SKILL_ALCHEMY,
};
