// Floor objects as the map and generation see them: pile glyphs, seen marks,
// artifacts on a grid, finds of one class, the quest item and kind glyphs.
#include "object/floor.h"

#include "object/inven.h"
#include "object/object.h"
#include "persist/pref.h"
#include "ui/options.h"
#include "world/cave.h"

void object_glyph(int o_idx, std::uint8_t* attr, std::uint8_t* ch) { object_glyph(object_at(o_idx), attr, ch); }

void object_glyph(const object_record& o, std::uint8_t* attr, std::uint8_t* ch)
{
    // A flavoured kind takes the character stored for its flavour byte in special_char; when that
    // is zero, or the kind has no flavour, its own character is used.
    const kind_entry& k = kind_of(o);
    *attr = static_cast<std::uint8_t>(object_colour(o));
    *ch = k.flavor && special_char[k.flavor] ? special_char[k.flavor] : k.display_char;
}

// Counts just the marked objects, so unseen ones neither show nor turn the grid into a pile. Two
// or more give the glyph of kind 0 when the option is on; otherwise the first marked one shows.
// With none it returns false and leaves attr and ch untouched.
bool pile_glyph(int y, int x, std::uint8_t* attr, std::uint8_t* ch)
{
    if (!in_level(y, x)) return false;
    int first = 0, seen = 0;
    for (int i = grid_object[y][x]; i; i = object_at(i).next_o_idx) {
        if (!object_at(i).marked) continue;
        if (!first) first = i;
        seen++;
    }
    if (!first) return false;
    if (seen > 1 && option_on(opt::show_piles) && kind_head.record_count > 0) {
        *attr = kind_info[0].display_attr;
        *ch = kind_info[0].display_char;
        return true;
    }
    object_glyph(first, attr, ch);
    return true;
}

void mark_pile_seen(int y, int x)
{
    if (!in_level(y, x)) return;
    for (int i = grid_object[y][x]; i; i = object_at(i).next_o_idx) object_at(i).marked = 1;
}

void mark_all_floor_objects(bool seen)
{
    for (int i = 1; i < object_max; i++) {
        object_record& o = object_at(i);
        // Empty slots and objects held by a monster keep their mark.
        if (o.kind && !o.held_m_idx) o.marked = seen ? 1 : 0;
    }
}

bool pile_has_artifact(int y, int x)
{
    if (!in_level(y, x)) return false;
    for (int i = grid_object[y][x]; i; i = object_at(i).next_o_idx)
        if (object_at(i).a_idx) return true;
    return false;
}

// A size of 1024 counts as full at 1023; a size of 0 never does.
bool object_list_is_full() { return object_list_size > 0 && object_count >= object_list_size - 1; }

bool place_new_object_of_tval(int y, int x, int tval)
{
    if (!in_level(y, x) || grid_feat[y][x] != FEAT_FLOOR) return false;
    object_record o{};
    // The object is built in a local record and gets its origin before add_to_pile, whose 0 is
    // passed on as failure.
    if (!create_object_of_tval(&o, tval, false, false, true)) return false;
    set_origin(&o, ORIGIN_FLOOR, 0, 0, 0);
    return add_to_pile(y, x, o) != 0;
}

bool carrying_quest_item()
{
    for (const object_record& o : inventory)
        if (o.kind && o.tval == TV_QUEST) return true;
    return false;
}

void reset_object_visuals()
{
    // Kind 0 is included because pile_glyph draws piles with it; a null kind_info ends the loop at
    // once.
    for (int k = 0; kind_info && k < kind_head.record_count; k++) {
        kind_info[k].display_attr = kind_info[k].default_attr;
        kind_info[k].display_char = kind_info[k].default_char;
    }
}
