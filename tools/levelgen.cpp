// levelgen LIBDIR [--seed N] [--depth D] [--count K]: prints the levels the
// generator makes for a seed, one character per grid (legend in
// world/level_text.h), each after a header line with its size, feeling,
// rating and hash. Depth 0 is the town, laid out from the seed as town_seed.
// The generator is seeded once and the K levels come one after another from
// it, each for a fresh character at that depth (so no feeling delay).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/paths.h"
#include "data/init.h"
#include "player/player.h"
#include "ui/options.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/level_text.h"
#include "world/map.h"
#include "world/trap.h"
#include "world/view.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s LIBDIR [--seed N] [--depth D] [--count K]\n", argv[0]);
        return 2;
    }
    unsigned long seed = 1, depth = 1, count = 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        unsigned long v = std::strtoul(argv[i + 1], nullptr, 10);
        if (!std::strcmp(argv[i], "--seed")) seed = v;
        else if (!std::strcmp(argv[i], "--depth")) depth = v;
        else if (!std::strcmp(argv[i], "--count")) count = v;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (depth > 127) depth = 127;

    init_directories(argv[1]);
    if (load_all_edit_files() != 0) {
        std::fprintf(stderr, "the edit files in %s did not load\n", argv[1]);
        return 1;
    }
    options_reset();
    build_view_table();
    init_trap_list();
    reset_world_visuals();

    seed_level_generator(static_cast<std::uint32_t>(seed));
    town_seed = static_cast<std::uint32_t>(seed);
    for (unsigned long n = 0; n < count; n++) {
        player = player_record{};
        player.depth = static_cast<std::int16_t>(depth);
        game_turn = 1;
        generate_level();
        std::fputs(level_as_text().c_str(), stdout);
    }
    free_all_edit_files();
    return 0;
}
