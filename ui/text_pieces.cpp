// Coloured text pieces and their two outputs.
#include "ui/text_pieces.h"

#include <cstdarg>
#include <cstdio>

#include "core/text.h"
#include "ui/message.h"

// Collects coloured pieces in order and sends them either to the screen one piece at a time, or to
// the dump file as a single string without colours.
void text_pieces::add(std::uint8_t colour, const std::string& text)
{
    if (text.empty()) return;
    parts.emplace_back(colour, text);
}

void text_pieces::addf(std::uint8_t colour, const char* fmt, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    vformat_into(buf, sizeof buf, fmt, ap);
    va_end(ap);
    // Formatting that yields an empty string adds no piece.
    add(colour, buf);
}

std::string text_pieces::plain() const
{
    std::string all;
    for (const auto& p : parts) all += p.second;
    return all;
}

void show_pieces(const text_pieces& t)
{
    for (const auto& p : t.parts) wrapped_text(p.first, p.second.c_str());
}

void file_pieces(const text_pieces& t, bool indented)
{
    if (t.empty()) return;
    // Joining the pieces first lets the wrapping treat them as one text.
    wrapped_file_text(t.plain().c_str(), indented);
}
