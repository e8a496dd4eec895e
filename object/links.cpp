// What the world tick and the monster code read and change of objects:
// carried objects for sensing, recharging and fuel, and monster hoards.
#include <algorithm>

#include "core/text.h"
#include "monster/monster.h"
#include "object/describe.h"
#include "object/inven.h"
#include "object/object.h"
#include "world/tick.h"

namespace {

bool view_carried(int slot, carried_view* out)
{
    if (slot < 0 || slot >= INVEN_TOTAL || slot == INVEN_PACK) return false;
    object_record& o = inventory[static_cast<std::size_t>(slot)];
    if (!o.kind) return false;
    const kind_entry& k = kind_of(o);
    *out = carried_view{};
    out->tval = o.tval;
    out->number = o.number;
    out->pval = o.pval;
    out->timeout = &o.timeout;
    out->sensed = (o.ident & IDENT_SENSE) != 0;
    out->fully_known = object_is_known(o);
    out->aware_flavoured = k.aware && k.flavor;
    out->feeling = o.discount > FEELING_BASE ? o.discount : 0;
    out->facts = {o.tval, o.a_idx != 0, o.e_idx != 0, object_is_cursed(o), object_is_broken(o), o.tohit, o.toac};
    out->label = slot_label(slot);
    return true;
}

void name_carried(int slot, char* buf, int size)
{
    if (slot < 0 || slot >= INVEN_TOTAL || size <= 0) return;
    describe_object(buf, static_cast<std::size_t>(size), inventory[static_cast<std::size_t>(slot)], true, DESC_FULL);
}

// The words before an item's name: "ザックの中の" is the tick's own; worn items
// say where they are worn.
const char* slot_words(int slot) { return slot_long_name(slot); }

void sense_carried(int slot, int feeling)
{
    if (slot < 0 || slot >= INVEN_TOTAL) return;
    object_record& o = inventory[static_cast<std::size_t>(slot)];
    o.ident |= IDENT_SENSE;
    // A feeling takes the place of a store discount.
    if (feeling) o.discount = static_cast<std::uint8_t>(feeling);
    player.pending_window |= PW_INVEN | PW_EQUIP;
    player.pending_notice |= PN_COMBINE | PN_REORDER;
}

void wear_learn(int slot)
{
    if (slot < 0 || slot >= INVEN_TOTAL) return;
    object_record& o = inventory[static_cast<std::size_t>(slot)];
    learn_kind(o);
    mark_object_known(&o);
    o.ident |= IDENT_MENTAL;
    player.pending_update |= PU_BONUS;
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

int hoard_carry(int m_idx, int o_idx)
{
    std::int16_t* head = &monster_list[m_idx].first_held;
    for (int i = *head; i; i = object_at(i).next_o_idx) {
        if (i == o_idx || !objects_stack(object_at(i), object_at(o_idx))) continue;
        merge_into_stack(&object_at(i), object_at(o_idx));
        remove_object(o_idx);
        return i;
    }
    unlink_object(o_idx);
    object_record& o = object_at(o_idx);
    o.held_m_idx = static_cast<std::int16_t>(m_idx);
    o.pos_y = o.pos_x = 0;
    o.next_o_idx = *head;
    *head = static_cast<std::int16_t>(o_idx);
    return o_idx;
}

void hoard_drop_all(int m_idx)
{
    std::int16_t& head = monster_list[m_idx].first_held;
    for (int i = head; i;) {
        const int next = object_at(i).next_o_idx;
        object_at(i).held_m_idx = 0; // already out of the chain
        object_at(i) = object_record{};
        object_count--;
        i = next;
    }
    head = 0;
}

void hoard_rehome(int, int to)
{
    for (int i = monster_list[to].first_held; i; i = object_at(i).next_o_idx)
        object_at(i).held_m_idx = static_cast<std::int16_t>(to);
}

std::int16_t* hoard_head(int m_idx) { return &monster_list[m_idx].first_held; }

bool hoard_grid(int m_idx, int* y, int* x)
{
    const monster_record& m = monster_list[m_idx];
    if (!m.r_idx) return false;
    *y = m.pos_y;
    *x = m.pos_x;
    return true;
}

} // namespace

void install_object_links()
{
    carried_object = view_carried;
    carried_name = name_carried;
    equipment_slot_text = slot_words;
    mark_sensed = sense_carried;
    learn_by_wear = wear_learn;
    monster_carry_hook = hoard_carry;
    monster_drop_all_hook = hoard_drop_all;
    monster_rehome_hook = hoard_rehome;
    monster_first_held = hoard_head;
    monster_grid_of = hoard_grid;
}

void remove_object_links()
{
    carried_object = nullptr;
    carried_name = nullptr;
    equipment_slot_text = nullptr;
    mark_sensed = nullptr;
    learn_by_wear = nullptr;
    monster_carry_hook = nullptr;
    monster_drop_all_hook = nullptr;
    monster_rehome_hook = nullptr;
    monster_first_held = nullptr;
    monster_grid_of = nullptr;
}
