// Replaying a recording in the headless harness: keys handed to the game
// per second (goal: at least 100,000), for a recording of a new character
// walking to and fro in the town, replayed by the program itself as
// "duskdelve --headless --replay" (start-up included, so the figure is a
// floor).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_game.h"
#include "frontend/replay.h"

namespace {

const std::string program = std::string(DUSKDELVE_BINARY_DIR) + "/duskdelve";

// Plays the walk once and keeps the recording it wrote; "" on failure.
std::string make_walk_recording(int steps)
{
    const std::string lib = bench_lib_copy();
    const std::string dir = std::filesystem::temp_directory_path().string() + "/duskdelve-replay-bench";
    std::filesystem::create_directories(dir);
    const std::string keys = dir + "/walk.keys";
    {
        std::ofstream out(keys);
        out << "b\na\na\n\\r\nWalker\\r\n\\r\n";
        for (int i = 0; i < steps; i++) out << ((i / 10) % 2 ? "6\n" : "4\n");
    }
    const std::string run = program + " --headless --lib " + lib + " --new --seed 4 --keys " + keys + " >/dev/null 2>&1";
    if (std::system(run.c_str()) != 0) return "";
    const std::string rec = dir + "/walk.rec";
    std::error_code ec;
    std::filesystem::copy_file(lib + "/save/Walker.rec", rec, std::filesystem::copy_options::overwrite_existing, ec);
    return ec ? "" : rec;
}

void BM_HeadlessReplayKeysPerSecond(benchmark::State& state)
{
    if (!bench_game_ready()) {
        state.SkipWithError("the shipped data tree does not load");
        return;
    }
    const std::string rec = make_walk_recording(static_cast<int>(state.range(0)));
    replay_script script;
    std::string error;
    if (rec.empty() || !read_replay(rec.c_str(), &script, &error)) {
        state.SkipWithError("no recording to replay");
        return;
    }
    const std::string run = program + " --headless --lib " + bench_lib_copy() + " --replay " + rec + " >/dev/null 2>&1";
    double seconds = 0;
    for (auto _ : state) {
        const double t0 = bench_seconds();
        if (std::system(run.c_str()) != 0) {
            state.SkipWithError("the recording did not replay to its end");
            return;
        }
        seconds += bench_seconds() - t0;
    }
    state.counters["keys"] = static_cast<double>(script.key_count);
    state.counters["keys_per_s"] =
        seconds > 0 ? static_cast<double>(script.key_count) * static_cast<double>(state.iterations()) / seconds : 0;
}

} // namespace

BENCHMARK(BM_HeadlessReplayKeysPerSecond)->Arg(20000)->Iterations(5)->Unit(benchmark::kMillisecond);
