// Making a new level: the generation loop with its acceptance rules and
// feeling, the dungeon's layout (room attempts, tunnels, doors, veins,
// destruction), stairs and furnishing.
//   level loop | feeling | dungeon | tunnels and doors | veins | furnishing
#include "world/generate.h"

#include "core/random.h"
#include "data/world_info.h"
#include "monster/monster.h"
#include "object/object.h"
#include "player/player.h"
#include "town/quest.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate_parts.h"
#include "world/populate.h"
#include "world/room_desc.h"
#include "world/trap.h"
#include "world/view.h"

#include <cstdlib>
#include <cstring>

// Builds a level by trial: generate_level wipes everything, has a dungeon or the town built, turns
// the rating gathered on the way into a feeling, and repeats until the result is accepted. A
// dungeon starts as solid rock; rooms are set on a coarse grid of blocks, their centres are joined
// by tunnels, then doors, veins, stairs, the player, monsters and items follow in that order. The
// steps communicate through globals, chiefly dun for room centres and noted grids, level_rating,
// and the level size held in player. These carry over between tries, so each try must reset them
// before building.
std::uint8_t block_room_map[BLOCK_ROWS_MAX][BLOCK_COLS_MAX];
int monster_level = 0;
int object_level = 0;
std::int16_t level_rating = 0;
bool special_feeling = false;
std::uint8_t level_feeling = 0;
// This and gen_object_base are set before the rooms are tried and read only after the player is
// placed, so a change made to them in between alters how much the level is stocked.
int gen_monster_base = 0;
int gen_object_base = 0;
dungeon_state dun;

namespace {

// The most tries of the whole level before the last one is kept as it is.
constexpr int level_tries = 100;

// Room kinds: block extents relative to the chosen block, minimum depth.
struct room_shape {
    // Both ends are inclusive: rows 0 to 1 with columns -1 to 1 claim two rows of three blocks,
    // the chosen block being in the middle of the upper row.
    int row_from, row_to, col_from, col_to, min_depth;
};
// build_room indexes this table by room kind, so the rows must stay in the order of the ROOM_
// constants.
constexpr room_shape room_shapes[10] = {
    {0, 0, 0, 0, 0},                                                        // unused
    {0, 0, -1, 1, 1}, {0, 0, -1, 1, 1}, {0, 0, -1, 1, 3}, {0, 0, -1, 1, 3}, // plain, overlapping, cross, large
    {0, 0, -1, 1, 5}, {0, 0, -1, 1, 5},                                     // nest, pit
    {0, 1, -1, 1, 5}, {-1, 2, -2, 3, 10}, {0, 1, -1, 1, 0},                 // lesser, greater, quest
};

// Indexed by level_feeling. Entry 0 stands for no feeling, 1 is the special feeling, and from 2 to
// 10 a higher number means a duller level.
const char* const feeling_texts[11] = {
    "この階の雰囲気を感じとれなかった...",
    "この階には何か特別なものがあるような気がする。",
    "この階はこの上なく素晴らしい感じがする。",
    "素晴らしい感じがする...",
    "とても良い感じがする...",
    "良い感じがする...",
    "ちょっと幸運な感じがする...",
    "多少は運が向いてきたか...",
    "見た感じ悪くはない...",
    "全然駄目ということはないが...",
    "なんて退屈なところだ...",
};

bool cheat_room() { return option_on(opt::cheat_room); }

// The grid is written even when the result is false, so callers test the result before they use
// the coordinates to index the level arrays.
bool random_grid(int* y, int* x)
{
    *y = random_below(player.level_height);
    *x = random_below(player.level_width);
    return in_level(*y, *x);
}

// --- The dungeon's layout ---------------------------------------------------

void level_size(int quest_kind)
{
    bool force_small = option_on(opt::birth_force_small_lev);
    // Nine levels in ten are full size unless small ones are forced. Quest kind 5 gets full size
    // even then.
    if ((!force_small && random_below(10) != 0) || quest_kind == 5) {
        player.level_height = MAX_LEVEL_HEIGHT;
        player.level_width = MAX_LEVEL_WIDTH;
        return;
    }
    int a, b, h, w;
    // Heights come out as 22, 44 or 66 and widths as 66, 132 or 198. A pair equal to the full size
    // is drawn again, so this path yields a smaller level.
    do {
        a = random_below(3);
        b = 1 + random_below(3);
        h = 22 * (a + 1);
        w = 66 * b;
    } while (h == MAX_LEVEL_HEIGHT && w == MAX_LEVEL_WIDTH);
    player.level_height = static_cast<std::uint8_t>(h);
    player.level_width = static_cast<std::uint8_t>(w);
    if (cheat_room()) message_format(MSG_CHEAT, 0, "'小さな'ダンジョン・レベル (%dx%d).", b, a + 1);
    // The smaller the level, the larger its bonus: one by one sums to 2 and adds 15, two by two
    // sums to 4 and adds 10. With small levels forced there is no bonus, since size no longer sets
    // a level apart.
    if (!force_small) level_rating = static_cast<std::int16_t>(level_rating + (a + 1 + b > 3 ? 10 : 15));
}

void try_room_attempt(bool destroyed, int quest_kind, bool* quest_room_built)
{
    int by = random_below(dun.block_rows);
    int bx = random_below(dun.block_cols);
    // Moves the column to the middle of its group of three, so 3 and 5 both become 4. Rooms
    // reaching one block to each side then sit side by side without overlapping.
    if (option_on(opt::dungeon_align)) {
        if (bx % 3 == 0) bx++;
        if (bx % 3 == 2) bx--;
    }
    int depth = player.depth;
    if (destroyed) {
        build_room(by, bx, ROOM_PLAIN);
        return;
    }
    // Until the quest room stands, each attempt goes to it alone and a failed one builds nothing
    // else. Later attempts fall through to the ordinary kinds.
    if (quest_kind == 5 && !player_has_quest_item() && !*quest_room_built) {
        if (build_room(by, bx, ROOM_QUEST)) *quest_room_built = true;
        return;
    }
    // Two separate rolls against depth guard the rarer rooms: at depth 50 one attempt in four
    // passes this roll, and one in sixteen also passes the next.
    if (random_below(200) < depth) {
        int k = random_below(100);
        if (random_below(200) < depth) {
            // The same k runs down the whole chain, so a room that does not fit gives way to the
            // next kind. With k at 5 a failed greater vault leads to the lesser vault, pit, nest,
            // large, cross and overlapping rooms, and finally a plain one.
            if (k < 10 && build_room(by, bx, ROOM_GREATER_VAULT)) return;
            if (k < 25 && build_room(by, bx, ROOM_LESSER_VAULT)) return;
            if (k < 39 && build_room(by, bx, ROOM_PIT)) return;
            if (k < 50 && build_room(by, bx, ROOM_NEST)) return;
        }
        if (k < 25 && build_room(by, bx, ROOM_LARGE)) return;
        if (k < 50 && build_room(by, bx, ROOM_CROSS)) return;
        if (build_room(by, bx, ROOM_OVERLAP)) return;
    }
    build_room(by, bx, ROOM_PLAIN);
}

// --- Tunnels and doors ----------------------------------------------------

void correct_dir(int* rdir, int* cdir, int y1, int x1, int y2, int x2)
{
    *rdir = y1 == y2 ? 0 : (y1 < y2 ? 1 : -1);
    *cdir = x1 == x2 ? 0 : (x1 < x2 ? 1 : -1);
    // Tunnels move along one axis at a time, so when both differ one of them is dropped by an even
    // chance.
    if (*rdir && *cdir) {
        if (random_below(100) < 50)
            *rdir = 0;
        else
            *cdir = 0;
    }
}

void random_dir(int* rdir, int* cdir)
{
    constexpr int dy[4] = {1, -1, 0, 0};
    constexpr int dx[4] = {0, 0, 1, -1};
    int i = random_below(4);
    *rdir = dy[i];
    *cdir = dx[i];
}

// A full list silently drops the position. Coordinates are stored in one byte each, so they must
// stay below 256.
void remember(grid_pos* list, int* count, int cap, int y, int x)
{
    if (*count < cap) list[(*count)++] = {static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x)};
}

// FEAT_WALL_OUTER is left out on purpose: dig_tunnel handles it separately, as the one kind of
// room wall it may break through.
bool is_unpierceable(int f) { return f == FEAT_PERM_SOLID || f == FEAT_PERM_OUTER || f == FEAT_WALL_SOLID; }

// Walks from the first point towards the second and only notes the grids to open; the digging
// comes after the walk. The tunnel and piercing lists start afresh here, while the door list keeps
// growing over all tunnels of the level for build_dungeon to use at the end.
void dig_tunnel(int r1, int c1, int r2, int c2)
{
    dun.tunnel_count = 0;
    dun.piercing_count = 0;
    int start_r = r1, start_c = c1;
    int rdir, cdir;
    correct_dir(&rdir, &cdir, r1, c1, r2, c2);
    bool in_open_run = false;
    // A refused step also uses up a count. The walker then stays put until the 30 per cent roll
    // below turns it, and the limit ends a walk that never finds a way round.
    for (int steps = 0; (r1 != r2 || c1 != c2) && steps < 2001; steps++) {
        if (random_below(100) < 30) {
            correct_dir(&rdir, &cdir, r1, c1, r2, c2);
            if (random_below(100) < 10) random_dir(&rdir, &cdir);
        }
        int tr = r1 + rdir, tc = c1 + cdir;
        // A step that would touch the level's edge is aimed again up to 100 times; if none of
        // these stays inside, the tunnel ends where it is.
        for (int i = 0; i < 100 && !in_level_interior(tr, tc); i++) {
            correct_dir(&rdir, &cdir, r1, c1, r2, c2);
            if (random_below(100) < 10) random_dir(&rdir, &cdir);
            tr = r1 + rdir;
            tc = c1 + cdir;
        }
        if (!in_level_interior(tr, tc)) break;

        int f = grid_feat[tr][tc];
        if (is_unpierceable(f)) continue;
        if (f == FEAT_WALL_OUTER) {
            // Looks one grid further in the same direction. The wall is pierced only if something
            // other than another outer, solid or permanent wall lies behind it, which keeps
            // tunnels from running along a wall or through a double one.
            int yb = tr + rdir, xb = tc + cdir;
            if (!in_level(yb, xb)) continue;
            int fb = grid_feat[yb][xb];
            if (is_unpierceable(fb) || fb == FEAT_WALL_OUTER) continue;
            r1 = tr;
            c1 = tc;
            remember(dun.piercings, &dun.piercing_count, dungeon_state::max_piercings, r1, c1);
            // The wall around a way in becomes solid, so no second tunnel enters beside it.
            for (int y = r1 - 1; y <= r1 + 1; y++)
                for (int x = c1 - 1; x <= c1 + 1; x++)
                    if (in_level(y, x) && grid_feat[y][x] == FEAT_WALL_OUTER) set_grid_feat(y, x, FEAT_WALL_SOLID);
        } else if (grid_flags[tr][tc] & grid_room) {
            // Inside a room the walker just moves on. Nothing is noted, so the room's own features
            // are left as they were built.
            r1 = tr;
            c1 = tc;
        } else if (f < FEAT_WALL_EXTRA) {
            r1 = tr;
            c1 = tc;
            // Only the first grid of a stretch of open ground is noted as a place for doors;
            // digging into rock again resets the flag.
            if (!in_open_run) {
                remember(dun.doors, &dun.door_count, dungeon_state::max_doors, r1, c1);
                in_open_run = true;
            }
            // Having met open ground, the tunnel usually stops there once it is more than 10 grids
            // from its start on either axis. From column 20 it may end at column 31 but not at 30.
            if (random_below(100) < 85 && (std::abs(r1 - start_r) > 10 || std::abs(c1 - start_c) > 10)) break;
        } else {
            r1 = tr;
            c1 = tc;
            remember(dun.tunnel, &dun.tunnel_count, dungeon_state::max_tunnel, r1, c1);
            in_open_run = false;
        }
    }
    for (int i = 0; i < dun.tunnel_count; i++) set_grid_feat(dun.tunnel[i].y, dun.tunnel[i].x, FEAT_FLOOR);
    for (int i = 0; i < dun.piercing_count; i++) {
        int y = dun.piercings[i].y, x = dun.piercings[i].x;
        set_grid_feat(y, x, FEAT_FLOOR);
        if (random_below(100) < 25) place_random_door(y, x);
    }
}

bool corridor_floor(int y, int x)
{
    return in_level(y, x) && grid_feat[y][x] == FEAT_FLOOR && !(grid_flags[y][x] & (grid_room | grid_blocks_sight));
}

bool possible_doorway(int y, int x)
{
    // Counts the corridor grids among the four neighbours. At least two are needed, together with
    // walls on two opposite sides: a straight corridor passes, while a corner fails because
    // neither opposite pair is solid.
    int n = corridor_floor(y - 1, x) + corridor_floor(y + 1, x) + corridor_floor(y, x - 1) + corridor_floor(y, x + 1);
    if (n < 2) return false;
    auto solid = [](int yy, int xx) { return in_level(yy, xx) && grid_feat[yy][xx] > FEAT_RUBBLE; };
    return (solid(y - 1, x) && solid(y + 1, x)) || (solid(y, x - 1) && solid(y, x + 1));
}

void try_door(int y, int x)
{
    if (!in_level(y, x) || grid_feat[y][x] > FEAT_RUBBLE || (grid_flags[y][x] & grid_room)) return;
    if (random_below(100) < 90 && possible_doorway(y, x)) place_random_door(y, x);
}

// --- Veins and destruction ----------------------------------------------------

void place_streamer(int feat, int chance)
{
    // Starts near the middle of the level, at most 10 rows and 15 columns away. A level 66 high
    // gives rows 23 to 43.
    int y = random_below(21) + player.level_height / 2 - 10;
    int x = random_below(31) + player.level_width / 2 - 15;
    int dir = 1 + random_below(8);
    if (dir >= 5) dir++; // the eight compass directions, skipping 5
    while (in_level(y, x)) {
        for (int i = 0; i < 5; i++) {
            int ty = y, tx = x;
            for (int pick = 0; pick < 100; pick++) {
                ty = y + random_below(5) - 2;
                tx = x + random_below(5) - 2;
                if (in_level(ty, tx)) break;
            }
            // Only granite is turned into vein, so floors and other features already laid are
            // kept.
            if (!in_level(ty, tx) || !feat_is_granite(grid_feat[ty][tx])) continue;
            int f = feat;
            // One grid in chance takes the feature code four above the plain vein, so the codes of
            // both vein kinds must keep that spacing.
            if (random_below(chance) == 0) f += 4;
            set_grid_feat(ty, tx, f);
        }
        y += dir_dy[dir];
        x += dir_dx[dir];
    }
}

void destroy_level()
{
    if (cheat_room()) message_print(MSG_CHEAT, 0, "破壊された階");
    int h = player.level_height, w = player.level_width;
    // The limit is drawn anew before each round, so one blast is certain, a second follows four
    // times in five, and there are at most five.
    for (int n = 0; n < random_1_to(5); n++) {
        int cy = random_below(h - 10) + 5;
        int cx = random_below(w - 10) + 5;
        for (int y = cy - 15; y <= cy + 15; y++) {
            for (int x = cx - 15; x <= cx + 15; x++) {
                if (!in_level_interior(y, x) || grid_distance(y, x, cy, cx) >= 16) continue;
                // Monsters go even from grids that turn out to be unchangeable and keep their
                // feature.
                delete_monster_at(y, x);
                if (!grid_is_changeable(y, x)) continue;
                delete_objects_at(y, x);
                remove_trap_at(y, x); // the rubble takes floor traps and door locks with it
                int t = random_below(200);
                // Gives 10 per cent granite, 25 quartz, 15 magma and 50 floor.
                int f = t < 20 ? FEAT_WALL_EXTRA : t < 70 ? FEAT_QUARTZ : t < 100 ? FEAT_MAGMA : FEAT_FLOOR;
                set_grid_feat(y, x, f);
                // The grids no longer count as room or vault, so later steps treat them as
                // corridor and may put the player there.
                grid_flags[y][x] &= static_cast<std::uint8_t>(~(grid_vault | grid_room | grid_lit));
            }
        }
    }
}

// Places the player on a random open floor grid outside vaults; false when
// the level has none.
bool place_player_randomly()
{
    auto fits = [](int y, int x) {
        return in_level_interior(y, x) && grid_is_empty_floor(y, x) && !(grid_flags[y][x] & grid_vault);
    };
    for (int tries = 0; tries < 10000; tries++) {
        int y = 1 + random_below(player.level_height - 2);
        int x = 1 + random_below(player.level_width - 2);
        if (!fits(y, x)) continue;
        place_player(y, x);
        return true;
    }
    // A level this cramped is rare; the first free grid will do.
    for (int y = 1; y < player.level_height - 1; y++) {
        for (int x = 1; x < player.level_width - 1; x++) {
            if (!fits(y, x)) continue;
            place_player(y, x);
            return true;
        }
    }
    return false;
}

// Builds one dungeon level; false when it cannot be played (no free floor).
bool build_dungeon()
{
    int depth = player.depth;
    gen_monster_base = 14;
    gen_object_base = random_normal(9, 3);
    // One level in 35 below depth 10 is destroyed, but a quest level cancels this further down,
    // before the rooms are tried.
    bool destroyed = depth > 10 && random_below(35) == 0;
    int quest_kind = quest_kind_on_level(depth);

    level_size(quest_kind);
    for (int y = 0; y < player.level_height; y++)
        for (int x = 0; x < player.level_width; x++) set_grid_feat(y, x, FEAT_WALL_EXTRA);
    if (quest_kind) destroyed = false;
    dun.block_rows = player.level_height / BLOCK_SIZE;
    dun.block_cols = player.level_width / BLOCK_SIZE;
    std::memset(block_room_map, 0, sizeof(block_room_map));
    std::memset(dun.block_used, 0, sizeof(dun.block_used));
    dun.crowded = false;
    dun.centre_count = 0;
    dun.door_count = 0;
    dun.rooms_built = 0;
    clear_room_descriptions();

    bool quest_room_built = false;
    for (int i = 0; i < 50; i++) try_room_attempt(destroyed, quest_kind, &quest_room_built);

    int h = player.level_height, w = player.level_width;
    // The border is laid after the rooms, so it overwrites anything they put on the edge, and
    // before the tunnels, which cannot pass it.
    for (int x = 0; x < w; x++) {
        set_grid_feat(0, x, FEAT_PERM_SOLID);
        set_grid_feat(h - 1, x, FEAT_PERM_SOLID);
    }
    for (int y = 0; y < h; y++) {
        set_grid_feat(y, 0, FEAT_PERM_SOLID);
        set_grid_feat(y, w - 1, FEAT_PERM_SOLID);
    }

    // Shuffles the centres so that tunnels do not simply follow the order in which the rooms were
    // built.
    for (int i = 0; i < dun.centre_count; i++) {
        int a = random_below(dun.centre_count), b = random_below(dun.centre_count);
        grid_pos t = dun.centres[a];
        dun.centres[a] = dun.centres[b];
        dun.centres[b] = t;
    }
    dun.door_count = 0;
    if (dun.centre_count > 0) {
        // Starting from the last centre closes the chain into a ring: centres A, B and C give
        // tunnels A to C, B to A and C to B. A single centre is its own target, so nothing is dug.
        grid_pos prev = dun.centres[dun.centre_count - 1];
        for (int i = 0; i < dun.centre_count; i++) {
            dig_tunnel(dun.centres[i].y, dun.centres[i].x, prev.y, prev.x);
            prev = dun.centres[i];
        }
    }
    // Doors wait until every tunnel is dug, because possible_doorway judges the finished corridors
    // and walls around a grid.
    for (int i = 0; i < dun.door_count; i++) {
        int y = dun.doors[i].y, x = dun.doors[i].x;
        try_door(y, x - 1);
        try_door(y, x + 1);
        try_door(y - 1, x);
        try_door(y + 1, x);
    }

    for (int i = 0; i < 3; i++) place_streamer(FEAT_MAGMA, 90);
    for (int i = 0; i < 2; i++) place_streamer(FEAT_QUARTZ, 40);
    // Must come before the stairs and the player, or it could bury them.
    if (destroyed) destroy_level();

    place_stairs(FEAT_MORE, 3 + random_below(2), 3);
    place_stairs(FEAT_LESS, 1 + random_below(2), 3);

    // One third of the depth, held between 2 and 10; depth 15 gives 5. It caps the rubble and trap
    // rolls and is also added to the number of monsters.
    int k = depth / 3;
    if (k < 2) k = 2;
    if (k > 10) k = 10;
    place_random_items(ALLOC_CORRIDOR, ALLOC_RUBBLE, random_1_to(k));
    place_random_items(ALLOC_ANYWHERE, ALLOC_TRAP, random_1_to(k));

    if (!place_player_randomly()) return false;

    // Monsters: fewer on a small level.
    int base = gen_monster_base;
    if (h < MAX_LEVEL_HEIGHT || w < MAX_LEVEL_WIDTH) {
        // Only the width counts: a third of the full width gives 1, two thirds give 2 and full
        // width 3, in place of the usual 14.
        int small = w * 2 / MAX_LEVEL_WIDTH + 1;
        if (small <= base) {
            if (option_on(opt::cheat_hear)) message_format(MSG_CHEAT, 0, "Reduced monsters base from %d to %d", base, small);
            base = small;
        }
    }
    if (base < 0) base = 0;
    if (monster_placement_ready()) {
        base += random_1_to(8);
        for (int i = 0; i < base + k; i++) spawn_monster_far(0, true);
    }
    place_quest_monsters();

    if (object_placement_ready()) {
        if (gen_object_base > 0) place_random_items(ALLOC_ROOM, ALLOC_OBJECT, gen_object_base);
        place_random_items(ALLOC_ANYWHERE, ALLOC_OBJECT, random_normal(3, 3));
        place_random_items(ALLOC_ANYWHERE, ALLOC_GOLD, random_normal(3, 3));
    }
    return true;
}

// Higher feelings are duller, and the deeper the level, the less dullness is tolerated: depth 4
// refuses only 10, depth 20 refuses 7 and up, depth 40 refuses 6 as well. Feeling 0 passes at any
// depth.
bool feeling_rejects(int feeling, int depth)
{
    return feeling > 9 || (depth >= 5 && feeling > 8) || (depth >= 10 && feeling > 7) ||
           (depth >= 20 && feeling > 6) || (depth >= 40 && feeling >= 6);
}

} // namespace

// --- The level loop ---------------------------------------------------------

int feeling_from_rating(int r)
{
    // The bounds are exclusive, so a rating of 100 gives 3 and 101 gives 2. Feeling 1 never comes
    // from here; generate_level sets it for special levels.
    if (r > 100) return 2;
    if (r > 80) return 3;
    if (r > 60) return 4;
    if (r > 40) return 5;
    if (r > 30) return 6;
    if (r > 20) return 7;
    if (r > 10) return 8;
    if (r <= 0) return 10;
    return 9;
}

// Replaces the current level with a new one for player.depth. level_ready stays false throughout
// the tries and is raised only once a level has been kept.
void generate_level()
{
    level_ready = false;
    int depth = player.depth;
    for (int tries = 0;; tries++) {
        clear_trap_list();
        wipe_monsters();
        if (object_list_ready()) clear_object_list();
        wipe_level_grids();
        player.pos_y = player.pos_x = 0;
        player.panel_row = MAX_LEVEL_HEIGHT;
        player.panel_col = MAX_LEVEL_WIDTH;
        monster_level = object_level = depth;
        special_feeling = false;
        level_rating = 0;
        view_count = 0;

        bool playable = true;
        if (depth > 0)
            playable = build_dungeon();
        else
            build_town();

        int feeling = feeling_from_rating(level_rating);
        if (special_feeling && !option_on(opt::birth_preserve)) feeling = 1;
        // While the delay runs the feeling is 0, which feeling_rejects accepts, so automatic
        // rerolling of dull levels is in effect suspended too.
        if (player.feeling_delay) feeling = 0;
        if (depth == 0) feeling = 0;
        level_feeling = static_cast<std::uint8_t>(feeling);

        const char* reason = nullptr;
        bool reject = !playable;
        if (monster_list_full()) {
            reason = "too many monsters";
            reject = true;
        } else if (object_list_full()) {
            reason = "too many objects";
            reject = true;
        } else if (option_on(opt::birth_autoscum) && tries < 100 && feeling_rejects(feeling, depth)) {
            reject = true;
            if (option_on(opt::cheat_room) || option_on(opt::cheat_hear) || option_on(opt::cheat_peek))
                reason = "boring level";
        }
        // A level that keeps failing is kept after the last try (the lists
        // refuse what does not fit); one with no free floor never is.
        if (!reject || (playable && tries >= level_tries)) break;
        if (reason) message_format(MSG_CHEAT, 0, "生成やり直し(%s)", reason);
        if (!playable && tries >= level_tries) {
            // Nothing fits: a plain lit room is always playable.
            generate_plain_level(22, 66);
            level_feeling = 0;
            break;
        }
    }
    level_ready = true;
    // Set after the level's own feeling is worked out, so it affects later levels; visiting the
    // town does not restart it.
    if (depth > 0) player.feeling_delay = 100;
}

void show_level_feeling()
{
    // Keeps the index inside the eleven texts.
    if (level_feeling > 10) level_feeling = 10;
    if (player.depth == 0) {
        message_print(MSG_FEELING, 0, "典型的な町のようだ。");
        return;
    }
    // This also silences the quest message below.
    if (option_on(opt::birth_no_feelings)) return;
    message_print(MSG_FEELING, 0, feeling_texts[level_feeling]);
    char quest[256];
    quest_feeling(quest, sizeof(quest));
    if (quest[0]) message_print(MSG_FEELING, 0, quest);
}

// --- Rooms on blocks --------------------------------------------------------

int next_room_number() { return dun.rooms_built + 1; }

// Tests kind, depth, crowding, bounds and free blocks before anything is built. The blocks are
// claimed only after the builder succeeds, so a false result leaves them free for another attempt.
bool build_room(int by, int bx, int kind)
{
    if (kind < ROOM_PLAIN || kind > ROOM_QUEST) return false;
    const room_shape& s = room_shapes[kind];
    if (player.depth < s.min_depth) return false;
    if ((kind == ROOM_NEST || kind == ROOM_PIT) && dun.crowded) return false;
    int y1 = by + s.row_from, y2 = by + s.row_to, x1 = bx + s.col_from, x2 = bx + s.col_to;
    if (y1 < 0 || x1 < 0 || y2 >= dun.block_rows || x2 >= dun.block_cols) return false;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (dun.block_used[y][x]) return false;

    // The middle of the claimed blocks in grids: rows 2 and 3 give 6 times BLOCK_SIZE over 2, the
    // line where the two blocks meet.
    int cy = ((y1 + y2 + 1) * BLOCK_SIZE) / 2;
    int cx = ((x1 + x2 + 1) * BLOCK_SIZE) / 2;
    bool built = false;
    switch (kind) {
    case ROOM_PLAIN: built = build_plain_room(cy, cx); break;
    case ROOM_OVERLAP: built = build_overlapping_room(cy, cx); break;
    case ROOM_CROSS: built = build_cross_room(cy, cx); break;
    case ROOM_LARGE: built = build_large_room(cy, cx); break;
    case ROOM_NEST: built = build_nest(cy, cx); break;
    case ROOM_PIT: built = build_pit(cy, cx); break;
    default: built = build_template_room(cy, cx, kind); break;
    }
    if (!built) return false;

    remember(dun.centres, &dun.centre_count, dungeon_state::max_centres, cy, cx);
    dun.rooms_built++;
    // Numbers start at 1, matching next_room_number before the build, because 0 in block_room_map
    // marks a block without a room.
    std::uint8_t number = static_cast<std::uint8_t>(dun.rooms_built);
    for (int y = y1; y <= y2; y++) {
        for (int x = x1; x <= x2; x++) {
            dun.block_used[y][x] = true;
            block_room_map[y][x] = number;
        }
    }
    // Allows one nest or pit per level, as the check above then refuses both kinds.
    if (kind == ROOM_NEST || kind == ROOM_PIT) dun.crowded = true;
    return true;
}

// --- Doors ----------------------------------------------------------------

void place_secret_door(int y, int x)
{
    set_grid_feat(y, x, FEAT_SECRET);
    if (random_below(4) == 0) place_lock(y, x, false, TRAP_LOCK);
}

void place_closed_door(int y, int x)
{
    set_grid_feat(y, x, FEAT_DOOR);
    if (random_below(4) == 0) place_lock(y, x, true, TRAP_LOCK);
}

void place_random_door(int y, int x)
{
    if (!in_level(y, x)) return;
    // Clears an old trap or lock first, so it does not linger under the new door, which may get a
    // lock of its own.
    remove_trap_at(y, x);
    // Gives 30 per cent open, 10 broken, 20 secret and 40 closed doors.
    int t = random_below(1000);
    if (t < 300)
        set_grid_feat(y, x, FEAT_OPEN);
    else if (t < 400)
        set_grid_feat(y, x, FEAT_BROKEN);
    else if (t < 600)
        place_secret_door(y, x);
    else
        place_closed_door(y, x);
}

// --- Stairs and furnishing --------------------------------------------------

int allowed_stair(int feat)
{
    // The town has only stairs down; quest kinds 1 and 2 and depth 127 onwards have only stairs
    // up. There place_stairs lays up staircases even when asked for down ones.
    int q = quest_kind_on_level(player.depth);
    if (player.depth == 0) return FEAT_MORE;
    if (q == 1 || q == 2 || player.depth >= 127) return FEAT_LESS;
    return feat;
}

void place_random_stairs(int y, int x)
{
    if (!in_level(y, x)) return;
    // The same limits as in allowed_stair, with a coin toss where both directions are open; the
    // two must be changed together.
    int q = quest_kind_on_level(player.depth);
    int feat;
    if (player.depth == 0)
        feat = FEAT_MORE;
    else if (q == 1 || q == 2 || player.depth >= 127)
        feat = FEAT_LESS;
    else
        feat = random_below(2) == 0 ? FEAT_MORE : FEAT_LESS;
    set_grid_feat(y, x, feat);
}

void place_stairs(int feat, int count, int walls)
{
    auto rock = [](int y, int x) { return in_level(y, x) && grid_feat[y][x] >= FEAT_WALL_EXTRA; };
    for (int i = 0; i < count; i++) {
        bool placed = false;
        while (!placed) {
            for (int tries = 0; tries < 3001 && !placed; tries++) {
                int y, x;
                // A staircase never covers a trap (a room may have set one already).
                if (!random_grid(&y, &x) || !grid_is_empty_floor(y, x) || grid_trap[y][x]) continue;
                int n = rock(y - 1, x) + rock(y + 1, x) + rock(y, x - 1) + rock(y, x + 1);
                if (n < walls) continue;
                set_grid_feat(y, x, allowed_stair(feat));
                placed = true;
            }
            if (placed) break;
            // No floor at all even with no walls asked: this staircase is left out.
            if (walls == 0) return;
            // After 3001 misses one wall fewer is asked. The lowered demand also holds for the
            // remaining staircases of this call.
            walls--;
        }
    }
}

void place_random_items(alloc_where where, alloc_what what, int count)
{
    if ((what == ALLOC_OBJECT || what == ALLOC_GOLD) && !object_placement_ready()) return;
    for (int i = 0; i < count; i++) {
        bool placed = false;
        for (int tries = 0; tries < 10000 && !placed; tries++) {
            int y, x;
            if (!random_grid(&y, &x) || !grid_is_empty_floor(y, x)) continue;
            bool room = grid_flags[y][x] & grid_room;
            // Corridor here means any empty floor outside a room.
            if ((where == ALLOC_CORRIDOR && room) || (where == ALLOC_ROOM && !room)) continue;
            if (what == ALLOC_RUBBLE && grid_trap[y][x]) continue; // rubble never buries a trap
            switch (what) {
            case ALLOC_RUBBLE: set_grid_feat(y, x, FEAT_RUBBLE); break;
            case ALLOC_TRAP: place_random_trap(y, x); break;
            case ALLOC_GOLD: place_gold(y, x); break;
            case ALLOC_OBJECT: place_object(y, x, false, false); break;
            }
            placed = true;
        }
        // If 10000 tries find no place for one item, the rest are given up too.
        if (!placed) return;
    }
}

void vault_monsters(int y, int x, int count)
{
    if (!monster_placement_ready()) return;
    int k = 0;
    while (k < count) {
        for (int tries = 0; tries < 9; tries++) {
            int ty, tx;
            scatter_near(&ty, &tx, y, x, 1);
            if ((grid_flags[ty][tx] & grid_blocks_sight) || grid_monster[ty][tx]) continue;
            int saved = monster_level;
            // Vault monsters are drawn as if two levels deeper; the old value is put back at once
            // so other spawning is unaffected.
            monster_level = player.depth + 2;
            spawn_monster(ty, tx, true, true, 0);
            monster_level = saved;
            if (++k >= count) break;
        }
        // Each round of nine tries also counts as one, so the loop ends even where nothing fits,
        // and count is an upper limit rather than a promise.
        k++;
    }
}

void vault_objects(int y, int x, int count)
{
    if (!object_placement_ready()) return;
    for (int i = 0; i < count; i++) {
        // An item that finds no bare floor in 11 tries is left out. Of those placed, rolls of 75
        // to 99 make one in four gold.
        for (int tries = 0; tries < 11; tries++) {
            int ty = y, tx = x;
            for (int pick = 0; pick < 100; pick++) {
                ty = y + random_below(5) - 2;
                tx = x + random_below(7) - 3;
                if (in_level(ty, tx)) break;
            }
            if (!in_level(ty, tx) || grid_feat[ty][tx] != FEAT_FLOOR || grid_object[ty][tx]) continue;
            if (random_below(100) > 74)
                place_gold(ty, tx);
            else
                place_object(ty, tx, false, false);
            break;
        }
    }
}

void vault_traps(int y, int x, int dy, int dx, int count)
{
    for (int i = 0; i < count; i++) {
        for (int tries = 0; tries < 6; tries++) {
            int ty = y, tx = x;
            for (int pick = 0; pick < 100; pick++) {
                // Offsets run from -dy to dy inclusive: dy of 2 gives five rows centred on y.
                ty = y + random_below(2 * dy + 1) - dy;
                tx = x + random_below(2 * dx + 1) - dx;
                if (in_level(ty, tx)) break;
            }
            if (!grid_is_empty_floor(ty, tx)) continue;
            place_random_trap(ty, tx);
            break;
        }
    }
}
