// The headless front end: keys come from a script in bursts, the screen is
// written out as UTF-8 text snapshots. Tests, tools and bots drive the whole
// game through it.
#include "frontend/headless/headless.h"

#include "core/file.h"
#include "core/random.h"
#include "core/report.h"
#include "core/term.h"
#include "core/text.h"
#include "frontend/replay.h"
#include "frontend/start_screen.h"
#include "persist/pref.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/recording.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/level_text.h"
#include "world/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

// Runs the game with no display, feeding it keys and writing its screen as text. headless_main
// reads the options, sets up one terminal with a hook and starts the game. Whenever the game asks
// that terminal for events, headless_extra supplies the next burst, from the key script or from a
// replay, by way of the pending queue. When nothing is left to supply and the game waits, finish
// writes the last screen and ends the process. The functions share the one global state h, so
// files, hooks and terminal must be in place before the game data is loaded.
struct harness_state {
    std::FILE* keys = nullptr;
    std::FILE* screen = nullptr;
    bool attrs = false;
    std::deque<int> snapshot_requests; // terminals to snapshot at the next block
    std::deque<int> pending; // keys of a burst that did not fit the queue yet
    bool script_done = false;
    // --replay: the recording whose bursts stand in for the key script.
    bool replaying = false;
    // feed.script points at this object and next_due hands out pointers into its bursts, so it
    // must stay unchanged while the replay runs.
    replay_script replay;
    replay_feed feed;
};

// The hooks take no context argument, so the state they work on has to be global.
harness_state h;
terminal main_term;

// Converts one piece of text for snapshots and warnings. If the converter cannot be opened, the
// bytes come back as they were.
std::string sjis_to_utf8(const std::string& in)
{
    // Opened once and kept for the life of the process, since each text row needs it.
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    // A character of this code page takes at most three bytes in UTF-8, so three per input byte is
    // enough: an 80-byte row gets 244 bytes.
    std::string out(in.size() * 3 + 4, '\0');
    char* ip = const_cast<char*>(in.data());
    std::size_t il = in.size();
    char* op = out.data();
    std::size_t ol = out.size();
    // The descriptor is shared between calls, so state left from the previous text is reset before
    // new input goes in.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (il > 0) {
        if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) {
            // An unconvertible byte shows as "?" rather than ending the row.
            if (ol == 0) break;
            *op++ = '?';
            ol--;
            ip++;
            il--;
        }
    }
    // ol counts the room still unused, so the difference is the number of bytes written.
    out.resize(out.size() - ol);
    return out;
}

// Writes terminal n as text, and its attributes too with --attrs. A number out of range, an empty
// terminal slot or a missing screen file makes the call do nothing.
void write_snapshot(int n)
{
    terminal* t = (n >= 0 && n < TERM_MAX) ? term_windows[n] : nullptr;
    if (!t || !h.screen) return;
    std::fprintf(h.screen, "--- screen %d %dx%d ---\n", n, t->width, t->height);
    const screen_image& img = t->new_image;
    for (int y = 0; y < t->height; y++) {
        std::string row;
        for (int x = 0; x < t->width; x++) {
            // The image is one flat array, row after row: at width 80, column 5 of row 2 is
            // element 165.
            std::uint8_t c = img.chars[static_cast<std::size_t>(y) * t->width + x];
            // A zero cell must become a space, because the row is printed as a C string and would
            // be cut off at that cell.
            row.push_back(c ? static_cast<char>(c) : ' ');
        }
        while (!row.empty() && row.back() == ' ') row.pop_back();
        std::fprintf(h.screen, "%s\n", sjis_to_utf8(row).c_str());
    }
    if (h.attrs) {
        // One letter for each value from 0 to 15; the mask below keeps the index in that range, so
        // 0x11 prints as "w". These rows keep their full width, so a letter's position is its
        // column.
        static const char letters[] = "dwsorgbuDWvyRGBU";
        for (int y = 0; y < t->height; y++) {
            std::string row;
            for (int x = 0; x < t->width; x++)
                row.push_back(letters[img.attrs[static_cast<std::size_t>(y) * t->width + x] & 0x0F]);
            std::fprintf(h.screen, "%s\n", row.c_str());
        }
    }
    // Flushed each time, so that a program reading the output sees the snapshot while the game is
    // still running.
    std::fflush(h.screen);
}

// Settles the exit status, writes terminal 0 a last time and leaves through std::exit, so callers
// do not get control back. A replay that ends differently from its recording turns the status into
// 1.
void finish(int status)
{
    if (h.replaying) {
        std::string report;
        if (!replay_matches(h.replay, &report)) status = 1;
        std::fprintf(stderr, "duskdelve --replay: %s\n", report.c_str());
    } else {
        // start_replayed_game switches recording off, so only an ordinary run has a recording to
        // finish.
        recording_finish();
    }
    write_snapshot(0);
    // Standard output is not closed, only flushed; a file opened for --screen is closed here.
    if (h.screen && h.screen != stdout) std::fclose(h.screen);
    std::fflush(stdout);
    std::exit(status);
}

// Moves keys of the current burst into the main terminal's queue.
void deliver_pending()
{
    // term_key_press is not told which terminal to use, so the main one is made current for the
    // loop and the former one put back afterwards.
    terminal* old = term_current;
    term_current = &main_term;
    while (!h.pending.empty()) {
        // A key that is refused stays at the front, and the rest wait behind it in order until the
        // next event request.
        if (term_key_press(h.pending.front()) != 0) break;
        h.pending.pop_front();
    }
    term_current = old;
}

// Reads script lines until a burst of keys is queued; false at the end.
bool next_burst()
{
    char line[4096];
    // Comments, snapshot requests and lines without keys are dealt with inside the loop; only a
    // line that yields keys ends it with true.
    while (std::fgets(line, sizeof(line), h.keys)) {
        std::size_t n = std::strlen(line);
        while (n && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = '\0';
        if (line[0] == '#') continue;
        // The character after the word must be a space or the end, so "@screens" counts as keys.
        // "@screen 2" asks for terminal 2, a bare "@screen" for terminal 0.
        if (std::strncmp(line, "@screen", 7) == 0 && (line[7] == '\0' || line[7] == ' ')) {
            h.snapshot_requests.push_back(line[7] ? std::atoi(line + 8) : 0);
            // Snapshots are taken when the game blocks with nothing queued.
            if (term_key_count() == 0 && h.pending.empty()) {
                while (!h.snapshot_requests.empty()) {
                    write_snapshot(h.snapshot_requests.front());
                    h.snapshot_requests.pop_front();
                }
            }
            continue;
        }
        char bytes[4096];
        escape_to_bytes(bytes, sizeof(bytes), line);
        // Returning true here would hand the game a burst with nothing in it, so the next line is
        // read instead.
        if (!bytes[0]) continue;
        // The cast keeps bytes from 0x80 up positive; as a signed char, 0x82 would be queued as
        // -126.
        for (char* b = bytes; *b; b++) h.pending.push_back(static_cast<unsigned char>(*b));
        deliver_pending();
        return true;
    }
    return false;
}

// The replay's turn of the event hook: the burst due now, or the end.
void replay_event(bool waiting)
{
    // Asked before looking at waiting, because a burst can also be due at a read that does not
    // wait.
    if (const replay_burst* b = next_due(h.feed, waiting)) {
        for (unsigned char c : b->keys) h.pending.push_back(c);
        deliver_pending();
        return;
    }
    // A game that is only polling goes on without a key. If it waits and next_due has nothing, the
    // bursts are used up and the run ends.
    if (!waiting) return;
    term_refresh();
    while (!h.snapshot_requests.empty()) {
        write_snapshot(h.snapshot_requests.front());
        h.snapshot_requests.pop_front();
    }
    // finish changes this status to 1 if the end is not the recorded one.
    finish(0);
}

// The main terminal's hook, through which event requests arrive; a nonzero value means the game
// waits for a key. Leftover keys of the current burst go first, then the replay or the key script
// takes its turn.
int headless_extra(int code, int value)
{
    switch (code) {
    case TERM_XTRA_EVENT:
        // The rest of a long burst must be queued before a new one is fetched, or the keys would
        // lose their grouping.
        if (!h.pending.empty()) {
            deliver_pending();
            return 0;
        }
        if (h.replaying) {
            replay_event(value != 0);
            return 0;
        }
        // Script bursts are given only to a read that waits, so the number of polls in between
        // does not change when a burst arrives.
        if (value == 0) return 0;
        // The game blocks for a key: write any snapshots asked for, then
        // give it the next burst, or end the run when the script is done.
        term_refresh();
        while (!h.snapshot_requests.empty()) {
            write_snapshot(h.snapshot_requests.front());
            h.snapshot_requests.pop_front();
        }
        // script_done is true from the beginning when no key script was named, which keeps
        // next_burst from reading a null file.
        if (h.script_done || !next_burst()) {
            h.script_done = true;
            finish(0);
        }
        return 0;
    case TERM_XTRA_DELAY: return 0; // pauses do not sleep
    default: return 0;
    }
}

// Reports go to standard error in UTF-8, like the snapshots.
void headless_warn_hook(const char* text)
{
    if (!text) return;
    std::fprintf(stderr, "%s: %s\n", program_name(), sjis_to_utf8(text).c_str());
}

// Closes the screen file when the program quits. Clearing the pointer makes a later write_snapshot
// return at once instead of using a closed file.
void headless_quit_hook(const char* text)
{
    if (h.screen && h.screen != stdout) std::fclose(h.screen);
    h.screen = nullptr;
    std::fflush(stdout);
    if (text && *text) {
        // The default report writes the message to standard error and exits 1.
        return;
    }
}

// A decimal number and nothing else, within [low, high].
bool parse_number(const char* text, unsigned long long low, unsigned long long high, unsigned long long* out,
                  const char** rest = nullptr)
{
    // strtoull by itself would skip leading spaces and accept a sign, so "-1" has to be turned
    // away here.
    if (!(*text >= '0' && *text <= '9')) return false;
    // strtoull reports overflow through errno and does not clear it on success, so an old value
    // would look like a failure.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno || v < low || v > high) return false;
    // With rest, whatever follows the number is the caller's business; without it, anything left
    // over is a failure.
    if (rest) *rest = end;
    else if (*end) return false;
    *out = v;
    return true;
}

// COLSxROWS and nothing after it.
bool parse_size(const char* text, int* cols, int* rows)
{
    unsigned long long c = 0, r = 0;
    const char* rest = nullptr;
    // For "100x40" this call gives 100 and stops at the "x", and the next one must read "40" to
    // the end. The results are stored only when both sides are good.
    if (!parse_number(text, 1, 255, &c, &rest) || (*rest != 'x' && *rest != 'X')) return false;
    if (!parse_number(rest + 1, 1, 255, &r)) return false;
    *cols = static_cast<int>(c);
    *rows = static_cast<int>(r);
    return true;
}

// Does not return, so callers can go on as if the condition they tested no longer held.
void usage_error(const char* what)
{
    std::fprintf(stderr, "duskdelve --headless: %s\n", what);
    std::fprintf(stderr,
                 "usage: duskdelve --headless [--keys FILE] [--screen FILE] [--attrs] [--size COLSxROWS]\n"
                 "                            [--seed N] [--lib DIR] [--new] [--print-levels DEPTH:COUNT]\n"
                 "                            [--replay RECORDING] [SAVEFILE]\n");
    std::exit(2);
}

} // namespace

int headless_main(int argc, char** argv, const char* default_lib)
{
    const char* keys_path = nullptr;
    const char* replay_path = nullptr;
    const char* screen_path = nullptr;
    const char* lib = default_lib;
    const char* savefile = nullptr;
    bool new_game = false;
    int print_depth = -1; // --print-levels: levels of this depth, then exit
    int print_count = 0;
    bool seeded = false;
    // Stays 0 without --seed. The game's generators are then not seeded here, but --print-levels
    // still uses the 0.
    std::uint32_t seed = 0;
    int cols = 80, rows = 24;

    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // Moves i past the value it returns, so the loop does not take the value for another
        // option.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) usage_error((std::string(name) + " needs a value").c_str());
            return argv[++i];
        };
        if (a == "--headless") continue;
        if (a == "--help" || a == "-h") {
            std::printf("usage: duskdelve --headless [--keys FILE] [--screen FILE] [--attrs] [--size COLSxROWS]\n"
                        "                            [--seed N] [--lib DIR] [--new] [--print-levels DEPTH:COUNT]\n"
                        "                            [--replay RECORDING] [SAVEFILE]\n"
                        "Runs the game without a display: each line of the key script is a burst of keys\n"
                        "(in the key text form of preference files) that arrives when the game next waits;\n"
                        "a line \"@screen\" (or \"@screen N\") writes a snapshot when the game next waits with\n"
                        "nothing queued; a line starting with # is a comment. When the script is used up the\n"
                        "final screen is written and the program exits with status 0.\n"
                        "--replay plays a recording (written beside every savefile as NAME.rec) instead:\n"
                        "it starts as the recorded game started, hands over its keys as they came, and\n"
                        "exits with status 1 when the game ends on a screen other than the recorded one.\n");
            std::exit(0);
        }
        if (a == "--keys") keys_path = value("--keys");
        else if (a == "--replay") replay_path = value("--replay");
        else if (a == "--screen") screen_path = value("--screen");
        else if (a == "--attrs") h.attrs = true;
        else if (a == "--size") {
            if (!parse_size(value("--size"), &cols, &rows)) usage_error("--size wants COLSxROWS");
        } else if (a == "--seed") {
            unsigned long long n = 0;
            if (!parse_number(value("--seed"), 0, 4294967295ull, &n)) usage_error("--seed wants a number from 0 to 4294967295");
            seed = static_cast<std::uint32_t>(n);
            seeded = true;
        } else if (a == "--lib") lib = value("--lib");
        else if (a == "--new") new_game = true;
        else if (a == "--print-levels") {
            // All three parts must be found: "12:5" gives depth 12, the colon and 5 levels.
            const char* v = value("--print-levels");
            char colon = 0;
            if (std::sscanf(v, "%d%c%d", &print_depth, &colon, &print_count) != 3 || colon != ':' || print_depth < 0 ||
                print_depth > 127 || print_count < 1)
                usage_error("--print-levels wants DEPTH:COUNT");
        }
        else if (!a.empty() && a[0] == '-') usage_error(("unknown option " + a).c_str());
        else if (!savefile) savefile = argv[i];
        else usage_error("only one savefile may be named");
    }

    if (replay_path) {
        std::string error;
        if (!read_replay(replay_path, &h.replay, &error)) {
            std::fprintf(stderr, "duskdelve --headless: %s\n", error.c_str());
            std::exit(2);
        }
        if (keys_path || savefile || new_game) usage_error("--replay takes no key script, savefile or --new");
        h.replaying = true;
        h.feed.script = &h.replay;
        // The recorded size overrides --size, since the end check compares screens.
        cols = h.replay.start.cols;
        rows = h.replay.start.rows;
    }
    h.keys = stdin;
    // "--keys -" keeps standard input and a path replaces it. Without --keys there is no script,
    // and the run ends at the first wait.
    if (keys_path && std::strcmp(keys_path, "-") != 0) {
        // On Linux fopen can open a directory for reading and fail only at the first read, which
        // would look like an empty script.
        if (dir_exists(keys_path)) usage_error("the key script is a directory");
        h.keys = std::fopen(keys_path, "r");
        if (!h.keys) usage_error("cannot read the key script");
    } else if (!keys_path) {
        h.keys = nullptr;
    }
    h.screen = stdout;
    if (screen_path) {
        h.screen = std::fopen(screen_path, "w");
        if (!h.screen) usage_error("cannot write the screen file");
    }
    if (!h.keys) h.script_done = true;

    // Set before the terminal and the game data, so reports from start-up already go through these
    // hooks.
    set_quit_hook(headless_quit_hook);
    set_warn_hook(headless_warn_hook);
    frontend_name = "headless";
    // In a replay, start_replayed_game later puts the recorded generator state over this one.
    if (seeded) {
        seed_complex(seed);
        quick_mode = false;
        seed_cosmetic(seed);
    }

    term_create(&main_term, cols, rows, 1024);
    main_term.extra_hook = headless_extra;
    main_term.never_idle = true;
    term_windows[0] = &main_term;
    term_screen = &main_term;
    term_activate(&main_term);

    init_file_paths(lib);
    init_game_data();

    if (print_depth >= 0) {
        // The level catalogue: COUNT levels of one depth from the seed, as text.
        seed_level_generator(seed);
        for (int i = 0; i < print_count; i++) {
            // Each level starts from a fresh character record, as a new
            // level of its own would.
            player = player_record{};
            game_turn = 1;
            player.depth = static_cast<std::int16_t>(print_depth);
            generate_level();
            std::fputs(level_as_text().c_str(), h.screen);
        }
        // No game was started, so this leaves without finish, which would add a snapshot to the
        // catalogue.
        if (h.screen != stdout) std::fclose(h.screen);
        std::fflush(stdout);
        std::exit(0);
    }

    if (h.replaying)
        start_replayed_game(h.replay);
    else if (savefile)
        start_named_game(savefile);
    else if (new_game) {
        game_in_progress = true;
        start_game(true);
    } else
        run_start_screen();
    // Reached when the game or the start screen returns; a run whose keys give out ends earlier,
    // inside the hook.
    finish(0);
    return 0;
}
