// The town: ten buildings on a two-by-five grid laid out from town_seed, so
// the town is the same every time it is entered, and the stairs down.
#include "core/random.h"
#include "data/limits.h"
#include "data/world_info.h"
#include "player/player.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate_parts.h"
#include "world/populate.h"
#include "world/room_desc.h"

#include <cstring>

namespace {

// Builds the town level from nothing: walls and floor, then the stores, the stairs with the player
// on them, and last the light and the monsters. build_town shuffles the store numbers and hands
// each to build_store, which fills a solid block and sets one entrance in its wall. Stores and
// stairs are drawn while the town_seed sequence is in force, so adding, dropping or reordering a
// draw there changes the layout a given seed yields.
constexpr int town_height = 22;
constexpr int town_width = 66;

void build_store(int store, int row, int col)
{
    // Row 0 spans y 3 or 4 to 8 and row 1 spans 13 to 17 or 18, which keeps rows 9 to 12 open as
    // the street.
    int y1 = 9 * row - random_below(row == 0 ? 2 : 1) + 4;
    int y2 = 9 * row + random_below(row == 1 ? 2 : 1) + 8;
    int x1 = 11 * col - random_below(3) + 9;
    int x2 = 11 * col + random_below(3) + 13;
    fill_rect(y1, x1, y2, x2, FEAT_PERM_EXTRA);

    // The entrance faces the middle street or the open sides of the town.
    int side = random_below(4);
    if (side == 0 && row == 1) side = random_below(4);
    if (side == 1 && row == 0) side = random_below(4);
    if (side == 2 && col == 3) side = random_below(4);
    if (side == 3 && col == 0) side = random_below(4);
    int y, x;
    switch (side) {
    case 0: y = y2; x = x1 + random_below(x2 - x1 + 1); break;
    case 1: y = y1; x = x1 + random_below(x2 - x1 + 1); break;
    case 2: x = x2; y = y1 + random_below(y2 - y1 + 1); break;
    default: x = x1; y = y1 + random_below(y2 - y1 + 1); break;
    }
    set_grid_feat(y, x, FEAT_SHOP_HEAD + store);
}

} // namespace

void build_town()
{
    std::memset(block_room_map, 0, sizeof(block_room_map));
    clear_room_descriptions();
    player.level_height = town_height;
    player.level_width = town_width;
    for (int y = 0; y < town_height; y++) {
        for (int x = 0; x < town_width; x++) {
            bool edge = y == 0 || x == 0 || y == town_height - 1 || x == town_width - 1;
            set_grid_feat(y, x, edge ? FEAT_PERM_SOLID : FEAT_FLOOR);
        }
    }

    {
        quick_sequence layout(town_seed);
        int stores[stores_count];
        for (int i = 0; i < stores_count; i++) stores[i] = i;
        int left = stores_count;
        for (int row = 0; row < 2; row++) {
            for (int col = 0; col < 5; col++) {
                int k = random_below(left);
                build_store(stores[k], row, col);
                // The last undrawn store fills the gap, so none comes up twice: with 10 left and k
                // = 3, entry 9 moves to 3 and 9 remain.
                stores[k] = stores[--left];
            }
        }
        // The stairs down on an open street grid, and the player on them.
        bool placed = false;
        for (int tries = 0; tries < 10000 && !placed; tries++) {
            int y = 3 + random_below(town_height - 6);
            int x = 3 + random_below(town_width - 6);
            if (!grid_is_empty_floor(y, x)) continue;
            set_grid_feat(y, x, FEAT_MORE);
            place_player(y, x);
            placed = true;
        }
        // If the random tries all miss, the same area (y 3 to 18, x 3 to 62) is scanned for its
        // first empty floor grid.
        for (int y = 3; y < town_height - 3 && !placed; y++) {
            for (int x = 3; x < town_width - 3 && !placed; x++) {
                if (!grid_is_empty_floor(y, x)) continue;
                set_grid_feat(y, x, FEAT_MORE);
                place_player(y, x);
                placed = true;
            }
        }
    }

    // Turn 149999 is still day (remainder 49999); 150000 begins a night.
    bool daytime = game_turn % 100000 < 50000;
    light_town(daytime);
    for (int i = 0; i < (daytime ? 4 : 8); i++) spawn_monster_far(3, true);
}
