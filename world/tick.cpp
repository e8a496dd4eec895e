// The world tick in its fixed order, hit-point and spell-point regeneration,
// and the feelings of sensing items by feel.
#include "world/tick.h"

#include <array>

#include "core/random.h"
#include "data/flag_names.h"
#include "monster/blows.h"
#include "monster/death.h"
#include "object/inven.h"
#include "object/squelch.h"
#include "player/bonus.h"
#include "player/player.h"
#include "player/timed.h"
#include "town/quest.h"
#include "town/store.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/populate.h"
#include "world/project.h"
#include "world/teleport.h"


namespace {

// Advances the world by one step of ten game turns. world_tick runs the steps in a fixed order,
// and they share the global player record: a step changes its fields and sets bits in
// pending_update, pending_redraw, pending_window or pending_notice in place of redrawing on the
// spot. Regeneration goes from regeneration_rate through regen_hp and regen_mana to add_points,
// which carries fractions of a point between ticks. Sensing and recharging see items through a
// carried_view, whose timeout pointer lets them change the item's own counter.
void day_and_night()
{
    if (game_turn % 50000 != 0) return;
    // Even multiples of 50000 are dawn and odd ones nightfall: turn 150000 leaves 50000, so the
    // sun sets. world_tick calls this at depth 0, so a change that falls while the player is below
    // passes without a message.
    const bool dawn = game_turn % 100000 == 0;
    message_print(MSG_GENERIC, 0, dawn ? "夜が明けた。" : "日が沈んだ。");
    light_town(dawn);
    player.pending_update |= PU_VIEW | PU_MONSTERS;
    player.pending_redraw |= PR_MAP;
    player.pending_window |= PW_OVERHEAD;
}

void new_monsters()
{
    if (option_on(opt::cheat_no_respawn) || !monster_placement_ready()) return;
    // One tick in 160 on average brings a monster, or one in 16 in nightmare mode.
    if (random_below(option_on(opt::birth_nightmare_mode) ? 16 : 160) == 0) spawn_monster_far(25, false);
}

void sense_neighbours()
{
    // The flag is dropped before the rest and skill tests, so a sense from the last tick does not
    // linger when this tick's roll fails or the player rests.
    if (player.senses_adjacent) {
        player.senses_adjacent = false;
        player.pending_update |= PU_LIGHT;
        player.pending_redraw |= PR_MAP;
    }
    if (player.rest_count) return;
    const int skill = player.skill_perception;
    // The chance is (skill - 15) in 45: skill 30 succeeds 15 times in 45, skill 60 or more on
    // every roll, and 15 or less not at all.
    if (skill <= 15 || random_below(45) >= skill - 15) return;
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            const int y = player.pos_y + dy, x = player.pos_x + dx;
            if (!in_level(y, x)) continue;
            const int m = grid_monster[y][x];
            if (m > 0 && monster_unseen(m)) {
                player.senses_adjacent = true;
                player.pending_update |= PU_LIGHT;
                player.pending_redraw |= PR_MAP;
            }
        }
    }
}

void racial_recharge()
{
    if (player.racial_power_timer <= 0) return;
    player.racial_power_timer--;
    if (player.racial_power_timer == 0 && option_on(opt::display_recharge_msg))
        message_print(MSG_ITEM_RECHARGE, -1, "種族の能力が回復した。");
}

void drain_experience()
{
    // About one tick in ten costs a point. Nothing is taken at zero, so experience cannot go
    // negative here.
    if (!player.drain_exp || random_below(100) >= 10 || player.exp <= 0) return;
    player.exp--;
    // The maximum falls along with the current value, so the loss does not open a gap between the
    // two.
    if (player.exp_max > 0) player.exp_max--;
    player.pending_redraw |= PR_EXP;
    player.pending_window |= PW_PLAYER_0 | PW_EFFECTS;
    settle_experience_level();
}

void disenchant_worn()
{
    if (!player.drain_item) return;
    const int r = random_below(1000);
    // Out of 1000 draws, 50 lead to disenchantment, or just 1 when the resistance roll holds.
    const int below = partial_resist_roll(RES_DISEN) ? 1 : 50;
    if (r >= below) return;
    // A try may report that nothing was disenchanted, so up to ten are made, ending at the first
    // success.
    for (int tries = 0; tries < 10; tries++)
        if (disenchant_equipment()) break;
}

void recall_countdown()
{
    if (!player.recall_timer) return;
    player.recall_timer--;
    // Acts on the tick that brings the timer to zero. toggle_recall starts it at 15 to 34, so that
    // is the delay in ticks.
    if (player.recall_timer) return;
    disturb(false);
    if (player.depth == 0) {
        message_print(MSG_TPLEVEL, 0, "下に引きずり降ろされる感じがする！");
        // A character who has not yet been below has a max_depth under 1 and is taken to level 1.
        player.depth = player.max_depth < 1 ? 1 : player.max_depth;
    } else {
        message_print(MSG_TPLEVEL, 0, "上に引っ張りあげられる感じがする！");
        player.depth = 0;
    }
    player.leave_level = true;
}

} // namespace

// --- Regeneration ---------------------------------------------------------------------
int regeneration_rate()
{
    // Searching and resting together double the rate once, not twice. With 1200 food, the
    // regeneration ability and rest, it is 197 * 2 * 2 = 788; below 100 food it is 0 whatever else
    // holds.
    int rate = player.food >= 1000 ? 197 : player.food >= 500 ? 98 : player.food >= 100 ? 33 : 0;
    if (player.regen) rate *= 2;
    if (player.searching || player.rest_count) rate *= 2;
    return rate;
}

namespace {

// Adds a 16.16 gain to a point count and its fraction, capped at the
// maximum; true when the count changed.
bool add_points(std::int16_t& points, std::uint16_t& fraction, int maximum, std::int32_t gain)
{
    const int old = points;
    // The high 16 bits of the gain are whole points and the low 16 bits go to the fraction, which
    // adds one more point when it passes 0x10000.
    int now = old + (gain >> 16);
    if (now > 32767 || (now < 0 && old > 0)) now = 32767;
    std::uint32_t frac = static_cast<std::uint32_t>(fraction) + static_cast<std::uint32_t>(gain & 0xFFFF);
    if (frac >= 0x10000u) {
        frac &= 0xFFFFu;
        if (now < 32767) now++;
    }
    // Reaching the maximum discards the fraction, so no part of a point is saved up while full. A
    // count above the maximum would be pulled down to it, but world_tick calls in when the count
    // is below.
    if (now >= maximum) {
        now = maximum;
        frac = 0;
    }
    points = static_cast<std::int16_t>(now);
    fraction = static_cast<std::uint16_t>(frac);
    // False when just the fraction moved, which spares the callers a redraw.
    return now != old;
}

} // namespace

void regen_hp(int percent)
{
    // With 100 maximum points and a rate of 197 the gain is 21142, under a third of a point.
    // Starting from an empty fraction, the fourth tick reaches 84568, adds one point and keeps
    // 19032.
    const std::int32_t gain = static_cast<std::int32_t>(player.max_hp) * percent + 1442;
    if (add_points(player.hp, player.hp_frac, player.max_hp, gain)) {
        player.pending_redraw |= PR_HP;
        player.pending_window |= PW_PLAYER_0 | PW_PLAYER_1;
    }
}

void regen_mana(int percent)
{
    std::int32_t gain = static_cast<std::int32_t>(player.max_sp) * percent + 524;
    // The floor matters for small maxima: 10 spell points at rate 197 give 2494, which is raised
    // to 5240, or about one point in 13 ticks.
    if (gain < 5240) gain = 5240;
    if (add_points(player.sp, player.sp_frac, player.max_sp, gain)) {
        player.pending_redraw |= PR_MANA;
        player.pending_window |= PW_PLAYER_0 | PW_PLAYER_1;
    }
}

// --- Sensing -------------------------------------------------------------------------------
const char* feeling_word(int feeling)
{
    static constexpr std::array<const char*, 10> words = {"恐ろしい", "無価値", "呪われている", "壊れている", "並",
                                                          "上質",     "高級品", "特別製",       "呪われていない",
                                                          "破壊不可能"};
    // The words are indexed from FEEL_TERRIBLE, so this range check must match both the enum and
    // the length of the table.
    if (feeling < FEEL_TERRIBLE || feeling > FEEL_INDESTRUCTIBLE) return "";
    return words[feeling - FEEL_TERRIBLE];
}

int sense_feeling(const sense_facts& o, bool heavy)
{
    // For these two classes a positive to_hit or to_ac does not count as a bonus, and heavy
    // sensing of a plain one gives no feeling where another item would be average.
    const bool jewellery = o.tval == 41 || o.tval == 45;
    const bool bonus = !jewellery && (o.to_hit > 0 || o.to_ac > 0);
    if (heavy) {
        // Heavy sensing looks at artifact and ego before the curse, so a cursed artifact is
        // terrible and not merely cursed.
        if (o.artifact) return o.cursed || o.broken ? FEEL_TERRIBLE : FEEL_SPECIAL;
        if (o.ego) return o.cursed || o.broken ? FEEL_WORTHLESS : FEEL_EXCELLENT;
        if (o.cursed) return FEEL_CURSED;
        if (o.broken) return FEEL_BROKEN;
        if (jewellery) return FEEL_NONE;
        return bonus ? FEEL_GOOD : FEEL_AVERAGE;
    }
    // Light sensing tests the curse first, so a cursed artifact reads as cursed. Artifacts, ego
    // items and plain bonuses all read as good, and an ordinary item gives nothing and stays open
    // to later tries.
    if (o.cursed) return FEEL_CURSED;
    if (o.broken) return FEEL_BROKEN;
    return o.artifact || o.ego || bonus ? FEEL_GOOD : FEEL_NONE;
}

bool sensing_chances(std::uint32_t class_flags, int level, sense_chances* out)
{
    int base = 0;
    // The top four bits pick the curve, and exactly one of them must be set; a mixture or none
    // means the class does not sense. For value 1 at level 20 the base is 150000 / 25 = 6000,
    // giving 240 for equipment and 6000 for the pack.
    switch (class_flags >> 28) {
    case 8: base = 10000 / (level * level + 50); break;
    case 1: base = 150000 / (level + 5); break;
    case 2: base = 80000 / (level + 5); break;
    case 4: base = 80000 / (level * level + 50); break;
    default: return false;
    }
    // The floors stop high levels from sensing on every tick. For value 8 at level 30 the base is
    // 10000 / 950 = 10, so equipment gets 3 and not 0, and the pack gets 10.
    out->equipment = base / 25 > 3 ? base / 25 : 3;
    out->pack = base > 5 ? base : 5;
    return true;
}

namespace {

// The view is reset before it is filled, so a field that carried_object leaves alone reads as
// zero, false or a null timeout.
bool view_of(int slot, carried_view* out)
{
    *out = carried_view{};
    return carried_object(slot, out);
}

void name_of(int slot, char* buf, int size)
{
    buf[0] = 0;
    carried_name(slot, buf, size);
}

// Weapons, missiles, diggers and armour: the items a feeling can tell of.
bool feels_by_use(int tval)
{
    return (tval >= 20 && tval <= 23) || tval == 25 || (tval >= 30 && tval <= 32) || (tval >= 34 && tval <= 36) ||
           tval == 38;
}
// Lights, the jewellery classes and instruments: marked sensed without a feeling.
bool marks_only(int tval) { return tval == TV_LIGHT || tval == 40 || tval == 41 || tval == 45 || tval == 50; }

// An earlier feeling blocks a new one, except FEEL_INDESTRUCTIBLE, which give_feeling may replace.
bool may_take_feeling(const carried_view& v)
{
    return !v.sensed && !v.fully_known && (v.feeling == FEEL_NONE || v.feeling == FEEL_INDESTRUCTIBLE) &&
           !v.aware_flavoured;
}

// Gives an item its feeling; true when it took one.
bool give_feeling(int slot, const carried_view& v, bool heavy, bool in_pack)
{
    // An item already marked indestructible is judged by the heavy rules even for a class that
    // senses lightly.
    const bool heavy_rule = heavy || v.feeling == FEEL_INDESTRUCTIBLE;
    const int feeling = sense_feeling(v.facts, heavy_rule);
    if (!feeling) return false;
    mark_sensed(slot, feeling);
    char name[160];
    name_of(slot, name, sizeof(name));
    if (in_pack) {
        message_format(MSG_PSEUDO_ID, 0, "ザックの中の%s(%c)は%sという感じがする...", name, v.label, feeling_word(feeling));
    } else {
        const char* where = slot_long_name(slot);
        message_format(MSG_PSEUDO_ID, 0, "%s%s(%c)は%sという感じがする...", where, name, v.label, feeling_word(feeling));
    }
    // Comes after the message, which still needs the item's name and label.
    squelch_check_slot(slot);
    return true;
}

// The long-wear learning of an item already sensed.
void maybe_learn_by_wear(int slot, const carried_view& v)
{
    // The one in 1000 applies to a pass over the equipment that came up, not to each tick.
    if (v.fully_known || v.aware_flavoured || random_below(1000) != 0) return;
    learn_by_wear(slot);
    player.pending_update |= PU_BONUS;
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

bool sense_equipment(bool heavy)
{
    bool sensed = false;
    for (int slot = INVEN_WIELD; slot <= last_equip_slot(); slot++) {
        carried_view v;
        if (!view_of(slot, &v)) continue;
        if (feels_by_use(v.tval)) {
            if (may_take_feeling(v)) sensed |= give_feeling(slot, v, heavy, false);
            else if (v.sensed) maybe_learn_by_wear(slot, v);
        } else if (marks_only(v.tval)) {
            if (!v.sensed) {
                // Marked with no feeling and without setting sensed, so this neither prints a
                // message nor disturbs the player. A later pass can then learn the item by wear.
                mark_sensed(slot, 0);
            } else {
                maybe_learn_by_wear(slot, v);
            }
        }
    }
    return sensed;
}

bool sense_pack(bool heavy)
{
    bool sensed = false;
    for (int slot = 0; slot < INVEN_PACK; slot++) {
        carried_view v;
        if (!view_of(slot, &v)) continue;
        // The pack pass also takes tval 15, which the worn pass does not, and leaves lights and
        // jewellery alone.
        if (!(v.tval == 15 || feels_by_use(v.tval)) || !may_take_feeling(v)) continue;
        // One eligible item in five is skipped, to wait for another pass.
        if (random_below(5) == 0) continue;
        sensed |= give_feeling(slot, v, heavy, true);
    }
    return sensed;
}

void recharge_message(int slot, char label, bool one_of_many)
{
    if (!option_on(opt::display_recharge_msg)) return;
    char name[160];
    name_of(slot, name, sizeof(name));
    message_format(MSG_ITEM_RECHARGE, -1, one_of_many ? "%s(%c)のうちひとつの魔力が回復した。" : "%s(%c)の魔力が回復した。",
                   name, label);
}

// How many items of a stack are still charging.
int charging_count(int timeout, int per_item, int number)
{
    if (timeout <= 0) return 0;
    if (per_item < 1) per_item = 1; // a stack without a recharge time counts every item
    // Rounds up, since an item partly charged is still charging: a timeout of 21 at 10 per item
    // means 3 items. The result is capped at the stack size.
    const int n = (timeout + per_item - 1) / per_item;
    return n < number ? n : number;
}

} // namespace

void pseudo_sense_items()
{
    if (player.rest_count || player.confused) return;
    if (!character_tables_ready()) return;
    sense_chances chances{};
    const std::uint32_t flags = player_class().flags;
    if (!sensing_chances(flags, player.lev, &chances)) return;
    const bool heavy = (flags & CLASSFLAG_PSEUDO_ID_HEAVY) != 0;
    bool sensed = false;
    // The two draws are independent, so one tick may sense both the equipment and the pack, or
    // neither.
    if (random_below(chances.equipment) == 0) sensed |= sense_equipment(heavy);
    if (random_below(chances.pack) == 0) sensed |= sense_pack(heavy);
    if (!sensed) return;
    if (option_on(opt::disturb_minor)) disturb(false);
    player.pending_notice |= PN_COMBINE | PN_REORDER;
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

void recharge_equipment()
{
    bool recharged = false;
    for (int slot = INVEN_WIELD; slot <= last_equip_slot(); slot++) {
        carried_view v;
        // Lights are left out because their timeout is fuel, which burn_light_fuel spends.
        if (!view_of(slot, &v) || v.tval == TV_LIGHT || !v.timeout || *v.timeout <= 0) continue;
        (*v.timeout)--;
        if (*v.timeout == 0) {
            recharged = true;
            recharge_message(slot, v.label, false);
        }
    }
    if (recharged) player.pending_window |= PW_EQUIP;
}

void recharge_pack()
{
    bool charging = false;
    for (int slot = 0; slot < INVEN_PACK; slot++) {
        carried_view v;
        if (!view_of(slot, &v) || (v.tval != 66 && v.tval != 67) || !v.timeout || *v.timeout <= 0) continue;
        charging = true;
        const int before = charging_count(*v.timeout, v.pval, v.number);
        // The shared timeout drops by one for each item still charging. Three items of 10 at 21 go
        // to 18, which leaves 2 charging and reports one as ready; the next tick takes off 2.
        const int left = *v.timeout - before;
        *v.timeout = static_cast<std::int16_t>(left < 0 ? 0 : left);
        const int after = charging_count(*v.timeout, v.pval, v.number);
        // Items left charging select the wording for one of a stack. Several finishing in the same
        // tick still give a single message.
        if (after < before) recharge_message(slot, v.label, after > 0);
    }
    if (charging) {
        player.pending_notice |= PN_COMBINE;
        player.pending_window |= PW_INVEN;
    }
}

void burn_light_fuel()
{
    carried_view v;
    if (view_of(INVEN_LIGHT, &v) && v.tval == TV_LIGHT && v.timeout && *v.timeout > 0) {
        std::int16_t& fuel = *v.timeout;
        fuel--;
        // The equipment window is refreshed at each full hundred, and on each turn once fuel is
        // below 100.
        if (fuel < 100 || fuel % 100 == 0) player.pending_window |= PW_EQUIP;
        if (player.blind) {
            // Nobody sees a light die: it keeps one turn until sight returns.
            if (fuel == 0) fuel = 1;
        } else if (fuel == 0) {
            disturb(false);
            message_print(MSG_EFFECT, 0, "明かりが消えてしまった！");
            player.pending_update |= PU_BONUS;
        } else if (fuel < 100 && fuel % 10 == 0) {
            // Warnings come at 90, 80 and so on down to 10 turns; zero was taken by the branch
            // above.
            if (option_on(opt::disturb_minor)) disturb(false);
            message_print(MSG_EFFECT, 0, "明かりが微かになってきている。");
        }
    }
    player.pending_update |= PU_TORCH;
}

// --- The tick ----------------------------------------------------------------------------------
void world_tick()
{
    // The longer periods tested below are multiples of ten, so this filter does not make them miss
    // their turn.
    if (game_turn % 10 != 0) return;

    // 1-3. Quests, the town's day and night, the stores.
    if (game_turn % 12000 == 0) quest_timeout();
    if (player.depth == 0) {
        day_and_night();
    } else {
        // Store upkeep and the feeling delay advance while the player is away from the town.
        if (player.feeling_delay) player.feeling_delay--;
        if (game_turn % 10000 == 0) maintain_stores();
    }

    // 4. A new monster now and then.
    new_monsters();

    // 5. Wounds, disease and hunger.
    timed_tick_wounds();
    timed_tick_disease();
    timed_tick_food();
    // Wounds, disease or hunger may have killed the player, and the rest of the tick must not heal
    // or move a dead character.
    if (player.dead) return;

    // 6-8. Regeneration; nothing while starving.
    int rate = regeneration_rate();
    if (rate > 0 && player.sp < player.max_sp && !player.stun) regen_mana(rate);
    // Placed after the spell points on purpose: poison, cuts and paralysis stop hit points alone
    // and disease halves them, while stunning holds back spell points alone.
    if (player.poisoned || player.cut || player.paralyzed) rate = 0;
    if (player.diseased) rate /= 2;
    if (rate > 0 && player.hp < player.max_hp) regen_hp(rate);

    // 9-10. Unseen neighbours, the racial power.
    sense_neighbours();
    racial_recharge();

    // 11. Timers, taint, confusion, temporary resistances and recovery.
    timed_tick_countdown();
    timed_tick_taint();
    timed_tick_confusion();
    timed_tick_resists();
    timed_tick_recovery();

    // 12-14. Light fuel and the draining abilities.
    burn_light_fuel();
    drain_experience();
    disenchant_worn();

    // 15-17. Recharging and sensing by feel.
    recharge_equipment();
    recharge_pack();
    pseudo_sense_items();

    // 18-19. Random teleportation and recall.
    if (player.teleport && random_below(100) < 1) teleport_self(40);
    // Kept last because it changes player.depth while the old level is still in place; no later
    // step of this tick reads the new depth.
    recall_countdown();
}
