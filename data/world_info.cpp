// Parsers, record checks and loaders of the terrain, rooms, vault and trap files.
#include "data/world_info.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "data/flag_names.h"
#include "data/limits.h"
#include "data/parse_util.h"

// Turns the lines of four edit files into fixed-size records and tests finished records before
// use. Each line parser switches on the line's first letter: N: opens a record, the other letters
// fill the record that is current in head, and an error code is returned when a line does not fit.
// Text goes into the head's name and text pools, and records keep only offsets into them. The
// check functions test a record's offsets and selected ranges again without parsing. Room features
// are tested against the terrain count in limits, so limits must be loaded before rooms that place
// a feature.
info_header terrain_head{}, room_head{}, vault_head{}, trap_head{};
terrain_entry* terrain_info = nullptr;
char* terrain_name_pool = nullptr;
room_entry* room_info = nullptr;
char* room_name_pool = nullptr;
char* room_text_pool = nullptr;
vault_entry* vault_info = nullptr;
char* vault_name_pool = nullptr;
char* vault_text_pool = nullptr;
trap_entry* trap_info = nullptr;
char* trap_name_pool = nullptr;

namespace {

// Gives 0 while limits is still null, so every nonzero room feature is then refused.
int terrain_count_now() { return limits ? limits->terrain_count : 0; }

// J: lines of the files with a display name.
int parse_display_name(const char* text, info_header* head, std::uint32_t* field)
{
    // Offset 0 is add_name's failure value. The field is written only on success, so a failed J:
    // line leaves the earlier name in place.
    std::uint32_t offset = add_name(head, text);
    if (!offset) return PARSE_NO_MEMORY;
    *field = offset;
    return PARSE_OK;
}

} // namespace

// --- terrain ----------------------------------------------------------------------

int parse_terrain_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        int index = 0;
        std::uint32_t name = 0;
        int err = parse_record_start(line, head, PARSE_TOO_MANY_ENTRIES, &index, &name);
        if (err) return err;
        terrain_entry* rec = info_record<terrain_entry>(head, index);
        // Both names start at the same offset, so a feature without a J: line shows its N: name; a
        // later J: moves only display_name.
        rec->name = rec->display_name = name;
        // A feature shows as itself unless an M: line says otherwise.
        rec->mimic = static_cast<std::uint8_t>(index);
        return PARSE_OK;
    }
    // The record may be null here. Each known letter tests it separately, so an unknown letter is
    // reported as unknown even before the first N: line.
    terrain_entry* rec = current_record<terrain_entry>(head);
    switch (line[0]) {
    case 'J':
        if (!rec) return PARSE_NO_RECORD;
        return parse_display_name(line + 2, head, &rec->display_name);
    case 'M': {
        if (!rec) return PARSE_NO_RECORD;
        std::int32_t v = 0;
        if (scan_exact(line + 2, &v, 1)) return PARSE_SYNTAX;
        // The bound is the size of the whole table, not the records read so far, so a feature may
        // mimic one that comes later in the file.
        if (!in_range(v, 0, head->record_count - 1)) return PARSE_OUT_OF_RANGE;
        rec->mimic = static_cast<std::uint8_t>(v);
        return PARSE_OK;
    }
    case 'G':
        if (!rec) return PARSE_NO_RECORD;
        return parse_glyph(line, &rec->default_char, &rec->default_attr);
    default:
        return PARSE_UNKNOWN_LINE;
    }
}

bool check_terrain(const void* record, const info_header* head)
{
    const auto* r = static_cast<const terrain_entry*>(record);
    // The offsets must lie inside the name pool, mimic must be a valid index into the terrain
    // table, and the colour must be one of the sixteen.
    return pool_offset_ok(head->name_pool_size, r->name) &&
           pool_offset_ok(head->name_pool_size, r->display_name) && r->mimic < head->record_count &&
           r->default_attr < 16;
}

// --- rooms ------------------------------------------------------------------------

int parse_room_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        // Room N: lines carry no index of their own: the record number is one more than
        // error_record, so the order of the lines in the file decides it.
        int index = error_record + 1;
        if (index >= head->record_count) return PARSE_TOO_MANY_ENTRIES;
        std::int32_t v[4];
        if (scan_exact(line + 2, v, 4)) return PARSE_SYNTAX;
        // Moved on only after the four numbers have scanned, so a malformed N: line does not use
        // up a record number.
        error_record = index;
        room_entry* rec = info_record<room_entry>(head, index);
        rec->room_chart = static_cast<std::uint8_t>(v[0]);
        rec->next_chart = static_cast<std::uint8_t>(v[1]);
        rec->roll_cutoff = static_cast<std::int16_t>(v[2]);
        rec->min_depth = static_cast<std::int16_t>(v[3]);
        rec->second_part = 0;
        rec->feature = 0;
        rec->object_class = 0;
        rec->race_flag = 0;
        rec->monster_char = 0;
        return PARSE_OK;
    }
    room_entry* rec = current_record<room_entry>(head);
    // With no record open, a known letter gives PARSE_NO_RECORD and any other PARSE_UNKNOWN_LINE.
    // A letter added to the switch below must be added here too.
    if (!rec) return line[0] == 'A' || line[0] == 'B' || line[0] == 'D' || line[0] == 'J' ||
                             line[0] == 'S' || line[0] == 'G' || line[0] == 'K' ||
                             line[0] == 'F' || line[0] == 'R'
                         ? PARSE_NO_RECORD
                         : PARSE_UNKNOWN_LINE;
    switch (line[0]) {
    case 'A':
        return parse_display_name(line + 2, head, &rec->first_name);
    case 'B':
        return parse_display_name(line + 2, head, &rec->second_name);
    case 'D':
        return add_text(head, &rec->description, line + 2) ? PARSE_OK : PARSE_NO_MEMORY;
    case 'J': {
        // The line is cut in two at the colon after the number: "J:3:text" gives order 3 and
        // stores "text". The buffer is changed in place.
        char* colon = std::strchr(line + 2, ':');
        if (!colon) return PARSE_SYNTAX;
        *colon = '\0';
        int order = info_atoi(line + 2);
        if (!in_range(order, 0, room_closing_orders - 1)) return PARSE_OUT_OF_RANGE;
        rec->closing_order = order;
        return add_text(head, &rec->closing_text, colon + 1) ? PARSE_OK : PARSE_NO_MEMORY;
    }
    case 'S':
        if (std::strcmp(line + 2, "Y") == 0) {
            rec->second_part = 1;
        } else if (std::strcmp(line + 2, "N") == 0) {
            rec->second_part = 0;
        } else {
            return PARSE_SYNTAX;
        }
        return PARSE_OK;
    case 'G':
        // An empty G: line is refused, because a stored 0 would mean that any monster symbol will
        // do.
        if (!line[2]) return PARSE_SYNTAX;
        rec->monster_char = static_cast<std::uint8_t>(line[2]);
        return PARSE_OK;
    case 'K':
    case 'F': {
        std::int32_t v = 0;
        if (scan_exact(line + 2, &v, 1)) return PARSE_SYNTAX;
        if (line[0] == 'K') {
            if (!in_range(v, 0, 255)) return PARSE_OUT_OF_RANGE;
            rec->object_class = static_cast<std::uint8_t>(v);
        } else {
            // Zero means no feature and passes without a look at the terrain count.
            if (v != 0 && !in_range(v, 0, terrain_count_now() - 1)) return PARSE_OUT_OF_RANGE;
            rec->feature = static_cast<std::uint8_t>(v);
        }
        return PARSE_OK;
    }
    case 'R': {
        // The first monster flag stands: later R: lines of the record are accepted without looking
        // up their names.
        if (rec->race_flag) return PARSE_OK;
        const char* name = line + 2;
        // The order of the tables is part of the stored number, so reordering them would change
        // what race_flag and spell_flag mean. Monster flags are searched before spells, so a name
        // found in both counts as a monster flag.
        const std::array<const flag_names32*, 4> races = {
            &monster_flag1_names, &monster_flag2_names, &monster_flag3_names, &monster_flag4_names};
        const std::array<const flag_names32*, 3> spells = {
            &spell_flag1_names, &spell_flag2_names, &spell_flag3_names};
        for (std::size_t t = 0; t < races.size(); t++) {
            std::uint32_t word = 0;
            if (find_flag(&word, *races[t], name) == 0) {
                // find_flag sets the matching bit in a word that starts at zero, and the position
                // of that bit gives the number. Bit 5 of the second table is 1 * 32 + 5 + 1 = 38;
                // the added 1 keeps 0 free for "none".
                rec->race_flag = static_cast<std::uint8_t>(t * 32 + std::countr_zero(word) + 1);
                return PARSE_OK;
            }
        }
        for (std::size_t t = 0; t < spells.size(); t++) {
            std::uint32_t word = 0;
            if (find_flag(&word, *spells[t], name) == 0) {
                rec->spell_flag = static_cast<std::uint8_t>(t * 32 + std::countr_zero(word) + 1);
                return PARSE_OK;
            }
        }
        info_note("Unknown room race flag '%s'.", name);
        return PARSE_SYNTAX;
    }
    default:
        return PARSE_UNKNOWN_LINE;
    }
}

bool check_room(const void* record, const info_header* head)
{
    const auto* r = static_cast<const room_entry*>(record);
    // The flag limits follow from the numbering in the parser: four tables of 32 bits reach 128,
    // three reach 96.
    return pool_offset_ok(head->name_pool_size, r->first_name) &&
           pool_offset_ok(head->name_pool_size, r->second_name) &&
           pool_offset_ok(head->text_pool_size, r->description) &&
           pool_offset_ok(head->text_pool_size, r->closing_text) &&
           in_range(r->closing_order, 0, room_closing_orders - 1) &&
           (r->feature == 0 || r->feature < terrain_count_now()) && r->race_flag <= 128 && r->spell_flag <= 96;
}

// --- vault ------------------------------------------------------------------------
//
// The map must be exactly height rows of width characters, or level generation
// would read rows out of step or past the text. The parser keeps, per record:
// parse_state[0] rows so far, [1] shortest row, [2] longest row, [3] 1 once the
// record's X: line is read.

namespace {

// Tells whether the rows read so far can still belong to the record's map. Fewer rows than height
// are accepted, since more may follow; finish_vault catches a map that stays short.
bool rows_fit(const info_header* head, const vault_entry* rec)
{
    if (head->parse_state[0] > rec->height) return false;
    // Shortest and longest must both equal the width. Rows of 5, 5 and 4 leave 4 and 5, so no
    // width fits them. With no rows yet there is nothing to compare.
    if (head->parse_state[0] > 0 &&
        (head->parse_state[1] != rec->width || head->parse_state[2] != rec->width))
        return false;
    return true;
}

} // namespace

// The record ends: with an X: line, its rows must all have been given.
int finish_vault(info_header* head)
{
    const vault_entry* rec = current_record<vault_entry>(head);
    // A record without an X: line has no size to compare with, so its row count is not tested.
    if (rec && head->parse_state[3] && head->parse_state[0] != rec->height) return PARSE_OUT_OF_RANGE;
    return PARSE_OK;
}

int parse_vault_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        // The previous vault is closed while it is still the current record and its row counts are
        // still there. The last vault has no N: line after it, so finish_vault must also be called
        // at the end of the file.
        int err = finish_vault(head);
        if (err) return err;
        int index = 0;
        std::uint32_t name = 0;
        err = parse_record_start(line, head, PARSE_TOO_MANY_ENTRIES, &index, &name);
        if (err) return err;
        info_record<vault_entry>(head, index)->name = name;
        // Without this reset the rows of the previous vault would count towards the new one.
        head->parse_state = {};
        return PARSE_OK;
    }
    vault_entry* rec = current_record<vault_entry>(head);
    switch (line[0]) {
    case 'D': {
        if (!rec) return PARSE_NO_RECORD;
        auto len = static_cast<std::int32_t>(std::strlen(line + 2));
        auto& state = head->parse_state;
        // The first row sets both extremes; starting from the cleared 0 would keep the shortest at
        // 0 for good.
        state[1] = state[0] == 0 ? len : std::min(state[1], len);
        state[2] = state[0] == 0 ? len : std::max(state[2], len);
        state[0]++;
        // Rows can be judged only once the size is known. Rows given before the X: line are
        // counted here and tested when that line arrives.
        if (state[3] && !rows_fit(head, rec)) return PARSE_OUT_OF_RANGE;
        return add_text(head, &rec->map_text, line + 2) ? PARSE_OK : PARSE_NO_MEMORY;
    }
    case 'X': {
        if (!rec) return PARSE_NO_RECORD;
        std::int32_t v[4];
        if (scan_exact(line + 2, v, 4)) return PARSE_SYNTAX;
        for (std::int32_t x : v)
            if (!in_range(x, 0, 255)) return PARSE_OUT_OF_RANGE;
        rec->vault_type = static_cast<std::uint8_t>(v[0]);
        rec->vault_rating = static_cast<std::uint8_t>(v[1]);
        rec->height = static_cast<std::uint8_t>(v[2]);
        rec->width = static_cast<std::uint8_t>(v[3]);
        // v[2] is the height and v[3] the width. Lesser and quest vaults may be at most 22 rows by
        // 33 columns, greater ones 44 by 66; a quest vault of 23 rows is refused. Other types are
        // held only to 255 each way.
        if ((v[0] == VAULT_LESSER || v[0] == VAULT_QUEST) && (v[3] > 33 || v[2] > 22))
            return PARSE_VAULT_TOO_BIG;
        if (v[0] == VAULT_GREATER && (v[3] > 66 || v[2] > 44)) return PARSE_VAULT_TOO_BIG;
        // From here on each further D: line is tested against the size as it is read.
        head->parse_state[3] = 1;
        if (!rows_fit(head, rec)) return PARSE_OUT_OF_RANGE;
        return PARSE_OK;
    }
    default:
        return PARSE_UNKNOWN_LINE;
    }
}

bool check_vault(const void* record, const info_header* head)
{
    const auto* r = static_cast<const vault_entry*>(record);
    // The offsets must be proved first, because the length test below reads the text pool at
    // map_text.
    if (!pool_offset_ok(head->name_pool_size, r->name) ||
        !pool_offset_ok(head->text_pool_size, r->map_text))
        return false;
    // The map must still be as large as the record says.
    std::size_t need = static_cast<std::size_t>(r->height) * r->width;
    // A vault with no height or no width needs no map text.
    if (need == 0) return true;
    if (r->map_text == 0) return false;
    // The rows are stored joined, so only their total can be compared: 3 rows of 5 need exactly 15
    // characters.
    return std::strlen(info_text(*head, r->map_text)) == need;
}

// --- trap -------------------------------------------------------------------------

int parse_trap_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        int index = 0;
        std::uint32_t name = 0;
        int err = parse_record_start(line, head, PARSE_TOO_MANY_ENTRIES, &index, &name);
        if (err) return err;
        trap_entry* rec = info_record<trap_entry>(head, index);
        rec->name = rec->display_name = name;
        return PARSE_OK;
    }
    trap_entry* rec = current_record<trap_entry>(head);
    if (!rec) {
        // The letters of the switch below, kept in step with it so that a known letter before the
        // first N: line is told apart from an unknown one.
        const char* record_lines = "JGWXF";
        return std::strchr(record_lines, line[0]) ? PARSE_NO_RECORD : PARSE_UNKNOWN_LINE;
    }
    switch (line[0]) {
    case 'J':
        return parse_display_name(line + 2, head, &rec->display_name);
    case 'G':
        return parse_glyph(line, &rec->default_char, &rec->default_attr);
    case 'W': {
        std::int32_t v[2];
        if (scan_exact(line + 2, v, 2)) return PARSE_SYNTAX;
        rec->trap_level = static_cast<std::uint8_t>(v[0]);
        rec->trap_rarity = static_cast<std::uint8_t>(v[1]);
        return PARSE_OK;
    }
    case 'X': {
        std::int32_t v[3];
        if (scan_exact(line + 2, v, 3)) return PARSE_SYNTAX;
        rec->trap_power = static_cast<std::uint8_t>(v[0]);
        rec->x_value = static_cast<std::uint8_t>(v[1]);
        rec->charge_scale = static_cast<std::uint8_t>(v[2]);
        return PARSE_OK;
    }
    case 'F':
        // Names from the list are looked up in the trap flag table and collected in the record's
        // single flags word.
        return parse_flag_list(line + 2, {{&trap_flag_names, &rec->flags}},
                               "Unknown trap_widget flag '%s'.");
    default:
        return PARSE_UNKNOWN_LINE;
    }
}

bool check_trap(const void* record, const info_header* head)
{
    const auto* r = static_cast<const trap_entry*>(record);
    return pool_offset_ok(head->name_pool_size, r->name) &&
           pool_offset_ok(head->name_pool_size, r->display_name) && r->default_attr < 16;
}
