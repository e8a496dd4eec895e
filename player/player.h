// The player record: the one character in play, with the state the game
// loop, the input layer and the displays drive. Derived values (bonuses,
// skills, speed) are filled by the bonus calculation.
#pragma once

#include <array>
#include <cstdint>

// Bits of the four pending-work masks.
enum pending_update_bits : std::uint32_t {
    PU_BONUS = 1u << 0,
    PU_TORCH = 1u << 1,
    PU_HP = 1u << 4,
    PU_MANA = 1u << 5,
    PU_SPELLS = 1u << 6,
    PU_VIEW = 1u << 8,
    PU_LIGHT = 1u << 9,
    PU_MONSTERS = 1u << 12,
    PU_DISTANCE = 1u << 13,
    PU_FLOW = 1u << 15,
    PU_PANEL = 1u << 16,
};
enum pending_notice_bits : std::uint32_t {
    PN_COMBINE = 1u << 0,
    PN_REORDER = 1u << 1,
};
enum pending_redraw_bits : std::uint32_t {
    PR_MISC = 1u << 0,
    PR_TITLE = 1u << 1,
    PR_LEV = 1u << 2,
    PR_EXP = 1u << 3,
    PR_STATS = 1u << 4,
    PR_ARMOR = 1u << 5,
    PR_HP = 1u << 6,
    PR_MANA = 1u << 7,
    PR_GOLD = 1u << 8,
    PR_DEPTH = 1u << 9,
    PR_HEALTH = 1u << 11,
    PR_STATE = 1u << 20,
    PR_SPEED = 1u << 21,
    PR_MAP = 1u << 26,
    PR_WIPE = 1u << 31,
};
enum pending_window_bits : std::uint32_t {
    PW_INVEN = 1u << 0,
    PW_EQUIP = 1u << 1,
    PW_PLAYER_0 = 1u << 2,
    PW_PLAYER_1 = 1u << 3,
    PW_MONLIST = 1u << 4,
    PW_MESSAGE = 1u << 6,
    PW_OVERHEAD = 1u << 7,
    PW_MONSTER = 1u << 8,
    PW_OBJECT = 1u << 9,
    PW_ROOM = 1u << 10,
    PW_ALL = 0x7FFu,
};

struct player_record {
    std::int16_t pos_y, pos_x;
    std::uint8_t sex, race, pclass, hit_die;
    std::int16_t age, height, weight, social_class;
    std::int32_t gold;
    std::int16_t max_depth, depth; // 0 is the town
    std::int16_t level_max, lev;
    std::int16_t max_hp, hp;
    std::uint16_t hp_frac;
    std::int16_t max_sp, sp;
    std::uint16_t sp_frac;
    // Timed counters (the rest join with the timed-effect code).
    std::int16_t fast, slow, blind, paralyzed, confused, afraid, image, poisoned, cut, stun, resilient;
    std::int16_t recall_timer;
    std::int16_t energy;
    std::int16_t food;
    std::uint8_t searching;
    char cause_of_death[80];
    std::int16_t winner;
    bool dead, game_active, leave_level, create_stairs_up, create_stairs_down;
    std::int16_t speed; // 110 is normal

    std::uint8_t level_height, level_width; // size of the current level
    std::int16_t panel_row, panel_col; // the level grid at the panel's top-left

    // What the command being executed has cost (100 for a normal action).
    std::int16_t action_cost;
    // Positive: turns of rest left; negative: a rest mode (-1 .. -4).
    std::int16_t rest_count;
    bool running;
    std::int16_t repeat_count;
    std::int32_t feeling_delay;

    // Command state of the input layer.
    std::int16_t command_char;
    std::int16_t command_arg; // the number typed before a command, 0 for none
    std::int16_t command_dir;
    std::int16_t new_command; // run next instead of reading a key, 0 for none
    bool item_menu_shown;

    std::uint32_t pending_notice, pending_update, pending_redraw, pending_window;
};

extern player_record player;
