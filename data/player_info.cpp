// Parsers, record checks and loaders of the p_race, p_class, p_hist,
// shop_own, cost_adj and quest files.
#include "data/player_info.h"

#include <cstring>

#include "data/flag_names.h"
#include "data/limits.h"
#include "data/parse_util.h"

// Reads the race, class, history, shop owner, price adjustment and quest edit files into their
// record arrays, one line at a time, and tests stored records. The letter that opens a line picks
// the fields to fill. Except in cost_adj, an N: line must begin a record before other lines can
// add to it, and error_record tells which record that is. The limits must be loaded first, because
// index tests compare with the counts held there. The check functions repeat part of the parsers'
// range tests on a stored record and also test its pool offsets.
info_header p_race_head{}, p_class_head{}, p_hist_head{}, shop_own_head{}, cost_adj_head{},
    quest_head{};
p_race_entry* p_race_info = nullptr;
char* p_race_name_pool = nullptr;
p_class_entry* p_class_info = nullptr;
char* p_class_name_pool = nullptr;
char* p_class_text_pool = nullptr;
p_hist_entry* p_hist_info = nullptr;
char* p_hist_text_pool = nullptr;
shop_own_entry* shop_own_info = nullptr;
char* shop_own_name_pool = nullptr;
cost_adj_entry* cost_adj_info = nullptr;
quest_entry* quest_info = nullptr;
char* quest_name_pool = nullptr;

namespace {

int no_record(const char* record_letters, char letter)
{
    return std::strchr(record_letters, letter) ? PARSE_NO_RECORD : PARSE_UNKNOWN_LINE;
}

// An offset of 0 means add_name failed, so the field keeps its former offset in that case. J:
// lines come through here to replace the display name that the N: line set.
int store_name(const char* text, info_header* head, std::uint32_t* field)
{
    std::uint32_t offset = add_name(head, text);
    if (!offset) return PARSE_NO_MEMORY;
    *field = offset;
    return PARSE_OK;
}

// S:a:b:c:d:e:f — each value after the next colon.
int parse_stats(const char* line, std::int16_t* stats)
{
    const char* p = line;
    // The search starts at the line's letter, so the first colon found is the one after S.
    // "S:1:-2:0:3:1:2" stores 1, -2, 0, 3, 1, 2. A line with too few colons fails, but the values
    // before the gap have already been written.
    for (int i = 0; i < stat_count; i++) {
        p = std::strchr(p, ':');
        if (!p) return PARSE_SYNTAX;
        p++;
        stats[i] = static_cast<std::int16_t>(info_atoi(p));
    }
    return PARSE_OK;
}

int parse_shorts(const char* text, std::int16_t* out, int count)
{
    std::int32_t v[skill_count];
    // The count is tested first because v holds only skill_count numbers. Nothing is copied to out
    // until all of them have scanned, so a short line leaves the record as it was.
    if (count > skill_count || scan_numbers(text, v, count) != count) return PARSE_SYNTAX;
    for (int i = 0; i < count; i++) out[i] = static_cast<std::int16_t>(v[i]);
    return PARSE_OK;
}

// The pointer to member lets one null test serve each limit. With no limits loaded the result is
// 0, and a range ending at limit - 1 then runs from 0 to -1, which refuses every index.
int limit_of(std::uint16_t limits_entry::*field) { return limits ? limits->*field : 0; }

bool names_ok(const info_header* head, std::uint32_t a, std::uint32_t b)
{
    return pool_offset_ok(head->name_pool_size, a) && pool_offset_ok(head->name_pool_size, b);
}

} // namespace

// --- p_race -----------------------------------------------------------------------

int parse_p_race_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        int index = 0;
        std::uint32_t name = 0;
        int err = parse_record_start(line, head, PARSE_TOO_MANY_ENTRIES, &index, &name);
        if (err) return err;
        p_race_entry* rec = info_record<p_race_entry>(head, index);
        // Both names share one pool offset until a J: line supplies a separate display name.
        rec->name = rec->display_name = name;
        return PARSE_OK;
    }
    p_race_entry* rec = current_record<p_race_entry>(head);
    if (!rec) return no_record("JSRXOIHWFUC", line[0]);
    std::int32_t v[4];
    switch (line[0]) {
    case 'J':
        return store_name(line + 2, head, &rec->display_name);
    case 'S':
        return parse_stats(line, rec->stat_adj);
    case 'R':
        return parse_shorts(line + 2, rec->skills, skill_count);
    case 'X':
        // scan_exact returns 0 on success, so a true result here is the failure.
        if (scan_exact(line + 2, v, 3)) return PARSE_SYNTAX;
        rec->hit_die = static_cast<std::uint8_t>(v[0]);
        rec->exp_factor = static_cast<std::uint8_t>(v[1]);
        rec->infravision = static_cast<std::uint8_t>(v[2]);
        return PARSE_OK;
    case 'O':
        return parse_byte_vector(line + 2, rec->resists, player_resist_count);
    case 'I':
        if (scan_exact(line + 2, v, 4)) return PARSE_SYNTAX;
        // Prefix 0 skips the limit test and is accepted even when limit_of gives 0. With 30
        // prefixes, 1 to 29 pass and 30 is refused before any field is written.
        if (v[1] != 0 && !in_range(v[1], 0, limit_of(&limits_entry::w_prefix_count) - 1))
            return PARSE_OUT_OF_RANGE;
        rec->hist_chart = static_cast<std::int16_t>(v[0]);
        rec->start_prefix = static_cast<std::uint8_t>(v[1]);
        rec->base_age = static_cast<std::uint8_t>(v[2]);
        rec->age_range = static_cast<std::uint8_t>(v[3]);
        return PARSE_OK;
    case 'H':
        if (scan_exact(line + 2, v, 4)) return PARSE_SYNTAX;
        rec->male_height = static_cast<std::uint8_t>(v[0]);
        rec->male_height_spread = static_cast<std::uint8_t>(v[1]);
        rec->female_height = static_cast<std::uint8_t>(v[2]);
        rec->female_height_spread = static_cast<std::uint8_t>(v[3]);
        return PARSE_OK;
    case 'W':
        if (scan_exact(line + 2, v, 4)) return PARSE_SYNTAX;
        rec->male_weight = static_cast<std::uint8_t>(v[0]);
        rec->male_weight_spread = static_cast<std::uint8_t>(v[1]);
        rec->female_weight = static_cast<std::uint8_t>(v[2]);
        rec->female_weight_spread = static_cast<std::uint8_t>(v[3]);
        return PARSE_OK;
    case 'F':
        // The table that holds a name decides which of the three flag words gets its bit, so each
        // table must stay paired with its own word.
        return parse_flag_list(line + 2,
                               {{&object_flag1_names, &rec->flags[0]},
                                {&object_flag2_names, &rec->flags[1]},
                                {&object_flag3_names, &rec->flags[2]}},
                               "Unknown player flag '%s'.");
    case 'U':
        for (char* s = flag_list_start(line + 2); *s;) {
            // next_flag_token has to run before the comparisons, which take s as one complete
            // name. form_group holds a single value, so when both names are given the last one
            // stays.
            char* next = next_flag_token(s);
            if (std::strcmp(s, "ANGEL") == 0) {
                rec->form_group = FORM_ANGEL;
            } else if (std::strcmp(s, "DEMON") == 0) {
                rec->form_group = FORM_DEMON;
            } else {
                return PARSE_BAD_FLAG;
            }
            s = next;
        }
        return PARSE_OK;
    case 'C': {
        // Class numbers index the class array and a 16-bit mask.
        int most = limit_of(&limits_entry::class_count);
        // The lower of the two bounds applies, so the shift below stays within the mask even if
        // there are more classes than it can hold.
        if (most > recommendable_classes) most = recommendable_classes;
        for (char* s = flag_list_start(line + 2); *s;) {
            char* next = next_flag_token(s);
            std::int32_t n = 0;
            const char* p = s;
            if (scan_numbers(p, &n, 1) != 1) return PARSE_SYNTAX;
            if (!in_range(n, 0, most - 1)) return PARSE_OUT_OF_RANGE;
            // Each class adds its own bit to those already set: classes 0 and 3 give 1 | 8 = 9.
            // Naming a class twice changes nothing.
            rec->recommended_classes = static_cast<std::uint16_t>(rec->recommended_classes | (1u << n));
            s = next;
        }
        return PARSE_OK;
    }
    default:
        return PARSE_UNKNOWN_LINE;
    }
}

// --- p_class ----------------------------------------------------------------------
// parse_state[0]: T: lines of the current record, [1]: E: lines.

int parse_p_class_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        int index = 0;
        std::uint32_t name = 0;
        int err = parse_record_start(line, head, PARSE_TOO_MANY_ENTRIES, &index, &name);
        if (err) return err;
        p_class_entry* rec = info_record<p_class_entry>(head, index);
        rec->name = rec->display_name = name;
        // The counters live in the header and not in the record, so they must restart with each
        // class. Otherwise the second class would go on from the slot where the first one stopped.
        head->parse_state[0] = head->parse_state[1] = 0;
        return PARSE_OK;
    }
    p_class_entry* rec = current_record<p_class_entry>(head);
    if (!rec) return no_record("JTSCXOIBEF", line[0]);
    std::int32_t v[5];
    switch (line[0]) {
    case 'J':
        return store_name(line + 2, head, &rec->display_name);
    case 'T': {
        // This is a reference into the header, so the count lasts from one line to the next. It
        // grows only after add_text succeeds, and the order of the T: lines fixes each title's
        // index.
        std::int32_t& titles = head->parse_state[0];
        if (titles >= class_title_count) return PARSE_TOO_MANY;
        if (!add_text(head, &rec->titles[titles], line + 2)) return PARSE_NO_MEMORY;
        titles++;
        return PARSE_OK;
    }
    case 'S':
        return parse_stats(line, rec->stat_adj);
    case 'C':
        return parse_shorts(line + 2, rec->skills, skill_count);
    case 'X':
        return parse_shorts(line + 2, rec->skill_gain, skill_count);
    case 'O':
        return parse_byte_vector(line + 2, rec->resists, player_resist_count);
    case 'I':
        if (scan_exact(line + 2, v, 5)) return PARSE_SYNTAX;
        // The two spell statistics index the six statistics.
        if (!in_range(v[2], 0, stat_count - 1) || !in_range(v[3], 0, stat_count - 1))
            return PARSE_OUT_OF_RANGE;
        rec->hit_die = static_cast<std::int16_t>(v[0]);
        rec->exp_factor = static_cast<std::int16_t>(v[1]);
        rec->spell_stat1 = static_cast<std::int16_t>(v[2]);
        rec->spell_stat2 = static_cast<std::int16_t>(v[3]);
        rec->armour_limit = static_cast<std::int16_t>(v[4]);
        return PARSE_OK;
    case 'B':
        if (scan_exact(line + 2, v, 2)) return PARSE_SYNTAX;
        if (!in_range(v[0], 0, book_count - 1)) return PARSE_OUT_OF_RANGE;
        // The book is marked apart from its factor, so a factor of 0 still leaves the mark. A
        // second B: line for the same book replaces the factor.
        rec->books[v[0]] = 1;
        rec->book_factor[v[0]] = static_cast<std::int16_t>(v[1]);
        return PARSE_OK;
    case 'E': {
        std::int32_t& items = head->parse_state[1];
        // A surplus E: line is reported as a syntax error, where a surplus T: line gives
        // PARSE_TOO_MANY.
        if (items >= start_item_count) return PARSE_SYNTAX;
        if (scan_exact(line + 2, v, 4)) return PARSE_SYNTAX;
        // The last two numbers are the smallest and largest count of the item: 1 and 3 pass, while
        // 3 and 1, or 1 and 100, give PARSE_ITEM_COUNT.
        if (!in_range(v[2], 0, 99) || !in_range(v[3], 0, 99) || v[2] > v[3])
            return PARSE_ITEM_COUNT;
        rec->items[items] = {static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                             static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3])};
        items++;
        return PARSE_OK;
    }
    case 'F':
        return parse_flag_list(line + 2, {{&class_flag_names, &rec->flags}},
                               "Unknown player class flag '%s'.");
    default:
        return PARSE_UNKNOWN_LINE;
    }
}

// --- p_hist -----------------------------------------------------------------------

int parse_p_hist_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        // History lines carry no index of their own, so a record's place in the file decides its
        // number. error_record moves only after the four numbers have scanned, so a malformed line
        // begins no record.
        int index = error_record + 1;
        if (index >= head->record_count) return PARSE_TOO_MANY_ENTRIES;
        std::int32_t v[4];
        if (scan_exact(line + 2, v, 4)) return PARSE_SYNTAX;
        error_record = index;
        p_hist_entry* rec = info_record<p_hist_entry>(head, index);
        rec->chart = static_cast<std::uint8_t>(v[0]);
        rec->next_chart = static_cast<std::uint8_t>(v[1]);
        rec->roll = static_cast<std::uint8_t>(v[2]);
        rec->social_bonus = static_cast<std::uint8_t>(v[3]);
        return PARSE_OK;
    }
    p_hist_entry* rec = current_record<p_hist_entry>(head);
    // The letter is tested before the record, so an unknown letter gives PARSE_UNKNOWN_LINE even
    // when no record has begun.
    if (line[0] != 'D') return PARSE_UNKNOWN_LINE;
    if (!rec) return PARSE_NO_RECORD;
    return add_text(head, &rec->text, line + 2) ? PARSE_OK : PARSE_NO_MEMORY;
}

// --- shop_own ---------------------------------------------------------------------

int parse_shop_own_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        // N:store:owner:name
        char* s = line + 2;
        // The first two colons are overwritten with terminators, which splits the caller's line in
        // place. Whatever follows the second colon, further colons included, is the name.
        char* c1 = std::strchr(s, ':');
        if (!c1) return PARSE_SYNTAX;
        *c1 = '\0';
        char* c2 = std::strchr(c1 + 1, ':');
        if (!c2) return PARSE_SYNTAX;
        *c2 = '\0';
        char* name = c2 + 1;
        if (!*name) return PARSE_SYNTAX;
        int owners = limit_of(&limits_entry::owners_per_store);
        int store = info_atoi(s);
        int owner = info_atoi(c1 + 1);
        // The owner is bounded before the index is formed, because a number too high would land in
        // the next store's block. With 4 owners per store, store 1 owner 4 would get index 8,
        // which belongs to store 2 owner 0.
        if (owner < 0) return PARSE_OUT_OF_RANGE;
        if (owner >= owners) return PARSE_TOO_MANY_ENTRIES;
        // Store 2, owner 1 with 4 owners per store becomes 2 * 4 + 1 = 9. Multiplying in long long
        // keeps a huge store number from overflowing before the tests below.
        long long index = static_cast<long long>(store) * owners + owner;
        // Indexes must rise, so a repeated owner is refused, but they may skip, which leaves
        // records without a name in between.
        if (index <= error_record) return PARSE_NOT_SEQUENTIAL;
        if (index >= head->record_count) return PARSE_TOO_MANY_ENTRIES;
        error_record = static_cast<int>(index);
        std::uint32_t offset = add_name(head, name);
        if (!offset) return PARSE_NO_MEMORY;
        shop_own_entry* rec = info_record<shop_own_entry>(head, error_record);
        rec->name = rec->display_name = offset;
        return PARSE_OK;
    }
    shop_own_entry* rec = current_record<shop_own_entry>(head);
    if (!rec) return no_record("JI", line[0]);
    switch (line[0]) {
    case 'J':
        return store_name(line + 2, head, &rec->display_name);
    case 'I': {
        std::int32_t v[3];
        if (scan_exact(line + 2, v, 3)) return PARSE_SYNTAX;
        // The store title names the owner's race.
        if (!in_range(v[0], 0, limit_of(&limits_entry::race_count) - 1)) return PARSE_OUT_OF_RANGE;
        rec->owner_race = static_cast<std::uint8_t>(v[0]);
        rec->purse = static_cast<std::int16_t>(v[1]);
        rec->greed = static_cast<std::uint8_t>(v[2]);
        return PARSE_OK;
    }
    default:
        return PARSE_UNKNOWN_LINE;
    }
}

// --- cost_adj ---------------------------------------------------------------------

int parse_cost_adj_line(char* line, info_header* head)
{
    if (line[0] != 'A') return PARSE_UNKNOWN_LINE;
    int races = limit_of(&limits_entry::race_count);
    const char* p = line;
    // error_record serves as a running index across lines. With 10 races, a line met while it is 9
    // fills records 10 to 19 and leaves it at 19. Values beyond the last race are ignored.
    for (int i = 0; i < races; i++) {
        p = std::strchr(p, ':');
        if (!p) return PARSE_SYNTAX;
        p++;
        int index = error_record + 1;
        if (index >= head->record_count) return PARSE_TOO_MANY_ENTRIES;
        // Values are stored as they are read, so a line that runs out of colons leaves its earlier
        // records filled and error_record moved on.
        error_record = index;
        info_record<cost_adj_entry>(head, index)->adjust = static_cast<std::uint8_t>(info_atoi(p));
    }
    return PARSE_OK;
}

// --- quest ------------------------------------------------------------------------
// parse_state[0]: 1 once a W: line was read, [1] its level, [2] its record.

int parse_quest_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        int index = 0;
        std::uint32_t name = 0;
        int err = parse_record_start(line, head, PARSE_OLD_FILE, &index, &name);
        if (err) return err;
        // Unlike the class parser, this one leaves parse_state alone at a new record, since the
        // level order is compared across records.
        quest_entry* rec = info_record<quest_entry>(head, index);
        rec->name = rec->display_name = name;
        return PARSE_OK;
    }
    quest_entry* rec = current_record<quest_entry>(head);
    if (!rec) return no_record("JW", line[0]);
    switch (line[0]) {
    case 'J':
        return store_name(line + 2, head, &rec->display_name);
    case 'W': {
        std::int32_t v[4];
        if (scan_exact(line + 2, v, 4)) return PARSE_SYNTAX;
        auto& state = head->parse_state;
        // Levels must rise from one record to a later one: after level 20, a later quest at 20 or
        // 15 is refused and one at 21 passes. Another W: line in the same record is exempt, since
        // state[2] then equals error_record.
        if (state[0] && state[2] < error_record && state[1] >= v[0]) return PARSE_QUEST_ORDER;
        // The target indexes the race or unique array; index 0 of either is no target.
        if (v[1] != 0) {
            if (!in_range(v[1], 1, limit_of(&limits_entry::monster_count) - 1))
                return PARSE_OUT_OF_RANGE;
        } else if (!in_range(v[2], 1, limit_of(&limits_entry::unique_count) - 1)) {
            return PARSE_OUT_OF_RANGE;
        }
        // The state is updated only once the target has passed, so a refused line has no part in
        // the next order test.
        state[0] = 1;
        state[1] = v[0];
        state[2] = error_record;
        rec->active_level = rec->base_level = static_cast<std::uint8_t>(v[0]);
        // "W:30:0:5:1" has 0 as its second number, so it becomes a QUEST_FIXED_UNIQUE quest at
        // level 30 with target 5 and 1 to kill. A non-zero second number wins, and the third is
        // then not looked at.
        rec->quest_kind = v[1] != 0 ? QUEST_FIXED_RACE : QUEST_FIXED_UNIQUE;
        rec->target = static_cast<std::int16_t>(v[1] != 0 ? v[1] : v[2]);
        rec->to_kill = static_cast<std::int16_t>(v[3]);
        return PARSE_OK;
    }
    default:
        return PARSE_UNKNOWN_LINE;
    }
}

// --- record checks ---------------------------------------------------------------

bool check_p_race(const void* record, const info_header* head)
{
    const auto* r = static_cast<const p_race_entry*>(record);
    // Follows the parser's rule for the prefix: 0 passes without a limit, and other values must
    // lie below the prefix count.
    return names_ok(head, r->name, r->display_name) && r->form_group <= FORM_DEMON &&
           (r->start_prefix == 0 || r->start_prefix < limit_of(&limits_entry::w_prefix_count));
}

bool check_p_class(const void* record, const info_header* head)
{
    const auto* r = static_cast<const p_class_entry*>(record);
    if (!names_ok(head, r->name, r->display_name)) return false;
    // Every title slot is tested, whether or not a T: line filled it, so an unfilled slot must
    // also hold an offset that pool_offset_ok accepts.
    for (std::uint32_t t : r->titles)
        if (!pool_offset_ok(head->text_pool_size, t)) return false;
    // A slot whose smallest and largest counts are both 0 passes, so a class may have fewer items
    // than slots.
    for (const start_item& e : r->items)
        if (e.min > 99 || e.max > 99 || e.min > e.max) return false;
    return in_range(r->spell_stat1, 0, stat_count - 1) && in_range(r->spell_stat2, 0, stat_count - 1);
}

bool check_p_hist(const void* record, const info_header* head)
{
    return pool_offset_ok(head->text_pool_size, static_cast<const p_hist_entry*>(record)->text);
}

bool check_shop_own(const void* record, const info_header* head)
{
    const auto* r = static_cast<const shop_own_entry*>(record);
    // A record with name 0 is a gap left by skipped indexes. Its race isn't tested, because no I:
    // line belongs to it.
    return names_ok(head, r->name, r->display_name) &&
           (r->name == 0 || r->owner_race < limit_of(&limits_entry::race_count));
}

bool check_quest(const void* record, const info_header* head)
{
    const auto* r = static_cast<const quest_entry*>(record);
    if (!names_ok(head, r->name, r->display_name)) return false;
    // The kind decides which count bounds the target, as races and uniques are numbered
    // separately. A QUEST_FREE record passes whatever its target holds, and an unknown kind fails
    // at the end.
    if (r->quest_kind == QUEST_FIXED_RACE)
        return in_range(r->target, 1, limit_of(&limits_entry::monster_count) - 1);
    if (r->quest_kind == QUEST_FIXED_UNIQUE)
        return in_range(r->target, 1, limit_of(&limits_entry::unique_count) - 1);
    return r->quest_kind == QUEST_FREE;
}
