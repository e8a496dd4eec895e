// The game's random generator (quick and complex modes), dice, the normal
// distribution and the cosmetic draw.
#include "core/random.h"

#include <ctime>
#include <limits>

// Turns 32-bit generator words into fair bounded integers, dice sums and bell-curve values.
// raw_draw picks the source by quick_mode and feeds 28-bit values to draw_below, which scales and
// rejects them; roll_dice and random_normal go through the header's random_below. That inline
// function and complex_step advance the same table_index and state_table, so both must keep the
// same arithmetic. Cosmetic draws reuse draw_below on their own lazily seeded state.
bool quick_mode = true;
std::uint32_t quick_state = 0;
std::uint16_t table_index = 0;
std::array<std::uint32_t, rand_degree> state_table{};

// Entry i: 32768 * erf((i + 0.5) / (64 * sqrt 2)), rounded, kept monotone.
const std::array<std::int16_t, normal_table_size> normal_table = {
    206, 613, 1022, 1430, 1838, 2245, 2652, 3058, 3462, 3867, 4270, 4673, 5074, 5474, 5873, 6271,
    6667, 7061, 7454, 7845, 8234, 8621, 9006, 9389, 9769, 10148, 10524, 10898, 11269, 11638, 12004, 12367,
    12728, 13085, 13440, 13792, 14141, 14486, 14829, 15168, 15504, 15837, 16166, 16492, 16815, 17134, 17449, 17761,
    18069, 18374, 18675, 18973, 19266, 19556, 19842, 20125, 20403, 20678, 20949, 21216, 21479, 21739, 21994, 22246,
    22493, 22738, 22978, 23214, 23446, 23675, 23899, 24120, 24337, 24550, 24760, 24965, 25167, 25365, 25559, 25750,
    25937, 26121, 26300, 26477, 26649, 26818, 26984, 27146, 27305, 27460, 27612, 27761, 27906, 28048, 28187, 28323,
    28456, 28585, 28712, 28835, 28956, 29073, 29188, 29300, 29409, 29515, 29619, 29720, 29818, 29914, 30007, 30098,
    30187, 30273, 30356, 30437, 30516, 30593, 30668, 30740, 30811, 30879, 30946, 31010, 31073, 31133, 31192, 31249,
    31304, 31358, 31410, 31460, 31509, 31556, 31602, 31646, 31689, 31730, 31770, 31809, 31846, 31882, 31917, 31950,
    31983, 32014, 32045, 32074, 32102, 32129, 32155, 32181, 32205, 32228, 32251, 32273, 32294, 32314, 32333, 32352,
    32370, 32387, 32404, 32420, 32435, 32450, 32464, 32477, 32491, 32503, 32515, 32527, 32538, 32548, 32558, 32568,
    32577, 32586, 32595, 32603, 32611, 32618, 32625, 32632, 32639, 32645, 32651, 32657, 32662, 32667, 32672, 32677,
    32682, 32686, 32690, 32694, 32698, 32702, 32705, 32708, 32711, 32714, 32717, 32720, 32722, 32725, 32727, 32729,
    32731, 32733, 32735, 32737, 32739, 32740, 32742, 32743, 32744, 32746, 32747, 32748, 32749, 32750, 32751, 32752,
    32753, 32754, 32755, 32756, 32756, 32757, 32758, 32758, 32759, 32759, 32760, 32760, 32761, 32761, 32762, 32762,
    32762, 32763, 32763, 32763, 32764, 32764, 32764, 32764, 32765, 32765, 32765, 32766, 32766, 32766, 32766, 32767,
};
static_assert(normal_table.size() == normal_table_size);

namespace {

std::uint32_t cosmetic_state = 0;
// A separate flag, because 0 is a valid generator state and cannot mark an unseeded one.
bool cosmetic_seeded = false;

// Unsigned arithmetic wraps modulo 2^32; from state 0 the next word is 12345, which gives the draw
// 12345 >> 4 = 771.
constexpr std::uint32_t linear_step(std::uint32_t value) { return value * rand_multiplier + rand_increment; }

// One step of the complex (additive) generator; returns the new word.
std::uint32_t complex_step()
{
    // Index 62 wraps to 0. Callers must bring table_index below rand_degree first, since the table
    // is read at it unchecked.
    std::uint16_t j = (table_index + 1 >= rand_degree) ? 0 : static_cast<std::uint16_t>(table_index + 1);
    state_table[j] += state_table[table_index];
    table_index = j;
    return state_table[j];
}

// One 28-bit draw from the mode in use.
std::uint32_t raw_draw()
{
    if (quick_mode) {
        quick_state = linear_step(quick_state);
        // The lowest bits of a linear generator modulo 2^32 repeat after very few steps, so they
        // are dropped.
        return quick_state >> 4;
    }
    // A table index beyond the table (a damaged savefile) starts again at 0.
    if (table_index >= rand_degree) table_index = 0;
    return complex_step() >> 4;
}

// A uniform value below bound (>= 2) from a source of 28-bit draws. Bounds
// up to 2^28 use the divisor with rejection; larger bounds, which would
// make the divisor 0, combine two draws into a 56-bit value and reject the
// incomplete last block, so every bound stays fair.
template <class Draw>
std::int32_t draw_below(std::uint32_t bound, Draw draw)
{
    if (bound > rand_scale) {
        constexpr std::uint64_t span = std::uint64_t{1} << 56;
        const std::uint64_t limit = span - span % bound;
        while (true) {
            // The first draw fills the high 28 bits; separate statements fix that order, which a
            // repeatable sequence depends on.
            std::uint64_t value = std::uint64_t{draw()} << 28;
            value |= draw();
            if (value < limit) return static_cast<std::int32_t>(value % bound);
        }
    }
    // For bound 100 the divisor is 2684354, so draws from 268435400 up give 100 and are drawn
    // again; the other results get 2684354 draws each.
    const std::uint32_t divisor = rand_scale / bound;
    while (true) {
        std::uint32_t r = draw() / divisor;
        if (r < bound) return static_cast<std::int32_t>(r);
    }
}

std::uint32_t cosmetic_draw()
{
    cosmetic_state = linear_step(cosmetic_state);
    return cosmetic_state >> 4;
}

}  // namespace

void seed_complex(std::uint32_t seed)
{
    state_table[0] = seed;
    for (int i = 1; i < rand_degree; ++i) state_table[i] = linear_step(state_table[i - 1]);
    if (table_index >= rand_degree) table_index = 0;
    // 630 steps go round the 63 words ten times, so table_index ends where it began; the same seed
    // gives another sequence from another starting index.
    for (int i = 0; i < rand_mix_rounds; ++i) complex_step();
}

std::int32_t random_below_rare(std::int32_t m)
{
    // Must precede the cast: 0 would divide by zero in draw_below and a negative bound would
    // become a huge one.
    if (m < 2) return 0;
    return draw_below(static_cast<std::uint32_t>(m), raw_draw);
}

std::int32_t roll_dice(std::int32_t count, std::int32_t sides)
{
    if (sides <= 0 || count <= 0) return 0;
    // The 64-bit sum holds any count times sides, so the total can be capped at the 32-bit maximum
    // instead of wrapping.
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < count; ++i) sum += random_1_to(sides);
    constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(sum > top ? top : sum);
}

std::int16_t random_normal(std::int32_t mean, std::int32_t deviation)
{
    if (deviation < 1) return static_cast<std::int16_t>(static_cast<std::uint16_t>(mean & 0xFFFF));
    const std::int32_t t = random_below(32768);
    // Binary search for the first entry not below t. The last entry equals the largest t, 32767,
    // so low stays within 0 to 255.
    int low = 0;
    int high = normal_table_size;
    while (low < high) {
        int mid = (low + high) / 2;
        if (t > normal_table[mid]) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    // low counts 1/64 deviations: t = 22400 stops at entry 64, one whole deviation. The spread
    // therefore stays under four deviations, and a second draw picks the side.
    const std::int64_t spread = std::int64_t{deviation} * low / 64;
    const std::int64_t value = (random_below(100) < 50) ? mean - spread : mean + spread;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

std::int32_t random_cosmetic(std::int32_t m)
{
    // Seeding comes before the bound check, so even a call with m below 2 fixes the cosmetic
    // state.
    if (!cosmetic_seeded) seed_cosmetic(clock_seed());
    if (m < 2) return 0;
    return draw_below(static_cast<std::uint32_t>(m), cosmetic_draw);
}

void seed_cosmetic(std::uint32_t seed)
{
    cosmetic_state = seed;
    cosmetic_seeded = true;
}

std::uint32_t cosmetic_state_value()
{
    if (!cosmetic_seeded) seed_cosmetic(clock_seed());
    return cosmetic_state;
}

std::uint32_t clock_seed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

// The table and its index need no saving, as quick draws leave them alone. Nested sequences unwind
// correctly because each restores what it found.
quick_sequence::quick_sequence(std::uint32_t seed) : saved_mode(quick_mode), saved_state(quick_state)
{
    quick_mode = true;
    quick_state = seed;
}

quick_sequence::~quick_sequence()
{
    quick_mode = saved_mode;
    quick_state = saved_state;
}

void reset_generators()
{
    quick_mode = true;
    quick_state = 0;
    table_index = 0;
    // An all-zero table only ever yields 0, so seed_complex or a loaded table must come before
    // quick_mode is cleared.
    state_table.fill(0);
    cosmetic_state = 0;
    cosmetic_seeded = false;
}
