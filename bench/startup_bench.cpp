// Start-up to the first screen through the headless harness: the program
// loads the data tree, shows its first screen and exits when the (empty) key
// script is used up. The first run builds the raw caches; later runs use them.
// The time is the wall clock of a whole run; the program's own CPU time (user
// and system, from the children's resource usage) is reported beside it.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

namespace {

double children_cpu_seconds()
{
    rusage use{};
    getrusage(RUSAGE_CHILDREN, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
}

void BM_HeadlessStartupToFirstScreen(benchmark::State& state)
{
    std::string bin = DUSKDELVE_BINARY_DIR;
    std::string cmd = bin + "/duskdelve --headless --lib " + bin + "/lib < /dev/null > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        state.SkipWithError("the game did not start");
        return;
    }
    // The shell that std::system starts is a child too: its share is taken
    // off with a run of the same shell doing nothing.
    const std::string empty = "true < /dev/null > /dev/null 2>&1";
    double shell = children_cpu_seconds();
    for (int i = 0; i < 20; i++) std::system(empty.c_str());
    shell = (children_cpu_seconds() - shell) / 20;
    const double before = children_cpu_seconds();
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("the game did not start");
    }
    const double per_run = (children_cpu_seconds() - before) / static_cast<double>(state.iterations()) - shell;
    state.counters["program_cpu_ms"] = per_run * 1e3;
}
BENCHMARK(BM_HeadlessStartupToFirstScreen)->Unit(benchmark::kMillisecond);

} // namespace
