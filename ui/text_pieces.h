// Text made piece by piece in colours (item information, monster recall),
// kept so that one text can go to the screen through wrapped_text or to a
// dump through wrapped_file_text, and be read back whole by tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct text_pieces {
    std::vector<std::pair<std::uint8_t, std::string>> parts;

    void add(std::uint8_t colour, const std::string& text);
    void add(const std::string& text) { add(1, text); } // in white
    // printf-style, in a colour.
    void addf(std::uint8_t colour, const char* fmt, ...);
    bool empty() const { return parts.empty(); }
    // Every piece joined, without colours.
    std::string plain() const;
};

// Writes the pieces at the cursor, wrapped (wrapped_text).
void show_pieces(const text_pieces& t);
// Writes the pieces into the dump file as one wrapped text.
void file_pieces(const text_pieces& t, bool indented);
