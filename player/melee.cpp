// The character's attacks: the hit roll, the critical tables, slays and
// brands, the status effects of a blow and the melee attack itself.
#include "player/melee.h"

#include <algorithm>

#include "core/random.h"
#include "data/flag_names.h"
#include "data/player_info.h"
#include "monster/death.h"
#include "monster/monster.h"
#include "object/inven.h"
#include "object/object.h"
#include "player/move.h"
#include "player/player.h"
#include "player/timed.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/spells.h"

namespace {

// Yields no flags when the class table is absent, so the class bonuses below simply drop out
// instead of dereferencing null.
std::uint32_t class_flags() { return p_class_info ? p_class_info[player.pclass].flags : 0; }

void monster_name_of(char* buf, std::size_t size, const monster_record& m)
{
    describe_monster(buf, size, m, 0);
}

// One critical tier: the power it starts at, its message and the damage
// as num / den + add for polearms, swords and other weapons.
struct critical_tier {
    int min_power;
    const char* text;
    struct { int num, den, add; } polearm, sword, other;
};
// Rows must stay in rising order of min_power, because the search in melee_critical_by_power stops
// at the first row it cannot reach. That function also names rows 3 and 4 by index for confusion,
// so inserting a row shifts that rule.
constexpr critical_tier melee_tiers[] = {
    {0, "手ごたえがあった！", {2, 1, 5}, {6, 5, 5}, {1, 1, 0}},
    {400, "かなりの手ごたえがあった！", {11, 5, 10}, {3, 2, 5}, {1, 1, 5}},
    {700, "会心の一撃だ！", {3, 1, 15}, {8, 5, 8}, {3, 2, 8}},
    {900, "最高の会心の一撃だ！", {16, 5, 20}, {2, 1, 13}, {8, 5, 13}},
    {1300, "比類なき最高の会心の一撃だ！", {7, 2, 25}, {12, 5, 16}, {2, 1, 16}},
};

// The monster is moved away over a short distance (an evasive monster's dodge).
void evade_monster(int m_idx)
{
    // Tries up to 200 random offsets of -4 to 4 in each direction and swaps the monster into the
    // first empty floor grid within distance 4. If none turns up, it stays where it is.
    monster_record* m = monster_at_slot(m_idx);
    if (!m) return;
    const int y0 = m->pos_y, x0 = m->pos_x;
    for (int tries = 0; tries < 200; tries++) {
        int y = y0 + random_below(9) - 4, x = x0 + random_below(9) - 4;
        // The bounds test has to come first, since the offsets can point outside the level.
        if (!in_level(y, x) || !grid_is_empty_floor(y, x)) continue;
        if (grid_distance(y0, x0, y, x) > 4 || (y == y0 && x == x0)) continue;
        swap_occupants(y0, x0, y, x);
        return;
    }
}

// Applies one status effect unless the race is immune or its level saves it.
bool effect_takes(const monster_record& m, std::uint32_t immunity)
{
    // The immunity bit is looked up in the third flag word, so callers must pass MON3 flags. An
    // immune race teaches the player that flag; a save by level teaches nothing.
    const monster_entry& race = effective_race(m);
    if (race.flags[2] & immunity) {
        learn_flag(m, 3, immunity);
        return false;
    }
    // A level 30 race is affected 70% of the time, and one of level 100 or more never is.
    return random_below(100) >= race.level;
}

} // namespace

bool hit_roll(int chance, int ac, bool visible)
{
    // One roll settles the automatic cases before the odds are looked at: 0 to 4 hits, 5 to 9
    // misses. Even a chance of zero or less therefore keeps its 5% of hits.
    int k = random_below(100);
    if (k < 10) return k < 5;
    if (chance <= 0) return false;
    // Stretches a small skill number to the scale of armour class, with a slope that falls from 10
    // to 7. The pieces join without a jump: 10 gives 100, 20 gives 190 and 30 gives 270.
    if (chance <= 10) chance *= 10;
    else if (chance <= 20) chance = chance * 9 + 10;
    else if (chance <= 30) chance = chance * 8 + 30;
    else chance = chance * 7 + 60;
    // Armour above half the scaled chance counts half again, and so does an unseen target, one on
    // top of the other. With chance 20 (scaled to 190) and ac 100, ac becomes 150 and 40 of 190
    // rolls hit; unseen, it becomes 225 and the blow misses.
    if (ac > (chance + 1) / 2) ac += ac / 2;
    if (!visible) ac += ac / 2;
    if (chance < ac) return false;
    return random_below(chance) >= ac;
}

int melee_critical_by_power(int tval, int power, std::uint8_t* effects, int dam)
{
    // Power below 400, negative values included, stays in the lowest tier, so a call here always
    // gives some critical.
    int tier = 0;
    while (tier + 1 < static_cast<int>(std::size(melee_tiers)) && power >= melee_tiers[tier + 1].min_power) tier++;
    const critical_tier& t = melee_tiers[tier];
    message_print(MSG_CRITICAL_HIT, 0, t.text);
    const auto& f = tval == TV_POLEARM ? t.polearm : tval == TV_SWORD ? t.sword : t.other;
    // Multiplies before dividing, so the fraction is cut off just once. A sword doing 20 at power
    // 950 gives 20 * 2 / 1 + 13 = 53; a polearm gives 20 * 16 / 5 + 20 = 84.
    int result = dam * f.num / f.den + f.add;
    // Hafted weapons use the weaker "other" damage column but stun on each critical, and may
    // confuse from power 900 up. These are just bits; the monster's immunity and save are checked
    // later in hit_side_effects.
    if (tval == TV_HAFTED) {
        if ((tier == 3 && random_below(100) < 10) || (tier == 4 && random_below(100) < 25)) *effects |= HIT_CONFUSE;
        *effects |= HIT_STUN;
    }
    if (tval == TV_SWORD) *effects |= HIT_BLEED;
    return result;
}

int melee_critical(const object_record& weapon, std::uint8_t* effects, int dam)
{
    const std::uint32_t cf = class_flags();
    // A class with this flag gets no criticals at all while icky_wield is set.
    if ((cf & CLASSFLAG_BLESS_WEAPON) && player.icky_wield) return dam;
    const int bonus = object_tohit(weapon) + player.to_hit;
    int chance = bonus * 6 + player.lev * 4;
    if (player.bless_blade) chance += 100;
    if (cf & CLASSFLAG_BETTER_CRITICAL) chance += player.lev * 4 + 50;
    // The chance is out of 5000. A combined bonus of 20 at level 30 gives 120 + 120 = 240, or
    // 4.8%; CLASSFLAG_BETTER_CRITICAL adds 170 more, making 8.2%.
    if (chance < random_1_to(5000)) return dam;
    int power = bonus * 4 + player.lev * 2 + random_1_to(600);
    // The doubling comes before the bless_blade bonus, so that bonus adds a flat 100 for every
    // class.
    if (cf & CLASSFLAG_BETTER_CRITICAL) power *= 2;
    if (player.bless_blade) power += 100;
    return melee_critical_by_power(weapon.tval, power, effects, dam);
}

int missile_critical(const object_record& missile, std::uint8_t* effects, int dam)
{
    const bool better = class_flags() & CLASSFLAG_BETTER_SHOT;
    int chance = (object_tohit(missile) + player.to_hit) * 4 + player.lev * 2;
    if (better) chance += player.lev * 2 + 10;
    if (chance < random_1_to(5000)) return dam;
    // At level 50 this gives 51 to 550, so the 900 tier below is reached only through the
    // doubling, which raises the range to 102 to 1100.
    int power = random_below(500) + player.lev + 1;
    if (better) power *= 2;
    *effects |= HIT_BLEED;
    if (power < 500) {
        message_print(MSG_CRITICAL_HIT, 0, "手ごたえがあった！");
        return dam * 2;
    }
    if (power < 900) {
        message_print(MSG_CRITICAL_HIT, 0, "かなりの手ごたえがあった！");
        return dam * 2 + 5;
    }
    message_print(MSG_CRITICAL_HIT, 0, "会心の一撃だ！");
    return dam * 5 / 2 + 10;
}

// Works like missile_critical with its own thresholds and multipliers, but has no effects
// parameter, so a thrown critical adds no bleeding. A damage of 20 becomes 40, 55 or 70 by tier.
int throw_critical(const object_record& object, int dam)
{
    const bool better = class_flags() & CLASSFLAG_BETTER_THROW;
    int chance = (object_tohit(object) + player.to_hit) * 4 + player.lev * 2;
    if (better) chance += player.lev * 2 + 10;
    if (chance < random_1_to(5000)) return dam;
    int power = random_below(500) + player.lev + 1;
    if (better) power *= 2;
    if (power < 400) {
        message_print(MSG_CRITICAL_HIT, 0, "手ごたえがあった！");
        return dam * 2;
    }
    if (power < 850) {
        message_print(MSG_CRITICAL_HIT, 0, "かなりの手ごたえがあった！");
        return dam * 5 / 2 + 5;
    }
    message_print(MSG_CRITICAL_HIT, 0, "会心の一撃だ！");
    return dam * 3 + 10;
}

int slay_damage(const object_record& o, int dam, const monster_record& m, std::uint8_t* effects)
{
    const monster_entry& race = effective_race(m);
    const std::uint32_t f2 = race.flags[1], f3 = race.flags[2];
    int mult = 10;

    // A flask acts as a plain fire attack and never consults the slay tables: resistance cancels
    // the damage, vulnerability makes it one and a half times.
    if (o.tval == TV_FLASK) {
        if (f3 & MON3_RES_FIRE) {
            learn_flag(m, 3, MON3_RES_FIRE);
            return 0;
        }
        if (f2 & MON2_HURT_FIRE) {
            learn_flag(m, 2, MON2_HURT_FIRE);
            mult = 15;
        }
        return (dam * mult + 9) / 10;
    }
    // Other kinds of object keep their damage unchanged and set no effect bits.
    if (o.tval != TV_SHOT && !tval_is_weapon(o.tval) && o.tval != TV_DIGGING) return dam;

    std::uint8_t s[slay_count];
    object_slays(o, s);
    // The launcher's table is merged in whenever the missile is a TV_SHOT and a launcher is
    // equipped; the function is not told whether the missile was fired or thrown.
    if (o.tval == TV_SHOT && inventory[INVEN_BOW].kind) {
        std::uint8_t bow[slay_count];
        object_slays(inventory[INVEN_BOW], bow);
        merge_launcher_slays(s, bow);
    }
    std::uint32_t of[3];
    object_flags(o, of);
    return apply_slays(s, of[1], dam, m, effects);
}

void merge_launcher_slays(std::uint8_t missile[slay_count], const std::uint8_t launcher[slay_count])
{
    for (int i = 0; i < slay_count; i++) {
        if (launcher[i] <= 10) continue;
        // Multipliers are in tenths, so the missile's own x1 is taken off before adding. A
        // missile's 20 with a launcher's 15 gives 10 + 15 = 25, and an empty slot gives 15. The
        // cap keeps the sum within a byte.
        int own = missile[i] > 10 ? missile[i] - 10 : missile[i];
        missile[i] = static_cast<std::uint8_t>(std::min(255, own + launcher[i]));
    }
}

int apply_slays(const std::uint8_t s[slay_count], std::uint32_t object_flags2, int dam, const monster_record& m,
                std::uint8_t* effects)
{
    // Multipliers do not add up: the highest one that applies wins, starting from 10 for x1.
    // Effect bits, in contrast, accumulate from all sources. Flag words are counted from 1 in
    // learn_flag, so flags[1] is word 2.
    const monster_entry& race = effective_race(m);
    const std::uint32_t f2 = race.flags[1], f3 = race.flags[2], f4 = race.flags[3];
    int mult = 10;

    // Slays, in slot order: the race flag each one needs.
    static constexpr std::uint32_t slay_flags[10] = {
        MON4_EVIL, MON4_CHAOTIC, MON4_ANIMAL, MON4_PLANT, MON4_UNDEAD,
        MON4_DEMON, MON4_HUMANOID, MON4_PERSON, MON4_FAERY, MON4_DRAGON,
    };
    // Slots 0 to 9 follow the order of slay_flags; slot 10 is not read here, and the brands start
    // at slot 11.
    for (int i = 0; i < 10; i++) {
        if (s[i] > 10 && (f4 & slay_flags[i])) {
            learn_flag(m, 4, slay_flags[i]);
            mult = std::max<int>(mult, s[i]);
        }
    }
    // Brands of acid, lightning, fire and cold.
    static constexpr std::uint32_t resist[4] = {MON3_RES_ACID, MON3_RES_ELEC, MON3_RES_FIRE, MON3_RES_COLD};
    static constexpr std::uint32_t hurt[4] = {MON2_HURT_ACID, MON2_HURT_ELEC, MON2_HURT_FIRE, MON2_HURT_COLD};
    for (int i = 0; i < 4; i++) {
        int v = s[11 + i];
        if (v <= 10) continue;
        if (f3 & resist[i]) {
            learn_flag(m, 3, resist[i]);
        } else if (f2 & hurt[i]) {
            learn_flag(m, 2, hurt[i]);
            // Vulnerability raises the brand by half in whole tenths: 20 becomes 30, while 15
            // becomes 22.
            mult = std::max(mult, v * 3 / 2);
        } else {
            mult = std::max(mult, v);
        }
    }
    if (s[15] > 10) {
        if (f3 & MON3_RES_POIS) {
            learn_flag(m, 3, MON3_RES_POIS);
        } else {
            mult = std::max<int>(mult, s[15]);
            // The poison bit depends on the brand working at all, not on its multiplier being the
            // one that wins.
            if (random_below(100) < 50) *effects |= HIT_POISON;
        }
    }
    // Light and darkness blind as well as hurt.
    struct light_slot {
        int slot;
        std::uint32_t res, hurt;
    };
    for (const light_slot ls : {light_slot{16, MON3_RES_LITE, MON2_HURT_LITE}, light_slot{17, MON3_RES_DARK, MON2_HURT_DARK}}) {
        int v = s[ls.slot];
        if (v <= 10) continue;
        // Resistance blocks both the multiplier and the blindness. A vulnerable race takes double
        // the slot's multiplier and is blinded half the time, against one time in five otherwise.
        if (f3 & ls.res) {
            learn_flag(m, 3, ls.res);
        } else if (f2 & ls.hurt) {
            learn_flag(m, 2, ls.hurt);
            mult = std::max(mult, v * 2);
            if (random_below(100) < 50) *effects |= HIT_BLIND;
        } else {
            mult = std::max(mult, v);
            if (random_below(100) < 20) *effects |= HIT_BLIND;
        }
    }

    // The chance is rolled before the immunity test, so the player learns of the immunity only on
    // blows where the effect would have triggered.
    if ((object_flags2 & OBJ2_WOUNDING) && random_below(100) < 50) {
        if (f3 & MON3_NO_CUT) learn_flag(m, 3, MON3_NO_CUT);
        else *effects |= HIT_BLEED;
    }
    if ((object_flags2 & OBJ2_TERROR) && random_below(100) < 10) {
        if (f3 & MON3_NO_FEAR) learn_flag(m, 3, MON3_NO_FEAR);
        else *effects |= HIT_FEAR;
    }
    // Rounds up to a whole point: 13 damage at 25 tenths is 32.5 and becomes 33.
    return (dam * mult + 9) / 10;
}

// Each effect rolls its own save, so one blow may apply several. HIT_FEAR is not handled here;
// callers strip it and pass fear to damage_monster instead.
void hit_side_effects(int m_idx, std::uint8_t effects, int dam)
{
    monster_record* m = monster_at_slot(m_idx);
    if (!m) return;
    auto say = [&](bool already, const char* more, const char* first) {
        monster_message(m_idx, MSG_SUCCEED, already ? more : first);
    };
    if ((effects & HIT_BLEED) && effect_takes(*m, MON3_NO_CUT)) {
        // The message must come before the counter changes, since the old value decides between
        // the "worse" and the "first time" wording.
        say(m->bleeding, "%^sの出血がひどくなった。", "%^sは血を流している。");
        // The caps keep sums within the fields they are cast to: 10000 for the 16-bit counters,
        // 200 for the 8-bit ones.
        m->bleeding = static_cast<std::uint16_t>(std::min(m->bleeding + dam * 2, 10000));
    }
    if ((effects & HIT_POISON) && effect_takes(*m, MON3_RES_POIS)) {
        say(m->poison, "%^sはひどく毒に冒されたようだ。", "%^sは毒に冒されたようだ。");
        m->poison = static_cast<std::uint16_t>(std::min(m->poison + dam, 10000));
    }
    if ((effects & HIT_BLIND) && effect_takes(*m, MON3_NO_BLIND)) {
        say(m->blindness, "%^sはさらに目が見えなくなったようだ。", "%^sは目が見えなくなったようだ。");
        // The guard avoids asking for a random number below zero or less. At 30 damage this adds
        // 11 to 20.
        int add = (dam > 0 ? random_below(dam) : 0) / 3 + dam / 3 + 1;
        m->blindness = static_cast<std::uint8_t>(std::min(m->blindness + add, 200));
    }
    if ((effects & HIT_STUN) && effect_takes(*m, MON3_NO_STUN)) {
        say(m->stun, "%^sはひどくもうろうとしたようだ。", "%^sはもうろうとしたようだ。");
        // At 30 damage this adds 10 to 15; the 10 is granted even when the blow did no damage.
        int add = (dam > 0 ? random_below(dam) : 0) / 5 + 10;
        m->stun = static_cast<std::uint8_t>(std::min(m->stun + add, 200));
    }
    if ((effects & HIT_CONFUSE) && effect_takes(*m, MON3_NO_CONF)) {
        say(m->confusion, "%^sはさらに混乱したようだ。", "%^sは混乱したようだ。");
        int add = (dam > 0 ? random_below(dam) : 0) / 5 + 10;
        m->confusion = static_cast<std::uint8_t>(std::min(m->confusion + add, 200));
    }
}

void melee_attack(int y, int x)
{
    if (!in_level(y, x)) return;
    const int m_idx = grid_monster[y][x];
    monster_record* m = monster_at_slot(m_idx);
    if (!m) return;

    // Waking the monster and revealing the player come before the fear check, so an attack the
    // player is too afraid to make still has these consequences.
    disturb(false);
    m->sleep = 0;
    m->calm = 0;
    if (player.invisible) reveal_invisible();
    if (m->visible) {
        player.health_who = static_cast<std::int16_t>(m_idx);
        player.pending_redraw |= PR_HEALTH;
        player.pending_window |= PW_MONSTER;
    }

    char name[80];
    // The name is taken once, so the messages of later blows do not need to describe the monster
    // again.
    monster_name_of(name, sizeof name, *m);
    if (player.afraid > 10) {
        message_format(MSG_FAIL, 0, "恐くて%sを攻撃できない！", name);
        return;
    }

    const object_record& weapon = inventory[INVEN_WIELD];
    const bool armed = weapon.kind != 0;
    // An unarmed player still has the melee skill and general bonus, but skips slays, the
    // earthquake test and criticals, and so causes no side effects.
    const int chance = (armed ? object_tohit(weapon) : 0) + player.skill_melee + player.to_hit;
    bool fear = false;
    bool quake = false;

    for (int blow = 0; blow < player.blows; blow++) {
        const monster_entry& race = effective_race(*m);
        if ((race.flags[1] & MON2_EVASIVE) && random_below(3) == 0) {
            message_format(MSG_MISS, 0, "%^sは魔法であなたの攻撃を回避した！", name);
            m->calm = 0;
            learn_flag(*m, 2, MON2_EVASIVE);
            // A dodge moves the monster off the attacked grid, so the remaining blows are given
            // up, even if no free grid was found.
            evade_monster(m_idx);
            break;
        }
        if (!hit_roll(chance, race.ac, m->visible)) {
            message_format(MSG_MISS, 0, "ミス！ %sにかわされた。", name);
            continue;
        }
        message_format(MSG_HIT, 0, "%sを攻撃した。", name);
        std::uint8_t effects = 0;
        int dam = roll_dice(player.melee_dice, player.melee_sides);
        if (armed) {
            dam = slay_damage(weapon, dam, *m, &effects);
            std::uint32_t of[3];
            object_flags(weapon, of);
            // The earthquake is judged on damage after slays but before the critical. It is only
            // noted here and set off after the last blow, so the ground does not change during the
            // loop.
            if ((of[1] & OBJ2_IMPACT) && dam > 50) quake = true;
            dam = melee_critical(weapon, &effects, dam);
        }
        if (dam < 0) dam = 0;
        if (option_on(opt::cheat_wizard)) message_format(MSG_CHEAT, 0, "%d/%d のダメージを与えた。", dam, m->hp);
        // Fear lasts across the blows through this flag, while the other effects start afresh with
        // each blow.
        if (effects & HIT_FEAR) {
            fear = true;
            effects &= static_cast<std::uint8_t>(~HIT_FEAR);
        }
        // Once the monster is dead its record must not be touched: clearing m blocks the flight
        // message below, and leaving the loop skips the side effects.
        if (damage_monster(m_idx, dam, &fear, nullptr)) {
            m = nullptr;
            break;
        }
        if (effects) hit_side_effects(m_idx, effects, dam);
    }

    if (fear && m && m->visible) message_format(MSG_FLEE, 0, "%^sは恐怖して逃げ出した！", name);
    if (quake) quake_area(player.pos_y, player.pos_x, 10);
}
