// The town's ten buildings: the eight shops with their owners, kind lists
// and stock, the home, and the guild's door; prices, stock turnover, owner
// changes, what a shop buys, and the building screen with its commands.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "object/object.h"

// Building numbers; entrance terrain 32 + number.
enum building_index : int {
    STORE_GENERAL = 0,
    STORE_ARMOURY = 1,
    STORE_WEAPONS = 2,
    STORE_TEMPLE = 3,
    STORE_ALCHEMY = 4,
    STORE_MAGIC = 5,
    STORE_BLACK_MARKET = 6,
    STORE_HOME = 7,
    STORE_BOOKS = 8,
    STORE_GUILD = 9,
    BUILDING_COUNT = 10,
};

inline constexpr int STORE_STOCK_MAX = 24;  // items a building holds
inline constexpr int STORE_PAGE = 12;       // items shown on one page
// The longest kind list any building's row gives (checked in store.cpp).
inline constexpr int KIND_LIST_MAX = 40;

// One building. The home and the guild keep no kind list; the guild keeps
// no stock either.
struct building_record {
    std::uint8_t owner;          // index among this building's owners
    std::int16_t kind_count;     // entries of kind_list in use
    std::array<std::int16_t, KIND_LIST_MAX> kind_list;  // k_idx; repeats make a kind likelier
    std::uint8_t stock_count;
    std::array<object_record, STORE_STOCK_MAX> stock;   // fully known items
};

extern std::array<building_record, BUILDING_COUNT> buildings;

// True for buildings that buy, sell and turn their stock over (not the home
// or the guild).
constexpr bool building_is_shop(int b) { return b >= 0 && b < BUILDING_COUNT && b != STORE_HOME && b != STORE_GUILD; }

// Builds the kind lists from the object kinds (start-up, after the edit
// files); the stock is left as it is.
void init_stores();
// True once init_stores ran with the object kinds loaded.
bool stores_ready();

// The owner record of a building's current owner.
const struct shop_own_entry& building_owner(int b);

// A new character's buildings: every one gets a random owner and an empty
// stock, and every shop then runs ten turnover passes.
void stock_stores();
// A random owner and an empty stock.
void reset_building(int b);

// The price of one item in tenths of a gold piece: what the shop asks when
// shop_buys is false, what it offers when true; 0 for a worthless item.
// The building's owner, the player's race and charisma set it.
std::int64_t item_price(int b, const object_record& o, bool shop_buys);

// One turnover: removes some stock and creates some; nothing for the home
// and the guild. The stock count ends between 6 and 18 unless creation fails.
void turnover_stock(int b);
// A different owner (the same one when the building has only one); every
// undiscounted stock item is marked 40% off. Nothing for the home and guild.
void replace_owner(int b);
// The world tick's store upkeep (every 10000 game turns in the dungeon):
// every shop turns its stock over, and one in 25 times an owner changes.
void maintain_stores();

// Whether the shop (or the home) takes the item.
bool shop_accepts(int b, const object_record& o);

// Adds an item to a shop's stock or to the home; the slot, or -1 when it
// was refused (worthless for a shop, or no room and nothing to merge with).
// `selling` reports a stack cut at its limit.
int store_carry(int b, const object_record& o, bool selling);
int home_carry(const object_record& o);
// Whether store_carry (home_carry) would find a place for the item.
bool store_has_room_for(int b, const object_record& o);
// Changes a stock item's number; an emptied slot is closed up.
void store_change_number(int b, int item, int amount);
// Creates one new stock item (up to four tries); true when the stock grew
// or a stack grew.
bool store_create_item(int b);

// The quantity and discount a new shop item gets (its value decides).
void mass_produce(object_record* o);

// Builds the kind lists and enters the "_" (enter a building) and
// control-Q (the quest) commands; start-up, after the edit files.
void register_town_commands();

// --- The building screen ----------------------------------------------------------
// The "_" command: enters the building whose entrance the player stands on.
void enter_building();
// The building being visited (-1 outside) and the first item of its page.
extern int current_building;
extern int store_top;
// Draws the whole building screen (the guild draws its own) and the list.
void display_store();
void display_store_items();

// --- The home as other parts read it ------------------------------------------------
// Whether the home holds an artifact (for the lists of artifacts left behind).
bool home_holds_artifact(int a_idx);
// Every item in the home becomes aware, known and fully known (after death).
void reveal_home_items();
// The death menu's pages of the home; false when escape was pressed.
bool show_home_pages();
// The dump's home lines ("%c) %s" and the item texts); the number written.
int dump_home_lines(std::FILE* file);
// The number of items in the home.
int home_item_count();
