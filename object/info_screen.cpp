// Item information on the screen: the inspection screen, the texts of the
// stores, the death menu and the dump, the item-detail sub-window and the
// "I" command.
#include "object/info.h"

#include <algorithm>

#include "core/term.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "object/describe.h"
#include "object/inven.h"
#include "player/bonus.h"
#include "player/magic.h"
#include "player/player.h"
#include "player/spell_menu.h"
#include "player/update.h"
#include "ui/input.h"
#include "ui/message.h"
#include "world/game.h"

namespace {

// Gathers an item's sentences into a text_pieces buffer and sends them to the terminal from row 1
// or, for the dump, to a file. The sub-window works in two steps: the show functions store a copy
// of an object in the shared detail state and raise PW_OBJECT, and item_detail_window later draws
// from that copy. Artifacts and kinds without an actual object are described through temporary
// records built here.
constexpr std::uint8_t LIGHT_BLUE = 14;

// What the item-detail sub-window shows.
struct detail_window_state {
    // A copy and not a pointer, so the window can be redrawn after the original item has moved or
    // gone.
    object_record object{};
    // False for an object made up from an artifact or kind entry, which has no damage summary or
    // origin to tell and gets the plain name.
    bool real = false;
};
detail_window_state detail;

// Entry 0 is skipped because 0 is the answer for "not found", also when the kind table is not
// loaded.
int silent_find_kind(int tval, int sval)
{
    for (int k = 1; kind_info && k < kind_head.record_count; k++)
        if (kind_info[k].tval == tval && kind_info[k].sval == sval) return k;
    return 0;
}

// Writes from the current cursor position, so callers move to row 1 first and leave row 0 to
// write_title.
void write_full_text(const object_record& o, bool real)
{
    text_pieces t;
    item_info_text(t, o, item_view::known);
    if (real) {
        if (o.tval == TV_HAFTED || o.tval == TV_POLEARM || o.tval == TV_SWORD || o.tval == TV_DIGGING)
            weapon_damage_summary(t, o);
        if (o.tval == TV_SHOT) missile_damage_summary(t, o);
        item_origin_text(t, o);
    }
    show_pieces(t);
}

void write_title(const object_record& o, bool real)
{
    char name[256];
    if (real) describe_object(name, sizeof name, o, false, DESC_EXTRA);
    else describe_object_plain(name, sizeof name, o, false, DESC_PLAIN);
    term_erase(0, 0, 255);
    put_text_at(LIGHT_BLUE, name, 0, 0);
}

bool inspectable(const object_record&) { return true; }

} // namespace

// A bad index or an artifact without a matching kind gives an empty record, which
// item_detail_window recognises by its missing kind.
object_record object_for_artifact(int a_idx)
{
    object_record o{};
    if (!artifact_info || a_idx <= 0 || a_idx >= artifact_head.record_count) return o;
    const artifact_entry& a = artifact_info[a_idx];
    const int k = silent_find_kind(a.tval, a.sval);
    if (!k) return o;
    prepare_object(&o, k);
    // The artifact's values are set after prepare_object so that they replace whatever it filled
    // in for the kind.
    o.a_idx = static_cast<std::uint8_t>(a_idx);
    o.pval = a.pval;
    o.toac = a.to_ac;
    o.tohit = a.to_hit;
    o.prefix = a.prefix;
    if (a.art_state & (ART_KNOWN | ART_BASIC_NOTE)) o.ident |= IDENT_KNOWN;
    if (a.flags[2] & OBJ3_LIGHT_CURSE) o.ident |= IDENT_CURSED;
    return o;
}

object_record object_for_kind(int k_idx)
{
    object_record o{};
    if (!kind_info || k_idx <= 0 || k_idx >= kind_head.record_count) return o;
    prepare_object(&o, k_idx);
    // Marked known so that the description shows the kind's flags and not just its light.
    o.ident |= IDENT_KNOWN;
    return o;
}

// push_screen and pop_screen must stay paired around the wait for a key, so that the previous
// screen comes back afterwards.
void inspect_item(const object_record& o, bool real)
{
    push_screen();
    // The text stands alone on the screen, not over what was there.
    erase_rows_from(1);
    term_goto(0, 1);
    write_full_text(o, real);
    write_title(o, real);
    term_refresh();
    read_key();
    pop_screen();
}

// Unlike inspect_item, this neither saves the screen, writes a title nor waits for a key; the
// caller does what it needs of these.
void show_item_text(const object_record& o, bool with_origin)
{
    text_pieces t;
    item_info_text(t, o, item_view::known);
    if (o.tval == TV_HAFTED || o.tval == TV_POLEARM || o.tval == TV_SWORD || o.tval == TV_DIGGING)
        weapon_damage_summary(t, o);
    if (o.tval == TV_SHOT) missile_damage_summary(t, o);
    if (with_origin) item_origin_text(t, o);
    term_goto(0, 1);
    show_pieces(t);
}

void write_item_text(const object_record& o)
{
    text_pieces t;
    item_info_text(t, o, item_view::known);
    term_goto(0, 1);
    show_pieces(t);
}

void dump_item_text(const object_record& o)
{
    text_pieces t;
    item_info_text(t, o, item_view::random_only);
    if (origin_worth_noting(o)) item_origin_text(t, o);
    file_pieces(t, true);
}

// Draws nothing itself: the flag asks for a redraw, and a later call before that redraw replaces
// the stored object.
void show_item_in_window(const object_record& o)
{
    detail.object = o;
    detail.real = true;
    player.pending_window |= PW_OBJECT;
}

void show_artifact_in_window(int a_idx)
{
    detail.object = object_for_artifact(a_idx);
    detail.real = false;
    player.pending_window |= PW_OBJECT;
}

void show_kind_in_window(int k_idx)
{
    detail.object = object_for_kind(k_idx);
    detail.real = false;
    player.pending_window |= PW_OBJECT;
}

void clear_item_window() { detail = detail_window_state{}; }

void item_detail_window()
{
    int w = 80, h = 24;
    term_size(&w, &h);
    for (int y = 0; y < h; y++) term_erase(0, y, 255);
    const object_record& o = detail.object;
    // The rows are wiped before this test, so an empty record leaves a blank window and not the
    // previous item.
    if (!o.kind) return;
    term_goto(0, 1);
    // Centres a list 66 columns wide: a window of 80 starts it at column 7, and one narrower than
    // the list at column 0.
    const int col = std::max((w - 66) / 2, 0);
    if (o.tval == TV_INSTRUMENT && o.sval < SONG_GROUP_COUNT && player_has_class_flag(CLASSFLAG_MUSIC)) {
        list_spells(o.sval, true, o.pval, 1, col);
        return;
    }
    // character_tables_ready is tested before player_class is used, so the order of the conditions
    // matters. A book the class has no entry for falls through to the ordinary text.
    if (o.tval == TV_BOOK && o.sval < MAGIC_BOOK_COUNT && character_tables_ready() && player_class().books[o.sval]) {
        list_spells(o.sval, false, 0, 1, col);
        return;
    }
    write_full_text(o, detail.real);
    write_title(o, detail.real);
}

void inspect_command()
{
    int choice = 0;
    if (!choose_item(&choice, "どのアイテムを調べますか? ", "調べられるアイテムがない。", USE_EQUIP | USE_INVEN | USE_FLOOR, inspectable))
        return;
    const object_record* o = chosen_object(choice);
    if (!o || !o->kind) return;
    show_item_in_window(*o);
    // Flushed before inspect_item, which waits for a key, so that the sub-window request is
    // handled before the wait.
    flush_pending();
    inspect_item(*o, true);
}
