// Reading preference files: conditions, includes and the line commands for
// keymaps, macros, options, window flags, colours and glyph tables.
#include "persist/pref.h"

#include "core/file.h"
#include "core/paths.h"
#include "core/reader_text.h"
#include "core/term.h"
#include "core/text.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "data/world_info.h"
#include "monster/monster.h"
#include "object/floor.h"
#include "object/squelch.h"
#include "player/display.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/map.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Turns preference text into game settings. load_pref_file looks for a name in two directories,
// run_pref_file reads a file found there and handles conditions and includes itself, and
// run_pref_line carries out the remaining lines by their first letter, including one typed at
// do_cmd_pref. An include goes back into load_pref_file, so these functions recurse and share
// include_depth. Line order matters, because P and C lines bind whatever action the latest A line
// left in pref_action_buffer. A result of 0 means accepted, and a nonzero line result stops the
// file.
const char* frontend_name = "gcu";
// Holds the decoded action of the latest A line; it outlives the line and the file, so several P
// and C lines can share one action.
char pref_action_buffer[1024];
std::array<std::array<std::uint8_t, 4>, 256> colour_table{};
std::array<std::uint8_t, 128> tval_colour{};
std::array<std::uint8_t, 256> special_attr{};
std::array<std::uint8_t, 256> special_char{};

namespace {

constexpr int MAX_FIELDS = 16;
// Includes nest at most this deep, so a file that includes itself ends.
constexpr int MAX_INCLUDE_DEPTH = 20;
// Counts the includes now open across the nested run_pref_file calls.
int include_depth = 0;

// Splits text at ':' or '/' into fields. A backslash protects the byte after
// it (both stay in the field, so key escapes such as "\e" survive); a quoted
// byte ('x' or '\x') is kept without its quotes. Returns the field count.
int split_fields(char* text, char** fields)
{
    // The fields are built in place. Each step writes no more bytes than it reads, so out never
    // passes s and no unread text is overwritten. For "1:2" the result is "1" and "2", count 2.
    int n = 0;
    fields[n++] = text;
    char* out = text;
    char* s = text;
    while (*s) {
        if (*s == '\\' && s[1]) {
            *out++ = *s++;
            *out++ = *s++;
        } else if (*s == '\'' && s[1] && s[1] != '\\' && s[2] == '\'') {
            *out++ = s[1];
            // Three bytes become one, so ':' in quotes puts a colon into a field without splitting
            // it.
            s += 3;
        } else if (*s == '\'' && s[1] == '\\' && s[2] && s[3] == '\'') {
            *out++ = s[1];
            *out++ = s[2];
            // Four bytes become two: the backslash stays for escape_to_bytes to decode later.
            s += 4;
        } else if (*s == ':' || *s == '/') {
            *out++ = '\0';
            s++;
            // With all 16 slots used, the count 17 is returned without storing another pointer; no
            // command accepts that count, so the line is refused.
            if (n >= MAX_FIELDS) return n + 1;
            fields[n++] = out;
        } else {
            *out++ = *s++;
        }
    }
    *out = '\0';
    return n;
}

// Base 0 takes decimal, 0x hexadecimal and leading-zero octal: "0x10" gives 16 and "010" gives 8.
// Text that is no number gives 0.
long number(const char* text) { return std::strtol(text, nullptr, 0); }

// The shown colour and character of one entry of a table with count records.
template <typename Entry>
int set_entry_visual(Entry* table, int count, long index, long attr, long ch)
{
    // A table not yet loaded and an index outside it are both errors, which stop the file being
    // read.
    if (!table || index < 0 || index >= count) return 1;
    if (attr) table[index].display_attr = static_cast<std::uint8_t>(attr);
    if (ch) table[index].display_char = static_cast<std::uint8_t>(ch);
    return 0;
}

// R/K/F/W lines: a monster race, object kind, terrain feature or trap kind;
// a zero attribute or character keeps what is there.
int set_visual(char table, long index, long attr, long ch)
{
    switch (table) {
    case 'R': return set_entry_visual(monster_info, monster_head.record_count, index, attr, ch);
    case 'K': return set_entry_visual(kind_info, kind_head.record_count, index, attr, ch);
    case 'F': return set_entry_visual(terrain_info, terrain_head.record_count, index, attr, ch);
    default: return set_entry_visual(trap_info, trap_head.record_count, index, attr, ch);
    }
}

int colour_letter(char c)
{
    // The position is the colour number, and case matters: 'r' gives 4 and 'R' gives 12.
    static const char letters[] = "dwsorgbuDWvyRGBU";
    // The zero byte is ruled out first because strchr would find the string's own terminator and
    // give 16.
    const char* p = c ? std::strchr(letters, c) : nullptr;
    return p ? static_cast<int>(p - letters) : -1;
}

bool set_option_line(char* group, char* name, bool on)
{
    option_group g;
    if (std::strcmp(group, "O") == 0)
        g = OPTION_NORMAL;
    else if (std::strcmp(group, "B") == 0)
        g = OPTION_BIRTH;
    else if (std::strcmp(group, "S") == 0)
        g = OPTION_SQUELCH;
    else
        return false;
    // The search stays inside the named group, so an option listed under another group's letter is
    // refused.
    int row = option_find_in_group(g, name);
    if (row < 0) return false;
    return option_set(settings, row, on);
}

std::string variable_value(const char* name)
{
    if (std::strcmp(name, "SYS") == 0) return frontend_name;
    if (std::strcmp(name, "GRAF") == 0) return "old";
    if (std::strcmp(name, "RACE") == 0) return player_race_name();
    if (std::strcmp(name, "CLASS") == 0) return player_class_name();
    if (std::strcmp(name, "PLAYER") == 0) return settings.base_name;
    if (std::strcmp(name, "VERSION") == 0) return "0.5.2";
    // An unknown variable yields text that is not "0", so a condition made of it alone does not
    // skip lines.
    return "?o?o?";
}

std::string apply_function(const std::string& name, const std::vector<std::string>& args)
{
    // The logical functions pass over empty arguments, which eval produces for a blank before the
    // closing bracket, as in "[IOR 0 ]".
    if (name == "IOR") {
        for (const auto& a : args)
            if (!a.empty() && a != "0") return "1";
        return "0";
    }
    if (name == "AND") {
        for (const auto& a : args)
            if (!a.empty() && a == "0") return "0";
        return "1";
    }
    if (name == "NOT") {
        for (const auto& a : args)
            if (!a.empty() && a != "0") return "0";
        return "1";
    }
    // The comparing functions check neighbouring pairs, so with fewer than two arguments they give
    // "1".
    if (name == "EQU") {
        for (std::size_t i = 1; i < args.size(); i++)
            if (args[i] != args[i - 1]) return "0";
        return "1";
    }
    // The comparison is by text, not by number: "10" sorts before "9", so [LEQ 10 9] gives "1".
    // Equal neighbours give "0".
    if (name == "LEQ") {
        for (std::size_t i = 1; i < args.size(); i++)
            if (!(args[i - 1] < args[i])) return "0";
        return "1";
    }
    if (name == "GEQ") {
        for (std::size_t i = 1; i < args.size(); i++)
            if (!(args[i - 1] > args[i])) return "0";
        return "1";
    }
    return "?o?o?";
}

// Evaluates one item or bracketed function at s; f receives the byte that
// ended it (consumed).
std::string eval(char*& s, char& f, int depth)
{
    while (*s && std::isspace(static_cast<unsigned char>(*s))) s++;
    // The depth limit bounds the recursion; beyond it a bracket merely ends an empty word.
    if (*s == '[' && depth < 64) {
        s++;
        std::string name = eval(s, f, depth + 1);
        // Each call reports in f what ended its item, and the loop runs until that is the closing
        // bracket or the end of the text. In "[EQU $SYS gcu]" the name ends at a blank, $SYS
        // becomes "gcu" with the default front end, the last word ends at ']', and the value is
        // "1".
        std::vector<std::string> args;
        while (f && f != ']') args.push_back(eval(s, f, depth + 1));
        // Text that ends before the closing bracket gives a marker, which is not "0" either.
        std::string value = f == ']' ? apply_function(name, args) : "?x?x?";
        // The byte after the bracket is consumed as the ending byte, so an enclosing function sees
        // its own blank or ']' there.
        f = *s;
        if (*s) s++;
        return value;
    }
    char* b = s;
    while (*s && std::isprint(static_cast<unsigned char>(*s)) && *s != ' ' && *s != '[' && *s != ']') s++;
    // Saved before the next line overwrites it with the terminator that cuts the word out of the
    // caller's text.
    f = *s;
    if (*s) *s++ = '\0';
    if (*b == '$') return variable_value(b + 1);
    return b;
}

// Default look of the sixteen game colours: mode byte, red, green, blue.
constexpr std::uint8_t default_palette[16][4] = {
    {0, 0x00, 0x00, 0x00}, {1, 0xff, 0xff, 0xff}, {2, 0x80, 0x80, 0x80}, {3, 0xff, 0x80, 0x00},
    {4, 0xc0, 0x00, 0x00}, {5, 0x00, 0x80, 0x40}, {6, 0x00, 0x40, 0xff}, {7, 0x80, 0x40, 0x00},
    {8, 0x40, 0x40, 0x40}, {9, 0xc0, 0xc0, 0xc0}, {10, 0xff, 0x00, 0xff}, {11, 0xff, 0xff, 0x00},
    {12, 0xff, 0x40, 0x40}, {13, 0x00, 0xff, 0x00}, {14, 0x00, 0xff, 0xff}, {15, 0xc0, 0x80, 0x40},
};

} // namespace

// Overwrites all four bytes of the sixteen colours, so it has to run before any V lines that are
// meant to last.
void init_colour_table()
{
    for (int i = 0; i < 16; i++)
        for (int k = 0; k < 4; k++) colour_table[i][k] = default_palette[i][k];
}


// Writes terminators into the text and moves the pointer past what was read. The result lives in a
// static string and is valid only until the next call.
const char* evaluate_condition(char** text, char* end_char)
{
    static std::string result;
    char f = '\0';
    result = eval(*text, f, 0);
    if (end_char) *end_char = f;
    return result.c_str();
}

// Returns 0 when the line was carried out and nonzero when it was refused. The line is split in
// place, so a caller that still needs it must pass a copy.
int run_pref_line(char* line)
{
    if (!line[0] || line[1] != ':') return 1;
    char cmd = line[0];
    char* fields[MAX_FIELDS + 1];
    char* rest = line + 2;

    // The action text keeps its colons and slashes: it is a key sequence.
    if (cmd == 'A') {
        escape_to_bytes(pref_action_buffer, sizeof(pref_action_buffer), rest);
        return 0;
    }
    // The trigger is not split either, so it may contain colons and slashes.
    if (cmd == 'P') {
        char trigger[1024];
        escape_to_bytes(trigger, sizeof(trigger), rest);
        if (!trigger[0]) return 1;
        add_macro(trigger, pref_action_buffer);
        return 0;
    }

    int n = split_fields(rest, fields);
    switch (cmd) {
    case 'C': {
        if (n != 2) return 1;
        int mode = static_cast<int>(number(fields[0]));
        if (mode < 0 || mode >= KEYMAP_MODES) return 1;
        char key[16];
        escape_to_bytes(key, sizeof(key), fields[1]);
        // The key must decode to exactly one byte, since a keymap is looked up by a single key.
        if (!key[0] || key[1]) return 1;
        set_keymap(mode, static_cast<unsigned char>(key[0]), pref_action_buffer);
        return 0;
    }
    case 'X':
    case 'Y':
        if (n != 2) return 1;
        // Y switches the option on and X switches it off.
        return set_option_line(fields[0], fields[1], cmd == 'Y') ? 0 : 1;
    case 'T': {
        if (n != 3) return 1;
        long t = number(fields[0]);
        long flag = number(fields[1]);
        long value = number(fields[2]);
        // Window 0 is refused, so a file can only set flags for the windows after it.
        if (t < 1 || t >= window_count || flag < 0 || flag >= window_flag_bits) return 1;
        // A flag number without a name is accepted and ignored, so such a line does not stop the
        // file.
        if (!window_flag_name[flag]) return 0;
        // Flag 3 gives bit 8; a nonzero value sets it and zero clears it, leaving the other flags
        // alone.
        std::uint16_t bit = static_cast<std::uint16_t>(1u << flag);
        if (value)
            settings.window_flags[t] |= bit;
        else
            settings.window_flags[t] &= static_cast<std::uint16_t>(~bit);
        return 0;
    }
    case 'M': {
        if (n != 2) return 1;
        long type = number(fields[0]);
        // The colour must be a single letter; a longer field becomes -1 and is refused below.
        int colour = fields[1][1] ? -1 : colour_letter(fields[1][0]);
        if (colour < 0 || type < 0) return 1;
        return set_message_colour(static_cast<int>(type), static_cast<std::uint8_t>(colour));
    }
    case 'V': {
        if (n != 5) return 1;
        long i = number(fields[0]);
        if (i < 0 || i > 255) return 1;
        for (int k = 0; k < 4; k++) colour_table[i][k] = static_cast<std::uint8_t>(number(fields[k + 1]));
        return 0;
    }
    case 'S': {
        if (n != 3) return 1;
        long i = number(fields[0]);
        if (i < 0 || i > 255) return 1;
        // Unlike the R, K, F and W lines, a zero is stored here too.
        special_attr[i] = static_cast<std::uint8_t>(number(fields[1]));
        special_char[i] = static_cast<std::uint8_t>(number(fields[2]));
        return 0;
    }
    case 'E': {
        if (n != 2) return 1;
        // Larger numbers wrap into the table, so 130 sets entry 2. The remainder keeps its sign,
        // so -1 stays negative and is refused below.
        long tval = number(fields[0]) % 128;
        long attr = number(fields[1]);
        if (tval < 0) return 1;
        if (attr) tval_colour[tval] = static_cast<std::uint8_t>(attr);
        return 0;
    }
    case 'R':
    case 'K':
    case 'F':
    case 'W': {
        if (n != 3) return 1;
        return set_visual(cmd, number(fields[0]), number(fields[1]), number(fields[2]));
    }
    case 'Q':
        if (n != 2 && n != 4) return 1;
        return pref_squelch_line(fields, n);
    default: return 1;
    }
}


int run_pref_file(const char* path)
{
    std::FILE* f = text_file_open(path, "r");
    if (!f) return -1;
    char line[1024];
    int line_no = -1;
    bool skipping = false;
    int err = 0;
    while (read_text_line(f, line, sizeof(line)) == 0) {
        line_no++;
        if (!line[0] || std::isspace(static_cast<unsigned char>(line[0])) || line[0] == '#') continue;
        if (line[0] == '?' && line[1] == ':') {
            char* s = line + 2;
            char end;
            // Tested even while skipping, so each condition replaces the one before it and
            // conditions do not nest. Any value other than "0" lets the following lines run.
            skipping = std::strcmp(evaluate_condition(&s, &end), "0") == 0;
            continue;
        }
        // Comes before the include test, so a false condition also holds back includes.
        if (skipping) continue;
        if (line[0] == '%' && line[1] == ':') {
            // Past the limit the include is passed over quietly and reading goes on. The result of
            // an included file is not looked at, so an error there ends that file only.
            if (include_depth < MAX_INCLUDE_DEPTH) {
                include_depth++;
                load_pref_file(line + 2);
                include_depth--;
            }
            continue;
        }
        char work[1024];
        // The copy is cut up by run_pref_line, while the original stays whole for the error
        // message.
        copy_bounded(work, line, sizeof(work));
        err = run_pref_line(work);
        if (err) {
            message_format(MSG_GENERIC, 0, "ファイル'%s'の%d行でエラー番号%dのエラー.", from_reader_text(path).c_str(),
                           line_no, err);
            message_format(MSG_GENERIC, 0, "('%s'を解析中)", line);
            acknowledge_messages();
            break;
        }
    }
    text_file_close(f);
    return err;
}

void restore_default_visuals()
{
    // The resets come first, because the preference file changes only the entries it names.
    reset_world_visuals();
    reset_object_visuals();
    reset_monster_visuals();
    tval_colour.fill(TERM_WHITE);
    load_pref_file(map_use_tiles ? "graf.prf" : "font.prf");
}

bool pref_file_path(char* buf, std::size_t size, const char* dir, const char* name)
{
    // The name is tried in the reader's encoding first, then as given if that file does not exist.
    if (join_path(buf, size, dir, to_reader_text(name).c_str()) != 0 || !buf[0]) return false;
    if (file_exists(buf)) return true;
    char raw[path_max];
    if (join_path(raw, sizeof(raw), dir, name) == 0 && raw[0] && std::strcmp(raw, buf) != 0 && file_exists(raw))
        copy_bounded(buf, raw, size);
    // True even when neither file exists; buf then holds the converted path, and opening it fails
    // in run_pref_file with -1.
    return true;
}

int load_pref_file(const char* name)
{
    char path[path_max];
    // The user's file runs second, so its lines override those of the pref directory. A positive
    // error in the first file keeps the second from running.
    int result = pref_file_path(path, sizeof(path), dir_path(DIR_PREF), name) ? run_pref_file(path) : -1;
    if (result > 0) return result;
    int user = pref_file_path(path, sizeof(path), dir_path(DIR_USER), name) ? run_pref_file(path) : -1;
    // A file found in either directory counts as loaded; -1 only when neither
    // directory has it.
    return user == -1 ? result : user;
}

void do_cmd_pref()
{
    char buf[80] = "";
    if (!ask_text("設定変更コマンド: ", buf, sizeof(buf))) return;
    // The line skips run_pref_file, so conditions and includes typed here are refused, and the
    // result is not reported.
    run_pref_line(buf);
}
