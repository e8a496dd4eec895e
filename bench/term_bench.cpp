// The terminal refresh: a refresh after a one-cell change against a full
// repaint of an 80 x 24 screen, in time and in front-end hook calls.
#include "core/term.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

long hook_calls = 0;

int count_text(int, int, int, std::uint8_t, const char*)
{
    hook_calls++;
    return 0;
}
int count_wipe(int, int, int)
{
    hook_calls++;
    return 0;
}
int count_extra(int, int)
{
    hook_calls++;
    return 0;
}
int count_cursor(int, int)
{
    hook_calls++;
    return 0;
}

// A main terminal showing a full screen of mixed colours and kanji.
void make_screen(terminal& t)
{
    term_create(&t, 80, 24, 64);
    t.text_hook = count_text;
    t.wipe_hook = count_wipe;
    t.extra_hook = count_extra;
    t.cursor_hook = count_cursor;
    term_current = nullptr;
    term_activate(&t);
    term_clear();
    for (int y = 0; y < 24; y++) {
        for (int x = 0; x < 80; x += 8) {
            std::uint8_t colour = static_cast<std::uint8_t>(1 + (x / 8 + y) % 15);
            term_put_text(x, y, -1, colour, (x / 8) % 2 ? "\x88\x9f\x88\xa0" "ab" : "#..#..#.");
        }
    }
    term_refresh();
}

void BM_RefreshAfterOneCellChange(benchmark::State& state)
{
    terminal t;
    make_screen(t);
    hook_calls = 0;
    long refreshes = 0;
    int x = 0;
    for (auto _ : state) {
        term_draw_cell(x, 12, TERM_YELLOW, ((refreshes / 80) & 1) ? '@' : 'x');
        term_refresh();
        x = (x + 1) % 80;
        refreshes++;
    }
    state.counters["hook_calls_per_refresh"] = static_cast<double>(hook_calls) / static_cast<double>(refreshes);
    term_destroy(&t);
}
BENCHMARK(BM_RefreshAfterOneCellChange);

void BM_FullRepaint(benchmark::State& state)
{
    terminal t;
    make_screen(t);
    hook_calls = 0;
    long refreshes = 0;
    for (auto _ : state) {
        term_redraw();
        refreshes++;
    }
    state.counters["hook_calls_per_refresh"] = static_cast<double>(hook_calls) / static_cast<double>(refreshes);
    term_destroy(&t);
}
BENCHMARK(BM_FullRepaint);

} // namespace
