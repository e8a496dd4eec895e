// The pack and the equipment slots: labels and slot names, which slot an
// object is worn in, carrying, merging and sorting, counting down stacks,
// taking off and dropping, and what the character code reads of them.
#include <algorithm>
#include <cstring>

#include "data/flag_names.h"
#include "object/describe.h"
#include "object/inven.h"
#include "data/player_info.h"
#include "player/birth.h"
#include "player/bonus.h"
#include "player/tables.h"
#include "ui/input.h"
#include "ui/message.h"
#include "world/cave.h"

// Holds what the character carries in one array: the pack from slot 0, the overflow slot at
// INVEN_PACK and the worn slots from INVEN_WIELD. Pack objects lie without gaps, and sort_pack
// brings them into the order that goes_before sets. An object comes in through pack_add and leaves
// in two steps, pack_change_number and then pack_remove_empty, with the report of what is left
// between them. These steps keep pack_count, equip_count and total_weight in step with the slots,
// and set pending flags on player instead of recalculating bonuses, merging or redrawing at once.
std::array<object_record, INVEN_TOTAL> inventory{};

namespace {

struct slot_names {
    const char* short_name;
    const char* long_name;
};
// Indexed by slot - INVEN_WIELD, so the rows have to stay in the order of the worn slots.
constexpr std::array<slot_names, INVEN_TOTAL - INVEN_WIELD> worn_names = {{
    {"打撃用", "打撃用に装備している"},
    {"射撃用", "射撃用に装備している"},
    {"左手指", "左手の指にはめている"},
    {"右手指", "右手の指にはめている"},
    {"  首", "首にかけている"},
    {" 光源", "光源にしている"},
    {"  体", "体に着ている"},
    {"体の上", "身にまとっている"},
    {"  腕", "腕につけている"},
    {"  頭", "頭にかぶっている"},
    {"  手", "手につけている"},
    {"  足", "足にはいている"},
    {" 楽器", "演奏のために持っている"},
}};
static_assert(worn_names.size() == INVEN_TOTAL - INVEN_WIELD);

// The division drops the remainder: with a table value of 15, a weight of 159 gives 15 and can
// still be held, while 160 gives 16 and is too heavy. An empty slot is not too heavy.
bool too_heavy(int slot)
{
    const object_record& o = inventory[static_cast<std::size_t>(slot)];
    if (!o.kind) return false;
    const int str = stat_index_of(player.stat_effective[A_STR]);
    return strength_hold_table[static_cast<std::size_t>(str)] < object_weight(o) / 10;
}

// The ready test comes first, so before the character tables are there the answer is no and the
// class flag is not looked up.
bool class_plays_music() { return character_tables_ready() && player_has_class_flag(CLASSFLAG_MUSIC); }

// The ring with the smaller bonus of two known rings of one subclass.
int weaker_ring()
{
    const object_record& l = inventory[INVEN_LEFT];
    const object_record& r = inventory[INVEN_RIGHT];
    // The field that holds a ring's bonus depends on its sval, so the comparison makes sense only
    // for two rings of one sval, which slot_for_object checks first. On a tie the left ring is the
    // one to give up.
    auto bonus = [](const object_record& o) {
        if (o.sval >= 17 && o.sval <= 21) return static_cast<int>(o.toac);
        if (o.sval == 28) return static_cast<int>(o.tohit);
        return static_cast<int>(o.pval);
    };
    return bonus(r) < bonus(l) ? INVEN_RIGHT : INVEN_LEFT;
}

bool is_ring(const object_record& o) { return o.tval == TV_RING; }

bool usable_book(const object_record& o)
{
    if (o.tval != TV_BOOK || !character_tables_ready()) return false;
    // The range test has to come before sval is used as an index into the class's books.
    return o.sval < book_count && player_class().books[o.sval];
}

// Whether the new object goes before q in the pack order.
bool goes_before(const object_record& o, const object_record& q)
{
    // The tests run from coarse to fine, and each decides only where the two objects differ. An
    // empty slot counts as behind everything, so the search in pack_add stops at the end of the
    // pack. Two equal objects give false both ways, which puts a new object behind its equals and
    // keeps sort_pack from swapping them on every run.
    if (!q.kind) return true;
    const bool ob = usable_book(o), qb = usable_book(q);
    if (ob && !qb) return true;
    if (qb && !ob) return false;
    if (o.tval != q.tval) return o.tval > q.tval;
    const bool oa = object_is_aware(o), qa = object_is_aware(q);
    if (oa != qa) return oa;
    if (o.sval != q.sval) return o.sval < q.sval;
    const bool ok = object_is_known(o), qk = object_is_known(q);
    if (ok != qk) return ok;
    // Among otherwise equal objects the readier one goes first: a rod with timeout 0 before one
    // with 20, a wand with pval 8 before one with 3, a light with timeout 5000 before one with
    // 1000.
    switch (o.tval) {
    case TV_ROD: case TV_TALISMAN:
        if (o.timeout != q.timeout) return o.timeout < q.timeout;
        break;
    case TV_STAFF: case TV_WAND:
        if (o.pval != q.pval) return o.pval > q.pval;
        break;
    case TV_LIGHT:
        if (o.timeout != q.timeout) return o.timeout > q.timeout;
        break;
    default: break;
    }
    return object_worth(o) > object_worth(q);
}

// Only sets flags: the new object may stack with another or stand out of order, but pack_add does
// not merge the other stacks or sort the pack itself.
void request_pack_upkeep()
{
    player.pending_update |= PU_BONUS;
    player.pending_notice |= PN_COMBINE | PN_REORDER;
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

} // namespace

// The character code's view of a worn object.
bool worn_view(int slot, worn_item* out)
{
    // When the answer is false, out is left untouched.
    if (slot < INVEN_WIELD || slot >= INVEN_TOTAL) return false;
    const object_record& o = inventory[static_cast<std::size_t>(slot)];
    if (!o.kind) return false;
    *out = worn_item{};
    out->tval = o.tval;
    out->sval = o.sval;
    out->weight = static_cast<std::int16_t>(object_weight(o));
    out->pval = o.pval;
    object_flags(o, out->flags);
    const bool known = object_is_known(o);
    // Until the object is identified or marked IDENT_MENTAL, only the flags of its kind count as
    // known; flags that this one object has beyond its kind show in flags but not in known_flags.
    for (int w = 0; w < 3; w++)
        out->known_flags[w] = ((o.ident & IDENT_MENTAL) || known) ? out->flags[w] : kind_of(o).flags[w];
    out->ac = static_cast<std::int16_t>(object_ac(o));
    out->to_ac = o.toac;
    out->to_hit = static_cast<std::int16_t>(object_tohit(o));
    int dice, sides;
    object_dice(o, &dice, &sides);
    out->dice = static_cast<std::uint8_t>(dice);
    out->sides = static_cast<std::uint8_t>(sides);
    std::uint8_t res[resist_count];
    object_resists(o, res);
    // Stops at the smaller of the two counts, so neither array is overrun. For an unidentified
    // object resist_known stays 0 even where resist has a value.
    for (int i = 0; i < PY_RESIST_COUNT && i < resist_count; i++) {
        out->resist[i] = res[i];
        out->resist_known[i] = known ? res[i] : 0;
    }
    out->fuel = o.timeout;
    // An artifact light needs no fuel.
    if (o.tval == TV_LIGHT && o.a_idx && out->fuel <= 0) out->fuel = 1;
    out->known = known;
    out->display_attr = static_cast<std::uint8_t>(object_colour(o));
    out->display_char = kind_of(o).display_char;
    return true;
}

// The letters start again at 'a' for the worn slots, so slot 0 and INVEN_WIELD share a label and a
// letter alone does not name a slot. The overflow slot gets the letter after the last pack slot.
char slot_label(int slot) { return static_cast<char>(slot >= INVEN_WIELD ? 'a' + slot - INVEN_WIELD : 'a' + slot); }

const char* slot_short_name(int slot)
{
    if (slot < INVEN_WIELD) return "ザック";
    // Strength is looked up again at each call, so the name of a wielded object changes as soon as
    // the character becomes too weak or strong enough for it.
    if ((slot == INVEN_WIELD || slot == INVEN_BOW) && too_heavy(slot)) return "運搬中";
    return worn_names[static_cast<std::size_t>(slot - INVEN_WIELD)].short_name;
}

const char* slot_long_name(int slot)
{
    if (slot < INVEN_WIELD) return "ザックに入っている";
    if ((slot == INVEN_WIELD || slot == INVEN_BOW) && too_heavy(slot)) return "持つだけで精一杯の";
    return worn_names[static_cast<std::size_t>(slot - INVEN_WIELD)].long_name;
}

// The instrument slot comes after the feet, so for a class without music the worn slots simply end
// one earlier.
int last_worn_slot() { return class_plays_music() ? INVEN_MUSIC : INVEN_FEET; }

int slot_for_object(const object_record& o)
{
    switch (o.tval) {
    case TV_BOW: return INVEN_BOW;
    case TV_HAFTED: case TV_POLEARM: case TV_SWORD: case TV_DIGGING: return INVEN_WIELD;
    case TV_BOOTS: return INVEN_FEET;
    case TV_GLOVES: return INVEN_HANDS;
    case TV_HELM: return INVEN_HEAD;
    case TV_SHIELD: return INVEN_ARM;
    case TV_CLOAK: return INVEN_OUTER;
    case TV_SOFT_ARMOR: case TV_DRAG_ARMOR: return INVEN_BODY;
    case TV_LIGHT: case TV_SPIKE_LIGHT: return INVEN_LIGHT;
    case TV_AMULET: return INVEN_NECK;
    case TV_INSTRUMENT: return class_plays_music() ? INVEN_MUSIC : -1;
    case TV_RING: break;
    default: return -1;
    }
    const object_record& l = inventory[INVEN_LEFT];
    const object_record& r = inventory[INVEN_RIGHT];
    if (!r.kind) return INVEN_RIGHT;
    if (!l.kind) return INVEN_LEFT;
    // With both fingers taken, a lone cursed ring stays on and the other one is named for
    // exchange. If both are cursed the left slot is returned all the same, so a result here does
    // not mean that the ring can come off.
    const bool lc = object_is_cursed(l), rc = object_is_cursed(r);
    if (rc && lc) return INVEN_LEFT;
    if (rc && !lc) return INVEN_LEFT;
    if (lc && !rc) return INVEN_RIGHT;
    // Two identified rings of one sval differ only by their bonus here, so the weaker one goes
    // without a question.
    if (object_is_known(l) && object_is_known(r) && l.sval == r.sval) return weaker_ring();
    int choice = 0;
    if (!choose_item(&choice, "どの指輪と取り替えますか? ", nullptr, USE_EQUIP, is_ring)) {
        msg_print("おっと.");
        return -1;
    }
    // Any answer other than the two ring slots counts as no answer.
    return (choice == INVEN_LEFT || choice == INVEN_RIGHT) ? choice : -1;
}

void recount_inventory()
{
    player.pack_count = 0;
    player.equip_count = 0;
    player.total_weight = 0;
    for (int i = 0; i < INVEN_TOTAL; i++) {
        const object_record& o = inventory[static_cast<std::size_t>(i)];
        if (!o.kind) continue;
        // The overflow slot passes neither test: its object adds to total_weight but to neither
        // count, just as in pack_add.
        if (i < INVEN_PACK) player.pack_count++;
        else if (i >= INVEN_WIELD) player.equip_count++;
        player.total_weight += object_weight(o) * o.number;
    }
}

bool pack_has_room(const object_record& o)
{
    // A full pack can still take an object that stacks with one in it. The overflow slot does not
    // count as room here, although pack_add would use it.
    if (player.pack_count < INVEN_PACK) return true;
    for (int i = 0; i < INVEN_PACK; i++)
        if (inventory[static_cast<std::size_t>(i)].kind && objects_stack(inventory[static_cast<std::size_t>(i)], o))
            return true;
    return false;
}

object_record loose_copy(const object_record& o)
{
    object_record c = o;
    c.next_o_idx = 0;
    c.held_m_idx = 0;
    c.pos_y = c.pos_x = 0;
    c.marked = 0;
    return c;
}

int pack_add(const object_record& o)
{
    // Returns the slot the object ended in, or -1 with nothing changed when the pack and the
    // overflow slot are both taken. The slot number holds only until the pack is next merged,
    // sorted or closed up.
    object_record copy = loose_copy(o);
    // Stacking is tried before a new slot is looked for, so a full pack still accepts a matching
    // object. pack_count stays as it is, because no further slot is used.
    for (int i = 0; i < INVEN_PACK; i++) {
        object_record& q = inventory[static_cast<std::size_t>(i)];
        if (q.kind && objects_stack(q, copy)) {
            merge_into_stack(&q, copy);
            player.total_weight += object_weight(copy) * copy.number;
            request_pack_upkeep();
            return i;
        }
    }
    int slot = -1;
    if (player.pack_count < INVEN_PACK) {
        slot = 0;
        while (slot < INVEN_PACK && inventory[static_cast<std::size_t>(slot)].kind &&
               !goes_before(copy, inventory[static_cast<std::size_t>(slot)]))
            slot++;
        // With pack_count below INVEN_PACK and no gaps, the last pack slot is empty, so nothing is
        // pushed out. The loop runs from the end down, or it would copy one object over all the
        // rest.
        for (int j = INVEN_PACK - 1; j > slot; j--) inventory[static_cast<std::size_t>(j)] = inventory[static_cast<std::size_t>(j - 1)];
        player.pack_count++;
    } else if (!inventory[INVEN_PACK].kind) {
        // An object here is not counted in pack_count. It waits until merge_pack finds it a place
        // or drop_overflow puts it on the floor.
        slot = INVEN_PACK;
    } else {
        return -1;
    }
    inventory[static_cast<std::size_t>(slot)] = copy;
    player.total_weight += object_weight(copy) * copy.number;
    request_pack_upkeep();
    return slot;
}

// An object brought down to 0 stays in its slot so that it can still be described;
// pack_remove_empty clears it afterwards.
void pack_change_number(int slot, int amount)
{
    object_record& o = inventory[static_cast<std::size_t>(slot)];
    const int number = std::clamp(o.number + amount, 0, 255);
    // The amount is cut to the change that really happened, so the weight matches the number: 3
    // objects with an amount of -5 end at 0, amount becomes -3 and three weights come off.
    amount = number - o.number;
    o.number = static_cast<std::uint8_t>(number);
    player.total_weight += amount * object_weight(o);
    player.pending_update |= PU_BONUS;
    player.pending_notice |= PN_COMBINE;
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

void pack_remove_empty(int slot)
{
    object_record& o = inventory[static_cast<std::size_t>(slot)];
    // Does nothing while any are left, so it can follow every pack_change_number. The weight is
    // not touched, since that call has already taken it off.
    if (!o.kind || o.number) return;
    if (slot < INVEN_WIELD) {
        // Closing the gap stops before the overflow slot, so its object is not pulled into the
        // pack. When the overflow slot itself is cleared, the loop does not run and pack_count
        // stays the same.
        const int last = slot == INVEN_PACK ? INVEN_PACK : INVEN_PACK - 1;
        for (int j = slot; j < last; j++) inventory[static_cast<std::size_t>(j)] = inventory[static_cast<std::size_t>(j + 1)];
        inventory[static_cast<std::size_t>(last)] = object_record{};
        if (slot < INVEN_PACK) player.pack_count--;
        player.pending_window |= PW_INVEN;
    } else {
        // Worn slots have fixed meanings, so nothing moves up; bonuses, light and mana are
        // requested anew because the object may have affected them.
        o = object_record{};
        player.equip_count--;
        player.pending_update |= PU_BONUS | PU_TORCH | PU_MANA;
        player.pending_window |= PW_EQUIP;
    }
}

// Has to run after pack_change_number and before pack_remove_empty; once the gap is closed, the
// slot holds the next object or none.
void pack_report_left(int slot)
{
    const object_record& o = inventory[static_cast<std::size_t>(slot)];
    char name[160];
    describe_object(name, sizeof name, o, true, DESC_FULL);
    if (o.number) message_format(MSG_DESCRIBE, 0, "まだ%s(%c)を持っている。", name, slot_label(slot));
    else message_format(MSG_DESCRIBE, 0, "もう%sを持っていない。", name);
}

void pack_report_charges(int slot)
{
    const object_record& o = inventory[static_cast<std::size_t>(slot)];
    // An unidentified staff or wand gets no message, so its charges are not given away.
    if ((o.tval != TV_STAFF && o.tval != TV_WAND) || !object_is_known(o)) return;
    if (o.pval) msg_format("あと %d 回分の魔力が残っている。", o.pval);
    else msg_print("もう魔力が残っていない。");
}

// Works like pack_change_number but without weight or flags, since a floor object is no part of
// what the character carries. At 0 the record stays in its pile until floor_remove_empty.
void floor_change_number(int o_idx, int amount)
{
    object_record& o = object_at(o_idx);
    o.number = static_cast<std::uint8_t>(std::clamp(o.number + amount, 0, 255));
}

void floor_remove_empty(int o_idx)
{
    if (object_at(o_idx).kind && !object_at(o_idx).number) remove_object(o_idx);
}

void floor_report_left(int o_idx)
{
    const object_record& o = object_at(o_idx);
    char name[160];
    describe_object(name, sizeof name, o, true, DESC_FULL);
    if (o.number) msg_format("床上には、まだ %sがある。", name);
    else msg_format("床上には、もう%sはない。", name);
}

void floor_report_charges(int o_idx)
{
    const object_record& o = object_at(o_idx);
    if ((o.tval != TV_STAFF && o.tval != TV_WAND) || !object_is_known(o)) return;
    if (o.pval) msg_format("この床上のアイテムは、あと %d 回分の魔力が残っている。", o.pval);
    else msg_print("この床上のアイテムは、もう魔力が残っていない。");
}

int take_off_item(int slot, int amount)
{
    object_record& o = inventory[static_cast<std::size_t>(slot)];
    amount = std::min<int>(amount, o.number);
    if (amount <= 0) return -1;
    // A copy is needed, because clearing the slot wipes the record that o refers to.
    object_record part = o;
    part.number = static_cast<std::uint8_t>(amount);
    char name[160];
    describe_object(name, sizeof name, part, true, DESC_FULL);
    // The slot is emptied before pack_add, which puts the weight back on. If pack_add finds no
    // place it adds nothing, and the total is already right for an object that goes to the floor.
    pack_change_number(slot, -amount);
    pack_remove_empty(slot);
    const int to = pack_add(part);
    const char* act = slot == INVEN_LIGHT ? "を光源からはずした" : "を装備からはずした";
    if (to < 0) {
        // Even the overflow slot is taken: the object goes to the floor, not nowhere.
        message_format(MSG_DESCRIBE, 0, "%s%s。", name, act);
        drop_object_near(part, 0, player.pos_y, player.pos_x);
        return -1;
    }
    message_format(MSG_DESCRIBE, 0, "%s%s(%c)。", name, act, slot_label(to));
    return to;
}

void drop_carried_item(int slot, int amount)
{
    if (amount <= 0 || !inventory[static_cast<std::size_t>(slot)].kind) return;
    // A worn object passes through the pack, where it may join a stack; the amount is then dropped
    // from that stack, under the pack slot's letter.
    if (slot >= INVEN_WIELD) {
        slot = take_off_item(slot, amount);
        if (slot < 0) return; // it is on the floor already
    }
    object_record& o = inventory[static_cast<std::size_t>(slot)];
    amount = std::min<int>(amount, o.number);
    object_record part = o;
    part.number = static_cast<std::uint8_t>(amount);
    // The recharge time is shared out: if split_charge gives the dropped part 10 of 30, the rest
    // keeps 20. When the whole stack is dropped, no rest remains to correct.
    if (o.tval == TV_ROD || o.tval == TV_TALISMAN) {
        part.timeout = static_cast<std::int16_t>(split_charge(o, amount));
        if (amount < o.number) o.timeout = static_cast<std::int16_t>(o.timeout - part.timeout);
    }
    char name[160];
    describe_object(name, sizeof name, part, true, DESC_FULL);
    message_format(MSG_DROP, 0, "%s(%c)を落とした。", name, slot_label(slot));
    drop_object_near(part, 0, player.pos_y, player.pos_x);
    pack_change_number(slot, -amount);
    pack_report_left(slot);
    pack_remove_empty(slot);
}

void merge_pack()
{
    bool merged = false;
    // Each object is tested against all slots before it, so the later stack joins the earlier one.
    // Going down from the end means that closing up slot i brings in only objects that have had
    // their turn.
    for (int i = INVEN_PACK; i >= 1; i--) {
        object_record& o = inventory[static_cast<std::size_t>(i)];
        if (!o.kind) continue;
        for (int j = 0; j < i; j++) {
            object_record& q = inventory[static_cast<std::size_t>(j)];
            if (!q.kind || !objects_stack(q, o)) continue;
            merge_into_stack(&q, o);
            merged = true;
            const bool counted = i < INVEN_PACK;
            // Unlike pack_remove_empty, this shift includes the overflow slot, so an object
            // waiting there moves into the pack as soon as a slot is free.
            for (int k = i; k < INVEN_PACK; k++) inventory[static_cast<std::size_t>(k)] = inventory[static_cast<std::size_t>(k + 1)];
            inventory[INVEN_PACK] = object_record{};
            if (counted) player.pack_count--;
            break;
        }
    }
    if (merged) {
        // The count in the loop misses an overflow object that has moved in: after one merge in a
        // full pack, pack_count is one lower although every pack slot is filled again. The recount
        // puts this right.
        recount_inventory();
        player.pending_window |= PW_INVEN;
        msg_print("ザックの中のアイテムをまとめ直した。");
    }
}

void sort_pack()
{
    bool moved = false;
    // The overflow slot is never sorted into the pack.
    for (int i = 0; i < INVEN_PACK; i++) {
        // Copied by value, because the shift overwrites slot i before o is put back. The slots
        // before i are already in order, so the first object that o goes before marks its place:
        // with A, C, B, the B stops at slot 1 and C moves to slot 2.
        const object_record o = inventory[static_cast<std::size_t>(i)];
        if (!o.kind) continue;
        int j = 0;
        for (; j < i; j++)
            if (goes_before(o, inventory[static_cast<std::size_t>(j)])) break;
        if (j >= i) continue;
        for (int k = i; k > j; k--) inventory[static_cast<std::size_t>(k)] = inventory[static_cast<std::size_t>(k - 1)];
        inventory[static_cast<std::size_t>(j)] = o;
        moved = true;
    }
    if (moved) {
        player.pending_window |= PW_INVEN;
        msg_print("ザックの中のアイテムを並べ直した。");
    }
}

void drop_overflow()
{
    object_record& o = inventory[INVEN_PACK];
    if (!o.kind) return;
    disturb(false);
    msg_print("ザックからアイテムがあふれた！");
    char name[160];
    describe_object(name, sizeof name, o, true, DESC_FULL);
    message_format(MSG_DROP, 0, "%sが落ちた。(%c)", name, slot_label(INVEN_PACK));
    const object_record dropped = o;
    drop_object_near(dropped, 0, player.pos_y, player.pos_x);
    // Bringing the number to 0 through this call takes the weight off; the next call then clears
    // the slot without lowering pack_count.
    pack_change_number(INVEN_PACK, -dropped.number);
    pack_remove_empty(INVEN_PACK);
}

void wipe_inventory()
{
    inventory.fill(object_record{});
    recount_inventory();
}

void give_outfit(const outfit_list& outfit)
{
    for (int i = 0; i < outfit.count; i++) {
        const outfit_item& item = outfit.items[static_cast<std::size_t>(i)];
        // Entries whose kind index is 0, negative or past the table are passed over.
        if (item.k_idx <= 0 || item.k_idx >= kind_head.record_count) continue;
        object_record o{};
        prepare_object(&o, item.k_idx);
        o.number = std::max<std::uint8_t>(1, item.number);
        o.prefix = item.prefix;
        // timeout has 16 bits, so larger fuel values are cut to 32767; a fuel of 0 leaves what
        // prepare_object has set.
        if (item.fuel) o.timeout = static_cast<std::int16_t>(std::min<std::int32_t>(item.fuel, 32767));
        if (item.from_class) set_origin(&o, ORIGIN_BIRTH, 0, 0, 0);
        // Both steps come before pack_add, because goes_before reads whether an object is aware
        // and known when it picks the slot.
        learn_kind(o);
        mark_object_known(&o);
        pack_add(o);
    }
    // Then one of each wearable object goes on, from the last pack slot to
    // the first, where its slot is still empty; the light source and an
    // instrument stay in the pack.
    for (int s = INVEN_PACK; s >= 0; s--) {
        // Going downward matters: when a pack slot empties, the objects after it move down one,
        // and those have already been looked at, so none is missed.
        object_record& o = inventory[static_cast<std::size_t>(s)];
        if (!o.kind || o.tval == TV_INSTRUMENT || o.tval == TV_LIGHT) continue;
        const int slot = slot_for_object(o);
        if (slot < INVEN_WIELD || inventory[static_cast<std::size_t>(slot)].kind) continue;
        inventory[static_cast<std::size_t>(slot)] = o;
        inventory[static_cast<std::size_t>(slot)].number = 1;
        pack_change_number(s, -1);
        pack_remove_empty(s);
    }
    // Wearing an object above took its weight off with the pack stack and did not raise
    // equip_count; the recount corrects both.
    recount_inventory();
    player.pending_update |= PU_BONUS | PU_TORCH | PU_MANA;
}

