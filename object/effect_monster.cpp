// The effects aimed at monsters' bodies and minds: dispels and banishment,
// the holy words, teleporting a monster away, and the bolts and waves that
// confuse, sleep, slow, blind, scare, change, calm, call, heal, hasten, copy
// or probe monsters; and the unpredictable aura of the bizarre activation.
#include <array>

#include "core/random.h"
#include "data/effect_names.h"
#include "monster/death.h"
#include "object/effect_family.h"
#include "player/player.h"
#include "player/timed.h"
#include "ui/message.h"
#include "world/game.h"

namespace {

using pk = projection_kind;

// 1dB(n): one die of the boosted size.
int one_die(const effect_request& r, int sides) { return boosted_dice(r, 1, sides); }

// Adds to noticed instead of replacing it, so several waves can follow one another without losing
// an earlier result. It returns true because a wave needs no direction and cannot be cancelled.
bool view(effect_request& r, pk kind, int damage)
{
    r.noticed |= effect_view(kind, damage);
    return true;
}

// The holy words punish a tainted soul instead of answering it.
bool punished_for_taint()
{
    // Any taint at all brings the punishment of 50 damage. True tells holy_word to stop there.
    if (!player.taint) return false;
    message_print(MSG_FAIL, 0, "聖性を愚弄する行為が罰せられた！");
    take_damage(50, "穢れた魂");
    return true;
}

// Both words dispel evil, heal and cure. The greater one heals a flat 1000; the lesser heals 20
// percent with a minimum of 20 and adds protection from evil.
bool holy_word(effect_request& r, bool greater)
{
    if (punished_for_taint()) {
        r.noticed = true;
        return true;
    }
    // One die, so the damage varies widely: at level 30, unboosted, it is 1 to 120 for the greater
    // word and 1 to 180 for the lesser.
    view(r, pk::dispel_evil, one_die(r, (greater ? 4 : 6) * r.level));
    bool seen = greater ? heal_player(1000) : heal_player_percent(20, 20);
    seen |= set_afraid(0);
    seen |= set_diseased(0);
    seen |= set_poisoned(0);
    seen |= set_stun(0);
    seen |= set_cut(0);
    if (!greater) {
        // Unboosted with power 30 this is 0 to 24, plus 90, plus 1, so 91 to 115 is added to the
        // protection still running.
        const int add = random_below(boosted_duration(r, 25)) + boosted_duration(r, 3 * r.power) + 1;
        seen |= set_protevil(player.protevil + add);
    }
    // |= keeps the notice that the dispel may already have set.
    r.noticed |= seen;
    return true;
}

// The bizarre aura: a drain of body and past, a wave of power, or mana.
bool bizarre(effect_request& r)
{
    // Asked before the roll, although the first two outcomes do not use a direction, so the player
    // cannot see the outcome and then cancel.
    if (!effect_direction(r)) return false;
    // Of ten equal chances, 0 and 1 drain the character, 2 strikes everything in view, 3 to 5 fire
    // the ball and 6 to 9 the bolt.
    const int roll = random_below(10);
    if (roll < 2) {
        message_print(MSG_EFFECT, 0, "あなたは悪しきオーラに包み込まれた。");
        for (int s = 0; s < PY_STAT_COUNT; s++) drain_stat(s, 5, true, false);
        player.exp -= player.exp / 4;
        player.exp_max -= player.exp / 4;
        // Experience was changed directly above, so the level has to be brought into line with it
        // afterwards.
        settle_experience_level();
        r.noticed = true;
        return true;
    }
    if (roll == 2) {
        message_print(MSG_EFFECT, 0, "あなたは強力なオーラに包み込まれた。");
        effect_view(pk::dispel_all, 1000);
        r.noticed = true;
        return true;
    }
    if (roll < 6) return effect_ball(r, pk::mana, 300, 3);
    return effect_bolt(r, pk::mana, 250);
}

// The bolts and waves with the request's strength as their damage.
struct status_row {
    int effect;
    pk kind;
    bool wave; // at every monster in view, not a bolt
};
constexpr std::array<status_row, 10> status_rows = {{
    {EFFECT_CONFUSE_MONSTER, pk::confuse_monster, false},
    {EFFECT_SLEEP_MONSTER, pk::sleep_monster, false},
    {EFFECT_SLOW_MONSTER, pk::slow_monster, false},
    {EFFECT_BLIND_MONSTER, pk::blind_monster, false},
    {EFFECT_SCARE_MONSTER, pk::scare_monster, false},
    {EFFECT_POLY_MONSTER, pk::polymorph, false},
    {EFFECT_CONFUSE_ALL, pk::confuse_monster, true},
    {EFFECT_SLEEP_ALL, pk::sleep_monster, true},
    {EFFECT_SLOW_ALL, pk::slow_monster, true},
    {EFFECT_SCARE_ALL, pk::scare_monster, true},
}};

} // namespace

bool monster_family(effect_request& r)
{
    const int L = r.level;
    // Multiplied before it is divided, so only the final half is lost: strength 15 gives 45 / 2 =
    // 22.
    const int calm = 3 * r.strength / 2;
    // The table is tried first; the switch sees only the numbers that have no row in it.
    for (const status_row& row : status_rows)
        if (row.effect == r.effect) return row.wave ? view(r, row.kind, r.strength) : effect_bolt(r, row.kind, r.strength);
    switch (r.effect) {
    case EFFECT_TELE_OTHER: return effect_ball(r, pk::away_all, 100, 0);
    case EFFECT_TELE_OTHER_BEAM: return effect_beam(r, pk::away_all, 100);
    case EFFECT_BANISH:
        // The message appears only when some monster was noticed to be affected; otherwise the
        // effect is used up unnoticed.
        if (effect_view(pk::away_evil, 100)) {
            message_print(MSG_EFFECT, 0, "神の御力が邪悪を打ち倒した！");
            r.noticed = true;
        }
        return true;
    case EFFECT_BLIGHT:
        // Two waves with different strengths: at level 20, unboosted, plants take 120 and animals
        // 30.
        view(r, pk::dispel_plants, boosted_damage(r, 6 * L));
        return view(r, pk::dispel_animals, boosted_damage(r, 3 * L / 2));
    case EFFECT_BURST_ASTRAL: return view(r, pk::life_fraction, 25);
    case EFFECT_DISPEL_ALL: return view(r, pk::dispel_all, boosted_damage(r, 6 * L));
    case EFFECT_DISPEL_UNDEAD_1: return view(r, pk::dispel_undead, one_die(r, 3 * L));
    case EFFECT_DISPEL_UNDEAD_2: return view(r, pk::dispel_undead, one_die(r, 4 * L));
    case EFFECT_DISPEL_DEMON: return view(r, pk::dispel_demons, one_die(r, 3 * L));
    case EFFECT_DISPEL_NON_EVIL:
        view(r, pk::dispel_non_evil, one_die(r, 5 * L));
        // The taint is charged after the dispel whether or not it hit anything.
        set_taint(player.taint + 2500);
        return true;
    case EFFECT_DISPEL_EVIL_3: return view(r, pk::dispel_evil, one_die(r, 3 * L));
    case EFFECT_DISPEL_EVIL_4: return view(r, pk::dispel_evil, one_die(r, 4 * L));
    case EFFECT_DISPEL_EVIL_5: return view(r, pk::dispel_evil, one_die(r, 5 * L));
    case EFFECT_HOLY_1: return holy_word(r, false);
    case EFFECT_HOLY_2: return holy_word(r, true);
    case EFFECT_CALM_MONSTER: return effect_bolt(r, pk::calm_all, calm);
    case EFFECT_CALM_ANIMALS: return view(r, pk::calm_animals, calm);
    case EFFECT_CALM_NON_EVIL: return view(r, pk::calm_non_evil, calm);
    case EFFECT_CALM_ALL: return view(r, pk::calm_all, calm);
    case EFFECT_CALM_NON_CHAOS: return view(r, pk::calm_non_chaotic, 100);
    // The damage is 0 here and in the similar cases below, because the projection kind alone
    // carries the effect.
    case EFFECT_CALL_MONSTER: return effect_bolt(r, pk::pull_monster, 0);
    case EFFECT_HASTE_MONSTER: return effect_bolt(r, pk::haste_monster, 0);
    case EFFECT_CLONE_MONSTER: return effect_bolt(r, pk::copy_monster, 0);
    // The damage argument carries the amount, 4d8, rolled with plain dice so that the damage boost
    // does not apply.
    case EFFECT_HEAL_MONSTER: return effect_bolt(r, pk::heal_monster, roll_dice(4, 8));
    case EFFECT_PROBE_MONSTER: return effect_bolt(r, pk::probe, 0);
    case EFFECT_PROBE_ALL:
        if (effect_view(pk::probe, 0)) {
            message_print(MSG_GENERIC, 0, "これで全部です。");
            r.noticed = true;
        }
        return true;
    case EFFECT_BIZZARE: return bizarre(r);
    // Unlisted numbers count as used and leave noticed unchanged.
    default: return true;
    }
}
