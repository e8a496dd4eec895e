// The game's random generator (a quick 32-bit linear mode for repeatable
// layouts and a 63-word additive mode for play), dice, the normal
// distribution, and a separate cosmetic draw that never disturbs the game.
#pragma once

#include <array>
#include <cstdint>

inline constexpr std::uint32_t rand_multiplier = 1103515245u;
inline constexpr std::uint32_t rand_increment = 12345u;
inline constexpr int rand_degree = 63;          // words in the complex table
inline constexpr int rand_mix_rounds = 630;     // ten steps per table word
inline constexpr std::uint32_t rand_scale = 0x10000000u;  // 2^28
inline constexpr int normal_table_size = 256;

// Generator state. The savefile stores table_index (16-bit) and the 63
// table words; loading them and clearing quick_mode resumes the sequence.
extern bool quick_mode;                  // true at program start
extern std::uint32_t quick_state;        // quick generator state, 0 at start
extern std::uint16_t table_index;        // 0 .. rand_degree - 1
extern std::array<std::uint32_t, rand_degree> state_table;

// Cumulative normal distribution in 1/64 standard-deviation steps, scaled
// to 32768: entry i is 32768 * erf((i + 0.5) / (64 * sqrt 2)).
extern const std::array<std::int16_t, normal_table_size> normal_table;

// Fills the complex table from a seed (word i = word i-1 * multiplier +
// increment) and mixes it with 630 steps from the current table_index
// (which is not reset). Does not change quick_mode.
void seed_complex(std::uint32_t seed);

// random_below for the quick generator and for bounds above 2^28.
std::int32_t random_below_rare(std::int32_t m);

// Uniform integer in 0 .. m-1; 0 (without drawing) when m < 2. Draws from
// the quick generator when quick_mode is set, else from the complex one.
// Bounds above 2^28 combine two steps, so any positive bound is safe.
// Inline for play's case, the complex generator and a small bound: nearly
// every monster action draws several times. Each step adds the table word
// at table_index to the next one and moves the index there; the draw is
// that word's top 28 bits divided by 2^28 / bound, rejected when it comes
// out at bound or above.
inline std::int32_t random_below(std::int32_t m)
{
    if (m < 2) return 0;
    const auto bound = static_cast<std::uint32_t>(m);
    if (quick_mode || bound > rand_scale) return random_below_rare(m);
    const std::uint32_t divisor = rand_scale / bound;
    while (true) {
        // A table index beyond the table (a damaged savefile) starts again at 0.
        if (table_index >= rand_degree) table_index = 0;
        const auto j = static_cast<std::uint16_t>(table_index + 1 >= rand_degree ? 0 : table_index + 1);
        state_table[j] += state_table[table_index];
        table_index = j;
        const std::uint32_t r = (state_table[j] >> 4) / divisor;
        if (r < bound) return static_cast<std::int32_t>(r);
    }
}

// random_below(m) + 1: the one-based roll used throughout the game.
inline std::int32_t random_1_to(std::int32_t m) { return random_below(m) + 1; }

// The sum of count rolls of random_1_to(sides); 0 when sides <= 0 or
// count <= 0.
std::int32_t roll_dice(std::int32_t count, std::int32_t sides);

// The largest possible roll_dice result.
constexpr std::int32_t max_dice(std::int32_t count, std::int32_t sides) { return count * sides; }

// A normally distributed value around mean (the mean itself when
// deviation < 1), cut to 16 bits.
std::int16_t random_normal(std::int32_t mean, std::int32_t deviation);

// random_below(m) from the cosmetic generator, which is seeded from the
// clock on first use (or by seed_cosmetic) and never touches the game's
// generator state.
std::int32_t random_cosmetic(std::int32_t m);

// Seeds the cosmetic generator (for a fixed --seed run).
void seed_cosmetic(std::uint32_t seed);
// The cosmetic generator's state (seeded from the clock first if it was not
// yet), so that a recording can start it again where it stands.
std::uint32_t cosmetic_state_value();

// Both generators as the program starts: quick mode on, the quick state,
// table index and table at 0, the cosmetic generator not yet seeded.
void reset_generators();

// The current time in seconds, cut to 32 bits: the seed for a new game.
std::uint32_t clock_seed();

// A repeatable sequence: while one of these lives, draws come from the
// quick generator started at `seed`; the previous mode and quick state
// come back when it ends, and the complex sequence is not advanced.
struct quick_sequence {
    explicit quick_sequence(std::uint32_t seed);
    ~quick_sequence();
    quick_sequence(const quick_sequence&) = delete;
    quick_sequence& operator=(const quick_sequence&) = delete;

private:
    bool saved_mode;
    std::uint32_t saved_state;
};
