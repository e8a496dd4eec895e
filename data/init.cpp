// The load order table of the edit files and the helpers that run it.
#include "data/init.h"

#include "core/report.h"
#include "data/limits.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "data/player_info.h"
#include "data/world_info.h"

namespace {

void prepare_limits() { init_limits_header(); }
void bind_limits() { limits = static_cast<const limits_entry*>(limits_head.records); }

} // namespace

// Built at compile time: every entry is a constant (texts, and addresses of
// headers and functions).
constexpr std::array<edit_file_step, edit_file_count> edit_file_steps = {{
    {"limits", "[データサイズの初期化中... ]", "データサイズ初期化不能", &limits_head,
     prepare_limits, bind_limits},
    {"terrain", "[データの初期化中... (地形)]", "地形初期化不能", &terrain_head,
     init_terrain_header, bind_terrain},
    {"rooms", "[データの初期化中... (room descriptions)]", "room descriptions初期化不能",
     &room_head, init_room_header, bind_rooms},
    {"object", "[データの初期化中... (アイテム)]", "アイテム初期化不能", &kind_head,
     init_kind_header, bind_kinds},
    {"artifact", "[データの初期化中... (伝説のアイテム)]", "伝説のアイテム初期化不能",
     &artifact_head, init_artifact_header, bind_artifacts},
    {"ego_item", "[データの初期化中... (名のあるアイテム)]", "名のあるアイテム初期化不能",
     &ego_item_head, init_ego_item_header, bind_ego_items},
    {"w_prefix", "[データの初期化中... (接頭語)]", "接頭語初期化不能", &w_prefix_head,
     init_w_prefix_header, bind_w_prefixes},
    {"a_prefix", "[データの初期化中... (接頭語)]", "接頭語初期化不能", &a_prefix_head,
     init_a_prefix_header, bind_a_prefixes},
    {"trap", "[データの初期化中... (トラップ)]", "トラップ初期化不能", &trap_head,
     init_trap_header, bind_traps},
    {"monster", "[データの初期化中... (モンスター)]", "モンスター初期化不能", &monster_head,
     init_monster_header, bind_monsters},
    {"unique", "[データの初期化中... (ユニーク)]", "ユニーク初期化不能", &unique_head,
     init_unique_header, bind_uniques},
    {"ego_mon", "[データの初期化中... (エゴ・モンスター)]", "エゴ・モンスター初期化不能",
     &ego_mon_head, init_ego_mon_header, bind_ego_mons},
    {"vault", "[データの初期化中... (建築物)]", "建築物初期化不能", &vault_head,
     init_vault_header, bind_vaults},
    {"p_hist", "[データの初期化中... (生い立ち)]", "生い立ち初期化不能", &p_hist_head,
     init_p_hist_header, bind_p_hists},
    {"p_race", "[データの初期化中... (種族)]", "種族初期化不能", &p_race_head,
     init_p_race_header, bind_p_races},
    {"p_class", "[データの初期化中... (職業)]", "職業初期化不能", &p_class_head,
     init_p_class_header, bind_p_classes},
    {"shop_own", "[データの初期化中... (店主)]", "店主初期化不能", &shop_own_head,
     init_shop_own_header, bind_shop_owners},
    {"cost_adj", "[データの初期化中... (価格)]", "価格初期化不能", &cost_adj_head,
     init_cost_adj_header, bind_cost_adj},
    {"quest", "[データの初期化中... (クエスト)]", "クエスト初期化不能", &quest_head,
     init_quest_header, bind_quests},
}};

int try_edit_file_step(const edit_file_step& step, cache_mode mode, char* quit_text,
                       std::size_t quit_size)
{
    step.prepare();
    int err = try_load_info_file(step.stem, step.head, mode, quit_text, quit_size);
    // On failure the header owns nothing, so binding empties the globals.
    step.bind();
    return err;
}

int run_edit_file_step(const edit_file_step& step)
{
    char quit_text[512];
    if (try_edit_file_step(step, CACHE_USE, quit_text, sizeof quit_text) != 0)
        fatal_exit(quit_text[0] ? quit_text : step.failure);
    return 0;
}

int load_all_edit_files(cache_mode mode)
{
    int failed = 0;
    char quit_text[512];
    for (const edit_file_step& step : edit_file_steps) {
        if (try_edit_file_step(step, mode, quit_text, sizeof quit_text) != 0) {
            info_message(quit_text[0] ? quit_text : step.failure);
            failed++;
            if (step.head == &limits_head) return failed;
        }
    }
    count_uniques_per_race();
    return failed;
}

void free_all_edit_files()
{
    for (const edit_file_step& step : edit_file_steps) {
        free_info_header(step.head);
        step.bind();
    }
    limits = nullptr;
}
