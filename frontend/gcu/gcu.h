// The curses front end's entry point and its pure helpers (testable without
// a terminal).
#pragma once

#include <cstdint>
#include <string>

// Runs the game in the terminal; returns the program's exit status.
int gcu_main(int argc, char** argv, const char* default_lib);

// The special-key sequence sent for a function or cursor key: 31, then "C",
// "S" and "A" for the held modifiers, "x", two upper-case hexadecimal digits
// of the key's PC scan code, and 13.
std::string special_key_sequence(std::uint8_t scan_code, bool control, bool shift, bool alt);

// Where the windows go on a terminal of the given size.
struct gcu_region {
    int x, y, w, h; // w == 0: the window is not shown
};
struct gcu_layout {
    gcu_region main;
    gcu_region side; // sub-window 1, beside the main window
    gcu_region below; // sub-window 2, below it
    gcu_region corner; // sub-window 3, the corner between them
};
gcu_layout compute_layout(int cols, int rows, bool subwindows);

// The closest entry of the 256-colour terminal palette for an RGB colour.
int nearest_xterm_colour(int r, int g, int b);
