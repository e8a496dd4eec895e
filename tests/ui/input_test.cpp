// The key reader, macros, the text form of keys and the command reader.
#include "tests/support/support.h"

#include "core/text.h"
#include "object/inven.h"
#include "object/use.h"
#include "persist/dump.h"
#include "persist/pref.h"
#include "player/commands.h"
#include "player/magic.h"
#include "town/store.h"
#include "ui/knowledge.h"
#include "world/commands.h"
#include "world/startup.h"
#include "ui/command.h"

#include <cstring>
#include <string>
#include <vector>

using support::GameFixture;

namespace {

struct InputTest : GameFixture {
    // Every key read until the input runs dry (escape from then on).
    std::string read_all()
    {
        std::string out;
        // At the end of input read_key sets input_closed and hands back an escape nobody typed.
        // The flag is therefore tested after the read and before the push, which keeps that escape
        // out of the result while a typed one stays in. The flag remains set on return, so a test
        // clears it before reading again.
        while (true) {
            int k = read_key();
            if (input_closed) break;
            out.push_back(static_cast<char>(k));
        }
        return out;
    }
};

} // namespace

TEST_F(InputTest, MacrosExpandTheLongestTriggerOnce)
{
    struct {
        const char* triggers[2]; // with their actions below; nullptr: none
        const char* actions[2];
        const char* typed;
        const char* read;
        const char* why;
    } cases[] = {
        {{"ab", "abc"}, {"X", "Y"}, "ab", "X", "a then b and a pause runs the shorter trigger"},
        {{"ab", "abc"}, {"X", "Y"}, "abc", "Y", "the longest trigger wins"},
        {{"ab", "abc"}, {"X", "Y"}, "abd", "Xd", "keys beyond the trigger come after the action"},
        {{"ab", nullptr}, {"X", nullptr}, "aq", "aq", "keys that fit no trigger come back in order"},
        {{"a", nullptr}, {"aa", nullptr}, "ab", "aab", "an action is not expanded again"},
    };
    for (const auto& c : cases) {
        // The cases reuse triggers such as "ab", and a macro left from the case before would
        // change which one matches.
        free_macros();
        for (int i = 0; i < 2; i++)
            if (c.triggers[i]) add_macro(c.triggers[i], c.actions[i]);
        input_closed = false;
        // Everything is queued before the first read, so running out of keys acts as the pause. In
        // the first case nothing follows "ab", and "abc" can no longer be completed.
        keys(c.typed);
        EXPECT_EQ(read_all(), c.read) << c.why;
    }
}

TEST_F(InputTest, SpecialSequenceIsSwallowedWithoutAMacro)
{
    keys("\\x1fSx3B\\r"); // shift-F1 as the front ends send it
    keys("k");
    EXPECT_EQ(read_all(), "k");
    input_closed = false;
    // add_macro takes raw bytes, so the compiler turns \x1f into byte 31 here. The doubled
    // backslashes passed to keys() are decoded by escape_to_bytes instead. Both give the same
    // sequence.
    add_macro("\x1fSx3B\r", "V");
    keys("\\x1fSx3B\\r");
    EXPECT_EQ(read_all(), "V") << "a macro can match the sequence";
}

TEST_F(InputTest, MarkerBytesAndGraveAccent)
{
    keys("\\x1d`z");
    std::string got = read_all();
    EXPECT_EQ(got, std::string("\x1b") + "z") << "29 is dropped, the grave accent is escape";
}

TEST_F(InputTest, PollOnEmptyQueueReturnsZero)
{
    // A poll does not wait, so an empty queue gives 0 and does not count as the end of input. The
    // flag has to be set again before the second poll.
    read_poll = true;
    EXPECT_EQ(read_key(), 0);
    EXPECT_FALSE(input_closed);
    EXPECT_FALSE(read_poll) << "the request is one-shot";
    keys("q");
    read_poll = true;
    EXPECT_EQ(read_key(), 'q');
}

TEST_F(InputTest, PendingKeysComeFirstAndFlushDiscards)
{
    // pending_keys is read ahead of the terminal's queue, so x and y come out before the z.
    pending_keys = "xy";
    keys("z");
    EXPECT_EQ(read_key(), 'x');
    EXPECT_EQ(read_key(), 'y');
    EXPECT_EQ(read_key(), 'z');
    keys("abc");
    // With abc discarded and no burst left, the next read meets the end of input. That makes
    // input_closed the proof that the flush worked; the key returned says nothing.
    flush_input();
    read_key();
    EXPECT_TRUE(input_closed) << "a flush empties the queue before reading";
}

TEST(KeyText, EscapesBothWays)
{
    // The left column is the text form, with its backslashes doubled for C++, and the right column
    // holds the bytes it must give. An unknown escape vanishes together with its letter, so a\qb
    // becomes ab.
    struct {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"\\e", "\x1b"},     {"\\s", " "},        {"\\b", "\x08"},    {"\\n", "\n"},     {"\\r", "\r"},
        {"\\t", "\t"},       {"\\a", "\x07"},     {"\\\\", "\\"},     {"\\^", "^"},      {"^X", "\x18"},
        {"\\x41", "A"},      {"\\xe9", "\xe9"},   {"a\\qb", "ab"},    {";1", ";1"},
    };
    for (const auto& c : cases) {
        char buf[64];
        escape_to_bytes(buf, sizeof(buf), c.text);
        EXPECT_STREQ(buf, c.bytes) << c.text;
    }
    // The reverse form reads back to the same bytes.
    const char* samples[] = {"\x1b;1", "^\\ x", "\x01\x7f\xff", "\r\n\t\x07\x08"};
    for (const char* s : samples) {
        char text[128], back[64];
        bytes_to_escape(text, sizeof(text), s);
        escape_to_bytes(back, sizeof(back), text);
        EXPECT_STREQ(back, s) << text;
    }
    char text[32];
    bytes_to_escape(text, sizeof(text), "\xff");
    EXPECT_STREQ(text, "\\xff");
    // Five bytes are room for the longest form, such as \xff, and the terminator. Of 7 bytes, 7, 6
    // and 5 are free before a, b and c, but 4 before d, so the copy ends at "abc".
    bytes_to_escape(text, 7, "abcdef");
    EXPECT_STREQ(text, "abc") << "stops once fewer than 5 bytes of room are left";
}

TEST(Macros, LookupsAndReplacement)
{
    // This test has no fixture to clear the global macro table, so it empties the table itself
    // before and after.
    free_macros();
    add_macro("ab", "1");
    add_macro("abc", "2");
    // Lookups return an index into macros, or -1 for none: "ab" is 0 and "abc" is 1. The prefix
    // and longer lookups ask what the typed keys could still become. The complete lookup goes the
    // other way and finds the longest trigger the keys begin with, so "abcd" gives 1 and "abx"
    // gives 0.
    EXPECT_EQ(macro_lookup_exact("ab"), 0);
    EXPECT_EQ(macro_lookup_exact("a"), -1);
    EXPECT_EQ(macro_lookup_prefix("a"), 0);
    EXPECT_EQ(macro_lookup_longer("ab"), 1);
    EXPECT_EQ(macro_lookup_longer("abc"), -1);
    EXPECT_EQ(macro_lookup_complete("abcd"), 1);
    EXPECT_EQ(macro_lookup_complete("abx"), 0);
    EXPECT_EQ(macro_lookup_prefix("z"), -1);
    add_macro("ab", "3");
    EXPECT_EQ(macro_count, 2) << "an existing trigger gets the new action";
    EXPECT_STREQ(macros[0].action, "3");
    free_macros();
}

TEST(Macros, TooManyIsFatal)
{
    // The block runs in a child process, so neither the exit nor the filled table reaches the
    // other tests.
    EXPECT_EXIT(
        {
            free_macros();
            char trig[8];
            for (int i = 0; i < 256; i++) {
                // The triggers must all differ, because adding an existing one replaces its action
                // and takes no new entry.
                std::snprintf(trig, sizeof(trig), "m%03d", i);
                add_macro(trig, "x");
            }
        },
        ::testing::ExitedWithCode(1), "");
}

namespace {

struct CommandTest : GameFixture {
    void read(const char* text)
    {
        keys(text);
        read_command(false);
    }
};

// An equipped object (of no particular kind) inscribed with the text.
void inscribe_worn(int slot, const char* text)
{
    // A nonzero kind is what makes the slot count as occupied. The note field holds the number
    // intern_add returns for the text, not the text itself.
    inventory[static_cast<std::size_t>(slot)] = object_record{};
    inventory[static_cast<std::size_t>(slot)].kind = 1;
    inventory[static_cast<std::size_t>(slot)].note = static_cast<std::uint16_t>(intern_add(text));
}

} // namespace

TEST_F(CommandTest, RepeatCountPrefix)
{
    read("05T");
    EXPECT_EQ(player.command_char, 'T');
    EXPECT_EQ(player.command_arg, 5);

    read("0x");
    EXPECT_EQ(player.command_char, 'x');
    EXPECT_EQ(player.command_arg, 99) << "no digits means 99";

    // The leading 0 opens the count, 1 and 2 make it 12, and the backspace cuts it to 1 before T
    // ends it.
    read("012\\bT");
    EXPECT_EQ(player.command_arg, 1) << "backspace takes the last digit off";

    read("012345T");
    EXPECT_EQ(player.command_arg, 9999) << "an overlong count is capped";
}

TEST_F(CommandTest, CountEndedBySpaceAsksForTheCommand)
{
    keys("07 ");
    keys("g");
    read_command(false);
    EXPECT_EQ(player.command_char, 'g');
    EXPECT_EQ(player.command_arg, 7);
}

TEST_F(CommandTest, KeymapsLiteralAndControlPrefixes)
{
    // The first argument picks the keymap set: 0 is used here, and 1 once rogue_like_commands is
    // on. Mapping the semicolon to X as well would show up as an X if the action's keys were
    // mapped a second time.
    set_keymap(0, '1', ";1");
    set_keymap(0, ';', "X");
    read("1");
    EXPECT_EQ(player.command_char, ';') << "keys typed from an action are not mapped again";
    // The rest of the action stays queued for whatever the command asks next.
    EXPECT_EQ(read_key(), '1');

    read("\\\\1");
    EXPECT_EQ(player.command_char, '1') << "a backslash makes the key literal";

    read("^s");
    EXPECT_EQ(player.command_char, 19);

    set_option(opt::rogue_like_commands, true);
    set_keymap(1, 'h', ";4");
    read("h");
    EXPECT_EQ(player.command_char, ';');
    EXPECT_EQ(read_key(), '4');
}

TEST_F(CommandTest, AlwaysRepeatGivesNinetyNine)
{
    read("o");
    EXPECT_EQ(player.command_arg, 99);
    set_option(opt::always_repeat, false);
    read("o");
    EXPECT_EQ(player.command_arg, 0);
}

TEST_F(CommandTest, ShoppingMapsPurchaseAndSell)
{
    keys("p");
    read_command(true);
    EXPECT_EQ(player.command_char, 'g');
    keys("s");
    read_command(true);
    EXPECT_EQ(player.command_char, 'd');
}

TEST_F(CommandTest, InscriptionGuardAsks)
{
    wipe_inventory();
    inscribe_worn(INVEN_WIELD, "");
    // The ^* part guards every command key, so q now needs an answer, and the n or y after it in
    // the queue gives one.
    inscribe_worn(INVEN_BOW, "@q1^*");
    read("qn");
    EXPECT_EQ(player.command_char, '\n') << "a no cancels the command";
    read("qy");
    EXPECT_EQ(player.command_char, 'q');
    inscribe_worn(INVEN_BOW, "^r");
    read("q");
    EXPECT_EQ(player.command_char, 'q') << "only the named key is guarded";
    wipe_inventory();
}

TEST_F(CommandTest, ControlVReplaysStoredAnswers)
{
    // Preparing an ordinary command starts an empty answer buffer. Key 22, control-V, is replaced
    // by the stored command and its answers are handed out again from the first. Escape is turned
    // down without touching the buffer, so control-V still brings back q afterwards.
    player.command_char = 'q';
    ASSERT_TRUE(replay_prepare_command());
    int v;
    EXPECT_FALSE(replay_fetch(&v)) << "a new command has no stored answers";
    replay_store('c'); // the item the player chose
    player.command_char = 22;
    ASSERT_TRUE(replay_prepare_command());
    EXPECT_EQ(player.command_char, 'q');
    ASSERT_TRUE(replay_fetch(&v));
    EXPECT_EQ(v, 'c');
    player.command_char = ESCAPE;
    EXPECT_FALSE(replay_prepare_command());
    player.command_char = 22;
    ASSERT_TRUE(replay_prepare_command()) << "ignored keys keep the buffer";
    EXPECT_EQ(player.command_char, 'q');
}

TEST_F(CommandTest, UnknownKeysPointToHelpAndUnbuiltOnesSayNothing)
{
    player.command_char = 'H';
    run_command();
    EXPECT_EQ(row(0), " '?' でヘルプが表示されます。");
    // The help message has to go first, or the check for an empty row would see it instead of what
    // w printed.
    term_erase(0, 0, 255);
    player.command_char = 'w'; // wear: a listed command without its code yet
    run_command();
    EXPECT_EQ(row(0), "");
    EXPECT_EQ(player.action_cost, 0);
}

TEST_F(CommandTest, DisturbStopsWhatRuns)
{
    player.rest_count = -1;
    player.repeat_count = 5;
    player.running = true;
    player.searching = 1;
    disturb(false);
    EXPECT_EQ(player.rest_count, 0);
    EXPECT_EQ(player.repeat_count, 0);
    EXPECT_FALSE(player.running);
    EXPECT_EQ(player.searching, 1) << "only a full disturb ends searching";
    disturb(true);
    EXPECT_EQ(player.searching, 0);
}

TEST_F(CommandTest, ATwoByteCharacterAtTheMapIsOneUnknownKey)
{
    // テ is 0x83 0x65; 0x65 alone would be the 'e' command.
    keys("テx");
    // Three bytes are queued. This read takes 0x83 and drops the 0x65 that belongs to it, leaving
    // x for the next read.
    read_command(false);
    EXPECT_EQ(player.command_char, 0x83);
    run_command();
    EXPECT_EQ(row(0), " '?' でヘルプが表示されます。");
    read_command(false);
    EXPECT_EQ(player.command_char, 'x') << "the second byte never runs as a command";
}

TEST_F(InputTest, TextPromptsKeepTwoByteCharactersWholeOrDropThemWhole)
{
    const struct {
        const char* before; // keys read first by a key prompt (a -more- say)
        const char* typed;
        const char* stored;
    } cases[] = {
        {"", "テスト\r", "テスト"},
        {"テ", "スト\r", "スト"}, // the key that answered the prompt is gone whole
        {"a", "aテ\r", "aテ"},
    };
    for (const auto& c : cases) {
        input_closed = false;
        // Keys left over from one case must not leak into the next prompt.
        term_flush_keys();
        keys((std::string(c.before) + c.typed).c_str());
        // This read takes the first byte of テ. If its second byte, 0x65, stayed queued, the text
        // would start with a stray e.
        if (*c.before) read_key();
        char buf[32] = "";
        EXPECT_TRUE(ask_text("銘: ", buf, sizeof(buf))) << c.typed;
        EXPECT_EQ(std::string(buf), c.stored) << c.typed;
    }
}

TEST_F(CommandTest, EveryListedKeyRunsACommand)
{
    // Registration comes first because it gives the listed keys their functions.
    register_all_commands();
    for (int k = 0; k < 256; k++) {
        if (!command_table[k].listed) continue;
        EXPECT_TRUE(command_table[k].run) << "key " << k << " names no command";
    }
}

TEST_F(CommandTest, ControlESwapsThePackAndEquipmentSubWindows)
{
    // The windows cover the pack alone, the equipment alone, both and neither. Swapping exchanges
    // the two bits, so a window with both or neither looks unchanged, and PW_MESSAGE is left as it
    // was.
    settings.window_flags[1] = PW_INVEN | PW_MESSAGE;
    settings.window_flags[2] = PW_EQUIP;
    settings.window_flags[3] = PW_INVEN | PW_EQUIP;
    settings.window_flags[4] = PW_MESSAGE;
    // Cleared so that the redraw bits checked below can come only from the command.
    player.pending_window = 0;
    read("^E");
    ASSERT_EQ(player.command_char, 5);
    run_command();
    EXPECT_EQ(settings.window_flags[1], PW_EQUIP | PW_MESSAGE);
    EXPECT_EQ(settings.window_flags[2], PW_INVEN);
    EXPECT_EQ(settings.window_flags[3], PW_INVEN | PW_EQUIP);
    EXPECT_EQ(settings.window_flags[4], PW_MESSAGE);
    EXPECT_EQ(player.pending_window & (PW_INVEN | PW_EQUIP), PW_INVEN | PW_EQUIP) << "both lists are redrawn";
    read("^E");
    run_command();
    EXPECT_EQ(settings.window_flags[1], PW_INVEN | PW_MESSAGE) << "a second press puts it back";
}
