// The high-score file "scores.raw": fixed-width text records of 128 bytes,
// best first, at most 100 of them; entering a score, and the paged lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

inline constexpr int SCORE_RECORD_SIZE = 128;
inline constexpr int SCORE_MAX = 100;
inline constexpr const char* score_file_name = "scores.raw";

// One record. Every field is ASCII (the name and the cause may hold
// Shift-JIS) terminated inside its width; unused bytes are 0.
struct score_entry {
    char version[8];   // "0.5.2"
    char points[10];   // "%9lu": right-aligned, so byte order is score order
    char gold[10];     // "%9lu"
    char turns[10];    // "%9lu", the game turn
    char date[10];     // "@YYYYMMDD", or "今日" for a live character
    char name[16];     // at most 15 bytes, never half a two-byte character
    char user[8];      // "%7u"
    char sex[2];       // "m" or "f"
    char race[3];      // "%2d"
    char pclass[3];    // "%2d"
    char level[4];     // "%3d"
    char depth[4];     // "%3d"
    char max_level[4]; // "%3d"
    char max_depth[4]; // "%3d"
    char cause[32];    // at most 31 bytes; "nobody (yet!)" live, "Ripe Old Age" retired
};
static_assert(sizeof(score_entry) == SCORE_RECORD_SIZE);

// The causes with a meaning of their own.
inline constexpr const char* cause_alive = "nobody (yet!)";
inline constexpr const char* cause_retired = "Ripe Old Age";
inline constexpr const char* cause_quit = "途中終了";
inline constexpr const char* cause_interrupted = "強制終了";

// The score file while a game ends or the list is shown (-1 when closed),
// and the 0-based rank of the last entered score (-1 when none).
extern int score_fd;
extern int score_rank;

// Opens apex/scores.raw read-write (or read-only) into score_fd; true when open.
bool open_score_file(bool writable);
void close_score_file();

// The character's points: maximum experience + 100 x deepest depth, a
// quarter in easy mode, then three times that in nightmare mode.
std::uint32_t total_points();

// Copies a cause into a field of size bytes, cut back to a character boundary.
void cut_cause(char* field, std::size_t size, const char* cause);

// Fills a record from the character in play with the given date text and cause.
void build_score_entry(score_entry* entry, const char* date, const char* cause);
// The "@YYYYMMDD" date text of a moment in local time (buf of at least 10 bytes).
void score_date_text(char* buf, std::size_t size, std::time_t when);

// Where a record would go in the file: the first record whose points compare
// lower, so that equal scores keep the older entry first; the number of
// records when none does; 99 when the file is full and none does.
int find_score_position(int fd, const score_entry& entry);
// Inserts a record, pushing the later ones down and the 101st out; the
// 0-based rank, or -1 when the file could not be written.
int insert_score(int fd, const score_entry& entry);
// Reads record i (0-based); false past the end or on an error.
bool read_score(int fd, int i, score_entry* entry);

// Enters the dead character's score, or says why it is not entered.
void record_score(std::time_t time_of_death);

// Pages of five records from..to-1 of the open file, the rank highlight
// marked, and an extra (live) record placed where it would rank.
void list_scores(int from, int to, int highlight, const score_entry* extra);
// The list shown after a death, around the rank just entered.
void list_scores_after_death();
// Where the living character would rank, shown among its neighbours.
void forecast_rank();

// The front end's score menu: a file opened by the caller (read-only) is
// shown as the forecast during a game, the whole list otherwise.
void show_score_list(int fd, bool during_game);
