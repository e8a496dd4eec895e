// The headless harness's command line: a size, a seed or a key script it
// cannot use is a usage error (status 2) with its reason, never a game
// started on a guess.
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct run_result {
    int status = -1;
    std::string output;
};

// Runs the harness with the arguments (standard error joined to the output).
run_result run_harness(const std::string& args)
{
    static const std::string lib = copy_runtime_lib();
    const std::string command =
        std::string(DUSKDELVE_BINARY_DIR) + "/duskdelve --headless --lib " + lib + " " + args + " 2>&1 </dev/null";
    run_result r;
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof(buf), p)) r.output += buf;
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(HarnessOptions, WhatCannotBeUsedIsAUsageError)
{
    const std::string dir = make_temp_dir();
    const struct {
        std::string args;
        const char* reason;
    } cases[] = {
        {"--size 80x24junk", "--size wants COLSxROWS"},
        {"--size 80x", "--size wants COLSxROWS"},
        {"--size x24", "--size wants COLSxROWS"},
        {"--size -80x24", "--size wants COLSxROWS"},
        {"--seed -1", "--seed wants a number"},
        {"--seed 4294967296", "--seed wants a number"},
        {"--seed 12junk", "--seed wants a number"},
        {"--seed ''", "--seed wants a number"},
        {"--keys " + dir, "the key script is a directory"},
    };
    for (const auto& c : cases) {
        const run_result r = run_harness(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(HarnessOptions, TheLargestSeedAndAPlainSizeAreTaken)
{
    const std::string keys = make_temp_dir() + "/empty.keys";
    ASSERT_TRUE(write_file(keys, "# nothing\n"));
    const run_result r = run_harness("--size 100x30 --seed 4294967295 --keys " + keys);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("--- screen 0 100x30 ---"), std::string::npos) << r.output;
}

} // namespace
