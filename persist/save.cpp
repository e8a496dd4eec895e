// Writing the savefile: the header, every block in order and the checks,
// written to "<path>.new" and swapped in only when the whole file is good.
#include "persist/save.h"

#include "core/file.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/reader_text.h"
#include "core/term.h"
#include "core/text.h"
#include "data/limits.h"
#include "data/player_info.h"
#include "object/inven.h"
#include "persist/dump.h"
#include "persist/save_codec.h"
#include "persist/save_image.h"
#include "persist/save_records.h"
#include "player/player.h"
#include "town/store.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/room_desc.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

// Raised by build_savefile, so that the file carries its own number, and lowered again by
// save_character when the save fails before the file is in place.
std::uint16_t save_count = 0;
std::uint16_t revival_count = 0;

namespace {

// Packs flags (one byte per option) into 16-bit words, bit i % 16 of word i / 16.
void write_option_words(save_writer& w, const std::uint8_t* values, int count, int words)
{
    // The number of words is fixed by the caller, not by count: positions past count are written
    // as 0 bits, so the block keeps its size while options are added. Example: option 18 is bit 2
    // of word 1, so if it alone is set, word 1 is 4.
    for (int word = 0; word < words; word++) {
        std::uint16_t bits = 0;
        for (int b = 0; b < 16; b++) {
            int i = word * 16 + b;
            if (i < count && values[i]) bits |= static_cast<std::uint16_t>(1u << b);
        }
        w.u16(bits);
    }
}

// Writes the option block. The order and word counts are the file format, so a change here needs
// the same change in the reader. Four words leave room for 64 normal options, two words for 32
// birth options.
void write_options(save_writer& w)
{
    w.u8(settings.delay_factor);
    w.u8(settings.hp_warning);
    write_option_words(w, settings.normal, normal_option_count, 4);
    write_option_words(w, settings.birth_next, birth_option_count, 2);
    write_option_words(w, settings.birth_in_force, birth_option_count, 2);
    write_option_words(w, settings.cheat, cheat_option_count, 1);
    write_option_words(w, settings.cheat_marks, cheat_option_count, 1);
    for (std::uint8_t level : squelch_levels) w.u8(level);
    write_option_words(w, settings.squelch, squelch_option_count, 1);
    for (std::uint16_t flags : settings.window_flags) w.u16(flags);
}

void write_messages(save_writer& w)
{
    int n = message_count();
    // With the option on, only the newest 40 messages are kept: ages 39 down to 0.
    if (option_on(opt::compress_savefile) && n > 40) n = 40;
    w.u16(static_cast<std::uint16_t>(n));
    // Goes from the oldest message to the newest, so a reader that adds them in file order ends up
    // with the same history.
    for (int age = n - 1; age >= 0; age--) {
        w.str(message_text(age), 1023);
        w.u16(static_cast<std::uint16_t>(message_type_of(age)));
    }
}

// Writes what has been learned and done in the game as a row of lists, each led by its count.
// Entries carry no index, so their position in the list is what ties them to the data tables.
void write_knowledge(save_writer& w)
{
    const int uniques = limits->unique_count, races = limits->monster_count;
    w.u16(static_cast<std::uint16_t>(uniques));
    for (int u = 0; u < uniques; u++) {
        w.u8(unique_info[u].unique_dead ? 1 : 0);
        w.s16(unique_info[u].live_depth);
        // Without a memory table a blank record is written in its place, so the number of records
        // still matches the count. The race memories below do the same.
        write_memory(w, unique_memory ? unique_memory[u] : monster_memory{});
    }
    w.u16(static_cast<std::uint16_t>(races));
    for (int r = 0; r < races; r++) {
        write_memory(w, race_memory ? race_memory[r] : monster_memory{});
        w.u8(monster_info[r].uniques_left);
    }
    w.u16(limits->kind_count);
    for (int k = 0; k < limits->kind_count; k++) {
        const kind_entry& e = kind_info[k];
        // Four flags share one byte: a kind that is aware and seen but neither tried nor squelched
        // gives 1 + 8 = 9.
        w.u8(static_cast<std::uint8_t>((e.aware ? 1 : 0) | (e.tried ? 2 : 0) | (e.squelch ? 4 : 0) |
                                       (e.seen ? 8 : 0)));
    }
    w.u16(RECIPE_COUNT);
    for (int i = 0; i < RECIPE_COUNT; i++) w.u8(recipe_known_bits(i));
    w.u16(limits->quest_count);
    for (int q = 0; q < limits->quest_count; q++) {
        const quest_entry& e = quest_info[q];
        // The kind goes first because it decides which fields follow. A quest of a kind without a
        // case below consists of this byte alone.
        w.u8(e.quest_kind);
        switch (e.quest_kind) {
        case 1:
        case 2:
            w.u8(e.active_level);
            w.s16(e.killed);
            break;
        case 3:
        case 4:
            w.u8(e.reward_kind);
            w.u8(e.active_level);
            w.u8(e.base_level);
            w.s16(e.target);
            w.s16(e.killed);
            w.s16(e.to_kill);
            w.u8(e.entered);
            break;
        case 5:
            w.u8(e.reward_kind);
            w.u8(e.active_level);
            w.u8(e.base_level);
            w.u8(e.entered);
            break;
        default: break;
        }
    }
    w.u16(limits->artifact_count);
    for (int a = 0; a < limits->artifact_count; a++) w.u8(artifact_info[a].art_state);
}

// Writes the character's own record, apart from spells and inventory. Values go out without names
// or tags, so their order and width are the format: adding, dropping or moving one shifts
// everything after it.
void write_player(save_writer& w)
{
    const player_record& p = player;
    w.str(settings.full_name, 31);
    w.str(p.cause_of_death, 79);
    w.str(p.history, 275);
    w.u8(p.race);
    w.u8(p.pclass);
    w.u8(p.sex);
    w.u8(p.hit_die);
    w.u16(p.exp_factor);
    for (std::int16_t v : {p.age, p.height, p.height_birth, p.weight, p.weight_birth}) w.s16(v);
    for (int s = 0; s < PY_STAT_COUNT; s++) {
        w.u8(p.stat_maximum[s]);
        w.u8(p.stat_current[s]);
        w.u8(p.stat_birth[s]);
    }
    w.u16(static_cast<std::uint16_t>(p.fame));
    w.s32(p.gold);
    w.s32(p.gold_birth);
    w.u32(static_cast<std::uint32_t>(p.exp_max));
    w.u32(static_cast<std::uint32_t>(p.exp));
    w.u16(p.exp_fraction);
    w.s16(p.lev);
    w.s16(p.max_hp);
    w.s16(p.hp);
    w.u16(p.hp_frac);
    w.s16(p.max_sp);
    w.s16(p.sp);
    w.u16(p.sp_frac);
    w.s16(p.level_max);
    w.s16(p.max_depth);
    w.s16(p.social_class);
    // The position in this list is the position in the file. The list is typed as 16-bit values,
    // so a field of a wider type would not compile here without a cast.
    for (std::int16_t v : {p.blind, p.paralyzed, p.confused, p.food, p.energy, p.fast, p.slow, p.afraid, p.cut,
                           p.stun, p.poisoned, p.diseased, p.taint, p.image, p.protevil, p.resilient,
                           p.magic_aura, p.hero, p.berserk, p.shield, p.blessed, p.see_invis_timer, p.trap_safe,
                           p.spell_damage_boost, p.spell_duration_boost, p.recall_timer, p.infravision_range,
                           p.infra_boost, p.stealth_boost, p.invis_timer, p.bold, p.mind_stable,
                           p.racial_power_timer})
        w.s16(v);
    for (std::int16_t v : p.temp_resist) w.s16(v);
    // Searching is bit 0 and senses_adjacent bit 1, so both together give 3.
    w.u8(static_cast<std::uint8_t>((p.searching ? 1 : 0) | (p.senses_adjacent ? 2 : 0)));
    w.u32(flavor_seed);
    w.u32(alchemy_seed);
    w.u32(town_seed);
    w.u16(panic_save ? 1 : 0);
    w.u16(static_cast<std::uint16_t>(p.winner));
    w.u16(0);  // score-blocking mark
    // Tells a reader whether a level follows at the end, as build_savefile leaves the level out
    // for a dead character.
    w.u8(p.dead ? 1 : 0);
    w.u8(level_feeling);
    w.s32(p.feeling_delay);
    w.s32(game_turn);

    // The length of the hit point table, written ahead of its entries.
    w.u16(PY_MAX_LEVEL);
    for (std::int16_t v : p.hp_table) w.s16(v);
}

void write_spells(save_writer& w)
{
    // A class number outside the table gives null instead of a wild pointer; then no book counts
    // as usable and the book list is empty.
    const p_class_entry* c = player.pclass < limits->class_count ? &p_class_info[player.pclass] : nullptr;
    int books = 0;
    // Books are counted in a pass of their own because the count stands before the list. The test
    // must stay the same as in the writing loop below, or the count would not match the records.
    for (int b = 0; b < PY_BOOK_COUNT; b++)
        if (c && c->books[b]) books++;
    w.u16(static_cast<std::uint16_t>(books));
    w.u16(PY_SPELL_ORDER);
    for (int b = 0; b < PY_BOOK_COUNT; b++) {
        if (!c || !c->books[b]) continue;
        w.u8(static_cast<std::uint8_t>(b));
        w.u16(player.spells_learned[b]);
        w.u16(player.spells_forgotten[b]);
    }
    // The order table is written in full whatever the number of books, two bytes per entry.
    for (const auto& pair : player.spell_order) {
        w.u8(pair[0]);
        w.u8(pair[1]);
    }
}

// Only filled slots are written, each with its slot number in front, so the gaps survive. The
// value 0xFFFF in place of a slot number ends the list, which therefore needs no count.
void write_inventory(save_writer& w)
{
    for (int slot = 0; slot < INVEN_TOTAL; slot++) {
        if (!inventory[slot].kind) continue;
        w.u16(static_cast<std::uint16_t>(slot));
        write_item(w, inventory[slot]);
    }
    w.u16(0xFFFF);
}

void write_stores(save_writer& w)
{
    w.u16(BUILDING_COUNT);
    for (const building_record& b : buildings) {
        w.u8(b.owner);
        w.u8(b.stock_count);
        // Only the first stock_count places are written; what lies beyond them in the array is not
        // part of the stock.
        for (int i = 0; i < b.stock_count; i++) write_item(w, b.stock[static_cast<std::size_t>(i)]);
    }
}

// Writes one layer of the level as (run length, value) pairs, row by row.
template <typename Value>
void write_runs(save_writer& w, Value value_at)
{
    // A run carries on across row ends, so the level is treated as one long row. The values 0, 0,
    // 0, 5, 5 become (3, 0) and (2, 5).
    int run = 0;
    std::uint8_t prev = 0;
    for (int y = 0; y < player.level_height; y++) {
        for (int x = 0; x < player.level_width; x++) {
            std::uint8_t v = value_at(y, x);
            // The length has to fit a byte, so a run is cut at 255: 300 equal cells become (255,
            // v) and (45, v).
            if (v != prev || run == 255) {
                // The run is still 0 only at the very first cell, when its value is not 0; no pair
                // is written then.
                if (run) {
                    w.u8(static_cast<std::uint8_t>(run));
                    w.u8(prev);
                }
                prev = v;
                run = 1;
            } else {
                run++;
            }
        }
    }
    // The loop writes a run only when the next one begins, so the last run is still waiting here.
    if (run) {
        w.u8(static_cast<std::uint8_t>(run));
        w.u8(prev);
    }
}

// Writes the level the character is on. Closing the gaps moves entries in the live lists, so
// saving can change the slot numbers of objects, monsters and traps in the running game.
void write_level(save_writer& w)
{
    // Close the gaps in the lists so slots 1 .. max - 1 are all in use.
    if (object_list_ready()) compress_objects(0);
    if (monster_list) monster_list_compact(0);
    if (trap_list) compact_trap_list(0);

    w.u16(static_cast<std::uint16_t>(player.depth));
    w.u16(static_cast<std::uint16_t>(player.pos_y));
    w.u16(static_cast<std::uint16_t>(player.pos_x));
    w.u8(player.level_height);
    w.u8(player.level_width);
    // Only the low four flag bits go into the file; the others are masked off, which also makes
    // for longer runs.
    write_runs(w, [](int y, int x) { return static_cast<std::uint8_t>(grid_flags[y][x] & 0x0F); });
    write_runs(w, [](int y, int x) { return grid_feat[y][x]; });
    write_runs(w, [](int y, int x) { return static_cast<std::uint8_t>(grid_walk_notes[y][x] & (walk_seen | walk_stood)); });
    for (auto& row : block_room_map)
        for (std::uint8_t v : row) w.u8(v);
    for (int room = 1; room < ROOM_DESC_MAX; room++) {
        const room_description& d = room_descriptions[room];
        w.u8(d.kind);
        w.u8(d.seen ? 1 : 0);
        // Only rooms of kind 0 have an element list; for others the two bytes above are the whole
        // record.
        if (d.kind) continue;
        // Runs one step past the array so that the list ends with -1 even when every place is
        // filled. Elements 4, 7, -1 are written as just those three values, and anything after the
        // first -1 is left out.
        for (int i = 0; i <= ROOM_ELEMENTS_MAX; i++) {
            std::int16_t e = i < ROOM_ELEMENTS_MAX ? d.elements[i] : -1;
            w.s16(e);
            if (e == -1) break;
        }
    }
    // The number written is one more than the number of entries, since slot 0 is not used: 4 is
    // followed by three items. A list that does not exist counts as 1, which means no entries.
    // Monsters and traps below work the same way.
    const int objects = object_list_ready() ? object_max : 1;
    w.u16(static_cast<std::uint16_t>(objects));
    for (int i = 1; i < objects; i++) write_item(w, object_list[i]);
    const int monsters = monster_list ? monster_max : 1;
    w.u16(static_cast<std::uint16_t>(monsters));
    for (int i = 1; i < monsters; i++) write_monster(w, monster_list[i]);
    const int traps = trap_list ? trap_max : 1;
    w.u16(static_cast<std::uint16_t>(traps));
    for (int i = 1; i < traps; i++) write_trap(w, trap_list[i]);
}

// Builds the whole file in memory.
void build_savefile(save_writer& w)
{
    const std::uint8_t header[4] = {save_version_major, save_version_minor, save_version_patch, save_revision};
    // The four version bytes are put in directly, not through the writer's methods. Only then are
    // prev and the sums set, so prev starts from the last header byte and both sums start from
    // zero.
    w.bytes.assign(header, header + 4);
    w.prev = header[3];
    w.value_sum = w.stored_sum = 0;

    // Raised before it is written, so the file holds the new number.
    save_count++;
    w.u32(0);
    w.u32(static_cast<std::uint32_t>(std::time(nullptr)));
    w.u16(revival_count);
    w.u16(save_count);

    w.u16(table_index);
    for (std::uint32_t word : state_table) w.u32(word);
    // The blocks carry no tags, so this order is part of the format and has to agree with
    // decode_savefile.
    write_options(w);
    write_messages(w);
    write_knowledge(w);
    write_player(w);
    write_spells(w);
    write_inventory(w);
    write_stores(w);
    if (!player.dead) write_level(w);

    // Copied before its own word is written, so the check covers what comes before it. The second
    // sum is read only after that word has gone out; swapping the steps would give checks that no
    // longer match the reader.
    const std::uint32_t values = w.value_sum;
    w.u32(values);
    const std::uint32_t stored = w.stored_sum;
    w.u32(stored);
}

// What the last failed save gives as its reason.
char failure_text[256] = "";

// Keeps the reason for save_failure_reason. An error number of 0 means that there is no system
// error to add, and only the text is kept. Callers pass errno straight after the failing call,
// before another call can change it.
void set_failure(const char* what, int error_number)
{
    if (error_number)
        format_into(failure_text, sizeof(failure_text), "%s: %s", what, file_error_text(error_number));
    else
        copy_bounded(failure_text, what, sizeof(failure_text));
}

// Writes the bytes to a new file at path and forces them onto the disk;
// a file that failed is removed.
bool write_synced_file(const char* path, const std::vector<std::uint8_t>& bytes)
{
    const int fd = file_create(path, 0644);
    if (fd < 0) {
        set_failure("一時ファイルを作成できません", errno);
        return false;
    }
    bool ok = true;
    if (file_write_all(fd, bytes.data(), bytes.size()) != 0) {
        set_failure("一時ファイルに書き込めません", errno);
        ok = false;
    } else if (file_sync(fd) != 0) {
        set_failure("一時ファイルをディスクに書き込めません", errno);
        ok = false;
    }
    // The file is closed even after a failed write or sync, so the descriptor does not leak. The
    // error is picked up at once, before errno can change.
    const int close_error = file_close_raw(fd) != 0 ? errno : 0;
    // A close error counts only when nothing failed earlier; otherwise it would replace the reason
    // that explains the failure.
    if (ok && close_error) {
        set_failure("一時ファイルを閉じられません", close_error);
        ok = false;
    }
    if (!ok) file_remove(path);
    return ok;
}

// A path with ".new" or ".old" after it; false when it does not fit.
bool sibling_path(char* buf, std::size_t size, const char* path, const char* suffix)
{
    // snprintf returns the length the full text needs, without the terminator, so a result equal
    // to size already means that the path was cut.
    const int n = std::snprintf(buf, size, "%s%s", path, suffix);
    return n >= 0 && static_cast<std::size_t>(n) < size;
}

// The lock now held, -1 for none. locked_path is the savefile it belongs to, so that lock_savefile
// can notice when the savefile's name has changed.
int lock_fd = -1;
char locked_path[path_max] = "";

}  // namespace

// Empty after a successful save, because save_character clears the text when it starts.
const char* save_failure_reason() { return failure_text; }

// Not a plain read of the game: building the bytes raises save_count and closes gaps in the live
// lists. A caller that does not keep the result has to lower save_count itself, as save_character
// does.
std::vector<std::uint8_t> savefile_bytes()
{
    save_writer w;
    build_savefile(w);
    return w.bytes;
}

bool save_character()
{
    failure_text[0] = 0;
    // The limits are needed as well as a path, because the counts of several blocks are taken from
    // them.
    if (!savefile_path[0] || !limits) {
        set_failure("セーブ・ファイルの名前が決まっていません", 0);
        return false;
    }
    char new_path[path_max], old_path[path_max];
    // Both names are checked before anything is built, so a path that is too long fails with the
    // game and the disk untouched.
    if (!sibling_path(new_path, sizeof(new_path), savefile_path, ".new") ||
        !sibling_path(old_path, sizeof(old_path), savefile_path, ".old")) {
        set_failure("セーブ・ファイルのパスが長すぎます", 0);
        return false;
    }
    // Only a regular file is ever replaced: a directory, a device or a link
    // under the savefile's name is left alone.
    for (const char* path : {static_cast<const char*>(savefile_path), static_cast<const char*>(new_path)}) {
        if (file_exists(path) && !file_is_regular(path)) {
            char what[path_max + 64];
            format_into(what, sizeof(what), "'%s' は普通のファイルではありません", from_reader_text(path).c_str());
            set_failure(what, 0);
            return false;
        }
    }

    const std::vector<std::uint8_t> bytes = savefile_bytes();
    // The file must be one this version reads back: it is checked in memory
    // before anything on the disk changes.
    save_image check;
    begin_save_image(&check);
    if (!decode_savefile(bytes.data(), bytes.size(), &check)) {
        char what[256];
        format_into(what, sizeof(what), "セーブ・データを読み戻せません(%s)",
                    check.failure.empty() ? check.reason : check.failure.c_str());
        set_failure(what, 0);
        // Takes back the step made while building, so a failed save uses up no number. The
        // failures of writing and renaming below do the same.
        save_count--;
        return false;
    }

    // Clears away a file left by an interrupted save, so that the new one starts from nothing.
    file_remove(new_path);
    if (!write_synced_file(new_path, bytes)) {
        save_count--;
        return false;
    }
    // One rename replaces the savefile: at every moment the name holds
    // either the previous game or this one, both complete.
    if (file_rename(new_path, savefile_path) != 0) {
        set_failure("セーブ・ファイルを置き換えられません", errno);
        file_remove(new_path);
        save_count--;
        return false;
    }
    if (file_sync_dir_of(savefile_path) != 0) {
        // The new file is in place; only its survival of a power cut is in doubt.
        set_failure("セーブ・ファイルのディレクトリをディスクに書き込めません", errno);
        // save_count is not lowered here, since the file now under the savefile's name already
        // carries the new number.
        return false;
    }
    // A previous copy left by an interrupted older save is not needed now.
    file_remove(old_path);
    just_saved = true;
    return true;
}

bool recover_savefile()
{
    // An existing savefile is never replaced from a copy, even if it cannot be read.
    if (!savefile_path[0] || file_exists(savefile_path)) return false;
    // ".new" is tried first, as it comes from the later save; ".old" is the fallback.
    for (const char* suffix : {".new", ".old"}) {
        char path[path_max];
        if (!sibling_path(path, sizeof(path), savefile_path, suffix) || !file_is_regular(path)) continue;
        save_image img;
        // The copy is read in full before it gets the savefile's name, so a half-written one is
        // passed over and the next suffix tried.
        if (!read_savefile_image(path, &img)) continue;
        if (file_rename(path, savefile_path) != 0 || file_sync_dir_of(savefile_path) != 0) continue;
        message_format(MSG_GENERIC, -1, "セーブ・ファイルがなかったので、'%s' から復元しました。",
                       from_reader_text(path).c_str());
        acknowledge_messages();
        return true;
    }
    return false;
}

int lock_savefile()
{
    if (!savefile_path[0]) return 0;
    // Asking again for the same savefile keeps the lock already held. For another savefile the old
    // lock is given up first, so a failure further down leaves no lock at all.
    if (lock_fd >= 0 && std::strcmp(locked_path, savefile_path) == 0) return 0;
    unlock_savefile();
    // The lock is a hidden file beside the savefile: ".NAME.lock".
    char lock_path[path_max];
    const char* slash = std::strrchr(savefile_path, path_separator);
    // The directory part includes its separator. For "save/Bob" dir_len is 5 and the name "Bob",
    // which gives "save/.Bob.lock"; without a separator dir_len is 0 and the result is
    // ".Bob.lock".
    const std::size_t dir_len = slash ? static_cast<std::size_t>(slash - savefile_path) + 1 : 0;
    const char* name = savefile_path + dir_len;
    const int n = std::snprintf(lock_path, sizeof(lock_path), "%.*s.%s.lock", static_cast<int>(dir_len),
                                savefile_path, name);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof(lock_path)) return -1;
    const int fd = file_lock(lock_path);
    // The result -2 is passed on as 1, so that callers can tell it from other failures, which give
    // -1.
    if (fd == -2) return 1;
    if (fd < 0) return -1;
    lock_fd = fd;
    copy_bounded(locked_path, savefile_path, sizeof(locked_path));
    return 0;
}

void unlock_savefile()
{
    // Does nothing without a lock, which lets lock_savefile call it without asking first.
    if (lock_fd < 0) return;
    file_unlock(lock_fd);
    lock_fd = -1;
    locked_path[0] = 0;
}

void make_savefile_path(const char* base_name)
{
    // The base name is the game's Shift-JIS; the file system shows names in
    // the system's own encoding.
    join_path(savefile_path, sizeof(savefile_path), dir_path(DIR_SAVE), to_reader_text(base_name).c_str());
}

// Carries a number in the savefile's name over to the base name: with base name "Bob" and file
// "Bob2" the base name becomes "Bob2". "Bob", "Bobby", "Bob1" and "Bob02" leave it as it is.
void keep_savefile_number()
{
    if (!savefile_path[0]) return;
    const char* slash = std::strrchr(savefile_path, path_separator);
    // Turned back into the game's encoding, because base_name is kept in it and the two are
    // compared byte by byte.
    const std::string file = from_reader_text(slash ? slash + 1 : savefile_path);
    const std::size_t stem = std::strlen(settings.base_name);
    // The name must be longer than the base name, start with it and fit base_name with its
    // terminator. The length test also ensures that number below has a first character to look at.
    if (file.size() <= stem || file.size() >= sizeof(settings.base_name) || file.compare(0, stem, settings.base_name) != 0)
        return;
    // The number choose_new_savefile appends: 2 or more, no leading zero.
    const std::string number = file.substr(stem);
    if (number[0] < '1' || number[0] > '9' || number.find_first_not_of("0123456789") != std::string::npos) return;
    // The test above lets a first digit of 1 through for numbers such as 12, so 1 alone has to be
    // ruled out here.
    if (number == "1") return;
    copy_bounded(settings.base_name, file.c_str(), sizeof(settings.base_name));
}
