// Monster recall: the paragraph of a fixture race as the player's memory
// grows, pronouns, uniques with their own numbers and kill history, spell
// frequencies, blows, full knowledge on a copy, and the visible-monster list.
#include "tests/monster/monster_fixture.h"

#include "data/flag_names.h"
#include "monster/recall.h"
#include "ui/text_pieces.h"

using monster_test::MonsterTest;

namespace {

// These match the N lines of the fixture's race text; the next line does the same for the unique
// text, which has its own numbering.
constexpr int VILLAGER = 1, RAT = 2, GOBLIN = 3, CHIEF = 6, FIGHTER = 7;
constexpr int GARM = 1, RIN = 2;

// Gives the tests the recall paragraph as one plain string, so that whole sentences can be
// compared, and a way to mark all of a race's flags and spells as known.
struct RecallTest : MonsterTest {
    // With u at 0 the text is about the race r; otherwise it is about unique u of that race. The
    // colours of the pieces are dropped here.
    static std::string recall(int r, int u = 0, bool full = false)
    {
        text_pieces t;
        recall_text(t, r, u, full);
        return t.plain();
    }
    static void know_everything(monster_memory& m, int r)
    {
        // The memory keeps seven words in a row: the four flag words at 0 to 3, then the three
        // spell words at 4 to 6. Tests that set known_flags[6] therefore mean the third spell
        // word.
        for (int w = 0; w < 4; w++) m.known_flags[w] = monster_info[r].flags[w];
        for (int w = 0; w < 3; w++) m.known_flags[4 + w] = monster_info[r].spells[w];
    }
};

TEST_F(RecallTest, ARaceSeenButNeverFought)
{
    // No flag is marked as known here, yet the paragraph still tells the speed and that the goblin
    // comes in a group. The depth and the attacks stay out.
    race_memory[GOBLIN].sights = 1;
    EXPECT_EQ(recall(GOBLIN), "このモンスターを倒したことはない。彼は普通の速さで動いている。"
                              "彼は通常わずかな同類を伴って現れる。彼の攻撃については何も知らない。\n");
}

TEST_F(RecallTest, PronounsFollowTheRace)
{
    struct pronoun_case {
        int race;
        const char* opening;
    };
    // The villager is MALE, the rat has neither sex flag, and the fighter is FEMALE. The villager
    // also has level 0, which the text tells as living in the town.
    const pronoun_case cases[] = {
        {VILLAGER, "このモンスターを倒したことはない。彼は町に住み、"},
        {RAT, "このモンスターを倒したことはない。それは"},
        {FIGHTER, "このモンスターを倒したことはない。彼女は"},
    };
    // rfind with position 0 can match only at the very start, so this checks a prefix and leaves
    // the rest of the paragraph open.
    for (const pronoun_case& c : cases) EXPECT_EQ(recall(c.race).rfind(c.opening, 0), 0u) << c.race;
}

TEST_F(RecallTest, TheParagraphOfAWellKnownRace)
{
    monster_memory& m = race_memory[GOBLIN];
    // 304 / 7 is 43 in whole numbers, and 50 is above it.
    m.kills_total = 50; // more than 304 / (3 + 4): the armour is known
    // This count, not the total of 50, is the one told in the first sentence.
    m.kills_this_life = 3;
    m.wake_count = 3;   // 9 > the sleep value 5
    m.max_item_drop = 1;
    // The larger of the two drop maxima, 2, gives "one or two", and having both kinds gives "items
    // or treasure".
    m.max_gold_drop = 2;
    know_everything(m, GOBLIN);
    // The race text has no blows, so one is written into the record. It becomes the "1d8" of the
    // last sentence.
    monster_info[GOBLIN].blows[0] = {BLOW_HIT, BLOW_EFFECT_HURT, 1, 8};
    // In numbers, 640 < 700.
    m.blow_seen[0] = 100; // 1 x 8 x 80 < 100 x (3 + 4): the damage is known
    player.max_depth = 5;
    EXPECT_EQ(recall(GOBLIN),
              "あなたはこのモンスターを少なくとも 3 体は殺している。"
              "彼は通常地下 3 階で出現し、普通の速さで動いている。"
              "この邪悪なるモンスターを倒すことは 10 レベルのキャラクタにとって 0.50 ポイントの経験となる。"
              "彼は通常わずかな同類を伴って現れる。"
              "彼は AC 10 の防御力と平均で 8 の体力がある。"
              "彼はドアを開けることができる。"
              "彼は侵入者を注意深く見ており、200 フィート先から侵入者に気付くことがある。"
              "彼は一つか二つのアイテムや財宝を持っていることがある。"
              "彼は 1d8 のダメージで殴って攻撃する。\n");

    // The depth is light green once the character has been that deep, light red before.
    auto depth_colour = [] {
        // Looks for a piece that is exactly "3", the goblin's level, and returns its colour, or 0
        // if there is none.
        text_pieces t;
        recall_text(t, GOBLIN, 0, false);
        for (const auto& p : t.parts)
            if (p.second == "3") return p.first;
        return std::uint8_t{0};
    };
    EXPECT_EQ(depth_colour(), 13);
    // Now 2 is less than the goblin's depth of 3, and only the colour changes.
    player.max_depth = 2;
    EXPECT_EQ(depth_colour(), 12);
}

TEST_F(RecallTest, KillHistories)
{
    struct history_case {
        int r, u;
        int deaths, this_life, total;
        const char* opening;
    };
    // Deaths come first, then kills in this life, then kills in all. When this life has kills, its
    // own count is told: 2 of 7 gives "2". With none, the ancestors' total of 7 is told. A unique
    // that killed ancestors is described in terms of revenge instead of numbers killed.
    const history_case cases[] = {
        {CHIEF, GARM, 0, 1, 1, "あなたはこの仇敵をすでに葬り去っている。"},
        {CHIEF, GARM, 2, 0, 0, "彼はあなたの先祖を 2 人葬っているのに、まだ仇討ちを果たしていない。"},
        {CHIEF, GARM, 2, 1, 1, "彼はあなたの先祖を 2 人葬っているが、すでに仇討ちは果たしている！"},
        {RAT, 0, 4, 0, 0, "このモンスターはあなたの先祖を 4 人葬っているが、まだそれを倒したことはない。"},
        {RAT, 0, 4, 0, 7, "このモンスターはあなたの先祖を 4 人葬っているが、あなたの先祖はこのモンスターを少なくとも7 体は倒している。"},
        {RAT, 0, 4, 2, 7, "このモンスターはあなたの先祖を 4 人葬っているが、あなたはこのモンスターを少なくとも2 体は倒している。"},
        {RAT, 0, 0, 0, 7, "あなたの先祖はこのモンスターを少なくとも 7 体は殺している。"},
    };
    for (const history_case& c : cases) {
        // A unique's history lies in its own memory, apart from that of its race.
        monster_memory& m = c.u ? unique_memory[c.u] : race_memory[c.r];
        // Cleared for every row, as several rows share one memory and must not add to each other.
        m = monster_memory{};
        m.deaths = static_cast<std::int16_t>(c.deaths);
        m.kills_this_life = static_cast<std::int16_t>(c.this_life);
        m.kills_total = static_cast<std::int16_t>(c.total);
        EXPECT_EQ(recall(c.r, c.u).rfind(c.opening, 0), 0u) << recall(c.r, c.u);
    }
}

TEST_F(RecallTest, AUniqueIsToldWithItsOwnNumbers)
{
    monster_memory& m = unique_memory[GARM];
    // In whole numbers 5 x 9 / 4 is 11, 11 + 38 is 49 and 304 / 49 is 6, which leaves 1.
    m.kills_this_life = m.kills_total = 7; // 7 - 304 / (5 x 9 / 4 + 38) > 0
    const std::string s = recall(CHIEF, GARM);
    EXPECT_NE(s.find("彼は通常地下 9 階で出現し、素早く動いている。"), std::string::npos) << s;
    // Garm's own 30 and 90, not the chief's 20 and 30. The goblin's hit points are told as an
    // average; those of a unique are not.
    EXPECT_NE(s.find("彼は AC 30 の防御力と 90 の体力がある。"), std::string::npos) << s;
    // One kill fewer gives 6 - 6 = 0, which is no longer above zero, so the armour sentence
    // disappears.
    m.kills_total = 6;
    EXPECT_EQ(recall(CHIEF, GARM).find("の防御力と"), std::string::npos);
}

TEST_F(RecallTest, SpellFrequencies)
{
    const int r = FIGHTER;
    monster_memory& m = unique_memory[RIN];
    m.known_flags[6] = SPELL3_BLINK;
    struct frequency_case {
        int seen, freq;
        const char* text;
    };
    // Above 100 casts seen, the true 25 % is told as 1/4. At 100 the text gives only a rough 1/3,
    // marked as approximate, and with no cast seen it names the spell without a rate.
    const frequency_case cases[] = {
        {100, 25, "彼女は魔法を使うことができ、ショート・テレポートの呪文を唱えることがある(確率:約1/3)。"},
        {101, 25, "彼女は魔法を使うことができ、ショート・テレポートの呪文を唱えることがある(確率:1/4)。"},
        {0, 25, "彼女は魔法を使うことができ、ショート・テレポートの呪文を唱えることがある。"},
    };
    for (const frequency_case& c : cases) {
        m.spell_count = static_cast<std::uint8_t>(c.seen);
        unique_info[RIN].spell_freq = static_cast<std::uint8_t>(c.freq);
        EXPECT_NE(recall(r, RIN).find(c.text), std::string::npos) << c.seen << " / " << c.freq;
    }
    // A race with spells but no frequency says nothing of how often.
    monster_info[r].spells[2] = SPELL3_BLINK;
    // The 120 casts seen would be enough for an exact rate, so its absence comes from the zero
    // frequency. The expected sentence ends right after the verb, leaving no room for one.
    monster_info[r].spell_freq = 0;
    race_memory[r].known_flags[6] = SPELL3_BLINK;
    race_memory[r].spell_count = 120;
    EXPECT_NE(recall(r).find("彼女は魔法を使うことができ、ショート・テレポートの呪文を唱えることがある。"), std::string::npos);
}

TEST_F(RecallTest, BlowsJoinTheirVerbs)
{
    // Three kinds of blow: one with a special effect, one with no effect and one that only hurts.
    // Seen once each, they are told without damage: for the bite, 1 x 3 x 80 is far above 1 x (2 +
    // 4).
    monster_info[RAT].blows[0] = {BLOW_BITE, BLOW_EFFECT_POISON, 1, 3};
    monster_info[RAT].blows[1] = {BLOW_CLAW, 0, 1, 2};
    monster_info[RAT].blows[2] = {BLOW_HIT, BLOW_EFFECT_HURT, 1, 4};
    monster_memory& m = race_memory[RAT];
    m.blow_seen[0] = 1;
    EXPECT_NE(recall(RAT).find("それは噛んで毒をくらわす。"), std::string::npos) << recall(RAT);
    // With more blows known, the first verb takes its joining form and only the last one ends the
    // sentence.
    m.blow_seen[1] = m.blow_seen[2] = 1;
    EXPECT_NE(recall(RAT).find("それは噛んで毒をくらわし、ひっかき、殴って攻撃する。"), std::string::npos) << recall(RAT);
    m.blow_seen[0] = m.blow_seen[1] = m.blow_seen[2] = 0;
    // The flag is set in the memory as well as in the race, and the seen blows are cleared, so the
    // text has to speak of having no attacks.
    m.known_flags[1] = MON2_NEVER_BLOW;
    monster_info[RAT].flags[1] |= MON2_NEVER_BLOW;
    EXPECT_NE(recall(RAT).find("それは物理的な攻撃方法を持たない。"), std::string::npos);
}

TEST_F(RecallTest, FullKnowledgeFillsACopyNotTheSavedMemory)
{
    // A copy of the whole record, compared byte by byte later, so that a change to any field is
    // noticed.
    const monster_memory before = race_memory[GOBLIN];
    const std::string s = recall(GOBLIN, 0, true);
    EXPECT_EQ(s.rfind("彼は通常地下 3 階で出現し", 0), 0u) << "no kill history with full knowledge";
    EXPECT_NE(s.find("彼はドアを開けることができる。"), std::string::npos);
    EXPECT_EQ(std::memcmp(&before, &race_memory[GOBLIN], sizeof before), 0);
    // The option asks for full knowledge without the argument, and this way too must leave the
    // memory alone.
    set_option(opt::cheat_know, true);
    recall(GOBLIN);
    EXPECT_EQ(std::memcmp(&before, &race_memory[GOBLIN], sizeof before), 0);
}

TEST_F(RecallTest, TheVisibleMonsterList)
{
    // A placement that fails gives 0, which the next line catches before the indices are used.
    const int a = support::put_monster(RAT, 2, 3), b = support::put_monster(RAT, 2, 5), c = support::put_monster(GOBLIN, 3, 3);
    ASSERT_TRUE(a && b && c);
    // Set by hand, so the list does not depend on light or line of sight.
    for (int m : {a, b, c}) monster_list[m].visible = 1;
    visible_monster_list();
    // Trailing blanks are cut, so rows compare with unpadded text and an empty row becomes "".
    auto row = [this](int y) {
        std::string s;
        for (int x = 0; x < 80; x++) {
            std::uint8_t attr, ch;
            term_cell(x, y, &attr, &ch);
            s += static_cast<char>(ch);
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    EXPECT_EQ(row(0), "3 体のモンスターが見える:");
    EXPECT_EQ(row(1), "o 小鬼") << "the highest experience first";
    // The two rats share one row with a count, while the heading counts all three monsters.
    EXPECT_EQ(row(2), "r 洞窟ネズミ (x2)");
    std::uint8_t attr, ch;
    // Column 2 is where the name starts, after the glyph and a blank. Only the low four bits are
    // compared as the colour.
    term_cell(2, 2, &attr, &ch);
    EXPECT_EQ(attr & 0x0F, 2) << "a race never killed is slate";

    // A one-row window writes its heading alone.
    terminal small{};
    // The list is drawn to the active terminal and term_cell reads from it too, so the small one
    // must be active for both.
    term_create(&small, 40, 1, 16);
    term_activate(&small);
    visible_monster_list();
    std::string heading;
    for (int x = 0; x < 40; x++) {
        term_cell(x, 0, &attr, &ch);
        heading += static_cast<char>(ch);
    }
    EXPECT_EQ(heading.substr(0, std::strlen("3 体のモンスターが見える:")), "3 体のモンスターが見える:");
    // The fixture's terminal is made active again before the small one is destroyed, since the
    // checks below draw to it.
    term_activate(&term);
    term_destroy(&small);

    player.image = 10;
    visible_monster_list();
    EXPECT_EQ(row(0), "綺麗な色がたくさん見える。");
    // The earlier rows must be erased as well, not just the heading replaced.
    EXPECT_EQ(row(1), "");
}

} // namespace
