// The inventory commands (wield, take off, drop, destroy, inscribe,
// uninscribe, refuel, the pack and equipment lists), picking up the pile
// underfoot, and entering them into the command table.
#include <algorithm>
#include <cstring>

#include "core/term.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "object/describe.h"
#include "object/floor.h"
#include "object/inven.h"
#include "object/squelch.h"
#include "player/birth.h"
#include "player/bonus.h"
#include "player/display.h"
#include "player/move.h"
#include "player/tables.h"
#include "player/update.h"
#include "ui/command.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"


namespace {

// Runs the player's item commands and the picking up of what lies underfoot. Most commands follow
// one path: choose_item gives a choice, choice_object turns it into an object, the refusals come
// first, and only then are action_cost set and the stack changed. Stacks are mostly counted down
// through reduce_choice, which handles pack and floor alike. Changes are followed by pending flags
// that leave recalculation and redrawing for later. The keys reach these functions through one
// table, which register_object_commands and remove_object_commands both walk.
bool wearable(const object_record& o)
{
    // An instrument can be worn only when the music slot is the last worn slot of this character.
    if (o.tval == TV_INSTRUMENT) return last_worn_slot() == INVEN_MUSIC;
    // Rings pass without a look at the slots; do_cmd_wield asks slot_for_object itself and gives
    // up without one.
    return o.tval == TV_RING || slot_for_object(o) >= 0;
}

// The object at a choice and whether it lies on the floor.
object_record& choice_object(int choice) { return *chosen_object(choice); }

// Counts down a choice by amount, describing what is left when asked.
void reduce_choice(int choice, int amount, bool report = true)
{
    // Count, report, then remove: the report has to come while the entry is still in place, even
    // if its count is now 0.
    if (choice >= 0) {
        pack_change_number(choice, -amount);
        if (report) pack_report_left(choice);
        pack_remove_empty(choice);
    } else {
        floor_change_number(-choice, -amount);
        if (report) floor_report_left(-choice);
        floor_remove_empty(-choice);
    }
}

bool is_flask_or_fuelled_lantern(const object_record& o)
{
    if (o.tval == TV_FLASK) return true;
    // Only a lantern with oil left qualifies, since an empty one has nothing to pour.
    return o.tval == TV_LIGHT && o.sval != 0 && o.timeout > 0;
}
bool is_torch(const object_record& o) { return o.tval == TV_LIGHT && o.sval == 0; }

void refuel_lantern()
{
    int choice = 0;
    if (!choose_item(&choice, "どこから油を注ぎますか? ", "油がない。", USE_INVEN | USE_FLOOR, is_flask_or_fuelled_lantern)) return;
    object_record& src = choice_object(choice);
    object_record& lamp = inventory[INVEN_LIGHT];
    player.action_cost = 50;
    // A flask holds its oil in pval, a lantern in timeout.
    const int add = src.tval == TV_FLASK ? src.pval : src.timeout;
    // The sum is limited to 32767 so that it fits the 16-bit field; the real cap follows below. A
    // lamp at 14000 given 7500 reaches 21500 and is cut to 15000, and the rest of the oil is lost.
    lamp.timeout = static_cast<std::int16_t>(std::min(32767, lamp.timeout + add));
    message_print(MSG_FUEL, 0, "ランプに油を注いだ。");
    if (lamp.timeout > 14999) {
        lamp.timeout = 15000;
        msg_print("ランプの油は一杯だ。");
    }
    if (src.tval == TV_FLASK) {
        reduce_choice(choice, 1);
    } else if (src.number == 1) {
        // A single lantern is emptied where it lies and kept, unlike a flask, which is used up.
        src.timeout = 0;
    } else {
        // Only one lantern of the stack gave its oil: that one is split off
        // and emptied, and the rest keep theirs. One from the floor stays on
        // the floor.
        object_record empty = src;
        // The copy is made before the stack is counted down, so it still carries all the other
        // fields of the source.
        empty.number = 1;
        empty.timeout = 0;
        if (choice < 0) {
            floor_change_number(-choice, -1);
            drop_object_near(empty, 0, player.pos_y, player.pos_x);
        } else {
            pack_change_number(choice, -1);
            // If the pack cannot take the emptied lantern as a separate entry, it goes to the
            // floor at the player's feet.
            if (pack_add(empty) < 0) drop_object_near(empty, 0, player.pos_y, player.pos_x);
            msg_print("ランタンをまとめなおした。");
        }
    }
    player.pending_update |= PU_TORCH | PU_BONUS;
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

void refuel_torch()
{
    int choice = 0;
    if (!choose_item(&choice, "どの松明で明かりを強めますか? ", "他に松明がない。", USE_INVEN | USE_FLOOR, is_torch)) return;
    object_record& src = choice_object(choice);
    object_record& torch = inventory[INVEN_LIGHT];
    player.action_cost = 50;
    // Joining adds a bonus of 5: 2000 and 1500 give 3505, while 4000 and 2000 give 6005 and are
    // cut to 5000. The source is read here, before reduce_choice takes one torch off the stack.
    torch.timeout = static_cast<std::int16_t>(std::min(32767, torch.timeout + src.timeout + 5));
    msg_print("松明を結合した。");
    if (torch.timeout >= 5000) {
        torch.timeout = 5000;
        message_print(MSG_FUEL, 0, "松明の寿命は十分だ。");
    } else {
        message_print(MSG_FUEL, 0, "松明はいっそう明るく輝いた。");
    }
    reduce_choice(choice, 1);
    player.pending_update |= PU_TORCH | PU_BONUS;
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

void pick_up_one(int o_idx)
{
    object_record& o = object_at(o_idx);
    char name[160];
    describe_object(name, sizeof name, o, true, DESC_PLAIN);
    const int slot = pack_add(o);
    // Without a free place the object stays on the floor and nothing is printed.
    if (slot < 0) return;
    message_format(MSG_PICKUP, 0, "%sを拾った。", name);
    char held[160];
    describe_object(held, sizeof held, inventory[static_cast<std::size_t>(slot)], true, DESC_FULL);
    message_format(MSG_PICKUP, 0, "%s(%c)を持っている。", held, slot_label(slot));
    // Done last, because o refers to the floor object. Afterwards o_idx is no longer valid, so a
    // caller walking the pile has to read the next index first.
    remove_object(o_idx);
}

// The pickup question on row 0: 'y' to take the object, 'k' to destroy it
// (control-D with the roguelike keys), 'n' for anything else.
int ask_pickup(const char* question)
{
    // Pending messages are shown first, as the question takes over row 0.
    acknowledge_messages();
    print_at(question, 0, 0);
    const bool roguelike = option_on(opt::rogue_like_commands);
    int answer = 'n';
    // Keys that are no valid answer beep and ask again, but with quick_messages on they count as
    // no.
    while (true) {
        const int k = read_key();
        if (k == 'Y' || k == 'y') answer = 'y';
        else if (roguelike ? k == 4 : (k == 'K' || k == 'k')) answer = 'k';
        else if (k != ESCAPE && k != 'N' && k != 'n' && !option_on(opt::quick_messages)) {
            alert_bell("無効なキーです！");
            continue;
        }
        break;
    }
    term_erase(0, 0, 255);
    return answer;
}

// Destroys a floor object from the pickup question; artifacts resist.
void destroy_floor_object(int o_idx)
{
    const object_record& o = object_at(o_idx);
    char name[160];
    describe_object(name, sizeof name, o, true, DESC_FULL);
    if (o.a_idx) {
        message_format(MSG_FAIL, 0, "%sを破壊できない。", name);
        return;
    }
    message_format(MSG_SUCCEED, 0, "%sを壊した。", name);
    remove_object(o_idx);
}

bool inscription_has(const object_record& o, const char* text)
{
    const char* note = o.note ? intern_text(o.note) : nullptr;
    return note && std::strstr(note, text);
}

bool fits_pack(const object_record& o) { return pack_has_room(o); }

// Whether carrying this object as well makes the character slower.
bool makes_slower(const object_record& o)
{
    // Half the limit is free, and each further tenth costs one step. With a limit of 1000,
    // carrying 700 gives 2; adding 50 still gives 2, adding 100 gives 3 and counts as slower. The
    // max of 1 avoids a division by zero for a limit below 10.
    const int str = stat_index_of(player.stat_effective[A_STR]);
    const int limit = strength_weight_table[static_cast<std::size_t>(str)] * 100;
    auto slowness = [limit](int carried) { return carried > limit / 2 ? (carried - limit / 2) / std::max(1, limit / 10) : 0; };
    return slowness(player.total_weight + object_weight(o) * o.number) > slowness(player.total_weight);
}

} // namespace

const char* equipped_inscription(int i)
{
    const int slot = INVEN_WIELD + i;
    // i counts from the first worn slot. nullptr marks the end of the slots, while an empty slot
    // or an item without an inscription gives "", so a caller can tell the two apart.
    if (slot >= INVEN_TOTAL) return nullptr;
    const object_record& o = inventory[static_cast<std::size_t>(slot)];
    const char* note = o.kind && o.note ? intern_text(o.note) : nullptr;
    return note ? note : "";
}

namespace {

void list_command(bool equipment)
{
    // Set just for the drawing, so the list shows items of every kind, and cleared before the key
    // is read.
    item_show_all = true;
    push_screen();
    if (equipment) overlay_equipment_list();
    else overlay_pack_list();
    item_show_all = false;
    int key = 0;
    const bool got = ask_key(equipment ? "(装備) コマンド: " : "(持ち物) コマンド: ", &key);
    pop_screen();
    if (got && key != ESCAPE) {
        // The key pressed at the list becomes the next command, and item_menu_shown makes that
        // command's item prompt open with its list showing.
        player.new_command = static_cast<std::int16_t>(key);
        player.item_menu_shown = true;
    }
}

} // namespace

void pick_up_pile(bool pickup)
{
    if (!in_level(player.pos_y, player.pos_x)) return;
    int seen_only = 0, choosable = 0, last_seen = 0;
    for (int i = grid_object[player.pos_y][player.pos_x]; i;) {
        // Read before anything else, since picking up or removing object i would take the link
        // with it.
        const int next = object_at(i).next_o_idx;
        object_record& o = object_at(i);
        char name[160];
        describe_object(name, sizeof name, o, true, option_on(opt::display_insc_msg) ? DESC_FULL : DESC_EXTRA);
        // Gold goes straight to the purse, even when pickup is false.
        if (o.tval == TV_GOLD) {
            message_format(MSG_PICKUP, 0, " $%ld の価値がある%sを見つけた。", static_cast<long>(o.pval), name);
            player.gold += o.pval;
            player.pending_redraw |= PR_GOLD;
            player.pending_window |= PW_PLAYER_0;
            remove_object(i);
            i = next;
            continue;
        }
        if (object_is_aware(o)) kind_info[o.kind].seen = 1;
        // Has to run before the test below, which looks at whether the object is marked.
        squelch_check(o);
        if (option_on(opt::auto_squelch) && is_marked_for_destruction(o)) {
            i = next;
            continue;
        }
        const bool room = pack_has_room(o);
        // The "=g" inscription picks the object up without a question, even when pickup is false.
        if (room && inscription_has(o, "=g")) {
            pick_up_one(i);
            i = next;
            continue;
        }
        bool ask = option_on(opt::carry_query_flag);
        const bool heavy = option_on(opt::carry_heavy_query) && makes_slower(o);
        if (heavy) ask = true;
        // With easy_floor, objects that need a question or cannot be taken are only counted here
        // and dealt with together after the loop. Those that need no question are still picked up
        // at once.
        if (option_on(opt::easy_floor)) {
            if (!pickup || !room) {
                seen_only++;
                last_seen = i;
            } else if (ask) {
                choosable++;
                last_seen = i;
            } else {
                pick_up_one(i);
            }
            i = next;
            continue;
        }
        if (!pickup) {
            message_format(MSG_DESCRIBE, 0, "%sがある。", name);
        } else if (!room) {
            message_format(MSG_FAIL, 0, "ザックには%sを入れる隙間がない。", name);
        } else if (ask) {
            char q[256];
            // Both formats take the same two arguments, the name and the key hint, so they have to
            // be kept in step.
            format_into(q, sizeof q, heavy ? "%s(重い)を拾いますか? [%s] " : "%sを拾いますか? [%s] ", name,
                        option_on(opt::rogue_like_commands) ? "y/n/^d" : "y/n/k");
            const int answer = ask_pickup(q);
            if (answer == 'y') pick_up_one(i);
            else if (answer == 'k') destroy_floor_object(i);
        } else {
            pick_up_one(i);
        }
        i = next;
    }
    if (!option_on(opt::easy_floor) || (!seen_only && !choosable)) return;
    if (pickup && choosable) {
        // Each round tests the pile against the pack again, as every pickup can use up room. The
        // loop ends on ESC or when nothing fits any more, the latter silently because no text is
        // passed for it.
        for (;;) {
            int choice = 0;
            if (!choose_item(&choice, "どのアイテムを拾いますか? ", nullptr, USE_FLOOR, fits_pack)) break;
            if (choice < 0) pick_up_one(-choice);
        }
        return;
    }
    char name[160];
    // Counted objects were left on the floor, so last_seen still names a valid one. The name is
    // used only when the total is 1, where it is that very object.
    if (last_seen) describe_object(name, sizeof name, object_at(last_seen), true, DESC_FULL);
    const int total = seen_only + choosable;
    if (pickup) {
        if (total == 1) message_format(MSG_FAIL, 0, "ザックには%sを入れる隙間がない。", name);
        else msg_print("ザックには床の上のアイテムを入れる隙間が一つもない。");
    } else {
        if (total == 1) message_format(MSG_DESCRIBE, 0, "%sがある。", name);
        else message_format(MSG_DESCRIBE, 0, "%d個のアイテムの山がある。", total);
    }
}

void do_cmd_wield()
{
    int choice = 0;
    if (!choose_item(&choice, "どれを装備しますか? ", "装備可能なアイテムがない。", USE_INVEN | USE_FLOOR, wearable)) return;
    // A copy, because the source is counted down and may be gone before the item reaches its slot.
    object_record item = choice_object(choice);
    const int slot = slot_for_object(item);
    if (slot < INVEN_WIELD) return;
    object_record& old = inventory[static_cast<std::size_t>(slot)];
    // A cursed item in the slot blocks the exchange before any time is spent.
    if (old.kind && object_is_cursed(old)) {
        char name[160];
        describe_object(name, sizeof name, old, false, DESC_PLAIN);
        msg_format("%s%sは呪われているようだ。", slot_long_name(slot), name);
        return;
    }
    player.action_cost = 100;
    item.number = 1;
    // The chosen item leaves its place before the old one is taken off, so that choice still names
    // the right entry.
    reduce_choice(choice, 1, false);
    if (old.kind) take_off_item(slot, old.number);
    object_record& worn = inventory[static_cast<std::size_t>(slot)];
    worn = item;
    // The copy may come from a floor pile, and its links into that pile mean nothing in a worn
    // slot.
    worn.next_o_idx = 0;
    worn.held_m_idx = 0;
    worn.marked = 0;
    player.equip_count++;
    // Exactly one item is worn, so its single weight is the whole addition.
    player.total_weight += object_weight(worn);
    const char* act = slot == INVEN_WIELD ? "を打撃用に装備した" : slot == INVEN_BOW ? "を射撃用に装備した" :
                      slot == INVEN_LIGHT ? "を光源にした" : "を装備した";
    char name[160];
    describe_object(name, sizeof name, worn, true, DESC_FULL);
    msg_format("%s(%c)%s。", name, slot_label(slot), act);
    if (object_is_cursed(worn)) {
        message_print(MSG_CURSE, 0, "うわ！ すさまじく冷たい！");
        // A discount below FEELING_BASE other than 0 is a real price mark and is kept; a missing
        // mark or an earlier feeling is replaced.
        if (worn.discount == 0 || worn.discount >= FEELING_BASE) worn.discount = FEEL_CURSED;
        worn.ident |= IDENT_SENSE;
        squelch_check_slot(slot);
    }
    player.pending_update |= PU_BONUS | PU_TORCH | PU_MANA;
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

void do_cmd_take_off()
{
    int choice = 0;
    // No test is passed, so any worn item can be chosen; the curse is found out only on trying.
    if (!choose_item(&choice, "どれを装備からはずしますか? ", "はずせる装備がない。", USE_EQUIP)) return;
    if (choice < INVEN_WIELD) return;
    if (object_is_cursed(inventory[static_cast<std::size_t>(choice)])) {
        msg_print("ふーむ、どうやら呪われているようだ。");
        return;
    }
    player.action_cost = 50;
    take_off_item(choice, inventory[static_cast<std::size_t>(choice)].number);
    player.pending_update |= PU_BONUS | PU_TORCH | PU_MANA;
}

void do_cmd_drop()
{
    int choice = 0;
    if (!choose_item(&choice, "どのアイテムを落としますか? ", "落とせるアイテムを持っていない。", USE_EQUIP | USE_INVEN))
        return;
    if (choice < 0) return;
    const object_record& o = inventory[static_cast<std::size_t>(choice)];
    int amount = 1;
    if (o.number > 1) {
        amount = ask_quantity(nullptr, o.number);
        if (amount <= 0) return;
    }
    // A curse holds only what is worn. A cursed item in the pack can be dropped.
    if (choice >= INVEN_WIELD && object_is_cursed(o)) {
        msg_print("ふーむ、どうやら呪われているようだ。");
        return;
    }
    player.action_cost = 50;
    drop_carried_item(choice, amount);
}

void do_cmd_destroy()
{
    int choice = 0;
    if (!choose_item(&choice, "どのアイテムを壊しますか? ", "壊せるアイテムを持っていない。", USE_INVEN | USE_FLOOR | USE_SQUELCH))
        return;
    // The bulk choice names no object, so it has to be handled before choice_object is called.
    if (choice == ITEM_ALL_SQUELCH) {
        destroy_marked_items();
        return;
    }
    object_record& o = choice_object(choice);
    int amount = 1;
    if (o.number > 1) {
        amount = ask_quantity(nullptr, o.number);
        if (amount <= 0) return;
    }
    // A copy with the chosen amount, so that the question and the message name the number to be
    // destroyed and not the whole stack.
    object_record part = o;
    part.number = static_cast<std::uint8_t>(amount);
    char name[160];
    describe_object(name, sizeof name, part, true, DESC_FULL);
    const char* note = o.note ? intern_text(o.note) : nullptr;
    // An item inscribed exactly "squelch" is destroyed without the question.
    if (option_on(opt::verify_destroy) && !(note && text_equal(note, "squelch"))) {
        char q[256];
        format_into(q, sizeof q, "本当に%sを壊しますか? ", name);
        if (!ask_yes_no(q)) return;
    }
    if (o.a_idx) {
        msg_format("%sは破壊不可能だ。", name);
        // The failed attempt tells the player something: a cursed or terrible feeling becomes
        // terrible, a good or special one becomes special, and anything else is marked
        // indestructible. A fully known artifact keeps its marks.
        if (!object_is_known(o)) {
            if (o.discount == FEEL_TERRIBLE || o.discount == FEEL_CURSED) o.discount = FEEL_TERRIBLE;
            else if (o.discount == FEEL_GOOD || o.discount == FEEL_SPECIAL) o.discount = FEEL_SPECIAL;
            else o.discount = FEEL_INDESTRUCTIBLE;
            o.ident |= IDENT_SENSE;
        }
        player.pending_window |= PW_INVEN | PW_EQUIP;
        return;
    }
    message_format(MSG_SUCCEED, 0, "%sを壊した。", name);
    // Runs before the stack shrinks and is given the count that will remain: destroying 2 of 5
    // passes 3.
    if (o.tval == TV_ROD || o.tval == TV_TALISMAN) reduce_charge_for(&o, o.number - amount);
    reduce_choice(choice, amount);
}

void do_cmd_inscribe()
{
    int choice = 0;
    if (!choose_item(&choice, "どのアイテムに銘を刻みますか? ", "銘を刻めるアイテムがない。", USE_EQUIP | USE_INVEN | USE_FLOOR))
        return;
    object_record& o = choice_object(choice);
    char name[160];
    describe_object(name, sizeof name, o, true, DESC_FULL);
    msg_format("%sに銘を刻む。", name);
    acknowledge_messages();
    char text[81] = "";
    // Loads the present inscription into the buffer, so the player can edit it. Leaving the prompt
    // without an answer changes nothing.
    if (o.note && intern_text(o.note)) copy_bounded(text, intern_text(o.note), sizeof text);
    if (!ask_text("銘: ", text, sizeof text)) return;
    // An empty text takes the inscription away.
    o.note = text[0] ? static_cast<std::uint16_t>(intern_add(text)) : 0;
    // A changed inscription can make two stacks alike, so combining the pack is requested.
    player.pending_notice |= PN_COMBINE;
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

void do_cmd_uninscribe()
{
    int choice = 0;
    if (!choose_item(&choice, "どのアイテムの銘を消しますか? ", "銘を消せるアイテムがない。", USE_EQUIP | USE_INVEN | USE_FLOOR))
        return;
    object_record& o = choice_object(choice);
    if (!o.note) {
        msg_print("このアイテムには消すべき銘がない。");
        return;
    }
    message_print(MSG_SUCCEED, 0, "銘を消した。");
    o.note = 0;
    player.pending_notice |= PN_COMBINE;
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

void do_cmd_refuel()
{
    const object_record& light = inventory[INVEN_LIGHT];
    // Also catches an empty light slot. Both refuel functions rely on this check and do not repeat
    // it.
    if (light.tval != TV_LIGHT) {
        msg_print("寿命を延ばせる光源を装備していない。");
        return;
    }
    if (light.sval == 0) refuel_torch();
    else refuel_lantern();
}

void do_cmd_inventory() { list_command(false); }
void do_cmd_equipment() { list_command(true); }

namespace {

struct object_command {
    char key;
    command_fn run;
};
// The one list of keys for both registering and removing, so an entry added here is handled in
// both directions.
constexpr object_command object_commands[] = {
    {'w', do_cmd_wield},     {'t', do_cmd_take_off},   {'d', do_cmd_drop},
    {'k', do_cmd_destroy},   {'{', do_cmd_inscribe},   {'}', do_cmd_uninscribe},
    {'F', do_cmd_refuel},    {'i', do_cmd_inventory},  {'e', do_cmd_equipment},
};

} // namespace

void register_object_commands()
{
    for (const object_command& c : object_commands) set_command(c.key, c.run);
    reset_object_visuals();
}

void remove_object_commands()
{
    for (const object_command& c : object_commands) set_command(c.key, nullptr);
}
