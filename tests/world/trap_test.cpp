// Traps: the trap list and its compaction, placing traps, locks, glyphs and
// the player's trap, what traps do when they go off (for seeded rolls), and
// disarming.
#include "tests/world/world_fixture.h"

#include "data/flag_names.h"
#include "data/player_info.h"

#include <set>

using world_test::WorldTest;

namespace {

// Runs the trap code on a walled 12 by 30 room with the player standing at (6, 15) on depth 1.
// Tests place traps directly through put() or through the placement functions, then read the
// outcome back from the trap list, the grid pointers, the player and the message log. Slot numbers
// and counts depend on a freshly initialised list, so a test that changes the list limit has to
// call init_trap_list() again. Tests that roll dice hold a seeded quick_sequence, which keeps
// their bounds and outcomes repeatable.
struct TrapTest : WorldTest {
    void SetUp() override
    {
        WorldTest::SetUp();
        std::vector<std::string> rows(12, "X" + std::string(28, '.') + "X");
        rows.front() = rows.back() = std::string(30, 'X');
        level(rows);
        place_player(6, 15);
        player.depth = 1;
        player.max_hp = player.hp = 100;
        level_ready = true;
        character_ready = true;
        // The limit has to be set before init_trap_list(), which takes the list's capacity from
        // it.
        test_limits.trap_list_size = 200;
        init_trap_list();
    }

    // Returns the slot the trap went into, or 0 when placement was refused. With the default 0
    // charges a trap stays in place however often it is sprung.
    int put(int y, int x, int kind, int charges = 0, bool visible = false)
    {
        trap_record r{};
        r.kind = static_cast<std::int16_t>(kind);
        r.charges = static_cast<std::uint8_t>(charges);
        r.visible = visible ? 1 : 0;
        return place_trap_record(y, x, r);
    }

    // The grid pointers and the list agree, and the count is right.
    void expect_consistent()
    {
        int live = 0;
        // Slot 0 is never handed out, because 0 in grid_trap means "no trap here". A slot below
        // trap_max whose kind is 0 is a hole left by a removal, so it counts as free.
        for (int i = 1; i < trap_max; i++) {
            if (!trap_list[i].kind) continue;
            live++;
            EXPECT_EQ(grid_trap[trap_list[i].pos_y][trap_list[i].pos_x], i);
        }
        EXPECT_EQ(live, trap_count);
        for (int y = 0; y < player.level_height; y++) {
            for (int x = 0; x < player.level_width; x++) {
                // The reverse direction: starting from the grids shows up a pointer whose slot now
                // holds a trap on another row, which the pass over the list cannot notice.
                if (grid_trap[y][x]) {
                    EXPECT_EQ(trap_list[grid_trap[y][x]].pos_y, y);
                }
            }
        }
    }
};

} // namespace

TEST_F(TrapTest, ListHandsOutSlotsAndRefusesWhenFull)
{
    test_limits.trap_list_size = 16;
    init_trap_list();
    EXPECT_EQ(trap_capacity, 16);
    // A capacity of 16 includes the unused slot 0, so 15 traps fit. Each trap gets its own column,
    // so none is refused for sharing a grid.
    for (int i = 1; i <= 15; i++) EXPECT_EQ(put(1 + i % 10, 1 + i, 2), i);
    EXPECT_EQ(trap_count, 15);
    EXPECT_EQ(put(2, 20, 2), 0) << "full";
    EXPECT_EQ(last_message(), "トラップが多すぎる！");
    EXPECT_EQ(put(2, 2, 3), 0) << "a grid holds one trap";

    remove_trap_at(2, 2);
    EXPECT_EQ(grid_trap[2][2], 0);
    EXPECT_EQ(trap_count, 14);
    // The loop's first trap went to (1 + 1 % 10, 1 + 1) = (2, 2) and took slot 1, so removing that
    // trap makes 1 the slot to reuse.
    EXPECT_EQ(put(3, 25, 2), 1) << "the freed slot is used again";
    expect_consistent();

    clear_trap_list();
    // trap_max is one past the highest slot in use, which makes it 1 for an empty list.
    EXPECT_EQ(trap_max, 1);
    EXPECT_EQ(trap_count, 0);
    EXPECT_EQ(grid_trap[3][25], 0);
}

TEST_F(TrapTest, CompactionEndsWhenAskedForMoreThanExistAndClosesHoles)
{
    for (int i = 1; i <= 10; i++) put(1 + i % 10, 2 * i, 2);
    // Removing from the middle lowers trap_count but leaves trap_max at 11, since slot 10 is still
    // in use.
    for (int slot : {2, 5, 9}) remove_trap_slot(slot);
    EXPECT_EQ(trap_max, 11);

    // A request for 0 removes no trap and only moves live ones down: 10 - 3 = 7 remain, in slots 1
    // to 7. The grid pointers have to follow the moved traps.
    compact_trap_list(0);
    EXPECT_EQ(trap_count, 7);
    EXPECT_EQ(trap_max, 8) << "holes closed";
    expect_consistent();

    // Asking for more than exist removes them all and stops.
    quick_sequence seq(99);
    compact_trap_list(50);
    EXPECT_EQ(trap_count, 0);
    EXPECT_EQ(trap_max, 1);
    EXPECT_EQ(last_message(), "トラップ情報を圧縮しています...");
    expect_consistent();
}

TEST_F(TrapTest, UpkeepCompactsNearCapacityAndClosesHoles)
{
    test_limits.trap_list_size = 120;
    init_trap_list();
    for (int y = 1; y <= 10; y++)
        for (int x = 1; x <= 10; x++) put(y, x, 2);
    EXPECT_EQ(trap_count, 100);
    quick_sequence seq(7);
    trap_list_upkeep();
    // 100 traps in a list of 120 leave about 20 slots, so upkeep has to discard at least 64 of
    // them, and at most 36 stay.
    EXPECT_LE(trap_count, 100 - 64) << "fewer than 32 slots were free";
    expect_consistent();

    clear_trap_list();
    for (int x = 1; x <= 28; x++) put(1, x, 2);
    for (int x = 1; x <= 28; x++) put(2, x, 2);
    // Of 56 traps only slots 50 to 56 survive. The list is far from full this time, so upkeep must
    // close the 49 holes without discarding a live trap.
    for (int slot = 1; slot < 50; slot++) remove_trap_slot(slot);
    EXPECT_EQ(trap_count, 7);
    trap_list_upkeep();
    EXPECT_EQ(trap_count, 7);
    EXPECT_EQ(trap_max, 8);
    expect_consistent();
}

TEST_F(TrapTest, RandomTrapsFitTheDepthAndDrawNothingWhenNoneCan)
{
    std::set<int> kinds;
    quick_sequence seq(2024);
    for (int x = 1; x <= 28; x++) {
        ASSERT_TRUE(place_random_trap(3, x));
        const trap_record* t = trap_at(3, x);
        kinds.insert(t->kind);
        EXPECT_EQ(t->visible, 0);
    }
    for (int k : kinds) EXPECT_TRUE(k == 1 || k == 2 || k == 3 || k == 16 || k == 20) << k;
    EXPECT_GT(kinds.size(), 2u);
    EXPECT_FALSE(place_random_trap(0, 0)) << "not on rock";
    // Any nonzero index marks the grid as occupied; no real monster is needed for the refusal.
    grid_monster[4][4] = 3;
    EXPECT_FALSE(place_random_trap(4, 4)) << "not under a monster";
    EXPECT_FALSE(place_random_trap(40, 4)) << "not outside the level";

    // Every floor kind is deeper than the town: no trap, and no draw.
    player.depth = 0;
    // A refused placement must leave the random state untouched, or it would shift every later
    // roll of a seeded sequence.
    std::uint32_t before = quick_state;
    EXPECT_FALSE(place_random_trap(5, 5));
    EXPECT_EQ(quick_state, before);

    // No trap doors at the bottom or on a level whose quest must be fought.
    player.depth = 127;
    for (int x = 1; x <= 28; x++) {
        // A grid holds one trap, so it is cleared first to let the new placement through.
        remove_trap_at(7, x);
        place_random_trap(7, x);
        EXPECT_NE(trap_at(7, x)->kind, TRAP_DOOR_KIND);
    }
    quest_entry quests[2] = {};
    quests[1].quest_kind = 1;
    quests[1].active_level = 30;
    // quests is a local array, so the global pointer and count are saved here and put back at the
    // end; otherwise later code would read a dead stack object.
    quest_entry* saved = quest_info;
    std::uint16_t saved_count = quest_head.record_count;
    quest_info = quests;
    quest_head.record_count = 2;
    player.depth = 30;
    for (int x = 1; x <= 28; x++) {
        remove_trap_at(8, x);
        place_random_trap(8, x);
        EXPECT_NE(trap_at(8, x)->kind, TRAP_DOOR_KIND);
    }
    quest_info = saved;
    quest_head.record_count = saved_count;
}

TEST_F(TrapTest, ChargesScaleWithDepth)
{
    // Only the dart and gas kinds have charges (scales 50 and 100).
    for (int k = 1; k < 46; k++)
        if (k != 16 && k != 20) trap_info[k].flags &= ~TRAPFLAG_FLOOR;
    quick_sequence seq(5);
    player.depth = 1;
    for (int x = 1; x <= 10; x++) {
        place_random_trap(2, x);
        EXPECT_EQ(trap_at(2, x)->charges, 1) << "1 + a draw below 0 or 1";
    }
    player.depth = 100;
    int most = 0;
    for (int x = 1; x <= 28; x++) {
        place_random_trap(4, x);
        const trap_record* t = trap_at(4, x);
        // The bounds fit a draw below scale * depth / 100: at depth 1 that gives 50 / 100 = 0 and
        // 100 / 100 = 1, so one charge either way, while at depth 100 it gives the full 50 and
        // 100.
        int limit = t->kind == 16 ? 50 : 100;
        EXPECT_GE(t->charges, 1);
        EXPECT_LE(t->charges, limit);
        most = std::max(most, static_cast<int>(t->charges));
    }
    EXPECT_GT(most, 1);
}

TEST_F(TrapTest, ClassChestLockGlyphAndPlayerTraps)
{
    quick_sequence seq(11);
    EXPECT_TRUE(place_trap_of_class(TRAPFLAG_TRAPS1, 2, 2));
    EXPECT_EQ(trap_at(2, 2)->kind, 35);
    EXPECT_FALSE(place_trap_of_class(TRAPFLAG_TRAPS3, 2, 3)) << "no kind of that class";

    set_grid_feat(3, 3, FEAT_CHEST);
    EXPECT_FALSE(place_chest_trap(3, 3)) << "every chest kind is too deep";
    // Bringing kind 4 up to depth 1 makes it eligible. Its charges then equal charge_scale
    // exactly, with no scaling by depth.
    trap_info[4].trap_level = 1;
    trap_info[4].charge_scale = 3;
    EXPECT_TRUE(place_chest_trap(3, 3));
    EXPECT_EQ(trap_at(3, 3)->kind, 4);
    EXPECT_EQ(trap_at(3, 3)->charges, 3);
    EXPECT_FALSE(place_chest_trap(3, 4)) << "only on a chest";

    set_grid_feat(4, 3, FEAT_DOOR);
    set_grid_feat(4, 4, FEAT_SECRET);
    // The third argument decides whether the lock starts out visible. A plain lock rolls 1 to 7
    // charges, while the spell's lock gets a fixed 20.
    EXPECT_TRUE(place_lock(4, 3, true, TRAP_LOCK));
    EXPECT_TRUE(place_lock(4, 4, false, TRAP_LOCK_SPELL));
    EXPECT_FALSE(place_lock(4, 5, true, TRAP_LOCK)) << "only on doors";
    EXPECT_EQ(trap_at(4, 3)->visible, 1);
    EXPECT_GE(trap_at(4, 3)->charges, 1);
    EXPECT_LE(trap_at(4, 3)->charges, 7);
    EXPECT_EQ(trap_at(4, 4)->charges, 20);
    EXPECT_EQ(trap_at(4, 4)->visible, 0);

    EXPECT_TRUE(set_player_trap(6, 10));
    EXPECT_EQ(last_message(), "トラップを仕掛けた。");
    EXPECT_EQ(trap_at(6, 10)->visible, 1);
    EXPECT_FALSE(set_player_trap(6, 11));
    EXPECT_EQ(last_message(), "まず前の罠を外して装備を取り戻さなくてはならない。");
    // Only one player trap may exist at a time, and removing it by any route has to free the
    // allowance. The refused attempt on rock below must not use it up again.
    remove_trap_at(6, 10);
    EXPECT_FALSE(set_player_trap(0, 5)) << "not on rock";
    EXPECT_TRUE(set_player_trap(6, 11));

    // The glyph goes on the player's own grid, which SetUp() put at (6, 15).
    EXPECT_TRUE(place_glyph(29));
    EXPECT_EQ(trap_at(6, 15)->kind, 29);
    EXPECT_FALSE(place_glyph(29)) << "a grid holds one trap";
}

TEST_F(TrapTest, StrikesHitOnlyByLuckAgainstHeavyArmour)
{
    struct {
        int ac, power;
        // Bounds on hits in 1000 tries. They centre on 50 and 950, so about one try in twenty hits
        // against hopeless odds and about one in twenty misses against none.
        int low, high;
    } cases[] = {{1000, 125, 30, 70}, {0, 125, 920, 980}, {0, 0, 30, 70}};
    for (const auto& c : cases) {
        player.ac = static_cast<std::int16_t>(c.ac);
        // Seeding anew for each case keeps its count independent of the cases before it.
        quick_sequence seq(31337);
        int hits = 0;
        for (int i = 0; i < 1000; i++) hits += trap_strikes(c.power);
        EXPECT_GE(hits, c.low) << c.ac << "/" << c.power;
        EXPECT_LE(hits, c.high) << c.ac << "/" << c.power;
    }
}

TEST_F(TrapTest, SpringingHurtsByKindAndUsesUpCharges)
{
    quick_sequence seq(77);
    // A pit: 2d6, or a soft landing.
    put(6, 15, 2, 0);
    spring_trap(6, 15);
    EXPECT_TRUE(said("落し穴に落ちてしまった！"));
    // 2d6 takes 2 to 12 points from 100, which leaves 88 to 98.
    EXPECT_GE(player.hp, 88);
    EXPECT_LE(player.hp, 98);
    EXPECT_TRUE(flag(6, 15, grid_remembered));
    EXPECT_NE(trap_at(6, 15), nullptr) << "no charges: it stays";
    player.hp = 100;
    player.feather = 1;
    spring_trap(6, 15);
    EXPECT_TRUE(said("落し穴の底に柔らかに着地した。"));
    EXPECT_EQ(player.hp, 100);
    player.feather = 0;

    // Gas blinds unless the player is protected; a single charge is used up.
    remove_trap_at(6, 15);
    put(6, 15, 20, 1);
    spring_trap(6, 15);
    EXPECT_GE(player.blind, 25);
    EXPECT_LT(player.blind, 75);
    EXPECT_EQ(trap_at(6, 15), nullptr);
    player.blind = 0;
    player.no_blind = 1;
    put(6, 15, 20, 3);
    spring_trap(6, 15);
    EXPECT_EQ(player.blind, 0);
    // The charge is spent even though protection kept the gas from having any effect: 3 becomes 2.
    EXPECT_EQ(trap_at(6, 15)->charges, 2);
    remove_trap_at(6, 15);

    // A trap door takes the player one level down.
    put(6, 15, TRAP_DOOR_KIND);
    spring_trap(6, 15);
    // The fall changes the depth and sets leave_level, but the current grids stay in place, so the
    // test can carry on with the same level.
    EXPECT_EQ(player.depth, 2);
    EXPECT_TRUE(player.leave_level);
    EXPECT_TRUE(said("床が抜けて下の階に落ちてしまった！"));
    remove_trap_at(6, 15);

    // A sleeping dart slows when it hits (no armour to stop it).
    player.ac = 0;
    put(6, 15, 16);
    // Even without armour a dart can miss, hence up to ten tries. Stopping at the first hit means
    // the value checked is from a single dose.
    for (int i = 0; i < 10 && !player.slow; i++) spring_trap(6, 15);
    EXPECT_GE(player.slow, 20);
    EXPECT_TRUE(said("小さなダーツが飛んできて刺さった！", 30));
    remove_trap_at(6, 15);

    // A trap that kills names itself as the cause.
    player.hp = 0;
    put(6, 15, 3);
    spring_trap(6, 15);
    EXPECT_TRUE(player.dead);
    EXPECT_STREQ(player.cause_of_death, "スパイクの穴");
}

TEST_F(TrapTest, DisarmingOutcomesFollowTheRolls)
{
    put(5, 15, 2, 0, false);
    EXPECT_FALSE(try_disarm(5, 15)) << "an unknown trap cannot be disarmed";
    EXPECT_NE(trap_at(5, 15), nullptr);
    EXPECT_FALSE(try_disarm(5, 16)) << "no trap";
    remove_trap_at(5, 15);
    put(5, 15, TRAP_PLAYER, 0, true);
    EXPECT_FALSE(try_disarm(5, 15)) << "a kind without DISARM";
    EXPECT_NE(trap_at(5, 15), nullptr);
    remove_trap_at(5, 15);

    // A disarm earns experience: give the character a real experience factor.
    player.exp_factor = 100;
    player.lev = player.level_max = 1;
    struct {
        int skill;
        bool lit; // whether the player's own grid is in view
        int removed_low, removed_high; // successes in 200
    } cases[] = {
        {100, true, 190, 200}, {50, true, 80, 120}, {0, true, 0, 12},
        // In the dark the skill counts a tenth: 100 disarms like 10.
        {100, false, 6, 32},
    };
    for (const auto& c : cases) {
        player.skill_disarm = static_cast<std::int16_t>(c.skill);
        // The skill check looks at whether the player's own grid is seen, so toggling this flag is
        // enough to switch between light and dark.
        if (c.lit) grid_flags[6][15] |= grid_seen;
        else grid_flags[6][15] &= static_cast<std::uint8_t>(~grid_seen);
        quick_sequence seq(4242);
        int removed = 0, failed = 0, set_off = 0;
        for (int i = 0; i < 200; i++) {
            // Hit points are restored before each try so that repeated falls cannot kill the
            // player, and so that the plain failure check can compare against the maximum.
            player.hp = player.max_hp;
            put(5, 15, 2, 0, true);
            int before_messages = message_count();
            bool again = try_disarm(5, 15);
            // Two results tell three outcomes apart: the trap is gone after a success, it remains
            // with true returned when another try is possible, and it remains with false returned
            // when it went off.
            bool gone = trap_at(5, 15) == nullptr;
            if (gone) {
                removed++;
                EXPECT_FALSE(again);
                // Experience for the disarm may raise the level, with its own messages after.
                EXPECT_TRUE(said("トラップを解除した。"));
            } else if (again) {
                failed++;
                EXPECT_EQ(last_message(), "トラップの解除に失敗した。");
                EXPECT_EQ(player.hp, player.max_hp) << "a plain failure does not set it off";
            } else {
                set_off++;
                // Springing the trap adds messages after this one, so the search covers everything
                // logged since the try began.
                EXPECT_TRUE(said("トラップを作動させてしまった！", message_count() - before_messages));
                EXPECT_TRUE(said("落し穴に落ちてしまった！", 2));
            }
            // Clears what a failed try left behind; otherwise the next put() would be refused and
            // the old trap reused.
            remove_trap_at(5, 15);
        }
        EXPECT_GE(removed, c.removed_low) << c.skill;
        EXPECT_LE(removed, c.removed_high) << c.skill;
        EXPECT_EQ(removed + failed + set_off, 200);
        if (c.skill == 0) {
            EXPECT_EQ(failed, 0) << "with no skill every miss sets it off";
        }
        if (c.skill == 50) {
            EXPECT_GT(failed, set_off);
        }
    }
}
