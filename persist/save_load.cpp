// Reading the savefile: the header, every block in order with each count,
// index and value checked against the program's own tables and ranges, and
// the two checks, all into a save_image; only a file that passes everything
// is put into the game. A file that fails anywhere is refused with its note.
#include "persist/save.h"

#include "core/file.h"
#include "core/japanese.h"
#include "core/term.h"
#include "core/text.h"
#include "data/limits.h"
#include "data/player_info.h"
#include "object/inven.h"
#include "persist/save_codec.h"
#include "persist/save_image.h"
#include "persist/save_records.h"
#include "player/birth.h"
#include "player/tables.h"
#include "town/store.h"
#include "ui/message.h"
#include "world/cave.h"
#include "world/game.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// The largest savefile accepted: far above any real game.
constexpr std::size_t save_size_max = 16u << 20;

// The highest turn a file may hold: far beyond any game, and far enough
// below the counter's limit that play can go on.
constexpr std::int32_t game_turn_max = 1 << 30;
// Experience is read as 32 unsigned bits and then made signed, so a huge stored value turns
// negative and fails the lower bound of 0 instead of this one.
constexpr std::int32_t exp_max_value = 99999999;
constexpr std::int32_t gold_max = 999999999;
// Bounds of the timed counters and of food, as the timed effects keep them.
constexpr int timed_bound = 10000;
// Food has a range of its own in player_values_ok, apart from the timed counters it is stored
// among.
constexpr int food_max = 20000;

// The screen row the next load_note prints on. load_character sets it back to 2 after clearing the
// screen.
int note_row = 2;

// Adds a note in the format of the progress notes.
void note_format(save_image* img, const char* fmt, ...)
{
    char buf[256];
    std::va_list args;
    va_start(args, fmt);
    vformat_into(buf, sizeof(buf), fmt, args);
    va_end(args);
    img->notes.emplace_back(buf);
    // A later failure note replaces an earlier one here, while notes keeps them both.
    img->failure = buf;
}

// A note that names what is wrong with the file.
void note(save_image* img, const char* text)
{
    img->notes.emplace_back(text);
    img->failure = text;
}

// Reads a 16-bit count into *count; a count above capacity refuses the
// file with the note (whose format takes the count as %u).
bool read_count(save_reader& r, save_image* img, unsigned capacity, const char* note_fmt, unsigned* count)
{
    *count = r.u16();
    // A count equal to the capacity still passes. Reading past the end gives 0, which passes as
    // well, so callers must also look at the reader's failed flag.
    if (*count <= capacity) return true;
    note_format(img, note_fmt, *count);
    return false;
}

// A note that only tells how far reading has come.
void progress_note(save_image* img, const char* text) { img->notes.emplace_back(text); }

// The progress notes only the front end's fiddle setting shows.
void fiddle_note(save_image* img, const char* text)
{
    if (arg_fiddle) progress_note(img, text);
}

// Reads a string into a field; files of versions that could hold EUC-JP
// have it converted when it looks like EUC-JP.
void read_field(save_reader& r, const save_image& img, char* buf, std::size_t size)
{
    // The reader consumes the text up to its terminator even when the buffer is too small, so a
    // cut string does not shift the fields after it.
    r.str(buf, size);
    if (img.convert_euc) to_sjis_if_euc(buf);
}

// Reads an item and its inscription as text.
bool read_saved_item(save_reader& r, const save_image& img, saved_item* item)
{
    char text[128];
    if (!read_item(r, &item->o, text, sizeof(text))) return false;
    if (img.convert_euc) to_sjis_if_euc(text);
    item->note = text;
    return true;
}

// Each word holds 16 options, lowest bit first: option 19 is bit 3 of word 1. All the words are
// read even when count is smaller, which keeps the reader in step. Options without a name in the
// table keep the value begin_save_image took from the game.
void read_option_words(save_reader& r, std::uint8_t* values, int first_row, int count, int words)
{
    for (int word = 0; word < words; word++) {
        std::uint16_t bits = r.u16();
        for (int b = 0; b < 16; b++) {
            int i = word * 16 + b;
            if (i >= count || !option_table[first_row + i].name) continue;
            values[i] = (bits >> b) & 1;
        }
    }
}

// Values out of range are brought back into range here instead of refusing the file: a stored
// delay of 12 becomes 9. The order and the number of words per block are the file's layout and
// cannot change without a new revision.
void read_options(save_reader& r, save_image* img)
{
    player_settings& s = img->settings;
    std::uint8_t delay = r.u8(), warning = r.u8();
    s.delay_factor = delay > 9 ? 9 : delay;
    s.hp_warning = warning > 9 ? 9 : warning;
    read_option_words(r, s.normal, 0, normal_option_count, 4);
    read_option_words(r, s.birth_next, first_birth_option, birth_option_count, 2);
    read_option_words(r, s.birth_in_force, first_birth_option, birth_option_count, 2);
    read_option_words(r, s.cheat, first_cheat_option, cheat_option_count, 1);
    read_option_words(r, s.cheat_marks, first_cheat_option, cheat_option_count, 1);
    for (std::uint8_t& level : img->squelch_levels) {
        const std::uint8_t v = r.u8();
        // An unknown squelch level falls back to 0.
        level = v > SQUELCH_ALL_BUT_ARTIFACTS ? 0 : v;
    }
    read_option_words(r, s.squelch, first_squelch_option, squelch_option_count, 1);
    for (std::uint16_t& flags : s.window_flags) {
        std::uint16_t v = r.u16();
        // Only the bits that have content.
        flags = static_cast<std::uint16_t>(v & ((1u << window_content_count) - 1));
    }
}

void read_messages(save_reader& r, save_image* img)
{
    const int n = r.u16();
    img->messages.clear();
    // The count has no limit of its own. The failed flag ends the loop when the file runs out, so
    // a false count costs no more than reading to the end.
    for (int i = 0; i < n && !r.failed; i++) {
        char text[1024];
        read_field(r, *img, text, sizeof(text));
        int type = r.u16();
        // Tested before the message is stored, so one cut short by the end of the file is not
        // kept.
        if (r.failed) break;
        img->messages.push_back({text, type < MSG_TYPE_COUNT ? type : MSG_GENERIC});
    }
}

// Keeps only what the race (or the unique) can have.
void mask_memory(monster_memory* m, const std::uint32_t flags[4], const std::uint32_t spells[3])
{
    for (int i = 0; i < 4; i++) m->known_flags[i] &= flags[i];
    // The seven words of known_flags are four of flags followed by three of spells, hence the
    // offset of 4. The AND drops bits the table lacks: a saved 1101 against 0101 leaves 0101.
    for (int i = 0; i < 3; i++) m->known_flags[4 + i] &= spells[i];
}

bool read_quest(save_reader& r, save_image* img, quest_entry& e)
{
    // The kind byte decides which fields follow. Fields a kind does not store keep what
    // begin_save_image copied from the game's quest, and the range check below covers those too.
    const std::uint8_t kind = r.u8();
    switch (kind) {
    case 0: break;
    case 1:
    case 2:
        // These kinds store three bytes after the kind; their target and number to kill come from
        // the program's own quest table.
        e.active_level = r.u8();
        e.killed = r.s16();
        break;
    case 3:
    case 4:
        // Ten bytes follow the kind here: three single bytes, three 16-bit values and the entered
        // mark.
        e.reward_kind = r.u8();
        e.active_level = r.u8();
        e.base_level = r.u8();
        e.target = r.s16();
        e.killed = r.s16();
        e.to_kill = r.s16();
        e.entered = r.u8();
        break;
    case 5:
        e.reward_kind = r.u8();
        e.active_level = r.u8();
        e.base_level = r.u8();
        // A revision 0 file has no such byte, and reading one would take the first byte of
        // whatever comes next.
        e.entered = img->revision >= 1 ? r.u8() : 0;
        break;
    default:
        // The length of an unknown record cannot be told, so nothing after it could be read
        // either.
        note(img, "クエスト情報が異常です！");
        return false;
    }
    // A quest's target is an index into the race or unique table.
    const int target_limit = (kind == 2 || kind == 4) ? limits->unique_count : limits->monster_count;
    // Kinds 0 and 5 have no target to check.
    const bool targeted = kind >= 1 && kind <= 4;
    if ((targeted && (e.target < 0 || e.target >= target_limit)) || e.killed < 0 || e.to_kill < 0 ||
        e.active_level > 127 || e.base_level > 127) {
        note(img, "クエスト情報が異常です！");
        return false;
    }
    // Stored last, so the entry takes its new kind only after every check has passed.
    e.quest_kind = kind;
    return true;
}

bool read_knowledge(save_reader& r, save_image* img)
{
    // Each table comes with its count. A smaller count than the program's is accepted and leaves
    // the remaining entries as begin_save_image filled them; a larger one is refused, since its
    // records would run past the image's lists.
    unsigned count;
    if (!read_count(r, img, limits->unique_count, "Too many (%u) unique monsters!", &count)) return false;
    for (unsigned u = 0; u < count && !r.failed; u++) {
        const unique_entry& e = unique_info[u];
        saved_unique& s = img->uniques[u];
        // Any nonzero byte counts as dead and is stored as 1.
        s.dead = r.u8() ? 1 : 0;
        s.live_depth = r.s16();
        read_memory(r, &s.memory);
        mask_memory(&s.memory, e.flags, e.spells);
    }

    if (!read_count(r, img, limits->monster_count, "モンスターの種族が多すぎる(%u)！", &count)) return false;
    for (unsigned i = 0; i < count && !r.failed; i++) {
        const monster_entry& e = monster_info[i];
        saved_race& s = img->races[i];
        read_memory(r, &s.memory);
        mask_memory(&s.memory, e.flags, e.spells);
        s.uniques_left = r.u8();
    }
    fiddle_note(img, "モンスターの思い出をロードしました");

    if (!read_count(r, img, limits->kind_count, "アイテムの種類が多すぎる(%u)！", &count)) return false;
    // Keeps the four bits for aware, tried, squelch and seen. The loop needs no test of the failed
    // flag: it is bounded by the checked count, and a read past the end only gives zeros until the
    // return below refuses the file.
    for (unsigned k = 0; k < count; k++) img->kind_bits[k] = r.u8() & 0x0F;
    fiddle_note(img, "アイテムの記録をロードしました");

    count = r.u16();
    // This count must match exactly. The loop below reads one byte per entry of recipe_bits
    // whatever the count says, so another number would leave the reader in the wrong place.
    if (count != 64) {
        note_format(img, "錬金術情報の数が間違っています(%u)！", count);
        return false;
    }
    for (std::uint8_t& bits : img->recipe_bits) bits = r.u8() & 3;

    if (!read_count(r, img, limits->quest_count, "クエストが多すぎる(%u)！", &count)) return false;
    for (unsigned q = 0; q < count && !r.failed; q++)
        if (!read_quest(r, img, img->quests[q])) return false;
    fiddle_note(img, "クエスト情報をロードしました");

    if (!read_count(r, img, limits->artifact_count, "伝説のアイテムが多すぎる(%u)！", &count)) return false;
    for (unsigned a = 0; a < count; a++) img->artifact_states[a] = r.u8();
    fiddle_note(img, "伝説のアイテムをロードしました");
    // A truncated file can pass the loops above with zeros in place of data; this is where it is
    // caught.
    return !r.failed;
}

// One range a loaded value must lie in, with the note that names it.
struct value_range {
    // The name goes into the refusal note in front of the value. Both bounds are inclusive.
    const char* what;
    long value, low, high;
};

bool values_in_range(save_image* img, std::initializer_list<value_range> ranges)
{
    // Stops at the first value out of range, so a refused file gets one note from here, naming
    // that value.
    for (const value_range& v : ranges) {
        if (v.value >= v.low && v.value <= v.high) continue;
        note_format(img, "%sの値(%ld)が範囲外です。", v.what, v.value);
        return false;
    }
    return true;
}

// Every value of the character against the range the game keeps it in.
bool player_values_ok(save_image* img)
{
    const player_record& p = img->player;
    // The current value is measured against the stat's own maximum: a current 15 with a maximum of
    // 14 is refused although both are ordinary values.
    for (int s = 0; s < PY_STAT_COUNT; s++) {
        if (!values_in_range(img, {{"能力値", p.stat_maximum[s], 0, PY_STAT_LIMIT},
                                   {"能力値", p.stat_current[s], 0, p.stat_maximum[s]},
                                   {"能力値", p.stat_birth[s], 0, PY_STAT_LIMIT}}))
            return false;
    }
    // Some bounds are themselves loaded values, so the order counts: exp_max is checked before it
    // limits exp, and max_hp before it limits hp. Hit points and mana may be negative but never
    // above their maximum.
    if (!values_in_range(img, {
            {"年齢", p.age, 0, 32767},
            {"身長", p.height, 0, 32767},
            {"体重", p.weight, 0, 32767},
            {"社会的地位", p.social_class, 0, 100},
            {"名声", p.fame, 0, 32767},
            {"所持金", p.gold, 0, gold_max},
            {"経験値", p.exp_max, 0, exp_max_value},
            {"経験値", p.exp, 0, p.exp_max},
            {"最高レベル", p.level_max, p.lev, PY_MAX_LEVEL},
            {"最深到達階", p.max_depth, 0, 127},
            {"最大ヒット・ポイント", p.max_hp, 1, 32767},
            {"ヒット・ポイント", p.hp, -32768, p.max_hp},
            {"最大魔力", p.max_sp, 0, 32767},
            {"魔力", p.sp, -32768, p.max_sp},
            {"満腹度", p.food, 0, food_max},
            {"ゲーム・ターン", img->game_turn, 0, game_turn_max},
        }))
        return false;
    // Timed values may have either sign, so the range runs from -10000 to 10000.
    for (std::int16_t v : {p.blind, p.paralyzed, p.confused, p.fast, p.slow, p.afraid, p.cut, p.stun,
                           p.poisoned, p.diseased, p.taint, p.image, p.protevil, p.resilient, p.magic_aura,
                           p.hero, p.berserk, p.shield, p.blessed, p.see_invis_timer, p.trap_safe,
                           p.spell_damage_boost, p.spell_duration_boost, p.recall_timer, p.infra_boost,
                           p.stealth_boost, p.invis_timer, p.bold, p.mind_stable, p.racial_power_timer})
        if (!values_in_range(img, {{"一時的効果", v, -timed_bound, timed_bound}})) return false;
    for (std::int16_t v : p.temp_resist)
        if (!values_in_range(img, {{"一時的耐性", v, -timed_bound, timed_bound}})) return false;
    return true;
}

bool read_player(save_reader& r, save_image* img)
{
    // The fields are read straight through first and checked afterwards. Their order is the file's
    // layout, and moving a line would give every later field the wrong bytes.
    player_record& p = img->player;
    read_field(r, *img, img->settings.full_name, sizeof(img->settings.full_name));
    // The name becomes a file name: control bytes and broken pairs go.
    keep_text_characters(img->settings.full_name);
    read_field(r, *img, p.cause_of_death, sizeof(p.cause_of_death));
    read_field(r, *img, p.history, sizeof(p.history));
    p.race = r.u8();
    p.pclass = r.u8();
    p.sex = r.u8();
    p.hit_die = r.u8();
    p.exp_factor = r.u16();
    // The order of this list is the order in the file.
    for (std::int16_t* v : {&p.age, &p.height, &p.height_birth, &p.weight, &p.weight_birth}) *v = r.s16();
    for (int s = 0; s < PY_STAT_COUNT; s++) {
        p.stat_maximum[s] = r.u8();
        p.stat_current[s] = r.u8();
        p.stat_birth[s] = r.u8();
    }
    p.fame = static_cast<std::int16_t>(r.u16());
    p.gold = r.s32();
    p.gold_birth = r.s32();
    p.exp_max = static_cast<std::int32_t>(r.u32());
    p.exp = static_cast<std::int32_t>(r.u32());
    p.exp_fraction = r.u16();
    p.lev = r.s16();
    p.max_hp = r.s16();
    p.hp = r.s16();
    p.hp_frac = r.u16();
    p.max_sp = r.s16();
    p.sp = r.s16();
    p.sp_frac = r.u16();
    p.level_max = r.s16();
    p.max_depth = r.s16();
    p.social_class = r.s16();
    // Food, energy and infravision_range are stored in the middle of the timers, so they are read
    // here although they are not timed effects.
    for (std::int16_t* v : {&p.blind, &p.paralyzed, &p.confused, &p.food, &p.energy, &p.fast, &p.slow, &p.afraid,
                            &p.cut, &p.stun, &p.poisoned, &p.diseased, &p.taint, &p.image, &p.protevil,
                            &p.resilient, &p.magic_aura, &p.hero, &p.berserk, &p.shield, &p.blessed,
                            &p.see_invis_timer, &p.trap_safe, &p.spell_damage_boost, &p.spell_duration_boost,
                            &p.recall_timer, &p.infravision_range, &p.infra_boost, &p.stealth_boost,
                            &p.invis_timer, &p.bold, &p.mind_stable, &p.racial_power_timer})
        *v = r.s16();
    for (std::int16_t& v : p.temp_resist) v = r.s16();
    // The file does not store this value. Without the reset the image would keep the one
    // begin_save_image copied from the game in play.
    p.spell_influence_boost = 0;
    // Bit 0 is searching and bit 1 is senses_adjacent: a stored 3 sets both. Higher bits are
    // ignored.
    std::uint8_t modes = r.u8();
    p.searching = modes & 1;
    p.senses_adjacent = (modes & 2) != 0;
    img->flavor_seed = r.u32();
    img->alchemy_seed = r.u32();
    img->town_seed = r.u32();
    img->panic_save = r.u16();
    p.winner = static_cast<std::int16_t>(r.u16());
    // The value is dropped, but it has to be read to keep the position and the running sums right.
    r.u16();  // score-blocking mark
    // parse_savefile looks at this to decide whether a level follows in the file.
    p.dead = r.u8() != 0;
    img->level_feeling = r.u8();
    p.feeling_delay = r.s32();
    img->game_turn = r.s32();
    // Comes before the checks, so that a truncated file is not blamed on a value that was never
    // read.
    if (r.failed) return false;

    // Race, class and sex come from single unsigned bytes, so only the upper end needs a check.
    if (p.race >= limits->race_count) {
        note_format(img, "無効なプレイヤーの種族(%d)です。", p.race);
        return false;
    }
    if (p.pclass >= limits->class_count) {
        note_format(img, "無効なプレイヤーの職業(%d)です。", p.pclass);
        return false;
    }
    if (p.sex >= SEX_COUNT) {
        note_format(img, "無効なプレイヤーの性別(%d)です。", p.sex);
        return false;
    }
    // The level has to be valid here, because the next step uses it to raise level_max.
    if (p.lev < 1 || p.lev > PY_MAX_LEVEL) {
        note_format(img, "無効なプレイヤーのレベル(%d)です。", p.lev);
        return false;
    }
    // These two are repaired instead of refused: level 20 with a highest level of 18 gives 20, and
    // a negative max_depth becomes 1. player_values_ok runs afterwards and sees the repaired
    // values.
    if (p.level_max < p.lev) p.level_max = p.lev;
    if (p.max_depth < 0) p.max_depth = 1;
    if (!player_values_ok(img)) return false;

    unsigned count;
    // A shorter table than the program's is accepted; the levels it does not reach keep the
    // image's earlier values.
    if (!read_count(r, img, PY_MAX_LEVEL, "ヒットポイント配列が大きすぎる(%u)！", &count)) return false;
    for (unsigned i = 0; i < count; i++) p.hp_table[i] = r.s16();
    fiddle_note(img, "特別情報をロードしました");
    return !r.failed;
}

bool read_spells(save_reader& r, save_image* img)
{
    player_record& p = img->player;
    // Both counts stand in front of the records they count, so they are read together before
    // either list.
    unsigned books, spells;
    if (!read_count(r, img, PY_BOOK_COUNT, "Too many (%u) spellbook entries!", &books) ||
        !read_count(r, img, PY_SPELL_ORDER, "Too many (%u) ordered spells!", &spells))
        return false;
    // The image began with the spells of the character in the game. Slots the file does not name
    // must come out empty, not with those old masks.
    p.spells_learned.fill(0);
    p.spells_forgotten.fill(0);
    for (unsigned i = 0; i < books; i++) {
        unsigned slot = r.u8();
        // The parts of one declaration are evaluated from left to right, so learned is read before
        // forgotten. As two arguments of one call they would have no fixed order.
        std::uint16_t learned = r.u16(), forgotten = r.u16();
        // The slot is used as an index just below, so it is refused first.
        if (slot >= PY_BOOK_COUNT) {
            note_format(img, "Too many (%u) spellbook entries!", slot);
            return false;
        }
        p.spells_learned[slot] = learned;
        p.spells_forgotten[slot] = forgotten;
    }
    // Fills the whole order, not just the stored part: with 3 stored spells, entries 0 to 2 come
    // from the file and the rest are marked empty.
    for (unsigned i = 0; i < PY_SPELL_ORDER; i++) {
        if (i < spells) {
            const std::uint8_t book = r.u8(), spell = r.u8();
            // (99, 99) marks an empty entry; others name a book slot and a bit of its masks.
            if (!(book == 99 && spell == 99) && (book >= PY_BOOK_COUNT || spell >= 16)) {
                note_format(img, "Too many (%u) ordered spells!", i);
                return false;
            }
            p.spell_order[i] = {book, spell};
        } else {
            p.spell_order[i] = {99, 99};
        }
    }
    fiddle_note(img, "Loaded spell information");
    return !r.failed;
}

// The values of an item against their ranges.
bool item_values_ok(const object_record& o) { return o.number >= 1 && o.number <= STACK_MAX; }

// Reads pairs of slot and item until the slot 0xFFFF. Pack items are placed one after another in
// file order, whatever their slot number: slots 0, 2 and 5 end up in 0, 1 and 2. Equipment keeps
// the slot it was saved with.
bool read_inventory(save_reader& r, save_image* img)
{
    for (saved_item& item : img->inventory) item = saved_item{};
    int next_pack = 0;
    for (;;) {
        unsigned slot = r.u16();
        // A read past the end gives slot 0 and not the end mark, so without this test the loop
        // would take it for a pack item.
        if (r.failed) break;
        if (slot == 0xFFFF) break;
        saved_item item;
        if (!read_saved_item(r, *img, &item)) {
            note(img, "Error reading item");
            // Two notes are added, and the second is the one that remains as the failure.
            note(img, "持ち物情報を読み込むことができません");
            return false;
        }
        // The slot check also guards the write to inventory[slot] below.
        if (!item.o.kind || slot >= INVEN_TOTAL || !item_values_ok(item.o)) {
            note(img, "持ち物情報を読み込むことができません");
            return false;
        }
        // An item carried by the player has no monster holding it and belongs to no pile, so saved
        // links are cleared.
        item.o.held_m_idx = 0;
        item.o.next_o_idx = 0;
        if (slot < INVEN_WIELD) {
            // One more pack item would land in the first equipment slot.
            if (next_pack >= INVEN_WIELD) {
                note(img, "持ち物の中のアイテムが多すぎる！");
                return false;
            }
            img->inventory[next_pack++] = item;
        } else {
            img->inventory[slot] = item;
        }
    }
    return !r.failed;
}

bool read_stores(save_reader& r, save_image* img)
{
    // More buildings than the town has is a damaged file, not one to read past.
    unsigned count;
    if (!read_count(r, img, static_cast<unsigned>(img->buildings.size()), "店主情報が異常です！", &count))
        return false;
    // Buildings beyond the count keep the owner and stock begin_save_image gave them.
    for (unsigned s = 0; s < count && !r.failed; s++) {
        saved_building& b = img->buildings[s];
        unsigned owner = r.u8(), stock = r.u8();
        if (owner >= limits->owners_per_store) {
            note(img, "店主情報が異常です！");
            return false;
        }
        b.owner = static_cast<std::uint8_t>(owner);
        // The image still holds this building's stock from the game; the file's list replaces it
        // and does not add to it.
        b.stock.clear();
        // Items beyond the stock's room are read and dropped.
        for (unsigned i = 0; i < stock; i++) {
            saved_item item;
            if (!read_saved_item(r, *img, &item) || !item_values_ok(item.o)) {
                note(img, "アイテム情報読み込みエラー");
                return false;
            }
            // An item without a kind is skipped here, where the pack would refuse the file, but
            // its number has already had to pass the check above.
            if (item.o.kind && b.stock.size() < saved_building::stock_max) b.stock.push_back(item);
        }
    }
    return !r.failed;
}

// Reads one run-length layer over the level's grids (height * width bytes).
bool read_runs(save_reader& r, int height, int width, std::vector<std::uint8_t>* layer)
{
    const std::size_t total = static_cast<std::size_t>(height) * static_cast<std::size_t>(width);
    layer->assign(total, 0);
    std::size_t at = 0;
    // The layer is stored as pairs of run length and value, and runs carry on across rows: on a 2
    // by 3 level, (4, 1) and (2, 0) give 1 1 1 and 1 0 0. A run longer than what is left is cut. A
    // run of 0 fills nothing but still uses up two bytes, so the loop ends at the end of the data
    // at the latest.
    while (at < total && !r.failed) {
        int run = r.u8();
        std::uint8_t value = r.u8();
        for (int i = 0; i < run && at < total; i++) (*layer)[at++] = value;
    }
    return !r.failed;
}

// Grids of the saved level that something stands on, to refuse two
// monsters or two traps on one grid as the game would.
struct occupancy {
    int width;
    std::vector<std::uint8_t> taken;
    occupancy(int h, int w) : width(w), taken(static_cast<std::size_t>(h) * static_cast<std::size_t>(w), 0) {}
    // Marks the grid and returns true, or returns false when it was already marked. The
    // coordinates are not checked, so callers must make sure first that the grid lies inside the
    // level.
    bool take(int y, int x)
    {
        std::uint8_t& t = taken[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x];
        if (t) return false;
        t = 1;
        return true;
    }
};

bool read_rooms(save_reader& r, save_image* img)
{
    // Each block holds the number of a room description, so a value has to be a valid index into
    // rooms.
    for (auto& row : img->block_map)
        for (std::uint8_t& v : row) {
            v = r.u8();
            if (v >= ROOM_DESC_MAX) {
                note(img, "部屋情報が異常です！");
                return false;
            }
        }
    img->rooms = {};
    // Room 0 has no record in the file and stays empty.
    for (int room = 1; room < ROOM_DESC_MAX; room++) {
        room_description& d = img->rooms[room];
        d.kind = r.u8();
        d.seen = r.u8() ? 1 : 0;
        if (d.kind > ROOM_DESC_QUEST) {
            note(img, "部屋情報が異常です！");
            return false;
        }
        // Only kind 0 is followed by a list of elements; for the other kinds the next room's
        // record comes at once.
        if (d.kind) continue;
        // The list ends with -1, which is stored too. The loop allows one entry more than
        // ROOM_ELEMENTS_MAX so that a full list still has room for its end mark; anything else in
        // that last place refuses the file.
        for (int i = 0; i <= ROOM_ELEMENTS_MAX; i++) {
            std::int16_t e = r.s16();
            // A failed read gives 0, which could pass for an element, so the flag is tested before
            // the value.
            if (r.failed) return false;
            if (e != -1 && (e < 0 || e >= limits->room_count)) {
                note(img, "部屋情報が異常です！");
                return false;
            }
            d.elements[i] = e;
            if (e == -1) break;
            if (i == ROOM_ELEMENTS_MAX) {
                note(img, "部屋情報が異常です！");
                return false;
            }
        }
    }
    return !r.failed;
}

bool read_level(save_reader& r, save_image* img)
{
    // All five are read as unsigned numbers into int, so they cannot be negative and only upper
    // ends, or a size of 0, need checking.
    const int depth = r.u16(), py = r.u16(), px = r.u16();
    const int height = r.u8(), width = r.u8();
    if (r.failed) return false;
    if (depth > 127) {
        note_format(img, "不正なダンジョンの深さ(%d)を無視します", depth);
        return false;
    }
    // Has to hold before the layers are read, since their size is height times width.
    if (height > MAX_LEVEL_HEIGHT || width > MAX_LEVEL_WIDTH || height < 1 || width < 1) {
        note_format(img, "不正なダンジョンのサイズ(%d,%d)を無視します", height, width);
        return false;
    }
    if (py >= height || px >= width) {
        note_format(img, "不正なプレイヤーの場所(%d)を無視します", px);
        return false;
    }
    // Stored only once depth, size and position have passed.
    img->depth = depth;
    img->player_y = py;
    img->player_x = px;
    img->height = height;
    img->width = width;
    // Used for the positions of floor objects, monsters and traps, which are read as they stand in
    // the file.
    auto inside = [height, width](int y, int x) { return y >= 0 && x >= 0 && y < height && x < width; };

    if (!read_runs(r, height, width, &img->grid_flag_layer)) return false;
    // Only the low four bits of the saved flags are taken over.
    for (std::uint8_t& v : img->grid_flag_layer) v &= 0x0F;
    if (!read_runs(r, height, width, &img->grid_feat_layer)) return false;
    // Checked for the whole layer before any of it is used: the terrain under the player is passed
    // to feat_is_wall below, and apply_level hands every value to set_grid_feat.
    for (std::uint8_t v : img->grid_feat_layer)
        if (v >= limits->terrain_count) {
            note(img, "地形情報が異常です！");
            return false;
        }
    // In older files the room data starts here. The layer then stays empty, which apply_level
    // takes as a sign to leave the walk notes alone.
    if (img->revision >= 2) {
        if (!read_runs(r, height, width, &img->walk_note_layer)) return false;
        for (std::uint8_t& v : img->walk_note_layer) v &= walk_seen | walk_stood;
    }
    // The player never stands inside a wall or outside the map's terrain.
    const int under = img->grid_feat_layer[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + px];
    if (under == FEAT_NONE || feat_is_wall(under)) {
        note_format(img, "プレイヤーが通れない地形(%d)の上にいます！", under);
        return false;
    }
    if (!read_rooms(r, img)) return false;

    // Objects. Held objects name their holder, checked once the monsters are read.
    // Each list's count is its top slot, slot 0 unused: a full list's count
    // is the list's size, and an empty one is 1 even before the lists exist.
    auto list_capacity = [](int size) { return static_cast<unsigned>(size > 1 ? size : 1); };
    unsigned objects;
    if (!read_count(r, img, list_capacity(object_list_size), "アイテムの配列が大きすぎる(%u)！", &objects))
        return false;
    // Counts of 0 and 1 both mean no objects. A count of 4 means three records, for slots 1 to 3,
    // kept at 0 to 2 in the image.
    img->objects.assign(objects > 1 ? objects - 1 : 0, saved_item{});
    for (unsigned i = 1; i < objects; i++) {
        saved_item& item = img->objects[i - 1];
        // The position is checked only for objects on the floor; a held one gets its holder's
        // position in apply_level.
        if (!read_saved_item(r, *img, &item) || !item.o.kind || !item_values_ok(item.o) ||
            (!item.o.held_m_idx && !inside(item.o.pos_y, item.o.pos_x))) {
            note(img, "アイテム情報読み込みエラー");
            return false;
        }
    }

    unsigned monsters;
    if (!read_count(r, img, list_capacity(monster_capacity), "モンスターの配列が大きすぎる(%u)！", &monsters))
        return false;
    occupancy standing(height, width);
    // The player's grid is taken first, so a monster saved on it is refused.
    standing.take(py, px);
    img->monsters.assign(monsters > 1 ? monsters - 1 : 0, monster_record{});
    for (unsigned i = 1; i < monsters; i++) {
        monster_record& m = img->monsters[i - 1];
        read_monster(r, &m);
        // Returns before the checks, so a file that ends here is not reported as a monster that
        // could not be placed.
        if (r.failed) return false;
        // The order matters: inside comes before take, which does no bounds check, and take is
        // last so that only a monster that passed everything else marks its grid. The race must be
        // above 0, while 0 is accepted for u_idx and ego_idx.
        const bool ok = m.r_idx > 0 && m.r_idx < limits->monster_count && m.u_idx >= 0 &&
                        m.u_idx < limits->unique_count && m.ego_idx >= 0 && m.ego_idx < limits->ego_mon_count &&
                        m.max_hp >= 1 && m.hp >= 0 && m.hp <= m.max_hp && inside(m.pos_y, m.pos_x) &&
                        standing.take(m.pos_y, m.pos_x);
        if (!ok) {
            note_format(img, "モンスターを配置できない(%u)！", i);
            return false;
        }
    }
    // Objects come before monsters in the file, so their holders can be checked only now. With a
    // monster count of 4, the valid holders are 1 to 3.
    for (const saved_item& item : img->objects) {
        const int holder = item.o.held_m_idx;
        if (holder && (holder < 0 || static_cast<unsigned>(holder) >= monsters)) {
            note(img, "無効なモンスターのインデックスです！");
            return false;
        }
    }

    unsigned traps;
    if (!read_count(r, img, list_capacity(trap_capacity), "Too many (%u) trap entries!", &traps)) return false;
    // Traps get a map of their own, since a trap may share its grid with a monster or the player
    // but not with another trap.
    occupancy trapped(height, width);
    img->traps.assign(traps > 1 ? traps - 1 : 0, trap_record{});
    for (unsigned i = 1; i < traps; i++) {
        trap_record& t = img->traps[i - 1];
        read_trap(r, &t);
        if (r.failed) return false;
        // As with the monsters, take is reached only after inside has held, and it refuses a
        // second trap on the same grid.
        if (t.kind <= 0 || t.kind >= limits->trap_count || !inside(t.pos_y, t.pos_x) || !trapped.take(t.pos_y, t.pos_x)) {
            note_format(img, "トラップを配置できない(%u)！", i);
            return false;
        }
    }
    img->has_level = !r.failed;
    return img->has_level;
}

// Walks the blocks in file order and stops at the first that fails. No block stores its length, so
// each reader must consume exactly what was written for the next to start in the right place.
bool parse_savefile(save_reader& r, save_image* img)
{
    char loading[64];
    format_into(loading, sizeof(loading), "Loading a %d.%d.%d savefile...", img->major, img->minor, img->patch);
    progress_note(img, loading);
    // Versions up to 0.5.0 are refused before any coded byte is read; 0.5.1 goes on.
    if (img->major == 0 && (img->minor < 5 || (img->minor == 5 && img->patch == 0))) {
        note(img, "0.5.0以前のセーブファイルとは互換性がありません！");
        return false;
    }
    // The four header bytes are stored plainly. The coding starts at byte 4 with byte 3 as the
    // previous one, so a header ending in 2 followed by a stored 7 gives the value 5. The sums
    // start at zero here and leave the header out.
    r.pos = 4;
    r.prev = r.data[3];
    r.value_sum = r.stored_sum = 0;

    // Neither of these two words is kept; they are read to move on and to count in the sums.
    r.u32();
    r.u32();  // time of saving
    img->revival_count = r.u16();
    img->save_count = r.u16();

    img->table_index = r.u16();
    for (std::uint32_t& w : img->state_table) w = r.u32();
    if (r.failed) return false;
    // The index must point at one of the rand_degree words of state_table.
    if (img->table_index >= rand_degree) {
        note(img, "乱数情報が異常です！");
        return false;
    }
    fiddle_note(img, "乱数情報をロードしました");

    read_options(r, img);
    fiddle_note(img, "オプションをロードしました");
    read_messages(r, img);
    fiddle_note(img, "メッセージをロードしました");
    // read_options and read_messages return nothing, so a file that ended inside them is caught
    // here.
    if (r.failed) return false;

    if (!read_knowledge(r, img)) return false;
    if (!read_player(r, img)) return false;
    if (!read_spells(r, img)) return false;
    if (!read_inventory(r, img)) return false;
    if (!read_stores(r, img)) return false;
    img->has_level = false;
    // A dead character's file has no level, and the two checks follow the stores directly.
    if (!img->player.dead) {
        progress_note(img, "ダンジョン復元中...");
        if (!read_level(r, img)) {
            // Added as a progress note so that failure keeps the more exact text from read_level.
            progress_note(img, "ダンジョンデータ読み込み失敗");
            return false;
        }
    }

    // Taken before the stored check is read, because reading its four bytes adds them to the sum
    // as well.
    const std::uint32_t values = r.value_sum;
    if (r.u32() != values || r.failed) {
        note(img, "チェックサムがおかしい");
        return false;
    }
    // By now this sum includes the four bytes of the first check, as it does in reseal_savefile,
    // but not yet its own.
    const std::uint32_t stored = r.stored_sum;
    if (r.u32() != stored || r.failed) {
        note(img, "エンコードされたチェックサムがおかしい");
        return false;
    }
    // Neither sum covers bytes after the checks, so extra data has to be refused separately.
    if (r.pos != r.size) {
        note(img, "セーブ・ファイルの最後に余分なデータがあります");
        return false;
    }
    return true;
}

// Reads the whole file into memory; false when it cannot be read.
bool read_whole_file(const char* path, std::vector<std::uint8_t>* out)
{
    const int fd = file_open_raw(path, RAW_READ);
    if (fd < 0) return false;
    std::uint8_t chunk[16384];
    bool ok = true;
    for (;;) {
        const std::int64_t n = file_read_some(fd, chunk, sizeof(chunk));
        // A negative result is a read error and zero is the end of the file; both leave the loop,
        // but only the error makes the result false.
        if (n < 0) ok = false;
        if (n <= 0) break;
        out->insert(out->end(), chunk, chunk + n);
        // Tested after each chunk, so memory use stays within one chunk of the limit however long
        // the file is. The break still reaches the close below.
        if (out->size() > save_size_max) {
            ok = false;
            break;
        }
    }
    file_close_raw(fd);
    return ok;
}

void report_failure(const save_image& img, const char* reason)
{
    // Gives only the general reason; the exact cause is in the notes already printed by load_note.
    // The version reads 0.0.0 when the file could not be read at all.
    message_format(MSG_GENERIC, -1, "%d.%d.%d 用のセーブ・ファイル読み込み中にエラー発生(%s)", img.major, img.minor,
                   img.patch, reason);
    acknowledge_messages();
}

}  // namespace

// Sizes the lists to the program's tables and fills them from the game. The readers index these
// lists without checking their size, so this must run before decode_savefile, and limits must be
// set.
void begin_save_image(save_image* img)
{
    img->settings = settings;
    img->uniques.assign(limits->unique_count, saved_unique{});
    for (int u = 0; u < limits->unique_count; u++) {
        img->uniques[u].dead = unique_info[u].unique_dead;
        img->uniques[u].live_depth = unique_info[u].live_depth;
        if (unique_memory) img->uniques[u].memory = unique_memory[u];
    }
    img->races.assign(limits->monster_count, saved_race{});
    for (int i = 0; i < limits->monster_count; i++) {
        if (race_memory) img->races[i].memory = race_memory[i];
        img->races[i].uniques_left = monster_info[i].uniques_left;
    }
    img->kind_bits.assign(limits->kind_count, 0);
    for (int k = 0; k < limits->kind_count; k++) {
        const kind_entry& e = kind_info[k];
        // Packs the four marks of a kind into one byte: aware and seen together give 1 + 8 = 9.
        img->kind_bits[k] =
            static_cast<std::uint8_t>((e.aware ? 1 : 0) | (e.tried ? 2 : 0) | (e.squelch ? 4 : 0) | (e.seen ? 8 : 0));
    }
    img->quests.assign(quest_info, quest_info + limits->quest_count);
    img->artifact_states.assign(limits->artifact_count, 0);
    for (int a = 0; a < limits->artifact_count; a++) img->artifact_states[a] = artifact_info[a].art_state;
    img->player = player;
    for (std::size_t b = 0; b < img->buildings.size(); b++) {
        img->buildings[b].owner = buildings[b].owner;
        img->buildings[b].stock.clear();
        // The empty text makes game_item give the stock no inscription when the image is applied.
        for (int i = 0; i < buildings[b].stock_count; i++)
            img->buildings[b].stock.push_back(saved_item{buildings[b].stock[static_cast<std::size_t>(i)], ""});
    }
}

bool decode_savefile(const std::uint8_t* data, std::size_t size, save_image* img)
{
    // Notes of an earlier decoding are dropped, but the image's data is kept as the base for what
    // the file leaves out.
    img->notes.clear();
    img->failure.clear();
    // The reason is set ahead of each stage, so an early return leaves the right one in place. It
    // becomes nullptr only at the end, when the file has been accepted.
    img->reason = "セーブ・ファイルを読めません";
    if (size < 4) return false;
    img->major = data[0];
    img->revision = data[3];
    img->minor = data[1];
    img->patch = data[2];
    // Only versions before this one could hold EUC-JP text.
    img->convert_euc = img->major == 0 && (img->minor < save_version_minor ||
                                           (img->minor == save_version_minor && img->patch < save_version_patch));
    save_reader r;
    r.data = data;
    r.size = size;
    img->reason = "セーブ・ファイルを解析できません";
    if (!parse_savefile(r, img)) return false;
    // Turn 0 lies within the range player_values_ok accepts, but a file holding it is refused
    // here, after its sums have passed.
    if (img->game_turn == 0) {
        img->reason = "セーブ・ファイルが壊れています";
        return false;
    }
    img->reason = nullptr;
    return true;
}

bool read_savefile_image(const char* path, save_image* img)
{
    std::vector<std::uint8_t> bytes;
    // Cleared first, so that a refusal before the header is read does not show a leftover version.
    img->major = img->minor = img->patch = 0;
    // The program's tables must be loaded, since both begin_save_image and the checks take their
    // sizes from limits.
    if (!limits) {
        img->reason = "セーブ・ファイルを解析できません";
        return false;
    }
    if (!read_whole_file(path, &bytes)) {
        img->reason = "セーブ・ファイルをオープンできません";
        return false;
    }
    begin_save_image(img);
    return decode_savefile(bytes.data(), bytes.size(), img);
}

savefile_status savefile_character(const char* path, char* name, std::size_t size)
{
    if (!file_exists(path)) return SAVEFILE_NONE;
    save_image img;
    // The file is decoded with every check, so a damaged savefile counts as foreign too. The test
    // for a regular file comes first, so nothing else is opened. The name is left untouched unless
    // a character was found.
    if (!file_is_regular(path) || !read_savefile_image(path, &img)) return SAVEFILE_FOREIGN;
    copy_bounded(name, img.settings.full_name, size);
    return img.player.dead ? SAVEFILE_DEAD : SAVEFILE_LIVING;
}

void load_note(const char* text)
{
    // Without a main terminal nothing is printed and the row does not move.
    if (!term_screen) return;
    term_activate(term_screen);
    print_at(text, note_row, 0);
    term_refresh();
    // After row 23 the notes start again at row 2, over the oldest ones.
    if (++note_row > 23) note_row = 2;
}

bool load_character(bool* loaded)
{
    *loaded = false;
    // Cleared before anything can return, so that a missing file or an empty path leaves a living
    // character at turn 0.
    game_turn = 0;
    player.dead = false;
    if (!savefile_path[0]) return true;

    if (!file_exists(savefile_path)) {
        message_print(MSG_GENERIC, -1, "セーブ・ファイルがありません。");
        acknowledge_messages();
        return true;
    }

    save_image img;
    const bool decoded = read_savefile_image(savefile_path, &img);
    // The screen is cleared only when there are notes to show; a file that could not be opened has
    // none.
    if (!img.notes.empty() && term_screen) {
        term_activate(term_screen);
        term_clear();
    }
    note_row = 2;
    // Printed before the result is looked at, so a refused file shows how far reading came and
    // what stopped it.
    for (const std::string& n : img.notes) load_note(n.c_str());
    if (!decoded) {
        report_failure(img, img.reason);
        return false;
    }
    // Up to this call the file has changed nothing in the game. A failure inside it comes after
    // the character has already been replaced.
    if (!apply_save_image(img)) {
        report_failure(img, "セーブ・ファイルを解析できません");
        return false;
    }
    // The revision is not compared, so an older revision of the same version loads without this
    // message.
    if (img.major != save_version_major || img.minor != save_version_minor || img.patch != save_version_patch) {
        message_format(MSG_GENERIC, -1, "バージョン %d.%d.%d 用のセーブ・ファイルを変換しました。", img.major,
                       img.minor, img.patch);
        acknowledge_messages();
    }

    if (player.dead) {
        // The option comes from the settings the file has just brought in. With it set, the
        // character is handed back as loaded and still marked dead.
        if (option_on(opt::cheat_wizard)) {
            *loaded = true;
            return true;
        }
        // A dead character becomes the template for the next one.
        player.dead = false;
        // Raises the count that came from the file, so the next save carries the new total.
        revival_count++;
        game_turn = 0;
        player.feeling_delay = 0;
        previous_character_available = true;
        return true;
    }
    *loaded = true;
    // Everything derived from the character is computed again.
    player.pending_update |= PU_BONUS | PU_TORCH | PU_HP | PU_MANA | PU_SPELLS | PU_VIEW | PU_MONSTERS;
    // The bits are added to whatever is already pending, so earlier requests are not lost.
    player.pending_window |= PW_ALL;
    // Replaces whatever text the file held with the one for a living character; with negative hit
    // points the saved text stays.
    if (player.hp >= 0) copy_bounded(player.cause_of_death, "(元気に生きている)", sizeof(player.cause_of_death));
    return true;
}
