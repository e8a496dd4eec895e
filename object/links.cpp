// What the world tick and the monster code read and change of objects:
// carried objects for sensing, recharging and fuel, and monster hoards.
#include <algorithm>

#include "core/text.h"
#include "data/flag_names.h"
#include "monster/monster.h"
#include "monster/turn.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "object/describe.h"
#include "object/inven.h"
#include "object/object.h"
#include "world/tick.h"

// Lets the world tick read and change carried objects by slot, and keeps the chains of objects
// that monsters hold. The view from carried_object points at the timeout in the inventory itself,
// so a change through it reaches the object, and the pointer must not be kept once slots move. A
// hoard is a chain that starts at first_held and runs through next_o_idx, with held_m_idx naming
// the holder. hoard_carry adds to it, hoard_drop_all erases it, and rehome_hoard renews the holder
// numbers when they no longer match.
bool carried_object(int slot, carried_view* out)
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
    // The discount field serves two purposes: a value above FEELING_BASE is a feeling, anything up
    // to it is reported as no feeling.
    out->feeling = o.discount > FEELING_BASE ? o.discount : 0;
    out->facts = {o.tval, o.a_idx != 0, o.e_idx != 0, object_is_cursed(o), object_is_broken(o), o.tohit, o.toac};
    out->label = slot_label(slot);
    return true;
}

void carried_name(int slot, char* buf, int size)
{
    // With a bad slot or size, buf is left as it was.
    if (slot < 0 || slot >= INVEN_TOTAL || size <= 0) return;
    describe_object(buf, static_cast<std::size_t>(size), inventory[static_cast<std::size_t>(slot)], true, DESC_FULL);
}

void mark_sensed(int slot, int feeling)
{
    if (slot < 0 || slot >= INVEN_TOTAL) return;
    object_record& o = inventory[static_cast<std::size_t>(slot)];
    o.ident |= IDENT_SENSE;
    // A feeling takes the place of a store discount.
    if (feeling) o.discount = static_cast<std::uint8_t>(feeling);
    player.pending_window |= PW_INVEN | PW_EQUIP;
    player.pending_notice |= PN_COMBINE | PN_REORDER;
}

void learn_by_wear(int slot)
{
    if (slot < 0 || slot >= INVEN_TOTAL) return;
    object_record& o = inventory[static_cast<std::size_t>(slot)];
    learn_kind(o);
    mark_object_known(&o);
    o.ident |= IDENT_MENTAL;
    // worn_view now reports all the object's flags and resists as known, so what was worked out
    // from it is out of date.
    player.pending_update |= PU_BONUS;
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

int hoard_carry(int m_idx, int o_idx)
{
    std::int16_t* head = &monster_list[m_idx].first_held;
    for (int i = *head; i; i = object_at(i).next_o_idx) {
        // A matching object is merged and its own record removed, so the returned index can differ
        // from o_idx, which is then free.
        if (i == o_idx || !objects_stack(object_at(i), object_at(o_idx))) continue;
        merge_into_stack(&object_at(i), object_at(o_idx));
        remove_object(o_idx);
        return i;
    }
    // This has to come before held_m_idx is set, since unlinking uses that field to choose the
    // chain to search and would otherwise miss the floor pile.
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
        // The records are erased, not laid on the floor. As the whole chain goes, each is cleared
        // directly without a search for its link, and next has to be read before the record is
        // wiped.
        const int next = object_at(i).next_o_idx;
        object_at(i).held_m_idx = 0; // already out of the chain
        object_at(i) = object_record{};
        object_count--;
        i = next;
    }
    head = 0;
}

namespace {

// Race kinds in the order of the slay slots 0-9, and the brands 11-14, 16,
// 17 with the weakness each one hurts.
struct slay_race {
    int slot;
    std::uint32_t flag4;
};
constexpr slay_race slay_races[] = {
    {0, MON4_EVIL}, {1, MON4_CHAOTIC}, {2, MON4_ANIMAL}, {3, MON4_PLANT}, {4, MON4_UNDEAD},
    {5, MON4_DEMON}, {6, MON4_HUMANOID}, {7, MON4_PERSON}, {8, MON4_FAERY}, {9, MON4_DRAGON},
};
struct brand_weakness {
    int slot;
    std::uint32_t flag2;
};
constexpr brand_weakness brand_weaknesses[] = {
    {11, MON2_HURT_ACID}, {12, MON2_HURT_ELEC}, {13, MON2_HURT_FIRE}, {14, MON2_HURT_COLD},
    {16, MON2_HURT_LITE}, {17, MON2_HURT_DARK},
};

// Whether a monster of this race will not touch the object.
bool monster_refuses(const monster_entry& race, const object_record& o)
{
    if (o.a_idx || o.tval == TV_QUEST) return true;
    std::uint8_t slays[slay_count];
    object_slays(o, slays);
    // The MON4_ flags are tested in flags[3] and the MON2_ flags in flags[1]. For example, an
    // object with slay slot 9 set is refused by a race with MON4_DRAGON.
    for (const slay_race& s : slay_races)
        if (slays[s.slot] && (race.flags[3] & s.flag4)) return true;
    for (const brand_weakness& b : brand_weaknesses)
        if (slays[b.slot] && (race.flags[1] & b.flag2)) return true;
    return false;
}

} // namespace

void monster_meets_objects(int m_idx, int y, int x)
{
    if (!in_level(y, x)) return;
    monster_record& m = monster_list[m_idx];
    const monster_entry& race = effective_race(m);
    const bool takes = race.flags[1] & MON2_TAKE_ITEM, kills = race.flags[1] & MON2_KILL_ITEM;
    if (!takes && !kills) return;
    const bool seen = m.visible && (grid_flags[y][x] & grid_in_view);
    for (int i = grid_object[y][x]; i;) {
        // Read first, because carrying off or removing the object changes its link.
        const int next = object_at(i).next_o_idx;
        const object_record& o = object_at(i);
        if (o.tval == TV_GOLD) {
            i = next;
            continue;
        }
        char who[80], what[160];
        describe_monster(who, sizeof who, m, 0);
        describe_object(what, sizeof what, o, true, option_on(opt::display_insc_msg) ? DESC_FULL : DESC_EXTRA);
        if (monster_refuses(race, o)) {
            // Only a monster that picks things up gives a message here; one that just destroys
            // passes over the object silently.
            if (takes && seen) message_format(MSG_MON_FAIL, 0, "%^sは%sを拾おうとしたが、だめだった。", who, what);
        } else if (takes) {
            if (seen) msg_format("%^sが%sを拾った。", who, what);
            // A race with both flags takes the object instead of destroying it. What monster_carry
            // cannot take is removed, not left lying.
            if (!monster_carry(m_idx, i)) remove_object(i);
        } else {
            if (seen) msg_format("%^sが%sを破壊した。", who, what);
            remove_object(i);
        }
        i = next;
    }
}


void rehome_hoard(int m_idx)
{
    // first_held must already be in the record at m_idx. With old holder numbers, remove_object
    // would search the wrong monster's chain.
    for (int i = monster_list[m_idx].first_held; i; i = object_at(i).next_o_idx)
        object_at(i).held_m_idx = static_cast<std::int16_t>(m_idx);
}
