// Start-up to the first screen through the headless harness: the program
// loads the data tree, shows its first screen and exits when the (empty) key
// script is used up. The first run builds the raw caches; later runs use them.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace {

void BM_HeadlessStartupToFirstScreen(benchmark::State& state)
{
    std::string bin = DUSKDELVE_BINARY_DIR;
    std::string cmd = bin + "/duskdelve --headless --lib " + bin + "/lib < /dev/null > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("the game did not start");
    }
}
BENCHMARK(BM_HeadlessStartupToFirstScreen)->Unit(benchmark::kMillisecond);

} // namespace
