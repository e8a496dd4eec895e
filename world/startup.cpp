// Program start-up in its fixed order.
#include "world/startup.h"

#include "core/file.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/term.h"
#include "core/text.h"
#include "data/init.h"
#include "data/monster_info.h"
#include "monster/death.h"
#include "monster/monster.h"
#include "object/inven.h"
#include "object/object.h"
#include "object/use.h"
#include "persist/dump.h"
#include "persist/pref.h"
#include "town/store.h"
#include "player/timed.h"
#include "ui/knowledge.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/game.h"
#include "world/commands.h"
#include "world/tick.h"
#include "player/commands.h"
#include "player/magic.h"

#include <cstdio>

namespace {

// Takes the program from an unset directory table to the point where a game can begin.
// init_file_paths has to run first, because the news screen and the score file are found through
// that table. show_first_screen and then load_game_data follow, either through init_game_data or
// called one by one with other set-up between them. Data is loaded before the commands are
// registered, and init_done is raised as the last act. Missing files or directories found by the
// checks here go to fatal_exit_fmt and are not returned as errors.
constexpr const char* lib_advice =
    "'lib'ディレクトリが存在しないか壊れているようです。\n"
    "ひょっとするとアーカイブが正しく解凍されていないのかもしれません。\n"
    "'README'ファイルを読んで確認してみて下さい。";

void show_news()
{
    char path[1024];
    join_path(path, sizeof(path), dir_path(DIR_FILE), "news.txt");
    std::FILE* f = text_file_open(path, "r");
    // Relies on fatal_exit_fmt not returning: f is used below without another test.
    if (!f) fatal_exit_fmt("'%s'ファイルにアクセスできません!\n\n%s", path, lib_advice);
    term_clear();
    char line[1024];
    int w, h;
    term_size(&w, &h);
    // Stops at the terminal height or when reading fails, so a news file longer than the screen is
    // cut off at the bottom.
    for (int row = 0; row < h && read_text_line(f, line, sizeof(line)) == 0; row++)
        term_put_text(0, row, -1, TERM_WHITE, line);
    text_file_close(f);
    term_refresh();
}

void ensure_score_file()
{
    char path[1024];
    join_path(path, sizeof(path), dir_path(DIR_APEX), "scores.raw");
    // An existing score file is left untouched; otherwise one is created and closed with nothing
    // written by this function.
    if (file_exists(path)) return;
    int fd = file_create(path, 0644);
    if (fd < 0) fatal_exit_fmt("'%s'ファイルを作成できません!\n\n%s", path, lib_advice);
    file_close_raw(fd);
}

// The edit-file compiler reports through the message line.
void edit_message(const char* text) { msg_print(text); }
void edit_flush() { acknowledge_messages(); }

// The nineteen edit files, each announced by its own status line.
void load_edit_files_with_status()
{
    set_info_message_hooks(edit_message, edit_flush);
    for (const edit_file_step& step : edit_file_steps) {
        show_status_line(step.status);
        run_edit_file_step(step);
    }
    // Runs after the loop because the count needs the loaded tables.
    count_uniques_per_race();
}

} // namespace

void register_all_commands()
{
    register_town_commands();
    register_world_commands();
    register_player_commands();
    register_magic_commands();
    register_dump_commands();
    register_pref_commands();
    register_object_commands();
    register_use_commands();
    register_knowledge_commands();
}

void show_status_line(const char* text)
{
    // The text starts at column 20, so the row is erased from column 0 to clear whatever a
    // previous line or hint left there.
    term_erase(0, 23, 255);
    term_put_text(20, 23, -1, TERM_WHITE, text);
    term_refresh();
}

void init_file_paths(const char* lib_root)
{
    init_directories(lib_root);
    // An installed game makes the player's own directories on first use; one
    // that cannot be made is reported as missing just below.
    make_user_directories();
    for (int i = 0; i < DIR_COUNT; i++) {
        const char* dir = dir_path(static_cast<dir_index>(i));
        if (!dir_exists(dir)) fatal_exit_fmt("必要なディレクトリ[%s]が見あたりません。", dir);
    }
    char path[1024];
    join_path(path, sizeof(path), dir_path(DIR_FILE), "news.txt");
    if (!file_exists(path)) fatal_exit_fmt("必要なファイル[%s]が見あたりません。", path);
    join_path(path, sizeof(path), dir_path(DIR_XTRA), "sound");
    if (!dir_exists(path)) fatal_exit_fmt("必要なディレクトリ[%s]が見あたりません。", path);
}

void show_first_screen()
{
    options_reset();
    show_news();
}

void load_game_data()
{
    // Failure here goes through fatal_exit_fmt and not the message log, so this step can come
    // before init_messages.
    ensure_score_file();

    // The message log exists before anything can report through it.
    init_messages();
    load_edit_files_with_status();

    show_status_line("[データの初期化中... (その他)]");

    show_status_line("[データの初期化中... (アロケーション)]");
    init_monsters();
    init_object_list();
    // Each part enters its commands once its data is ready.
    register_all_commands();

    show_status_line("[ユーザ定義ファイルの読込中...]");
    init_colour_table();
    load_pref_file("pref.prf");

    show_status_line("[初期化終了]");
    init_done = true;
}

void init_game_data()
{
    show_first_screen();
    load_game_data();
}

void show_start_hint()
{
    // Uses the same row as the status lines, so the last of them is wiped first.
    term_erase(0, 23, 255);
    term_put_text(8, 23, -1, TERM_WHITE, "[ファイル] メニューの [新規] または [開く] を選択してください。");
    term_refresh();
}
