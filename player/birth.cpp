// The creation screens: the quick start, the sex, race and class menus, the
// point-based screen, the rollers with their minimums and weights, the name
// prompt and the final acceptance.
#include "player/birth.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/random.h"
#include "core/report.h"
#include "core/term.h"
#include "core/text.h"
#include "data/object_info.h"
#include "data/player_info.h"
#include "object/inven.h"
#include "object/squelch.h"
#include "object/inven.h"
#include "player/bonus.h"
#include "player/display.h"
#include "player/player.h"
#include "player/points.h"
#include "player/tables.h"
#include "town/store.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/option_menu.h"
#include "ui/options.h"
#include "ui/target.h"

namespace {

// Builds a new character in the global player record, either from the last character's stored
// birth values or through full_creation, which player_birth repeats until a character is accepted.
// Each full attempt wipes the record, asks for sex, race and class, puts the birth options in
// force, and then runs the point-based screen or a roller. The screens write straight into player
// and return false on escape, so an abandoned attempt leaves partial data that the next wipe
// clears. Only after acceptance does player_birth hand out the outfit, stock the stores and
// request the recalculations. Keys on these screens go through creation_key, which can end the
// program.
constexpr int KEY_CTRL_X = 24;
// Returned in place of an index. The sex, race and class menus hold at most 52 entries, so no real
// choice there can equal it.
constexpr int MENU_ESCAPE = 255;
// The counter checked against this runs through all rerolls of one roller_generation call, not
// through a single search.
constexpr int ROLLER_LIMIT = 1000000; // rolls per attempt before each roll-up stops at its first

// Ctrl-X on any creation screen ends the program; so does input that is gone
// for good, which would otherwise restart the screens forever.
[[noreturn]] void quit_creation() { fatal_exit(nullptr); }

int creation_key()
{
    int k = read_key();
    if (k == KEY_CTRL_X || input_closed) quit_creation();
    return k;
}

// Takes row before column, while term_put_text and term_goto take the column first; mixing the two
// orders puts text in the wrong place.
void put(std::uint8_t colour, const char* text, int row, int col) { term_put_text(col, row, -1, colour, text); }

void invalid_key() { alert_bell("無効なキーです！"); }

// --- The previous character, kept while rerolling ------------------------------
struct character_copy {
    // The rolled values that 'p' brings back. A field added here has to be handled in both
    // save_copy and load_copy, or a swap would mix two characters. Sex, race and class are left
    // out because they stay the same while rerolling.
    std::int16_t age, height, weight, social_class, height_birth, weight_birth;
    std::int32_t gold, gold_birth;
    std::array<std::uint8_t, PY_STAT_COUNT> stat_maximum, stat_current, stat_birth;
    char history[PY_HISTORY_SIZE];
};
character_copy previous{};
// Tells whether previous holds a roll from the current attempt; until then 'p' is neither offered
// nor accepted.
bool have_previous = false;

void save_copy(character_copy& c)
{
    c.age = player.age;
    c.height = player.height;
    c.weight = player.weight;
    c.social_class = player.social_class;
    c.height_birth = player.height_birth;
    c.weight_birth = player.weight_birth;
    c.gold = player.gold;
    c.gold_birth = player.gold_birth;
    c.stat_maximum = player.stat_maximum;
    c.stat_current = player.stat_current;
    c.stat_birth = player.stat_birth;
    std::memcpy(c.history, player.history, sizeof(c.history));
}

void load_copy(const character_copy& c)
{
    player.age = c.age;
    player.height = c.height;
    player.weight = c.weight;
    player.social_class = c.social_class;
    player.height_birth = c.height_birth;
    player.weight_birth = c.weight_birth;
    player.gold = c.gold;
    player.gold_birth = c.gold_birth;
    player.stat_maximum = c.stat_maximum;
    player.stat_current = c.stat_current;
    player.stat_birth = c.stat_birth;
    std::memcpy(player.history, c.history, sizeof(player.history));
}

void swap_with_previous()
{
    // The character on screen is saved before it is overwritten and then becomes the previous one,
    // so pressing 'p' twice returns to where it started.
    character_copy now;
    save_copy(now);
    load_copy(previous);
    previous = now;
}

// Bonuses and hit points for the sheet, with both pools full.
void refresh_numbers()
{
    // Run after each change of the statistics and before the sheet is drawn, so that the sheet
    // shows derived numbers that match them.
    compute_bonuses();
    recompute_hitpoints();
    recompute_mana();
    // The maximums have just been recomputed, so the current values are filled from them and not
    // left at those of an earlier roll.
    player.hp = player.max_hp;
    player.sp = player.max_sp;
}

// --- Menus -----------------------------------------------------------------
void draw_menu_entry(const birth_choice& c, int index, int row, int col, bool highlighted)
{
    char buf[96];
    // Entries 0 to 25 get 'a' to 'z' and 26 to 51 get 'A' to 'Z', so entry 28 is 'C'. birth_menu
    // turns keys back into indexes by the same rule.
    int letter = index < 26 ? 'a' + index : 'A' + (index - 26);
    format_into(buf, sizeof(buf), "%c) %s", letter, c.name);
    std::uint8_t colour = c.greyed ? TERM_SLATE : TERM_WHITE;
    // A greyed entry stays distinct under the cursor by its darker blue. Greying is advice only:
    // the entry can still be chosen by letter or Enter.
    if (highlighted) colour = c.greyed ? TERM_BLUE : TERM_L_BLUE;
    put(colour, buf, row, col);
}

void show_race_info(int r)
{
    const p_race_entry& race = p_race_info[r];
    char buf[64];
    // Race details start at column 29 and class details at column 50, beside their own menus. The
    // trailing spaces in the lines below wipe leftovers of a longer number from the entry shown
    // before.
    for (int i = 0; i < PY_STAT_COUNT; i++) {
        format_into(buf, sizeof(buf), "%s %+d", stat_labels[i], race.stat_adj[i]);
        put(TERM_WHITE, buf, 10 + i, 29);
    }
    format_into(buf, sizeof(buf), "体力サイ: %d ", race.hit_die);
    put(TERM_WHITE, buf, 16, 29);
    format_into(buf, sizeof(buf), "経験値: %d%% ", race.exp_factor);
    put(TERM_WHITE, buf, 17, 29);
    format_into(buf, sizeof(buf), "赤外線視力: %d ft ", race.infravision * 10);
    put(TERM_WHITE, buf, 18, 29);
}

void show_class_info(int c)
{
    const p_class_entry& cls = p_class_info[c];
    char buf[64];
    for (int i = 0; i < PY_STAT_COUNT; i++) {
        format_into(buf, sizeof(buf), "%s %+d", stat_labels[i], cls.stat_adj[i]);
        put(TERM_WHITE, buf, 10 + i, 50);
    }
    format_into(buf, sizeof(buf), "体力サイ: %d ", cls.hit_die);
    put(TERM_WHITE, buf, 16, 50);
    format_into(buf, sizeof(buf), "経験値: %d%% ", cls.exp_factor);
    put(TERM_WHITE, buf, 17, 50);
}

int pick_random_choice(const birth_choice* choices, int count)
{
    bool any = false;
    // Checked first because the loop below draws until it meets a choice that is not greyed and
    // would otherwise never end.
    for (int i = 0; i < count; i++) any = any || !choices[i].greyed;
    // With every choice greyed the pick is simply random.
    if (!any) return random_below(count);
    while (true) {
        // Drawing again on a greyed entry gives each of the remaining choices the same chance.
        int i = random_below(count);
        if (!choices[i].greyed) return i;
    }
}

// --- The screens ------------------------------------------------------------------
void show_choice_header()
{
    term_clear();
    put(TERM_L_BLUE, "以下の選択肢からキャラクターを選択してください:", 1, 2);
    put(TERM_WHITE, "移動キーでメニューをスクロール。リターンキーで現在の選択肢を選択。", 3, 2);
    put(TERM_WHITE, "'*'で選択肢の中からランダムに選択。'ESC'でキャラクターの生成をやり直す。", 4, 2);
    put(TERM_WHITE, "'='で初期オプション。'?'でヘルプ。'Ctrl-X'で終了。", 5, 2);
    // The key names are drawn again in green over the white text, so their columns depend on that
    // wording. A Japanese character takes two columns: the first sentence of row 3 has 16
    // characters from column 2, which puts the next key name at column 34. Changing the text means
    // recounting these.
    put(TERM_L_GREEN, "移動キー", 3, 2);
    put(TERM_L_GREEN, "リターンキー", 3, 34);
    put(TERM_L_GREEN, "*", 4, 3);
    put(TERM_L_GREEN, "ESC", 4, 38);
    put(TERM_L_GREEN, "=", 5, 3);
    put(TERM_L_GREEN, "?", 5, 24);
    put(TERM_L_GREEN, "Ctrl-X", 5, 37);
}

void clear_rows(int from, int to)
{
    for (int r = from; r <= to; r++) term_erase(0, r, 255);
}

// Sex, race and class; false on escape.
bool choose_sex_race_class()
{
    show_choice_header();

    put(TERM_YELLOW, "《性別》の違いはゲーム上特に影響を及ぼしません。", 7, 2);
    birth_choice sexes[SEX_COUNT];
    for (int i = 0; i < SEX_COUNT; i++) sexes[i] = {sex_info[i].name, sex_info[i].title, false};
    int sex = birth_menu(sexes, SEX_COUNT, 2, 15, "birth.hlp", nullptr);
    // Escape is tested before the value is stored, as it is not a valid index.
    if (sex == MENU_ESCAPE) return false;
    player.sex = static_cast<std::uint8_t>(sex);

    clear_rows(7, 9);
    put(TERM_YELLOW, "《種族》によってキャラクターの先天的な資質やボーナスが変化します。", 7, 2);
    // Capped at 52, which is both the size of the array and the number of letters the menu can
    // give out.
    int races = std::min<int>(p_race_head.record_count, 52);
    std::array<birth_choice, 52> race_choices{};
    for (int i = 0; i < races; i++)
        race_choices[i] = {info_name(p_race_head, p_race_info[i].name),
                           info_name(p_race_head, p_race_info[i].display_name), false};
    int race = birth_menu(race_choices.data(), races, 14, 15, "races.txt", show_race_info);
    if (race == MENU_ESCAPE) return false;
    player.race = static_cast<std::uint8_t>(race);

    clear_rows(7, 9);
    put(TERM_YELLOW, "《職業》によってキャラクターの先天的な能力やボーナスが変化します。", 7, 2);
    put(TERM_YELLOW, "灰色で表示された選択肢は上級者向きの職業です。", 8, 2);
    int classes = std::min<int>(p_class_head.record_count, 52);
    std::array<birth_choice, 52> class_choices{};
    // The greying of classes depends on the race just chosen, so the race has to be asked first.
    std::uint16_t mask = p_race_info[race].recommended_classes;
    // Bit i of the mask recommends class i: with bits 0 and 2 set, classes 0 and 2 are white and
    // the others grey. The limit is tested before the shift, so classes beyond it are grey without
    // looking at the mask.
    for (int i = 0; i < classes; i++)
        class_choices[i] = {info_name(p_class_head, p_class_info[i].name),
                            info_name(p_class_head, p_class_info[i].display_name),
                            i >= recommendable_classes || !(mask & (1u << i))};
    int cls = birth_menu(class_choices.data(), classes, 29, 20, "classes.txt", show_class_info);
    if (cls == MENU_ESCAPE) return false;
    player.pclass = static_cast<std::uint8_t>(cls);
    return true;
}

// Point-based statistics; false on escape.
bool point_based_generation()
{
    std::array<int, PY_STAT_COUNT> base;
    // The screen edits these base values from 6 to 15. The class adjustment is applied on top when
    // they are copied to the player, while the cost is counted on the base value alone.
    base.fill(6);
    int cursor = 0;
    // Hit points, body and history are rolled once before the loop, so moving points about does
    // not change them and cannot be used to reroll them.
    roll_hit_points();
    roll_age_height_weight();
    roll_history();
    const p_class_entry& cls = player_class();
    while (true) {
        int total = 0;
        for (int i = 0; i < PY_STAT_COUNT; i++) {
            int v = shift_stat(base[i], cls.stat_adj[i]);
            // All three copies are set together, so the character starts with no drained statistic
            // and the birth value matches.
            player.stat_maximum[i] = player.stat_current[i] = player.stat_birth[i] = static_cast<std::uint8_t>(v);
            total += point_cost(base[i]);
        }
        if (total > POINT_BUDGET) {
            message_print(MSG_GENERIC, 0, "能力値の合計が多すぎる！");
            acknowledge_messages();
            // A single key raises one statistic by one and the cursor has not moved since, so
            // taking that step back returns to the last total that fitted. The loop then starts
            // over to recompute the values already stored in player.
            base[cursor]--;
            continue;
        }
        // Each unspent point is worth 10 gold, with 50 more without the start kit and 200 more in
        // easy mode. Five points left, no kit and easy mode give 50 + 50 + 200 = 300.
        player.gold = 10 * (POINT_BUDGET - total) + (option_on(opt::birth_start_kit) ? 0 : 50) +
                      (option_on(opt::birth_easy_mode) ? 200 : 0);
        player.gold_birth = player.gold;
        refresh_numbers();
        draw_character_sheet(4);
        put(TERM_WHITE, "Cost", 1, 74);
        char buf[96];
        for (int i = 0; i < PY_STAT_COUNT; i++) {
            format_into(buf, sizeof(buf), "%4d", point_cost(base[i]));
            put(TERM_WHITE, buf, 2 + i, 74);
        }
        format_into(buf, sizeof(buf), "総コスト %2d/%d.  2/8 で移動, 4/6 で変更, リターンキーで決定.", total, POINT_BUDGET);
        term_erase(0, 0, 255);
        put(TERM_WHITE, buf, 0, 0);
        term_goto(78, 2 + cursor);

        int k = creation_key();
        if (k == '\r' || k == '\n') return true;
        if (k == ESCAPE) return false;
        // Adding PY_STAT_COUNT - 1 and not subtracting 1 keeps the value from going negative, so
        // moving up from the first row lands on the last.
        if (k == '8') cursor = (cursor + PY_STAT_COUNT - 1) % PY_STAT_COUNT;
        if (k == '2') cursor = (cursor + 1) % PY_STAT_COUNT;
        if (k == '4' && base[cursor] > 6) base[cursor]--;
        if (k == '6' && base[cursor] < 15) base[cursor]++;
        if (k == '?') show_birth_help("birth.hlp");
    }
}

// The stat minimums of the autoroller (without the race adjustment; 0 none).
using stat_values = std::array<int, PY_STAT_COUNT>;

// A number typed at a position; empty (or escape) gives fallback.
int ask_number_at(int row, int col, const char* initial, int fallback)
{
    char buf[8];
    copy_bounded(buf, initial, sizeof(buf));
    term_goto(col, row);
    // Both escape and an emptied field count as no answer. Text that is not a number gives 0,
    // which the callers treat like a missing value.
    if (!edit_text_field(buf, 4) || !buf[0]) return fallback;
    return std::atoi(buf);
}

void ask_minimums(stat_values& minimum, stat_values& shown)
{
    draw_character_sheet(2);
    put(TERM_WHITE, "《オートローラー》を使用するとステータスが設定した最小値より", 10, 5);
    put(TERM_WHITE, "低いキャラクターを自動的に無視することができます。", 11, 5);
    put(TERM_WHITE, "ステータスは互いに関連しているので、全てのステータスを最大値", 12, 5);
    put(TERM_WHITE, "(あるいは非常に高い値)に設定することは不可能です。", 13, 5);
    put(TERM_WHITE, "最小値を入力して下さい: ", 15, 2);
    const p_class_entry& cls = player_class();
    for (int i = 0; i < PY_STAT_COUNT; i++) {
        // The limits are shown and typed with the race adjustment included, as the player thinks
        // of them, while the rolled statistics are compared without it.
        int race_adj = race_stat_adjust(i);
        int most = shift_stat(14, race_adj + cls.stat_adj[i]);
        char field[32], buf[64];
        format_into(field, sizeof(field), "(最大値 %2d):", most);
        format_into(buf, sizeof(buf), "%-5s%-20s", stat_labels[i], field);
        put(TERM_WHITE, buf, 16 + i, 5);
    }
    for (int i = 0; i < PY_STAT_COUNT; i++) {
        int race_adj = race_stat_adjust(i);
        int most = shift_stat(14, race_adj + cls.stat_adj[i]);
        int v;
        while (true) {
            v = ask_number_at(16 + i, 30, "", 0);
            // A value above the reachable limit is asked for again, because no roll could meet it
            // and the roller would run on in vain.
            if (v <= most) break;
        }
        // The race adjustment is taken out again to match stat_maximum, and the typed number goes
        // into shown for display. With a race bonus of 2, a typed 12 is lowered by 2 for the
        // comparison. A minimum of 0 is met by each roll.
        minimum[i] = v >= 1 ? shift_stat(v, -race_adj) : 0;
        shown[i] = v >= 1 ? v : 0;
    }
}

void ask_weights(stat_values& weight)
{
    draw_character_sheet(2);
    put(TERM_WHITE, "オートローラーは 500 人のキャラクターを作成し、その中からあなたが", 10, 5);
    put(TERM_WHITE, "以下に指定する重みづけに従って最良のものを選びます。", 11, 5);
    put(TERM_WHITE, "それぞれの能力に 1-100 の重みを設定してください。", 12, 5);
    put(TERM_WHITE, "重みを入力して下さい: ", 15, 2);
    for (int i = 0; i < PY_STAT_COUNT; i++) {
        char buf[16];
        format_into(buf, sizeof(buf), "%-5s", stat_labels[i]);
        put(TERM_WHITE, buf, 16 + i, 5);
    }
    for (int i = 0; i < PY_STAT_COUNT; i++) {
        int v;
        while (true) {
            // The field starts out holding 50, so Enter alone accepts the middle weight. Emptying
            // it or typing less than 1 also gives 50, and more than 100 is asked again.
            v = ask_number_at(16 + i, 12, "50", 50);
            if (v <= 100) break;
        }
        weight[i] = v < 1 ? 50 : v;
    }
}

// What the rollers show for a rolled statistic: with the race adjustment, as
// the minimums were typed.
int shown_stat(int i) { return shift_stat(player.stat_maximum[i], race_stat_adjust(i)); }

void show_autoroll_progress(const stat_values& success, int rolls, long counter)
{
    char buf[32];
    for (int i = 0; i < PY_STAT_COUNT; i++) {
        format_into(buf, sizeof(buf), "%2d", shown_stat(i));
        put(TERM_L_GREEN, buf, 3 + i, 70);
        // A statistic that has not yet met its minimum is marked in red, which tells the player
        // which minimum may be too high.
        if (success[i] == 0) {
            put(TERM_RED, "(なし)", 3 + i, 55);
        } else {
            // Tenths of a percent in whole numbers: 7 successes in 60 rolls give 116, shown as
            // 11.6%. Rates from 10.0% up are green. The caller counts the roll first, so rolls is
            // at least 1.
            int permille = static_cast<int>(static_cast<long long>(success[i]) * 1000 / rolls);
            format_into(buf, sizeof(buf), "%3d.%d%%", permille / 10, permille % 10);
            put(permille > 99 ? TERM_L_GREEN : TERM_YELLOW, buf, 3 + i, 55);
        }
    }
    format_into(buf, sizeof(buf), "%10d", static_cast<int>(counter));
    put(TERM_WHITE, buf, 10, 62);
    term_refresh();
}

// A key waiting stops a roller.
bool key_waiting()
{
    // Makes the next read_key a poll, so the roller keeps running when nothing is typed. The key
    // that stops it is consumed here.
    read_poll = true;
    int k = read_key();
    if (k == KEY_CTRL_X) quit_creation();
    return k != 0;
}

void autoroll(const stat_values& minimum, const stat_values& shown, long& counter)
{
    term_clear();
    put(TERM_WHITE, "最小値", 2, 47);
    put(TERM_WHITE, "成功率", 2, 55);
    put(TERM_WHITE, "現在値", 2, 66);
    char buf[16];
    for (int i = 0; i < PY_STAT_COUNT; i++) {
        put(TERM_WHITE, stat_labels[i], 3 + i, 42);
        format_into(buf, sizeof(buf), "%2d", shown[i]);
        put(TERM_L_BLUE, buf, 3 + i, 51);
    }
    put(TERM_WHITE, "回数 :", 10, 55);
    put(TERM_WHITE, "(任意のキーで停止)", 12, 55);
    stat_values success{};
    // Counts the rolls of this search only and serves as the base for the success rates, which
    // also start from zero; counter carries on from earlier searches.
    int rolls = 0;
    while (true) {
        roll_stats();
        rolls++;
        counter++;
        bool all = true;
        for (int i = 0; i < PY_STAT_COUNT; i++) {
            // Each statistic is counted by itself even after another has failed, so the rates show
            // how hard each minimum is alone. The search ends only when all are met in one roll.
            if (player.stat_maximum[i] >= minimum[i])
                success[i]++;
            else
                all = false;
        }
        // Whichever way the loop ends, the last roll stays in player. After a key press or at the
        // limit it may therefore miss some minimums.
        if (all || counter >= ROLLER_LIMIT) break;
        // The first 99 rolls are all drawn, later ones only at every 25th, since drawing costs far
        // more than rolling. The pause at every 25th keeps the figures readable.
        if (rolls < 100 || rolls % 25 == 0) show_autoroll_progress(success, rolls, counter);
        if (rolls % 25 == 0) term_extra(TERM_XTRA_DELAY, 100);
        if (key_waiting()) break;
    }
}

void weighted_roll(const stat_values& weight, long& counter)
{
    term_clear();
    put(TERM_WHITE, "重み", 2, 47);
    put(TERM_WHITE, "現在値", 2, 55);
    char buf[16];
    for (int i = 0; i < PY_STAT_COUNT; i++) {
        put(TERM_WHITE, stat_labels[i], 3 + i, 42);
        format_into(buf, sizeof(buf), "%3d", weight[i]);
        put(TERM_L_BLUE, buf, 3 + i, 48);
    }
    put(TERM_WHITE, "回数:", 10, 55);
    put(TERM_WHITE, "(ESCで停止)", 12, 55);
    // Below any possible score, so the first roll is always kept and kept is filled even if a key
    // stops the loop at once.
    long best = -1;
    std::array<std::uint8_t, PY_STAT_COUNT> kept{};
    for (int rolls = 1; rolls <= 500; rolls++) {
        roll_stats();
        counter++;
        long score = 0;
        // A statistic of 16 with weight 50 adds 800 and one of 10 with weight 100 adds 1000. Only
        // the proportions between the weights matter, so giving all the same weight picks the
        // highest plain sum.
        for (int i = 0; i < PY_STAT_COUNT; i++) score += static_cast<long>(player.stat_maximum[i]) * weight[i];
        // Strictly greater, so the earlier of two equal rolls wins.
        if (score > best) {
            best = score;
            kept = player.stat_maximum;
        }
        if (counter >= ROLLER_LIMIT) break;
        if (rolls < 100 || rolls % 25 == 0) {
            for (int i = 0; i < PY_STAT_COUNT; i++) {
                format_into(buf, sizeof(buf), "%2d", shown_stat(i));
                put(TERM_L_GREEN, buf, 3 + i, 56);
            }
            format_into(buf, sizeof(buf), "%10d", static_cast<int>(counter));
            put(TERM_WHITE, buf, 10, 62);
            term_refresh();
        }
        if (rolls % 25 == 0) term_extra(TERM_XTRA_DELAY, 100);
        if (key_waiting()) break;
    }
    // The last roll is rarely the best one, so the kept values are put back over it, in all three
    // copies.
    player.stat_maximum = player.stat_current = player.stat_birth = kept;
}

// The plain roll and the two rollers; false on escape.
bool roller_generation()
{
    bool autoroller = option_on(opt::birth_auto_roller);
    bool weighted = option_on(opt::birth_weighted_roller);
    stat_values minimum{}, shown{}, weight{};
    // Minimums and weights are asked once per attempt and hold for all its rerolls. With both
    // options on, both are asked, but the loop below uses the minimums.
    if (autoroller) ask_minimums(minimum, shown);
    if (weighted) ask_weights(weight);
    clear_rows(10, 23);
    long counter = 0;
    // A roll left from an abandoned attempt may belong to another race or class, so it must not be
    // offered here.
    have_previous = false;
    while (true) {
        // Once the limit is used up, each reroll is one plain roll, so the player is not kept
        // waiting by another long search.
        if (counter >= ROLLER_LIMIT)
            roll_stats();
        else if (autoroller)
            autoroll(minimum, shown, counter);
        else if (weighted)
            weighted_roll(weight, counter);
        else
            roll_stats();

        // Drops keys typed while the roller ran, which would otherwise answer the question on the
        // sheet and accept or discard the character unseen.
        flush_input();
        roll_hit_points();
        roll_age_height_weight();
        roll_history();
        roll_gold();
        player.fame = 0;

        while (true) {
            refresh_numbers();
            draw_character_sheet(4);
            char line[160];
            format_into(line, sizeof(line), "['r'で次の数値%s, リターンキーでこの数値に決定]",
                        have_previous ? ", 'p'で前の数値" : "");
            put(TERM_WHITE, line, 23, 9);
            int k = creation_key();
            if (k == '\r' || k == '\n') return true;
            if (k == ESCAPE) return false;
            // Leaves only the inner loop; the character on screen is then saved as the previous
            // one before the next roll overwrites it.
            if (k == ' ' || k == 'r') break;
            if (k == 'p' && have_previous) {
                swap_with_previous();
                // Goes back to the top of the inner loop, which recomputes the derived numbers for
                // the character swapped in and redraws the sheet.
                continue;
            }
            if (k == '?') {
                show_birth_help("birth.hlp");
                continue;
            }
            invalid_key();
        }
        save_copy(previous);
        have_previous = true;
    }
}

// The cheat options and their marks go; the squelch settings reset unless kept.
void finish_options()
{
    std::memset(settings.cheat, 0, sizeof(settings.cheat));
    std::memset(settings.cheat_marks, 0, sizeof(settings.cheat_marks));
    if (!option_on(opt::birth_retain_squelch)) {
        set_option(opt::squelch_junk, true);
        set_option(opt::auto_squelch, false);
        // The object kinds may not be loaded, in which case there are no marks on them to clear.
        if (kind_info)
            for (int k = 0; k < kind_head.record_count; k++) kind_info[k].squelch = 0;
        reset_squelch_settings();
    }
}

// The name, the sheet and the last question; true when the player begins.
bool confirm_character()
{
    // Cancelling the name prompt does not cancel the character: its result is not used, and the
    // prompt itself makes sure that some name is set. The sheet is drawn afterwards, since the
    // prompt may have changed the name.
    ask_character_name();
    draw_character_sheet(4);
    put(TERM_WHITE, "[ 'CTRL-X' で中断, 'ESC' で初めから, その他のキーでゲーム開始 ]", 23, 5);
    int k = creation_key();
    if (k == ESCAPE) return false;
    // Reached only when the player goes on, so turning back with escape does not reset the
    // settings at this step.
    finish_options();
    return true;
}

bool full_creation()
{
    // Clears what an earlier attempt, or a refused quick start, left in the record.
    player_wipe();
    if (!choose_sex_race_class()) return false;
    // Taken after the menus because '=' can change the birth options there, and before the tests
    // below, which depend on them.
    birth_options_take();
    if (birth_options_conflict()) {
        message_print(MSG_GENERIC, 0, "キャラクター生成オプションが衝突しています。");
        put(TERM_L_RED, "キャラクター生成オプションが衝突しています。", 10, 5);
        put(TERM_WHITE, "オプションを変更して、やり直してください。", 12, 5);
        put(TERM_WHITE, "[任意のキーで再開]", 23, 5);
        creation_key();
        // Returning false makes player_birth start again from the first menu, where the
        // conflicting options can be changed.
        return false;
    }
    bool ok = option_on(opt::birth_point_based) ? point_based_generation() : roller_generation();
    if (!ok) return false;
    return confirm_character();
}

// The quick start with the last character's choices; true when accepted.
bool quick_start()
{
    // A full copy, because the wipe on the next line destroys the values that are then carried
    // over one by one. What is not copied, such as experience and progress, starts fresh.
    const player_record old = player;
    player_wipe();
    player.sex = old.sex;
    player.race = old.race;
    player.pclass = old.pclass;
    player.hit_die = old.hit_die;
    player.exp_factor = old.exp_factor;
    player.age = old.age;
    player.social_class = old.social_class;
    player.gold_birth = old.gold_birth;
    player.height_birth = old.height_birth;
    player.weight_birth = old.weight_birth;
    player.stat_birth = old.stat_birth;
    std::memcpy(player.history, old.history, sizeof(player.history));
    // Keeping the table of hit point rolls gives the new character the same growth as the old one,
    // so nothing is rolled on this path.
    player.hp_table = old.hp_table;
    player.lev = player.level_max = 1;
    // Current gold, body and statistics are taken from the birth values and not from the old
    // character's last state, which play may have changed.
    player.gold = player.gold_birth;
    player.height = player.height_birth;
    player.weight = player.weight_birth;
    player.stat_maximum = player.stat_current = player.stat_birth;

    birth_options_take();
    finish_options();
    refresh_numbers();
    draw_character_sheet(4);
    return confirm_character();
}

bool ask_quick_start()
{
    term_clear();
    while (true) {
        put(TERM_WHITE, "クイックスタート機能(以前と同じキャラクターを使用する)を使用しますか。(y/n)? ", 2, 2);
        int k = creation_key();
        // Enter and escape count as no, so a quick start needs an explicit 'y'.
        if (k == '\r' || k == '\n' || k == ESCAPE || k == 'n' || k == 'N') return false;
        if (k == 'y' || k == 'Y') return true;
        if (k == '?') {
            show_birth_help("birth.hlp");
            continue;
        }
        invalid_key();
    }
}

} // namespace

void show_birth_help(const char* name) { show_help(name); }

int birth_menu(const birth_choice* choices, int count, int col, int width, const char* help_file,
               void (*show_info)(int index))
{
    (void)width;
    // The list starts at row 10 under the header and uses the rows that are left: a terminal of 24
    // rows shows 14 entries at once. The maximum below keeps at least one row on a very small
    // terminal.
    int rows = 24, cols = 80;
    term_size(&cols, &rows);
    for (int r = 10; r < rows; r++) term_erase(col, r, 255);
    int visible = std::max(rows - 10, 1);
    int top = 0, cur = 0;
    auto draw = [&]() {
        for (int i = 0; i < visible; i++) {
            int row = 10 + i;
            // Each row is erased before it is drawn, so scrolling leaves no remains of a longer
            // name and rows past the last entry stay blank.
            term_erase(col, row, 255);
            if (top + i < count) draw_menu_entry(choices[top + i], top + i, row, col, top + i == cur);
        }
    };
    // The menu stays on screen with the choice made highlighted.
    auto chosen = [&](int index) {
        cur = index;
        // Scrolls only when the choice is out of view, placing it on the last visible row. With 14
        // rows, choosing entry 20 from the top gives a top of 7, which shows entries 7 to 20.
        if (cur < top || cur >= top + visible) top = std::max(0, cur - visible + 1);
        draw();
        return index;
    };
    while (true) {
        draw();
        // With nothing to decide the entry is drawn and taken without waiting for a key, so such a
        // menu cannot be escaped.
        if (count <= 1) return 0;
        if (show_info) show_info(cur);
        term_goto(col, 10 + cur - top);
        int k = creation_key();
        if (k == '\r' || k == '\n') return cur;
        if (k == ESCAPE) return MENU_ESCAPE;
        if (k == '*') return chosen(pick_random_choice(choices, count));
        int letter = -1;
        // Letters are handled before the direction keys, so a letter always means an entry and
        // never moves the cursor, whatever target_dir would make of it.
        if (k >= 'a' && k <= 'z') letter = k - 'a';
        if (k >= 'A' && k <= 'Z') letter = k - 'A' + 26;
        if (letter >= 0) {
            if (letter < count) return chosen(letter);
            invalid_key();
            continue;
        }
        if (k == '?') {
            char name[128];
            // The help file is opened at the anchor of the highlighted entry.
            format_into(name, sizeof(name), "%s#%s", help_file, choices[cur].anchor);
            show_birth_help(name);
            continue;
        }
        if (k == '=') {
            birth_options_menu(true);
            continue;
        }
        int dir = target_dir(k);
        if (dir == 8 || dir == 2) {
            if (dir == 8 && cur > 0) cur--;
            if (dir == 2 && cur < count - 1) cur++;
            if (cur < top || cur >= top + visible) {
                // Applies when the cursor is outside the window altogether; the list then starts
                // at the cursor.
                top = cur;
            } else if (cur - top < 4 && top > 0) {
                // Keeps four entries of context above the cursor where the list has them, moving
                // one line for each key. The next branch does the same at the lower edge: with 14
                // rows and 20 entries, moving to entry 10 leaves three below it, so top goes from
                // 0 to 1.
                top--;
            } else if (top + visible - 1 - cur < 4 && top + visible < count) {
                top++;
            }
            continue;
        }
        invalid_key();
    }
}

bool ask_character_name()
{
    char buf[32];
    // The edit works on a copy, so a cancelled or emptied prompt leaves the current name
    // untouched.
    copy_bounded_text(buf, settings.full_name, sizeof(buf));
    bool ok = ask_text("キャラクターの名前を入力して下さい: ", buf, sizeof(buf));
    if (ok && buf[0]) copy_bounded_text(settings.full_name, buf, sizeof(settings.full_name));
    // Covers the case where no name existed before and none was given; after this call the name is
    // never empty.
    if (!settings.full_name[0]) copy_bounded(settings.full_name, "PLAYER", sizeof(settings.full_name));
    player.pending_window |= PW_PLAYER_0 | PW_PLAYER_1;
    return ok;
}

void player_birth()
{
    bool accepted = false;
    // Declining the quick start, or turning back on its last screen, leads into the full creation.
    if (previous_character_available && ask_quick_start()) accepted = quick_start();
    while (!accepted) accepted = full_creation();
    // Cleared once a new character exists, because the offer belonged to the one it has replaced.
    previous_character_available = false;

    // Sets the messages of the new character apart from older ones in the log.
    for (const char* line : {" ", "  ", "====================", "  ", " "}) log_message(line, MSG_GENERIC);

    outfit_list outfit = choose_outfit();
    give_outfit(outfit);
    stock_stores();
    // Requested last, because the outfit changes what the character carries, and the numbers
    // worked out for the sheet were made before it was given.
    player.pending_update |= PU_BONUS | PU_HP | PU_MANA | PU_SPELLS | PU_TORCH;
}
