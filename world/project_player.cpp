// What projections and element blows do to the character: the player
// handler, the element strikes with their damage to the pack, resistance,
// disenchantment of worn items and the nexus effect.
#include "world/project.h"

#include "core/random.h"
#include "data/flag_names.h"
#include "object/describe.h"
#include "object/inven.h"
#include "object/object.h"
#include "player/player.h"
#include "player/timed.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"

int reduce_by_resistance(int damage, int resistance)
{
    if (resistance <= 0 || damage <= 0) return damage;
    if (resistance >= 100) return 0;
    const int left = damage * (100 - resistance) / 100;
    return left < 1 ? 1 : left;
}

namespace {

int element_test(const object_record& o, int element)
{
    if (!material_harmed(object_material(o), element + 1)) return 0;
    return object_ignores_element(o, element) ? -1 : 1;
}
int acid_test(const object_record& o) { return element_test(o, 0); }
int lightning_test(const object_record& o) { return element_test(o, 1); }
int fire_test(const object_record& o) { return element_test(o, 2); }
int cold_test(const object_record& o) { return element_test(o, 3); }

int non_element_test(const object_record& o, int material_test)
{
    if (!material_harmed(object_material(o), material_test)) return 0;
    std::uint32_t flags[3];
    object_flags(o, flags);
    return (flags[2] & OBJ3_IGNORE_NON_ELEM) ? -1 : 1;
}
int rust_test(const object_record& o) { return non_element_test(o, 5); }
int rot_test(const object_record& o) { return non_element_test(o, 6); }

void element_strike(int damage, const char* cause, int element, pack_damage_test test, const char* verb)
{
    damage = reduce_by_resistance(damage, player.resist[element]);
    if (damage <= 0) return;
    absorb_damage(damage, cause);
    damage_pack(damage, test, false, verb);
}

void plain_strike(int damage, const char* cause, pack_damage_test test, const char* verb)
{
    if (damage <= 0) return;
    absorb_damage(damage, cause);
    damage_pack(damage, test, true, verb);
}

// Classes destroyed unit by unit when struck.
bool destroyed_by_strike(int tval)
{
    switch (tval) {
    case TV_SHOT: case TV_LIGHT: case TV_SPIKE_LIGHT: case TV_AMULET: case TV_RING: case TV_INSTRUMENT:
    case TV_STAFF: case TV_WAND: case TV_TALISMAN: case TV_ROD: case TV_SCROLL: case TV_POTION:
    case TV_DUST: case TV_FLASK: case TV_FOOD: case TV_BOOK:
        return true;
    default:
        return false;
    }
}

bool armour_class_struck(int tval)
{
    switch (tval) {
    case TV_BOOTS: case TV_GLOVES: case TV_HELM: case TV_SHIELD: case TV_CLOAK: case TV_SOFT_ARMOR:
    case TV_DRAG_ARMOR:
        return true;
    default:
        return false;
    }
}

const char* amount_word(int number, int hits)
{
    if (number < 2) return "";
    if (hits >= number) return "全て";
    return hits > 1 ? "いくつか" : "一つ";
}

void say_destroyed(int slot, int hits, const char* verb)
{
    const object_record& o = inventory[static_cast<std::size_t>(slot)];
    char name[160];
    describe_object(name, sizeof name, o, false, DESC_PLAIN);
    message_format(MSG_ITEM_DAMAGE, 0, "%s(%c)が%s%s！", name, slot_label(slot), amount_word(o.number, hits), verb);
}

} // namespace

void acid_strike(int damage, const char* cause) { element_strike(damage, cause, RES_ACID, acid_test, "溶けた"); }
void lightning_strike(int damage, const char* cause)
{
    element_strike(damage, cause, RES_ELEC, lightning_test, "爆発した");
}
void fire_strike(int damage, const char* cause) { element_strike(damage, cause, RES_FIRE, fire_test, "燃え上がった"); }
void cold_strike(int damage, const char* cause) { element_strike(damage, cause, RES_COLD, cold_test, "凍りついた"); }
void shatter_strike(int damage, const char* cause) { plain_strike(damage, cause, rust_test, "砕け散った"); }
void rot_strike(int damage, const char* cause) { plain_strike(damage, cause, rot_test, "朽ちた"); }

void damage_pack(int damage, pack_damage_test test, bool with_weapon, const char* verb)
{
    int chance = damage < 40 ? 2 : damage < 80 ? 4 : 6;
    const int limit = damage >= 50 ? damage / 50 : 1;
    int processed = 0;
    const int n = last_worn_slot() + 1;
    const int start = random_below(n);
    for (int k = n; k >= 0; k--) {
        if (chance <= 0 || processed >= limit) break;
        const int slot = (start + k) % n;
        if ((slot >= INVEN_BOW && slot <= INVEN_LIGHT) || slot == INVEN_MUSIC) continue;
        if (slot == INVEN_WIELD && !with_weapon) continue;
        object_record& o = inventory[static_cast<std::size_t>(slot)];
        if (!o.kind || object_is_artifact(o)) continue;
        const int vulnerable = test(o);
        if (vulnerable == 0) continue;
        int hits = 0;
        for (int u = 0; u < o.number; u++)
            if (random_below(100) < chance) hits++;
        if (hits == 0) continue;

        char name[160];
        describe_object(name, sizeof name, o, false, DESC_PLAIN);
        if (vulnerable < 0) {
            message_format(MSG_ITEM_RESIST, 0, "しかし%sには効果がなかった！", name);
            processed++;
            continue;
        }
        if (destroyed_by_strike(o.tval)) {
            say_destroyed(slot, hits, verb);
            pack_change_number(slot, -hits);
            pack_remove_empty(slot);
        } else if (o.tval == TV_BOW || tval_is_weapon(o.tval) || o.tval == TV_DIGGING) {
            if (o.tohit <= -2) continue;
            o.tohit--;
            message_format(MSG_ITEM_DAMAGE, 0, "%sがダメージを受けた!", name);
            player.pending_update |= PU_BONUS;
        } else if (armour_class_struck(o.tval)) {
            if (object_ac(o) + o.toac <= 0) continue;
            o.toac--;
            player.pending_update |= PU_BONUS;
            if (!o.e_idx && object_ac(o) + o.toac <= 0) {
                say_destroyed(slot, hits, verb);
                pack_change_number(slot, -1);
                pack_remove_empty(slot);
            } else {
                message_format(MSG_ITEM_DAMAGE, 0, "%sがダメージを受けた!", name);
            }
        } else {
            continue;
        }
        chance--;
        processed++;
    }
    player.pending_notice |= PN_COMBINE;
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

bool disenchant_equipment()
{
    static constexpr std::array<int, 8> slots = {INVEN_WIELD, INVEN_BOW,  INVEN_BODY,  INVEN_OUTER,
                                                 INVEN_ARM,   INVEN_HEAD, INVEN_HANDS, INVEN_FEET};
    const int slot = slots[static_cast<std::size_t>(random_below(8))];
    object_record& o = inventory[static_cast<std::size_t>(slot)];
    if (!o.kind || object_material(o) == 14) return false;
    std::uint32_t flags[3];
    object_flags(o, flags);
    if (flags[2] & OBJ3_IGNORE_DISEN) return false;
    if (o.tohit <= 0 && o.toac <= 0) return false;

    char name[160];
    describe_object(name, sizeof name, o, false, DESC_PLAIN);
    if (object_is_artifact(o) && random_below(100) < 60) {
        message_format(MSG_ITEM_RESIST, 0, "しかし%s(%c)は劣化を跳ね返した！", name, slot_label(slot));
    } else {
        auto lower = [](std::int16_t& v) {
            if (v > 0) v--;
            if (v > 4 && random_below(100) < 20) v--;
        };
        lower(o.tohit);
        lower(o.toac);
        message_format(MSG_ITEM_DAMAGE, 0, "%s(%c)が劣化した！", name, slot_label(slot));
        player.pending_update |= PU_BONUS;
        player.pending_window |= PW_EQUIP | PW_PLAYER_0 | PW_PLAYER_1;
    }
    if (option_on(opt::disturb_minor)) disturb(false);
    return true;
}

bool affect_player(int who, int, int y, int x, int damage, projection_kind)
{
    if (who == WHO_PLAYER || player.pos_y != y || player.pos_x != x) return false;
    absorb_damage(damage, "何か");
    disturb(true);
    return true;
}

void nexus_effect(int) {}
