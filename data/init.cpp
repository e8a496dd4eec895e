// The table of the edit files and the helpers that run it.
#include "data/init.h"

#include <type_traits>

#include "core/report.h"
#include "data/limits.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "data/player_info.h"
#include "data/world_info.h"

namespace {

// Writes a loaded array into the file's typed global.
template <typename T>
void set_array(void* global, void* array)
{
    *static_cast<T**>(global) = static_cast<T*>(array);
}

// One row of the table; the record size and the array's setter follow from
// the type of the global the array goes to.
template <typename T>
constexpr edit_file_step row(const char* stem, const char* status, const char* failure, info_header* head,
                             record_count_rule rule, std::uint16_t limits_entry::*count_field,
                             parse_line_fn parse, parse_end_fn finish, check_record_fn check, T** records,
                             char** name_pool, char** text_pool)
{
    // The size goes into a 16-bit field, so a larger record type would be cut silently by the cast
    // below; this stops the build instead.
    static_assert(sizeof(T) <= 0xFFFF);
    // T is deduced from the address of the global, so the stored size, the untyped address and the
    // setter that casts it back always agree. The values are positional and must follow the member
    // order of edit_file_step.
    return {stem,  status, failure, head,    static_cast<std::uint16_t>(sizeof(T)), rule,      count_field,
            parse, finish, check,   records, set_array<T>,                          name_pool, text_pool};
}

using L = limits_entry;

} // namespace

// Built at compile time: every entry is a constant (texts, and addresses of
// headers, globals and functions).
constexpr std::array<edit_file_step, edit_file_count> edit_file_steps = {{
    row("limits", "[データサイズの初期化中... ]", "データサイズ初期化不能", &limits_head, COUNT_ONE, nullptr,
        parse_limits_line, finish_limits, check_limits, &limits, nullptr, nullptr),
    row("terrain", "[データの初期化中... (地形)]", "地形初期化不能", &terrain_head, COUNT_FIELD, &L::terrain_count,
        parse_terrain_line, nullptr, check_terrain, &terrain_info, &terrain_name_pool, nullptr),
    row("rooms", "[データの初期化中... (room descriptions)]", "room descriptions初期化不能", &room_head, COUNT_FIELD,
        &L::room_count, parse_room_line, nullptr, check_room, &room_info, &room_name_pool, &room_text_pool),
    row("object", "[データの初期化中... (アイテム)]", "アイテム初期化不能", &kind_head, COUNT_FIELD, &L::kind_count,
        parse_kind_line, nullptr, check_kind, &kind_info, &kind_name_pool, nullptr),
    row("artifact", "[データの初期化中... (伝説のアイテム)]", "伝説のアイテム初期化不能", &artifact_head, COUNT_FIELD,
        &L::artifact_count, parse_artifact_line, nullptr, check_artifact, &artifact_info, &artifact_name_pool,
        nullptr),
    row("ego_item", "[データの初期化中... (名のあるアイテム)]", "名のあるアイテム初期化不能", &ego_item_head,
        COUNT_FIELD, &L::ego_item_count, parse_ego_item_line, nullptr, check_ego_item, &ego_item_info,
        &ego_item_name_pool, nullptr),
    row("w_prefix", "[データの初期化中... (接頭語)]", "接頭語初期化不能", &w_prefix_head, COUNT_FIELD,
        &L::w_prefix_count, parse_w_prefix_line, nullptr, check_prefix, &w_prefix_info, &w_prefix_name_pool,
        nullptr),
    row("a_prefix", "[データの初期化中... (接頭語)]", "接頭語初期化不能", &a_prefix_head, COUNT_FIELD,
        &L::a_prefix_count, parse_a_prefix_line, nullptr, check_prefix, &a_prefix_info, &a_prefix_name_pool,
        nullptr),
    row("trap", "[データの初期化中... (トラップ)]", "トラップ初期化不能", &trap_head, COUNT_FIELD, &L::trap_count,
        parse_trap_line, nullptr, check_trap, &trap_info, &trap_name_pool, nullptr),
    row("monster", "[データの初期化中... (モンスター)]", "モンスター初期化不能", &monster_head, COUNT_FIELD,
        &L::monster_count, parse_monster_line, nullptr, check_monster, &monster_info, &monster_name_pool,
        &monster_text_pool),
    row("unique", "[データの初期化中... (ユニーク)]", "ユニーク初期化不能", &unique_head, COUNT_FIELD,
        &L::unique_count, parse_unique_line, finish_unique, check_unique, &unique_info, &unique_name_pool,
        &unique_text_pool),
    row("ego_mon", "[データの初期化中... (エゴ・モンスター)]", "エゴ・モンスター初期化不能", &ego_mon_head,
        COUNT_FIELD, &L::ego_mon_count, parse_ego_mon_line, nullptr, check_ego_mon, &ego_mon_info,
        &ego_mon_name_pool, nullptr),
    row("vault", "[データの初期化中... (建築物)]", "建築物初期化不能", &vault_head, COUNT_FIELD, &L::vault_count,
        parse_vault_line, finish_vault, check_vault, &vault_info, &vault_name_pool, &vault_text_pool),
    row("p_hist", "[データの初期化中... (生い立ち)]", "生い立ち初期化不能", &p_hist_head, COUNT_FIELD,
        &L::history_count, parse_p_hist_line, nullptr, check_p_hist, &p_hist_info, nullptr, &p_hist_text_pool),
    row("p_race", "[データの初期化中... (種族)]", "種族初期化不能", &p_race_head, COUNT_FIELD, &L::race_count,
        parse_p_race_line, nullptr, check_p_race, &p_race_info, &p_race_name_pool, nullptr),
    row("p_class", "[データの初期化中... (職業)]", "職業初期化不能", &p_class_head, COUNT_FIELD, &L::class_count,
        parse_p_class_line, nullptr, check_p_class, &p_class_info, &p_class_name_pool, &p_class_text_pool),
    // owners_per_store is at most 6553, so ten stores' worth fits 16 bits.
    row("shop_own", "[データの初期化中... (店主)]", "店主初期化不能", &shop_own_head, COUNT_PER_STORE,
        &L::owners_per_store, parse_shop_own_line, nullptr, check_shop_own, &shop_own_info, &shop_own_name_pool,
        nullptr),
    // race_count is at most 255, so its square fits 16 bits.
    row("cost_adj", "[データの初期化中... (価格)]", "価格初期化不能", &cost_adj_head, COUNT_SQUARED, &L::race_count,
        parse_cost_adj_line, nullptr, nullptr, &cost_adj_info, nullptr, nullptr),
    row("quest", "[データの初期化中... (クエスト)]", "クエスト初期化不能", &quest_head, COUNT_FIELD, &L::quest_count,
        parse_quest_line, nullptr, check_quest, &quest_info, &quest_name_pool, nullptr),
}};

// Works from the global `limits`, not from a header, so the answer changes as soon as the limits
// file is loaded, emptied or freed.
std::uint16_t edit_record_count(const edit_file_step& step)
{
    // Answered before `limits` is looked at: the limits file is what fills it, so on a first load
    // there is nothing to read yet.
    if (step.count_rule == COUNT_ONE) return 1;
    // Widened to int so that the products below are formed in full before being cut to 16 bits.
    const int n = limits && step.count_field ? limits->*step.count_field : 0;
    switch (step.count_rule) {
    // With the highest value the limits file accepts, 6553 owners for each of ten stores, this
    // gives 65530, just under 65535.
    case COUNT_PER_STORE: return static_cast<std::uint16_t>(n * stores_count);
    // The highest race count, 255, gives 65025; 256 would give 65536 and wrap to 0.
    case COUNT_SQUARED: return static_cast<std::uint16_t>(n * n);
    default: return static_cast<std::uint16_t>(n);
    }
}

// For every row but the first, the limits step must have succeeded before this, or the header is
// sized for 0 records.
void prepare_edit_file(const edit_file_step& step)
{
    // The count is read before the limits file empties `limits` for itself.
    const std::uint16_t count = edit_record_count(step);
    // This frees the array the header still owned, so the file's globals dangle until the bind
    // that follows.
    init_info_header(step.head, count, step.record_size, step.parse, step.finish, step.check);
    bind_edit_file(step);
}

// Copies pointers only; the header stays the owner. Call it after anything that allocates or frees
// a header's arrays, or the globals keep the old addresses.
void bind_edit_file(const edit_file_step& step)
{
    step.set_records(step.records, step.head->records);
    if (step.name_pool) *step.name_pool = step.head->name_pool;
    if (step.text_pool) *step.text_pool = step.head->text_pool;
}

// Each step prepares, loads, keeps a copy and binds, in that order. The copy is taken before play
// or any later step can change the records, which is what makes restore_loaded_edit_files
// possible.
int try_edit_file_step(const edit_file_step& step, cache_mode mode, char* quit_text,
                       std::size_t quit_size)
{
    // The count and record size set here are also what a cache's stored header is checked against,
    // so this has to come before the load.
    prepare_edit_file(step);
    int err = try_load_info_file(step.stem, step.head, mode, quit_text, quit_size);
    // On failure the header owns nothing, so binding empties the globals.
    if (err == 0) keep_loaded_records(step.head);
    bind_edit_file(step);
    return err;
}

int run_edit_file_step(const edit_file_step& step)
{
    char quit_text[512];
    // The row's own failure text stands in when the load left an empty message. fatal_exit does
    // not come back, so the return below is reached only on success.
    if (try_edit_file_step(step, CACHE_USE, quit_text, sizeof quit_text) != 0)
        fatal_exit(quit_text[0] ? quit_text : step.failure);
    return 0;
}

int load_all_edit_files(cache_mode mode)
{
    int failed = 0;
    char quit_text[512];
    // Table order matters: the first row loads the limits, and the later rows take their record
    // counts from them.
    for (const edit_file_step& step : edit_file_steps) {
        if (try_edit_file_step(step, mode, quit_text, sizeof quit_text) != 0) {
            info_message(quit_text[0] ? quit_text : step.failure);
            failed++;
            // Without limits every later count would be 0, so nothing else is tried. This is the
            // first row, so the result is 1, and the other files' headers and globals stay as they
            // were.
            if (step.head == &limits_head) return failed;
        }
    }
    // Needs the whole table to have been run, so it stands after the loop. It is also reached when
    // some files failed and left their globals empty.
    count_uniques_per_race();
    return failed;
}

// Only records are copied back, into the arrays already in place. The pools are left alone, and
// the offsets in the restored records still fit them.
void restore_loaded_edit_files()
{
    bool monsters = false;
    for (const edit_file_step& step : edit_file_steps) {
        // The restore must stay on the left of the && because it does the work for each file; with
        // the operands swapped, only the monster file would be restored.
        if (restore_loaded_records(step.head) && step.head == &monster_head) monsters = true;
        bind_edit_file(step);
    }
    // The kept monster records date from before load_all_edit_files counted the uniques, so
    // restoring them drops those counts and they have to be made again.
    if (monsters) count_uniques_per_race();
}

void free_all_edit_files()
{
    for (const edit_file_step& step : edit_file_steps) {
        free_info_header(step.head);
        // Binding right after the free turns the globals into nullptr. The first pass empties
        // `limits` too, which does no harm here since freeing needs no record counts, but a later
        // load has to start with the limits file again.
        bind_edit_file(step);
    }
}
