// The commands that change the grid next to the character: open (doors and
// chests, picking locks), close, tunnel, disarm, bash, the alter command that
// picks one of them from what the grid holds, and setting the character's own
// trap. Chests are terrain here: opening one turns it into floor and scatters
// what it held.
#pragma once

#include <cstdint>

// The actions on one grid. Each returns true when the command should be
// repeated (a lock not picked, a wall still being dug, a door that held).
bool open_grid(int y, int x);
bool close_grid(int y, int x);
bool tunnel_grid(int y, int x);
bool bash_grid(int y, int x);
bool disarm_grid(int y, int x);

// The alter choice for a grid the character steps or aims at: attack, tunnel,
// open or disarm as the grid calls for ("おっと..." for anything else). The
// direction is already read and the turn already paid for.
void alter_grid(int dir);

// Chests (player/chest.cpp).
// The class (tval) a roll gives in one of the three content groups; roll is
// below chest_group_size(group).
int chest_group_size(int group);
int chest_tval(int group, int roll);
// Turns a chest (7) or the quest chest (8) into floor and drops its contents.
void empty_chest(int y, int x);

// The commands.
void do_cmd_open();     // "o"
void do_cmd_close();    // "c"
void do_cmd_tunnel();   // "T"
void do_cmd_disarm();   // "D"
void do_cmd_bash();     // "B"
void do_cmd_alter();    // "+"
void do_cmd_set_trap(); // "p"
