// Warnings, fatal exits and crash reports, with the three hooks a front end
// installs to present them its own way, and the program name they print.
#pragma once

#include <cstdarg>

// A report hook receives the report's text, or nullptr when there is none.
using report_hook = void (*)(const char* text);

// The installed hooks (nullptr = default behaviour). The front end sets them
// at start-up; set_*_hook returns the previous hook so a test can restore it.
report_hook set_warn_hook(report_hook hook);
report_hook set_quit_hook(report_hook hook);
report_hook set_crash_hook(report_hook hook);

// The program name printed by the default warning output: the program's
// path as given at start-up, or "?" before set_program_name (or for nullptr).
// The text is copied.
void set_program_name(const char* name);
const char* program_name();

// Passes the text to the warning hook, or writes "<program>: <text>\n" to
// standard error when no hook is installed.
void warn_log(const char* text);

// Ends the program. Calls the quit hook first (it may end the program
// itself). Then: no text exits with status 0; a text starting with '-' or
// '+' exits with that number as its status (e.g. "-2" exits 254, "+3" exits
// 3); any other text goes to warn_log and the program exits with status 1.
[[noreturn]] void fatal_exit(const char* text);

// Reports an internal failure and ends the program abnormally. Calls the
// crash hook if installed; otherwise writes the text through warn_log. Then
// aborts (SIGABRT); if the abort is caught and returns, falls back to
// fatal_exit("core() failed").
[[noreturn]] void core(const char* text);

// The same three reports with a format_into format and its arguments,
// formatted into the shared format buffer (core/text.h).
void warn_log_fmt(const char* fmt, ...);
[[noreturn]] void fatal_exit_fmt(const char* fmt, ...);
[[noreturn]] void crash_exit_fmt(const char* fmt, ...);
void vwarn_log_fmt(const char* fmt, std::va_list args);
[[noreturn]] void vfatal_exit_fmt(const char* fmt, std::va_list args);
[[noreturn]] void vcrash_exit_fmt(const char* fmt, std::va_list args);
