// Damage to monsters and its consequences: kill messages, fear from wounds,
// experience with its fraction, level changes and the wound description.
#include <gtest/gtest.h>

#include <string>

#include "data/player_info.h"
#include "monster/combat.h"
#include "monster/death.h"
#include "player/tables.h"
#include "tests/monster/monster_fixture.h"

namespace {

using monster_test::MonsterTest;

struct DeathTest : MonsterTest {
    void SetUp() override
    {
        MonsterTest::SetUp();
        player.exp_factor = 100;
        player.lev = player.level_max = 10;
        player.exp = player.exp_max = 380; // exactly level 10
        player.exp_fraction = 0;
        player.fame = 0;
    }
    // A placed monster of race r with the hit points given, seen or not.
    int put_with(int r, int hp, bool visible)
    {
        int m = support::put_monster(r, 2, 2 + r);
        if (m) {
            monster_list[m].hp = monster_list[m].max_hp = static_cast<std::int16_t>(hp);
            monster_list[m].visible = visible;
        }
        return m;
    }
};

TEST_F(DeathTest, KillMessagesFollowSightLifeDuplicatesAndNotes)
{
    struct kill_case {
        int race;
        bool visible, duplicate;
        const char* note;
        const char* text;
    } cases[] = {
        {2, true, false, nullptr, "洞窟ネズミを葬り去った。"},
        {8, true, false, nullptr, "亡霊を倒した。"},
        {2, false, false, nullptr, "何かを殺した。"},
        {2, true, true, nullptr, "洞窟ネズミの複製が溶けて消え去った。"},
        {2, true, false, "は毒で死んだ。", "洞窟ネズミは毒で死んだ。"},
    };
    for (const auto& c : cases) {
        int m = put_with(c.race, 5, c.visible);
        ASSERT_NE(m, 0) << c.text;
        if (c.duplicate) monster_list[m].mflags |= MFLAG_DUPLICATE;
        bool fear = true;
        EXPECT_TRUE(damage_monster(m, 6, &fear, c.note)) << c.text;
        EXPECT_FALSE(fear) << "a dead monster is not afraid";
        EXPECT_EQ(last_message(), c.text);
        EXPECT_EQ(monster_count, 0) << c.text;
    }
}

TEST_F(DeathTest, AMonsterAtExactlyZeroHitPointsLivesAndIsWoken)
{
    int m = put_with(3, 10, true);
    ASSERT_NE(m, 0);
    monster_list[m].sleep = 50;
    monster_list[m].calm = 5;
    EXPECT_FALSE(damage_monster(m, 10, "は死んだ。"));
    ASSERT_NE(monster_at_slot(m), nullptr);
    EXPECT_EQ(monster_list[m].hp, 0);
    EXPECT_EQ(monster_list[m].sleep, 0);
    EXPECT_EQ(monster_list[m].calm, 0);
    EXPECT_TRUE(damage_monster(m, 1, "は死んだ。"));
    EXPECT_EQ(last_message(), "小鬼は死んだ。");
}

TEST_F(DeathTest, FearFromWoundsAndFearWornAwayByBlows)
{
    int m = put_with(3, 100, true);
    ASSERT_NE(m, 0);
    // A blow that already frightens it always makes it afraid.
    bool fear = true;
    EXPECT_FALSE(damage_monster(m, 1, &fear, nullptr));
    EXPECT_TRUE(fear);
    EXPECT_GE(monster_list[m].fear, 1);
    // How long: a draw of 1-10 plus (11 - p) x 5 for p percent of its hit
    // points left, and never less than one turn however healthy it is.
    const struct {
        int hp_before, least, most;
    } spans[] = {{101, 1, 1}, {51, 1, 1}, {12, 1, 10}, {11, 6, 15}};
    for (const auto& c : spans) {
        int low = 1000, high = 0;
        for (int i = 0; i < 200; i++) {
            monster_list[m].hp = static_cast<std::int16_t>(c.hp_before);
            monster_list[m].fear = 0;
            fear = true;
            damage_monster(m, 1, &fear, nullptr);
            low = std::min<int>(low, monster_list[m].fear);
            high = std::max<int>(high, monster_list[m].fear);
        }
        EXPECT_EQ(low, c.least) << c.hp_before;
        EXPECT_EQ(high, c.most) << c.hp_before;
    }

    // Already afraid: loses up to the damage in fear and is not frightened anew.
    for (int i = 0; i < 20; i++) {
        monster_list[m].hp = 100;
        monster_list[m].fear = 50;
        fear = false;
        EXPECT_FALSE(damage_monster(m, 10, &fear, nullptr));
        EXPECT_GE(monster_list[m].fear, 40);
        EXPECT_LE(monster_list[m].fear, 49);
        EXPECT_FALSE(fear);
    }
    // Fear that runs out clears the caller's flag (unless the wound frightens it again).
    monster_list[m].hp = 100;
    monster_list[m].fear = 1;
    fear = true;
    damage_monster(m, 10, &fear, nullptr);
    EXPECT_EQ(fear, monster_list[m].fear > 0);

    // A blow that leaves it nearly dead frightens it far more often than not.
    int afraid = 0;
    for (int i = 0; i < 50; i++) {
        monster_list[m].hp = 100;
        monster_list[m].fear = 0;
        fear = false;
        damage_monster(m, 95, &fear, nullptr);
        if (fear) afraid++;
        EXPECT_EQ(fear, monster_list[m].fear > 0);
    }
    EXPECT_GE(afraid, 30) << "four times in five";
    // A light wound on a healthy monster never does.
    for (int i = 0; i < 50; i++) {
        monster_list[m].hp = 100;
        monster_list[m].fear = 0;
        fear = false;
        damage_monster(m, 1, &fear, nullptr);
        EXPECT_FALSE(fear);
    }
}

TEST_F(DeathTest, KillExperienceKeepsItsFractionUntilItCarries)
{
    // The rat is worth 2 points: 0.2 of a point each at level 10.
    kill_experience e = monster_exp(2, 0, 0);
    EXPECT_EQ(e.whole, 0);
    EXPECT_EQ(e.thousandths, 200);
    const std::int32_t start = player.exp;
    for (int kill = 1; kill <= 6; kill++) {
        int m = put_with(2, 1, true);
        ASSERT_NE(m, 0);
        ASSERT_TRUE(damage_monster(m, 5, nullptr));
        // 13107/65536 a kill: five kills stay just short of a point, the sixth carries.
        EXPECT_EQ(player.exp, start + (kill == 6 ? 1 : 0)) << kill;
    }
    // The chief Garm is worth 200 points: 20 at level 10.
    EXPECT_EQ(monster_exp(6, 0, 1).whole, 20);
    EXPECT_EQ(monster_exp(6, 0, 1).thousandths, 0);
    // The fighter's 10 points with the veteran's 150 percent: 15, so 1.5 at level 10.
    EXPECT_EQ(monster_exp(7, 1, 0).whole, 1) << "the ego's experience percent applies";
    EXPECT_EQ(monster_exp(7, 1, 0).thousandths, 500);
}

TEST_F(DeathTest, LevelsFollowExperienceBothWays)
{
    const std::int32_t twelve = 650; // level 12 with an experience factor of 100
    add_experience(twelve - player.exp);
    EXPECT_EQ(player.lev, 12);
    EXPECT_EQ(player.level_max, 12);
    EXPECT_TRUE(said("レベル 11 にようこそ。", 20));
    EXPECT_TRUE(said("レベル 12 にようこそ。", 20));

    // A drain lowers the level silently and keeps the maximum.
    const int before = message_count();
    remove_experience(player.exp - 100);
    EXPECT_EQ(player.exp, 100);
    EXPECT_EQ(player.exp_max, twelve);
    EXPECT_EQ(player.lev, 6) << "100 points is exactly what level 6 needs";
    EXPECT_EQ(player.level_max, 12);
    EXPECT_EQ(message_count(), before);

    // Restoring repeats the welcome for every level regained.
    EXPECT_TRUE(restore_experience());
    EXPECT_EQ(player.lev, 12);
    EXPECT_TRUE(said("生命力が戻ってきた気がする。", 40));
    EXPECT_TRUE(said("レベル 7 にようこそ。", 40));
    EXPECT_TRUE(said("レベル 12 にようこそ。", 40));
    EXPECT_FALSE(restore_experience());

    // Removing more than there is stops at zero.
    remove_experience(player.exp + 1000);
    EXPECT_EQ(player.exp, 0);
    EXPECT_EQ(player.lev, 1);
}

TEST_F(DeathTest, ExperienceStopsAtItsLimitAndLevelFifty)
{
    add_experience(200000000);
    EXPECT_EQ(player.exp, 99999999);
    EXPECT_EQ(player.exp_max, 99999999);
    EXPECT_EQ(player.lev, 50);
    EXPECT_EQ(player.level_max, 50);
    add_experience(10);
    EXPECT_EQ(player.exp, 99999999);
    EXPECT_EQ(player.lev, 50);
}

TEST_F(DeathTest, WoundTextsForLivingAndOtherMonsters)
{
    int rat = put_with(2, 100, true);
    int ghost = put_with(8, 100, true);
    ASSERT_NE(rat, 0);
    ASSERT_NE(ghost, 0);
    struct wound_case {
        int hp;
        const char* living;
        const char* other;
    } cases[] = {
        {100, "無傷", "無ダメージ"}, {60, "軽傷", "小ダメージ"}, {59, "負傷", "中ダメージ"},
        {10, "重傷", "大ダメージ"},  {9, "半死半生", "倒れかけ"},
    };
    char buf[64];
    for (const auto& c : cases) {
        monster_list[rat].hp = monster_list[ghost].hp = static_cast<std::int16_t>(c.hp);
        monster_health_text(buf, sizeof buf, rat);
        EXPECT_STREQ(buf, c.living) << c.hp;
        monster_health_text(buf, sizeof buf, ghost);
        EXPECT_STREQ(buf, c.other) << c.hp;
    }
    monster_list[rat].sleep = 3;
    monster_list[rat].fear = 2;
    monster_list[rat].stun = 1;
    monster_health_text(buf, sizeof buf, rat);
    EXPECT_STREQ(buf, "半死半生,睡眠,恐怖,朦朧");
    char tiny[6];
    monster_health_text(tiny, sizeof tiny, rat);
    EXPECT_LT(std::string(tiny).size(), sizeof tiny) << "the text stays within its buffer";
}

TEST_F(DeathTest, QuestKillsOpenStairsAnnounceGuildQuestsAndWinTheGame)
{
    quest_entry quests[3]{};
    quests[0] = {0, 0, 3, 0, 2, QUEST_FIXED_RACE, 0, 5, 5, 0, 0};   // two goblins on depth 5
    quests[1] = {0, 0, 1, 0, 1, QUEST_FIXED_UNIQUE, 0, 5, 5, 0, 0}; // Garm on depth 5, later
    quests[2] = {0, 0, 4, 0, 1, QUEST_GUILD_RACE, 0, 5, 5, 0, 0};   // a hound for the guild
    quest_entry* saved = quest_info;
    const int saved_count = quest_head.record_count;
    quest_info = quests;
    quest_head.record_count = 3;
    player.winner = 0;

    int g = put_with(3, 1, true);
    ASSERT_TRUE(damage_monster(g, 5, nullptr));
    EXPECT_EQ(quests[0].killed, 1);
    EXPECT_EQ(quests[0].active_level, 5) << "one of two";
    g = put_with(3, 1, true);
    ASSERT_TRUE(damage_monster(g, 5, nullptr));
    EXPECT_EQ(quests[0].active_level, 0);
    EXPECT_EQ(last_message(), "魔法の階段が現れた...");
    EXPECT_EQ(grid_feat[2][5], 3) << "down stairs where it died";
    EXPECT_EQ(player.fame, 10);

    int h = put_with(4, 1, true);
    ASSERT_TRUE(damage_monster(h, 5, nullptr));
    EXPECT_EQ(last_message(), "クエストを達成した！  ギルドに行って報酬を受け取ろう！");

    // The last fixed quest wins the game.
    int garm = 0;
    ASSERT_TRUE(spawn_one_monster(3, 3, 6, 1, false, PLACE_UNIQUE));
    garm = grid_monster[3][3];
    monster_list[garm].visible = 1;
    monster_list[garm].hp = 1;
    ASSERT_TRUE(damage_monster(garm, 5, nullptr));
    EXPECT_EQ(player.winner, 1);
    EXPECT_EQ(player.fame, 10 + 1 + 50) << "a unique adds one, winning fifty";
    EXPECT_EQ(last_message(), "準備が整ったら引退(自殺コマンド)しても結構です。");
    EXPECT_TRUE(unique_info[1].unique_dead);

    player.winner = 0;
    quest_info = saved;
    quest_head.record_count = saved_count;
}

TEST_F(DeathTest, AKilledUniqueKeepsTheDepthItDiedOn)
{
    player.depth = 7;
    int m = support::put_monster(6, 2, 2, PLACE_NORMAL);
    ASSERT_NE(m, 0);
    ASSERT_EQ(monster_list[m].u_idx, 1);
    ASSERT_EQ(unique_info[1].live_depth, 7);
    monster_list[m].hp = 1;
    ASSERT_TRUE(damage_monster(m, 5, nullptr, nullptr));
    EXPECT_TRUE(unique_info[1].unique_dead);
    EXPECT_EQ(unique_info[1].live_depth, 7) << "the depth of its death stays for the character dump";
    EXPECT_EQ(monster_info[6].uniques_left, 0) << "a dead unique never goes back to the pool";
    EXPECT_FALSE(spawn_one_monster(3, 3, 6, 0, false, PLACE_NORMAL));
    wipe_monsters();
    EXPECT_EQ(unique_info[1].live_depth, 7);
}

TEST_F(DeathTest, LevelFormsChangeOnNewLevelsOnlyAndAngelsHalveGoodKills)
{
    p_race_entry races[1]{};
    races[0].form_group = FORM_ANGEL;
    p_race_entry* saved = p_race_info;
    p_race_info = races;
    player.race = 0;
    player.lev = player.level_max = 4;
    player.exp = player.exp_max = 45; // exactly level 4
    player.racial_power_timer = 30;

    add_experience(70 - player.exp); // level 5 needs 70
    EXPECT_EQ(player.lev, 5);
    EXPECT_TRUE(said("聖なる力があなたの体を通して流れた。", 20));
    EXPECT_TRUE(said("あなたは暁翼に変化した！", 20));
    EXPECT_TRUE(said("種族の能力が変化した！", 20));
    EXPECT_EQ(player.racial_power_timer, 0);

    // Regaining a drained level changes nothing.
    remove_experience(10);
    ASSERT_EQ(player.lev, 4);
    player.racial_power_timer = 30;
    const int before = message_count();
    EXPECT_TRUE(restore_experience());
    const int new_messages = message_count() - before;
    EXPECT_EQ(player.lev, 5);
    EXPECT_TRUE(said("レベル 5 にようこそ。", new_messages));
    EXPECT_FALSE(said("あなたは暁翼に変化した！", new_messages));
    EXPECT_EQ(player.racial_power_timer, 30);

    // Killing what is not evil is worth half to an angel; evil and uniques count in full.
    player.lev = 10;
    EXPECT_EQ(monster_exp(2, 0, 0).thousandths, 100);
    EXPECT_EQ(monster_exp(3, 0, 0).thousandths, 500);
    EXPECT_EQ(monster_exp(6, 0, 1).whole, 20);
    p_race_info = saved;
}

} // namespace
