// Keyboard translation of the Windows front end: which virtual keys are
// special, and the macro-trigger sequence a special key becomes in the key
// stream (the curses front end sends the same sequences).
#pragma once

#include <cstdint>
#include <string>

// Clear, Pause, Page Up .. Help (0x21-0x2F) and F1-F24.
bool is_special_key(int virtual_key);

// 31, then "C" for Control, "S" for Shift, "A" for Alt, then "x", the two
// upper-case hexadecimal digits of the scan code (high digit first), and 13.
std::string special_key_sequence(std::uint8_t scan_code, bool control, bool shift, bool alt);

// What a key-down message pushes: the sequence of a special key (the scan
// code is bits 16-23 of the message data), or "" for a key that goes on to
// character translation.
std::string translate_key_down(int virtual_key, std::uint32_t key_data, bool control, bool shift, bool alt);
