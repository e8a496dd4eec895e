// Reading recordings and handing their keys back to the game.
#include "frontend/replay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/paths.h"
#include "core/random.h"
#include "core/term.h"
#include "frontend/start_screen.h"
#include "ui/input.h"
#include "world/game.h"

namespace {

// Turns a recording back into a running game. read_replay checks the file and fills a
// replay_script; start_replayed_game restores the state it describes and starts the game; next_due
// then hands out the bursts as the game reads keys; replay_matches compares the final screen and
// turn with the recorded ones. The calls belong in that order, and the script must outlive the
// feed that points at it.
bool parse_hex(const std::string& text, std::uint64_t* out)
{
    // Sixteen hex digits are the most that fit in 64 bits, so a longer text is refused before
    // strtoull could overflow.
    if (text.empty() || text.size() > 16) return false;
    char* end = nullptr;
    *out = std::strtoull(text.c_str(), &end, 16);
    return *end == '\0';
}

// Padded to sixteen digits so that two marks can be compared by eye: 255 gives 00000000000000ff.
std::string mark_text(std::uint64_t mark)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(mark));
    return buf;
}

// Kept at file scope because an exit handler takes no arguments. Empty until the directory has
// been made.
std::string private_root;

void remove_private_root()
{
    if (private_root.empty()) return;
    // The form with an error code reports a failed removal without throwing; an exception leaving
    // an exit handler would terminate the program.
    std::error_code ec;
    std::filesystem::remove_all(private_root, ec);
}

// The table owns its strings: the old one is freed and a copy from strdup takes its place, so an
// entry must be null or come from malloc.
void set_dir(dir_index which, const std::string& path)
{
    std::free(dir_table[which]);
    dir_table[which] = strdup(path.c_str());
}

} // namespace

// Reads line by line, first the header up to "keys", then bursts and directives. On failure error
// holds the reason and out may be partly filled, so the script is usable only after true.
bool read_replay(const char* path, replay_script* out, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = std::string("cannot read the recording ") + path;
        return false;
    }
    *out = replay_script{};
    // The names of the start copy and of the replayed savefile are both derived from this path.
    out->path = path;
    std::string line;
    int number = 0;
    auto damaged = [&](const char* what) {
        *error = std::string(path) + ": damaged recording (line " + std::to_string(number) + ": " + what + ")";
        return false;
    };
    // The header: version, start, size, random, cosmetic, keys.
    bool have[5] = {};
    bool in_keys = false;
    while (std::getline(in, line)) {
        number++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!in_keys) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "version") {
                std::string v;
                words >> v;
                if (v != game_version) {
                    *error = std::string(path) + ": a recording of version " + v + ", and this is version " +
                             game_version + ": it cannot be replayed";
                    return false;
                }
                have[0] = true;
            } else if (!have[0]) {
                // The version must be the first header line that counts; the other four may follow
                // in any order.
                return damaged("no version first: not a recording");
            } else if (word == "start") {
                std::string how;
                words >> how;
                if (how != "new" && how != "savefile") return damaged("unknown start");
                out->start.from_savefile = how == "savefile";
                have[1] = true;
            } else if (word == "size") {
                std::string size;
                words >> size;
                char x = 0;
                if (std::sscanf(size.c_str(), "%d%c%d", &out->start.cols, &x, &out->start.rows) != 3 || x != 'x' ||
                    out->start.cols < 80 || out->start.rows < 24 || out->start.cols > 255 || out->start.rows > 255)
                    return damaged("bad size");
                have[2] = true;
            } else if (word == "random") {
                std::string q, qv, idx;
                words >> q >> qv >> idx;
                std::uint64_t v = 0;
                if ((q != "0" && q != "1") || !parse_hex(qv, &v)) return damaged("bad generator state");
                out->start.quick = q == "1";
                out->start.quick_value = static_cast<std::uint32_t>(v);
                const int index = std::atoi(idx.c_str());
                // The index points into the generator's table, so it must lie between 0 and
                // rand_degree - 1.
                if (idx.empty() || index < 0 || index >= rand_degree) return damaged("bad generator state");
                out->start.index = static_cast<std::uint16_t>(index);
                // The whole table stands on this one line, and a missing word fails the read.
                for (std::uint32_t& w : out->start.table) {
                    std::string h;
                    if (!(words >> h) || !parse_hex(h, &v)) return damaged("bad generator state");
                    w = static_cast<std::uint32_t>(v);
                }
                have[3] = true;
            } else if (word == "cosmetic") {
                std::string h;
                words >> h;
                std::uint64_t v = 0;
                if (!parse_hex(h, &v)) return damaged("bad cosmetic state");
                out->start.cosmetic = static_cast<std::uint32_t>(v);
                have[4] = true;
            } else if (word == "keys") {
                // All five parts are needed, since the replay is set up from each of them.
                for (bool h : have)
                    if (!h) return damaged("header incomplete");
                in_keys = true;
            } else {
                return damaged("unknown header line");
            }
            continue;
        }
        // "@end" must be the last line; even an empty line after it counts as damage.
        if (out->ended) return damaged("keys after the end");
        if (line.empty()) return damaged("empty burst");
        // -1 stands for a burst given at a waiting read; a "@poll" line replaces it below.
        replay_burst b{-1, {}};
        std::string text = line;
        if (line[0] == '@') {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "@end") {
                std::string mark, turn;
                words >> mark >> turn;
                if (!parse_hex(mark, &out->end_mark) || turn.empty()) return damaged("bad end");
                out->end_turn = std::atoi(turn.c_str());
                out->ended = true;
                continue;
            }
            // Clock readings are kept apart from the bursts, in file order, and passed to
            // replay_clock_values before the game starts.
            if (word == "@clock") {
                std::string t;
                words >> t;
                char* end = nullptr;
                const long long v = std::strtoll(t.c_str(), &end, 10);
                if (t.empty() || *end) return damaged("bad clock reading");
                out->clock.push_back(v);
                continue;
            }
            if (word != "@poll") return damaged("unknown directive");
            std::string count;
            // "@poll 3 abc" gives the keys "abc" a count of 3: next_due lets three reads go empty
            // and hands them over at the fourth.
            words >> count >> text;
            b.polls = std::atoi(count.c_str());
            if (count.empty() || b.polls < 0 || text.empty()) return damaged("bad poll burst");
        }
        std::string bytes(text.size() + 1, '\0');
        escape_to_bytes(bytes.data(), bytes.size(), text.c_str());
        // The buffer was sized for the escaped text, so it is cut to the decoded keys; key_count
        // then counts keys, not characters of the script.
        bytes.resize(std::strlen(bytes.c_str()));
        if (bytes.empty()) return damaged("a burst with no keys");
        b.keys = bytes;
        out->key_count += bytes.size();
        out->bursts.push_back(std::move(b));
    }
    if (!in_keys) return damaged("no keys section");
    // Checked while reading, so a missing start copy is reported before directories or generators
    // are touched.
    if (out->start.from_savefile && !std::filesystem::is_regular_file(recording_start_copy(path))) {
        *error = std::string(path) + ": the savefile it began from (" + recording_start_copy(path) + ") is missing";
        return false;
    }
    return true;
}

// Call it after the file paths have been set up, because the preference files are copied from the
// user directory in force at that moment.
void start_replayed_game(const replay_script& s)
{
    // Private directories: whatever the replayed game writes goes there.
    char templ[] = "/tmp/duskdelve-replay-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so templ has to be a writable array.
    if (!mkdtemp(templ)) {
        std::fprintf(stderr, "cannot make a private directory for the replay\n");
        std::exit(2);
    }
    private_root = templ;
    // Registered only once the directory exists; it runs when the program leaves through std::exit
    // or returns from main.
    std::atexit(remove_private_root);
    namespace fs = std::filesystem;
    std::error_code ec;
    // Copied now, because set_dir replaces this entry further down.
    const std::string user = dir_path(DIR_USER);
    for (const char* sub : {"save", "apex", "user"}) fs::create_directory(private_root + "/" + sub, ec);
    if (fs::is_directory(user, ec))
        for (const auto& e : fs::directory_iterator(user, ec))
            if (e.is_regular_file() && e.path().extension() == ".prf")
                fs::copy_file(e.path(), private_root + "/user/" + e.path().filename().string(), ec);
    set_dir(DIR_SAVE, private_root + "/save");
    set_dir(DIR_APEX, private_root + "/apex");
    set_dir(DIR_USER, private_root + "/user");
    set_dir(DIR_DUMP, private_root + "/user");

    std::string savefile;
    if (s.start.from_savefile) {
        // The savefile keeps its own name: the character's files follow it.
        std::string name = fs::path(s.path).filename().string();
        // "Hero.rec" becomes "Hero"; a name that is only ".rec" is left alone, as nothing would
        // remain of it.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".rec") == 0) name.resize(name.size() - 4);
        savefile = private_root + "/save/" + name;
        // The game is given this copy, so its saves do not alter the start copy and the recording
        // can be replayed again.
        fs::copy_file(recording_start_copy(s.path), savefile, ec);
    }

    recording_enabled = false;
    replay_clock_values(s.clock);
    // The generator state goes in last, just before the game starts, so that numbers drawn during
    // set-up cannot shift the sequence.
    quick_mode = s.start.quick != 0;
    quick_state = s.start.quick_value;
    table_index = s.start.index;
    state_table = s.start.table;
    seed_cosmetic(s.start.cosmetic);
    if (s.start.from_savefile) {
        start_named_game(savefile.c_str());
    } else {
        game_in_progress = true;
        start_game(true);
    }
}

// Each burst is handed out once, in order. The pointer refers to the script's own storage.
const replay_burst* next_due(replay_feed& f, bool waiting)
{
    if (!f.script || f.next >= f.script->bursts.size()) return nullptr;
    const replay_burst& b = f.script->bursts[f.next];
    if (!waiting) {
        // A burst meant for a waiting read also holds back those after it, so the order is kept
        // while the game polls.
        if (b.polls < 0) return nullptr;
        if (f.polls_seen < b.polls) {
            f.polls_seen++;
            return nullptr;
        }
    }
    // A burst due at a later read that does not wait is handed over all the
    // same when the game waits: the replay has gone its own way by then, and
    // the end check will say so.
    f.next++;
    // The count of empty reads starts again for the next burst.
    f.polls_seen = 0;
    return &b;
}

// A feed without a script counts as done too.
bool replay_done(const replay_feed& f) { return !f.script || f.next >= f.script->bursts.size(); }

// Fills in the report in either case. A recording without an end mark passes, as there is nothing
// to compare with.
bool replay_matches(const replay_script& s, std::string* report)
{
    if (!s.ended) {
        *report = "replayed " + std::to_string(s.key_count) + " keys; the recording has no end to compare with";
        return true;
    }
    // Both must agree: the same screen on another turn is still a different end.
    const bool same = screen_mark() == s.end_mark && game_turn == s.end_turn;
    *report = same ? "replayed " + std::to_string(s.key_count) + " keys to the recorded end (turn " +
                         std::to_string(game_turn) + ")"
                   : "the replay ends differently from the recording (turn " + std::to_string(game_turn) +
                         ", recorded " + std::to_string(s.end_turn) + "; screen mark " + mark_text(screen_mark()) +
                         ", recorded " + mark_text(s.end_mark) + ")";
    return same;
}
