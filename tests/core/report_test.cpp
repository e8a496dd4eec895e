// Warnings, fatal exits and crash reports, with and without their hooks.
#include "core/report.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

std::string last_warning;
// A null text is replaced first, because a std::string must not be assigned from a null pointer.
void capture_warning(const char* text) { last_warning = text ? text : "(none)"; }

// Death tests run their statement in a child process, so a hook can only be observed through what
// it prints to standard error.
void loud_quit_hook(const char* text) { std::fprintf(stderr, "quit hook saw [%s]\n", text ? text : "none"); }
void loud_crash_hook(const char* text) { std::fprintf(stderr, "crash hook saw [%s]\n", text ? text : "none"); }

}  // namespace

TEST(Report, WarningGoesToTheHookOrToStandardError)
{
    // Setting a hook returns the one it replaces. It is kept so that it can be put back below,
    // where the return value also proves that capture_warning was installed.
    report_hook old = set_warn_hook(capture_warning);
    warn_log("disk nearly full");
    EXPECT_EQ(last_warning, "disk nearly full");
    warn_log_fmt("%d files, %^s", 3, "skipped");
    EXPECT_EQ(last_warning, "3 files, Skipped");
    EXPECT_EQ(set_warn_hook(old), capture_warning);

    set_program_name("/opt/duskdelve/duskdelve");
    // With the earlier hook back in place the warning goes to standard error, so capturing has to
    // begin before the call.
    testing::internal::CaptureStderr();
    warn_log("no sound");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "/opt/duskdelve/duskdelve: no sound\n");
    set_program_name(nullptr);
    EXPECT_STREQ(program_name(), "?");
}

TEST(ReportDeathTest, FatalExitStatus)
{
    // A sign followed by a number is an exit status, of which the system keeps eight bits: -1
    // becomes 255. No text means 0, and other text means 1.
    struct {
        const char* text;
        int status;
    } cases[] = {{nullptr, 0}, {"-1", 255}, {"+7", 7}, {"-0", 0}, {"savefile broken", 1}};
    for (const auto& c : cases) {
        EXPECT_EXIT(fatal_exit(c.text), testing::ExitedWithCode(c.status), "") << (c.text ? c.text : "none");
    }
    // Only a plain text is shown.
    EXPECT_EXIT(fatal_exit("savefile broken"), testing::ExitedWithCode(1), ": savefile broken");
    EXPECT_EXIT(fatal_exit_fmt("bad line %d in %s", 12, "monster.txt"), testing::ExitedWithCode(1),
                "bad line 12 in monster.txt");
}

TEST(ReportDeathTest, FatalExitCallsTheQuitHookFirst)
{
    // The hook is set inside the statement, so it exists only in the child process and cannot leak
    // into later tests.
    EXPECT_EXIT(
        {
            set_quit_hook(loud_quit_hook);
            fatal_exit("+3");
        },
        testing::ExitedWithCode(3), "quit hook saw \\[\\+3\\]");
}

TEST(ReportDeathTest, CoreAborts)
{
    EXPECT_EXIT(core("grid index out of range"), testing::KilledBySignal(SIGABRT), "grid index out of range");
    EXPECT_EXIT(crash_exit_fmt("monster %d lost", 42), testing::KilledBySignal(SIGABRT), "monster 42 lost");
    EXPECT_EXIT(
        {
            set_crash_hook(loud_crash_hook);
            core("bad turn");
        },
        testing::KilledBySignal(SIGABRT), "crash hook saw \\[bad turn\\]");
}

TEST(ReportDeathTest, CoreFallsBackWhenTheAbortIsCaught)
{
    // With the signal ignored the abort attempt does not end the process. core must then report
    // its failure and leave with status 1 instead of returning to the caller.
    EXPECT_EXIT(
        {
            std::signal(SIGABRT, SIG_IGN);
            core("stuck");
        },
        testing::ExitedWithCode(1), "core\\(\\) failed");
}

namespace {
// Needs a text that is not null, since it goes straight to %s.
void reentrant_quit_hook(const char* text)
{
    std::fprintf(stderr, "closing after [%s]\n", text);
    fatal_exit("closing failed");  // a hook that fails and reports again
}
void reentrant_crash_hook(const char* text)
{
    std::fprintf(stderr, "crash hook saw [%s]\n", text);
    core("crash hook failed");
}
}  // namespace

TEST(ReportDeathTest, HooksThatReportAgainDoNotLoop)
{
    // The nested fatal_exit must not run the hook again, or the two would call each other without
    // end. The pattern wants the hook's line first and the second message after it.
    EXPECT_EXIT(
        {
            set_quit_hook(reentrant_quit_hook);
            fatal_exit("first");
        },
        testing::ExitedWithCode(1), "closing after \\[first\\].*closing failed");
    // The same rule for crashes: the nested core call skips the hook but still ends in SIGABRT.
    EXPECT_EXIT(
        {
            set_crash_hook(reentrant_crash_hook);
            core("first");
        },
        testing::KilledBySignal(SIGABRT), "crash hook saw \\[first\\].*crash hook failed");
}
