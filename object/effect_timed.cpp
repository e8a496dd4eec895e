// The effects that start or lengthen the character's good timed states:
// the aura, blessings, heroism and rage, shields, invisibility, senses,
// protection from evil, haste, the timed resistances and the spell boosts.
#include <array>

#include "core/random.h"
#include "data/effect_names.h"
#include "object/effect_family.h"
#include "player/player.h"
#include "player/timed.h"
#include "world/game.h"

namespace {

using setter = bool (*)(int);

// random_below(T(a)) + T(b) + 1: the length added by a "+ (a, b)".
int span(const effect_request& r, int a, int b)
{
    // With 20 and 30 left unboosted, random_below gives 0 to 19, so the result runs from 31 to 50.
    return random_below(boosted_duration(r, a)) + boosted_duration(r, b) + 1;
}

// The plain "+ (a, b)" effects on one counter.
struct add_row {
    // A row pairs a setter with the field it manages: timed_family reads the running value through
    // the member pointer, adds the span and hands the setter the new total, so the two must name
    // the same state.
    int effect;
    setter set;
    std::int16_t player_record::*field;
    // With b at -3 and a power of 10, the span is drawn as (25, 30).
    int a, b; // b < 0: -b times P2
};
constexpr std::array<add_row, 10> add_rows = {{
    {EFFECT_BLESS_1, set_blessed, &player_record::blessed, 12, 12},
    {EFFECT_BLESS_2, set_blessed, &player_record::blessed, 30, 30},
    {EFFECT_BLESS_3, set_blessed, &player_record::blessed, 75, 75},
    {EFFECT_SHIELD, set_shield, &player_record::shield, 20, 30},
    {EFFECT_RESILIENCE, set_resilient, &player_record::resilient, 8, 8},
    {EFFECT_INFRAVISION, set_infra_boost, &player_record::infra_boost, 50, 50},
    {EFFECT_SEE_INVIS, set_see_invis_timer, &player_record::see_invis_timer, 24, 24},
    {EFFECT_PROT_EVIL_1, set_protevil, &player_record::protevil, 25, 30},
    {EFFECT_PROT_EVIL_2, set_protevil, &player_record::protevil, 25, -3},
    {EFFECT_ABSORB_HIT, set_magic_aura, &player_record::magic_aura, 36, -2},
}};

// The timed resistances: a + (20, 20) each, or one shared length g added
// to several elements.
struct resist_row {
    int effect;
    int kind; // 0: + (20, 20); 1: g of T(10); 2: g of T(20); 3: g of T(P2 / 2); 4: g of T(P2 / 3)
    std::array<int, 10> elements;
    int count;
};
constexpr std::array<resist_row, 14> resist_rows = {{
    {EFFECT_RES_ACID, 0, {RES_ACID}, 1},
    {EFFECT_RES_ELEC, 0, {RES_ELEC}, 1},
    {EFFECT_RES_FIRE, 0, {RES_FIRE}, 1},
    {EFFECT_RES_COLD, 0, {RES_COLD}, 1},
    {EFFECT_RES_ACID_ELEC, 1, {RES_ACID, RES_ELEC}, 2},
    {EFFECT_RES_FIRE_COLD, 1, {RES_FIRE, RES_COLD}, 2},
    {EFFECT_RES_POISON, 0, {RES_POIS}, 1},
    {EFFECT_RES_DISEASE, 0, {RES_DISEASE}, 1},
    {EFFECT_RES_SOUND, 0, {RES_SOUND}, 1},
    {EFFECT_RES_LITE_DARK, 2, {RES_LITE, RES_DARK}, 2},
    {EFFECT_RES_CHAOS_NEXUS, 2, {RES_CHAOS, RES_NEXUS}, 2},
    {EFFECT_RES_ELEMENTS, 3, {RES_ACID, RES_ELEC, RES_FIRE, RES_COLD}, 4},
    {EFFECT_RES_GREATER, 4,
     {RES_POIS, RES_DISEASE, RES_LITE, RES_DARK, RES_SOUND, RES_SHARDS, RES_NEXUS, RES_NETHER, RES_CHAOS, RES_WATER}, 10},
    {EFFECT_RESISTANCE, 2, {RES_ACID, RES_ELEC, RES_FIRE, RES_COLD, RES_POIS}, 5},
}};
// The row count has to equal the run of ids from EFFECT_RES_ACID to EFFECT_RESISTANCE, so an id
// added inside that run stops the build until the table gets its row.
static_assert(EFFECT_RESISTANCE - EFFECT_RES_ACID + 1 == resist_rows.size());

bool add_resist(int element, int amount) { return set_temp_resist(element, player.temp_resist[element] + amount); }

bool resist_effect(const effect_request& r, const resist_row& row)
{
    bool seen = false;
    if (row.kind == 0) {
        seen = add_resist(row.elements[0], span(r, 20, 20));
        return seen;
    }
    // Integer division drops the remainder: a power of 50 gives 25 for kind 3 and 16 for kind 4,
    // so the unboosted lengths are 26 to 50 and 17 to 32.
    const int base = row.kind == 1 ? 10 : row.kind == 2 ? 20 : row.kind == 3 ? r.power / 2 : r.power / 3;
    // Drawn once before the loop, so each element in the row gains the same length on top of what
    // it had left.
    const int g = span(r, base, base);
    // The |= form calls the setter for each element; a short-circuiting || would stop at the first
    // one that returned true.
    for (int i = 0; i < row.count; i++) seen |= add_resist(row.elements[static_cast<std::size_t>(i)], g);
    return seen;
}

// Each timer keeps its own remaining time and gains the same g, so the two can still run out at
// different moments.
bool set_bold_and(setter set, std::int16_t player_record::*field, int g)
{
    bool seen = set(player.*field + g);
    seen |= set_bold(player.bold + g);
    return seen;
}

// Heroism and the rages: heal, cure fear, then a shared length for the
// state and for boldness.
bool fervour(const effect_request& r, int heal, setter set, std::int16_t player_record::*field, int a)
{
    const int g = span(r, a, a);
    bool seen = heal_player(heal);
    seen |= set_afraid(0);
    seen |= set_bold_and(set, field, g);
    return seen;
}

bool rage_bless_resist(const effect_request& r)
{
    // One draw, 51 to 100 unboosted, serves berserk, boldness, the blessing and the six
    // resistances below.
    const int g = span(r, 50, 50);
    bool seen = heal_player(30);
    seen |= set_afraid(0);
    seen |= set_bold_and(set_berserk, &player_record::berserk, g);
    seen |= set_blessed(player.blessed + g);
    for (int element : {RES_ACID, RES_ELEC, RES_FIRE, RES_COLD, RES_POIS, RES_DISEASE}) seen |= add_resist(element, g);
    return seen;
}

bool safety(const effect_request& r)
{
    int add = random_below(boosted_duration(r, 5)) + 1;
    if (player.trap_safe <= 0) {
        // The two formulas meet at a power of 20, where both give 24. A power of 50 gives 60, so a
        // first use then lasts 61 to 65 unboosted, while a running timer gains just 1 to 5.
        const int x = r.power <= 20 ? r.power + 4 : r.power + r.power / 5;
        add += boosted_duration(r, x);
    }
    return set_trap_safe(player.trap_safe + add);
}

bool invisibility(const effect_request& r, int a, int b)
{
    // While the timer runs, a and b are ignored and it grows by 1 to 10 unboosted, so repeated use
    // does not stack full lengths.
    if (player.invis_timer > 0) return set_invis_timer(player.invis_timer + random_below(boosted_duration(r, 10)) + 1);
    return set_invis_timer(random_below(boosted_duration(r, a)) + boosted_duration(r, b) + 1);
}

bool stealth(const effect_request& r)
{
    if (player.stealth_boost > 0)
        return set_stealth_boost(player.stealth_boost + random_below(boosted_duration(r, 10)) + 1);
    return set_stealth_boost(player.stealth_boost + random_below(boosted_duration(r, 25)) +
                             boosted_duration(r, r.power + 25) + 1);
}

// At a power of 40 the first haste starts at 41 to 60 unboosted and the second at 71 to 100; the
// third ignores power and starts at 76 to 150. While haste runs they add 1 to 5, 1 to 10 and a
// flat 5 instead.
bool haste(const effect_request& r)
{
    int add = 0;
    const bool running = player.fast > 0;
    switch (r.effect) {
    case EFFECT_HASTE_SELF_1:
        add = running ? random_below(boosted_duration(r, 5)) + 1 : span(r, 20, r.power);
        break;
    case EFFECT_HASTE_SELF_2:
        add = running ? random_below(boosted_duration(r, 10)) + 1 : span(r, 30, r.power + 30);
        break;
    default:
        add = running ? boosted_duration(r, 5) : span(r, 75, 75);
        break;
    }
    return set_fast(player.fast + add);
}

} // namespace

// Tries the plain counters, then the resistances, then the switch, and the first match wins. It
// returns true on each path, even for an id it does not know; whether the effect showed is left in
// r.noticed.
bool timed_family(effect_request& r)
{
    const int e = r.effect;
    for (const add_row& row : add_rows)
        if (row.effect == e) {
            const int b = row.b < 0 ? -row.b * r.power : row.b;
            r.noticed = row.set(player.*row.field + span(r, row.a, b));
            return true;
        }
    for (const resist_row& row : resist_rows)
        if (row.effect == e) {
            r.noticed = resist_effect(r, row);
            return true;
        }
    bool seen = false;
    switch (e) {
    case EFFECT_HEROISM:
        seen = fervour(r, 10, set_hero, &player_record::hero, 10);
        break;
    case EFFECT_BOLDNESS:
        seen = set_afraid(0);
        seen |= set_bold(player.bold + span(r, 10, 10));
        break;
    case EFFECT_STABILITY:
        seen = set_confused(0);
        seen |= set_stun(0);
        seen |= set_mind_stable(player.mind_stable + span(r, 16, 16));
        break;
    case EFFECT_SAFTEY:
        seen = safety(r);
        break;
    case EFFECT_RAGE_1:
        seen = fervour(r, 20, set_berserk, &player_record::berserk, 25);
        break;
    case EFFECT_RAGE_2:
        seen = fervour(r, 20, set_berserk, &player_record::berserk, 50);
        break;
    case EFFECT_RAGE_BLESS_RESIST:
        seen = rage_bless_resist(r);
        break;
    case EFFECT_INVIS_1:
        seen = invisibility(r, 15, r.power);
        break;
    case EFFECT_INVIS_2:
        seen = invisibility(r, 25, r.power + 25);
        break;
    case EFFECT_STEALTH:
        seen = stealth(r);
        break;
    case EFFECT_HASTE_SELF_1:
    case EFFECT_HASTE_SELF_2:
    case EFFECT_HASTE_SELF_3:
        seen = haste(r);
        break;
    case EFFECT_SPELL_DURATION:
        // The three boosts pass a fixed 77, with no span and no current value added, unlike the
        // timers above.
        seen = set_spell_duration_boost(77);
        break;
    case EFFECT_SPELL_DAMAGE:
        seen = set_spell_damage_boost(77);
        break;
    case EFFECT_SPELL_INFLUENCE:
        seen = set_spell_influence_boost(77);
        break;
    default:
        break;
    }
    r.noticed = seen;
    return true;
}
