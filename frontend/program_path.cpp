// Finding the data tree beside the program.
#include "frontend/program_path.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

std::string program_directory(const char* argv0)
{
    std::string path;
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n > 0) {
        buf[n] = '\0';
        path = buf;
    } else if (argv0 && realpath(argv0, buf)) {
        path = buf;
    }
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
