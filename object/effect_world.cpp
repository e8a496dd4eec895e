// The effects that move the character or change the level around it:
// teleports, level teleport, the word of recall, altered reality, new
// objects from nowhere, and enraging every monster within hearing.
#include "core/random.h"
#include "data/effect_names.h"
#include "object/effect_family.h"
#include "object/object.h"
#include "player/player.h"
#include "ui/message.h"
#include "world/spells.h"
#include "world/teleport.h"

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
    default:
        r.noticed = false;
        return true;
    }
}
