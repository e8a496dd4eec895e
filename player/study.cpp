// How many spells the character may learn (with forgetting and remembering
// as the level and statistics change), and the browse and study commands.
#include <algorithm>

#include "core/random.h"
#include "core/term.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "object/effect_text.h"
#include "object/inven.h"
#include "player/bonus.h"
#include "player/magic.h"
#include "player/player.h"
#include "player/points.h"
#include "player/spell_menu.h"
#include "player/tables.h"
#include "ui/command.h"
#include "ui/input.h"
#include "ui/message.h"
#include "world/cave.h"
#include "world/game.h"

namespace {

bool usable_book_item(const object_record& o)
{
    // The order of the tests matters: sval must be below MAGIC_BOOK_COUNT before it indexes the
    // class's books, and the class is only read once its tables are ready.
    return o.tval == TV_BOOK && o.sval < MAGIC_BOOK_COUNT && character_tables_ready() && player_class().books[o.sval];
}

bool instrument_item(const object_record& o) { return o.tval == TV_INSTRUMENT && o.sval < SONG_GROUP_COUNT; }

bool book_or_instrument_item(const object_record& o) { return usable_book_item(o) || instrument_item(o); }

// The effective level is compared, so anything that shifts it can make a learnt spell fall out of
// reach without a change in the character's own level.
bool spell_level_reached(int book, int spell) { return spell_effective_level(book, spell, false) <= player.lev; }

// The name of a spell for the forgetting messages.
const char* spell_name(int book, int spell)
{
    const spell_entry* s = spell_at(book, spell, false);
    return s ? s->display_name : "";
}

// Turns a place in the learning order into a book and spell, and tells whether the entry is worth
// looking at. The outputs may be written even when the answer is false, so callers test the result
// before using them.
bool order_entry(int i, int* book, int* spell)
{
    const auto& e = player.spell_order[static_cast<std::size_t>(i)];
    // A spell number of 99 or more counts as no entry. The bounds are checked before either number
    // is used as an index.
    if (e[1] >= 99 || e[0] >= MAGIC_BOOK_COUNT || e[1] >= SPELLS_PER_BOOK) return false;
    *book = e[0];
    *spell = e[1];
    // A book with no learnt spells at all is refused here. That suits the two forgetting passes,
    // which only look for learnt spells.
    return player_class().books[*book] && player.spells_learned[*book] != 0 && spell_at(*book, *spell, false);
}

void forget_spell(int book, int spell)
{
    // The spell's bit moves from one mask to the other; spell 3 is the bit 8. Its place in the
    // learning order is left alone, so recompute_spell_count can later find it and bring it back.
    player.spells_learned[static_cast<std::size_t>(book)] &= static_cast<std::uint16_t>(~(1u << spell));
    player.spells_forgotten[static_cast<std::size_t>(book)] |= static_cast<std::uint16_t>(1u << spell);
    message_format(MSG_EFFECT, 0, "%sの呪文を忘れてしまった。", spell_name(book, spell));
}

} // namespace

void recompute_spell_count()
{
    if (!class_uses_books()) return;
    // Before the character is in play, or while a new level is first drawn,
    // the count waits for the next flush.
    if (!character_ready || update_busy) {
        player.pending_update |= PU_SPELLS;
        return;
    }
    const p_class_entry& cls = player_class();
    // The spell statistics are clamped to the six valid indexes before use. Their two table
    // indexes are averaged with truncation, so 17 and 20 give 18.
    const int s = (stat_index_of(player.stat_effective[static_cast<std::size_t>(std::clamp<int>(cls.spell_stat1, 0, 5))]) +
                   stat_index_of(player.stat_effective[static_cast<std::size_t>(std::clamp<int>(cls.spell_stat2, 0, 5))])) /
                  2;
    // The product is formed before the division to keep precision. A table value of 100 with 30
    // spell levels allows 3000 / 50 = 60, or 3000 / 33 = 90 for a class with the extra-spell flag,
    // before the cap below.
    int allowed = study_table[static_cast<std::size_t>(s)] * spell_levels() / ((cls.flags & CLASSFLAG_EXTRA_SPELL) ? 33 : 50);
    allowed = std::min(allowed, usable_spell_count());
    int learned = 0;
    for (int b = 0; b < MAGIC_BOOK_COUNT; b++)
        if (cls.books[b])
            for (int j = 0; j < SPELLS_PER_BOOK; j++)
                if (spell_learned(b, j)) learned++;
    // Negative when the character knows more than is now allowed: 10 allowed and 12 learnt give
    // -2, and the second pass below then forgets two spells.
    int fresh = allowed - learned;

    // Spells whose level the character has fallen below are forgotten,
    // the latest learnt first.
    for (int i = PY_SPELL_ORDER - 1; i >= 0; i--) {
        int b, j;
        // order_entry has to come first, as it fills in b and j for the other two tests.
        if (!order_entry(i, &b, &j) || !spell_learned(b, j) || spell_level_reached(b, j)) continue;
        forget_spell(b, j);
        // Each forgotten spell frees a place, so a shortage may already be made good before the
        // next pass starts.
        fresh++;
    }
    // Too many spells for the statistics: the latest learnt go.
    for (int i = PY_SPELL_ORDER - 1; i >= 0 && fresh < 0; i--) {
        int b, j;
        if (!order_entry(i, &b, &j) || !spell_learned(b, j)) continue;
        forget_spell(b, j);
        fresh++;
    }
    // Room again: forgotten spells come back, the first learnt first.
    for (int i = 0; i < PY_SPELL_ORDER && fresh > 0; i++) {
        const auto& e = player.spell_order[static_cast<std::size_t>(i)];
        // The checks are repeated here instead of calling order_entry, because that refuses a book
        // without learnt spells. A book whose spells were all forgotten would then never get them
        // back.
        if (e[1] >= 99 || e[0] >= MAGIC_BOOK_COUNT || e[1] >= SPELLS_PER_BOOK) continue;
        const int b = e[0], j = e[1];
        if (!cls.books[b] || !spell_forgotten(b, j) || !spell_level_reached(b, j)) continue;
        // The reverse of forget_spell: the bit returns to the learnt mask and uses up one free
        // place.
        player.spells_forgotten[static_cast<std::size_t>(b)] &= static_cast<std::uint16_t>(~(1u << j));
        player.spells_learned[static_cast<std::size_t>(b)] |= static_cast<std::uint16_t>(1u << j);
        message_format(MSG_EFFECT, 0, "%sの呪文を思い出した。", spell_name(b, j));
        fresh--;
    }
    int studiable = 0;
    for (int b = 0; b < MAGIC_BOOK_COUNT; b++)
        if (cls.books[b])
            for (int j = 0; j < SPELLS_PER_BOOK; j++)
                if (spell_at(b, j, false) && spell_level_reached(b, j) && !spell_learned(b, j)) studiable++;
    // The count cannot promise more than there is to learn: five free places with two spells in
    // reach give 2. A negative count passes through unchanged.
    fresh = std::min(fresh, studiable);

    player.new_spells = static_cast<std::int16_t>(fresh);
    // The redraw is requested only when the number differs from the last one recorded.
    if (player.new_spells != player.old_spells) {
        player.old_spells = player.new_spells;
        player.pending_redraw |= PR_STUDY;
    }
}

void browse_command()
{
    if (!character_has_magic()) {
        message_print(MSG_FAIL, 0, "魔法の知識がない！");
        return;
    }
    // The item test and the texts are chosen together: books only by default, both for a class
    // with books and music, and instruments only for music alone.
    const bool books = class_uses_books(), music = player_has_class_flag(CLASSFLAG_MUSIC);
    const char* prompt = "どの本を読みますか? ";
    const char* none = "読める本がない。";
    item_test readable = usable_book_item;
    if (books && music) {
        prompt = "どの本や楽器を読みますか? ";
        none = "読める本や楽器がない。";
        readable = book_or_instrument_item;
    } else if (music) {
        prompt = "どの楽器を読みますか? ";
        none = "読める楽器がない。";
        readable = instrument_item;
    }
    int choice = 0;
    if (!choose_item(&choice, prompt, none, USE_INVEN | USE_EQUIP | USE_FLOOR, readable)) return;
    const object_record* o = chosen_object(choice);
    if (!o) return;
    player.pending_window |= PW_OBJECT;
    flush_pending();
    // The chosen test lets through only books and instruments, so anything that is not a book is
    // an instrument. Its pval is the power song_playable measures songs against, and books pass 0.
    const bool song = o->tval != TV_BOOK;
    const int book = o->sval, power = song ? o->pval : 0;

    const int col = spell_list_column();
    push_screen();
    list_spells(book, song, power, 1, col);
    // The list starts on row 1, and the last + 1 skips the blank row under it. Ten spells take 12
    // rows, so the text starts on row 14.
    const int below = 1 + spell_list_rows(book, song) + 1;
    // With nothing to pick, the empty list stays up until a key is pressed, and then the screen
    // pushed above is popped.
    if (!any_spell_pickable(book, song, power, spell_purpose::browse)) {
        print_at(TERM_SLATE, song ? "読める曲がない         " : "読める呪文がない        ", 0, 0);
        read_key();
        pop_screen();
        return;
    }
    while (true) {
        bool upper = false;
        const int j = ask_spell(book, song, power, spell_purpose::browse, "読む", &upper);
        if (j < 0) break;
        // ask_spell may have pushed and popped a screen of its own, so the list is drawn again
        // before the description, and the previous description is erased below it.
        list_spells(book, song, power, 1, col);
        erase_rows_from(below);
        const spell_entry* s = spell_at(book, j, song);
        char text[256];
        format_into(text, sizeof text, "%^s。", effect_text(s->effect));
        term_goto(col, below);
        // The margin is shared by all wrapped text. It is set to the list's column for this
        // description and must go back to 0 afterwards, or later text would be indented.
        text_left_margin = col;
        wrapped_text(TERM_WHITE, text);
        text_left_margin = 0;
        if (!song && s->mana < 0 && spell_learned(book, j) && player_has_class_flag(CLASSFLAG_SUB_SPELLS)) {
            int cx = 0, cy = below;
            // The description can wrap over several rows, so the cursor tells where it ended and
            // the power levels start on the next row.
            term_cursor_pos(&cx, &cy);
            list_power_levels(book, j, cy + 1, col);
        }
        // The shown choice is only for reading: a repeated command asks again.
        replay_drop_last();
    }
    pop_screen();
}

void study_command()
{
    if (!class_uses_books()) {
        message_print(MSG_FAIL, 0, "魔法を学ぶことができない！");
        return;
    }
    // Reading needs sight and a grid the character can see, so a dark grid is refused with the
    // same message as blindness.
    if (player.blind || !(grid_flags[player.pos_y][player.pos_x] & grid_seen)) {
        message_print(MSG_FAIL, 0, "目が見えない！");
        return;
    }
    if (player.confused) {
        message_print(MSG_FAIL, 0, "混乱して読めない！");
        return;
    }
    // Zero or less: the count can be negative when more spells are known than allowed.
    if (player.new_spells <= 0) {
        message_print(MSG_FAIL, 0, "新しい呪文を覚えることはできない！");
        return;
    }
    int choice = 0;
    if (!choose_item(&choice, "どの本から学びますか? ", "読める本がない。", USE_INVEN | USE_FLOOR, usable_book_item)) return;
    const object_record* o = chosen_object(choice);
    if (!o) return;
    player.pending_window |= PW_OBJECT;
    flush_pending();
    const int book = o->sval;

    int spell = -1;
    // Classes with this flag choose their spell. If the book has nothing to study, spell stays -1
    // and the message below explains it, whereas an escape returns silently without using a turn.
    if (player_has_class_flag(CLASSFLAG_CHOOSE_SPELLS)) {
        if (any_spell_pickable(book, false, 0, spell_purpose::study)) {
            bool upper = false;
            spell = ask_spell(book, false, 0, spell_purpose::study, "学ぶ", &upper);
            if (spell < 0) return;
        }
    } else {
        // One studiable spell the character's mana can pay for, each
        // candidate as likely as any other.
        int k = 0;
        for (int j = 0; j < SPELLS_PER_BOOK; j++) {
            // The cost is compared with the maximum spell points, not the current ones, so being
            // drained does not change what can be learnt.
            if (!spell_usable(book, j, false) || spell_cost(book, j, 0, false) > player.max_sp) continue;
            // The first candidate is always taken, the second replaces it with chance 1/2 and the
            // third with chance 1/3. With three candidates each ends up chosen one time in three,
            // without counting them beforehand.
            if (random_below(++k) == 0) spell = j;
        }
    }
    if (spell < 0) {
        message_print(MSG_FAIL, 0, "その本には学ぶべき呪文がない。");
        return;
    }
    // The turn is charged only here, after every refusal and escape has already returned.
    player.action_cost = 100;
    learn_spell(book, spell);
    message_format(MSG_STUDY, 0, "%sの呪文を学んだ。", spell_at(book, spell, false)->display_name);
    player.new_spells--;
    if (player.new_spells > 0) message_format(MSG_GENERIC, 0, "まだ %d 個の呪文を学べる。", player.new_spells);
    // The recorded count is brought level with the new one, so recompute_spell_count would see no
    // change. The redraw therefore has to be requested directly.
    player.old_spells = player.new_spells;
    player.pending_redraw |= PR_STUDY;
}

void register_magic_commands()
{
    set_command('b', browse_command);
    set_command('G', study_command);
    set_command('m', cast_command);
}
