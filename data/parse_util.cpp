// Helpers the per-file line parsers share.
#include "data/parse_util.h"

#include "core/text.h"

// Turns the text of edit-file lines into numbers, bytes and flag bits for the per-file parsers.
// Number reading rests on scan_numbers, while flag lists are walked name by name in the caller's
// buffer. Glyph and vector outputs are written only after the whole line has passed its tests.
int scan_exact(const char* text, std::int32_t* out, int count)
{
    return scan_numbers(text, out, count) == count ? PARSE_OK : PARSE_SYNTAX;
}

// With the pattern "n:ndn:n", the text "3:2d6:5" stores 3, 2, 6, 5 and returns 4, while "3:2x6"
// stops at the x and returns 2.
int scan_pattern(const char* text, const char* pattern, std::int32_t* out)
{
    int got = 0;
    const char* p = text;
    for (const char* f = pattern; *f; f++) {
        if (*f == 'n') {
            // One number, with scan_numbers' rules.
            if (scan_numbers(p, &out[got], 1) != 1) break;
            while (*p == ' ') p++;
            // scan_numbers doesn't move p, so the number just read is stepped over by hand, sign
            // included.
            if (*p == '-' || *p == '+') p++;
            while (*p >= '0' && *p <= '9') p++;
            got++;
        } else {
            if (*p != *f) break;
            p++;
        }
    }
    return got;
}

int parse_glyph(const char* line, std::uint8_t* character, std::uint8_t* attr)
{
    // The tests run left to right, so a short line stops them at its terminator before a later
    // byte is read.
    if (!line[2] || !line[3] || !line[4]) return PARSE_SYNTAX;
    int colour = colour_from_letter(line[4]);
    if (colour < 0) return PARSE_SYNTAX;
    *character = static_cast<std::uint8_t>(line[2]);
    *attr = static_cast<std::uint8_t>(colour);
    return PARSE_OK;
}

int parse_byte_vector(const char* text, std::uint8_t* out, int count)
{
    std::int32_t values[32];
    if (count > 32 || scan_numbers(text, values, count) != count) return PARSE_SYNTAX;
    for (int i = 0; i < count; i++) out[i] = static_cast<std::uint8_t>(values[i]);
    return PARSE_OK;
}

void parse_dice(const char* text, std::uint8_t* dice, std::uint8_t* sides)
{
    const char* d = text;
    while (*d && *d != 'd') d++;
    *dice = static_cast<std::uint8_t>(info_atoi(text));
    *sides = static_cast<std::uint8_t>(*d ? info_atoi(d + 1) : 0);
}

char* flag_list_start(char* list)
{
    while (*list == ' ' || *list == '|') list++;
    return list;
}

int parse_flag_list(char* list, std::initializer_list<flag_target> tables, const char* unknown_fmt)
{
    for (char* s = flag_list_start(list); *s;) {
        char* next = next_flag_token(s);
        bool found = false;
        for (const flag_target& t : tables) {
            if (find_flag(t.word, *t.names, s) == 0) {
                found = true;
                break;
            }
        }
        // Bits set by earlier names stay set when a later name is unknown.
        if (!found) {
            info_note(unknown_fmt, s);
            return PARSE_BAD_FLAG;
        }
        s = next;
    }
    return PARSE_OK;
}

void info_note(const char* fmt, const char* arg)
{
    char msg[1200];
    format_into(msg, sizeof msg, fmt, arg);
    info_message(msg);
}
