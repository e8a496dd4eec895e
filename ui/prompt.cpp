// Row printing, the standard prompts, nested screen saves and wrapped text.
#include "core/japanese.h"
#include "core/term.h"
#include "core/text.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/game.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

// Draws text, asks questions on row 0, saves the screen around nested sub-screens, and wraps long
// text for the screen or a dump file. ask_quantity builds on ask_text, which builds on
// edit_text_field. The variables here are shared state: wrap width and left margin steer
// wrapped_text, dump_file receives the output of wrapped_file_text, and screen_depth counts open
// push_screen calls. Text may mix one-byte and two-byte characters, so editing and wrapping step
// by whole characters.
int screen_depth = 0;
int text_wrap_width = 0;
int text_left_margin = 0;
std::FILE* dump_file = nullptr;

namespace {

// The byte position of the character before position pos of text.
int previous_char(const char* text, int pos)
{
    int prev = 0;
    // Walks from the start of the text, since a trail byte can have the same value as a lead byte
    // and stepping back from pos could split a character.
    for (int i = 0; i < pos;) {
        prev = i;
        i += is_lead_byte(text[i]) && text[i + 1] ? 2 : 1;
    }
    return prev;
}

bool is_ideographic_stop(const char* c)
{
    return std::strncmp(c, "。", 2) == 0 || std::strncmp(c, "、", 2) == 0;
}

} // namespace

void put_text_at(std::uint8_t colour, const char* text, int row, int col) { term_put_text(col, row, -1, colour, text); }

void print_at(std::uint8_t colour, const char* text, int row, int col)
{
    // Clears the rest of the row and leaves the cursor at col, where term_add_text then writes.
    term_erase(col, row, 255);
    term_add_text(-1, colour, text);
}

void print_at(const char* text, int row, int col) { print_at(TERM_WHITE, text, row, col); }

void erase_rows_from(int row)
{
    for (int y = row; y < term_extent_of().height; y++) term_erase(0, y, 255);
}

bool ask_yes_no(const char* prompt)
{
    acknowledge_messages();
    char buf[128];
    format_into(buf, sizeof(buf), "%.70s[y/n] ", prompt);
    print_at(buf, 0, 0);
    int k;
    while (true) {
        k = read_key();
        if (k == 'Y' || k == 'y' || k == 'N' || k == 'n' || k == ESCAPE) break;
        // With quick_messages on, any other key ends the question and counts as no; otherwise the
        // bell rings and the loop waits for a listed key.
        if (option_on(opt::quick_messages)) break;
        alert_bell("不当な入力です！");
    }
    term_erase(0, 0, 255);
    return k == 'Y' || k == 'y';
}

bool ask_key(const char* prompt, int* key)
{
    acknowledge_messages();
    print_at(prompt, 0, 0);
    *key = read_key();
    term_erase(0, 0, 255);
    return *key != ESCAPE;
}

// Edits buf in place at the cursor; size includes the closing NUL. Typing starts at k = 0 on top
// of the default text, and each pass ends by cutting buf at k. So Enter as the first key keeps the
// default, while typing or backspace replaces it. Escape empties buf and returns false.
bool edit_text_field(char* buf, int size)
{
    int x, y;
    term_cursor_pos(&x, &y);
    if (x < 0 || x > 79) x = 0;
    // Keeps the field within 80 columns: at x = 70 a size of 20 becomes 10, room for 9 bytes and
    // the NUL.
    if (x + size > 80) size = 80 - x;
    if (size < 1) return false;
    // Cut the default text to fit without splitting a two-byte character;
    // it keeps only what a field may hold.
    {
        std::string keep = buf;
        copy_bounded_text(buf, keep.c_str(), static_cast<std::size_t>(size));
        keep_text_characters(buf);
    }
    int k = 0;
    bool first = true;
    int pending = 0; // a key that came where a trail byte was due
    while (true) {
        term_erase(x, y, size);
        term_put_text(x, y, -1, first ? TERM_YELLOW : TERM_WHITE, buf);
        term_goto(x + k, y);
        first = false;
        int key = pending ? pending : read_key();
        pending = 0;
        if (key == ESCAPE) {
            buf[0] = '\0';
            return false;
        }
        if (key == '\r' || key == '\n') return true;
        if (key == 8 || key == 127) {
            if (k > 0) k = previous_char(buf, k);
        } else if (is_lead_byte(static_cast<char>(key))) {
            read_raw = true;
            const int trail = read_key();
            if (!is_trail_byte(static_cast<unsigned char>(trail))) {
                // No character: the lead byte is dropped and the key that
                // came instead is taken for what it is.
                pending = trail;
            } else if (k + 2 <= size - 1) {
                buf[k++] = static_cast<char>(key);
                buf[k++] = static_cast<char>(trail);
            } else {
                alert_bell("無効なキーです!");
            }
        } else if (is_single_text_byte(static_cast<unsigned char>(key))) {
            if (k < size - 1)
                buf[k++] = static_cast<char>(key);
            else
                alert_bell("無効なキーです!");
        }
        buf[k] = '\0';
    }
}

bool ask_text(const char* prompt, char* buf, int size)
{
    acknowledge_messages();
    print_at(prompt, 0, 0);
    // The field begins where the prompt left the cursor, so nothing may move it in between.
    bool ok = edit_text_field(buf, size);
    term_erase(0, 0, 255);
    return ok;
}

// Takes the amount from command_arg, else from a stored replay, and asks only when neither is
// there and max is not 1. The result is held to 0..max: with max 12, "25" gives 12, "-3" gives 0,
// and an answer starting with a letter gives 12.
int ask_quantity(const char* prompt, int max)
{
    int amount = 1;
    if (player.command_arg) {
        amount = player.command_arg;
        // Used up here, so that a later question does not take the same number.
        player.command_arg = 0;
    } else if (max != 1) {
        int replayed;
        if (replay_fetch(&replayed)) {
            amount = replayed;
        } else {
            char question[80];
            if (!prompt) {
                format_into(question, sizeof(question), "いくつですか (0-%d): ", max);
                prompt = question;
            }
            char answer[80];
            format_into(answer, sizeof(answer), "%d", amount);
            if (!ask_text(prompt, answer, sizeof(answer))) return 0;
            amount = std::atoi(answer);
            if (std::isalpha(static_cast<unsigned char>(answer[0]))) amount = max;
        }
    }
    if (amount > max) amount = max;
    if (amount < 0) amount = 0;
    // Zero is not stored for replay; a cancelled question has already returned above.
    if (amount) replay_store(amount);
    return amount;
}

void press_any_key(int row)
{
    term_erase(0, row, 255);
    put_text_at(TERM_WHITE, "[ 何かキーを押して下さい ]", row, 26);
    read_key();
    term_erase(0, row, 255);
}

// Only the outermost push saves and only the pop that brings the depth back to 0 restores: two
// pushes and two pops make one term_save and one term_load. An inner pop therefore leaves the
// inner screen drawn. Each push needs its own pop.
void push_screen()
{
    acknowledge_messages();
    if (screen_depth++ == 0) term_save();
    screen_busy++;
}

void pop_screen()
{
    acknowledge_messages();
    if (screen_depth > 0 && --screen_depth == 0) term_load();
    screen_busy--;
}

// Draws from the cursor onward. When a character would cross the wrap column, the unfinished word
// is read back from the screen cells and redrawn at the margin of the next row. Text that would go
// below the last row is dropped.
void wrapped_text(std::uint8_t colour, const char* text)
{
    int w = term_extent_of().width;
    int h = term_extent_of().height;
    int wrap = (text_wrap_width >= 1 && text_wrap_width <= w) ? text_wrap_width : w;
    int margin = text_left_margin;
    int x, y;
    // A cursor that ran off the row's end stands past its last column.
    if (term_cursor_pos(&x, &y) == 1) x = w;
    for (const char* s = text; *s;) {
        if (*s == '\n') {
            s++;
            x = margin;
            y++;
            if (y >= h) return;
            term_erase(x, y, 255);
            continue;
        }
        bool two = is_lead_byte(*s) && s[1];
        char ch[3] = {*s, two ? s[1] : '\0', '\0'};
        // Unprintable bytes become spaces, except 0xA0-0xDF, the range of half-width kana.
        if (!two && !std::isprint(static_cast<unsigned char>(ch[0])) &&
            !(static_cast<unsigned char>(ch[0]) >= 0xA0 && static_cast<unsigned char>(ch[0]) <= 0xDF))
            ch[0] = ' ';
        int cells = two ? 2 : 1;
        if (x + cells > wrap) {
            if (ch[0] == ' ' && !two) {
                // A space at the wrap column simply ends the line.
                s++;
                x = margin;
                y++;
                if (y >= h) return;
                term_erase(x, y, 255);
                continue;
            }
            // Find where to break and which cells move to the next line.
            int brk = x;
            if (two && is_ideographic_stop(ch)) {
                // Takes the character before the stop along, so that the stop does not begin a
                // row.
                brk = std::max(margin, x - 2);
            } else {
                // Looks back for a space or an opening parenthesis. With wrap 80, a word begun at
                // column 77 hits the limit at its fourth letter: the space at 76 makes brk 77, and
                // three cells move. If nothing is found, brk stays x and no cell is carried.
                for (int i = x - 1; i > margin; i--) {
                    std::uint8_t a, c;
                    term_cell(i, y, &a, &c);
                    if (c == ' ' && !(a & (TERM_KANJI_FIRST | TERM_KANJI_SECOND))) {
                        brk = i + 1;
                        break;
                    }
                    if (c == '(' && !(a & (TERM_KANJI_FIRST | TERM_KANJI_SECOND))) {
                        brk = i;
                        break;
                    }
                }
            }
            std::uint8_t carried_a[256], carried_c[256];
            int carried = 0;
            // The cells have to be copied before the erase below wipes them.
            for (int i = brk; i < x && carried < 256; i++, carried++)
                term_cell(i, y, &carried_a[carried], &carried_c[carried]);
            term_erase(brk, y, 255);
            y++;
            if (y >= h) return;
            x = margin;
            term_erase(x, y, 255);
            for (int i = 0; i < carried; i++) term_draw_cell(x + i, y, carried_a[i], carried_c[i]);
            x += carried;
        }
        if (two) {
            term_draw_cell(x, y, static_cast<std::uint8_t>(colour | TERM_KANJI_FIRST), static_cast<std::uint8_t>(ch[0]));
            term_draw_cell(x + 1, y, static_cast<std::uint8_t>(colour | TERM_KANJI_SECOND),
                           static_cast<std::uint8_t>(ch[1]));
        } else {
            term_draw_cell(x, y, colour, static_cast<std::uint8_t>(ch[0]));
        }
        x += cells;
        s += cells;
    }
    // A full row leaves x at w, which is no real column; the past-end state lets the next call
    // pick up from there.
    if (x < w) term_goto(x, y);
    else term_goto_past_end(y);
}

void wrapped_file_text(const char* text, bool indented)
{
    if (!dump_file || !text) return;
    // Counted in bytes. The indent is three spaces, so both kinds of line end by column 75.
    const int limit = indented ? 72 : 75;
    std::string line;
    int last_break = -1; // position in line after which the next line may start
    auto emit = [&](std::string l) {
        while (!l.empty() && l.back() == ' ') l.pop_back();
        std::fprintf(dump_file, "%s%s\n", indented ? "   " : "", l.c_str());
    };
    for (const char* s = text; *s;) {
        if (*s == '\n') {
            emit(line);
            line.clear();
            last_break = -1;
            s++;
            continue;
        }
        bool two = is_lead_byte(*s) && s[1];
        int n = two ? 2 : 1;
        // A space this near the end closes the line and is dropped: from 73 bytes on when the
        // limit is 75.
        if (*s == ' ' && static_cast<int>(line.size()) >= limit - 2) {
            emit(line);
            line.clear();
            last_break = -1;
            s++;
            continue;
        }
        if (static_cast<int>(line.size()) + n > limit) {
            // A one-byte character may stand inside a word, and no_line_start marks two-byte ones
            // that may not open a line; both take the text after last_break along. With last_break
            // 70 in a line of 75 bytes, 70 are written and 5 start the next line.
            bool must_carry = (!two && *s != ' ') || (two && no_line_start(s));
            if (must_carry && last_break > 0) {
                std::string rest = line.substr(last_break);
                line.resize(last_break);
                emit(line);
                line = rest;
            } else {
                emit(line);
                line.clear();
            }
            last_break = -1;
            if (*s == ' ') {
                s++;
                continue;
            }
        }
        // After a space the next line may start behind it, hence the + 1; a two-byte character may
        // itself start the next line.
        if (*s == ' ') last_break = static_cast<int>(line.size()) + 1;
        else if (two) last_break = static_cast<int>(line.size());
        line.append(s, n);
        s += n;
    }
    if (!line.empty()) emit(line);
}
