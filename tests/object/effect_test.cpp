// Effects that reach monsters and the level: a wand's bolt into a monster,
// balls and waves, dispels that pick their targets, a cancelled direction,
// the breaths of scale mail, summons and glyphs.
#include <gtest/gtest.h>

#include <string>

#include "data/effect_names.h"
#include "object/effect.h"
#include "tests/monster/monster_fixture.h"
#include "ui/input.h"
#include "world/trap.h"

namespace {

using monster_test::MonsterTest;

// Runs item effects through run_effect against monsters placed around the player at (5, 10). An
// effect_request carries both the order and the answer: effect, direction, level and power go in;
// noticed and a direction asked from the keyboard come back. The return value tells whether the
// item counts as used, which is separate from noticed. Damage is read as the fall in hp, so
// targets get far more hit points than one effect can take.
constexpr int VILLAGER = 1, GOBLIN = 3, STATUE = 5;

struct ItemEffectTest : MonsterTest {
    void SetUp() override
    {
        MonsterTest::SetUp();
        settings.delay_factor = 0;
        recompute_view();
        init_messages();
    }
    // A seen monster of a race with hp hit points.
    int monster(int race, int y, int x, int hp)
    {
        const int m = support::put_monster(race, y, x);
        // Slot 0 means that no monster was placed, and it is left untouched. hp and max_hp are set
        // together, and the monster's view is updated last, on the finished record.
        if (m) {
            monster_list[m].hp = monster_list[m].max_hp = static_cast<std::int16_t>(hp);
            monster_list[m].sleep = 0;
            update_monster_view(m, true);
        }
        return m;
    }
};

TEST_F(ItemEffectTest, AWandsBoltStrikesTheFirstMonsterInItsWay)
{
    // The player stands at (5, 10); a statue three grids east, another behind it.
    const int first = monster(STATUE, 5, 13, 200);
    const int behind = monster(STATUE, 5, 15, 200);
    effect_request wand{};
    wand.effect = EFFECT_BOLT_MISSILE; // as a wand of magic missile aims it: direction asked before
    // 6 is east on the keypad, the line on which both statues stand. As the direction is already
    // set, no key is needed.
    wand.direction = 6;
    wand.beam_chance = 20;
    wand.level = wand.power = 10;
    EXPECT_TRUE(run_effect(wand));
    EXPECT_TRUE(wand.noticed);
    const int lost = 200 - monster_list[first].hp;
    EXPECT_GE(lost, 2) << "2d6";
    EXPECT_LE(lost, 12);
    EXPECT_EQ(monster_list[behind].hp, 200) << "a bolt stops at the first monster";
}

TEST_F(ItemEffectTest, DrainLifeBoltsHurtTheLivingAndSpareTheUndead)
{
    // The goblin stands east of the player, the ghost (undead) north.
    const int goblin = monster(GOBLIN, 5, 13, 500);
    const int ghost = monster(8, 2, 10, 500);
    struct { int effect, damage; } rows[] = {
        {EFFECT_DRAIN_LIFE_1, 20 + 50}, {EFFECT_DRAIN_LIFE_2, 110}, {EFFECT_DRAIN_LIFE_3, 180}};
    for (const auto& row : rows) {
        // The goblin is healed before each row so that the loss can be compared exactly. The ghost
        // needs no healing, as it must never lose anything.
        monster_list[goblin].hp = 500;
        effect_request r{};
        r.effect = static_cast<std::uint16_t>(row.effect);
        r.direction = 6;
        r.level = r.power = 20;
        EXPECT_TRUE(run_effect(r));
        EXPECT_TRUE(r.noticed) << row.effect;
        EXPECT_EQ(monster_list[goblin].hp, 500 - row.damage) << row.effect;
        // The same request is aimed north at the ghost, three squares away, so the kind of target
        // is what makes the difference.
        r.direction = 8;
        EXPECT_TRUE(run_effect(r));
        EXPECT_EQ(monster_list[ghost].hp, 500) << "the undead have no life to drain";
    }
}

TEST_F(ItemEffectTest, ACancelledDirectionIsNotAUse)
{
    monster(STATUE, 5, 13, 200);
    // The request starts as all zeros, and direction 0 makes run_effect ask. Escape then returns
    // false, so the caller can tell that the item was not spent.
    effect_request r{};
    r.effect = EFFECT_BOLT_FIRE_1;
    keys("\x1b");
    EXPECT_FALSE(run_effect(r));
    EXPECT_FALSE(r.noticed);
    keys("6");
    EXPECT_TRUE(run_effect(r));
    EXPECT_EQ(r.direction, 6) << "the answer is kept in the request";
}

TEST_F(ItemEffectTest, DispelsChooseTheirVictims)
{
    // Both monsters stand two squares off on a diagonal, so only their nature can decide which of
    // them is hurt.
    const int evil = monster(GOBLIN, 3, 8, 500);
    const int good = monster(VILLAGER, 7, 12, 500);
    effect_request r{};
    r.effect = EFFECT_DISPEL_EVIL_3; // 1dB(3 x L) on every evil monster in view
    r.level = 20;
    EXPECT_TRUE(run_effect(r));
    EXPECT_TRUE(r.noticed);
    EXPECT_LT(monster_list[evil].hp, 500);
    // At level 20 the damage is one die of 3 x 20 = 60 sides, which leaves between 440 and 499 hit
    // points.
    EXPECT_GE(monster_list[evil].hp, 500 - 60);
    EXPECT_EQ(monster_list[good].hp, 500);
}

TEST_F(ItemEffectTest, ABallHurtsEveryMonsterInItsRadius)
{
    const int a = monster(STATUE, 5, 15, 500);
    const int b = monster(STATUE, 4, 16, 500);
    // The ball bursts at the first statue, (5, 15). The second is one step diagonally from there;
    // this one is four rows and four columns away, outside radius 2.
    const int far = monster(STATUE, 1, 19, 500);
    effect_request r{};
    r.effect = EFFECT_BALL_FIRE_1; // fire ball(2) of 80
    r.direction = 6;
    EXPECT_TRUE(run_effect(r));
    EXPECT_LT(monster_list[a].hp, 500);
    EXPECT_LT(monster_list[b].hp, 500);
    EXPECT_EQ(monster_list[far].hp, 500);
}

TEST_F(ItemEffectTest, ScaleMailBreathesItsElement)
{
    const int m = monster(STATUE, 5, 13, 1000);
    effect_request r{};
    r.effect = EFFECT_DRAGON_RED;
    r.level = r.power = r.strength = 10;
    keys("6");
    EXPECT_TRUE(run_effect(r));
    EXPECT_TRUE(said("あなたは火炎のブレスを吐いた。"));
    EXPECT_LE(monster_list[m].hp, 1000 - 125 + 0) << "125 + random_below(21) at the centre";
    r.effect = EFFECT_DRAGON_TIME;
    bool nexus = false;
    // The time breath picks its element by chance, so it is repeated up to forty times until nexus
    // turns up. No more keys are needed, because the request keeps the direction from the first
    // breath.
    for (int i = 0; i < 40 && !nexus; i++) {
        run_effect(r);
        nexus = said("あなたは因果混乱のブレスを吐いた。");
    }
    EXPECT_TRUE(nexus) << "the time breath's nexus has the nexus word";
}

TEST_F(ItemEffectTest, ASummonScrollBringsMonstersNearby)
{
    // The list is emptied first, so monster_count holds only what the scroll brought.
    wipe_monsters();
    effect_request r{};
    r.effect = EFFECT_SUM_MONSTER;
    EXPECT_TRUE(run_effect(r));
    EXPECT_TRUE(r.noticed);
    EXPECT_GE(monster_count, 1);
    EXPECT_LE(monster_count, 4 * 19) << "at most four summons, each perhaps with a group";
}

TEST_F(ItemEffectTest, AGlyphGoesUnderThePlayerOnce)
{
    effect_request r{};
    r.effect = EFFECT_GLYPH_WARDING;
    EXPECT_TRUE(run_effect(r));
    const trap_record* t = trap_at(player.pos_y, player.pos_x);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, 29);
    // The square already has a glyph, so the second use only gives the message.
    run_effect(r);
    EXPECT_TRUE(said("床が一瞬輝いたが、何もおきなかった。"));

    // The first glyph still lies here, yet the taint message is the one expected, so taint is what
    // turns the holy glyph away.
    player.taint = 10;
    r.effect = EFFECT_GLYPH_HOLY;
    run_effect(r);
    EXPECT_TRUE(said("聖なる存在が今のあなたに応えることはない。"));
}

} // namespace
