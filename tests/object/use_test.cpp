// Using items: eating, quaffing, reading, staffs, wands, rods, talismans and
// activations, with their charges, recharge times, refusals and what the
// character learns by using an item.
#include "tests/object/object_fixture.h"

#include "data/effect_names.h"
#include "object/effect.h"
#include "object/use.h"
#include "player/points.h"

using object_test::ObjectFixture;

namespace {

struct UseTest : ObjectFixture {
    void SetUp() override
    {
        ObjectFixture::SetUp();
        player.hp_table.fill(100);
        recompute_hitpoints(); // the setters' updates recompute it from the table
        player.hp = player.max_hp;
        player.food = 3000;
        player.exp_factor = 100;
        player.skill_device = 200;
        for (int s = 0; s < PY_STAT_COUNT; s++) player.stat_maximum[s] = player.stat_current[s] = 15;
    }
    static int carry(object_record o) { return pack_add(o); }
};

TEST_F(UseTest, EatingARationFeedsAndUsesOneUp)
{
    carry(make(TV_FOOD, 32, 3));
    keys("a");
    eat_command();
    EXPECT_EQ(player.action_cost, 100);
    EXPECT_TRUE(saw_message("これはおいしい。"));
    EXPECT_EQ(player.food, 3000 + 5000) << "a ration's nourishment is its pval";
    EXPECT_EQ(inventory[0].number, 2);
}

TEST_F(UseTest, NothingToEatCostsNoTime)
{
    eat_command();
    EXPECT_EQ(last_message(), "食べ物がない。");
    EXPECT_EQ(player.action_cost, 0);
}

TEST_F(UseTest, QuaffingAHealingPotionHealsCuresAndTeachesTheKind)
{
    object_record potion = make(TV_POTION, 31); // cure light wounds: heal 15 % min 20, cut / 2 - 35, stun cured
    kind_info[potion.kind].aware = 0;
    kind_info[potion.kind].level = 1;
    carry(potion);
    player.hp = static_cast<std::int16_t>(player.max_hp - 60);
    player.cut = 100;
    player.stun = 5;
    keys("a");
    quaff_command();
    EXPECT_EQ(player.hp, player.max_hp - 40) << "15 % of 60 missing is 9, below the minimum of 20";
    EXPECT_EQ(player.cut, 15);
    EXPECT_EQ(player.stun, 0);
    EXPECT_EQ(player.food, 3075);
    EXPECT_TRUE(kind_info[potion.kind].aware);
    EXPECT_TRUE(kind_info[potion.kind].tried);
    EXPECT_EQ(player.exp, 1) << "(kind level 1 + lev 1 / 2) / lev 1";
    EXPECT_EQ(inventory[0].kind, 0) << "the only potion was drunk";
}

} // namespace
