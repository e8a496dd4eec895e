// The world of the door, digging and missile tests: the monster fixture's
// level, races and traps, the shipped object files with an object list and
// an empty pack, a remembered lit room, and a look at the generator's next
// draws that leaves them unused.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/random.h"
#include "object/inven.h"
#include "object/object.h"
#include "tests/monster/monster_fixture.h"
#include "tests/object/object_fixture.h"
#include "world/generate.h"

namespace action_test {

struct ActionTest : monster_test::MonsterTest {
    std::vector<kind_entry> saved_kinds;

    void SetUp() override
    {
        object_test::load_object_files();
        MonsterTest::SetUp();
        saved_kinds.assign(kind_info, kind_info + kind_head.record_count);
        init_object_list(128);
        wipe_inventory();
        object_level = player.depth;
        player.exp_factor = 100;
        player.exp = player.exp_max = 380; // exactly level 10
        player.level_max = 10;
        player.stat_effective.fill(10);
        player.blows = 1;
        player.melee_dice = player.melee_sides = 1;
        player.shots = 1;
        level_ready = true;
    }

    void TearDown() override
    {
        level_ready = false;
        std::copy(saved_kinds.begin(), saved_kinds.end(), kind_info);
        free_object_list();
        MonsterTest::TearDown();
    }

    // A room from the common legend (tests/support/support.h), every grid
    // remembered, lit and in sight.
    static void room(const std::vector<std::string>& rows)
    {
        support::make_level(rows, grid_remembered | grid_seen | grid_in_view | grid_lit);
    }

    // The generator's state, to look ahead and come back.
    struct rng_state {
        bool quick;
        std::uint32_t quick_value;
        std::uint16_t index;
        std::array<std::uint32_t, rand_degree> table;
    };
    static rng_state save_rng() { return {quick_mode, quick_state, table_index, state_table}; }
    static void restore_rng(const rng_state& s)
    {
        quick_mode = s.quick;
        quick_state = s.quick_value;
        table_index = s.index;
        state_table = s.table;
    }
    // The next draws below the given bounds, left undrawn.
    static std::vector<int> peek(std::initializer_list<int> bounds)
    {
        const rng_state s = save_rng();
        std::vector<int> out;
        for (int b : bounds) out.push_back(random_below(b));
        restore_rng(s);
        return out;
    }
    // Reseeds until the next draws below the bounds pass the test.
    template <typename Test>
    static void seed_until(std::initializer_list<int> bounds, Test test)
    {
        for (std::uint32_t seed = 1; seed < 200000; seed++) {
            seed_complex(seed);
            if (test(peek(bounds))) return;
        }
        ADD_FAILURE() << "no seed gives the draws wanted";
    }

    // A trap of a kind on a grid.
    static int put_trap(int y, int x, int kind, bool visible, int charges)
    {
        trap_record t{};
        t.kind = static_cast<std::int16_t>(kind);
        t.visible = visible ? 1 : 0;
        t.charges = static_cast<std::uint8_t>(charges);
        return place_trap_record(y, x, t);
    }

    // The objects on a grid.
    static std::vector<object_record> pile(int y, int x)
    {
        std::vector<object_record> out;
        for (int i = grid_object[y][x]; i; i = object_at(i).next_o_idx) out.push_back(object_at(i));
        return out;
    }
    // Every object lying on the level.
    static std::vector<object_record> floor_objects()
    {
        std::vector<object_record> out;
        for (int i = 1; i < object_max; i++)
            if (object_at(i).kind && !object_at(i).held_m_idx) out.push_back(object_at(i));
        return out;
    }
};

} // namespace action_test
