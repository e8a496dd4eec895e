// Monster blows: the hit roll, the method messages, cuts and stuns, and what
// each blow effect does to the character.
#include "monster/blows.h"

#include <algorithm>
#include <array>

#include "core/random.h"
#include "data/flag_names.h"
#include "data/monster_info.h"
#include "monster/death.h"
#include "monster/monster.h"
#include "object/describe.h"
#include "object/inven.h"
#include "object/object.h"
#include "player/player.h"
#include "player/timed.h"
#include "ui/input.h"
#include "ui/message.h"
#include "world/cave.h"
#include "world/project.h"
#include "world/spells.h"

namespace {

// Resolves one monster's melee turn as a chain of steps per blow: hit roll, repelling of evil,
// message, damage roll, effect, then a cut or stun. The tables are indexed directly by the blow's
// method or effect number, so their rows must keep the order of those enums. Side effects go
// through the character's flat immunities, saving throw or partial resistance. Theft helpers work
// on a pack slot in a fixed sequence (message, copy to the monster, removal), and the thief's
// escape waits until the blows have ended.
struct method_entry {
    const char* text;
    bool cut, stun;
    bool miss_shown; // a miss by a seen monster is reported
};
// Row number equals the blow method. Row 0 is a placeholder, since the melee loop stops at method
// 0, and the two null texts must be replaced before they reach message_format.
constexpr std::array<method_entry, BLOW_COUNT> method_table = {{
    {"", false, false, false},
    {"に殴られた。", true, true, true},
    {"に触られた。", false, false, true},
    {"にパンチされた。", false, true, true},
    {"に蹴られた。", false, true, true},
    {"につかまれた。", false, true, false},
    {"にひっかかれた。", true, false, true},
    {"に噛まれた。", true, false, true},
    {"に刺された。", false, false, true},
    {"にキスされた。", false, false, true},
    {"に角で突かれた。", false, true, true},
    {"に体当たりされた。", false, true, true},
    {"に飲み込まれた。", false, false, true},
    {"が体の上を這い回った。", false, false, false},
    {"によだれをたらされた。", false, false, false},
    {"に唾を吐かれた。", false, false, false},
    {"ににらまれた。", false, false, false},
    {"に泣き叫ばれた。", false, false, false},
    {"に胞子を飛ばされた。", false, false, false},
    {"に金をせがまれた。", false, false, false},
    {nullptr, false, false, false}, // INSULT: one of its own texts
    {nullptr, false, false, false}, // MOAN
}};

constexpr const char* insults[8] = {
    "があなたを侮辱した！", "があなたの母を侮辱した！", "があなたを軽蔑した！", "があなたを辱めた！",
    "があなたを汚した！", "があなたの回りで踊った！", "が猥褻な身ぶりをした！", "があなたをぼんやりと見た！！！",
};
constexpr const char* moans[4] = {
    "は何かを悲しんでいるようだ。", "が彼の飼い犬を見なかったかと尋ねている。", "が縄張りから出て行けと言っている。",
    "はキノコがどうとか呟いている。",
};

// Hit-roll power per effect number. An entry of 0 does not mean the blow misses: twice the
// monster's level is added to it, and the flat 5% hit chance remains.
constexpr std::array<std::uint8_t, BLOW_EFFECT_COUNT> effect_power = {
    0,  30, 5,  15, 12, 5, 5, 5, 5, 10, 10, 10, 10, 2, 10, 10, 2,
    0,  0,  0,  0,  0,  0, 2, 30, 5, 5, 5, 5, 2, 10, 10, 10, 20,
};
// Pins four entries to their enum names, so a shift that moves a different power under one of them
// stops the build instead of silently changing hit chances.
static_assert(effect_power[BLOW_EFFECT_HURT] == 30 && effect_power[BLOW_EFFECT_SHATTER] == 30 &&
              effect_power[BLOW_EFFECT_TAINT] == 20 && effect_power[BLOW_EFFECT_EXP_1] == 5);

// Steal-avoidance by dexterity index.
constexpr std::array<std::uint8_t, 31> theft_dodge = {
    0, 1, 2, 3, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10, 12, 14, 18, 22, 30, 40, 50, 70, 80, 90, 100, 100, 100, 100, 100, 100, 100,
};

// Succeeds skill_save times in 100: a skill of 100 or more cannot fail, and one of 0 or less
// cannot succeed.
bool saving_throw() { return random_below(100) < player.skill_save; }

// The chance in percent is the dexterity entry plus the character level: index 15 at level 20
// gives 14 + 20 = 34. A paralyzed character cannot dodge.
bool dodges_theft()
{
    // The cap keeps the index on the table's last entry, which is 30.
    int dex = std::min<int>(player.stat_effective[A_DEX], 30);
    return !player.paralyzed && random_below(100) < theft_dodge[dex] + player.lev;
}

// The monster vanishes to a far grid (a thief's escape).
void vanish_monster(int m_idx, int distance)
{
    monster_record* m = monster_at_slot(m_idx);
    if (!m) return;
    const int y0 = m->pos_y, x0 = m->pos_x;
    // Samples the square around the starting grid and keeps an empty floor grid between distance /
    // 2 and distance away, so 7 to 15 for a distance of 15. If 500 samples all fail, the monster
    // stays where it is.
    for (int tries = 0; tries < 500; tries++) {
        int y = y0 + random_below(2 * distance + 1) - distance;
        int x = x0 + random_below(2 * distance + 1) - distance;
        if (!in_level(y, x) || !grid_is_empty_floor(y, x)) continue;
        if (grid_distance(y0, x0, y, x) > distance || grid_distance(y0, x0, y, x) < distance / 2) continue;
        swap_occupants(y0, x0, y, x);
        return;
    }
}

// Wound ranges by critical grade, both ends included. Grade 0 means no wound and its entry goes
// unused; grade 7 is a fixed 500 for cuts and 200 for stuns. Grades above 7 must be clamped before
// indexing.
constexpr std::array<int, 8> cut_low = {0, 1, 6, 21, 51, 101, 300, 500};
constexpr std::array<int, 8> cut_high = {0, 5, 10, 40, 100, 200, 300, 500};
constexpr std::array<int, 8> stun_low = {0, 1, 11, 21, 31, 41, 100, 200};
constexpr std::array<int, 8> stun_high = {0, 5, 20, 40, 60, 80, 100, 200};

// Includes both ends, hence the + 1. When low equals high the range is 1 and the result is low.
int roll_range(int low, int high) { return low + random_below(high - low + 1); }

// A random pack slot (up to ten tries) holding an object the test accepts; -1 none.
int pick_pack_slot(bool (*fits)(const object_record& o))
{
    // Slots are probed at random, with repeats possible, so -1 does not prove that no fitting
    // object exists. A nearly empty pack therefore often escapes the loss.
    for (int tries = 0; tries < 10; tries++) {
        int slot = random_below(INVEN_PACK);
        if (inventory[slot].kind && fits(inventory[slot])) return slot;
    }
    return -1;
}

// "%s(%c)を%s盗まれた！" and the like: the item, its letter, and "一つ" out of a stack.
void say_item_loss(int slot, const char* fmt)
{
    char name[160];
    describe_object(name, sizeof name, inventory[slot], false, DESC_FULL);
    // Reads the stack as it stands, so this has to run before the object is taken: a stack of two
    // must still count 2 here to be reported as losing one of several.
    message_format(MSG_THEFT, 0, fmt, name, slot_label(slot), inventory[slot].number > 1 ? "一つ" : "");
}

void lose_one_from_pack(int slot)
{
    // Treat the slot number as stale after this function: an emptied slot is removed and a reorder
    // of the pack is requested.
    pack_change_number(slot, -1);
    pack_remove_empty(slot);
    player.pending_notice |= PN_COMBINE | PN_REORDER;
    player.pending_window |= PW_INVEN;
}

// One object of the pack slot goes to the monster (lost when nothing can hold it).
void hand_to_monster(int m_idx, int slot)
{
    // Returning early here, or below when no object slot is free, leaves the caller's removal from
    // the pack in force, so the object is simply gone.
    if (!object_list_ready()) return;
    int o_idx = take_object_slot();
    if (!o_idx) return;
    object_record& o = object_at(o_idx);
    // The whole record is copied, then cut down to a single object. List links and position are
    // cleared because the copy does not yet belong to a monster's hoard or to a floor grid.
    o = inventory[slot];
    o.number = 1;
    o.next_o_idx = o.held_m_idx = 0;
    o.pos_y = o.pos_x = 0;
    // When the monster cannot take it, the slot just claimed is released again, so no unowned
    // object stays in the list.
    if (!monster_carry(m_idx, o_idx)) remove_object(o_idx);
}

} // namespace

// An effect number outside the table yields 0 rather than reading past its end.
int blow_effect_power(int effect)
{
    return effect >= 0 && effect < BLOW_EFFECT_COUNT ? effect_power[effect] : 0;
}

// One roll in twenty hits and one in twenty misses whatever the armour. The other 90% compare
// armour with a roll of 1 to power + 2 * level. With power 30, level 10 and armour 20, the roll
// runs to 50 and hits on 21 to 50, which is 60%, or 59% overall.
bool blow_hits_player(int power, int level)
{
    int k = random_below(100);
    if (k < 10) return k < 5;
    int chance = power + 2 * level;
    int a = player.ac + player.to_ac;
    // Negative armour is settled here and armour at or above the chance on the next line, so the
    // last roll is reached only with a chance above 0.
    if (a < 0) return true;
    if (a >= chance) return false;
    return a < 1 + random_below(chance);
}

// Grades a blow by how close it came to its maximum and by its size. For 4d6, 22 is under 95% of
// 24 and gives 0, 23 gives 3, and 24 gives 4 because maximum damage adds one. From 20 damage up,
// lucky rolls can add more, so the result has no fixed upper limit.
int blow_critical(int dice, int sides, int d)
{
    if (d * 20 < dice * sides * 19) return 0;
    // Below 20 points the damage is also the percent chance of a critical, so a maximum blow of 5
    // gets through 5 times in 100. Zero damage is stopped here as well, even with zero dice.
    if (d < 20 && random_below(100) >= d) return 0;
    int k = d == dice * sides ? 1 : 0;
    // Each pass has a 2% chance to add a grade and continue.
    if (d >= 20)
        while (random_below(100) < 2) k++;
    if (d > 45) return k + 6;
    if (d > 33) return k + 5;
    if (d > 25) return k + 4;
    if (d > 18) return k + 3;
    if (d > 11) return k + 2;
    return k + 1;
}

// Interpolates a chance in thousandths between table steps. With a cap of 40 and a resistance of
// 22, 220 / 40 gives step 5 and f = 50, so the chance lies halfway between 100 and 200, at 150. At
// the cap or above the effect is warded off without a roll; at 0 or below it is not resisted.
bool partial_resist_roll(int element)
{
    if (element < 0 || element >= PY_RESIST_COUNT) return false;
    static constexpr int table[11] = {0, 0, 0, 25, 50, 100, 200, 300, 400, 600, 1000};
    // The resistance at which the roll can no longer fail: 40 by default, 50 or 55 for the
    // elements listed below. The first test relies on the base elements being numbered up to
    // RES_COLD.
    int c = 40;
    if (element <= RES_COLD || element == RES_POIS || element == RES_DISEASE) c = 55;
    else if (element == RES_WATER || element == RES_LITE || element == RES_DARK) c = 50;
    int r = player.resist[element];
    if (r >= c) return true;
    if (r <= 0) return false;
    // Here 0 < r < c, so i lies between 0 and 9 and table[i + 1] stays inside the array.
    int i = 10 * r / c;
    int f = (10 * r % c) * 100 / c;
    int chance = table[i] + f * (table[i + 1] - table[i]) / 100;
    return chance >= random_below(1000);
}

// Returns true once a blow has been attempted, even if it missed or was repelled. False means that
// the slot gave no monster, the race never strikes, or no blow was available.
bool monster_melee_turn(int m_idx)
{
    monster_record* m = monster_at_slot(m_idx);
    if (!m) return false;
    const monster_entry& race = effective_race(*m);
    if (race.flags[1] & MON2_NEVER_BLOW) return false;
    // Raised to at least 1 because the level is used as a range for random rolls, which needs to
    // be positive.
    const int level = std::max<int>(race.level, 1);
    char name[80], cause[80];
    describe_monster(name, sizeof name, *m, 0);
    describe_monster(cause, sizeof cause, *m, 0x80 | 0x08);

    bool thief = false;
    bool any = false;
    for (int b = 0; b < monster_blow_count; b++) {
        const monster_blow& blow = race.blows[b];
        // The first empty method ends the list, so later blows of the race are not looked at. A
        // pending departure from the level also cuts the turn short.
        if (blow.method == 0 || blow.method >= BLOW_COUNT || player.leave_level) break;
        // Looked up again for each blow, as the effect of the one before, such as an earthquake,
        // may have changed what the slot holds.
        m = monster_at_slot(m_idx);
        if (!m) break;
        any = true;
        const bool visible = m->visible || (race.flags[1] & MON2_HAS_LITE);
        bool obvious = false;
        int damage = 0;

        // A blow without an effect skips the hit roll and lands, which lets its message appear
        // whatever the armour.
        const bool hit = blow.effect == BLOW_EFFECT_NONE || blow_hits_player(blow_effect_power(blow.effect), level);
        if (!hit) {
            if (method_table[blow.method].miss_shown && visible) {
                disturb(true);
                message_format(MSG_MON_FAIL, 0, "%^sの攻撃をかわした。", name);
            }
            continue;
        }
        disturb(true);
        // Protection from evil works if the character's level is at least the monster's and the
        // roll plus that level exceeds 50. At level 20 rolls of 31 to 99 succeed, so 69%. A
        // repelled blow skips damage, effect and wounds.
        if (player.protevil > 0 && (race.flags[3] & MON4_EVIL) && player.lev >= level &&
            random_below(100) + player.lev > 50) {
            learn_flag(*m, 4, MON4_EVIL);
            message_format(MSG_MONSTER, 0, "%^sは撃退された。", name);
            continue;
        }
        const char* text = method_table[blow.method].text;
        // These two methods have no text in the table; without this replacement a null pointer
        // would be formatted.
        if (blow.method == BLOW_INSULT) text = insults[random_below(8)];
        if (blow.method == BLOW_MOAN) text = moans[random_below(4)];
        message_format(MSG_MONSTER, 0, "%^s%s", name, text);
        damage = roll_dice(blow.dice, blow.sides);
        obvious = true;

        switch (blow.effect) {
        case BLOW_EFFECT_POISON:
            absorb_damage(damage, cause);
            // New poison adds to what is already there: 6 to 15 turns from a level 10 monster. The
            // partial roll is made only when there is no full protection.
            if (!player.no_poison && !partial_resist_roll(RES_POIS)) set_poisoned(player.poisoned + 6 + random_below(level));
            learn_player_weakness(m_idx, ATTACK_POISON);
            break;
        case BLOW_EFFECT_UN_BONUS:
            absorb_damage(damage, cause);
            if (!partial_resist_roll(RES_DISEN)) disenchant_equipment();
            learn_player_weakness(m_idx, ATTACK_DISENCHANT);
            break;
        case BLOW_EFFECT_EAT_GOLD:
            absorb_damage(damage, cause);
            if (dodges_theft()) {
                message_print(MSG_RESIST, 0, "しかし素早く財布を守った！");
                // After a foiled grab for the purse the thief still flees two times in three;
                // otherwise it stays and may try again.
                if (random_below(3)) thief = true;
            } else {
                // Takes a tenth of the purse plus 1 to 25. Above 5000 the sum is rolled afresh
                // from a twentieth: 80000 gold first gives over 8000, then becomes 4001 to 7000.
                // The final cap keeps the purse from going negative.
                std::int32_t g = 1 + random_below(25) + player.gold / 10;
                if (g < 2) g = 2;
                if (g > 5000) g = 1 + random_below(3000) + player.gold / 20;
                if (g > player.gold) g = player.gold;
                player.gold -= g;
                // The minimum of 2 is capped by the gold held, so this is reached with an empty
                // purse. The thief flees all the same.
                if (g <= 0) {
                    message_print(MSG_THEFT, 0, "しかし何も盗まれなかった。");
                } else {
                    message_print(MSG_THEFT, 0, "財布が軽くなった気がする。");
                    if (player.gold) message_format(MSG_THEFT, 0, "$%ld のお金が盗まれた！", static_cast<long>(g));
                    else message_print(MSG_THEFT, 0, "お金が全部盗まれた！");
                }
                player.pending_redraw |= PR_GOLD;
                thief = true;
            }
            break;
        case BLOW_EFFECT_UN_POWER: {
            absorb_damage(damage, cause);
            int slot = pick_pack_slot([](const object_record& o) {
                return (o.tval == TV_STAFF || o.tval == TV_WAND) && o.pval > 0;
            });
            // Without a charged staff or wand among the slots probed, the blow does its damage and
            // nothing more.
            if (slot < 0) break;
            object_record& o = inventory[slot];
            // Healing is charges times level times stack size, limited to the missing hit points:
            // 5 charges at level 20 offer 100, but a monster lacking 60 regains 60. A monster
            // above its maximum would give a negative value, which the next line turns into 0.
            const int heal = std::min<int>(o.pval * level * o.number, m->max_hp - m->hp);
            m->hp = static_cast<std::int16_t>(m->hp + std::max(heal, 0));
            message_print(MSG_ITEM_DAMAGE, 0, "ザックからエネルギーが吸い取られた！");
            o.pval = 0;
            if (player.health_who == m_idx) player.pending_redraw |= PR_HEALTH;
            player.pending_notice |= PN_COMBINE | PN_REORDER;
            player.pending_window |= PW_INVEN;
            break;
        }
        case BLOW_EFFECT_EAT_ITEM: {
            absorb_damage(damage, cause);
            if (dodges_theft()) {
                message_print(MSG_RESIST, 0, "しかしあわててザックを取り返した！");
                // Unlike a failed grab for gold, a failed grab for an item makes the thief flee
                // every time.
                thief = true;
                break;
            }
            int slot = pick_pack_slot([](const object_record& o) { return !object_is_artifact(o); });
            // A thief that finds nothing to take does not set the flag and so stays in the fight.
            if (slot < 0) break;
            say_item_loss(slot, "%s(%c)を%s盗まれた！");
            // The copy must be made before lose_one_from_pack, which can empty the slot.
            hand_to_monster(m_idx, slot);
            lose_one_from_pack(slot);
            thief = true;
            break;
        }
        case BLOW_EFFECT_EAT_FOOD: {
            absorb_damage(damage, cause);
            int slot = pick_pack_slot([](const object_record& o) { return o.tval == TV_FOOD; });
            if (slot < 0) break;
            say_item_loss(slot, "%s(%c)を%s食べられてしまった！");
            lose_one_from_pack(slot);
            break;
        }
        case BLOW_EFFECT_EAT_LITE: {
            absorb_damage(damage, cause);
            object_record& light = inventory[INVEN_LIGHT];
            if (light.kind && light.timeout > 0 && !object_is_artifact(light)) {
                // Burns 251 to 500 turns of fuel but leaves at least 1, so this blow dims a light
                // without putting it out: 300 turns less 400 becomes 1.
                light.timeout = static_cast<std::int16_t>(std::max(1, light.timeout - (250 + random_1_to(250))));
                if (!player.blind) message_print(MSG_EFFECT, 0, "明かりが暗くなってしまった。");
                player.pending_window |= PW_EQUIP;
            }
            break;
        }
        case BLOW_EFFECT_ACID:
            message_print(MSG_MONSTER, 0, "酸を浴びせられた！");
            // The elemental cases hand the raw damage to their own strike function instead of
            // calling absorb_damage, so damage is not applied twice.
            acid_strike(damage, cause);
            learn_player_weakness(m_idx, ATTACK_ACID);
            break;
        case BLOW_EFFECT_ELEC:
            message_print(MSG_MONSTER, 0, "電撃を浴びせられた！");
            lightning_strike(damage, cause);
            learn_player_weakness(m_idx, ATTACK_ELEC);
            break;
        case BLOW_EFFECT_FIRE:
            message_print(MSG_MONSTER, 0, "全身が炎に包まれた！");
            fire_strike(damage, cause);
            learn_player_weakness(m_idx, ATTACK_FIRE);
            break;
        case BLOW_EFFECT_COLD:
            message_print(MSG_MONSTER, 0, "全身が冷気で覆われた！");
            cold_strike(damage, cause);
            learn_player_weakness(m_idx, ATTACK_COLD);
            break;
        case BLOW_EFFECT_BLIND:
            absorb_damage(damage, cause);
            if (!player.no_blind) set_blind(player.blind + 11 + random_below(level));
            learn_player_weakness(m_idx, ATTACK_BLIND);
            break;
        case BLOW_EFFECT_CONFUSE:
            absorb_damage(damage, cause);
            // Adds 2 to 6 turns plus up to a fifth of the monster's level. The + 1 keeps the range
            // positive for levels below 5.
            if (!player.no_conf) set_confused(player.confused + 2 + random_below(5) + random_below(level / 5 + 1));
            learn_player_weakness(m_idx, ATTACK_CONFUSION);
            break;
        case BLOW_EFFECT_TERRIFY:
            absorb_damage(damage, cause);
            if (player.bravery || saving_throw())
                message_print(MSG_RESIST, 0, "しかし恐怖に侵されなかった！");
            else
                set_afraid(player.afraid + 2 + random_below(6) + random_below(level / 5 + 1));
            learn_player_weakness(m_idx, ATTACK_FEAR);
            break;
        case BLOW_EFFECT_PARALYZE:
            // A character who is already paralyzed loses at least a point even when the blow
            // rolled no damage, so repeated paralysis is not free of harm.
            if (player.paralyzed && damage < 1) damage = 1;
            absorb_damage(damage, cause);
            if (player.free_action)
                message_print(MSG_RESIST, 0, "しかし効果がなかった！");
            else if (saving_throw())
                message_print(MSG_RESIST, 0, "しかし効力を跳ね返した！");
            else
                set_paralyzed(player.paralyzed + 4 + random_below(level));
            learn_player_weakness(m_idx, ATTACK_PARALYSIS);
            break;
        case BLOW_EFFECT_LOSE_ALL:
            absorb_damage(damage, cause);
            for (int stat : {A_STR, A_DEX, A_CON, A_INT, A_WIS, A_CHR}) drain_stat(stat, 1, false, true);
            break;
        case BLOW_EFFECT_SHATTER:
            absorb_damage(damage, cause);
            // The shock needs more than 23 damage and is centred on the monster, not on the
            // character.
            if (damage > 23) quake_area(m->pos_y, m->pos_x, 8);
            break;
        case BLOW_EFFECT_EXP_1:
        case BLOW_EFFECT_EXP_2:
        case BLOW_EFFECT_EXP_3:
        case BLOW_EFFECT_EXP_4: {
            absorb_damage(damage, cause);
            // The four experience effects must stay consecutive, since their offset from the first
            // gives the tier, 0 to 3.
            const int tier = blow.effect - BLOW_EFFECT_EXP_1;
            // Hold life stops the drain entirely 90, 80, 70 or 60 times in 100, falling with the
            // tier.
            if (player.life_hold && random_below(100) < 90 - 10 * tier) {
                message_print(MSG_RESIST, 0, "しかし自己の生命力を守りきった！");
                break;
            }
            // The tiers take 1, 2, 3 and 4% of current experience. With hold life that failed its
            // roll, a tenth of that is lost: at 50000 points tier 2 takes 1500, or 150 when held.
            std::int32_t d = tier == 0 ? player.exp / 100 : tier == 1 ? player.exp / 50
                           : tier == 2 ? static_cast<std::int32_t>(static_cast<std::int64_t>(player.exp) * 3 / 100)
                                       : player.exp / 25;
            if (player.life_hold) {
                message_print(MSG_EFFECT, 0, "生命力を少し吸い取られた気がする！");
                remove_experience(d / 10);
            } else {
                message_print(MSG_EFFECT, 0, "生命力が体から吸い取られた気がする！");
                remove_experience(d);
            }
            break;
        }
        case BLOW_EFFECT_RUST:
            shatter_strike(damage, cause);
            break;
        case BLOW_EFFECT_ROT:
            rot_strike(damage, cause);
            break;
        case BLOW_EFFECT_DISEASE:
            absorb_damage(damage, cause);
            if (!player.no_disease && !partial_resist_roll(RES_DISEASE)) set_diseased(player.diseased + 6 + random_below(level));
            learn_player_weakness(m_idx, ATTACK_DISEASE);
            break;
        case BLOW_EFFECT_HALLU:
            absorb_damage(damage, cause);
            if (!partial_resist_roll(RES_CHAOS)) set_image(player.image + 4 + random_below(level / 2));
            learn_player_weakness(m_idx, ATTACK_CHAOS);
            break;
        case BLOW_EFFECT_TAINT:
            absorb_damage(damage, cause);
            if (!player.blessed) set_taint(player.taint + 2 + random_below(5) + random_below(level / 3 + 1));
            break;
        default:
            // The single-stat effects are turned into a stat number by subtraction, so they must
            // follow the order of the stat indices and end just before LOSE_ALL.
            if (blow.effect >= BLOW_EFFECT_LOSE_STR && blow.effect < BLOW_EFFECT_LOSE_ALL) {
                absorb_damage(damage, cause);
                drain_stat(blow.effect - BLOW_EFFECT_LOSE_STR, 1, false, true);
            } else if (blow.effect != BLOW_EFFECT_NONE) {
                // HURT.
                absorb_damage(damage, cause);
            }
            break;
        }

        // Heavy hits cut or stun; a method that can do both does one of them.
        bool cut = method_table[blow.method].cut, stun = method_table[blow.method].stun;
        // An even roll settles which of the two remains, before immunities are checked. If the
        // character is immune to the one chosen, the other is not tried instead.
        if (cut && stun) {
            if (random_below(100) > 49) stun = false;
            else cut = false;
        }
        if (cut && !player.no_cut) {
            // Clamped to 7 because the grade can run past the end of the wound tables. Grade 4
            // adds a cut of 51 to 100 to the existing one.
            int grade = std::min(blow_critical(blow.dice, blow.sides, damage), 7);
            if (grade > 0) set_cut(player.cut + roll_range(cut_low[grade], cut_high[grade]));
        }
        if (stun && !player.no_stun) {
            int grade = std::min(blow_critical(blow.dice, blow.sides, damage), 7);
            if (grade > 0) set_stun(player.stun + roll_range(stun_low[grade], stun_high[grade]));
        }
        if (visible && (obvious || damage)) {
            // Fetched again because the effect may have changed the slot since the blow began;
            // visibility is the value taken before the blow.
            m = monster_at_slot(m_idx);
            if (m) memory_learn(*m, LEARN_BLOW, static_cast<std::uint32_t>(b), true);
        }
    }

    // The escape waits until here so that the thief's remaining blows are still struck from next
    // to the character. It is skipped if the monster is gone.
    m = monster_at_slot(m_idx);
    if (thief && m) {
        message_print(MSG_EFFECT, 0, "突如、煙が立ち昇った！");
        vanish_monster(m_idx, 15);
    }
    if (player.dead && m) memory_learn(*m, LEARN_DEATH, 0, true);
    return any;
}
