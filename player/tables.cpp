// The sex table, the statistic labels and the level forms of the winged
// and the fiend-blooded races.
#include "player/tables.h"

#include "data/flag_names.h"

// Checks at compile time the tables that the header defines, then supplies the data the header
// only declares: the sex rows, the statistic labels and the two sets of level forms. The checks
// mostly read the last entry, because a std::array given too few values is padded with zeros, so a
// dropped number shifts the tail and stops the build. Each form row joins names and statistic
// changes with a skill array made by form_skills and a named triple of flag words. The data is
// constant, so no order of calls matters.
static_assert(strength_hit_table[30] == 135 && strength_weight_table[30] == 30 && strength_hold_table[30] == 50);
static_assert(strength_dig_table[30] == 100 && strength_bash_table[30] == 240 && strength_armour_table[30] == 90);
static_assert(strength_unarmed_table[30] == 20 && intelligence_device_table[30] == 20);
static_assert(intelligence_disarm_table[30] == 19 && intelligence_alchemy_table[30] == 17);
static_assert(wisdom_save_table[30] == 19 && dexterity_disarm_table[30] == 10 && dexterity_ac_table[30] == 143);
static_assert(dexterity_hit_table[30] == 136 && dexterity_blows_table[30] == 7 && dexterity_balance_table[30] == 100);
// Entries 14 and 15 are the step from two blows to one, so this line also catches a value lost or
// added before the step, even if the total length still looks right.
static_assert(weight_blows_table[29] == 1 && weight_blows_table[14] == 2 && weight_blows_table[15] == 1);
static_assert(experience_table[48] == 4500000 && experience_table[49] == 5000000);
static_assert(con_hp_table[30] == 50 && study_table[30] == 134 && mana_table[30] == 220 && extra_mana_table[30] == 120);

const std::array<sex_entry, SEX_COUNT> sex_info = {{
    {"Female", "Queen", "女性", "女王"},
    {"Male", "King", "男性", "王"},
}};

// The position is the statistic index, in the order strength, intelligence, wisdom, dexterity,
// constitution, charisma. The word lists in timed.cpp and stat_adj in the form rows rely on the
// same order.
const std::array<const char*, PY_STAT_COUNT> stat_labels = {"腕力 :", "知能 :", "賢さ :", "器用 :", "耐久 :", "魅力 :"};
const std::array<const char*, PY_STAT_COUNT> stat_labels_reduced = {"腕力x:", "知能x:", "賢さx:",
                                                                    "器用x:", "耐久x:", "魅力x:"};

namespace {

// Skill adjustments of a form: only devices, saving throw, stealth, melee,
// shooting and throwing change.
constexpr std::array<std::int16_t, PY_SKILL_COUNT> form_skills(int device, int save, int stealth, int melee,
                                                               int shoot, int thrown)
{
    // The arguments land in slots 2, 3, 4, 6, 7 and 8. The casts are required because brace
    // initialisation refuses to narrow an int parameter to int16_t.
    return {0,
            0,
            static_cast<std::int16_t>(device),
            static_cast<std::int16_t>(save),
            static_cast<std::int16_t>(stealth),
            0,
            static_cast<std::int16_t>(melee),
            static_cast<std::int16_t>(shoot),
            static_cast<std::int16_t>(thrown),
            0,
            0};
}

// The three words hold the OBJ1_, OBJ2_ and OBJ3_ flags in that order. A flag placed in the wrong
// word would switch on an unrelated bit.
constexpr std::array<std::uint32_t, 3> no_flags = {0, 0, 0};

// Winged forms.
constexpr std::array<std::uint32_t, 3> wing1 = {OBJ1_SUST_WIS, 0, OBJ3_GLOW};
constexpr std::array<std::uint32_t, 3> wing2 = {OBJ1_SUST_WIS, OBJ2_BRAVERY, OBJ3_FEATHER | OBJ3_GLOW};
constexpr std::array<std::uint32_t, 3> wing4 = {OBJ1_SUST_WIS | OBJ1_SUST_CHR, OBJ2_BRAVERY,
                                                OBJ3_FEATHER | OBJ3_SEE_INVIS | OBJ3_GLOW};
// Built on wing4, so a change to wing4 also reaches wing6 and wing7. wing8 is spelt out in full
// and must be edited separately.
constexpr std::array<std::uint32_t, 3> wing6 = {wing4[0], wing4[1] | OBJ2_FREE_ACT, wing4[2]};
constexpr std::array<std::uint32_t, 3> wing7 = {wing6[0], wing6[1] | OBJ2_NO_CONF, wing6[2]};
constexpr std::array<std::uint32_t, 3> wing8 = {
    OBJ1_SUST_WIS | OBJ1_SUST_CHR, OBJ2_FREE_ACT | OBJ2_BRAVERY | OBJ2_NO_CONF,
    OBJ3_SLOW_DIGEST | OBJ3_FEATHER | OBJ3_REGEN | OBJ3_SEE_INVIS | OBJ3_GLOW};
constexpr std::array<std::uint32_t, 3> wing10 = {wing8[0], wing8[1] | OBJ2_HOLD_LIFE, wing8[2]};

// Fiend-blooded forms: every one carries the taint.
constexpr std::array<std::uint32_t, 3> fiend0 = {0, 0, OBJ3_TAINT};
// The number in a flag set's name is the first form row that uses it: fiend1 serves rows 1 and 2,
// fiend3 serves row 3.
constexpr std::array<std::uint32_t, 3> fiend1 = {0, OBJ2_BRAVERY, OBJ3_TAINT};
constexpr std::array<std::uint32_t, 3> fiend3 = {0, OBJ2_BRAVERY | OBJ2_NO_BLIND, OBJ3_TAINT};
constexpr std::array<std::uint32_t, 3> fiend4 = {OBJ1_SUST_STR, OBJ2_BRAVERY | OBJ2_NO_BLIND, OBJ3_TAINT};
constexpr std::array<std::uint32_t, 3> fiend6 = {OBJ1_SUST_STR | OBJ1_SUST_CON, OBJ2_BRAVERY | OBJ2_NO_BLIND,
                                                 OBJ3_TAINT};
constexpr std::array<std::uint32_t, 3> fiend8 = {fiend6[0], fiend6[1], fiend6[2] | OBJ3_REGEN};
constexpr std::array<std::uint32_t, 3> fiend9 = {fiend8[0], fiend8[1] | OBJ2_NO_CONF, fiend8[2]};

} // namespace

// One row per band, so a form that spans two bands appears twice. Rows 6 and 7 differ only in
// their flags: the second adds OBJ2_NO_CONF. The last two numbers are the power and its recharge,
// and the recharge must stay within 255 to fit its byte.
const level_form_table angel_forms = {{
    {"Fledgling", "雛翼", {0, 0, 0, 0, 0, 0}, form_skills(0, 0, 0, 0, 0, 0), no_flags, 125, 50},
    {"Dawnwing", "暁翼", {0, 0, 0, 0, 1, 0}, form_skills(1, 1, 0, 0, 0, 0), wing1, 121, 100},
    {"Brightwing", "光翼", {2, 0, 1, 0, 2, 1}, form_skills(3, 3, 0, 1, 0, 0), wing2, 73, 50},
    {"Brightwing", "光翼", {2, 0, 1, 0, 2, 1}, form_skills(3, 3, 0, 1, 0, 0), wing2, 73, 50},
    {"Starwing", "星翼", {2, 1, 1, 0, 2, 1}, form_skills(6, 7, 0, 1, 0, 0), wing4, 73, 25},
    {"Starwing", "星翼", {2, 1, 1, 0, 2, 1}, form_skills(6, 7, 0, 1, 0, 0), wing4, 73, 25},
    {"Skywarden", "天守", {3, 1, 2, 0, 3, 2}, form_skills(9, 11, 0, 2, 0, 0), wing6, 93, 15},
    {"Skywarden", "天守", {3, 1, 2, 0, 3, 2}, form_skills(9, 11, 0, 2, 0, 0), wing7, 93, 15},
    {"Sunwing", "陽翼", {3, 2, 2, 0, 3, 2}, form_skills(12, 16, 0, 2, 0, 0), wing8, 152, 200},
    {"Sunwing", "陽翼", {3, 2, 2, 0, 3, 2}, form_skills(12, 16, 0, 2, 0, 0), wing8, 152, 200},
    {"High Wing", "大天翼", {4, 2, 3, 0, 4, 3}, form_skills(16, 22, 0, 3, 1, 0), wing10, 152, 150},
}};

// Rows 0 to 2 have power 0, meaning none. Strength grows from 0 to 6 down the table, while
// charisma falls to -4 and stealth to -10.
const level_form_table demon_forms = {{
    {"Ember", "残り火", {0, 0, 0, 0, 0, 0}, form_skills(0, 0, 0, 0, 0, 0), fiend0, 0, 0},
    {"Smoulder", "燻り", {1, 0, 0, 1, 1, 0}, form_skills(0, 0, 0, 0, 0, 0), fiend1, 0, 0},
    {"Hornling", "小角", {2, 2, 0, 2, 2, -1}, form_skills(2, 0, 0, 0, 0, 0), fiend1, 0, 0},
    {"Ashwing", "灰翼鬼", {3, 3, 0, 3, 2, -1}, form_skills(4, 1, -1, 0, 0, 0), fiend3, 39, 15},
    {"Brimstone", "硫黄鬼", {3, 3, 0, 3, 3, -1}, form_skills(6, 3, -2, 1, 0, 0), fiend4, 56, 30},
    {"Cinderfang", "燼牙", {3, 3, 1, 3, 4, -1}, form_skills(8, 5, -4, 2, 1, 0), fiend4, 56, 25},
    {"Blackhorn", "黒角", {4, 3, 1, 3, 5, -2}, form_skills(10, 7, -5, 2, 1, 1), fiend6, 56, 20},
    {"Pyreborn", "劫火鬼", {4, 3, 1, 3, 5, -2}, form_skills(13, 9, -7, 3, 1, 1), fiend6, 80, 30},
    {"Gloomlord", "冥鬼", {5, 4, 2, 3, 6, -2}, form_skills(16, 11, -8, 3, 1, 1), fiend8, 80, 25},
    {"Ruinlord", "破滅鬼", {5, 4, 2, 3, 6, -3}, form_skills(19, 13, -9, 4, 2, 2), fiend9, 80, 20},
    {"Hellflame", "獄炎の魔", {6, 5, 2, 4, 7, -4}, form_skills(22, 15, -10, 4, 2, 2), fiend9, 91, 30},
}};
