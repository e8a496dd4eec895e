// The high-score file: building, ranking and inserting the fixed-width
// records, the reasons a score is not entered, and the paged score lists.
#include "persist/score.h"

#include "core/file.h"
#include "core/japanese.h"
#include "core/paths.h"
#include "core/term.h"
#include "core/text.h"
#include "data/player_info.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns the character in play into a record of text fields, finds its place among the stored ones
// by comparing the points text, and shifts the lower ones down to make room. Entering a score and
// drawing the lists both work on the shared score_fd, so a file has to be open there first; with
// none open they return early or show a message. record_score leaves the new place in score_rank,
// which list_scores_after_death later uses to choose and highlight the pages. A living character
// is ranked with the same builder and search, but its record is merged into the display and not
// written.
int score_fd = -1;
int score_rank = -1;

namespace {

// The field a record's text is written into, always terminated.
template <std::size_t N>
void put_field(char (&field)[N], const char* fmt, auto value)
{
    // The value is formatted in a roomier buffer first and then cut to the field, so a value wider
    // than its format cannot run into the next field of the record.
    char text[32];
    std::snprintf(text, sizeof(text), fmt, value);
    copy_bounded(field, text, N);
}

// A field's text without its leading spaces.
const char* skip_spaces(const char* text)
{
    while (*text == ' ') text++;
    return text;
}

// Numbers are stored right-aligned with leading spaces, as "  7" for level 7; text without digits
// gives 0.
int field_number(const char* text) { return std::atoi(skip_spaces(text)); }

const char* race_display_name(int index)
{
    // The index comes from text in the file, so it is checked against the loaded table before use;
    // an index outside it, or a table not loaded, shows as an empty name.
    if (index < 0 || static_cast<std::uint32_t>(index) >= p_race_head.record_count || !p_race_info) return "";
    return info_name(p_race_head, p_race_info[index].display_name);
}

const char* class_display_name(int index)
{
    if (index < 0 || static_cast<std::uint32_t>(index) >= p_class_head.record_count || !p_class_info) return "";
    return info_name(p_class_head, p_class_info[index].display_name);
}

// Counts the records of the file, at most SCORE_MAX.
int count_scores(int fd)
{
    // Records are read in turn until one fails, so the count is the length of the readable run
    // from the start. Each call goes through the file again.
    score_entry e;
    int n = 0;
    while (n < SCORE_MAX && read_score(fd, n, &e)) n++;
    return n;
}

bool score_blocked_by_cheats()
{
    // One mark that is set is enough to block the score, whatever the cheat options are at the
    // moment.
    for (std::uint8_t mark : settings.cheat_marks)
        if (mark) return true;
    return false;
}

// The three rows of one record, in its colour, for slot k of the page.
void show_score_rows(const score_entry& e, int rank, int k, std::uint8_t colour)
{
    char line[256];
    char more[64];
    // The record holds only text, so the numbers to be compared are parsed back here.
    int level = field_number(e.level);
    int depth = field_number(e.depth);

    format_into(line, sizeof(line), "%3d.%9s  %sという名の%sの%s (レベル %d)", rank + 1, e.points, e.name,
                race_display_name(field_number(e.race)), class_display_name(field_number(e.pclass)), level);
    // The highest level is added only when it differs upwards: level 28 with a maximum of 30 gets
    // the extra text, level 30 with 30 does not.
    if (level < field_number(e.max_level)) {
        format_into(more, sizeof(more), " (最高%dレベル)", field_number(e.max_level));
        append_bounded_text(line, more, sizeof(line));
    }
    // Each record takes three rows and a blank one. Slot 0 uses rows 2 to 4 and slot 4 uses rows
    // 18 to 20, which leaves row 23 free for the prompt.
    put_text_at(colour, line, 2 + 4 * k, 0);

    char where[32];
    if (depth == 0)
        format_into(where, sizeof(where), "(%s)", "町");
    else
        format_into(where, sizeof(where), "(%d%s)", depth, "階");
    // The two special causes are told apart by their exact text, so the constants in the header
    // must stay equal to what is already stored in score files.
    if (text_equal(e.cause, cause_alive))
        format_into(line, sizeof(line), "               まだ生きている %s", where);
    else if (text_equal(e.cause, cause_retired))
        format_into(line, sizeof(line), "               勝利の後に引退 %s", where);
    else
        format_into(line, sizeof(line), "               %sに殺された %s", e.cause, where);
    if (depth < field_number(e.max_depth)) {
        format_into(more, sizeof(more), " (最高%d階)", field_number(e.max_depth));
        append_bounded_text(line, more, sizeof(line));
    }
    put_text_at(colour, line, 3 + 4 * k, 0);

    char date[16];
    // A date of '@' and eight more characters is split as YYYY-MM-DD, from offsets 1, 5 and 7.
    // Other text, such as that of a live character, is shown as it stands.
    if (e.date[0] == '@' && std::strlen(e.date) == 9)
        format_into(date, sizeof(date), "%.4s-%.2s-%.2s", e.date + 1, e.date + 5, e.date + 7);
    else
        copy_bounded(date, e.date, sizeof(date));
    format_into(line, sizeof(line), "        (ユーザー:%s, 日付:%s, 所持金:%s, ターン:%s)", skip_spaces(e.user), date,
                skip_spaces(e.gold), skip_spaces(e.turns));
    put_text_at(colour, line, 4 + 4 * k, 0);
}

// The view around a position: the first five and the ten about it when it
// lies below the tenth place, the first fifteen otherwise.
void show_around(int position, int highlight, const score_entry* extra)
{
    // Position is 0-based, so 9 is the tenth place and still fits the plain list. Position 12
    // shows records 0 to 4 first and then starts again at record 10.
    if (position > 9) {
        list_scores(0, 5, highlight, extra);
        list_scores(position - 2, position + 7, highlight, extra);
    } else {
        list_scores(0, 15, highlight, extra);
    }
}

} // namespace

bool open_score_file(bool writable)
{
    // A file left open is closed first, so its descriptor is not lost when score_fd is
    // overwritten.
    close_score_file();
    char path[path_max];
    if (join_path(path, sizeof(path), dir_path(DIR_APEX), score_file_name) != 0) return false;
    score_fd = file_open_raw(path, writable ? RAW_READ_WRITE : RAW_READ);
    return score_fd >= 0;
}

void close_score_file()
{
    if (score_fd >= 0) file_close_raw(score_fd);
    // Resetting to -1 makes a second call harmless and lets the other functions see that no file
    // is open.
    score_fd = -1;
}

std::uint32_t total_points()
{
    // With 1200 experience and a deepest depth of 15 the sum is 2700. Easy mode makes it 675, and
    // nightmare mode on top of that 2025. The division comes first and drops its remainder.
    std::uint32_t points = static_cast<std::uint32_t>(player.exp_max) + 100u * static_cast<std::uint32_t>(player.max_depth);
    if (settings.birth_in_force[option_row(opt::birth_easy_mode) - first_birth_option]) points /= 4;
    if (settings.birth_in_force[option_row(opt::birth_nightmare_mode) - first_birth_option]) points *= 3;
    return points;
}

void cut_cause(char* field, std::size_t size, const char* cause)
{
    copy_bounded_text(field, cause, size);
}

void score_date_text(char* buf, std::size_t size, std::time_t when)
{
    std::tm* local = std::localtime(&when);
    // The fallback has the same '@' and eight digits, so the display splits it like a real date.
    if (!local || std::strftime(buf, size, "@%Y%m%d", local) == 0) copy_bounded(buf, "@00000000", size);
}

void build_score_entry(score_entry* entry, const char* date, const char* cause)
{
    // Zeroing the whole record first keeps the unused bytes after each terminator at 0, since the
    // record is written to the file as raw bytes.
    std::memset(entry, 0, sizeof(*entry));
    std::snprintf(entry->version, sizeof(entry->version), "%u.%u.%u", 0u, 5u, 2u);
    put_field(entry->points, "%9lu", static_cast<unsigned long>(total_points()));
    // Negative gold, like a negative turn below, is stored as 0, because the cast to unsigned
    // would turn it into a huge number.
    put_field(entry->gold, "%9lu", static_cast<unsigned long>(player.gold < 0 ? 0 : player.gold));
    put_field(entry->turns, "%9lu", static_cast<unsigned long>(game_turn < 0 ? 0 : game_turn));
    copy_bounded(entry->date, date, sizeof(entry->date));
    // A cut name keeps its two-byte characters whole, as the cause does.
    copy_bounded_text(entry->name, settings.full_name, sizeof(entry->name));
    put_field(entry->user, "%7u", 0u);
    put_field(entry->sex, "%c", player.sex ? 'm' : 'f');
    put_field(entry->race, "%2d", static_cast<int>(player.race));
    put_field(entry->pclass, "%2d", static_cast<int>(player.pclass));
    put_field(entry->level, "%3d", static_cast<int>(player.lev));
    put_field(entry->depth, "%3d", static_cast<int>(player.depth));
    put_field(entry->max_level, "%3d", static_cast<int>(player.level_max));
    put_field(entry->max_depth, "%3d", static_cast<int>(player.max_depth));
    cut_cause(entry->cause, sizeof(entry->cause), cause);
}

bool read_score(int fd, int i, score_entry* entry)
{
    if (fd < 0 || i < 0) return false;
    // Records have a fixed size, so record i starts at byte i * 128; record 3 is at byte 384.
    if (file_seek_abs(fd, static_cast<std::int64_t>(i) * SCORE_RECORD_SIZE) != 0) return false;
    if (file_read_all(fd, entry, sizeof(*entry)) != 0) return false;
    // A damaged record still ends every field.
    entry->cause[sizeof(entry->cause) - 1] = 0;
    entry->points[sizeof(entry->points) - 1] = 0;
    return true;
}

int find_score_position(int fd, const score_entry& entry)
{
    score_entry e;
    int i = 0;
    for (; i < SCORE_MAX; i++) {
        if (!read_score(fd, i, &e)) return i;
        // Comparing text works because points are padded on the left and a space sorts before a
        // digit: "      950" is below "     1200". The test is strict, so the search passes over
        // equal scores.
        if (std::strcmp(e.points, entry.points) < 0) return i;
    }
    return SCORE_MAX - 1;
}

int insert_score(int fd, const score_entry& entry)
{
    if (fd < 0) return -1;
    int position = find_score_position(fd, entry);
    // pending holds the record to be written next: first the new one, then at each step the one
    // just displaced.
    score_entry pending = entry;
    for (int i = position; i < SCORE_MAX; i++) {
        score_entry old;
        // The old record has to be read before it is overwritten, and the read moves the file
        // position, hence the second seek to the same place.
        bool more = read_score(fd, i, &old);
        if (file_seek_abs(fd, static_cast<std::int64_t>(i) * SCORE_RECORD_SIZE) != 0) return -1;
        if (file_write_all(fd, &pending, sizeof(pending)) != 0) return -1;
        // A failed read means the slot was past the end, so the last displaced record has just
        // been appended and nothing is left to move. In a full file the loop ends at SCORE_MAX and
        // the final pending record is dropped.
        if (!more) break;
        pending = old;
    }
    return position;
}

void record_score(std::time_t time_of_death)
{
    if (score_fd < 0) return;
    const char* refusal = nullptr;
    bool winner = player.winner != 0;
    // Cheating is tested first and blocks winners too, while the two causes for breaking off a
    // game block only characters who have not won.
    if (score_blocked_by_cheats())
        refusal = "詐欺をやった人はスコアが記録されません。";
    else if (!winner && text_equal(player.cause_of_death, cause_interrupted))
        refusal = "強制終了のためスコアが記録されません。";
    else if (!winner && text_equal(player.cause_of_death, cause_quit))
        refusal = "途中終了のためスコアが記録されません。";
    if (refusal) {
        message_print(MSG_FAIL, 0, refusal);
        acknowledge_messages();
        // A refusal leaves score_rank as it was, so when nothing was entered before, the list
        // after death is the plain one.
        return;
    }
    char date[16];
    score_date_text(date, sizeof(date), time_of_death);
    score_entry entry;
    build_score_entry(&entry, date, player.cause_of_death);
    score_rank = insert_score(score_fd, entry);
}

void list_scores(int from, int to, int highlight, const score_entry* extra)
{
    if (score_fd < 0) return;
    if (from < 0) from = 0;
    // A negative end stands for the first ten places.
    if (to < 0) to = 10;
    if (to > SCORE_MAX) to = SCORE_MAX;

    int count = count_scores(score_fd);
    int extra_at = -1;
    if (extra) {
        extra_at = find_score_position(score_fd, *extra);
        if (extra_at > count) extra_at = count;
        // The extra record takes a place of its own in the numbering, so the total grows by one
        // before it is cut to the requested end.
        count++;
    }
    if (count > to) count = to;

    for (int first = from; first < count; first += 5) {
        term_clear();
        char head[128];
        format_into(head, sizeof(head), "                %s : 勇者の殿堂", game_name);
        put_text_at(TERM_WHITE, head, 0, 0);
        if (first > 0) {
            format_into(head, sizeof(head), "( %d 位以下 )", first + 1);
            put_text_at(TERM_WHITE, head, 0, 52);
        }
        for (int k = 0; k < 5 && first + k < count; k++) {
            int shown = first + k;
            score_entry e;
            std::uint8_t colour = shown == highlight ? TERM_YELLOW : TERM_WHITE;
            if (shown == extra_at) {
                // The live record comes from memory and gets its own colour, even when its place
                // is also the highlighted one.
                e = *extra;
                colour = TERM_L_GREEN;
            } else {
                // Records after the extra one are read one place earlier.
                int index = extra_at >= 0 && shown > extra_at ? shown - 1 : shown;
                if (!read_score(score_fd, index, &e)) break;
            }
            show_score_rows(e, shown, k, colour);
        }
        put_text_at(TERM_WHITE, "[ ESCで中断, その他のキーで続けます ]", 23, 21);
        term_refresh();
        // Escape ends this list only; other keys go on to the next five.
        if (read_key() == ESCAPE) break;
    }
}

void list_scores_after_death()
{
    if (score_fd < 0) {
        message_print(MSG_FAIL, 0, "スコア・ファイルが使用できません。");
        acknowledge_messages();
        return;
    }
    if (score_rank < 0)
        list_scores(0, 10, -1, nullptr);
    else
        show_around(score_rank, score_rank, nullptr);
}

void forecast_rank()
{
    if (score_fd < 0) {
        message_print(MSG_FAIL, 0, "スコア・ファイルが使用できません。");
        acknowledge_messages();
        return;
    }
    score_entry live;
    build_score_entry(&live, "今日", cause_alive);
    // The "today" text in the record is display text and takes no part in the ranking, which looks
    // at points alone.
    show_around(find_score_position(score_fd, live), -1, &live);
}

void show_score_list(int fd, bool during_game)
{
    // The lists read the shared score_fd, so the caller's file is put there for the time of the
    // call and the earlier value is restored afterwards. The caller's file is not closed here.
    int kept = score_fd;
    score_fd = fd;
    if (during_game && character_ready)
        forecast_rank();
    else
        list_scores(0, SCORE_MAX, -1, nullptr);
    score_fd = kept;
}
