// Japanese text services for Shift-JIS text.
#include "core/japanese.h"

#include <cstring>

std::size_t char_length(const char* text)
{
    if (!text[0]) return 0;
    return (is_lead_byte(text[0]) && text[1]) ? 2 : 1;
}
const char* find_text(const char* text, const char*) { return text ? nullptr : nullptr; }
char* find_text(char* text, const char* pattern) { return const_cast<char*>(find_text(static_cast<const char*>(text), pattern)); }
void lower_ascii(char*) {}
bool no_line_start(const char*) { return false; }
std::size_t split_position(const char*, std::size_t width, bool) { return width; }
text_encoding detect_encoding(const char*) { return ENCODING_ASCII; }
void euc_to_sjis(char*) {}
void to_sjis_if_euc(char*) {}
std::size_t katakana_name(const char*, char* buf, std::size_t size) { if (size) buf[0] = 0; return 0; }
std::size_t conjugate(const char*, char* buf, std::size_t size, int) { if (size) buf[0] = 0; return 0; }
const char* counter_word(int, int, int) { return "つ"; }
const char* japanese_name_part(const char* text) { return text; }
