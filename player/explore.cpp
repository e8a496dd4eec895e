// Exploring and travelling: the search for the shortest known path, the
// checks that stop a walk, one step of a walk, and the two commands.
//
// Sections: the known map; the path search; stopping; the walk; commands.
#include "player/explore.h"

#include <array>
#include <cstdint>
#include <vector>

#include "data/flag_names.h"
#include "data/world_info.h"
#include "monster/monster.h"
#include "object/object.h"
#include "player/door.h"
#include "player/move.h"
#include "player/player.h"
#include "player/tables.h"
#include "player/timed.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/trap.h"

namespace {

// --- The known map ---------------------------------------------------------------
// The search reads a copy of the map as the character knows it, one byte a
// grid, with a border of blocked grids around the largest level so that no
// step needs a bounds test.

constexpr int MAP_W = MAX_LEVEL_WIDTH + 2;
constexpr int MAP_H = MAX_LEVEL_HEIGHT + 2;
constexpr int MAP_CELLS = MAP_W * MAP_H;
constexpr int map_cell(int y, int x) { return (y + 1) * MAP_W + x + 1; }

// Map bytes: the turns one step onto the grid costs (1, or 2 for a closed door
// opened and then entered), 0 for a grid not to be entered (or already
// reached by the search), and unknown for a grid of the level never seen.
constexpr std::uint8_t BLOCKED = 0, UNKNOWN = 0x80;

// The cost of a known feature; shop entrances are entered only as the goal.
constexpr std::array<std::uint8_t, 256> make_feature_costs()
{
    std::array<std::uint8_t, 256> t{};
    for (int f : {FEAT_NONE, FEAT_FLOOR, FEAT_LESS, FEAT_MORE, FEAT_OPEN, FEAT_BROKEN}) t[f] = 1;
    t[FEAT_DOOR] = 2;
    return t;
}
constexpr std::array<std::uint8_t, 256> feature_costs = make_feature_costs();
static_assert(feature_costs[FEAT_FLOOR] == 1 && feature_costs[FEAT_DOOR] == 2 && feature_costs[FEAT_RUBBLE] == 0 &&
              feature_costs[FEAT_SHOP_HEAD] == 0 && feature_costs[FEAT_SECRET] == 0);

bool known(int y, int x) { return (grid_flags[y][x] & grid_remembered) || (grid_walk_notes[y][x] & walk_seen); }

bool trap_kind_has(const trap_record& t, std::uint32_t flag)
{
    return trap_info && t.kind > 0 && t.kind < trap_head.record_count && (trap_info[t.kind].flags & flag);
}

std::array<std::uint8_t, MAP_CELLS> cost_map{};

// Copies the known map: features by what he remembers or has seen, known
// traps (and locks) and the monsters he sees blocked; the goal feature (a
// shop entrance) open.
void build_cost_map(int goal_feat)
{
    const int height = player.level_height, width = player.level_width;
    cost_map.fill(BLOCKED);
    for (int y = 0; y < height; y++) {
        std::uint8_t* out = &cost_map[map_cell(y, 0)];
        const std::uint8_t* flags = grid_flags[y];
        const std::uint8_t* notes = grid_walk_notes[y];
        const std::uint8_t* feats = grid_feat[y];
        for (int x = 0; x < width; x++) {
            const bool seen = ((flags[x] & grid_remembered) | (notes[x] & walk_seen)) != 0;
            out[x] = seen ? feature_costs[feats[x]] : UNKNOWN;
        }
    }
    if (goal_feat >= 0 && feat_is_shop(goal_feat)) {
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                if (grid_feat[y][x] == goal_feat && known(y, x)) cost_map[map_cell(y, x)] = 1;
    }
    if (trap_list) {
        for (int i = 1; i < trap_max; i++) {
            const trap_record& t = trap_list[i];
            if (!t.kind || !t.visible || !in_level(t.pos_y, t.pos_x)) continue;
            if (!trap_kind_has(t, TRAPFLAG_PLAYER) && !trap_kind_has(t, TRAPFLAG_LOCK)) continue;
            std::uint8_t& c = cost_map[map_cell(t.pos_y, t.pos_x)];
            if (c != UNKNOWN) c = BLOCKED;
        }
    }
    if (monster_list) {
        for (int i = 1; i < monster_max; i++) {
            const monster_record& m = monster_list[i];
            if (!m.r_idx || !m.visible || !in_level(m.pos_y, m.pos_x)) continue;
            std::uint8_t& c = cost_map[map_cell(m.pos_y, m.pos_x)];
            if (c != UNKNOWN) c = BLOCKED;
        }
    }
}

// Whether any open grid borders a grid never seen (reachable or not): a
// cheap pass over the map that spares the search a level fully known.
bool any_frontier()
{
    const int height = player.level_height, width = player.level_width;
    for (int y = 0; y < height; y++) {
        const std::uint8_t* above = &cost_map[map_cell(y - 1, 0)];
        const std::uint8_t* row = &cost_map[map_cell(y, 0)];
        const std::uint8_t* below = &cost_map[map_cell(y + 1, 0)];
        std::uint8_t hit = 0;
        for (int x = 0; x < width; x++) {
            const std::uint8_t near = above[x - 1] | above[x] | above[x + 1] | row[x - 1] | row[x + 1] |
                                      below[x - 1] | below[x] | below[x + 1];
            const std::uint8_t open = (row[x] == 1) | (row[x] == 2);
            hit |= static_cast<std::uint8_t>(near & (open ? UNKNOWN : 0));
        }
        if (hit) return true;
    }
    return false;
}

// --- The path search --------------------------------------------------------------
// Every step costs the turns of the grid it enters, so the first time the
// search reaches a grid is by a cheapest way; the grids waiting to be taken
// live in three rotating buckets by their distance.

// Orthogonal steps first, so that of two equal paths the straighter is taken.
constexpr std::array<int, 8> step_order = {2, 4, 6, 8, 1, 3, 7, 9};
constexpr std::array<int, 8> make_step_offsets()
{
    std::array<int, 8> t{};
    for (int i = 0; i < 8; i++) t[i] = ddy[step_order[i]] * MAP_W + ddx[step_order[i]];
    return t;
}
constexpr std::array<int, 8> step_offsets = make_step_offsets();

struct search_space {
    std::array<std::uint8_t, MAP_CELLS> first; // first step from the start
    std::array<std::array<std::uint16_t, MAP_CELLS>, 3> bucket;
    std::array<int, 3> bucket_size;
};
search_space space{};

enum class goal_kind { frontier, grid, feature };

struct search_goal {
    goal_kind kind;
    int y, x; // goal_kind::grid
    int feat; // goal_kind::feature
};

// The shortest known path from the character to the nearest goal: true with
// the goal grid and the first step; the character's own grid is never a goal.
bool search(const search_goal& g, int* goal_y, int* goal_x, int* first_dir)
{
    const int py = player.pos_y, px = player.pos_x;
    if (!in_level(py, px)) return false;
    int goal_feat = -1;
    if (g.kind == goal_kind::feature) goal_feat = g.feat;
    if (g.kind == goal_kind::grid && in_level(g.y, g.x)) goal_feat = grid_feat[g.y][g.x];
    build_cost_map(goal_feat);
    if (g.kind == goal_kind::frontier && !any_frontier()) return false;
    const int goal_cell = g.kind == goal_kind::grid ? map_cell(g.y, g.x) : -1;

    search_space& s = space;
    s.bucket_size.fill(0);
    const int start = map_cell(py, px);
    cost_map[start] = BLOCKED;
    s.first[start] = 0;
    s.bucket[0][s.bucket_size[0]++] = static_cast<std::uint16_t>(start);
    int waiting = 1;
    for (int d = 0; waiting > 0; d++) {
        auto& here = s.bucket[d % 3];
        int& count = s.bucket_size[d % 3];
        for (int i = 0; i < count; i++) {
            const int c = here[i];
            const std::uint8_t first = s.first[c];
            const bool from_start = c == start;
            // Reaches the neighbours, and sees on the way whether one was never seen.
            std::uint8_t seen_unknown = 0;
            for (int k = 0; k < 8; k++) {
                const int n = c + step_offsets[k];
                const std::uint8_t cost = cost_map[n];
                seen_unknown |= cost;
                if (cost == BLOCKED || cost == UNKNOWN) continue;
                cost_map[n] = BLOCKED;
                s.first[n] = static_cast<std::uint8_t>(from_start ? step_order[k] : first);
                const int b = (d + cost) % 3;
                s.bucket[b][s.bucket_size[b]++] = static_cast<std::uint16_t>(n);
                waiting++;
            }
            if (from_start) continue;
            const int y = c / MAP_W - 1, x = c % MAP_W - 1;
            bool goal;
            switch (g.kind) {
            case goal_kind::grid: goal = c == goal_cell; break;
            case goal_kind::feature: goal = grid_feat[y][x] == g.feat; break;
            default: goal = (seen_unknown & UNKNOWN) && !(grid_walk_notes[y][x] & walk_stood); break;
            }
            if (goal) {
                *goal_y = y;
                *goal_x = x;
                *first_dir = first;
                return true;
            }
        }
        waiting -= count;
        count = 0;
    }
    return false;
}

// --- Stopping ---------------------------------------------------------------------

struct walk_state {
    walk_kind kind;
    int dest_y, dest_x;
    int objects_known; // floor objects the character had seen after the last step
    int traps_known;   // traps he knew of then
    std::uint32_t messages; // the message log's mark then
    int panel_row, panel_col;
    bool said_why; // the walk itself stopped and said why
    // A stop that nothing explained yet, with what was seen at the time.
    bool explain;
    std::uint32_t stop_messages;
    int explain_monster, explain_gone;
    bool explain_panel;
};
walk_state walk{};
// The monster slots in sight after the last step: a monster that stays in
// sight (a mould by the path) does not stop the walk, one that comes does.
std::vector<bool> in_sight_before;

// Changes whenever a message is shown (a repeated one only counts again).
std::uint32_t message_mark()
{
    const int newest = (msg_log.next + MESSAGE_LOG_MAX - 1) % MESSAGE_LOG_MAX;
    return (static_cast<std::uint32_t>(msg_log.next) << 16) ^ msg_log.entries[newest].count ^
           static_cast<std::uint32_t>(message_count());
}

int known_floor_objects()
{
    if (!object_list_ready()) return 0;
    int n = 0;
    for (int i = 1; i < object_max; i++) {
        const object_record& o = object_at(i);
        if (o.kind && !o.held_m_idx && o.marked && in_level(o.pos_y, o.pos_x)) n++;
    }
    return n;
}

int known_traps()
{
    if (!trap_list) return 0;
    int n = 0;
    for (int i = 1; i < trap_max; i++)
        if (trap_list[i].kind && trap_list[i].visible) n++;
    return n;
}

// Whether the character sees a monster in his view (the view mark may come
// a moment after the sight, while the sight is being noticed).
bool in_sight(int m_idx)
{
    const monster_record& m = monster_list[m_idx];
    if (!m.r_idx || !m.visible || !in_level(m.pos_y, m.pos_x)) return false;
    return (m.mflags & MFLAG_IN_VIEW) || (grid_flags[m.pos_y][m.pos_x] & grid_in_view);
}

// The first monster in sight that was not after the last step, 0 for none.
int monster_come_into_sight()
{
    if (!monster_list) return 0;
    for (int i = 1; i < monster_max; i++) {
        const bool before = i < static_cast<int>(in_sight_before.size()) && in_sight_before[i];
        if (!before && in_sight(i)) return i;
    }
    return 0;
}

// The first monster in sight after the last step that is no longer, 0 for none.
int monster_gone_from_sight()
{
    for (int i = 1; i < static_cast<int>(in_sight_before.size()) && i < monster_max; i++)
        if (in_sight_before[i] && !in_sight(i)) return i;
    return 0;
}

void note_monsters_in_sight()
{
    in_sight_before.assign(monster_list ? static_cast<std::size_t>(monster_max) : 0, false);
    for (int i = 1; i < static_cast<int>(in_sight_before.size()); i++) in_sight_before[i] = in_sight(i);
}

void note_state()
{
    walk.objects_known = known_floor_objects();
    walk.traps_known = known_traps();
    walk.messages = message_mark();
    walk.panel_row = player.panel_row;
    walk.panel_col = player.panel_col;
    note_monsters_in_sight();
}

// Ends the walk with a message that says why.
void stop_with(const char* text)
{
    walk.said_why = true;
    if (text) message_print(MSG_GENERIC, 0, text);
    disturb(false);
    walk.kind = walk_kind::none;
}

// Says that a monster is in sight.
void say_monster_seen(int m_idx)
{
    char name[80];
    describe_monster(name, sizeof(name), monster_list[m_idx], 0);
    message_format(MSG_GENERIC, 0, "%^sが見える。", name);
}

// The reasons to stop before a step, checked in this order; true when the
// walk stopped (or must not start). What comes into sight counts only once
// the walk is under way: what was in sight when it began is known.
bool must_stop()
{
    if (player.blind) {
        stop_with("目が見えない！");
        return true;
    }
    if (player.confused) {
        stop_with("混乱していてまっすぐ歩けない！");
        return true;
    }
    if (player.image) {
        stop_with("幻覚が見えていて道がわからない！");
        return true;
    }
    if (player.hp < player.max_hp * settings.hp_warning / 10) {
        stop_with("ヒット・ポイントが少ない！");
        return true;
    }
    if (food_level(player.food) < 2) {
        stop_with("空腹で倒れそうだ！");
        return true;
    }
    if (walk.kind == walk_kind::none && monster_list) {
        // An awake monster in sight that can come after him: no walk begins.
        for (int i = 1; i < monster_max; i++) {
            if (!in_sight(i) || monster_list[i].sleep) continue;
            if (effective_race(monster_list[i]).flags[1] & MON2_NEVER_MOVE) continue;
            walk.said_why = true;
            say_monster_seen(i);
            stop_with(nullptr);
            return true;
        }
    }
    if (walk.kind != walk_kind::none) {
        if (const int m = monster_come_into_sight()) {
            walk.said_why = true;
            say_monster_seen(m);
            stop_with(nullptr);
            return true;
        }
        if (known_floor_objects() > walk.objects_known) {
            stop_with("何か落ちているのを見つけた。");
            return true;
        }
        if (known_traps() > walk.traps_known) {
            stop_with("トラップを見つけた。");
            return true;
        }
    }
    return false;
}

// --- The walk ----------------------------------------------------------------------

bool begin_walk(walk_kind kind, int y, int x)
{
    walk = walk_state{};
    if (must_stop()) return false;
    walk.kind = kind;
    walk.dest_y = y;
    walk.dest_x = x;
    note_state();
    player.running = true;
    player.run_steps = 0;
    player.pending_update |= PU_TORCH;
    auto_walk_step();
    return true;
}

} // namespace

int explore_direction()
{
    int y, x, dir = 0;
    return search({goal_kind::frontier, 0, 0, 0}, &y, &x, &dir) ? dir : 0;
}

int travel_direction(int ty, int tx)
{
    int y, x, dir = 0;
    if (!in_level(ty, tx)) return 0;
    return search({goal_kind::grid, ty, tx, 0}, &y, &x, &dir) ? dir : 0;
}

bool nearest_known_feature(int feat, int* y, int* x)
{
    int dir = 0;
    return search({goal_kind::feature, 0, 0, feat}, y, x, &dir);
}

walk_kind auto_walk_underway() { return player.running ? walk.kind : walk_kind::none; }

void auto_walk_stopped()
{
    if (walk.kind == walk_kind::none) return;
    walk.kind = walk_kind::none;
    // A key press stopped it ("中断しました。" follows), or the walk said why.
    if (walk.said_why || flush_requested) return;
    // What stopped it may yet say so (a blow's message comes after its
    // disturb): the reason waits for the next command.
    walk.explain = true;
    walk.stop_messages = message_mark();
    walk.explain_monster = monster_come_into_sight();
    walk.explain_gone = walk.explain_monster ? 0 : monster_gone_from_sight();
    walk.explain_panel = player.panel_row != walk.panel_row || player.panel_col != walk.panel_col;
}

void explain_auto_walk_stop()
{
    if (!walk.explain) return;
    walk.explain = false;
    if (message_mark() != walk.stop_messages || message_mark() != walk.messages) return;
    if (walk.explain_monster && monster_list[walk.explain_monster].r_idx) {
        say_monster_seen(walk.explain_monster);
    } else if (walk.explain_gone && monster_list[walk.explain_gone].r_idx) {
        char name[80];
        describe_monster(name, sizeof(name), monster_list[walk.explain_gone], DESC_ASSUME_VISIBLE);
        message_format(MSG_GENERIC, 0, "%^sが見えなくなった。", name);
    } else if (walk.explain_panel) {
        msg_print("画面が切り替わった。");
    } else {
        msg_print("何かに気を取られた。");
    }
}

bool start_explore() { return begin_walk(walk_kind::explore, 0, 0); }

bool start_travel(int y, int x)
{
    if (!in_level(y, x) || (y == player.pos_y && x == player.pos_x)) {
        msg_print("もうそこにいる。");
        return false;
    }
    if (!travel_direction(y, x)) {
        msg_print("そこへの道がわからない。");
        return false;
    }
    return begin_walk(walk_kind::travel, y, x);
}

void auto_walk_step()
{
    if (walk.kind == walk_kind::none) {
        disturb(false);
        return;
    }
    grid_walk_notes[player.pos_y][player.pos_x] |= walk_stood;
    if (must_stop()) return;
    int dir;
    if (walk.kind == walk_kind::explore) {
        dir = explore_direction();
        if (!dir) {
            stop_with("この階で行ける所は探索済みだ。");
            return;
        }
    } else {
        dir = travel_direction(walk.dest_y, walk.dest_x);
        if (!dir) {
            stop_with("そこへの道がわからなくなった。");
            return;
        }
    }
    const int y = player.pos_y + ddy[dir], x = player.pos_x + ddx[dir];
    player.action_cost = 100;
    if (grid_feat[y][x] == FEAT_DOOR) {
        // An ordinary door: open it this turn, go through the next.
        open_grid(y, x);
        note_state();
        return;
    }
    // Arriving needs no word (a shop entrance stops the walk as it opens).
    if (walk.kind == walk_kind::travel && y == walk.dest_y && x == walk.dest_x) walk.said_why = true;
    const int from_y = player.pos_y, from_x = player.pos_x;
    step_player(dir, false);
    if (walk.kind == walk_kind::none) return; // the step stopped the walk
    if (player.pos_y == from_y && player.pos_x == from_x) {
        // Something unseen was in the way: whatever it did, the walk ends.
        disturb(false);
        return;
    }
    grid_walk_notes[player.pos_y][player.pos_x] |= walk_stood;
    note_state();
    if (walk.kind == walk_kind::travel && player.pos_y == walk.dest_y && player.pos_x == walk.dest_x) {
        walk.said_why = true;
        disturb(false);
        walk.kind = walk_kind::none;
    }
}

// --- The commands --------------------------------------------------------------------

void do_cmd_explore() { start_explore(); }

void do_cmd_travel()
{
    const bool town = player.depth == 0;
    int key = 0;
    if (!ask_key(town ? "どこへ行きますか? (<:上り階段 >:下り階段 0-9:店 *:地図で選ぶ): "
                      : "どこへ行きますか? (<:上り階段 >:下り階段 *:地図で選ぶ): ",
                 &key))
        return;
    int y = 0, x = 0;
    if (key == '<' || key == '>') {
        if (!nearest_known_feature(key == '<' ? FEAT_LESS : FEAT_MORE, &y, &x)) {
            msg_print(key == '<' ? "行ける上り階段を知らない。" : "行ける下り階段を知らない。");
            return;
        }
    } else if (town && key >= '0' && key <= '9') {
        // The shop whose entrance shows that digit on the map.
        int feat = -1;
        for (int f = FEAT_SHOP_HEAD; f <= FEAT_SHOP_TAIL && terrain_info; f++)
            if (terrain_info[f].display_char == key) feat = f;
        if (feat < 0 || !nearest_known_feature(feat, &y, &x)) {
            msg_print("その店の入口を知らない。");
            return;
        }
    } else if (key == '*' || key == '\r' || key == '\n' || key == '_') {
        if (!choose_location(&y, &x)) return;
    } else {
        return;
    }
    start_travel(y, x);
}
