// The game's random generator, dice, the normal distribution and the cosmetic draw.
#include "core/random.h"

bool quick_mode = true;
std::uint32_t quick_state = 0;
std::uint16_t table_index = 0;
std::array<std::uint32_t, rand_degree> state_table{};
const std::array<std::int16_t, normal_table_size> normal_table{};

void seed_complex(std::uint32_t) {}
std::int32_t random_below(std::int32_t) { return 0; }
std::int32_t random_1_to(std::int32_t m) { return random_below(m) + 1; }
std::int32_t roll_dice(std::int32_t, std::int32_t) { return 0; }
std::int16_t random_normal(std::int32_t mean, std::int32_t) { return static_cast<std::int16_t>(mean); }
std::int32_t random_cosmetic(std::int32_t) { return 0; }
void seed_cosmetic(std::uint32_t) {}
std::uint32_t clock_seed() { return 0; }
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
