// The item-use commands. Each asks for its item with choose_item and costs
// a turn once an item is chosen, also when the use then fails.
#pragma once

void eat_command();
void quaff_command();
// Refused without a turn while blind, in the dark or confused.
void read_scroll_command();
void use_staff_command();
void aim_wand_command();
void zap_rod_command();
void invoke_command();
void activate_command();
// Any usable item: the matching command above runs on it.
void use_item_command();

// The level a wand or talisman acts at: the character's level scaled by the
// power percentage of the device check.
int device_level(int power);

// Enters the commands into the dispatch table (start-up).
void register_use_commands();
