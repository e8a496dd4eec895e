// What projections and element blows do to the character: the player
// handler, the element strikes with their damage to the pack, resistance,
// disenchantment of worn items and the nexus effect.
#include "world/project.h"

#include <algorithm>

#include "core/random.h"
#include "data/flag_names.h"
#include "object/describe.h"
#include "object/inven.h"
#include "object/object.h"
#include "monster/blows.h"
#include "monster/death.h"
#include "monster/monster.h"
#include "player/player.h"
#include "player/timed.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/teleport.h"

// Works out what a blow or projection does to the player: lost life, side effects and harm to what
// he carries. affect_player scales the damage by distance and branches on the projection kind; for
// acid, lightning, fire, cold and ice it calls a strike function, which takes the life itself and
// passes the same figure to damage_pack. damage_pack asks a test function how an item stands up to
// the blow: 0 means its material is unharmed, -1 harmed in principle but protected, 1 vulnerable.
// Changes to gear and stats set pending flags in the global player record instead of recalculating
// bonuses on the spot.
int reduce_by_resistance(int damage, int resistance)
{
    // A negative resistance adds no extra damage: like zero, it returns the damage unchanged.
    if (resistance <= 0 || damage <= 0) return damage;
    if (resistance >= 100) return 0;
    const int left = damage * (100 - resistance) / 100;
    // Rounding down must not turn partial resistance into immunity: 3 damage at resistance 90
    // gives 3 * 10 / 100 = 0, which is raised to 1. For larger blows the floor plays no part: 50
    // at 30 gives 35.
    return left < 1 ? 1 : left;
}

namespace {

int element_test(const object_record& o, int element)
{
    // The material tests are numbered from 1, so elements 0 to 3 become tests 1 to 4; rust_test
    // and rot_test below use 5 and 6.
    if (!material_harmed(object_material(o), element + 1)) return 0;
    return object_ignores_element(o, element) ? -1 : 1;
}
int acid_test(const object_record& o) { return element_test(o, 0); }
int lightning_test(const object_record& o) { return element_test(o, 1); }
int fire_test(const object_record& o) { return element_test(o, 2); }
int cold_test(const object_record& o) { return element_test(o, 3); }

// Gives the same three answers as element_test, but protection comes from a single flag that
// covers rust and rot alike.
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
    // The element indexes player.resist, while the test function carries its own element number
    // for the pack, so a caller must pass a matching pair.
    damage = reduce_by_resistance(damage, player.resist[element]);
    // Full resistance ends the strike here and so spares the pack as well; partial resistance
    // lowers both the chance and the number of items harmed.
    if (damage <= 0) return;
    absorb_damage(damage, cause);
    damage_pack(damage, test, false, verb);
}

// No resistance of the player applies here, and the wielded weapon is exposed too, unlike in
// element_strike.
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

// These classes lose a point of toac when struck instead of vanishing unit by unit.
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
    // A single item needs no amount word. For a stack of 5, one hit gives "一つ", three give "いくつか"
    // and five give "全て".
    if (number < 2) return "";
    if (hits >= number) return "全て";
    return hits > 1 ? "いくつか" : "一つ";
}

// Call this before the stack is reduced: both the name and the amount word are taken from the
// number still in the slot.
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
    // chance is the percentage rolled for each unit, and limit is how many stacks may be affected.
    // 30 damage gives 2 percent and one stack; 120 gives 6 percent and 120 / 50 = 2 stacks.
    int chance = damage < 40 ? 2 : damage < 80 ? 4 : 6;
    const int limit = damage >= 50 ? damage / 50 : 1;
    int processed = 0;
    const int n = last_worn_slot() + 1;
    // With so few stacks affected per blow, a random starting point keeps the low slots from
    // always being tried first; the modulo below wraps the walk round.
    const int start = random_below(n);
    for (int k = n; k >= 0; k--) {
        if (chance <= 0 || processed >= limit) break;
        const int slot = (start + k) % n;
        // These worn slots are passed over whatever the blow. The same kinds of item lying in the
        // pack can still be reached.
        if ((slot >= INVEN_BOW && slot <= INVEN_LIGHT) || slot == INVEN_MUSIC) continue;
        if (slot == INVEN_WIELD && !with_weapon) continue;
        object_record& o = inventory[static_cast<std::size_t>(slot)];
        if (!o.kind || object_is_artifact(o)) continue;
        const int vulnerable = test(o);
        if (vulnerable == 0) continue;
        // Each unit rolls separately, so large stacks suffer more often: 20 potions at 6 percent
        // lose 1.2 on average. For weapons and armour the count merely decides whether the stack
        // is struck, as one blow costs a single point.
        int hits = 0;
        for (int u = 0; u < o.number; u++)
            if (random_below(100) < chance) hits++;
        if (hits == 0) continue;

        char name[160];
        // The name is built before anything changes, so the messages describe the item as it was
        // when struck.
        describe_object(name, sizeof name, o, false, DESC_PLAIN);
        if (vulnerable < 0) {
            message_format(MSG_ITEM_RESIST, 0, "しかし%sには効果がなかった！", name);
            // A protected item uses up one of the limited places but leaves chance alone, whereas
            // real damage below lowers both.
            processed++;
            continue;
        }
        if (destroyed_by_strike(o.tval)) {
            say_destroyed(slot, hits, verb);
            pack_change_number(slot, -hits);
            pack_remove_empty(slot);
        } else if (o.tval == TV_BOW || tval_is_weapon(o.tval) || o.tval == TV_DIGGING) {
            // Blows wear tohit down to -2 and no further. An item already there is skipped without
            // using up a place, so the walk can go on to another.
            if (o.tohit <= -2) continue;
            o.tohit--;
            message_format(MSG_ITEM_DAMAGE, 0, "%sがダメージを受けた!", name);
            player.pending_update |= PU_BONUS;
        } else if (armour_class_struck(o.tval)) {
            // Armour whose total is already zero or less has nothing left to lose and is passed
            // over without using up a place.
            if (object_ac(o) + o.toac <= 0) continue;
            o.toac--;
            player.pending_update |= PU_BONUS;
            // Losing the last point destroys the piece: base 4 with toac -3 totals 1, drops to 0
            // and goes. An item with e_idx set survives at zero instead.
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
    // One slot is drawn and there is no second draw, so an empty or unaffected slot means the
    // attempt comes to nothing and returns false.
    const int slot = slots[static_cast<std::size_t>(random_below(8))];
    object_record& o = inventory[static_cast<std::size_t>(slot)];
    if (!o.kind || object_material(o) == 14) return false;
    std::uint32_t flags[3];
    object_flags(o, flags);
    if (flags[2] & OBJ3_IGNORE_DISEN) return false;
    // Without a positive bonus there is nothing to take away; negative values are never pushed
    // lower here.
    if (o.tohit <= 0 && o.toac <= 0) return false;

    char name[160];
    describe_object(name, sizeof name, o, false, DESC_PLAIN);
    // An artifact shrugs the effect off 60 times in 100. That still counts as an attempt that
    // happened, so the function returns true.
    if (object_is_artifact(o) && random_below(100) < 60) {
        message_format(MSG_ITEM_RESIST, 0, "しかし%s(%c)は劣化を跳ね返した！", name, slot_label(slot));
    } else {
        // The second loss tests the value already lowered: 6 becomes 5 and then has a 20 percent
        // chance of 4, while 5 becomes 4 and stops there.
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

namespace {

// The message a blind character gets for what hit him.
const char* blind_hit_text(projection_kind kind)
{
    using pk = projection_kind;
    switch (kind) {
    case pk::arrow: case pk::ice: case pk::shards: return "何か鋭いもので攻撃された！";
    case pk::gravity: case pk::inertia: case pk::time: case pk::nexus: case pk::nether: case pk::chaos:
    case pk::disenchantment:
        return "何か奇妙なもので攻撃された！";
    case pk::acid: return "酸で攻撃された！";
    case pk::lightning: return "電撃で攻撃された！";
    case pk::fire: return "火炎で攻撃された！";
    case pk::cold: return "冷気で攻撃された！";
    case pk::poison_gas: return "毒で攻撃された！";
    case pk::disease: return "病気で攻撃された！";
    case pk::magic_missile: case pk::mana: case pk::holy: case pk::water: case pk::plasma: case pk::force:
    case pk::light: case pk::dark: case pk::sound:
        return "何かで攻撃された！";
    // Kinds without a text return null, and affect_player then prints nothing.
    default: return nullptr;
    }
}

// Adds 1 + a draw below k to the stun counter, unless stunning is warded off.
void stun_by(int k)
{
    // The roll is against sound resistance whatever caused the stun, so it also guards against
    // stuns from water, plasma, ice, gravity and force.
    if (player.no_stun || partial_resist_roll(RES_SOUND)) return;
    set_stun(player.stun + 1 + random_below(k));
}

void lose_life(int amount)
{
    if (amount > 0) remove_experience(amount);
}

} // namespace

bool affect_player(int who, int d, int y, int x, int damage, projection_kind kind)
{
    using pk = projection_kind;
    if (who == WHO_PLAYER || !in_level(y, x) || player.pos_y != y || player.pos_x != x) return false;
    // The damage, capped at 1600, is divided by d + 1 and rounded up: 100 with d = 2 gives (2 +
    // 100) / 3 = 34, and d = 0 leaves it whole.
    int dam = (d + std::min(damage, 1600)) / (d + 1);
    const bool was_blind = player.blind > 0;

    char killer[160] = "何か";
    // Only a positive who stands for a monster. Otherwise, or if the slot yields no monster, the
    // cause of damage stays "何か".
    if (const monster_record* m = who > 0 ? monster_at_slot(who) : nullptr)
        describe_monster(killer, sizeof killer, *m, DESC_ASSUME_VISIBLE | 0x08);
    if (player.blind)
        if (const char* text = blind_hit_text(kind)) message_print(MSG_EFFECT, 0, text);

    // res changes dam itself, so whatever follows it in a case, durations included, works with the
    // reduced figure.
    auto res = [&](int element) { dam = reduce_by_resistance(dam, player.resist[element]); };
    auto hurt = [&](int amount) { absorb_damage(amount, killer); };
    // Experience as it stood before the blow; the losses below are all worked out from this value.
    const std::int32_t exp = player.exp;

    switch (kind) {
    case pk::arrow:
    case pk::magic_missile:
        hurt(dam);
        break;
    case pk::mana:
        res(RES_MANA);
        hurt(dam);
        break;
    case pk::holy:
        hurt(dam / 2);
        break;
    case pk::water:
        res(RES_WATER);
        if (!partial_resist_roll(RES_WATER)) {
            stun_by(40);
            if (!player.no_conf) set_confused(player.confused + 6 + random_below(5));
        }
        hurt(dam);
        break;
    case pk::plasma:
        hurt(dam);
        // The two formulas meet at the cap: 40 damage gives 40 * 3 / 4 + 5 = 35, the value used
        // for anything above. Gravity and sound do the same at 90 with dam / 3 + 5.
        stun_by(dam <= 40 ? dam * 3 / 4 + 5 : 35);
        break;
    case pk::ice:
        // The strike applies cold resistance and takes the life, so there is no res or hurt here;
        // a further hurt would charge the damage twice.
        cold_strike(dam, killer);
        if (!player.no_cut && !partial_resist_roll(RES_SHARDS)) set_cut(player.cut + roll_dice(5, 8));
        stun_by(15);
        break;
    case pk::gravity:
        message_print(MSG_EFFECT, 0, "周辺の重力がゆがんだ。");
        // feather prevents the teleport alone; the slowing, the stun roll and the damage still
        // follow.
        if (!player.feather) teleport_self(5);
        set_slow(player.slow + 4 + random_below(4));
        stun_by(dam <= 90 ? dam / 3 + 5 : 35);
        hurt(dam);
        break;
    case pk::inertia:
        set_slow(player.slow + 4 + random_below(4));
        hurt(dam);
        break;
    case pk::force:
        stun_by(20);
        hurt(dam);
        break;
    case pk::time:
        res(RES_TIME);
        if (!partial_resist_roll(RES_TIME)) {
            // Rolls 0 to 4 cost experience, 5 to 8 drain one random stat, and 9 drains them all.
            // Each drained stat is given a quarter of its current value plus 1 as the amount.
            const int roll = random_below(10);
            if (roll < 5) {
                message_print(MSG_EFFECT, 0, "生命の時間が逆回転している様な気がする。");
                lose_life(100 + exp / 50);
            } else {
                const int first = roll < 9 ? random_below(PY_STAT_COUNT) : 0;
                const int last = roll < 9 ? first : PY_STAT_COUNT - 1;
                for (int s = first; s <= last; s++)
                    drain_stat(s, player.stat_current[static_cast<std::size_t>(s)] / 4 + 1, false, false);
            }
            player.pending_update |= PU_BONUS;
        }
        hurt(dam);
        break;
    case pk::acid: acid_strike(dam, killer); break;
    case pk::lightning: lightning_strike(dam, killer); break;
    case pk::fire: fire_strike(dam, killer); break;
    case pk::cold: cold_strike(dam, killer); break;
    case pk::poison_gas:
        res(RES_POIS);
        hurt(dam);
        if (!player.no_poison && !partial_resist_roll(RES_POIS)) set_poisoned(player.poisoned + 10 + random_below(dam));
        break;
    case pk::disease:
        res(RES_DISEASE);
        hurt(dam);
        if (!player.no_disease && !partial_resist_roll(RES_DISEASE))
            set_diseased(player.diseased + 3 * random_below(dam));
        break;
    case pk::light:
    case pk::dark: {
        // Light and dark share this code and differ just in the resistance used. A player who was
        // already blind does not have his blindness extended.
        const int element = kind == pk::light ? RES_LITE : RES_DARK;
        res(element);
        if (!partial_resist_roll(element) && !was_blind && !player.no_blind)
            set_blind(player.blind + 3 + random_below(5));
        hurt(dam);
        break;
    }
    case pk::sound:
        res(RES_SOUND);
        stun_by(dam <= 90 ? dam / 3 + 5 : 35);
        hurt(dam);
        break;
    case pk::shards:
        res(RES_SHARDS);
        if (!player.no_cut && !partial_resist_roll(RES_SHARDS)) set_cut(player.cut + dam);
        hurt(dam);
        break;
    case pk::nexus:
        res(RES_NEXUS);
        if (!partial_resist_roll(RES_NEXUS)) nexus_effect(who);
        hurt(dam);
        break;
    case pk::nether:
        res(RES_NETHER);
        if (!partial_resist_roll(RES_NETHER)) {
            // life_hold wards the drain off completely 75 times in 100. When it fails, the part
            // that depends on experience is a tenth as large: with 10000 experience the loss is
            // 220 instead of 400.
            if (player.life_hold && random_below(100) < 75) {
                message_print(MSG_RESIST, 0, "自己の生命力をしっかり守った！");
            } else if (player.life_hold) {
                message_print(MSG_EFFECT, 0, "生命力が少し体から抜け落ちた気がする！");
                lose_life(200 + exp / 500);
            } else {
                message_print(MSG_EFFECT, 0, "生命力が体から吸い取られた気がする！");
                lose_life(200 + exp / 50);
            }
        }
        hurt(dam);
        break;
    case pk::chaos:
        res(RES_CHAOS);
        if (!partial_resist_roll(RES_CHAOS)) {
            set_image(player.image + 1 + random_below(10));
            if (!player.no_conf) set_confused(player.confused + 10 + random_below(20));
            // The drain needs two failed rolls, first against chaos and then against nether. With
            // 50 damage and 5000 experience it costs 600 + 100 = 700, or 70 with life_hold.
            if (!partial_resist_roll(RES_NETHER)) {
                if (player.life_hold && random_below(100) < 75) {
                    message_print(MSG_RESIST, 0, "自己の生命力をしっかり守った！");
                } else if (player.life_hold) {
                    message_print(MSG_EFFECT, 0, "生命力が体から少し抜け落ちた気がする！");
                    lose_life((exp / 50 + 12 * dam) / 10);
                } else {
                    message_print(MSG_EFFECT, 0, "生命力が体から吸い取られた気がする！");
                    lose_life(12 * dam + exp / 50);
                }
            }
        }
        hurt(dam);
        break;
    case pk::disenchantment:
        res(RES_DISEN);
        if (!partial_resist_roll(RES_DISEN)) disenchant_equipment();
        hurt(dam);
        break;
    default:
        // Kinds not listed do no harm, yet they still disturb the player and return true, because
        // true means that he was reached.
        break;
    }
    disturb(true);
    return true;
}

void nexus_effect(int who)
{
    const monster_record* m = who > 0 ? monster_at_slot(who) : nullptr;
    // Out of 7: three chances of a long teleport, two of being drawn to the monster, one of a
    // level change and one of scrambled stats. The last two allow a saving throw, with skill_save
    // as a percentage.
    switch (random_below(7)) {
    case 0: case 1: case 2:
        teleport_self(200);
        break;
    case 3: case 4:
        // Without a monster to be drawn to, a plain teleport.
        if (m) teleport_self_to(m->pos_y, m->pos_x);
        else teleport_self(200);
        break;
    case 5:
        if (random_below(100) < player.skill_save) message_print(MSG_RESIST, 0, "しかし効力を跳ね返した！");
        else shift_level();
        break;
    default:
        if (random_below(100) < player.skill_save) {
            message_print(MSG_RESIST, 0, "しかし効力を跳ね返した！");
        } else {
            message_print(MSG_EFFECT, 0, "体がねじれ始めた...");
            scramble_stats();
        }
        break;
    }
}
