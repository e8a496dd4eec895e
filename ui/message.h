// The message line, message types and the message log; the standard prompts
// (yes/no, one key, text, quantity, any key), nested screen saves, row
// printing and wrapped text for the screen and for dump files.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

// The 63 message types; each is also a sound event and a colour index.
enum message_type : int {
    MSG_GENERIC = 0,
    MSG_FAIL,
    MSG_SUCCEED,
    MSG_EFFECT,
    MSG_MONSTER,
    MSG_NOTE,
    MSG_BELL,
    MSG_TIMEOUT,
    MSG_CHEAT,
    MSG_DEATH,
    MSG_HITPOINT_WARN,
    MSG_RESIST,
    MSG_FEELING,
    MSG_HIT,
    MSG_MISS,
    MSG_FLEE,
    MSG_DROP,
    MSG_PICKUP,
    MSG_CURSE,
    MSG_KILL,
    MSG_LEVEL,
    MSG_STUDY,
    MSG_SHOOT,
    MSG_QUAFF,
    MSG_ZAP,
    MSG_THROW,
    MSG_FUEL,
    MSG_EAT,
    MSG_DSM,
    MSG_TELEPORT,
    MSG_TPLEVEL,
    MSG_SPELL_FAIL,
    MSG_TPOTHER,
    MSG_HITWALL,
    MSG_STORE,
    MSG_STORE_ANGRY,
    MSG_STORE_HAPPY,
    MSG_DIG,
    MSG_OPENDOOR,
    MSG_SHUTDOOR,
    MSG_BASH,
    MSG_SPIKE,
    MSG_DISARM_SUCCEED,
    MSG_DISARM_FAIL,
    MSG_STAIRS,
    MSG_QUEST_FAIL,
    MSG_QUEST_SUCCEED,
    MSG_TRAP,
    MSG_CRITICAL_HIT,
    MSG_FIND,
    MSG_ITEM_RESIST,
    MSG_ITEM_DAMAGE,
    MSG_ITEM_BONUS,
    MSG_ITEM_BREAK,
    MSG_ITEM_RECHARGE,
    MSG_PSEUDO_ID,
    MSG_THEFT,
    MSG_MON_FAIL,
    MSG_SUMMON,
    MSG_DESCRIBE,
    MSG_DETECT,
    MSG_FFALL,
    MSG_ROOM_DESC,
    MSG_TYPE_COUNT
};
static_assert(MSG_ROOM_DESC == 62 && MSG_TYPE_COUNT == 63);

// Names of the types (sound configuration, preference files), as 16-byte
// fields ending with an empty one.
extern const std::array<std::array<char, 16>, MSG_TYPE_COUNT + 1> message_type_names;

// The type whose name this is, or -1.
int find_message_type(const char* name);

// Sizes of the message log.
inline constexpr int MESSAGE_LOG_MAX = 2048;
inline constexpr int MESSAGE_BUF_MAX = 32768;

// The log: a circular text buffer and a ring of entries.
struct message_entry {
    std::uint16_t text_pos;
    std::uint16_t type;
    std::uint16_t count;
};
struct message_log {
    std::array<char, MESSAGE_BUF_MAX> buffer;
    std::array<message_entry, MESSAGE_LOG_MAX> entries;
    std::uint16_t next;
    std::uint16_t last;
    std::uint16_t head;
    std::uint16_t tail;
};
extern message_log msg_log;
extern std::array<std::uint8_t, MSG_TYPE_COUNT> message_colours;

// A message is on row 0 and not yet acknowledged; the next free column.
extern bool message_shown;
extern int message_column;

// Empties the log and resets the colours (the start-up step for the log).
void init_messages();

// Shows and logs a message. sound: -1 plays nothing; otherwise the type's
// sound is played when sound is on. A nullptr text only acknowledges.
void message_print(int type, int sound, const char* text);
void message_format(int type, int sound, const char* fmt, ...);
// Shorthands: generic messages with their sound.
void msg_print(const char* text);
void msg_format(const char* fmt, ...);

// Waits for "-続く-" if a message is showing; the line then counts as empty.
void acknowledge_messages();

void log_message(const char* text, int type);
int message_count();
const char* message_text(int age);
int message_type_of(int age);
std::uint8_t message_colour_of(int age);
int set_message_colour(int type, std::uint8_t colour);

// Sounds are on (the front end's setting); message sounds play only then.
extern bool use_sound;

// Beep and flush input; the reason is logged with type MSG_BELL.
void alert_bell(const char* reason);
void play_type_sound(int type);

// Row printing.
void put_text_at(std::uint8_t colour, const char* text, int row, int col);
void print_at(std::uint8_t colour, const char* text, int row, int col);
void print_at(const char* text, int row, int col); // in white
void erase_rows_from(int row);

// Prompts.
bool ask_yes_no(const char* prompt);
bool ask_key(const char* prompt, int* key);
bool ask_text(const char* prompt, char* buf, int size);
// Edits buf at the cursor position (the body of ask_text); false for escape.
bool edit_text_field(char* buf, int size);
int ask_quantity(const char* prompt, int max);
void press_any_key(int row);

// Nested screen saves: only the outermost save and its restore copy.
void push_screen();
void pop_screen();
extern int screen_depth;

// Wrapped text at the cursor, with the margin and wrap column below.
void wrapped_text(std::uint8_t colour, const char* text);
extern int text_wrap_width; // 1 .. terminal width, otherwise the width
extern int text_left_margin;

// Wrapped text into the current dump file.
extern std::FILE* dump_file;
void wrapped_file_text(const char* text, bool indented);

// The message log viewer, the previous-message recall and the note command.
void show_message_log();
void show_previous_message();
void take_note();
