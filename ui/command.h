// Command dispatch: the table from command characters to the commands.
#pragma once

#include <array>

// A command: runs with the player's command state already read.
using command_fn = void (*)();

// The dispatch table, indexed by the command character. An entry of
// nullptr for a key the table names means the command is not available in
// this build: it says nothing and costs no time.
struct command_entry {
    bool listed; // the key names a command
    command_fn run;
};
extern std::array<command_entry, 256> command_table;

// Installs a command for a key (used by the parts of the game that own it).
void set_command(int key, command_fn fn);

// Empties the dispatch table, as a program starts with it.
void reset_command_table();

// Runs player.command_char.
void run_command();

// Asks for everything on the screen and in the sub-windows to be computed
// and drawn again at the next flush (the redraw command, a resized terminal).
void request_full_redraw();

