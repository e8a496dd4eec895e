// The squelch menus reached from the options menu's "I".
#pragma once

#include <vector>

// The main menu; it returns to the options menu.
void squelch_menu();
// The kind submenu of group 0-20 ("a"-"u") and the quality submenu.
void squelch_kind_menu(int group);
void squelch_quality_menu();
// The kinds group 0-20 lists: seen kinds that can be made, by class and cost.
std::vector<int> squelch_group_kinds(int group);
