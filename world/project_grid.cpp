// What projections do to the grids they reach and to the objects lying on
// them: light and darkness, stone to mud, doors, traps and walls; objects
// burnt, melted, shattered or destroyed by their element.
#include "world/project.h"

#include "core/random.h"
#include "data/flag_names.h"
#include "data/world_info.h"
#include "object/describe.h"
#include "object/object.h"
#include "player/player.h"
#include "ui/message.h"
#include "world/cave.h"
#include "world/generate.h" // object_level
#include "world/map.h"
#include "world/trap.h"

namespace {

bool in_view(int y, int x) { return grid_flags[y][x] & grid_in_view; }

// A grid with no trap, an unloaded trap table or a kind outside the table gives 0, so callers can
// test flag bits straight away without first checking that a trap exists.
std::uint32_t trap_flags_at(int y, int x)
{
    const trap_record* t = trap_at(y, x);
    if (!t || !trap_info || t->kind <= 0 || t->kind >= trap_head.record_count) return 0;
    return trap_info[t->kind].flags;
}

void say(const char* text) { message_print(MSG_EFFECT, 0, text); }

// Stone to mud on a grid that blocks sight (permanent rock is untouched).
bool dissolve(int y, int x)
{
    const int f = grid_feat[y][x];
    // Besides sight, the test relies on the order of the feature codes: everything from
    // FEAT_PERM_EXTRA up is refused here, which lets the branches below use plain ranges. What
    // remains after the walls, veins and rubble falls to the last branch and is treated as a door.
    if (!(grid_flags[y][x] & grid_blocks_sight) || f >= FEAT_PERM_EXTRA) return false;
    // Read before the mark is cleared further down; the messages and the result both depend on
    // what the player knew beforehand.
    const bool remembered = grid_flags[y][x] & grid_remembered;
    bool obvious = false;
    bool gold = false, hidden = false;
    if (f >= FEAT_WALL_EXTRA) {
        if (remembered) say("壁が溶けて泥になった！");
    } else if (f == FEAT_MAGMA || f == FEAT_QUARTZ) {
        if (remembered) say("鉱脈が溶けて泥になった！");
    } else if (f >= FEAT_MAGMA_H && f <= FEAT_QUARTZ_K) {
        // Draws of 90 to 99 out of 100 keep the treasure, one vein in ten. The draw is made
        // whether or not the player remembers the grid, because the gold is placed either way.
        gold = random_below(100) >= 90;
        if (remembered) {
            say("鉱脈が溶けて泥になった！");
            message_print(MSG_EFFECT, -1, gold ? "何かを見つけた！" : "財宝が失われた！");
        }
    } else if (f == FEAT_RUBBLE) {
        if (remembered) say("岩石が溶けて泥になった！");
        hidden = random_below(100) < 10;
    } else {
        if (remembered) say("ドアが溶けて泥になった！");
        // Only a lock goes with its door; a trap of another sort on the grid is left alone.
        if (trap_flags_at(y, x) & TRAPFLAG_LOCK) remove_trap_at(y, x);
    }
    if (remembered) obvious = true;

    // The mark belonged to the old feature, so it is dropped along with it. From here on the saved
    // copy must be used instead of the flag.
    grid_flags[y][x] &= static_cast<std::uint8_t>(~grid_remembered);
    set_grid_feat(y, x, FEAT_FLOOR);
    // With no object list the rock still turns to floor, but nothing is dropped.
    if (object_list_ready()) {
        if (gold) {
            // object_level is shared with the rest of generation, so the raise of 5 has to be
            // undone by the same amount right after the gold is placed.
            object_level += 5;
            place_new_gold(y, x);
            object_level -= 5;
        } else if (hidden) {
            // The remembered mark has just been cleared, so this asks whether the grid is seen.
            // The result can therefore become true for rubble the player had not remembered.
            if (grid_flags[y][x] & grid_seen) {
                say("岩石の下に何か隠されていた！");
                obvious = true;
            }
            place_new_object(y, x, false, false);
        }
    }
    player.pending_update |= PU_VIEW | PU_LIGHT | PU_MONSTERS;
    player.pending_redraw |= PR_MAP;
    return obvious;
}

// Both conditions must hold: a trap without TRAPFLAG_PLAYER does not match, whatever other bits it
// carries.
bool player_trap_with(std::uint32_t flags, std::uint32_t any_of)
{
    return (flags & TRAPFLAG_PLAYER) && (flags & any_of);
}

} // namespace

// The result says whether the player could notice something, not whether the grid changed; locking
// a door, for instance, changes it and still returns false. The distance is ignored, and damage
// matters only to make_trap.
bool affect_grid(int, int, int y, int x, int damage, projection_kind kind)
{
    if (!in_level(y, x)) return false;
    bool obvious = false;
    switch (kind) {
    case projection_kind::weak_light:
    case projection_kind::light:
        // The grid is lit even when out of view; only the recalculation and the result depend on
        // the player seeing it.
        grid_flags[y][x] |= grid_lit;
        if (!in_view(y, x)) return false;
        player.pending_update |= PU_VIEW | PU_LIGHT;
        return true;
    case projection_kind::weak_dark:
    case projection_kind::dark:
        grid_flags[y][x] &= static_cast<std::uint8_t>(~grid_lit);
        // Only features up to FEAT_FLOOR are forgotten, so darkness does not wipe walls and doors
        // from the player's map.
        if (grid_feat[y][x] <= FEAT_FLOOR) grid_flags[y][x] &= static_cast<std::uint8_t>(~grid_remembered);
        if (!in_view(y, x)) return false;
        player.pending_update |= PU_VIEW | PU_LIGHT;
        return true;
    case projection_kind::stone_to_mud:
        return dissolve(y, x);
    case projection_kind::destroy_doors: {
        const int f = grid_feat[y][x];
        if (f == FEAT_OPEN || f == FEAT_BROKEN || f == FEAT_DOOR) {
            if (in_view(y, x)) {
                obvious = true;
                // Of the three door features only the closed one asks for a new view, since
                // removing it is what opens a line of sight.
                if (f == FEAT_DOOR) player.pending_update |= PU_VIEW;
            }
            grid_flags[y][x] &= static_cast<std::uint8_t>(~grid_remembered);
            set_grid_feat(y, x, FEAT_FLOOR);
        }
        const std::uint32_t tf = trap_flags_at(y, x);
        // A lock is removed without counting as noticed and without needing TRAPFLAG_PLAYER; other
        // traps need that flag and count when in view.
        if (tf & TRAPFLAG_LOCK) {
            remove_trap_at(y, x);
        } else if (player_trap_with(tf, TRAPFLAG_FLOOR | TRAPFLAG_CHEST)) {
            remove_trap_at(y, x);
            if (in_view(y, x)) obvious = true;
        }
        if (obvious) say("まばゆい閃光が走った！");
        return obvious;
    }
    case projection_kind::destroy_traps:
        // A secret door is revealed as a closed door, not removed.
        if (grid_feat[y][x] == FEAT_SECRET) {
            set_grid_feat(y, x, FEAT_DOOR);
            if (in_view(y, x)) obvious = true;
        }
        if (player_trap_with(trap_flags_at(y, x), TRAPFLAG_FLOOR | TRAPFLAG_LOCK | TRAPFLAG_CHEST)) {
            remove_trap_at(y, x);
            if (in_view(y, x)) obvious = true;
        }
        if (obvious) say("まばゆい閃光が走った！");
        return obvious;
    case projection_kind::make_wall:
    case projection_kind::make_door:
        if (!grid_is_empty_floor(y, x)) return false;
        set_grid_feat(y, x, kind == projection_kind::make_wall ? FEAT_QUARTZ : FEAT_DOOR);
        player.pending_update |= PU_VIEW | PU_LIGHT;
        player.pending_redraw |= PR_MAP;
        return grid_flags[y][x] & grid_remembered;
    case projection_kind::make_trap:
        if (trap_at(y, x)) return false;
        // Here damage is a class selector, not an amount: 3 and 2 pick their own class and any
        // other value gives the first. That is why it is used undivided by distance.
        place_trap_of_class(damage == 3 ? TRAPFLAG_TRAPS3 : damage == 2 ? TRAPFLAG_TRAPS2 : TRAPFLAG_TRAPS1, y, x);
        return false;
    case projection_kind::lock_doors:
        // The feature is read again below, so an open door is shut and locked in one pass. A door
        // with a monster standing in it stays open and gets no lock.
        if (grid_feat[y][x] == FEAT_OPEN && !grid_monster[y][x]) set_grid_feat(y, x, FEAT_DOOR);
        if (grid_feat[y][x] == FEAT_DOOR) {
            place_lock(y, x, true, TRAP_LOCK_SPELL);
            redraw_grid(y, x);
        }
        return false;
    default:
        return false;
    }
}

bool object_ignores_element(const object_record& o, int element)
{
    // The range check also keeps 11 + element within the brand slots 11 to 14; fire, element 2,
    // looks at slot 13.
    if (element < 0 || element > 3) return false;
    std::uint8_t resists[resist_count];
    object_resists(o, resists);
    if (resists[element] >= 11) return true;
    std::uint8_t slays[slay_count];
    object_slays(o, slays);
    if (slays[11 + element] >= 11) return true;
    std::uint32_t flags[3];
    object_flags(o, flags);
    return flags[2] & OBJ3_IGNORE_ELEM;
}

namespace {

// The element tests of the floor handler: material test and element.
enum element_code : int { ELEM_ACID = 0, ELEM_ELEC, ELEM_FIRE, ELEM_COLD };
// material_harmed numbers the elements from 1, hence the shift: cold is 3 here and is passed as 4.
bool fails(const object_record& o, int element) { return material_harmed(object_material(o), element + 1); }

// ignored has a meaning only when struck is set, and note then holds the text for the destruction
// message.
struct strike_result {
    bool struck = false, ignored = false;
    const char* note = nullptr;
};

strike_result strike_object(const object_record& o, projection_kind kind)
{
    strike_result r;
    // A failed material test leaves the result untouched, so this can run twice for plasma: an
    // object harmed by both elements ends with the lightning text and the lightning answer for
    // ignored.
    auto element = [&](int e, const char* note) {
        if (!fails(o, e)) return;
        r.struck = true;
        r.ignored = object_ignores_element(o, e);
        r.note = note;
    };
    switch (kind) {
    case projection_kind::mana:
        // No material or resistance is consulted for mana; only the artifact rule at the end can
        // spare an object.
        r.struck = true;
        r.note = "壊れた！";
        break;
    case projection_kind::holy:
        if (o.ident & IDENT_CURSED) {
            r.struck = true;
            r.note = "壊れた！";
        }
        break;
    case projection_kind::plasma:
        element(ELEM_FIRE, "燃え上がった！");
        element(ELEM_ELEC, "壊れた！");
        break;
    case projection_kind::ice:
    case projection_kind::force:
    case projection_kind::sound:
    case projection_kind::shards:
        // These kinds borrow the material test of cold but do not ask whether the object ignores
        // cold.
        if (fails(o, ELEM_COLD)) {
            r.struck = true;
            r.note = "砕け散った！";
        }
        break;
    case projection_kind::acid: element(ELEM_ACID, "溶けた！"); break;
    case projection_kind::lightning: element(ELEM_ELEC, "砕け散った！"); break;
    case projection_kind::fire: element(ELEM_FIRE, "燃え上がった！"); break;
    case projection_kind::cold: element(ELEM_COLD, "砕け散った！"); break;
    default: break;
    }
    // struck stays set, so a marked artifact still gets the message that it was unaffected.
    if (object_is_artifact(o)) r.ignored = true;
    return r;
}

} // namespace

bool affect_objects(int, int, int y, int x, int, projection_kind kind)
{
    if (!in_level(y, x) || !object_list_ready()) return false;
    bool obvious = false;
    for (int o_idx = grid_object[y][x]; o_idx;) {
        object_record& o = object_at(o_idx);
        // The link is saved first because remove_object may take this record out of the pile.
        const int next = o.next_o_idx;
        const strike_result r = strike_object(o, kind);
        if (r.struck) {
            char name[160] = "";
            // Marked objects make the effect obvious even when they withstand it. Unmarked ones
            // are destroyed without a message, and name stays empty for them.
            if (o.marked) {
                obvious = true;
                describe_object(name, sizeof name, o, true, DESC_PLAIN);
            }
            if (r.ignored) {
                if (o.marked) message_format(MSG_ITEM_RESIST, 0, "しかし床上の%sには影響がなかった！", name);
            } else {
                if (o.marked && r.note) message_format(MSG_ITEM_DAMAGE, 0, "床上の%sが%s", name, r.note);
                remove_object(o_idx);
                redraw_grid(y, x);
            }
        }
        o_idx = next;
    }
    return obvious;
}
