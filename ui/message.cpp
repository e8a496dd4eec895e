// Message types, the message log and the message line with its "-続く-" wait.
#include "ui/message.h"

#include "core/japanese.h"
#include "core/term.h"
#include "core/text.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/options.h"
#include "world/game.h"

#include <cstdarg>
#include <cstring>

namespace {

// The index is the message type, so the order must follow message_type in the header. A missing
// name would leave a null pointer at the end for make_name_fields and find_message_type to read.
constexpr std::array<const char*, MSG_TYPE_COUNT> type_names = {
    "generic", "fail", "succeed", "effect", "monster", "note", "bell", "timeout", "cheat", "death",
    "hitpoint_warn", "resist", "feeling", "hit", "miss", "flee", "drop", "pickup", "curse", "kill",
    "level", "study", "shoot", "quaff", "zap", "throw", "fuel", "eat", "dsm", "teleport",
    "tplevel", "spell_fail", "tpother", "hitwall", "store", "store_angry", "store_happy", "dig",
    "opendoor", "shutdoor", "bash", "spike", "disarm_succeed", "disarm_fail", "stairs", "quest_fail",
    "quest_succeed", "trap", "critical_hit", "find", "item_resist", "item_damage", "item_bonus",
    "item_break", "item_recharge", "pseudo_id", "theft", "mon_fail", "summon", "describe", "detect",
    "ffall", "room_desc",
};

// Copies at most 15 bytes of a name into a zeroed field, so the terminators and the extra empty
// field come from the initialiser.
constexpr std::array<std::array<char, 16>, MSG_TYPE_COUNT + 1> make_name_fields()
{
    std::array<std::array<char, 16>, MSG_TYPE_COUNT + 1> out{};
    for (int i = 0; i < MSG_TYPE_COUNT; i++)
        for (int k = 0; type_names[i][k] && k < 15; k++) out[i][k] = type_names[i][k];
    return out;
}

// A quarter of MESSAGE_BUF_MAX, so tail steps through 8192, 16384 and 24576 and lands exactly on
// the buffer end at 32768.
constexpr int LOG_WINDOW = 8192; // texts reused or freed in steps of this size

// Age 0 is the newest entry, one slot before next. With next at 5, age 2 gives (5 + 2048 - 1 - 2)
// % 2048 = 2.
int entry_index(int age) { return (msg_log.next + MESSAGE_LOG_MAX - 1 - age) % MESSAGE_LOG_MAX; }

const char* entry_text(const message_entry& e) { return &msg_log.buffer[e.text_pos]; }

// Needs a non-empty ring: moving last past next would make an empty log look almost full.
void drop_oldest() { msg_log.last = static_cast<std::uint16_t>((msg_log.last + 1) % MESSAGE_LOG_MAX); }

// Adds an entry at the newest end, dropping the oldest when the ring is full.
void push_entry(std::uint16_t pos, int type)
{
    // One slot stays unused because next == last has to mean empty, so the ring holds at most 2047
    // entries.
    if ((msg_log.next + 1) % MESSAGE_LOG_MAX == msg_log.last) drop_oldest();
    message_entry& e = msg_log.entries[msg_log.next];
    e.text_pos = pos;
    e.type = static_cast<std::uint16_t>(type);
    e.count = 1;
    msg_log.next = static_cast<std::uint16_t>((msg_log.next + 1) % MESSAGE_LOG_MAX);
}

// Waits for the player to acknowledge the message line at column x.
void wait_more(int x)
{
    term_put_text(x, 0, -1, TERM_L_BLUE, "-続く-");
    term_refresh();
    while (true) {
        int k = read_key();
        if (k == ESCAPE || k == ' ' || k == '\n' || k == '\r') break;
        if (option_on(opt::quick_messages)) break;
        // This logs and beeps without going through show_message, so a wrong key cannot start a
        // second wait inside this one.
        alert_bell("無効なキーです!");
    }
    term_erase(0, 0, 255);
}

// Shows one message on row 0, splitting it when it is wider than the line.
void show_message(int type, const char* text)
{
    if (!message_shown) message_column = 0;
    int width = term_extent_of().width;
    int n = text ? static_cast<int>(std::strlen(text)) : 0;
    // The 8 columns kept free on the right leave room for the wait prompt. On an 80-column line
    // the limit is 72: a 42-byte text at column 30 still fits, a 43-byte one waits first.
    if (message_shown && (!text || width - 8 < message_column + n)) {
        wait_more(message_column);
        message_shown = false;
        message_column = 0;
    }
    // A text over 1000 bytes is neither logged nor drawn.
    if (!text || n > 1000) return;

    if (character_ready && !player.dead) log_message(text, type);
    player.pending_window |= PW_MESSAGE;
    // With auto_more the text is not drawn on row 0 and message_shown is not set, so no wait
    // follows from it.
    if (option_on(opt::auto_more)) {
        window_stuff();
        return;
    }

    // An out-of-range type borrows the generic colour.
    std::uint8_t colour = message_colours[type < MSG_TYPE_COUNT && type >= 0 ? type : 0];
    if (!colour) colour = TERM_WHITE;
    char buf[1024 + 2];
    copy_bounded(buf, text, sizeof(buf) - 1);
    char* t = buf;
    int limit = width - 8;
    while (static_cast<int>(std::strlen(t)) > limit && limit > 0) {
        std::size_t split = split_position(t, static_cast<std::size_t>(limit), true);
        if (split <= 1) split = split_position(t, static_cast<std::size_t>(limit), false);
        // The step back further down can undo one byte, so a split of 1 could leave t where it was
        // and the loop would not end.
        if (split <= 1) split = 2; // always make progress
        char keep = t[split];
        t[split] = '\0';
        term_put_text(0, 0, -1, colour, t);
        wait_more(static_cast<int>(split) + 1);
        t[split] = keep;
        t += split;
        // The rest goes on indented by one space: a leading space is kept;
        // otherwise a space goes in front (the byte before was already shown),
        // so a two-byte character is never broken.
        if (*t != ' ') {
            t--;
            *t = ' ';
        }
    }
    // After a split message_column is 0, because a text over the limit gets here only from an
    // empty line.
    term_put_text(message_column, 0, -1, colour, t);
    message_shown = true;
    message_column += static_cast<int>(std::strlen(t)) + 1;
    if (option_on(opt::fresh_after)) term_refresh();
}

} // namespace

const std::array<std::array<char, 16>, MSG_TYPE_COUNT + 1> message_type_names = make_name_fields();

message_log msg_log;
std::array<std::uint8_t, MSG_TYPE_COUNT> message_colours;
bool message_shown = false;
int message_column = 0;
bool use_sound = false;

// The match is exact, including case; a null name gives -1.
int find_message_type(const char* name)
{
    for (int i = 0; i < MSG_TYPE_COUNT; i++)
        if (name && std::strcmp(type_names[i], name) == 0) return i;
    return -1;
}

void init_messages()
{
    std::memset(&msg_log, 0, sizeof(msg_log));
    // Declares the entire buffer free, so the first pass through it frees no blocks.
    msg_log.tail = MESSAGE_BUF_MAX;
    message_colours.fill(TERM_WHITE);
    message_shown = false;
    message_column = 0;
}

void play_type_sound(int type)
{
    if (use_sound && type >= 0 && type < MSG_TYPE_COUNT) term_extra(TERM_XTRA_SOUND, type);
}

// The sound argument is just a switch; the type picks the sound, which starts before show_message
// can block on a key.
void message_print(int type, int sound, const char* text)
{
    if (sound != -1) play_type_sound(type);
    show_message(type, text);
}

void message_format(int type, int sound, const char* fmt, ...)
{
    char buf[1024];
    std::va_list ap;
    va_start(ap, fmt);
    vformat_into(buf, sizeof(buf), fmt, ap);
    va_end(ap);
    message_print(type, sound, buf);
}

void msg_print(const char* text) { message_print(MSG_GENERIC, 0, text); }

void msg_format(const char* fmt, ...)
{
    char buf[1024];
    std::va_list ap;
    va_start(ap, fmt);
    vformat_into(buf, sizeof(buf), fmt, ap);
    va_end(ap);
    message_print(MSG_GENERIC, 0, buf);
}

void acknowledge_messages()
{
    if (message_shown) {
        wait_more(message_column);
        message_shown = false;
    }
    message_column = 0;
}

void log_message(const char* text, int type)
{
    if (!text) return;
    std::size_t n = std::strlen(text);
    // Keeps n + 1 within one block, so the single tail step below makes enough room.
    if (n >= LOG_WINDOW) return;
    int count = message_count();

    // The same text as the newest entry only counts again.
    if (count > 0) {
        message_entry& newest = msg_log.entries[entry_index(0)];
        if (std::strcmp(entry_text(newest), text) == 0) {
            // The counter stops at 65535 instead of wrapping to 0. The entry keeps its first type
            // even if the repeat has another.
            if (newest.count < 0xFFFF) newest.count++;
            return;
        }
    }

    // A recent equal text is shared by a new entry.
    int look = std::min(count / 4, 32);
    // Looks at a quarter of the log, up to 32 entries: with 40 logged it checks 10, with 3 it
    // checks none.
    for (int age = 0; age < look; age++) {
        message_entry& e = msg_log.entries[entry_index(age)];
        // Distance from head back to the text, also across the wrap: head 100 and text_pos 32700
        // give (100 + 32768 - 32700) % 32768 = 168.
        int behind = (msg_log.head + MESSAGE_BUF_MAX - e.text_pos) % MESSAGE_BUF_MAX;
        if (behind > LOG_WINDOW) continue;
        if (std::strcmp(entry_text(e), text) == 0) {
            push_entry(e.text_pos, type);
            return;
        }
    }

    // Wrap to the start of the buffer when the text does not fit before its end.
    if (msg_log.head + n + 1 > MESSAGE_BUF_MAX - 1) {
        while (message_count() > 0 && msg_log.entries[msg_log.last].text_pos >= msg_log.head) drop_oldest();
        // A tail of 0 makes the next check free the first block. With head at 32700 and n at 100,
        // both become 0, then 0 < 101 moves tail to 8192.
        if (msg_log.tail >= msg_log.head) msg_log.tail = 0;
        msg_log.head = 0;
    }

    // Free another block ahead of the head when the text would reach the tail.
    if (msg_log.tail < msg_log.head + n + 1) {
        msg_log.tail = static_cast<std::uint16_t>(msg_log.tail + LOG_WINDOW);
        while (message_count() > 0 && msg_log.entries[msg_log.last].text_pos >= msg_log.head &&
               msg_log.entries[msg_log.last].text_pos < msg_log.tail)
            drop_oldest();
    }

    // The terminator is copied too, as readers of entry_text depend on it. The entry must be
    // pushed before head moves, since it records where the text starts.
    std::memcpy(&msg_log.buffer[msg_log.head], text, n + 1);
    push_entry(msg_log.head, type);
    msg_log.head = static_cast<std::uint16_t>(msg_log.head + n + 1);
}

int message_count() { return (msg_log.next + MESSAGE_LOG_MAX - msg_log.last) % MESSAGE_LOG_MAX; }

// A repeated entry is built in one static buffer that the next such call overwrites; others point
// into the log. Use or copy the result before asking again or logging. An age outside the log
// gives an empty string.
const char* message_text(int age)
{
    static char buf[1024];
    if (age < 0 || age >= message_count()) return "";
    const message_entry& e = msg_log.entries[entry_index(age)];
    if (e.count > 1) {
        format_into(buf, sizeof(buf), "%s <%dx>", entry_text(e), static_cast<int>(e.count));
        return buf;
    }
    return entry_text(e);
}

int message_type_of(int age)
{
    if (age < 0 || age >= message_count()) return 0;
    return msg_log.entries[entry_index(age)].type;
}

std::uint8_t message_colour_of(int age)
{
    int type = message_type_of(age);
    // log_message stores types unchecked, and -1 is kept as 65535, so testing the upper bound
    // covers negative types too.
    std::uint8_t c = type < MSG_TYPE_COUNT ? message_colours[type] : std::uint8_t{TERM_WHITE};
    return c ? c : std::uint8_t{TERM_WHITE};
}

// Returns 0 on success and 1 for a bad type. A stored colour of 0 is read back as white.
int set_message_colour(int type, std::uint8_t colour)
{
    if (type < 0 || type >= MSG_TYPE_COUNT) return 1;
    message_colours[type] = colour;
    return 0;
}

void alert_bell(const char* reason)
{
    term_refresh();
    if (character_ready && reason) log_message(reason, MSG_BELL);
    if (option_on(opt::ring_bell)) term_extra(TERM_XTRA_NOISE, 0);
    flush_input();
}
