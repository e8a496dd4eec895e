// Traps: the level's trap list (floor traps, chest traps, door locks, glyphs
// and the player's own trap are all trap records), placing them, what a trap
// does when it goes off under the player, and disarming.
#pragma once

#include <cstdint>
#include <type_traits>

#include "world/cave.h"

// Trap kinds with a fixed role.
enum trap_kind_code : std::int16_t {
    TRAP_DOOR_KIND = 1,
    TRAP_GLYPH_FIRST = 29, // 29 and 30 hold every monster
    TRAP_GLYPH_EVIL = 31,  // holds only undead and demons
    TRAP_LOCK = 32,        // door locks of level generation (random strength)
    TRAP_LOCK_SPELL = 33,  // locks of the lock-doors effect
    TRAP_PLAYER = 34,      // the trap the player sets
};

// One trap on the level (slot 0 is never used; kind 0 marks a free slot).
struct trap_record {
    std::int16_t kind;
    std::uint8_t pos_y, pos_x;
    std::uint8_t visible; // 1 once the player knows of it
    std::uint8_t charges; // uses left, 0 unlimited; a lock's strength
};
static_assert(sizeof(trap_record) == 6 && std::is_trivially_copyable_v<trap_record>);

// The list, sized from the trap list limit (M:T) by init_trap_list.
extern trap_record* trap_list;
extern int trap_capacity; // slots, counting the unused slot 0
extern int trap_max;      // one past the highest slot handed out (starts at 1)
extern int trap_count;    // live traps

// Sizes the list from the limits (at start-up, and again when they change).
void init_trap_list();

// A free slot (0 when the list is full, with a message once a level is in play).
int new_trap_slot();
// Places a copy of the record on (y, x): the slot, or 0 when the grid already
// holds a trap or the list is full.
int place_trap_record(int y, int x, const trap_record& record);
void remove_trap_slot(int slot);
void remove_trap_at(int y, int x);
void move_trap_slot(int from, int to);
// Removes at least n traps, farthest from the player first (by chance), then
// closes the holes; n = 0 only closes holes.
void compact_trap_list(int n);
// Empties the list (leaving a level).
void clear_trap_list();
// Empties and frees the list: none exists until init_trap_list runs again.
void free_trap_list();
// The game loop's upkeep: compacts when fewer than 32 slots are free, closes
// holes when more than 32 slots below trap_max are unused.
void trap_list_upkeep();

// The trap on a grid (nullptr for none). Inline: every monster step asks.
inline trap_record* trap_at(int y, int x)
{
    if (!trap_list || !in_level(y, x)) return nullptr;
    const int slot = grid_trap[y][x];
    if (slot <= 0 || slot >= trap_max || !trap_list[slot].kind) return nullptr;
    return &trap_list[slot];
}
// The kind's shown name ("" for kind 0 or an unknown kind); the cause of death
// of a trap that kills.
const char* trap_display_name(int kind);

// Placing.
bool place_random_trap(int y, int x);
bool place_trap_of_class(std::uint32_t class_flags, int y, int x);
bool place_chest_trap(int y, int x);
bool place_lock(int y, int x, bool visible, int kind);
bool set_player_trap(int y, int x);
bool place_glyph(int kind);

// True when a trap's attack of this power hits the player.
bool trap_strikes(int power);
// The trap on the grid goes off under the player.
void spring_trap(int y, int x);
// Tries to disarm the trap on a grid: true when the attempt failed without
// setting it off (the command may repeat).
bool try_disarm(int y, int x);
