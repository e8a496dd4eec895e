// Replaying a recording in the headless harness: keys handed to the game
// per second (goal: at least 100,000), for a recording of a new character
// walking to and fro in the town (one move a key, each a game turn with its
// view and monsters), replayed by the program itself as
// "duskdelve --headless --replay". keys_per_s counts the start-up in, so it
// is a floor; keys_per_s_played leaves out the time a recording of the
// character's birth alone takes to replay.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_game.h"
#include "frontend/replay.h"

namespace {

const std::string program = std::string(DUSKDELVE_BINARY_DIR) + "/duskdelve";

// Plays the walk once and keeps the recording it wrote; "" on failure. The
// town of seed 1 lets the walker live through the walk (in some towns a
// townsperson kills him, and the keys after that only page the tombstone).
std::string make_walk_recording(int steps)
{
    const std::string lib = bench_lib_copy();
    const std::string dir = std::filesystem::temp_directory_path().string() + "/duskdelve-replay-bench";
    std::filesystem::create_directories(dir);
    const std::string name = "walk" + std::to_string(steps);
    const std::string keys = dir + "/" + name + ".keys";
    {
        std::ofstream out(keys);
        out << "b\na\na\n\\r\nWalker\\r\n\\r\n";
        for (int i = 0; i < steps; i++) out << ((i / 10) % 2 ? "6\n" : "4\n");
    }
    const std::string run = program + " --headless --lib " + lib + " --new --seed 1 --keys " + keys + " >/dev/null 2>&1";
    if (std::system(run.c_str()) != 0) return "";
    const std::string rec = dir + "/" + name + ".rec";
    std::error_code ec;
    std::filesystem::copy_file(lib + "/save/Walker.rec", rec, std::filesystem::copy_options::overwrite_existing, ec);
    return ec ? "" : rec;
}

// The wall-clock seconds of one replay of rec, or a negative number when it
// does not replay to its end.
double replay_seconds(const std::string& rec)
{
    const std::string run = program + " --headless --lib " + bench_lib_copy() + " --replay " + rec + " >/dev/null 2>&1";
    const double t0 = bench_seconds();
    if (std::system(run.c_str()) != 0) return -1;
    return bench_seconds() - t0;
}

void BM_HeadlessReplayKeysPerSecond(benchmark::State& state)
{
    if (!bench_game_ready()) {
        state.SkipWithError("the shipped data tree does not load");
        return;
    }
    const std::string rec = make_walk_recording(static_cast<int>(state.range(0)));
    const std::string birth = make_walk_recording(0);
    replay_script script;
    std::string error;
    if (rec.empty() || birth.empty() || !read_replay(rec.c_str(), &script, &error)) {
        state.SkipWithError("no recording to replay");
        return;
    }
    double seconds = 0, start_up = 0;
    for (auto _ : state) {
        const double walk = replay_seconds(rec), born = replay_seconds(birth);
        if (walk < 0 || born < 0) {
            state.SkipWithError("the recording did not replay to its end");
            return;
        }
        seconds += walk;
        start_up += born;
    }
    const double keys = static_cast<double>(script.key_count) * static_cast<double>(state.iterations());
    state.counters["keys"] = static_cast<double>(script.key_count);
    state.counters["keys_per_s"] = seconds > 0 ? keys / seconds : 0;
    state.counters["keys_per_s_played"] = seconds > start_up ? keys / (seconds - start_up) : 0;
}

} // namespace

BENCHMARK(BM_HeadlessReplayKeysPerSecond)->Arg(5000)->Iterations(5)->Unit(benchmark::kMillisecond);
