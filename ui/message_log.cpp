// The message log viewer (control-P), the previous-message recall
// (control-O) and the note command.
#include "core/japanese.h"
#include "core/term.h"
#include "core/text.h"
#include "ui/input.h"
#include "ui/message.h"

#include <cstring>

namespace {

// Draws one logged message at a row, shifted left by shift bytes, with every
// match of the highlight text in yellow.
void draw_log_line(int row, int age, int shift, const char* highlight)
{
    const char* text = message_text(age);
    std::uint8_t colour = message_colour_of(age);
    int len = static_cast<int>(std::strlen(text));
    // Advances by whole characters, so the start can lie one byte past shift: with shift 40 and a
    // two-byte character at 39, drawing starts at 41.
    int start = 0;
    // Never start in the middle of a two-byte character.
    while (start < shift && start < len) start += static_cast<int>(char_length(text + start));
    term_erase(0, row, 255);
    // The row is already erased, so a text shifted out completely leaves it blank.
    if (start >= len) return;
    const char* shown = text + start;
    put_text_at(colour, shown, row, 0);
    if (highlight && *highlight) {
        std::size_t hl = std::strlen(highlight);
        // Matches are drawn over the plain line, at the column equal to their byte offset. The
        // search resumes after each match; the test for an empty highlight matters because a
        // length of 0 would find the same place forever.
        for (const char* m = find_text(shown, highlight); m; m = find_text(m + hl, highlight)) {
            char piece[1024];
            copy_bounded(piece, m, std::min(hl + 1, sizeof(piece)));
            put_text_at(TERM_YELLOW, piece, row, static_cast<int>(m - shown));
        }
    }
}

} // namespace

void show_message_log()
{
    int w, h;
    push_screen();
    term_size(&w, &h);
    int total = message_count();
    int page = h - 4; // rows of messages between the title and the key help
    int age = 0; // the newest message shown, at the bottom
    int shift = 0;
    char highlight[80] = "";
    while (true) {
        term_clear();
        int shown = 0;
        // Fills upwards from the newest: with h at 24, page is 20 and the rows run from 21 up to
        // 2.
        for (; shown < page && age + shown < total; shown++)
            draw_log_line(h - 3 - shown, age + shown, shift, highlight);
        char title[160];
        format_into(title, sizeof(title), "以前のメッセージ %d-%d 全部で(%d) オフセット(%d)", age, age + shown - 1, total,
                    shift);
        put_text_at(TERM_WHITE, title, 0, 0);
        put_text_at(TERM_WHITE, "[ 'p' で更に古いもの, 'n' で更に新しいもの, '/' で検索, ESC で中断 ]", h - 1, 0);
        term_refresh();

        int k = read_key();
        if (k == ESCAPE) break;
        int old_age = age;
        int old_shift = shift;
        bool changed_highlight = false;
        // Does nothing when fewer than n older messages remain, while newer stops at 0 instead.
        auto older = [&](int n) {
            if (age + n < total) age += n;
        };
        auto newer = [&](int n) { age = age >= n ? age - n : 0; };
        switch (k) {
        // Scrolls by half the screen, 40 columns on a width of 80.
        case '4': shift = shift >= w / 2 ? shift - w / 2 : 0; break;
        case '6': shift += w / 2; break;
        case '=':
            print_at("強調: ", h - 1, 0);
            edit_text_field(highlight, sizeof(highlight));
            changed_highlight = true;
            break;
        case '/': {
            print_at("検索: ", h - 1, 0);
            char search[80] = "";
            if (edit_text_field(search, sizeof(search))) {
                copy_bounded(highlight, search, sizeof(highlight));
                changed_highlight = true;
                // Starts one past the current message, so searching again finds the next older
                // match. Without a match the position stays and just the highlight changes.
                for (int a = age + 1; a < total; a++) {
                    if (find_text(message_text(a), search)) {
                        age = a;
                        break;
                    }
                }
            }
            break;
        }
        case 'p':
        case 16:
        case ' ': older(20); break;
        case '+': older(10); break;
        case '8':
        case '\r':
        case '\n': older(1); break;
        case 'n':
        case 14: newer(20); break;
        case '-': newer(10); break;
        case '2': newer(1); break;
        default: break;
        }
        // Rings when a key changed nothing, including an escaped search. The null reason keeps the
        // bell out of the log being viewed, whose total was read once at the start.
        if (age == old_age && shift == old_shift && !changed_highlight) alert_bell(nullptr);
    }
    pop_screen();
}

// Leaves message_shown alone, so recalling a message does not itself cause a wait.
void show_previous_message()
{
    char buf[1024];
    format_into(buf, sizeof(buf), "> %s", message_text(0));
    print_at(message_colour_of(0), buf, 0, 0);
}

void take_note()
{
    char note[80] = "";
    if (!ask_text("メモ: ", note, sizeof(note))) return;
    // An empty note, or one starting with a space, is dropped.
    if (!note[0] || note[0] == ' ') return;
    // The note is passed as an argument, not as the format, so a percent sign in it stays literal.
    message_format(MSG_NOTE, 0, "メモ: %s", note);
}
