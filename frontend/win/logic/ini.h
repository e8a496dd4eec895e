// The settings file's text: a small reader and writer of INI files (sections
// in square brackets, key=value lines) that keeps comments, order and keys it
// does not know when values are changed and the file is written back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ini_line {
    enum kind_type : std::uint8_t {
        OTHER,   // blank, comment or unreadable: kept as it stands
        SECTION, // "[name]"
        ENTRY,   // "key=value"
    };
    kind_type kind = OTHER;
    std::string section; // the section the line belongs to ("" before the first)
    std::string key;     // ENTRY: trimmed key
    std::string value;   // ENTRY: trimmed value, quotes kept
    std::string text;    // the line as written (without its line end)
};

struct ini_file {
    std::vector<ini_line> lines;
};

// Replaces the contents with the lines of text (LF or CRLF line ends).
void ini_parse(ini_file& ini, const std::string& text);
// The file's text, every line ended by CRLF.
std::string ini_text(const ini_file& ini);

// The value of a key (sections and keys compare without regard to ASCII
// case; the first of several equal keys counts), or nullptr when absent.
const std::string* ini_find(const ini_file& ini, const char* section, const char* key);

// A text value without surrounding double quotes, cut to at most max_bytes
// bytes without splitting a two-byte character; the default when absent.
std::string ini_get_string(const ini_file& ini, const char* section, const char* key, const char* fallback,
                           std::size_t max_bytes);
// A decimal value (leading blanks and a sign allowed, digits up to the first
// other byte, clamped to the int range); the default when the key is absent
// or its value holds no digits.
int ini_get_int(const ini_file& ini, const char* section, const char* key, int fallback);

// Sets a value: the existing line is rewritten in place, a new key goes after
// the last line of its section, a new section goes at the end.
void ini_set_string(ini_file& ini, const char* section, const char* key, const std::string& value);
void ini_set_int(ini_file& ini, const char* section, const char* key, int value);

// Reads a file: false (and an empty ini) when it is missing or unreadable.
// Files larger than ini_max_bytes are refused.
inline constexpr std::size_t ini_max_bytes = 1 << 20;
bool ini_load(ini_file& ini, const char* path);
// Writes the file through "<path>.new" and a rename, so a failed write never
// leaves a damaged settings file; false on any failure.
bool ini_save(const ini_file& ini, const char* path);
