// Magic: refusals for characters without it, the study count and its
// field, the spell list layout with its failure figures, failure and mana
// rules, the cast prompt, fainting, random learning and the instrument rule.
#include "tests/object/object_fixture.h"

#include <algorithm>

#include "data/player_info.h"
#include "player/bonus.h"
#include "player/display.h"
#include "player/magic.h"
#include "player/points.h"
#include "player/spell_menu.h"
#include "ui/command.h"

using object_test::ObjectFixture;

namespace {

// Classes of the shipped class file.
constexpr int WARRIOR = 0, MAGE = 1, PRIEST = 2, ROGUE = 3, BARD = 7;

bool classes_loaded = false;

// Keys handed over one at a time whenever the game waits for one (they
// survive the input flushes of the commands).
inline std::string later;
inline std::vector<std::string> prompts_seen;

int answer_when_waiting(int code, int value)
{
    if (code != TERM_XTRA_EVENT || !value) return 0;
    prompts_seen.push_back(support::GameFixture::row(0));
    if (later.empty()) return -1;
    term_key_press(static_cast<unsigned char>(later[0]));
    later.erase(0, 1);
    return 0;
}

struct MagicTest : ObjectFixture {
    static void SetUpTestSuite()
    {
        ObjectFixture::SetUpTestSuite();
        classes_loaded = false;
    }

    void SetUp() override
    {
        ObjectFixture::SetUp();
        term.extra_hook = answer_when_waiting;
        later.clear();
        prompts_seen.clear();
        grid_flags[player.pos_y][player.pos_x] |= grid_seen;
        if (!classes_loaded) {
            for (const edit_file_step& step : edit_file_steps) {
                if (std::string_view(step.stem) != "p_race" && std::string_view(step.stem) != "p_class") continue;
                char quit[256] = "";
                ASSERT_EQ(try_edit_file_step(step, CACHE_IGNORE, quit, sizeof quit), 0) << quit;
            }
            classes_loaded = true;
        }
        for (int k = 1; k < kind_head.record_count; k++) kind_info[k].aware = 1;
        set_option(opt::always_show_lists, true);
        set_option(opt::flush_failure, false);
        be(MAGE, 1, 18);
    }

    void TearDown() override
    {
        remove_object_commands();
        ObjectFixture::TearDown();
    }

    // A character of a shipped class at a level with both spell statistics
    // at one table index, its mana full.
    void be(int cls, int lev, int stat_index)
    {
        player.race = 0;
        player.pclass = static_cast<std::uint8_t>(cls);
        player.lev = player.level_max = static_cast<std::int16_t>(lev);
        // The statistics before race and class, so that the bonus
        // calculation the commands run gives this index.
        for (int i = 0; i < PY_STAT_COUNT; i++) {
            const int v = stat_index - race_stat_adjust(i);
            player.stat_current[static_cast<std::size_t>(i)] = player.stat_maximum[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(v);
        }
        compute_bonuses();
        ASSERT_EQ(player.stat_effective[A_INT], stat_index);
        player.max_sp = player.sp = 100;
        player.spells_learned.fill(0);
        player.spells_forgotten.fill(0);
        for (auto& e : player.spell_order) e = {99, 99};
        player.new_spells = player.old_spells = 0;
        input_closed = false;
    }

    static int carry(int tval, int sval, int pval = 0)
    {
        object_record o = make(tval, sval);
        o.pval = static_cast<std::int16_t>(pval);
        return pack_add(o);
    }
};

TEST_F(MagicTest, CharactersWithoutMagicAreRefusedAndSpendNothing)
{
    struct refusal {
        int cls;
        void (*command)();
        const char* message;
    };
    const refusal cases[] = {
        {WARRIOR, cast_command, "魔法の知識がない！"},
        {WARRIOR, browse_command, "魔法の知識がない！"},
        {WARRIOR, study_command, "魔法を学ぶことができない！"},
        {BARD, study_command, "魔法を学ぶことができない！"},
        {BARD, cast_command, "演奏するのに必要な楽器がない。"},
    };
    for (const refusal& c : cases) {
        be(c.cls, 10, 18);
        player.action_cost = 0;
        init_messages();
        c.command();
        EXPECT_EQ(last_message(), c.message) << "class " << c.cls;
        EXPECT_EQ(player.action_cost, 0);
    }
}

TEST_F(MagicTest, CastingRefusalsByState)
{
    carry(TV_BOOK, 0);
    learn_spell(0, 2);
    struct state_case {
        void (*set)();
        const char* message;
    };
    const state_case cases[] = {
        {[] { player.confused = 26; }, "混乱して唱えられない！"},
        {[] { player.blind = 1; }, "目が見えない！"},
        {[] { player.afraid = 76; }, "怖くて唱えられない！"},
    };
    for (const state_case& c : cases) {
        player.confused = player.blind = player.afraid = 0;
        c.set();
        init_messages();
        cast_command();
        EXPECT_EQ(last_message(), c.message);
        EXPECT_EQ(player.action_cost, 0);
    }
}

TEST_F(MagicTest, StudyCountFollowsLevelStatisticsAndClass)
{
    // allowed = study_table[s] * level count / 33 (EXTRA_SPELL) or / 50,
    // capped by the spells of the usable books whose level is reached.
    struct count_case {
        int cls, lev, stat, expected;
    };
    const count_case cases[] = {
        {MAGE, 1, 11, 1},    // 52 * 1 / 33
        {MAGE, 5, 18, 10},   // 70 * 5 / 33
        {PRIEST, 10, 18, 14}, // 70 * 10 / 50
        {PRIEST, 1, 18, 1},  // 70 / 50
        {MAGE, 1, 3, 0},     // study_table[3] = 0
        // Level count 5 - 2 + 1 = 4 (book value 2): 70 * 4 / 50.
        {ROGUE, 5, 18, 5},
    };
    character_ready = true;
    for (const count_case& c : cases) {
        be(c.cls, c.lev, c.stat);
        recompute_spell_count();
        EXPECT_EQ(player.new_spells, c.expected) << "class " << c.cls << " level " << c.lev;
    }
}

TEST_F(MagicTest, StudyFieldShowsTheCountForFixedStatistics)
{
    character_ready = true;
    be(MAGE, 5, 18);
    recompute_spell_count();
    ASSERT_TRUE(player.pending_redraw & PR_STUDY);
    redraw_stuff();
    EXPECT_NE(row(23).find("学習 (10)"), std::string::npos) << row(23);

    // Learning lowers it; a count of 0 clears the field.
    learn_spell(0, 0);
    player.new_spells = 0;
    player.pending_redraw |= PR_STUDY;
    redraw_stuff();
    EXPECT_EQ(row(23).find("学習"), std::string::npos);
}

TEST_F(MagicTest, ForgettingByLevelAndRememberingInStudyOrder)
{
    character_ready = true;
    be(MAGE, 5, 18);
    learn_spell(1, 0); // level 4
    learn_spell(1, 3); // level 5
    player.lev = 4;
    recompute_spell_count();
    EXPECT_TRUE(spell_forgotten(1, 3));
    EXPECT_TRUE(spell_learned(1, 0));
    EXPECT_TRUE(said("マジック・ミサイルの呪文を忘れてしまった。", 6));
    player.lev = 5;
    recompute_spell_count();
    EXPECT_TRUE(spell_learned(1, 3));
    EXPECT_FALSE(spell_forgotten(1, 3));
    EXPECT_TRUE(said("マジック・ミサイルの呪文を思い出した。", 6));
}

TEST_F(MagicTest, SpellListLayoutPadsNamesByCells)
{
    be(MAGE, 1, 18);
    learn_spell(0, 2);
    list_spells(0, false, 0, 1, 7);
    EXPECT_EQ(row(1), std::string(32, ' ') + "[魔術の手ほどき]");
    EXPECT_EQ(row(2), "            名前                       Lv   MP 失率 効果");
    // Shift-JIS names take as many cells as bytes: the numbers stay in their column.
    EXPECT_EQ(row(3), "         a) アシッド・ボルト            1    *   *  未知");
    EXPECT_EQ(row(5), "         c) フェイズ・ドア              1    1  15% 範囲:10");
    EXPECT_EQ(row(11), "         i) トラップ/ドア/階段感知      3    4  22% 困難");
    EXPECT_EQ(colour(11, 12), TERM_L_DARK) << "a spell beyond the level is grey";
    EXPECT_EQ(colour(6, 12), TERM_SLATE) << "an unlearned spell is slate";
    EXPECT_EQ(row(12), "");
}

TEST_F(MagicTest, FailureRules)
{
    // Phase door (book 0 c): fail 24 at level 1.
    struct fail_case {
        const char* what;
        int cls, lev, stat;
        void (*set)();
        int expected;
    };
    const fail_case cases[] = {
        // 24 - 0 - 3 * bonus[18] (4) + 3 = 15, above magic_min_fail[18] = 4.
        {"plain", MAGE, 1, 18, [] {}, 15},
        // At level 20: 24 - 57 - 12 + 3 < 0, up to the minimum 4 (ZERO_FAIL).
        {"zero-fail minimum", MAGE, 20, 18, [] {}, 4},
        // The rogue lacks ZERO_FAIL: never below 5.
        {"minimum of 5", ROGUE, 30, 18, [] {}, 5},
        // magic_min_fail[5] = 50.
        {"weak statistics", MAGE, 30, 5, [] {}, 50},
        // armour 130 adds 6.
        {"armour weight 130", MAGE, 1, 18, [] { player.armour_cumber = 130; }, 21},
        {"armour weight 59", MAGE, 1, 18, [] { player.armour_cumber = 59; }, 16},
        {"gloves", MAGE, 1, 18, [] { player.glove_cumber = 1; }, 30},
        {"gloves at low chance", MAGE, 20, 18, [] { player.glove_cumber = 1; }, 25},
        {"heavy stun", MAGE, 1, 18, [] { player.stun = 61; }, 40},
        {"confusion", MAGE, 1, 18, [] { player.confused = 5; }, 35},
        // One point short of the cost of 1: + 5.
        {"short of mana", MAGE, 1, 18, [] { player.sp = 0; }, 20},
        {"capped at 95", MAGE, 1, 18, [] { player.sp = 0; player.stun = 100; player.confused = 1; player.armour_cumber = 500; }, 95},
    };
    for (const fail_case& c : cases) {
        be(c.cls, c.lev, c.stat);
        player.armour_cumber = 0;
        player.glove_cumber = 0;
        player.stun = player.confused = 0;
        c.set();
        EXPECT_EQ(spell_fail_chance(0, 2, 0, false), c.expected) << c.what;
    }
    be(WARRIOR, 10, 18);
    EXPECT_EQ(spell_fail_chance(0, 2, 0, false), 100);
}

TEST_F(MagicTest, BookLevelValueRaisesLevelAndCost)
{
    // The rogue reads book 1 at value 2: the shield (level 5, mana 7) is
    // level 6 and costs 7 + 1 * (7 / 6) = 8.
    be(ROGUE, 20, 18);
    EXPECT_EQ(spell_effective_level(1, 4, false), 6);
    EXPECT_EQ(spell_cost(1, 4, 0, false), 8);
    be(MAGE, 20, 18);
    EXPECT_EQ(spell_effective_level(1, 4, false), 5);
    EXPECT_EQ(spell_cost(1, 4, 0, false), 7);
    // Book 2 at value 3 for the rogue: identify (level 11, mana 8) is level
    // 13 and costs 8 + 2 * 1 = 10.
    be(ROGUE, 20, 18);
    EXPECT_EQ(spell_effective_level(2, 3, false), 13);
    EXPECT_EQ(spell_cost(2, 3, 0, false), 10);
    be(ROGUE, 12, 18);
    EXPECT_FALSE(spell_usable(2, 3, false));
}

TEST_F(MagicTest, CastPromptAndPowerLevelPrompt)
{
    carry(TV_BOOK, 0);
    learn_spell(0, 0);
    later = "aa";
    cast_command();
    EXPECT_EQ(player.action_cost, 0) << "escaped at the power-level prompt";
    auto seen = [](const char* text) { return std::find(prompts_seen.begin(), prompts_seen.end(), text) != prompts_seen.end(); };
    EXPECT_TRUE(seen("(持ち物: a-a, ESC) どの呪文書を使いますか?"));
    EXPECT_TRUE(seen("(呪文 a-i, ESCで中断) どの呪文を唱えますか?"));
    // The mage (SUB_SPELLS) picks the power level of the acid bolt: group 1, levels 1-5.
    EXPECT_TRUE(seen("(呪文 a-e, ESCで中断) どのパワーレベルにしますか?"));

    // Without the list option the prompts offer it.
    set_option(opt::always_show_lists, false);
    prompts_seen.clear();
    replay_reset();
    input_closed = false;
    later = "a";
    cast_command();
    EXPECT_TRUE(seen("(呪文 a-i, '*'で一覧, ESCで中断) どの呪文を唱えますか?"));
}

TEST_F(MagicTest, ARefusedSpellIsShownBeforeThePromptReturns)
{
    set_option(opt::auto_more, false);
    carry(TV_BOOK, 0);
    learn_spell(0, 0);
    // The book, the unlearnt phase door, a key for the message, escape.
    later = "ac\x1b\x1b";
    cast_command();
    EXPECT_EQ(player.action_cost, 0);
    bool refusal_seen = false;
    for (const std::string& r : prompts_seen) {
        if (r.rfind("その呪文を唱えることはできません。", 0) == 0) refusal_seen = true;
        EXPECT_FALSE(r.rfind("(呪文", 0) == 0 && r.find("-続く-") != std::string::npos)
            << "a -more- written into the prompt: " << r;
    }
    EXPECT_TRUE(refusal_seen) << "the refusal is read before the prompt is drawn again";
}

TEST_F(MagicTest, FaintingUsesTheShortfallBeforeManaIsEmptied)
{
    // A priest casts a 4-point spell (book 11 c, heal serious wounds) with
    // 1 point of mana: 3 short, so 1 to 16 turns of paralysis.
    carry(TV_BOOK, 11);
    int most = 0;
    for (int i = 0; i < 200; i++) {
        be(PRIEST, 10, 18);
        learn_spell(11, 2);
        player.sp = 1;
        player.paralyzed = 0;
        player.max_hp = 100;
        player.hp = 50;
        init_messages();
        replay_reset();
        later = "acy";
        cast_command();
        ASSERT_EQ(player.action_cost, 100);
        ASSERT_EQ(player.sp, 0);
        ASSERT_TRUE(said("精神を集中しすぎて気を失ってしまった！", 6));
        ASSERT_GE(player.paralyzed, 1);
        ASSERT_LE(player.paralyzed, 16);
        most = std::max<int>(most, player.paralyzed);
    }
    EXPECT_GT(most, 11) << "the whole range of 3 points short is used";
}

TEST_F(MagicTest, DecliningTheManaQuestionCostsNothing)
{
    carry(TV_BOOK, 10);
    be(PRIEST, 10, 18);
    learn_spell(10, 1);
    player.sp = 0;
    later = "abn";
    cast_command();
    EXPECT_EQ(player.action_cost, 0);
    EXPECT_TRUE(said("その呪文を唱えるのに十分なマジックポイントがない。", 6));
}

TEST_F(MagicTest, RandomLearnerNeverLearnsWhatItsManaCannotPay)
{
    // The priest learns at random; with 2 points of mana only the spells of
    // book 10 costing at most 2 (a-e) can come.
    carry(TV_BOOK, 10);
    std::array<int, SPELLS_PER_BOOK> learnt{};
    for (int i = 0; i < 300; i++) {
        be(PRIEST, 5, 18);
        player.max_sp = player.sp = 2;
        player.new_spells = 3;
        keys("a");
        study_command();
        ASSERT_EQ(player.action_cost, 100);
        for (int j = 0; j < SPELLS_PER_BOOK; j++)
            if (spell_learned(10, j)) learnt[static_cast<std::size_t>(j)]++;
        player.action_cost = 0;
    }
    for (int j = 0; j < 5; j++) EXPECT_GT(learnt[static_cast<std::size_t>(j)], 20) << "spell " << j;
    for (int j = 5; j < SPELLS_PER_BOOK; j++) EXPECT_EQ(learnt[static_cast<std::size_t>(j)], 0) << "spell " << j;
    EXPECT_EQ(player.new_spells, 2);
}

TEST_F(MagicTest, ChosenLearnerPicksWithThePromptAndTheCountDrops)
{
    carry(TV_BOOK, 0);
    be(MAGE, 5, 18);
    player.new_spells = 2;
    keys("ac");
    study_command();
    EXPECT_TRUE(spell_learned(0, 2));
    EXPECT_EQ(player.spell_order[0][0], 0);
    EXPECT_EQ(player.spell_order[0][1], 2);
    EXPECT_EQ(player.new_spells, 1);
    EXPECT_TRUE(said("フェイズ・ドアの呪文を学んだ。", 6));
    EXPECT_TRUE(said("まだ 1 個の呪文を学べる。", 6));
}

TEST_F(MagicTest, InstrumentPowerLimitsTheSongs)
{
    // A song plays when the level and 10 x the instrument's power both reach it.
    be(BARD, 30, 18);
    EXPECT_TRUE(song_playable(0, 2, 2));   // level 15 <= 20
    EXPECT_FALSE(song_playable(0, 4, 2));  // level 22 > 20
    EXPECT_TRUE(song_playable(0, 4, 3));
    EXPECT_FALSE(song_playable(0, 5, 5));  // level 33 > character level 30
    object_record lyre = make(TV_INSTRUMENT, 0);
    lyre.pval = 0;
    inventory[INVEN_MUSIC] = lyre;
    init_messages();
    cast_command();
    EXPECT_EQ(last_message(), "この楽器で演奏できる曲がない。");
    EXPECT_EQ(player.action_cost, 0);
}

TEST_F(MagicTest, RepeatedCastTakesTheSameSpellFromTheRepeatBuffer)
{
    carry(TV_BOOK, 10);
    be(PRIEST, 10, 18);
    learn_spell(10, 1);
    player.max_hp = 100;
    player.hp = 50;
    replay_reset();
    replay_store('m');
    keys("ab");
    cast_command();
    ASSERT_EQ(player.action_cost, 100);
    // Replaying: no keys at all, the same book and spell.
    player.action_cost = 0;
    player.command_char = 22; // control-V
    ASSERT_TRUE(replay_prepare_command());
    ASSERT_EQ(player.command_char, 'm');
    const int sp = player.sp;
    cast_command();
    EXPECT_EQ(player.action_cost, 100);
    EXPECT_LT(player.sp, sp);
}

} // namespace
