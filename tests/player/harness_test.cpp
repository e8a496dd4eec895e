// A whole new game through the headless harness: the same seed and keys
// create the same character and reach the same first dungeon level, screen
// for screen; another seed gives another character.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/files.h"

namespace {

// Runs the game on a key script with a seed; the snapshots it wrote.
std::string play(const std::string& keys, int seed)
{
    std::string dir = make_temp_dir();
    std::string lib = copy_runtime_lib();
    EXPECT_TRUE(write_file(dir + "/keys", keys));
    std::string screens = dir + "/screens";
    std::string command = std::string(DUSKDELVE_BINARY_DIR) + "/duskdelve --headless --new --seed " +
                          std::to_string(seed) + " --lib " + lib + " --keys " + dir + "/keys --screen " + screens +
                          " 2>" + dir + "/errors";
    EXPECT_EQ(std::system(command.c_str()), 0) << read_file(dir + "/errors");
    return read_file(screens);
}

// Male human warrior, the first roll, a name, then down the stairs the town
// starts the character on.
const char* new_game_to_level_one = "b\na\na\n@screen\n\\r\nMika\\r\n\\r\n@screen\n>\n\\r\n@screen\n";

} // namespace

TEST(NewGameThroughTheHarness, TheSameSeedGivesTheSameScreens)
{
    std::string first = play(new_game_to_level_one, 42);
    std::string second = play(new_game_to_level_one, 42);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    // The last snapshot is on dungeon level 1 with the new character.
    std::size_t last = first.rfind("--- screen 0");
    ASSERT_NE(last, std::string::npos);
    std::string level_one = first.substr(last);
    // Snapshots are UTF-8; the literals here are Shift-JIS.
    EXPECT_NE(level_one.find(sjis_to_utf8("   1 階")), std::string::npos);
    EXPECT_NE(level_one.find(sjis_to_utf8("戦士")), std::string::npos);

    // Another seed rolls another character (age, history or statistics differ).
    std::string other = play(new_game_to_level_one, 43);
    std::size_t sheet = other.find("--- screen 0");
    ASSERT_NE(sheet, std::string::npos);
    EXPECT_NE(first.substr(0, first.find("--- screen 0", 1)), other.substr(0, other.find("--- screen 0", 1)));
}
