// The character's attacks: the hit roll's odds, the critical tiers, slays
// and brands, blow side effects and a whole melee attack.
#include <gtest/gtest.h>

#include <string>

#include "object/inven.h"
#include "player/melee.h"
#include "player/move.h"
#include "tests/monster/monster_fixture.h"
#include "ui/options.h"

namespace {

using monster_test::MonsterTest;

// Fixture for the melee tests. SetUp empties the weapon and launcher slots and fixes skill,
// to-hit, blows and dice, so a test raises only the numbers it measures. With skill and to-hit at
// 0 a blow lands only on the certain hits, and 1d1 makes the hit points lost equal the number of
// hits.
struct MeleeTest : MonsterTest {
    void SetUp() override
    {
        MonsterTest::SetUp();
        inventory[INVEN_WIELD] = object_record{};
        inventory[INVEN_BOW] = object_record{};
        player.afraid = 0;
        player.invisible = 0;
        player.to_hit = 0;
        player.skill_melee = 0;
        player.blows = 1;
        player.melee_dice = 1;
        player.melee_sides = 1;
        player.exp_factor = 100;
        player.exp = player.exp_max = 380;
        player.level_max = 10;
    }
    // Hits out of n rolls.
    static int hits(int chance, int ac, bool visible, int n)
    {
        int k = 0;
        for (int i = 0; i < n; i++) k += hit_roll(chance, ac, visible);
        return k;
    }
    // Counts exact matches among the n newest messages, age 0 being the newest. The
    // message_count() bound keeps the loop from asking for an age that does not exist.
    int count_said(const char* text, int n)
    {
        int k = 0;
        for (int age = 0; age < n && age < message_count(); age++) k += plain(message_text(age)) == text;
        return k;
    }
};

TEST_F(MeleeTest, HitRollOdds)
{
    // chance 30 scales to 270; an armour class above 135 gets half again.
    struct roll_case {
        // The roll splits into 5% certain hits, 5% certain misses and 90% decided by chance
        // against armour. For armour 130 seen, 5% + 90% x 140/270 is about 517 per mille; unseen,
        // 5% + 90% x 75/270 is 300.
        int chance, ac;
        bool visible;
        int low, high; // per mille
        const char* why;
    } cases[] = {
        {0, 0, true, 30, 70, "no chance: only the certain hits"},
        {-5, 0, true, 30, 70, "a negative chance likewise"},
        {30, 180, true, 30, 70, "armour raised to 270 leaves only the certain hits"},
        {30, 130, true, 470, 560, "armour 130 stays: 140/270 of the rolls after the certain ones"},
        {30, 130, false, 250, 350, "unseen: armour 195 leaves 75/270"},
        {200, 0, true, 930, 970, "a sure blow still misses one roll in twenty"},
    };
    for (const auto& c : cases) {
        // With 4000 rolls the standard deviation is at most about 8 per mille, so the bands lie
        // some five deviations from the expected rate and chance alone hardly leaves them.
        int k = hits(c.chance, c.ac, c.visible, 4000);
        EXPECT_GE(k * 1000 / 4000, c.low) << c.why;
        EXPECT_LE(k * 1000 / 4000, c.high) << c.why;
    }
}

TEST_F(MeleeTest, CriticalTiersByWeaponClass)
{
    // Pairs of powers such as 399 and 400, or 1299 and 1300, pin a tier's edge. Ten points of
    // sword damage become 17 below 400 and 20 at it. The weapon class decides the gain: at power
    // 100 a hafted weapon stays at 10 and only stuns, while a polearm reaches 25.
    struct crit_case {
        int tval, power, dam, result;
        std::uint8_t must; // effect bits that must be set
        const char* text;
    } cases[] = {
        {TV_HAFTED, 100, 10, 10, HIT_STUN, "手ごたえがあった！"},
        {TV_POLEARM, 100, 10, 25, 0, "手ごたえがあった！"},
        {TV_SWORD, 399, 10, 17, HIT_BLEED, "手ごたえがあった！"},
        {TV_SWORD, 400, 10, 20, HIT_BLEED, "かなりの手ごたえがあった！"},
        {TV_HAFTED, 699, 10, 15, HIT_STUN, "かなりの手ごたえがあった！"},
        {TV_POLEARM, 700, 10, 45, 0, "会心の一撃だ！"},
        {TV_HAFTED, 900, 10, 29, HIT_STUN, "最高の会心の一撃だ！"},
        {TV_POLEARM, 1299, 10, 52, 0, "最高の会心の一撃だ！"},
        {TV_POLEARM, 1300, 10, 60, 0, "比類なき最高の会心の一撃だ！"},
        {TV_SWORD, 2000, 10, 40, HIT_BLEED, "比類なき最高の会心の一撃だ！"},
    };
    for (const auto& c : cases) {
        std::uint8_t effects = 0;
        EXPECT_EQ(melee_critical_by_power(c.tval, c.power, &effects, c.dam), c.result) << c.tval << " " << c.power;
        // The mask demands the listed bits and lets others pass.
        EXPECT_EQ(effects & c.must, c.must) << c.tval << " " << c.power;
        // For polearms the mask is 0, so the check above holds whatever is set; this one demands
        // that no bit is.
        if (c.tval == TV_POLEARM) {
            EXPECT_EQ(effects, 0) << "polearms add nothing";
        }
        EXPECT_EQ(last_message(), c.text);
    }
}

TEST_F(MeleeTest, SlaysAndBrandsChooseTheBestMultiplier)
{
    int goblin = support::put_monster(3, 2, 2); // EVIL
    int ghost = support::put_monster(8, 2, 4);  // UNDEAD
    ASSERT_NE(goblin, 0);
    ASSERT_NE(ghost, 0);
    // Builds a slay table from pairs of slot and multiplier, the multiplier in tenths, so 25 means
    // x 2.5. Slots not listed stay 0.
    auto table = [](std::initializer_list<std::pair<int, int>> slots) {
        std::array<std::uint8_t, slay_count> s{};
        for (auto [slot, v] : slots) s[slot] = static_cast<std::uint8_t>(v);
        return s;
    };
    struct slay_case {
        std::array<std::uint8_t, slay_count> s;
        int m;
        int result;
        const char* why;
    } cases[] = {
        {table({}), goblin, 10, "no table"},
        {table({{0, 20}}), goblin, 20, "slay evil"},
        {table({{0, 20}}), ghost, 10, "slay evil on a ghost that is not evil"},
        {table({{0, 20}, {4, 30}}), ghost, 30, "slay undead"},
        {table({{0, 20}, {13, 25}}), goblin, 25, "a fire brand beats the slay"},
        {table({{14, 15}}), goblin, 15, "a cold brand"},
        {table({{10, 30}}), goblin, 10, "the lycanthrope slot is not read"},
    };
    for (const auto& c : cases) {
        std::uint8_t effects = 0;
        // A base damage of 10 makes the result read as the winning multiplier itself. Multipliers
        // do not add up: slay evil 20 with a fire brand of 25 gives 25, not 45.
        EXPECT_EQ(apply_slays(c.s.data(), 0, 10, monster_list[c.m], &effects), c.result) << c.why;
    }
    // The sum rounds up: 7 x 1.5 = 10.5 gives 11.
    std::uint8_t effects = 0;
    EXPECT_EQ(apply_slays(table({{13, 15}}).data(), 0, 7, monster_list[goblin], &effects), 11);

    // A launcher's brand on a plain missile, and on a missile branded already.
    auto plain_shot = table({});
    auto fire_shot = table({{13, 15}});
    const auto bow = table({{13, 15}});
    // The merge writes into the missile's table, the first argument. The plain shot takes over the
    // bow's 15, while 15 meeting 15 becomes 20.
    merge_launcher_slays(plain_shot.data(), bow.data());
    merge_launcher_slays(fire_shot.data(), bow.data());
    EXPECT_EQ(plain_shot[13], 15);
    EXPECT_EQ(fire_shot[13], 20);
    EXPECT_EQ(plain_shot[0], 0) << "slots the launcher lacks are left alone";

    // Oil: ordinary fire damage, nothing against a fire-resistant race.
    object_record flask{};
    flask.tval = TV_FLASK;
    EXPECT_EQ(slay_damage(flask, 12, monster_list[goblin], &effects), 12);
    race_memory[3] = monster_memory{};
    // The resistance belongs to the race record and not to this one goblin, so it is taken off
    // again below.
    monster_info[3].flags[2] |= MON3_RES_FIRE;
    EXPECT_EQ(slay_damage(flask, 12, monster_list[goblin], &effects), 0);
    monster_info[3].flags[2] &= ~MON3_RES_FIRE;
}

TEST_F(MeleeTest, SideEffectsRespectImmunityAndStack)
{
    int rat = support::put_monster(2, 2, 2); // level 2: the level check almost never saves it
    ASSERT_NE(rat, 0);
    monster_list[rat].visible = 1;
    monster_info[2].flags[2] |= MON3_NO_STUN;
    int bled = 0;
    for (int i = 0; i < 10; i++) {
        // Both counters start from 0 each round; otherwise an earlier wound would add to the new
        // one and the exact value of 12 for 6 points of damage would not hold.
        monster_list[rat].bleeding = 0;
        monster_list[rat].stun = 0;
        hit_side_effects(rat, HIT_BLEED | HIT_STUN, 6);
        EXPECT_EQ(monster_list[rat].stun, 0) << "immune to stun";
        if (monster_list[rat].bleeding) {
            bled++;
            EXPECT_EQ(monster_list[rat].bleeding, 12);
        }
    }
    // Three rounds of ten may go to the rat's level check.
    EXPECT_GE(bled, 7);
    monster_info[2].flags[2] &= ~MON3_NO_STUN;
    monster_list[rat].bleeding = 9990;
    // Repeats because the level check can still save the rat, and stops at the first change, so
    // the last message belongs to the blow that reached the cap.
    for (int i = 0; i < 20 && monster_list[rat].bleeding == 9990; i++) hit_side_effects(rat, HIT_BLEED, 50);
    EXPECT_EQ(monster_list[rat].bleeding, 10000) << "bleeding is capped";
    EXPECT_EQ(last_message(), "洞窟ネズミの出血がひどくなった。");
}

TEST_F(MeleeTest, AFrightenedCharacterCannotAttack)
{
    int goblin = support::put_monster(3, 5, 12);
    ASSERT_NE(goblin, 0);
    monster_list[goblin].visible = 1;
    const int hp = monster_list[goblin].hp;
    player.afraid = 11;
    // A high skill makes it unlikely that unchanged hit points come from mere misses.
    player.skill_melee = 200;
    melee_attack(5, 12);
    EXPECT_EQ(last_message(), "恐くて小鬼を攻撃できない！");
    EXPECT_EQ(monster_list[goblin].hp, hp);
}

TEST_F(MeleeTest, BlowsStopAtTheKillAndAStepIntoTheMonsterAttacks)
{
    player.skill_melee = 300;
    player.blows = 4;
    player.melee_dice = 10;
    player.melee_sides = 10;
    for (int round = 0; round < 5; round++) {
        int rat = support::put_monster(2, 5, 12);
        ASSERT_NE(rat, 0);
        monster_list[rat].visible = 1;
        // 10d10 deals at least 10, so the first blow to land kills; the four blows are there to
        // outlast the certain misses.
        monster_list[rat].hp = 5;
        const int before = message_count();
        // The step turns into an attack and the character stays where it is, which lets the next
        // round put a rat on the same grid.
        step_player(6, false); // east, from (5, 11) into the rat
        const int said_now = message_count() - before;
        EXPECT_EQ(monster_count, 0) << "four strong blows kill a rat";
        EXPECT_EQ(player.health_who, 0) << "the dead monster no longer has the health bar";
        // Only one hit lands: the kill ends the sequence.
        EXPECT_EQ(count_said("洞窟ネズミを攻撃した。", said_now), 1);
        EXPECT_TRUE(said("洞窟ネズミを葬り去った。", said_now));
    }
}

TEST_F(MeleeTest, MissesAndTheWizardDamageNote)
{
    int statue = support::put_monster(5, 5, 12);
    ASSERT_NE(statue, 0);
    monster_list[statue].visible = 1;
    // Enough hit points to outlast 400 blows of one point each.
    monster_list[statue].hp = monster_list[statue].max_hp = 30000;
    player.blows = 400;
    player.skill_melee = 0; // only the certain hits land
    set_option(opt::cheat_wizard, true);
    const int before = message_count();
    melee_attack(5, 12);
    const int said_now = message_count() - before;
    const int hit = 30000 - monster_list[statue].hp; // 1d1 a blow
    ASSERT_GT(hit, 0) << "the certain hits land now and then";
    // 400 blows at one in twenty give about 20 hits, so 40 leaves wide room for luck.
    EXPECT_LE(hit, 40) << "only the certain hits land (one in twenty)";
    EXPECT_TRUE(said("ミス！ 石像にかわされた。", said_now));
    // Only the first hit can read 30000; the second would be noted as 1/29999.
    EXPECT_TRUE(said("1/30000 のダメージを与えた。", said_now)) << "the note shows the hit points before the blow";
    set_option(opt::cheat_wizard, false);
}

TEST_F(MeleeTest, AnEvasiveMonsterSlipsAwayAndAWoundedOneFlees)
{
    int goblin = support::put_monster(3, 5, 12);
    ASSERT_NE(goblin, 0);
    monster_list[goblin].visible = 1;
    monster_list[goblin].hp = monster_list[goblin].max_hp = 30000;
    monster_info[3].flags[1] |= MON2_EVASIVE;
    player.blows = 3;
    // The position is checked before each attack because (5, 12) is empty once the goblin has
    // slipped away. Ending there also keeps the dodge as the last message.
    for (int i = 0; i < 30 && monster_list[goblin].pos_x == 12 && monster_list[goblin].pos_y == 5; i++) melee_attack(5, 12);
    EXPECT_EQ(last_message(), "小鬼は魔法であなたの攻撃を回避した！");
    const int y = monster_list[goblin].pos_y, x = monster_list[goblin].pos_x;
    // The grid must agree with the monster's own position after the jump.
    EXPECT_EQ(grid_monster[y][x], goblin);
    EXPECT_GE(grid_distance(5, 12, y, x), 1);
    EXPECT_LE(grid_distance(5, 12, y, x), 4);
    EXPECT_TRUE(race_memory[3].known_flags[1] & MON2_EVASIVE);
    monster_info[3].flags[1] &= ~MON2_EVASIVE;
    remove_monster(goblin);

    // A blow that leaves it near death usually sends it running.
    player.skill_melee = 300;
    player.blows = 1;
    player.melee_dice = 1;
    player.melee_sides = 1;
    int fled = 0;
    for (int i = 0; i < 20; i++) {
        int m = support::put_monster(3, 5, 12);
        ASSERT_NE(m, 0);
        monster_list[m].visible = 1;
        monster_list[m].max_hp = 100;
        // A 1d1 blow takes it from 2 to 1 of 100 hit points: alive, so its fear can still be read,
        // but close to death.
        monster_list[m].hp = 2;
        melee_attack(5, 12);
        if (monster_list[m].fear) {
            fled++;
            EXPECT_EQ(last_message(), "小鬼は恐怖して逃げ出した！");
        }
        // A fresh goblin each round keeps fear and wounds from carrying over, and frees the grid
        // for the next.
        remove_monster(m);
    }
    // Leaves room for missed blows and for goblins that stand their ground.
    EXPECT_GE(fled, 12);
}

} // namespace
