// Shared set-up of the benchmarks: the game as start-up leaves it.
#include "bench/bench_game.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "core/paths.h"
#include "core/term.h"
#include "data/info.h"
#include "data/init.h"
#include "data/limits.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "monster/monster.h"
#include "player/player.h"
#include "ui/input.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/startup.h"

namespace {

terminal main_term{};
bool term_made = false;

// No display and no keys: a wait for a key ends at once.
int no_events(int code, int value)
{
    if (code == TERM_XTRA_EVENT && value) return -1;
    return 0;
}

void quiet(const char*) {}
void quiet_flush() {}

} // namespace

const std::string& bench_lib_copy()
{
    // A directory of this run's own, so benchmarks running side by side
    // never remove each other's tree.
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "duskdelve-bench-XXXXXX").string();
        std::string dest = mkdtemp(pattern.data()) ? pattern : (fs::temp_directory_path() / "duskdelve-bench").string();
        std::error_code ec;
        fs::copy(std::string(DUSKDELVE_BINARY_DIR) + "/lib", dest + "/lib", fs::copy_options::recursive, ec);
        return dest + "/lib";
    }();
    // The copy is removed at exit. The handler is registered once the path
    // is made, so it runs before the path is destroyed (a handler registered
    // while it was being made would find it gone).
    static const bool removed_at_exit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(dir).parent_path(), ignored);
    }) == 0;
    (void)removed_at_exit;
    return dir;
}

bool bench_game_ready()
{
    if (!term_made) {
        term_create(&main_term, 80, 24, 256);
        main_term.extra_hook = no_events;
        term_made = true;
    }
    term_windows[0] = &main_term;
    term_screen = &main_term;
    term_activate(&main_term);
    if (limits && monster_info && kind_info && dir_path(DIR_ROOT) == bench_lib_copy()) return true;

    free_all_edit_files();
    set_info_message_hooks(quiet, quiet_flush);
    init_file_paths(bench_lib_copy().c_str());
    init_game_data();
    return limits && monster_info && kind_info;
}

void bench_plain_level(int depth)
{
    player = player_record{};
    player.lev = 20;
    player.max_hp = player.hp = 200;
    player.skill_stealth = 3;
    player.noise = 1u << 27;
    player.speed = 110;
    player.depth = static_cast<std::int16_t>(depth);
    monster_level = depth;
    wipe_monsters();
    generate_plain_level(MAX_LEVEL_HEIGHT, MAX_LEVEL_WIDTH);
}

double bench_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
