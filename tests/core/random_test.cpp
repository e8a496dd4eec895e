// Both generator modes, repeatable sequences, dice, the normal distribution
// and the cosmetic draw.
#include "core/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Puts the generator into complex mode with a known table.
void start_complex(std::uint32_t seed)
{
    // The index is set before seeding because the table that comes out depends on it as well as on
    // the seed. Without this step a test would inherit the index left by the test before it.
    quick_mode = false;
    table_index = 0;
    seed_complex(seed);
}

// Holds the mode flag, quick state, index and additive table, so that one comparison shows whether
// a call moved the game's generator. The defaulted operator compares member by member, and the
// table element by element.
struct generator_snapshot {
    bool mode;
    std::uint32_t quick;
    std::uint16_t index;
    std::array<std::uint32_t, rand_degree> table;
    bool operator==(const generator_snapshot&) const = default;
};

// The values are matched to the members by position, so this order must follow the declaration
// order in the struct.
generator_snapshot snapshot() { return {quick_mode, quick_state, table_index, state_table}; }

std::vector<std::int32_t> draws(int count, std::int32_t bound)
{
    // Bounds below 2 would give a list of zeros and leave the generator where it was, as
    // TinyBoundsDoNotDraw checks.
    std::vector<std::int32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(random_below(bound));
    return out;
}

}  // namespace

TEST(Random, KnownSequences)
{
    // Computed independently from the linear step and the additive table.
    quick_mode = true;
    quick_state = 12345;
    EXPECT_EQ(draws(8, 100), (std::vector<std::int32_t>{82, 65, 83, 5, 75, 24, 80, 68}));

    start_complex(42);
    EXPECT_EQ(table_index, 0);  // 630 mixing steps return to the starting index
    EXPECT_EQ(state_table[0], 1717925u);
    EXPECT_EQ(draws(8, 1000), (std::vector<std::int32_t>{516, 924, 979, 562, 325, 340, 671, 799}));
}

TEST(Random, TinyBoundsDoNotDraw)
{
    start_complex(7);
    // Taken after seeding, so that only the calls with bounds 1, 0 and -5 and the one-sided die
    // could make a difference.
    const generator_snapshot before = snapshot();
    for (std::int32_t m : {1, 0, -5}) EXPECT_EQ(random_below(m), 0) << m;
    EXPECT_EQ(random_1_to(1), 1);
    EXPECT_TRUE(snapshot() == before);
}

TEST(Random, SeedDependsOnSeedAndStartingIndex)
{
    quick_mode = false;
    table_index = 0;
    seed_complex(99);
    const auto first = state_table;
    table_index = 0;
    seed_complex(99);
    EXPECT_EQ(state_table, first);
    // Same seed, other starting index: the index must come back to 5 after the mixing, but the
    // table must differ from the one seeded at 0.
    table_index = 5;
    seed_complex(99);
    EXPECT_EQ(table_index, 5);
    EXPECT_NE(state_table, first);
}

TEST(Random, RepeatableSequenceLeavesTheGameSequenceAlone)
{
    start_complex(2024);
    const generator_snapshot start = snapshot();
    const std::vector<std::int32_t> expected = draws(20, 1000);

    // The 20 expected draws moved the generator on, so it is wound back by hand. The same 20
    // numbers are then due again, unless the town sequences below disturb them.
    quick_mode = false;
    quick_state = start.quick;
    table_index = start.index;
    state_table = start.table;
    std::vector<std::int32_t> town_a, town_b;
    {
        // The block sets the lifetime of the sequence: its draws come from seed 555, and complex
        // mode must be back once it has gone out of scope.
        quick_sequence town(555);
        town_a = draws(30, 66);
    }
    {
        quick_sequence town(555);
        town_b = draws(30, 66);
    }
    EXPECT_EQ(town_a, town_b);
    EXPECT_FALSE(quick_mode);
    EXPECT_EQ(draws(20, 1000), expected);
}

TEST(Random, EveryBoundStaysInRange)
{
    start_complex(31337);
    // The bounds cover tiny values, both neighbours of 2^28 and the largest 32-bit value, so that
    // a change in how large bounds are scaled shows up.
    const std::int32_t bounds[] = {2, 3, 100, (1 << 28) - 1, 1 << 28, (1 << 28) + 1, 1'500'000'000, INT32_MAX};
    for (bool quick : {false, true}) {
        quick_mode = quick;
        quick_state = 77;
        for (std::int32_t m : bounds) {
            bool low_half = false, high_half = false;
            for (int i = 0; i < 400; ++i) {
                // Integer division makes the halves uneven for odd bounds: with m = 3, m / 2 is 1,
                // so only 0 counts as low while 1 and 2 count as high. In 400 draws both sides
                // should still turn up.
                std::int32_t r = random_below(m);
                ASSERT_GE(r, 0) << m;
                ASSERT_LT(r, m) << m;
                (r < m / 2 ? low_half : high_half) = true;
            }
            EXPECT_TRUE(low_half && high_half) << m << (quick ? " quick" : " complex");
        }
    }
}

TEST(Random, SmallBoundsAreEven)
{
    start_complex(8);
    std::array<int, 6> counts{};
    // Each face is expected 60000 / 6 = 10000 times with a standard deviation of about 91, so the
    // margin of 500 is more than five deviations. The draw is used directly as an index and must
    // stay below 6.
    for (int i = 0; i < 60000; ++i) ++counts[random_below(6)];
    for (int c : counts) {
        EXPECT_GT(c, 9500);
        EXPECT_LT(c, 10500);
    }
}

TEST(Random, Dice)
{
    start_complex(3);
    // A zero or negative count or number of sides gives 0, and one-sided dice give exactly their
    // count. For 3d6 each extreme has a chance of 1 in 216, so 2000 rolls should meet it about
    // nine times.
    struct {
        std::int32_t count, sides, low, high;
    } cases[] = {{3, 0, 0, 0}, {0, 6, 0, 0}, {-2, 6, 0, 0}, {3, -4, 0, 0}, {1, 1, 1, 1}, {4, 1, 4, 4}, {3, 6, 3, 18}};
    for (const auto& c : cases) {
        bool saw_low = false, saw_high = false;
        for (int i = 0; i < 2000; ++i) {
            std::int32_t r = roll_dice(c.count, c.sides);
            ASSERT_GE(r, c.low);
            ASSERT_LE(r, c.high);
            saw_low = saw_low || r == c.low;
            saw_high = saw_high || r == c.high;
        }
        EXPECT_TRUE(saw_low && saw_high) << c.count << "d" << c.sides;
    }
    // Checked while compiling, so max_dice must stay usable in a constant expression.
    static_assert(max_dice(3, 6) == 18);
}

TEST(Random, NormalTable)
{
    const std::int16_t first[8] = {206, 613, 1022, 1430, 1838, 2245, 2652, 3058};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(normal_table[i], first[i]);
    EXPECT_EQ(normal_table[64], 22493);
    EXPECT_EQ(normal_table[128], 31304);
    const std::int16_t last[8] = {32765, 32765, 32765, 32766, 32766, 32766, 32766, 32767};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(normal_table[248 + i], last[i]);
    for (int i = 0; i < normal_table_size; ++i) {
        // This is the share of a normal curve within (i + 0.5) / 64 deviations of the mean, scaled
        // to 32768. For i = 0 it comes to about 204.3, and the stored 206 lies within the
        // tolerance of 2.
        const double exact = 32768.0 * std::erf((i + 0.5) / (64.0 * std::sqrt(2.0)));
        EXPECT_NEAR(normal_table[i], exact, 2.0) << i;
        if (i > 0) {
            EXPECT_GE(normal_table[i], normal_table[i - 1]) << i;
        }
    }
}

TEST(Random, NormalDistribution)
{
    start_complex(11);
    // A zero or negative deviation means no spread, so the mean itself comes back.
    EXPECT_EQ(random_normal(10, 0), 10);
    EXPECT_EQ(random_normal(-3, -8), -3);

    // With deviation 64 the spread is the table index itself, so the values
    // follow a normal curve of standard deviation 64 around the mean.
    double sum = 0, squares = 0;
    int within_one = 0;
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
        const int d = random_normal(1000, 64) - 1000;
        ASSERT_LE(std::abs(d), 256);
        sum += d;
        squares += double(d) * d;
        within_one += std::abs(d) <= 64;
    }
    EXPECT_NEAR(sum / n, 0.0, 2.0);
    // The mean was already subtracted from d, so the root of the average square is the deviation
    // itself.
    EXPECT_NEAR(std::sqrt(squares / n), 64.0, 2.0);
    EXPECT_NEAR(double(within_one) / n, 0.683, 0.02);

    // The result is cut to 16 bits.
    EXPECT_EQ(random_normal(70000, 0), static_cast<std::int16_t>(70000 - 65536));
}

TEST(Random, CosmeticDrawNeverTouchesTheGame)
{
    start_complex(5);
    // The quick state is given a known value although complex mode is on, so that the snapshot
    // would also betray a change to the idle state.
    quick_state = 1234;
    const generator_snapshot before = snapshot();
    seed_cosmetic(9);
    std::vector<std::int32_t> first;
    for (int i = 0; i < 10; ++i) first.push_back(random_cosmetic(4));
    EXPECT_TRUE(snapshot() == before);
    seed_cosmetic(9);
    std::vector<std::int32_t> again;
    for (int i = 0; i < 10; ++i) again.push_back(random_cosmetic(4));
    EXPECT_EQ(first, again);
    for (std::int32_t r : first) EXPECT_TRUE(r >= 0 && r < 4);

    // Its sequence is the quick generator's from the same seed.
    quick_mode = true;
    // The same value that was passed to seed_cosmetic, with the same bound of 4, must yield the
    // same ten numbers.
    quick_state = 9;
    EXPECT_EQ(draws(10, 4), first);
}
