// Making a new level: the town from its seed, or a dungeon level of rooms,
// vaults and tunnels with its stairs, traps and rating; the level feeling;
// the door, stair and furnishing operations other parts reuse.
#pragma once

#include <cstdint>

// Rooms are reserved in blocks of 11 by 11 grids.
inline constexpr int BLOCK_SIZE = 11;
inline constexpr int BLOCK_ROWS_MAX = 6;
inline constexpr int BLOCK_COLS_MAX = 18;

// Kept with the level: the room number (1-based, in building order) of each
// block a room occupies, 0 elsewhere.
extern std::uint8_t block_room_map[BLOCK_ROWS_MAX][BLOCK_COLS_MAX];

// The levels random monsters and objects are chosen for (the depth, raised
// for a while by vaults) and what the level holds of note.
extern int monster_level;
extern int object_level;
extern std::int16_t level_rating;
extern bool special_feeling;
// The level's feeling, 0-10 (shown on arrival and by the feeling command).
extern std::uint8_t level_feeling;

// The two budgets room descriptions draw on while a level is built.
extern int gen_monster_base;
extern int gen_object_base;

// Generates the level for player.depth and places the player on it.
void generate_level();

// Room kinds.
enum room_kind : int {
    ROOM_PLAIN = 1,
    ROOM_OVERLAP = 2,
    ROOM_CROSS = 3,
    ROOM_LARGE = 4,
    ROOM_NEST = 5,
    ROOM_PIT = 6,
    ROOM_LESSER_VAULT = 7,
    ROOM_GREATER_VAULT = 8,
    ROOM_QUEST = 9,
};
// Builds a room of a kind on the block (by, bx); true when it was built.
bool build_room(int by, int bx, int kind);

// Doors.
void place_random_door(int y, int x);
void place_secret_door(int y, int x);
void place_closed_door(int y, int x);

// Furnishing.
enum alloc_where : int { ALLOC_CORRIDOR, ALLOC_ROOM, ALLOC_ANYWHERE };
enum alloc_what : int { ALLOC_RUBBLE, ALLOC_TRAP, ALLOC_GOLD, ALLOC_OBJECT };
void place_random_items(alloc_where where, alloc_what what, int count);
// Places count staircases of a feature where at least `walls` of the four
// orthogonal neighbours are rock; the walls asked for fall as grids run out.
void place_stairs(int feat, int count, int walls);
void vault_monsters(int y, int x, int count);
void vault_objects(int y, int x, int count);
void vault_traps(int y, int x, int dy, int dx, int count);

// The feeling from the level's rating (0-10), as generation sets it.
int feeling_from_rating(int rating);
// Shows the level feeling (on arrival and by the feeling command).
void show_level_feeling();
