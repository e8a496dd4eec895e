// Helpers the per-file line parsers share: the current record, exact number
// scans, glyph lines, vectors, dice and flag lists with their messages.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "data/info.h"

// The record the last record-start line began (nullptr before the first).
template <typename T>
inline T* current_record(info_header* head)
{
    return info_record<T>(head, error_record);
}

// Scans exactly `count` ':'-separated numbers (more may follow, as sscanf
// allows); 0, or error 1 when fewer scan.
int scan_exact(const char* text, std::int32_t* out, int count);

// Scans numbers by a pattern as sscanf would: each 'n' reads a number, any
// other character must match itself ("n:ndn:n" for "%d:%dd%d:%d"). Returns
// how many numbers were read before the first mismatch.
int scan_pattern(const char* text, const char* pattern, std::int32_t* out);

// G:c:a — the character (third byte) and the colour letter (fifth byte).
int parse_glyph(const char* line, std::uint8_t* character, std::uint8_t* attr);

// A line of exactly `count` numbers stored as bytes (K: slays, O: resistances).
int parse_byte_vector(const char* text, std::uint8_t* out, int count);

// "XdY" at text: dice before the 'd', sides after it (a missing part reads 0).
void parse_dice(const char* text, std::uint8_t* dice, std::uint8_t* sides);

// True when a value fits in [low, high].
inline bool in_range(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return value >= low && value <= high;
}

// Skips the separators before a flag list's first name.
char* flag_list_start(char* list);

// One flag table and the word its names set.
struct flag_target {
    const std::array<const char*, 32>* names;
    std::uint32_t* word;
};

// Looks every name of a flag list up in the tables in order; a name none of
// them holds is shown with unknown_fmt (one %s) and gives error 5.
int parse_flag_list(char* list, std::initializer_list<flag_target> tables, const char* unknown_fmt);

// Writes a parser's note (one %s argument) through the message hook.
void info_note(const char* fmt, const char* arg);
