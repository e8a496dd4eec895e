// The character's pack and equipment: the 37 carried-object slots, carrying,
// merging, sorting, taking off and dropping, the item prompt, the lists of
// the pack, equipment and floor, and the inventory commands.
#pragma once

#include <array>

#include "object/object.h"
#include "player/birth.h"
#include "player/player.h"

extern std::array<object_record, INVEN_TOTAL> inventory;

// The label letter of a slot ("a" + slot in the pack, "a" + slot - 24 worn).
char slot_label(int slot);
// Slot names: the short form of lists and the long form of messages.
const char* slot_short_name(int slot);
const char* slot_long_name(int slot);
// The equipment slot an object goes to; -1 when it cannot be worn (or the
// ring question was cancelled).
int slot_for_object(const object_record& o);
int last_worn_slot();

bool pack_has_room(const object_record& o);
// A copy of an object fit for the pack or a building: no list links, no
// holder, no grid and no map mark.
object_record loose_copy(const object_record& o);
int pack_add(const object_record& o);
void pack_change_number(int slot, int amount);
void pack_remove_empty(int slot);
void pack_report_left(int slot);
void pack_report_charges(int slot);
void floor_change_number(int o_idx, int amount);
void floor_remove_empty(int o_idx);
void floor_report_left(int o_idx);
void floor_report_charges(int o_idx);
// Returns the pack slot the object went to, -1 when it had to go to the floor.
int take_off_item(int slot, int amount);
void drop_carried_item(int slot, int amount);
void merge_pack();
void sort_pack();
// Recounts pack_count, equip_count and total_weight from the slots.
void recount_inventory();
// Drops the overflow slot's object at the start of a player turn.
void drop_overflow();

// What the bonus calculation reads of the object in an equipment slot
// (player/bonus.h); false for an empty slot.
struct worn_item;
bool worn_view(int slot, worn_item* out);

// --- Carried objects as the world tick sees them (world/tick.h) ---------------
struct carried_view;
// Fills the view of the object in a carried slot; false for an empty slot.
bool carried_object(int slot, carried_view* out);
// The object's full name for messages.
void carried_name(int slot, char* buf, int size);
// Marks the object sensed and stores its feeling (0: marked only).
void mark_sensed(int slot, int feeling);
// Learns everything about the object by long wear.
void learn_by_wear(int slot);

// The item prompt's filter, cleared whenever a prompt ends: a class, and
// the test a prompt's caller passes (below).
extern int item_filter_tval;
extern bool item_show_all;
using item_test = bool (*)(const object_record& o);
inline constexpr int USE_EQUIP = 1, USE_INVEN = 2, USE_FLOOR = 4, USE_SQUELCH = 16, USE_UPPER = 32;
inline constexpr int ITEM_ALL_SQUELCH = 101;
bool item_passes_filter(const object_record& o);
// The item prompt: true with the slot (0-36), -o_idx for a floor object, 101
// for every auto-destroy object or slot + 100 (USE_UPPER). Only the objects
// that pass `test` (when given) are offered, for the length of the prompt.
bool choose_item(int* out, const char* prompt, const char* none_text, int mode, item_test test = nullptr);
// The next prompt opens on the pack, not on the list the last one ended in
// (a new game).
void forget_item_prompt();
// The object a choice refers to (a slot or a floor object).
object_record* chosen_object(int choice);

void overlay_pack_list();
void overlay_equipment_list();
void overlay_floor_list();
void pack_window();
void equipment_window();

// Picks up (or notes) the pile under the player.
void pick_up_pile(bool pickup);

// The commands.
void do_cmd_wield();
void do_cmd_take_off();
void do_cmd_drop();
void do_cmd_destroy();
void do_cmd_inscribe();
void do_cmd_uninscribe();
void do_cmd_refuel();
void do_cmd_inventory();
void do_cmd_equipment();

// The inscriptions the command guard checks: the i-th equipped item's
// inscription ("" for none), or nullptr past the last slot.
const char* equipped_inscription(int i);

// Enters the commands and resets the objects' glyphs; called at start-up
// after the edit files load.
void register_object_commands();
// Takes the commands back out (tests).
void remove_object_commands();
// Wipes the inventory (a new character).
void wipe_inventory();
// Makes each outfit object aware and known and carries it, then wears one of
// every wearable object but the light and an instrument, from the last pack
// slot to the first, where its slot is empty (a new character).
struct outfit_list;
void give_outfit(const outfit_list& outfit);
