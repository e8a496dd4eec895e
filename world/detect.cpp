// Detection: traps, doors, stairs, treasure, objects and monsters found on
// the grids of the map panel are marked, remembered and redrawn, with one
// message for each kind of thing found.
#include "world/spells.h"

#include "data/flag_names.h"
#include "data/world_info.h"
#include "monster/monster.h"
#include "object/object.h"
#include "player/player.h"
#include "ui/message.h"
#include "world/cave.h"
#include "world/map.h"
#include "world/trap.h"

#include <algorithm>

namespace {

// The grids of the map panel that lie on the level.
struct panel_area {
    int y1, x1, y2, x2; // inclusive
};
// Clips the panel to the level so that the grid arrays are indexed only inside it. With 66 rows, a
// panel of 24 rows starting at row 44 would end at 67 and is cut to 65.
panel_area current_panel()
{
    panel_area a;
    a.y1 = std::max<int>(0, player.panel_row);
    a.x1 = std::max<int>(0, player.panel_col);
    a.y2 = std::min<int>(player.level_height - 1, player.panel_row + panel_rows() - 1);
    a.x2 = std::min<int>(player.level_width - 1, player.panel_col + panel_cols() - 1);
    return a;
}

// Calls f row by row for the clipped panel. A return inside the callback skips only that grid, not
// the rest of the walk.
template <typename F>
void each_panel_grid(F&& f)
{
    const panel_area a = current_panel();
    for (int y = a.y1; y <= a.y2; y++)
        for (int x = a.x1; x <= a.x2; x++) f(y, x);
}

// Hands the result back unchanged, so a caller can print its single message and return in one
// statement.
bool report(bool found, const char* text)
{
    if (found) message_print(MSG_DETECT, 0, text);
    return found;
}

void remember(int y, int x)
{
    grid_flags[y][x] |= grid_remembered;
    redraw_grid(y, x);
}

// Marks the floor objects on the panel that pass the test.
template <typename F>
bool mark_objects(F&& wanted)
{
    if (!object_list_ready()) return false;
    bool found = false;
    each_panel_grid([&](int y, int x) {
        // Follows the pile from its first object through next_o_idx until 0, so objects lying
        // under others are found too.
        for (int o_idx = grid_object[y][x]; o_idx; o_idx = object_at(o_idx).next_o_idx) {
            object_record& o = object_at(o_idx);
            if (!o.kind || !wanted(o)) continue;
            o.marked = 1;
            found = true;
            redraw_grid(y, x);
        }
    });
    return found;
}

// Marks and shows the monsters on the panel that pass the test; learn is
// the flag (word, bit) the memory learns of each, word 0 for none.
template <typename F>
bool mark_monsters(F&& wanted, int learn_word, std::uint32_t learn_bit)
{
    if (!monster_list) return false;
    bool found = false;
    const panel_area a = current_panel();
    for (int m_idx = 1; m_idx < monster_max; m_idx++) {
        monster_record* m = monster_at_slot(m_idx);
        if (!m) continue;
        // Monsters are found through their list and not through the grids, so the panel's bounds
        // are tested by hand.
        if (m->pos_y < a.y1 || m->pos_y > a.y2 || m->pos_x < a.x1 || m->pos_x > a.x2) continue;
        if (!wanted(effective_race(*m))) continue;
        // The marks go on before the view update, so that update_monster_view already finds them
        // set.
        m->mflags |= MFLAG_MARKED | MFLAG_JUST_SHOWN;
        update_monster_view(m_idx, false);
        // Flag words count from 1 here but the flags array counts from 0: word 2 goes with
        // flags[1] and becomes LEARN_FLAGS1 + 1.
        if (learn_word) memory_learn(*m, LEARN_FLAGS1 + learn_word - 1, learn_bit, true);
        redraw_grid(m->pos_y, m->pos_x);
        found = true;
    }
    if (found) {
        monsters_detected = true;
        player.pending_window |= PW_MONLIST;
    }
    return found;
}

// Tells which object classes count as magical by class alone. Lights do so only with an sval above
// 1; for other classes sense_magic looks at the single object.
bool magic_class(int tval, int sval)
{
    switch (tval) {
    case TV_DRAG_ARMOR: case TV_SPIKE_LIGHT: case TV_AMULET: case TV_RING: case TV_STAFF: case TV_WAND:
    case TV_TALISMAN: case TV_ROD: case TV_SCROLL: case TV_POTION: case TV_DUST: case TV_BOOK: return true;
    case TV_LIGHT: return sval > 1;
    default: return false;
    }
}

} // namespace

bool sense_traps()
{
    bool found = false;
    each_panel_grid([&](int y, int x) {
        trap_record* t = trap_at(y, x);
        // Trap kinds without TRAPFLAG_DETECT stay hidden, and the player gets no hint of them.
        if (!t || !trap_info || !(trap_info[t->kind].flags & TRAPFLAG_DETECT)) return;
        t->visible = 1;
        remember(y, x);
        found = true;
    });
    return report(found, "トラップの存在を感じとった！");
}

bool sense_doors()
{
    bool found = false;
    each_panel_grid([&](int y, int x) {
        int f = grid_feat[y][x];
        // A secret door becomes an ordinary door for good, and a trap record on its grid, the
        // lock, is shown with it. Updating f lets the grid pass the range test below like other
        // doors.
        if (f == FEAT_SECRET) {
            set_grid_feat(y, x, FEAT_DOOR);
            if (trap_record* lock = trap_at(y, x)) lock->visible = 1;
            f = FEAT_DOOR;
        }
        // Everything from FEAT_OPEN to FEAT_DOOR counts, so this relies on the door codes lying
        // next to each other.
        if (f < FEAT_OPEN || f > FEAT_DOOR) return;
        remember(y, x);
        found = true;
    });
    return report(found, "ドアの存在を感じとった！");
}

bool sense_stairs()
{
    bool found = false;
    each_panel_grid([&](int y, int x) {
        if (grid_feat[y][x] != FEAT_LESS && grid_feat[y][x] != FEAT_MORE) return;
        remember(y, x);
        found = true;
    });
    return report(found, "階段の存在を感じとった！");
}

bool sense_buried_gold()
{
    bool found = false;
    each_panel_grid([&](int y, int x) {
        const int f = grid_feat[y][x];
        if (f != FEAT_MAGMA_H && f != FEAT_QUARTZ_H) return;
        // Adding 2 turns either hidden vein code into its revealed one, so both pairs must keep
        // that distance. The grid then no longer matches the test above.
        set_grid_feat(y, x, f + 2);
        remember(y, x);
        found = true;
    });
    return report(found, "埋蔵された財宝の存在を感じとった！");
}

// Takes just the gold lying on the floor; sense_buried_gold deals with the veins.
bool sense_gold()
{
    return report(mark_objects([](const object_record& o) { return o.tval == TV_GOLD; }), "財宝の存在を感じとった！");
}

bool sense_objects()
{
    return report(mark_objects([](const object_record& o) { return o.tval != TV_GOLD; }),
                  "アイテムの存在を感じとった！");
}

bool sense_magic()
{
    // Artifacts, ego items and positive bonuses count as magic, and so does a cursed object,
    // whatever its bonuses. A negative bonus alone does not.
    const bool found = mark_objects([](const object_record& o) {
        return magic_class(o.tval, o.sval) || o.a_idx || o.e_idx || o.tohit > 0 || o.toac > 0 || object_is_cursed(o);
    });
    return report(found, "魔法のアイテムの存在を感じとった！");
}

// Leaves out invisible races, which sense_invisible takes with the opposite test, so that together
// the two cover both kinds.
bool sense_monsters()
{
    const bool found = mark_monsters([](const monster_entry& r) { return !(r.flags[1] & MON2_INVISIBLE); }, 0, 0);
    return report(found, "モンスターの存在を感じとった！");
}

bool sense_invisible()
{
    // Being found this way proves the race invisible, so the monster memory learns that flag.
    const bool found =
        mark_monsters([](const monster_entry& r) { return (r.flags[1] & MON2_INVISIBLE) != 0; }, 2, MON2_INVISIBLE);
    return report(found, "透明な生物の存在を感じとった！");
}

// Tests for evil alone, so invisible evil monsters show up as well.
bool sense_evil()
{
    const bool found = mark_monsters([](const monster_entry& r) { return (r.flags[3] & MON4_EVIL) != 0; }, 4, MON4_EVIL);
    return report(found, "邪悪なる生物の存在を感じとった！");
}

bool sense_all()
{
    // The results are joined with |= because a short-circuiting || would stop after the first
    // success. Magic and evil need no pass of their own: the gold, object and monster passes
    // already cover them.
    bool found = sense_traps();
    found |= sense_doors();
    found |= sense_stairs();
    found |= sense_buried_gold();
    found |= sense_gold();
    found |= sense_objects();
    found |= sense_invisible();
    found |= sense_monsters();
    return found;
}
