// The character dump (sheet, last messages, belongings, artifacts, uniques,
// options), the text and HTML screen dumps and their commands, and the
// emergency save.
#include "persist/dump.h"

#include "core/file.h"
#include "core/paths.h"
#include "core/reader_text.h"
#include "core/report.h"
#include "core/term.h"
#include "core/text.h"
#include "data/monster_info.h"
#include "monster/monster.h"
#include "persist/dump_items.h"
#include "persist/pref.h"
#include "persist/save.h"
#include "player/display.h"
#include "player/player.h"
#include "town/quest.h"
#include "town/store.h"
#include "ui/command.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/game.h"
#include "world/map.h"

#include <memory>
#include <string>

bool panic_save = false;

namespace {

using file_ptr = std::unique_ptr<std::FILE, reader_file_closer>;

constexpr char colour_letters[] = "dwsorgbuDWvyRGBU";
static_assert(sizeof(colour_letters) == 17);

// Dumps go to the dump directory: the user directory inside a tree, the
// player's data directory when installed.
// The whole path is the game's Shift-JIS, as the reader files take it and
// as the messages show it: the directory (in the file system's encoding,
// which may hold Japanese) is brought to it before the typed name is joined.
bool user_file_path(char* buf, std::size_t size, const char* file_name)
{
    return join_path(buf, size, from_reader_text(dir_path(DIR_DUMP)).c_str(), file_name) == 0 && buf[0];
}

// Row y of the current terminal as text, trailing blanks removed.
std::string screen_row(int y)
{
    int width = 0, height = 0;
    term_size(&width, &height);
    std::string s;
    for (int x = 0; x < width; x++) {
        std::uint8_t a = 0, c = 0;
        term_cell(x, y, &a, &c);
        s.push_back(c ? static_cast<char>(c) : ' ');
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void sheet_rows(std::FILE* f, int mode)
{
    term_clear();
    draw_character_sheet(mode);
    for (int y = 1; y <= 22; y++) std::fprintf(f, "%s\n", screen_row(y).c_str());
}

// "%-46s" lines for every killed unique the player knows of (every one with
// cheat_know), with the depth it was killed on (its own level for a death
// recorded before that depth was kept); the number written.
int dump_killed_uniques(std::FILE* f)
{
    if (!unique_info || !unique_memory) return 0;
    int n = 0;
    for (int u = 1; u < unique_head.record_count; u++) {
        const unique_entry& e = unique_info[u];
        if (!e.name || !e.unique_dead) continue;
        const monster_memory& mem = unique_memory[u];
        if (!option_on(opt::cheat_know) && !mem.sights && !mem.kills_total && !mem.kills_this_life) continue;
        std::fprintf(f, "%-46s", info_name(unique_head, e.display_name ? e.display_name : e.name));
        const int depth = e.live_depth >= 0 ? e.live_depth : e.level;
        if (depth == 0)
            std::fprintf(f, "を町で倒した。\n");
        else if (option_on(opt::depth_in_feet))
            std::fprintf(f, "を地下 %d フィートで倒した。\n", depth * 50);
        else
            std::fprintf(f, "を地下 %d 階で倒した。\n", depth);
        n++;
    }
    return n;
}

void option_lines(std::FILE* f, int first, int count, const std::uint8_t* values)
{
    for (int i = 0; i < count; i++) {
        const option_entry& o = option_table[first + i];
        std::fprintf(f, "%-45s: %s (%s)\n", o.description, values[i] ? "yes" : "no ", o.name);
    }
}

void write_dump_body(std::FILE* f)
{
    std::fprintf(f, "  [ %s %s キャラクタ情報 ]\n\n", game_name, game_version);
    sheet_rows(f, 3);
    std::fprintf(f, "  [ 耐性と能力 ]\n\n");
    sheet_rows(f, 1);
    std::fprintf(f, "\n\n");

    if (player.dead) {
        std::fprintf(f, "  [ 死ぬ直前のメッセージ ]\n\n");
        int n = message_count() < 15 ? message_count() : 15;
        for (int age = n - 1; age >= 0; age--) std::fprintf(f, "> %s\n", message_text(age));
        std::fprintf(f, "\n\n");
    }

    // The item lines go through the indented file text of the message layer.
    std::FILE* kept = dump_file;
    dump_file = f;
    if (anything_equipped()) {
        std::fprintf(f, "  [ キャラクタの装備 ]\n\n");
        dump_equipment_lines(f);
        std::fprintf(f, "\n\n");
    }
    std::fprintf(f, "  [ キャラクタの持ち物 ]\n\n");
    dump_pack_lines(f);
    std::fprintf(f, "\n\n");
    if (home_item_count()) {
        std::fprintf(f, "  [ 我が家のアイテム ]\n\n");
        dump_home_lines(f);
        std::fprintf(f, "\n\n");
    }
    if (quest_dump_present()) {
        std::fprintf(f, "  [ 現在のクエスト ]\n\n");
        dump_quest_text(f);
        std::fprintf(f, "\n\n");
    }
    std::fprintf(f, "  [ 捨てた/売った伝説のアイテム ]\n\n");
    if (dump_artifacts_left(f) == 0) std::fprintf(f, "捨てたり売ったりした伝説のアイテムはありません。\n");
    std::fprintf(f, "\n\n");
    if (!settings.birth_in_force[option_row(opt::birth_preserve) - first_birth_option]) {
        std::fprintf(f, "  [ 失った伝説のアイテム]\n\n");
        if (dump_artifacts_lost(f) == 0) std::fprintf(f, "失った伝説のアイテムはありません。\n");
        std::fprintf(f, "\n\n");
    }
    std::fprintf(f, "  [ ユニーク・モンスター ]\n\n");
    int uniques = dump_killed_uniques(f);
    std::fprintf(f, "倒したユニークの数: %d\n", uniques);
    std::fprintf(f, "\n\n");
    dump_file = kept;

    std::fprintf(f, "  [ オプション ]\n\n");
    std::fprintf(f, "初期オプション:\n");
    option_lines(f, first_birth_option, birth_option_count, settings.birth_in_force);
    std::fprintf(f, "詐欺オプション:\n");
    option_lines(f, first_cheat_option, cheat_option_count, settings.cheat_marks);
    std::fprintf(f, "\n\n");
}

// The glyph an HTML dump shows at a cell: the map's text form inside the
// map area on the level, the terminal's cell elsewhere.
void html_cell(int x, int y, int width, int height, bool map_owned, std::uint8_t* attr, std::uint8_t* ch)
{
    term_cell(x, y, attr, ch);
    if (!map_owned || x < MAP_COL || x > width - 2 || y < MAP_ROW || y > height - 2) return;
    int gy = player.panel_row + (y - MAP_ROW);
    int gx = player.panel_col + (x - MAP_COL);
    if (gy < 0 || gx < 0 || gy >= player.level_height || gx >= player.level_width) return;
    bool tiles = map_use_tiles;
    map_use_tiles = false;
    grid_glyph(gy, gx, attr, ch);
    map_use_tiles = tiles;
    if (!*ch) *ch = ' ';
}

// One character of page text, with the markup characters written as entities.
void html_char(std::FILE* f, std::uint8_t c)
{
    if (c == '<') std::fputs("&lt;", f);
    else if (c == '>') std::fputs("&gt;", f);
    else if (c == '&') std::fputs("&amp;", f);
    else std::fputc(c ? c : ' ', f);
}

void html_colour(std::FILE* f, int colour, bool first)
{
    const auto& rgb = colour_table[colour & TERM_COLOUR_MASK];
    std::fprintf(f, first ? "<FONT COLOR=\"#%02X%02X%02X\">\n" : "</FONT><FONT COLOR=\"#%02X%02X%02X\">", rgb[1],
                 rgb[2], rgb[3]);
}

// Asks for a dump file name with a default; false when not answered.
bool ask_dump_name(char* name, int size, const char* default_name)
{
    copy_bounded(name, default_name, static_cast<std::size_t>(size));
    return ask_text("ファイル: ", name, size) && name[0] && name[0] != ' ';
}

} // namespace

int write_character_dump(const char* file_name)
{
    char path[path_max];
    if (!file_name || !file_name[0] || !user_file_path(path, sizeof(path), file_name)) return -1;
    if (reader_file_exists(path)) {
        char prompt[160];
        format_into(prompt, sizeof(prompt), "現存するファイル %s に上書きしますか? ", file_name);
        if (!ask_yes_no(prompt)) return -1;
    }
    file_ptr f(reader_file_open(path));
    if (!f) return -1;
    push_screen();
    write_dump_body(f.get());
    pop_screen();
    bool failed = std::ferror(f.get()) != 0;
    return reader_file_close(f.release()) == 0 && !failed ? 0 : -1;
}

void report_dump_place(const char* file_name)
{
    char path[path_max];
    if (!file_name || !user_file_path(path, sizeof(path), file_name)) return;
    message_format(MSG_GENERIC, 0, "ファイルの場所: %s", path);
}

int text_screen_dump(const char* file_name)
{
    char path[path_max];
    if (!file_name || !user_file_path(path, sizeof(path), file_name)) return -1;
    file_ptr f(reader_file_open(path));
    if (!f) return -1;
    push_screen();
    int width = 0, height = 0;
    term_size(&width, &height);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            std::uint8_t a = 0, c = 0;
            term_cell(x, y, &a, &c);
            std::fputc(c ? c : ' ', f.get());
        }
        std::fputc('\n', f.get());
    }
    std::fputc('\n', f.get());
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            std::uint8_t a = 0, c = 0;
            term_cell(x, y, &a, &c);
            std::fputc(colour_letters[a & TERM_COLOUR_MASK], f.get());
        }
        std::fputc('\n', f.get());
    }
    std::fputc('\n', f.get());
    pop_screen();
    bool failed = std::ferror(f.get()) != 0;
    return reader_file_close(f.release()) == 0 && !failed ? 0 : -1;
}

int html_screen_dump(const char* file_name)
{
    char path[path_max];
    if (!file_name || !user_file_path(path, sizeof(path), file_name)) return -1;
    file_ptr f(reader_file_open(path));
    if (!f) return -1;
    std::FILE* out = f.get();
    int width = 0, height = 0;
    term_size(&width, &height);
    bool map_owned = character_ready && screen_busy == 0 && player.level_height > 0 && player.level_width > 0;

    std::fprintf(out, "<HTML>\n<HEAD>\n");
    std::fprintf(out, "<META NAME=\"GENERATOR\" Content=\"Grimhal %d.%d.%d\">\n", 0, 5, 2);
    std::fprintf(out, "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=%s\">\n", reader_charset());
    // The title is the file name the player typed, so it is escaped too.
    std::fputs("<TITLE>", out);
    for (const char* p = file_name; *p; p++) html_char(out, static_cast<std::uint8_t>(*p));
    std::fputs("</TITLE>\n", out);
    std::fprintf(out, "</HEAD>\n<BODY TEXT=\"#FFFFFF\" BGCOLOR=\"#000000\">");
    html_colour(out, TERM_WHITE, true);
    std::fprintf(out, "<PRE><TT>");
    int current = TERM_WHITE;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            std::uint8_t a = 0, c = 0;
            html_cell(x, y, width, height, map_owned, &a, &c);
            int colour = a & TERM_COLOUR_MASK;
            if (colour != current) {
                html_colour(out, colour, false);
                current = colour;
            }
            html_char(out, c);
        }
        std::fputc('\n', out);
    }
    std::fprintf(out, "</TT></PRE></FONT>\n</BODY>\n</HTML>\n");
    bool failed = std::ferror(out) != 0;
    return reader_file_close(f.release()) == 0 && !failed ? 0 : -1;
}

void do_cmd_text_screen_dump()
{
    char name[80];
    if (!ask_dump_name(name, sizeof(name), "dump.txt")) return;
    if (text_screen_dump(name) == 0) message_print(MSG_SUCCEED, 0, "画面(記念撮影)をファイルに書き出しました。");
    acknowledge_messages();
}

void do_cmd_html_screen_dump()
{
    char name[80];
    if (!ask_dump_name(name, sizeof(name), "dump.html")) return;
    if (html_screen_dump(name) == 0) message_print(MSG_SUCCEED, 0, "画面(記念撮影)をファイルに書き出しました。");
    acknowledge_messages();
}

void offer_death_screen_dump()
{
    if (ask_yes_no("画面を保存しますか？")) do_cmd_html_screen_dump();
}

void register_dump_commands()
{
    set_command('(', do_cmd_text_screen_dump);
    set_command(')', do_cmd_html_screen_dump);
}

void emergency_save()
{
    if (!character_ready || just_saved) fatal_exit("緊急事態");
    term_erase(0, 0, 255);
    disturb(true);
    // A character below 0 hit points is saved alive with none left, so the
    // loaded game does not end at once as an unrecorded death.
    if (player.hp < 0) {
        player.hp = 0;
        player.dead = false;
    }
    panic_save = true;
    copy_bounded(player.cause_of_death, "(緊急セーブ)", sizeof(player.cause_of_death));
    if (!save_game()) fatal_exit("緊急セーブ失敗！");
    fatal_exit("緊急セーブ成功！");
}
