// Casting a spell from a book and playing a song on an instrument: the
// refusals, the choice of spell and power level, the mana question, the
// failure roll with each realm's price, the effect, and fainting when the
// mana did not suffice.
#include <algorithm>

#include "core/random.h"
#include "data/flag_names.h"
#include "monster/death.h"
#include "monster/monster.h"
#include "object/effect.h"
#include "object/inven.h"
#include "player/bonus.h"
#include "player/magic.h"
#include "player/player.h"
#include "player/points.h"
#include "player/spell_menu.h"
#include "player/timed.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/spells.h"
#include "world/game.h"

namespace {

// Casting and playing run from cast_command, which checks that the character is able to act and
// picks a book or instrument, into cast_from_book or play_song. Both settle the spell, its cost
// and the player's consent to a mana shortfall before rolling for failure. A failed roll skips the
// effect but still reaches pay_mana. Backing out of a prompt, or an effect that returns false,
// leaves earlier, so neither mana nor a turn is spent.
bool class_has(std::uint32_t flag) { return player_has_class_flag(flag); }

// The order of the tests matters: sval is bounded before it indexes the class's books, and the
// tables must be ready before player_class is called.
bool usable_book_item(const object_record& o)
{
    return o.tval == TV_BOOK && o.sval < MAGIC_BOOK_COUNT && character_tables_ready() && player_class().books[o.sval];
}

bool book_or_instrument_item(const object_record& o)
{
    return usable_book_item(o) || (o.tval == TV_INSTRUMENT && o.sval < SONG_GROUP_COUNT);
}

void fail_flush()
{
    if (option_on(opt::flush_failure)) flush_input();
}

// The price of a failed spell of the ancient and evil realms.
void realm_failure(int realm, int chance)
{
    switch (realm) {
    case REALM_MIND: message_print(MSG_SPELL_FAIL, 0, "集中できなかった！"); break;
    case REALM_ARCANE: message_print(MSG_SPELL_FAIL, 0, "必要な魔力を引き出せなかった！"); break;
    case REALM_DIVINE: message_print(MSG_SPELL_FAIL, 0, "あなたの祈りは神に届かなかった！"); break;
    case REALM_ANCIENT:
    case REALM_ANCIENT_2:
        message_print(MSG_SPELL_FAIL, 0, "途方もない古代の謎に精神が圧倒された！");
        // The failure chance is rolled a second time here. At 40 percent, a cast fails 40 times in
        // 100 and 40 percent of those failures hurt, so 16 casts in 100 carry the price.
        if (random_below(100) < chance) {
            const p_class_entry& cls = player_class();
            const int stat = random_below(2) ? cls.spell_stat2 : cls.spell_stat1;
            // The clamp keeps the index within 0 to 5 whatever the class record holds. The loss is
            // 2 or 3 and permanent.
            drain_stat(std::clamp(stat, 0, 5), 2 + random_below(2), true, false);
            forget_knowledge();
        }
        break;
    case REALM_EVIL:
        message_print(MSG_SPELL_FAIL, 0, "支配しようとした邪悪な力を把握できなくなった！");
        summon_monster(player.pos_y, player.pos_x, player.depth + 10, static_cast<summon_kind>(16));
        if (!player.no_blind) set_blind(player.blind + 4 + random_below(5));
        darken_area(10, 3);
        // Held life escapes the loss with 100 - chance, so a spell failing 30 percent of the time
        // is resisted 70 times in 100. The next branch is therefore held life whose roll went
        // wrong.
        if (player.life_hold && random_below(100) < 100 - chance) {
            message_print(MSG_RESIST, 0, "しかし自己の生命力を守りきった！");
        } else if (player.life_hold) {
            message_print(MSG_EFFECT, 0, "生命力を少し吸い取られた気がする！");
            remove_experience(player.exp / 250 + 200);
        } else {
            message_print(MSG_EFFECT, 0, "生命力が体から吸い取られた気がする！");
            // The divisor is ten times smaller than for held life: with 50000 experience this
            // takes 2200, against 400 above.
            remove_experience(player.exp / 25 + 200);
        }
        set_taint(player.taint + 2000);
        break;
    default: break;
    }
}

// The mana a spell or song took; too little makes the caster faint (the
// shortfall is taken before the mana drops to 0) and may hurt a statistic.
void pay_mana(int cost, bool song)
{
    player.action_cost = 100;
    if (player.sp < cost) {
        const int shortfall = cost - player.sp;
        player.sp = 0;
        player.sp_frac = 0;
        message_print(MSG_GENERIC, 0, "精神を集中しすぎて気を失ってしまった！");
        // The faint grows with the shortfall: 3 points missing adds 1 to 16 to any paralysis
        // already running.
        set_paralyzed(player.paralyzed + 1 + random_below(5 * shortfall + 1));
        // Half of all faints drain a statistic by 1 or 2, and a quarter of those drains are
        // permanent, about one faint in eight.
        if (random_below(100) < 50) {
            message_print(MSG_GENERIC, 0, song ? "筋肉を痛めてしまった！" : "体を悪くしてしまった！");
            const bool permanent = random_below(100) < 25;
            drain_stat(song ? A_DEX : A_CON, 1 + random_below(2), permanent, false);
        }
    } else {
        player.sp = static_cast<std::int16_t>(player.sp - cost);
    }
    player.pending_redraw |= PR_MANA;
    player.pending_window |= PW_PLAYER_0 | PW_PLAYER_1;
}

// Asks whether to go on with too little mana; false ends the command.
bool accept_mana_shortfall(int cost, bool song)
{
    if (player.sp >= cost) return true;
    message_print(MSG_GENERIC, 0, song ? "その曲を演奏するのに十分なマジックポイントがない。"
                                       : "その呪文を唱えるのに十分なマジックポイントがない。");
    flush_input();
    return ask_yes_no("それでも挑戦しますか? ");
}

void cast_from_book(int book, bool always_ask_power)
{
    if (!any_spell_pickable(book, false, 0, spell_purpose::cast)) {
        message_print(MSG_FAIL, 0, "その呪文書には知っている呪文がない。");
        return;
    }
    bool upper = false;
    const int spell = ask_spell(book, false, 0, spell_purpose::cast, "唱える", &upper);
    if (spell < 0) return;
    const spell_entry& s = *spell_at(book, spell, false);
    int power = 0;
    // A negative mana value marks a spell cast at a chosen power level, which then decides its
    // cost and failure chance. Other spells keep power 0.
    if (s.mana < 0) {
        if (!class_has(CLASSFLAG_SUB_SPELLS)) {
            power = power_group_first[static_cast<std::size_t>(std::min(spell_power_group(s), POWER_GROUP_COUNT))];
        } else if (upper && !always_ask_power) {
            // An upper-case style pick takes the highest level without asking, unless the book was
            // chosen in the way that always asks.
            power = highest_power_level(book, spell);
        } else if (option_on(opt::spellbook_menu) && !always_ask_power) {
            power = power_group_first[static_cast<std::size_t>(std::min(spell_power_group(s), POWER_GROUP_COUNT))];
        } else {
            power = ask_power_level(book, spell);
            // Zero from the prompt means the player backed out, and nothing has been spent yet.
            if (!power) return;
        }
        // Catches a 0 from highest_power_level and falls back to the first level of the spell's
        // group.
        if (!power) power = power_group_first[static_cast<std::size_t>(std::min(spell_power_group(s), POWER_GROUP_COUNT))];
    }
    const int cost = spell_cost(book, spell, power, false);
    if (!accept_mana_shortfall(cost, false)) return;
    const int chance = spell_fail_chance(book, spell, power, false);
    if (random_below(100) < chance) {
        fail_flush();
        realm_failure(book_realm(book), chance);
    } else if (!cast_spell_effect(s.effect, power)) {
        return;
    }
    pay_mana(cost, false);
}

// The song branch: group and instrument power; false when cancelled.
bool play_song(int group, int power)
{
    // The instrument's power only limits which songs can be picked; cost, failure and effect below
    // all use power 0.
    if (!any_spell_pickable(group, true, power, spell_purpose::cast)) {
        message_print(MSG_FAIL, 0, "この楽器で演奏できる曲がない。");
        return false;
    }
    bool upper = false;
    const int song = ask_spell(group, true, power, spell_purpose::cast, "演奏する", &upper);
    if (song < 0) return false;
    const spell_entry& s = *spell_at(group, song, true);
    const int cost = spell_cost(group, song, 0, true);
    if (!accept_mana_shortfall(cost, true)) return false;
    if (random_below(100) < spell_fail_chance(group, song, 0, true)) {
        fail_flush();
        message_print(MSG_SPELL_FAIL, 0, "うまく演奏できなかった！");
    } else if (!cast_spell_effect(s.effect, 0)) {
        return false;
    }
    pay_mana(cost, true);
    return true;
}

} // namespace

// Bundles the caster's current values with the effect and power level into one request. Callers
// read false as nothing having happened and charge nothing.
bool cast_spell_effect(int effect, int power)
{
    const casting_values v = character_casting_values();
    effect_request request{};
    request.effect = static_cast<std::uint16_t>(effect);
    request.spell = power;
    request.beam_chance = v.beam;
    request.level = v.level;
    request.power = v.power;
    request.strength = v.strength;
    request.spell_boosts = true;
    return run_effect(request);
}

bool play_song_group(int group, int power) { return play_song(group, power); }

void cast_command()
{
    if (!character_has_magic()) {
        message_print(MSG_FAIL, 0, "魔法の知識がない！");
        return;
    }
    const bool mystic = class_has(CLASSFLAG_MYSTIC_CAST), music = class_has(CLASSFLAG_MUSIC);
    // Confusion up to 25 still allows casting, and mystic casters ignore it altogether.
    if (player.confused >= 26 && !mystic) {
        message_print(MSG_FAIL, 0, "混乱して唱えられない！");
        return;
    }
    // Reading needs sight and a visible grid; music classes are exempt as well, even when they go
    // on to choose a book.
    if ((player.blind || !(grid_flags[player.pos_y][player.pos_x] & grid_seen)) && !mystic && !music) {
        message_print(MSG_FAIL, 0, "目が見えない！");
        return;
    }
    // No class is exempt from fear: 75 passes and 76 is refused.
    if (player.afraid > 75) {
        message_print(MSG_FAIL, 0, "怖くて唱えられない！");
        return;
    }
    const object_record* o = nullptr;
    bool always_ask_power = false;
    if (class_uses_books()) {
        int mode = USE_INVEN | USE_FLOOR | (music ? USE_EQUIP : 0);
        if (option_on(opt::spellbook_menu) && class_has(CLASSFLAG_SUB_SPELLS)) mode |= USE_UPPER;
        int choice = 0;
        if (!choose_item(&choice, music ? "どの呪文書/楽器を使いますか? " : "どの呪文書を使いますか? ",
                         music ? "呪文書/楽器がない。" : "呪文書がない！", mode, music ? book_or_instrument_item : usable_book_item))
            return;
        // A choice of 100 or more carries an extra request on top of the item: 103 means item 3
        // with the power level always asked. The 100 must come off before the lookup.
        if (choice >= 100) {
            always_ask_power = true;
            choice -= 100;
        }
        o = chosen_object(choice);
    } else {
        o = &inventory[INVEN_MUSIC];
        // A class without books plays what is in the music slot, and the kind test catches an
        // empty slot.
        if (!o->kind || o->tval != TV_INSTRUMENT) {
            message_print(MSG_FAIL, 0, "演奏するのに必要な楽器がない。");
            return;
        }
    }
    if (!o) return;
    player.pending_window |= PW_OBJECT;
    flush_pending();
    // For a book sval is the book index; for an instrument it is the song group and pval is the
    // power.
    if (o->tval == TV_BOOK)
        cast_from_book(o->sval, always_ask_power);
    else
        play_song(o->sval, o->pval);
}
