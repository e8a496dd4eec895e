// The help viewer: a pager for the game's text files with menus to other
// files, tags to jump to, search, highlight and line jumps.
#include "ui/help.h"

#include "core/file.h"
#include "core/japanese.h"
#include "core/paths.h"
#include "core/term.h"
#include "core/text.h"
#include "ui/input.h"
#include "ui/message.h"
#include "world/game.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Shows text files and in-memory lines in a full-screen pager. show_file splits a name into file
// and tag, load_help sorts the file's lines into shown text, menu entries and a tag position, and
// show_loaded then loops over drawing a page and handling one key. Menu digits and the file prompt
// call show_file again one level deeper, so the call stack is the trail of open files. The result
// steers that stack: true returns to the file below, while false passes through each level and
// closes the viewer.
constexpr int MENU_ENTRIES = 10;
constexpr int MAX_DEPTH = 8; // files opened from files, at most this deep

struct help_file {
    std::vector<std::string> lines; // the shown lines
    std::array<std::string, MENU_ENTRIES> menu;
    bool is_menu = false;
    // Index into lines where the requested tag points, or -1 if it was not found.
    int tag_line = -1;
};

// Reads a help file: shown lines, menu entries and the line of a tag.
bool load_help(const char* path, const char* tag, help_file* out)
{
    std::FILE* f = text_file_open(path, "r");
    if (!f) return false;
    char buf[1024];
    while (read_text_line(f, buf, sizeof(buf)) == 0) {
        // Lines starting with five slashes are not shown, nor are lines starting with "***** ",
        // whether or not they hold a known directive.
        if (std::strncmp(buf, "/////", 5) == 0) continue;
        if (std::strncmp(buf, "***** ", 6) == 0) {
            const char* rest = buf + 6;
            if (rest[0] == '[' && rest[1] >= '0' && rest[1] <= '9' && rest[2] == ']' && rest[3] == ' ') {
                // "***** [3] magic.txt" puts "magic.txt" in menu[3]; the name is cut at 30 bytes.
                out->menu[rest[1] - '0'] = std::string(rest + 4).substr(0, 30);
                out->is_menu = true;
            } else if (rest[0] == '<') {
                const char* end = std::strchr(rest, '>');
                // The tag line itself is hidden, so the current size is the index of the next
                // shown line. If a tag occurs twice, the later one counts.
                if (end && tag && *tag && std::string(rest + 1, end) == tag) out->tag_line = static_cast<int>(out->lines.size());
            }
            continue;
        }
        out->lines.emplace_back(buf);
    }
    text_file_close(f);
    return true;
}

// Works on a copy of the same length, so a match offset found in it also fits the original line.
std::string lowered(const std::string& s)
{
    std::string out = s;
    lower_ascii(out.data());
    return out;
}

// Draws one line with every match of the highlight in yellow.
void draw_line(int row, const std::string& line, const std::string& highlight, bool case_sensitive)
{
    term_put_text(0, row, -1, TERM_WHITE, line.c_str());
    if (highlight.empty()) return;
    std::string hay = case_sensitive ? line : lowered(line);
    std::string needle = case_sensitive ? highlight : lowered(highlight);
    // Continues after the whole match, so "aa" in "aaaa" is marked at offsets 0 and 2. The byte
    // offset doubles as the screen column.
    for (const char* m = find_text(hay.c_str(), needle.c_str()); m; m = find_text(m + needle.size(), needle.c_str())) {
        std::size_t at = static_cast<std::size_t>(m - hay.c_str());
        term_put_text(static_cast<int>(at), row, -1, TERM_YELLOW, line.substr(at, needle.size()).c_str());
        if (needle.empty()) break;
    }
}

bool show_file(const char* name, const char* title, int start, int depth);

// Asks a question on the last row; false for escape.
bool ask_bottom(const char* prompt, char* buf, int size)
{
    int w, h;
    term_size(&w, &h);
    print_at(prompt, h - 1, 0);
    return edit_text_field(buf, size);
}

bool show_loaded(help_file& file, const std::string& shown_title, int start, int depth);

bool show_file(const char* name, const char* title, int start, int depth)
{
    // The first file has depth 0, so eight more can be nested. A further one returns true at once
    // and leaves the reader in the current file.
    if (depth > MAX_DEPTH) return true;
    std::string request = name ? name : "";
    std::string tag;
    // "help.hlp#keys" becomes the file "help.hlp" and the tag "keys".
    std::size_t hash = request.find('#');
    if (hash != std::string::npos) {
        tag = request.substr(hash + 1);
        request.resize(hash);
    }

    help_file file;
    std::string shown_title;
    bool opened = false;
    // With a title the name is first tried as given; if that fails, the help directory is tried
    // and the caption built from the name replaces the title.
    if (title) {
        opened = load_help(request.c_str(), tag.c_str(), &file);
        shown_title = title;
    }
    if (!opened) {
        char caption[256];
        format_into(caption, sizeof(caption), "ヘルプ・ファイル'%s'", request.c_str());
        shown_title = caption;
        char path[1024];
        join_path(path, sizeof(path), dir_path(DIR_HELP), request.c_str());
        file = help_file{};
        opened = load_help(path, tag.c_str(), &file);
    }
    if (!opened) {
        message_format(MSG_FAIL, 0, "'%s'をオープンできません。", request.c_str());
        acknowledge_messages();
        // True keeps an outer viewer open after a link that cannot be opened.
        return true;
    }
    // A tag that was found overrides the caller's start line.
    if (file.tag_line >= 0) start = file.tag_line;
    return show_loaded(file, shown_title, start, depth);
}

bool show_loaded(help_file& file, const std::string& shown_title, int start, int depth)
{
    int w, h, page;
    const int count = static_cast<int>(file.lines.size());
    int top = start;
    std::string search;
    std::string highlight;
    bool case_sensitive = false;
    while (true) {
        // The page follows the terminal's size, which a resize may change.
        term_size(&w, &h);
        // On 24 rows the page has 20 lines, drawn on rows 2 to 21, leaving room for the header on
        // row 0 and the key help on row 23.
        page = h - 4;
        term_clear();
        // The key handlers may move top out of range; it is brought back here, before any line is
        // read. Paging past the end therefore returns to the first line.
        if (top >= count || top < 0) top = 0;
        if (!search.empty()) {
            // Search from the top line for the next line holding the text.
            std::string needle = case_sensitive ? search : lowered(search);
            int found = -1;
            for (int i = top; i < count; i++) {
                std::string hay = case_sensitive ? file.lines[i] : lowered(file.lines[i]);
                if (find_text(hay.c_str(), needle.c_str())) {
                    found = i;
                    break;
                }
            }
            // A search runs once per request, while the highlight stays for later pages.
            search.clear();
            if (found < 0) {
                alert_bell("検索対象文字列は見つかりませんでした！");
                top = top > 0 ? top - 1 : 0;
            } else {
                top = found;
            }
        }
        for (int i = 0; i < page && top + i < count; i++) draw_line(i + 2, file.lines[top + i], highlight, case_sensitive);

        char header[512];
        format_into(header, sizeof(header), "[%s %s の %s %d/%d 行]", game_name, game_version, shown_title.c_str(), top,
                    count);
        put_text_at(TERM_WHITE, header, 0, 0);
        if (file.is_menu)
            put_text_at(TERM_WHITE, "[ 番号を入力して下さい( ESCで終了 ) ]", h - 1, 0);
        else if (count > page)
            put_text_at(TERM_WHITE,
                        "[キー:(RET/スペース)↓ (-)↑ (?)メニュー (/)検索 (#)行 (%)ファイル (ESC)終了]", h - 1, 0);
        else
            put_text_at(TERM_WHITE, "[ ESC で終了 ]", h - 1, 0);
        term_refresh();

        int k = read_key();
        switch (k) {
        case '?': return true;
        case '!': case_sensitive = !case_sensitive; break;
        case '&': {
            char buf[80] = "";
            // Empty text is accepted here and switches the highlight off.
            if (ask_bottom("強調: ", buf, sizeof(buf))) highlight = buf;
            break;
        }
        case '/': {
            char buf[80] = "";
            if (ask_bottom("検索: ", buf, sizeof(buf)) && buf[0]) {
                search = buf;
                highlight = buf;
                // Starts below the top line, so repeating a search moves on from the match already
                // shown there.
                top++;
            }
            break;
        }
        case '#': {
            char buf[80] = "0";
            // Text that is not a number gives 0, the first line.
            if (ask_bottom("行: ", buf, sizeof(buf))) top = std::atoi(buf);
            break;
        }
        case '%': {
            char buf[80] = "help.hlp";
            if (ask_bottom("ファイル・ネーム: ", buf, sizeof(buf)) && buf[0])
                if (!show_file(buf, nullptr, 0, depth + 1)) return false;
            break;
        }
        case '=': top = top > 0 ? top - 1 : 0; break;
        case '-': top = top >= page ? top - page : 0; break;
        case '_': top = top >= page / 2 ? top - page / 2 : 0; break;
        case '\r':
        case '\n': top++; break;
        case '+': top += page / 2; break;
        case ' ': top += page; break;
        case ESCAPE: return false;
        default:
            // Digits without a menu entry are ignored.
            if (file.is_menu && k >= '0' && k <= '9' && !file.menu[k - '0'].empty())
                if (!show_file(file.menu[k - '0'].c_str(), nullptr, 0, depth + 1)) return false;
            break;
        }
    }
}

} // namespace

bool show_text_file(const char* name, const char* title, int start) { return show_file(name, title, start, 0); }

void show_text_lines(const std::vector<std::string>& lines, const char* title)
{
    help_file file;
    file.lines = lines;
    push_screen();
    // The lines are taken as they are, without tag or menu parsing; the result is not needed,
    // since no outer file is open.
    show_loaded(file, title ? title : "", 0, 0);
    pop_screen();
}

void show_help(const char* name)
{
    push_screen();
    show_text_file(name, nullptr, 0);
    pop_screen();
}

void do_cmd_help() { show_help("help.hlp"); }
