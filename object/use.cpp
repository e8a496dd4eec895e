// The item-use commands: eat, quaff, read, use a staff, aim a wand, zap a
// rod, invoke a talisman, activate, and the command for any usable item;
// charges, recharge times, the device check and learning a kind by use.
#include "object/use.h"

#include <array>

#include "core/random.h"
#include "monster/death.h"
#include "object/alchemy.h"
#include "object/describe.h"
#include "object/effect.h"
#include "object/inven.h"
#include "object/squelch.h"
#include "player/player.h"
#include "player/timed.h"
#include "ui/command.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/game.h"

namespace {

// --- The chosen item -----------------------------------------------------------

// Where the chosen item lies and what it was, so that it can be found again
// after an effect that changed the pack.
struct chosen {
    // The sign tells the two cases apart, which works because slot 0 of the object list is unused.
    // find_again may rewrite a pack slot, so read this afresh after calling it.
    int choice;          // pack or equipment slot, or -o_idx on the floor
    // A copy taken before the use. Its kind is what find_again looks for, and learning works from
    // it because the live record may be gone by then.
    object_record before;
};

bool on_floor(const chosen& c) { return c.choice < 0; }

// The item again: its pack slot may have moved when an effect removed or
// added an item before it (the nearest slot of the same kind is taken).
// nullptr when it is gone.
object_record* find_again(chosen& c)
{
    // An object on the floor is looked up by its list index alone; a freed record has kind 0 and
    // so fails the comparison.
    if (on_floor(c)) {
        object_record& o = object_at(-c.choice);
        return o.kind == c.before.kind ? &o : nullptr;
    }
    auto same = [&](int slot) { return inventory[static_cast<std::size_t>(slot)].kind == c.before.kind; };
    if (same(c.choice)) return &inventory[static_cast<std::size_t>(c.choice)];
    // Worn items are not searched for elsewhere: if the slot now holds another kind, the item
    // counts as gone.
    if (c.choice >= INVEN_WIELD) return nullptr;
    // Searches outwards, the lower slot first: from slot 5 the order is 4, 6, 3, 7. Slots outside
    // the pack are skipped, and the step limit lets the search reach either end.
    for (int step = 1; step < INVEN_PACK; step++)
        for (int slot : {c.choice - step, c.choice + step})
            if (slot >= 0 && slot < INVEN_PACK && same(slot)) {
                // Storing the new slot lets the caller go on using c.choice after this call.
                c.choice = slot;
                return &inventory[static_cast<std::size_t>(slot)];
            }
    return nullptr;
}

// One of the item is used up, and what is left is described.
void use_up_one(chosen& c)
{
    // Called as much for its correction of c.choice as for the test; the calls below take the slot
    // from there.
    if (!find_again(c)) return;
    if (on_floor(c)) {
        // The record must outlast the report, so the empty stack is removed last.
        floor_change_number(-c.choice, -1);
        floor_report_left(-c.choice);
        floor_remove_empty(-c.choice);
    } else {
        pack_change_number(c.choice, -1);
        pack_report_left(c.choice);
        pack_remove_empty(c.choice);
    }
}

void report_charges(int choice)
{
    if (choice < 0) floor_report_charges(-choice);
    else pack_report_charges(choice);
}

// The kind's effect, or the artifact's activation.
int effect_of(const object_record& o)
{
    // An artifact without an activation of its own falls through to the effect of its kind.
    if (o.a_idx && o.a_idx < artifact_head.record_count && artifact_info[o.a_idx].activation)
        return artifact_info[o.a_idx].activation;
    return kind_of(o).activation;
}

// After every use that was carried out: the kind is tried, and learnt
// (with a little experience) when the player saw what it did.
void learn_by_use(const object_record& o, bool noticed)
{
    player.pending_notice |= PN_COMBINE | PN_REORDER;
    mark_kind_tried(o);
    if (noticed && !object_is_aware(o)) {
        // The level is kept at 1 or more because it is the divisor below.
        const int lev = player.lev > 0 ? player.lev : 1;
        // Adding half the divisor rounds to nearest: a kind of level 10 gives a level 4 player (10
        // + 2) / 4 = 3 points, while a kind of level 1 gives a level 30 player 16 / 30 = 0. The
        // awareness test above means that a kind pays only until it is learnt.
        add_experience((kind_of(o).level + lev / 2) / lev);
        learn_kind(o);
        // Must follow learn_kind, since a kind's squelch mark takes effect only once the kind is
        // aware.
        squelch_check_kind(o.kind);
        player.pending_notice |= PN_SQUELCH;
    }
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

void fail_message(const char* text)
{
    if (option_on(opt::flush_failure)) flush_input();
    message_print(MSG_FAIL, 0, text);
}

// A device that has run dry is marked so, and the lists show it.
void mark_empty(object_record& o, const char* text)
{
    fail_message(text);
    o.ident |= IDENT_EMPTY;
    player.pending_notice |= PN_COMBINE | PN_REORDER;
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

// A used staff or wand of a pack stack becomes an item of its own with one
// charge less; the rest keep their charges.
void spend_charge(chosen& c, const char* regrouped)
{
    // The effect has already run and may have moved or destroyed the item, so no reference from
    // before it may be used here.
    object_record* o = find_again(c);
    if (!o) return;
    o->pval--;
    // The charge is taken before the copy and given back to the stack after it. With 3 wands of 5
    // charges, the copy becomes one wand with 4 and the remaining 2 keep 5. Floor stacks do not
    // reach this point, as use_staff and aim_wand refuse them.
    if (!on_floor(c) && o->number > 1) {
        object_record single = *o;
        single.number = 1;
        o->pval++;
        pack_change_number(c.choice, -1);
        const int slot = pack_add(single);
        // With no room in the pack the separated item lands near the player, and its charges are
        // then not reported.
        if (slot < 0) drop_object_near(single, 0, player.pos_y, player.pos_x);
        msg_print(regrouped);
        if (slot >= 0) report_charges(slot);
        return;
    }
    report_charges(c.choice);
}

// Whether one rod or talisman of a stack is not charging.
bool has_charged_one(const object_record& o) { return (o.number - 1) * o.pval >= o.timeout; }

// --- Filters ---------------------------------------------------------------------
bool is_food(const object_record& o) { return o.tval == TV_FOOD; }
bool is_potion(const object_record& o) { return o.tval == TV_POTION; }
bool is_scroll(const object_record& o) { return o.tval == TV_SCROLL; }
bool is_staff(const object_record& o) { return o.tval == TV_STAFF; }
bool is_wand(const object_record& o) { return o.tval == TV_WAND; }
// The timeout is one total for the whole stack, and each use adds pval. Three rods with pval 10
// and timeout 20 pass, as 2 * 10 >= 20; at 30 all three are charging. A single rod passes only at
// timeout 0.
bool is_ready_rod(const object_record& o) { return o.tval == TV_ROD && has_charged_one(o); }
bool is_ready_talisman(const object_record& o) { return o.tval == TV_TALISMAN && has_charged_one(o); }

bool is_activatable(const object_record& o)
{
    if (!object_is_known(o)) return false;
    if (o.tval == TV_DRAG_ARMOR) return true;
    return o.a_idx && o.a_idx < artifact_head.record_count && artifact_info[o.a_idx].activation;
}

// Whether the record is one of the worn slots (the prompt's filter sees
// only the object).
bool is_worn(const object_record& o)
{
    // Compares addresses, so only a live inventory record can pass; a copy such as chosen::before
    // never counts as worn.
    return &o >= &inventory[INVEN_WIELD] && &o < inventory.data() + INVEN_TOTAL;
}

bool is_usable(const object_record& o)
{
    // A worn item qualifies by its activation alone, whatever its class, matching
    // use_item_command, which activates anything chosen from a worn slot.
    if (is_worn(o)) return is_activatable(o);
    switch (o.tval) {
    case TV_STAFF: case TV_WAND: case TV_SCROLL: case TV_POTION: case TV_FOOD:
        return true;
    case TV_ROD: case TV_TALISMAN:
        return has_charged_one(o);
    default:
        return false;
    }
}

bool choose(chosen* out, bool (*filter)(const object_record&), const char* prompt, const char* none, int mode)
{
    int choice = 0;
    if (!choose_item(&choice, prompt, none, mode, filter)) return false;
    out->choice = choice;
    // The copy has to be made here, before any use can alter or remove the item.
    out->before = *chosen_object(choice);
    return true;
}

// --- Reading needs sight ---------------------------------------------------------
bool can_read()
{
    const char* why = nullptr;
    // Only the first reason that applies is shown. A refusal costs no turn, because read_scroll,
    // which sets the action cost, is not reached.
    if (player.blind) why = "目が見えない。";
    else if (!(grid_flags[player.pos_y][player.pos_x] & grid_seen)) why = "明かりがないので、暗くて読めない。";
    else if (player.confused) why = "混乱していて読めない。";
    if (why) message_print(MSG_FAIL, 0, why);
    return !why;
}

// --- The uses ----------------------------------------------------------------------

// Food of the subclasses that have no effect of their own.
bool plain_food(int sval)
{
    // The result serves as "noticed" in eat: a subclass listed here teaches its kind, while an
    // unlisted one is only marked as tried.
    switch (sval) {
    case 30: case 32: message_print(MSG_EFFECT, 0, "これはおいしい。"); break;
    case 31: message_print(MSG_EFFECT, 0, "歯ごたえがあっておいしい。"); break;
    case 33: message_print(MSG_EFFECT, 0, "これはなんとも形容しがたい味だ。"); break;
    case 34:
        message_print(MSG_EFFECT, 0, "これはひじょうに美味だ。");
        set_poisoned(0);
        heal_player(roll_dice(4, 8));
        break;
    case 35:
        message_print(MSG_EFFECT, 0, "これはひじょうに美味だ。");
        set_poisoned(0);
        set_diseased(player.diseased / 2);
        set_afraid(0);
        heal_player(roll_dice(2, 4));
        break;
    case 36:
        message_print(MSG_EFFECT, 0, "口に入れた瞬間に食べたことを後悔した。");
        set_poisoned(100);
        set_diseased(100);
        set_blind(100);
        break;
    default:
        return false;
    }
    return true;
}

void eat(chosen& c)
{
    player.action_cost = 100;
    play_type_sound(MSG_EAT);
    const object_record o = c.before;
    bool noticed = false;
    if (const int effect = effect_of(o)) {
        effect_request r{};
        r.effect = static_cast<std::uint16_t>(effect);
        // When the effect reports false the food is neither learnt nor eaten, and its nourishment
        // is not added.
        if (!run_effect(r)) return;
        noticed = r.noticed;
    } else {
        noticed = plain_food(o.sval);
    }
    learn_by_use(o, noticed);
    set_food(player.food + o.pval);
    use_up_one(c);
}

// The risk potion: a great reward, unless its drinker knows it and has
// tried their luck too often.
void risk_potion(const object_record& o)
{
    // A drinker who does not know the potion skips the roll and always gets the reward. One who
    // knows it loses on 0-49 of 100, an even chance.
    if (object_is_aware(o) && random_below(100) < 50) {
        message_print(MSG_EFFECT, 0, "同じリスクを何度も冒しすぎた。");
        take_damage(5000, "リスクの薬");
        // Control goes back to quaff, which still learns the kind and uses up the potion.
        return;
    }
    message_print(MSG_EFFECT, 0, "大きなリスクには大きな報酬が与えられる！");
    restore_experience();
    set_poisoned(0);
    set_blind(0);
    set_confused(0);
    set_diseased(0);
    set_image(0);
    set_stun(0);
    set_cut(0);
    for (int s = 0; s < PY_STAT_COUNT; s++) restore_stat(s);
    heal_player(5000);
    light_whole_level();
}

void quaff(chosen& c)
{
    player.action_cost = 100;
    play_type_sound(MSG_QUAFF);
    // The drink's nourishment comes before the effect, so it is kept even when the effect then
    // reports false and the potion stays.
    set_food(player.food + 75);
    const object_record o = c.before;
    // Stays true for the plain drinks and the risk potion, so drinking one of those teaches its
    // kind at once.
    bool noticed = true;
    switch (o.sval) {
    case 0: msg_print("口の中がさっぱりした。"); msg_print("のどの渇きが少しおさまった。"); break;
    case 1: msg_print("甘くてサッパリとしていて、とてもおいしい。"); msg_print("のどの渇きが少しおさまった。"); break;
    case 2: msg_print("なんとも不気味な味だ。"); msg_print("のどの渇きが少しおさまった。"); break;
    case 22: risk_potion(o); break;
    default: {
        effect_request r{};
        r.effect = static_cast<std::uint16_t>(effect_of(o));
        r.power = o.sval == 61 || o.sval == 62 ? 40 : 15;
        if (!run_effect(r)) return;
        noticed = r.noticed;
        break;
    }
    }
    learn_by_use(o, noticed);
    learn_recipe_by_drinking(o);
    use_up_one(c);
}

void read_scroll(chosen& c)
{
    player.action_cost = 100;
    const object_record o = c.before;
    effect_request r{};
    r.effect = static_cast<std::uint16_t>(effect_of(o));
    r.level = 20;
    r.power = 30;
    if (!run_effect(r)) return;
    learn_by_use(o, r.noticed);
    use_up_one(c);
}

void use_staff(chosen& c)
{
    player.action_cost = 100;
    object_record& o = *chosen_object(c.choice);
    // A floor stack is refused because spend_charge can split off a used staff only from a pack
    // stack. The turn is already spent here.
    if (on_floor(c) && o.number > 1) {
        message_print(MSG_FAIL, 0, "まずは杖を拾わなければ。");
        return;
    }
    // The skill roll comes before the charge check, so a failed attempt does not reveal that the
    // staff is empty.
    if (!device_roll(DEVICE_STAFF, kind_of(o).level, true)) {
        fail_message("杖をうまく使えなかった。");
        return;
    }
    if (o.pval <= 0) {
        mark_empty(o, "この杖にはもう魔力が残っていない。");
        return;
    }
    play_type_sound(MSG_ZAP);
    effect_request r{};
    r.effect = static_cast<std::uint16_t>(effect_of(o));
    r.level = 20;
    r.power = 20;
    r.strength = 15 + random_below(10);
    if (!run_effect(r)) return;
    // Learning takes the copy, not o: after run_effect that reference may point at a different
    // item.
    learn_by_use(c.before, r.noticed);
    spend_charge(c, "杖をまとめなおした。");
}

void aim_wand(chosen& c)
{
    object_record& o = *chosen_object(c.choice);
    if (on_floor(c) && o.number > 1) {
        // Set separately here because the usual cost is charged only after a direction is chosen,
        // which lets the player cancel the aim without losing a turn.
        player.action_cost = 100;
        message_print(MSG_FAIL, 0, "まずは魔法棒を拾わなければ。");
        return;
    }
    int dir = 0;
    if (!ask_aim_direction(&dir)) return;
    player.action_cost = 100;
    const int power = device_roll(DEVICE_WAND, kind_of(o).level, false);
    if (!power) {
        fail_message("魔法棒をうまく使えなかった。");
        return;
    }
    if (o.pval <= 0) {
        mark_empty(o, "この魔法棒にはもう魔力が残っていない。");
        return;
    }
    play_type_sound(MSG_ZAP);
    int effect = effect_of(o);
    // Only the effect is borrowed, from subclasses 0-25, with 0 when no such kind is found. The
    // learning and the charge below still concern the wand in hand.
    if (o.sval == 26) {
        // The wand of wonder acts as a wand of a random lesser kind.
        const int k = find_kind(TV_WAND, random_below(26));
        effect = k > 0 ? kind_info[k].activation : 0;
    }
    const int lev = device_level(power);
    effect_request r{};
    r.effect = static_cast<std::uint16_t>(effect);
    r.direction = dir;
    r.beam_chance = 20;
    r.level = lev;
    r.power = lev;
    // Strength grows at half the rate of the level, from a floor of 10: level 24 gives 22.
    r.strength = lev / 2 + 10;
    if (!run_effect(r)) return;
    learn_by_use(c.before, r.noticed);
    spend_charge(c, "魔法棒をまとめなおした。");
}

void zap_rod(chosen& c)
{
    player.action_cost = 100;
    object_record& o = *chosen_object(c.choice);
    if (!device_roll(DEVICE_ROD, kind_of(o).level, true)) {
        fail_message("うまくロッドを使えなかった。");
        return;
    }
    // One recharge is added to the stack's total before the effect runs; it is taken back below if
    // the effect reports false.
    o.timeout = static_cast<std::int16_t>(o.timeout + o.pval);
    play_type_sound(MSG_ZAP);
    effect_request r{};
    r.effect = static_cast<std::uint16_t>(effect_of(o));
    r.level = 10;
    r.power = 10;
    r.strength = 10;
    if (run_effect(r)) {
        learn_by_use(c.before, r.noticed);
    } else if (object_record* again = find_again(c)) {
        // The item is looked up again for the refund, since it may have changed slots. If it is
        // gone there is nothing to give back.
        again->timeout = static_cast<std::int16_t>(again->timeout - again->pval);
    }
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

void invoke(chosen& c)
{
    int dir = 0;
    // The direction comes first, so that cancelling it costs neither a turn nor the recharge.
    if (!ask_aim_direction(&dir)) return;
    player.action_cost = 100;
    object_record& o = *chosen_object(c.choice);
    const int power = device_roll(DEVICE_TALISMAN, kind_of(o).level, false);
    if (!power) {
        fail_message("うまくタリスマンを使えなかった。");
        return;
    }
    // The recharge is spent even when the effect is then called off.
    o.timeout = static_cast<std::int16_t>(o.timeout + o.pval);
    play_type_sound(MSG_ZAP);
    const int lev = device_level(power);
    effect_request r{};
    r.effect = static_cast<std::uint16_t>(effect_of(o));
    r.direction = dir;
    r.beam_chance = 10;
    r.level = lev;
    r.power = lev;
    r.strength = lev;
    if (run_effect(r)) learn_by_use(c.before, r.noticed);
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

// Recharge base of dragon scale mail by subclass.
int scale_mail_recharge(int sval)
{
    if (sval >= 1 && sval <= 4) return 131;
    if (sval == 5) return 137;
    if (sval == 6 || sval == 7) return 125;
    if (sval >= 8 && sval <= 11) return 162;
    if (sval == 12 || sval == 13) return 187;
    return 200;
}

void activate(chosen& c)
{
    player.action_cost = 100;
    object_record& o = *chosen_object(c.choice);
    const bool artifact = o.a_idx && o.a_idx < artifact_head.record_count;
    // The difficulty is that of the artifact when there is one, even if the effect then comes from
    // the kind.
    const int level = artifact ? artifact_info[o.a_idx].level : kind_of(o).level;
    if (!device_roll(DEVICE_ACTIVATE, level, true)) {
        fail_message("うまく始動させることができなかった。");
        return;
    }
    // Tested after the roll, so trying an item that is still charging costs the turn and can also
    // fail outright.
    if (o.timeout) {
        message_print(MSG_FAIL, 0, "それは微かに音を立て、輝き、消えた...");
        return;
    }
    message_print(MSG_ZAP, 0, "始動させた...");
    effect_request r{};
    r.level = r.power = r.strength = player.lev;
    if (artifact && artifact_info[o.a_idx].activation) {
        artifact_entry& a = artifact_info[o.a_idx];
        char name[160];
        describe_object(name, sizeof name, o, false, DESC_PLAIN);
        message_format(MSG_EFFECT, -1, "%sは輝いた...", name);
        r.effect = static_cast<std::uint16_t>(a.activation);
        // Leaving here sets no timeout, so the item can be activated again at once.
        if (!run_effect(r)) return;
        // This bit goes on the artifact's own entry rather than the object, and only when the
        // effect was noticed.
        if (r.noticed) a.art_state |= ART_ACTIVATION;
        object_record* again = find_again(c);
        // With a time of 50 and dice of 20 the timeout falls in 51-70; without dice it is exactly
        // the time.
        if (again)
            again->timeout = static_cast<std::int16_t>(
                a.recharge_dice ? a.recharge_time + 1 + random_below(a.recharge_dice) : a.recharge_time);
    } else if (o.tval == TV_DRAG_ARMOR) {
        r.effect = static_cast<std::uint16_t>(kind_of(o).activation);
        if (!run_effect(r)) return;
        const int d = scale_mail_recharge(o.sval);
        // The wait is between d and 2d - 1 turns of the timeout: a base of 131 gives 131-261.
        if (object_record* again = find_again(c)) again->timeout = static_cast<std::int16_t>(d + random_below(d));
    } else {
        msg_print("おっと、このアイテムは始動できない。");
    }
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

// The item prompt of each use, and the use itself.
struct use_kind {
    bool (*filter)(const object_record&);
    const char* prompt;
    const char* none;
    int mode;
    void (*use)(chosen&);
};
// These values index use_kinds, so the rows there must keep this order; a mismatch would pair a
// command with another item's prompt and use.
enum use_index : int { USE_EAT, USE_QUAFF, USE_READ, USE_STAFF, USE_AIM, USE_ZAP, USE_INVOKE, USE_ACTIVATE, USE_COUNT };
constexpr int carried = USE_INVEN | USE_FLOOR;
constexpr std::array<use_kind, USE_COUNT> use_kinds = {{
    {is_food, "どれを食べますか? ", "食べ物がない。", carried, eat},
    {is_potion, "どの薬を飲みますか? ", "飲める薬がない。", carried, quaff},
    {is_scroll, "どの巻物を読みますか? ", "読める巻物がない。", carried, read_scroll},
    {is_staff, "どの杖を使いますか? ", "使える杖がない。", carried, use_staff},
    {is_wand, "どの魔法棒で狙いますか? ", "使える魔法棒がない。", carried, aim_wand},
    {is_ready_rod, "どのロッドを振りますか? ", "使えるロッドがない。", carried, zap_rod},
    {is_ready_talisman, "どのタリスマンの力を呼び出しますか? ", "使えるタリスマンがない。", carried, invoke},
    {is_activatable, "どのアイテムを始動させますか? ", "始動できるアイテムを装備していない。", USE_EQUIP, activate},
}};

void prompt_and_use(use_index which)
{
    const use_kind& k = use_kinds[which];
    chosen c{};
    // A cancelled prompt or a lack of suitable items ends the command before any action cost is
    // set.
    if (!choose(&c, k.filter, k.prompt, k.none, k.mode)) return;
    k.use(c);
}

} // namespace

// Scales the player's level by the roll's percentage, never below 1 for a roll of 0 or more: level
// 30 with power 80 gives 29 * 80 / 100 + 1 = 24, and power 100 gives the full 30.
int device_level(int power) { return (player.lev - 1) * power / 100 + 1; }

void eat_command() { prompt_and_use(USE_EAT); }
void quaff_command() { prompt_and_use(USE_QUAFF); }

void read_scroll_command()
{
    if (!can_read()) return;
    prompt_and_use(USE_READ);
}

void use_staff_command() { prompt_and_use(USE_STAFF); }
void aim_wand_command() { prompt_and_use(USE_AIM); }
void zap_rod_command() { prompt_and_use(USE_ZAP); }
void invoke_command() { prompt_and_use(USE_INVOKE); }
void activate_command() { prompt_and_use(USE_ACTIVATE); }

void use_item_command()
{
    chosen c{};
    if (!choose(&c, is_usable, "どのアイテムを使用しますか? ", "使用できるアイテムを持っていない。",
                USE_INVEN | USE_EQUIP | USE_FLOOR))
        return;
    // Tested before the class, since a worn item is always activated.
    if (c.choice >= INVEN_WIELD) {
        activate(c);
        return;
    }
    switch (c.before.tval) {
    case TV_FOOD: eat(c); break;
    case TV_POTION: quaff(c); break;
    case TV_SCROLL:
        // Sight is checked only after the choice here, because the same prompt also offers items
        // that need no reading.
        if (can_read()) read_scroll(c);
        break;
    case TV_STAFF: use_staff(c); break;
    case TV_WAND: aim_wand(c); break;
    case TV_ROD: zap_rod(c); break;
    case TV_TALISMAN: invoke(c); break;
    default: break;
    }
}

namespace {

// "u" uses a staff, or any item with the use_command option.
void use_key_command()
{
    // The option is read at each key press, so changing it needs no new registration.
    if (option_on(opt::use_command)) use_item_command();
    else use_staff_command();
}

struct use_command_key {
    char key;
    command_fn run;
};
constexpr use_command_key use_command_keys[] = {
    {'E', eat_command},      {'q', quaff_command},  {'r', read_scroll_command}, {'u', use_key_command},
    {'a', aim_wand_command}, {'z', zap_rod_command}, {'y', invoke_command},      {'A', activate_command},
};

} // namespace

void register_use_commands()
{
    for (const use_command_key& k : use_command_keys) set_command(k.key, k.run);
}
