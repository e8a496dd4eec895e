// The timed-state setters with their message tables, the aura's damage
// absorption, stat drain and gain, the world-tick steps of the timed states
// and the current-effects sub-window.
#include "player/timed.h"

#include <array>
#include <cstdint>
#include <utility>

#include "core/random.h"
#include "core/term.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "player/bonus.h"
#include "player/display.h"
#include "player/player.h"
#include "player/tables.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/game.h"

namespace {

// Keeps the player's timed counters and turns changes in them into messages, bonus recalculation
// and redraws. The setters take a new absolute value and pass through set_plain or set_graded, or
// follow the same pattern themselves; they store the value, and a noticed change ends in
// finish_notice. The timed_tick functions lower the counters by calling those same setters, so
// expiry and deliberate changes share one path. All state lives in the global player record, and
// the tables here are indexed by enums or grades whose order must match. The effects window only
// reads that record and draws it afresh.
constexpr int TIMED_MAX = 10000;
// The counters are int16_t, which ends at 32767, so each ceiling must stay below that for the cast
// after clamping to keep the value.
constexpr int FOOD_MAX = 20000;
constexpr int AURA_MAX = 400;

// --- Plain states -------------------------------------------------------------
enum plain_state : int {
    // These values index plain_table, so a new state needs its row at the same position, ahead of
    // TS_COUNT, which gives the table its size.
    TS_FAST, TS_SLOW, TS_BLIND, TS_PARALYZED, TS_IMAGE, TS_POISONED, TS_DISEASED, TS_TAINT,
    TS_PROTEVIL, TS_RESILIENT, TS_MAGIC_AURA, TS_HERO, TS_BERSERK, TS_SHIELD, TS_BLESSED,
    TS_INVIS, TS_MIND_STABLE, TS_BOLD, TS_TRAP_SAFE, TS_SPELL_DAMAGE, TS_SPELL_DURATION,
    TS_SPELL_INFLUENCE, TS_INFRA, TS_STEALTH, TS_SEE_INVIS, TS_COUNT
};

struct plain_entry {
    // A pointer to member lets one function serve all these counters: player.*field is the counter
    // of the chosen row.
    std::int16_t player_record::*field;
    // When true, a negative value is stored as given instead of being raised to 0. The upper limit
    // still applies.
    bool no_lower_clamp;
    const char* begins; // nullptr: no message
    const char* ends;
    std::uint32_t update, redraw, window; // besides the current-effects window
};

constexpr const char* boost_begins = "魔法の性質について理解が深まった！";
constexpr const char* boost_ends = "一時的に魔法ついて理解していたことが頭の中から消えてゆく...";

// Rows follow plain_state exactly. The flag columns name what else depends on the state: blindness
// asks for view, light and monster updates, while taint asks for nothing beyond the effects
// window.
constexpr std::array<plain_entry, TS_COUNT> plain_table = {{
    {&player_record::fast, false, "素早く動けるようになった！", "動きの素早さがなくなったようだ。", PU_BONUS, 0, 0},
    {&player_record::slow, false, "体の動きが遅くなってしまった！", "動きの遅さがなくなったようだ。", PU_BONUS, 0, 0},
    {&player_record::blind, false, "目が見えなくなってしまった！", "やっと目が見えるようになった！",
     PU_UN_VIEW | PU_VIEW | PU_LIGHT | PU_MONSTERS, PR_MAP | PR_BLIND, PW_OVERHEAD},
    {&player_record::paralyzed, false, "体が麻痺してしまった！", "やっと動けるようになった。", 0, PR_STATE, 0},
    {&player_record::image, false, "薬物に侵されてしまった！", "やっとはっきりと物が見えるようになった。", PU_MONSTERS,
     PR_MAP, PW_MONLIST | PW_OVERHEAD},
    {&player_record::poisoned, false, "毒に冒されてしまった！", "やっと毒の痛みがなくなった。", 0, PR_POISONED, 0},
    {&player_record::diseased, false, "病気に冒されてしまった！", "やっと病気が治った。", 0, PR_DISEASE, 0},
    {&player_record::taint, false, "闇の穢れが魂に降りかかるのを感じた！", "魂の穢れが軽くなった。", 0, 0, 0},
    {&player_record::protevil, false, "邪悪なる存在から守られているような感じがする！",
     "邪悪なる存在から守られている感じがなくなった。", 0, 0, 0},
    {&player_record::resilient, false, "傷つけられない感じがする！", "傷つけられない感じがなくなった。", PU_BONUS, 0, 0},
    {&player_record::magic_aura, false, "体が魔法のオーラで輝きはじめた！", "魔法のオーラが弱まり消えた。", 0, 0, 0},
    {&player_record::hero, false, "ヒーローになった気がする！", "ヒーローの気分が消え失せた。", PU_BONUS, 0, 0},
    {&player_record::berserk, false, "殺戮マシーンになった気がする！", "野蛮な気持ちが消え失せた。", PU_BONUS, 0, 0},
    {&player_record::shield, false, "皮膚が硬くなった！", "皮膚の硬さを失った！", PU_BONUS, 0, 0},
    {&player_record::blessed, false, "高潔な気分になった！", "高潔な気分が消え失せた。", PU_BONUS, 0, 0},
    {&player_record::invis_timer, true, nullptr, nullptr, PU_BONUS, 0, 0},
    {&player_record::mind_stable, true, "非常に精神が安定した気分だ。", "精神安定の効果が失われた。", PU_BONUS, 0, 0},
    {&player_record::bold, true, "何事にも恐怖を感じなくなった！", "もう恐れ知らずではなくなった。", PU_BONUS, 0, 0},
    {&player_record::trap_safe, false, "トラップから守られているような気がする！",
     "トラップから守られているような気がしなくなった！", PU_BONUS, 0, 0},
    {&player_record::spell_damage_boost, true, boost_begins, boost_ends, PU_BONUS, 0, 0},
    {&player_record::spell_duration_boost, true, boost_begins, boost_ends, PU_BONUS, 0, 0},
    {&player_record::spell_influence_boost, true, boost_begins, boost_ends, PU_BONUS, 0, 0},
    {&player_record::infra_boost, false, "目がランランと輝き始めた！", "目の輝きがなくなった。", PU_BONUS | PU_MONSTERS, 0, 0},
    {&player_record::stealth_boost, false, "静かに動けるようになった！", "動きの静けさが消え失せた。", PU_BONUS, 0, 0},
    {&player_record::see_invis_timer, false, "目が非常に敏感になった気がする！", "目の敏感さがなくなったようだ。",
     PU_BONUS | PU_MONSTERS, 0, 0},
}};
// A row missing anywhere above would shift this last one and fail the build. Two rows swapped
// elsewhere would still compile, so their order has to be kept by hand.
static_assert(plain_table[TS_SEE_INVIS].field == &player_record::see_invis_timer);
static_assert(plain_table[TS_INVIS].field == &player_record::invis_timer);

int clamp_int(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

void effect_message(const char* text) { message_print(MSG_EFFECT, 0, text); }

void disturb_if_state()
{
    if (option_on(opt::disturb_state)) disturb(false);
}

// The common end of a setter that noticed a change.
bool finish_notice(std::uint32_t update, std::uint32_t redraw, std::uint32_t window)
{
    disturb_if_state();
    // The flags are added with |= so that requests already waiting from other changes survive
    // until flush_pending handles them together.
    player.pending_update |= update;
    player.pending_redraw |= redraw;
    player.pending_window |= window;
    flush_pending();
    // The constant result lets a setter end with a return of this call, true meaning that the
    // change was noticed.
    return true;
}

// A counter "is on" while above 0; the counters without a lower clamp are
// also told apart below 0 (invis_timer below 0 blocks invisibility), so a
// change of sign is noticed and the bonuses follow it.
bool set_plain(plain_state s, int v, bool show_begin = true)
{
    const plain_entry& e = plain_table[s];
    std::int16_t& counter = player.*e.field;
    // With -3, set_invis_timer stores -3 while set_fast stores 0. Ticks that subtract too much
    // depend on the second case.
    v = e.no_lower_clamp ? (v > TIMED_MAX ? TIMED_MAX : v) : clamp_int(v, 0, TIMED_MAX);
    const int old = counter;
    // Only crossings count. From 10 to 9 neither flag is set, so the counter changes silently and
    // the function returns false.
    const bool begins = old <= 0 && v > 0;
    const bool ends = old > 0 && v <= 0;
    // Catches moves that neither begin nor end the state, such as -3 to 0, where invisibility
    // stops being blocked and the bonuses must be worked out again.
    const bool sign_changed = (old < 0) != (v < 0);
    if (begins && e.begins && show_begin) effect_message(e.begins);
    // The ending text needs exactly 0. A counter pushed from above 0 straight to a negative value
    // ends without it, though the bonuses are still refreshed.
    if (ends && v == 0 && e.ends) effect_message(e.ends);
    // Stored before finish_notice runs, because the flush there must see the new value.
    counter = static_cast<std::int16_t>(v);
    if (!begins && !ends && !sign_changed) return false;
    return finish_notice(e.update, e.redraw, e.window | PW_EFFECTS);
}

// --- Graded states --------------------------------------------------------------
struct graded_entry {
    std::int16_t player_record::*field;
    // Indexed by the grade just reached. Slot 0 stays null since a rise cannot end at grade 0, and
    // slots past a state's highest grade are null too.
    std::array<const char*, 8> rises; // by the new level, 1 ...
    const char* ends;
    std::uint32_t update, redraw;
    // Turns a counter into its grade, with 0 meaning the state is off.
    int (*level)(int);
};

const std::array<graded_entry, 4> graded_table = {{
    {&player_record::confused,
     {nullptr, "あなたはなんとなく当惑した。", "あなたは混乱した！", "あなたは完全に錯乱した！", "あなたは正気を失った！"},
     "やっと混乱がおさまった。", 0, PR_CONFUSED, confusion_level},
    {&player_record::afraid,
     {nullptr, "少し慎重になった。", "怖くなってきた。", "何もかも恐くなってきた。", "完全な恐慌状態に陥った！"},
     "やっと恐怖を振り払った。", PU_BONUS, PR_AFRAID, fear_level},
    {&player_record::stun,
     {nullptr, "意識がもうろうとしてきた。", "意識がひどくもうろうとしてきた。", "頭がクラクラして意識が遠のいてきた。"},
     "やっと朦朧状態から回復した。", PU_BONUS, PR_STUN, stun_level},
    {&player_record::cut,
     {nullptr, "かすり傷を負ってしまった。", "軽い傷を負ってしまった。", "ひどい傷を負ってしまった。", "大変な傷を負ってしまった。",
      "重大な傷を負ってしまった。", "ひどい深手を負ってしまった。", "致命的な傷を負ってしまった。"},
     "やっと出血が止まった。", PU_BONUS, PR_CUT, cut_level},
}};
// The values are row numbers in graded_table, so both lists must keep the same order.
enum graded_state : int { GS_CONFUSED, GS_AFRAID, GS_STUN, GS_CUT };

bool set_graded(graded_state s, int v)
{
    const graded_entry& e = graded_table[s];
    std::int16_t& counter = player.*e.field;
    v = clamp_int(v, 0, TIMED_MAX);
    // The old grade has to be taken before the store below, because counter refers directly to the
    // player's field.
    const int old_level = e.level(counter);
    const int new_level = e.level(v);
    counter = static_cast<std::int16_t>(v);
    // Movement within a grade is stored but not announced: a cut going from 30 to 28 is grade 3
    // both times and gives false.
    if (old_level == new_level) return false;
    if (new_level > old_level) {
        // A jump over several grades prints just the text of the final one. A cut going from 0 to
        // 60 reaches grade 4 and skips the texts of grades 1 to 3.
        if (e.rises[new_level]) effect_message(e.rises[new_level]);
    } else if (new_level == 0) {
        // Reached only when the state ends. A fall to a lower grade above 0 prints nothing but
        // still refreshes the bonuses and the display below.
        effect_message(e.ends);
        disturb_if_state();
    }
    return finish_notice(e.update, e.redraw, PW_EFFECTS);
}

// --- Food -------------------------------------------------------------------------
constexpr std::array<const char*, 6> food_rises = {nullptr, "まだ空腹で倒れそうだ。", "まだ空腹だ。", "空腹感がおさまった。",
                                                   "満腹だ！", "食べ過ぎだ！"};
// Both food lists are indexed by the new grade. Falling can end at 0 but not at 5, and rising the
// reverse, which is why the null sits at opposite ends.
constexpr std::array<const char*, 6> food_falls = {"あまりにも空腹で気を失ってしまった！", "お腹が空いて倒れそうだ。",
                                                   "お腹が空いてきた。", "満腹感がなくなった。",
                                                   "やっとお腹がきつくなくなった。", nullptr};

// --- Stats --------------------------------------------------------------------------
constexpr std::array<const char*, PY_STAT_COUNT> stat_raise_words = {"強く", "知的に", "賢く", "器用に", "健康に", "美しく"};
constexpr std::array<const char*, PY_STAT_COUNT> stat_lower_words = {"弱く", "無知に", "愚かに", "不器用に", "不健康に", "醜く"};

// Queues the work without flushing, unlike finish_notice. Callers change the statistics directly
// and then call this, so the recalculation waits for a later flush.
void stat_changed()
{
    player.pending_update |= PU_BONUS;
    player.pending_redraw |= PR_STATS;
    player.pending_window |= PW_EFFECTS | PW_PLAYER_0;
}

// --- Element names for the temporary resistances ----------------------------------
constexpr std::array<const char*, PY_RESIST_COUNT> element_names = {
    "酸", "電撃", "火炎", "冷気", "水", "毒", "病気", "閃光", "暗黒", "轟音", "破片", "因果混乱", "地獄", "カオス", "劣化",
    "時間逆転", "マナ"};

// Constitution's recovery table for poison, stun, cuts and disease (index 0-30).
constexpr stat_table recovery_table = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2,
                                       2, 2, 3, 3, 4, 5, 6, 7, 7, 8, 8, 8, 9, 9, 9};
// Besides the tail, this pins the place where recovery first exceeds 0, between constitution index
// 10 and 11.
static_assert(recovery_table[10] == 0 && recovery_table[11] == 1 && recovery_table[30] == 9);

bool wears_taint_item()
{
    for (int slot = INVEN_WIELD; slot <= last_equip_slot(); slot++) {
        worn_item o{};
        // OBJ3 flags live in the third word. Only worn items are examined, so the OBJ3_TAINT in a
        // fiend-blooded form's flags plays no part in this answer.
        if (equipped_item(slot, &o) && (o.flags[2] & OBJ3_TAINT)) return true;
    }
    return false;
}

} // namespace

// --- Grades -------------------------------------------------------------------------
int confusion_level(int v) { return v <= 0 ? 0 : v <= 25 ? 1 : v <= 50 ? 2 : v <= 200 ? 3 : 4; }
int fear_level(int v) { return v <= 0 ? 0 : v <= 10 ? 1 : v <= 25 ? 2 : v <= 75 ? 3 : 4; }
int stun_level(int v) { return v <= 0 ? 0 : v <= 60 ? 1 : v <= 120 ? 2 : 3; }
// Upper bounds are inclusive: 10 is still grade 1 and 11 is grade 2. The highest grade returned
// must have an entry in both the rise messages and cut_names.
int cut_level(int v)
{
    return v <= 0 ? 0 : v <= 10 ? 1 : v <= 25 ? 2 : v <= 50 ? 3 : v <= 100 ? 4 : v <= 200 ? 5 : v <= 1000 ? 6 : 7;
}
// Unlike the other grades, 0 here is the worst state, not an absent one. The bounds are exclusive,
// so 499 gives 0 and 500 gives 1. The 500 and 14999 in timed_tick_food follow the same limits.
int food_level(int v) { return v < 500 ? 0 : v < 1000 ? 1 : v < 2000 ? 2 : v < 10000 ? 3 : v < 15000 ? 4 : 5; }

// --- Setters --------------------------------------------------------------------------
bool set_fast(int v) { return set_plain(TS_FAST, v); }
// The argument replaces the counter and is not added to it. A caller that wants to lengthen the
// state passes the current value plus the extra turns.
bool set_slow(int v) { return set_plain(TS_SLOW, v); }
bool set_blind(int v) { return set_plain(TS_BLIND, v); }
bool set_paralyzed(int v) { return set_plain(TS_PARALYZED, v); }
bool set_image(int v) { return set_plain(TS_IMAGE, v); }
bool set_poisoned(int v) { return set_plain(TS_POISONED, v); }
bool set_diseased(int v) { return set_plain(TS_DISEASED, v); }
bool set_taint(int v) { return set_plain(TS_TAINT, v); }
bool set_resilient(int v) { return set_plain(TS_RESILIENT, v); }
bool set_hero(int v) { return set_plain(TS_HERO, v); }
bool set_berserk(int v) { return set_plain(TS_BERSERK, v); }
bool set_shield(int v) { return set_plain(TS_SHIELD, v); }
// Negative values are meaningful here: they block invisibility until timed_tick_countdown brings
// them back to 0.
bool set_invis_timer(int v) { return set_plain(TS_INVIS, v); }
bool set_mind_stable(int v) { return set_plain(TS_MIND_STABLE, v); }
bool set_bold(int v) { return set_plain(TS_BOLD, v); }
bool set_trap_safe(int v) { return set_plain(TS_TRAP_SAFE, v); }
bool set_spell_damage_boost(int v) { return set_plain(TS_SPELL_DAMAGE, v); }
bool set_spell_duration_boost(int v) { return set_plain(TS_SPELL_DURATION, v); }
bool set_spell_influence_boost(int v) { return set_plain(TS_SPELL_INFLUENCE, v); }
bool set_infra_boost(int v) { return set_plain(TS_INFRA, v); }
bool set_stealth_boost(int v) { return set_plain(TS_STEALTH, v); }
bool set_see_invis_timer(int v) { return set_plain(TS_SEE_INVIS, v); }

bool set_confused(int v) { return set_graded(GS_CONFUSED, v); }
bool set_afraid(int v) { return set_graded(GS_AFRAID, v); }
bool set_stun(int v) { return set_graded(GS_STUN, v); }
bool set_cut(int v) { return set_graded(GS_CUT, v); }

// Blessing and protection from evil cannot begin while the soul is tainted.
bool set_blessed(int v)
{
    // Refuses a new blessing only. One already running can be lengthened or shortened while
    // tainted, and gaining taint does not end it.
    if (player.taint && player.blessed <= 0 && v > 0) {
        message_print(MSG_FAIL, 0, "魂の穢れが祝福よりもまさっている。");
        // Returns true although no counter changed, because the player has seen a message.
        return true;
    }
    return set_plain(TS_BLESSED, v);
}

bool set_protevil(int v)
{
    if (player.taint && player.protevil <= 0 && v > 0) {
        message_print(MSG_FAIL, 0, "内なる邪悪を先に打ち倒さなければならない！");
        return true;
    }
    return set_plain(TS_PROTEVIL, v);
}

bool set_magic_aura(int v)
{
    // Needs an aura that is already on. Raising it from 0 to 500 shows only the beginning text,
    // then 400 is stored.
    if (v > AURA_MAX && player.magic_aura > 0) effect_message("魔法のオーラの輝きが最高潮に達した！");
    return set_plain(TS_MAGIC_AURA, v > AURA_MAX ? AURA_MAX : v);
}

bool set_temp_resist(int element, int v)
{
    if (element < 0 || element >= PY_RESIST_COUNT) return false;
    std::int16_t& counter = player.temp_resist[element];
    v = clamp_int(v, 0, TIMED_MAX);
    const int old = counter;
    // Resistance already at the timed cap gains nothing from a temporary bonus, so in that case
    // the start is not announced.
    const int cap = resist_cap_table[element].timed;
    const int current = player.resist[element];
    bool notice = false;
    char buf[128];
    if (old == 0 && v > 0 && current < cap) {
        // player.resist has not been recalculated yet, so a value above 0 means some resistance
        // existed before this bonus.
        format_into(buf, sizeof(buf), current > 0 ? "%sへの耐性が強くなった気がする！" : "%sへの耐性がついた気がする！",
                    element_names[element]);
        effect_message(buf);
        notice = true;
    } else if (old > 0 && v == 0 && cap >= current) {
        // At this point current still includes the bonus that is ending, so the choice between
        // weakened and lost rests on a threshold above 0.
        format_into(buf, sizeof(buf), current > 33 ? "%sへの耐性が薄れた気がする。" : "%sへの耐性が無くなった気がする。",
                    element_names[element]);
        effect_message(buf);
        notice = true;
    }
    // The counter is stored even when nothing is announced; the recalculation is requested only
    // with a message.
    counter = static_cast<std::int16_t>(v);
    if (!notice) return false;
    return finish_notice(PU_BONUS, 0, PW_EFFECTS);
}

bool set_food(int v)
{
    v = clamp_int(v, 0, FOOD_MAX);
    const int old_level = food_level(player.food);
    const int new_level = food_level(v);
    player.food = static_cast<std::int16_t>(v);
    if (old_level == new_level) return false;
    // The direction matters as well as the grade. Going from 900 to 1200 reaches grade 2 from
    // below and uses food_rises[2], while 2000 to 1900 reaches it from above and uses
    // food_falls[2].
    const char* text = new_level > old_level ? food_rises[new_level] : food_falls[new_level];
    if (text) effect_message(text);
    // No window flag is passed because the effects window does not list hunger.
    return finish_notice(PU_BONUS, PR_HUNGER, 0);
}

// --- The aura ---------------------------------------------------------------------------
void absorb_damage(int amount, const char* cause)
{
    // Copied first, since set_magic_aura changes the field while the later sums still need the
    // original strength.
    const int aura = player.magic_aura;
    if (aura <= 0) {
        take_damage(amount, cause);
        return;
    }
    // With an aura, zero or negative damage is dropped here. Without one it has already gone on to
    // take_damage.
    if (amount <= 0) return;
    const bool numeric = option_on(opt::cheat_wizard);
    if (amount < aura) {
        if (numeric) message_format(MSG_EFFECT, 0, "あなたは %d のダメージを吸収した。", amount);
        else effect_message("あなたはすべてのダメージを吸収した。");
        // A hit weaker than the aura heals by its full amount and wears the aura down equally:
        // aura 100 and damage 30 give 30 points healed and 70 aura left.
        heal_player(amount);
        set_magic_aura(aura - amount);
        return;
    }
    if (numeric) message_format(MSG_EFFECT, 0, "あなたは %d のダメージを吸収した。", amount < 2 * aura ? amount : 2 * aura);
    else effect_message("あなたはダメージの一部を吸収した。");
    set_magic_aura(0);
    // A hit that breaks the aura is weighed against twice its strength. With aura 100, damage 150
    // heals 50, damage 200 does nothing and damage 250 hurts for 50.
    if (amount > 2 * aura) take_damage(amount - 2 * aura, cause);
    else heal_player(2 * aura - amount);
}

void reveal_invisible()
{
    // Being revealed costs 15 turns, and the floor of -3 bounds the block that follows. A timer of
    // 20 drops to 5 and stays on; a timer of 10 would reach -5 and is stored as -3.
    int v = player.invis_timer <= 0 ? -3 : player.invis_timer - 15;
    set_invis_timer(v < -3 ? -3 : v);
}

// --- Statistics ---------------------------------------------------------------------------
bool drain_stat(int stat, int amount, bool permanent, bool sustain_applies)
{
    if (stat < 0 || stat >= PY_STAT_COUNT) return false;
    // In nightmare mode a temporary drain has one chance in three of becoming permanent. The tests
    // before the roll keep it from using a random number in other cases.
    if (!permanent && option_on(opt::birth_nightmare_mode) && random_below(3) == 0) permanent = true;
    // A sustain stops permanent drains too, unless the caller passes sustain_applies as false. The
    // result is still true because a message was shown, so true does not prove a loss.
    if (sustain_applies && player.sustain[stat]) {
        char buf[128];
        format_into(buf, sizeof(buf), "一瞬とても%sなった気がしたが、気のせいだったようだ。", stat_lower_words[stat]);
        effect_message(buf);
        return true;
    }
    const int cur = player.stat_current[stat];
    const int max = player.stat_maximum[stat];
    // Stopping at 0 matters because the fields are uint8_t, where a negative result would wrap to
    // a large value.
    const int new_cur = cur - amount < 0 ? 0 : cur - amount;
    int new_max = max;
    if (permanent) {
        new_max = max - amount < 0 ? 0 : max - amount;
        // Keeps the maximum from ending below the current value. A permanent drain of 2 turns 15
        // of 18 into 13 of 16, and an undrained 18 into 16 of 16.
        if (cur == max || new_max < new_cur) new_max = new_cur;
    }
    player.stat_current[stat] = static_cast<std::uint8_t>(new_cur);
    player.stat_maximum[stat] = static_cast<std::uint8_t>(new_max);
    // A drain that changes neither value, such as one on a statistic already at 0, ends silently
    // with false.
    if (new_cur == cur && new_max == max) return false;
    stat_changed();
    char buf[128];
    format_into(buf, sizeof(buf), "ひどく%sなった気がする。", stat_lower_words[stat]);
    effect_message(buf);
    return true;
}

bool restore_stat(int stat)
{
    if (stat < 0 || stat >= PY_STAT_COUNT) return false;
    if (player.stat_current[stat] == player.stat_maximum[stat]) return false;
    player.stat_current[stat] = player.stat_maximum[stat];
    stat_changed();
    char buf[128];
    format_into(buf, sizeof(buf), "元通りに%sなった気がする。", stat_raise_words[stat]);
    effect_message(buf);
    return true;
}

bool gain_stat(int stat)
{
    if (stat < 0 || stat >= PY_STAT_COUNT) return false;
    const bool restored = player.stat_current[stat] != player.stat_maximum[stat];
    // Starting from the higher value means a drained statistic is first made whole and then
    // raised: 12 of 16 becomes at least 17.
    int cur = player.stat_maximum[stat] > player.stat_current[stat] ? player.stat_maximum[stat] : player.stat_current[stat];
    bool rose = false;
    if (cur <= PY_STAT_LIMIT - 1) {
        int gain = 1;
        // Below 15, rolls of 80 to 100 give a second point, a 21% chance. From 15 to 17 the chance
        // is 4%, and from 18 upward the gain is one point.
        if (cur < 15 && random_1_to(100) > 79) gain++;
        else if (cur >= 15 && cur <= 17 && random_1_to(100) > 96) gain++;
        cur = cur + gain > PY_STAT_LIMIT ? PY_STAT_LIMIT : cur + gain;
        rose = true;
    }
    player.stat_current[stat] = static_cast<std::uint8_t>(cur);
    if (player.stat_maximum[stat] < cur) player.stat_maximum[stat] = static_cast<std::uint8_t>(cur);
    // False only for an undrained statistic already at the limit. A drained one at the limit is
    // still restored and reported with the restoring text.
    if (!rose && !restored) return false;
    stat_changed();
    char buf[128];
    format_into(buf, sizeof(buf), rose ? "君はとても%sなった！" : "元通りに%sなった気がする。", stat_raise_words[stat]);
    effect_message(buf);
    return true;
}

void scramble_stats()
{
    const int a = random_below(PY_STAT_COUNT);
    int b = random_below(PY_STAT_COUNT - 1);
    // Drawing from one value fewer and stepping over a gives a different statistic, each equally
    // likely. With a at 2, a draw of 1 stays 1 and a draw of 2 becomes 3.
    if (b >= a) b++;
    std::swap(player.stat_current[a], player.stat_current[b]);
    // Both halves move together, so a drained statistic carries its shortfall to the new place and
    // can still be restored there.
    std::swap(player.stat_maximum[a], player.stat_maximum[b]);
    stat_changed();
}

// --- World-tick steps ------------------------------------------------------------------------
void timed_tick_wounds()
{
    if (player.poisoned) take_damage(1, "毒");
    // Bleeding passes through the aura and poison does not. With an aura of 50, a cut of 150 heals
    // 2 points and lowers the aura to 48.
    if (player.cut) absorb_damage(player.cut > 200 ? 3 : player.cut > 100 ? 2 : 1, "致命傷");
}

void timed_tick_disease()
{
    if (!player.diseased) return;
    // Halving the range doubles the odds. One roll also selects the outcome: values below
    // PY_STAT_COUNT name the statistic to drain, the next value strikes the eyes or the head, and
    // the rest do nothing.
    const int r = random_below(option_on(opt::birth_nightmare_mode) ? 500 : 1000);
    if (r < PY_STAT_COUNT) {
        effect_message("病気で体を悪くした。");
        // The old values are kept because drain_stat also returns true when a sustain holds.
        // Comparing them is how a real loss is told apart.
        const auto cur = player.stat_current[r];
        const auto max = player.stat_maximum[r];
        // Half the time the sustain is ignored, so sustaining a statistic does not fully protect
        // it from disease.
        drain_stat(r, 1, false, random_below(2) == 0);
        if (player.stat_current[r] != cur || player.stat_maximum[r] != max) {
            player.pending_update |= PU_BONUS;
            disturb_if_state();
        } else {
            effect_message("何もおきなかった。");
        }
    } else if (r == PY_STAT_COUNT) {
        if (random_below(2) == 0) {
            effect_message("病気で目をやられた！");
            set_blind(10 + random_below(10));
        } else {
            effect_message("めまいがする！");
            set_stun(25 + random_below(25));
            set_confused(5 + random_below(5));
        }
    }
}

void timed_tick_food()
{
    if (player.food > 14999) {
        // Overeating burns a fixed 100 on each call, whatever the game turn. At 14999 and below,
        // digestion takes over and acts once in 100 game turns.
        set_food(player.food - 100);
    } else if (game_turn % 100 == 0) {
        // The clamp keeps the index within 0 to 199 for speed_energy_table.
        const int speed = clamp_int(player.speed, 0, 199);
        int digest = 2 * speed_energy_table[speed];
        if (player.regen) digest += 30;
        if (player.slow_digestion) digest -= 10;
        // At least 1 is digested, even when slow digestion takes off more than the speed gives.
        set_food(player.food - (digest < 1 ? 1 : digest));
    }
    // Integer division makes the damage grow in steps: food of 95 gives 0, 50 gives 5 and 0 gives
    // 10.
    if (player.food < 100) take_damage((100 - player.food) / 10, "空腹");
    // Someone already paralysed does not faint again, so hunger cannot keep extending the same
    // paralysis. A new faint lasts 1 to 5.
    if (player.food < 500 && !player.paralyzed && random_below(100) < 10) {
        effect_message("あまりにも空腹で気絶してしまった。");
        disturb(true);
        set_paralyzed(player.paralyzed + 1 + random_below(5));
    }
}

void timed_tick_countdown()
{
    // In the order the tick wears them down; fear is graded and goes
    // through its own setter.
    static constexpr std::array<int, 23> order = {
        TS_IMAGE,     TS_BLIND,         TS_SEE_INVIS,    TS_INVIS,          TS_INFRA,     TS_STEALTH,
        TS_PARALYZED, -1,               TS_FAST,         TS_SLOW,           TS_MAGIC_AURA, TS_PROTEVIL,
        TS_RESILIENT, TS_HERO,          TS_BERSERK,      TS_BLESSED,        TS_TRAP_SAFE, TS_SHIELD,
        TS_MIND_STABLE, TS_BOLD,        TS_SPELL_DURATION, TS_SPELL_DAMAGE, TS_SPELL_INFLUENCE,
    };
    // Poison, disease and taint are left out because timed_tick_recovery and timed_tick_taint wear
    // them down; listing them here would shorten them twice.
    for (int s : order) {
        if (s < 0) {
            if (player.afraid) set_afraid(player.afraid - 1);
            continue;
        }
        const auto state = static_cast<plain_state>(s);
        const int v = player.*plain_table[state].field;
        // Only invisibility climbs back towards 0 from below; the other
        // counters without a lower clamp stop at 0 rather than run negative.
        if (v > 0) set_plain(state, v - 1);
        else if (v < 0 && state == TS_INVIS) set_plain(state, v + 1);
    }
}

void timed_tick_taint()
{
    if (wears_taint_item()) {
        // A worn tainted item holds the counter at 5 or more and adds 1 about once in 20 calls.
        // Once no such item is worn, it falls by 1 per call.
        if (player.taint < 5) set_taint(5);
        else if (random_below(20) == 0) set_taint(player.taint + 1);
    } else if (player.taint) {
        set_taint(player.taint - 1);
    }
}

void timed_tick_confusion()
{
    // Confusion above 200, the highest grade, does not wear off here and has to be lowered by some
    // other call.
    if (player.confused > 0 && player.confused <= 200) set_confused(player.confused - 1);
}

void timed_tick_resists()
{
    // Each step goes through the setter, so the one that reaches 0 prints the ending text and asks
    // for new bonuses.
    for (int e = 0; e < PY_RESIST_COUNT; e++)
        if (player.temp_resist[e]) set_temp_resist(e, player.temp_resist[e] - 1);
}

void timed_tick_recovery()
{
    // stat_index_of keeps the lookup within 0 to 30, and adding 1 makes recovery run from 1 to 10.
    // Constitution index 15 gives 3.
    const int k = recovery_table[stat_index_of(player.stat_effective[A_CON])] + 1;
    if (player.poisoned) set_poisoned(player.poisoned - k);
    if (player.stun) set_stun(player.stun - k);
    // Wounds above 1000 do not close by themselves. Smaller ones may be passed a negative result,
    // which set_graded raises to 0.
    if (player.cut && player.cut <= 1000) set_cut(player.cut - k);
    // Disease fades only when k is at least 4, which needs constitution index 18. There it loses 1
    // per call, and at index 30 it loses 7.
    if (player.diseased && k > 3) set_diseased(player.diseased - (k - 3));
}

// --- The current-effects sub-window ------------------------------------------------------------
namespace {

struct effects_writer {
    int width = 0, height = 0;
    // Row 0 holds the heading, so each column of entries starts at row 1.
    int row = 1, col = 0;
    bool any = false;
    void add(std::uint8_t colour, const char* text)
    {
        if (row >= height) {
            row = 1;
            col += 22;
        }
        // Columns too close to the right edge are dropped, but the first is drawn however narrow
        // the window. At width 80 the columns start at 0, 22 and 44; 66 is refused.
        if (col >= width - 23 && col > 0) return;
        term_put_text(col, row, -1, colour, text);
        row++;
        any = true;
    }
};

// Indexed by grade. The null at 0 is never drawn, because draw_effects_window skips grade 0.
constexpr std::array<const char*, 5> confusion_names = {nullptr, "当惑", "混乱", "錯乱", "発狂"};
constexpr std::array<const char*, 5> fear_names = {nullptr, "警戒", "恐怖", "恐慌", "大恐慌"};
constexpr std::array<const char*, 4> stun_names = {nullptr, "朦朧", "ひどく朦朧", "意識不明瞭"};
constexpr std::array<const char*, 8> cut_names = {nullptr, "かすり傷", "軽傷", "ひどい傷", "大変な傷", "重傷", "ひどい深手", "致命傷"};
constexpr std::array<const char*, PY_STAT_COUNT> stat_low_names = {"弱い", "無知", "愚か", "不器用", "不健康", "醜い"};

} // namespace

void draw_effects_window()
{
    effects_writer w;
    term_size(&w.width, &w.height);
    term_clear();
    term_put_text(0, 0, -1, TERM_WHITE, "現在の効果:");

    const std::uint8_t good = TERM_L_GREEN, bad = TERM_L_RED;
    struct flagged {
        bool on;
        const char* text;
    };
    // Invisibility and the three spell bonuses also test a second field besides their timer, so
    // they can be listed with no timer running.
    const flagged goods[] = {
        {player.shield > 0, "シールド"},
        {player.blessed > 0, "祝福"},
        {player.bold > 0, "勇気"},
        {player.hero > 0, "ヒーロー"},
        {player.mind_stable > 0, "精神安定"},
        {player.berserk > 0, "肉体野獣化"},
        {player.protevil > 0, "対邪悪結界"},
        {player.trap_safe > 0, "対トラップ防御"},
        {player.magic_aura > 0, "ダメージ吸収"},
        {player.resilient > 0, "不屈"},
        {player.fast > 0, "加速"},
        {player.invisible != 0 || player.invis_timer > 0, "不可視"},
        {player.infra_boost > 0, "赤外線視力ボーナス"},
        {player.stealth_boost > 0, "隠密ボーナス"},
        {player.see_invis_timer > 0, "透明物体感知"},
        {player.spell_damage != 0 || player.spell_damage_boost > 0, "呪文ダメージ強化"},
        {player.spell_duration != 0 || player.spell_duration_boost > 0, "呪文持続時間強化"},
        {player.spell_influence != 0 || player.spell_influence_boost > 0, "呪文影響力増加"},
    };
    for (const flagged& f : goods)
        if (f.on) w.add(good, f.text);
    char buf[64];
    for (int e = 0; e < PY_RESIST_COUNT; e++) {
        if (player.temp_resist[e] <= 0) continue;
        format_into(buf, sizeof(buf), "耐%sボーナス", element_names[e]);
        w.add(good, buf);
    }

    if (player.blind > 0) w.add(bad, "盲目");
    // The grade serves as both the test and the index, so grade 0 skips the line.
    if (int l = confusion_level(player.confused)) w.add(bad, confusion_names[l]);
    if (player.poisoned > 0) w.add(bad, "毒");
    if (player.diseased > 0) w.add(bad, "病気");
    if (int l = fear_level(player.afraid)) w.add(bad, fear_names[l]);
    if (player.paralyzed > 0) w.add(bad, "麻痺");
    if (player.image > 0) w.add(bad, "幻覚");
    if (player.slow > 0) w.add(bad, "減速");
    if (int l = stun_level(player.stun)) w.add(bad, stun_names[l]);
    if (int l = cut_level(player.cut)) w.add(bad, cut_names[l]);
    if (player.taint > 0) w.add(bad, "穢れ");
    // A drained statistic has no timer; it is listed for as long as its current value is below its
    // maximum.
    for (int s = 0; s < PY_STAT_COUNT; s++)
        if (player.stat_current[s] < player.stat_maximum[s]) w.add(bad, stat_low_names[s]);
    if (player.exp < player.exp_max) w.add(bad, "経験値減少");

    if (!w.any) term_put_text(0, 1, -1, TERM_WHITE, "なし");
}

