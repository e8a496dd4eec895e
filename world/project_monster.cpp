// What projections do to the monsters on the grids they reach: damage by
// kind with resistances and weaknesses, the status effects, teleports,
// polymorph, and the messages the player sees.
#include "world/project.h"

#include <algorithm>
#include <cstdio>

#include "core/random.h"
#include "data/flag_names.h"
#include "monster/death.h"
#include "monster/monster.h"
#include "player/player.h"
#include "ui/message.h"
#include "world/cave.h"
#include "world/generate.h"
#include "world/map.h"
#include "world/teleport.h"

namespace {

using pk = projection_kind;

// Everything one kind's rule decides before the monster is hurt.
struct monster_outcome {
    // Starts as the damage already reduced by distance; the rule may scale it or set it to 0 for
    // kinds that do no harm.
    int dam = 0;
    // Text put after the monster's name. While it is null, a survivor that took damage gets a pain
    // message instead.
    const char* note = nullptr;
    // Replaces note when the damage exceeds the monster's hit points.
    const char* death_note = nullptr;
    // Affects only the wording: it puts しかし in front of the message.
    bool resisted = false;
    // The monster is passed over: no damage, no message, and the struck counters do not move.
    bool skip = false;
    bool obvious = false;
    // Amounts to be applied later, 0 meaning no effect. Most are added to what the monster already
    // has, but sleep overwrites the old value.
    int poison = 0, cut = 0, stun = 0, confusion = 0, fear = 0, blindness = 0, sleep = 0, calm = 0;
    // Distance to teleport the monster, 0 for none.
    int teleport = 0;
    bool pull = false, polymorph = false;
};

// The rule of one kind against one monster.
struct monster_rule_input {
    monster_record* m;
    int m_idx;
    monster_entry r; // a copy: a unique's merged race does not outlive the next lookup
    int d;
    // 5 for a monster with a u_idx, else 1. It raises the saving throw and also divides the
    // calming time.
    int save_bonus;
    bool seen;
};

// Flag words count from 1, matching the MON1 to MON4 prefixes. The word and the flag's prefix must
// agree, or a bit of an unrelated word is tested.
bool has(const monster_entry& r, int word, std::uint32_t flag) { return r.flags[word - 1] & flag; }

// Learns the flag when the race has it; true when it has.
bool learn(const monster_rule_input& in, int word, std::uint32_t flag)
{
    if (!has(in.r, word, flag)) return false;
    learn_flag(*in.m, word, flag);
    return true;
}

constexpr const char* resists_some = "には耐性がある。";
constexpr const char* resists_much = "にはかなり耐性がある！";
constexpr const char* hurt_badly = "はひどい痛手を受けた。";
constexpr const char* unaffected = "には効果がなかった！";
constexpr const char* partly = "はいくらか耐性を示した。";

void apply_rule(const monster_rule_input& in, pk kind, monster_outcome& o)
{
    const int d = in.d;
    // A fixed copy of the distance-reduced damage. The fractions below derive from it, so later
    // changes to o.dam do not alter them.
    const int dam = o.dam;
    // More damage widens the range and makes a save less likely. With 20 damage the range is 40,
    // so a level 15 race with bonus 1 saves on draws 0 to 15, 16 times in 40. Once level plus
    // bonus reaches the range, the save cannot fail.
    const int save_range = dam < 6 ? 10 : 2 * dam;
    const int half = dam / 2, twice = 2 * dam, triple = 3 * dam;
    const int ninth = dam / 9, eighteenth = dam / 18, one_and_half = triple / 2;
    const int level = in.r.level;
    // The divisor is drawn from 6 to 11. For 100 damage a tripled base of 300 leaves between 27
    // and 50.
    auto divided = [](int base) { return base / (6 + random_below(6)); };
    // A saving throw: the named flag, or a draw below the save range under
    // the race's level plus the save bonus.
    auto save_roll = [&]() { return random_below(save_range) < level + in.save_bonus; };
    // The flag is tested first, so an immune race uses no random draw. Callers then try to learn
    // the flag, which does nothing when the save came from the roll.
    auto saves = [&](int word, std::uint32_t flag) { return has(in.r, word, flag) || save_roll(); };
    auto resist = [&](const char* note) {
        o.resisted = true;
        o.note = note;
    };
    // One time in three there is a cut, thinning with distance: 11 to 25 at the centre, 4 to 9 at
    // distance 2.
    auto shards_cut = [&]() { return random_below(3) == 0 ? (d + random_below(15) + 11) / (d + 1) : 0; };
    // Resistance is checked first, and a race that resists does not reveal its weakness. For 90
    // damage a resistant monster takes 5 and a vulnerable one 135.
    auto element = [&](std::uint32_t res3, std::uint32_t hurt2) {
        if (learn(in, 3, res3)) {
            resist(resists_much);
            o.dam = eighteenth;
        } else if (learn(in, 2, hurt2)) {
            o.note = hurt_badly;
            o.dam = one_and_half;
        }
    };
    auto shine = [&](std::uint32_t res3, std::uint32_t hurt2, const char* wince, const char* wither) {
        // Rolled before the resistance check, which then clears it. It is 2 to 6 at the centre and
        // always rounds to 0 from distance 6 outwards.
        o.blindness = (2 + random_below(5)) / (d + 1);
        if (learn(in, 3, res3)) {
            resist(resists_some);
            o.dam = divided(twice);
            o.blindness = 0;
        } else if (learn(in, 2, hurt2)) {
            o.death_note = wither;
            o.note = wince;
            o.dam = twice;
        }
    };
    // The weak kinds harm only races with the weakness. Others take 0 but are not skipped, so they
    // still count as struck.
    auto weak_shine = [&](std::uint32_t hurt2, const char* wince, const char* wither) {
        if (!learn(in, 2, hurt2)) {
            o.dam = 0;
            o.obvious = false;
            return;
        }
        o.note = wince;
        o.death_note = wither;
    };
    // Sets only the texts; the damage stays at its distance-reduced value.
    auto dispel = [&]() {
        o.note = "は身震いした。";
        o.death_note = "はドロドロに溶けた！";
    };
    auto dispel_if = [&](int word, std::uint32_t flag) {
        if (!learn(in, word, flag)) {
            o.skip = true;
            return;
        }
        dispel();
    };
    auto calm = [&]() {
        if (saves(3, MON3_NO_CALM)) {
            learn(in, 3, MON3_NO_CALM);
            resist(unaffected);
            o.obvious = false;
        } else {
            // The divisor makes a monster with a u_idx calm for about a fifth of the time: a dice
            // total of 50 gives 153, or 30 with the divisor of 5.
            o.calm = (3 * roll_dice(5, half) + 3) / in.save_bonus;
            o.note = "をなだめた！";
        }
        o.dam = 0;
    };

    switch (kind) {
    case pk::arrow:
    case pk::magic_missile:
        break;
    case pk::mana:
        if (learn(in, 3, MON3_RES_MANA)) {
            // resisted is left unset here, so the message appears without its しかし prefix.
            o.note = partly;
            o.dam = half;
        }
        break;
    case pk::holy:
        if (learn(in, 4, MON4_EVIL)) {
            o.note = hurt_badly;
            o.dam = twice;
        }
        break;
    case pk::weak_light: weak_shine(MON2_HURT_LITE, "は光に身をすくめた！", "は光を受けてしぼんでしまった！"); break;
    case pk::weak_dark: weak_shine(MON2_HURT_DARK, "は闇に身をすくめた！", "は闇を受けてしぼんでしまった！"); break;
    case pk::water:
        if (learn(in, 3, MON3_RES_WATER)) {
            resist(resists_much);
            o.dam = ninth;
        }
        break;
    case pk::plasma:
        if (has(in.r, 3, MON3_RES_PLAS)) {
            resist(resists_some);
            o.dam = divided(triple);
            learn(in, 3, MON3_RES_PLAS);
        } else if (learn(in, 2, MON2_HURT_FIRE)) {
            o.note = hurt_badly;
            o.dam = one_and_half;
        }
        break;
    case pk::life_fraction:
        // With one hit point left there is nothing for a fraction to take.
        if (in.m->hp == 1) {
            resist(unaffected);
            o.dam = 0;
            o.obvious = false;
            break;
        }
        // The damage is a percentage of the current hit points: 50 against 80 takes 40, and a
        // third of that, 13, from a monster with a u_idx. Small results are raised to 1.
        o.dam = dam * in.m->hp / 100;
        if (in.m->u_idx) {
            resist(resists_some);
            o.dam /= 3;
        }
        if (o.dam < 1) o.dam = 1;
        break;
    case pk::ice:
        // Stun and cut are rolled before the resistance is known, so the resistant branch has to
        // clear both.
        o.stun = (2 + random_below(15)) / (d + 1);
        o.cut = shards_cut();
        if (learn(in, 3, MON3_RES_COLD)) {
            resist(resists_much);
            o.stun = o.cut = 0;
            o.dam = ninth;
        } else if (learn(in, 2, MON2_HURT_COLD)) {
            o.note = hurt_badly;
            o.dam = one_and_half;
        }
        break;
    case pk::gravity:
        // Gravity also displaces a survivor by 10 unless it resists.
        o.teleport = 10;
        if (has(in.r, 3, MON3_RES_GRAV)) {
            resist(resists_some);
            o.dam = divided(triple);
            o.teleport = 0;
            learn(in, 3, MON3_RES_GRAV);
        }
        break;
    case pk::inertia:
    case pk::time:
    case pk::disenchantment: {
        // The three kinds share one rule and differ only in the flag that resists them.
        const std::uint32_t flag = kind == pk::inertia ? MON3_RES_INER : kind == pk::time ? MON3_RES_TIME : MON3_RES_DISE;
        if (has(in.r, 3, flag)) {
            resist(resists_some);
            o.dam = divided(triple);
            learn(in, 3, flag);
        }
        break;
    }
    case pk::force:
        // Never below 1: 1 to 15 at the centre, 1 to 4 at distance 3.
        o.stun = (d + random_below(15) + 1) / (d + 1);
        if (has(in.r, 3, MON3_RES_FORCE)) {
            resist(resists_some);
            o.dam = divided(triple);
            o.stun = 0;
            learn(in, 3, MON3_RES_FORCE);
        }
        break;
    case pk::acid: element(MON3_RES_ACID, MON2_HURT_ACID); break;
    case pk::lightning: element(MON3_RES_ELEC, MON2_HURT_ELEC); break;
    case pk::fire: element(MON3_RES_FIRE, MON2_HURT_FIRE); break;
    case pk::cold: element(MON3_RES_COLD, MON2_HURT_COLD); break;
    case pk::poison_gas:
        // One cloud in four poisons, with 11 to 21 at the centre; resistance cancels it below.
        if (random_below(4) == 0) o.poison = (d + random_below(11) + 11) / (d + 1);
        if (learn(in, 3, MON3_RES_POIS)) {
            resist(resists_much);
            o.poison = 0;
            o.dam = ninth;
        }
        break;
    case pk::disease:
        if (learn(in, 3, MON3_RES_DISEASE)) {
            resist(resists_much);
            o.dam /= 8;
        }
        break;
    case pk::light: shine(MON3_RES_LITE, MON2_HURT_LITE, "は光に身をすくめた！", "は光を受けてしぼんでしまった！"); break;
    case pk::dark: shine(MON3_RES_DARK, MON2_HURT_DARK, "は闇に身をすくめた！", "は闇を受けてしぼんでしまった！"); break;
    case pk::sound:
        o.stun = (d + random_below(15) + 11) / (d + 1);
        if (has(in.r, 3, MON3_RES_SOUN)) {
            resist(resists_some);
            o.dam = divided(twice);
            o.stun = 0;
            learn(in, 3, MON3_RES_SOUN);
        }
        break;
    case pk::shards:
        o.cut = shards_cut();
        if (has(in.r, 3, MON3_RES_SHAR)) {
            resist(resists_some);
            o.dam = divided(triple);
            learn(in, 3, MON3_RES_SHAR);
            o.cut = 0;
        }
        break;
    case pk::nexus:
        // One time in three the monster is also displaced by 8, unless it resists.
        if (random_below(3) == 0) o.teleport = 8;
        if (has(in.r, 3, MON3_RES_NEXU)) {
            resist(resists_some);
            o.dam = divided(triple);
            o.teleport = 0;
            learn(in, 3, MON3_RES_NEXU);
        }
        break;
    case pk::nether:
        // The order matters: an undead monster is immune before its resistance or evil nature is
        // looked at, so neither of those is learned from the strike.
        if (learn(in, 4, MON4_UNDEAD)) {
            resist("は免疫を持っている。");
            o.dam = 0;
        } else if (has(in.r, 3, MON3_RES_NETH)) {
            resist(resists_some);
            o.dam = divided(triple);
            learn(in, 3, MON3_RES_NETH);
        } else if (learn(in, 4, MON4_EVIL)) {
            o.note = partly;
            o.dam = half;
        }
        break;
    case pk::chaos:
        // Chaos changes only monsters without a u_idx. Resistant and chaotic races keep their
        // shape and escape the confusion as well.
        o.polymorph = !in.m->u_idx;
        o.confusion = (d + random_below(11) + 6) / (d + 1);
        if (has(in.r, 3, MON3_RES_CHAO)) {
            resist(resists_some);
            o.dam = divided(triple);
            o.polymorph = false;
            o.confusion = 0;
            learn(in, 3, MON3_RES_CHAO);
        } else if (learn(in, 4, MON4_CHAOTIC)) {
            o.polymorph = false;
            o.confusion = 0;
            o.note = partly;
            o.dam = half;
        }
        break;
    case pk::stone_to_mud:
        // Only races with the weakness are hurt; the rest take no damage and show no effect.
        if (!learn(in, 2, MON2_HURT_ROCK)) {
            o.dam = 0;
            o.obvious = false;
            break;
        }
        o.note = "の皮膚がただれた！";
        o.death_note = "はドロドロに溶けた！";
        break;
    case pk::pull_monster:
        o.pull = true;
        o.dam = 0;
        break;
    case pk::away_undead:
    case pk::away_evil:
        if (!learn(in, 4, kind == pk::away_undead ? MON4_UNDEAD : MON4_EVIL)) {
            o.skip = true;
            break;
        }
        // The reduced damage serves as the distance. It must then be zeroed, because a lethal
        // amount in affect_monster would kill the monster instead of moving it.
        o.teleport = dam;
        o.dam = 0;
        break;
    case pk::away_all:
        o.teleport = dam;
        o.dam = 0;
        break;
    case pk::scare_monster:
        // Rolled first and cleared on a save. The fear itself is added later in affect_monster.
        o.fear = roll_dice(3, half) + 1;
        if (saves(3, MON3_NO_FEAR)) {
            learn(in, 3, MON3_NO_FEAR);
            resist(unaffected);
            o.obvious = false;
            o.fear = 0;
        }
        o.dam = 0;
        break;
    case pk::dispel_plants: dispel_if(4, MON4_PLANT); break;
    case pk::dispel_animals: dispel_if(4, MON4_ANIMAL); break;
    case pk::dispel_undead: dispel_if(4, MON4_UNDEAD); break;
    case pk::dispel_demons: dispel_if(4, MON4_DEMON); break;
    case pk::dispel_evil: dispel_if(4, MON4_EVIL); break;
    case pk::dispel_all: dispel(); break;
    case pk::dispel_non_evil:
        if (learn(in, 4, MON4_EVIL)) o.skip = true;
        else dispel();
        break;
    case pk::copy_monster:
        // The copy is made at once, inside the rule; without success there is no note.
        if (clone_monster(in.m_idx, true)) o.note = "が複製された！";
        o.dam = 0;
        break;
    case pk::polymorph:
        o.polymorph = true;
        // This save comes on top of the level test in affect_monster, so a polymorph projection
        // has to get past both.
        if (in.m->u_idx || save_roll()) {
            resist(unaffected);
            o.obvious = false;
            o.polymorph = false;
        }
        o.dam = 0;
        break;
    case pk::heal_monster:
        // Healing acts on the record directly and also wakes the monster. The damage is zeroed
        // afterwards so that the amount healed is not taken off again.
        in.m->sleep = 0;
        in.m->hp = static_cast<std::int16_t>(std::min<int>(in.m->hp + dam, in.m->max_hp));
        if (player.health_who == in.m_idx) player.pending_redraw |= PR_HEALTH;
        o.note = "は体力を回復したようだ。";
        o.dam = 0;
        break;
    case pk::haste_monster:
        // The limit is checked before the increase, so a speed of 149 still becomes 159, while 150
        // stays as it is.
        if (in.m->speed < 150) in.m->speed = static_cast<std::uint8_t>(in.m->speed + 10);
        o.note = "の動きが速くなった。";
        o.dam = 0;
        break;
    case pk::slow_monster:
        if (save_roll()) {
            resist(unaffected);
            o.obvious = false;
        } else {
            // As with haste, the limit is checked before the change: 61 becomes 51, and 60 is left
            // alone.
            if (in.m->speed > 60) in.m->speed = static_cast<std::uint8_t>(in.m->speed - 10);
            o.note = "の動きが遅くなった。";
        }
        o.dam = 0;
        break;
    case pk::confuse_monster:
        o.confusion = roll_dice(3, half) + 1;
        if (saves(3, MON3_NO_CONF)) {
            learn(in, 3, MON3_NO_CONF);
            o.confusion = 0;
            resist(unaffected);
        }
        o.dam = 0;
        break;
    case pk::sleep_monster:
        if (saves(3, MON3_NO_SLEEP)) {
            learn(in, 3, MON3_NO_SLEEP);
            resist(unaffected);
            o.obvious = false;
        } else {
            // Kept in the outcome instead of written now, because affect_monster clears the sleep
            // of a monster struck by another monster before it applies this value.
            o.sleep = 500;
            o.note = "は眠り込んでしまった！";
        }
        o.dam = 0;
        break;
    case pk::drain_life:
        // A monster that is not living takes nothing, and the player learns whichever of the two
        // flags it has. A living one takes the full damage.
        if (!monster_is_living(false, *in.m)) {
            learn(in, 4, MON4_UNDEAD);
            learn(in, 4, MON4_DEMON);
            resist(unaffected);
            o.obvious = false;
            o.dam = 0;
        }
        break;
    case pk::blind_monster:
        if (saves(3, MON3_NO_BLIND)) {
            learn(in, 3, MON3_NO_BLIND);
            resist(unaffected);
            o.obvious = false;
        } else {
            // When the timer is applied, affect_monster replaces this note with one telling new
            // blindness from deepened blindness.
            o.blindness = roll_dice(3, half) + 1;
            o.note = "は目が見えなくなった！";
        }
        o.dam = 0;
        break;
    case pk::calm_all: calm(); break;
    case pk::calm_animals:
        if (learn(in, 4, MON4_ANIMAL)) calm();
        else o.skip = true;
        break;
    case pk::calm_non_evil:
    case pk::calm_non_chaotic:
        if (learn(in, 4, kind == pk::calm_non_evil ? MON4_EVIL : MON4_CHAOTIC)) o.skip = true;
        else calm();
        break;
    case pk::probe:
        if (in.seen) {
            // Static because note is only a pointer and is read after this function returns. The
            // next probe overwrites the buffer, so the text must be shown before then.
            static char text[64];
            std::snprintf(text, sizeof text, "は HP が %d ある。", in.m->hp);
            o.note = text;
            // The four LEARN_FLAGS codes must be consecutive, in the order of the flag words.
            for (int w = 1; w <= 4; w++) memory_learn(*in.m, LEARN_FLAGS1 + w - 1, in.r.flags[w - 1], true);
            player.pending_window |= PW_MONSTER;
            o.obvious = true;
        }
        break;
    default:
        // Kinds with no rule for monsters, such as those that act on doors and traps, pass the
        // monster over.
        o.skip = true;
        break;
    }
}

// Adds to a one-byte timer: the amount when it was clear, else half the
// amount on top; at most 200. True when it was already running.
bool add_timer(std::uint8_t& timer, int amount)
{
    // A timer at 100 hit with 60 becomes 130; one at 190 would reach 220 and is held at 200. The
    // cap keeps the value within one byte.
    const bool running = timer != 0;
    const int v = running ? timer + amount / 2 : amount;
    timer = static_cast<std::uint8_t>(std::clamp(v, 0, 200));
    return running;
}

} // namespace

// Strikes the monster on the grid in stages: apply_rule decides the outcome, the side effects are
// applied unless the damage will kill, then the damage is dealt, and last come the calming, the
// redraw and the counters. Polymorph and teleport can change the monster's index or grid halfway,
// so later stages must use the refreshed variables.
bool affect_monster(int who, int d, int y, int x, int damage, projection_kind kind)
{
    // A monster inside a grid that blocks sight is not affected.
    if (!in_level(y, x) || (grid_flags[y][x] & grid_blocks_sight)) return false;
    int m_idx = grid_monster[y][x];
    monster_record* m = monster_at_slot(m_idx);
    // A casting monster is not struck by its own projection.
    if (!m || m_idx == who) return false;

    monster_rule_input in{m, m_idx, effective_race(*m), d, m->u_idx ? 5 : 1, m->visible != 0};
    // Taken before a polymorph, so the messages name the form that was struck.
    char name[160];
    describe_monster(name, sizeof name, *m, 0);

    monster_outcome o;
    // Division by distance plus one, rounded up: 100 at distance 2 gives 34. Positive damage
    // therefore stays at least 1.
    o.dam = (damage + d) / (d + 1);
    o.death_note = monster_is_living(true, *m) ? "は死んだ。" : "が倒された。";
    o.obvious = in.seen;
    apply_rule(in, kind, o);
    // Must come before the counters, which leave out monsters that were passed over.
    if (o.skip) return false;
    bool obvious = o.obvious;

    if (m->u_idx) {
        o.polymorph = false;
        // Another monster's projection can bring a monster with a u_idx down to 0 hit points but
        // not kill it, because death further down needs a value below 0.
        if (who > 0 && o.dam > m->hp) o.dam = m->hp;
    }

    // The effects that follow unless the damage kills.
    int fy = y, fx = x; // the grid the monster is followed to
    bool frightened = false;
    // Equal damage is not a kill by this test. When a kill is expected, the side effects are
    // dropped and only the death text is kept.
    if (o.dam > m->hp) {
        o.note = o.death_note;
    } else {
        const monster_entry& r = in.r;
        if (o.poison && !has(r, 3, MON3_RES_POIS)) {
            if (in.seen) obvious = true;
            o.note = m->poison ? "はひどく毒に冒されたようだ。" : "は毒に冒されたようだ。";
            // Poison and bleeding add the whole amount and stop at the limit of their 16-bit
            // fields, unlike the timers that go through add_timer. Each later effect overwrites
            // note, so the last one that applies supplies the message.
            m->poison = static_cast<std::uint16_t>(std::min(m->poison + o.poison, 65535));
        }
        if (o.cut && !has(r, 3, MON3_NO_CUT)) {
            if (in.seen) obvious = true;
            o.note = m->bleeding ? "の出血がひどくなった。" : "は血を流している。";
            m->bleeding = static_cast<std::uint16_t>(std::min(m->bleeding + o.cut, 65535));
        }
        // The draw is 1 to 90 and must exceed the level: a level 30 race changes 60 times in 90,
        // and one of level 90 or more never does.
        if (o.polymorph && random_below(90) + 1 > r.level) {
            o.resisted = true;
            o.note = unaffected;
            const int new_race = polymorph_race(m->r_idx, o.dam);
            // The same index coming back means no new race was found; the monster then stays and
            // takes its damage.
            if (new_race != m->r_idx) {
                if (in.seen) obvious = true;
                o.note = "が変身した！";
                // The new form does not suffer the damage meant for the old one.
                o.dam = 0;
                // The old monster has to leave first, since the new one is placed on the same
                // grid. After this m points at a removed record until it is looked up again.
                remove_monster(m_idx);
                const bool placed = spawn_monster_with_company(y, x, new_race, 0, false, PLACE_NO_UNIQUE, false);
                m_idx = placed ? grid_monster[y][x] : 0;
                m = monster_at_slot(m_idx);
                if (!m) {
                    // The new form found no room: the old one is gone all the same.
                    if (in.seen) message_format(MSG_MONSTER, 0, "しかし%^s%s", name, o.note);
                    redraw_grid(y, x);
                    // This early return bypasses the end of the function, so the counters are
                    // updated here too.
                    struck_count++;
                    struck_y = y;
                    struck_x = x;
                    return obvious;
                }
                // The stun, confusion, fear and blindness checks below then use the new race's
                // flags, and those effects fall on the new form.
                in.m = m;
                in.m_idx = m_idx;
                in.r = effective_race(*m);
            }
        }
        if (o.pull) {
            if (in.seen) obvious = true;
            o.note = "が引き寄せられた！";
            pull_monster_to(m_idx, player.pos_y, player.pos_x);
            // The position is read back from the record, so the final redraw and the struck grid
            // follow the monster to wherever it ended up.
            fy = m->pos_y;
            fx = m->pos_x;
        }
        if (o.teleport) {
            if (in.seen) obvious = true;
            o.note = "が消え去った！";
            teleport_monster(m_idx, o.teleport);
            fy = m->pos_y;
            fx = m->pos_x;
        }
        // The protection flags are tested here because rules such as ice, force and sound set a
        // stun without asking for MON3_NO_STUN. Nothing is learned from this test.
        if (o.stun && !has(in.r, 3, MON3_NO_STUN)) {
            if (in.seen) obvious = true;
            o.note = add_timer(m->stun, o.stun) ? "はひどくもうろうとした。" : "はもうろうとした。";
        }
        if (o.confusion && !has(in.r, 3, MON3_NO_CONF)) {
            if (in.seen) obvious = true;
            o.note = add_timer(m->confusion, o.confusion) ? "はさらに混乱したようだ。" : "は混乱したようだ。";
        }
        if (o.fear && !has(in.r, 3, MON3_NO_FEAR)) {
            if (in.seen) obvious = true;
            // Remembered for the flight message, which is printed only when the player or nobody
            // is the caster. Fear adds its full amount, with the same cap of 200 as the timers.
            frightened = true;
            m->fear = static_cast<std::uint8_t>(std::min(m->fear + o.fear, 200));
        }
        if (o.blindness && !has(in.r, 3, MON3_NO_BLIND)) {
            if (in.seen) obvious = true;
            o.note = add_timer(m->blindness, o.blindness) ? "はさらに目が見えなくなったようだ。"
                                                           : "は目が見えなくなったようだ。";
        }
    }

    const char* prefix = o.resisted ? "しかし" : "";
    bool alive = true;
    // Covers both the player and WHO_NOBODY; damage_monster then handles the hit points and
    // reports by its result whether the monster died.
    if (who < 1) {
        bool fear = false;
        if (damage_monster(m_idx, o.dam, &fear, o.death_note)) {
            alive = false;
        } else {
            // The pain message also serves when there is a note but the monster is not seen, as
            // long as damage was done.
            if (o.note && in.seen) message_format(MSG_MONSTER, 0, "%s%^s%s", prefix, name, o.note);
            else if (o.dam > 0) monster_pain_message(m_idx, o.dam);
            if ((fear || frightened) && in.seen)
                message_format(MSG_FLEE, 0, "%^sは恐怖して逃げ出した！", name);
            // Written after the damage so that the damage step cannot undo it.
            if (o.sleep) m->sleep = static_cast<std::uint16_t>(o.sleep);
        }
    } else {
        if (player.health_who == m_idx) player.pending_redraw |= PR_HEALTH;
        // A strike from another monster wakes its target even when the damage is 0; a sleep effect
        // is put in place afterwards.
        m->sleep = 0;
        m->hp = static_cast<std::int16_t>(m->hp - o.dam);
        // Exactly 0 hit points survives, which the cap for monsters with a u_idx relies on.
        if (m->hp < 0) {
            if (o.note) message_format(MSG_MONSTER, 0, "%s%^s%s", prefix, name, o.note);
            // The death handler takes the index, so it has to run while the record is still in its
            // slot.
            on_monster_death(m_idx);
            remove_monster(m_idx);
            alive = false;
        } else {
            if (o.note && in.seen) message_format(MSG_MONSTER, 0, "%s%^s%s", prefix, name, o.note);
            else if (o.dam > 0) monster_pain_message(m_idx, o.dam);
            if (o.sleep) m->sleep = static_cast<std::uint16_t>(o.sleep);
        }
    }

    // Only a survivor is calmed, because the record of a dead monster must not be written to.
    if (alive && o.calm && !has(in.r, 3, MON3_NO_CALM)) {
        if (in.seen) obvious = true;
        add_timer(m->calm, o.calm);
    }

    if (in_level(fy, fx)) {
        // The grid is looked up afresh, since the monster may have died or changed its index by
        // now.
        if (monster_at_slot(grid_monster[fy][fx])) update_monster_view(grid_monster[fy][fx], false);
        redraw_grid(fy, fx);
    }
    // Counts monsters that died or took no damage as well. The grid recorded is the one the
    // monster was moved to, not necessarily the one that was struck.
    struck_count++;
    struck_y = fy;
    struck_x = fx;
    return obvious;
}

int polymorph_race(int r_idx, int damage)
{
    // An index outside the race table comes back unchanged, which the caller reads as no
    // polymorph.
    if (r_idx <= 0 || r_idx >= monster_head.record_count) return r_idx;
    const monster_entry& r = monster_info[r_idx];
    if (r.flags[0] & MON1_UNIQUE) return r_idx;
    const int level = r.level;
    // The spread is 1 to 21 levels, rolled separately for each side, and damage pulls both bounds
    // down towards weaker races. At level 30 with 20 damage and rolls of 12 and 4 on both sides,
    // the window is 30 - 4 - 2 = 24 to 30 + 4 - 2 = 32.
    const int low = level - (random_1_to(20) / random_1_to(9) + 1) - damage / 10;
    const int high = level + random_1_to(20) / random_1_to(9) + 1 - (damage - 3) / 7;
    // The window can be empty or hold no suitable race, so the search is bounded; it also ends as
    // soon as the picker returns 0. Either way the old race is returned.
    for (int tries = 0; tries < 1000; tries++) {
        // The picker is asked for the average of dungeon depth and old level plus 5: depth 20 and
        // level 30 give 30.
        const int pick = choose_monster_race((player.depth + level) / 2 + 5);
        if (!pick) break;
        const monster_entry& p = monster_info[pick];
        if (p.flags[0] & MON1_UNIQUE) continue;
        // The old race may itself be picked, which the caller treats as no change.
        if (p.level < low || p.level > high) continue;
        return pick;
    }
    return r_idx;
}
