// Text services: the formatting engine (format_into with its "^" capitalise
// flag), the shared format buffer, bounded copies, comparisons, owned copies
// and the intern table used for inscriptions. Texts are Shift-JIS bytes.
#pragma once

#include <cstdarg>
#include <cstddef>

// --- Formatting -----------------------------------------------------------
// Directives: "%%", "%n" (stores the bytes written so far into the int* that
// is the next argument), and "%" [flags -+ #0] [width or *] [.precision or *]
// [l] conversion, where "^" anywhere among flags asks for capitalisation.
// Conversions: e f g E G take a double; d i o u x X c take an int (32-bit,
// also with "l"; "ll" takes a std::int64_t); p takes a pointer; s takes a
// const char* (nullptr is treated as ""). Width and precision are clamped so
// a piece never exceeds 1023 bytes. The conversion letter "L", an unknown
// conversion, a directive that runs into the end of the format or grows
// past 100 characters is an error.
// "^" capitalises the first non-blank byte of the converted piece when it is
// a lower-case ASCII letter, unless the piece holds any two-byte character.

// Formats into buf, never writing more than size bytes including the
// terminator; always terminates when size > 0. Returns the bytes written
// (excluding the terminator); on a format error buf becomes "" and 0 is
// returned. A size of 0 writes nothing and returns 0. A nullptr format is "".
std::size_t format_into(char* buf, std::size_t size, const char* fmt, ...);
std::size_t vformat_into(char* buf, std::size_t size, const char* fmt, std::va_list args);

// Formats into the shared scratch buffer (1024 bytes at first, doubled until
// the result fits) and returns it; valid until the next format_shared call.
// A nullptr format only returns the buffer. Do not pass the shared buffer
// itself as an argument.
char* format_shared(const char* fmt, ...);
char* vformat_shared(const char* fmt, std::va_list args);

// Frees the shared buffer (at shutdown; a later format_shared makes a new one).
void format_free();

// --- Bounded copies and comparisons ---------------------------------------
// Copies at most size - 1 bytes of src into buf and terminates it (nothing
// is written when size is 0). Returns strlen(src): a result >= size means
// the copy was cut. The cut is byte-wise and may split a two-byte character.
std::size_t copy_bounded(char* buf, const char* src, std::size_t size);

// As copy_bounded, but never leaves half of a two-byte character at the
// cut (the lead byte is dropped with its trail). Use it for shown text.
std::size_t copy_bounded_text(char* buf, const char* src, std::size_t size);

// Appends src to the text in buf when its length is below size - 1 (using
// copy_bounded on the remaining space); returns strlen(buf) + strlen(src)
// as it was before the call, whether or not anything was appended.
std::size_t append_bounded(char* buf, const char* src, std::size_t size);

// As append_bounded, but the appended part is cut like copy_bounded_text.
std::size_t append_bounded_text(char* buf, const char* src, std::size_t size);

// Exact byte equality; true when text begins with prefix (an empty prefix
// always matches); true when text ends with suffix.
bool text_equal(const char* a, const char* b);
bool text_prefix(const char* text, const char* prefix);
bool text_suffix(const char* text, const char* suffix);

// An owned copy of a text (nullptr for nullptr); freed with text_free,
// which accepts nullptr.
char* text_make(const char* text);
void text_free(const char* text);

// --- Interned texts (inscriptions) ---------------------------------------
// A table of 512 owned texts; entry 0 means "no text" (no inscription).
// Indices are valid only within one run.
inline constexpr int intern_capacity = 512;

// The index of an equal text already in the table, or a new entry holding a
// copy of it; 0 when the table is full or text is nullptr.
int intern_add(const char* text);

// The text of an entry; nullptr for entry 0 and for any index below 0 or
// not below intern_count().
const char* intern_text(int index);

// Entries in use, counting entry 0 (starts at 1).
int intern_count();

// Frees every entry (at shutdown); the table starts again at count 1.
void intern_free_all();
