// The effects that work on items: recharging, identifying, enchanting and
// branding, lifting curses and laying them, and the enlightenment that
// shows the whole level and everything carried.
#include <array>

#include "core/random.h"
#include "data/effect_names.h"
#include "object/effect_family.h"
#include "object/object.h"
#include "player/player.h"
#include "player/timed.h"
#include "ui/message.h"
#include "world/cave.h"
#include "world/spells.h"

namespace {

// The ego types an elemental weapon brand draws from, alike likely.
constexpr std::array<int, 4> weapon_brands = {65, 67, 69, 71};
// The elemental brands of missiles.
constexpr std::array<int, 4> missile_brands = {139, 140, 141, 142};

// The first curse: the body armour or the weapon (one time in five each),
// and when that misses or fails, the lesser curse of the whole equipment.
bool curse_one()
{
    const int r = random_below(5);
    if (r == 0 && curse_body_armour()) return true;
    if (r == 1 && curse_melee_weapon()) return true;
    return curse_equipment();
}

bool know_all()
{
    message_print(MSG_EFFECT, 0, "更なる啓蒙を感じた...");
    acknowledge_messages();
    light_whole_level();
    gain_stat(A_INT);
    gain_stat(A_WIS);
    sense_traps();
    sense_doors();
    sense_stairs();
    sense_gold();
    sense_buried_gold();
    sense_objects();
    identify_all_carried();
    return true;
}

} // namespace

bool item_family(effect_request& r)
{
    r.noticed = true;
    switch (r.effect) {
    case EFFECT_RECHARGE_1: return recharge_item(r.level);
    case EFFECT_RECHARGE_2: return recharge_item(15);
    case EFFECT_RECHARGE_3: return recharge_item(60);
    case EFFECT_HYPERCHARGE: return hypercharge_item();
    case EFFECT_IDENTIFY: return identify_one();
    case EFFECT_IDENTIFY_PACK: identify_all_carried(); return true;
    case EFFECT_IDENTIFY_FULL: return identify_one_fully();
    case EFFECT_REMOVE_CURSE_1:
    case EFFECT_REMOVE_CURSE_2:
        r.noticed = lift_curses(r.effect == EFFECT_REMOVE_CURSE_2) > 0;
        if (r.noticed) message_print(MSG_EFFECT, 0, "誰かに見守られているような気がする。");
        return true;
    case EFFECT_KNOW_ALL: return know_all();
    case EFFECT_ENCHANT_WEAPON_1: return enchant_prompt(1, 0);
    case EFFECT_ENCHANT_WEAPON_2: return enchant_prompt(1 + random_below(4), 0);
    case EFFECT_ENCHANT_ARMOR_1: return enchant_prompt(0, 1);
    case EFFECT_ENCHANT_ARMOR_2: return enchant_prompt(0, 2 + random_below(4));
    case EFFECT_BRAND_WEAPON_ELMNT:
        return brand_object(0, weapon_brands[static_cast<std::size_t>(random_below(4))], 0);
    case EFFECT_BRAND_AMMO_ANML: return brand_object(TV_SHOT, 129, 0);
    case EFFECT_BRAND_AMMO_WOUND: return brand_object(TV_SHOT, 146, 0);
    case EFFECT_BRAND_AMMO_ELMNT:
        return brand_object(TV_SHOT, missile_brands[static_cast<std::size_t>(random_below(4))], 0);
    case EFFECT_BRAND_AMMO_HOLY: return brand_object(TV_SHOT, 138, 0);
    case EFFECT_CURSE_EQUIP_1: r.noticed = curse_one(); return true;
    case EFFECT_CURSE_EQUIP_2: {
        bool cursed = curse_body_armour();
        cursed |= curse_melee_weapon();
        cursed |= curse_equipment();
        r.noticed = cursed;
        return true;
    }
    default:
        r.noticed = false;
        return true;
    }
}
