// Timed states: the setters' clamps, notices and messages, the graded states,
// the taint and aura rules, temporary resistances, damage through the aura,
// stat drain and gain, the world-tick steps of the timers and the
// current-effects sub-window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/random.h"
#include "player/timed.h"
#include "tests/player/player_fixture.h"

namespace {

using player_test::PlayerFixture;

// Each test runs on a fresh player with 100 hit points, sets up timers or statistics, calls a
// setter or one world-tick step and then compares the counter, the return value and the newest
// message. The table-driven tests walk their rows in one loop over the same player, so a row
// either resets what it depends on or builds on the row before it. A setter's return value says
// whether the player noticed something, which is checked apart from the stored counter because the
// two can differ. The tests that rely on chance fix the seed first, and the tests of the effects
// window read back the drawn rows and colours.
struct TimedTest : PlayerFixture {
    void SetUp() override
    {
        // The base set-up goes first, so the values below stand over whatever it leaves.
        PlayerFixture::SetUp();
        player.max_hp = player.hp = 100;
        // What the bonus and hit-point calculations give, so a setter's flush
        // leaves them alone.
        player.stat_effective.fill(10);
        player.hp_table.fill(100);
    }
};

// The setter and the counter it drives travel together, the counter as a pointer to member, so one
// loop can call and inspect every state in the table.
struct plain_case {
    bool (*setter)(int);
    std::int16_t player_record::*field;
    const char* begins;
    const char* ends;
};

// Each state goes from 0 to 10, 25, 0 and 0 again: begin, extend, end, and end when already ended.
// Only the first and third steps are noticed.
TEST_F(TimedTest, PlainStatesNoticeOnlyBeginningAndEnd)
{
    const plain_case cases[] = {
        {set_fast, &player_record::fast, "素早く動けるようになった！", "動きの素早さがなくなったようだ。"},
        {set_slow, &player_record::slow, "体の動きが遅くなってしまった！", "動きの遅さがなくなったようだ。"},
        {set_blind, &player_record::blind, "目が見えなくなってしまった！", "やっと目が見えるようになった！"},
        {set_paralyzed, &player_record::paralyzed, "体が麻痺してしまった！", "やっと動けるようになった。"},
        {set_image, &player_record::image, "薬物に侵されてしまった！", "やっとはっきりと物が見えるようになった。"},
        {set_poisoned, &player_record::poisoned, "毒に冒されてしまった！", "やっと毒の痛みがなくなった。"},
        {set_diseased, &player_record::diseased, "病気に冒されてしまった！", "やっと病気が治った。"},
        {set_hero, &player_record::hero, "ヒーローになった気がする！", "ヒーローの気分が消え失せた。"},
        {set_shield, &player_record::shield, "皮膚が硬くなった！", "皮膚の硬さを失った！"},
        {set_blessed, &player_record::blessed, "高潔な気分になった！", "高潔な気分が消え失せた。"},
        {set_bold, &player_record::bold, "何事にも恐怖を感じなくなった！", "もう恐れ知らずではなくなった。"},
        {set_see_invis_timer, &player_record::see_invis_timer, "目が非常に敏感になった気がする！",
         "目の敏感さがなくなったようだ。"},
        {set_spell_damage_boost, &player_record::spell_damage_boost, "魔法の性質について理解が深まった！",
         "一時的に魔法ついて理解していたことが頭の中から消えてゆく..."},
    };
    for (const plain_case& c : cases) {
        SCOPED_TRACE(c.begins);
        EXPECT_TRUE(c.setter(10));
        EXPECT_EQ(player.*c.field, 10);
        EXPECT_EQ(last_message(), c.begins);
        // Counted after the opening message, so an extension that repeated the same text would
        // still show up as one message more.
        const int count = message_count();
        EXPECT_FALSE(c.setter(25)); // already on: nothing to notice
        EXPECT_EQ(player.*c.field, 25);
        EXPECT_EQ(message_count(), count);
        EXPECT_TRUE(c.setter(0));
        EXPECT_EQ(player.*c.field, 0);
        EXPECT_EQ(last_message(), c.ends);
        // With the counter already at 0 there is no change, hence no notice.
        EXPECT_FALSE(c.setter(0));
    }
}

// Values beyond a limit are stored as the limit rather than refused: 20000 becomes 10000 for the
// common timers, 30000 becomes 20000 for food, and the aura stops at 400.
TEST_F(TimedTest, SettersClampTheirCounters)
{
    set_fast(20000);
    EXPECT_EQ(player.fast, 10000);
    set_fast(-5);
    EXPECT_EQ(player.fast, 0);
    set_food(30000);
    EXPECT_EQ(player.food, 20000);
    set_food(-1);
    EXPECT_EQ(player.food, 0);
    set_magic_aura(1000);
    EXPECT_EQ(player.magic_aura, 400);
    // The counters without a lower clamp keep negative values.
    set_invis_timer(-7);
    // A negative count has a meaning here: revealing an invisible player leaves the timer at -3,
    // and the countdown then climbs back towards 0.
    EXPECT_EQ(player.invis_timer, -7);
    set_mind_stable(-2);
    EXPECT_EQ(player.mind_stable, -2);
    set_bold(12000);
    EXPECT_EQ(player.bold, 10000);
}

TEST_F(TimedTest, HasteAndBlindnessRequestTheirWork)
{
    set_fast(5);
    // Normal speed is 110 and haste adds 10. The new figure is read straight after the setter,
    // with no further update call in between.
    EXPECT_EQ(player.speed, 120); // the bonuses were recalculated at once
    player.pending_window = 0;
    set_option(opt::disturb_state, true);
    // Set after the haste has begun, so only its ending can be what clears the rest.
    player.rest_count = 20;
    set_fast(0);
    EXPECT_EQ(player.speed, 110);
    EXPECT_EQ(player.rest_count, 0); // disturbed
}

// A graded state is noticed when its level changes, not when its counter does. A rise gives the
// message of the level reached, even when levels are skipped, and reaching 0 gives the closing
// message.
TEST_F(TimedTest, GradedStatesNoticeEveryChangeOfLevel)
{
    EXPECT_TRUE(set_confused(10));
    EXPECT_EQ(last_message(), "あなたはなんとなく当惑した。");
    EXPECT_FALSE(set_confused(20)); // still level 1
    // 300 lies above 200, so this jumps from level 1 straight to level 4.
    EXPECT_TRUE(set_confused(300));
    EXPECT_EQ(last_message(), "あなたは正気を失った！");
    int count = message_count();
    // 30 is level 2, so the call still returns true although no message is added; a caller cannot
    // take the return value as proof of a message.
    EXPECT_TRUE(set_confused(30)); // a fall to a lower level is silent
    EXPECT_EQ(message_count(), count);
    EXPECT_TRUE(set_confused(0));
    EXPECT_EQ(last_message(), "やっと混乱がおさまった。");

    EXPECT_TRUE(set_cut(150));
    EXPECT_EQ(last_message(), "重大な傷を負ってしまった。");
    EXPECT_TRUE(set_cut(2000));
    EXPECT_EQ(last_message(), "致命的な傷を負ってしまった。");
    EXPECT_TRUE(set_stun(70));
    EXPECT_EQ(last_message(), "意識がひどくもうろうとしてきた。");
    EXPECT_TRUE(set_afraid(80));
    EXPECT_EQ(last_message(), "完全な恐慌状態に陥った！");
}

// Neighbouring values pin both sides of a limit: 25 is the last value of confusion level 1 and 26
// the first of level 2. Food runs the other way from the ailments in meaning, with level 0 as
// starvation.
TEST_F(TimedTest, GradeBoundaries)
{
    struct grade_case {
        int (*level)(int);
        int value, expected;
    };
    const grade_case cases[] = {
        {confusion_level, 0, 0},  {confusion_level, 25, 1}, {confusion_level, 26, 2}, {confusion_level, 200, 3},
        {confusion_level, 201, 4}, {fear_level, 10, 1},     {fear_level, 11, 2},      {fear_level, 75, 3},
        {fear_level, 76, 4},      {stun_level, 60, 1},      {stun_level, 61, 2},      {stun_level, 121, 3},
        {cut_level, 10, 1},       {cut_level, 100, 4},      {cut_level, 101, 5},      {cut_level, 1000, 6},
        {cut_level, 1001, 7},     {food_level, 499, 0},     {food_level, 500, 1},     {food_level, 1999, 2},
        {food_level, 2000, 3},    {food_level, 14999, 4},   {food_level, 15000, 5},
    };
    for (const grade_case& c : cases) EXPECT_EQ(c.level(c.value), c.expected) << c.value;
}

// The order of the rows matters, since each call starts from the food the row before left. The
// levels go 5, 4, 3, 2, 1, 0 and then back up to 4, and the same level speaks differently by
// direction: 12000 is reached from above and 11000 from below, both level 4.
TEST_F(TimedTest, FoodSpeaksForEveryLevelRisingOrFalling)
{
    struct food_case {
        int value;
        const char* text;
    };
    const food_case cases[] = {
        {16000, "食べ過ぎだ！"},           {12000, "やっとお腹がきつくなくなった。"},
        {5000, "満腹感がなくなった。"},     {1500, "お腹が空いてきた。"},
        {700, "お腹が空いて倒れそうだ。"}, {100, "あまりにも空腹で気を失ってしまった！"},
        {800, "まだ空腹で倒れそうだ。"},   {1200, "まだ空腹だ。"},
        {3000, "空腹感がおさまった。"},     {11000, "満腹だ！"},
    };
    for (const food_case& c : cases) {
        EXPECT_TRUE(set_food(c.value)) << c.value;
        EXPECT_EQ(last_message(), c.text) << c.value;
    }
    // From 11000 to 12000 stays within level 4, so nothing is noticed.
    EXPECT_FALSE(set_food(12000));
}

TEST_F(TimedTest, TaintBlocksBlessingAndProtection)
{
    player.taint = 10;
    // The refusal itself counts as noticed: the call returns true while the counter stays at 0.
    EXPECT_TRUE(set_blessed(20));
    EXPECT_EQ(player.blessed, 0);
    EXPECT_EQ(last_message(), "魂の穢れが祝福よりもまさっている。");
    // Index 0 is the newest message, so this is the type of the refusal just read.
    EXPECT_EQ(message_type_of(0), MSG_FAIL);
    EXPECT_TRUE(set_protevil(20));
    EXPECT_EQ(player.protevil, 0);
    EXPECT_EQ(last_message(), "内なる邪悪を先に打ち倒さなければならない！");
    // An ending is never blocked.
    player.blessed = 5;
    // The counter was set directly above because the setter refuses a beginning while the player
    // is tainted.
    EXPECT_TRUE(set_blessed(0));
    EXPECT_EQ(player.blessed, 0);
}

TEST_F(TimedTest, AuraAtItsPeak)
{
    EXPECT_TRUE(set_magic_aura(100));
    EXPECT_EQ(last_message(), "体が魔法のオーラで輝きはじめた！");
    // The reverse of a blocked blessing: a message appears, yet the call returns false because the
    // aura was already on.
    EXPECT_FALSE(set_magic_aura(500));
    EXPECT_EQ(player.magic_aura, 400);
    EXPECT_EQ(last_message(), "魔法のオーラの輝きが最高潮に達した！");
}

TEST_F(TimedTest, TemporaryResistanceMessagesFollowTheResistance)
{
    // The resistance before the call decides the wording: none means it is gained, some means it
    // is strengthened. A null text stands for a call that must add no message.
    struct resist_case {
        int element, resist_before, value;
        bool notice;
        const char* text;
    };
    const resist_case cases[] = {
        {RES_FIRE, 0, 10, true, "火炎への耐性がついた気がする！"},
        {RES_FIRE, 40, 10, true, "火炎への耐性が強くなった気がする！"},
        {RES_FIRE, 88, 10, false, nullptr}, // already at the cap
        {RES_MANA, 49, 10, true, "マナへの耐性が強くなった気がする！"},
    };
    for (const resist_case& c : cases) {
        SCOPED_TRACE(c.resist_before);
        // Clearing the timers makes each row a beginning; the fire counter left by one row would
        // turn the next into an extension.
        player.temp_resist.fill(0);
        player.resist[c.element] = static_cast<std::uint8_t>(c.resist_before);
        const int count = message_count();
        EXPECT_EQ(set_temp_resist(c.element, c.value), c.notice);
        // The timer is stored even when the resistance is at its cap and nothing is noticed.
        EXPECT_EQ(player.temp_resist[c.element], c.value);
        if (c.text) EXPECT_EQ(last_message(), c.text);
        else EXPECT_EQ(message_count(), count);
    }
    // Endings: by the resistance the player has now.
    player.temp_resist[RES_COLD] = 3;
    // At 60 some resistance outlasts the timer, so the text says it weakened; at 30, below,
    // nothing would be left, so the text says it is gone.
    player.resist[RES_COLD] = 60;
    EXPECT_TRUE(set_temp_resist(RES_COLD, 0));
    EXPECT_EQ(last_message(), "冷気への耐性が薄れた気がする。");
    player.temp_resist[RES_COLD] = 3;
    player.resist[RES_COLD] = 30;
    EXPECT_TRUE(set_temp_resist(RES_COLD, 0));
    EXPECT_EQ(last_message(), "冷気への耐性が無くなった気がする。");
    // PY_RESIST_COUNT is one past the last element, so the setter has to turn the index down
    // instead of writing there.
    EXPECT_FALSE(set_temp_resist(PY_RESIST_COUNT, 5));
}

TEST_F(TimedTest, RevealingInvisibility)
{
    struct reveal_case {
        int before, after;
    };
    // A running timer is cut from 30 to 15, but short ones, 10 and 12, drop to -3 just as an idle
    // one does. An existing -1 is reset to -3, so repeated revealing renews the negative count.
    const reveal_case cases[] = {{0, -3}, {-1, -3}, {10, -3}, {12, -3}, {30, 15}};
    for (const reveal_case& c : cases) {
        player.invis_timer = static_cast<std::int16_t>(c.before);
        reveal_invisible();
        EXPECT_EQ(player.invis_timer, c.after) << c.before;
    }
}

TEST_F(TimedTest, DamageThroughTheAura)
{
    struct aura_case {
        int hp, aura, damage;
        int hp_after, aura_after;
    };
    // The rows that use up the aura fit one sum: the aura's worth is healed and the damage beyond
    // it is taken off. For 45 against 30 that is 60 + 30 - 15 = 75, and for 70 against 20 it is 60
    // + 20 - 50 = 30, so the player loses hit points only once damage passes twice the aura.
    const aura_case cases[] = {
        {60, 0, 10, 50, 0},   // no aura: straight damage
        {60, 50, 20, 80, 30}, // absorbed and healed
        {60, 30, 30, 90, 0},  // damage equal to the aura: unhurt, the aura ends
        {60, 30, 45, 75, 0},  // between the aura and twice it: healed by the rest
        {60, 20, 70, 30, 0},  // above twice the aura: the excess passes
    };
    for (const aura_case& c : cases) {
        SCOPED_TRACE(c.damage);
        player.hp = static_cast<std::int16_t>(c.hp);
        player.magic_aura = static_cast<std::int16_t>(c.aura);
        absorb_damage(c.damage, "テスト");
        EXPECT_EQ(player.hp, c.hp_after);
        EXPECT_EQ(player.magic_aura, c.aura_after);
    }
    // Healing 10 from 90 ends exactly at the maximum of 100, so the amount in the message is not
    // cut short.
    player.hp = 90;
    player.magic_aura = 50;
    absorb_damage(10, "テスト");
    // The older of the two messages: absorption is reported before the healing.
    EXPECT_EQ(message_text(1), std::string("あなたはすべてのダメージを吸収した。"));
    EXPECT_EQ(message_text(0), std::string("HP を 10 回復した。"));
}

TEST_F(TimedTest, DrainingStats)
{
    struct drain_case {
        int cur, max, amount;
        bool permanent;
        int cur_after, max_after;
        bool result;
    };
    // A permanent drain takes the full amount from the maximum as well, so 12 of 18 becomes 9 of
    // 15. The two floors are separate: with 5 of 18 losing 10, the current value stops at 0 while
    // the maximum still falls to 8.
    const drain_case cases[] = {
        {15, 15, 2, false, 13, 15, true},
        {15, 15, 2, true, 13, 13, true}, // at the maximum: both stay equal
        {12, 18, 3, true, 9, 15, true},
        {12, 13, 3, true, 9, 10, true},
        {5, 18, 10, true, 0, 8, true},   // never below 0
        {3, 4, 5, true, 0, 0, true},
        {0, 0, 1, false, 0, 0, false},   // nothing left to lose
    };
    for (const drain_case& c : cases) {
        // Both values in one label: 12 of 18 reads 1218.
        SCOPED_TRACE(c.cur * 100 + c.max);
        player.stat_current[A_STR] = static_cast<std::uint8_t>(c.cur);
        player.stat_maximum[A_STR] = static_cast<std::uint8_t>(c.max);
        EXPECT_EQ(drain_stat(A_STR, c.amount, c.permanent, false), c.result);
        EXPECT_EQ(player.stat_current[A_STR], c.cur_after);
        EXPECT_EQ(player.stat_maximum[A_STR], c.max_after);
    }
    EXPECT_EQ(last_message(), "ひどく弱くなった気がする。");

    player.sustain[A_WIS] = 1;
    player.stat_current[A_WIS] = player.stat_maximum[A_WIS] = 14;
    // The last argument lets the sustain protect the statistic. Nothing is lost, but the passing
    // feeling is a message, so the result is true.
    EXPECT_TRUE(drain_stat(A_WIS, 2, false, true));
    EXPECT_EQ(player.stat_current[A_WIS], 14);
    EXPECT_EQ(last_message(), "一瞬とても愚かになった気がしたが、気のせいだったようだ。");
    // A permanent drain of 2 takes the maximum from 14 to 12.
    EXPECT_TRUE(drain_stat(A_WIS, 2, true, false)); // the sustain does not apply
    EXPECT_EQ(player.stat_maximum[A_WIS], 12);
}

TEST_F(TimedTest, RestoringAndGainingStats)
{
    player.stat_current[A_DEX] = 10;
    player.stat_maximum[A_DEX] = 14;
    EXPECT_TRUE(restore_stat(A_DEX));
    EXPECT_EQ(player.stat_current[A_DEX], 14);
    EXPECT_EQ(last_message(), "元通りに器用になった気がする。");
    EXPECT_FALSE(restore_stat(A_DEX));

    // At the natural limit a gain only restores.
    player.stat_current[A_CON] = 17;
    // A maximum of 20 is the limit, so the gain lifts 17 back to 20 and uses the restoring
    // message. The second call has nothing to restore or raise and returns false.
    player.stat_maximum[A_CON] = 20;
    EXPECT_TRUE(gain_stat(A_CON));
    EXPECT_EQ(player.stat_current[A_CON], 20);
    EXPECT_EQ(last_message(), "元通りに健康になった気がする。");
    EXPECT_FALSE(gain_stat(A_CON));

    // 18 and 19 rise by exactly one, and the maximum follows.
    for (int start : {18, 19}) {
        // Current and maximum start equal, which leaves no restoring to do and makes the gain
        // itself visible.
        player.stat_current[A_CHR] = player.stat_maximum[A_CHR] = static_cast<std::uint8_t>(start);
        EXPECT_TRUE(gain_stat(A_CHR));
        EXPECT_EQ(player.stat_current[A_CHR], start + 1);
        EXPECT_EQ(player.stat_maximum[A_CHR], start + 1);
        EXPECT_EQ(last_message(), "君はとても美しくなった！");
    }
    // Low values rise by one or two.
    seed_complex(7);
    for (int i = 0; i < 50; i++) {
        // Put back to 8 on every pass, so each of the 50 draws is judged from the same start.
        player.stat_current[A_INT] = player.stat_maximum[A_INT] = 8;
        gain_stat(A_INT);
        EXPECT_GE(player.stat_current[A_INT], 9);
        EXPECT_LE(player.stat_current[A_INT], 10);
    }
}

TEST_F(TimedTest, ScramblingExchangesTwoStats)
{
    seed_complex(3);
    for (int i = 0; i < 20; i++) {
        for (int s = 0; s < PY_STAT_COUNT; s++) {
            // Every statistic gets its own pair, s + 1 and s + 11, so a value shows where it came
            // from and the gap of 10 shows whether its partner came along.
            player.stat_current[s] = static_cast<std::uint8_t>(s + 1);
            player.stat_maximum[s] = static_cast<std::uint8_t>(s + 11);
        }
        scramble_stats();
        int moved = 0;
        for (int s = 0; s < PY_STAT_COUNT; s++) {
            EXPECT_EQ(player.stat_maximum[s], player.stat_current[s] + 10); // the pair moves together
            if (player.stat_current[s] != s + 1) moved++;
        }
        // Exactly two out of place means one exchange, and that a statistic was not swapped with
        // itself in any of the 20 rounds.
        EXPECT_EQ(moved, 2);
    }
}

TEST_F(TimedTest, TickWoundsAndRecovery)
{
    player.poisoned = 10;
    player.cut = 150;
    timed_tick_wounds();
    // Poison and a cut of 150 together cost 3 hit points in one tick.
    EXPECT_EQ(player.hp, 100 - 1 - 2);

    // Constitution 10 heals 1 a tick, 18 heals 4; the deepest cuts never close.
    struct recovery_case {
        int con, cut, cut_after, disease_after;
    };
    // Disease heals at its own pace: not at all at constitution 10, by 1 at 18 and by 7 at 30. A
    // cut of 1001 is the first value of the deepest level and stays open, while the disease beside
    // it still heals.
    const recovery_case cases[] = {
        {10, 20, 19, 10}, {18, 20, 16, 9}, {18, 1000, 996, 9}, {18, 1001, 1001, 9}, {30, 40, 30, 3},
    };
    for (const recovery_case& c : cases) {
        SCOPED_TRACE(c.con * 10000 + c.cut);
        set_stats(c.con);
        player.stat_effective.fill(static_cast<std::uint8_t>(c.con));
        player.cut = static_cast<std::int16_t>(c.cut);
        player.diseased = 10;
        timed_tick_recovery();
        EXPECT_EQ(player.cut, c.cut_after);
        EXPECT_EQ(player.diseased, c.disease_after);
    }
}

// Countdown means towards 0 from either side: 2 becomes 1, -3 becomes -2, and 0 stays. Confusion
// and the temporary resistances have tick functions of their own.
TEST_F(TimedTest, TickCountdownAndConfusion)
{
    player.fast = 2;
    player.blessed = 1;
    player.afraid = 1;
    player.invis_timer = -3;
    player.bold = 0;
    player.spell_duration_boost = 4;
    player.confused = 300;
    timed_tick_countdown();
    timed_tick_confusion();
    EXPECT_EQ(player.fast, 1);
    EXPECT_EQ(player.blessed, 0);
    EXPECT_EQ(player.afraid, 0);
    EXPECT_EQ(player.invis_timer, -2);
    EXPECT_EQ(player.bold, 0); // not driven below 0
    EXPECT_EQ(player.spell_duration_boost, 3);
    EXPECT_EQ(player.confused, 300); // insanity does not wear off
    // 200 is the highest value below insanity, so it wears off again.
    player.confused = 200;
    timed_tick_confusion();
    EXPECT_EQ(player.confused, 199);
    player.temp_resist[RES_ACID] = 2;
    timed_tick_resists();
    EXPECT_EQ(player.temp_resist[RES_ACID], 1);
}

TEST_F(TimedTest, TickTaintFollowsTaintedItems)
{
    worn_item cursed = player_test::item(30, 100);
    // The taint mark sits in the third flag word of the item.
    cursed.flags[2] = OBJ3_TAINT;
    wear(INVEN_BODY, cursed);
    timed_tick_taint();
    // Wearing the item adds 5 a tick, and without it the taint fades by only 1, so it outlasts the
    // item that caused it.
    EXPECT_EQ(player.taint, 5);
    take_off(INVEN_BODY);
    timed_tick_taint();
    EXPECT_EQ(player.taint, 4);
}

TEST_F(TimedTest, TickDigestionAndStarvation)
{
    player.speed = 110;
    // Digestion happens on turns divisible by 100, and 1000 is one.
    game_turn = 1000;
    player.food = 15000;
    timed_tick_food();
    // 15000 is the first value of the fullest level, which burns 100 at a time. The result, 14900,
    // is back in level 4, so the next tick takes the ordinary 20.
    EXPECT_EQ(player.food, 14900);
    timed_tick_food();
    EXPECT_EQ(player.food, 14900 - 20); // twice the energy of normal speed
    player.regen = 1;
    timed_tick_food();
    // Regeneration adds 30 to the usual 20.
    EXPECT_EQ(player.food, 14880 - 50);
    game_turn = 1010; // not a hundredth turn
    timed_tick_food();
    EXPECT_EQ(player.food, 14830);

    player.food = 40;
    player.paralyzed = 1; // no fainting roll
    timed_tick_food();
    // The turn is still 1010, so nothing is digested: starvation hurts on turns when digestion
    // rests.
    EXPECT_EQ(player.hp, 100 - 6);
}

TEST_F(TimedTest, TickDiseaseDrainsOrShakes)
{
    // Over many ticks disease drains some statistic, blinds or dazes; a
    // sustain that applies (one time in two) makes the drain come to nothing.
    quick_mode = false;
    // The generator's position and seed are both set, so the sequence of draws is the same on
    // every run.
    table_index = 0;
    seed_complex(5);
    set_stats(15);
    player.stat_effective.fill(15);
    // Half the statistics are sustained, so some drains can come to nothing, and the unsustained
    // half is where a real loss is looked for.
    player.sustain[A_STR] = player.sustain[A_INT] = player.sustain[A_WIS] = 1;
    bool drained = false, nothing = false, blinded = false, dazed = false;
    // Stops as soon as all four outcomes have been seen. At 6 drains and 1 blinding or dazing per
    // 1000 ticks, 20000 ticks give about 120 and 20, ample for each to turn up.
    for (int i = 0; i < 20000 && !(drained && nothing && blinded && dazed); i++) {
        player.diseased = 100;
        player.blind = player.stun = player.confused = 0;
        timed_tick_disease();
        for (int s = A_DEX; s <= A_CHR; s++) drained |= player.stat_current[s] < 15;
        // Restored at once, so a loss is not counted again on the next tick.
        set_stats(15);
        if (last_message() == "何もおきなかった。") nothing = true;
        blinded |= player.blind >= 10 && player.blind <= 19;
        // Dazing sets both counters together, stun from 25 to 49 and confusion from 5 to 9.
        dazed |= player.stun >= 25 && player.stun <= 49 && player.confused >= 5 && player.confused <= 9;
    }
    EXPECT_TRUE(drained);
    EXPECT_TRUE(nothing);
    EXPECT_TRUE(blinded);
    EXPECT_TRUE(dazed);
    // quick_mode is not part of the player record, so the test turns it back on itself.
    quick_mode = true;
}

TEST_F(TimedTest, TickDiseaseRate)
{
    // The roll is a draw below 1000 (below 500 in nightmare mode): 6 of its
    // values drain a statistic, 1 blinds or dazes, the rest do nothing.
    struct {
        // 200000 ticks at 6 in 1000 give 1200 drains and at 1 in 1000 give 200 shakes; halving the
        // range of the roll doubles both.
        bool nightmare;
        int drains, shakes; // expected out of 200000 ticks
    } cases[] = {{false, 1200, 200}, {true, 2400, 400}};
    quick_mode = false;
    for (const auto& c : cases) {
        set_option(opt::birth_nightmare_mode, c.nightmare);
        table_index = 0;
        seed_complex(11);
        int drains = 0, shakes = 0;
        for (int i = 0; i < 200000; i++) {
            player.diseased = 100;
            // Everything a tick can change is reset first, so each tick counts on its own.
            set_stats(15);
            player.blind = player.stun = player.confused = 0;
            timed_tick_disease();
            drains += std::any_of(player.stat_current.begin(), player.stat_current.end(),
                                  [](int v) { return v < 15; });
            // Dazing is recognised by its stun alone, so its confusion is not counted a second
            // time.
            shakes += player.blind > 0 || player.stun > 0;
        }
        // A tenth either way allows 1080 to 1320 drains. The shakes are rarer and scatter more in
        // proportion, so they get a quarter: 150 to 250.
        EXPECT_NEAR(drains, c.drains, c.drains / 10) << c.nightmare;
        EXPECT_NEAR(shakes, c.shakes, c.shakes / 4) << c.nightmare;
    }
    set_option(opt::birth_nightmare_mode, false);
    quick_mode = true;
}

TEST_F(TimedTest, EffectsWindowListsGoodThenBadStates)
{
    draw_effects_window();
    EXPECT_EQ(row(0), "現在の効果:");
    EXPECT_EQ(row(1), "なし");

    player.blessed = 10;
    player.temp_resist[RES_FIRE] = 5;
    player.confused = 30;
    player.stat_current[A_STR] = 8;
    // The maximum is raised while the current experience is left alone, which is what makes the
    // window list the loss.
    player.exp_max = 10;
    draw_effects_window();
    // The second drawing has to replace the "none" entry on this row. The resistance follows the
    // blessing among the good states, and the bad ones come after in their own colour.
    EXPECT_EQ(row(1), "祝福");
    EXPECT_EQ(row(2), "耐火炎ボーナス");
    EXPECT_EQ(row(3), "混乱");
    EXPECT_EQ(row(4), "弱い");
    EXPECT_EQ(row(5), "経験値減少");
    EXPECT_EQ(colour(1, 0), TERM_L_GREEN);
    EXPECT_EQ(colour(3, 0), TERM_L_RED);
}

TEST_F(TimedTest, EffectsWindowWrapsIntoColumns)
{
    // Every element is switched on to make the list longer than the window is high.
    for (int e = 0; e < PY_RESIST_COUNT; e++) player.temp_resist[e] = 5;
    player.shield = player.blessed = player.hero = player.fast = player.protevil = 5;
    player.blind = player.poisoned = player.image = player.slow = 5;
    draw_effects_window();
    // 5 good states and 17 resistances take rows 1-22, blindness row 23;
    // the next entries start a column 22 cells to the right.
    EXPECT_EQ(row(1).substr(0, 8), "シールド");
    EXPECT_EQ(row(23), "盲目");
    // The offset found is in bytes, and it equals the screen column because these characters take
    // two bytes and two cells each, as the 8 bytes compared on row 1 show.
    EXPECT_EQ(row(1).find("毒"), 22u);
    EXPECT_EQ(row(2).find("幻覚"), 22u);
}

} // namespace
