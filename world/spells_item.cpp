// The spell routines that work on items: lifting and laying curses,
// forgetting identification, enchanting, branding, identifying, recharging
// and hypercharging.
//   curses | forgetting | enchanting | branding | identifying | recharging
#include "world/spells.h"

#include "core/random.h"
#include "data/flag_names.h"
#include "data/object_info.h"
#include "object/describe.h"
#include "object/info.h"
#include "object/inven.h"
#include "object/object.h"
#include "object/squelch.h"
#include "persist/dump_items.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"

#include <array>

namespace {

// Changes the curses, knowledge, bonuses, ego types and charges of objects that are worn, carried
// or on the floor. The routines that ask for an item use a filter to limit the choice, then edit
// the chosen object in place; they return false only when no item was chosen, so a spell that
// fails on its item still returns true. Choices of zero or more are inventory slots and negative
// ones are floor objects. Changes end in this shared step, which queues the recalculation of
// bonuses, the combining and reordering of the pack and the window updates.
void equipment_changed()
{
    player.pending_update |= PU_BONUS;
    player.pending_notice |= PN_COMBINE | PN_REORDER;
    player.pending_window |= PW_INVEN | PW_EQUIP | PW_PLAYER_0;
}

std::uint32_t flags3_of(const object_record& o)
{
    std::uint32_t f[3];
    object_flags(o, f);
    return f[2];
}

// Clears only the cursed bit; penalties to hit or to armour stay. The discount field also holds
// feelings, so any earlier value in it is overwritten.
void mark_uncursed(object_record& o)
{
    o.ident = static_cast<std::uint8_t>((o.ident & ~IDENT_CURSED) | IDENT_SENSE);
    o.discount = FEEL_UNCURSED;
}

void name_of(const object_record& o, char* buf, std::size_t size) { describe_object(buf, size, o, false, DESC_PLAIN); }

constexpr bool is_ammo(int tval) { return tval == TV_SHOT; }
constexpr bool is_enchantable_weapon(int tval)
{
    return tval_is_weapon(tval) || tval == TV_BOW || tval == TV_DIGGING || is_ammo(tval);
}

// Removes what a failed spell destroyed: a carried slot or a floor object.
void destroy_choice(int choice, object_record& o)
{
    // Taken as the whole stack, so the slot or floor object is certain to be empty when the
    // removal call follows.
    const int amount = -static_cast<int>(o.number);
    if (choice >= 0) {
        pack_change_number(choice, amount);
        pack_remove_empty(choice);
    } else {
        floor_change_number(-choice, amount);
        floor_remove_empty(-choice);
    }
}

} // namespace

// --- Curses ---------------------------------------------------------------------

int lift_curses(bool strong)
{
    int count = 0;
    for (int slot = INVEN_WIELD; slot < INVEN_TOTAL; slot++) {
        object_record& o = inventory[static_cast<std::size_t>(slot)];
        if (!o.kind || !object_is_cursed(o)) continue;
        const std::uint32_t f3 = flags3_of(o);
        // Permanent curses stay whatever the strength; heavy ones need strong.
        if ((f3 & OBJ3_PERMA_CURSE) || ((f3 & OBJ3_HEAVY_CURSE) && !strong)) continue;
        mark_uncursed(o);
        count++;
    }
    if (count) equipment_changed();
    return count;
}

namespace {

// The dark curse on one worn item: armour loses its armour bonus, a weapon
// its to-hit. True when the curse struck or an artifact threw it off.
bool dark_curse(int slot, int ego, const char* resisted)
{
    object_record& o = inventory[static_cast<std::size_t>(slot)];
    if (!o.kind || object_is_cursed(o)) return false;
    char name[160];
    // The name is taken before the artifact and ego numbers change, so the message shows the item
    // as the player knew it.
    name_of(o, name, sizeof name);
    // Artifacts throw the curse off three times in four. That still returns true, because the
    // player saw it happen.
    if (o.a_idx && random_below(100) < 75) {
        message_format(MSG_ITEM_RESIST, 0, resisted, name);
        return true;
    }
    message_format(MSG_ITEM_DAMAGE, 0, "恐怖の暗黒オーラがあなたの%sを包み込んだ！", name);
    // An artifact that fails its roll stops being one and becomes an ordinary blasted item.
    o.a_idx = 0;
    o.e_idx = static_cast<std::uint8_t>(ego);
    // Between -2 and -10, with the middle values likeliest. It replaces the old bonus, and the
    // other bonus is set to zero.
    const int bonus = -(2 + random_below(5) + random_below(5));
    if (slot == INVEN_BODY) {
        o.toac = static_cast<std::int16_t>(bonus);
        o.tohit = 0;
    } else {
        o.tohit = static_cast<std::int16_t>(bonus);
        o.toac = 0;
    }
    o.ident |= IDENT_CURSED | IDENT_BROKEN;
    equipment_changed();
    return true;
}

} // namespace

bool curse_body_armour()
{
    return dark_curse(INVEN_BODY, EGO_BLASTED_B, "恐怖の暗黒オーラが防具を包み込もうとしたが、%sはそれを跳ね返した！");
}

bool curse_melee_weapon()
{
    return dark_curse(INVEN_WIELD, EGO_BLASTED_A, "恐怖の暗黒オーラが武器を包み込もうとしたが、%sはそれを跳ね返した！");
}

bool curse_equipment()
{
    bool any = false;
    for (int slot : {INVEN_WIELD, INVEN_BOW, INVEN_BODY, INVEN_OUTER, INVEN_ARM, INVEN_HEAD, INVEN_HANDS, INVEN_FEET}) {
        object_record& o = inventory[static_cast<std::size_t>(slot)];
        // Artifacts and items already cursed are passed over entirely, and ego items escape half
        // the time.
        if (!o.kind || object_is_cursed(o) || o.a_idx) continue;
        if (o.e_idx && random_below(100) < 50) continue;
        const int loss = 1 + random_below(4);
        // Relies on the weapon and bow slots being numbered before the armour slots. Unlike
        // dark_curse, the loss of 1 to 4 is subtracted from the present bonus.
        if (slot <= INVEN_BOW)
            o.tohit = static_cast<std::int16_t>(o.tohit - loss);
        else
            o.toac = static_cast<std::int16_t>(o.toac - loss);
        o.ident |= IDENT_CURSED;
        any = true;
    }
    if (any) {
        message_print(MSG_ITEM_DAMAGE, 0, "恐怖の暗黒オーラがあなたの装備を包み込んだ！");
        equipment_changed();
    }
    return any;
}

// --- Forgetting -------------------------------------------------------------------

namespace {

// True when the object lost something it was known by.
bool maybe_forget(object_record& o, int intelligence)
{
    if (!o.kind || (o.ident & IDENT_MENTAL)) return false;
    // Intelligence saves up to 30 times in 50: a value of 18 keeps the knowledge 36% of the time,
    // and 30 or more keeps it 60%.
    if (random_below(50) < std::min(30, intelligence)) return false;
    // Worked out before the bits are cleared, so an object about which nothing was known does not
    // count as forgotten. Discount values below FEELING_BASE are not feelings and are kept.
    const bool knew = (o.ident & (IDENT_SENSE | IDENT_EMPTY | IDENT_KNOWN)) || o.discount >= FEELING_BASE;
    o.ident = static_cast<std::uint8_t>(o.ident & ~(IDENT_SENSE | IDENT_EMPTY | IDENT_KNOWN));
    if (o.discount >= FEELING_BASE) o.discount = 0;
    return knew;
}

} // namespace

bool forget_knowledge()
{
    const int intelligence = player.stat_effective[A_INT];
    bool forgot = false;
    // The |= form does not short-circuit, so every object gets its own roll even after one was
    // forgotten.
    for (object_record& o : inventory) forgot |= maybe_forget(o, intelligence);
    if (object_list_ready())
        for (int i = 1; i < object_max; i++) forgot |= maybe_forget(object_list[i], intelligence);
    equipment_changed();
    return forgot;
}

// --- Enchanting -------------------------------------------------------------------

namespace {

// The chance in 1000 that an enchantment fails at each bonus 0-15.
constexpr std::array<int, 16> enchant_failure = {0, 10, 50, 100, 200, 300, 400, 500, 700, 950, 990, 992, 995, 997, 999, 1000};

// One try at adding 1 to a bonus, passed by reference so that the same code serves to-hit and
// armour. Success may also break a light curse, one time in four, once the new bonus is at least
// zero.
bool raise_bonus(object_record& o, std::int16_t& bonus)
{
    // Negative bonuses cannot fail here, and those above 15 always do, which also keeps the table
    // index in range.
    const int fail = bonus < 0 ? 0 : bonus > 15 ? 1000 : enchant_failure[static_cast<std::size_t>(bonus)];
    // The roll is 1 to 1000, so the table value is the exact chance of failure: +0 always passes,
    // +9 passes 5% of the time and +15 never does.
    if (fail >= 1 + random_below(1000)) return false;
    // Artifacts need a second, even roll.
    if (o.a_idx && random_below(100) >= 50) return false;
    bonus = static_cast<std::int16_t>(bonus + 1);
    const std::uint32_t f3 = flags3_of(o);
    if (object_is_cursed(o) && !(f3 & (OBJ3_HEAVY_CURSE | OBJ3_PERMA_CURSE)) && bonus >= 0 && random_below(100) < 25) {
        message_print(MSG_ITEM_BONUS, 0, "かけられていた呪いが打ち破られた！");
        mark_uncursed(o);
    }
    return true;
}

} // namespace

bool enchant_object(object_record& o, int n, int which)
{
    bool any = false;
    // Large stacks resist. One item gives 100 and skips the roll, and five swords give 500, so an
    // attempt goes ahead 20% of the time. Ammunition counts a twentieth: 40 shots give 200, or
    // 50%, and up to 20 shots need no roll.
    int chance = o.number * 100;
    if (is_ammo(o.tval)) chance /= 20;
    for (int i = 0; i < n; i++) {
        if (chance > 100 && random_below(chance) >= 100) continue;
        // With both bits set, one attempt rolls separately for each bonus.
        if ((which & ENCHANT_TOHIT) && raise_bonus(o, o.tohit)) any = true;
        if ((which & ENCHANT_TOAC) && raise_bonus(o, o.toac)) any = true;
    }
    if (any) equipment_changed();
    return any;
}

namespace {

bool weapon_filter(const object_record& o) { return is_enchantable_weapon(o.tval); }
bool armour_filter(const object_record& o) { return tval_is_armour(o.tval); }

void enchant_failed()
{
    if (option_on(opt::flush_failure)) flush_input();
    message_print(MSG_FAIL, 0, "強化に失敗した。");
}

} // namespace

bool enchant_prompt(int tohit_n, int toac_n)
{
    int choice;
    // A non-zero toac_n limits the choice to armour, even if to-hit attempts were asked for as
    // well.
    if (!choose_item(&choice, "どのアイテムを強化しますか? ", "強化できるアイテムがない。", USE_EQUIP | USE_INVEN | USE_FLOOR,
                     toac_n ? armour_filter : weapon_filter))
        return false;
    object_record& o = *chosen_object(choice);
    char name[160];
    name_of(o, name, sizeof name);
    message_format(MSG_ITEM_BONUS, 0, "%sが明るく輝いた！", name);
    bool any = false;
    if (tohit_n) any |= enchant_object(o, tohit_n, ENCHANT_TOHIT);
    if (toac_n) any |= enchant_object(o, toac_n, ENCHANT_TOAC);
    // The glow has already been announced, so failure is a second message and the call still
    // returns true.
    if (!any) enchant_failed();
    return true;
}

// --- Branding -----------------------------------------------------------------------

namespace {

// One brand in its two forms, with the message for it. The two ego numbers let brand_object turn
// whichever one the caller passed into the form that fits the chosen item.
struct brand_row {
    int weapon_ego, ammo_ego;
    const char* text;
};
constexpr std::array<brand_row, 10> brand_rows = {{
    {65, 139, "は酸の光沢で覆われた！"},
    {67, 140, "は電気の火花で覆われた！"},
    {69, 141, "は炎のオーラで覆われた！"},
    {71, 142, "は深く冷たいブルーに輝いた！"},
    {73, 144, "は太陽の力で輝いた！"},
    {75, 145, "は暗黒のオーラで覆われた！"},
    {77, 143, "は毒に覆われた！"},
    {81, 129, "は狩りに備えられた！"},
    {95, 138, "は聖なるオーラで覆われた！"},
    {113, 146, "は鋭くなった！"},
}};

// Carries the wanted class to brand_filter, which receives nothing but the object. It must be set
// before choose_item is called.
int wanted_brand_tval = 0;
bool brand_filter(const object_record& o)
{
    return wanted_brand_tval ? o.tval == wanted_brand_tval : tval_is_weapon(o.tval);
}

} // namespace

bool brand_object(int tval_wanted, int ego, int extra)
{
    wanted_brand_tval = tval_wanted;
    int choice;
    if (!choose_item(&choice, "どの武器に魔法の属性を付与しますか? ", "属性を付与できる武器がない。",
                     USE_EQUIP | USE_INVEN | USE_FLOOR, brand_filter))
        return false;
    object_record& o = *chosen_object(choice);
    const bool ammo = is_ammo(o.tval);
    // Only plain, unspoiled items take a brand, and a stack only if it is ammunition. A refused
    // item still counts as a completed prompt.
    if (o.a_idx || o.e_idx || object_is_cursed(o) || object_is_broken(o) || (o.number > 1 && !ammo)) {
        enchant_failed();
        return true;
    }
    const char* text = "は効果を受けなかった！";
    int new_ego = 0;
    for (const brand_row& row : brand_rows) {
        // Either number selects the row: 69 and 141 both find the fire row, which gives 141 to
        // ammunition and 69 to other weapons.
        if (row.weapon_ego != ego && row.ammo_ego != ego) continue;
        new_ego = ammo ? row.ammo_ego : row.weapon_ego;
        text = row.text;
    }
    char name[160];
    name_of(o, name, sizeof name);
    message_format(MSG_ITEM_BONUS, 0, "あなたの%s%s", name, text);
    o.e_idx = static_cast<std::uint8_t>(new_ego);
    // Any non-zero extra brings 4 to 6 attempts, each subject to the usual failure rolls.
    if (extra) enchant_object(o, 4 + random_below(3), ENCHANT_TOHIT);
    equipment_changed();
    return true;
}

// --- Identifying -----------------------------------------------------------------

namespace {

// Shared by single and mass identification: learns the kind, marks the object known, records an
// artifact as known and then runs the squelch check on the object.
void make_known(object_record& o)
{
    learn_kind(o);
    mark_object_known(&o);
    // The artifact table may be absent and the number out of range, so both are tested before it
    // is written.
    if (o.a_idx && artifact_info && o.a_idx < artifact_head.record_count)
        artifact_info[o.a_idx].art_state |= ART_KNOWN | ART_BASIC_NOTE;
    squelch_check(o);
    equipment_changed();
}

bool not_known(const object_record& o) { return !object_is_known(o); }
// Accepts items already identified in the ordinary way, so they can still be examined fully.
bool not_fully_known(const object_record& o) { return !(o.ident & IDENT_MENTAL); }

} // namespace

void identify_object(int choice)
{
    object_record* op = chosen_object(choice);
    if (!op || !op->kind) return;
    object_record& o = *op;
    make_known(o);
    char name[160];
    describe_object(name, sizeof name, o, true, DESC_FULL);
    // Tested from the top down: worn slots lie above the pack slots, and negative choices are on
    // the floor.
    if (choice >= INVEN_WIELD)
        message_format(MSG_DESCRIBE, 0, "%^s: %s(%c)。", slot_long_name(choice), name, slot_label(choice));
    else if (choice >= 0)
        message_format(MSG_DESCRIBE, 0, "ザック中: %s(%c)。", name, slot_label(choice));
    else
        message_format(MSG_DESCRIBE, 0, "床上: %s。", name);
}

bool identify_one()
{
    int choice;
    if (!choose_item(&choice, "どのアイテムを鑑定しますか? ", "鑑定できるアイテムがない。", USE_EQUIP | USE_INVEN | USE_FLOOR, not_known))
        return false;
    identify_object(choice);
    return true;
}

bool identify_one_fully()
{
    int choice;
    if (!choose_item(&choice, "完全に*鑑定*したいアイテム?", "鑑定すべきアイテムがない。", USE_EQUIP | USE_INVEN | USE_FLOOR, not_fully_known))
        return false;
    object_record& o = *chosen_object(choice);
    // Set before identify_object, so the object is already marked fully known when it is
    // described. The same bit exempts it from maybe_forget.
    o.ident |= IDENT_MENTAL;
    if (o.a_idx && artifact_info && o.a_idx < artifact_head.record_count)
        artifact_info[o.a_idx].art_state |= ART_FULL | ART_FULL_NOTE;
    identify_object(choice);
    inspect_item(o, true);
    return true;
}

void identify_all_carried()
{
    // The array covers worn slots as well as the pack. Nothing is announced for each item.
    for (object_record& o : inventory)
        if (o.kind && !object_is_known(o)) make_known(o);
}

// --- Recharging --------------------------------------------------------------------

namespace {

bool chargeable(const object_record& o)
{
    return o.tval == TV_STAFF || o.tval == TV_WAND || o.tval == TV_TALISMAN || o.tval == TV_ROD;
}
bool hyperchargeable(const object_record& o)
{
    // IDENT_RECHARGED is set by hypercharge_item, so an item can be sped up only once.
    return (o.tval == TV_TALISMAN || o.tval == TV_ROD) && !(o.ident & IDENT_RECHARGED);
}

} // namespace

bool recharge_item(int power)
{
    int choice;
    if (!choose_item(&choice, "どのアイテムに魔力を充填しますか? ", "魔力を充填すべきアイテムがない。",
                     USE_INVEN | USE_FLOOR, chargeable))
        return false;
    object_record& o = *chosen_object(choice);
    const int level = kind_of(o).level;
    if (o.tval == TV_TALISMAN || o.tval == TV_ROD) {
        // Success has chance - 1 parts in chance: power 60 on level 20 gives 8, so 7 in 8. A
        // result of 0 or 1 always backfires.
        const int chance = power > level ? (power - level) / 5 : 0;
        if (chance > 0 && random_below(chance) != 0) {
            o.timeout = static_cast<std::int16_t>(std::max(0, o.timeout - power * roll_dice(3, 2)));
        } else {
            message_print(MSG_ITEM_DAMAGE, 0, "魔力が逆噴射して、ロッドからさらに魔力を吸い取ってしまった！");
            // A timeout of 100 becomes 400. The limit keeps the result at 20198 or less, within 16
            // bits.
            if (o.timeout < 10000) o.timeout = static_cast<std::int16_t>(2 * o.timeout + 200);
        }
    } else {
        // Charges already held raise the risk. Power 60, level 20 and 4 charges give 100 / 15 = 6,
        // so 5 in 6 succeed; with 14 charges the result is 0 and the item is destroyed.
        const int i = (power - level - 10 * o.pval + 100) / 15;
        if (i > 1 && random_below(i) != 0) {
            // Adds at least 3 charges, and more when the power is high for the level: 60 against
            // level 20 adds 3 to 5. The + 2 avoids a division by zero at level 0.
            o.pval = static_cast<std::int16_t>(o.pval + 3 + random_below(power / (level + 2) + 1));
            o.ident = static_cast<std::uint8_t>(o.ident & ~(IDENT_KNOWN | IDENT_EMPTY));
        } else {
            message_print(MSG_ITEM_DAMAGE, 0, "激しい閃光が発生した。");
            // The whole stack goes, not one item, and o must not be used after this.
            destroy_choice(choice, o);
        }
    }
    equipment_changed();
    return true;
}

bool hypercharge_item()
{
    int choice;
    if (!choose_item(&choice, "どのアイテムを高速充填しますか? ", "高速充填できるアイテムがない。", USE_INVEN | USE_FLOOR, hyperchargeable))
        return false;
    object_record& o = *chosen_object(choice);
    // A stack is refused without being marked, so a single item split from it can still be
    // hypercharged.
    if (o.number > 1) {
        message_print(MSG_FAIL, 0, "魔法のエネルギーが消散し、効果がなかった。");
        return true;
    }
    o.ident |= IDENT_RECHARGED;
    // Two thirds, rounded up: 30 becomes 20 and 10 becomes 7, while 1 stays 1, so a positive pval
    // does not reach zero.
    o.pval = static_cast<std::int16_t>((2 * o.pval + 2) / 3);
    equipment_changed();
    return true;
}
