// The effects that move the character or change the level around it:
// teleports, level teleport, the word of recall, altered reality, genocide,
// earthquakes and destruction, light and darkness, detection, traps, doors,
// walls and stairs made or destroyed, glyphs, maps, summons, new objects
// from nowhere, and enraging every monster within hearing.
#include "core/random.h"
#include "data/effect_names.h"
#include "monster/monster.h"
#include "object/effect_family.h"
#include "object/object.h"
#include "player/player.h"
#include "player/timed.h"
#include "ui/message.h"
#include "world/cave.h"
#include "world/spells.h"
#include "world/teleport.h"
#include "world/trap.h"

namespace {

bool controlled_jump(const effect_request& r)
{
    message_print(MSG_GENERIC, 0, "テレポート先を選んでください。");
    acknowledge_messages();
    // Food, potions and racial powers pass level 0: count it as 1 rather
    // than divide by nothing.
    const int level = r.level < 1 ? 1 : r.level;
    return controlled_teleport(20, 100 / level);
}

// 2dB(n): the light and darkness of an area.
int area_damage(const effect_request& r, int sides) { return boosted_dice(r, 2, sides); }

bool dark_area(const effect_request& r)
{
    if (!player.no_blind) set_blind(player.blind + 4 + random_below(5));
    darken_area(area_damage(r, r.level / 2), r.level / 10 + 1);
    return true;
}

// The detections: true when something was found.
bool detect(int effect)
{
    switch (effect) {
    case EFFECT_DETECT_MONSTERS: return sense_monsters();
    case EFFECT_DETECT_EVIL: return sense_evil();
    case EFFECT_DETECT_INVIS: return sense_invisible();
    case EFFECT_DETECT_TRAP: return sense_traps();
    case EFFECT_DETECT_TREASURE: {
        bool found = sense_gold();
        found |= sense_buried_gold();
        return found;
    }
    case EFFECT_DETECT_DOOR_STAIR: {
        bool found = sense_doors();
        found |= sense_stairs();
        return found;
    }
    case EFFECT_DETECT_TRAP_DOOR: {
        bool found = sense_traps();
        found |= sense_doors();
        found |= sense_stairs();
        return found;
    }
    case EFFECT_DETECT_ITEM: return sense_objects();
    case EFFECT_DETECT_ENCHANT: return sense_magic();
    default: return sense_all();
    }
}

// The glyphs of warding (29), lesser warding (30) and holiness (31); the
// holy one does not answer a tainted soul.
bool glyph(int kind)
{
    if (kind == 31 && player.taint) {
        message_print(MSG_FAIL, 0, "聖なる存在が今のあなたに応えることはない。");
        return true;
    }
    if (!place_glyph(kind)) message_print(MSG_FAIL, 0, "床が一瞬輝いたが、何もおきなかった。");
    return true;
}

// Summons near the player: one, then another while the summons tried stay
// below a fresh draw (counting tries, so a crowded level cannot hold the
// summoning in a loop). True when a monster appeared.
bool summon(summon_kind kind, int most)
{
    bool appeared = summon_monster(player.pos_y, player.pos_x, player.depth, kind);
    for (int tried = 1; tried < random_below(most) + 1; tried++)
        appeared |= summon_monster(player.pos_y, player.pos_x, player.depth, kind);
    return appeared;
}

bool aggravate_safely()
{
    if (!ask_yes_no("周囲のモンスターを興奮させてもよろしいですか? ")) return false;
    enrage_monsters(0);
    return true;
}

} // namespace

bool world_family(effect_request& r)
{
    r.noticed = true;
    switch (r.effect) {
    case EFFECT_TELE_10: teleport_self(10); return true;
    case EFFECT_TELE_MINOR: teleport_self(3 * r.level); return true;
    case EFFECT_TELE_MAJOR: teleport_self(5 * r.level); return true;
    case EFFECT_TELE_LEVEL: shift_level(); return true;
    case EFFECT_TELE_CONTROL: return controlled_jump(r);
    case EFFECT_WORD_RECALL: toggle_recall(); return true;
    case EFFECT_ALTER_REALITY:
        message_print(MSG_EFFECT, 0, "世界が変わった！");
        player.leave_level = true;
        return true;
    case EFFECT_ACQUIRE_1: acquire_objects(player.pos_y, player.pos_x, 1, true, true); return true;
    case EFFECT_ACQUIRE_2:
        acquire_objects(player.pos_y, player.pos_x, 2 + random_below(2), true, true);
        return true;
    case EFFECT_AGGRAVATE:
        message_print(MSG_EFFECT, 0, "カン高くうなる様な音が辺りを覆った。");
        enrage_monsters(0);
        return true;
    case EFFECT_AGGRAVATE_SAFE: return aggravate_safely();
    case EFFECT_GENOCIDE: return banish_symbol();
    case EFFECT_MASS_GENOCIDE: banish_nearby(); return true;
    case EFFECT_EARTHQUAKE: quake_area(player.pos_y, player.pos_x, 10); return true;
    case EFFECT_DESTRUCTION: wreck_area(player.pos_y, player.pos_x, 15); return true;
    case EFFECT_LIGHT_AREA_1: light_area(area_damage(r, 2), 2); return true;
    case EFFECT_LIGHT_AREA_2: light_area(area_damage(r, r.level / 2), r.level / 10 + 1); return true;
    case EFFECT_DARK_AREA: return dark_area(r);
    case EFFECT_DISARM:
        if (!effect_direction(r)) return false;
        destroy_traps_line(r.direction);
        return true;
    case EFFECT_DEST_TRAP_DOOR_1:
        if (!effect_direction(r)) return false;
        destroy_doors_line(r.direction);
        return true;
    case EFFECT_DEST_TRAP_DOOR_2: destroy_doors_adjacent(); return true;
    case EFFECT_STONE_TO_MUD:
        if (!effect_direction(r)) return false;
        bolt_stone_to_mud(r.direction);
        return true;
    case EFFECT_CREATE_WALL: create_walls(); return true;
    case EFFECT_CREATE_DOOR: create_doors(); return true;
    case EFFECT_CREATE_STAIR: create_stairs(); return true;
    case EFFECT_CREATE_TRAP: create_traps(2); return true;
    case EFFECT_MAGIC_LOCK: lock_doors_around(); return true;
    case EFFECT_SLEEP_ADJACENT: sleep_adjacent(r.strength); return true;
    case EFFECT_GLYPH_WARDING: return glyph(29);
    case EFFECT_GLYPH_LESSER: return glyph(30);
    case EFFECT_GLYPH_HOLY: return glyph(31);
    case EFFECT_MAP_1: map_local_area(); return true;
    case EFFECT_MAP_2: light_whole_level(); return true;
    case EFFECT_MAP_3:
        light_whole_level();
        sense_traps();
        sense_doors();
        sense_stairs();
        return true;
    case EFFECT_SUM_MONSTER: r.noticed = summon(SUMMON_ANY, 4); return true;
    case EFFECT_SUM_UNDEAD: r.noticed = summon(SUMMON_UNDEAD, 3); return true;
    case EFFECT_SUM_DRAGON: r.noticed = summon(SUMMON_DRAGON, 3); return true;
    default:
        if (r.effect >= EFFECT_DETECT_MONSTERS && r.effect <= EFFECT_DETECT_ALL) {
            r.noticed = detect(r.effect);
            return true;
        }
        r.noticed = false;
        return true;
    }
}
