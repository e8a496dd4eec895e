// The savefile's byte coding shared by the writer and the reader: each
// stored byte is the previous stored byte XOR the value, with two running
// sums (of the values and of the stored bytes) checked at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct save_writer {
    std::vector<std::uint8_t> bytes;
    std::uint8_t prev = 0;
    std::uint32_t value_sum = 0, stored_sum = 0;

    void u8(std::uint8_t v)
    {
        std::uint8_t s = static_cast<std::uint8_t>(prev ^ v);
        prev = s;
        value_sum += v;
        stored_sum += s;
        bytes.push_back(s);
    }
    void u16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v & 0xFF));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void s16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; i++) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void s32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    // A string with its terminator, cut to at most max_bytes of text.
    void str(const char* text, std::size_t max_bytes)
    {
        std::size_t n = text ? strnlen(text, max_bytes) : 0;
        for (std::size_t i = 0; i < n; i++) u8(static_cast<std::uint8_t>(text[i]));
        u8(0);
    }
};

// Reads from an in-memory copy of the file. Reading past the end sets
// `failed` and gives zeros, so a truncated file is caught by the caller.
struct save_reader {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0, pos = 0;
    std::uint8_t prev = 0;
    std::uint32_t value_sum = 0, stored_sum = 0;
    bool failed = false;

    std::uint8_t u8()
    {
        if (pos >= size) {
            failed = true;
            return 0;
        }
        std::uint8_t s = data[pos++];
        std::uint8_t v = static_cast<std::uint8_t>(s ^ prev);
        prev = s;
        value_sum += v;
        stored_sum += s;
        return v;
    }
    std::uint16_t u16()
    {
        std::uint16_t lo = u8();
        return static_cast<std::uint16_t>(lo | (u8() << 8));
    }
    std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; i++) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
        return v;
    }
    std::int32_t s32() { return static_cast<std::int32_t>(u32()); }
    // Reads a string up to its terminator, keeping at most size - 1 bytes.
    void str(char* buf, std::size_t size)
    {
        std::size_t n = 0;
        for (;;) {
            std::uint8_t c = u8();
            if (failed || !c) break;
            if (n + 1 < size) buf[n++] = static_cast<char>(c);
        }
        if (size) buf[n] = 0;
    }
};

// Makes the two closing checks of a whole file (its last eight bytes) agree
// with what precedes them, through the byte coding: a file damaged inside
// then reaches the reader's other checks. For the tests and the soak.
inline void reseal_savefile(std::vector<std::uint8_t>& b)
{
    if (b.size() < 12) return;
    const std::size_t end = b.size() - 8;
    std::uint8_t prev = b[3];
    std::uint32_t values = 0, stored = 0;
    for (std::size_t i = 4; i < end; i++) {
        values += static_cast<std::uint8_t>(b[i] ^ prev);
        stored += b[i];
        prev = b[i];
    }
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; k++) {
            const std::uint8_t s = static_cast<std::uint8_t>(prev ^ (v >> (8 * k)));
            b[at + k] = s;
            stored += s;
            prev = s;
        }
    };
    put(end, values);
    const std::uint32_t stored_before = stored;
    put(end + 4, stored_before);
}
