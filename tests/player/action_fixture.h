// The world of the door, digging and missile tests: the monster fixture's
// level, races and traps, the shipped object files with an object list and
// an empty pack, a remembered room drawn from rows of text, and a look at
// the generator's next draws that leaves them unused.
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
        replay_reset();
        // A flush an earlier test asked for would eat the keys this one queues.
        pending_keys = nullptr;
        flush_requested = read_raw = read_poll = awaiting_command = in_macro = in_special = false;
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

    // A room from rows of text, every grid remembered and in sight:
    //   X permanent rock  # granite  % magma  & quartz  * magma with treasure
    //   $ quartz with hidden treasure  : rubble  S secret door  + closed door
    //   ' open door  _ broken door  ~ chest  ! quest chest  . floor  @ the player
    void room(const std::vector<std::string>& rows)
    {
        wipe_level_grids();
        view_count = 0;
        player.level_height = static_cast<std::uint8_t>(rows.size());
        player.level_width = static_cast<std::uint8_t>(rows[0].size());
        for (int y = 0; y < static_cast<int>(rows.size()); y++) {
            for (int x = 0; x < static_cast<int>(rows[y].size()); x++) {
                int f = FEAT_FLOOR;
                switch (rows[y][x]) {
                case 'X': f = FEAT_PERM_SOLID; break;
                case '#': f = FEAT_WALL_EXTRA; break;
                case '%': f = FEAT_MAGMA; break;
                case '&': f = FEAT_QUARTZ; break;
                case '*': f = FEAT_MAGMA_K; break;
                case '$': f = FEAT_QUARTZ_H; break;
                case ':': f = FEAT_RUBBLE; break;
                case 'S': f = FEAT_SECRET; break;
                case '+': f = FEAT_DOOR; break;
                case '\'': f = FEAT_OPEN; break;
                case '_': f = FEAT_BROKEN; break;
                case '~': f = FEAT_CHEST; break;
                case '!': f = FEAT_QUEST_CHEST; break;
                default: break;
                }
                set_grid_feat(y, x, f);
                grid_flags[y][x] |= grid_remembered | grid_seen | grid_in_view | grid_lit;
                if (rows[y][x] == '@') place_player(y, x);
            }
        }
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
