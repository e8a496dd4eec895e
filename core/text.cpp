// The formatting engine, the shared format buffer, bounded copies,
// comparisons, owned copies and the intern table.
#include "core/text.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/japanese.h"
#include "core/memory.h"

namespace {

// Each converted piece (and a %s argument before conversion) fits here.
constexpr std::size_t piece_size = 1024;
// A directive longer than this is a format error.
constexpr std::size_t directive_max = 100;
// A size of 0 given to the shared buffer's growth would never end; the
// buffer starts here and doubles.
constexpr std::size_t shared_start_size = 1024;

char* shared_buffer = nullptr;
std::size_t shared_size = 0;

std::array<char*, intern_capacity> intern_table{};
int intern_used = 1;

bool is_flag_char(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool is_digit_char(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads a run of digits as a number, clamped to `limit`.
std::size_t read_clamped_number(const char*& s, std::size_t limit)
{
    std::size_t value = 0;
    while (is_digit_char(*s)) {
        value = value * 10 + static_cast<std::size_t>(*s - '0');
        if (value > limit) value = limit;
        ++s;
    }
    return value;
}

// Rebuilds a collected directive ("%" flags width .precision l... ) into a
// standard one with the width and precision clamped so the piece fits its
// buffer and the length modifier kept. Returns false for a directive the
// standard conversion would not accept; *longs_out tells whether "l" (1) or
// "ll" (2) was given, so the argument is read with its real width.
bool rebuild_directive(const char* collected, char conversion, char* out, std::size_t out_size,
                       int* longs_out)
{
    const char* s = collected + 1;  // skip '%'
    char flags[8];
    std::size_t flag_count = 0;
    while (is_flag_char(*s)) {
        // A repeated flag means nothing more; keep the first of each.
        if (!std::memchr(flags, *s, flag_count) && flag_count < sizeof(flags) - 1) flags[flag_count++] = *s;
        ++s;
    }
    flags[flag_count] = '\0';

    constexpr std::size_t limit = piece_size - 1;
    bool has_width = is_digit_char(*s);
    std::size_t width = read_clamped_number(s, limit);

    bool has_precision = false;
    std::size_t precision = 0;
    if (*s == '.') {
        ++s;
        if (*s == '-') {
            // A negative precision (from "*") counts as none at all.
            ++s;
            if (!is_digit_char(*s)) return false;
            read_clamped_number(s, limit);
        } else {
            has_precision = true;
            precision = read_clamped_number(s, limit);
        }
    }

    int longs = 0;
    while (*s == 'l') {
        ++longs;
        ++s;
    }
    if (*s != '\0' || longs > 2) return false;
    *longs_out = longs;
    const char* size_text = longs == 2 ? "ll" : longs == 1 ? "l" : "";

    int written;
    if (has_width && has_precision) {
        written = std::snprintf(out, out_size, "%%%s%zu.%zu%s%c", flags, width, precision, size_text, conversion);
    } else if (has_width) {
        written = std::snprintf(out, out_size, "%%%s%zu%s%c", flags, width, size_text, conversion);
    } else if (has_precision) {
        written = std::snprintf(out, out_size, "%%%s.%zu%s%c", flags, precision, size_text, conversion);
    } else {
        written = std::snprintf(out, out_size, "%%%s%s%c", flags, size_text, conversion);
    }
    return written > 0 && static_cast<std::size_t>(written) < out_size;
}

// Length of the longest prefix of text[0..len) that does not end in half a
// two-byte character.
std::size_t whole_char_length(const char* text, std::size_t len)
{
    std::size_t i = 0;
    while (i < len) {
        std::size_t step = is_lead_byte(text[i]) ? 2 : 1;
        if (i + step > len) break;
        i += step;
    }
    return i;
}

// "^": upper-case the first non-blank byte of an all-single-byte piece.
void capitalise_piece(char* piece)
{
    for (char* p = piece; *p; ++p) {
        if (is_lead_byte(*p)) return;
    }
    for (char* p = piece; *p; ++p) {
        if (std::isspace(static_cast<unsigned char>(*p))) continue;
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
        return;
    }
}

// Converts one directive into piece; returns its length, or -1 on error.
int convert_piece(const char* collected, char conversion, std::va_list& args, char* piece)
{
    // A bare "%s", by far the most common directive, is the text itself cut
    // to whole characters: what the rebuilt directive would print.
    if (conversion == 's' && collected[1] == '\0') {
        const char* text = va_arg(args, const char*);
        copy_bounded_text(piece, text ? text : "", piece_size);
        return static_cast<int>(std::strlen(piece));
    }
    char directive[directive_max + 16];
    int longs = 0; // "l" or "ll": the argument is a long or a long long
    if (!rebuild_directive(collected, conversion, directive, sizeof(directive), &longs)) return -1;

    int needed;
    switch (conversion) {
    case 'e': case 'f': case 'g': case 'E': case 'G':
        needed = std::snprintf(piece, piece_size, directive, va_arg(args, double));
        break;
    case 'd': case 'i':
        if (longs == 2)
            needed = std::snprintf(piece, piece_size, directive, va_arg(args, long long));
        else if (longs == 1)
            needed = std::snprintf(piece, piece_size, directive, va_arg(args, long));
        else
            needed = std::snprintf(piece, piece_size, directive, va_arg(args, int));
        break;
    case 'o': case 'u': case 'x': case 'X':
        if (longs == 2)
            needed = std::snprintf(piece, piece_size, directive, va_arg(args, unsigned long long));
        else if (longs == 1)
            needed = std::snprintf(piece, piece_size, directive, va_arg(args, unsigned long));
        else
            needed = std::snprintf(piece, piece_size, directive, va_arg(args, unsigned int));
        break;
    case 'c':
        needed = std::snprintf(piece, piece_size, directive, va_arg(args, int));
        break;
    case 'p':
        needed = std::snprintf(piece, piece_size, directive, va_arg(args, void*));
        break;
    case 's': {
        const char* text = va_arg(args, const char*);
        char scratch[piece_size];
        copy_bounded_text(scratch, text ? text : "", sizeof(scratch));
        needed = std::snprintf(piece, piece_size, directive, scratch);
        break;
    }
    default:
        return -1;
    }
    if (needed < 0) return -1;
    std::size_t len = static_cast<std::size_t>(needed);
    if (len >= piece_size) {
        // Only padding or a very long number can get here; keep whole characters.
        len = whole_char_length(piece, piece_size - 1);
        piece[len] = '\0';
    }
    return static_cast<int>(len);
}

// The engine. Returns the bytes written; *cut tells whether the output was
// cut short for lack of room. On a format error buf is "" and 0 returned.
std::size_t format_engine(char* buf, std::size_t size, const char* fmt, std::va_list args, bool* cut)
{
    *cut = false;
    if (!buf || size == 0) return 0;
    if (!fmt) fmt = "";

    std::va_list ap;
    va_copy(ap, args);

    std::size_t n = 0;
    bool error = false;
    const char* s = fmt;
    while (*s) {
        if (*s != '%') {
            if (n + 1 >= size) {
                *cut = true;
                break;
            }
            buf[n++] = *s++;
            continue;
        }
        if (s[1] == '%') {
            if (n + 1 >= size) {
                *cut = true;
                break;
            }
            buf[n++] = '%';
            s += 2;
            continue;
        }
        if (s[1] == 'n') {
            int* where = va_arg(ap, int*);
            if (where) *where = static_cast<int>(n);
            s += 2;
            continue;
        }

        // Collect the directive.
        char collected[directive_max + 32];
        std::size_t clen = 0;
        collected[clen++] = '%';
        bool capitalise = false;
        char conversion = 0;
        ++s;
        while (true) {
            char c = *s;
            if (c == '\0') {
                error = true;
                break;
            }
            ++s;
            if (c == '^') {
                capitalise = true;
            } else if (c == '*') {
                char number[16];
                int len = std::snprintf(number, sizeof(number), "%d", va_arg(ap, int));
                for (int i = 0; i < len; ++i) collected[clen++] = number[i];
            } else if (c == 'l') {
                collected[clen++] = c;
            } else if (is_letter(c)) {
                conversion = c;
                break;
            } else {
                collected[clen++] = c;
            }
            if (clen > directive_max) {
                error = true;
                break;
            }
        }
        if (error) break;
        collected[clen] = '\0';
        if (conversion == 'L') {
            error = true;
            break;
        }

        char piece[piece_size];
        int plen = convert_piece(collected, conversion, ap, piece);
        if (plen < 0) {
            error = true;
            break;
        }
        if (capitalise) capitalise_piece(piece);

        for (int i = 0; i < plen; ++i) {
            if (n + 1 >= size) {
                *cut = true;
                break;
            }
            buf[n++] = piece[i];
        }
        if (*cut) break;
    }
    va_end(ap);

    if (error) {
        buf[0] = '\0';
        *cut = false;
        return 0;
    }
    // Never leave half a two-byte character at the end of a cut result.
    if (*cut) n = whole_char_length(buf, n);
    buf[n] = '\0';
    return n;
}

}  // namespace

std::size_t vformat_into(char* buf, std::size_t size, const char* fmt, std::va_list args)
{
    bool cut;
    return format_engine(buf, size, fmt, args, &cut);
}

std::size_t format_into(char* buf, std::size_t size, const char* fmt, ...)
{
    std::va_list args;
    va_start(args, fmt);
    std::size_t n = vformat_into(buf, size, fmt, args);
    va_end(args);
    return n;
}

char* vformat_shared(const char* fmt, std::va_list args)
{
    if (!shared_buffer) {
        shared_size = shared_start_size;
        shared_buffer = static_cast<char*>(mem_alloc_zero(shared_size, 1));
    }
    if (!fmt) return shared_buffer;
    while (true) {
        bool cut;
        std::size_t n = format_engine(shared_buffer, shared_size, fmt, args, &cut);
        if (!cut && n < shared_size - 1) break;
        if (shared_size > static_cast<std::size_t>(-1) / 2) out_of_memory();
        mem_free(shared_buffer);
        shared_size *= 2;
        shared_buffer = static_cast<char*>(mem_alloc_zero(shared_size, 1));
    }
    return shared_buffer;
}

char* format_shared(const char* fmt, ...)
{
    std::va_list args;
    va_start(args, fmt);
    char* result = vformat_shared(fmt, args);
    va_end(args);
    return result;
}

void format_free()
{
    mem_free(shared_buffer);
    shared_buffer = nullptr;
    shared_size = 0;
}

std::size_t copy_bounded(char* buf, const char* src, std::size_t size)
{
    std::size_t len = std::strlen(src);
    if (size == 0) return len;
    std::size_t keep = len < size - 1 ? len : size - 1;
    std::memcpy(buf, src, keep);
    buf[keep] = '\0';
    return len;
}

std::size_t copy_bounded_text(char* buf, const char* src, std::size_t size)
{
    std::size_t len = std::strlen(src);
    if (size == 0) return len;
    std::size_t keep = whole_char_length(src, len < size - 1 ? len : size - 1);
    std::memcpy(buf, src, keep);
    buf[keep] = '\0';
    return len;
}

std::size_t append_bounded(char* buf, const char* src, std::size_t size)
{
    std::size_t have = std::strlen(buf);
    if (size > 0 && have < size - 1) copy_bounded(buf + have, src, size - have);
    return have + std::strlen(src);
}

std::size_t append_bounded_text(char* buf, const char* src, std::size_t size)
{
    std::size_t have = std::strlen(buf);
    if (size > 0 && have < size - 1) copy_bounded_text(buf + have, src, size - have);
    return have + std::strlen(src);
}

bool text_equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

bool text_prefix(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool text_suffix(const char* text, const char* suffix)
{
    std::size_t tlen = std::strlen(text);
    std::size_t slen = std::strlen(suffix);
    return slen <= tlen && std::memcmp(text + tlen - slen, suffix, slen) == 0;
}

char* text_make(const char* text)
{
    if (!text) return nullptr;
    std::size_t len = std::strlen(text) + 1;
    char* copy = static_cast<char*>(mem_alloc(len));
    std::memcpy(copy, text, len);
    return copy;
}

void text_free(const char* text) { mem_free(const_cast<char*>(text)); }

int intern_add(const char* text)
{
    if (!text) return 0;
    for (int i = 1; i < intern_used; ++i) {
        if (text_equal(intern_table[i], text)) return i;
    }
    if (intern_used >= intern_capacity) return 0;
    intern_table[intern_used] = text_make(text);
    return intern_used++;
}

const char* intern_text(int index)
{
    if (index < 1 || index >= intern_used) return nullptr;
    return intern_table[index];
}

int intern_count() { return intern_used; }

void intern_free_all()
{
    for (int i = 1; i < intern_used; ++i) {
        text_free(intern_table[i]);
        intern_table[i] = nullptr;
    }
    intern_used = 1;
}
