// Shared set-up of the fuzz targets that need the whole game: the data tree
// named by DUSKDELVE_FUZZ_LIB (a built runtime tree, copied by fuzz.sh), its
// edit files loaded and every list made, as at start-up, with a terminal
// that shows nothing and input that is closed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/report.h"
#include "core/term.h"
#include "persist/pref.h"
#include "ui/input.h"
#include "world/startup.h"

namespace fuzz_game {

inline terminal& quiet_terminal()
{
    static terminal t;
    return t;
}

inline void quiet_report(const char*) {}

inline std::string scratch_dir()
{
    const char* dir = std::getenv("DUSKDELVE_FUZZ_SCRATCH");
    return dir && *dir ? dir : "/tmp";
}

inline void start()
{
    const char* lib = std::getenv("DUSKDELVE_FUZZ_LIB");
    if (!lib || !*lib) {
        std::fprintf(stderr, "fuzz: set DUSKDELVE_FUZZ_LIB to a runtime data tree\n");
        std::exit(2);
    }
    terminal& t = quiet_terminal();
    term_create(&t, 80, 24, 1024);
    t.extra_hook = [](int, int) { return 0; };
    term_windows[0] = &t;
    term_screen = &t;
    term_activate(&t);
    set_warn_hook(quiet_report);
    frontend_name = "fuzz";
    init_file_paths(lib);
    init_game_data();
    // No one types: every read for a key (a -more-, a prompt) is escape.
    input_closed = true;
}

} // namespace fuzz_game
