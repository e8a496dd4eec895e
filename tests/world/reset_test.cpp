// The one call that puts the game's global state back to a fresh program's:
// what play changed in the loaded edit files is undone and their globals
// point at the loaded arrays again; the generators, the level and its lists,
// the character, the buildings, messages, input and the game's flags start
// over.
#include "tests/support/support.h"

#include <algorithm>

#include "core/paths.h"
#include "core/random.h"
#include "core/text.h"
#include "data/init.h"
#include "data/limits.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "data/player_info.h"
#include "object/inven.h"
#include "object/squelch.h"
#include "town/store.h"
#include "ui/command.h"
#include "world/generate.h"
#include "world/reset.h"
#include "world/trap.h"

namespace {

// The shipped data is loaded once and shared by the tests of this suite, so a test that frees or
// replaces part of it has to leave it whole for the next.
struct ResetTest : ::testing::Test {
    static void SetUpTestSuite() { support::load_shipped_data(); }
    static void TearDownTestSuite() { support::free_shipped_data(); }

    // A race that some unique belongs to, and that unique.
    static void unique_and_race(int* u, int* r)
    {
        *u = *r = 0;
        // Record 0 is passed over, as an index of 0 stands for nothing found, and the loop ends at
        // the first match because *u is then non-zero.
        for (int i = 1; i < unique_head.record_count && !*u; i++)
            if (unique_info[i].name && unique_info[i].race > 0) *u = i, *r = unique_info[i].race;
        // The results come back through pointers because a fatal assertion may only be used in a
        // function returning void.
        ASSERT_GT(*u, 0) << "the shipped unique file names no race";
    }
};

TEST_F(ResetTest, WhatPlayChangedInTheLoadedFilesIsUndone)
{
    int u = 0, r = 0;
    unique_and_race(&u, &r);
    const int k = support::kind_index(TV_POTION, 1);
    // A copy of the entire entry, not a reference, so the changes below do not reach it.
    const kind_entry kind_before = kind_info[k];
    const std::uint8_t art_before = artifact_info[1].art_state;
    const std::uint8_t uniques_before = monster_info[r].uniques_left;
    // If the count were already 0, setting it to 0 below would change nothing and the check after
    // the reset would prove nothing.
    ASSERT_GT(uniques_before, 0) << "the race's uniques are counted at load";
    const quest_entry quest_before = quest_info[1];

    kind_info[k].aware = !kind_before.aware;
    kind_info[k].tried = 1;
    kind_info[k].cost = kind_before.cost + 100;
    // Flipping all eight bits gives a different value whatever was loaded.
    artifact_info[1].art_state = static_cast<std::uint8_t>(art_before ^ 0xFF);
    monster_info[r].uniques_left = 0;
    monster_info[r].live_count = 9;
    unique_info[u].unique_dead = 1;
    unique_info[u].live_depth = 12;
    quest_info[1].killed = static_cast<std::int16_t>(quest_before.killed + 3);
    quest_info[1].entered = 1;

    reset_game_state();

    EXPECT_EQ(kind_info[k].aware, kind_before.aware);
    EXPECT_EQ(kind_info[k].tried, kind_before.tried);
    EXPECT_EQ(kind_info[k].cost, kind_before.cost);
    EXPECT_EQ(artifact_info[1].art_state, art_before);
    EXPECT_EQ(monster_info[r].uniques_left, uniques_before) << "counted again from the unique file";
    EXPECT_EQ(monster_info[r].live_count, 0);
    EXPECT_EQ(unique_info[u].unique_dead, 0);
    // The loaded depth is not assumed here; it is enough that the 12 set above is gone.
    EXPECT_NE(unique_info[u].live_depth, 12);
    EXPECT_EQ(quest_info[1].killed, quest_before.killed);
    EXPECT_EQ(quest_info[1].entered, quest_before.entered);
}

TEST_F(ResetTest, GlobalsPointAtTheLoadedArraysAgain)
{
    // A test that swaps in arrays of its own and does not put them back.
    static kind_entry own_kinds[2]{};
    static const limits_entry own_limits{};
    kind_entry* loaded_kinds = kind_info;
    const limits_entry* loaded_limits = limits;
    kind_info = own_kinds;
    limits = &own_limits;
    reset_game_state();
    // Comparing addresses shows that the globals are back on the very arrays that were loaded, not
    // on copies of them.
    EXPECT_EQ(kind_info, loaded_kinds);
    EXPECT_EQ(limits, loaded_limits);
}

TEST_F(ResetTest, AFreedFileIsNotPutBack)
{
    // Nothing is kept for a file once freed: its globals stay empty.
    free_info_header(&vault_head);
    bind_edit_file(edit_file_steps[EDIT_VAULT]);
    reset_game_state();
    EXPECT_EQ(vault_head.records, nullptr);
    EXPECT_EQ(vault_info, nullptr);
    char quit[256] = "";
    // Loads the vaults again for the tests that follow, since the data is shared. Zero means
    // success; otherwise the text in quit is shown with the failure.
    ASSERT_EQ(try_edit_file_step(edit_file_steps[EDIT_VAULT], CACHE_IGNORE, quit, sizeof quit), 0) << quit;
}

TEST_F(ResetTest, TheGameStartsOverAsInAFreshProgram)
{
    // The lists have to exist before the level, objects and traps below are put into them.
    init_object_list(256);  // another size than the limits give
    init_monster_list();
    init_trap_list();
    // Were the limit also 256, the size check after the reset could not tell a new list from the
    // old one.
    ASSERT_NE(limits->object_list_size, 256);

    // From here on each part of the state is moved away from its starting value, so that the
    // checks after the reset cannot pass by accident.
    quick_mode = false;
    quick_state = 77;
    table_index = 9;
    seed_complex(4242);
    support::make_level({"XXXXX", "X.@.X", "XXXXX"});
    const int o_idx = take_object_slot();
    object_at(o_idx).kind = static_cast<std::int16_t>(support::kind_index(TV_POTION, 1));
    // The object is tied to its grid by hand; both the record and the grid's index must be cleared
    // by the reset.
    grid_object[1][1] = static_cast<std::int16_t>(o_idx);
    trap_record t{};
    t.kind = 1;
    ASSERT_GT(place_trap_record(1, 3, t), 0);
    inventory[0] = support::make_object(TV_POTION, 1);
    inventory[INVEN_WIELD] = support::make_object(TV_POTION, 1);
    // The slots were filled directly, so the inventory's totals have to be brought in line with
    // them.
    recount_inventory();
    player.lev = 30;
    player.gold = 5000;
    copy_bounded(settings.full_name, "Hero", sizeof settings.full_name);
    // Toggling works whichever way the option starts out.
    set_option(opt::auto_more, !option_on(opt::auto_more));
    squelch_levels[3] = SQUELCH_GOOD;
    buildings[1].stock_count = 2;
    buildings[1].stock[0] = support::make_object(TV_POTION, 1);
    game_turn = 12345;
    level_ready = character_ready = true;
    copy_bounded(savefile_path, "/somewhere/hero", sizeof savefile_path);
    msg_print("A message from before.");
    intern_add("@r1");
    set_command('w', [] {});

    reset_game_state();

    EXPECT_TRUE(quick_mode);
    EXPECT_EQ(quick_state, 0u);
    EXPECT_EQ(table_index, 0);
    // A zeroed table is the state before any seeding; seed_complex() above had filled it.
    EXPECT_TRUE(std::all_of(state_table.begin(), state_table.end(), [](std::uint32_t w) { return w == 0; }));
    EXPECT_EQ(grid_feat[1][2], 0);
    // The player's grid is marked in grid_monster too, so a zero at (1, 2) shows that the mark is
    // gone.
    EXPECT_EQ(grid_monster[1][2], 0) << "no player on the grids";
    EXPECT_EQ(grid_object[1][1], 0);
    EXPECT_EQ(grid_trap[1][3], 0);
    EXPECT_EQ(object_count, 0);
    // One rather than zero in an empty list, because slot 0 is not handed out and the first object
    // gets index 1.
    EXPECT_EQ(object_max, 1);
    EXPECT_EQ(object_list_size, limits->object_list_size) << "sized from the limits again";
    // The old index is still used to look into the rebuilt list, where its record must be blank.
    EXPECT_EQ(object_at(o_idx).kind, 0);
    EXPECT_EQ(trap_count, 0);
    EXPECT_EQ(trap_list[1].kind, 0);
    EXPECT_EQ(monster_count, 0);
    EXPECT_EQ(monster_capacity, limits->monster_list_size);
    for (const object_record& o : inventory) EXPECT_EQ(o.kind, 0);
    EXPECT_EQ(player.lev, 0);
    EXPECT_EQ(player.gold, 0);
    EXPECT_EQ(settings.full_name[0], '\0');
    // The expected option value is taken from freshly reset settings, so the test does not have to
    // change when a default does.
    player_settings fresh{};
    options_reset(fresh);
    EXPECT_EQ(option_on(opt::auto_more), option_on(fresh, option_row(opt::auto_more)));
    EXPECT_EQ(squelch_levels[3], SQUELCH_NONE);
    EXPECT_EQ(buildings[1].stock_count, 0);
    EXPECT_EQ(buildings[1].stock[0].kind, 0);
    EXPECT_EQ(game_turn, 0);
    EXPECT_FALSE(level_ready);
    EXPECT_FALSE(character_ready);
    EXPECT_EQ(savefile_path[0], '\0');
    EXPECT_EQ(message_count(), 0);
    // An empty table still counts one entry, so 1 means that the inscription added above is gone.
    EXPECT_EQ(intern_count(), 1);
    EXPECT_FALSE(command_table['w'].run) << "the dispatch table is empty until the parts enter their commands";
}

} // namespace
