// What the character does with his feet: stepping into a grid (walls, doors,
// shops and traps met there), searching, running along corridors, resting
// and taking stairs, with the commands that do them.
#pragma once

// Steps (or attacks) in a direction; jumping skips the door and trap
// handling of easy_alter and reverses the pickup rule.
void step_player(int dir, bool jumping);
// Searches the eight neighbours and the player's own grid.
void search_around();
// Turns a command count into repetitions of the command (this use is one).
void use_command_arg();
// Whether the walk test lets the character try to step that way (it
// explains why not).
bool walk_test(int dir);

// Running: start in a direction, then one step per player turn until
// something is worth stopping for.
void start_run(int dir);
void run_step();
// The run test: true when the run should stop before the next step.
bool run_should_stop();

// The commands.
void do_cmd_walk();          // ";": picks up only with always_pickup
void do_cmd_jump();          // "-": no easy_alter handling, pickup reversed
void do_cmd_run();           // "."
void do_cmd_hold();          // ",": stay, picking up without always_pickup
void do_cmd_pickup();        // "g": stay, picking up with always_pickup
void do_cmd_search();        // "s"
void do_cmd_toggle_search(); // "S"
void do_cmd_go_up();         // "<"
void do_cmd_go_down();       // ">"
void do_cmd_rest();          // "R"

