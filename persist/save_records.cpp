// Item, monster-memory, monster and trap records of the savefile. The item
// and memory records start with a mask of the optional fields present.
#include "persist/save_records.h"

#include "core/japanese.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "data/limits.h"

namespace {

// Ego flags of word 1 that need a pval to mean anything: an ego item with
// one of them and no pval gets a pval of 1.
constexpr std::uint32_t ego_pval_flags = [] {
    // The lambda runs at compile time, so the names are turned into one mask through
    // object_flag1_names and cost nothing at load. Adding a name here widens the set of egos that
    // read_item repairs when their pval is zero.
    constexpr const char* names[] = {"STR",  "INT",   "WIS",  "DEX",  "CON",    "CHR",   "STEALTH",
                                     "PERCEPTION", "INFRA", "TUNNEL", "SPEED", "BLOWS", "SHOTS", "MANA",
                                     "HEALTH", "SP_DUR", "SP_DAM", "MIGHT", "RANGE"};
    std::uint32_t mask = 0;
    for (const char* n : names) mask |= flag_mask(object_flag1_names, n);
    return mask;
}();

// Classes whose bonuses and artifact or ego indices are their own (the
// rest take their bonuses from the kind).
constexpr bool keeps_own_bonuses(int tval)
{
    // For a class that fails this test, read_item also clears the artifact and ego indices, so a
    // class that can carry either must pass it.
    return tval_is_wearable(tval) || tval == TV_SHOT || tval == TV_QUEST;
}

}  // namespace

// The mask and the fields must keep the order read_item uses, since the stream carries no field
// names. Fields without a mask bit, such as number and origin, are written even when zero. With
// only pval 3 and tohit 5 set among the optional fields, the mask is 0x0041 and just those two are
// added to the fixed ones.
void write_item(save_writer& w, const object_record& o)
{
    // The record holds a handle to the note, with zero for none; the save gets the text itself.
    const char* note = o.note ? intern_text(o.note) : nullptr;
    std::uint16_t mask = 0;
    if (o.pval) mask |= 0x0001;
    if (o.discount) mask |= 0x0002;
    if (o.a_idx) mask |= 0x0004;
    if (o.e_idx) mask |= 0x0008;
    if (o.prefix) mask |= 0x0010;
    if (o.timeout) mask |= 0x0020;
    if (o.tohit) mask |= 0x0040;
    if (o.toac) mask |= 0x0080;
    if (o.ident) mask |= 0x0100;
    if (o.origin_race) mask |= 0x0200;
    if (o.origin_ego) mask |= 0x0400;
    if (o.origin_unique) mask |= 0x0800;
    if (o.marked) mask |= 0x1000;
    if (o.held_m_idx) mask |= 0x2000;
    if (o.ability_kind) mask |= 0x4000;
    if (o.ability_index) mask |= 0x8000;

    w.u16(mask);
    w.s16(o.kind);
    w.u8(o.pos_y);
    w.u8(o.pos_x);
    w.u8(o.tval);
    w.u8(o.sval);
    if (mask & 0x0001) w.s16(o.pval);
    if (mask & 0x0002) w.u8(o.discount);
    w.u8(o.number);
    if (mask & 0x0004) w.u8(o.a_idx);
    if (mask & 0x0008) w.u8(o.e_idx);
    if (mask & 0x0010) w.u8(o.prefix);
    if (mask & 0x0020) w.s16(o.timeout);
    if (mask & 0x0040) w.s16(o.tohit);
    if (mask & 0x0080) w.s16(o.toac);
    if (mask & 0x0100) w.u8(o.ident);
    w.u8(o.origin);
    w.s16(o.origin_depth);
    if (mask & 0x0200) w.s16(o.origin_race);
    if (mask & 0x0400) w.s16(o.origin_ego);
    if (mask & 0x0800) w.s16(o.origin_unique);
    if (mask & 0x1000) w.u8(o.marked);
    if (mask & 0x2000) w.s16(o.held_m_idx);
    if (mask & 0x4000) w.u8(o.ability_kind);
    if (mask & 0x8000) w.u8(o.ability_index);
    // The string is written even without a note, because read_item reads one unconditionally.
    w.str(note ? note : "", 127);
}

// Returns false when the read failed or an index is out of range, and *o is then only partly
// checked. The note text goes to the caller's buffer; o->note keeps its default, so attaching the
// text is left to the caller.
bool read_item(save_reader& r, object_record* o, char* note, std::size_t note_size)
{
    *o = object_record{};
    std::uint16_t mask = r.u16();
    o->kind = r.s16();
    o->pos_y = r.u8();
    o->pos_x = r.u8();
    o->tval = r.u8();
    o->sval = r.u8();
    if (mask & 0x0001) o->pval = r.s16();
    if (mask & 0x0002) o->discount = r.u8();
    o->number = r.u8();
    if (mask & 0x0004) o->a_idx = r.u8();
    if (mask & 0x0008) o->e_idx = r.u8();
    if (mask & 0x0010) o->prefix = r.u8();
    if (mask & 0x0020) o->timeout = r.s16();
    if (mask & 0x0040) o->tohit = r.s16();
    if (mask & 0x0080) o->toac = r.s16();
    if (mask & 0x0100) o->ident = r.u8();
    o->origin = r.u8();
    o->origin_depth = r.s16();
    if (mask & 0x0200) o->origin_race = r.s16();
    if (mask & 0x0400) o->origin_ego = r.s16();
    if (mask & 0x0800) o->origin_unique = r.s16();
    if (mask & 0x1000) o->marked = r.u8();
    if (mask & 0x2000) o->held_m_idx = r.s16();
    if (mask & 0x4000) o->ability_kind = r.u8();
    if (mask & 0x8000) o->ability_index = r.u8();
    r.str(note, note_size);
    // One test after the last read covers the whole record, and it must come before any value is
    // used as a table index.
    if (r.failed) return false;

    if (o->kind < 0 || o->kind >= limits->kind_count) return false;
    // The monster that dropped it indexes the race, ego and unique tables
    // when its origin is told (-10 is the mark of no unique).
    if (o->origin_race < 0 || o->origin_race >= limits->monster_count || o->origin_ego < 0 ||
        o->origin_ego >= limits->ego_mon_count ||
        (o->origin_unique != -10 && (o->origin_unique < 0 || o->origin_unique >= limits->unique_count)))
        return false;
    // Returning here leaves tval and sval as they were read, since an empty record takes nothing
    // from the kind table.
    if (!o->kind) return true;  // the caller refuses empty records where they matter

    const kind_entry& k = kind_info[o->kind];
    // The class and subclass are the kind's (they index tables by class).
    o->tval = k.tval;
    o->sval = k.sval;
    // The tests for IDENT_BROKEN here and below only add the bit; one already present in the save
    // stays.
    if (k.cost <= 0) o->ident |= IDENT_BROKEN;

    // The pval and prefix from the save survive this branch; only the bonuses and the two indices
    // are replaced.
    if (!keeps_own_bonuses(o->tval)) {
        o->tohit = k.to_hit;
        o->toac = k.to_ac;
        o->a_idx = 0;
        o->e_idx = 0;
        return true;
    }
    if (o->a_idx >= limits->artifact_count) return false;
    if (o->e_idx >= limits->ego_item_count) return false;
    // An index beyond the table rejects the record, but one that lands on a nameless entry is
    // merely dropped, and the item lives on without it.
    if (o->a_idx && !artifact_info[o->a_idx].name) o->a_idx = 0;
    if (o->e_idx && !ego_item_info[o->e_idx].name) o->e_idx = 0;
    if (o->pval < 0 && o->tval != TV_SHOT) o->ident |= IDENT_BROKEN;
    // The pval and prefix come from the artifact table, so an edit there reaches items in existing
    // saves, while tohit and toac stay as saved.
    if (o->a_idx) {
        const artifact_entry& a = artifact_info[o->a_idx];
        o->pval = a.pval;
        o->prefix = a.prefix;
        if (!a.cost) o->ident |= IDENT_BROKEN;
    }
    if (o->e_idx) {
        const ego_item_entry& e = ego_item_info[o->e_idx];
        if (!e.cost) o->ident |= IDENT_BROKEN;
        // This follows the artifact step so that it sees the final pval. An ego with the SPEED
        // flag and pval 0 gets 1; a pval of 3 is left alone.
        if ((e.flags[0] & ego_pval_flags) && !o->pval) o->pval = 1;
    }
    return true;
}

// All sixteen mask bits are taken: six for counters, four for blows from 0x0040, six for flag
// words from 0x0400. Another optional field would need a wider mask and a matching change in
// read_memory.
void write_memory(save_writer& w, const monster_memory& m)
{
    std::uint16_t mask = 0;
    if (m.sights) mask |= 0x0001;
    if (m.deaths) mask |= 0x0002;
    if (m.kills_this_life) mask |= 0x0004;
    if (m.kills_total) mask |= 0x0008;
    if (m.wake_count) mask |= 0x0010;
    if (m.spell_count) mask |= 0x0020;
    // The limit of 4 guards the mask layout: a fifth blow would give 0x0040 << 4, which is 0x0400,
    // the bit of the first flag word.
    for (int i = 0; i < 4 && i < monster_blow_count; i++)
        if (m.blow_seen[i]) mask |= static_cast<std::uint16_t>(0x0040 << i);
    // Flag words 1-3, then the spell words (5-7); word 4 is not kept.
    constexpr int stored_words[6] = {0, 1, 2, 4, 5, 6};
    // The bit follows the position in stored_words, not the word's own index: position 3 is
    // known_flags[4] and sets 0x2000.
    for (int i = 0; i < 6; i++)
        if (m.known_flags[stored_words[i]]) mask |= static_cast<std::uint16_t>(0x0400 << i);

    w.u16(mask);
    if (mask & 0x0001) w.s16(m.sights);
    if (mask & 0x0002) w.s16(m.deaths);
    if (mask & 0x0004) w.s16(m.kills_this_life);
    if (mask & 0x0008) w.s16(m.kills_total);
    if (mask & 0x0010) w.u8(m.wake_count);
    w.u8(m.ignore_count);
    w.u8(m.max_gold_drop);
    w.u8(m.max_item_drop);
    if (mask & 0x0020) w.u8(m.spell_count);
    for (int i = 0; i < 4 && i < monster_blow_count; i++)
        if (mask & (0x0040 << i)) w.u8(m.blow_seen[i]);
    for (int i = 0; i < 6; i++)
        if (mask & (0x0400 << i)) w.u32(m.known_flags[stored_words[i]]);
}

// Nothing is returned, so a failed read shows only in r.failed. Fields whose bit is clear keep the
// defaults set by the reset.
void read_memory(save_reader& r, monster_memory* m)
{
    *m = monster_memory{};
    std::uint16_t mask = r.u16();
    if (mask & 0x0001) m->sights = r.s16();
    if (mask & 0x0002) m->deaths = r.s16();
    if (mask & 0x0004) m->kills_this_life = r.s16();
    if (mask & 0x0008) m->kills_total = r.s16();
    if (mask & 0x0010) m->wake_count = r.u8();
    m->ignore_count = r.u8();
    m->max_gold_drop = r.u8();
    m->max_item_drop = r.u8();
    if (mask & 0x0020) m->spell_count = r.u8();
    for (int i = 0; i < 4; i++) {
        if (!(mask & (0x0040 << i))) continue;
        // The byte is taken from the stream even when this build has no slot for the blow;
        // otherwise every later field would be read from the wrong place.
        std::uint8_t v = r.u8();
        if (i < monster_blow_count) m->blow_seen[i] = v;
    }
    // This table must equal the one in write_memory, or flag words would land in the wrong slots.
    // known_flags[3] is not in it and keeps its default.
    constexpr int stored_words[6] = {0, 1, 2, 4, 5, 6};
    for (int i = 0; i < 6; i++)
        if (mask & (0x0400 << i)) m->known_flags[stored_words[i]] = r.u32();
}

// There is no mask here: each field is written whatever its value, in the order read_monster
// expects.
void write_monster(save_writer& w, const monster_record& m)
{
    w.s16(m.r_idx);
    w.s16(m.ego_idx);
    w.s16(m.u_idx);
    w.u8(m.display_attr);
    w.u8(m.pos_y);
    w.u8(m.pos_x);
    w.s16(m.hp);
    w.s16(m.max_hp);
    // The braced list needs all eight fields to have one type, and its order is part of the save
    // format.
    for (std::uint8_t v : {m.speed, m.base_speed, m.energy, m.stun, m.confusion, m.fear, m.blindness, m.calm})
        w.u8(v);
    w.u16(m.sleep);
    w.u16(m.bleeding);
    w.u16(m.poison);
}

void read_monster(save_reader& r, monster_record* m)
{
    *m = monster_record{};
    m->r_idx = r.s16();
    m->ego_idx = r.s16();
    m->u_idx = r.s16();
    m->display_attr = r.u8();
    m->pos_y = r.u8();
    m->pos_x = r.u8();
    m->hp = r.s16();
    m->max_hp = r.s16();
    // Pointers let the loop fill the fields in place, in the same order as the list in
    // write_monster.
    for (std::uint8_t* v : {&m->speed, &m->base_speed, &m->energy, &m->stun, &m->confusion, &m->fear,
                            &m->blindness, &m->calm})
        *v = r.u8();
    m->sleep = r.u16();
    m->bleeding = r.u16();
    m->poison = r.u16();
}

// A fixed record like the monster's, matched field by field in read_trap.
void write_trap(save_writer& w, const trap_record& t)
{
    w.s16(t.kind);
    w.u8(t.pos_y);
    w.u8(t.pos_x);
    w.u8(t.charges);
    w.u8(t.visible ? 1 : 0);
}

void read_trap(save_reader& r, trap_record* t)
{
    *t = trap_record{};
    t->kind = r.s16();
    t->pos_y = r.u8();
    t->pos_x = r.u8();
    t->charges = r.u8();
    // Any nonzero byte becomes 1, so visible holds only 0 or 1 after loading.
    t->visible = r.u8() ? 1 : 0;
}
