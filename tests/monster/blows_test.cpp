// Monster blows: the hit roll, critical grades, the partial-resistance roll
// and whole melee turns (empty slots, repelled evil, drains and theft).
#include <gtest/gtest.h>

#include "monster/blows.h"
#include "monster/combat.h"
#include "object/inven.h"
#include "object/object.h"
#include "player/tables.h"
#include "tests/monster/monster_fixture.h"

namespace {

using monster_test::MonsterTest;

// Sets up a goblin with chosen blows beside a player stripped of defences, then checks single
// rolls and whole melee turns. The rolls are random, so tests either measure a rate over many
// trials and allow a band around it, or repeat turns until an effect lands and then check its
// exact size. goblin_with rewrites the blows of race 3, which monster_info shares between
// monsters, so a test has one set of blows in force at a time.
struct BlowsTest : MonsterTest {
    void SetUp() override
    {
        // The base set-up runs first so that the values below stand over its own.
        MonsterTest::SetUp();
        player.ac = player.to_ac = 0;
        // Enough hit points to outlast the longest loop of hurting blows: 100 bites of at most 8
        // cost 800.
        player.max_hp = player.hp = 30000;
        player.protevil = 0;
        player.paralyzed = player.cut = player.stun = 0;
        player.no_cut = player.no_stun = 1; // blows below test their effects, not wounds
        player.resist.fill(0);
        player.gold = 0;
        player.exp_factor = 100;
    }
    // A goblin next to the player (at 5, 11) with the given blows.
    int goblin_with(std::initializer_list<monster_blow> blows)
    {
        int b = 0;
        // Clears the slots left from an earlier call, since a shorter list would otherwise keep
        // the old blows behind it. The list must fit the race's slots.
        for (auto& slot : monster_info[3].blows) slot = monster_blow{};
        for (const monster_blow& blow : blows) monster_info[3].blows[b++] = blow;
        int m = support::put_monster(3, 5, 12);
        // Index 0 means the goblin could not be placed, so callers assert on it before use. A
        // visible goblin is named in the messages the tests look for.
        if (m) monster_list[m].visible = 1;
        return m;
    }
    // Gives successes per thousand trials, rounded down: 2000 hits in 4000 trials are 500.
    static int rate(int n, auto&& roll)
    {
        int k = 0;
        for (int i = 0; i < n; i++) k += roll();
        return k * 1000 / n;
    }
};

TEST_F(BlowsTest, HitRollAgainstArmour)
{
    // About 50 in 1000 blows always hit and as many always miss. Armour 30 against a chance of 60
    // stops half of the other 900, so about 50 + 450 = 500 hit, inside the band 450-560.
    struct roll_case {
        int ac, power, level, low, high;
        const char* why;
    } cases[] = {
        {-5, 0, 1, 930, 970, "negative armour: all but the certain misses"},
        {60, 30, 15, 30, 70, "armour at the chance: only the certain hits"},
        {30, 30, 15, 450, 560, "armour 30 against 60: about half of the rest"},
    };
    for (const auto& c : cases) {
        player.ac = static_cast<std::int16_t>(c.ac);
        int r = rate(4000, [&] { return blow_hits_player(c.power, c.level); });
        EXPECT_GE(r, c.low) << c.why;
        EXPECT_LE(r, c.high) << c.why;
    }
}

TEST_F(BlowsTest, CriticalGradesFollowTheRoll)
{
    for (int i = 0; i < 200; i++) {
        // Arguments are dice, sides and damage. 19/20 of 10 is 9.5, so damage 9 is no critical;
        // for 3d10 the bar is 28.5, so 29 passes it without being the top roll.
        EXPECT_EQ(blow_critical(1, 10, 9), 0) << "below 19/20 of the most";
        int small = blow_critical(1, 12, 12);
        EXPECT_TRUE(small == 0 || small == 3) << small; // a top roll below 20: k 1, grade +2
        int big = blow_critical(5, 10, 50);
        EXPECT_GE(big, 7) << "the top roll over 45";
        int mid = blow_critical(3, 10, 29);
        EXPECT_GE(mid, 4) << "no bonus for a roll short of the top";
    }
}

TEST_F(BlowsTest, PartialResistanceRoll)
{
    struct resist_case {
        int element, value, low, high;
    } cases[] = {
        {RES_FIRE, 55, 1000, 1000}, {RES_FIRE, 0, 0, 0},     {RES_CHAOS, 40, 1000, 1000},
        {RES_FIRE, 11, 0, 5},       {RES_CHAOS, 30, 320, 380}, // 10*30/40 = 7.5: halfway from 300 to 400
    };
    for (const auto& c : cases) {
        player.resist[c.element] = static_cast<std::uint8_t>(c.value);
        int r = rate(4000, [&] { return partial_resist_roll(c.element); });
        EXPECT_GE(r, c.low) << c.element << " " << c.value;
        EXPECT_LE(r, c.high) << c.element << " " << c.value;
        // Back to 0 so that one case's resistance cannot reach the next.
        player.resist[c.element] = 0;
    }
}

TEST_F(BlowsTest, EmptySlotsAndNeverBlowAttackNothing)
{
    // The second blow would hurt if it were tried, so unchanged hit points and message count show
    // that the empty first slot ends the turn.
    int m = goblin_with({{0, 0, 0, 0}, {BLOW_HIT, BLOW_EFFECT_HURT, 5, 5}});
    ASSERT_NE(m, 0);
    const int before = message_count();
    EXPECT_FALSE(monster_melee_turn(m)) << "blows after an empty slot are ignored";
    EXPECT_EQ(player.hp, 30000);
    EXPECT_EQ(message_count(), before);

    // Frees the grid at 5, 12, where goblin_with places the next goblin.
    remove_monster(m);
    m = goblin_with({{BLOW_HIT, BLOW_EFFECT_HURT, 5, 5}});
    // Set after goblin_with, which leaves the flags alone. The blow itself is a real one, so only
    // the flag can stop it.
    monster_info[3].flags[1] |= MON2_NEVER_BLOW;
    EXPECT_FALSE(monster_melee_turn(m));
    EXPECT_EQ(player.hp, 30000);
}

TEST_F(BlowsTest, BlowsWithoutEffectAlwaysHitAndAreRemembered)
{
    // Armour this heavy would turn aside nearly every ordinary blow, so 20 out of 20 shows that
    // these skip the hit roll.
    player.ac = 1000;
    int m = goblin_with({{BLOW_TOUCH, BLOW_EFFECT_NONE, 0, 0}, {BLOW_BEG, BLOW_EFFECT_NONE, 0, 0}});
    ASSERT_NE(m, 0);
    for (int i = 0; i < 20; i++) monster_attack_player(m);
    EXPECT_EQ(race_memory[3].blow_seen[0], 20);
    EXPECT_EQ(race_memory[3].blow_seen[1], 20);
    EXPECT_TRUE(said("小鬼に触られた。"));
    EXPECT_EQ(last_message(), "小鬼に金をせがまれた。");
}

TEST_F(BlowsTest, HurtingBlowsAndMissesAgainstHeavyArmour)
{
    int m = goblin_with({{BLOW_BITE, BLOW_EFFECT_HURT, 2, 4}});
    ASSERT_NE(m, 0);
    player.ac = -1; // every roll but the certain misses hits
    int hits = 0;
    for (int i = 0; i < 100; i++) {
        // Read anew each turn: with a single 2d4 blow the difference is that blow's damage, 2 to
        // 8.
        const int hp = player.hp;
        monster_melee_turn(m);
        if (player.hp < hp) {
            hits++;
            EXPECT_GE(hp - player.hp, 2);
            EXPECT_LE(hp - player.hp, 8);
        }
    }
    // About 95 of 100 are expected, so 85 leaves room for chance.
    EXPECT_GE(hits, 85);
    EXPECT_TRUE(said("小鬼に噛まれた。", 20));
    EXPECT_TRUE(said("小鬼の攻撃をかわした。", 200)) << "a seen biter's miss is reported";
}

TEST_F(BlowsTest, ProtectionFromEvilRepelsBlowByBlow)
{
    int m = goblin_with({{BLOW_HIT, BLOW_EFFECT_NONE, 3, 3}, {BLOW_HIT, BLOW_EFFECT_NONE, 3, 3}});
    ASSERT_NE(m, 0);
    player.protevil = 100;
    player.lev = 50; // a draw below 100 plus 50 beats 50 unless it is 0
    // Ten turns of two blows make 20 tries, and each gets through only on a draw of 0, one in 100.
    // Two are allowed for, at 9 points each from 3d3.
    for (int i = 0; i < 10; i++) monster_melee_turn(m);
    EXPECT_EQ(last_message(), "小鬼は撃退された。");
    EXPECT_LE(race_memory[3].blow_seen[0] + race_memory[3].blow_seen[1], 2) << "a repelled blow is not counted";
    EXPECT_GE(player.hp, 30000 - 2 * 9);
    player.lev = 10;
}

TEST_F(BlowsTest, ExperienceDrainAndHoldLife)
{
    int m = goblin_with({{BLOW_TOUCH, BLOW_EFFECT_EXP_4, 0, 0}});
    ASSERT_NE(m, 0);
    player.ac = -1;
    player.lev = player.level_max = 23; // 8400 points make level 23, 10200 level 24
    player.exp = player.exp_max = 10000;
    player.life_hold = 0;
    // Stops at the first drain, so the loss checked next is that of one blow: 10000 / 25 = 400.
    // The 9600 left still lie above the 8400 of level 23.
    for (int i = 0; i < 30 && player.exp == 10000; i++) monster_melee_turn(m);
    EXPECT_EQ(player.exp, 10000 - 10000 / 25);
    EXPECT_EQ(player.exp_max, 10000) << "a drain can be restored";
    EXPECT_EQ(last_message(), "生命力が体から吸い取られた気がする！");
    EXPECT_EQ(player.lev, 23);

    player.life_hold = 1; // held: 60 in 100 keep it all, the rest lose a tenth
    const std::int32_t held = player.exp;
    for (int i = 0; i < 40 && player.exp == held; i++) monster_melee_turn(m);
    // A tenth of the normal loss, with each division rounded down: 9600 / 25 = 384, then 384 / 10
    // = 38, leaving 9562.
    EXPECT_EQ(player.exp, held - held / 25 / 10);
    EXPECT_EQ(last_message(), "生命力を少し吸い取られた気がする！");
    player.life_hold = 0;
}

TEST_F(BlowsTest, AGoldThiefStealsAndVanishes)
{
    int m = goblin_with({{BLOW_TOUCH, BLOW_EFFECT_EAT_GOLD, 0, 0}});
    ASSERT_NE(m, 0);
    player.ac = -1;
    player.paralyzed = 1; // a paralysed character cannot guard the purse
    player.gold = 1000;
    for (int i = 0; i < 30 && player.gold == 1000; i++) monster_melee_turn(m); // until a blow lands
    ASSERT_LT(player.gold, 1000);
    // A tenth of 1000 is 100, and the band leaves 1 to 25 on top of it.
    EXPECT_GE(1000 - player.gold, 101) << "at least a tenth of the purse";
    EXPECT_LE(1000 - player.gold, 125);
    EXPECT_TRUE(said("財布が軽くなった気がする。", 4));
    EXPECT_EQ(last_message(), "突如、煙が立ち昇った！");
    // The goblin began at distance 1, so 2 or more means that it has moved.
    EXPECT_GE(grid_distance(5, 11, monster_list[m].pos_y, monster_list[m].pos_x), 2) << "it vanished";
    player.paralyzed = 0;
}

TEST_F(BlowsTest, DrainingChargesAndDimmingTheLight)
{
    int m = goblin_with({{BLOW_TOUCH, BLOW_EFFECT_UN_POWER, 0, 0}, {BLOW_TOUCH, BLOW_EFFECT_EAT_LITE, 0, 0}});
    ASSERT_NE(m, 0);
    player.ac = -1;
    player.blind = 0;
    // Leaves room for the healing: 10 + 15 = 25 is far below 200, so no cap can hide the amount.
    monster_list[m].max_hp = 200;
    monster_list[m].hp = 10;
    object_record staff{};
    staff.kind = 1;
    staff.tval = TV_STAFF;
    staff.pval = 5;
    staff.number = 1;
    for (int slot = 0; slot < INVEN_PACK; slot++) inventory[slot] = staff; // whichever slot is picked
    object_record torch{};
    torch.kind = 2;
    torch.tval = TV_LIGHT;
    torch.number = 1;
    torch.timeout = 1000;
    inventory[INVEN_LIGHT] = torch;

    int drained = 0;
    for (int i = 0; i < 40 && !drained; i++) {
        monster_melee_turn(m);
        // The scan stops before the light's slot, because the torch has a pval of 0 and would
        // count as a drained staff.
        for (int slot = 0; slot < INVEN_PACK; slot++) drained += inventory[slot].pval == 0;
    }
    EXPECT_EQ(drained, 1) << "one staff loses its charges";
    EXPECT_EQ(monster_list[m].hp, 10 + 5 * 3) << "healed by charges times level";
    EXPECT_TRUE(said("ザックからエネルギーが吸い取られた！", 4));

    for (int i = 0; i < 40 && inventory[INVEN_LIGHT].timeout == 1000; i++) monster_melee_turn(m);
    // The band stands for a loss of 251 to 500 turns of fuel.
    EXPECT_GE(inventory[INVEN_LIGHT].timeout, 1000 - 500);
    EXPECT_LE(inventory[INVEN_LIGHT].timeout, 1000 - 251);
    EXPECT_TRUE(said("明かりが暗くなってしまった。", 4));

    // A nonzero a_idx makes the same torch an artifact, so nothing else differs from the light
    // that was just dimmed.
    inventory[INVEN_LIGHT].a_idx = 1;
    const int fuel = inventory[INVEN_LIGHT].timeout;
    for (int i = 0; i < 10; i++) monster_melee_turn(m);
    EXPECT_EQ(inventory[INVEN_LIGHT].timeout, fuel) << "an artifact light keeps its fuel";
    // Empties the light's slot along with the pack, so no test item is left behind.
    for (auto& o : inventory) o = object_record{};
}

} // namespace

// At level 10 the draw is below 5, so 0 to 4 is added to 4 and the range is 4 to 8. Halving rounds
// down: levels 1 and 3 give 0 and 1, which leave only a draw of 0 and so exactly 4.
TEST_F(BlowsTest, HallucinationGrowsByFourAndADrawBelowHalfTheLevel)
{
    int m = goblin_with({{BLOW_TOUCH, BLOW_EFFECT_HALLU, 0, 0}});
    ASSERT_NE(m, 0);
    player.ac = -1; // every blow lands
    const struct {
        int level, least, most;
    } cases[] = {{10, 4, 8}, {1, 4, 4}, {3, 4, 4}};
    for (const auto& c : cases) {
        monster_info[3].level = static_cast<std::uint8_t>(c.level);
        // Starting values outside the possible range make the checks fail if no blow takes effect.
        int low = 1000, high = 0;
        for (int i = 0; i < 300; i++) {
            // Cleared before each turn, as the effect adds to what is there and the sum of several
            // blows would spoil the maximum.
            player.image = 0;
            monster_melee_turn(m);
            if (!player.image) continue; // resisted
            low = std::min<int>(low, player.image);
            high = std::max<int>(high, player.image);
        }
        EXPECT_EQ(low, c.least) << "level " << c.level;
        EXPECT_EQ(high, c.most) << "level " << c.level;
    }
}
