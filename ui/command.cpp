// The command reader (count, literal and control prefixes, keymaps, the
// inscription guard), the repeat buffer, disturb, and the dispatch table.
#include "ui/command.h"

#include "core/term.h"
#include "core/text.h"
#include "object/inven.h"
#include "persist/pref.h"
#include "player/explore.h"
#include "player/player.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/option_menu.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/debug.h"
#include "world/game.h"

#include <cstring>

// Turns key presses into running commands. read_command gathers a count, prefixes and keymap
// actions until a single character is left in player.command_char, and run_command looks it up in
// the table, which is filled on first use. The replay functions work on that character between
// those two steps: they start a new record with it or replace it by the stored one, and prompts
// can then fetch their answers in the order they were stored. disturb ends resting, running and
// repeated commands, and request_full_redraw only sets flags for a later flush.
std::array<command_entry, 256> command_table{};

namespace {

// The repeat buffer: a command and the answers to its prompts.
struct replay_buffer {
    // Slot 0 holds the command character once replay_prepare_command has started a record; 0 <=
    // pos <= count <= REPLAY_MAX holds after each operation.
    std::array<int, REPLAY_MAX> values;
    int count;
    int pos;
};
replay_buffer replay{};

// Where a keymap action is typed from.
char command_buffer[256];

// Every key the dispatch table names (control keys by their codes).
constexpr char listed_keys[] = "\x01\x04\x05\x06\x07\x0a\x0d\x1b \x0f\x10\x11\x12\x13\x18"
                               "!\"%&()*+,-./:;<=>?@ABCDEFGILMQRSTUV_abcdefgiklmopqrstuvwxyz{}|~";

void print_count(int n)
{
    char buf[32];
    format_into(buf, sizeof(buf), "回数: %d", n);
    print_at(buf, 0, 0);
}

// The key whose keymap action is exactly the one-character command, or the
// command itself.
int guarded_key(int cmd)
{
    int mode = keymap_mode();
    for (int k = 0; k < 256; k++) {
        const char* act = keymaps[mode][k];
        // Inscriptions are matched against the key pressed, not the command behind it: with 'x'
        // mapped to "l", the command 'l' is checked as 'x'. If several keys fit, the lowest code
        // wins.
        if (act && static_cast<unsigned char>(act[0]) == cmd && act[1] == '\0') return k;
    }
    return cmd;
}

// Tests the byte after each '^', so "^d^k" forbids d and k, and "^*" forbids every key.
bool inscription_forbids(const char* insc, int key)
{
    for (const char* s = std::strchr(insc, '^'); s; s = std::strchr(s + 1, '^'))
        if (static_cast<unsigned char>(s[1]) == key || s[1] == '*') return true;
    return false;
}

// Gives keys such as Return a silent entry; read_command also relies on it when the player
// declines an inscription warning and the command becomes '\n'.
void cmd_nothing() {}

void cmd_version() { message_format(MSG_GENERIC, 0, "%s %s", game_name, game_version); }

void cmd_redraw()
{
    term_extra(TERM_XTRA_REACT, 0);
    request_full_redraw();
    flush_pending();
    // Activating a window changes term_current, so the old terminal is put back each time and the
    // last call redraws the one in use.
    for (terminal* t : term_windows) {
        if (!t) continue;
        terminal* old = term_current;
        term_activate(t);
        term_redraw();
        term_activate(old);
    }
    term_redraw();
}

void cmd_user() { term_user(0); }

// Every sub-window that lists the pack lists the equipment instead, and the
// other way round.
void cmd_toggle_inven_equip()
{
    for (int w = 1; w < window_count; w++) {
        std::uint16_t& flags = settings.window_flags[w];
        // Both flags are read before either is cleared, so a window showing both keeps both and a
        // window showing neither is left alone.
        const bool inven = flags & PW_INVEN, equip = flags & PW_EQUIP;
        flags &= static_cast<std::uint16_t>(~(PW_INVEN | PW_EQUIP));
        if (inven) flags |= PW_EQUIP;
        if (equip) flags |= PW_INVEN;
    }
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

// The key indexes the table directly, so it must lie in 0 to 255.
struct builtin_command {
    int key;
    command_fn run;
};

// The commands the input and message layers and the game's spine own.
constexpr builtin_command builtin_commands[] = {
    {1, do_cmd_debug},
    {5, cmd_toggle_inven_equip},
    {7, cmd_nothing},
    {'\n', cmd_nothing},
    {'\r', cmd_nothing},
    {ESCAPE, cmd_nothing},
    {' ', cmd_nothing},
    {15, show_previous_message},
    {16, show_message_log},
    {18, cmd_redraw},
    {19, do_cmd_save_game},
    {24, do_cmd_save_and_quit},
    {'!', cmd_user},
    {'"', do_cmd_pref},
    {':', take_note},
    {'Q', do_cmd_suicide},
    {'V', cmd_version},
    {'?', do_cmd_help},
    {'=', options_menu},
};

bool table_ready = false;

void build_table()
{
    if (table_ready) return;
    table_ready = true;
    for (const char* k = listed_keys; *k; k++) command_table[static_cast<unsigned char>(*k)].listed = true;
    for (const builtin_command& c : builtin_commands) {
        command_table[c.key].listed = true;
        // A function already installed wins over the built-in one.
        if (!command_table[c.key].run) command_table[c.key].run = c.run;
    }
}

} // namespace

void request_full_redraw()
{
    player.pending_update |= PU_BONUS | PU_TORCH | PU_VIEW | PU_LIGHT | PU_MONSTERS | PU_PANEL;
    player.pending_redraw |= PR_WIPE | PR_MAP | PR_MISC | PR_TITLE | PR_LEV | PR_EXP | PR_STATS | PR_ARMOR |
                             PR_HP | PR_MANA | PR_GOLD | PR_DEPTH | PR_HEALTH | PR_STATE | PR_SPEED | PR_EQUIPPY;
    player.pending_window |= PW_ALL;
}

void reset_command_table()
{
    command_table.fill({});
    table_ready = false;
}

void set_command(int key, command_fn fn)
{
    // Building first lets a null fn last: a later build would fill the empty slot of a built-in
    // command again.
    build_table();
    if (key < 0 || key > 255) return;
    command_table[key].listed = true;
    command_table[key].run = fn;
}

bool replay_store(int value)
{
    if (replay.count >= REPLAY_MAX) return false;
    // A value stored while nothing is left to replay is this command's own
    // answer: the read position moves past it, so a later prompt of the
    // same command does not read it back.
    bool at_end = replay.pos == replay.count;
    replay.values[replay.count++] = value;
    if (at_end) replay.pos = replay.count;
    return true;
}

bool replay_fetch(int* value)
{
    if (replay.pos >= replay.count) return false;
    *value = replay.values[replay.pos++];
    return true;
}

void replay_drop_last()
{
    // Drops the value last stored or fetched and everything after it: with three values and pos 2,
    // one value remains and pos is 1.
    if (replay.pos > 0) replay.pos--;
    replay.count = replay.pos;
}

void replay_reset()
{
    replay.count = 0;
    replay.pos = 0;
}

bool replay_prepare_command()
{
    int c = player.command_char;
    // These keys leave the record untouched, so Control-V still repeats the command before them.
    if (c == ESCAPE || c == ' ' || c == '\r' || c == '\n') return false;
    if (c == 22) {
        // Control-V replays the last command with its stored answers.
        replay.pos = 0;
        int first;
        if (!replay_fetch(&first)) return false;
        player.command_char = static_cast<std::int16_t>(first);
        return true;
    }
    replay_reset();
    replay_store(c);
    return true;
}

void read_command(bool shopping)
{
    explain_auto_walk_stop();
    int mode = keymap_mode();
    player.command_char = 0;
    player.command_arg = 0;
    player.command_dir = 0;
    bool typing_action = false; // keys come from a keymap action
    int cmd = 0;
    while (true) {
        int key;
        // A command queued by the game is used once, in place of a key from the player.
        if (player.new_command) {
            acknowledge_messages();
            key = player.new_command;
            player.new_command = 0;
        } else {
            message_shown = false;
            awaiting_command = true;
            // Keys of a keymap action are not looked up in the keymap again; otherwise an action
            // holding its own key would never end.
            typing_action = pending_keys && *pending_keys;
            waiting_for_command = !typing_action;
            key = read_key();
            waiting_for_command = false;
        }
        term_erase(0, 0, 255);

        bool literal = false;
        if (key == '0') {
            int old_arg = player.command_arg;
            int arg = 0;
            print_at("回数: ", 0, 0);
            while (true) {
                key = read_key();
                if (key == 8 || key == 127) {
                    arg /= 10;
                    print_count(arg);
                } else if (key >= '0' && key <= '9') {
                    // Checked before the digit is added: 1, 12, 123 and 1234 are accepted, and a
                    // fifth digit gives 9999, which still fits the 16-bit command_arg.
                    if (arg >= 1000) {
                        alert_bell("不当な繰り返し回数!");
                        arg = 9999;
                    } else {
                        arg = arg * 10 + (key - '0');
                    }
                    print_count(arg);
                } else {
                    break;
                }
            }
            // A bare '0', or a count rubbed out to nothing, means 99.
            if (arg == 0) arg = 99;
            // A count typed earlier outranks one inside the keymap action that follows it.
            if (old_arg) arg = old_arg;
            player.command_arg = static_cast<std::int16_t>(arg);
            print_count(arg);
            // Space or Return only ends the count, so the command is asked for separately; any
            // other key is itself the command.
            if (key == ' ' || key == '\n' || key == '\r') {
                if (!ask_key("コマンド: ", &key)) {
                    player.command_arg = 0;
                    continue;
                }
            }
        }
        if (key == '\\') {
            ask_key("コマンド: ", &key);
            literal = true;
        } else if (key == '^') {
            int k2;
            // Keeps the low five bits, so 'p' and 'P' (0x70 and 0x50) both give 16. The result
            // still passes through the keymap, unlike a key after a backslash.
            if (ask_key("CTRL: ", &k2)) key = k2 & 0x1F;
        }
        const char* act = (key > 0 && key < 256) ? keymaps[mode][key] : nullptr;
        if (act && !literal && !typing_action) {
            copy_bounded(command_buffer, act, sizeof(command_buffer));
            pending_keys = command_buffer;
            continue;
        }
        if (key) {
            cmd = key;
            break;
        }
    }
    // strchr also finds the terminator, hence the extra test that cmd is not 0. A typed count is
    // left as it is.
    if (option_on(opt::always_repeat) && player.command_arg < 1 && std::strchr("TBDoc+", cmd) && cmd)
        player.command_arg = 99;
    if (shopping) {
        if (cmd == 'p') cmd = 'g';
        if (cmd == 's') cmd = 'd';
    }
    // Taken after the shop translation, so 'p' in a shop is guarded as 'g'.
    const int guard = guarded_key(cmd);
    for (int i = 0;; i++) {
        const char* insc = equipped_inscription(i);
        if (!insc) break;
        if (*insc && inscription_forbids(insc, guard) && !ask_yes_no("本当ですか? ")) {
            cmd = '\n';
            break;
        }
    }
    player.command_char = static_cast<std::int16_t>(cmd);
    term_erase(0, 0, 255);
}

void run_command()
{
    build_table();
    int c = player.command_char & 0xFF;
    const command_entry& e = command_table[c];
    if (!e.listed) {
        print_at(" '?' でヘルプが表示されます。", 0, 0);
        return;
    }
    if (e.run) e.run();
}

void disturb(bool full)
{
    if (player.repeat_count) {
        player.repeat_count = 0;
        player.pending_redraw |= PR_STATE;
    }
    if (player.rest_count) {
        player.rest_count = 0;
        player.pending_redraw |= PR_STATE;
    }
    if (player.running) {
        player.running = false;
        // Each stopped activity flags only what it affects, and nothing is flagged if it was not
        // active.
        player.pending_update |= PU_TORCH;
        if (option_on(opt::center_player) && option_on(opt::run_avoid_center)) player.pending_update |= PU_PANEL;
        if (option_on(opt::hidden_player)) player.pending_redraw |= PR_MAP;
        auto_walk_stopped();
    }
    if (full && player.searching) {
        player.searching = 0;
        player.pending_update |= PU_BONUS;
        player.pending_redraw |= PR_STATE;
    }
    // Only requests the flush; the keys are dropped at the next read_key.
    if (option_on(opt::flush_disturb)) flush_input();
}
