// Program entry on Linux: the headless harness with --headless, otherwise
// the curses front end.
#include "core/report.h"
#include "frontend/headless/headless.h"
#include "frontend/program_path.h"

#include <cstdio>
#include <cstring>
#include <string>

#ifdef DUSKDELVE_HAVE_GCU
#include "frontend/gcu/gcu.h"
#endif

int main(int argc, char** argv)
{
    set_program_name(argc > 0 ? argv[0] : nullptr);
    // A tree named with --lib is always used in the portable layout, so the
    // installed-tree search (and its per-user directories) is skipped then.
    bool lib_given = false;
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "--lib") == 0) lib_given = true;
    std::string lib = lib_given ? program_directory(argc > 0 ? argv[0] : nullptr) + "/lib"
                                : choose_data_tree(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "--headless") == 0) return headless_main(argc, argv, lib.c_str());
#ifdef DUSKDELVE_HAVE_GCU
    return gcu_main(argc, argv, lib.c_str());
#else
    std::fprintf(stderr, "%s: this build has only the headless front end (--headless)\n", argv[0]);
    return 2;
#endif
}
