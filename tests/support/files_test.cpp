// The test library's temporary directories go with the process that made
// them however it ends, and only with that process.
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Whatever the way it ended, it did not end well.
bool ended_badly(int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }

TEST(TempDirs, ACrashedTestProgramLeavesNoDirectoryBehind)
{
    for (int sig : {SIGABRT, SIGSEGV}) {
        // The child notes the directory it made where this process can read it.
        const std::string note = make_temp_dir() + "/made";
        EXPECT_EXIT(
            {
                write_file(note, make_temp_dir());
                std::raise(sig);
                std::_Exit(0);  // not reached: the signal still ends the program
            },
            ended_badly, "");
        const std::string made = read_file(note);
        ASSERT_FALSE(made.empty()) << sig;
        EXPECT_FALSE(fs::exists(made)) << "left behind by signal " << sig;
    }
}

TEST(TempDirs, AChildProgramRemovesOnlyItsOwnDirectories)
{
    const std::string mine = make_temp_dir();
    const std::string note = mine + "/made";
    EXPECT_EXIT(
        {
            write_file(note, make_temp_dir());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::exists(mine)) << "the child's exit took its parent's directory";
    const std::string made = read_file(note);
    ASSERT_FALSE(made.empty());
    EXPECT_FALSE(fs::exists(made));
}

TEST(TempDirs, DirectoriesOfAProgramKilledOutrightGoNextTime)
{
    // A process that has ended (and been waited for) names the directory.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) std::_Exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // It is filled under this process's number and then renamed, since other
    // test programs running at the same time sweep stale names too.
    const fs::path stale = fs::temp_directory_path() / ("duskdelve-test-" + std::to_string(child) + "-gone00");
    const fs::path filling = fs::temp_directory_path() / ("duskdelve-test-" + std::to_string(getpid()) + "-fill00");
    ASSERT_TRUE(fs::create_directory(filling));
    ASSERT_TRUE(write_file((filling / "f").string(), "x"));
    std::error_code ec;
    fs::rename(filling, stale, ec);
    ASSERT_FALSE(ec) << ec.message();
    // One of a living process (this one) stays.
    const fs::path living = fs::temp_directory_path() / ("duskdelve-test-" + std::to_string(getpid()) + "-live00");
    ASSERT_TRUE(fs::create_directory(living));
    make_temp_dir();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(living));
    fs::remove_all(living);
}

} // namespace
