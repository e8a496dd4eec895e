// Quests: their sentences, taking one at the guild (the level, the refusals,
// the special offer), a kill quest from taking to its reward, the item quest
// rewarded only with its item, failure by leaving and by time with the fame
// halved, the level-entry rules, the quest monsters of a level, the guild's
// salutation and fame rating, and the quest command.
#include "tests/town/town_fixture.h"

#include <cstring>

#include "core/text.h"
#include "data/flag_names.h"
#include "monster/death.h"

namespace {

using town_test::TownFixture;

// The first guild slot: the quest file fills slots 0 and 1 (levels 99 and 100).
constexpr int GUILD_SLOT = 2;

// Adds to the town fixture a character with no fame and no quest, and helpers that write a guild
// quest straight into its slot, so a test can start in the middle of a quest without going through
// the guild's menu.
struct QuestTest : TownFixture {
    void SetUp() override
    {
        // The base fixture is set up first, so the values below are not overwritten by it.
        TownFixture::SetUp();
        player.fame = 0;
        player.active_quest = 0;
        player.sex = 1;
        std::snprintf(settings.full_name, sizeof(settings.full_name), "Tester");
    }
    // A race that may be the target of a kill quest (the test's own pick).
    static int plain_race(int level)
    {
        // Takes the lowest matching index, so the pick is the same on every run with the same
        // data. Uniques, breeders and monsters that never move are passed over. Index 0 is left
        // out and serves as the result on failure.
        for (int r = 1; r < monster_head.record_count; r++) {
            const monster_entry& e = monster_info[r];
            if (e.level == level && !(e.flags[0] & (MON1_UNIQUE | MON1_MULTIPLY)) && !(e.flags[1] & MON2_NEVER_MOVE))
                return r;
        }
        ADD_FAILURE() << "no plain race at level " << level;
        return 0;
    }
    // A held guild quest in the first guild slot.
    static quest_entry& hold(int kind, int level, int target = 0, int to_kill = 0)
    {
        // The slot is wiped before it is filled, so a second hold() replaces the first quest, and
        // a reference kept from the first call then shows the new one.
        quest_entry& q = quest_info[GUILD_SLOT];
        q = quest_entry{};
        q.quest_kind = static_cast<std::uint8_t>(kind);
        q.active_level = q.base_level = static_cast<std::uint8_t>(level);
        q.target = static_cast<std::int16_t>(target);
        q.to_kill = static_cast<std::int16_t>(to_kill);
        q.reward_kind = 3;
        // player.active_quest holds the quest's level, not its slot, so it must equal the level
        // stored in the entry.
        player.active_quest = static_cast<std::uint16_t>(level);
        return q;
    }
    // The forms, as the first test pins them down: 4 is the full sentence with the level, 1 the
    // same without the level, 2 the level alone, and 3 counts only the kills still to make. A
    // level without a quest gives an empty string.
    static std::string text(int level, int form)
    {
        char buf[256];
        quest_text(buf, sizeof(buf), level, form);
        return buf;
    }
    static std::string race_name(int r)
    {
        char buf[128];
        monster_name(buf, sizeof(buf), r, 0, 0);
        return buf;
    }
    // Puts the quest item straight into the pack, standing in for finding it in the dungeon.
    static void give_quest_item()
    {
        object_record o{};
        prepare_object(&o, kind(TV_QUEST, 0));
        pack_add(o);
    }
};

TEST_F(QuestTest, TheSentencesOfEachKindAndForm)
{
    const int r = plain_race(5);
    quest_entry& q = hold(QUEST_GUILD_RACE, 7, r, 5);
    const std::string name = race_name(r);
    EXPECT_EQ(text(7, 4), "任務を達成するには地下 7 階で" + name + "を 5 体倒さなければならない。");
    EXPECT_EQ(text(7, 1), "任務を達成するには" + name + "を 5 体倒さなければならない。");
    EXPECT_EQ(text(7, 2), "地下 7 階");
    // q refers to the live entry, so this changes what quest_text sees: 5 asked less 4 killed
    // leaves 1, and the sentence then drops the number.
    q.killed = 4;
    EXPECT_EQ(text(7, 3), "任務を達成するには" + name + "を倒さなければならない。") << "one left";
    // A level counts as 50 feet, so level 7 reads 350. The option is turned back because the
    // sentences below expect levels.
    set_option(opt::depth_in_feet, true);
    EXPECT_EQ(text(7, 2), "地下 350 フィート");
    set_option(opt::depth_in_feet, false);

    // This overwrites the kill quest in the same slot, so level 7 no longer has a quest.
    hold(QUEST_GUILD_ITEM, 8);
    EXPECT_EQ(text(8, 4), "任務を達成するには伝説的なアイテムを地下 8 階で手に入れなければならない。");
    EXPECT_EQ(text(8, 1), "任務を達成するには伝説的なアイテムを手に入れなければならない。");
    EXPECT_EQ(text(7, 4), "") << "the item quest took the slot";

    // The first fixed quest: a unique on level 99, by its display name.
    EXPECT_EQ(text(99, 3), "完全な勝利を手にするには灰冠の女王ミルザーナを倒さなければならない。");
    EXPECT_EQ(text(0, 1), "");
    EXPECT_EQ(text(50, 1), "");
}

TEST_F(QuestTest, AKillQuestFromTakingToItsReward)
{
    // The quest is set two or three levels below the deepest one reached: 4 + 2 = 6 or 4 + 3 = 7.
    // The burst answers the guild's question when the game waits for a key.
    player.max_depth = 4;
    burst("a");
    take_guild_quest();
    const int level = player.active_quest;
    ASSERT_TRUE(level == 6 || level == 7) << "two or three below the deepest level, 4";
    // A reference, so the checks further down see the entry change as kills and the reward are
    // settled.
    const quest_entry& q = quest_info[GUILD_SLOT];
    ASSERT_TRUE(q.quest_kind == QUEST_GUILD_RACE || q.quest_kind == QUEST_GUILD_UNIQUE);
    EXPECT_EQ(q.active_level, level);
    EXPECT_GE(q.to_kill, 1);
    EXPECT_LE(q.to_kill, 63);
    EXPECT_GE(q.reward_kind, 1);
    EXPECT_LE(q.reward_kind, 4);

    // The quest monster falls on its level, as many times as asked.
    player.depth = static_cast<std::int16_t>(level);
    // For a unique quest the target is an index into unique_info, and the race has to be looked up
    // there; otherwise the target is the race itself.
    const int u = q.quest_kind == QUEST_GUILD_UNIQUE ? q.target : 0;
    const int r = u ? unique_info[u].race : q.target;
    for (int i = 0; i < q.to_kill; i++) settle_quest_kill(r, u, 5, 12);
    // A finished quest has active_level 0 while player.active_quest stays set until the guild
    // pays. That pair of values is the state of waiting for the reward.
    EXPECT_EQ(q.active_level, 0);
    EXPECT_TRUE(said("クエストを達成した！  ギルドに行って報酬を受け取ろう！", 12));
    do_cmd_quest();
    EXPECT_EQ(std::string(message_text(0)), "ギルドに行って報酬を受け取ろう！");

    // Back in town the guild pays: fame 1-4 and the reward outside.
    player.depth = 0;
    // Read before the guild pays, so that the reward shows up as a growth in the number of
    // objects.
    const int objects = object_count;
    guild_screen();
    EXPECT_GE(player.fame, 1);
    EXPECT_LE(player.fame, 4);
    EXPECT_EQ(player.active_quest, 0);
    EXPECT_EQ(q.reward_kind, 0);
    EXPECT_GT(object_count, objects) << "the reward lies next to the player";
    EXPECT_TRUE(said("あなたへの報酬が外で待っています！", 12));
    do_cmd_quest();
    EXPECT_EQ(std::string(message_text(0)), "現在、クエストを遂行していない。");
}

TEST_F(QuestTest, TheItemQuestIsRewardedOnlyWithItsItem)
{
    player.fame = 2;
    // Makes the quest directly, without the guild's menu. The first visit comes with an empty hand
    // and must change nothing; the second, with the item, raises fame from 2 to 2 + 5 = 7.
    ASSERT_TRUE(make_item_quest(GUILD_SLOT, 5));
    const quest_entry& q = quest_info[GUILD_SLOT];
    EXPECT_EQ(q.quest_kind, QUEST_GUILD_ITEM);
    EXPECT_TRUE(q.reward_kind == 3 || q.reward_kind == 4);
    guild_screen();
    EXPECT_EQ(player.fame, 2);
    EXPECT_EQ(player.active_quest, 5) << "no item, no reward";
    give_quest_item();
    guild_screen();
    EXPECT_EQ(player.fame, 7) << "an item quest adds five";
    EXPECT_EQ(player.active_quest, 0);
    EXPECT_EQ(q.active_level, 0);
    EXPECT_EQ(quest_item_slot(), -1) << "the guild keeps the item";
}

TEST_F(QuestTest, LeavingAnEnteredItemQuestLevelWithoutTheItemFails)
{
    struct leave_case {
        bool entered, carried, fails;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    // Only a level that was entered and is left without the item fails the quest; carrying the
    // item or never having entered keeps it. Each round starts with an empty pack, so the item
    // given in the second case does not reach the third.
    for (const leave_case& c : cases) {
        wipe_inventory();
        player.fame = 9;
        quest_entry& q = hold(QUEST_GUILD_ITEM, 6);
        q.entered = c.entered;
        if (c.carried) give_quest_item();
        check_item_quest_on_leaving();
        EXPECT_EQ(player.active_quest == 0, c.fails) << c.entered << c.carried;
        EXPECT_EQ(q.active_level == 0, c.fails);
        // The halving rounds down: 9 becomes 4, and below 1 becomes 0.
        EXPECT_EQ(player.fame, c.fails ? 4 : 9) << "failing halves the fame";
    }
    EXPECT_TRUE(said("クエストに失敗した！", 12));
    player.fame = 1;
    // A kill quest failed by a direct call loses fame by the same rule.
    hold(QUEST_GUILD_RACE, 6, plain_race(5), 3);
    fail_quest();
    EXPECT_EQ(player.fame, 0);
}

TEST_F(QuestTest, EnteringMarksTheQuestAndTimeFailsItElsewhere)
{
    quest_entry& q = hold(QUEST_GUILD_RACE, 6, plain_race(5), 3);
    player.depth = 5;
    // The player is on level 5 and the quest on level 6, so the mark must not be set.
    note_quest_level_entered();
    EXPECT_EQ(q.entered, 0);
    // Away from a level never entered, time does nothing.
    for (int i = 0; i < 100; i++) quest_timeout();
    EXPECT_EQ(player.active_quest, 6);
    player.depth = 6;
    note_quest_level_entered();
    EXPECT_EQ(q.entered, 1);
    // On its own level it never fails by time; elsewhere about one time in two.
    for (int i = 0; i < 100; i++) quest_timeout();
    EXPECT_EQ(player.active_quest, 6);
    player.depth = 0;
    int tries = 0;
    // The quest fails at random, so the loop calls until it does. At about one chance in two, 64
    // misses in a row are practically impossible; the limit keeps a timeout that never fails the
    // quest from hanging the test.
    while (player.active_quest && tries < 64) {
        quest_timeout();
        tries++;
    }
    EXPECT_EQ(player.active_quest, 0);
    EXPECT_LT(tries, 64);
}

TEST_F(QuestTest, FixedQuestLevelsHaveNoWayDown)
{
    // The rule depends on the kind of quest and not just on a quest being there: the fixed ones on
    // 99 and 100 block the way down, the guild quest held on 20 does not.
    EXPECT_TRUE(quest_blocks_down_stairs(99));
    EXPECT_TRUE(quest_blocks_down_stairs(100));
    EXPECT_FALSE(quest_blocks_down_stairs(98));
    hold(QUEST_GUILD_RACE, 20, plain_race(5), 3);
    EXPECT_FALSE(quest_blocks_down_stairs(20)) << "guild quest levels keep their stairs";
    EXPECT_EQ(quest_kind_at(20), QUEST_GUILD_RACE);
    EXPECT_EQ(quest_index_at(99), 0);
    // Slot 0 is a real quest, so -1 is what stands for no quest, here for the town.
    EXPECT_EQ(quest_index_at(0), -1);
}

TEST_F(QuestTest, TakingAQuestIsRefusedWhenItCannotBe)
{
    struct refusal_case {
        const char* what;
        int max_depth;
        bool holding;
        const char* message;
    } cases[] = {
        {"a quest held", 3, true, "先に現在引き受けているクエストを終了してください！"},
        {"the fixed quests' levels", 97, false, "偉大な任務があなたを待ち受けています。"},
        {"the bottom", 126, false, "あなたはダンジョンの最下層まで到達しています！"},
    };
    for (const refusal_case& c : cases) {
        // A refusal may come before any key is read, so the burst left from one case is dropped
        // before the next.
        bursts.clear();
        // No entry is filled in for the held quest, so the refusal rests on player.active_quest
        // alone. In the second case 97 + 2 and 97 + 3 give 99 and 100, the fixed quests' levels.
        player.active_quest = c.holding ? 5 : 0;
        player.max_depth = static_cast<std::int16_t>(c.max_depth);
        burst("a");
        take_guild_quest();
        EXPECT_TRUE(said(c.message, 12)) << c.what;
        EXPECT_EQ(quest_info[GUILD_SLOT].quest_kind, 0) << c.what;
    }
    // No free slot: every slot holds a fixed quest.
    player.active_quest = 0;
    // Back to a depth that allows a quest, and with none held, so the lack of a free slot is the
    // only reason left to refuse.
    player.max_depth = 3;
    for (int s = GUILD_SLOT; s < quest_head.record_count; s++) {
        quest_info[s].quest_kind = QUEST_FIXED_RACE;
        quest_info[s].active_level = 50;
    }
    burst("b");
    take_guild_quest();
    EXPECT_TRUE(said("これ以上任務を引き受けることは出来ません！", 12));
}

TEST_F(QuestTest, ANewCharacterGetsQuestsOnLevelOne)
{
    player.max_depth = 0;
    // Two bursts rather than one, so that the second key arrives only when the game waits again
    // after refusing the first.
    burst("d");  // no special offer at fame 0: refused, then c
    burst("c");
    take_guild_quest();
    // With nothing explored yet the quest is on level 1, not two or three levels down.
    EXPECT_EQ(player.active_quest, 1);
    EXPECT_TRUE(said("無効なキーです!", 12));
}

TEST_F(QuestTest, TheGuildGreetsByFameAndOffersTheSpecialQuestAtSeven)
{
    struct greeting_case {
        int fame;
        int sex;
        const char* salutation;  // nullptr: the race's name
        const char* rating;
    } cases[] = {
        {0, 1, nullptr, "わずか"},           {4, 1, nullptr, "わずか"},       {10, 0, nullptr, "普通"},
        {11, 1, "Tester", "普通"},           {25, 1, "Tester", "よい"},       {26, 1, "サー", "よい"},
        {26, 0, "マダム", "よい"},           {40, 1, "サー", "大変良い"},     {51, 1, "マイロード", "すばらしい"},
        {51, 0, "マイレディ", "すばらしい"}, {55, 1, "マイロード", "非常にすばらしい"},
        {81, 1, "偉大なお方", "英雄的"},     {90, 1, "偉大なお方", "伝説的"}, {111, 1, "栄光あるお方", "伝説的"},
    };
    // The rows sit on both sides of the steps: 10 and 11, where the name replaces the race, and 25
    // and 26, where a title replaces the name. From there on sex chooses between titles. The
    // race's name is looked up at run time, as it depends on the fixture's character.
    for (const greeting_case& c : cases) {
        player.fame = static_cast<std::int16_t>(c.fame);
        player.sex = static_cast<std::uint8_t>(c.sex);
        term_clear();
        guild_screen();
        const std::string who = c.salutation ? c.salutation : info_name(p_race_head, p_race_info[player.race].display_name);
        EXPECT_EQ(row(5), "   冒険者ギルドへようこそ、" + who + "。") << c.fame;
        EXPECT_EQ(row(6), std::string("   現在のあなたの名声 : ") + c.rating) << c.fame;
    }
    for (int fame : {7, 19, 31, 8, 20}) {
        player.fame = static_cast<std::int16_t>(fame);
        // Clearing first keeps rows drawn for the previous case from satisfying the checks.
        term_clear();
        guild_screen();
        // The special quest is offered when fame leaves 7 on division by 12: 7, 19 and 31 do, 8
        // and 20 leave 8. The comparison also checks that the line is absent in the other cases.
        EXPECT_EQ(row(13) == "d)  特別なクエスト", fame % 12 == 7) << fame;
        EXPECT_EQ(row(10), "a)  簡単なクエスト");
    }
}

TEST_F(QuestTest, KillQuestsChooseFittingMonstersAndCounts)
{
    for (int level : {1, 10, 40}) {
        for (int difficulty : {2, 5, 8}) {
            // Each call refills the same slot, so the nine combinations need no clearing between
            // them. The choice is random, and either kind of quest may come out.
            ASSERT_TRUE(make_kill_quest(GUILD_SLOT, level, 5, difficulty)) << level;
            const quest_entry& q = quest_info[GUILD_SLOT];
            EXPECT_EQ(q.active_level, level);
            EXPECT_EQ(player.active_quest, level);
            if (q.quest_kind == QUEST_GUILD_UNIQUE) {
                EXPECT_EQ(q.to_kill, 1);
                const int u = unique_info[q.target].level;
                // Whole-number division: for level 10 and difficulty 5 the lower bound is 10 + 10
                // / 3 + 1 = 14 and the upper one 10 + 5 + 2 = 17.
                EXPECT_GE(u, level + 2 * difficulty / 3 + 1);
                EXPECT_LE(u, level + difficulty + 2);
                // The checks below read the target as a race, which does not hold for a unique
                // quest.
                continue;
            }
            ASSERT_EQ(q.quest_kind, QUEST_GUILD_RACE);
            const monster_entry& r = monster_info[q.target];
            EXPECT_FALSE(r.flags[0] & (MON1_UNIQUE | MON1_MULTIPLY));
            // For level 10 and difficulty 5 the race may be of level 18 at most.
            EXPECT_LE(r.level, level + difficulty + 3);
            EXPECT_GE(q.to_kill, 1);
            EXPECT_LE(q.to_kill, 63);
        }
    }
}

TEST_F(QuestTest, AQuestLevelGetsItsMonsters)
{
    const int r = plain_race(5);
    quest_entry& q = hold(QUEST_GUILD_RACE, 3, r, 4);
    q.killed = 1;
    player.depth = 3;
    // Clears the level first, so that live_count reflects what place_quest_monsters adds. With 4
    // asked and 1 killed at least 3 must appear; more are allowed.
    wipe_monsters();
    place_quest_monsters();
    EXPECT_GE(monster_info[r].live_count, 3) << "as many as are still to be killed";
    char line[256];
    quest_feeling(line, sizeof(line));
    // The feeling on arrival is the form 3 sentence, which counts what is left to kill.
    EXPECT_EQ(std::string(line), text(3, 3));
}

TEST_F(QuestTest, TheDumpShowsTheHeldQuest)
{
    EXPECT_FALSE(quest_dump_present());
    hold(QUEST_GUILD_ITEM, 9);
    EXPECT_TRUE(quest_dump_present());
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    dump_quest_text(f);
    // The stream is written and then read, and C requires a repositioning between the two; it also
    // brings reading back to the start.
    std::rewind(f);
    char line[256] = "";
    ASSERT_NE(std::fgets(line, sizeof(line), f), nullptr);
    std::fclose(f);
    // fgets keeps the line end, so the expected text includes it. The sentence is the full one,
    // with the level, as form 4 gives it.
    EXPECT_EQ(std::string(line), "任務を達成するには伝説的なアイテムを地下 9 階で手に入れなければならない。\n");
}

} // namespace
