// The effect dispatcher: run_effect with the spell boosts, the table that
// chooses each effect number's family, and the device skill check.
#include "object/effect.h"

#include <array>

#include "core/random.h"
#include "data/effect_names.h"
#include "object/effect_family.h"
#include "player/player.h"
#include "player/spell_effect.h"

namespace {

using effect_handler = bool (*)(effect_request&);

// The risk potion and the wand of wonder are carried out by their commands;
// their own numbers do nothing.
bool handled_by_command(effect_request&) { return true; }

// One run of effect numbers sharing a handler. Both ends are inclusive, so a number inserted
// between them in the enumeration falls to this handler without any edit here.
struct effect_range {
    int first, last;
    effect_handler run;
};

// Which family carries out which numbers. The spell-request (*_X) numbers
// and the songs go to the magic code (player/spell_effect.h), which owns the
// spell and song tables they read.
constexpr effect_range effect_ranges[] = {
    {EFFECT_HEAL_1, EFFECT_CLEAR_MIND, heal_family},
    {EFFECT_TELE_10, EFFECT_TELE_MAJOR, world_family},
    {EFFECT_TELE_OTHER, EFFECT_TELE_OTHER_BEAM, monster_family},
    {EFFECT_TELE_LEVEL, EFFECT_ALTER_REALITY, world_family},
    {EFFECT_ARROW, EFFECT_STAR_BALL_ELEC, attack_family},
    {EFFECT_BANISH, EFFECT_BURST_ASTRAL, monster_family},
    {EFFECT_DRAIN_LIFE_1, EFFECT_DRAIN_LIFE_3, attack_family},
    {EFFECT_DISPEL_ALL, EFFECT_HOLY_2, monster_family},
    {EFFECT_GENOCIDE, EFFECT_DETECT_ALL, world_family},
    {EFFECT_ABSORB_HIT, EFFECT_HASTE_SELF_3, timed_family},
    {EFFECT_DISARM, EFFECT_AGGRAVATE_SAFE, world_family},
    {EFFECT_CONFUSE_MONSTER, EFFECT_SLEEP_MONSTER, monster_family},
    {EFFECT_SLEEP_ADJACENT, EFFECT_SLEEP_ADJACENT, world_family},
    {EFFECT_SLEEP_ALL, EFFECT_CLONE_MONSTER, monster_family},
    {EFFECT_SATISFY_HUNGER, EFFECT_SATISFY_HUNGER, heal_family},
    {EFFECT_RECHARGE_1, EFFECT_IDENTIFY_FULL, item_family},
    {EFFECT_RES_ACID, EFFECT_RESISTANCE, timed_family},
    {EFFECT_GLYPH_WARDING, EFFECT_GLYPH_HOLY, world_family},
    {EFFECT_REMOVE_CURSE_1, EFFECT_REMOVE_CURSE_2, item_family},
    {EFFECT_MAP_1, EFFECT_MAP_3, world_family},
    {EFFECT_PROBE_MONSTER, EFFECT_PROBE_ALL, monster_family},
    {EFFECT_KNOW_ALL, EFFECT_BRAND_AMMO_HOLY, item_family},
    {EFFECT_BIZZARE, EFFECT_BIZZARE, monster_family},
    {EFFECT_CURSE_EQUIP_1, EFFECT_CURSE_EQUIP_2, item_family},
    {EFFECT_SUM_MONSTER, EFFECT_SUM_DRAGON, world_family},
    {EFFECT_NAUSEA, EFFECT_KILL_SELF, harm_family},
    {EFFECT_SPELL_DURATION, EFFECT_SPELL_INFLUENCE, timed_family},
    {EFFECT_DRAGON_BLACK, EFFECT_DRAGON_POWER, attack_family},
    {EFFECT_RISK_HACK, EFFECT_WONDER_HACK, handled_by_command},
    {EFFECT_MUSIC_LYRE, EFFECT_MUSIC_HARP, song_effect},
    {EFFECT_BRAWN, EFFECT_PLEASING, heal_family},
};
// Built at compile time and indexed directly by effect number. Where ranges overlap the later row
// wins, and slot 0 stays null.
constexpr std::array<effect_handler, EFFECT_COUNT> effect_table = [] {
    std::array<effect_handler, EFFECT_COUNT> t{};
    for (const effect_range& r : effect_ranges)
        for (int e = r.first; e <= r.last; e++) t[static_cast<std::size_t>(e)] = r.run;
    // Runs after the ranges so that spell-request numbers lying inside one are still sent to the
    // magic code.
    for (int e = 1; e < EFFECT_COUNT; e++)
        if (effect_is_spell_request(e)) t[static_cast<std::size_t>(e)] = spell_request_effect;
    return t;
}();

// Checked on the numbers, not on the function addresses: the sanitizer
// build cannot compare addresses of functions at compile time.
constexpr bool every_effect_has_a_family()
{
    std::array<bool, EFFECT_COUNT> covered{};
    for (const effect_range& r : effect_ranges)
        for (int e = r.first; e <= r.last; e++) covered[static_cast<std::size_t>(e)] = true;
    // A number outside every range must be a spell request; otherwise its slot would hold a null
    // handler. The check turns that into a build failure.
    for (int e = 1; e < EFFECT_COUNT; e++)
        if (!covered[static_cast<std::size_t>(e)] && !effect_is_spell_request(e)) return false;
    // Number 0 must stay unassigned, because run_effect answers it without consulting the table.
    return !covered[0];
}
static_assert(every_effect_has_a_family());
static_assert(effect_is_spell_request(EFFECT_BALL_ELEM_X));

} // namespace

// Each point of b adds a tenth of v, rounded up for positive values: v 15 with b 3 gives (15 * 13
// + 9) / 10 = 20. The early return keeps negative values exact, as the formula would turn -1 into
// 0.
int boost_value(int v, int b)
{
    if (b == 0) return v;
    return (v * (b + 10) + 9) / 10;
}

int boosted_damage(const effect_request& r, int v) { return r.spell_boosts ? boost_value(v, player.spell_damage) : v; }

int boosted_duration(const effect_request& r, int v)
{
    return r.spell_boosts ? boost_value(v, player.spell_duration) : v;
}

// The boost enlarges the sides, not the number of dice: 3d8 with spell damage 5 rolls 3d12.
int boosted_dice(const effect_request& r, int count, int sides) { return roll_dice(count, boosted_damage(r, sides)); }

bool run_effect(effect_request& request)
{
    request.noticed = false;
    // Zero and numbers past the table count as carried out, with noticed left false.
    if (request.effect == 0 || request.effect >= EFFECT_COUNT) return true;
    // Strength is scaled inside the request before the handler sees it, so running the same
    // boosted request again would scale it twice.
    if (request.spell_boosts) request.strength = boost_value(request.strength, player.spell_influence);
    return effect_table[request.effect](request);
}

// Returns 100 for full success, 0 for failure, or a multiple of five between them for partial
// power.
int device_roll(int difficulty, int item_level, bool all_or_nothing)
{
    const int d = difficulty;
    int s = player.skill_device;
    if (player.confused) s /= 2;
    if (player.stun > 60) s /= 2;
    else if (player.stun) s = s * 2 / 3;
    // The item's level counts against the skill, but by no more than 50.
    s -= item_level < 50 ? item_level : 50;
    // A skill short of the difficulty still has a chance to be raised to it: with s 3 and d 5, one
    // in three. If that fails, a negative skill ends the attempt.
    if (s < d && random_below(d - s + 1) == 0) s = d;
    else if (s < 0) return 0;
    // Success needs a roll of at least d - 2: with s and d both 5, rolls of 3 and 4 out of 0 to 4
    // pass.
    const int g = s <= 0 ? 1 - d : random_below(s) - d + 2;
    if (g >= 0) return 100;
    if (all_or_nothing) return 0;
    // Here g is negative, which implies d is at least 2, so the random bound is positive. With d 5
    // and g -1 the roll is 0 to 49, and only rolls below 19 leave any power. A wider miss enlarges
    // the bound and lowers the odds.
    const int power = 95 - 5 * random_below(-10 * d * g);
    return power < 0 ? 0 : power;
}
