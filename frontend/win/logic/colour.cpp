// Colours of the Windows front end: gamma, native colours and the defaults.
#include "frontend/win/logic/colour.h"

#include <cstdlib>

namespace {

// 256 * log2(x) for x = 1-255, rounded, by repeated squaring in fixed point
// (exact enough to be computed at compile time without floating point).
constexpr std::uint32_t log2_times_256(std::uint32_t x)
{
    std::uint32_t whole = 0;
    while ((x >> (whole + 1)) != 0) whole++;
    // y = x / 2^whole in [1, 2), held with 30 fraction bits.
    std::uint64_t y = (static_cast<std::uint64_t>(x) << 30) >> whole;
    std::uint32_t fraction = 0; // 9 bits, the last one for rounding
    for (int bit = 0; bit < 9; bit++) {
        y = (y * y) >> 30;
        fraction <<= 1;
        if (y >= (std::uint64_t{2} << 30)) {
            y >>= 1;
            fraction |= 1;
        }
    }
    return whole * 256 + (fraction + 1) / 2;
}

constexpr std::array<std::uint16_t, 256> make_log_table()
{
    std::array<std::uint16_t, 256> t{};
    for (std::uint32_t i = 1; i < 256; i++) t[i] = static_cast<std::uint16_t>(8 * 256 - log2_times_256(i));
    return t;
}

} // namespace

const std::array<std::uint16_t, 256> gamma_log_table = make_log_table();
static_assert(make_log_table()[1] == 2048 && make_log_table()[128] == 256 && make_log_table()[255] == 1);
static_assert(make_log_table()[64] == 512 && make_log_table()[192] == 106);

gamma_table make_gamma_table(int gamma)
{
    gamma_table t{};
    for (int i = 0; i < 256; i++) t[i] = static_cast<std::uint8_t>(i);
    if (gamma <= 0) return t;
    for (int i = 1; i < 255; i++) {
        // e = 256 * log2(256 / result), scaled from the component's own.
        std::int64_t e = static_cast<std::int64_t>(gamma_log_table[i]) * gamma / 256;
        if (e > 2048 + 256) {
            t[i] = 0; // below half a step
            continue;
        }
        // The component whose logarithm is nearest (the table falls as i rises).
        int best = 255;
        std::int64_t best_d = std::llabs(e - gamma_log_table[255]);
        for (int j = 254; j >= 1; j--) {
            std::int64_t d = std::llabs(e - gamma_log_table[j]);
            if (d < best_d) {
                best = j;
                best_d = d;
            } else if (gamma_log_table[j] > e) {
                break;
            }
        }
        t[i] = static_cast<std::uint8_t>(best);
    }
    return t;
}

std::uint32_t native_colour(const std::array<std::uint8_t, 4>& entry, const gamma_table& gamma)
{
    return static_cast<std::uint32_t>(gamma[entry[1]]) | (static_cast<std::uint32_t>(gamma[entry[2]]) << 8) |
           (static_cast<std::uint32_t>(gamma[entry[3]]) << 16);
}

// Display indices: 0 black, 1 dark red, 2 dark green, 3 brown, 4 dark blue,
// 5 purple, 6 teal, 7 light grey, 8 grey, 9 red, 10 green, 11 yellow,
// 12 blue, 13 magenta, 14 cyan, 15 white.
const std::array<std::uint8_t, 16> vga_index_of_colour = {0, 15, 7, 11, 1, 2, 12, 3, 8, 7, 13, 11, 9, 10, 14, 3};

const std::array<std::uint32_t, 16> vga_colours = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

const std::array<std::array<std::uint8_t, 4>, 16> default_palette = {{
    {0, 0x00, 0x00, 0x00},   // dark
    {15, 0xFF, 0xFF, 0xFF},  // white
    {7, 0x80, 0x80, 0x80},   // slate
    {11, 0xFF, 0x80, 0x00},  // orange
    {1, 0xC0, 0x00, 0x00},   // red
    {2, 0x00, 0x80, 0x40},   // green
    {12, 0x00, 0x40, 0xFF},  // blue
    {3, 0x80, 0x40, 0x00},   // umber
    {8, 0x40, 0x40, 0x40},   // light dark
    {7, 0xC0, 0xC0, 0xC0},   // light white
    {13, 0xFF, 0x00, 0xFF},  // violet
    {11, 0xFF, 0xFF, 0x00},  // yellow
    {9, 0xFF, 0x40, 0x40},   // light red
    {10, 0x00, 0xFF, 0x00},  // light green
    {14, 0x00, 0xFF, 0xFF},  // light blue
    {3, 0xC0, 0x80, 0x40},   // light umber
}};
