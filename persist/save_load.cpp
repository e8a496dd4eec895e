// Reading the savefile: the header, every block in order with each count
// and index checked against the program's own tables, and the two checks.
// A file that fails anywhere is refused with the reason shown.
#include "persist/save.h"

#include "core/file.h"
#include "core/japanese.h"
#include "core/random.h"
#include "core/term.h"
#include "core/text.h"
#include "data/limits.h"
#include "data/player_info.h"
#include "object/inven.h"
#include "persist/save_codec.h"
#include "persist/save_records.h"
#include "player/birth.h"
#include "player/player.h"
#include "player/tables.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/room_desc.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The largest savefile accepted: far above any real game.
constexpr std::size_t save_size_max = 16u << 20;

int note_row = 2;

// A note in the format of the progress notes.
void load_note_format(const char* fmt, ...)
{
    char buf[256];
    std::va_list args;
    va_start(args, fmt);
    vformat_into(buf, sizeof(buf), fmt, args);
    va_end(args);
    load_note(buf);
}

// The progress notes only the front end's fiddle setting shows.
void fiddle_note(const char* text)
{
    if (arg_fiddle) load_note(text);
}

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

void read_options(save_reader& r)
{
    std::uint8_t delay = r.u8(), warning = r.u8();
    settings.delay_factor = delay > 9 ? 9 : delay;
    settings.hp_warning = warning > 9 ? 9 : warning;
    read_option_words(r, settings.normal, 0, normal_option_count, 4);
    read_option_words(r, settings.birth_next, first_birth_option, birth_option_count, 2);
    read_option_words(r, settings.birth_in_force, first_birth_option, birth_option_count, 2);
    read_option_words(r, settings.cheat, first_cheat_option, cheat_option_count, 1);
    read_option_words(r, settings.cheat_marks, first_cheat_option, cheat_option_count, 1);
    for (int i = 0; i < 21; i++) r.u8();  // auto-destroy quality levels (none kept yet)
    read_option_words(r, settings.squelch, first_squelch_option, squelch_option_count, 1);
    for (std::uint16_t& flags : settings.window_flags) {
        std::uint16_t v = r.u16();
        // Only the bits that have content.
        flags = static_cast<std::uint16_t>(v & ((1u << window_content_count) - 1));
    }
}

void read_messages(save_reader& r)
{
    const int n = r.u16();
    for (int i = 0; i < n && !r.failed; i++) {
        char text[1024];
        r.str(text, sizeof(text));
        int type = r.u16();
        if (r.failed) break;
        to_sjis_if_euc(text);
        log_message(text, type < MSG_TYPE_COUNT ? type : MSG_GENERIC);
    }
}

// Keeps only what the race (or the unique) can have.
void mask_memory(monster_memory* m, const std::uint32_t flags[4], const std::uint32_t spells[3])
{
    for (int i = 0; i < 4; i++) m->known_flags[i] &= flags[i];
    for (int i = 0; i < 3; i++) m->known_flags[4 + i] &= spells[i];
}

bool read_knowledge(save_reader& r)
{
    unsigned count = r.u16();
    if (count > limits->unique_count) {
        load_note_format("Too many (%u) unique monsters!", count);
        return false;
    }
    for (unsigned u = 0; u < count && !r.failed; u++) {
        unique_entry& e = unique_info[u];
        e.unique_dead = r.u8() ? 1 : 0;
        e.live_depth = r.s16();
        monster_memory m;
        read_memory(r, &m);
        mask_memory(&m, e.flags, e.spells);
        if (unique_memory) unique_memory[u] = m;
    }

    count = r.u16();
    if (count > limits->monster_count) {
        load_note_format("モンスターの種族が多すぎる(%u)！", count);
        return false;
    }
    for (unsigned i = 0; i < count && !r.failed; i++) {
        monster_entry& e = monster_info[i];
        monster_memory m;
        read_memory(r, &m);
        mask_memory(&m, e.flags, e.spells);
        if (race_memory) race_memory[i] = m;
        e.uniques_left = r.u8();
    }
    fiddle_note("モンスターの思い出をロードしました");

    count = r.u16();
    if (count > limits->kind_count) {
        load_note_format("アイテムの種類が多すぎる(%u)！", count);
        return false;
    }
    for (unsigned k = 0; k < count; k++) {
        std::uint8_t bits = r.u8();
        kind_entry& e = kind_info[k];
        e.aware = bits & 1;
        e.tried = (bits >> 1) & 1;
        e.squelch = (bits >> 2) & 1;
        e.seen = (bits >> 3) & 1;
    }
    fiddle_note("アイテムの記録をロードしました");

    count = r.u16();
    if (count != 64) {
        load_note_format("錬金術情報の数が間違っています(%u)！", count);
        return false;
    }
    for (int i = 0; i < 64; i++) r.u8();  // no recipes are kept yet

    count = r.u16();
    if (count > limits->quest_count) {
        load_note_format("クエストが多すぎる(%u)！", count);
        return false;
    }
    for (unsigned q = 0; q < count && !r.failed; q++) {
        quest_entry& e = quest_info[q];
        const std::uint8_t kind = r.u8();
        switch (kind) {
        case 0: break;
        case 1:
        case 2:
            e.active_level = r.u8();
            e.killed = r.s16();
            break;
        case 3:
        case 4:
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
            break;
        default:
            load_note("クエスト情報が異常です！");
            return false;
        }
        // A quest's target is an index into the race or unique table.
        const int target_limit = (kind == 2 || kind == 4) ? limits->unique_count : limits->monster_count;
        if ((kind >= 1 && kind <= 4) && (e.target < 0 || e.target >= target_limit)) {
            load_note("クエスト情報が異常です！");
            return false;
        }
        e.quest_kind = kind;
    }
    fiddle_note("クエスト情報をロードしました");

    count = r.u16();
    if (count > limits->artifact_count) {
        load_note_format("伝説のアイテムが多すぎる(%u)！", count);
        return false;
    }
    for (unsigned a = 0; a < count; a++) artifact_info[a].art_state = r.u8();
    fiddle_note("伝説のアイテムをロードしました");
    return !r.failed;
}

// Reads a string into a field and converts it when it looks like EUC-JP.
void read_field(save_reader& r, char* buf, std::size_t size)
{
    r.str(buf, size);
    to_sjis_if_euc(buf);
}

bool read_player(save_reader& r)
{
    player_record& p = player;
    read_field(r, settings.full_name, sizeof(settings.full_name));
    read_field(r, p.cause_of_death, sizeof(p.cause_of_death));
    read_field(r, p.history, sizeof(p.history));
    p.race = r.u8();
    p.pclass = r.u8();
    p.sex = r.u8();
    p.hit_die = r.u8();
    p.exp_factor = r.u16();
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
    for (std::int16_t* v : {&p.blind, &p.paralyzed, &p.confused, &p.food, &p.energy, &p.fast, &p.slow, &p.afraid,
                            &p.cut, &p.stun, &p.poisoned, &p.diseased, &p.taint, &p.image, &p.protevil,
                            &p.resilient, &p.magic_aura, &p.hero, &p.berserk, &p.shield, &p.blessed,
                            &p.see_invis_timer, &p.trap_safe, &p.spell_damage_boost, &p.spell_duration_boost,
                            &p.recall_timer, &p.infravision_range, &p.infra_boost, &p.stealth_boost,
                            &p.invis_timer, &p.bold, &p.mind_stable, &p.racial_power_timer})
        *v = r.s16();
    for (std::int16_t& v : p.temp_resist) v = r.s16();
    p.spell_influence_boost = 0;
    std::uint8_t modes = r.u8();
    p.searching = modes & 1;
    p.senses_adjacent = (modes & 2) != 0;
    flavor_seed = r.u32();
    alchemy_seed = r.u32();
    town_seed = r.u32();
    r.u16();  // panic-save mark
    p.winner = static_cast<std::int16_t>(r.u16());
    r.u16();  // score-blocking mark
    p.dead = r.u8() != 0;
    level_feeling = r.u8();
    p.feeling_delay = r.s32();
    game_turn = r.s32();
    if (r.failed) return false;

    if (p.race >= limits->race_count) {
        load_note_format("無効なプレイヤーの種族(%d)です。", p.race);
        return false;
    }
    if (p.pclass >= limits->class_count) {
        load_note_format("無効なプレイヤーの職業(%d)です。", p.pclass);
        return false;
    }
    if (p.sex >= SEX_COUNT) {
        load_note_format("無効なプレイヤーの性別(%d)です。", p.sex);
        return false;
    }
    if (p.lev < 1 || p.lev > PY_MAX_LEVEL) {
        load_note_format("無効なプレイヤーのレベル(%d)です。", p.lev);
        return false;
    }
    if (p.level_max < p.lev) p.level_max = p.lev;
    if (p.max_depth < 0) p.max_depth = 1;

    unsigned count = r.u16();
    if (count > PY_MAX_LEVEL) {
        load_note_format("ヒットポイント配列が大きすぎる(%u)！", count);
        return false;
    }
    for (unsigned i = 0; i < count; i++) p.hp_table[i] = r.s16();
    fiddle_note("特別情報をロードしました");
    return !r.failed;
}

bool read_spells(save_reader& r)
{
    unsigned books = r.u16(), spells = r.u16();
    if (books > PY_BOOK_COUNT) {
        load_note_format("Too many (%u) spellbook entries!", books);
        return false;
    }
    if (spells > PY_SPELL_ORDER) {
        load_note_format("Too many (%u) ordered spells!", spells);
        return false;
    }
    player.spells_learned.fill(0);
    player.spells_forgotten.fill(0);
    for (unsigned i = 0; i < books; i++) {
        unsigned slot = r.u8();
        std::uint16_t learned = r.u16(), forgotten = r.u16();
        if (slot >= PY_BOOK_COUNT) {
            load_note_format("Too many (%u) spellbook entries!", slot);
            return false;
        }
        player.spells_learned[slot] = learned;
        player.spells_forgotten[slot] = forgotten;
    }
    for (unsigned i = 0; i < PY_SPELL_ORDER; i++) {
        if (i < spells) {
            const std::uint8_t book = r.u8(), spell = r.u8();
            // (99, 99) marks an empty entry; others name a book slot and a bit of its masks.
            if (!(book == 99 && spell == 99) && (book >= PY_BOOK_COUNT || spell >= 16)) {
                load_note_format("Too many (%u) ordered spells!", i);
                return false;
            }
            player.spell_order[i] = {book, spell};
        } else {
            player.spell_order[i] = {99, 99};
        }
    }
    fiddle_note("Loaded spell information");
    return !r.failed;
}

bool read_inventory(save_reader& r)
{
    wipe_inventory();
    int next_pack = 0;
    for (;;) {
        unsigned slot = r.u16();
        if (r.failed) break;
        if (slot == 0xFFFF) break;
        object_record o;
        if (!read_item(r, &o)) {
            load_note("Error reading item");
            load_note("持ち物情報を読み込むことができません");
            return false;
        }
        if (!o.kind || slot >= INVEN_TOTAL) {
            load_note("持ち物情報を読み込むことができません");
            return false;
        }
        o.held_m_idx = 0;
        o.next_o_idx = 0;
        if (slot < INVEN_WIELD) {
            if (next_pack >= INVEN_WIELD) {
                load_note("持ち物の中のアイテムが多すぎる！");
                return false;
            }
            inventory[next_pack++] = o;
        } else {
            inventory[slot] = o;
        }
    }
    recount_inventory();
    return !r.failed;
}

bool read_stores(save_reader& r)
{
    unsigned count = r.u16();
    if (count > stores_count) {
        load_note("店主情報が異常です！");
        return false;
    }
    for (unsigned s = 0; s < count && !r.failed; s++) {
        unsigned owner = r.u8(), stock = r.u8();
        if (owner >= limits->owners_per_store) {
            load_note("店主情報が異常です！");
            return false;
        }
        // The stores keep no stock yet: the items are checked and passed over.
        for (unsigned i = 0; i < stock; i++) {
            object_record o;
            if (!read_item(r, &o)) {
                load_note("アイテム情報読み込みエラー");
                return false;
            }
        }
    }
    return !r.failed;
}

// Reads one run-length layer over the level's grids.
template <typename Store>
bool read_runs(save_reader& r, int height, int width, Store store)
{
    int y = 0, x = 0;
    while (y < height && !r.failed) {
        int run = r.u8();
        std::uint8_t value = r.u8();
        for (int i = 0; i < run && y < height; i++) {
            store(y, x, value);
            if (++x == width) {
                x = 0;
                y++;
            }
        }
    }
    return !r.failed;
}

bool in_saved_level(int y, int x) { return y >= 0 && x >= 0 && y < player.level_height && x < player.level_width; }

bool read_level(save_reader& r)
{
    const int depth = r.u16(), py = r.u16(), px = r.u16();
    const int height = r.u8(), width = r.u8();
    if (depth > 127) {
        load_note_format("不正なダンジョンの深さ(%d)を無視します", depth);
        return false;
    }
    if (height > MAX_LEVEL_HEIGHT || width > MAX_LEVEL_WIDTH || height < 1 || width < 1) {
        load_note_format("不正なダンジョンのサイズ(%d,%d)を無視します", height, width);
        return false;
    }
    if (py >= height || px >= width) {
        load_note_format("不正なプレイヤーの場所(%d)を無視します", px);
        return false;
    }

    level_ready = false;
    if (object_list_ready()) clear_object_list();
    if (monster_list) wipe_monsters();
    if (trap_list) clear_trap_list();
    wipe_level_grids();
    clear_room_descriptions();
    player.level_height = static_cast<std::uint8_t>(height);
    player.level_width = static_cast<std::uint8_t>(width);

    if (!read_runs(r, height, width, [](int y, int x, std::uint8_t v) {
            grid_flags[y][x] = static_cast<std::uint8_t>(v & 0x0F);
        }))
        return false;
    bool bad_feature = false;
    if (!read_runs(r, height, width, [&bad_feature](int y, int x, std::uint8_t v) {
            if (v >= limits->terrain_count) {
                bad_feature = true;
                return;
            }
            set_grid_feat(y, x, v);
        }))
        return false;
    if (bad_feature) {
        load_note("地形情報が異常です！");
        return false;
    }

    player.depth = static_cast<std::int16_t>(depth);
    place_player(py, px);
    if (player.pos_y != py || player.pos_x != px) {
        load_note_format("プレイヤーを配置できない(%d,%d) !", py, px);
        return false;
    }

    for (auto& row : block_room_map)
        for (std::uint8_t& v : row) {
            v = r.u8();
            if (v >= ROOM_DESC_MAX) {
                load_note("部屋情報が異常です！");
                return false;
            }
        }
    for (int room = 1; room < ROOM_DESC_MAX; room++) {
        room_description& d = room_descriptions[room];
        d.kind = r.u8();
        d.seen = r.u8() ? 1 : 0;
        if (d.kind > ROOM_DESC_QUEST) {
            load_note("部屋情報が異常です！");
            return false;
        }
        if (d.kind) continue;
        for (int i = 0; i <= ROOM_ELEMENTS_MAX; i++) {
            std::int16_t e = r.s16();
            if (r.failed) return false;
            if (e != -1 && (e < 0 || e >= limits->room_count)) {
                load_note("部屋情報が異常です！");
                return false;
            }
            d.elements[i] = e;
            if (e == -1) break;
            if (i == ROOM_ELEMENTS_MAX) {
                load_note("部屋情報が異常です！");
                return false;
            }
        }
    }
    if (r.failed) return false;

    // Objects. The monsters are not placed yet, so held objects are linked after them.
    const int objects = r.u16();
    const int object_limit = object_list_ready() ? object_list_size : 1;
    if (objects >= object_limit && objects > 1) {
        load_note_format("アイテムの配列が大きすぎる(%d)！", objects);
        return false;
    }
    for (int i = 1; i < objects; i++) {
        object_record o;
        if (!read_item(r, &o) || !o.kind) {
            load_note("アイテム情報読み込みエラー");
            return false;
        }
        if (!o.held_m_idx && !in_saved_level(o.pos_y, o.pos_x)) {
            load_note("アイテム情報読み込みエラー");
            return false;
        }
        int slot = take_object_slot();
        if (slot != i) {
            load_note_format("アイテムを配置できない(%d)！", i);
            return false;
        }
        o.next_o_idx = 0;
        object_list[slot] = o;
        if (!o.held_m_idx) {
            object_list[slot].next_o_idx = grid_object[o.pos_y][o.pos_x];
            grid_object[o.pos_y][o.pos_x] = static_cast<std::int16_t>(slot);
        }
    }

    const int monsters = r.u16();
    const int monster_limit = monster_list ? monster_capacity : 1;
    if (monsters >= monster_limit && monsters > 1) {
        load_note_format("モンスターの配列が大きすぎる(%d)！", monsters);
        return false;
    }
    for (int i = 1; i < monsters; i++) {
        monster_record m;
        read_monster(r, &m);
        if (r.failed) return false;
        const bool indices_ok = m.r_idx > 0 && m.r_idx < limits->monster_count && m.u_idx >= 0 &&
                                m.u_idx < limits->unique_count && m.ego_idx >= 0 &&
                                m.ego_idx < limits->ego_mon_count && in_saved_level(m.pos_y, m.pos_x);
        if (!indices_ok || add_monster_at(m.pos_y, m.pos_x, m) != i) {
            load_note_format("モンスターを配置できない(%d)！", i);
            return false;
        }
    }
    for (int i = objects - 1; i >= 1; i--) {
        object_record& o = object_list[i];
        if (!o.held_m_idx) continue;
        if (o.held_m_idx < 0 || o.held_m_idx >= monster_limit || o.held_m_idx >= monster_max ||
            !monster_list[o.held_m_idx].r_idx) {
            load_note("無効なモンスターのインデックスです！");
            return false;
        }
        monster_record& holder = monster_list[o.held_m_idx];
        o.pos_y = holder.pos_y;
        o.pos_x = holder.pos_x;
    }
    // Front of the hoard in ascending index order, as a pile is rebuilt.
    for (int i = 1; i < objects; i++) {
        object_record& o = object_list[i];
        if (!o.held_m_idx) continue;
        monster_record& holder = monster_list[o.held_m_idx];
        o.next_o_idx = holder.first_held;
        holder.first_held = static_cast<std::int16_t>(i);
    }

    const int traps = r.u16();
    const int trap_limit = trap_list ? trap_capacity : 1;
    if (traps >= trap_limit && traps > 1) {
        load_note_format("Too many (%d) trap entries!", traps);
        return false;
    }
    for (int i = 1; i < traps; i++) {
        trap_record t;
        read_trap(r, &t);
        if (r.failed) return false;
        if (t.kind <= 0 || t.kind >= limits->trap_count || !in_saved_level(t.pos_y, t.pos_x) ||
            place_trap_record(t.pos_y, t.pos_x, t) != i) {
            load_note_format("トラップを配置できない(%d)！", i);
            return false;
        }
    }
    if (r.failed) return false;
    if (monster_list) update_all_monsters(true);
    level_ready = true;
    return true;
}

struct version_info {
    int major, minor, patch;
};

bool parse_savefile(save_reader& r, const version_info& v)
{
    load_note_format("Loading a %d.%d.%d savefile...", v.major, v.minor, v.patch);
    if (v.major == 0 && v.minor < 5) {
        load_note("0.5.0以前のセーブファイルとは互換性がありません！");
        return false;
    }
    if (v.major == 0 && v.minor == 5 && v.patch == 0) {
        load_note("0.5.0以前のセーブファイルとは互換性がありません！");
        return false;
    }
    r.pos = 4;
    r.prev = r.data[3];
    r.value_sum = r.stored_sum = 0;

    r.u32();
    r.u32();  // time of saving
    revival_count = r.u16();
    save_count = r.u16();

    std::uint16_t index = r.u16();
    std::array<std::uint32_t, rand_degree> words{};
    for (std::uint32_t& w : words) w = r.u32();
    if (r.failed) return false;
    if (index >= rand_degree) {
        load_note("乱数情報が異常です！");
        return false;
    }
    table_index = index;
    state_table = words;
    quick_mode = false;
    fiddle_note("乱数情報をロードしました");

    read_options(r);
    fiddle_note("オプションをロードしました");
    read_messages(r);
    fiddle_note("メッセージをロードしました");
    if (r.failed) return false;

    if (!read_knowledge(r)) return false;
    if (!read_player(r)) return false;
    if (!read_spells(r)) return false;
    if (!read_inventory(r)) return false;
    if (!read_stores(r)) return false;
    if (!player.dead) {
        load_note("ダンジョン復元中...");
        if (!read_level(r)) {
            load_note("ダンジョンデータ読み込み失敗");
            return false;
        }
    }

    const std::uint32_t values = r.value_sum;
    if (r.u32() != values || r.failed) {
        load_note("チェックサムがおかしい");
        return false;
    }
    const std::uint32_t stored = r.stored_sum;
    if (r.u32() != stored || r.failed) {
        load_note("エンコードされたチェックサムがおかしい");
        return false;
    }
    return true;
}

// Reads the whole file into memory; false when it cannot be read.
bool read_whole_file(const char* path, std::vector<std::uint8_t>* out)
{
    std::unique_ptr<std::FILE, text_file_closer> file(text_file_open(path, "rb"));
    if (!file) return false;
    std::uint8_t chunk[16384];
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof(chunk), file.get());
        out->insert(out->end(), chunk, chunk + n);
        if (out->size() > save_size_max) return false;
        if (n < sizeof(chunk)) break;
    }
    return !std::ferror(file.get());
}

void report_failure(const version_info& v, const char* reason)
{
    message_format(MSG_GENERIC, -1, "%d.%d.%d 用のセーブ・ファイル読み込み中にエラー発生(%s)", v.major, v.minor,
                   v.patch, reason);
    acknowledge_messages();
}

}  // namespace

void load_note(const char* text)
{
    if (!term_screen) return;
    term_activate(term_screen);
    print_at(text, note_row, 0);
    term_refresh();
    if (++note_row > 23) note_row = 2;
}

bool load_character(bool* loaded)
{
    *loaded = false;
    game_turn = 0;
    player.dead = false;
    if (!savefile_path[0]) return true;

    std::unique_ptr<std::FILE, text_file_closer> probe(text_file_open(savefile_path, "rb"));
    if (!probe) {
        message_print(MSG_GENERIC, -1, "セーブ・ファイルがありません。");
        acknowledge_messages();
        return true;
    }
    probe.reset();

    version_info v{0, 0, 0};
    if (!limits) {
        report_failure(v, "セーブ・ファイルを解析できません");
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!read_whole_file(savefile_path, &bytes)) {
        report_failure(v, "セーブ・ファイルをオープンできません");
        return false;
    }
    if (bytes.size() < 4) {
        report_failure(v, "セーブ・ファイルを読めません");
        return false;
    }
    v = {bytes[0], bytes[1], bytes[2]};
    if (term_screen) {
        term_activate(term_screen);
        term_clear();
    }
    note_row = 2;

    save_reader r;
    r.data = bytes.data();
    r.size = bytes.size();
    if (!parse_savefile(r, v)) {
        report_failure(v, "セーブ・ファイルを解析できません");
        return false;
    }
    if (game_turn == 0) {
        report_failure(v, "セーブ・ファイルが壊れています");
        return false;
    }
    if (v.major != save_version_major || v.minor != save_version_minor || v.patch != save_version_patch) {
        message_format(MSG_GENERIC, -1, "バージョン %d.%d.%d 用のセーブ・ファイルを変換しました。", v.major, v.minor,
                       v.patch);
        acknowledge_messages();
    }

    if (player.dead) {
        if (option_on(opt::cheat_wizard)) {
            *loaded = true;
            return true;
        }
        // A dead character becomes the template for the next one.
        player.dead = false;
        revival_count++;
        game_turn = 0;
        player.feeling_delay = 0;
        previous_character_available = true;
        return true;
    }
    *loaded = true;
    // Everything derived from the character is computed again.
    player.pending_update |= PU_BONUS | PU_TORCH | PU_HP | PU_MANA | PU_SPELLS | PU_VIEW | PU_MONSTERS;
    player.pending_window |= PW_ALL;
    if (player.hp >= 0) copy_bounded(player.cause_of_death, "(元気に生きている)", sizeof(player.cause_of_death));
    return true;
}
