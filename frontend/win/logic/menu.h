// The menu bar's rules: which items are enabled and ticked in a given state
// of the game, which commands are refused (and with what message), what
// closing the window or choosing Exit does, and the help program's command
// line.
#pragma once

#include "frontend/win/logic/menu_ids.h"
#include "frontend/win/logic/settings.h"

#include <array>
#include <string>

// What the rules look at.
struct menu_state {
    bool initialised = false; // the game data is loaded (and no score list is showing)
    bool game_in_progress = false;
    bool character_ready = false;
    bool waiting_for_command = false; // the game waits for the key of a new command
    bool sound_on = false;
    bool low_priority = false;
    bool graphics_in_use = false; // tiles drawn (never, for now)
    int graphics = 0; // remembered choice 0-2
    std::array<bool, WIN_TERM_COUNT> visible{};
    std::array<bool, WIN_TERM_COUNT> bizarre{};
};

struct menu_item_state {
    bool enabled = false;
    bool checked = false;
};

// Enabling and ticks when the menu opens.
menu_item_state menu_item_rule(int id, const menu_state& s);

// Every item of the menu bar, in the order of the resource script.
extern const std::array<int, 71> menu_item_ids;

// The refusal message of a command in this state, or nullptr when it may run.
const char* menu_refusal(int id, const menu_state& s);

// Closing the main window or choosing Exit.
enum class exit_step {
    refuse, // say why (exit_refusal) and stay
    save_then_quit, // save first; quit only if the save worked
    quit,
};
exit_step exit_rule(const menu_state& s);
// The refusal of the close box and of Exit (their texts differ).
const char* exit_refusal(bool close_box);
// Shown when the save before quitting failed: the program stays.
extern const char* const save_failed_text;

// The graphics choice a menu item stands for (400-402), or -1.
int graphics_choice_for(int id);
// The window (0-7) of a per-window item, or -1; *base receives the first id
// of its group (200, 210, 230 ... 270).
int window_of_item(int id, int* base);

// The help program's command line: winhelp.exe and the help file's path in
// double quotes, so a path with spaces stays one argument. Empty when the
// path holds a double quote (it could not be passed whole).
std::string help_command_line(const std::string& help_path);
