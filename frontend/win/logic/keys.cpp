// Keyboard translation of the Windows front end.
#include "frontend/win/logic/keys.h"

// Turns a special key into text for the key stream and returns an empty string for other keys.
// Modifier letters come in a fixed order, so each combination has one spelling: Shift with scan
// code 0x3B gives 31, "Sx3B", 13.
bool is_special_key(int vk)
{
    return vk == 0x0C || vk == 0x13 || (vk >= 0x21 && vk <= 0x2F) || (vk >= 0x70 && vk <= 0x87);
}

std::string special_key_sequence(std::uint8_t scan_code, bool control, bool shift, bool alt)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s(1, static_cast<char>(31));
    if (control) s += 'C';
    if (shift) s += 'S';
    if (alt) s += 'A';
    s += 'x';
    s += digits[scan_code >> 4];
    s += digits[scan_code & 15];
    s += static_cast<char>(13);
    return s;
}

std::string translate_key_down(int vk, std::uint32_t key_data, bool control, bool shift, bool alt)
{
    if (!is_special_key(vk)) return {};
    return special_key_sequence(static_cast<std::uint8_t>((key_data >> 16) & 0xFF), control, shift, alt);
}
