// Colours of the Windows front end: the gamma table, the native colour of a
// palette entry, the default palette of the sixteen game colours and the
// built-in indices a 16-colour display draws them with.
#pragma once

#include <array>
#include <cstdint>

using gamma_table = std::array<std::uint8_t, 256>;

// round(256 * log2(256 / i)) for i = 1-255 (entry 0 unused): the built-in
// logarithm table the gamma table is computed from.
extern const std::array<std::uint16_t, 256> gamma_log_table;

// Maps a component i to about 256 * (i / 256) ^ (gamma / 256) in 8-bit
// fixed point; 0 and 255 stay fixed, gamma 256 is the identity, and a gamma
// of 0 or less gives the identity (no correction).
gamma_table make_gamma_table(int gamma);

// A palette entry (mode byte, red, green, blue) as red, green and blue after
// the gamma table, packed as a Windows colour value (0x00BBGGRR).
std::uint32_t native_colour(const std::array<std::uint8_t, 4>& entry, const gamma_table& gamma);

// The sixteen game colours before any preference file: mode byte (the
// 16-colour index), red, green, blue.
extern const std::array<std::array<std::uint8_t, 4>, 16> default_palette;

// On a 16-colour display: the display's colour index for each game colour,
// and the colour each display index shows.
extern const std::array<std::uint8_t, 16> vga_index_of_colour;
extern const std::array<std::uint32_t, 16> vga_colours;
