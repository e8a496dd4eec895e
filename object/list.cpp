// The level's object list: slots, floor piles, compaction, wiping between
// levels, adding to a pile, dropping near a grid and placing new finds.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/memory.h"
#include "core/random.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "data/limits.h"
#include "monster/monster.h"
#include "object/describe.h"
#include "object/object.h"
#include "player/player.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/map.h"
#include "world/view.h"

// Keeps the objects that lie on the level or are held by monsters as records in one list, linked
// by slot number. Slot 0 is not handed out, so 0 means no object and ends a chain. A floor pile
// starts in grid_object, a hoard in first_held, and link_to finds the link that leads to a given
// object. Removing leaves a gap, which take_object_slot reuses once the end of the list is
// reached. compress_objects closes gaps by moving records, so slot numbers kept elsewhere go
// stale.
object_record* object_list = nullptr;
int object_list_size = 0;
// One past the highest slot handed out; with gaps in the list it is larger than object_count + 1.
int object_max = 1;
int object_count = 0;
bool good_item_found = false;

namespace {

// Owns the records. object_list only points into it and has to be set again whenever this is
// resized.
std::vector<object_record> list_storage;

// The head of a monster's hoard (nullptr past the monster list).
std::int16_t* hoard_head(int m_idx)
{
    if (!monster_list || m_idx <= 0 || m_idx >= monster_capacity) return nullptr;
    return &monster_list[m_idx].first_held;
}

// Checks the bounds of the grid arrays, not those of the present level.
bool grid_in_use(int y, int x) { return y >= 0 && y < MAX_LEVEL_HEIGHT && x >= 0 && x < MAX_LEVEL_WIDTH; }

// The link that points at o_idx: a grid head, a hoard head or another
// object's next link (nullptr when none is found).
std::int16_t* link_to(int o_idx)
{
    const object_record& o = object_list[o_idx];
    std::int16_t* link = nullptr;
    // The holder field alone decides which chain is searched, so it has to agree with the chain
    // the object is really in.
    if (o.held_m_idx) {
        link = hoard_head(o.held_m_idx);
        if (!link) return nullptr;
    } else {
        if (!grid_in_use(o.pos_y, o.pos_x)) return nullptr;
        link = &grid_object[o.pos_y][o.pos_x];
    }
    while (link && *link) {
        if (*link == o_idx) return link;
        // Moving on to the address of the next link lets callers cut out an object in one way,
        // whether it is the head or further down.
        link = &object_list[*link].next_o_idx;
    }
    return nullptr;
}

// Takes back the created mark of an artifact that could not be placed; for other objects it does
// nothing.
void lose_artifact(const object_record& o)
{
    if (o.a_idx && o.a_idx < artifact_head.record_count) artifact_info[o.a_idx].art_state &= ~ART_CREATED;
}

void vanish_message(const object_record& o, const char* why)
{
    if (o.tval != TV_DUST) {
        char name[160];
        describe_object(name, sizeof name, o, true, DESC_PLAIN);
        message_format(MSG_ITEM_BREAK, 0, "%sは消えた。", name);
    }
    if (option_on(opt::cheat_wizard)) message_format(MSG_CHEAT, -1, "破損(%s)", why);
}

// Says where an object dropped at the player's feet came to rest instead.
void landing_message(const object_record& o, int dy, int dx)
{
    char where[32] = "";
    const char* ns = dy < 0 ? "北" : dy > 0 ? "南" : "";
    const char* ew = dx > 0 ? "東" : dx < 0 ? "西" : "";
    // A diagonal step counts as one: dy -1 and dx 1 give 1 step and すぐ北東の床, dy 2 and dx -1 give 2
    // steps and 南西へ2マス先の床.
    const int steps = std::max(std::abs(dy), std::abs(dx));
    if (steps <= 1)
        format_into(where, sizeof where, "すぐ%s%sの床", ns, ew);
    else
        format_into(where, sizeof where, "%s%sへ%dマス先の床", ns, ew, steps);
    char name[160];
    describe_object(name, sizeof name, o, true, DESC_PLAIN);
    message_format(MSG_DROP, -1, "%sは足下に置けず、%sに転がった。", name, where);
}

} // namespace

void init_object_list(int size)
{
    if (size <= 0) size = limits ? limits->object_list_size : 0;
    // Slot 0 stays unused, so 2 is the smallest size that can hold an object.
    if (size < 2) size = 2;
    list_storage.assign(static_cast<std::size_t>(size), object_record{});
    object_list = list_storage.data();
    object_list_size = size;
    object_max = 1;
    object_count = 0;
}

void free_object_list()
{
    list_storage.clear();
    list_storage.shrink_to_fit();
    object_list = nullptr;
    object_list_size = 0;
    object_max = 1;
    object_count = 0;
    forget_kind_table();
}

bool object_list_ready() { return object_list != nullptr; }

// Makes no range check. The reference names a slot, so after compress_objects it may show another
// object or an empty record.
object_record& object_at(int o_idx) { return object_list[o_idx]; }

int take_object_slot()
{
    // Unused slots at the end go first, and gaps are searched only when none are left. The slot is
    // counted at once, so the caller must fill it; 0 means that the list is full.
    if (object_max < object_list_size) {
        object_count++;
        return object_max++;
    }
    for (int i = 1; i < object_max; i++) {
        if (object_list[i].kind) continue;
        object_count++;
        return i;
    }
    if (level_ready) msg_print("アイテムが多すぎる！");
    return 0;
}

void unlink_object(int o_idx)
{
    if (o_idx <= 0 || o_idx >= object_max || !object_list[o_idx].kind) return;
    object_record& o = object_list[o_idx];
    // Only the chain changes: the record stays in use and counted, and the caller has to link it
    // somewhere again.
    if (std::int16_t* link = link_to(o_idx)) *link = o.next_o_idx;
    if (!o.held_m_idx && level_ready) redraw_grid(o.pos_y, o.pos_x);
    o.next_o_idx = 0;
}

void remove_object(int o_idx)
{
    if (o_idx <= 0 || o_idx >= object_max || !object_list[o_idx].kind) return;
    object_record& o = object_list[o_idx];
    // The link has to be found before the record is cleared, because link_to reads the holder and
    // position from it.
    if (std::int16_t* link = link_to(o_idx)) *link = o.next_o_idx;
    if (!o.held_m_idx && level_ready) redraw_grid(o.pos_y, o.pos_x);
    o = object_record{};
    object_count--;
}

void remove_pile(int y, int x)
{
    if (!grid_in_use(y, x)) return;
    for (int i = grid_object[y][x]; i;) {
        const int next = object_list[i].next_o_idx;
        object_list[i] = object_record{};
        object_count--;
        i = next;
    }
    grid_object[y][x] = 0;
    if (level_ready) redraw_grid(y, x);
}

int pile_count(int y, int x)
{
    int n = 0;
    if (!grid_in_use(y, x)) return 0;
    // The limit on n ends the count even if a damaged chain runs in a circle.
    for (int i = grid_object[y][x]; i && n <= object_list_size; i = object_list[i].next_o_idx) n++;
    return n;
}

void compress_objects(int size)
{
    // With a size of 0 nothing is deleted and no message appears; only the gaps are closed.
    if (size > 0) {
        msg_print("アイテム情報を圧縮しています...");
        player.pending_redraw |= PR_MAP;
        player.pending_window |= PW_OVERHEAD;
    }
    int deleted = 0;
    // Each pass reaches deeper kinds and nearer objects. Pass 1 looks at kinds up to level 5 at a
    // distance of 95 or more, pass 10 at level 50 and distance 50, and from pass 20 on distance no
    // longer matters. Fewer than size objects may be gone when the passes run out.
    for (int cur = 1; deleted < size && cur < 2000; cur++) {
        for (int i = 1; i < object_max && deleted < size; i++) {
            object_record& o = object_list[i];
            if (!o.kind) continue;
            const kind_entry& k = kind_of(o);
            if (k.level > 5 * cur) continue;
            int y = o.pos_y, x = o.pos_x;
            if (o.held_m_idx) {
                // A held object gets past this test one time in ten and then faces the usual
                // chance, so an ordinary one goes about once in a hundred tries.
                if (random_below(100) < 90) continue;
                if (const monster_record* m = monster_at_slot(o.held_m_idx)) {
                    y = m->pos_y;
                    x = m->pos_x;
                } else {
                    y = player.pos_y;
                    x = player.pos_x;
                }
            }
            const int d = 100 - 5 * cur;
            if (d > 0 && grid_distance(y, x, player.pos_y, player.pos_x) < d) continue;
            // chance is the percentage that is spared. A known kind marked for squelching always
            // goes, but the artifact test comes last and overrides that, sparing artifacts
            // completely before pass 1000.
            int chance = 90;
            if (k.aware && k.squelch) chance = 0;
            if (o.a_idx && cur < 1000) chance = 100;
            if (random_below(100) < chance) continue;
            remove_object(i);
            deleted++;
        }
    }
    // Close the gaps by moving the last object into each free slot.
    for (int i = object_max - 1; i >= 1; i--) {
        // Going down from the top, every slot above i is filled, so the last record is in use
        // unless it is i itself. With slots 1 to 5 and gaps at 2 and 5, slot 5 is cut off, then 4
        // moves into 2 and object_max becomes 4.
        if (object_list[i].kind) continue;
        const int last = object_max - 1;
        if (last != i) {
            // The link is changed before the move, while link_to can still read the record in its
            // old slot.
            if (std::int16_t* link = link_to(last)) *link = static_cast<std::int16_t>(i);
            object_list[i] = object_list[last];
            object_list[last] = object_record{};
        }
        object_max--;
    }
}

void clear_object_list()
{
    for (int i = 1; i < object_max; i++) {
        object_record& o = object_list[i];
        if (!o.kind || !o.a_idx || o.a_idx >= artifact_head.record_count) continue;
        artifact_entry& a = artifact_info[o.a_idx];
        const kind_entry& k = kind_of(o);
        const bool easy = (k.flags[2] & OBJ3_EASY_KNOW) && k.aware;
        // With no level ready, or with birth_preserve on, an artifact left unidentified loses its
        // created mark, and so is not marked lost below. One that is easily known counts as
        // identified.
        if ((!level_ready || option_on(opt::birth_preserve)) && !(o.ident & IDENT_KNOWN) && !easy)
            a.art_state &= ~ART_CREATED;
        // This test has to come before ART_KNOWN is set, or no artifact would be marked lost.
        if ((a.art_state & ART_CREATED) && !(a.art_state & ART_KNOWN)) a.art_state |= ART_LOST;
        a.art_state |= ART_KNOWN | ART_BASIC_NOTE;
    }
    for (int i = 1; i < object_max; i++) {
        const object_record& o = object_list[i];
        if (!o.kind) continue;
        // Every chain goes, so its head is simply zeroed. This needs the records' holders and
        // positions, so it runs before they are wiped.
        if (o.held_m_idx) {
            if (std::int16_t* head = hoard_head(o.held_m_idx)) *head = 0;
        } else if (grid_in_use(o.pos_y, o.pos_x)) {
            grid_object[o.pos_y][o.pos_x] = 0;
        }
    }
    for (int i = 0; i < object_list_size; i++) object_list[i] = object_record{};
    object_max = 1;
    object_count = 0;
}

int add_to_pile(int y, int x, const object_record& o)
{
    if (!grid_in_use(y, x)) return 0;
    int n = 0;
    // A stack that matches takes the object even when the pile is full; the limit counts only when
    // a new record is needed. The result is the slot of the stack or the new record, 0 when
    // nothing was placed.
    for (int i = grid_object[y][x]; i; i = object_list[i].next_o_idx) {
        if (objects_stack(object_list[i], o)) {
            merge_into_stack(&object_list[i], o);
            return i;
        }
        n++;
    }
    if (n >= PILE_MAX) return 0;
    // Taken after the other checks, since a slot that is handed out is already counted.
    const int slot = take_object_slot();
    if (!slot) return 0;
    object_record& q = object_list[slot];
    q = o;
    q.pos_y = static_cast<std::uint8_t>(y);
    q.pos_x = static_cast<std::uint8_t>(x);
    q.held_m_idx = 0;
    q.next_o_idx = grid_object[y][x];
    grid_object[y][x] = static_cast<std::int16_t>(slot);
    // A grid in view shows the new object at once, as the player sees it land.
    if (level_ready) {
        remember_grid(y, x);
        redraw_grid(y, x);
    }
    return slot;
}

void drop_object_near(const object_record& o, int break_chance, int y, int x)
{
    const bool artifact = o.a_idx != 0;
    // A break_chance of 0 or less never breaks anything, and artifacts never break.
    if (!artifact && break_chance >= 0 && random_below(100) < break_chance) {
        vanish_message(o, "破損");
        return;
    }
    int best_score = -1, best_y = -1, best_x = -1, ties = 0;
    for (int dy = -3; dy <= 3; dy++) {
        for (int dx = -3; dx <= 3; dx++) {
            // Cuts the corners off the square: an offset of 3 and 1 gives 10 and is in, 3 and 2
            // gives 13 and is out.
            const int d2 = dy * dy + dx * dx;
            if (d2 > 10) continue;
            const int ty = y + dy, tx = x + dx;
            if (!in_level_interior(ty, tx) || grid_feat[ty][tx] != FEAT_FLOOR) continue;
            if ((dy || dx) && !path_clear(y, x, ty, tx)) continue;
            int k = 0;
            bool merges = false;
            for (int i = grid_object[ty][tx]; i; i = object_list[i].next_o_idx) {
                k++;
                if (objects_stack(object_list[i], o)) merges = true;
            }
            if (!merges) k++;
            // A pile holds PILE_MAX objects: a grid it would overflow is no place.
            if (k > PILE_MAX) continue;
            // One more object in the pile costs 5, distance costs its square. An empty start grid
            // scores 995; if one unlike object lies there, k is 2 and it scores 990, so an empty
            // grid beside it with 994 wins. Where the object merges, k does not grow.
            const int score = 1000 - 5 * k - d2;
            if (score < best_score) continue;
            if (score > best_score) ties = 0;
            ties++;
            // Among equal scores the second replaces the first with a chance of 1 in 2, the third
            // with 1 in 3, and so on, which gives every tied grid the same chance.
            if (score > best_score || random_below(ties) == 0) {
                best_score = score;
                best_y = ty;
                best_x = tx;
            }
        }
    }
    if (best_y < 0 && !artifact) {
        vanish_message(o, "床上に隙間がない");
        return;
    }
    // Only an artifact gets this far without a place. The first 1000 tries wander from floor grid
    // to floor grid one step at a time, the rest pick grids anywhere on the level, and only a grid
    // without objects will do.
    if (best_y < 0) {
        int cy = y, cx = x;
        const int h = player.level_height ? player.level_height : MAX_LEVEL_HEIGHT;
        const int w = player.level_width ? player.level_width : MAX_LEVEL_WIDTH;
        for (int tries = 0; tries < 20000; tries++) {
            int ty, tx;
            if (tries < 1000) {
                ty = cy + random_below(3) - 1;
                tx = cx + random_below(3) - 1;
            } else {
                ty = random_below(h);
                tx = random_below(w);
            }
            if (!in_level(ty, tx) || grid_feat[ty][tx] != FEAT_FLOOR) continue;
            cy = ty;
            cx = tx;
            if (!grid_object[ty][tx]) {
                best_y = ty;
                best_x = tx;
                break;
            }
        }
    }
    // A place may be found and the object still not fit when the list is full; an artifact then
    // gives back its created mark.
    if (best_y < 0 || !add_to_pile(best_y, best_x, o)) {
        vanish_message(o, "アイテムが多すぎ");
        lose_artifact(o);
        return;
    }
    play_type_sound(MSG_DROP);
    // A break_chance of 0 leaves this message out; the drops from the pack use 0 and print their
    // own.
    if (break_chance != 0 && best_y == player.pos_y && best_x == player.pos_x)
        message_print(MSG_DROP, -1, "何かが足下に転がってきた。");
    if (y == player.pos_y && x == player.pos_x && (best_y != y || best_x != x))
        landing_message(o, best_y - y, best_x - x);
}

bool place_new_object(int y, int x, bool good, bool great)
{
    if (!in_level(y, x) || grid_feat[y][x] != FEAT_FLOOR || grid_object[y][x]) return false;
    object_record o{};
    if (!create_object(&o, good, great, true)) return false;
    set_origin(&o, ORIGIN_FLOOR, 0, 0, 0);
    // create_object may have made an artifact, so a failed placement has to undo its created mark.
    if (!add_to_pile(y, x, o)) {
        lose_artifact(o);
        return false;
    }
    return true;
}

bool place_new_gold(int y, int x)
{
    if (!in_level(y, x) || grid_feat[y][x] != FEAT_FLOOR || grid_object[y][x]) return false;
    object_record o{};
    if (!create_gold(&o, 0)) return false;
    set_origin(&o, ORIGIN_FLOOR, 0, 0, 0);
    return add_to_pile(y, x, o) != 0;
}

void acquire_objects(int y, int x, int count, bool great, bool real_depth)
{
    for (int n = 0; n < count; n++) {
        object_record o{};
        // A failed creation is passed over without another try, so fewer than count objects may
        // appear.
        if (!create_object(&o, true, great, real_depth)) continue;
        set_origin(&o, ORIGIN_MAGIC, 0, 0, 0);
        // With -1 nothing breaks, yet the message for an object landing at the player's feet still
        // appears, which 0 would suppress.
        drop_object_near(o, -1, y, x);
    }
}
