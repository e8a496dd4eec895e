// Colours of the Windows front end: the gamma table and native colours.
#include "frontend/win/logic/colour.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(WinColour, GammaTable)
{
    // No correction for gamma 0 or less, and 256 is the identity.
    for (int gamma : {0, -10, 256}) {
        gamma_table t = make_gamma_table(gamma);
        for (int i = 0; i < 256; i++) ASSERT_EQ(t[i], i) << "gamma " << gamma << " at " << i;
    }
    for (int gamma : {1, 64, 128, 200, 300, 512, 1024, 4000}) {
        gamma_table t = make_gamma_table(gamma);
        EXPECT_EQ(t[0], 0) << gamma;
        EXPECT_EQ(t[255], 255) << gamma;
        for (int i = 1; i < 256; i++) ASSERT_LE(t[i - 1], t[i]) << "gamma " << gamma << " at " << i;
        // Within two steps of 256 * (i / 256) ^ (gamma / 256) for the gammas a
        // player would use (the 8-bit logarithms lose more for extreme ones).
        for (int i = 1; i < 255 && gamma <= 1024; i++) {
            double want = 256.0 * std::pow(i / 256.0, gamma / 256.0);
            if (want > 255) want = 255;
            ASSERT_NEAR(t[i], want, 2.0) << "gamma " << gamma << " at " << i;
        }
    }
    gamma_table half = make_gamma_table(128); // square root: brighter
    EXPECT_EQ(half[64], 128);
    gamma_table twice = make_gamma_table(512); // square: darker
    EXPECT_EQ(twice[128], 64);
    EXPECT_EQ(twice[8], 0);
}

TEST(WinColour, NativeColours)
{
    gamma_table none = make_gamma_table(0);
    EXPECT_EQ(native_colour({0, 0x12, 0x34, 0x56}, none), 0x563412u); // red in the low byte
    gamma_table dark = make_gamma_table(512);
    EXPECT_EQ(native_colour({7, 128, 255, 0}, dark), 0x00FF40u);
    // Each default colour's mode byte is the index a 16-colour display uses.
    for (int i = 0; i < 16; i++) EXPECT_EQ(default_palette[i][0], vga_index_of_colour[i]) << i;
    EXPECT_EQ(native_colour(default_palette[1], none), vga_colours[vga_index_of_colour[1]]); // white
    EXPECT_EQ(native_colour(default_palette[0], none), vga_colours[vga_index_of_colour[0]]); // dark
}
