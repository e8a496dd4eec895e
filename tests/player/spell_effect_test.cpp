// The spell-request effects: a sized bolt rolls its power level's dice with
// the level term in the sides and the damage boost on the sides, a sized
// ball does its level's fixed damage, and a split ball shares it out.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/effect_names.h"
#include "monster/death.h"
#include "object/effect.h"
#include "player/spell_effect.h"
#include "tests/monster/monster_fixture.h"

namespace {

using monster_test::MonsterTest;

constexpr int STATUE = 5;

// The races are compiled afresh for every test, so a changed statue does not
// outlive its test.
struct SpellEffectTest : MonsterTest {
    void SetUp() override
    {
        MonsterTest::SetUp();
        settings.delay_factor = 0;
        recompute_view();
    }

    // The hit points a fresh statue six grids east loses to one spell
    // request at a power level, cast at level `level` with a damage boost.
    int damage(int effect, int power, int level, int boost)
    {
        wipe_monsters();
        const int m = support::put_monster(STATUE, 5, 16);
        if (!m) return -1;
        monster_list[m].hp = monster_list[m].max_hp = 30000;
        update_monster_view(m, true);
        player.spell_damage = static_cast<std::int16_t>(boost);
        effect_request r{};
        r.effect = static_cast<std::uint16_t>(effect);
        r.spell = power;
        r.direction = 6;
        r.level = level;
        r.beam_chance = 0;
        r.spell_boosts = true;
        EXPECT_TRUE(run_effect(r));
        return 30000 - monster_list[m].hp;
    }
};

TEST_F(SpellEffectTest, SizedBoltsRollTheirLevelsDice)
{
    // Power level 1: 4 dice of 3 + level / 10 sides; level 3: 12 dice of 3 + level / 10.
    struct bolt_case {
        int power, level, boost;
        int low, high;
    };
    const bolt_case cases[] = {
        {1, 1, 0, 4, 12},    // 4d3
        {1, 20, 0, 4, 20},   // 4d5
        {1, 20, 3, 4, 28},   // 4d7: the boost raises the sides (5 -> 7), not the total
        {3, 30, 0, 12, 72},  // 12d6
        {15, 16, 0, 8, 64},  // 8d(6 + 16 / 8)
    };
    for (const bolt_case& c : cases) {
        int least = 1 << 30, most = 0;
        for (int i = 0; i < 400; i++) {
            const int d = damage(EFFECT_BOLT_MISSILE_X, c.power, c.level, c.boost);
            least = std::min(least, d);
            most = std::max(most, d);
        }
        EXPECT_GE(least, c.low) << "power " << c.power << " level " << c.level;
        EXPECT_LE(most, c.high) << "power " << c.power << " level " << c.level;
        EXPECT_GT(most, (c.low + c.high) / 2) << "the upper half is reached";
    }
}

TEST_F(SpellEffectTest, SizedBallsDoTheirLevelsDamage)
{
    struct ball_case {
        int effect, power, boost, expected;
    };
    const ball_case cases[] = {
        {EFFECT_BALL_FIRE_X, 10, 0, 45},
        {EFFECT_BALL_FIRE_X, 12, 0, 150},
        {EFFECT_BALL_ACID_X, 10, 3, 59},        // (45 x 13 + 9) / 10
        // Split between two kinds at one centre: half the damage each.
        {EFFECT_BALL_COLD_ELEC_X, 23, 0, 114},  // 57 + 57
        {EFFECT_BALL_ELEM_X, 27, 0, 172},       // four times 43
    };
    for (const ball_case& c : cases) EXPECT_EQ(damage(c.effect, c.power, 30, c.boost), c.expected) << c.effect;
}

} // namespace
