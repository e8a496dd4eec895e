// Squelch rules: which items are marked for destruction, the marks and the
// destruction of marked items, and the settings as preference lines.
#include "object/squelch.h"

#include <cstdlib>
#include <cstring>

#include "core/text.h"
#include "data/flag_names.h"
#include "object/describe.h"
#include "object/inven.h"
#include "player/bonus.h"
#include "player/player.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/tick.h"

// Judges items against the player's squelch settings, records a verdict as an inscription, and
// later destroys what carries it. should_auto_destroy weighs worthlessness, the kind's mark and
// the quality level of the item's group; squelch_check turns its verdict into the inscription.
// destroy_marked_items goes by the inscription and not by the settings, so changing a level does
// not unmark an item. The levels here and the marks in kind_info are the shared state, which the
// preference lines load and save.
std::array<std::uint8_t, SQUELCH_LEVEL_COUNT> squelch_levels{};

// A row's position is its index into squelch_levels and the number saved in "Q:index:level" lines,
// so reordering rows would give stored levels to other classes.
const std::array<squelch_group, SQUELCH_GROUP_COUNT> squelch_quality_groups = {{
    {TV_SWORD, "刀剣類"},      {TV_POLEARM, "竿状武器"},   {TV_HAFTED, "鈍器"},  {TV_BOW, "弓"},
    {TV_SHOT, "矢"},           {TV_SHIELD, "シールド"},    {TV_HELM, "防具(頭)"}, {TV_GLOVES, "篭手"},
    {TV_BOOTS, "ブーツ"},      {TV_CLOAK, "クローク"},     {TV_DRAG_ARMOR, "ドラゴン・スケイルメイル"},
    {TV_SOFT_ARMOR, "防具(体)"}, {TV_DIGGING, "採掘道具"}, {TV_RING, "指輪"},   {TV_AMULET, "アミュレット"},
}};

namespace {

constexpr std::array<const char*, 5> level_texts = {
    "破壊しない", "呪われたアイテムを破壊", "普通以下のアイテムを破壊", "上質以下のアイテムを破壊",
    "伝説のアイテム以外を破壊",
};
constexpr std::array<char, 5> level_letters = {'N', 'C', 'V', 'G', 'A'};

bool class_senses_heavily()
{
    // The tables are tested first, so that player_class() is not consulted before they are ready.
    return character_tables_ready() && (player_class().flags & CLASSFLAG_PSEUDO_ID_HEAVY) != 0;
}

int feeling_of(const object_record& o, bool heavy)
{
    const sense_facts facts{o.tval,  o.a_idx != 0, o.e_idx != 0, object_is_cursed(o), object_is_broken(o),
                            o.tohit, o.toac};
    return sense_feeling(facts, heavy);
}

bool easy_known(const object_record& o)
{
    return object_is_aware(o) && (kind_of(o).flags[2] & OBJ3_EASY_KNOW);
}

// The quality-level rule; feeling 0 means the item tells nothing.
bool quality_says_destroy(int level, int feeling, bool reliable_good)
{
    // Levels are cumulative through the fallthroughs: at SQUELCH_GOOD a feeling of 103 fails both
    // equality tests and is caught by the range check of SQUELCH_CURSED.
    switch (level) {
    case SQUELCH_ALL_BUT_ARTIFACTS: return true;
    case SQUELCH_GOOD:
        if (feeling == FEEL_GOOD && reliable_good) return true;
        [[fallthrough]];
    case SQUELCH_AVERAGE:
        if (feeling == FEEL_AVERAGE) return true;
        [[fallthrough]];
    case SQUELCH_CURSED: return feeling >= FEEL_TERRIBLE && feeling <= FEEL_BROKEN;
    default: return false;
    }
}

// The inscription alone does not doom an item: destroy_marked_items also asks this, which spares
// artifacts and quest items.
bool destroyable(const object_record& o) { return o.kind && !o.a_idx && o.tval != TV_QUEST; }

} // namespace

int squelch_quality_group(int tval)
{
    for (int g = 0; g < SQUELCH_GROUP_COUNT; g++)
        if (squelch_quality_groups[static_cast<std::size_t>(g)].tval == tval) return g;
    return -1;
}

char squelch_level_letter(int level) { return level >= 0 && level < 5 ? level_letters[static_cast<std::size_t>(level)] : '?'; }
const char* squelch_level_text(int level) { return level >= 0 && level < 5 ? level_texts[static_cast<std::size_t>(level)] : ""; }

bool should_auto_destroy(object_record& o)
{
    if (!o.kind) return false;
    bool result = option_on(opt::squelch_junk) && object_worth(o) == 0 && !o.a_idx && o.tval != TV_QUEST;
    const kind_entry& k = kind_of(o);
    // A marked kind bypasses the quality levels: until the player is aware of the kind, only the
    // junk rule above can condemn the item.
    if (k.squelch) {
        result = result || k.aware;
    } else {
        const bool heavy_class = class_senses_heavily();
        const bool known = (o.ident & IDENT_KNOWN) != 0;
        int feeling = 0;
        bool has_feeling = true;
        if (known) feeling = feeling_of(o, true);
        else if (o.ident & IDENT_SENSE) feeling = feeling_of(o, heavy_class);
        else has_feeling = false;
        const int group = squelch_quality_group(o.tval);
        // Classes without a group have index -1 and must not reach the array. FEEL_GOOD counts as
        // reliable for a heavy-sensing class or an identified item; otherwise SQUELCH_GOOD keeps
        // the item.
        if (has_feeling && group >= 0 &&
            quality_says_destroy(squelch_levels[static_cast<std::size_t>(group)], feeling, heavy_class || known))
            result = true;
    }
    if (!result) return false;
    if (o.a_idx) {
        if (!(o.ident & IDENT_KNOWN) && !easy_known(o)) {
            // An artifact is spared, but its stored feeling is sharpened to one of three, keeping
            // its cursed, neutral or good leaning. A real price discount of 1-99 matches no case
            // and stays.
            switch (o.discount) {
            case 0: case FEELING_BASE: case FEEL_UNCURSED: case FEEL_INDESTRUCTIBLE: o.discount = FEEL_INDESTRUCTIBLE; break;
            case FEEL_TERRIBLE: case FEEL_CURSED: o.discount = FEEL_TERRIBLE; break;
            case FEEL_GOOD: case FEEL_SPECIAL: o.discount = FEEL_SPECIAL; break;
            default: break;
            }
        }
        return false;
    }
    // Any inscription protects an item, including the mark itself, so an item already marked gives
    // false here.
    return o.note == 0;
}

void mark_for_destruction(object_record& o)
{
    o.note = static_cast<std::uint16_t>(intern_add("squelch"));
    if (option_on(opt::auto_squelch)) player.pending_notice |= PN_SQUELCH;
}

bool is_marked_for_destruction(const object_record& o)
{
    const char* note = o.note ? intern_text(o.note) : nullptr;
    // A substring match: a longer inscription that contains the word also counts as marked.
    return note && std::strstr(note, "squelch");
}

bool squelch_check(object_record& o)
{
    if (!should_auto_destroy(o)) return false;
    mark_for_destruction(o);
    return true;
}

void squelch_check_slot(int slot)
{
    if (slot < 0 || slot >= INVEN_TOTAL) return;
    object_record& o = inventory[static_cast<std::size_t>(slot)];
    if (o.kind) squelch_check(o);
}

void squelch_check_kind(int k_idx)
{
    for (object_record& o : inventory)
        if (o.kind == k_idx) squelch_check(o);
    if (!object_list_ready() || !in_level(player.pos_y, player.pos_x)) return;
    for (int i = grid_object[player.pos_y][player.pos_x]; i; i = object_at(i).next_o_idx)
        if (object_at(i).kind == k_idx) squelch_check(object_at(i));
}

void destroy_marked_items()
{
    int count = 0;
    if (object_list_ready() && in_level(player.pos_y, player.pos_x)) {
        int seen = 0;
        for (int i = grid_object[player.pos_y][player.pos_x]; i && seen < PILE_MAX;) {
            // The link is read before the removal below, which may free the record that holds it.
            const int next = object_at(i).next_o_idx;
            const object_record& o = object_at(i);
            if (o.tval != TV_GOLD) {
                seen++;
                if (destroyable(o) && is_marked_for_destruction(o)) {
                    floor_change_number(i, -o.number);
                    floor_remove_empty(i);
                    count++;
                }
            }
            i = next;
        }
    }
    // Running downwards means that items which close up after a removal have already been
    // examined.
    for (int slot = INVEN_PACK - 1; slot >= 0; slot--) {
        const object_record& o = inventory[static_cast<std::size_t>(slot)];
        if (!destroyable(o) || !is_marked_for_destruction(o)) continue;
        pack_change_number(slot, -o.number);
        pack_remove_empty(slot);
        count++;
    }
    if (!count) {
        message_print(MSG_FAIL, 0, "自動破壊するアイテムがない。");
        return;
    }
    // The count is of stacks, not single objects: twenty arrows in one slot add 1.
    message_format(MSG_SUCCEED, 0, "アイテムを %d %s自動破壊した。", count, count > 9 ? "個" : "つ");
    player.pending_notice |= PN_COMBINE | PN_REORDER;
}

void reset_squelch_settings()
{
    squelch_levels.fill(SQUELCH_NONE);
}

int pref_squelch_line(char** fields, int count)
{
    // Base 0 accepts hexadecimal and octal too, so "010" reads as 8; text without digits reads as
    // 0.
    auto number = [](const char* t) { return std::strtol(t, nullptr, 0); };
    if (count == 2) {
        const long index = number(fields[0]), value = number(fields[1]);
        if (index < 0 || index >= SQUELCH_LEVEL_COUNT || value < 0 || value > SQUELCH_ALL_BUT_ARTIFACTS) return 1;
        squelch_levels[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
        return 0;
    }
    if (count != 4 || !kind_info) return 1;
    const long index = number(fields[0]), tval = number(fields[1]), sval = number(fields[2]);
    const std::uint8_t mark = number(fields[3]) ? 1 : 0;
    auto matches = [&](long k) { return kind_info[k].tval == tval && kind_info[k].sval == sval; };
    // The index is accepted only if its class and subclass agree; otherwise the search below finds
    // the kind by those two, so marks survive a renumbering. The range test must come before
    // matches, which indexes the array.
    if (index > 0 && index < kind_head.record_count && matches(index)) {
        kind_info[index].squelch = mark;
        return 0;
    }
    for (int k = 1; k < kind_head.record_count; k++) {
        if (!matches(k)) continue;
        kind_info[k].squelch = mark;
        return 0;
    }
    return 1;
}

void write_squelch_settings(std::FILE* f)
{
    std::fputs("\n\n# Squelch bits\n\n", f);
    for (int k = 1; kind_info && k < kind_head.record_count; k++) {
        const kind_entry& e = kind_info[k];
        if (!e.tval && !e.sval) continue;
        // Unmarked kinds are written as well, so that loading the file clears marks set since.
        std::fprintf(f, "Q:%d:%d:%d:%d\n", k, e.tval, e.sval, e.squelch ? 1 : 0);
    }
    std::fputs("\n\n# squelch_level array\n\n", f);
    for (int i = 0; i < SQUELCH_LEVEL_COUNT; i++) std::fprintf(f, "Q:%d:%d\n", i, squelch_levels[static_cast<std::size_t>(i)]);
    std::fputs("\n\n\n\n", f);
}
