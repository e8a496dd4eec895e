// A game's start: the flavours dealt, a new character's game set up from
// nothing (the creation screens answered by a key feed, the town made) and a
// savefile loaded back into a freshly reset game, each timed in CPU terms per
// run (the goal is at most 2 ms of CPU for a load and for a new game).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/bench_game.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/term.h"
#include "core/text.h"
#include "object/alchemy.h"
#include "object/describe.h"
#include "persist/pref.h"
#include "persist/save.h"
#include "player/player.h"
#include "ui/options.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/reset.h"

namespace {

// Keys handed to the game one at a time, each when it waits for one, so a
// screen that discards keys typed ahead of it loses none.
const char* feed = nullptr;
term_extra_hook plain_hook = nullptr;

int feed_keys(int code, int value)
{
    if (code == TERM_XTRA_EVENT && value) {
        if (!feed || !*feed) return -1;
        term_key_press(static_cast<unsigned char>(*feed++));
        return 0;
    }
    return plain_hook ? plain_hook(code, value) : 0;
}

// The creation screens of a new game: the first sex, race and class, the
// roller's first character accepted, a name, and the game started.
constexpr const char* birth_keys = "aaa\rTester\r\r";

// What a new game does between the start screen's choice and its first
// turn (the game reset beforehand): the seeds, the flavours and recipes, the character (through the
// creation screens), the visuals and the town. False when creation did not
// end with a character.
bool start_new_game(std::uint32_t seed)
{
    seed_complex(seed);
    quick_mode = false;
    plain_hook = term_screen->extra_hook;
    term_screen->extra_hook = feed_keys;
    feed = birth_keys;
    begin_new_character();
    term_screen->extra_hook = plain_hook;
    bool used_up = !*feed;
    restore_default_visuals();
    generate_level();
    level_ready = true;
    return used_up && std::strcmp(settings.full_name, "Tester") == 0;
}

// What loading does between the start screen's choice and the first turn
// (the game reset beforehand): the savefile read, the flavours and recipes dealt again
// and the visuals put back.
bool load_saved_game(const std::string& path)
{
    copy_bounded(savefile_path, path.c_str(), sizeof(savefile_path));
    bool loaded = false;
    if (!load_game(&loaded) || !loaded) return false;
    deal_flavours();
    deal_recipes();
    restore_default_visuals();
    return true;
}

// Dealing the flavours: what every new game and every load does once.
void BM_DealFlavours(benchmark::State& state)
{
    if (!bench_game_ready()) return state.SkipWithError("the shipped data tree does not load");
    std::uint32_t seed = 1;
    for (auto _ : state) {
        flavor_seed = seed++;
        deal_flavours();
    }
}
BENCHMARK(BM_DealFlavours)->Unit(benchmark::kMicrosecond);

void BM_NewGameStart(benchmark::State& state)
{
    if (!bench_game_ready()) return state.SkipWithError("the shipped data tree does not load");
    std::uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        reset_game_state();
        state.ResumeTiming();
        if (!start_new_game(seed++)) {
            state.SkipWithError("character creation did not finish with the key feed");
            break;
        }
    }
    reset_game_state();
}
BENCHMARK(BM_NewGameStart)->Unit(benchmark::kMillisecond);

// Loads a savefile of a new character in the town (argument 0) or on a
// dungeon level of that depth, with its monsters and objects.
void BM_LoadSavefile(benchmark::State& state)
{
    if (!bench_game_ready()) return state.SkipWithError("the shipped data tree does not load");
    const int depth = static_cast<int>(state.range(0));
    reset_game_state();
    if (!start_new_game(7)) return state.SkipWithError("character creation did not finish with the key feed");
    if (depth > 0) {
        player.depth = static_cast<std::int16_t>(depth);
        player.max_depth = static_cast<std::int16_t>(depth);
        generate_level();
    }
    character_ready = true;
    const std::string path = std::string(dir_path(DIR_SAVE)) + path_separator + "bench-load-" + std::to_string(depth);
    copy_bounded(savefile_path, path.c_str(), sizeof(savefile_path));
    if (!save_game()) {
        reset_game_state();
        return state.SkipWithError("the savefile could not be written");
    }
    for (auto _ : state) {
        state.PauseTiming();
        reset_game_state();
        state.ResumeTiming();
        if (!load_saved_game(path)) {
            state.SkipWithError("the savefile did not load");
            break;
        }
    }
    reset_game_state();
}
BENCHMARK(BM_LoadSavefile)->Arg(0)->Arg(30)->Arg(99)->Unit(benchmark::kMillisecond);

} // namespace
