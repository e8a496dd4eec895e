// Keyboard translation: the special keys and their macro-trigger sequence.
#include "frontend/win/logic/keys.h"

#include <gtest/gtest.h>

#include <string>

TEST(WinKeys, SpecialKeys)
{
    // Clear, Pause, Page Up .. Help, F1 .. F24.
    for (int vk : {0x0C, 0x13, 0x21, 0x25, 0x2D, 0x2E, 0x2F, 0x70, 0x7B, 0x87}) EXPECT_TRUE(is_special_key(vk)) << vk;
    // Letters, digits, Return, Escape, Space, Shift, the number pad, F25.
    for (int vk : {0x41, 0x30, 0x0D, 0x1B, 0x20, 0x10, 0x60, 0x88, 0x12}) EXPECT_FALSE(is_special_key(vk)) << vk;
}

TEST(WinKeys, SequencesCarryModifiersAndScanCode)
{
    const std::string start(1, '\x1F');
    const std::string end(1, '\r');
    struct {
        int vk;
        std::uint32_t key_data;
        bool control, shift, alt;
        std::string expected;
    } cases[] = {
        {0x70, 0x003B0001, false, true, false, start + "Sx3B" + end},    // Shift-F1
        {0x26, 0x01480001, false, false, false, start + "x48" + end},    // Up: the extended bit is not the scan code
        {0x22, 0x00510001, true, true, true, start + "CSAx51" + end},    // all three, in this order
        {0x87, 0x00760001, true, false, false, start + "Cx76" + end},
        {0x2E, 0x00E30001, false, false, true, start + "AxE3" + end},    // upper-case hex digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(translate_key_down(c.vk, c.key_data, c.control, c.shift, c.alt), c.expected) << c.vk;
    // Ordinary keys go on to character translation.
    EXPECT_EQ(translate_key_down('A', 0x001E0001, false, true, false), "");
    EXPECT_EQ(special_key_sequence(0x0F, false, false, false), start + "x0F" + end);
}
