// Room descriptions: assembling plain rooms' descriptions from the charts of
// the rooms edit file, the fixed texts of special rooms, the entry message
// and the room sub-window.
#include "world/room_desc.h"

#include "core/random.h"
#include "core/term.h"
#include "core/text.h"
#include "data/world_info.h"
#include "player/player.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/populate.h"
#include "world/view.h"

#include <cstring>

// Builds a description for each room, fills plain rooms with matching contents, and turns the
// stored result into text. assemble_room_description walks the charts and stores record indices of
// room_info, closed by -1, while set_room_description just notes a fixed kind. describe_room later
// turns either form into a name and two sentences for announce_room and room_window_text. This
// array is the state they share, indexed by the room number that player_room_number reads from the
// block map. clear_room_descriptions must run before a new level is described, or old entries
// would carry over.
std::array<room_description, ROOM_DESC_MAX> room_descriptions;

namespace {

// The split matters to announce_room: in an unlit room it prints second alone, so that field holds
// what is noticed without seeing, such as a smell.
struct fixed_text {
    const char* name;
    const char* first;
    const char* second;
};

// Kinds 1-17; index 0 is unused.
constexpr std::array<fixed_text, 18> fixed_descriptions = {{
    {"", "", ""},
    {"巨大な部屋", "この部屋の内側にはさらに小さな部屋があり、モンスターや宝、トラップがある。", ""},
    {"ネズミの巣", "足元をたくさんの小さな動物が走り回り、床はネズミの毛や糞でいっぱいだ。", ""},
    {"ゼリー部屋", "", "ここの空気にはものすごい悪臭が充満していて、不自然なほどじめじめしている。"},
    {"財宝部屋", "この部屋は侵入者を寄付けないつくりになっているようだ。ひょっとしたら宝を盗まれないためかもしれない。", ""},
    {"ボルテックスの裂け目",
     "この部屋に入ったとたんにエレメンタルのエナジーを感じた。ここではプレーンの境界が薄く引き延ばされているようだ。", ""},
    {"動物園", "この部屋には幅広い種類の動物が集められている。おそらく狂った呪文使いによって集められたのだろう。", ""},
    {"恐怖の部屋",
     "純粋な恐怖に満ちた部屋に入った。壁が話せるものなら言語に絶する行いについて語ってくれるだろう。周囲の影が動いているように見える。",
     ""},
    {"墓場", "この部屋には死体がいっぱいだ。そのうちの一部は静止してはいないようだ。", ""},
    {"オーク部屋", "戦いに飢えたオークの一団の兵舎に入り込んでしまったようだ。", ""},
    {"トロル部屋",
     "トロルの秘密の部族会議に出くわしてしまったようだ。壁は汚物で汚れ、床には砕けた骨や、壊れた装備品が転がっている。",
     "ここの臭いは耐えられない。"},
    {"会議室", "さまざまな邪悪のしもべが一堂に会しているところに出くわしてしまったようだ。", ""},
    {"巨人の部屋", "数多くの巨人達が住む巨大な洞窟に入り込んでしまったようだ。", ""},
    {"ドラゴンの洞窟", "ドラゴンが繁殖している部屋へ入った。", ""},
    {"デーモン・ピット", "古代の文字が部屋中にあふれ、空気には硫黄の臭いが充満している。", ""},
    {"小さな地下室", "この地下室は普通の部屋よりも大きく、モンスターの数や財宝の量も普通よりは多い。", ""},
    {"巨大な地下室", "この封印された広大な部屋は恐ろしいモンスターとすばらしい財宝に満ちている。", "注意せよ！"},
    {"謎の大部屋", "この封印された部屋に入った瞬間、突然畏怖を感じた。", ""},
}};

constexpr const char* nothing_of_note = "ここには特に興味を引くようなものはない。";

// Without loaded room records the count is 0, so the loops over room_info never touch the null
// pointer.
int room_count() { return room_info ? room_head.record_count : 0; }

const char* name_of(std::uint32_t offset) { return info_name(room_head, offset); }
const char* text_of(std::uint32_t offset) { return info_text(room_head, offset); }

// The element of a chart a roll takes: the first record in file order whose
// cutoff is above it, or (too deep for this level) the chart's first record
// from there on with a cutoff of 1000 or more; -1 when the chart has none.
int chart_element(int chart, int roll)
{
    int count = room_count();
    int found = -1;
    for (int i = 0; i < count; i++) {
        // With cutoffs 300, 700 and 1000, a roll of 450 takes the second record. This relies on a
        // chart's records standing in the file in rising order of cutoff.
        if (room_info[i].room_chart == chart && room_info[i].roll_cutoff > roll) {
            found = i;
            break;
        }
    }
    if (found < 0 || player.depth >= room_info[found].min_depth) return found;
    // The replacement is taken whatever its own min_depth says; just its chart and cutoff are
    // checked.
    for (int i = found; i < count; i++)
        if (room_info[i].room_chart == chart && room_info[i].roll_cutoff >= 1000) return i;
    return -1;
}

void element_monsters(const room_entry& e, int y, int x)
{
    // An element that names no race flag, spell flag or symbol asks for no monsters. Going on
    // would set a filter with nothing in it.
    if (!e.race_flag && !e.spell_flag && !e.monster_char) return;
    if (!monster_placement_ready() || random_below(100) >= 85) return;
    race_filter filter;
    filter.symbols[0] = static_cast<char>(e.monster_char);
    filter.race_flag = e.race_flag;
    filter.spell_flag = e.spell_flag;
    // The filter is global, so it must be cleared straight after the placement; otherwise later
    // monsters on the level would be picked through it too.
    set_race_filter(filter);
    vault_monsters(y, x, 3 + random_below(2));
    clear_race_filter();
    if (gen_monster_base > 0) gen_monster_base--;
}

void element_objects(const room_entry& e, int y, int x)
{
    if (!e.object_class || !object_placement_ready() || random_below(100) >= 85) return;
    int n = 1 + random_below(6);
    for (int i = 0; i < n; i++) {
        // Each of the 1 to 6 objects gets 11 tries at a bare floor grid within 2 rows and 3
        // columns of the centre. If all fail, that object is silently left out.
        for (int tries = 0; tries < 11; tries++) {
            int ty = 0, tx = 0;
            for (int pick = 0; pick < 100; pick++) {
                ty = y + random_below(5) - 2;
                tx = x + random_below(7) - 3;
                if (in_level(ty, tx)) break;
            }
            // The bounds are tested again because the 100 picks can run out on a spot outside the
            // level, which must not index the grid arrays.
            if (!in_level(ty, tx) || grid_feat[ty][tx] != FEAT_FLOOR || grid_object[ty][tx]) continue;
            place_object_of_class(ty, tx, e.object_class);
            break;
        }
    }
    if (gen_object_base > 0) gen_object_base--;
}

void element_feature(const room_entry& e, int y, int x)
{
    // Feature 0 means none, and a number beyond the loaded terrain records is ignored.
    if (!e.feature || !terrain_info || e.feature >= terrain_head.record_count) return;
    // Nine attempts, not nine features: spots that are occupied, trapped or not floor are skipped,
    // and the same grid may come up again.
    for (int i = 0; i < 9; i++) {
        int ty, tx;
        scatter_near(&ty, &tx, y, x, 3);
        if (grid_is_empty_floor(ty, tx) && !grid_trap[ty][tx]) set_grid_feat(ty, tx, e.feature);
    }
}

void strip_spaces(char* text)
{
    std::size_t len = std::strlen(text);
    while (len > 0 && text[len - 1] == ' ') text[--len] = '\0';
    std::size_t start = 0;
    while (text[start] == ' ') start++;
    // The ranges overlap, hence memmove, and the extra 1 carries the terminator along. A text of
    // nothing but spaces has already become empty above.
    if (start) std::memmove(text, text + start, len - start + 1);
}

} // namespace

void clear_room_descriptions()
{
    for (room_description& r : room_descriptions) {
        r = room_description{};
        // 0 is a valid record index, so an empty list has to be marked with -1.
        r.elements[0] = -1;
    }
}

void assemble_room_description(int room, int y, int x)
{
    if (room <= 0 || room >= ROOM_DESC_MAX) return;
    room_description& r = room_descriptions[room];
    int count = 0;
    int chart = 1;
    // The walk starts at chart 1 and follows next_chart until it is 0. The limit also stops charts
    // that lead back to one another.
    while (chart != 0 && count < ROOM_ELEMENTS_MAX) {
        int index = chart_element(chart, random_below(1000));
        if (index < 0) break; // a chart with nothing to give ends the walk
        r.elements[count++] = static_cast<std::int16_t>(index);
        const room_entry& e = room_info[index];
        element_monsters(e, y, x);
        element_objects(e, y, x);
        // Features come after objects, because element_objects accepts nothing but plain floor and
        // would lose the grids a feature had changed.
        element_feature(e, y, x);
        chart = e.next_chart;
    }
    // After a full walk this writes at index ROOM_ELEMENTS_MAX, so the array needs one place more
    // than the limit; the loop in describe_room runs up to that same index.
    r.elements[count] = -1;
    r.kind = ROOM_DESC_ASSEMBLED;
    r.seen = 0;
}

void set_room_description(int room, int kind)
{
    if (room <= 0 || room >= ROOM_DESC_MAX) return;
    room_descriptions[room] = room_description{};
    room_descriptions[room].elements[0] = -1;
    room_descriptions[room].kind = static_cast<std::uint8_t>(kind);
}

void describe_room(int room, room_text* out)
{
    out->name[0] = out->first[0] = out->second[0] = '\0';
    // Room 0 and numbers out of range mean the player is in no numbered room, so the text depends
    // on whether he is in the town or the dungeon.
    if (room <= 0 || room >= ROOM_DESC_MAX) {
        bool town = player.depth == 0;
        copy_bounded_text(out->name, town ? "町" : "ダンジョン", sizeof(out->name));
        copy_bounded_text(out->first, town ? "故郷にいるような気分だ。" : "通路と部屋が続く危険な迷宮だ。",
                          sizeof(out->first));
        return;
    }
    const room_description& r = room_descriptions[room];
    if (r.kind != ROOM_DESC_ASSEMBLED) {
        // A kind beyond the table leaves all three texts empty.
        if (r.kind < fixed_descriptions.size()) {
            const fixed_text& t = fixed_descriptions[r.kind];
            copy_bounded_text(out->name, t.name, sizeof(out->name));
            copy_bounded_text(out->first, t.first, sizeof(out->first));
            copy_bounded_text(out->second, t.second, sizeof(out->second));
        }
        return;
    }

    // The sentences are printed by closing_order, not in the order the charts were walked. Each
    // place holds a record index, with 0 for unclaimed, and a later element with the same order
    // replaces an earlier one.
    int by_order[room_closing_orders];
    for (int& o : by_order) o = 0;
    const char* first_part = "";
    const char* second_part = "";
    int count = room_count();
    for (int i = 0; i <= ROOM_ELEMENTS_MAX && r.elements[i] >= 0; i++) {
        int index = r.elements[i];
        if (index >= count) break;
        const room_entry& e = room_info[index];
        if (e.closing_order >= 0 && e.closing_order < room_closing_orders) by_order[e.closing_order] = index;
        // The name is joined from two halves, each taken from the first element that supplies a
        // non-empty one, so they may come from different elements.
        if (!first_part[0]) first_part = name_of(e.first_name);
        if (!second_part[0]) second_part = name_of(e.second_name);
    }
    for (int order = 0; order < room_closing_orders; order++) {
        int index = by_order[order];
        if (!index) continue;
        const room_entry& e = room_info[index];
        char* line = e.second_part ? out->first : out->second;
        append_bounded_text(line, text_of(e.closing_text), sizeof(out->first));
    }
    strip_spaces(out->first);
    strip_spaces(out->second);
    copy_bounded_text(out->name, first_part, sizeof(out->name));
    append_bounded_text(out->name, second_part, sizeof(out->name));
}

int player_room_number()
{
    int by = player.pos_y / BLOCK_SIZE, bx = player.pos_x / BLOCK_SIZE;
    // The position itself is tested for negatives because integer division rounds toward zero: -5
    // divided by a larger block size gives 0 and would pass as the first block.
    if (player.pos_y < 0 || player.pos_x < 0 || by >= BLOCK_ROWS_MAX || bx >= BLOCK_COLS_MAX) return 0;
    return block_room_map[by][bx];
}

void announce_room(bool forced)
{
    if (!level_ready || !in_level(player.pos_y, player.pos_x)) return;
    // Set before the option is checked, so the room window is refreshed even when the messages are
    // turned off.
    player.pending_window |= PW_ROOM;
    if (!forced && !option_on(opt::display_room_desc)) return;

    int room = player_room_number();
    room_text t;
    describe_room(room, &t);
    std::uint8_t f = grid_flags[player.pos_y][player.pos_x];
    bool town = player.depth == 0;
    bool in_room = (f & grid_room) || town;
    // Entry 0 belongs to no numbered room, but it keeps the seen mark for places such as the town.
    room_description& r = room_descriptions[room >= 0 && room < ROOM_DESC_MAX ? room : 0];

    if ((f & grid_lit) && in_room) {
        // The full text appears on the first lit visit or when forced; after that the name alone
        // is given.
        if (!r.seen || forced) {
            if (t.first[0] && t.second[0])
                message_format(MSG_ROOM_DESC, 0, "%sに入った。%s%s", t.name, t.first, t.second);
            else if (t.first[0] || t.second[0])
                message_format(MSG_ROOM_DESC, 0, "%sに入った。%s", t.name, t.first[0] ? t.first : t.second);
            else
                message_format(MSG_ROOM_DESC, 0, "%sに入った。%s", t.name, nothing_of_note);
            // Set in the lit branch alone, so passing through in the dark does not use up the full
            // description.
            r.seen = 1;
        } else {
            message_format(MSG_ROOM_DESC, 0, "%sに入った。", t.name);
        }
    } else if (t.second[0] && in_room) {
        message_print(MSG_ROOM_DESC, 0, t.second);
    }
}

void room_window_text(int room)
{
    if (!level_ready) return;
    term_clear();
    room_text t;
    describe_room(room, &t);
    // The text starts on row 1, leaving row 0 for the name written last.
    term_goto(0, 1);
    if (!t.first[0] && !t.second[0]) {
        wrapped_text(TERM_WHITE, nothing_of_note);
    } else {
        wrapped_text(TERM_WHITE, t.first);
        wrapped_text(TERM_WHITE, t.second);
    }
    term_put_text(14, 0, -1, TERM_WHITE, t.name);
}
