// Level generation with the shipped world files: what every level keeps to
// over many seeds (the player on free floor, permanent walls around, vaults
// inside, stairs as the depth allows, consistent traps), the town from its
// seed, repeatability, the feeling, auto-scum, and the bounded fallbacks.
#include "tests/world/world_fixture.h"

#include "core/paths.h"
#include "data/flag_names.h"
#include "data/init.h"
#include "data/player_info.h"
#include "tests/support/support.h"
#include "world/generate_parts.h"
#include "world/level_text.h"

#include <array>

namespace {

// Both helpers read the global grids and the player record, so a test generates a level first and
// then asks about it. The ASSERTs in expect_sound_level end that helper only: the calling test
// goes on with its own checks after a fatal failure.
struct ShippedLevels : support::ShippedLevelTest {
    int count_feat(int f) const
    {
        // Covers the current level's height and width, not the whole arrays. Each matching grid
        // adds 1, as a true comparison counts as 1.
        int n = 0;
        for (int y = 0; y < player.level_height; y++)
            for (int x = 0; x < player.level_width; x++) n += grid_feat[y][x] == f;
        return n;
    }

    // What every generated level keeps to.
    void expect_sound_level(const char* what)
    {
        int h = player.level_height, w = player.level_width;
        // Checked first, since without a finished level the size and the grids below mean nothing.
        ASSERT_TRUE(level_ready) << what;
        // The sizes come in thirds: 22, 44 or 66 rows by 66, 132 or 198 columns. They must hold
        // before h - 1 and w - 1 are used as indexes.
        ASSERT_TRUE(h == 22 || h == 44 || h == 66) << what;
        ASSERT_TRUE(w == 66 || w == 132 || w == 198) << what;
        for (int x = 0; x < w; x++) {
            EXPECT_EQ(grid_feat[0][x], FEAT_PERM_SOLID) << what;
            EXPECT_EQ(grid_feat[h - 1][x], FEAT_PERM_SOLID) << what;
        }
        for (int y = 0; y < h; y++) {
            EXPECT_EQ(grid_feat[y][0], FEAT_PERM_SOLID) << what;
            EXPECT_EQ(grid_feat[y][w - 1], FEAT_PERM_SOLID) << what;
        }
        int py = player.pos_y, px = player.pos_x;
        // Fatal, because py and px index the grids in the checks that follow.
        ASSERT_TRUE(in_level_interior(py, px)) << what;
        EXPECT_EQ(grid_monster[py][px], -1) << what;
        // Depth 0 is the town. In the dungeon the character starts on bare floor outside any
        // vault, and generating the level leaves the feeling delay at 100.
        if (player.depth > 0) {
            EXPECT_EQ(grid_feat[py][px], FEAT_FLOOR) << what;
            EXPECT_FALSE(grid_flags[py][px] & grid_vault) << what;
            EXPECT_EQ(player.feeling_delay, 100) << what;
        } else {
            EXPECT_EQ(grid_feat[py][px], FEAT_MORE) << what << ": the town starts on the stairs down";
        }

        // Scans the full arrays rather than the level's own size, so that something left over from
        // a larger level before this one shows up as well.
        int players = 0;
        for (int y = 0; y < MAX_LEVEL_HEIGHT; y++) {
            for (int x = 0; x < MAX_LEVEL_WIDTH; x++) {
                // A negative entry in grid_monster marks the player. It is counted before the
                // inside test, so a stray mark beyond the level's edge also spoils the total of
                // one.
                players += grid_monster[y][x] < 0;
                bool inside = y < h && x < w;
                if (!inside) {
                    EXPECT_EQ(grid_feat[y][x], 0) << what << " touched " << y << "," << x;
                    EXPECT_EQ(grid_flags[y][x], 0) << what;
                    continue;
                }
                if (grid_flags[y][x] & grid_vault) {
                    EXPECT_TRUE(in_level_interior(y, x)) << what;
                }
                // grid_blocks_sight repeats in the flags what the feature already says. The two
                // must agree on each grid, in both directions: a wall without the flag fails, and
                // so does floor with it.
                EXPECT_EQ((grid_flags[y][x] & grid_blocks_sight) != 0, feat_blocks_sight(grid_feat[y][x])) << what;
            }
        }
        EXPECT_EQ(players, 1) << what;

        int live = 0;
        // Slot 0 is passed over, as a 0 in grid_trap means no trap. Slots below trap_max may be
        // free, which kind 0 shows.
        for (int i = 1; i < trap_max; i++) {
            const trap_record& t = trap_list[i];
            if (!t.kind) continue;
            live++;
            ASSERT_TRUE(in_level(t.pos_y, t.pos_x)) << what;
            // The link must hold both ways: the record names its grid and the grid names the
            // record's slot. A grid has room for one slot number, so two live records on the same
            // grid would fail here for one of them.
            EXPECT_EQ(grid_trap[t.pos_y][t.pos_x], i) << what;
            int f = grid_feat[t.pos_y][t.pos_x];
            std::uint32_t flags = trap_info[t.kind].flags;
            // Locks and chest traps are trap records too, and the flags of the kind decide which
            // terrain may lie under them. A kind with neither flag belongs on plain floor.
            if (flags & TRAPFLAG_LOCK) {
                EXPECT_TRUE(f == FEAT_DOOR || f == FEAT_SECRET) << what;
            } else if (flags & TRAPFLAG_CHEST) {
                EXPECT_TRUE(f == FEAT_CHEST || f == FEAT_QUEST_CHEST) << what;
            } else {
                EXPECT_EQ(f, FEAT_FLOOR) << what;
            }
        }
        // trap_count is the number of live records, while trap_max is the end of the slots in use,
        // so the two differ when there are gaps.
        EXPECT_EQ(live, trap_count) << what;
    }
};

using feature_map = std::array<std::array<std::uint8_t, MAX_LEVEL_WIDTH>, MAX_LEVEL_HEIGHT>;

// Copies the terrain of the full arrays into a value that can be compared with == after the next
// level has overwritten the grids.
feature_map features()
{
    feature_map m;
    for (int y = 0; y < MAX_LEVEL_HEIGHT; y++)
        for (int x = 0; x < MAX_LEVEL_WIDTH; x++) m[y][x] = grid_feat[y][x];
    return m;
}

} // namespace

TEST_F(ShippedLevels, EveryLevelKeepsItsInvariantsOverManySeeds)
{
    // From the first levels down to 127, the depth with no stairs down. With 30 seeds each, these
    // nine depths make 270 levels.
    const int depths[] = {1, 2, 5, 12, 30, 50, 80, 126, 127};
    int vault_levels = 0, small_levels = 0;
    for (int depth : depths) {
        for (std::uint32_t seed = 1; seed <= 30; seed++) {
            // Mixing the depth into the seed gives each pair its own sequence: depth 5 with seed 2
            // starts from 2 * 7919 + 5 = 15843.
            make_level_at(depth, seed * 7919u + depth);
            std::string what = "depth " + std::to_string(depth) + " seed " + std::to_string(seed);
            expect_sound_level(what.c_str());
            if (depth < 127) {
                EXPECT_GE(count_feat(FEAT_MORE), 3) << what;
                EXPECT_GE(count_feat(FEAT_LESS), 1) << what;
            } else {
                EXPECT_EQ(count_feat(FEAT_MORE), 0) << what << ": no way further down";
                EXPECT_GE(count_feat(FEAT_LESS), 4) << what;
            }
            // Both loop conditions test vault, so the search stops at the first vault grid and a
            // later grid cannot overwrite the answer.
            bool vault = false;
            for (int y = 0; y < player.level_height && !vault; y++)
                for (int x = 0; x < player.level_width && !vault; x++) vault = grid_flags[y][x] & grid_vault;
            vault_levels += vault;
            // Adds 1 when the level covers less than the largest area, whichever of its sides is
            // shorter.
            small_levels += player.level_height * player.level_width < MAX_LEVEL_HEIGHT * MAX_LEVEL_WIDTH;
            if (depth <= 2) {
                EXPECT_FALSE(vault) << what << ": only plain and overlapping rooms this shallow";
                // Goes through the whole table, not just the rooms of this level, so unused
                // entries must read as assembled too.
                for (const room_description& r : room_descriptions) EXPECT_EQ(r.kind, ROOM_DESC_ASSEMBLED) << what;
            }
        }
    }
    // Totals over all 270 levels. The seeds are fixed, so these counts change when the generator
    // does and not from run to run.
    EXPECT_GT(vault_levels, 5) << "vaults appear deeper down";
    EXPECT_GT(small_levels, 5) << "one level in ten is small";
}

TEST_F(ShippedLevels, TheTownIsTheSameForTheSameSeedAndLeavesTheGameSequenceAlone)
{
    town_seed = 123456;
    // The game's own sequence is put in a known state and noted before the town is made. Both the
    // index and the table must come out unchanged, or visiting the town would alter what is drawn
    // later.
    seed_level_generator(99);
    std::uint16_t index = table_index;
    auto table = state_table;
    // A blank player record stands at depth 0, so the next call builds the town.
    player = player_record{};
    generate_level();
    expect_sound_level("town");
    EXPECT_EQ(table_index, index);
    EXPECT_EQ(state_table, table) << "the town is laid out from its own seed";
    EXPECT_EQ(player.level_height, 22);
    EXPECT_EQ(player.level_width, 66);
    EXPECT_EQ(count_feat(FEAT_MORE), 1);
    EXPECT_EQ(count_feat(FEAT_LESS), 0);
    // The ten shop entrances are consecutive features from FEAT_SHOP_HEAD on, and each must appear
    // exactly once.
    for (int s = 0; s < 10; s++) EXPECT_EQ(count_feat(FEAT_SHOP_HEAD + s), 1) << "store " << s;
    feature_map first = features();
    int py = player.pos_y, px = player.pos_x;

    // Entered again at night, after other levels.
    make_level_at(3, 5);
    // The comparison below covers terrain and the starting place, not the grid flags, so a
    // difference in lighting by night would not count.
    game_turn = 70000;
    player = player_record{};
    generate_level();
    EXPECT_EQ(features(), first);
    EXPECT_EQ(player.pos_y, py);
    EXPECT_EQ(player.pos_x, px);
    EXPECT_EQ(level_feeling, 0);

    town_seed = 654321;
    // The player is still at depth 0 here, so this is a town again, with the new seed as the one
    // thing changed.
    generate_level();
    EXPECT_NE(features(), first) << "another seed, another town";
}

TEST_F(ShippedLevels, TheSameSeedMakesTheSameLevel)
{
    // The second run starts from the grids and lists the first one left behind, so anything not
    // cleared between levels would show as a difference. Seed 43 then proves that the text does
    // tell levels apart.
    make_level_at(20, 42);
    std::string a = level_as_text();
    make_level_at(20, 42);
    EXPECT_EQ(level_as_text(), a);
    make_level_at(20, 43);
    EXPECT_NE(level_as_text(), a);
}

TEST_F(ShippedLevels, FeelingFollowsTheRatingAndTheDelay)
{
    // The pairs sit on the edges of the bands: 101 gives 2 but 100 gives 3, and 11 gives 8 but 10
    // gives 9. A higher feeling means a duller level, and 10 stands for a rating of 0 or less.
    struct {
        int rating, feeling;
    } cases[] = {{101, 2}, {100, 3}, {81, 3}, {61, 4}, {41, 5}, {31, 6}, {21, 7}, {11, 8}, {10, 9}, {1, 9}, {0, 10},
                 {-5, 10}};
    for (const auto& c : cases) EXPECT_EQ(feeling_from_rating(c.rating), c.feeling) << c.rating;

    seed_level_generator(1);
    player = player_record{};
    player.depth = 4;
    // A delay still running when the level is made suppresses the feeling. Generation then sets it
    // back to 100 for the new level.
    player.feeling_delay = 30;
    generate_level();
    EXPECT_EQ(level_feeling, 0) << "the last level was left too soon";
    EXPECT_EQ(player.feeling_delay, 100);
}

TEST_F(ShippedLevels, AutoScumRetriesDullLevelsButNotForever)
{
    // The same seed with and without auto-scum: a boring first level is
    // thrown away; with the delay running (feeling 0) it never is.
    make_level_at(1, 77);
    // The premise of the test: if seed 77 gave a better first level, auto-scum would have nothing
    // to throw away and the comparison below would prove nothing.
    ASSERT_EQ(level_feeling, 10);
    std::string dull = level_as_text();
    set_option(opt::birth_autoscum, true);
    // The sequence starts from the same seed, but the dull first level is dropped and a later try
    // is kept, so the text differs.
    make_level_at(1, 77);
    EXPECT_NE(level_as_text(), dull);
    EXPECT_TRUE(level_ready) << "kept after the last try even though every level at depth 1 is dull";

    seed_level_generator(77);
    player = player_record{};
    player.depth = 1;
    // With the delay running the feeling is 0, not 10, so the first try is kept. The run below
    // with the option off must therefore give the same text.
    player.feeling_delay = 5;
    generate_level();
    std::string delayed = level_as_text();
    set_option(opt::birth_autoscum, false);
    seed_level_generator(77);
    player = player_record{};
    player.depth = 1;
    player.feeling_delay = 5;
    generate_level();
    EXPECT_EQ(level_as_text(), delayed);
}

TEST_F(ShippedLevels, QuestLevelsGoOnlyUp)
{
    quest_entry quests[2] = {};
    // Slot 0 stays blank and the quest sits in slot 1. Its active level equals the depth generated
    // below, which is what closes the way down.
    quests[1].quest_kind = 1;
    quests[1].active_level = 40;
    quest_entry* saved = quest_info;
    std::uint16_t saved_count = quest_head.record_count;
    // From here the global points at a local array, so it has to be restored before the test
    // returns. The loop uses EXPECT for that reason: a fatal ASSERT written here would leave
    // quest_info pointing at an array that is gone.
    quest_info = quests;
    quest_head.record_count = 2;
    for (std::uint32_t seed = 1; seed <= 5; seed++) {
        make_level_at(40, seed);
        expect_sound_level("quest level");
        EXPECT_EQ(count_feat(FEAT_MORE), 0);
        EXPECT_GE(count_feat(FEAT_LESS), 4);
        // A trap door would be another way down, past the quest.
        for (int i = 1; i < trap_max; i++) EXPECT_NE(trap_list[i].kind, TRAP_DOOR_KIND);
    }
    quest_info = saved;
    quest_head.record_count = saved_count;
}

TEST_F(ShippedLevels, MissingTemplatesAndMissingFloorEndCleanly)
{
    // No template of any type: vaults and quest rooms are simply not built.
    std::vector<std::uint8_t> types;
    // The types are kept in index order and put back the same way after the loop, since the table
    // is shared with other code.
    for (int i = 0; i < vault_head.record_count; i++) {
        types.push_back(vault_info[i].vault_type);
        vault_info[i].vault_type = 0;
    }
    for (std::uint32_t seed = 1; seed <= 20; seed++) {
        make_level_at(100, seed);
        expect_sound_level("no templates");
        // Relies on the order of the room kinds: those that need a template come at or after
        // ROOM_DESC_LESSER_VAULT.
        for (const room_description& r : room_descriptions) EXPECT_LT(r.kind, ROOM_DESC_LESSER_VAULT);
    }
    for (int i = 0; i < vault_head.record_count; i++) vault_info[i].vault_type = types[i];

    // A level of solid rock has no floor for stairs or furnishing.
    clear_trap_list();
    wipe_level_grids();
    player.depth = 5;
    player.level_height = 22;
    player.level_width = 66;
    for (int y = 0; y < 22; y++)
        for (int x = 0; x < 66; x++) set_grid_feat(y, x, FEAT_WALL_EXTRA);
    // That these three calls return at all is part of the test: their searches for a place must
    // give up after a bounded number of tries.
    place_stairs(FEAT_MORE, 4, 3);
    place_random_items(ALLOC_ANYWHERE, ALLOC_TRAP, 5);
    place_random_items(ALLOC_CORRIDOR, ALLOC_RUBBLE, 5);
    EXPECT_EQ(count_feat(FEAT_MORE), 0);
    EXPECT_EQ(count_feat(FEAT_RUBBLE), 0);
    EXPECT_EQ(trap_count, 0);

    // Floor only under rooms: stairs still come, the walls asked for falling.
    for (int x = 10; x < 20; x++) set_grid_feat(5, x, FEAT_FLOOR);
    place_stairs(FEAT_MORE, 2, 3);
    EXPECT_EQ(count_feat(FEAT_MORE), 2);
}
