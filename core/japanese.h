// Japanese text services for Shift-JIS: two-byte characters, searching and
// lower-casing without splitting them, EUC-JP conversion, line-break rules,
// katakana names for made-up words, verb conjugation and counter words.
#pragma once

#include <cstddef>

// True for a byte that starts a two-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool is_lead_byte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
constexpr bool is_lead_byte(char byte) { return is_lead_byte(static_cast<unsigned char>(byte)); }

// True for a byte that may follow a lead byte (0x40-0x7E, 0x80-0xFC).
constexpr bool is_trail_byte(unsigned char byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// True for a byte that a text field keeps on its own: printable ASCII and
// half-width katakana (0xA1-0xDF).
constexpr bool is_single_text_byte(unsigned char byte)
{
    return (byte >= 0x20 && byte < 0x7F) || (byte >= 0xA1 && byte <= 0xDF);
}

// Keeps only whole characters a text field may hold: printable ASCII,
// half-width katakana and lead bytes with a valid trail byte; control bytes
// and broken pairs are dropped. Returns the number of bytes dropped.
std::size_t keep_text_characters(char* text);

// Bytes of the character that starts at text (1 or 2; 1 for a lead byte
// that has no trail byte before the terminator; 0 at the terminator).
std::size_t char_length(const char* text);

// The first occurrence of pattern in text that starts on a character
// boundary (two-byte characters are stepped over whole); nullptr when
// absent or when the pattern is longer than the text. An empty pattern
// matches at the start.
const char* find_text(const char* text, const char* pattern);
char* find_text(char* text, const char* pattern);

// Lower-cases ASCII letters in place; both bytes of every two-byte
// character are left untouched.
void lower_ascii(char* text);

// True when the text begins with a character that may not start a line
// (closing brackets, punctuation, small kana, the long-vowel mark ...).
bool no_line_start(const char* text);

// The byte position at which to break text so that the first part fits in
// width columns (one column per byte); a two-byte character is never cut.
// With apply_rules, the break moves back to the last allowed break point
// (never before a no-line-start character; at a line feed at once).
std::size_t split_position(const char* text, std::size_t width, bool apply_rules);

// The encoding a text appears to use.
enum text_encoding : int {
    ENCODING_ASCII = 0,  // no byte has its top bit set
    ENCODING_SJIS = 1,
    ENCODING_EUC = 2,    // every high byte is above 0xA0 and not 0xFF
};
text_encoding detect_encoding(const char* text);

// Converts EUC-JP text to Shift-JIS in place (the result is never longer).
// Bytes without the top bit are copied; a damaged trailing pair is dropped.
void euc_to_sjis(char* text);

// Converts in place when detect_encoding gives ENCODING_EUC.
void to_sjis_if_euc(char* text);

// Writes the katakana form of an English-like made-up word into buf
// (always terminated, cut on a character boundary). Returns the length
// written.
std::size_t katakana_name(const char* word, char* buf, std::size_t size);

// The verb forms conjugate can produce.
enum conjugate_form : int {
    CONJ_STEM = 1,  // 唱える -> 唱え (joined with ます, たり、 or 、)
    CONJ_TE = 2,    // 唱える -> 唱えて
    CONJ_PAST = 3,  // 唱える -> 唱えた
};

// Writes phrase with its final verb in the given form into buf (always
// terminated, cut on a character boundary); a phrase with no known ending
// gets the form's joining text appended. An unknown form copies the phrase
// unchanged. Returns the length written.
std::size_t conjugate(const char* phrase, char* buf, std::size_t size, int form);

// The counter suffix for `number` items of class tval (sval tells pieces
// of food apart), e.g. "本" for arrows, "つ" or "個" for others.
const char* counter_word(int tval, int sval, int number);

// "of X" becomes "Xの", "'X'" becomes "『X』", anything else is unchanged.
// The result lives in a static buffer until the next call (long texts are
// cut on a character boundary).
const char* japanese_name_part(const char* text);
