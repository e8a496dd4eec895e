// soak: a random player for the whole game, to find what scripted tests do
// not. Each seed plays a new character in one key set (odd seeds the
// roguelike one): every key comes from the random player when the game
// waits, commands drawn from the dispatch table and the keymaps (so new
// commands are played as they land), prompts answered with keys they take.
// The game checks itself after every game turn (world/invariants.h) and at
// every key; the play is cut into segments, each a fresh program (a child
// process) that loads the savefile the last one saved with control-X. A
// seed that fails keeps its key script, which --replay plays again.
//
//   soak LIBDIR [--seeds N] [--first S] [--segments J] [--keys K] [--seconds T] [--out DIR]
//   soak LIBDIR --replay SCRIPT
//   soak LIBDIR --kill-saves N      (kill -9 during saves; every savefile must load)
//   soak LIBDIR --damage N [--out DIR] (damaged savefiles: refused, or loaded whole)
//
// Exit status: 0 when everything held, 1 when something failed, 2 for usage.
#include "core/file.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/report.h"
#include "core/term.h"
#include "core/text.h"
#include "frontend/start_screen.h"
#include "persist/pref.h"
#include "persist/save.h"
#include "persist/save_codec.h"
#include "persist/save_image.h"
#include "player/player.h"
#include "town/store.h"
#include "ui/command.h"
#include "ui/input.h"
#include "ui/options.h"
#include "world/game.h"
#include "world/invariants.h"
#include "world/startup.h"

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <ctime>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Exit statuses of a play segment (the child).
enum segment_status : int {
    SEGMENT_OK = 0,
    SEGMENT_FATAL = 1,      // the game ended through fatal_exit with a message
    SEGMENT_SAVE = 3,       // a save failed
    SEGMENT_INVARIANT = 4,  // a check at a key found a fault
    SEGMENT_STUCK = 5,      // the game did not end when asked to
};

struct soak_options {
    std::string lib;
    std::string out = ".";
    unsigned first = 1, seeds = 10, segments = 4, keys = 2000, seconds = 0;
};

// --- The child: one segment of play ----------------------------------------------
struct key_source {
    std::mt19937 rng;
    std::FILE* log = nullptr;                 // the key script being written
    const std::vector<std::string>* script = nullptr;  // replay: the bursts
    std::size_t next_line = 0;
    unsigned budget = 0, given = 0, quitting = 0;
    std::vector<int> commands;                // command keys of the key set in force
    int commands_mode = -1;
};

key_source source;
terminal main_term;

// Keys that may start a command in the current key set: the keymaps' keys
// and every key the dispatch table runs.
void gather_commands()
{
    const int mode = keymap_mode();
    if (mode == source.commands_mode) return;
    source.commands_mode = mode;
    source.commands.clear();
    for (int k = 1; k < 256; k++) {
        if (k == 24) continue;  // control-X ends the segment: it is the player's last key
        // Preference lines and the macro menu redefine keys: random macros
        // would take the keys the player needs to leave a prompt (so their
        // keys are never typed at all, see prompt_key).
        const char* act = keymaps[mode][k];
        const int command = act && act[0] && !act[1] ? static_cast<unsigned char>(act[0]) : act ? 0 : k;
        if (command == '"' || command == '@' || command_table[command].run == do_cmd_pref ||
            command_table[command].run == do_cmd_macro_menu)
            continue;
        if (keymaps[mode][k] || (command_table[k].listed && command_table[k].run)) source.commands.push_back(k);
    }
}

// The main terminal's screen as UTF-8 text, for the report of a failure.
void dump_screen()
{
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    const screen_image& img = main_term.new_image;
    std::fprintf(stderr, "--- screen ---\n");
    for (int y = 0; y < main_term.height; y++) {
        std::string row;
        for (int x = 0; x < main_term.width; x++) {
            const std::uint8_t c = img.chars[static_cast<std::size_t>(y) * main_term.width + x];
            row.push_back(c ? static_cast<char>(c) : ' ');
        }
        while (!row.empty() && row.back() == ' ') row.pop_back();
        std::string out(row.size() * 3 + 4, '\0');
        char* ip = row.data();
        std::size_t il = row.size();
        char* op = out.data();
        std::size_t ol = out.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        while (il > 0 && iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) && ol > 0) {
            *op++ = '?';
            ol--;
            ip++;
            il--;
        }
        out.resize(out.size() - ol);
        std::fprintf(stderr, "%s\n", out.c_str());
    }
}

[[noreturn]] void fail_segment(int status)
{
    dump_screen();
    std::fflush(stderr);
    _exit(status);
}

int pick(int n) { return static_cast<int>(source.rng() % static_cast<unsigned>(n)); }

// A key for a prompt, a menu or a -more-: mostly the keys prompts take.
int prompt_key()
{
    static const char common[] = "yn\r\r\r  abcdefghijklmnopqrstuvwxyz0123456789-*/+=";
    const int r = pick(100);
    if (r < 8) return ESCAPE;
    if (r < 12) return "12346789"[pick(8)];
    if (r < 14) return 'A' + pick(26);
    return static_cast<unsigned char>(common[pick(static_cast<int>(sizeof(common) - 1))]);
}

int command_key()
{
    gather_commands();
    if (source.commands.empty() || pick(100) < 30) return "12346789"[pick(8)];
    return source.commands[static_cast<std::size_t>(pick(static_cast<int>(source.commands.size())))];
}

// The next burst of keys: replayed, or chosen now.
std::string next_burst()
{
    if (source.script) {
        while (source.next_line < source.script->size()) {
            const std::string& line = (*source.script)[source.next_line++];
            if (line.empty() || line[0] == '#') continue;
            char bytes[1024];
            escape_to_bytes(bytes, sizeof(bytes), line.c_str());
            return bytes;
        }
        // The recorded play ended here: a game still asking for keys now is
        // the one that did not end when the soak stopped.
        std::fprintf(stderr, "soak: the replayed keys ran out before the game ended\n");
        fail_segment(SEGMENT_STUCK);
    }
    int key;
    if (source.given < source.budget) {
        key = waiting_for_command ? command_key() : prompt_key();
    } else {
        // Time to stop: back to the command prompt, then control-X.
        if (++source.quitting > 300) {
            std::fprintf(stderr, "soak: the game did not come back to the command prompt\n");
            fail_segment(SEGMENT_STUCK);
        }
        // Escape leaves menus, prompts and buildings (whose command prompt
        // refuses control-X); a question whether to leave wants a yes, a
        // -more- a return; control-X ends character creation.
        const int r = pick(10);
        if (waiting_for_command) key = current_building >= 0 ? ESCAPE : 24;
        else if (!character_ready) key = r < 4 ? 24 : r < 8 ? ESCAPE : '\r';
        else key = r < 6 ? ESCAPE : r < 8 ? 'y' : '\r';
    }
    source.given++;
    return std::string(1, static_cast<char>(key));
}

// A game that asks for no key for this long is stuck in a loop of its own:
// the alarm ends the segment, and the seed fails with its key script.
constexpr unsigned hang_seconds = 300;

int soak_extra(int code, int value)
{
    if (code != TERM_XTRA_EVENT || value == 0) return 0;
    if (term_key_count() > 0) return 0;
    alarm(hang_seconds);
    // Between commands the game must hold together (inside one, a -more-
    // may wait while an object is half moved).
    if (const char* fault = waiting_for_command ? game_invariant_fault() : nullptr) {
        std::fprintf(stderr, "soak: invariant: %s\n", fault);
        fail_segment(SEGMENT_INVARIANT);
    }
    if (save_failure_reason()[0]) {
        std::fprintf(stderr, "soak: a save failed: %s\n", save_failure_reason());
        fail_segment(SEGMENT_SAVE);
    }
    const std::string burst = next_burst();
    if (source.log) {
        char text[4096];
        bytes_to_escape(text, sizeof(text), burst.c_str());
        std::fprintf(source.log, "%s\n", text[0] ? text : "\\x00");
        std::fflush(source.log);
    }
    for (char c : burst) term_key_press(static_cast<unsigned char>(c));
    return 0;
}

void soak_warn(const char* text)
{
    if (!text) return;
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string in = text, out(in.size() * 3 + 4, '\0');
    char* ip = in.data();
    std::size_t il = in.size();
    char* op = out.data();
    std::size_t ol = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) out = text;
    else out.resize(out.size() - ol);
    std::fprintf(stderr, "soak: %s\n", out.c_str());
}

[[noreturn]] void play_segment_child(const std::string& savefile, unsigned seed, unsigned segment,
                                     unsigned budget, std::FILE* log, const std::vector<std::string>* script)
{
    set_warn_hook(soak_warn);
    alarm(hang_seconds);
    source.rng.seed(seed * 1009u + segment);
    source.log = log;
    source.script = script;
    source.budget = budget;
    term_create(&main_term, 80, 24, 1024);
    main_term.extra_hook = soak_extra;
    main_term.never_idle = true;
    term_windows[0] = &main_term;
    term_screen = &main_term;
    term_activate(&main_term);

    arg_force_roguelike = seed % 2 == 1;
    arg_force_original = !arg_force_roguelike;
    check_invariants_each_turn = true;
    seed_cosmetic(seed * 31u + segment);
    copy_bounded(savefile_path, savefile.c_str(), sizeof(savefile_path));
    game_in_progress = true;
    if (segment == 0 || !file_exists(savefile_path)) {
        seed_complex(seed);
        quick_mode = false;
        start_game(true);
    } else {
        start_game(false);
    }
    if (save_failure_reason()[0]) {
        std::fprintf(stderr, "soak: the last save failed: %s\n", save_failure_reason());
        _exit(SEGMENT_SAVE);
    }
    _exit(SEGMENT_OK);
}

// Runs one segment in a child process; the child's status (or 128 + signal).
int play_segment(const std::string& savefile, unsigned seed, unsigned segment, unsigned budget,
                 std::FILE* log, const std::vector<std::string>* script)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return 127;
    if (child == 0) play_segment_child(savefile, seed, segment, budget, log, script);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}

const char* status_text(int status)
{
    switch (status) {
    case SEGMENT_FATAL: return "a fatal error";
    case SEGMENT_SAVE: return "a failed save";
    case SEGMENT_INVARIANT: return "an invariant fault";
    case SEGMENT_STUCK: return "a game that did not end";
    case 128 + SIGALRM: return "a game that asked for no key for five minutes";
    default: return status >= 128 ? "a signal" : "an unexpected exit";
    }
}

// Every seed starts from the data tree alone: the preference files and
// dumps an earlier seed's random play wrote into the user directory (a
// keymap there would be read at the next game's start) are removed.
void clear_user_files()
{
    DIR* d = opendir(dir_path(DIR_USER));
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        file_remove((std::string(dir_path(DIR_USER)) + "/" + e->d_name).c_str());
    }
    closedir(d);
}

std::string read_file_bytes(const std::string& path)
{
    std::string out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[16384];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof(buf), f)) > 0) out.append(buf, got);
    std::fclose(f);
    return out;
}

std::size_t count_lines(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return 0;
    std::size_t n = 0;
    char line[4096];
    while (std::fgets(line, sizeof(line), f))
        if (line[0] != '#' && line[0] != '@') n++;
    std::fclose(f);
    return n;
}

// --- Modes ---------------------------------------------------------------------------
// Seconds on a clock that only goes forward.
double now_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int run_soak(const soak_options& o)
{
    const double start = now_seconds();
    unsigned played = 0, failed = 0;
    std::size_t keys = 0;
    for (unsigned seed = o.first; seed < o.first + o.seeds; seed++) {
        if (o.seconds && now_seconds() - start > o.seconds) break;
        const std::string savefile = std::string(dir_path(DIR_SAVE)) + "/soak" + std::to_string(seed);
        for (const char* suffix : {"", ".new", ".old"}) file_remove((savefile + suffix).c_str());
        clear_user_files();
        const std::string script = o.out + "/soak-" + std::to_string(seed) + ".keys";
        std::FILE* log = std::fopen(script.c_str(), "w");
        if (!log) {
            std::fprintf(stderr, "soak: cannot write %s\n", script.c_str());
            return 1;
        }
        std::fprintf(log, "# soak seed %u, %s keys, %u segments of %u keys\n", seed,
                     seed % 2 ? "roguelike" : "original", o.segments, o.keys);
        int status = 0;
        unsigned segment = 0;
        for (; segment < o.segments && status == 0; segment++) {
            if (segment) std::fprintf(log, "@restart\n");
            std::fflush(log);
            status = play_segment(savefile, seed, segment, o.keys, log, nullptr);
        }
        std::fclose(log);
        played++;
        keys += count_lines(script);
        if (status != 0) {
            failed++;
            std::printf("soak: seed %u failed in segment %u with %s (status %d); replay: soak %s --replay %s\n",
                        seed, segment, status_text(status), status, o.lib.c_str(), script.c_str());
        } else {
            std::remove(script.c_str());
        }
    }
    const double seconds = now_seconds() - start;
    std::printf("soak: %u seeds, %zu keys, %u failed, %.0f seconds\n", played, keys, failed, seconds);
    return failed ? 1 : 0;
}

int run_replay(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        std::fprintf(stderr, "soak: cannot read %s\n", path.c_str());
        return 2;
    }
    unsigned seed = 0;
    std::vector<std::vector<std::string>> segments(1);
    char line[4096];
    while (std::fgets(line, sizeof(line), f)) {
        std::size_t n = std::strlen(line);
        while (n && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
        if (std::sscanf(line, "# soak seed %u", &seed) == 1) continue;
        if (std::strcmp(line, "@restart") == 0) {
            segments.emplace_back();
            continue;
        }
        segments.back().push_back(line);
    }
    std::fclose(f);
    const std::string savefile = std::string(dir_path(DIR_SAVE)) + "/replay" + std::to_string(seed);
    for (const char* suffix : {"", ".new", ".old"}) file_remove((savefile + suffix).c_str());
    clear_user_files();
    for (unsigned s = 0; s < segments.size(); s++) {
        const int status = play_segment(savefile, seed, s, 0, nullptr, &segments[s]);
        if (status != SEGMENT_OK) {
            std::printf("soak: replay of seed %u failed in segment %u with %s (status %d)\n", seed, s + 1,
                        status_text(status), status);
            return 1;
        }
    }
    std::printf("soak: replay of seed %u ran through without a failure\n", seed);
    return 0;
}

// A savefile to work on: one short segment of play saved with control-X.
bool make_soak_savefile(const std::string& savefile, unsigned seed)
{
    for (const char* suffix : {"", ".new", ".old"}) file_remove((savefile + suffix).c_str());
    for (unsigned s = seed; s < seed + 20; s++) {
        if (play_segment(savefile, s, 0, 400, nullptr, nullptr) != SEGMENT_OK) return false;
        save_image img;
        begin_save_image(&img);
        if (read_savefile_image(savefile.c_str(), &img) && !img.player.dead) return true;
    }
    return false;
}

// Kills a program that does nothing but save, again and again, at random
// moments; after each kill the savefile must load (or come back from its copy).
int run_kill_saves(unsigned kills)
{
    const std::string savefile = std::string(dir_path(DIR_SAVE)) + "/killed";
    if (!make_soak_savefile(savefile, 1)) {
        std::fprintf(stderr, "soak: no savefile to start from\n");
        return 1;
    }
    std::mt19937 rng(12345);
    unsigned lost = 0, recovered = 0, saves_seen = 0, mid_write = 0;
    copy_bounded(savefile_path, savefile.c_str(), sizeof(savefile_path));
    for (unsigned k = 0; k < kills; k++) {
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) return 1;
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            close(pipe_ends[0]);
            bool loaded = false;
            if (!load_character(&loaded) || !loaded) _exit(2);
            for (unsigned n = 0;; n++) {
                player.gold = static_cast<std::int32_t>((player.gold + 1) % 100000);
                game_turn++;
                if (!save_character()) _exit(3);
                // The first save done: the parent may kill from now on.
                if (n == 0 && write(pipe_ends[1], "s", 1) != 1) _exit(4);
            }
        }
        close(pipe_ends[1]);
        char c;
        const bool started = read(pipe_ends[0], &c, 1) == 1;
        close(pipe_ends[0]);
        if (started) {
            usleep(static_cast<useconds_t>(rng() % 20000));
            saves_seen++;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!started) {
            std::fprintf(stderr, "soak: the saving program did not start (status %d)\n", status);
            return 1;
        }
        // A ".new" left behind: the kill came while the file was being written.
        if (file_exists((std::string(savefile_path) + ".new").c_str())) mid_write++;
        if (!file_exists(savefile_path) && recover_savefile()) recovered++;
        save_image img;
        begin_save_image(&img);
        if (!read_savefile_image(savefile_path, &img)) {
            lost++;
            std::printf("soak: after kill %u the savefile does not load (%s)\n", k + 1,
                        img.failure.empty() ? (img.reason ? img.reason : "") : img.failure.c_str());
            make_soak_savefile(savefile, 100 + k);
        }
    }
    std::printf("soak: %u kills during saves (%u while the new file was being written), %u savefiles lost, %u "
                "recovered from a copy\n",
                saves_seen, mid_write, lost, recovered);
    return lost ? 1 : 0;
}

// Damages a good savefile at random (bytes changed, cut, added, moved) and
// reads it: each must be refused, or loaded into a game that holds together.
// Every other file has its closing checks made to agree with the damage, so
// that it reaches the reader's checks of counts, indices and ranges. A file
// loaded with a fault is kept in the out directory.
int run_damage(unsigned count, const std::string& out)
{
    const std::string savefile = std::string(dir_path(DIR_SAVE)) + "/damaged";
    if (!make_soak_savefile(savefile, 7)) {
        std::fprintf(stderr, "soak: no savefile to start from\n");
        return 1;
    }
    std::string good = read_file_bytes(savefile);
    std::mt19937 rng(777);
    unsigned refused = 0, loaded_whole = 0, faulty = 0;
    for (unsigned n = 0; n < count; n++) {
        std::string bad = good;
        const std::size_t size = bad.size();
        switch (rng() % 4) {
        case 0:
            for (unsigned i = 0, flips = 1 + rng() % 4; i < flips; i++)
                bad[rng() % size] = static_cast<char>(bad[rng() % size] ^ (1u << (rng() % 8)));
            break;
        case 1: bad.resize(rng() % size); break;
        case 2: bad.insert(rng() % size, std::string(1 + rng() % 8, static_cast<char>(rng()))); break;
        default: {
            const std::size_t from = rng() % size, length = 1 + rng() % 32, to = rng() % size;
            bad.insert(to, bad.substr(from, length));
            break;
        }
        }
        std::vector<std::uint8_t> file(bad.begin(), bad.end());
        if (n % 2) reseal_savefile(file);
        save_image img;
        begin_save_image(&img);
        if (!decode_savefile(file.data(), file.size(), &img)) {
            refused++;
            continue;
        }
        // Accepted: it must go into the game whole (in a child, so this
        // program's own state stays clean).
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            if (!apply_save_image(img)) _exit(1);
            if (const char* fault = img.has_level ? game_invariant_fault() : nullptr) {
                std::fprintf(stderr, "soak: invariant after loading damaged file %u: %s\n", n, fault);
                _exit(2);
            }
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            loaded_whole++;
            continue;
        }
        faulty++;
        const std::string kept = out + "/damaged-" + std::to_string(n);
        if (std::FILE* f = std::fopen(kept.c_str(), "wb")) {
            std::fwrite(file.data(), 1, file.size(), f);
            std::fclose(f);
            std::printf("soak: damaged file %u loaded with a fault (status %d), kept as %s\n", n, status,
                        kept.c_str());
        }
    }
    std::printf("soak: %u damaged savefiles: %u refused, %u loaded whole, %u loaded with a fault\n", count,
                refused, loaded_whole, faulty);
    return faulty ? 1 : 0;
}

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: soak LIBDIR [--seeds N] [--first S] [--segments J] [--keys K] [--seconds T] [--out DIR]\n"
                 "       soak LIBDIR --replay SCRIPT\n"
                 "       soak LIBDIR --kill-saves N\n"
                 "       soak LIBDIR --damage N [--out DIR]\n");
    std::exit(2);
}

bool parse_count(const char* text, unsigned* out)
{
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (!*text || *end || v > 100000000ul) return false;
    *out = static_cast<unsigned>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-') usage();
    soak_options o;
    o.lib = argv[1];
    std::string replay;
    unsigned kills = 0, damage = 0;
    for (int i = 2; i < argc; i++) {
        const std::string a = argv[i];
        if (i + 1 >= argc) usage();
        const char* v = argv[++i];
        bool ok = true;
        if (a == "--seeds") ok = parse_count(v, &o.seeds);
        else if (a == "--first") ok = parse_count(v, &o.first);
        else if (a == "--segments") ok = parse_count(v, &o.segments);
        else if (a == "--keys") ok = parse_count(v, &o.keys);
        else if (a == "--seconds") ok = parse_count(v, &o.seconds);
        else if (a == "--out") o.out = v;
        else if (a == "--replay") replay = v;
        else if (a == "--kill-saves") ok = parse_count(v, &kills);
        else if (a == "--damage") ok = parse_count(v, &damage);
        else ok = false;
        if (!ok) usage();
    }

    // The data is loaded once; every segment is a child of this program.
    term_create(&main_term, 80, 24, 1024);
    main_term.extra_hook = [](int, int) { return 0; };
    term_windows[0] = &main_term;
    term_screen = &main_term;
    term_activate(&main_term);
    set_warn_hook(soak_warn);
    frontend_name = "soak";
    init_file_paths(o.lib.c_str());
    init_game_data();

    if (!replay.empty()) return run_replay(replay);
    if (kills) return run_kill_saves(kills);
    if (damage) return run_damage(damage, o.out);
    return run_soak(o);
}
