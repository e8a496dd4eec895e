// Writing the savefile: the header, every block in order and the checks,
// written to "<path>.new" and swapped in only when the whole file is good.
#include "persist/save.h"

#include "core/file.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/term.h"
#include "core/text.h"
#include "data/limits.h"
#include "data/player_info.h"
#include "object/inven.h"
#include "persist/save_codec.h"
#include "persist/save_records.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/room_desc.h"

#include <cstdio>
#include <ctime>

std::uint16_t save_count = 0;
std::uint16_t revival_count = 0;

namespace {

// Packs flags (one byte per option) into 16-bit words, bit i % 16 of word i / 16.
void write_option_words(save_writer& w, const std::uint8_t* values, int count, int words)
{
    for (int word = 0; word < words; word++) {
        std::uint16_t bits = 0;
        for (int b = 0; b < 16; b++) {
            int i = word * 16 + b;
            if (i < count && values[i]) bits |= static_cast<std::uint16_t>(1u << b);
        }
        w.u16(bits);
    }
}

void write_options(save_writer& w)
{
    w.u8(settings.delay_factor);
    w.u8(settings.hp_warning);
    write_option_words(w, settings.normal, normal_option_count, 4);
    write_option_words(w, settings.birth_next, birth_option_count, 2);
    write_option_words(w, settings.birth_in_force, birth_option_count, 2);
    write_option_words(w, settings.cheat, cheat_option_count, 1);
    write_option_words(w, settings.cheat_marks, cheat_option_count, 1);
    // Auto-destroy quality levels: none are kept yet.
    for (int i = 0; i < 21; i++) w.u8(0);
    write_option_words(w, settings.squelch, squelch_option_count, 1);
    for (std::uint16_t flags : settings.window_flags) w.u16(flags);
}

void write_messages(save_writer& w)
{
    int n = message_count();
    if (option_on(opt::compress_savefile) && n > 40) n = 40;
    w.u16(static_cast<std::uint16_t>(n));
    for (int age = n - 1; age >= 0; age--) {
        w.str(message_text(age), 1023);
        w.u16(static_cast<std::uint16_t>(message_type_of(age)));
    }
}

void write_knowledge(save_writer& w)
{
    const int uniques = limits->unique_count, races = limits->monster_count;
    w.u16(static_cast<std::uint16_t>(uniques));
    for (int u = 0; u < uniques; u++) {
        w.u8(unique_info[u].unique_dead ? 1 : 0);
        w.s16(unique_info[u].live_depth);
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
        w.u8(static_cast<std::uint8_t>((e.aware ? 1 : 0) | (e.tried ? 2 : 0) | (e.squelch ? 4 : 0) |
                                       (e.seen ? 8 : 0)));
    }
    // Alchemy: no recipe is known yet.
    w.u16(64);
    for (int i = 0; i < 64; i++) w.u8(0);
    w.u16(limits->quest_count);
    for (int q = 0; q < limits->quest_count; q++) {
        const quest_entry& e = quest_info[q];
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
            break;
        default: break;
        }
    }
    w.u16(limits->artifact_count);
    for (int a = 0; a < limits->artifact_count; a++) w.u8(artifact_info[a].art_state);
}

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
    for (std::int16_t v : {p.blind, p.paralyzed, p.confused, p.food, p.energy, p.fast, p.slow, p.afraid, p.cut,
                           p.stun, p.poisoned, p.diseased, p.taint, p.image, p.protevil, p.resilient,
                           p.magic_aura, p.hero, p.berserk, p.shield, p.blessed, p.see_invis_timer, p.trap_safe,
                           p.spell_damage_boost, p.spell_duration_boost, p.recall_timer, p.infravision_range,
                           p.infra_boost, p.stealth_boost, p.invis_timer, p.bold, p.mind_stable,
                           p.racial_power_timer})
        w.s16(v);
    for (std::int16_t v : p.temp_resist) w.s16(v);
    w.u8(static_cast<std::uint8_t>((p.searching ? 1 : 0) | (p.senses_adjacent ? 2 : 0)));
    w.u32(flavor_seed);
    w.u32(alchemy_seed);
    w.u32(town_seed);
    w.u16(0);  // panic-save mark
    w.u16(static_cast<std::uint16_t>(p.winner));
    w.u16(0);  // score-blocking mark
    w.u8(p.dead ? 1 : 0);
    w.u8(level_feeling);
    w.s32(p.feeling_delay);
    w.s32(game_turn);

    w.u16(PY_MAX_LEVEL);
    for (std::int16_t v : p.hp_table) w.s16(v);
}

void write_spells(save_writer& w)
{
    const p_class_entry* c = player.pclass < limits->class_count ? &p_class_info[player.pclass] : nullptr;
    int books = 0;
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
    for (const auto& pair : player.spell_order) {
        w.u8(pair[0]);
        w.u8(pair[1]);
    }
}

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
    // The stores keep no stock yet: each is written with its first owner.
    w.u16(stores_count);
    for (int s = 0; s < stores_count; s++) {
        w.u8(0);
        w.u8(0);
    }
}

// Writes one layer of the level as (run length, value) pairs, row by row.
template <typename Value>
void write_runs(save_writer& w, Value value_at)
{
    int run = 0;
    std::uint8_t prev = 0;
    for (int y = 0; y < player.level_height; y++) {
        for (int x = 0; x < player.level_width; x++) {
            std::uint8_t v = value_at(y, x);
            if (v != prev || run == 255) {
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
    if (run) {
        w.u8(static_cast<std::uint8_t>(run));
        w.u8(prev);
    }
}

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
    write_runs(w, [](int y, int x) { return static_cast<std::uint8_t>(grid_flags[y][x] & 0x0F); });
    write_runs(w, [](int y, int x) { return grid_feat[y][x]; });
    for (auto& row : block_room_map)
        for (std::uint8_t v : row) w.u8(v);
    for (int room = 1; room < ROOM_DESC_MAX; room++) {
        const room_description& d = room_descriptions[room];
        w.u8(d.kind);
        w.u8(d.seen ? 1 : 0);
        if (d.kind) continue;
        for (int i = 0; i <= ROOM_ELEMENTS_MAX; i++) {
            std::int16_t e = i < ROOM_ELEMENTS_MAX ? d.elements[i] : -1;
            w.s16(e);
            if (e == -1) break;
        }
    }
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
    const std::uint8_t header[4] = {save_version_major, save_version_minor, save_version_patch, 0};
    w.bytes.assign(header, header + 4);
    w.prev = header[3];
    w.value_sum = w.stored_sum = 0;

    save_count++;
    w.u32(0);
    w.u32(static_cast<std::uint32_t>(std::time(nullptr)));
    w.u16(revival_count);
    w.u16(save_count);

    w.u16(table_index);
    for (std::uint32_t word : state_table) w.u32(word);
    write_options(w);
    write_messages(w);
    write_knowledge(w);
    write_player(w);
    write_spells(w);
    write_inventory(w);
    write_stores(w);
    if (!player.dead) write_level(w);

    const std::uint32_t values = w.value_sum;
    w.u32(values);
    const std::uint32_t stored = w.stored_sum;
    w.u32(stored);
}

bool write_file_bytes(const char* path, const std::vector<std::uint8_t>& bytes)
{
    int fd = file_create(path, 0644);
    if (fd < 0) return false;
    bool ok = file_write_all(fd, bytes.data(), bytes.size()) == 0;
    if (file_close_raw(fd) != 0) ok = false;
    if (!ok) file_remove(path);
    return ok;
}

}  // namespace

bool save_character()
{
    if (!savefile_path[0] || !limits) return false;
    char new_path[path_max], old_path[path_max];
    const int new_len = std::snprintf(new_path, sizeof(new_path), "%s.new", savefile_path);
    const int old_len = std::snprintf(old_path, sizeof(old_path), "%s.old", savefile_path);
    if (new_len < 0 || old_len < 0 || new_len >= static_cast<int>(sizeof(new_path)) ||
        old_len >= static_cast<int>(sizeof(old_path)))
        return false;

    file_remove(new_path);
    save_writer w;
    build_savefile(w);
    if (!write_file_bytes(new_path, w.bytes)) return false;

    file_remove(old_path);
    const bool had_old = file_exists(savefile_path);
    if (had_old && file_rename(savefile_path, old_path) != 0) {
        file_remove(new_path);
        return false;
    }
    if (file_rename(new_path, savefile_path) != 0) {
        // Put the previous savefile back where it was.
        if (had_old) file_rename(old_path, savefile_path);
        file_remove(new_path);
        return false;
    }
    file_remove(old_path);
    just_saved = true;
    return true;
}

void make_savefile_path(const char* base_name)
{
    join_path(savefile_path, sizeof(savefile_path), dir_path(DIR_SAVE), base_name);
}
