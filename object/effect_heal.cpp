// The effects that mend the character: healing, cures, restoring mana,
// statistics and experience, gaining them, a full stomach, and the tonics
// that trade one statistic for another.
#include <array>

#include "data/effect_names.h"
#include "monster/death.h"
#include "object/effect_family.h"
#include "player/player.h"
#include "player/timed.h"
#include "player/update.h"
#include "ui/message.h"
#include "world/game.h"

namespace {

// The states a cure can clear, as bits.
enum cure_bits : unsigned {
    // One bit for each state, so that a table row can name several cures in one mask joined with
    // |.
    CURE_BLIND = 1u << 0, CURE_CONF = 1u << 1, CURE_POIS = 1u << 2, CURE_DISE = 1u << 3, CURE_STUN = 1u << 4,
    CURE_CUT = 1u << 5, CURE_FEAR = 1u << 6, CURE_IMAGE = 1u << 7,
};

// Clears each named state; true when one of them changed.
bool cure(unsigned what)
{
    // The results are gathered with |=, which always evaluates its right side. A short-circuiting
    // || would stop at the first state that changed and leave the others uncured.
    bool changed = false;
    if (what & CURE_BLIND) changed |= set_blind(0);
    if (what & CURE_CONF) changed |= set_confused(0);
    if (what & CURE_POIS) changed |= set_poisoned(0);
    if (what & CURE_DISE) changed |= set_diseased(0);
    if (what & CURE_STUN) changed |= set_stun(0);
    if (what & CURE_CUT) changed |= set_cut(0);
    if (what & CURE_FEAR) changed |= set_afraid(0);
    if (what & CURE_IMAGE) changed |= set_image(0);
    return changed;
}

// Tries every statistic even after one has been restored, and returns true when at least one
// changed.
bool restore_all_stats()
{
    bool changed = false;
    for (int s = 0; s < PY_STAT_COUNT; s++) changed |= restore_stat(s);
    return changed;
}

// The healing potions and their kin: a percentage with a minimum, then cures.
struct heal_row {
    int effect;
    // Both 0 marks a row that only cures; heal_family then skips the healing call.
    int percent, minimum;
    unsigned cures;
};
// Rows are found by comparing the effect number, so their order does not matter.
constexpr std::array<heal_row, 8> heal_rows = {{
    {EFFECT_HEAL_3, 30, 30, CURE_CUT},
    {EFFECT_HEAL_4, 60, 40, CURE_STUN | CURE_CUT},
    {EFFECT_HEAL_5, 90, 100, CURE_STUN | CURE_CUT},
    {EFFECT_HEAL_CURE_2, 25, 30, CURE_BLIND | CURE_CONF | CURE_STUN | CURE_CUT},
    {EFFECT_HEAL_CURE_3, 60, 40, CURE_BLIND | CURE_CONF | CURE_POIS | CURE_DISE | CURE_STUN | CURE_CUT},
    {EFFECT_HEAL_CURE_4, 90, 100, CURE_BLIND | CURE_CONF | CURE_POIS | CURE_DISE | CURE_STUN | CURE_CUT},
    {EFFECT_CURE_ALL, 0, 0, CURE_BLIND | CURE_POIS | CURE_DISE | CURE_CONF | CURE_STUN | CURE_CUT},
    {EFFECT_CLEAR_MIND, 0, 0, CURE_STUN | CURE_BLIND | CURE_FEAR | CURE_CONF},
}};

// The plain cures.
struct cure_row {
    int effect;
    unsigned cures;
};
constexpr std::array<cure_row, 5> cure_rows = {{
    {EFFECT_CURE_CONFUSION, CURE_CONF},
    {EFFECT_CURE_DISEASE, CURE_DISE},
    {EFFECT_CURE_POISON, CURE_POIS},
    {EFFECT_CURE_POIS_DISE, CURE_POIS | CURE_DISE},
    {EFFECT_CURE_FEAR_POIS, CURE_FEAR | CURE_POIS},
}};

// The tonics: a statistic gained, another drained for good.
struct tonic_row {
    int effect;
    // Indexes of the statistics, as taken by gain_stat and drain_stat.
    int gain, lose;
};
constexpr std::array<tonic_row, 6> tonic_rows = {{
    {EFFECT_BRAWN, A_STR, A_INT},
    {EFFECT_INTELLECT, A_INT, A_CON},
    {EFFECT_CONTEMPLATION, A_WIS, A_DEX},
    {EFFECT_NIMBLENESS, A_DEX, A_STR},
    {EFFECT_TOUGHNESS, A_CON, A_CHR},
    {EFFECT_PLEASING, A_CHR, A_WIS},
}};
// Ensures that the table has as many rows as there are tonic numbers, so a tonic added within the
// range needs its row here.
static_assert(EFFECT_PLEASING - EFFECT_BRAWN + 1 == tonic_rows.size());

// With mana already full it returns false and prints nothing, so the effect goes unnoticed.
// Otherwise the fraction is cleared along with the refill, and the flags ask for the mana display
// and player windows to be redrawn.
bool restore_mana()
{
    if (player.sp >= player.max_sp) return false;
    player.sp = player.max_sp;
    player.sp_frac = 0;
    message_print(MSG_EFFECT, 0, "頭がハッキリとした。");
    player.pending_redraw |= PR_MANA;
    player.pending_window |= PW_PLAYER_0 | PW_PLAYER_1;
    return true;
}

// The order matters: experience and statistics come back first, run_updates then handles what
// follows from them, and only then is the character healed, so the healing is measured after the
// restoration. Fear is the one state the cure mask leaves out.
void life()
{
    message_print(MSG_EFFECT, 0, "体中に生命力が満ちあふれてきた！");
    restore_experience();
    cure(CURE_POIS | CURE_BLIND | CURE_CONF | CURE_DISE | CURE_IMAGE | CURE_STUN | CURE_CUT);
    restore_all_stats();
    run_updates();
    heal_player_percent(100, 250);
}

// Experience is given once (never looped up to the cap): half the current
// experience and ten more, at most 100000.
bool gain_experience_once()
{
    // At the experience cap the effect does nothing and is not noticed.
    if (player.exp >= 99999999) return false;
    message_print(MSG_EFFECT, 0, "更に経験を積んだような気がする。");
    // The test is on the half, so the limit is met without a jump: a half of 99990 gives 99990 +
    // 10 = 100000, and anything above gives 100000 too. With 1000 experience the gain is 510.
    add_experience(player.exp / 2 >= 99991 ? 100000 : player.exp / 2 + 10);
    return true;
}

// Works only up to a taint of 25 per level, for example 500 at level 20, and never on permanent
// taint. The refusal returns true as well, because its message tells the player something.
bool cure_taint(const effect_request& r)
{
    if (!player.perma_taint && player.taint <= 25 * r.level) return set_taint(0);
    message_print(MSG_FAIL, 0, "今は魂の穢れが強すぎる！");
    return true;
}

} // namespace

// Looks through the three tables first, then the two runs of single-statistic effects, and leaves
// the rest to the switch. It always returns true; only r.noticed varies.
bool heal_family(effect_request& r)
{
    const int e = r.effect;
    bool seen = false;
    for (const heal_row& h : heal_rows)
        if (h.effect == e) {
            if (h.percent || h.minimum) seen |= heal_player_percent(h.percent, h.minimum);
            seen |= cure(h.cures);
            r.noticed = seen;
            return true;
        }
    for (const cure_row& c : cure_rows)
        if (c.effect == e) {
            r.noticed = cure(c.cures);
            return true;
        }
    for (const tonic_row& t : tonic_rows)
        if (t.effect == e) {
            // The gain comes before the loss, and neither result is looked at: a tonic is noticed
            // even if no statistic could change.
            gain_stat(t.gain);
            drain_stat(t.lose, 1, true, false);
            r.noticed = true;
            return true;
        }
    // The offset from the first number is the statistic's index, so these numbers must keep the
    // order of the statistics. The gains below depend on the same order.
    if (e >= EFFECT_RESTORE_STR && e <= EFFECT_RESTORE_CHR) {
        r.noticed = restore_stat(e - EFFECT_RESTORE_STR);
        return true;
    }
    if (e >= EFFECT_GAIN_STR && e <= EFFECT_GAIN_CHR) {
        r.noticed = gain_stat(e - EFFECT_GAIN_STR);
        return true;
    }
    switch (e) {
    case EFFECT_HEAL_1:
        seen = heal_player_percent(5, 10);
        // Takes 10 off the cut and stops at 0: 25 becomes 15, and 10 or less is closed.
        seen |= set_cut(player.cut > 10 ? player.cut - 10 : 0);
        break;
    case EFFECT_HEAL_2:
    case EFFECT_HEAL_CURE_1: {
        seen = heal_player_percent(15, 20);
        // Halves the cut and takes off 35 more: 100 becomes 15, while anything up to 71 comes out
        // at 0 or below and is closed.
        const int cut = player.cut / 2 - 35;
        seen |= set_cut(cut > 0 ? cut : 0);
        // The only difference between the two effects that share this case.
        if (e == EFFECT_HEAL_CURE_1) seen |= cure(CURE_STUN);
        break;
    }
    case EFFECT_LIFE:
        life();
        seen = true;
        break;
    case EFFECT_RESTORE_MANA_INT:
        seen = restore_stat(A_INT);
        // |= makes the mana refill run even when the statistic was already restored above.
        seen |= restore_mana();
        break;
    case EFFECT_RESTORE_MANA:
        seen = restore_mana();
        break;
    case EFFECT_RESTORE_STATS:
        seen = restore_all_stats();
        break;
    case EFFECT_RESTORE_LEVEL:
        seen = restore_experience();
        break;
    case EFFECT_RESTORE_ALL:
        seen = restore_all_stats();
        seen |= restore_experience();
        break;
    case EFFECT_GAIN_ALL:
        for (int s = 0; s < PY_STAT_COUNT; s++) seen |= gain_stat(s);
        break;
    case EFFECT_GAIN_EXP:
        seen = gain_experience_once();
        break;
    case EFFECT_CURE_TAINT:
        seen = cure_taint(r);
        break;
    case EFFECT_CURE_BODY:
        seen = cure(CURE_POIS);
        seen |= set_food(14999);
        seen |= restore_all_stats();
        break;
    case EFFECT_SATISFY_HUNGER:
        seen = set_food(14999);
        break;
    // An effect number without a case is used up but not noticed.
    default:
        break;
    }
    r.noticed = seen;
    return true;
}
