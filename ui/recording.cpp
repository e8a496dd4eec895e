// Writing the recording of a game: its header, the bursts of keys as they
// come, the mark of the screen it ends on.
#include "ui/recording.h"

#include <cstdio>
#include <ctime>
#include <deque>
#include <cstring>
#include <memory>
#include <string>

#include "core/term.h"
#include "core/text.h"
#include "ui/input.h"
#include "world/game.h"

bool recording_enabled = true;

namespace {

struct file_closer {
    void operator()(std::FILE* f) const
    {
        if (f) std::fclose(f);
    }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

struct recorder {
    bool active = false;
    bool from_savefile = false;
    std::string waiting; // lines written before the file is open
    file_handle file;
    int empty_polls = 0; // reads that found no key since the last burst
};
recorder rec;
std::deque<std::int64_t> replay_clock; // readings still to give back

void put_line(const std::string& line)
{
    if (!rec.file) {
        rec.waiting += line;
        rec.waiting += '\n';
        return;
    }
    std::fputs(line.c_str(), rec.file.get());
    std::fputc('\n', rec.file.get());
    // Each line reaches the disk at once: a game that ends abruptly keeps
    // its recording up to its last key.
    std::fflush(rec.file.get());
}

std::string hex(std::uint64_t v, int digits)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*llx", digits, static_cast<unsigned long long>(v));
    return buf;
}

bool copy_file(const char* from, const char* to)
{
    file_handle in(std::fopen(from, "rb"));
    if (!in) return false;
    file_handle out(std::fopen(to, "wb"));
    if (!out) return false;
    char buf[8192];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0)
        if (std::fwrite(buf, 1, n, out.get()) != n) return false;
    return std::fflush(out.get()) == 0;
}

} // namespace

std::string recording_start_copy(const std::string& recording_path) { return recording_path + ".start"; }

bool is_recording_file(const char* name)
{
    const std::size_t n = std::strlen(name);
    auto ends = [&](const char* tail) {
        const std::size_t t = std::strlen(tail);
        return n >= t && std::strcmp(name + n - t, tail) == 0;
    };
    return ends(".rec") || ends(".rec.start");
}

std::uint64_t screen_mark()
{
    // FNV-1a over the characters and colours of the main terminal.
    std::uint64_t h = 1469598103934665603ull;
    const terminal* t = term_screen;
    if (!t) return h;
    const std::size_t cells = static_cast<std::size_t>(t->width) * t->height;
    for (std::size_t i = 0; i < cells; i++) {
        // A blank cell counts as blank whatever colour a front end erases
        // with; of the attribute, the colour and the two-byte halves count.
        const std::uint8_t c = t->new_image.chars[i];
        const bool blank = c == 0 || c == ' ';
        h = (h ^ (blank ? ' ' : c)) * 1099511628211ull;
        h = (h ^ (blank ? 0 : t->new_image.attrs[i] & 0x3F)) * 1099511628211ull;
    }
    return h;
}

void recording_begin(bool from_savefile)
{
    rec.file.reset();
    rec.waiting.clear();
    rec.empty_polls = 0;
    rec.active = recording_enabled;
    rec.from_savefile = from_savefile;
    if (!rec.active) return;
    put_line("# Duskdelve recording: how the game began, then each burst of keys it read");
    char text[64];
    std::snprintf(text, sizeof text, "version %s", game_version);
    put_line(text);
    put_line(from_savefile ? "start savefile" : "start new");
    const int cols = term_screen ? term_screen->width : 80, rows = term_screen ? term_screen->height : 24;
    std::snprintf(text, sizeof text, "size %dx%d", cols, rows);
    put_line(text);
    std::snprintf(text, sizeof text, "random %d %08x %d", quick_mode ? 1 : 0, static_cast<unsigned>(quick_state),
                  static_cast<int>(table_index));
    std::string line = text;
    for (std::uint32_t w : state_table) {
        std::snprintf(text, sizeof text, " %08x", static_cast<unsigned>(w));
        line += text;
    }
    put_line(line);
    std::snprintf(text, sizeof text, "cosmetic %08x", static_cast<unsigned>(cosmetic_state_value()));
    put_line(text);
    put_line("keys");
}

void recording_attach_savefile()
{
    if (!rec.active || rec.file || !savefile_path[0]) return;
    const std::string path = std::string(savefile_path) + ".rec";
    // A game loaded from a savefile is replayed from that savefile as it was.
    if (rec.from_savefile) copy_file(savefile_path, recording_start_copy(path).c_str());
    rec.file.reset(std::fopen(path.c_str(), "w"));
    if (!rec.file) {
        // Nowhere to write: the game goes on unrecorded.
        rec.active = false;
        rec.waiting.clear();
        return;
    }
    std::fputs(rec.waiting.c_str(), rec.file.get());
    std::fflush(rec.file.get());
    rec.waiting.clear();
}

void recording_note_burst(const std::uint8_t* keys, int count, bool at_poll)
{
    if (!rec.active || count <= 0) return;
    std::string bytes(reinterpret_cast<const char*>(keys), static_cast<std::size_t>(count));
    std::string text(bytes.size() * 4 + 8, '\0');
    bytes_to_escape(text.data(), text.size(), bytes.c_str());
    text.resize(std::strlen(text.c_str()));
    // A line may not begin like a comment or a directive.
    if (text[0] == '#' || text[0] == '@') text = (text[0] == '#' ? "\\x23" : "\\x40") + text.substr(1);
    if (at_poll) text = "@poll " + std::to_string(rec.empty_polls) + " " + text;
    rec.empty_polls = 0;
    put_line(text);
}

void recording_note_empty_poll()
{
    if (rec.active) rec.empty_polls++;
}

std::int64_t recorded_time()
{
    if (!replay_clock.empty()) {
        const std::int64_t t = replay_clock.front();
        replay_clock.pop_front();
        return t;
    }
    const std::int64_t t = static_cast<std::int64_t>(std::time(nullptr));
    if (rec.active) put_line("@clock " + std::to_string(t));
    return t;
}

void replay_clock_values(std::vector<std::int64_t> values) { replay_clock.assign(values.begin(), values.end()); }

void recording_finish()
{
    if (!rec.active) return;
    put_line("@end " + hex(screen_mark(), 16) + " " + std::to_string(game_turn));
    rec.active = false;
    rec.file.reset();
    rec.waiting.clear();
}
