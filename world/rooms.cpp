// The room kinds of a dungeon level: plain, overlapping, cross-shaped and
// large rooms, monster nests and pits, and the template rooms (vaults and
// quest rooms) drawn from the vault edit file.
//   shapes and doors | ordinary rooms | nests and pits | templates
#include "core/random.h"
#include "data/flag_names.h"
#include "data/world_info.h"
#include "player/player.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/generate_parts.h"
#include "world/populate.h"
#include "world/room_desc.h"
#include "world/trap.h"

#include <cstring>

namespace {

int depth() { return player.depth; }

// Grids outside the level are skipped silently, so the builders below can draw a room that
// overhangs the edge without testing each grid themselves.
void set_feat_in(int y, int x, int feat)
{
    if (in_level(y, x)) set_grid_feat(y, x, feat);
}

// Does nothing while objects cannot be placed yet; the room's walls and floor are drawn either
// way.
void place_object_at(int y, int x, bool good, bool great)
{
    if (object_placement_ready()) place_object(y, x, good, great);
}

// Monsters for a builder: `base + random(spread)` of them, drawn only once
// monsters can be placed.
void vault_monsters_rolled(int y, int x, int base, int spread)
{
    // The number runs from base to base + spread - 1: base 3 with spread 2 gives 3 or 4 monsters,
    // and a spread of 1 gives exactly base.
    if (monster_placement_ready()) vault_monsters(y, x, base + random_below(spread));
}

// Asks for 1 to n monsters. The readiness test comes first, so no random number is used up when
// nothing can be placed.
void vault_monsters_one_to(int y, int x, int n)
{
    if (monster_placement_ready()) vault_monsters(y, x, random_1_to(n));
}

void vault_objects_rolled(int y, int x, int base, int spread)
{
    if (object_placement_ready()) vault_objects(y, x, base + random_below(spread));
}

} // namespace

// --- Shapes and doors ---------------------------------------------------------

bool roll_room_light() { return depth() <= random_1_to(25); }

// Both corners are inclusive. Builders pass the rectangle of the walls, not of the floor, so the
// walls carry the room and light marks too.
void mark_room_rect(int y1, int x1, int y2, int x2, bool lit)
{
    // The mark is only ever added to a grid's flags: an unlit room does not darken grids that were
    // already lit.
    std::uint8_t mark = static_cast<std::uint8_t>(grid_room | (lit ? grid_lit : 0));
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (in_level(y, x)) grid_flags[y][x] |= mark;
}

void fill_rect(int y1, int x1, int y2, int x2, int feat)
{
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) set_feat_in(y, x, feat);
}

void draw_border(int y1, int x1, int y2, int x2, int feat)
{
    // The two rows take the corners, so the column loop below runs only over the rows strictly
    // between them.
    for (int x = x1; x <= x2; x++) {
        set_feat_in(y1, x, feat);
        set_feat_in(y2, x, feat);
    }
    for (int y = y1 + 1; y < y2; y++) {
        set_feat_in(y, x1, feat);
        set_feat_in(y, x2, feat);
    }
}

// Puts a door in the middle of one of the four sides, each equally likely. The corners must be
// those of the wall itself, or the door lands beside the wall instead of in it.
void place_door_on_side(int y1, int x1, int y2, int x2, int feat)
{
    int my = (y1 + y2) / 2, mx = (x1 + x2) / 2;
    int y, x;
    switch (random_below(4)) {
    case 0: y = y1; x = mx; break;
    case 1: y = my; x = x1; break;
    case 2: y = y2; x = mx; break;
    default: y = my; x = x2; break;
    }
    set_feat_in(y, x, feat);
    // An ordinary door gets a lock every time, a secret door only half the time; other features
    // get none.
    if (feat == FEAT_DOOR)
        place_lock(y, x, true, TRAP_LOCK);
    else if (feat == FEAT_SECRET && random_below(2) == 0)
        place_lock(y, x, false, TRAP_LOCK);
}

// Draws a column and a row crossing at the middle of the rectangle, both reaching its edges.
// Halves round down, so the centre is exact only for sides of odd length.
void place_plus(int y1, int x1, int y2, int x2, int feat)
{
    for (int y = y1; y <= y2; y++) set_feat_in(y, (x1 + x2) / 2, feat);
    for (int x = x1; x <= x2; x++) set_feat_in((y1 + y2) / 2, x, feat);
}

// --- Ordinary rooms -----------------------------------------------------------

bool build_plain_room(int y, int x)
{
    bool lit = roll_room_light();
    // Each side is rolled on its own, so (y, x) is inside the floor but seldom its exact centre.
    // The floor measures 3 to 8 rows by 3 to 23 columns.
    int y1 = y - random_1_to(4), y2 = y + random_1_to(3);
    int x1 = x - random_1_to(11), x2 = x + random_1_to(11);
    mark_room_rect(y1 - 1, x1 - 1, y2 + 1, x2 + 1, lit);
    draw_border(y1 - 1, x1 - 1, y2 + 1, x2 + 1, FEAT_WALL_OUTER);
    fill_rect(y1, x1, y2, x2, FEAT_FLOOR);
    // One room in 20 has pillars on every second row and column, counted from the top left corner
    // of the floor.
    if (random_below(20) == 0) {
        for (int r = y1; r <= y2; r += 2)
            for (int c = x1; c <= x2; c += 2) set_feat_in(r, c, FEAT_WALL_INNER);
    } else if (random_below(50) == 0) {
        // Tried only when the first roll failed, so about 1.9% of rooms (19/20 of 1/50) get it.
        // Pillars stand along the floor's edges, starting two grids in from each corner.
        for (int r = y1 + 2; r <= y2 - 2; r += 2) {
            set_feat_in(r, x1, FEAT_WALL_INNER);
            set_feat_in(r, x2, FEAT_WALL_INNER);
        }
        for (int c = x1 + 2; c <= x2 - 2; c += 2) {
            set_feat_in(y1, c, FEAT_WALL_INNER);
            set_feat_in(y2, c, FEAT_WALL_INNER);
        }
    }
    assemble_room_description(next_room_number(), y, x);
    return true;
}

// Two rectangles are rolled around the same (y, x). Since both contain that grid, they overlap and
// form one connected room.
bool build_overlapping_room(int y, int x)
{
    bool lit = roll_room_light();
    int ay1 = y - random_1_to(4), ay2 = y + random_1_to(3);
    int ax1 = x - random_1_to(11), ax2 = x + random_1_to(10);
    int by1 = y - random_1_to(3), by2 = y + random_1_to(4);
    int bx1 = x - random_1_to(10), bx2 = x + random_1_to(11);
    mark_room_rect(ay1 - 1, ax1 - 1, ay2 + 1, ax2 + 1, lit);
    mark_room_rect(by1 - 1, bx1 - 1, by2 + 1, bx2 + 1, lit);
    // Both borders are drawn before either floor. The floors then erase the stretches of wall that
    // run through the other rectangle; filling the first floor earlier would leave the second
    // border cutting across it.
    draw_border(ay1 - 1, ax1 - 1, ay2 + 1, ax2 + 1, FEAT_WALL_OUTER);
    draw_border(by1 - 1, bx1 - 1, by2 + 1, bx2 + 1, FEAT_WALL_OUTER);
    fill_rect(ay1, ax1, ay2, ax2, FEAT_FLOOR);
    fill_rect(by1, bx1, by2, bx2, FEAT_FLOOR);
    assemble_room_description(next_room_number(), y, x);
    return true;
}

// Two arms, each three grids wide, cross at (y, x). As with the overlapping rooms, both borders
// come before both floors so that the crossing is open.
bool build_cross_room(int y, int x)
{
    bool lit = roll_room_light();
    // The upright arm reaches 3 or 4 grids from the centre and the level one 3 to 11. The crossing
    // itself is the 3 by 3 block that the middle features below use.
    int dy = 3 + random_below(2), dx = 3 + random_below(9);
    mark_room_rect(y - dy - 1, x - 2, y + dy + 1, x + 2, lit);
    mark_room_rect(y - 2, x - dx - 1, y + 2, x + dx + 1, lit);
    draw_border(y - dy - 1, x - 2, y + dy + 1, x + 2, FEAT_WALL_OUTER);
    draw_border(y - 2, x - dx - 1, y + 2, x + dx + 1, FEAT_WALL_OUTER);
    fill_rect(y - dy, x - 1, y + dy, x + 1, FEAT_FLOOR);
    fill_rect(y - 1, x - dx, y + 1, x + dx, FEAT_FLOOR);

    switch (random_below(4)) {
    // A solid block fills the whole crossing, but the corners where the arms meet still touch
    // diagonally.
    case 1: fill_rect(y - 1, x - 1, y + 1, x + 1, FEAT_WALL_INNER); break;
    case 2:
        // A closet in the middle, its treasure guarded.
        draw_border(y - 1, x - 1, y + 1, x + 1, FEAT_WALL_INNER);
        place_door_on_side(y - 1, x - 1, y + 1, x + 1, FEAT_SECRET);
        // The closet's wall is a ring of eight grids, so (y, x) is the single floor grid inside
        // it.
        place_object_at(y, x, false, false);
        vault_monsters_rolled(y, x, 3, 2);
        vault_traps(y, x, 4, 4, 2 + random_below(3));
        break;
    case 3:
        // The tests are chained: 1/3 pinched, then 2/9 with a plus, 4/27 with a single pillar, and
        // 8/27 left open.
        if (random_below(3) == 0) {
            // The middle pinched shut, sometimes with secret doors through.
            const int py[8] = {-1, 1, -1, 1, -2, -2, 2, 2};
            const int px[8] = {-2, -2, 2, 2, -1, 1, -1, 1};
            // The eight walls narrow each arm two grids from the centre, leaving one gap per arm:
            // (y - 2, x), (y + 2, x), (y, x - 2) and (y, x + 2). The secret doors below fit
            // exactly into those gaps.
            for (int i = 0; i < 8; i++) set_feat_in(y + py[i], x + px[i], FEAT_WALL_INNER);
            if (random_below(3) == 0) {
                set_feat_in(y - 2, x, FEAT_SECRET);
                set_feat_in(y, x - 2, FEAT_SECRET);
                set_feat_in(y + 2, x, FEAT_SECRET);
                set_feat_in(y, x + 2, FEAT_SECRET);
            }
        } else if (random_below(3) == 0) {
            place_plus(y - 1, x - 1, y + 1, x + 1, FEAT_WALL_INNER);
        } else if (random_below(3) == 0) {
            set_feat_in(y, x, FEAT_WALL_INNER);
        }
        break;
    default: break;
    }
    assemble_room_description(next_room_number(), y, x);
    return true;
}

// The size is fixed: a floor of 9 by 23 grids, with an inner wall that leaves a corridor one grid
// wide around an inner room of 5 by 19. Only the contents of the inner room vary, five ways with
// equal chance.
bool build_large_room(int y, int x)
{
    bool lit = roll_room_light();
    mark_room_rect(y - 5, x - 12, y + 5, x + 12, lit);
    draw_border(y - 5, x - 12, y + 5, x + 12, FEAT_WALL_OUTER);
    fill_rect(y - 4, x - 11, y + 4, x + 11, FEAT_FLOOR);
    draw_border(y - 3, x - 10, y + 3, x + 10, FEAT_WALL_INNER);

    switch (random_below(5)) {
    case 0:
        place_door_on_side(y - 3, x - 10, y + 3, x + 10, FEAT_SECRET);
        // Base 1 with spread 1 asks for exactly one monster.
        vault_monsters_rolled(y, x, 1, 1);
        break;
    case 1:
        // A locked closet inside the inner room.
        place_door_on_side(y - 3, x - 10, y + 3, x + 10, FEAT_SECRET);
        // The closet stands in the middle of the inner room, so reaching its centre takes two
        // doors: the secret one above and the one placed here. The centre then holds stairs one
        // time in five, otherwise an object.
        draw_border(y - 1, x - 1, y + 1, x + 1, FEAT_WALL_INNER);
        place_door_on_side(y - 1, x - 1, y + 1, x + 1, FEAT_DOOR);
        vault_monsters_rolled(y, x, 3, 3);
        if (random_below(5) == 0)
            place_random_stairs(y, x);
        else
            place_object_at(y, x, false, false);
        vault_traps(y, x, 4, 10, 3 + random_below(3));
        break;
    case 2:
        // Pillars, and sometimes two guarded alcoves.
        place_door_on_side(y - 3, x - 10, y + 3, x + 10, FEAT_SECRET);
        // This middle pillar also matters for the alcoves below, because it fills the middle of
        // the row they share.
        fill_rect(y - 1, x - 1, y + 1, x + 1, FEAT_WALL_INNER);
        if (random_below(2) == 0) {
            if (random_below(2) == 0) {
                fill_rect(y - 1, x - 6, y + 1, x - 4, FEAT_WALL_INNER);
                fill_rect(y - 1, x + 4, y + 1, x + 6, FEAT_WALL_INNER);
            } else {
                fill_rect(y - 1, x - 7, y + 1, x - 5, FEAT_WALL_INNER);
                fill_rect(y - 1, x + 5, y + 1, x + 7, FEAT_WALL_INNER);
            }
        }
        if (random_below(3) == 0) {
            // The border encloses row y from x - 4 to x + 4. The middle pillar already covers x -
            // 1 to x + 1, which leaves two separate alcoves, one on each side.
            draw_border(y - 1, x - 5, y + 1, x + 5, FEAT_WALL_INNER);
            // The row is y - 1 or y + 1, so each alcove opens independently through its upper or
            // its lower wall.
            place_secret_door(y - 1 + 2 * random_below(2), x - 3);
            place_secret_door(y - 1 + 2 * random_below(2), x + 3);
            vault_monsters_one_to(y, x - 2, 2);
            vault_monsters_one_to(y, x + 2, 2);
            if (object_placement_ready()) {
                if (random_below(3) == 0) place_object(y, x - 2, false, false);
                if (random_below(3) == 0) place_object(y, x + 2, false, false);
            }
        }
        break;
    case 3:
        // A maze.
        place_door_on_side(y - 3, x - 10, y + 3, x + 10, FEAT_SECRET);
        // Walls go on every grid whose row and column add up to an odd number, like the dark
        // squares of a chessboard. The open grids touch each other only diagonally.
        for (int r = y - 2; r <= y + 2; r++)
            for (int c = x - 9; c <= x + 9; c++)
                if ((r + c) & 1) set_feat_in(r, c, FEAT_WALL_INNER);
        vault_monsters_one_to(y, x - 5, 3);
        vault_monsters_one_to(y, x + 5, 3);
        vault_traps(y, x - 3, 2, 8, random_1_to(3));
        vault_traps(y, x + 3, 2, 8, random_1_to(3));
        vault_objects(y, x, 3);
        break;
    default: {
        // Four small rooms behind secret doors.
        place_plus(y - 2, x - 9, y + 2, x + 9, FEAT_WALL_INNER);
        if (random_below(2) == 0) {
            // The four doors lie symmetrically on the left and right walls, one per room. With i =
            // 3 they fall on the corners of the inner wall, which still touch the small rooms
            // diagonally.
            int i = random_1_to(3);
            place_secret_door(y + i, x - 10);
            place_secret_door(y - i, x - 10);
            place_secret_door(y + i, x + 10);
            place_secret_door(y - i, x + 10);
        } else {
            // The same on the upper and lower walls, where i = 10 is the corner column. Starting
            // at 1 keeps the doors off column x, where the dividing wall meets them.
            int i = random_1_to(10);
            place_secret_door(y - 3, x - i);
            place_secret_door(y - 3, x + i);
            place_secret_door(y + 3, x - i);
            place_secret_door(y + 3, x + i);
        }
        vault_objects_rolled(y, x, 3, 2);
        vault_monsters_one_to(y + 1, x - 4, 4);
        vault_monsters_one_to(y + 1, x + 4, 4);
        vault_monsters_one_to(y - 1, x - 4, 4);
        vault_monsters_one_to(y - 1, x + 4, 4);
        break;
    }
    }
    set_room_description(next_room_number(), ROOM_DESC_LARGE);
    return true;
}

// --- Nests and pits -------------------------------------------------------------

namespace {

// One nest or pit theme: which races fit, how strongly it counts for the level rating, its fixed
// room description (2-8 for nests, 9-14 for pits) and the name shown by the cheat message.
struct theme {
    race_filter filter;
    int rating;
    int description;
    const char* name;
};

void set_symbols(race_filter& f, const char* symbols)
{
    // Copying one character less than the array holds keeps the last byte zero, which relies on
    // the caller having zeroed the theme with {}.
    std::strncpy(f.symbols, symbols, sizeof(f.symbols) - 1);
}

// The walls both nests and pits share: an outer room, a moat and an inner
// room behind one secret door.
void build_nest_walls(int y, int x)
{
    // Nests and pits are marked unlit at any depth. The inner floor that the builders fill is y -
    // 2 to y + 2 by x - 9 to x + 9, 95 grids.
    mark_room_rect(y - 5, x - 12, y + 5, x + 12, false);
    draw_border(y - 5, x - 12, y + 5, x + 12, FEAT_WALL_OUTER);
    fill_rect(y - 4, x - 11, y + 4, x + 11, FEAT_FLOOR);
    draw_border(y - 3, x - 10, y + 3, x + 10, FEAT_WALL_INNER);
    place_door_on_side(y - 3, x - 10, y + 3, x + 10, FEAT_SECRET);
}

// t is rolled below the depth, so the depth limits which themes can appear: at depth 10, t is 0 to
// 9, giving "r" nine times in ten and "ijm," once. The last branch takes the range left over, 44
// to 63.
theme nest_theme(int t)
{
    theme th{};
    if (t < 9) { set_symbols(th.filter, "r"); th.rating = 15; th.description = 2; th.name = "ネズミ"; }
    else if (t < 14) { set_symbols(th.filter, "ijm,"); th.rating = 25; th.description = 3; th.name = "ゼリー"; }
    else if (t < 24) { set_symbols(th.filter, "$"); th.rating = 25; th.description = 4; th.name = "財宝"; }
    else if (t < 29) { set_symbols(th.filter, "v"); th.rating = 30; th.description = 5; th.name = "ボルテックス"; }
    else if (t < 44) { th.filter.flags4_any = MON4_ANIMAL; th.rating = 45; th.description = 6; th.name = "動物"; }
    else if (t >= 64) { th.filter.flags4_any = MON4_UNDEAD; th.rating = 85; th.description = 8; th.name = "アンデッド"; }
    else { set_symbols(th.filter, "N"); th.rating = 60; th.description = 7; th.name = "ホラー"; }
    return th;
}

// Works like nest_theme with its own ranges; the last branch covers t from 59 to 78 and rolls once
// more for the breath.
theme pit_theme(int t)
{
    theme th{};
    if (t < 19) { set_symbols(th.filter, "o"); th.rating = 30; th.description = 9; th.name = "オーク"; }
    else if (t < 34) { set_symbols(th.filter, "T"); th.rating = 35; th.description = 10; th.name = "トロル"; }
    else if (t <= 48) { th.filter.flags4_any = MON4_PERSON; th.rating = 50; th.description = 11; th.name = "人間"; }
    else if (t < 59) { set_symbols(th.filter, "P"); th.rating = 65; th.description = 12; th.name = "ジャイアント"; }
    else if (t >= 79) { set_symbols(th.filter, "U"); th.rating = 95; th.description = 14; th.name = "デーモン"; }
    else {
        struct breath {
            std::uint32_t spells;
            const char* name;
        };
        constexpr std::uint32_t all_seven = SPELL1_BR_ACID | SPELL1_BR_ELEC | SPELL1_BR_FIRE | SPELL1_BR_COLD |
                                            SPELL1_BR_POIS | SPELL1_BR_SOUN | SPELL1_BR_SHAR;
        constexpr breath breaths[8] = {
            {SPELL1_BR_ACID, "アシッド・ドラゴン"}, {SPELL1_BR_ELEC, "エレクトリック・ドラゴン"},
            {SPELL1_BR_FIRE, "ファイア・ドラゴン"}, {SPELL1_BR_COLD, "コールド・ドラゴン"},
            {SPELL1_BR_POIS, "ポイズン・ドラゴン"}, {SPELL1_BR_SOUN, "サウンド・ドラゴン"},
            {SPELL1_BR_SHAR, "シャード・ドラゴン"}, {all_seven, "万色ドラゴン"},
        };
        // Seven entries name one breath each and the eighth all seven together, with equal chance.
        const breath& b = breaths[random_below(8)];
        set_symbols(th.filter, "Dd");
        th.filter.exact_spells1 = true;
        th.filter.spells1 = b.spells;
        th.rating = 75;
        th.description = 13;
        th.name = b.name;
    }
    return th;
}

// Rating and feeling for a filled nest or pit.
void note_monster_room(const theme& th, const char* cheat_format)
{
    if (option_on(opt::cheat_room)) message_format(MSG_CHEAT, 0, cheat_format, th.name);
    // Only the excess over the depth counts: a theme rated 45 adds 25 at depth 20 and nothing at
    // depth 45 or deeper.
    if (th.rating > depth()) level_rating = static_cast<std::int16_t>(level_rating + th.rating - depth());
    // The chance is 99 in depth squared + 100: about half at depth 10 (99 of 200) and under 6% at
    // depth 40 (99 of 1700). Deeper than 40 the room gives no special feeling.
    if (depth() <= 40 && random_1_to(depth() * depth() + 100) < 100) special_feeling = true;
}

} // namespace

// Walls and description are set before any race is chosen, so a theme that finds no races still
// leaves a complete, empty room.
bool build_nest(int y, int x)
{
    build_nest_walls(y, x);
    theme th = nest_theme(random_below(depth()));
    set_room_description(next_room_number(), th.description);

    int what[64];
    bool empty = false;
    for (int& r : what) {
        // Races are drawn separately and may repeat, which makes a repeated race more common in
        // the nest. A zero means no race was found.
        r = choose_race(depth() + 10, th.filter);
        if (!r) empty = true;
    }
    if (empty) return true; // the nest stays empty

    note_monster_room(th, "モンスターの巣(%s)");
    // Each of the 95 inner grids takes a random one of the 64 picks, so the order of the list does
    // not matter here, unlike in a pit.
    for (int r = y - 2; r <= y + 2; r++)
        for (int c = x - 9; c <= x + 9; c++) spawn_race(r, c, what[random_below(64)], true, false, 1);
    return true;
}

// Chooses like a nest but orders the races by level and lays them out in rings, with stronger ones
// nearer the centre.
bool build_pit(int y, int x)
{
    build_nest_walls(y, x);
    theme th = pit_theme(random_below(depth()));
    set_room_description(next_room_number(), th.description);

    int chosen[16];
    bool empty = false;
    for (int& r : chosen) {
        r = choose_race(depth() + 10, th.filter);
        if (!r) empty = true;
    }
    if (empty) return true;

    // Weakest first, every second one kept.
    for (int i = 1; i < 16; i++) {
        int r = chosen[i], j = i;
        // An insertion sort: higher levels move up one place until r fits. Equal levels keep the
        // order in which they were drawn.
        for (; j > 0 && race_level(chosen[j - 1]) > race_level(r); j--) chosen[j] = chosen[j - 1];
        chosen[j] = r;
    }
    int what[8];
    // Keeps positions 0, 2, ... 14 of the sorted 16. The choice thus spans the whole range, though
    // the very last race, at position 15, is dropped.
    for (int i = 0; i < 8; i++) what[i] = chosen[i * 2];

    note_monster_room(th, "モンスター部屋(%s)");
    auto put = [](int r, int c, int race) { spawn_race(r, c, race, true, false, 1); };
    // The weakest race forms the outer ring: the top and bottom rows here, and the two end columns
    // in the loop below.
    for (int c = x - 9; c <= x + 9; c++) {
        put(y - 2, c, what[0]);
        put(y + 2, c, what[0]);
    }
    for (int r = y - 1; r <= y + 1; r++) {
        put(r, x - 9, what[0]);
        put(r, x + 9, what[0]);
        // d is the distance from the centre column. Moving inward the race index rises, so a race
        // is never weaker than the one outside it in the row.
        for (int d = 7; d <= 8; d++) {
            put(r, x - d, what[1]);
            put(r, x + d, what[1]);
        }
        for (int d = 5; d <= 6; d++) {
            put(r, x - d, what[2]);
            put(r, x + d, what[2]);
        }
        for (int d = 3; d <= 4; d++) {
            put(r, x - d, what[3]);
            put(r, x + d, what[3]);
        }
        put(r, x - 2, what[4]);
        put(r, x + 2, what[4]);
    }
    // The middle 3 by 3 block: race 5 above and below, race 6 on both sides and race 7 alone in
    // the centre. With these, all 95 inner grids have been tried once.
    for (int c = x - 1; c <= x + 1; c++) {
        put(y - 1, c, what[5]);
        put(y + 1, c, what[5]);
    }
    put(y, x - 1, what[6]);
    put(y, x + 1, what[6]);
    put(y, x, what[7]);
    return true;
}

// --- Templates ------------------------------------------------------------------

namespace {

// Entries with no height or width never fit. Only greater vaults may reach 44 by 66; other kinds
// are held to half of that in each direction.
bool template_fits_type(const vault_entry& v, int kind)
{
    if (v.vault_type != kind || v.height == 0 || v.width == 0) return false;
    if (kind == ROOM_GREATER_VAULT) return v.height <= 44 && v.width <= 66;
    return v.height <= 22 && v.width <= 33;
}

// A template of the kind, picked uniformly; -1 when the file has none.
int pick_template(int kind)
{
    int count = vault_info ? vault_head.record_count : 0;
    bool any = false;
    // Looking for one fitting entry first avoids spending all the tries below on a kind that is
    // absent. It also covers a count of 0, which never reaches random_below.
    for (int i = 0; i < count && !any; i++) any = template_fits_type(vault_info[i], kind);
    if (!any) return -1;
    // Draws over the whole file until an entry fits, which gives every fitting entry the same
    // chance. The limit on tries bounds the loop; running out is reported like having no template.
    for (int tries = 0; tries < 100000; tries++) {
        int i = random_below(count);
        if (template_fits_type(vault_info[i], kind)) return i;
    }
    return -1;
}

void place_chest(int y, int x, int feat)
{
    set_grid_feat(y, x, feat);
    place_chest_trap(y, x);
}

// The wanted level is passed through the global monster_level, which must be put back afterwards
// or later monsters would be created at the vault's level.
void monster_deeper(int y, int x, int levels)
{
    if (!monster_placement_ready()) return;
    int saved = monster_level;
    monster_level = depth() + levels;
    spawn_monster(y, x, true, true, 0);
    monster_level = saved;
}

// Does the same with object_level, so only this one object is made for the deeper level.
void object_deeper(int y, int x, int levels, bool good, bool great)
{
    if (!object_placement_ready()) return;
    int saved = object_level;
    object_level = depth() + levels;
    place_object(y, x, good, great);
    object_level = saved;
}

void place_template(int y, int x, const vault_entry& v)
{
    // The two flips are independent and fixed before the passes, so both passes turn the same
    // character into the same grid.
    bool flip_rows = random_below(2) == 0;
    bool flip_cols = random_below(2) == 0;
    const char* map = info_text(vault_head, v.map_text);
    std::size_t length = std::strlen(map);
    int h = v.height, w = v.width;

    // Each template grid with its map character; a map shorter than its
    // declared size leaves the missing grids out.
    auto each_grid = [&](auto&& act) {
        for (int i = 0; i < h; i++) {
            for (int j = 0; j < w; j++) {
                // The map is one string of rows without separators: with w = 10, row 2 column 3 is
                // character 23.
                std::size_t at = static_cast<std::size_t>(i) * w + j;
                char c = at < length ? map[at] : ' ';
                if (c == ' ') continue;
                // Puts the middle of the template on (y, x). A height of 5 covers y - 2 to y + 2;
                // an even height of 22 covers y - 11 to y + 10, flipped or not.
                int gy = y + (flip_rows ? h - 1 - i : i) - h / 2;
                int gx = x + (flip_cols ? w - 1 - j : j) - w / 2;
                if (!in_level_interior(gy, gx)) continue;
                act(gy, gx, c);
            }
        }
    };

    // The features first, then the monsters and their treasure.
    each_grid([](int gy, int gx, char c) {
        // Every non-blank character starts as floor, so the letters that stand for monsters or
        // treasure need no case in this pass.
        set_grid_feat(gy, gx, FEAT_FLOOR);
        grid_flags[gy][gx] |= grid_vault | grid_room;
        switch (c) {
        case '#': set_grid_feat(gy, gx, FEAT_WALL_INNER); break;
        case '%': set_grid_feat(gy, gx, FEAT_WALL_OUTER); break;
        case 'X': set_grid_feat(gy, gx, FEAT_PERM_INNER); break;
        case '+': place_secret_door(gy, gx); break;
        case '^': place_random_trap(gy, gx); break;
        case '~': place_chest(gy, gx, FEAT_CHEST); break;
        case 'Q': place_chest(gy, gx, FEAT_QUEST_CHEST); break;
        case '*': {
            // 73% an object for the current depth, 2% a chest and 25% a trap.
            int t = random_below(100);
            if (t < 73)
                object_deeper(gy, gx, 0, false, false);
            else if (t < 75)
                place_chest(gy, gx, FEAT_CHEST);
            else
                place_random_trap(gy, gx);
            break;
        }
        default: break;
        }
    });
    each_grid([](int gy, int gx, char c) {
        switch (c) {
        case '&': monster_deeper(gy, gx, 5); break;
        case '@': monster_deeper(gy, gx, 11); break;
        case ',':
            // The two halves are rolled separately: a quarter of these grids get both a monster
            // and an object, and a quarter get neither.
            if (monster_placement_ready() && random_below(2) == 0) monster_deeper(gy, gx, 3);
            if (object_placement_ready() && random_below(2) == 0) object_deeper(gy, gx, 7, false, false);
            break;
        case '9':
            monster_deeper(gy, gx, 9);
            object_deeper(gy, gx, 7, true, false);
            break;
        case '8':
            monster_deeper(gy, gx, 40);
            object_deeper(gy, gx, 20, true, true);
            break;
        default: break;
        }
    });
}

} // namespace

// The only builder here that can return false. It does so before touching the level, so the caller
// may still use the spot for something else.
bool build_template_room(int y, int x, int kind)
{
    int index = pick_template(kind);
    if (index < 0) return false; // no template of this kind: no room here
    const vault_entry& v = vault_info[index];
    if (option_on(opt::cheat_room)) {
        const char* format = kind == ROOM_LESSER_VAULT    ? "小さな地下室 (%s)"
                             : kind == ROOM_GREATER_VAULT ? "巨大な地下室 (%s)"
                                                          : "クエスト部屋 (%s)";
        message_format(MSG_CHEAT, 0, format, info_name(vault_head, v.name));
    }
    set_room_description(next_room_number(), kind == ROOM_LESSER_VAULT    ? ROOM_DESC_LESSER_VAULT
                                             : kind == ROOM_GREATER_VAULT ? ROOM_DESC_GREATER_VAULT
                                                                          : ROOM_DESC_QUEST);
    // The template's whole rating is added whatever the depth, unlike nests and pits, where only
    // the excess counts.
    level_rating = static_cast<std::int16_t>(level_rating + v.vault_rating);
    if (kind != ROOM_QUEST) {
        int d = depth();
        // Certain down to depth 50, then falling: at depth 60 the roll is 1 to 500 and 149 of
        // those results succeed, just under 30%. Quest rooms add their rating but give no feeling.
        if (d <= 50 || random_1_to((d - 40) * (d - 40) + 100) < 150) special_feeling = true;
    }
    place_template(y, x, v);
    return true;
}
