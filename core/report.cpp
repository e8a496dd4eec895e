// Warnings, fatal exits and crash reports, and their replaceable hooks.
#include "core/report.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/text.h"

namespace {

report_hook warn_hook = nullptr;
report_hook quit_hook = nullptr;
report_hook crash_hook = nullptr;

// The program's path as given at start-up; a fixed buffer so that reports
// work even when memory is exhausted.
char program_path[1024] = "?";

// Set while a fatal report runs, so a hook that fails in turn (and reports
// again) cannot loop: the second report skips the hooks.
bool in_fatal_exit = false;
bool in_core = false;

// The exit status a fatal text asks for: "-n" or "+n" gives n (cut to the
// 0-255 that a process status can hold), anything else -1 (no number).
int status_from_text(const char* text)
{
    if (text[0] != '-' && text[0] != '+') return -1;
    return static_cast<int>(std::strtol(text, nullptr, 10)) & 0xFF;
}

}  // namespace

report_hook set_warn_hook(report_hook hook)
{
    report_hook old = warn_hook;
    warn_hook = hook;
    return old;
}

report_hook set_quit_hook(report_hook hook)
{
    report_hook old = quit_hook;
    quit_hook = hook;
    return old;
}

report_hook set_crash_hook(report_hook hook)
{
    report_hook old = crash_hook;
    crash_hook = hook;
    return old;
}

void set_program_name(const char* name)
{
    copy_bounded(program_path, (name && name[0]) ? name : "?", sizeof(program_path));
}

const char* program_name() { return program_path; }

void warn_log(const char* text)
{
    if (warn_hook) {
        warn_hook(text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", program_path, text ? text : "");
    std::fflush(stderr);
}

void fatal_exit(const char* text)
{
    if (quit_hook && !in_fatal_exit) {
        in_fatal_exit = true;
        quit_hook(text);
    }
    in_fatal_exit = true;
    if (!text) std::exit(0);
    int status = status_from_text(text);
    if (status >= 0) std::exit(status);
    warn_log(text);
    std::exit(1);
}

void core(const char* text)
{
    if (crash_hook && !in_core) {
        in_core = true;
        crash_hook(text);
    } else {
        warn_log(text);
    }
    in_core = true;
    std::fflush(nullptr);
    std::raise(SIGABRT);
    fatal_exit("core() failed");
}

void vwarn_log_fmt(const char* fmt, std::va_list args) { warn_log(vformat_shared(fmt, args)); }
void vfatal_exit_fmt(const char* fmt, std::va_list args) { fatal_exit(vformat_shared(fmt, args)); }
void vcrash_exit_fmt(const char* fmt, std::va_list args) { core(vformat_shared(fmt, args)); }

void warn_log_fmt(const char* fmt, ...)
{
    std::va_list args;
    va_start(args, fmt);
    vwarn_log_fmt(fmt, args);
    va_end(args);
}

void fatal_exit_fmt(const char* fmt, ...)
{
    std::va_list args;
    va_start(args, fmt);
    vfatal_exit_fmt(fmt, args);
}

void crash_exit_fmt(const char* fmt, ...)
{
    std::va_list args;
    va_start(args, fmt);
    vcrash_exit_fmt(fmt, args);
}
