// The character's ranged attacks: firing a missile from the worn launcher
// and throwing anything carried or lying underfoot. Both fly the object
// along a traced path, drawn as it goes, strike the first monster in the
// way and drop the object near where it stopped (breaking it only where it
// met a monster). Thrown magic dust bursts into a projection instead of
// doing damage.
#pragma once

// How far an object of this weight (tenths of a pound) flies when thrown
// by the character's strength: at most 10 grids.
int throw_range(int weight);

// The commands.
void fire_command();  // "f"
void throw_command(); // "v"
