// The world tick: when it runs, regeneration in fixed point and what stops
// it, day and night, light fuel, recall, and the feelings and
// chances of sensing items by feel.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/random.h"
#include "core/text.h"
#include "player/timed.h"
#include "tests/player/player_fixture.h"
#include "world/teleport.h"
#include "world/tick.h"

namespace {

using player_test::PlayerFixture;


// Drives the world tick and the routines it relies on, for regeneration, fuel, recharging, recall
// and sensing items, and compares the shared player record, inventory and message log with values
// worked out by hand. SetUp gives every test the same healthy player at depth 3 and a turn on
// which the tick runs. Tests then change a few fields, call world_tick or one routine directly,
// and read the result. Random effects are repeated up to a limit or checked against a range.
struct TickTest : PlayerFixture {
    // The base fixture is set up first, so that the values given here are the ones that stay.
    void SetUp() override
    {
        PlayerFixture::SetUp();
        make_level({"#####", "#...#", "#.@.#", "#...#", "#####"});
        player.max_hp = player.hp = 100;
        player.max_sp = player.sp = 20;
        player.stat_effective.fill(10);
        player.hp_table.fill(100);
        player.depth = 3;
        player.max_depth = 7;
        player.speed = 110;
        // A multiple of ten, so world_tick does its work. Tests that leave the turn alone can call
        // it again and again, and every call counts.
        game_turn = 20;
        // A fixed seed, so the random parts start from the same state in every test.
        seed_complex(11);
    }
    // A stack of an unknown object of a class in a carried slot (a pack
    // slot or an equipment slot); pval is a charging stack's time per item.
    object_record& carry(int slot, int tval, int number = 1, int pval = 0)
    {
        worn_item w = player_test::item(tval, 0);
        w.pval = static_cast<std::int16_t>(pval);
        // The item is made unknown, since a known one would leave nothing to sense or to learn.
        w.known = false;
        wear(slot, w);
        // The reference is to the slot itself. Callers may change the item through it, and after
        // another carry to the same slot it shows the new item.
        object_record& o = inventory[static_cast<std::size_t>(slot)];
        o.number = static_cast<std::uint8_t>(number);
        return o;
    }
    static bool sensed(int slot) { return inventory[static_cast<std::size_t>(slot)].ident & IDENT_SENSE; }
    // The feeling sensing stored (0 for none).
    static int feeling(int slot)
    {
        // A feeling shares its field with the shop discount. Values up to FEELING_BASE are
        // therefore reported as no feeling.
        const int d = inventory[static_cast<std::size_t>(slot)].discount;
        return d > FEELING_BASE ? d : 0;
    }
};

TEST_F(TickTest, RunsOnlyOnEveryTenthTurn)
{
    player.poisoned = 20;
    player.blind = 5;
    // Turn 25 falls between two ticks, so neither the poison nor the blindness moves.
    game_turn = 25;
    world_tick();
    EXPECT_EQ(player.hp, 100);
    EXPECT_EQ(player.blind, 5);
    game_turn = 30;
    world_tick();
    // Exactly one point is lost to the poison, and none comes back, because poison also stops
    // regeneration.
    EXPECT_EQ(player.hp, 99);
    EXPECT_EQ(player.blind, 4);
}

TEST_F(TickTest, HitPointRegenerationInFixedPoint)
{
    struct regen_case {
        int max_hp, hp, percent, calls;
        int hp_after;
        unsigned frac_after;
    };
    // Fractions count in units of 1/65536 of a point, and one call adds max_hp * percent + 1442.
    // Four calls of 21142 make 84568, which is one point and 19032 left over.
    const regen_case cases[] = {
        {100, 50, 197, 1, 50, 21142},   // 100 * 197 + 1442
        {100, 50, 197, 4, 51, 19032},   // the fraction carries into a point
        {1000, 10, 197, 1, 13, 1834},   // 198442 = 3 points and 1834
        {1000, 999, 197, 1, 1000, 0},   // capped: the fraction is dropped
    };
    for (const regen_case& c : cases) {
        SCOPED_TRACE(c.max_hp * 1000 + c.calls);
        player.max_hp = static_cast<std::int16_t>(c.max_hp);
        player.hp = static_cast<std::int16_t>(c.hp);
        // The fraction carries over from call to call, so it is cleared between cases.
        player.hp_frac = 0;
        for (int i = 0; i < c.calls; i++) regen_hp(c.percent);
        EXPECT_EQ(player.hp, c.hp_after);
        EXPECT_EQ(player.hp_frac, c.frac_after);
    }
}

TEST_F(TickTest, TinySpellPointPoolsStillRegenerate)
{
    player.max_sp = 1;
    player.sp = 0;
    player.sp_frac = 0;
    for (int i = 0; i < 12; i++) regen_mana(33);
    EXPECT_EQ(player.sp, 0);                     // 12 * 5240 < 65536
    EXPECT_EQ(player.sp_frac, 12u * 5240u);
    // The thirteenth call brings the sum to 68120, past 65536, and gives the point. The pool is
    // then full, so the remaining 2584 is dropped.
    regen_mana(33);
    EXPECT_EQ(player.sp, 1);
    EXPECT_EQ(player.sp_frac, 0u);
}

TEST_F(TickTest, RegenerationRateByFoodAndRest)
{
    struct rate_case {
        int food;
        bool regen, resting;
        int rate;
    };
    // The food limits are 1000, 500 and 100, with the lower rate starting just below each.
    // Regeneration and resting each double the rate: 197 becomes 394 with the first and 788 with
    // both, and 98 becomes 196 by resting.
    const rate_case cases[] = {
        {5000, false, false, 197}, {1000, false, false, 197}, {999, false, false, 98}, {500, false, false, 98},
        {499, false, false, 33},   {100, false, false, 33},   {99, false, false, 0},   {5000, true, false, 394},
        {5000, true, true, 788},   {700, false, true, 196},
    };
    for (const rate_case& c : cases) {
        player.food = static_cast<std::int16_t>(c.food);
        player.regen = c.regen;
        // Any rest count other than zero serves as resting here.
        player.rest_count = static_cast<std::int16_t>(c.resting ? 5 : 0);
        EXPECT_EQ(regeneration_rate(), c.rate) << c.food;
    }
}

TEST_F(TickTest, WhatStopsRegeneration)
{
    struct stop_case {
        const char* what;
        // A pointer to the member lets one loop set a different condition in each case.
        std::int16_t player_record::*field;
        bool hp_regen, sp_regen;
    };
    const stop_case cases[] = {
        {"poison", &player_record::poisoned, false, true},
        {"cut", &player_record::cut, false, true},
        {"paralysis", &player_record::paralyzed, false, true},
        {"stun", &player_record::stun, true, false},
    };
    for (const stop_case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record removes the condition of the case before. It also wipes what SetUp gave,
        // so the stats and pools have to be filled in again.
        player = player_record{};
        set_stats(10);
        player.stat_effective.fill(10);
        player.hp_table.fill(1000);
        // With a maximum of 1000 a single tick restores about three whole points, so one call is
        // enough to see whether regeneration ran.
        player.max_hp = 1000;
        player.hp = 500;
        player.max_sp = 1000;
        player.sp = 500;
        player.food = 5000;
        player.depth = 3;
        player.*c.field = 5000;
        game_turn = 10;
        world_tick();
        // A poisoned or cut player also loses points before regenerating.
        EXPECT_EQ(player.hp > 500, c.hp_regen);
        EXPECT_EQ(player.sp > 500, c.sp_regen);
    }
    // Starving: no regeneration at all.
    player = player_record{};
    set_stats(10);
    player.stat_effective.fill(10);
    player.hp_table.fill(1000);
    player.max_hp = 1000;
    player.hp = 500;
    player.max_sp = 1000;
    player.sp = 500;
    // Below 100 the regeneration rate is 0, and at this level hunger costs hit points as well.
    player.food = 50;
    player.paralyzed = 5; // no fainting roll
    player.depth = 3;
    game_turn = 10;
    world_tick();
    // Paralysis alone does not stop spell points, as the table above shows, so it is the hunger
    // that holds them at 500.
    EXPECT_EQ(player.sp, 500);
    EXPECT_LT(player.hp, 500);
}

TEST_F(TickTest, DayAndNightOnlyInTheTown)
{
    player.depth = 0;
    // Sunset and dawn come 50000 turns apart, with dawn on the multiples of 100000.
    game_turn = 50000;
    world_tick();
    EXPECT_EQ(last_message(), "日が沈んだ。");
    game_turn = 100000;
    world_tick();
    EXPECT_EQ(last_message(), "夜が明けた。");
    const int count = message_count();
    player.depth = 2;
    // This turn would bring another sunset in the town. At depth 2 the message count must not
    // change.
    game_turn = 150000;
    world_tick();
    EXPECT_EQ(message_count(), count);
}

TEST_F(TickTest, LightFuelBurnsDownAndWaitsForSight)
{
    // The timeout of a light is its fuel. The reference follows the light slot through the whole
    // test.
    std::int16_t& fuel = carry(INVEN_LIGHT, 39).timeout;
    fuel = 101;
    world_tick();
    EXPECT_EQ(fuel, 100);
    // The step from 11 to 10 gives the warning that the light is growing dim.
    fuel = 11;
    world_tick();
    EXPECT_EQ(fuel, 10);
    EXPECT_EQ(last_message(), "明かりが微かになってきている。");

    fuel = 1;
    player.blind = 50;
    world_tick();
    EXPECT_EQ(fuel, 1); // nobody saw it die: it keeps its last turn
    player.blind = 0;
    world_tick();
    EXPECT_EQ(fuel, 0);
    EXPECT_EQ(last_message(), "明かりが消えてしまった！");
    // An empty light stays at 0 and does not go negative.
    world_tick();
    EXPECT_EQ(fuel, 0);

    // Only a light source in the light slot burns.
    carry(INVEN_LIGHT, 45);
    // The reference still points at the light slot, which now holds the ring.
    fuel = 50;
    burn_light_fuel();
    EXPECT_EQ(fuel, 50);
}

TEST_F(TickTest, ActivationsRechargeOnWornItemsButNotLights)
{
    set_option(opt::display_recharge_msg, true);
    std::int16_t& amulet = carry(INVEN_NECK, 40).timeout;
    // For a light the same field holds fuel, so recharging has to pass it over although it is
    // worn.
    std::int16_t& light = carry(INVEN_LIGHT, 39).timeout;
    amulet = 2;
    light = 2;
    recharge_equipment();
    EXPECT_EQ(amulet, 1);
    EXPECT_EQ(light, 2);
    // Cleared so that the equipment redraw flag checked below can come only from the call that
    // finishes the recharge.
    player.pending_window = 0;
    recharge_equipment();
    EXPECT_EQ(amulet, 0);
    EXPECT_EQ(last_message(), "試作品(e)の魔力が回復した。");
    EXPECT_EQ(message_type_of(0), MSG_ITEM_RECHARGE);
    EXPECT_TRUE(player.pending_window & PW_EQUIP);
}

TEST_F(TickTest, ChargingStacksShareTheirTimeout)
{
    set_option(opt::display_recharge_msg, true);
    struct stack_case {
        int tval, number, per_item, timeout;
        int timeout_after;
        const char* text; // nullptr: no message
    };
    // A stack loses one unit per charging item, and the number charging is timeout / per_item
    // rounded up, at most the stack size. With 3 items, 10 each and a timeout of 11, two are
    // charging and 9 remains. Then one is charging, so one item has recovered and the message
    // appears.
    const stack_case cases[] = {
        {66, 3, 10, 25, 22, nullptr},                                // all three still charging
        // two charging, then one
        {66, 3, 10, 11, 9, "3つの 試作品のタリスマン (1 本充填中)(a)のうちひとつの魔力が回復した。"},
        {67, 1, 10, 1, 0, "試作品のロッド(a)の魔力が回復した。"},
        // no time per item: each item counts as 1
        {67, 2, 0, 3, 1, "2本の 試作品のロッド (充填中)(a)のうちひとつの魔力が回復した。"},
        {55, 1, 10, 5, 5, nullptr},                                  // not a charging kind
    };
    for (const stack_case& c : cases) {
        SCOPED_TRACE(c.timeout);
        std::int16_t& timeout = carry(0, c.tval, c.number, c.per_item).timeout;
        timeout = static_cast<std::int16_t>(c.timeout);
        // Counted before the call, so that a case without text can prove that nothing was added to
        // the log.
        const int count = message_count();
        recharge_pack();
        EXPECT_EQ(timeout, c.timeout_after);
        if (c.text) EXPECT_EQ(last_message(), c.text);
        else EXPECT_EQ(message_count(), count);
    }
}

TEST_F(TickTest, SensingByFeel)
{
    classes[0].flags = CLASSFLAG_PSEUDO_ID4; // the best chances at level 50: 1 in 3 and 1 in 5
    player.lev = 50;
    carry(INVEN_WIELD, 23).ident |= IDENT_CURSED;
    carry(INVEN_RIGHT, 45);                  // a ring is only marked
    carry(3, 30).toac = 4;
    carry(4, 30);                            // plain armour gives no light feeling

    // Sensing is a matter of chance, so it is tried until both items are marked. The limit ends
    // the loop if one never is.
    for (int i = 0; i < 200 && !(sensed(INVEN_WIELD) && sensed(3)); i++) pseudo_sense_items();
    EXPECT_EQ(feeling(INVEN_WIELD), FEEL_CURSED);
    EXPECT_TRUE(sensed(INVEN_RIGHT));
    // The ring is marked as sensed although it has no feeling, so the two have to be checked
    // apart.
    EXPECT_EQ(feeling(INVEN_RIGHT), FEEL_NONE);
    EXPECT_EQ(feeling(3), FEEL_GOOD);
    // Without a feeling the armour is not marked either, which leaves it open to the heavy sensing
    // further down.
    EXPECT_FALSE(sensed(4));
    bool worn_text = false, pack_text = false;
    // Age 0 is the newest message. The whole log is searched, because the order in which the items
    // are sensed is random.
    for (int age = 0; age < message_count(); age++) {
        const std::string text = message_text(age);
        // The item is marked before it is named: its name shows the feeling.
        if (text == "打撃用に装備している試作品 (0d0) {呪われている}(a)は呪われているという感じがする...") worn_text = true;
        if (text == "ザックの中の試作品 {上質}(d)は上質という感じがする...") pack_text = true;
    }
    EXPECT_TRUE(worn_text);
    EXPECT_TRUE(pack_text);

    // Heavy sensing names the average too; a sensed item is later learnt by wear.
    classes[0].flags = CLASSFLAG_PSEUDO_ID4 | CLASSFLAG_PSEUDO_ID_HEAVY;
    for (int i = 0; i < 200 && !sensed(4); i++) pseudo_sense_items();
    EXPECT_EQ(feeling(4), FEEL_AVERAGE);
    // Only worn items are learnt by wear.
    auto learnt = [] { return object_is_known(inventory[INVEN_WIELD]) || object_is_known(inventory[INVEN_RIGHT]); };
    // Learning by wear is given far more tries than sensing, and one of the two worn items is
    // enough.
    for (int i = 0; i < 20000 && !learnt(); i++) pseudo_sense_items();
    EXPECT_TRUE(learnt());
    EXPECT_FALSE(object_is_known(inventory[3]));

    // Nothing while resting or confused.
    carry(5, 31);
    // Resting and confusion are tried one after the other, with the rest count back at 0 in
    // between, so each has to block sensing by itself. The class still senses heavily, so even
    // this plain item could otherwise be marked.
    player.rest_count = 10;
    for (int i = 0; i < 200; i++) pseudo_sense_items();
    player.rest_count = 0;
    player.confused = 10;
    for (int i = 0; i < 200; i++) pseudo_sense_items();
    EXPECT_FALSE(sensed(5));
}

TEST_F(TickTest, RecallMovesBetweenTownAndDepths)
{
    player.recall_timer = 2;
    // The first tick takes the timer from 2 to 1 and nothing happens. Recall acts on the tick that
    // brings it to 0.
    world_tick();
    EXPECT_FALSE(player.leave_level);
    world_tick();
    EXPECT_TRUE(player.leave_level);
    EXPECT_EQ(player.depth, 0);
    EXPECT_EQ(last_message(), "上に引っ張りあげられる感じがする！");

    player.leave_level = false;
    player.recall_timer = 1;
    world_tick();
    // From the town, recall leads to the deepest level reached, which SetUp put at 7.
    EXPECT_EQ(player.depth, 7);
    EXPECT_EQ(last_message(), "下に引きずり降ろされる感じがする！");

    player.depth = 0;
    player.max_depth = 0;
    player.recall_timer = 1;
    world_tick();
    // A player who has never been down still arrives at depth 1 and not in the town again.
    EXPECT_EQ(player.depth, 1);
}

TEST_F(TickTest, RacialPowerAndFeelingDelayCountDown)
{
    set_option(opt::display_recharge_msg, true);
    player.racial_power_timer = 1;
    player.feeling_delay = 3;
    world_tick();
    EXPECT_EQ(player.racial_power_timer, 0);
    EXPECT_EQ(player.feeling_delay, 2);
    EXPECT_EQ(message_type_of(0), MSG_ITEM_RECHARGE);
    // The newest message belongs to the racial power, so the feeling delay counted down without
    // adding one after it.
    EXPECT_EQ(last_message(), "種族の能力が回復した。");
}

TEST_F(TickTest, DrainingExperienceAndTheSenseOfNeighbours)
{
    player.drain_exp = 1;
    player.exp = player.exp_max = 50;
    for (int i = 0; i < 200; i++) {
        // Turns 20, 30 and so on up to 2010 are all multiples of ten, so each round is a full
        // tick.
        game_turn = 10 * (i + 2);
        // Food is topped up in each round, so that hunger plays no part over the 200 ticks.
        player.food = 5000;
        world_tick();
    }
    // The drain is random, so the test asks for some loss but not for a total one.
    EXPECT_LT(player.exp, 50);
    EXPECT_GT(player.exp, 0);
    EXPECT_EQ(player.exp_max, player.exp); // both fall together
    // With no experience left, the drain must not take it below zero.
    player.exp = player.exp_max = 0;
    world_tick();
    EXPECT_EQ(player.exp, 0);

    // The sense of an unseen neighbour lasts one tick.
    player.senses_adjacent = true;
    world_tick();
    EXPECT_FALSE(player.senses_adjacent);
}

TEST_F(TickTest, FeelingsOfSensedItems)
{
    struct feel_case {
        sense_facts item;
        int heavy, light;
    };
    // A curse outweighs a bonus: the sword with 5 still feels cursed. Heavy sensing tells grades
    // apart that light sensing merges, so special and excellent both become good, terrible becomes
    // cursed and worthless becomes broken. A plain item is average to the heavy sense and nothing
    // to the light one.
    const feel_case cases[] = {
        {{30, true, false, false, false, 0, 0}, FEEL_SPECIAL, FEEL_GOOD},
        {{30, true, false, true, false, 0, 0}, FEEL_TERRIBLE, FEEL_CURSED},
        {{23, false, true, false, false, 0, 0}, FEEL_EXCELLENT, FEEL_GOOD},
        {{23, false, true, false, true, 0, 0}, FEEL_WORTHLESS, FEEL_BROKEN},
        {{23, false, false, true, false, 5, 0}, FEEL_CURSED, FEEL_CURSED},
        {{23, false, false, false, true, 0, 0}, FEEL_BROKEN, FEEL_BROKEN},
        {{23, false, false, false, false, 3, 0}, FEEL_GOOD, FEEL_GOOD},
        {{36, false, false, false, false, 0, 2}, FEEL_GOOD, FEEL_GOOD},
        {{23, false, false, false, false, 0, 0}, FEEL_AVERAGE, FEEL_NONE},
        {{45, false, false, false, false, 4, 0}, FEEL_NONE, FEEL_NONE}, // a ring says nothing by its bonus
        {{41, true, false, false, false, 0, 0}, FEEL_SPECIAL, FEEL_GOOD},
    };
    for (const feel_case& c : cases) {
        EXPECT_EQ(sense_feeling(c.item, true), c.heavy) << c.item.tval;
        EXPECT_EQ(sense_feeling(c.item, false), c.light) << c.item.tval;
    }
    EXPECT_EQ(std::string(feeling_word(FEEL_TERRIBLE)), "恐ろしい");
    EXPECT_EQ(std::string(feeling_word(FEEL_AVERAGE)), "並");
    EXPECT_EQ(std::string(feeling_word(FEEL_INDESTRUCTIBLE)), "破壊不可能");
    // No feeling gives an empty word and not a null pointer, from which no string could be built.
    EXPECT_EQ(std::string(feeling_word(0)), "");
}

TEST_F(TickTest, SensingChancesByClassKind)
{
    struct chance_case {
        std::uint32_t flags;
        int level;
        bool senses;
        int equipment, pack;
    };
    // The equipment chance is the pack chance divided by 25 and rounded down: 15000 gives 600, and
    // 533 gives 21. For the third and fourth kinds the divisor is the level squared plus 50. At
    // level 50 that leaves 10000 / 2550 = 3, so the floors of 5 for the pack and 3 for equipment
    // apply. A class with no kind, or with two at once, does not sense.
    const chance_case cases[] = {
        {CLASSFLAG_PSEUDO_ID1, 5, true, 600, 15000},  // 150000 / 10
        {CLASSFLAG_PSEUDO_ID2, 15, true, 160, 4000},  // 80000 / 20
        {CLASSFLAG_PSEUDO_ID3, 10, true, 21, 533},    // 80000 / 150
        {CLASSFLAG_PSEUDO_ID4, 1, true, 7, 196},      // 10000 / 51
        {CLASSFLAG_PSEUDO_ID4, 50, true, 3, 5},       // the floors
        {0, 10, false, 0, 0},
        {CLASSFLAG_PSEUDO_ID1 | CLASSFLAG_PSEUDO_ID2, 10, false, 0, 0},
    };
    for (const chance_case& c : cases) {
        sense_chances out{};
        EXPECT_EQ(sensing_chances(c.flags, c.level, &out), c.senses) << c.flags;
        // When sensing is refused the output is not examined, only the return value.
        if (!c.senses) continue;
        EXPECT_EQ(out.equipment, c.equipment) << c.flags;
        EXPECT_EQ(out.pack, c.pack) << c.flags;
    }
}

} // namespace

TEST_F(TickTest, RecallReadInTownTakesItsTicks)
{
    // Read in the town, recall takes 15 to 34 ticks and then goes down to
    // the deepest level reached.
    player.depth = 0;
    // The timer is random, so its value is kept and the ticks are compared with it.
    toggle_recall();
    const int timer = player.recall_timer;
    ASSERT_GE(timer, 15);
    ASSERT_LE(timer, 34);
    int ticks = 0;
    // The limit of 100 is far above the longest timer of 34, and ends the loop if recall never
    // comes.
    while (!player.leave_level && ticks < 100) {
        world_tick();
        ticks++;
    }
    // The timer falls by one per tick, and the player leaves on the tick that ends it, neither one
    // early nor one late.
    EXPECT_EQ(ticks, timer);
    EXPECT_EQ(player.depth, 7);
    EXPECT_EQ(player.recall_timer, 0);
}
