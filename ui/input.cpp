// The key reader with macro expansion and special marker keys, the macro
// table, the keymaps and the text form of keys.
#include "ui/input.h"

#include "core/report.h"
#include "core/term.h"
#include "core/text.h"
#include "ui/options.h"
#include "ui/recording.h"
#include "world/game.h"

#include <cstring>

// Delivers keys to the game one at a time. read_key first serves a pending keymap action, then a
// held second byte, and only then the main terminal's queue, where macros are expanded by pushing
// their action back into the queue. Callers set flags such as read_raw, read_poll and
// awaiting_command just before a read, and they apply to that read alone, being cleared when a key
// is delivered. The macro table, the keymaps and the two converters between key bytes and escape
// text supply what the reader and the command layer work with.
const char* pending_keys = nullptr;
bool flush_requested = false;
bool read_raw = false;
bool read_poll = false;
bool awaiting_command = false;
// Set while a macro's action is being read, so that its keys are not expanded again; KEY_MACRO_END
// in the queue ends it.
bool in_macro = false;
// Set by KEY_SPECIAL; the keys after it are swallowed up to and including the first one from 1 to
// 32.
bool in_special = false;
bool just_saved = false;
bool waiting_for_command = false;
// Once set, each further read from the queue gives escape, so loops waiting for a key can end.
bool input_closed = false;

std::array<macro_entry, MACRO_MAX> macros{};
int macro_count = 0;
std::array<std::array<char*, 256>, KEYMAP_MODES> keymaps{};

namespace {

// Bytes with which some macro trigger starts.
std::array<bool, 256> macro_first{};

constexpr int MACRO_LIMIT = 255; // the most macros the table holds

// A plain char may be signed; without the cast a byte such as 0x82 could become a negative index.
int ubyte(char c) { return static_cast<unsigned char>(c); }

// The second byte of the two-byte character that the last read returned the
// first byte of. A text prompt takes it with its next read (a raw one); any
// other read drops it, so a character typed at a key prompt is one key.
int held_trail = 0;

// Asks the terminal for a key; a burst of keys the front end gives during
// the call (the queue was empty before it) goes into the recording.
int get_from_front_end(int* k, bool wait, bool take)
{
    terminal* t = term_current;
    const bool empty = term_key_count() == 0;
    // The head is remembered so that the keys added during the call can be found between the old
    // and the new position, wrapping at key_size.
    const int head = t->key_head;
    const int r = term_key_get(k, wait, take);
    if (!empty) return r;
    if (t->key_head != head) {
        std::uint8_t burst[1024];
        int n = 0;
        for (int i = head; i != t->key_head && n < static_cast<int>(sizeof burst); i = (i + 1) % t->key_size)
            burst[n++] = t->key_queue[i];
        // The last argument tells the recording whether this was a poll; a poll that brought
        // nothing is noted as well.
        recording_note_burst(burst, n, !wait);
    } else if (!wait) {
        recording_note_empty_poll();
    }
    return r;
}

// Takes one key from the main terminal's queue; 0 when none is waiting and
// wait is false.
int take_key(bool wait)
{
    int k = 0;
    if (input_closed) return ESCAPE;
    if (get_from_front_end(&k, wait, true) != 0) {
        // The front end has nothing more to give (closed input).
        if (wait) {
            // Only a failed blocking read closes the input; a failed poll just means that no key
            // is there.
            input_closed = true;
            return ESCAPE;
        }
        return 0;
    }
    return k;
}

// Reads one key, expanding macros.
int expand_macro_key()
{
    int k = take_key(true);
    if (k == KEY_MACRO_END) in_macro = false;
    // Markers, keys from an action and keys inside a special sequence pass through unexpanded.
    if (k == KEY_MACRO_END || in_macro || in_special) return k;

    char first[2] = {static_cast<char>(k), '\0'};
    if (macro_lookup_prefix(first) < 0) return k;

    // Collect keys while some longer trigger still fits what was typed.
    char buf[1024];
    int n = 0;
    buf[n++] = static_cast<char>(k);
    buf[n] = '\0';
    int pause = 10;
    // Stops as soon as no longer trigger fits. With triggers "ab" and "abcd", typing "abx" ends
    // the loop at x, and the lookup below still finds "ab".
    while (macro_lookup_longer(buf) >= 0 && n < static_cast<int>(sizeof(buf)) - 1) {
        int next = take_key(false);
        if (next) {
            buf[n++] = static_cast<char>(next);
            buf[n] = '\0';
            pause = 10;
            continue;
        }
        // The waits grow from 10 to 90, 450 in all, before an unfinished trigger is given up; each
        // new key starts them afresh.
        if (pause > 90) break;
        term_extra(TERM_XTRA_DELAY, pause);
        pause += 10;
    }

    int m = macro_lookup_complete(buf);
    if (m < 0) {
        // No trigger: give the keys back in order and return the first.
        for (int i = n - 1; i >= 0; i--)
            if (term_key_insert(ubyte(buf[i])) != 0) return 0;
        // Taken straight from the queue, so the first key is not tried as a trigger again, while
        // the keys after it still can be.
        return take_key(true);
    }
    int used = static_cast<int>(std::strlen(macros[m].trigger));
    // Each insert goes in front of the queue, so everything is pushed in reverse: surplus keys,
    // then the end marker, then the action. They are read as action, marker, surplus.
    for (int i = n - 1; i >= used; i--)
        if (term_key_insert(ubyte(buf[i])) != 0) return 0;
    in_macro = true;
    if (term_key_insert(KEY_MACRO_END) != 0) return 0;
    const char* act = macros[m].action;
    for (int i = static_cast<int>(std::strlen(act)) - 1; i >= 0; i--)
        if (term_key_insert(ubyte(act[i])) != 0) return 0;
    // 0 means no key yet; the loop in read_key calls again and reads the action's first key.
    return 0;
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

void flush_input() { flush_requested = true; }

int read_key()
{
    int key = 0;
    // Keymap actions bypass macro expansion and the backquote translation; a requested flush
    // discards the rest of the action.
    if (pending_keys && *pending_keys && !flush_requested) {
        key = ubyte(*pending_keys++);
        read_poll = awaiting_command = flush_requested = read_raw = false;
        return key;
    }
    pending_keys = nullptr;

    if (held_trail) {
        int trail = held_trail;
        held_trail = 0;
        if (read_raw && !flush_requested) {
            read_poll = awaiting_command = read_raw = false;
            return trail;
        }
    }
    bool raw_read = read_raw;

    terminal* old = term_current;
    bool old_visible = false;
    // The caller may be drawing in another terminal, but keys are queued on the main one, so both
    // the terminal and its cursor state are restored at the end.
    if (old) term_cursor_visible(&old_visible);
    if (term_screen) term_activate(term_screen);
    if (!term_current) return ESCAPE;

    if (flush_requested) {
        // The flush also throws away the markers that would end these states; left set, they would
        // keep macros off or swallow later keys.
        in_macro = false;
        in_special = false;
        term_flush_keys();
    }
    if (!read_poll) {
        bool show = !awaiting_command || option_on(opt::hilite_player) || screen_busy > 0;
        term_set_cursor_visible(show);
    }

    bool waited = false;
    while (!key) {
        if (input_closed) {
            key = ESCAPE;
            break;
        }
        if (read_poll) {
            // Looks without taking. When nothing is waiting, the poll ends with key 0.
            int peek = 0;
            if (get_from_front_end(&peek, false, false) != 0) break;
        }
        if (!waited && term_key_count() == 0) {
            // About to wait: show what has been drawn so far.
            waited = true;
            // Refreshes at most once per read and only when the queue is empty, so typed-ahead
            // keys and macros do not redraw the screen for each key.
            if (old) {
                term_activate(old);
                term_refresh();
                if (term_screen) term_activate(term_screen);
            }
            just_saved = false;
        }
        // Raw reads skip macros, special sequences and the backquote translation, so text prompts
        // get each byte as typed.
        if (read_raw) {
            if (read_poll) {
                for (int pause = 10; pause <= 90 && !key; pause += 10) {
                    key = take_key(false);
                    if (!key) term_extra(TERM_XTRA_DELAY, pause);
                }
            } else {
                key = take_key(true);
            }
            break;
        }
        int k = expand_macro_key();
        if (k == KEY_IGNORED) k = 0;
        // The backquote serves as a second escape key.
        if (k == '`') k = ESCAPE;
        if (in_special) {
            if (k > 0 && k <= 32) in_special = false;
            continue;
        }
        if (k == KEY_MACRO_END) continue;
        if (k == KEY_SPECIAL) {
            in_special = true;
            continue;
        }
        key = k;
    }

    // The character's second byte came with the first; hold it back so that
    // only a text prompt sees it.
    if (!raw_read && term_is_lead_byte(static_cast<std::uint8_t>(key))) {
        // A following 0x41 is in the trail range and is held back, while 0x30 is not and returns
        // to the front of the queue as a key of its own.
        int next = take_key(false);
        bool trail = (next >= 0x40 && next <= 0x7E) || (next >= 0x80 && next <= 0xFC);
        if (trail)
            held_trail = next;
        else if (next)
            term_key_insert(next);
    }

    if (old) {
        term_activate(old);
        term_set_cursor_visible(old_visible);
    }
    read_poll = awaiting_command = flush_requested = read_raw = false;
    return key;
}

void add_macro(const char* trigger, const char* action)
{
    // An empty trigger is refused, so macro_first[0] stays false and lookups of empty text give
    // -1.
    if (!trigger || !*trigger) return;
    int n = macro_lookup_exact(trigger);
    if (n >= 0) {
        // A known trigger keeps its slot and only its action changes, so no trigger is stored
        // twice by this function.
        text_free(macros[n].action);
        macros[n].action = text_make(action ? action : "");
        return;
    }
    if (macro_count >= MACRO_LIMIT) fatal_exit("マクロが多すぎる！");
    macros[macro_count].trigger = text_make(trigger);
    macros[macro_count].action = text_make(action ? action : "");
    macro_count++;
    // The lookups give up early on an unmarked first byte, so without this the new macro would
    // never be found.
    macro_first[ubyte(trigger[0])] = true;
}

int macro_lookup_exact(const char* text)
{
    if (!macro_first[ubyte(text[0])]) return -1;
    for (int i = 0; i < macro_count; i++)
        if (std::strcmp(macros[i].trigger, text) == 0) return i;
    return -1;
}

// Finds a trigger that begins with the text, an exact match included: the test whether a first key
// may start a macro.
int macro_lookup_prefix(const char* text)
{
    if (!macro_first[ubyte(text[0])]) return -1;
    for (int i = 0; i < macro_count; i++)
        if (text_prefix(macros[i].trigger, text)) return i;
    return -1;
}

// Leaves out an exact match, so a result means that waiting for more keys could still change the
// outcome.
int macro_lookup_longer(const char* text)
{
    if (!macro_first[ubyte(text[0])]) return -1;
    for (int i = 0; i < macro_count; i++)
        if (text_prefix(macros[i].trigger, text) && std::strcmp(macros[i].trigger, text) != 0) return i;
    return -1;
}

// The reverse test: the trigger must begin the text. For "abcx" with triggers "a" and "abc" it
// picks "abc", the longest.
int macro_lookup_complete(const char* text)
{
    if (!macro_first[ubyte(text[0])]) return -1;
    int best = -1;
    std::size_t best_len = 0;
    for (int i = 0; i < macro_count; i++) {
        if (!text_prefix(text, macros[i].trigger)) continue;
        std::size_t len = std::strlen(macros[i].trigger);
        if (best < 0 || len >= best_len) {
            best = i;
            best_len = len;
        }
    }
    return best;
}

void free_macros()
{
    for (int i = 0; i < macro_count; i++) {
        text_free(macros[i].trigger);
        text_free(macros[i].action);
        macros[i] = macro_entry{};
    }
    macro_count = 0;
    // The first-byte marks must go with the macros, since add_macro only ever sets them.
    macro_first.fill(false);
}

void set_keymap(int mode, int key, const char* action)
{
    if (mode < 0 || mode >= KEYMAP_MODES || key < 0 || key > 255) return;
    // The old string is freed before the new one is made, so action must not point to the stored
    // string. A null action removes the mapping.
    text_free(keymaps[mode][key]);
    keymaps[mode][key] = action ? text_make(action) : nullptr;
}

void free_keymaps()
{
    for (auto& map : keymaps)
        for (char*& entry : map) {
            text_free(entry);
            entry = nullptr;
        }
}

int keymap_mode() { return option_on(opt::rogue_like_commands) ? 1 : 0; }

void escape_to_bytes(char* buf, std::size_t size, const char* text)
{
    if (!size) return;
    std::size_t n = 0;
    // Each pass writes at most one byte and leaves room for the terminator. "\e^A\x41" becomes the
    // three bytes 27, 1 and 65.
    for (const char* s = text; *s && n + 1 < size; s++) {
        char c = *s;
        if (c == '\\') {
            s++;
            switch (*s) {
            case 'e': buf[n++] = ESCAPE; break;
            case 's': buf[n++] = ' '; break;
            case 'b': buf[n++] = 8; break;
            case 'n': buf[n++] = '\n'; break;
            case 'r': buf[n++] = '\r'; break;
            case 't': buf[n++] = '\t'; break;
            case 'a': buf[n++] = 7; break;
            case '\\': buf[n++] = '\\'; break;
            case '^': buf[n++] = '^'; break;
            case 'x': {
                int hi = s[1] ? hex_value(s[1]) : -1;
                int lo = hi >= 0 && s[2] ? hex_value(s[2]) : -1;
                // Without two hex digits nothing is written, and the characters after the x are
                // then read as ordinary text.
                if (hi >= 0 && lo >= 0) {
                    buf[n++] = static_cast<char>(hi * 16 + lo);
                    s += 2;
                }
                break;
            }
            // Steps back so that the loop's own increment lands on the terminator instead of
            // beyond it.
            case '\0': s--; break; // a lone backslash at the end
            default: break; // any other letter gives nothing
            }
        } else if (c == '^') {
            s++;
            if (!*s) break;
            buf[n++] = static_cast<char>(*s & 0x1F);
        } else {
            buf[n++] = c;
        }
    }
    buf[n] = '\0';
}

void bytes_to_escape(char* buf, std::size_t size, const char* bytes)
{
    if (!size) return;
    std::size_t n = 0;
    for (const char* s = bytes; *s; s++) {
        // The longest form, such as \x9b, takes four bytes plus the terminator; stopping here
        // means no escape is cut in half.
        if (size - n < 5) break;
        int c = ubyte(*s);
        auto put2 = [&](char a, char b) {
            buf[n++] = a;
            buf[n++] = b;
        };
        switch (c) {
        case ESCAPE: put2('\\', 'e'); break;
        case ' ': put2('\\', 's'); break;
        case 8: put2('\\', 'b'); break;
        case '\n': put2('\\', 'n'); break;
        case '\r': put2('\\', 'r'); break;
        case '\t': put2('\\', 't'); break;
        case 7: put2('\\', 'a'); break;
        case '\\': put2('\\', '\\'); break;
        case '^': put2('\\', '^'); break;
        default:
            if (c < 32) {
                // Code 1 becomes "^A", which escape_to_bytes masks back to 1.
                put2('^', static_cast<char>(c + 64));
            } else if (c > 126) {
                static const char digits[] = "0123456789abcdef";
                buf[n++] = '\\';
                buf[n++] = 'x';
                buf[n++] = digits[c >> 4];
                buf[n++] = digits[c & 15];
            } else {
                buf[n++] = static_cast<char>(c);
            }
        }
    }
    buf[n] = '\0';
}
