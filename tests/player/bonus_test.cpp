// The bonus calculation: skills, to-hit and armour by statistics and level,
// resistances and their caps, timed effects, heavy weapons, blows, light
// radius, speed, level forms and abilities that come and go with equipment.
#include "tests/player/player_fixture.h"

#include "player/bonus.h"
#include "player/tables.h"

using namespace player_test;

namespace {

// Every test here changes the player, race 0, class 0 or a worn slot and then calls
// compute_bonuses, which works the derived fields out again. A check made without that call would
// still see the previous result, save where a function is tested directly.
struct BonusTest : PlayerFixture {
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // A nimble race and a fighting class, with skills and gains.
        set_values(races[0].skills, {5, 5, 6, 6, 2, 14, -5, 15, 5, 0, 5});
        // Race and class values add up by position, and skill_gain counts tenths of a point per
        // level, rounded down. Melee is the seventh entry: -5 + 70 = 65, plus 45 x 1 / 10 = 4 at
        // level 1, which gives the 69 expected below. Changing a number here shifts the expected
        // columns of the skill test.
        set_values(classes[0].skills, {25, 18, 18, 18, 1, 10, 70, 55, 55, 0, 0});
        set_values(classes[0].skill_gain, {10, 7, 10, 10, 0, 0, 45, 45, 45, 0, 0});
    }
};

} // namespace

TEST_F(BonusTest, SkillsHitAndArmourByStatisticsAndLevel)
{
    // The rows pair low and high levels so that a mistake in the level gain shows apart from one
    // in the statistics. Disarming with statistics of 10 is 5 + 25 from race and class and 2 from
    // the tables, plus 10 x 30 / 10 = 30 at level 30, so 62. Stealth has a gain of 0 and stays at
    // 4.
    struct row {
        int stat, lev;
        int disarm, avoid, stealth, melee, dig, blows, to_hit, to_ac;
    } cases[] = {
        // Statistics of 10 add nothing through the tables but their fixed entries.
        {10, 1, 33, 24, 4, 69, 6, 2, 0, 0},
        {10, 30, 62, 45, 4, 200, 6, 2, 0, 0},
        // 18 everywhere: better disarming, digging, blows, to-hit and armour.
        {18, 1, 42, 28, 4, 69, 30, 3, 4, 3},
        {18, 50, 91, 63, 4, 290, 30, 3, 4, 3},
    };
    for (const row& c : cases) {
        set_stats(c.stat);
        // Both levels are set because they drive different things: skills grow with lev, while
        // level forms go by level_max.
        player.lev = player.level_max = static_cast<std::int16_t>(c.lev);
        compute_bonuses();
        SCOPED_TRACE(testing::Message() << "stat " << c.stat << " level " << c.lev);
        EXPECT_EQ(player.skill_disarm, c.disarm);
        EXPECT_EQ(player.skill_avoid_traps, c.avoid);
        EXPECT_EQ(player.skill_stealth, c.stealth);
        EXPECT_EQ(player.skill_melee, c.melee);
        EXPECT_EQ(player.skill_dig, c.dig);
        EXPECT_EQ(player.blows, c.blows);
        EXPECT_EQ(player.to_hit, c.to_hit);
        EXPECT_EQ(player.shown_to_hit, c.to_hit);
        EXPECT_EQ(player.to_ac, c.to_ac);
        EXPECT_EQ(player.speed, 110);
        // Noise is a power of two that halves with each point of stealth: stealth 4 gives 1
        // shifted left by 26.
        EXPECT_EQ(player.noise, 1u << (30 - c.stealth));
    }
}

TEST_F(BonusTest, RaceAdjustmentsAndLevelForms)
{
    // The adjustments are applied to statistics of 10: 10 + 2 = 12, 10 - 1 = 9 and 10 - 3 = 7.
    // Charisma is read from stat_peak, so that field has to include the race's adjustment too.
    set_values(races[0].stat_adj, {2, -1, 0, 0, 0, -3});
    compute_bonuses();
    EXPECT_EQ(player.stat_effective[A_STR], 12);
    EXPECT_EQ(player.stat_effective[A_INT], 9);
    EXPECT_EQ(player.stat_peak[A_CHR], 7);

    // The winged race at level 10 is in its third band: +2 strength, devices
    // and saving throw +3, and the band's abilities.
    player.race = 1;
    player.lev = player.level_max = 10;
    compute_bonuses();
    ASSERT_NE(current_form(), nullptr);
    EXPECT_STREQ(current_form()->name, "Brightwing");
    EXPECT_EQ(player.stat_effective[A_STR], 12);
    EXPECT_EQ(player.stat_effective[A_CON], 12);
    EXPECT_EQ(player.skill_device, 18 + 3 + 1 + 10); // class, form, intelligence, level
    EXPECT_TRUE(player.feather && player.glow && player.bravery && player.sustain[A_WIS]);
    EXPECT_FALSE(player.free_action);

    // The form follows the highest level reached, not the current one.
    player.lev = 3;
    compute_bonuses();
    EXPECT_STREQ(current_form()->name, "Brightwing");

    // Every fiend-blooded band carries the taint; the last one sees through
    // confusion and heals fast.
    player.race = 2;
    // Level 1 and level 50 are both tried, so the taint is seen in the first band and the last,
    // while regeneration must be missing from the first. Against the starting 10, the last band
    // comes to +6 strength and -4 charisma.
    player.lev = player.level_max = 1;
    compute_bonuses();
    EXPECT_TRUE(player.perma_taint);
    EXPECT_FALSE(player.regen);
    player.lev = player.level_max = 50;
    compute_bonuses();
    EXPECT_TRUE(player.perma_taint && player.regen && player.no_conf && player.no_blind);
    EXPECT_EQ(player.stat_effective[A_STR], 16);
    EXPECT_EQ(player.stat_effective[A_CHR], 6);

    // A race without a form group has none.
    player.race = 0;
    // No compute_bonuses comes before this check. The player had a form a moment ago, so
    // current_form must look at the race at the time of the call and not at a stored result.
    EXPECT_EQ(current_form(), nullptr);
}

TEST_F(BonusTest, BraveryComesToItsClassAtLevelThirty)
{
    classes[0].flags = CLASSFLAG_BRAVERY_30;
    // Only lev moves between the two checks, from 29 to 30, and level_max is left alone. This
    // ability therefore follows the current level, unlike the level forms.
    player.lev = 29;
    compute_bonuses();
    EXPECT_FALSE(player.bravery);
    player.lev = 30;
    compute_bonuses();
    EXPECT_TRUE(player.bravery);
}

TEST_F(BonusTest, ResistancesGrowWithLevelAndStopAtTheirCaps)
{
    // Race and class values are added, scaled by level / 50 and then cut at the cap, which is
    // normally 55. Class 30 at level 25 gives 30 x 25 / 50 = 15, and 40 + 40 at level 50 makes 80,
    // cut to 55.
    struct row {
        int race_fire, class_fire, lev;
        int expected;
    } cases[] = {
        {50, 0, 1, 1},    // 50 x 1 / 50
        {50, 0, 50, 50},
        {70, 0, 50, 70},  // the race's own value raises its cap
        {40, 40, 50, 55}, // a sum beyond the normal cap is cut
        {0, 30, 25, 15},
    };
    for (const row& c : cases) {
        races[0].resists[RES_FIRE] = static_cast<std::uint8_t>(c.race_fire);
        classes[0].resists[RES_FIRE] = static_cast<std::uint8_t>(c.class_fire);
        player.lev = static_cast<std::int16_t>(c.lev);
        compute_bonuses();
        EXPECT_EQ(player.resist[RES_FIRE], c.expected) << c.race_fire << "+" << c.class_fire << " at " << c.lev;
        // What race and class give needs no identifying, so the known value must equal the real
        // one.
        EXPECT_EQ(player.resist_known[RES_FIRE], c.expected);
    }
}

TEST_F(BonusTest, EquipmentResistancesOnlyPassTheCapFromOneSource)
{
    // The real total is 30 + 30 = 60, cut to 55. The second ring still protects the player, but
    // its share is left out of resist_known, which stays at 30 so that the display does not give
    // the ring away.
    worn_item a = item(45, 1), b = item(45, 1);
    a.resist[RES_FIRE] = a.resist_known[RES_FIRE] = 30;
    b.resist[RES_FIRE] = 30;
    b.known = false; // not yet known to the player
    wear(INVEN_LEFT, a);
    wear(INVEN_RIGHT, b);
    compute_bonuses();
    EXPECT_EQ(player.resist[RES_FIRE], 55);
    EXPECT_EQ(player.resist_known[RES_FIRE], 30);

    take_off(INVEN_RIGHT);
    worn_item strong = item(45, 1);
    strong.resist[RES_FIRE] = strong.resist_known[RES_FIRE] = 70;
    wear(INVEN_RIGHT, strong);
    take_off(INVEN_LEFT);
    // One ring of 70 keeps its full value although two rings of 30 were cut to 55: a single strong
    // source lifts the cap to its own value, while a sum does not.
    compute_bonuses();
    EXPECT_EQ(player.resist[RES_FIRE], 70);
}

TEST_F(BonusTest, TimedResistanceRisesByAThirdUpToItsOwnCap)
{
    // The third is a third of full resistance, a flat 33 points, and not a third of the base: 20
    // becomes 53, not 26.
    struct row {
        int base, expected;
    } cases[] = {{55, 88}, {20, 53}, {0, 33}};
    for (const row& c : cases) {
        worn_item o = item(45, 1);
        o.resist[RES_FIRE] = o.resist_known[RES_FIRE] = static_cast<std::uint8_t>(c.base);
        wear(INVEN_LEFT, o);
        player.temp_resist[RES_FIRE] = 10;
        compute_bonuses();
        EXPECT_EQ(player.resist[RES_FIRE], c.expected) << c.base;
    }
    // Sound's timed cap is 50.
    player.temp_resist[RES_SOUND] = 5;
    // The counter is 5 here and was 10 for fire, yet both give 33: it tells how long the effect
    // lasts, not how strong it is. With the ring the sum would be 40 + 33 = 73, which the cap cuts
    // to 50.
    compute_bonuses();
    EXPECT_EQ(player.resist[RES_SOUND], 33);
    worn_item o = item(45, 1);
    o.resist[RES_SOUND] = 40;
    wear(INVEN_RIGHT, o);
    compute_bonuses();
    EXPECT_EQ(player.resist[RES_SOUND], 50);
}

TEST_F(BonusTest, TimedEffectsOnToHitArmourAndSpeed)
{
    // The timer is worth more on a weak shield: a +3 shield ends at 25, a gain of 22, and a +12
    // shield at 27, a gain of 15. Both results fit a shield bonus first raised to at least 10 and
    // then increased by 15.
    worn_item shield_item = item(32, 50);
    shield_item.to_ac = 3;
    wear(INVEN_ARM, shield_item);
    player.shield = 10;
    compute_bonuses();
    EXPECT_EQ(player.to_ac, 25);
    EXPECT_EQ(player.shown_to_ac, 25);
    shield_item.to_ac = 12;
    wear(INVEN_ARM, shield_item);
    compute_bonuses();
    EXPECT_EQ(player.to_ac, 27);
    player.shield = 0;

    // The +12 shield stays on, so each row is read against to-hit 0, armour 12 and speed 110.
    // Berserk, for example, gives +8 to hit and takes 20 armour, 12 - 20 = -8. The member pointer
    // lets one loop drive a different timer in each row.
    struct row {
        std::int16_t player_record::*counter;
        int to_hit, to_ac, speed;
    } cases[] = {
        {&player_record::stun, -5, 12, 110},   {&player_record::blessed, 4, 17, 110},
        {&player_record::hero, 8, 12, 110},    {&player_record::berserk, 8, -8, 110},
        {&player_record::afraid, -5, 17, 110}, {&player_record::resilient, 0, 62, 110},
        {&player_record::fast, 0, 12, 120},    {&player_record::slow, 0, 12, 100},
    };
    for (const row& c : cases) {
        player.*c.counter = 5;
        compute_bonuses();
        EXPECT_EQ(player.to_hit, c.to_hit);
        EXPECT_EQ(player.to_ac, c.to_ac);
        EXPECT_EQ(player.speed, c.speed);
        // The timer is cleared before the next row, or the effects would pile up and the expected
        // values would no longer be those of one effect.
        player.*c.counter = 0;
    }
    // Stun has degrees: a counter of 5 cost 5 to hit above, and 61 costs 15.
    player.stun = 61;
    compute_bonuses();
    EXPECT_EQ(player.to_hit, -15);
}

TEST_F(BonusTest, AHeavyWeaponLosesDiceBlowsAndToHit)
{
    // Strength 10 handles 10 pounds; this 2d5 sword weighs 13.
    worn_item sword = item(23, 130);
    sword.dice = 2;
    sword.sides = 5;
    // Weights are in tenths of a pound, so 130 is 3 pounds over the limit of 10 and costs 3 to
    // hit.
    wear(INVEN_WIELD, sword);
    compute_bonuses();
    EXPECT_EQ(player.melee_dice, 1);
    EXPECT_EQ(player.melee_sides, 2);
    EXPECT_EQ(player.blows, 1);
    EXPECT_EQ(player.to_hit, -3);
    EXPECT_TRUE(player.heavy_wield);
    EXPECT_STREQ(message_text(0), "こんな重い武器を装備しているのは大変だ。");

    sword.weight = 50;
    wear(INVEN_WIELD, sword);
    compute_bonuses();
    EXPECT_EQ(player.melee_dice, 2);
    EXPECT_EQ(player.melee_sides, 5);
    EXPECT_EQ(player.blows, 2);
    EXPECT_EQ(player.skill_dig, 6 + 5); // strength's digging plus the weapon's pounds
    EXPECT_FALSE(player.heavy_wield);
    // message_text(0) is the newest message. Going from too heavy to manageable has to be reported
    // just as the opposite change was.
    EXPECT_STREQ(message_text(0), "この武器なら装備していても辛くない。");

    // Bare hands: the strength table's dice of two sides.
    take_off(INVEN_WIELD);
    compute_bonuses();
    EXPECT_EQ(player.melee_dice, 2) << "strength 10 gives two dice";
    EXPECT_EQ(player.melee_sides, 2);
}

TEST_F(BonusTest, BlessedClassesDislikeEdges)
{
    classes[0].flags = CLASSFLAG_BLESS_WEAPON;
    worn_item blade = item(23, 50);
    wear(INVEN_WIELD, blade);
    compute_bonuses();
    EXPECT_TRUE(player.icky_wield);
    EXPECT_EQ(player.to_hit, -2);
    worn_item club = item(21, 50);
    wear(INVEN_WIELD, club);
    compute_bonuses();
    EXPECT_FALSE(player.icky_wield);
    // Setting flags without known_flags is enough: the penalty goes by what the weapon really is,
    // not by what the player has learnt about it.
    blade.flags[1] = OBJ2_BLESSED;
    wear(INVEN_WIELD, blade);
    compute_bonuses();
    EXPECT_FALSE(player.icky_wield);
}

TEST_F(BonusTest, BlowsByDexterityWeightAndClass)
{
    // The first row is the base of 3 blows with 8 pounds and dexterity 30. Better blows or berserk
    // make it 4, and the ring 3 + 2 = 5. In the last row the ring adds nothing, as a 60 pound
    // weapon is held to one blow.
    struct row {
        std::uint32_t class_flags;
        int weight, dex, berserk, ring_blows;
        int blows;
    } cases[] = {
        {0, 80, 30, 0, 0, 3},
        {CLASSFLAG_BETTER_BLOWS, 80, 30, 0, 0, 4},
        {CLASSFLAG_WORSE_BLOWS, 100, 30, 0, 0, 2},
        {0, 80, 10, 0, 0, 2},  // dexterity 10 allows two
        {0, 80, 30, 1, 0, 4},  // berserk adds one
        {0, 80, 30, 0, 2, 5},  // a ring of blows adds its pval
        {0, 600, 30, 0, 2, 1}, // too heavy to swing more than once
    };
    for (const row& c : cases) {
        classes[0].flags = c.class_flags;
        set_stats(30);
        player.stat_current[A_DEX] = player.stat_maximum[A_DEX] = static_cast<std::uint8_t>(c.dex);
        player.berserk = static_cast<std::int16_t>(c.berserk);
        // A ring left from an earlier row would add its blows to this one.
        take_off(INVEN_LEFT);
        if (c.ring_blows) {
            worn_item ring = item(45, 1);
            ring.pval = static_cast<std::int16_t>(c.ring_blows);
            ring.flags[0] = ring.known_flags[0] = OBJ1_BLOWS;
            wear(INVEN_LEFT, ring);
        }
        // This has to run before compute_blows, which is handed only the weapon: the statistics
        // and the ring's blows reach it through the player record. The weapon itself is never
        // worn.
        compute_bonuses();
        worn_item weapon = item(21, c.weight);
        EXPECT_EQ(compute_blows(&weapon, true), c.blows) << c.weight << " dex " << c.dex;
    }
}

TEST_F(BonusTest, LightRadiusFromTheLightAndItsFuel)
{
    // A lit source gives its full radius at 150 fuel, one grid less at 100 and none at 0. Glowing
    // is a minimum of 2 and not an addition: with a radius 4 light the result stays 4.
    struct row {
        int fuel;
        std::uint32_t lite;
        bool glow;
        int radius;
    } cases[] = {
        {1000, OBJ3_LITE2, false, 2}, {150, OBJ3_LITE2, false, 2}, {100, OBJ3_LITE2, false, 1},
        {0, OBJ3_LITE2, false, 0},    {1000, OBJ3_LITE4, true, 4}, {1000, 0, true, 2},
    };
    for (const row& c : cases) {
        worn_item light = item(39, 30);
        light.fuel = c.fuel;
        light.flags[2] = c.lite;
        wear(INVEN_LIGHT, light);
        player.glow = c.glow;
        // The radius function is called alone because player.glow is set by hand, and
        // compute_bonuses works that field out itself.
        compute_light_radius();
        EXPECT_EQ(player.light_radius, c.radius) << c.fuel;
    }
    // Running with the reduced light option keeps one grid of light.
    set_option(opt::view_reduce_lite, true);
    worn_item lantern = item(39, 30);
    lantern.fuel = 1000;
    lantern.flags[2] = OBJ3_LITE3;
    wear(INVEN_LIGHT, lantern);
    // The last row of the table left glow on, which would give light of its own and blur what the
    // option does.
    player.glow = false;
    player.running = true;
    compute_light_radius();
    EXPECT_EQ(player.light_radius, 1);
}

TEST_F(BonusTest, AbilitiesLeaveWithTheirItems)
{
    worn_item amulet = item(41, 3);
    amulet.flags[1] = amulet.known_flags[1] = OBJ2_NO_CONF;
    wear(INVEN_NECK, amulet);
    compute_bonuses();
    EXPECT_TRUE(player.no_conf);
    take_off(INVEN_NECK);
    compute_bonuses();
    EXPECT_FALSE(player.no_conf);

    // A worn ring of invisibility, cancelled by a negative timer.
    worn_item ring = item(45, 1);
    ring.flags[2] = OBJ3_INVIS;
    wear(INVEN_LEFT, ring);
    compute_bonuses();
    EXPECT_TRUE(player.invisible);
    EXPECT_STREQ(message_text(0), "姿が消えてゆく...");
    player.invis_timer = -3;
    compute_bonuses();
    EXPECT_FALSE(player.invisible);
    EXPECT_STREQ(message_text(0), "また姿が見えるようになった。");

    // A light without fuel gives nothing at all.
    worn_item dark = item(39, 30);
    dark.flags[0] = OBJ1_STR;
    dark.pval = 3;
    wear(INVEN_LIGHT, dark);
    compute_bonuses();
    EXPECT_EQ(player.stat_add[A_STR], 0);
    // Any difference from the check before comes from the fuel alone. Even 10 is enough for the
    // whole pval: strength 10 + 3 = 13.
    dark.fuel = 10;
    wear(INVEN_LIGHT, dark);
    compute_bonuses();
    EXPECT_EQ(player.stat_add[A_STR], 3);
    EXPECT_EQ(player.stat_effective[A_STR], 13);
}

TEST_F(BonusTest, SpeedFromBurdenGorgingSearchingAndItems)
{
    // Weight is in tenths of a pound: 1050 is 300 over the free 750 and costs 2 points of speed.
    // Gorging and searching cost 10 each. The last two rows test the limits: 110 - 150 would be
    // -40 and stops at 0, and 110 + 120 = 230 stops at 199.
    struct row {
        int weight, food, searching, item_speed;
        int speed;
    } cases[] = {
        {0, 5000, 0, 0, 110},    {750, 5000, 0, 0, 110},  {1050, 5000, 0, 0, 108}, // strength 10 carries 750 freely
        {0, 15000, 0, 0, 100},   {0, 5000, 1, 0, 100},    {0, 5000, 0, 5, 115},
        {0, 5000, 0, -150, 0},   {0, 5000, 0, 120, 199},
    };
    for (const row& c : cases) {
        player.total_weight = c.weight;
        player.food = static_cast<std::int16_t>(c.food);
        player.searching = static_cast<std::uint8_t>(c.searching);
        // Boots from an earlier row must come off, since rows with an item speed of 0 put nothing
        // in their place.
        take_off(INVEN_FEET);
        if (c.item_speed) {
            worn_item boots = item(30, 20);
            boots.pval = static_cast<std::int16_t>(c.item_speed);
            boots.flags[0] = OBJ1_SPEED;
            wear(INVEN_FEET, boots);
        }
        compute_bonuses();
        EXPECT_EQ(player.speed, c.speed) << c.weight << " " << c.food << " " << c.item_speed;
    }
}

TEST_F(BonusTest, HeavyBodyArmourAndClassArmourLimits)
{
    classes[0].armour_limit = 300;
    worn_item mail = item(37, 280); // 28 pounds; strength 10 wears 16 freely
    wear(INVEN_BODY, mail);
    compute_bonuses();
    EXPECT_TRUE(player.heavy_armour);
    EXPECT_EQ(player.to_hit, -4) << "12 pounds too many: 12 / 4 + 1";
    EXPECT_EQ(player.armour_cumber, 0);
    // Every armour slot after the body counts toward the class's limit.
    for (int slot : {INVEN_OUTER, INVEN_ARM, INVEN_HEAD, INVEN_HANDS, INVEN_FEET}) {
        // The mail's 280 plus 50 makes 330, which is 30 over the class's 300. The same kind of
        // item goes into each slot, so the slot and the weight decide, not the type of armour.
        wear(slot, item(32, 50));
        compute_bonuses();
        EXPECT_EQ(player.armour_cumber, 30) << slot;
        EXPECT_STREQ(message_text(0), "防具の重さで動きが鈍くなってしまっている。") << slot;
        take_off(slot);
        compute_bonuses();
        EXPECT_EQ(player.armour_cumber, 0) << slot;
        EXPECT_STREQ(message_text(0), "完全に楽に体を動かせるようになった。") << slot;
    }
    // Growing and shrinking without reaching 0 have their own words.
    wear(INVEN_HEAD, item(32, 50));
    compute_bonuses();
    // Now 280 + 50 + 40 = 370 is 70 over the limit. Taking the 50 off again leaves 320, still 20
    // over, so neither step starts or ends the encumbrance and the messages for a change of degree
    // are due.
    wear(INVEN_FEET, item(30, 40));
    compute_bonuses();
    EXPECT_EQ(player.armour_cumber, 70);
    EXPECT_STREQ(message_text(0), "防具の重さでさらに動きが鈍くなってしまっている。");
    take_off(INVEN_HEAD);
    compute_bonuses();
    EXPECT_EQ(player.armour_cumber, 20);
    EXPECT_STREQ(message_text(0), "ぐっと楽に体を動かせるようになった。");
}

TEST(ShiftStat, AddsAndSubtractsWithItsLimits)
{
    // The two directions treat their limits differently. Adding wraps round as a byte does, 250 +
    // 10 = 260 and 260 - 256 = 4, while subtracting stops at 0, so 2 - 3 gives 0 and not 255.
    struct row {
        int value, amount, result;
    } cases[] = {{10, 3, 13}, {250, 10, 4}, {5, -3, 2}, {3, -3, 0}, {2, -3, 0}, {0, 0, 0}};
    for (const row& c : cases) EXPECT_EQ(shift_stat(c.value, c.amount), c.result) << c.value << " " << c.amount;
}
