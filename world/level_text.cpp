// Writing the current level as text for the level tool and the catalogue.
#include "world/level_text.h"

#include "core/random.h"
#include "core/text.h"
#include "player/player.h"
#include "world/cave.h"
#include "world/generate.h"
#include "world/trap.h"

namespace {

// Renders the level in play as a header and rows of characters, with a hash that tells apart
// levels whose characters look alike. Each grid feeds its feature, its build flags and its trap
// into the hash before a character is chosen for it. The header is formatted last, because the
// hash is complete only after the whole walk.
char feature_char(int f)
{
    switch (f) {
    case FEAT_NONE: return ' ';
    case FEAT_FLOOR: return '.';
    case FEAT_LESS: return '<';
    case FEAT_MORE: return '>';
    case FEAT_OPEN: return '\'';
    case FEAT_BROKEN: return '`';
    case FEAT_DOOR: return '+';
    case FEAT_CHEST: return '~';
    case FEAT_QUEST_CHEST: return '&';
    case FEAT_SECRET: return 'S';
    case FEAT_RUBBLE: return ':';
    case FEAT_MAGMA:
    case FEAT_MAGMA_H: return 'm';
    case FEAT_QUARTZ:
    case FEAT_QUARTZ_H: return 'q';
    case FEAT_MAGMA_K: return 'M';
    case FEAT_QUARTZ_K: return 'Q';
    default: break;
    }
    if (feat_is_granite(f)) return '#';
    if (feat_is_permanent(f)) return 'X';
    if (feat_is_shop(f)) return "1234567890ABCDEF"[f - FEAT_SHOP_HEAD];
    return '?';
}

// FNV-1a over the bytes that make up a built level.
struct level_hash {
    std::uint32_t h = 2166136261u;
    // Only the low 8 bits count, so a value of 300 is hashed as 44.
    void add(std::uint32_t byte)
    {
        h ^= byte & 0xFF;
        h *= 16777619u;
    }
};

} // namespace

void seed_level_generator(std::uint32_t seed)
{
    quick_mode = false;
    table_index = 0;
    seed_complex(seed);
}

std::string level_as_text()
{
    // Flags outside this set, such as grid_seen, are masked out, so what the player has in view at
    // the moment does not alter the hash.
    constexpr std::uint8_t built_flags = grid_remembered | grid_lit | grid_vault | grid_room | grid_blocks_sight;
    level_hash hash;
    std::string rows;
    for (int y = 0; y < player.level_height; y++) {
        for (int x = 0; x < player.level_width; x++) {
            int f = grid_feat[y][x];
            hash.add(static_cast<std::uint32_t>(f));
            hash.add(grid_flags[y][x] & built_flags);
            const trap_record* t = trap_at(y, x);
            if (t) {
                hash.add(static_cast<std::uint32_t>(t->kind));
                hash.add(t->charges);
                hash.add(t->visible);
            }
            char c = feature_char(f);
            // The trap sign appears on plain floor only, visible or not, and the player's sign
            // overrides it. The hash has already taken the feature and trap hidden beneath.
            if (t && f == FEAT_FLOOR) c = '^';
            if (grid_monster[y][x] < 0) c = '@';
            rows.push_back(c);
        }
        rows.push_back('\n');
    }
    hash.add(static_cast<std::uint32_t>(player.pos_y));
    hash.add(static_cast<std::uint32_t>(player.pos_x));
    char header[160];
    format_into(header, sizeof(header), "depth %d size %dx%d feeling %d rating %d hash %08x\n", player.depth,
                player.level_height, player.level_width, level_feeling, static_cast<int>(level_rating),
                static_cast<unsigned>(hash.h));
    return header + rows;
}
