// The curses front end: the terminal hook set drawn with ncursesw, keys
// translated into the game's key stream (special keys as the macro-trigger
// sequence), resizing, the small-terminal notice, and signal handling that
// always gives the terminal back.
#include "frontend/gcu/gcu.h"

#include "core/paths.h"
#include "core/random.h"
#include "core/reader_text.h"
#include "core/report.h"
#include "core/term.h"
#include "core/text.h"
#include "frontend/replay.h"
#include "frontend/start_screen.h"
#include "persist/dump.h"
#include "persist/pref.h"
#include "ui/command.h"
#include "ui/input.h"
#include "ui/message.h"
#include "player/player.h"
#include "ui/options.h"
#include "world/game.h"
#include "world/startup.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iconv.h>
#include <langinfo.h>
#include <string>

#include <curses.h>

namespace {

constexpr int MIN_COLS = 80;
constexpr int MIN_ROWS = 24;
constexpr int SUB_COUNT = 3;

struct window_slot {
    terminal term;
    gcu_region region{};
    bool exists = false;
};

window_slot slots[1 + SUB_COUNT];
bool curses_active = false;
bool use_subwindows = true;
bool colours_ok = false;
int colour_attr[16]; // curses attributes for the game's sixteen colours
iconv_t to_wide = reinterpret_cast<iconv_t>(-1); // CP932 -> wchar_t
iconv_t from_wide = reinterpret_cast<iconv_t>(-1); // wchar_t -> CP932
volatile std::sig_atomic_t hangup_flag = 0;
int drawing_slot = 0; // the window whose hooks are running

// Default look of the sixteen colours (red, green, blue).
constexpr int default_rgb[16][3] = {
    {0, 0, 0},       {255, 255, 255}, {128, 128, 128}, {255, 128, 0},   {192, 0, 0},     {0, 128, 64},
    {0, 64, 255},    {128, 64, 0},    {64, 64, 64},    {192, 192, 192}, {255, 0, 255},   {255, 255, 0},
    {255, 64, 64},   {0, 255, 0},     {0, 255, 255},   {192, 128, 64},
};
// On a 16-colour terminal: the nearest of its colours.
constexpr int ansi16[16] = {0, 15, 7, 3, 1, 2, 4, 3, 8, 7, 13, 11, 9, 10, 14, 11};
// On an 8-colour terminal: a base colour, bright ones in bold.
constexpr int ansi8[16] = {0, 7, 7, 3, 1, 2, 4, 3, 0, 7, 5, 3, 1, 2, 6, 3};
constexpr bool ansi8_bold[16] = {false, true, false, false, false, false, false, false,
                                 true,  false, true, true, true, true, true, true};

// Set when the terminal has hung up: nothing is drawn to it any more.
volatile std::sig_atomic_t terminal_gone = 0;

// Keypad mode (with the table of key sequences curses builds for it) and
// eight-bit input, set up before the first key is read; start-up does it
// right after the first screen, which needs neither.
bool keys_ready = false;
void ready_keys()
{
    if (keys_ready) return;
    keys_ready = true;
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
}

void restore_terminal()
{
    if (terminal_gone) {
        curses_active = false;
        return;
    }
    if (curses_active) {
        curses_active = false;
        endwin();
    }
}

// A report in the terminal's own encoding.
std::string to_terminal_encoding(const char* text) { return convert_from_sjis(text, nl_langinfo(CODESET)); }

// Warnings during play appear on the bottom row until a key is pressed;
// otherwise they go to standard error.
void warn_hook(const char* text)
{
    if (!text) return;
    if (curses_active) {
        int rows, cols;
        getmaxyx(stdscr, rows, cols);
        std::string s = to_terminal_encoding(text);
        move(rows - 1, 0);
        clrtoeol();
        attrset(colours_ok ? colour_attr[TERM_YELLOW] : A_BOLD);
        addnstr(s.c_str(), static_cast<int>(s.size()));
        attrset(A_NORMAL);
        refresh();
        ready_keys();
        timeout(-1);
        wint_t ch;
        get_wch(&ch);
        (void)cols;
        return;
    }
    std::fprintf(stderr, "%s: %s\n", program_name(), to_terminal_encoding(text).c_str());
}

// Fatal errors, crashes and signals all give the terminal back first. An
// error during play first tries to save the game: the report is shown, then
// the emergency save ends the program with its own outcome.
void quit_hook(const char* text)
{
    restore_terminal();
    static bool saving = false;
    bool error = text && *text && *text != '-' && *text != '+';
    if (error && character_ready && !saving) {
        saving = true;
        std::fprintf(stderr, "%s: %s\n", program_name(), to_terminal_encoding(text).c_str());
        emergency_save();
    }
}

void crash_signal(int sig)
{
    restore_terminal();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void hangup_signal(int sig)
{
    hangup_flag = 1;
    if (sig == SIGHUP) terminal_gone = 1;
}

void setup_signals()
{
    // Without SA_RESTART: a read blocked for a key returns, so the game sees
    // the closed input at once, saves and ends (a shutdown sends SIGTERM and
    // soon SIGKILL).
    struct sigaction leave {};
    leave.sa_handler = hangup_signal;
    sigemptyset(&leave.sa_mask);
    leave.sa_flags = 0;
    for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaction(sig, &leave, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, crash_signal);
}

void setup_colours()
{
    if (!has_colors()) return;
    start_color();
    use_default_colors();
    colours_ok = true;
    for (int i = 0; i < 16; i++) {
        int fg;
        int extra = 0;
        if (COLORS >= 256) {
            fg = nearest_xterm_colour(default_rgb[i][0], default_rgb[i][1], default_rgb[i][2]);
        } else if (COLORS >= 16) {
            fg = ansi16[i];
        } else {
            fg = ansi8[i];
            if (ansi8_bold[i]) extra = A_BOLD;
        }
        init_pair(static_cast<short>(i + 1), static_cast<short>(fg), -1);
        colour_attr[i] = static_cast<int>(COLOR_PAIR(i + 1)) | extra;
    }
}

// Draws count bytes of Shift-JIS text at a window cell, each two-byte
// character placed in its own two cells so the row never shifts.
void draw_text(int slot, int x, int y, int n, std::uint8_t colour, const char* text)
{
    const gcu_region& r = slots[slot].region;
    if (r.w == 0 || terminal_gone) return;
    int attr = colours_ok ? colour_attr[colour & 0x0F] : 0;
    attrset(attr);
    for (int i = 0; i < n;) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int sx = r.x + x + i;
        int sy = r.y + y;
        if (term_is_lead_byte(c) && i + 1 < n) {
            wchar_t wc[4] = {};
            char in[3] = {text[i], text[i + 1], '\0'};
            char* ip = in;
            std::size_t il = 2;
            char* op = reinterpret_cast<char*>(wc);
            std::size_t ol = sizeof(wc) - sizeof(wchar_t);
            iconv(to_wide, nullptr, nullptr, nullptr, nullptr);
            if (to_wide != reinterpret_cast<iconv_t>(-1) &&
                iconv(to_wide, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1)) {
                // Blank both cells first: a terminal that draws the
                // character one cell wide leaves no stale half behind.
                mvaddstr(sy, sx, "  ");
                cchar_t cc;
                setcchar(&cc, wc, static_cast<attr_t>(attr), 0, nullptr);
                mvadd_wch(sy, sx, &cc);
            } else {
                mvaddstr(sy, sx, "??");
            }
            i += 2;
            continue;
        }
        char one[2] = {static_cast<char>(c < 0x20 || c == 0x7F || c >= 0x80 ? '?' : c), '\0'};
        if (c >= 0xA1 && c <= 0xDF) {
            // Half-width katakana: one cell.
            wchar_t wc[2] = {};
            char in[2] = {text[i], '\0'};
            char* ip = in;
            std::size_t il = 1;
            char* op = reinterpret_cast<char*>(wc);
            std::size_t ol = sizeof(wchar_t);
            if (iconv(to_wide, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1)) {
                cchar_t cc;
                setcchar(&cc, wc, static_cast<attr_t>(attr), 0, nullptr);
                mvadd_wch(sy, sx, &cc);
                i++;
                continue;
            }
        }
        mvaddstr(sy, sx, one);
        i++;
    }
    attrset(A_NORMAL);
}

int hook_text(int x, int y, int n, std::uint8_t colour, const char* text)
{
    draw_text(drawing_slot, x, y, n, colour, text);
    return 0;
}

int hook_wipe(int x, int y, int n)
{
    const gcu_region& r = slots[drawing_slot].region;
    if (r.w == 0) return 0;
    attrset(A_NORMAL);
    for (int i = 0; i < n && x + i < r.w; i++) mvaddch(r.y + y, r.x + x + i, ' ');
    return 0;
}

int hook_cursor(int x, int y)
{
    const gcu_region& r = slots[drawing_slot].region;
    if (r.w && drawing_slot == 0) move(r.y + y, r.x + x);
    return 0;
}

void draw_separators()
{
    const gcu_layout l = {slots[0].region, slots[1].region, slots[2].region, slots[3].region};
    attrset(colours_ok ? colour_attr[TERM_SLATE] : 0);
    if (l.side.w) mvvline(0, l.side.x - 1, ACS_VLINE, l.main.h);
    if (l.below.w) mvhline(l.below.y - 1, 0, ACS_HLINE, l.main.w);
    if (l.corner.w) {
        mvvline(l.corner.y, l.corner.x - 1, ACS_VLINE, l.corner.h);
        mvhline(l.corner.y - 1, l.corner.x, ACS_HLINE, l.corner.w);
        mvaddch(l.corner.y - 1, l.corner.x - 1, ACS_PLUS);
    }
    attrset(A_NORMAL);
}

bool terminal_big_enough()
{
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    return cols >= MIN_COLS && rows >= MIN_ROWS;
}

// Writes Shift-JIS text at a screen row, cut to the terminal's width.
void notice_line(int row, int cols, const char* text)
{
    std::string s = to_terminal_encoding(text);
    wchar_t wide[128];
    std::size_t n = std::mbstowcs(wide, s.c_str(), 127);
    if (n == static_cast<std::size_t>(-1)) return;
    wide[n] = L'\0';
    int width = 0, fit = 0;
    for (; wide[fit]; fit++) {
        int w = wcwidth(wide[fit]);
        if (width + (w > 0 ? w : 1) >= cols) break;
        width += w > 0 ? w : 1;
    }
    mvaddnwstr(row, 0, wide, fit);
}

// Shows the notice for a terminal below the least size, fitted to whatever
// room there is; waits for a resize that is big enough or a quit key. Leaving
// during a game closes the input, so the game saves and ends as on a hang-up.
void small_terminal_notice()
{
    while (!terminal_big_enough()) {
        int rows, cols;
        getmaxyx(stdscr, rows, cols);
        erase();
        char lines[3][160];
        format_into(lines[0], sizeof(lines[0]), "このゲームには %dx%d 以上の端末が必要です。", MIN_COLS, MIN_ROWS);
        format_into(lines[1], sizeof(lines[1]), "今の端末は %dx%d です。", cols, rows);
        format_into(lines[2], sizeof(lines[2]), character_ready ? "端末を広げるか、q でセーブして終了します。"
                                                                : "端末を広げるか、q で終了します。");
        for (int i = 0; i < 3 && i < rows; i++) notice_line(i, cols, lines[i]);
        refresh();
        ready_keys();
        wint_t ch;
        int r = get_wch(&ch);
        if (hangup_flag) return;
        if (r == OK && (ch == 'q' || ch == 'Q' || ch == 27 || ch == 3)) {
            if (!character_ready) {
                restore_terminal();
                std::exit(0);
            }
            input_closed = true;
            return;
        }
        if (r == ERR) {
            // Standard input is gone.
            hangup_flag = 1;
            return;
        }
    }
}

void redraw_slot(int i)
{
    if (!slots[i].exists) return;
    terminal* old = term_current;
    term_current = &slots[i].term;
    drawing_slot = i;
    term_current->full_repaint = true;
    term_refresh();
    term_current = old;
    drawing_slot = 0;
}

// Lays the windows out for the terminal's size and resizes the game's
// terminals to match.
void relayout()
{
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    gcu_layout l = compute_layout(cols, rows, use_subwindows);
    gcu_region regions[1 + SUB_COUNT] = {l.main, l.side, l.below, l.corner};
    erase();
    for (int i = 0; i <= SUB_COUNT; i++) {
        window_slot& s = slots[i];
        s.region = regions[i];
        if (!s.exists) continue;
        if (s.region.w) {
            terminal* old = term_current;
            term_current = &s.term;
            term_resize(s.region.w, s.region.h);
            term_current = old;
        }
    }
    draw_separators();
    for (int i = 0; i <= SUB_COUNT; i++) redraw_slot(i);
    // Whatever the physical screen shows now (a resize, another program's
    // output) is cleared and everything sent again.
    clearok(curscr, TRUE);
    refresh();
}

// Pushes a key byte into the main terminal's queue.
void push_key(int k)
{
    terminal* old = term_current;
    term_current = &slots[0].term;
    term_key_press(k);
    term_current = old;
}

void push_sequence(const std::string& s)
{
    for (char c : s) push_key(static_cast<unsigned char>(c));
}

struct key_scan {
    int key;
    std::uint8_t scan;
    bool shift;
};

constexpr key_scan curses_keys[] = {
    {KEY_UP, 0x48, false},    {KEY_DOWN, 0x50, false},  {KEY_LEFT, 0x4B, false},  {KEY_RIGHT, 0x4D, false},
    {KEY_HOME, 0x47, false},  {KEY_END, 0x4F, false},   {KEY_PPAGE, 0x49, false}, {KEY_NPAGE, 0x51, false},
    {KEY_IC, 0x52, false},    {KEY_DC, 0x53, false},    {KEY_B2, 0x4C, false},    {KEY_A1, 0x47, false},
    {KEY_A3, 0x49, false},    {KEY_C1, 0x4F, false},    {KEY_C3, 0x51, false},    {KEY_SR, 0x48, true},
    {KEY_SF, 0x50, true},     {KEY_SLEFT, 0x4B, true},  {KEY_SRIGHT, 0x4D, true}, {KEY_SHOME, 0x47, true},
    {KEY_SEND, 0x4F, true},   {KEY_SPREVIOUS, 0x49, true}, {KEY_SNEXT, 0x51, true}, {KEY_SDC, 0x53, true},
    {KEY_SIC, 0x52, true},
};

constexpr std::uint8_t function_scan[12] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58};

// Extended key names of modified cursor keys ("kUP5" is control-up).
struct named_key {
    const char* prefix;
    std::uint8_t scan;
};
constexpr named_key named_keys[] = {
    {"kUP", 0x48}, {"kDN", 0x50}, {"kLFT", 0x4B}, {"kRIT", 0x4D}, {"kHOM", 0x47},
    {"kEND", 0x4F}, {"kPRV", 0x49}, {"kNXT", 0x51}, {"kIC", 0x52}, {"kDC", 0x53},
};

// Translates one curses function key; false when it means nothing here.
bool translate_function_key(int key)
{
    for (const key_scan& k : curses_keys)
        if (k.key == key) {
            push_sequence(special_key_sequence(k.scan, false, k.shift, false));
            return true;
        }
    if (key >= KEY_F(1) && key <= KEY_F(63)) {
        int n = key - KEY_F(1); // 0-based function number with modifier banks of 12
        int bank = n / 12;
        int f = n % 12;
        static const bool ctrl_bank[] = {false, false, true, true, false, false};
        static const bool shift_bank[] = {false, true, false, true, false, true};
        static const bool alt_bank[] = {false, false, false, false, true, true};
        if (bank > 5) return false;
        push_sequence(special_key_sequence(function_scan[f], ctrl_bank[bank], shift_bank[bank], alt_bank[bank]));
        return true;
    }
    const char* name = keyname(key);
    if (!name) return false;
    for (const named_key& k : named_keys) {
        std::size_t len = std::strlen(k.prefix);
        if (std::strncmp(name, k.prefix, len) == 0 && name[len] >= '2' && name[len] <= '8' && !name[len + 1]) {
            int mod = name[len] - '1'; // xterm modifier code minus one: shift 1, alt 2, control 4
            push_sequence(special_key_sequence(k.scan, mod & 4, mod & 1, mod & 2));
            return true;
        }
    }
    return false;
}

// Turns a typed wide character into Shift-JIS bytes.
void push_wide(wchar_t wc)
{
    if (wc < 0x80) {
        push_key(static_cast<int>(wc));
        return;
    }
    char out[8];
    wchar_t in[2] = {wc, 0};
    char* ip = reinterpret_cast<char*>(in);
    std::size_t il = sizeof(wchar_t);
    char* op = out;
    std::size_t ol = sizeof(out);
    iconv(from_wide, nullptr, nullptr, nullptr, nullptr);
    if (from_wide == reinterpret_cast<iconv_t>(-1) ||
        iconv(from_wide, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1))
        return;
    for (char* p = out; p < op; p++) push_key(static_cast<unsigned char>(*p));
}

// Reads what the terminal has; with wait, blocks for at least one event.
void process_input(bool wait)
{
    if (hangup_flag) {
        input_closed = true;
        return;
    }
    timeout(wait ? -1 : 0);
    wint_t ch;
    int r = get_wch(&ch);
    if (hangup_flag) {
        input_closed = true;
        return;
    }
    if (r == ERR) {
        // Blocking reads only fail when standard input has closed.
        if (wait) input_closed = true;
        return;
    }
    if (r == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
            small_terminal_notice();
            if (!terminal_big_enough()) return;
            relayout();
            // The game draws its rows for the new size: at once when it waits
            // for a command, otherwise when the prompt or menu is done.
            if (character_ready) {
                request_full_redraw();
                if (waiting_for_command) {
                    flush_pending();
                    term_refresh();
                }
            }
            return;
        }
        if (ch == KEY_BACKSPACE) {
            push_key(8);
            return;
        }
        if (ch == KEY_ENTER) {
            push_key('\r');
            return;
        }
        translate_function_key(static_cast<int>(ch));
        return;
    }
    push_wide(static_cast<wchar_t>(ch));
}

// --- Playing a recording back ---------------------------------------------
// The keyboard steers the playback (space pauses, "n" steps one burst, "+"
// and "-" change the speed, "q" quits); the game gets the recording's keys.
struct playback {
    bool on = false;
    replay_script script;
    replay_feed feed;
    int delay_ms = 150; // between bursts the game waits for
    bool paused = false;
    bool step = false;
};
playback replay_state;

void playback_controls()
{
    timeout(0);
    for (int ch = getch(); ch != ERR; ch = getch()) {
        switch (ch) {
        case ' ': replay_state.paused = !replay_state.paused; break;
        case 'n':
        case '.': replay_state.step = true; break;
        case '+': replay_state.delay_ms = std::max(1, replay_state.delay_ms / 2); break;
        case '-': replay_state.delay_ms = std::min(5000, replay_state.delay_ms * 2); break;
        case 'q':
        case 27:
            restore_terminal();
            std::exit(0);
        default: break;
        }
    }
}

void playback_event(bool waiting)
{
    playback_controls();
    if (waiting) {
        term_refresh();
        for (int waited = 0;; waited += 10) {
            playback_controls();
            if (replay_state.step) {
                replay_state.step = false;
                break;
            }
            if (!replay_state.paused && waited >= replay_state.delay_ms) break;
            napms(10);
        }
    }
    if (const replay_burst* b = next_due(replay_state.feed, waiting)) {
        for (unsigned char c : b->keys) push_key(c);
        return;
    }
    if (!waiting) return;
    std::string report;
    replay_matches(replay_state.script, &report);
    print_at(TERM_YELLOW, "再生が終わりました。q で終了します。", 0, 0);
    term_refresh();
    timeout(-1);
    for (int ch = getch(); ch != 'q' && ch != 27 && !hangup_flag; ch = getch()) {
    }
    restore_terminal();
    std::fprintf(stderr, "%s\n", report.c_str());
    std::exit(0);
}

int hook_extra(int code, int value)
{
    if (replay_state.on && (code == TERM_XTRA_EVENT || code == TERM_XTRA_BORED)) {
        playback_event(code == TERM_XTRA_EVENT && value != 0);
        return 0;
    }
    if (terminal_gone) {
        // Only the key events matter now: every read gives escape.
        if (code == TERM_XTRA_EVENT) {
            input_closed = true;
            push_key(ESCAPE);
        }
        return 0;
    }
    switch (code) {
    case TERM_XTRA_EVENT:
        process_input(value != 0);
        if (input_closed) push_key(ESCAPE);
        return 0;
    case TERM_XTRA_FLUSH:
        flushinp();
        return 0;
    case TERM_XTRA_CLEAR: {
        const gcu_region& r = slots[drawing_slot].region;
        for (int y = 0; y < r.h; y++) mvhline(r.y + y, r.x, ' ', r.w);
        return 0;
    }
    case TERM_XTRA_SHAPE:
        curs_set(value ? 1 : 0);
        return 0;
    case TERM_XTRA_FRESH:
        refresh();
        return 0;
    case TERM_XTRA_NOISE:
        beep();
        return 0;
    case TERM_XTRA_BORED:
        process_input(false);
        return 0;
    case TERM_XTRA_REACT: relayout(); return 0;
    case TERM_XTRA_DELAY:
        if (value > 0) napms(value);
        return 0;
    default: return 0;
    }
}

// Sub-window hooks: the same drawing on their own region.
template <int N>
int sub_text(int x, int y, int n, std::uint8_t colour, const char* text)
{
    draw_text(N, x, y, n, colour, text);
    return 0;
}
template <int N>
int sub_wipe(int x, int y, int n)
{
    int old = drawing_slot;
    drawing_slot = N;
    hook_wipe(x, y, n);
    drawing_slot = old;
    return 0;
}
template <int N>
int sub_extra(int code, int value)
{
    if (code == TERM_XTRA_CLEAR) {
        const gcu_region& r = slots[N].region;
        for (int y = 0; y < r.h; y++) mvhline(r.y + y, r.x, ' ', r.w);
        return 0;
    }
    if (code == TERM_XTRA_FRESH) {
        refresh();
        return 0;
    }
    return hook_extra(code, value);
}

void make_terminals()
{
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    gcu_layout l = compute_layout(cols, rows, use_subwindows);
    gcu_region regions[1 + SUB_COUNT] = {l.main, l.side, l.below, l.corner};
    term_text_hook texts[] = {hook_text, sub_text<1>, sub_text<2>, sub_text<3>};
    term_wipe_hook wipes[] = {hook_wipe, sub_wipe<1>, sub_wipe<2>, sub_wipe<3>};
    term_extra_hook extras[] = {hook_extra, sub_extra<1>, sub_extra<2>, sub_extra<3>};
    for (int i = 0; i <= SUB_COUNT; i++) {
        window_slot& s = slots[i];
        s.region = regions[i];
        if (i > 0 && !s.region.w) continue;
        term_create(&s.term, s.region.w, s.region.h, i == 0 ? 1024 : 16);
        s.term.text_hook = texts[i];
        s.term.wipe_hook = wipes[i];
        s.term.extra_hook = extras[i];
        s.term.cursor_hook = hook_cursor;
        s.term.blank_attr = TERM_WHITE;
        s.exists = true;
        term_windows[i] = &s.term;
        if (i > 0) {
            term_activate(&s.term);
            term_clear();
        }
    }
    term_screen = &slots[0].term;
    term_activate(term_screen);
    draw_separators();
}

constexpr const char* const utf8_locales[] = {"C.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8", nullptr};

// True when the locale's character set can show Japanese text.
bool locale_shows_japanese()
{
    std::string set = nl_langinfo(CODESET);
    for (char& c : set) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string bare;
    for (char c : set)
        if (c != '-' && c != '_') bare += c;
    static const char* const known[] = {"UTF8", "EUCJP", "SJIS", "SHIFTJIS", "CP932", "WINDOWS31J", "EUCJPMS"};
    for (const char* k : known)
        if (bare == k) return true;
    return false;
}

// A terminal large enough for sub-windows shows something in them from the
// start: the pack beside the map, the messages below it, the equipment in
// the corner; unless a preference file chose already (a loaded game brings
// its own choice).
void default_subwindow_contents()
{
    for (int i = 1; i <= SUB_COUNT; i++)
        if (settings.window_flags[i]) return;
    constexpr std::uint16_t contents[1 + SUB_COUNT] = {0, PW_INVEN, PW_MESSAGE, PW_EQUIP};
    for (int i = 1; i <= SUB_COUNT; i++)
        if (slots[i].exists) settings.window_flags[i] = contents[i];
}

// The locale categories other than the character type, with the variables
// that name them.
struct locale_category {
    int category;
    const char* variable;
};
constexpr locale_category other_categories[] = {
    {LC_COLLATE, "LC_COLLATE"},   {LC_MONETARY, "LC_MONETARY"},       {LC_NUMERIC, "LC_NUMERIC"},
    {LC_TIME, "LC_TIME"},         {LC_MESSAGES, "LC_MESSAGES"},
#ifdef LC_PAPER
    {LC_PAPER, "LC_PAPER"},       {LC_NAME, "LC_NAME"},               {LC_ADDRESS, "LC_ADDRESS"},
    {LC_TELEPHONE, "LC_TELEPHONE"}, {LC_MEASUREMENT, "LC_MEASUREMENT"}, {LC_IDENTIFICATION, "LC_IDENTIFICATION"},
#endif
};

// The locale name the environment gives a category, as setlocale reads it:
// LC_ALL, else the category's own variable, else LANG, else "C".
std::string locale_from_environment(const char* variable)
{
    for (const char* name : {"LC_ALL", variable, "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return "C";
}

// Set while the categories other than the character type still wait for
// the locale the environment names (finish_locale sets them).
bool other_categories_pending = false;

// The environment's locale, as setlocale(LC_ALL, "") sets it. Only the
// character type matters before the first screen is drawn, and loading the
// other eleven categories costs about as much as the whole terminal set-up,
// so when the environment names one locale for every category, only the
// character type is set here and finish_locale sets the others once the
// first screen is out (an installed locale has all its categories, so the
// outcome is the same). Mixed names are all set at once, as before.
void begin_locale()
{
    const std::string ctype = locale_from_environment("LC_CTYPE");
    bool one_name = true;
    for (const locale_category& c : other_categories)
        if (locale_from_environment(c.variable) != ctype) one_name = false;
    if (!one_name) {
        std::setlocale(LC_ALL, "");
        return;
    }
    // A character type that cannot be set fails the whole locale: every
    // category then stays "C", as before.
    other_categories_pending = std::setlocale(LC_CTYPE, "") && ctype != "C" && ctype != "POSIX";
}

// Picks the terminal's encoding: the locale's, or the one the player asked for.
// A locale whose character set cannot show Japanese (LANG=C, say) gives way
// to UTF-8, with one note on standard error.
bool set_encoding(const char* wanted)
{
    if (!wanted) {
        begin_locale();
        if (locale_shows_japanese()) return true;
        std::string was = nl_langinfo(CODESET);
        for (const char* const* c = utf8_locales; *c; c++)
            if (std::setlocale(LC_CTYPE, *c)) {
                std::fprintf(stderr,
                             "%s: the locale's character set (%s) cannot show Japanese; using UTF-8 "
                             "(--encoding chooses another)\n",
                             program_name(), was.c_str());
                return true;
            }
        return true;
    }
    std::string w = wanted;
    for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const char* const* candidates = nullptr;
    const char* const* utf8 = utf8_locales;
    static const char* const euc[] = {"ja_JP.eucJP", "ja_JP.EUC-JP", "ja_JP.ujis", nullptr};
    static const char* const sjis[] = {"ja_JP.SJIS", "ja_JP.Shift_JIS", "ja_JP.CP932", nullptr};
    if (w == "utf-8" || w == "utf8") candidates = utf8;
    else if (w == "euc-jp" || w == "eucjp") candidates = euc;
    else if (w == "sjis" || w == "shift_jis" || w == "cp932") candidates = sjis;
    if (!candidates) return false;
    begin_locale();
    for (const char* const* c = candidates; *c; c++)
        if (std::setlocale(LC_CTYPE, *c)) return true;
    return false;
}

// The categories begin_locale left for later, from the environment.
void finish_locale()
{
    if (!other_categories_pending) return;
    other_categories_pending = false;
    for (const locale_category& c : other_categories) std::setlocale(c.category, "");
}

void print_help(const char* prog)
{
    std::printf("Usage: %s [OPTIONS] [SAVEFILE]\n"
                "Duskdelve, a dungeon-exploration game in Japanese, played in the terminal.\n\n"
                "  SAVEFILE            start the game saved in this file at once\n"
                "  -n, --new           start a new game at once\n"
                "  --lib DIR           use DIR as the data tree, keeping every file inside it\n"
                "                      (default: lib beside the program, else the installed tree)\n"
                "  --encoding NAME     terminal encoding: utf-8, euc-jp or sjis (default: the locale's)\n"
                "  --no-subwindows     give the whole terminal to the main window\n"
                "  --seed N            seed the random generator (repeatable games)\n"
                "  --replay FILE       play back a recording (every game writes NAME.rec beside\n"
                "                      its savefile): space pauses, n steps, + and - change the\n"
                "                      speed, q quits\n"
                "  --speed MS          milliseconds between the recording's keys (default 150)\n"
                "  --showpaths         print the data tree and every directory used, then exit\n"
                "  --headless ...      run without a display (see the developer documentation)\n"
                "  -h, --help          show this help and exit\n"
                "  -V, --version       show the version and exit\n",
                prog);
}

// The refusal of a terminal the game cannot be played on, in the
// terminal's own encoding.
void refuse_terminal(const char* prog, const char* term_name)
{
    char text[256];
    format_into(text, sizeof(text),
                "この端末 (TERM=%s) ではカーソルを動かせないので遊べません。"
                "カーソルを動かせる端末 (xterm など) で起動して下さい。",
                term_name && *term_name ? term_name : "なし");
    std::fprintf(stderr, "%s: %s\n", prog, to_terminal_encoding(text).c_str());
}

void usage(const char* prog, const char* what)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", prog, what, prog);
    std::exit(2);
}

} // namespace

std::string special_key_sequence(std::uint8_t scan_code, bool control, bool shift, bool alt)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    s += static_cast<char>(31);
    if (control) s += 'C';
    if (shift) s += 'S';
    if (alt) s += 'A';
    s += 'x';
    s += digits[scan_code >> 4];
    s += digits[scan_code & 15];
    s += static_cast<char>(13);
    return s;
}

gcu_layout compute_layout(int cols, int rows, bool subwindows)
{
    if (cols > 255) cols = 255;
    if (rows > 255) rows = 255;
    gcu_layout l{};
    int main_w = cols;
    int main_h = rows;
    int side_w = 0;
    int below_h = 0;
    // A side window of at least 30 columns (a 120-column terminal has one).
    if (subwindows && cols >= MIN_COLS + 1 + 30) {
        side_w = cols - MIN_COLS - 1 > 60 ? 60 : cols - MIN_COLS - 1;
        main_w = cols - 1 - side_w;
    }
    if (subwindows && rows >= MIN_ROWS + 1 + 6) {
        below_h = rows - MIN_ROWS - 1 > 12 ? 12 : rows - MIN_ROWS - 1;
        main_h = rows - 1 - below_h;
    }
    l.main = {0, 0, main_w, main_h};
    if (side_w) l.side = {main_w + 1, 0, side_w, main_h};
    if (below_h) l.below = {0, main_h + 1, main_w, below_h};
    if (side_w && below_h) l.corner = {main_w + 1, main_h + 1, side_w, below_h};
    return l;
}

int nearest_xterm_colour(int r, int g, int b)
{
    static const int steps[6] = {0, 95, 135, 175, 215, 255};
    auto nearest_step = [](int v) {
        int best = 0;
        for (int i = 1; i < 6; i++)
            if (std::abs(steps[i] - v) < std::abs(steps[best] - v)) best = i;
        return best;
    };
    int ri = nearest_step(r), gi = nearest_step(g), bi = nearest_step(b);
    int cube = 16 + 36 * ri + 6 * gi + bi;
    auto dist = [&](int r2, int g2, int b2) { return (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2); };
    int cube_d = dist(steps[ri], steps[gi], steps[bi]);
    int grey = (r + g + b) / 3;
    int gi2 = grey < 8 ? 0 : (grey - 8) / 10;
    if (gi2 > 23) gi2 = 23;
    int gv = 8 + gi2 * 10;
    int grey_d = dist(gv, gv, gv);
    return grey_d < cube_d ? 232 + gi2 : cube;
}

int gcu_main(int argc, char** argv, const char* default_lib)
{
    const char* prog = argc > 0 ? argv[0] : "duskdelve";
    const char* lib = default_lib;
    const char* encoding = nullptr;
    const char* savefile = nullptr;
    bool new_game = false;
    bool show_paths = false;
    const char* replay_path = nullptr;
    bool seeded = false;
    std::uint32_t seed = 0;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) usage(prog, ("option " + a + " needs a value").c_str());
            return argv[++i];
        };
        if (a == "-h" || a == "--help") {
            print_help(prog);
            return 0;
        }
        if (a == "-V" || a == "--version") {
            std::printf("%s %s\n", game_name, game_version);
            return 0;
        }
        if (a == "--lib") lib = value();
        else if (a == "--encoding") encoding = value();
        else if (a == "--no-subwindows") use_subwindows = false;
        else if (a == "-n" || a == "--new") new_game = true;
        else if (a == "--showpaths") show_paths = true;
        else if (a == "--replay") replay_path = value();
        else if (a == "--speed") {
            const char* v = value();
            char* end = nullptr;
            const long ms = std::strtol(v, &end, 10);
            if (!*v || *end || ms < 0 || ms > 5000) usage(prog, "--speed wants milliseconds (0-5000)");
            replay_state.delay_ms = static_cast<int>(ms);
        }
        else if (a == "--seed") {
            const char* v = value();
            char* end = nullptr;
            errno = 0;
            const unsigned long long n = std::strtoull(v, &end, 10);
            if (!(*v >= '0' && *v <= '9') || *end || errno || n > 4294967295ull)
                usage(prog, "--seed wants a number from 0 to 4294967295");
            seed = static_cast<std::uint32_t>(n);
            seeded = true;
        } else if (!a.empty() && a[0] == '-') usage(prog, ("unknown option " + a).c_str());
        else if (!savefile) savefile = argv[i];
        else usage(prog, "only one savefile may be named");
    }

    if (show_paths) {
        init_directories(lib);
        std::printf("mode  %s\n", installed_layout() ? "installed" : "portable");
        for (int i = 0; i < DIR_COUNT; i++)
            std::printf("%-5s %s\n", dir_label(static_cast<dir_index>(i)), dir_path(static_cast<dir_index>(i)));
        return 0;
    }

    if (replay_path) {
        std::string error;
        if (!read_replay(replay_path, &replay_state.script, &error)) {
            std::fprintf(stderr, "%s: %s\n", prog, error.c_str());
            return 2;
        }
        if (savefile || new_game) usage(prog, "--replay takes no savefile or --new");
        replay_state.feed.script = &replay_state.script;
    }

    if (!set_encoding(encoding)) usage(prog, "that encoding is not known or has no locale on this system");
    to_wide = iconv_open("WCHAR_T", "CP932");
    from_wide = iconv_open("CP932", "WCHAR_T");

    set_quit_hook(quit_hook);
    set_crash_hook(quit_hook);
    set_warn_hook(warn_hook);
    setup_signals();
    std::atexit(restore_terminal);
    frontend_name = "gcu";
    if (seeded) {
        seed_complex(seed);
        quick_mode = false;
        seed_cosmetic(seed);
    }

    // A terminal that cannot move its cursor would show a broken map.
    const char* term_name = std::getenv("TERM");
    if (!term_name || !*term_name || std::strcmp(term_name, "dumb") == 0) {
        refuse_terminal(prog, term_name);
        return 1;
    }
    // A short escape delay so a lone Escape answers at once.
    if (!std::getenv("ESCDELAY")) set_escdelay(25);
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (!screen) {
        refuse_terminal(prog, term_name);
        return 1;
    }
    set_term(screen);
    const char* cursor_motion = tigetstr(const_cast<char*>("cup"));
    if (!cursor_motion || cursor_motion == reinterpret_cast<char*>(-1)) {
        endwin();
        refuse_terminal(prog, term_name);
        return 1;
    }
    // Until the screen has once been left and taken back, curses sends its
    // output after every cursor motion; doing that now, before anything is
    // drawn (and before the colours, so nothing of theirs is reset), lets
    // each refresh go out in one write instead of one per jump of the cursor.
    endwin();
    doupdate();
    curses_active = true;
    raw();
    noecho();
    nonl();
    setup_colours();
    small_terminal_notice();
    if (hangup_flag) {
        restore_terminal();
        return 0;
    }
    make_terminals();

    init_file_paths(lib);
    show_first_screen();
    ready_keys();
    finish_locale();
    load_game_data();
    default_subwindow_contents();

    if (replay_path) {
        replay_state.on = true;
        start_replayed_game(replay_state.script);
    } else if (savefile)
        start_named_game(savefile);
    else if (new_game) {
        game_in_progress = true;
        start_game(true);
    } else {
        run_start_screen();
    }
    restore_terminal();
    return 0;
}
