// Helpers shared by the unit tests: temporary directories, the runtime data tree, files and text conversion.
#include "tests/support/files.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <sstream>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* temp_prefix = "duskdelve-test-";

// A directory this library made, and the process that made it: a child
// process (a death test's fork) inherits the list but removes only its own.
struct temp_dir {
    std::string path;
    pid_t owner;
};

// Never destroyed, so the exit handler and a late signal still find it.
std::vector<temp_dir>& temp_dirs()
{
    static auto* dirs = new std::vector<temp_dir>;
    return *dirs;
}

void remove_own_temp_dirs()
{
    const pid_t me = getpid();
    std::error_code ec;
    for (const temp_dir& d : temp_dirs())
        if (d.owner == me) fs::remove_all(d.path, ec);
}

// The actions in force before ours, for the signals that end a test program.
constexpr int fatal_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT, SIGHUP};
struct sigaction previous_actions[std::size(fatal_signals)];

// A signal that ends the program: the directories go, then the signal does
// what it would have done without us (the sanitizer's report, a core dump,
// the default end), so the failure looks as it did.
void on_fatal_signal(int sig, siginfo_t* info, void*)
{
    remove_own_temp_dirs();
    for (std::size_t i = 0; i < std::size(fatal_signals); i++)
        if (fatal_signals[i] == sig) sigaction(sig, &previous_actions[i], nullptr);
    // A fault comes back by itself when the instruction runs again, with its
    // own details for the next handler; a sent signal is sent again.
    if (info && info->si_code <= 0) raise(sig);
}

// Directories left by test programs that are gone (killed outright, or
// ended without running their exit handlers) are removed too.
void remove_stale_temp_dirs()
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path(ec), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(temp_prefix, 0) != 0) continue;
        const char* digits = name.c_str() + std::strlen(temp_prefix);
        char* end = nullptr;
        const long pid = std::strtol(digits, &end, 10);
        if (end == digits || *end != '-' || pid <= 0) continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code gone;
        fs::remove_all(e.path(), gone);
    }
}

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

// Once: the exit handler, the signal handlers and the sanitizer's death
// callback that take a process's own directories away however it ends (a
// forked child inherits them, and they look at who is running).
void register_cleanup()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    std::atexit(remove_own_temp_dirs);
    for (std::size_t i = 0; i < std::size(fatal_signals); i++) {
        struct sigaction act {};
        act.sa_sigaction = on_fatal_signal;
        act.sa_flags = SA_SIGINFO;
        sigemptyset(&act.sa_mask);
        sigaction(fatal_signals[i], &act, &previous_actions[i]);
    }
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(remove_own_temp_dirs);
}

std::string convert(const std::string& text, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out(text.size() * 4 + 16, '\0');
    char* in_ptr = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char* out_ptr = out.data();
    size_t out_left = out.size();
    size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return {};
    out.resize(out.size() - out_left);
    return out;
}

} // namespace

std::string runtime_lib_dir() { return std::string(DUSKDELVE_BINARY_DIR) + "/lib"; }

std::string source_dir() { return DUSKDELVE_SOURCE_DIR; }

std::string make_temp_dir()
{
    register_cleanup();
    remove_stale_temp_dirs();
    // The maker's process number is in the name, so a directory whose
    // process is gone can be told from one still in use.
    const std::string name = temp_prefix + std::to_string(getpid()) + "-XXXXXX";
    std::string pattern = (fs::temp_directory_path() / name).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) std::abort();
    std::string dir(buf.data());
    temp_dirs().push_back({dir, getpid()});
    return dir;
}

bool copy_tree(const std::string& src, const std::string& dest)
{
    std::error_code ec;
    fs::create_directories(dest, ec);
    if (ec) return false;
    fs::copy(src, dest, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return !ec;
}

std::string copy_runtime_lib()
{
    std::string dest = make_temp_dir() + "/lib";
    if (!copy_tree(runtime_lib_dir(), dest)) std::abort();
    return dest;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool write_file(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << contents;
    return static_cast<bool>(out);
}

std::string utf8_to_sjis(const std::string& text) { return convert(text, "CP932", "UTF-8"); }

std::string sjis_to_utf8(const std::string& text) { return convert(text, "UTF-8", "CP932"); }
