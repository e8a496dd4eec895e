// Finding the data tree beside the program, or the installed one.
#include "frontend/program_path.h"

#include "core/file.h"
#include "core/paths.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

// Works out where the game's data lies from where the program itself lies. choose_data_tree looks
// beside the directory that program_directory finds, then in the installed place, and sets the
// per-user directories only for an installed tree.
std::string program_directory(const char* argv0)
{
    std::string path;
    char buf[PATH_MAX];
    // readlink adds no terminator, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n > 0) {
        buf[n] = '\0';
        path = buf;
    } else if (argv0 && realpath(argv0, buf)) {
        path = buf;
    }
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // For "/duskdelve" the slash is at 0, and cutting there would leave an empty path.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string choose_data_tree(const char* argv0)
{
    const std::string dir = program_directory(argv0);
    const std::string portable = dir + "/lib";
    if (dir_exists(portable.c_str())) return portable;

    char buf[PATH_MAX];
    const std::string shared = dir + "/../share/duskdelve";
    if (!dir_exists(shared.c_str()) || !realpath(shared.c_str(), buf)) return portable;

    const char* home = std::getenv("HOME");
    // A missing or relative HOME is replaced by the home directory of the user's account entry.
    if (!home || home[0] != '/') {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    const user_directories dirs = choose_user_directories(std::getenv("XDG_DATA_HOME"), std::getenv("XDG_CONFIG_HOME"),
                                                          std::getenv("XDG_CACHE_HOME"), home);
    set_user_directories(&dirs);
    return buf;
}
