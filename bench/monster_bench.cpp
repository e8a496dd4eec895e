// Monster turns on a full list: the shipped races placed across a large open
// level, then game turns of energy, actions and upkeep. Reports monster
// actions per game turn and game turns per second.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

#include "core/paths.h"
#include "core/random.h"
#include "data/info.h"
#include "data/init.h"
#include "data/limits.h"
#include "monster/monster.h"
#include "monster/turn.h"
#include "player/player.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/trap.h"
#include "world/view.h"

namespace {

void quiet(const char*) {}
void quiet_flush() {}

bool load_data()
{
    static const bool ok = [] {
        namespace fs = std::filesystem;
        std::string dest = (fs::temp_directory_path() / "duskdelve-monster-bench").string();
        std::error_code ec;
        fs::remove_all(dest, ec);
        fs::copy(std::string(DUSKDELVE_BINARY_DIR) + "/lib", dest, fs::copy_options::recursive, ec);
        set_info_message_hooks(quiet, quiet_flush);
        init_directories(dest.c_str());
        if (load_all_edit_files(CACHE_USE) != 0) return false;
        count_uniques_per_race();
        init_monster_list();
        init_monster_memory();
        build_view_table();
        init_trap_list();
        return build_race_alloc_table();
    }();
    return ok;
}

// A large lit room with the player in the middle and the list filled.
void fill_level(int depth)
{
    options_reset();
    player = player_record{};
    player.lev = 20;
    player.max_hp = player.hp = 200;
    player.skill_stealth = 3;
    player.noise = 1u << 27;
    player.depth = static_cast<std::int16_t>(depth);
    monster_level = depth;
    wipe_monsters();
    generate_plain_level(MAX_LEVEL_HEIGHT, MAX_LEVEL_WIDTH);
    for (int tries = 0; tries < 100000 && monster_count < monster_capacity - 1; tries++)
        spawn_monster(random_1_to(MAX_LEVEL_HEIGHT - 2), random_1_to(MAX_LEVEL_WIDTH - 2));
}

void BM_GameTurnsWithFullMonsterList(benchmark::State& state)
{
    if (!load_data()) {
        state.SkipWithError("the shipped edit files do not load (run edit_check)");
        return;
    }
    seed_complex(42);
    quick_mode = false;
    fill_level(static_cast<int>(state.range(0)));
    std::int64_t turns = 0, monsters = 0;
    for (auto _ : state) {
        if (monster_count < monster_capacity / 2) {
            state.PauseTiming();
            fill_level(static_cast<int>(state.range(0)));
            state.ResumeTiming();
        }
        monster_gain_energy();
        run_monster_turns(100);
        monster_upkeep();
        game_turn++;
        turns++;
        monsters += monster_count;
    }
    state.SetItemsProcessed(turns);
    state.counters["monsters"] = turns ? static_cast<double>(monsters) / static_cast<double>(turns) : 0.0;
    state.counters["turns_per_s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameTurnsWithFullMonsterList)->Arg(5)->Arg(30);

void BM_PlaceOneMonsterWithCompany(benchmark::State& state)
{
    if (!load_data()) {
        state.SkipWithError("the shipped edit files do not load (run edit_check)");
        return;
    }
    seed_complex(7);
    quick_mode = false;
    fill_level(20);
    for (auto _ : state) {
        if (monster_count > monster_capacity - 40) {
            state.PauseTiming();
            wipe_monsters();
            state.ResumeTiming();
        }
        spawn_monster(random_1_to(MAX_LEVEL_HEIGHT - 2), random_1_to(MAX_LEVEL_WIDTH - 2));
    }
}
BENCHMARK(BM_PlaceOneMonsterWithCompany);

} // namespace
