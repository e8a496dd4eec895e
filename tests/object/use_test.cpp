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

// Fixture for the tests of item use. SetUp builds a healthy, fed, level-one character with known
// kinds and a seen grid, so that a command succeeds unless the test spoils one condition. A test
// puts items in the pack, queues the keys the prompts will read, runs the command, then checks
// messages, time spent, charges and the character's state. Keys must be queued before the command,
// since the prompts read them while it runs.
struct UseTest : ObjectFixture {
    void SetUp() override
    {
        ObjectFixture::SetUp();
        player.hp_table.fill(100);
        recompute_hitpoints(); // the setters' updates recompute it from the table
        // Hit points are filled only after the recompute, because max_hp comes from the table
        // filled above.
        player.hp = player.max_hp;
        player.food = 3000;
        player.exp_factor = 100;
        // A high skill lets devices work in the ordinary tests. Tests of failure lower it
        // themselves, to 0, 60 or -100.
        player.skill_device = 200;
        // Maximum and current are both 15, so a test can lower the current value and expect a
        // restore to bring back exactly 15.
        for (int s = 0; s < PY_STAT_COUNT; s++) player.stat_maximum[s] = player.stat_current[s] = 15;
        // Kinds are known unless a test says otherwise, so learning gives no experience.
        for (int k = 1; k < kind_head.record_count; k++) kind_info[k].aware = 1;
        // Scrolls can't be read on a grid that is not seen, so the character's own grid is marked
        // here.
        grid_flags[player.pos_y][player.pos_x] |= grid_seen;
    }
    // The record is taken by value, so a caller can carry the same template again in a loop after
    // the pack's copy has been used up.
    static int carry(object_record o) { return pack_add(o); }
};

TEST_F(UseTest, EatingARationFeedsAndUsesOneUp)
{
    carry(make(TV_FOOD, 32, 3));
    keys("a");
    eat_command();
    EXPECT_EQ(player.action_cost, 100);
    EXPECT_TRUE(said("これはおいしい。", 6));
    EXPECT_EQ(player.food, 3000 + 5000) << "a ration's nourishment is its pval";
    EXPECT_EQ(inventory[0].number, 2);
}

TEST_F(UseTest, NothingToEatCostsNoTime)
{
    // No keys are queued: the refusal has to come before any prompt.
    eat_command();
    EXPECT_EQ(last_message(), "食べ物がない。");
    EXPECT_EQ(player.action_cost, 0);
}

TEST_F(UseTest, QuaffingAHealingPotionHealsCuresAndTeachesTheKind)
{
    object_record potion = make(TV_POTION, 31); // cure light wounds: heal 15 % min 20, cut / 2 - 35, stun cured
    // The kind must be unknown for the drink to teach it, and its level of 1 is what makes the
    // lesson worth a point of experience.
    kind_info[potion.kind].aware = 0;
    kind_info[potion.kind].level = 1;
    carry(potion);
    player.hp = static_cast<std::int16_t>(player.max_hp - 60);
    player.cut = 100;
    player.stun = 5;
    keys("a");
    quaff_command();
    EXPECT_EQ(player.hp, player.max_hp - 40) << "15 % of 60 missing is 9, below the minimum of 20";
    // 100 / 2 - 35 = 15, so the wound shrinks but is not closed.
    EXPECT_EQ(player.cut, 15);
    EXPECT_EQ(player.stun, 0);
    EXPECT_EQ(player.food, 3075);
    EXPECT_TRUE(kind_info[potion.kind].aware);
    EXPECT_TRUE(kind_info[potion.kind].tried);
    EXPECT_EQ(player.exp, 1) << "(kind level 1 + lev 1 / 2) / lev 1";
    EXPECT_EQ(inventory[0].kind, 0) << "the only potion was drunk";
}

} // namespace

namespace {

// A potion of each role: what it changes, from the design's numbers.
struct potion_case {
    // setup and check are plain function pointers. The lambdas below capture nothing and reach the
    // character through the global player.
    int sval;
    const char* what;
    void (*setup)();
    bool (*check)();
};

TEST_F(UseTest, APotionOfEachRole)
{
    // A pair such as (20, 30) reads as a die and then a base. Protection (25, 30) gives 30 +
    // 1..25, so 31 to 55, and (13, 13) gives 14 to 26. random_below(n) starts at 0, so speed is
    // 0..19 + 15 + 1, or 16 to 35.
    const potion_case cases[] = {
        {24, "speed: + random_below(20) + P2 15 + 1", [] {},
         [] { return player.fast >= 16 && player.fast <= 35; }},
        {5, "poison: + 10 + random_below(15)", [] {},
         [] { return player.poisoned >= 10 && player.poisoned <= 24; }},
        {18, "resist heat: + (20, 20)", [] {},
         [] { return player.temp_resist[RES_FIRE] >= 21 && player.temp_resist[RES_FIRE] <= 40; }},
        {20, "heroism: heal 10, hero and bold + (10, 10) alike",
         [] { player.hp = static_cast<std::int16_t>(player.max_hp - 50); player.afraid = 5; },
         [] {
             // Comparing bold with hero shows that one draw sets both timers; two separate draws
             // would usually differ.
             return player.hp == player.max_hp - 40 && player.afraid == 0 && player.hero >= 11 && player.hero <= 20 &&
                    player.bold == player.hero;
         }},
        {3, "salt water: food 99, paralysed 4, poison cured",
         [] { player.poisoned = 7; },
         [] { return player.food == 99 && player.paralyzed == 4 && player.poisoned == 0; }},
        {42, "restore strength", [] { player.stat_current[A_STR] = 9; },
         [] { return player.stat_current[A_STR] == 15; }},
        {57, "experience: once, half the experience plus 10", [] { player.exp = 1000; player.exp_max = 1000; },
         [] { return player.exp == 1510; }},
        {40, "warding: protection from evil + (25, 30)", [] {},
         [] { return player.protevil >= 31 && player.protevil <= 55; }},
        {62, "greater ward: P2 40, so + (13, 13) to ten elements",
         [] {},
         [] {
             // The ward uses one draw for its elements, so the others are compared with poison's
             // value. Fire is not among them and must stay 0.
             const int g = player.temp_resist[RES_POIS];
             return g >= 14 && g <= 26 && player.temp_resist[RES_WATER] == g && player.temp_resist[RES_NETHER] == g &&
                    player.temp_resist[RES_FIRE] == 0;
         }},
    };
    for (const potion_case& c : cases) {
        // Each case starts from a rebuilt character, so timers and experience left by one potion
        // can't satisfy or spoil the check of the next.
        SetUp();
        c.setup();
        const int food = player.food;
        carry(make(TV_POTION, c.sval));
        keys("a");
        quaff_command();
        EXPECT_TRUE(c.check()) << c.what;
        EXPECT_EQ(player.action_cost, 100) << c.what;
        EXPECT_EQ(inventory[0].kind, 0) << c.what;
        // Salt water sets food to 99 outright, so the usual gain of 75 does not apply to it.
        if (c.sval != 3) {
            EXPECT_EQ(player.food, food + 75) << c.what;
        }
        TearDown();
    }
    // The loop ended with a TearDown, so the fixture is built once more for the TearDown the test
    // framework runs after the body.
    SetUp();
}

TEST_F(UseTest, AnEffectThatChangesNothingLeavesTheKindUnknownButTried)
{
    object_record potion = make(TV_POTION, 15); // neutralize poison, drunk while not poisoned
    kind_info[potion.kind].aware = 0;
    carry(potion);
    keys("a");
    quaff_command();
    EXPECT_FALSE(kind_info[potion.kind].aware);
    EXPECT_TRUE(kind_info[potion.kind].tried);
    EXPECT_EQ(player.exp, 0);

    // run_effect gives two answers: the return value says the effect was used, and noticed says
    // the character saw something happen. Only a noticed effect teaches the kind, which is why the
    // potion above was tried but stayed unknown.
    effect_request heal{};
    heal.effect = EFFECT_HEAL_1;
    EXPECT_TRUE(run_effect(heal));
    EXPECT_FALSE(heal.noticed) << "nothing to heal and no cut";
    // Hit points are still full, so the cut going from 15 to 5 is what makes the second call
    // noticed.
    player.cut = 15;
    EXPECT_TRUE(run_effect(heal));
    EXPECT_TRUE(heal.noticed);
    EXPECT_EQ(player.cut, 5);
}

TEST_F(UseTest, ThePlainDrinksOnlyQuenchThirst)
{
    for (int sval : {0, 1, 2}) {
        carry(make(TV_POTION, sval));
        keys("a");
        quaff_command();
        EXPECT_TRUE(said("のどの渇きが少しおさまった。", 6)) << sval;
    }
    EXPECT_EQ(player.food, 3000 + 3 * 75);
}

TEST_F(UseTest, TheRiskPotionRewardsUntilItsKindIsKnown)
{
    object_record risk = make(TV_POTION, 22);
    kind_info[risk.kind].level = 0; // learning it gives no experience, so the level stays
    for (int i = 0; i < 20; i++) {
        player.hp = 10;
        player.stat_current[A_CON] = 5;
        carry(risk);
        keys("a");
        // A drink teaches the kind, so it is made unknown again before each one. The last drink
        // leaves it known, and the second loop depends on that.
        kind_info[risk.kind].aware = 0;
        quaff_command();
        EXPECT_EQ(player.hp, player.max_hp);
        EXPECT_EQ(player.stat_current[A_CON], 15);
    }
    int deadly = 0;
    for (int i = 0; i < 200; i++) {
        player.hp = player.max_hp;
        // An earlier deadly drink may have left the character dead or below zero, so both are
        // reset or it would be counted again.
        player.dead = false;
        carry(risk);
        keys("a");
        quaff_command();
        if (player.hp < 0 || player.dead) deadly++;
    }
    // Half of 200 is 100, with a standard deviation of about 7, so bounds 30 away leave room for
    // chance but still catch a wrong rate.
    EXPECT_GT(deadly, 70) << "half of the drinks of a known risk deal 5000";
    EXPECT_LT(deadly, 130);
}

TEST_F(UseTest, BoostsRaiseTenPercentAPointRoundedUp)
{
    // Each point adds a tenth and the result is rounded up: 6 with 3 points is 7.8, so 8. Ten
    // points double a value, which is how a duration of 12 becomes 24 below.
    EXPECT_EQ(boost_value(6, 3), 8);
    EXPECT_EQ(boost_value(0, 3), 0);
    EXPECT_EQ(boost_value(100, 0), 100);
    EXPECT_EQ(boost_value(10, 5), 15);
    player.spell_duration = 10;
    effect_request spell{};
    spell.spell_boosts = true;
    EXPECT_EQ(boosted_duration(spell, 12), 24);
    spell.spell_boosts = false;
    EXPECT_EQ(boosted_duration(spell, 12), 12);
}

TEST_F(UseTest, TheDeviceCheckFollowsTheSkill)
{
    // Skill 0 against difficulty 3: one time in four the skill counts as 3,
    // and then a draw below 3 of at least 1 succeeds: 1/6 of the tries.
    player.skill_device = 0;
    // One quarter times two thirds, since draws 1 and 2 out of 0..2 succeed, is one sixth: about
    // 1000 of 6000. The margin of 150 is some five standard deviations.
    int full = 0, partial = 0;
    for (int i = 0; i < 6000; i++) {
        const int power = device_roll(3, 0, false);
        EXPECT_GE(power, 0);
        EXPECT_LE(power, 100);
        if (power == 100) full++;
        else if (power > 0) partial++;
    }
    EXPECT_NEAR(full, 1000, 150);
    EXPECT_GT(partial, 0);
    // With the last argument true there is no partial power: a failed check gives 0, and the rate
    // of full successes stays the same.
    int all_or_nothing = 0;
    for (int i = 0; i < 6000; i++) {
        const int power = device_roll(3, 0, true);
        EXPECT_TRUE(power == 0 || power == 100);
        all_or_nothing += power == 100;
    }
    EXPECT_NEAR(all_or_nothing, 1000, 150);
    // The item level takes from the skill, up to 50.
    player.skill_device = 60;
    int deep = 0;
    // Level 120 takes only the capped 50 from skill 60, leaving 10. Nine of the ten draws succeed,
    // so about 1800 of 2000.
    for (int i = 0; i < 2000; i++) deep += device_roll(3, 120, true) == 100;
    EXPECT_NEAR(deep, 2000 * 9 / 10, 80) << "skill 10 after 50: a draw below 10 of at least 1";
}

TEST_F(UseTest, ReadingNeedsSightLightAndAClearHead)
{
    carry(make(TV_SCROLL, 25));
    struct refusal {
        void (*setup)();
        const char* text;
    };
    const refusal refusals[] = {
        {[] { player.blind = 5; }, "目が見えない。"},
        {[] { grid_flags[player.pos_y][player.pos_x] &= ~grid_seen; }, "明かりがないので、暗くて読めない。"},
        {[] { player.confused = 5; }, "混乱していて読めない。"},
    };
    // One scroll serves all the refusals, since a refusal uses up neither the scroll nor any time.
    // Each condition is undone at the end of the pass so that the next message has a single cause.
    for (const refusal& r : refusals) {
        r.setup();
        read_scroll_command();
        EXPECT_EQ(last_message(), r.text);
        EXPECT_EQ(player.action_cost, 0);
        EXPECT_EQ(inventory[0].number, 1);
        player.blind = 0;
        player.confused = 0;
        grid_flags[player.pos_y][player.pos_x] |= grid_seen;
    }
    // With every hindrance removed the same scroll works, which shows that the refusals came from
    // the conditions and not from the item.
    keys("a");
    read_scroll_command();
    EXPECT_GE(player.blessed, 13) << "blessing: + (12, 12)";
    EXPECT_LE(player.blessed, 24);
    EXPECT_EQ(inventory[0].kind, 0);
}

TEST_F(UseTest, AScrollOfEachRole)
{
    struct scroll_case {
        int sval;
        const char* what;
        bool (*check)();
    };
    // The cases share one character without a reset. This works because each check reads a
    // different field: food, protevil or blessed.
    const scroll_case cases[] = {
        {30, "satisfy hunger: food 14999", [] { return player.food == 14999; }},
        {34, "protection from evil: + (25, 3 x P2 30)", [] { return player.protevil >= 91 && player.protevil <= 115; }},
        {33, "prayer: + (75, 75)", [] { return player.blessed >= 76 && player.blessed <= 150; }},
    };
    for (const scroll_case& c : cases) {
        carry(make(TV_SCROLL, c.sval));
        keys("a");
        read_scroll_command();
        EXPECT_TRUE(c.check()) << c.what;
        EXPECT_EQ(inventory[0].kind, 0) << c.what;
    }
}

} // namespace

namespace {

// A charged device of a kind made known, with its effect replaced when asked.
object_record device(int tval, int sval, int charges, int number = 1, int effect = 0)
{
    object_record o = ObjectFixture::make(tval, sval, number);
    // For staffs and wands pval holds the charges each one has; for rods and talismans it holds
    // the turns needed to recharge.
    o.pval = static_cast<std::int16_t>(charges);
    if (effect) kind_info[o.kind].activation = static_cast<std::int16_t>(effect);
    mark_object_known(&o);
    return o;
}

TEST_F(UseTest, AStaffStackGivesUpOneStaffWithOneChargeLess)
{
    carry(device(TV_STAFF, 24, 5, 3)); // curing
    player.poisoned = 10;
    keys("a");
    use_staff_command();
    EXPECT_EQ(player.poisoned, 0);
    EXPECT_TRUE(said("杖をまとめなおした。", 6));
    EXPECT_TRUE(said("あと 4 回分の魔力が残っている。", 6));
    // Splitting the stack may put the single staff on either side of the rest, so the two are told
    // apart by their number and not by slot.
    int stack = -1, single = -1;
    for (int i = 0; i < 2; i++) {
        if (inventory[i].number == 2) stack = i;
        if (inventory[i].number == 1) single = i;
    }
    ASSERT_GE(stack, 0);
    ASSERT_GE(single, 0);
    EXPECT_EQ(inventory[stack].pval, 5) << "the rest keep their charges";
    EXPECT_EQ(inventory[single].pval, 4);
}

TEST_F(UseTest, StaffRefusals)
{
    // A floor stack must be picked up first; an empty staff is marked so.
    object_record pile = device(TV_STAFF, 24, 5, 2);
    add_to_pile(player.pos_y, player.pos_x, pile);
    // The "-" key picks from the floor instead of the pack. The refusal comes after that choice
    // and still costs a turn.
    keys("-");
    use_staff_command();
    EXPECT_EQ(last_message(), "まずは杖を拾わなければ。");
    EXPECT_EQ(player.action_cost, 100);
    remove_pile(player.pos_y, player.pos_x);

    carry(device(TV_STAFF, 24, 0));
    player.action_cost = 0;
    keys("a");
    use_staff_command();
    EXPECT_EQ(last_message(), "この杖にはもう魔力が残っていない。");
    EXPECT_TRUE(inventory[0].ident & IDENT_EMPTY);
    EXPECT_EQ(player.action_cost, 100);

    // A skill this low makes the device check fail. The staff is refilled first so that the
    // failure is not for lack of charges, and a failed use keeps all 3.
    player.skill_device = -100;
    inventory[0].pval = 3;
    keys("a");
    use_staff_command();
    EXPECT_EQ(last_message(), "杖をうまく使えなかった。");
    EXPECT_EQ(inventory[0].pval, 3);
}

TEST_F(UseTest, AWandAimsFirstAndCancellingCostsNothing)
{
    carry(device(TV_WAND, 0, 5, 3)); // magic missile
    // The letter picks the wand and Escape answers the direction prompt. Leaving there costs
    // neither time nor a charge; in the second try, 6 is the direction.
    keys("a\x1b");
    aim_wand_command();
    EXPECT_EQ(player.action_cost, 0);
    EXPECT_EQ(inventory[0].pval, 5);
    keys("a6");
    aim_wand_command();
    EXPECT_EQ(player.action_cost, 100);
    // These hold the sizes of the stacks found with 5 and with 4 charges. Three wands of 5 must
    // become two of 5 and one of 4.
    int five = 0, four = 0;
    for (int i = 0; i < 2; i++) {
        if (inventory[i].pval == 5) five = inventory[i].number;
        if (inventory[i].pval == 4) four = inventory[i].number;
    }
    EXPECT_EQ(five, 2);
    EXPECT_EQ(four, 1);
    EXPECT_TRUE(said("魔法棒をまとめなおした。", 6));
}

TEST_F(UseTest, RodsRechargeAndAChargingStackCannotBeChosen)
{
    carry(device(TV_ROD, 9, 80)); // curing, 80 turns to recharge
    keys("a");
    zap_rod_command();
    EXPECT_EQ(inventory[0].timeout, 80);
    player.action_cost = 0;
    // No key is queued because a charging rod is not offered, so the command ends before it asks
    // for one.
    zap_rod_command();
    EXPECT_EQ(last_message(), "使えるロッドがない。");
    EXPECT_EQ(player.action_cost, 0);

    // (3 - 1) x 10 = 20: a stack of three rods of recharge 10 is ready at
    // timeout 20 and not at 25.
    wipe_inventory();
    carry(device(TV_ROD, 9, 10, 3));
    inventory[0].timeout = 25;
    // The same message was already given above. Clearing the log makes sure the next check sees a
    // new one.
    init_messages();
    zap_rod_command();
    EXPECT_EQ(last_message(), "使えるロッドがない。");
    inventory[0].timeout = 20;
    keys("a");
    zap_rod_command();
    // Using one rod adds its recharge of 10 to the 20 already running for the stack.
    EXPECT_EQ(inventory[0].timeout, 30);

    // Talismans are not zapped like rods.
    wipe_inventory();
    carry(device(TV_TALISMAN, 0, 12));
    init_messages();
    zap_rod_command();
    EXPECT_EQ(last_message(), "使えるロッドがない。");
}

TEST_F(UseTest, ARodWhoseDirectionIsCancelledKeepsItsRecharge)
{
    carry(device(TV_ROD, 20, 15)); // fire bolts
    keys("a\x1b");
    zap_rod_command();
    EXPECT_EQ(inventory[0].timeout, 0);
    // Unlike a wand, a rod costs the turn once chosen, even when the direction is cancelled. Only
    // its recharge is spared.
    EXPECT_EQ(player.action_cost, 100) << "the rod was chosen";
    keys("a6");
    zap_rod_command();
    EXPECT_EQ(inventory[0].timeout, 15);
}

TEST_F(UseTest, ATalismanIsInvokedByItsOwnCommand)
{
    carry(device(TV_TALISMAN, 0, 12)); // force
    keys("a\x1b");
    invoke_command();
    // A cancelled talisman is free, as with wands and unlike rods.
    EXPECT_EQ(player.action_cost, 0);
    EXPECT_EQ(inventory[0].timeout, 0);
    keys("a6");
    invoke_command();
    EXPECT_EQ(player.action_cost, 100);
    EXPECT_EQ(inventory[0].timeout, 12);
    player.action_cost = 0;
    // The talisman is now recharging from the use above, so it is no longer offered.
    invoke_command();
    EXPECT_EQ(last_message(), "使えるタリスマンがない。");
}

TEST_F(UseTest, AnArtifactActivatesAndThenRecharges)
{
    int a_idx = 0;
    // The artifact is found by its activation, so the test does not depend on its place in the
    // table.
    for (int a = 1; a < artifact_head.record_count && !a_idx; a++)
        if (artifact_info[a].activation == EFFECT_HEAL_CURE_3) a_idx = a;
    ASSERT_GT(a_idx, 0);
    artifact_entry& a = artifact_info[a_idx];
    object_record amulet{};
    prepare_object(&amulet, find_kind(a.tval, a.sval));
    amulet.a_idx = static_cast<std::uint8_t>(a_idx);
    amulet.number = 1;
    inventory[INVEN_NECK] = amulet;
    // The slot is filled directly, without the wear command, so the equipment count has to be set
    // by hand.
    player.equip_count = 1;

    activate_command();
    EXPECT_EQ(last_message(), "始動できるアイテムを装備していない。") << "not yet known";
    mark_object_known(&inventory[INVEN_NECK]);
    player.hp = 10;
    keys("e");
    activate_command();
    EXPECT_TRUE(said("始動させた...", 6));
    EXPECT_GT(player.hp, 10);
    EXPECT_TRUE(a.art_state & ART_ACTIVATION);
    // The timeout is the fixed time plus a die roll from 1 to recharge_dice, so it is always above
    // recharge_time.
    EXPECT_GE(inventory[INVEN_NECK].timeout, a.recharge_time + 1);
    EXPECT_LE(inventory[INVEN_NECK].timeout, a.recharge_time + a.recharge_dice);
    // The amulet is still recharging. It can be chosen, but the activation ends with a message
    // instead of the effect.
    keys("e");
    activate_command();
    EXPECT_EQ(last_message(), "それは微かに音を立て、輝き、消えた...");
}

TEST_F(UseTest, ScaleMailBreathesAndRechargesBySubclass)
{
    object_record mail = make(TV_DRAG_ARMOR, 4);
    mark_object_known(&mail);
    inventory[INVEN_BODY] = mail;
    player.equip_count = 1;
    // "g" picks the body slot and "6" gives the direction of the breath.
    keys("g6");
    activate_command();
    EXPECT_TRUE(said("始動させた...", 6));
    EXPECT_GE(inventory[INVEN_BODY].timeout, 131) << "subclasses 1-4 recharge in 131 + random_below(131)";
    EXPECT_LE(inventory[INVEN_BODY].timeout, 261);
}

} // namespace

namespace {

TEST_F(UseTest, ScrollsThatMoveTheCharacter)
{
    carry(make(TV_SCROLL, 26, 1)); // phase door: teleport 10
    // The position is copied first because reading the scroll changes it.
    const int y = player.pos_y, x = player.pos_x;
    keys("a");
    read_scroll_command();
    EXPECT_TRUE(player.pos_y != y || player.pos_x != x);
    EXPECT_LE(grid_distance(y, x, player.pos_y, player.pos_x), 10);

    // The two scrolls share one timer: reading starts it at 15 to 34 turns when it is 0, and stops
    // it when it is running.
    carry(make(TV_SCROLL, 9, 2)); // word of recall: started, then cancelled
    keys("a");
    read_scroll_command();
    EXPECT_GE(player.recall_timer, 15);
    EXPECT_LE(player.recall_timer, 34);
    keys("a");
    read_scroll_command();
    EXPECT_EQ(player.recall_timer, 0);
    EXPECT_TRUE(said("張りつめた大気が流れ去った...", 6));

    carry(make(TV_SCROLL, 11, 1)); // teleport level
    keys("a");
    read_scroll_command();
    // The level is not changed at once; the scroll only sets the flag that asks for it.
    EXPECT_TRUE(player.leave_level);
}

TEST_F(UseTest, AControlledTeleportAtLevelZeroDoesNotDivideByZero)
{
    effect_request jump{};
    jump.effect = EFFECT_TELE_CONTROL; // as food, potions and racial powers pass it: level 0
    run_effect(jump);
    // Reaching this prompt shows that a request of level 0 gets through to the choice of a target.
    EXPECT_TRUE(said("テレポート先を選んでください。", 6));
}

TEST_F(UseTest, AggravatingSafelyAsksFirst)
{
    effect_request r{};
    r.effect = EFFECT_AGGRAVATE_SAFE;
    keys("n");
    EXPECT_FALSE(run_effect(r)) << "declined: not used";
    keys("y");
    EXPECT_TRUE(run_effect(r));
}

} // namespace

namespace {

int slot_of(int tval)
{
    // Finds the first slot holding the type, or gives -1. Tests use it because the pack keeps its
    // own order, so the order of carrying does not tell the letter.
    for (int i = 0; i < INVEN_PACK; i++)
        if (inventory[static_cast<std::size_t>(i)].tval == tval) return i;
    return -1;
}

TEST_F(UseTest, ScrollsThatWorkOnItems)
{
    // Identify: the scroll asks for the item, and cancelling keeps the scroll.
    object_record wand = make(TV_WAND, 0);
    kind_info[wand.kind].aware = 0;
    carry(wand);
    carry(make(TV_SCROLL, 12, 2));
    // The letters are worked out only after both items are in the pack, since adding the second
    // may move the first.
    const char scroll_key = static_cast<char>('a' + slot_of(TV_SCROLL));
    const char wand_key = static_cast<char>('a' + slot_of(TV_WAND));
    const char cancel[] = {scroll_key, '\x1b', 0};
    const int scroll_kind = inventory[static_cast<std::size_t>(slot_of(TV_SCROLL))].kind;
    // Cleared so that the check after the cancelled read can tell whether that read marked the
    // kind as tried.
    kind_info[scroll_kind].tried = 0;
    keys(cancel);
    read_scroll_command();
    EXPECT_EQ(inventory[static_cast<std::size_t>(slot_of(TV_SCROLL))].number, 2) << "the item prompt was cancelled";
    EXPECT_EQ(player.action_cost, 100);
    EXPECT_FALSE(kind_info[scroll_kind].tried) << "a use that was called off teaches nothing";
    // The cancelled read left the pack as it was, so the same letters still hold.
    const char pick[] = {scroll_key, wand_key, 0};
    keys(pick);
    read_scroll_command();
    EXPECT_TRUE(kind_info[wand.kind].aware);
    EXPECT_TRUE(object_is_known(inventory[static_cast<std::size_t>(slot_of(TV_WAND))]));
    EXPECT_EQ(inventory[static_cast<std::size_t>(slot_of(TV_SCROLL))].number, 1);

    // Remove curse lifts a light curse from a worn weapon and says so.
    object_record sword = make(TV_SWORD, 1);
    sword.ident |= IDENT_CURSED;
    // The pack is emptied so that the scroll carried next is certain to be at letter "a".
    wipe_inventory();
    inventory[INVEN_WIELD] = sword;
    player.equip_count = 1;
    carry(make(TV_SCROLL, 23));
    keys("a");
    read_scroll_command();
    EXPECT_FALSE(object_is_cursed(inventory[INVEN_WIELD]));
    EXPECT_TRUE(said("誰かに見守られているような気がする。", 6));
}

TEST_F(UseTest, ThePotionOfForgettingTakesWhatWasKnown)
{
    player.stat_effective[A_INT] = 0; // every draw forgets
    object_record wand = make(TV_WAND, 0);
    // The wand is made fully known first, so that the missing IDENT_KNOWN at the end is the
    // potion's doing.
    mark_object_known(&wand);
    carry(wand);
    carry(make(TV_POTION, 12));
    const char quaff[] = {static_cast<char>('a' + slot_of(TV_POTION)), 0};
    keys(quaff);
    quaff_command();
    EXPECT_TRUE(said("記憶が薄れてしまった。", 6));
    EXPECT_FALSE(inventory[static_cast<std::size_t>(slot_of(TV_WAND))].ident & IDENT_KNOWN);
}

} // namespace

namespace {

TEST_F(UseTest, PartialPowerScalesTheDeviceLevel)
{
    player.lev = 30;
    // 29 x 50 / 100 is 14 in whole numbers, plus 1 gives 15. At power 5 the product is 145 / 100 =
    // 1, so the level is 2; the added 1 keeps the result from reaching 0.
    EXPECT_EQ(device_level(50), 15) << "29 x 50 / 100 + 1";
    EXPECT_EQ(device_level(100), 30);
    EXPECT_EQ(device_level(5), 2);
}

TEST_F(UseTest, TheWandOfWonderActsAsAnotherWand)
{
    // Every lesser wand made to cure poison, so whichever is drawn shows.
    for (int sval = 0; sval < 26; sval++) kind_info[find_kind(TV_WAND, sval)].activation = EFFECT_CURE_POISON;
    object_record wonder = make(TV_WAND, 26);
    wonder.pval = 3;
    kind_info[wonder.kind].aware = 0;
    carry(wonder);
    player.poisoned = 20;
    keys("a6");
    aim_wand_command();
    EXPECT_EQ(player.poisoned, 0);
    // The kind learned is the wand of wonder itself, not the wand it imitated, and the charge also
    // comes off the wonder wand.
    EXPECT_TRUE(kind_info[wonder.kind].aware);
    EXPECT_EQ(inventory[0].pval, 2);
}

} // namespace

namespace {

TEST_F(UseTest, AScrollIsUsedUpEvenWhenItsEffectDestroyedAnItem)
{
    // Recharging a wand this full always blows the whole stack up.
    carry(device(TV_WAND, 0, 60, 2));
    carry(make(TV_SCROLL, 29, 2));
    carry(make(TV_POTION, 31, 3));
    // Three different stacks are in the pack when the wands blow up. Removing them can shift the
    // slots behind, so the scroll to use up can't simply be taken from the slot it had when it was
    // chosen.
    const int wand = slot_of(TV_WAND), scroll = slot_of(TV_SCROLL);
    const char pick[] = {static_cast<char>('a' + scroll), static_cast<char>('a' + wand), 0};
    keys(pick);
    read_scroll_command();
    EXPECT_TRUE(said("激しい閃光が発生した。", 6));
    EXPECT_EQ(slot_of(TV_WAND), -1);
    ASSERT_GE(slot_of(TV_SCROLL), 0);
    // Exactly one scroll is gone. If the use were charged to the old slot after a shift, another
    // stack such as the potions would shrink instead.
    EXPECT_EQ(inventory[static_cast<std::size_t>(slot_of(TV_SCROLL))].number, 1);
    EXPECT_EQ(inventory[static_cast<std::size_t>(slot_of(TV_POTION))].number, 3) << "the potions were not touched";
}

} // namespace
