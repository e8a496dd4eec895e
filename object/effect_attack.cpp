// The effects that strike monsters with the elements: bolts, beams, balls,
// the star bursts and the breaths of dragon scale mail.
#include <array>

#include "core/random.h"
#include "data/effect_names.h"
#include "data/flag_names.h"
#include "object/effect_family.h"
#include "player/bonus.h"
#include "player/player.h"
#include "player/timed.h"
#include "ui/message.h"

namespace {

using pk = projection_kind;

// The eight directions of the star bursts, in the order they are fired.
constexpr std::array<int, 8> star_directions = {2, 8, 6, 4, 3, 1, 9, 7};

// NdB(S) with the request's damage boost.
int dice(const effect_request& r, int count, int sides) { return boosted_dice(r, count, sides); }

// Each beam is cast from its own copy of the request, so the loop never overwrites the caller's
// direction. The copies carry a direction that is already set, so no prompt can come up and the
// results of effect_beam need no check. The 6d8 is rolled anew for every beam.
bool star_of_beams(effect_request& r)
{
    if (!player.blind) message_print(MSG_EFFECT, 0, "あらゆる方向に光が放たれた...");
    for (int dir : star_directions) {
        effect_request one = r;
        one.direction = dir;
        effect_beam(one, pk::weak_light, dice(r, 6, 8));
    }
    // The copies' noticed flags are lost with them, so the flag is set here: the burst of light is
    // noticed unless the player is blind, the same condition as for the message.
    r.noticed = !player.blind;
    return true;
}

// Works like star_of_beams, on copies with preset directions, but each ball has the same flat
// damage of 140 before the boost instead of a fresh roll.
bool star_of_balls(effect_request& r)
{
    for (int dir : star_directions) {
        effect_request one = r;
        one.direction = dir;
        effect_ball(one, pk::lightning, boosted_damage(r, 140), 3);
    }
    // Unlike the beams, the balls count as noticed even by a blind player.
    r.noticed = true;
    return true;
}

// The holy orb: stronger and wider for an untainted class that blesses its weapons.
bool holy_orb(effect_request& r)
{
    // Any non-zero taint takes away the advantage, however small it is.
    const bool blessed_class = player_has_class_flag(CLASSFLAG_BLESS_WEAPON) && !player.taint;
    // k divides the level for the bonus part, so a smaller k hits harder. At level 30 the flat
    // part is 30 / 3 + 30 = 40 with radius 3 for the blessed class, and 30 / 5 + 30 = 36 with
    // radius 2 for others.
    const int k = blessed_class ? 3 : 5;
    const int radius = blessed_class && player.lev >= 30 ? 3 : 2;
    // The dice and the flat part are boosted separately, so each is rounded on its own.
    return effect_ball(r, pk::holy, dice(r, 3, 6) + boosted_damage(r, player.lev / k + player.lev), radius);
}

// --- Breaths ---------------------------------------------------------------------
struct breath {
    // Fills the %s of the breath message.
    const char* word;
    pk kind;
};
struct breath_row {
    int effect;
    // The least damage of the breath; breathe adds a random part that grows with the request's
    // level.
    int base;
    // Only the first count entries are filled. The rest are zeroed, with a null word, and must
    // never be drawn.
    std::array<breath, 7> choices;
    // Must equal the number of filled choices, because it bounds the random draw.
    int count;
};
// The words are those of the resistances each breath belongs to.
constexpr std::array<breath_row, 14> breath_rows = {{
    {EFFECT_DRAGON_BLACK, 125, {{{"酸", pk::acid}}}, 1},
    {EFFECT_DRAGON_BLUE, 125, {{{"稲妻", pk::lightning}}}, 1},
    {EFFECT_DRAGON_WHITE, 125, {{{"冷気", pk::cold}}}, 1},
    {EFFECT_DRAGON_RED, 125, {{{"火炎", pk::fire}}}, 1},
    {EFFECT_DRAGON_GREEN, 150, {{{"毒ガス", pk::poison_gas}}}, 1},
    {EFFECT_DRAGON_GOLD, 100, {{{"轟音", pk::sound}}}, 1},
    {EFFECT_DRAGON_SILVER, 100, {{{"破片", pk::shards}}}, 1},
    {EFFECT_DRAGON_MH, 250,
     {{{"火炎", pk::fire}, {"稲妻", pk::lightning}, {"冷気", pk::cold}, {"酸", pk::acid}, {"毒ガス", pk::poison_gas},
       {"破片", pk::shards}, {"轟音", pk::sound}}},
     7},
    {EFFECT_DRAGON_SPIRIT, 250, {{{"フォース", pk::force}}}, 1},
    {EFFECT_DRAGON_SHADOW, 250, {{{"地獄", pk::nether}}}, 1},
    {EFFECT_DRAGON_ETHER, 250, {{{"閃光", pk::light}, {"暗黒", pk::dark}}}, 2},
    {EFFECT_DRAGON_CHAOS, 350,
     {{{"カオス", pk::chaos}, {"劣化", pk::disenchantment}, {"プラズマ", pk::plasma}, {"轟音", pk::sound}}}, 4},
    {EFFECT_DRAGON_TIME, 350,
     {{{"時間逆転", pk::time}, {"遅鈍", pk::inertia}, {"因果混乱", pk::nexus}, {"地獄", pk::nether}}}, 4},
    {EFFECT_DRAGON_POWER, 400, {{{"エレメント", pk::magic_missile}}}, 1},
}};
// breathe finds its row by subtracting EFFECT_DRAGON_BLACK, so the rows must follow the effect
// numbers without gaps. This check catches a missing or extra row, but not two rows in the wrong
// order.
static_assert(EFFECT_DRAGON_POWER - EFFECT_DRAGON_BLACK + 1 == breath_rows.size());

// The direction is settled before anything is drawn or printed, so a cancelled prompt leaves no
// message and uses no random number. The answer stays in the request, and effect_ball does not ask
// again.
bool breathe(effect_request& r)
{
    const breath_row& row = breath_rows[static_cast<std::size_t>(r.effect - EFFECT_DRAGON_BLACK)];
    if (!effect_direction(r)) return false;
    // Rows with a single choice skip the draw and take entry 0.
    const breath& b = row.choices[static_cast<std::size_t>(row.count > 1 ? random_below(row.count) : 0)];
    message_format(MSG_DSM, 0, "あなたは%sのブレスを吐いた。", b.word);
    // The damage is base plus 0 to 2 * level, without the damage boost. A base of 250 at level 20
    // gives 250 to 290.
    return effect_ball(r, b.kind, row.base + random_below(2 * r.level + 1), 2);
}

} // namespace

// Passes on the result of the projection shape, so false means that the player cancelled the
// direction prompt. Damage is an argument of the shape call and is therefore rolled before that
// call can prompt.
bool attack_family(effect_request& r)
{
    const int L = r.level;
    // Some bolts use p - 10. When that falls to 0 or below, the beam test can never succeed and
    // they are always bolts.
    const int p = r.beam_chance;
    switch (r.effect) {
    case EFFECT_ARROW: return effect_bolt(r, pk::arrow, boosted_damage(r, 125));
    case EFFECT_BOLT_MISSILE: return effect_bolt(r, pk::magic_missile, dice(r, 2, 6));
    // The number of dice grows in steps by integer division: level 20 gives 20 / 5 + 3 = 7 dice of
    // 6 sides.
    case EFFECT_BOLT_ACID_1: return effect_bolt_or_beam(r, p, pk::acid, dice(r, L / 5 + 3, 6));
    // Level 25 gives (25 - 5) / 4 + 3 = 8 dice. Below level 5 the division truncates toward zero,
    // so level 1 gives -1 + 3 = 2 dice and levels 2 to 4 give 3.
    case EFFECT_BOLT_ACID_2: return effect_bolt_or_beam(r, p, pk::acid, dice(r, (L - 5) / 4 + 3, 7));
    case EFFECT_BOLT_ELEC: return effect_bolt_or_beam(r, p - 10, pk::lightning, dice(r, (L - 5) / 4 + 3, 6));
    case EFFECT_BOLT_FIRE_1: return effect_bolt_or_beam(r, p, pk::fire, dice(r, 10, 6));
    case EFFECT_BOLT_FIRE_2: return effect_bolt_or_beam(r, p, pk::fire, dice(r, L / 5 + 5, 6));
    case EFFECT_BOLT_FIRE_3: return effect_bolt_or_beam(r, p, pk::fire, dice(r, (L - 5) / 3 + 7, 7));
    case EFFECT_BOLT_COLD_1: return effect_bolt_or_beam(r, p - 10, pk::cold, dice(r, (L - 5) / 4 + 5, 6));
    case EFFECT_BOLT_COLD_2: return effect_bolt_or_beam(r, p - 10, pk::cold, dice(r, (L - 5) / 4 + 10, 6));
    case EFFECT_BOLT_SOUND: return effect_bolt_or_beam(r, p - 10, pk::sound, dice(r, (L - 1) / 5 + 3, 3));
    case EFFECT_BOLT_FORCE_1: return effect_bolt_or_beam(r, p, pk::force, dice(r, (L - 5) / 4 + 2, 6));
    case EFFECT_BOLT_FORCE_2: return effect_bolt_or_beam(r, p, pk::force, dice(r, L / 5 + 3, 8));
    case EFFECT_BOLT_LITE: return effect_bolt(r, pk::light, dice(r, 4, 7));
    case EFFECT_BOLT_DARK: return effect_bolt(r, pk::dark, dice(r, 4, 7));
    case EFFECT_BOLT_WATER: return effect_bolt(r, pk::water, dice(r, 5, 6));
    case EFFECT_BOLT_MANA: return effect_bolt_or_beam(r, p, pk::mana, dice(r, (L - 5) / 4 + 6, 6));
    case EFFECT_BEAM_WEAK_LITE:
        // Asked here rather than left to effect_beam, so that the message is printed only once the
        // effect is sure to go ahead.
        if (!effect_direction(r)) return false;
        message_print(MSG_EFFECT, 0, "青く輝く光線が放たれた。");
        return effect_beam(r, pk::weak_light, dice(r, 9, 8));
    case EFFECT_BEAM_NETHER:
        // The direction must be known before the taint is raised; otherwise a cancelled prompt
        // would still cost the player 3000 taint.
        if (!effect_direction(r)) return false;
        set_taint(player.taint + 3000);
        return effect_beam(r, pk::nether, dice(r, 8 * L, 4));
    case EFFECT_BALL_ACID: return effect_ball(r, pk::acid, boosted_damage(r, 2 * L + 35), 2);
    case EFFECT_BALL_ELEC_1: return effect_ball(r, pk::lightning, boosted_damage(r, 2 * L + 35), 2);
    case EFFECT_BALL_ELEC_2: return effect_ball(r, pk::lightning, boosted_damage(r, 210), 3);
    case EFFECT_BALL_FIRE_1: return effect_ball(r, pk::fire, boosted_damage(r, 80), 2);
    case EFFECT_BALL_FIRE_2: return effect_ball(r, pk::fire, boosted_damage(r, L + 50), L >= 40 ? 3 : 2);
    case EFFECT_BALL_FIRE_3: return effect_ball(r, pk::fire, boosted_damage(r, 2 * L + 90), L >= 40 ? 4 : 3);
    case EFFECT_BALL_COLD_1: return effect_ball(r, pk::cold, boosted_damage(r, L + 30), L >= 35 ? 3 : 2);
    case EFFECT_BALL_COLD_2: return effect_ball(r, pk::cold, boosted_damage(r, 2 * L + 60), L >= 35 ? 4 : 3);
    case EFFECT_BALL_COLD_3: return effect_ball(r, pk::cold, boosted_damage(r, 180), 4);
    case EFFECT_BALL_POISON: return effect_ball(r, pk::poison_gas, boosted_damage(r, 15), 2);
    case EFFECT_BALL_SOUND: return effect_ball(r, pk::sound, boosted_damage(r, L + 25), 2);
    case EFFECT_BALL_PLASMA: return effect_ball(r, pk::plasma, dice(r, 4, 10) + boosted_damage(r, 140), 3);
    case EFFECT_BALL_MANA: return effect_ball(r, pk::mana, boosted_damage(r, 2 * L + 270), 3);
    case EFFECT_BALL_HOLY_1: return effect_ball(r, pk::holy, dice(r, 3, 6) + boosted_damage(r, 40), 3);
    case EFFECT_BALL_HOLY_2: return holy_orb(r);
    case EFFECT_BALL_ANNIHILATION: {
        // The 200 is not shared out: each of the four kinds is passed the full boosted amount. The
        // count given below must match the size of this array.
        constexpr std::array<pk, 4> kinds = {pk::chaos, pk::light, pk::dark, pk::nexus};
        return effect_multi_ball(r, kinds.data(), 4, boosted_damage(r, 200), 1);
    }
    case EFFECT_STAR_BEAM_W_LITE: return star_of_beams(r);
    case EFFECT_STAR_BALL_ELEC: return star_of_balls(r);
    case EFFECT_DRAIN_LIFE_1: return effect_bolt(r, pk::drain_life, boosted_damage(r, L + 50));
    case EFFECT_DRAIN_LIFE_2: return effect_bolt(r, pk::drain_life, boosted_damage(r, 110));
    case EFFECT_DRAIN_LIFE_3: return effect_bolt(r, pk::drain_life, boosted_damage(r, 180));
    default:
        // The dragon breaths have consecutive numbers and share one handler. Any other number that
        // reaches this point does nothing, counts as used and leaves noticed as it was.
        if (r.effect >= EFFECT_DRAGON_BLACK && r.effect <= EFFECT_DRAGON_POWER) return breathe(r);
        return true;
    }
}
