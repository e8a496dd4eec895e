// Walking by itself: exploring towards the nearest part of the level the
// character has not seen, and travelling to a chosen grid, a staircase or a
// shop entrance. Both go by the map the character knows, one step a turn as
// walking costs, open the doors in the way, keep off known traps, and stop
// wherever running would stop, saying why.
#pragma once

// The walk under way (none once it has stopped).
enum class walk_kind : unsigned char { none, explore, travel };

// The first step (direction 1-9, never 5) of the shortest known path to the
// nearest grid worth exploring: a known open grid next to a grid never seen
// (other than the one the character stands on). 0 when none is reachable.
int explore_direction();
// The first step of the shortest known path to (y, x); 0 when the character
// stands there or knows no way.
int travel_direction(int y, int x);

// Starts exploring or travelling and takes the first step at once; false
// (having said why) when the walk cannot start.
bool start_explore();
bool start_travel(int y, int x);

// The walk under way, and one step of it (run_step hands the turn over).
walk_kind auto_walk_underway();
void auto_walk_step();
// disturb tells the walk that it has been stopped. When no message has said
// why by the time the next command is read, a short one does.
void auto_walk_stopped();
void explain_auto_walk_stop();

// The nearest known staircase (FEAT_LESS or FEAT_MORE) and the known
// entrance of store n, by known path; false when none is known.
bool nearest_known_feature(int feat, int* y, int* x);

// The commands.
void do_cmd_explore(); // explore until something happens
void do_cmd_travel();  // travel: a staircase, a shop, or a grid chosen on the map
