// Levels built with the shipped edit files and the monster tables: the
// population is consistent with the grid, town residents are town races,
// and the same seed gives the same population.
#include "core/paths.h"
#include "data/init.h"
#include "monster/monster.h"
#include "object/object.h"
#include "persist/pref.h"
#include "tests/support/support.h"
#include "tests/world/world_fixture.h"
#include "world/generate_parts.h"
#include "world/level_text.h"
#include "world/populate.h"

#include <vector>

namespace {

// Runs each test on the shipped data with a clean population. Levels made by one test write to the
// unique records, so these are reset before every test and the monsters are wiped after it.
struct PopulatedLevels : support::ShippedLevelTest {
    static void SetUpTestSuite()
    {
        ShippedLevelTest::SetUpTestSuite();
        count_uniques_per_race();
    }

    void SetUp() override
    {
        ShippedLevelTest::SetUp();
        // Undoes what earlier levels left behind: -1 means on no level, and a zero in the second
        // field means not dead.
        for (int u = 1; u < unique_head.record_count; u++) {
            unique_info[u].live_depth = -1;
            unique_info[u].unique_dead = 0;
        }
        count_uniques_per_race();
        init_monsters();
    }
    void TearDown() override
    {
        wipe_monsters();
        ShippedLevelTest::TearDown();
    }

    // Every live record stands on its own grid, on open ground, and the
    // grid holds no monster that the list does not know.
    void expect_consistent(const char* what)
    {
        int live = 0;
        // Slot 0 is skipped because a 0 in the grid means that no monster stands there.
        for (int i = 1; i < monster_max; i++) {
            const monster_record& m = monster_list[i];
            // The list may have holes below monster_max, so that bound is not the number of live
            // monsters; monster_count is.
            if (!m.r_idx) continue;
            live++;
            // The link must hold both ways: the record names its grid and the grid names the
            // record's slot. Two records on one grid fail here, as the grid can hold only one
            // index.
            EXPECT_EQ(grid_monster[m.pos_y][m.pos_x], i) << what;
            EXPECT_FALSE(grid_flags[m.pos_y][m.pos_x] & grid_blocks_sight) << what;
            EXPECT_GE(m.hp, 1) << what;
        }
        EXPECT_EQ(live, monster_count) << what;
        // Counting from the grid's side finds what the loop above cannot: an index left on a grid
        // after its monster has gone. With 10 live monsters and 11 marked grids, only this count
        // fails.
        int on_grid = 0;
        for (int y = 0; y < player.level_height; y++)
            for (int x = 0; x < player.level_width; x++) on_grid += grid_monster[y][x] > 0;
        EXPECT_EQ(on_grid, monster_count) << what;
    }

    // Counts grids that hold something, not objects: a pile of three adds one.
    int grid_object_count() const
    {
        int n = 0;
        for (int y = 0; y < player.level_height; y++)
            for (int x = 0; x < player.level_width; x++) n += grid_object[y][x] != 0;
        return n;
    }

    // Empty slots are kept as 0, so comparing two results also compares which slot each monster
    // took.
    std::vector<int> races() const
    {
        std::vector<int> r;
        for (int i = 1; i < monster_max; i++) r.push_back(monster_list[i].r_idx);
        return r;
    }
};

TEST_F(PopulatedLevels, DungeonLevelsGetAConsistentPopulation)
{
    for (int depth : {1, 5, 15, 40}) {
        for (std::uint32_t seed = 1; seed <= 3; seed++) {
            make_level_at(depth, seed);
            std::string what = "depth " + std::to_string(depth) + " seed " + std::to_string(seed);
            EXPECT_GT(monster_count, 0) << what;
            expect_consistent(what.c_str());
            for (int i = 1; i < monster_max; i++) {
                // A nonzero u_idx marks a unique, whose record must name the depth it was placed
                // on.
                if (monster_list[i].u_idx) {
                    EXPECT_EQ(unique_info[monster_list[i].u_idx].live_depth, depth) << what;
                }
            }
        }
    }
}

TEST_F(PopulatedLevels, RacesShowTheirOwnGlyphsUntilAPreferenceLineChangesThem)
{
    for (int r = 0; r < monster_head.record_count; r++) {
        EXPECT_EQ(monster_info[r].display_char, monster_info[r].default_char) << r;
        EXPECT_EQ(monster_info[r].display_attr, monster_info[r].default_attr) << r;
    }
    // Race 1, colour 4, character 0x58, which is 'X'. The line is a writable array because the
    // parser takes a non-const pointer.
    char line[] = "R:1:4:0x58";
    EXPECT_EQ(run_pref_line(line), 0);
    EXPECT_EQ(monster_info[1].display_char, 'X');
    EXPECT_EQ(monster_info[1].display_attr, 4);
    // Records run from 0 to record_count - 1, so record_count itself is the first number out of
    // range, and the parser answers 1 instead of 0.
    std::string beyond = "R:" + std::to_string(monster_head.record_count) + ":4:0x58";
    EXPECT_EQ(run_pref_line(beyond.data()), 1) << "no such race";
    // Besides being tested, the reset keeps the changed glyph from reaching later tests.
    reset_monster_visuals();
    EXPECT_EQ(monster_info[1].display_char, monster_info[1].default_char);
}

TEST_F(PopulatedLevels, ObjectsJoinTheLevelOnceTheirListExists)
{
    make_level_at(8, 21);
    EXPECT_EQ(grid_object_count(), 0) << "no object list, no objects";
    init_object_list();
    int total = 0;
    for (std::uint32_t seed = 1; seed <= 3; seed++) {
        make_level_at(8, seed);
        int on_grid = grid_object_count();
        // Summed over three seeds, so a single level without objects does not fail the test.
        total += on_grid;
        // Two piles with five objects between them give 2 on the grid and 5 in the list, so the
        // grid count can be lower but not higher.
        EXPECT_LE(on_grid, object_count) << "every pile starts with a live object";
        expect_consistent("with objects");
    }
    EXPECT_GT(total, 0);
    object_placement_enabled = false;
    make_level_at(8, 1);
    EXPECT_EQ(grid_object_count(), 0) << "switched off";
    // The switch is global and has to be turned on again for the tests that follow. A failed
    // EXPECT does not leave the function, so this line is still reached.
    object_placement_enabled = true;
    free_object_list();
}

TEST_F(PopulatedLevels, TheTownHoldsTownRacesOnly)
{
    // The town has a seed of its own, fixed here next to the level seed.
    town_seed = 4242;
    make_level_at(0, 9);
    EXPECT_GE(monster_count, 4);
    expect_consistent("town");
    for (int i = 1; i < monster_max; i++) {
        if (monster_list[i].r_idx) {
            EXPECT_EQ(monster_info[monster_list[i].r_idx].level, 0);
        }
    }
}

TEST_F(PopulatedLevels, TheSameSeedGivesTheSamePopulationAndANewLevelStartsEmpty)
{
    make_level_at(10, 77);
    std::vector<int> first = races();
    int count = monster_count;
    // A level of another depth and seed comes in between, so the repeat has to start from a
    // different state. Monsters left over from it would raise the count or shift the slots.
    make_level_at(12, 5);
    make_level_at(10, 77);
    EXPECT_EQ(monster_count, count) << "the last level's monsters are gone";
    EXPECT_EQ(races(), first);

    monster_placement_enabled = false;
    make_level_at(10, 77);
    EXPECT_EQ(monster_count, 0);
    monster_placement_enabled = true;
}

} // namespace

TEST(MimicColour, PotionAndRingMimicsTakeAFlavourColour)
{
    // No ring flavour is orange (colour 3); every potion colour is a game
    // colour other than dark.
    std::array<int, 16> ring{}, potion{};
    // The tallies have sixteen slots, so the colours drawn must lie between 0 and 15. With 3000
    // draws for each symbol, a colour that can occur is very unlikely to be missed.
    for (int i = 0; i < 3000; i++) {
        ring[mimic_colour('=')]++;
        potion[mimic_colour('!')]++;
    }
    EXPECT_EQ(ring[3], 0) << "no orange ring";
    // Tallies cannot be negative, so a zero sum proves that neither symbol drew colour 0.
    EXPECT_EQ(ring[0] + potion[0], 0);
    EXPECT_GT(ring[11], ring[3]) << "gold rings are common";
    for (int c = 1; c < 16; c++) EXPECT_GT(potion[c], 0) << "potion colour " << c;
}
