// The bonus calculation, the blows of a weapon and the light radius.
#include "player/bonus.h"

#include <algorithm>
#include <cstring>

#include "data/flag_names.h"
#include "object/inven.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/game.h"


namespace {

// The light slot's crystal (the object code's TV_SPIKE_LIGHT) shines without fuel.
constexpr std::uint8_t TV_LIGHT_CRYSTAL = TV_SPIKE_LIGHT;

// An ability byte and the object flag that grants it.
struct ability_flag {
    int word;
    std::uint32_t mask;
    std::uint8_t player_record::*field;
};
// clear_abilities and apply_ability_flags both walk this table, so a field listed here is reset
// and granted without further code.
constexpr ability_flag ability_flags[] = {
    {1, OBJ2_FREE_ACT, &player_record::free_action},   {1, OBJ2_HOLD_LIFE, &player_record::life_hold},
    {1, OBJ2_BRAVERY, &player_record::bravery},        {1, OBJ2_NO_BLIND, &player_record::no_blind},
    {1, OBJ2_NO_POISON, &player_record::no_poison},    {1, OBJ2_NO_DISEASE, &player_record::no_disease},
    {1, OBJ2_NO_STUN, &player_record::no_stun},        {1, OBJ2_NO_CUT, &player_record::no_cut},
    {1, OBJ2_NO_CONF, &player_record::no_conf},        {2, OBJ3_SLOW_DIGEST, &player_record::slow_digestion},
    {2, OBJ3_FEATHER, &player_record::feather},        {2, OBJ3_GLOW, &player_record::glow},
    {2, OBJ3_REGEN, &player_record::regen},            {2, OBJ3_TELEPATHY, &player_record::telepathy},
    {2, OBJ3_INVIS, &player_record::invisible},        {2, OBJ3_SEE_INVIS, &player_record::sees_invisible},
    {2, OBJ3_LUCK, &player_record::luck},              {2, OBJ3_DISRUPT, &player_record::disrupt},
    {2, OBJ3_AGGRAVATE, &player_record::aggravate},    {2, OBJ3_TELEPORT, &player_record::teleport},
    {2, OBJ3_DRAIN_EXP, &player_record::drain_exp},    {2, OBJ3_DRAIN_ITEM, &player_record::drain_item},
    {2, OBJ3_TAINT, &player_record::perma_taint},      {1, OBJ2_BLESSED, &player_record::bless_blade},
};
static_assert(std::size(ability_flags) + PY_STAT_COUNT == PY_ABILITY_COUNT);

constexpr std::uint32_t sustain_flags[PY_STAT_COUNT] = {OBJ1_SUST_STR, OBJ1_SUST_INT, OBJ1_SUST_WIS,
                                                        OBJ1_SUST_DEX, OBJ1_SUST_CON, OBJ1_SUST_CHR};
constexpr std::uint32_t stat_flags[PY_STAT_COUNT] = {OBJ1_STR, OBJ1_INT, OBJ1_WIS, OBJ1_DEX, OBJ1_CON, OBJ1_CHR};

// Has to run before apply_ability_flags in a recalculation: that one only sets bytes to 1, so an
// ability lost with an item would otherwise stay.
void clear_abilities()
{
    for (const ability_flag& a : ability_flags) player.*a.field = 0;
    player.sustain.fill(0);
}

// Weights are in tenths of a pound and the remainder is dropped, so 59 counts as 5 pounds.
int pounds(const worn_item& o) { return o.weight / 10; }

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A resistance total: a sum beyond the normal cap only from one source above it.
std::uint8_t add_resist(int have, int more, int cap)
{
    // With a cap of 75, 60 and 30 give 75. With 80 already there, 10 more leave 80, since the
    // limit rises to the larger part but not past it.
    int limit = std::max({cap, have, more});
    return static_cast<std::uint8_t>(std::min(have + more, limit));
}

// For effects the player knows about, where the true and the shown value move together. The bonus
// of an unknown item goes to the true value alone.
void both_to_hit(int amount)
{
    player.to_hit = static_cast<std::int16_t>(player.to_hit + amount);
    player.shown_to_hit = static_cast<std::int16_t>(player.shown_to_hit + amount);
}

void both_to_ac(int amount)
{
    player.to_ac = static_cast<std::int16_t>(player.to_ac + amount);
    player.shown_to_ac = static_cast<std::int16_t>(player.shown_to_ac + amount);
}

int stat_now(int stat) { return stat_index_of(player.stat_effective[stat]); }

// The shaky-equipment messages of a flag that changed.
void flag_change_message(std::uint8_t now, std::uint8_t& old, bool still_worn, const char* set_text,
                         const char* cleared_text, const char* removed_text)
{
    // old holds the flag as last announced, so a repeated calculation stays silent. still_worn
    // separates an item that has become manageable from one taken off.
    if (now == old) return;
    if (now)
        message_print(MSG_EFFECT, 0, set_text);
    else
        message_print(MSG_EFFECT, 0, still_worn ? cleared_text : removed_text);
    old = now;
}

} // namespace

// out is zeroed first, so its fields are defined even for a slot that is out of range.
bool equipped_item(int slot, worn_item* out)
{
    std::memset(out, 0, sizeof(*out));
    if (slot < INVEN_WIELD || slot >= INVEN_TOTAL) return false;
    return worn_view(slot, out);
}

int last_equip_slot() { return player_has_class_flag(CLASSFLAG_MUSIC) ? INVEN_MUSIC : INVEN_FEET; }

bool worn_light_burns(const worn_item& item)
{
    if (item.tval == TV_LIGHT) return item.fuel > 0;
    return true;
}

// Guards the lookups below: player_race and player_class index without a check, so code that may
// run before the tables are loaded asks here first.
bool character_tables_ready()
{
    return p_race_info && p_class_info && player.race < p_race_head.record_count &&
           player.pclass < p_class_head.record_count;
}

const p_race_entry& player_race() { return p_race_info[player.race]; }
const p_class_entry& player_class() { return p_class_info[player.pclass]; }
bool player_has_class_flag(std::uint32_t flag) { return character_tables_ready() && (player_class().flags & flag) != 0; }

// Null means no form, because the tables are not ready or the race is in neither group; callers
// have to test for it. The band is clamped to the forms that exist.
const level_form* form_of(int band)
{
    if (!character_tables_ready()) return nullptr;
    band = clamp(band, 0, FORM_BANDS - 1);
    switch (player_race().form_group) {
    case FORM_ANGEL: return &angel_forms[band];
    case FORM_DEMON: return &demon_forms[band];
    default: return nullptr;
    }
}

// A band covers five levels, so a level_max of 23 gives band 4. Going by level_max and not lev
// keeps the form when lev drops below it.
const level_form* current_form() { return form_of(player.level_max / 5); }

// The class adjustment is not included: roll_stats has already put it into the stored statistic,
// and adding it here would count it twice.
int race_stat_adjust(int stat)
{
    if (!character_tables_ready()) return 0;
    int adj = player_race().stat_adj[stat];
    if (const level_form* f = current_form()) adj += f->stat_adj[stat];
    return adj;
}

int shift_stat(int value, int amount)
{
    if (amount >= 0) return (value + amount) & 0xFF;
    // A reduction stops at 0: 6 less 5 gives 1, 5 less 5 gives 0.
    if (value > -amount) return value + amount;
    return 0;
}

// Flags only add abilities, so race, form and items can be applied in turn without one taking away
// what another gave.
void apply_ability_flags(const std::uint32_t flags[3])
{
    for (const ability_flag& a : ability_flags)
        if (flags[a.word] & a.mask) player.*a.field = 1;
    for (int i = 0; i < PY_STAT_COUNT; i++)
        if (flags[0] & sustain_flags[i]) player.sustain[i] = 1;
}

// Takes the lower of the dexterity and weight limits, then adds the bonuses of the weapon and the
// other slots. With full the real flags count, without it only the known ones. A weapon too heavy
// to hold returns 1 at once, with no bonuses.
int compute_blows(const worn_item* weapon, bool full)
{
    int str = stat_now(A_STR);
    int dex = stat_now(A_DEX);
    int w = 0;
    if (weapon) {
        int p = pounds(*weapon);
        if (p > strength_hold_table[str]) return 1;
        w = std::min(p, 29);
        if (player_has_class_flag(CLASSFLAG_BETTER_BLOWS)) w--;
        if (player_has_class_flag(CLASSFLAG_WORSE_BLOWS)) w++;
        // The class flags shift the weight by a pound either way, so the clamp is needed to keep
        // the table index within 0 to 29.
        w = clamp(w, 0, 29);
    }
    int blows = std::min<int>(dexterity_blows_table[dex], weight_blows_table[w]);
    if (weapon) {
        const std::uint32_t* f = full ? weapon->flags : weapon->known_flags;
        if (f[0] & OBJ1_BLOWS) blows += weapon->pval;
    }
    // Starts at the bow because the weapon's bonus came from the argument, which need not be the
    // weapon worn: choose_weapon passes candidates.
    for (int slot = INVEN_BOW; slot <= last_equip_slot(); slot++) {
        worn_item o;
        if (!equipped_item(slot, &o)) continue;
        const std::uint32_t* f = full ? o.flags : o.known_flags;
        if (f[0] & OBJ1_BLOWS) blows += o.pval;
    }
    if (player.berserk) blows++;
    return std::max(blows, 1);
}

void compute_light_radius()
{
    int radius = 0;
    worn_item o;
    if (equipped_item(INVEN_LIGHT, &o) && (o.tval == TV_LIGHT_CRYSTAL || (o.tval == TV_LIGHT && o.fuel > 0))) {
        if (o.flags[2] & OBJ3_LITE4)
            radius = 4;
        else if (o.flags[2] & OBJ3_LITE3)
            radius = 3;
        else if (o.flags[2] & OBJ3_LITE2)
            radius = 2;
        else
            radius = 1;
        // Below 300 turns the light fades: a radius of 4 at 150 turns becomes 4 * 150 / 300 + 1 =
        // 3. The + 1 keeps a dying light at 1.
        if (o.tval == TV_LIGHT && o.fuel < 300) radius = radius * o.fuel / 300 + 1;
    }
    if (player.running && option_on(opt::view_reduce_lite) && radius > 1) radius = 1;
    // Added after the running limit, so a glowing character running with a reduced light has
    // radius 2.
    if (player.glow) radius++;
    if (radius > 4) radius = 4;
    player.light_radius = static_cast<std::int16_t>(radius);

    // With this option each call asks for the update; otherwise only a changed radius does.
    if (option_on(opt::view_monster_lite)) {
        player.pending_update |= PU_VIEW | PU_MONSTERS;
    } else if (player.old_light_radius != player.light_radius) {
        player.pending_update |= PU_VIEW | PU_MONSTERS;
        player.old_light_radius = player.light_radius;
    }
}

// Rebuilds the derived values from their base on each call, so taking off an item needs no
// undoing, and queues redraws and updates in the pending fields instead of doing them. The order
// of steps matters: statistics need the equipment, and the strength and dexterity tables need the
// finished statistics.
void compute_bonuses()
{
    if (!character_tables_ready()) return;
    const p_race_entry& race = player_race();
    const p_class_entry& cls = player_class();
    const level_form* form = current_form();
    // What is worn may have changed: the sidebar's row of equipment glyphs
    // is drawn again with the bonuses.
    player.pending_redraw |= PR_EQUIPPY;

    // 1. What the notices compare against.
    const std::int16_t old_speed = player.speed;
    const std::uint8_t old_telepathy = player.telepathy;
    const std::uint8_t old_see_inv = player.sees_invisible;
    const std::uint8_t old_invisible = player.invisible;
    const std::int16_t old_shown_ac = player.shown_ac;
    const std::int16_t old_shown_to_ac = player.shown_to_ac;
    const std::int16_t old_health_bonus = player.health_bonus;
    const std::int16_t old_mana_bonus = player.mana_bonus;
    const auto old_peak = player.stat_peak;
    const auto old_effective = player.stat_effective;

    // 2. Reset.
    player.speed = 110;
    player.blows = 1;
    player.shots = 0;
    player.extra_shots = 0;
    player.stat_add.fill(0);
    player.mana_bonus = player.health_bonus = 0;
    player.ac = player.shown_ac = 0;
    player.to_hit = player.shown_to_hit = 0;
    player.to_ac = player.shown_to_ac = 0;
    player.spell_duration = player.spell_damage = player.spell_influence = 0;
    clear_abilities();
    // Marks which flags come from a timer; equipment and race do not set it.
    player.timed_flags.fill(0);

    // 3. Infravision and skills.
    player.infravision_range = race.infravision;
    for (int i = 0; i < PY_SKILL_COUNT; i++) {
        int v = race.skills[i] + cls.skills[i];
        if (form) v += form->skill_adj[i];
        player.*skill_fields[i] = static_cast<std::int16_t>(v);
    }

    // 4. Racial and class resistances grow with level.
    for (int e = 0; e < PY_RESIST_COUNT; e++) {
        // A race whose own figure exceeds the normal cap may reach that figure. The sum grows with
        // level: race 40 and class 20 at level 25 give 60 * 25 / 50 = 30.
        int cap = std::max<int>(resist_cap_table[e].normal, race.resists[e]);
        int v = (race.resists[e] + cls.resists[e]) * player.lev / 50;
        player.resist[e] = static_cast<std::uint8_t>(std::min(v, cap));
        player.resist_known[e] = player.resist[e];
    }

    // 5. Race, form and class flags.
    std::uint32_t innate[3] = {race.flags[0], race.flags[1], race.flags[2]};
    if (form)
        for (int w = 0; w < 3; w++) innate[w] |= form->flags[w];
    if ((cls.flags & CLASSFLAG_BRAVERY_30) && player.lev >= 30) innate[1] |= OBJ2_BRAVERY;
    apply_ability_flags(innate);

    // 6. Equipment.
    for (int slot = INVEN_WIELD; slot <= last_equip_slot(); slot++) {
        worn_item o;
        if (!equipped_item(slot, &o)) continue;
        // A light that has run out gives none of its bonuses, flags or resistances.
        if (o.tval == TV_LIGHT && o.fuel <= 0) continue;
        const std::uint32_t f1 = o.flags[0];
        for (int i = 0; i < PY_STAT_COUNT; i++)
            if (f1 & stat_flags[i]) player.stat_add[i] = static_cast<std::int16_t>(player.stat_add[i] + o.pval);
        if (f1 & OBJ1_MANA) player.mana_bonus = static_cast<std::int16_t>(player.mana_bonus + o.pval);
        if (f1 & OBJ1_HEALTH) player.health_bonus = static_cast<std::int16_t>(player.health_bonus + o.pval);
        if (f1 & OBJ1_STEALTH) player.skill_stealth = static_cast<std::int16_t>(player.skill_stealth + o.pval);
        if (f1 & OBJ1_PERCEPTION)
            player.skill_perception = static_cast<std::int16_t>(player.skill_perception + 5 * o.pval);
        if (f1 & OBJ1_INFRA) player.infravision_range = static_cast<std::int16_t>(player.infravision_range + o.pval);
        if (f1 & OBJ1_TUNNEL) player.skill_dig = static_cast<std::int16_t>(player.skill_dig + 20 * o.pval);
        if (f1 & OBJ1_SPEED) player.speed = static_cast<std::int16_t>(player.speed + o.pval);
        if (f1 & OBJ1_SHOTS) player.extra_shots = static_cast<std::int16_t>(player.extra_shots + o.pval);
        if (f1 & OBJ1_SP_DUR) player.spell_duration = static_cast<std::int16_t>(player.spell_duration + o.pval);
        if (f1 & OBJ1_SP_DAM) player.spell_damage = static_cast<std::int16_t>(player.spell_damage + o.pval);
        if (f1 & OBJ1_SP_INF) player.spell_influence = static_cast<std::int16_t>(player.spell_influence + o.pval);
        apply_ability_flags(o.flags);

        player.ac = static_cast<std::int16_t>(player.ac + o.ac);
        player.shown_ac = static_cast<std::int16_t>(player.shown_ac + o.ac);
        player.to_ac = static_cast<std::int16_t>(player.to_ac + o.to_ac);
        if (o.known) player.shown_to_ac = static_cast<std::int16_t>(player.shown_to_ac + o.to_ac);

        for (int e = 0; e < PY_RESIST_COUNT; e++) {
            int cap = resist_cap_table[e].normal;
            player.resist[e] = add_resist(player.resist[e], o.resist[e], cap);
            player.resist_known[e] = add_resist(player.resist_known[e], o.resist_known[e], cap);
        }

        // The to-hit of the weapon and the bow stays out of these totals; that of the other slots
        // goes in, and into the shown one only when the item is known.
        if (slot != INVEN_WIELD && slot != INVEN_BOW) {
            player.to_hit = static_cast<std::int16_t>(player.to_hit + o.to_hit);
            if (o.known) player.shown_to_hit = static_cast<std::int16_t>(player.shown_to_hit + o.to_hit);
        }
    }

    // 7. Statistics in use.
    for (int i = 0; i < PY_STAT_COUNT; i++) {
        // The peak starts from stat_maximum and the effective value from stat_current: 15 and 12
        // with an adjustment of 2 give 17 and 14.
        int adj = player.stat_add[i] + race_stat_adjust(i);
        player.stat_peak[i] = static_cast<std::uint8_t>(shift_stat(player.stat_maximum[i], adj));
        player.stat_effective[i] = static_cast<std::uint8_t>(shift_stat(player.stat_current[i], adj));
    }

    // 8. Timed resistances.
    for (int e = 0; e < PY_RESIST_COUNT; e++) {
        if (!player.temp_resist[e]) continue;
        int cap = resist_cap_table[e].timed;
        // The timer adds 33 up to the timed cap and leaves a resistance at or past it alone. With
        // a cap of 80, 20 becomes 53 and 60 becomes 80.
        if (player.resist[e] < cap) player.resist[e] = static_cast<std::uint8_t>(std::min(player.resist[e] + 33, cap));
        if (player.resist_known[e] < cap)
            player.resist_known[e] = static_cast<std::uint8_t>(std::min(player.resist_known[e] + 33, cap));
    }

    // 9. Timed effects.
    if (player.stun > 60)
        both_to_hit(-15);
    else if (player.stun > 0)
        both_to_hit(-5);
    if (player.resilient) both_to_ac(50);
    if (player.blessed) {
        both_to_ac(5);
        both_to_hit(4);
    }
    if (player.shield) {
        // Lifts a low bonus to 25 and adds 15 to a higher one: 9 and 10 both give 25, 20 gives 35.
        // It works on the bonuses added so far, while berserk and fear come on top, so moving it
        // changes the result.
        player.to_ac = static_cast<std::int16_t>(player.to_ac <= 9 ? 25 : player.to_ac + 15);
        player.shown_to_ac = static_cast<std::int16_t>(player.shown_to_ac <= 9 ? 25 : player.shown_to_ac + 15);
    }
    if (player.hero) both_to_hit(8);
    if (player.mind_stable) player.no_stun = player.no_conf = 1;
    if (player.bold) {
        player.bravery = 1;
        player.timed_flags[1] |= OBJ2_BRAVERY;
    }
    if (player.berserk) {
        both_to_hit(8);
        both_to_ac(-20);
        player.disrupt = 1;
        player.timed_flags[2] |= OBJ3_DISRUPT;
    }
    if (player.fast) {
        player.speed = static_cast<std::int16_t>(player.speed + 10);
        player.timed_flags[0] |= OBJ1_SPEED;
    }
    if (player.slow) {
        player.speed = static_cast<std::int16_t>(player.speed - 10);
        player.timed_flags[0] |= OBJ1_SPEED;
    }
    if (player.see_invis_timer) {
        player.sees_invisible = 1;
        player.timed_flags[2] |= OBJ3_SEE_INVIS;
    }
    // The timer is signed. A negative one turns invisibility off even when race or equipment
    // grants it, so this has to follow steps 5 and 6.
    if (player.invis_timer > 0) {
        player.invisible = 1;
        player.timed_flags[2] |= OBJ3_INVIS;
    } else if (player.invis_timer < 0) {
        player.invisible = 0;
    }
    if (player.infra_boost) {
        player.infravision_range = static_cast<std::int16_t>(player.infravision_range + 3);
        player.timed_flags[0] |= OBJ1_INFRA;
    }
    // Only the mark is set here; the 2 points are added in step 12.
    if (player.stealth_boost) player.timed_flags[0] |= OBJ1_STEALTH;
    if (player.spell_duration_boost) {
        player.spell_duration = static_cast<std::int16_t>(player.spell_duration + 6);
        player.timed_flags[0] |= OBJ1_SP_DUR;
    }
    if (player.spell_damage_boost) {
        player.spell_damage = static_cast<std::int16_t>(player.spell_damage + 3);
        player.timed_flags[0] |= OBJ1_SP_DAM;
    }
    if (player.spell_influence_boost) {
        player.spell_influence = static_cast<std::int16_t>(player.spell_influence + 3);
        player.timed_flags[0] |= OBJ1_SP_INF;
    }
    if (player.taint) player.timed_flags[2] |= OBJ3_TAINT;
    if (player.afraid) {
        both_to_ac(5);
        both_to_hit(-5);
    }

    // Read after step 7, so the table lookups below use the statistics of this calculation and not
    // of the last one.
    const int str = stat_now(A_STR);
    const int intel = stat_now(A_INT);
    const int wis = stat_now(A_WIS);
    const int dex = stat_now(A_DEX);

    // 10. Burden, gorging and searching slow the character.
    int limit = strength_weight_table[str];
    // With a limit of 20 the burden starts above 1000 tenths of a pound, and each full 200 beyond
    // costs one point of speed: 1500 gives 500 / 200 = 2.
    if (player.total_weight > 50 * limit) {
        int over = (player.total_weight - 50 * limit) / (10 * limit);
        player.speed = static_cast<std::int16_t>(player.speed - over);
    }
    if (player.food >= 15000) player.speed = static_cast<std::int16_t>(player.speed - 10);
    if (player.searching) player.speed = static_cast<std::int16_t>(player.speed - 10);
    player.speed = static_cast<std::int16_t>(clamp(player.speed, 0, 199));

    // 11. Dexterity and strength.
    both_to_ac(dexterity_ac_table[dex] - 128);
    both_to_hit((dexterity_hit_table[dex] - 128) + (strength_hit_table[str] - 128));

    // 12. Skills from statistics and level.
    player.skill_stealth = static_cast<std::int16_t>(player.skill_stealth + 1 + (player.stealth_boost ? 2 : 0));
    player.skill_disarm = static_cast<std::int16_t>(player.skill_disarm + dexterity_disarm_table[dex] +
                                                    intelligence_disarm_table[intel]);
    player.skill_avoid_traps = static_cast<std::int16_t>(player.skill_avoid_traps + dexterity_disarm_table[dex]);
    player.skill_device = static_cast<std::int16_t>(player.skill_device + intelligence_device_table[intel]);
    player.skill_alchemy = static_cast<std::int16_t>(player.skill_alchemy + intelligence_alchemy_table[intel]);
    player.skill_save = static_cast<std::int16_t>(player.skill_save + wisdom_save_table[wis]);
    player.skill_dig = static_cast<std::int16_t>(player.skill_dig + strength_dig_table[str]);
    // skill_gain is in tenths of a point per level: 15 at level 20 adds 30.
    for (int i = 0; i < PY_SKILL_COUNT; i++)
        player.*skill_fields[i] = static_cast<std::int16_t>(player.*skill_fields[i] + cls.skill_gain[i] * player.lev / 10);
    if (player.berserk) {
        player.skill_device = static_cast<std::int16_t>(player.skill_device * 8 / 10);
        player.skill_save = static_cast<std::int16_t>(player.skill_save * 8 / 10);
        player.skill_stealth = static_cast<std::int16_t>(player.skill_stealth * 8 / 10);
    }
    if (player.skill_dig < 1) player.skill_dig = 1;
    player.skill_stealth = static_cast<std::int16_t>(clamp(player.skill_stealth, 0, 30));
    // Each point of stealth halves the noise: 5 gives a shift of 25, 6 one of 24. The clamp above
    // keeps the shift within 0 to 30.
    player.noise = std::uint32_t{1} << (30 - player.skill_stealth);

    const int hold = strength_hold_table[str];

    // 13. The bow.
    worn_item bow;
    bool have_bow = equipped_item(INVEN_BOW, &bow);
    player.heavy_shoot = 0;
    if (have_bow) {
        if (pounds(bow) > hold) {
            player.heavy_shoot = 1;
            // Two points for each pound over: a hold of 10 and a bow of 13 pounds give -6.
            both_to_hit(2 * (hold - pounds(bow)));
        }
        player.shots = 1;
        // A bow too heavy to hold gets neither item nor class shots. At level 40 both class tests
        // pass, for 2 more shots.
        if (!player.heavy_shoot) {
            player.shots = static_cast<std::int16_t>(player.shots + player.extra_shots);
            if (cls.flags & CLASSFLAG_EXTRA_SHOT) {
                if (player.lev >= 20) player.shots++;
                if (player.lev >= 40) player.shots++;
            }
        }
        if (player.shots < 1) player.shots = 1;
    }

    // 14. The weapon.
    worn_item weapon;
    bool have_weapon = equipped_item(INVEN_WIELD, &weapon);
    player.heavy_wield = 0;
    player.icky_wield = 0;
    if (have_weapon) {
        player.melee_dice = weapon.dice;
        player.melee_sides = weapon.sides;
        int d = pounds(weapon) - hold;
        if (d > 0) {
            both_to_hit(-d);
            // Dice and sides shrink with the excess. At 2 pounds over, 3 dice of 8 sides become 3
            // * 2 / 4 = 1 die of 8 * 2 / 4 = 4 sides; neither falls below 1.
            player.melee_sides = static_cast<std::uint8_t>(std::max(player.melee_sides * 2 / (d + 2), 1));
            player.melee_dice = static_cast<std::uint8_t>(std::max(player.melee_dice * 2 / (d + 2), 1));
            player.heavy_wield = 1;
            player.blows = 1;
        } else {
            player.blows = static_cast<std::int16_t>(compute_blows(&weapon, true));
            // A weapon that can be held helps digging by its weight in pounds, added after the
            // level gains.
            player.skill_dig = static_cast<std::int16_t>(player.skill_dig + pounds(weapon));
        }
        // bless_blade lifts the penalty, so the flags of race, form and equipment must already be
        // applied.
        if ((cls.flags & CLASSFLAG_BLESS_WEAPON) && !player.bless_blade &&
            (weapon.tval == TV_POLEARM || weapon.tval == TV_SWORD)) {
            player.icky_wield = 1;
            both_to_hit(-2);
        }
    } else {
        player.melee_dice = strength_unarmed_table[str];
        player.melee_sides = 2;
        player.blows = static_cast<std::int16_t>(compute_blows(nullptr, true));
    }

    // 15. Body armour too heavy to fight in.
    worn_item body;
    std::uint8_t heavy_armour = 0;
    int armour_over = 0;
    if (equipped_item(INVEN_BODY, &body)) {
        armour_over = pounds(body) - strength_armour_table[str];
        if (armour_over > 0) heavy_armour = 1;
    }
    player.heavy_armour = heavy_armour;
    if (player.heavy_armour != player.old_heavy_armour) {
        message_print(MSG_EFFECT, 0,
                      player.heavy_armour ? "防具の重さで戦いにくくなってしまっている。" : "ぐっと楽に戦えるようになった。");
        player.old_heavy_armour = player.heavy_armour;
    }
    // Ten pounds over cost 10 / 4 + 1 = 3; the + 1 makes even a single pound count.
    if (player.heavy_armour) both_to_hit(-(armour_over / 4 + 1));

    // 16. Gloves that get in the way of spells or songs.
    if (cls.flags & CLASSFLAG_NO_GLOVE) {
        worn_item gloves;
        std::uint8_t cumber = 0;
        // Gloves with free action, or with a positive pval for dexterity or mana, do not hinder.
        if (equipped_item(INVEN_HANDS, &gloves) && !(gloves.flags[1] & OBJ2_FREE_ACT) &&
            !(gloves.pval > 0 && (gloves.flags[0] & (OBJ1_DEX | OBJ1_MANA))))
            cumber = 1;
        player.glove_cumber = cumber;
        if (player.glove_cumber != player.old_glove_cumber) {
            const char* act = (cls.flags & CLASSFLAG_MUSIC) ? "楽器が演奏し" : "呪文が唱え";
            message_format(MSG_EFFECT, 0,
                           player.glove_cumber ? "手が覆われて%sにくい感じがする。" : "この手の状態なら、ぐっと%sやすい感じだ。",
                           act);
            player.old_glove_cumber = player.glove_cumber;
        }
    } else {
        player.glove_cumber = player.old_glove_cumber = 0;
    }

    // 17. Armour weight against the class's limit.
    if (cls.armour_limit) {
        int total = 0;
        for (int slot = INVEN_BODY; slot <= INVEN_FEET; slot++) {
            worn_item o;
            if (equipped_item(slot, &o)) total += o.weight;
        }
        int cumber = std::max(total - cls.armour_limit, 0);
        player.armour_cumber = static_cast<std::int16_t>(cumber);
        if (player.armour_cumber != player.old_armour_cumber) {
            // The values differ here, so an old 0 means the burden is new. Testing it first keeps
            // it from being reported as a further increase.
            if (player.old_armour_cumber == 0)
                message_print(MSG_EFFECT, 0, "防具の重さで動きが鈍くなってしまっている。");
            else if (player.armour_cumber > player.old_armour_cumber)
                message_print(MSG_EFFECT, 0, "防具の重さでさらに動きが鈍くなってしまっている。");
            else if (player.armour_cumber == 0)
                message_print(MSG_EFFECT, 0, "完全に楽に体を動かせるようになった。");
            else
                message_print(MSG_EFFECT, 0, "ぐっと楽に体を動かせるようになった。");
            player.old_armour_cumber = player.armour_cumber;
        }
    } else {
        player.armour_cumber = player.old_armour_cumber = 0;
    }

    // 18. What changed shows.
    for (int i = 0; i < PY_STAT_COUNT; i++) {
        // A changed peak is only redrawn. A changed effective value can also ask for hit points
        // (constitution) or for mana and spells (the class's spell statistics).
        if (player.stat_peak[i] != old_peak[i]) {
            player.pending_redraw |= PR_STATS;
            player.pending_window |= PW_PLAYER_0 | PW_PLAYER_1;
        }
        if (player.stat_effective[i] != old_effective[i]) {
            player.pending_redraw |= PR_STATS;
            player.pending_window |= PW_PLAYER_0 | PW_PLAYER_1;
            if (i == A_CON) player.pending_update |= PU_HP;
            if (i == cls.spell_stat1 || i == cls.spell_stat2) player.pending_update |= PU_MANA | PU_SPELLS;
        }
    }
    if (player.health_bonus != old_health_bonus) player.pending_update |= PU_HP;
    if (player.mana_bonus != old_mana_bonus) player.pending_update |= PU_MANA;
    if (player.telepathy != old_telepathy || player.sees_invisible != old_see_inv)
        player.pending_update |= PU_MONSTERS;
    if (player.invisible != old_invisible) {
        message_print(MSG_EFFECT, 0, player.invisible ? "姿が消えてゆく..." : "また姿が見えるようになった。");
        player.pending_window |= PW_EFFECTS;
    }
    if (player.speed != old_speed) player.pending_redraw |= PR_SPEED;
    if (player.shown_ac != old_shown_ac || player.shown_to_ac != old_shown_to_ac) {
        player.pending_redraw |= PR_ARMOR;
        player.pending_window |= PW_PLAYER_0 | PW_PLAYER_1;
    }

    // 19. Weapon and bow messages wait while a new level is being set up.
    if (update_busy) return;
    flag_change_message(player.heavy_shoot, player.old_heavy_shoot, have_bow, "こんな重い弓を装備しているのは大変だ。",
                        "この弓なら装備していても辛くない。", "重い弓を装備からはずして体が楽になった。");
    flag_change_message(player.heavy_wield, player.old_heavy_wield, have_weapon,
                        "こんな重い武器を装備しているのは大変だ。", "この武器なら装備していても辛くない。",
                        "重い武器を装備からはずして体が楽になった。");
    flag_change_message(player.icky_wield, player.old_icky_wield, have_weapon,
                        "今の武器はどうも自分にふさわしくない気がする。", "今の武器は自分にふさわしい気がする。",
                        "武器を装備からはずしたら随分と気が楽になった。");
}
