// The end of a game: the save and forecast for a living character; for a
// dead one the winner's crown, the save, the tombstone, the score entry and
// the death menu.
#include "persist/death.h"

#include "core/file.h"
#include "core/paths.h"
#include "core/term.h"
#include "core/text.h"
#include "data/player_info.h"
#include "persist/dump.h"
#include "persist/dump_items.h"
#include "persist/save.h"
#include "persist/score.h"
#include "player/bonus.h"
#include "player/display.h"
#include "player/player.h"
#include "player/tables.h"
#include "player/update.h"
#include "town/store.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/recording.h"
#include "world/game.h"

#include <algorithm>
#include <cstring>
#include <memory>


namespace {

// Runs the closing steps of a session, entered through end_game, which keeps the score file open
// around them. A dead character goes through death_sequence, whose order matters because the steps
// read and change the same global player record. The winner screen rewrites cause, level and
// depth, so it must come before the save, the tombstone and the score. The clock is read once, so
// tombstone and score entry agree, and the menu then loops until the player leaves or input
// closes.
constexpr int TOMB_FIELD = 31;
// With the field's width of 31, the tombstone text covers columns 11 to 41.
constexpr int TOMB_COL = 11;

// Quitting and retirement are told apart by the cause text itself, so code that sets them must use
// the same constants.
bool cause_is(const char* cause) { return text_equal(player.cause_of_death, cause); }

// The cheat array starts at first_cheat_option, so only options from that row on may be passed.
bool cheat_on(opt o) { return settings.cheat[option_row(o) - first_cheat_option] != 0; }

// A text centred in the tombstone's field.
void tomb_line(const char* text, int row)
{
    // The text is cut to the field first, so the padding cannot go negative: 10 bytes get 10
    // blanks in front. The length is counted in bytes.
    char buf[TOMB_FIELD + 1];
    copy_bounded_text(buf, text, sizeof(buf));
    int len = static_cast<int>(std::strlen(buf));
    int pad = (TOMB_FIELD - len) / 2;
    char line[TOMB_FIELD + 1];
    // The whole field is written, blanks included, so it wipes whatever the picture had there.
    std::memset(line, ' ', TOMB_FIELD);
    line[TOMB_FIELD] = 0;
    std::memcpy(line + pad, buf, static_cast<std::size_t>(len));
    put_text_at(TERM_WHITE, line, row, TOMB_COL);
}

// The picture is optional: if the path does not fit or the file will not open, the screen stays
// blank and the tombstone text still appears. At most 24 rows are drawn.
void show_dead_file()
{
    char path[path_max];
    if (join_path(path, sizeof(path), dir_path(DIR_FILE), "dead.txt") != 0) return;
    std::unique_ptr<std::FILE, text_file_closer> f(text_file_open(path, "r"));
    if (!f) return;
    char line[1024];
    for (int row = 0; row < 24 && read_text_line(f.get(), line, sizeof(line)) == 0; row++)
        put_text_at(TERM_WHITE, line, row, 0);
}

// With the no-save cheat the file on disk is left untouched. A failed save is only reported; the
// death sequence goes on.
void save_at_death()
{
    if (cheat_on(opt::cheat_no_save)) {
        message_print(MSG_CHEAT, 0, "詐欺モードが有効です。死亡時にセーブを行いません！");
    } else if (!save_game()) {
        message_print(MSG_FAIL, 0, "セーブ失敗！");
    }
    acknowledge_messages();
}

// Offers 'w' under the same condition on which death_menu accepts it.
void menu_prompt()
{
    if (cheat_on(opt::cheat_wizard))
        put_text_at(TERM_WHITE, "['i'情報,'m'メッセージ,'f'ファイル,'v'スコア,'x'アイテム,'w'Wizard off, or ESC]", 23, 1);
    else
        put_text_at(TERM_WHITE, "['i'情報, 'm'メッセージ, 'f'ファイル, 'v'スコア, 'x' アイテム, or ESC]", 23, 1);
}

void menu_dump_file()
{
    char name[80];
    format_into(name, sizeof(name), "%s.txt", settings.base_name);
    // Cancelling, an empty name or a leading blank all end the command without writing.
    if (!ask_text("ファイルネーム: ", name, sizeof(name)) || !name[0] || name[0] == ' ') return;
    push_screen();
    int result = write_character_dump(name);
    // The screen is restored before the result is reported, so the messages appear over the menu.
    pop_screen();
    if (result == 0) {
        message_print(MSG_GENERIC, 0, "キャラクタ情報のファイルへの書き出しに成功しました。");
        report_dump_place(name);
    } else
        message_print(MSG_GENERIC, 0, "キャラクタ情報のファイルへの書き出しに失敗しました！");
    acknowledge_messages();
}

void menu_information()
{
    push_screen();
    term_clear();
    draw_character_sheet(0);
    put_text_at(TERM_WHITE, "何かキーを押すとさらに情報が続きます (ESCで中断): ", 23, 0);
    term_refresh();
    if (read_key() != ESCAPE) {
        // Each page tells whether to go on, so leaving one skips all that follow. The home pages
        // come last and need no answer.
        bool go_on = show_equipment_page();
        if (go_on) go_on = show_pack_page();
        if (go_on) show_home_pages();
    }
    pop_screen();
}

void menu_examine()
{
    push_screen();
    examine_carried_items();
    pop_screen();
}

void menu_wizard_off()
{
    if (!ask_yes_no("ウィザード・モードを終了しますか(新規キャラクターが作成可能になります)?")) return;
    // The flag is cleared in memory first, then saved directly, without the no-save test of
    // save_at_death. If saving fails the flag stays off for this session.
    settings.cheat[option_row(opt::cheat_wizard) - first_cheat_option] = 0;
    if (!save_game()) {
        message_print(MSG_FAIL, 0, "セーブ失敗！");
        acknowledge_messages();
    }
}

void death_sequence()
{
    const std::time_t now = static_cast<std::time_t>(recorded_time());
    // Must precede the save, so that the winner's restored level, gold and cause are written too.
    if (player.winner) show_winner_screen();
    save_at_death();
    show_tombstone(now);
    // Revealing waits until after save_at_death, so that save does not contain it. The score entry
    // and menu pages then see the identified objects.
    reveal_carried_objects();
    reveal_home_items();
    // Recomputes the bonuses after the reveal, before the score and the menu read the character.
    player.pending_update |= PU_BONUS;
    apply_pending();
    record_score(now);
    flush_input();
    acknowledge_messages();
    death_menu();
}

} // namespace

// Winners and levels above the maximum get a fixed title. A missing class table or a class out of
// range gives an empty one.
const char* tombstone_title()
{
    if (player.winner || player.lev > PY_MAX_LEVEL) return "偉大";
    if (!p_class_info || player.pclass >= p_class_head.record_count) return "";
    // Five levels share a title: levels 1 to 5 use entry 0, and level 23 uses entry 4. The clamp
    // keeps level 0 and high levels within the table.
    int band = std::clamp((player.lev - 1) / 5, 0, class_title_count - 1);
    return info_text(p_class_head, p_class_info[player.pclass].titles[band]);
}

void tombstone_cause(char* buf, std::size_t size)
{
    if (cause_is(cause_quit))
        copy_bounded(buf, "<自殺>", size);
    else if (cause_is(cause_retired))
        copy_bounded(buf, "引退後に天寿を全う", size);
    else
        copy_bounded_text(buf, player.cause_of_death, size);
}

// The killed wording begins with a particle because it continues the cause printed on the row
// above; the wording for quitting stands alone. Retirement leaves the buffer empty.
void tombstone_place(char* buf, std::size_t size)
{
    buf[0] = 0;
    if (cause_is(cause_retired)) return;
    bool quit = cause_is(cause_quit);
    if (player.depth > 0)
        format_into(buf, size, quit ? "地下 %d 階で死んだ" : "に地下 %d 階で殺された", player.depth);
    else
        copy_bounded(buf, quit ? "町で死んだ" : "に町で殺された", size);
}

// Changes the character as well as drawing: experience and level return to their maximum, and gold
// grows by ten million. Call it once only, since a second call would add the gold again.
void show_winner_screen()
{
    player.depth = 0;
    copy_bounded(player.cause_of_death, cause_retired, sizeof(player.cause_of_death));
    player.exp = player.exp_max;
    player.lev = player.level_max;
    player.gold += 10000000;

    term_clear();
    struct crown_line {
        int row, col;
        const char* text;
    };
    static constexpr crown_line crown[] = {
        {1, 34, "#"},
        {2, 32, "#####"},
        {3, 34, "#"},
        {4, 28, ",,,  $$$  ,,,"},
        {5, 24, ",,=$   \"$$$$$\"   $=,,"},
        {6, 22, ",$$        $$$        $$,"},
        {7, 22, "*>         <*>         <*"},
        {8, 22, "$$         $$$         $$"},
        {9, 22, "\"$$        $$$        $$\""},
        {10, 23, "\"$$       $$$       $$\""},
        {11, 24, "*#########*#########*"},
        {12, 24, "*#########*#########*"},
        {15, 26, "Veni, Vidi, Vici!"},
        {16, 25, "来た、見た、勝った！"},
    };
    for (const crown_line& c : crown) put_text_at(TERM_WHITE, c.text, c.row, c.col);
    char hail[64];
    // A sex value out of range falls back to the first entry instead of reading past the table.
    format_into(hail, sizeof(hail), "偉大なる%s万歳！", sex_info[player.sex < SEX_COUNT ? player.sex : 0].winner_title);
    put_text_at(TERM_WHITE, hail, 17, 22);
    flush_input();
    press_any_key(23);
}

void show_tombstone(std::time_t time_of_death)
{
    term_clear();
    // The picture must be drawn first, since the text lines are written over it.
    show_dead_file();
    char buf[128];
    tomb_line(settings.full_name, 6);
    tomb_line(tombstone_title(), 8);
    tomb_line(player_class_name(), 10);
    format_into(buf, sizeof(buf), "レベル: %d", player.lev);
    tomb_line(buf, 11);
    format_into(buf, sizeof(buf), "経験値: %ld", static_cast<long>(player.exp));
    tomb_line(buf, 12);
    format_into(buf, sizeof(buf), "所持金: %ld", static_cast<long>(player.gold));
    tomb_line(buf, 13);
    tombstone_cause(buf, sizeof(buf));
    tomb_line(buf, 14);
    tombstone_place(buf, sizeof(buf));
    // Skipping an empty place keeps the picture's own row 15.
    if (buf[0]) tomb_line(buf, 15);
    // ctime ends its text with a newline; taking 24 characters drops it. It can also return null,
    // which prints as an empty date.
    const char* when = std::ctime(&time_of_death);
    char date[32];
    format_into(date, sizeof(date), "%.24s", when ? when : "");
    tomb_line(date, 17);
    term_refresh();
}

// Loops until Escape is confirmed; refusing the question draws the prompt again. Capital letters
// are folded to small ones, and unknown keys are ignored.
void death_menu()
{
    while (true) {
        menu_prompt();
        term_refresh();
        int key = read_key();
        if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
        switch (key) {
        case ESCAPE:
            if (ask_yes_no("終了しますか？ ")) return;
            break;
        case 'f': menu_dump_file(); break;
        case 'i': menu_information(); break;
        case 'm':
            push_screen();
            show_message_log();
            pop_screen();
            break;
        case 'v':
            push_screen();
            list_scores_after_death();
            pop_screen();
            break;
        case 'w':
            if (cheat_on(opt::cheat_wizard)) menu_wizard_off();
            break;
        case 'x': menu_examine(); break;
        default: break;
        }
        // Escape from a closed input ends the menu at once.
        if (input_closed) return;
    }
}

void end_game()
{
    flush_pending();
    acknowledge_messages();
    flush_input();
    // The counter stays raised through both branches and is lowered at the end, so an early return
    // added between would leave it, and the score file, unbalanced.
    screen_busy++;
    open_score_file(true);
    if (player.dead) {
        death_sequence();
    } else {
        // Saves only if quitting has not already settled the save, which avoids a second one.
        if (!quit_save_settled) save_game_and_report();
        put_text_at(TERM_WHITE, "リターンキーか ESC キーを押して下さい。", 0, 40);
        term_refresh();
        // Escape skips the forecast; any other key shows it while the score file is still open.
        if (read_key() != ESCAPE) forecast_rank();
    }
    close_score_file();
    screen_busy--;
}
