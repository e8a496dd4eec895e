// Room descriptions: one per room of the level, assembled from the rooms
// edit file for plain rooms or fixed for special ones; the message on
// entering a room, the room command and the room sub-window.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int ROOM_DESC_MAX = 50;     // room numbers 0-49
inline constexpr int ROOM_ELEMENTS_MAX = 14;

// Fixed description kinds (0 is assembled from elements).
enum room_desc_kind : std::uint8_t {
    ROOM_DESC_ASSEMBLED = 0,
    ROOM_DESC_LARGE = 1,
    ROOM_DESC_NEST_FIRST = 2,  // nests 2-8, pits 9-14
    ROOM_DESC_LESSER_VAULT = 15,
    ROOM_DESC_GREATER_VAULT = 16,
    ROOM_DESC_QUEST = 17,
};

struct room_description {
    std::uint8_t kind;
    std::int16_t elements[ROOM_ELEMENTS_MAX + 1]; // room_entry indices, ended by -1
    std::uint8_t seen; // the full entry message has been shown
};

extern std::array<room_description, ROOM_DESC_MAX> room_descriptions;

// Empties the table for a new level.
void clear_room_descriptions();
// Assembles room n's description from the charts, placing the elements'
// monsters, objects and features around the centre (y, x).
void assemble_room_description(int room, int y, int x);
// Gives room n a fixed description kind.
void set_room_description(int room, int kind);

// The texts of a room.
struct room_text {
    char name[32];
    char first[240];
    char second[240];
};
void describe_room(int room, room_text* out);

// The room number of the block the player stands in (0 outside rooms).
int player_room_number();
// The message on entering a room (forced: the room command).
void announce_room(bool forced);
// Draws the description of room n into the current terminal (the room sub-window).
void room_window_text(int room);
