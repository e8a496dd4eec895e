// The shops behind the building screen: kind lists, owners, prices, what a
// shop buys, adding and removing stock, making new stock, turnover and the
// world tick's upkeep.
#include "town/store.h"

#include <algorithm>
#include <span>

#include "core/random.h"
#include "data/flag_names.h"
#include "data/limits.h"
#include "data/player_info.h"
#include "object/inven.h"
#include "player/player.h"
#include "player/tables.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/generate.h"

// Holds the stock of the buildings and runs the shops on it. init_stores turns the kind rows into
// lists to draw from and has to run after the object kinds are loaded, since stocking and upkeep
// do nothing until stores_ready agrees. turnover_stock thins a shop and refills it:
// store_create_item makes an item, mass_produce sets its number and discount, and store_carry
// merges it or inserts it in order. Removals go through store_change_number, which keeps the used
// slots packed from 0 to stock_count - 1, as the loops here expect.
std::array<building_record, BUILDING_COUNT> buildings{};

namespace {

// Stays false when init_stores runs before the kinds are loaded, which keeps the shops idle until
// it is run again.
bool kinds_listed = false;

// One entry of a building's kind row: a class and subclass, and how many
// times in a row it is listed.
struct kind_pick {
    // times works as a weight, because new stock is drawn evenly from the expanded list: {80, 32,
    // 5} fills 5 of the general store's 40 places, one draw in eight.
    std::uint8_t tval, sval, times;
};

// A pair may stand in more than one entry and the counts add up, as for {80, 30}, which weighs 2
// here.
constexpr kind_pick general_row[] = {
    {80, 32, 5}, {80, 30, 1}, {80, 31, 2}, {80, 30, 1}, {39, 1, 3}, {39, 0, 4}, {77, 0, 4},
    {77, 1, 1},  {35, 1, 4},  {35, 2, 2},  {15, 0, 1},  {15, 1, 1}, {15, 2, 1}, {15, 5, 1},
    {25, 1, 2},  {25, 0, 2},  {50, 0, 2},  {50, 1, 1},  {50, 2, 1}, {50, 3, 1},
};
constexpr kind_pick armoury_row[] = {
    {30, 1, 2},  {30, 2, 1},  {32, 1, 2}, {32, 2, 1}, {32, 3, 1}, {36, 1, 3},  {36, 3, 3},
    {36, 4, 3},  {36, 6, 3},  {36, 8, 2}, {36, 10, 2}, {36, 11, 1}, {36, 13, 2}, {36, 12, 1},
    {36, 14, 1}, {31, 1, 3},  {31, 2, 2}, {34, 1, 2}, {34, 2, 2}, {34, 4, 1},  {34, 3, 1},
};
constexpr kind_pick weapon_row[] = {
    {23, 0, 3},  {23, 1, 2}, {23, 10, 2}, {23, 11, 1}, {23, 21, 1}, {23, 20, 1}, {21, 1, 1}, {21, 0, 1},
    {22, 0, 1},  {22, 1, 2}, {22, 10, 2}, {22, 11, 1}, {22, 20, 3}, {22, 21, 1}, {20, 0, 3}, {20, 1, 2},
    {20, 3, 1},  {15, 0, 3}, {15, 1, 2},  {15, 2, 2},  {15, 4, 1},  {15, 3, 1},  {15, 5, 1},
};
constexpr kind_pick temple_row[] = {
    {21, 10, 2}, {21, 11, 3}, {21, 20, 2}, {21, 21, 1}, {70, 37, 1}, {70, 16, 1}, {70, 33, 1},
    {70, 34, 1}, {70, 25, 1}, {70, 23, 2}, {70, 19, 1}, {70, 18, 1}, {75, 31, 2}, {75, 32, 2},
    {75, 33, 3}, {75, 41, 4}, {75, 38, 3}, {75, 39, 2},
};
constexpr kind_pick alchemy_row[] = {
    {75, 23, 1}, {75, 29, 1}, {75, 28, 2}, {75, 38, 2}, {75, 39, 2}, {75, 42, 2}, {75, 43, 2}, {75, 44, 2},
    {75, 45, 2}, {75, 46, 2}, {75, 47, 2}, {75, 59, 1}, {75, 60, 1}, {75, 25, 2}, {75, 27, 1}, {76, 3, 2},
    {76, 4, 2},  {76, 2, 1},  {76, 8, 3},  {76, 9, 3},  {76, 10, 1}, {76, 11, 1}, {76, 12, 1},
};
constexpr kind_pick magic_row[] = {
    {45, 23, 1}, {45, 4, 2},  {45, 17, 1}, {45, 9, 1},  {45, 10, 1}, {45, 26, 1}, {45, 24, 1},
    {45, 25, 1}, {65, 9, 1},  {65, 10, 1}, {65, 8, 1},  {65, 17, 1}, {65, 16, 1}, {65, 6, 2},
    {65, 16, 1}, {65, 15, 1}, {65, 4, 1},  {65, 12, 1}, {65, 13, 1}, {55, 12, 1}, {55, 13, 1},
    {55, 10, 1}, {55, 11, 1}, {55, 14, 1}, {55, 15, 1}, {55, 4, 2},  {55, 5, 2},  {55, 8, 1},
    {55, 9, 1},  {41, 4, 1},  {41, 6, 1},  {41, 15, 1}, {41, 14, 1}, {41, 13, 1},
};
constexpr kind_pick book_row[] = {
    {90, 0, 3},  {90, 1, 2},  {90, 2, 2},  {90, 3, 1},  {90, 10, 3}, {90, 11, 2}, {90, 12, 2}, {90, 13, 1},
    {70, 14, 3}, {70, 26, 1}, {70, 12, 4}, {70, 27, 1}, {70, 28, 1}, {70, 29, 1}, {70, 30, 1}, {70, 31, 1},
    {70, 9, 3},  {90, 20, 2},
};

// The black market, the home and the guild have no row.
constexpr std::array<std::span<const kind_pick>, BUILDING_COUNT> kind_rows = {
    std::span<const kind_pick>(general_row), std::span<const kind_pick>(armoury_row),
    std::span<const kind_pick>(weapon_row),  std::span<const kind_pick>(temple_row),
    std::span<const kind_pick>(alchemy_row), std::span<const kind_pick>(magic_row),
    std::span<const kind_pick>(),            std::span<const kind_pick>(),
    std::span<const kind_pick>(book_row),    std::span<const kind_pick>(),
};

constexpr int row_length(std::span<const kind_pick> row)
{
    int n = 0;
    for (const kind_pick& p : row) n += p.times;
    return n;
}
constexpr int longest_row()
{
    int n = 0;
    for (std::span<const kind_pick> row : kind_rows) n = std::max(n, row_length(row));
    return n;
}
// init_stores fills the lists without a bounds check, so a row that outgrows KIND_LIST_MAX has to
// stop the build.
static_assert(longest_row() == KIND_LIST_MAX, "the kind list holds the longest row");
static_assert(row_length(general_row) == 40 && row_length(armoury_row) == 39 && row_length(book_row) == 34);

// The price factor's charisma part by the charisma index (0-30).
constexpr std::array<std::int16_t, 31> charisma_price = {
    140, 135, 132, 130, 128, 126, 124, 122, 120, 118, 116, 114, 113, 112, 111, 110,
    108, 106, 104, 102, 100, 98,  96,  95,  93,  91,  89,  87,  83,  80,  80,
};
// Index 20 is the neutral point; less charisma raises the factor, up to 140, and more lowers it,
// down to 80.
static_assert(charisma_price[20] == 100);

// The first kind (from index 1) of a class and subclass, 0 when none.
int kind_for(int tval, int sval)
{
    for (int k = 1; k < kind_head.record_count; k++)
        if (kind_info[k].tval == tval && kind_info[k].sval == sval) return k;
    return 0;
}

// Without loaded limits the count is 0, which the callers treat as having no owners.
int owners_per_building() { return limits ? limits->owners_per_store : 0; }

void cheat_note(const char* text)
{
    if (option_on(opt::cheat_wizard)) message_print(MSG_CHEAT, 0, text);
}

// A plain item: no ego type and no positive bonus.
bool plain_item(const object_record& o) { return !o.e_idx && o.tohit <= 0 && o.toac <= 0; }

// Whether a regular shop (0-5, 8) has this kind in stock.
bool regular_shop_stocks(int k_idx)
{
    for (int b = 0; b < BUILDING_COUNT; b++) {
        // The black market is left out because it is the one that asks: it drops plain goods that
        // the other shops offer.
        if (b == STORE_BLACK_MARKET || !building_is_shop(b)) continue;
        const building_record& s = buildings[static_cast<std::size_t>(b)];
        for (int i = 0; i < s.stock_count; i++)
            if (s.stock[static_cast<std::size_t>(i)].kind == k_idx) return true;
    }
    return false;
}

// Whether a shop's stock item and a new item make one stack.
bool store_similar(const object_record& a, const object_record& b)
{
    if (a.kind != b.kind) return false;
    // A rod or talisman with a running timeout stays apart, even from one with the same timeout.
    if ((a.tval == TV_TALISMAN || a.tval == TV_ROD) && (a.timeout || b.timeout)) return false;
    if (a.pval != b.pval || a.tohit != b.tohit || a.toac != b.toac) return false;
    if (a.a_idx != b.a_idx || a.e_idx != b.e_idx || a.prefix != b.prefix) return false;
    if (a.ability_kind || b.ability_kind) return false;
    // Lights merge only with equal turns of light left, since a stack has a single timeout.
    if (a.tval == TV_LIGHT && a.timeout != b.timeout) return false;
    // One stack carries one discount, so items at different discounts need separate slots.
    return a.discount == b.discount;
}

int stack_limit(int tval)
{
    if (tval == TV_ROD) return 4;
    if (tval == TV_TALISMAN) return 5;
    return STACK_MAX;
}

// Whether the new item goes before q in a shop's order: class descending,
// subclass ascending, value descending.
bool store_goes_before(const object_record& o, const object_record& q)
{
    if (o.tval != q.tval) return o.tval > q.tval;
    if (o.sval != q.sval) return o.sval < q.sval;
    return object_worth(o) > object_worth(q);
}

// The home's order: class descending, aware first, subclass ascending,
// identified first, value descending.
bool home_goes_before(const object_record& o, const object_record& q)
{
    if (o.tval != q.tval) return o.tval > q.tval;
    const bool oa = object_is_aware(o), qa = object_is_aware(q);
    // Compared before the subclass, so the unaware items of a class stand together after the aware
    // ones.
    if (oa != qa) return oa;
    if (o.sval != q.sval) return o.sval < q.sval;
    const bool ok = object_is_known(o), qk = object_is_known(q);
    if (ok != qk) return ok;
    return object_worth(o) > object_worth(q);
}

// Inserts a copy at its ordered place; the slot.
template <typename Before>
int insert_ordered(building_record& s, const object_record& o, Before before)
{
    // The search passes items that rank equal, so a new item lands behind its equals.
    int slot = 0;
    while (slot < s.stock_count && !before(o, s.stock[static_cast<std::size_t>(slot)])) slot++;
    // Shifts from the end so that no record is overwritten before it is copied. This writes one
    // slot past the current stock, so callers check for room first.
    for (int j = s.stock_count; j > slot; j--) s.stock[static_cast<std::size_t>(j)] = s.stock[static_cast<std::size_t>(j - 1)];
    s.stock[static_cast<std::size_t>(slot)] = o;
    s.stock_count++;
    return slot;
}

// Removes part of a random stack (turnover).
void delete_random_item(int b)
{
    building_record& s = buildings[static_cast<std::size_t>(b)];
    if (!s.stock_count) return;
    const int item = random_below(s.stock_count);
    int amount = s.stock[static_cast<std::size_t>(item)].number;
    // The two coin flips together turn a stack of 9 into a removal of 1 half the time, and of 5 or
    // of all 9 a quarter of the time each.
    if (random_below(2) == 0) amount = (amount + 1) / 2;
    if (random_below(2) == 0) amount = 1;
    store_change_number(b, item, -amount);
}

// Sums of draws for the quantity of new stock.
int draws(int count, int below)
{
    // draws(5, 5) gives 0 to 20, with the middle values the likeliest.
    int n = 0;
    for (int i = 0; i < count; i++) n += random_below(below);
    return n;
}

// Whether a new shop item may carry its material prefix.
bool prefix_fit_for_shop(const object_record& o)
{
    if (!o.prefix) return true;
    // Only weapons and soft armor have a prefix table to ask; another class, or a prefix beyond
    // its table, is let through.
    if (tval_is_weapon(o.tval) && o.prefix < w_prefix_head.record_count)
        return (w_prefix_info[o.prefix].flags & PREFIX_SHOP) != 0;
    if (o.tval == TV_SOFT_ARMOR && o.prefix < a_prefix_head.record_count)
        return (a_prefix_info[o.prefix].flags & PREFIX_SHOP) != 0;
    return true;
}

} // namespace

void init_stores()
{
    kinds_listed = kind_info != nullptr;
    for (int b = 0; b < BUILDING_COUNT; b++) {
        building_record& s = buildings[static_cast<std::size_t>(b)];
        // Starting from an empty list lets a second call rebuild it instead of adding to it.
        s.kind_count = 0;
        s.kind_list.fill(0);
        if (!kinds_listed) continue;
        for (const kind_pick& p : kind_rows[static_cast<std::size_t>(b)]) {
            const int k = kind_for(p.tval, p.sval);
            // A pair missing from the object kinds is left out with all its repeats, so a list can
            // be shorter than its row.
            if (!k) continue;
            for (int i = 0; i < p.times; i++) s.kind_list[static_cast<std::size_t>(s.kind_count++)] = static_cast<std::int16_t>(k);
        }
    }
}

bool stores_ready() { return kinds_listed && kind_info && shop_own_info && limits; }

const shop_own_entry& building_owner(int b)
{
    static const shop_own_entry nobody{};
    const int per = owners_per_building();
    // Owners lie in blocks, one block for each building: with 4 owners per building, owner 1 of
    // building 2 is entry 9. An index outside the table gives the blank owner, which is static so
    // that the reference stays valid.
    const int index = b * per + buildings[static_cast<std::size_t>(b)].owner;
    if (!shop_own_info || per <= 0 || index < 0 || index >= shop_own_head.record_count) return nobody;
    return shop_own_info[index];
}

void reset_building(int b)
{
    building_record& s = buildings[static_cast<std::size_t>(b)];
    const int per = owners_per_building();
    s.owner = static_cast<std::uint8_t>(per > 0 ? random_below(per) : 0);
    s.stock_count = 0;
    s.stock.fill(object_record{});
}

void stock_stores()
{
    if (!stores_ready()) return;
    for (int b = 0; b < BUILDING_COUNT; b++) {
        reset_building(b);
        if (b == STORE_HOME) continue;
        // Repeated passes remove and refill, so the opening stock looks like that of a shop
        // already in business.
        for (int pass = 0; pass < 10; pass++) turnover_stock(b);
    }
}

// With a base of 100, charisma 100 and a greed of 120, an item worth 100 sells for 120, since 200
// + 120 - 200 = 120, and is bought for 80, since 400 - 320 = 80. The black market turns these into
// 240 and 40. An item without worth has price 0.
std::int64_t item_price(int b, const object_record& o, bool shop_buys)
{
    std::int64_t value = object_worth(o);
    if (value <= 0) return 0;
    const shop_own_entry& owner = building_owner(b);
    const int races = p_race_head.record_count;
    int adjust_base = 100;
    // The table has a row for each owner race and a column for each player race; a pair outside it
    // keeps the neutral 100.
    const int pair = owner.owner_race * races + player.race;
    if (cost_adj_info && pair >= 0 && pair < cost_adj_head.record_count) adjust_base = cost_adj_info[pair].adjust;
    std::int64_t factor = adjust_base + charisma_price[static_cast<std::size_t>(stat_index_of(player.stat_effective[A_CHR]))];
    // A lower factor favours the player in both directions: it cuts the selling price and raises
    // what the shop pays.
    if (option_on(opt::birth_easy_mode)) factor = factor * 4 / 5;
    std::int64_t adjust;
    if (shop_buys) {
        // The cap of 100 here and the floor of 100 in the other branch mean that a shop pays at
        // most an item's worth and charges at least that much.
        adjust = std::min<std::int64_t>(400 - (factor + owner.greed), 100);
        if (b == STORE_BLACK_MARKET) value /= 2;
    } else {
        adjust = std::max<std::int64_t>(factor + owner.greed - 200, 100);
        if (b == STORE_BLACK_MARKET) value *= 2;
    }
    // Adding 50 rounds to the nearest coin. The minimum of 1 also covers a buying rate that has
    // dropped to zero or below.
    return std::max<std::int64_t>((value * adjust + 50) / 100, 1);
}

bool shop_accepts(int b, const object_record& o)
{
    if (b == STORE_HOME) return true;
    // The home has already answered, so this minimum worth binds the black market too, though it
    // takes every class.
    if (object_worth(o) < 10) return false;
    const int t = o.tval;
    switch (b) {
    case STORE_GENERAL:
        return t == TV_SHOT || t == TV_DIGGING || t == TV_CLOAK || t == TV_LIGHT || t == TV_SPIKE_LIGHT ||
               t == TV_INSTRUMENT || t == TV_FLASK || t == TV_FOOD;
    case STORE_ARMOURY: return (t >= TV_BOOTS && t <= TV_HELM) || (t >= TV_SHIELD && t <= TV_DRAG_ARMOR);
    case STORE_WEAPONS: return t == TV_SHOT || (t >= TV_BOW && t <= TV_SWORD) || t == TV_DIGGING;
    case STORE_TEMPLE: {
        if (t == TV_HAFTED || t == TV_SCROLL || t == TV_POTION) return true;
        if (t != TV_POLEARM && t != TV_SWORD) return false;
        std::uint32_t f[3];
        object_flags(o, f);
        const kind_entry& k = kind_of(o);
        // The blessing counts only when the player can know of it, through full identification or
        // a known kind that is easy to know. Otherwise the temple's answer would give it away.
        const bool known = (o.ident & IDENT_MENTAL) || (k.aware && (k.flags[2] & OBJ3_EASY_KNOW));
        return (f[1] & OBJ2_BLESSED) && known;
    }
    case STORE_ALCHEMY: return t == TV_POTION || t == TV_DUST;
    case STORE_MAGIC:
        return t == TV_AMULET || t == TV_RING || t == TV_STAFF || (t >= TV_WAND && t <= TV_ROD) ||
               t == TV_SCROLL || t == TV_POTION;
    case STORE_BOOKS: return t == TV_SCROLL || t == TV_BOOK;
    case STORE_BLACK_MARKET: return true;
    default: return false;
    }
}

// Returns the slot the item ended up in, or -1 when it has no worth or finds neither a matching
// stack nor a free slot.
int store_carry(int b, const object_record& item, bool selling)
{
    if (b == STORE_HOME) return home_carry(item);
    if (object_worth(item) <= 0) return -1;
    building_record& s = buildings[static_cast<std::size_t>(b)];
    object_record o = loose_copy(item);
    o.note = 0;
    // Values from FEELING_BASE up are feelings kept in the discount field. Left in place, they
    // would count as a price cut and keep the item from joining a matching stack.
    if (o.discount >= FEELING_BASE) {
        o.discount = 0;
        o.ident &= static_cast<std::uint8_t>(~IDENT_SENSE);
    }
    for (int i = 0; i < s.stock_count; i++) {
        object_record& q = s.stock[static_cast<std::size_t>(i)];
        if (!store_similar(q, o)) continue;
        const int limit = stack_limit(q.tval);
        const int total = q.number + o.number;
        // What exceeds the limit is lost: 3 rods and 2 more end as 4. The message is for sales
        // only; new stock is cut silently.
        if (total > limit && selling)
            message_print(MSG_STORE, 0, "それだけ多くのアイテムを置くには場所が足りませんでした...");
        q.number = static_cast<std::uint8_t>(std::min(total, limit));
        return i;
    }
    // Checked after the search for a stack, so a full shop can still take an item that merges.
    if (s.stock_count >= STORE_STOCK_MAX) return -1;
    return insert_ordered(s, o, store_goes_before);
}

// Uses the objects' own stacking rules instead of store_similar, and leaves notes and feelings
// alone where store_carry clears them.
int home_carry(const object_record& item)
{
    building_record& s = buildings[STORE_HOME];
    const object_record o = loose_copy(item);
    for (int i = 0; i < s.stock_count; i++) {
        object_record& q = s.stock[static_cast<std::size_t>(i)];
        if (!objects_stack(q, o)) continue;
        merge_into_stack(&q, o);
        return i;
    }
    if (s.stock_count >= STORE_STOCK_MAX) return -1;
    return insert_ordered(s, o, home_goes_before);
}

bool store_has_room_for(int b, const object_record& o)
{
    const building_record& s = buildings[static_cast<std::size_t>(b)];
    if (s.stock_count < STORE_STOCK_MAX) return true;
    for (int i = 0; i < s.stock_count; i++) {
        const object_record& q = s.stock[static_cast<std::size_t>(i)];
        // A full building still has room when the item would merge, judged by the stacking test of
        // that building's carry function.
        if (b == STORE_HOME ? objects_stack(q, o) : store_similar(q, o)) return true;
    }
    return false;
}

void store_change_number(int b, int item, int amount)
{
    building_record& s = buildings[static_cast<std::size_t>(b)];
    if (item < 0 || item >= s.stock_count) return;
    object_record& o = s.stock[static_cast<std::size_t>(item)];
    // Kept within what the one-byte count can hold; removing more than there are simply empties
    // the slot.
    const int left = std::clamp(o.number + amount, 0, 255);
    // Has to come before the new number is stored, while the record still shows the old count
    // beside the new one.
    if (o.tval == TV_ROD || o.tval == TV_TALISMAN) reduce_charge_for(&o, left);
    o.number = static_cast<std::uint8_t>(left);
    if (left) return;
    // Later items move down one slot, so slot numbers held by a caller go stale once a stack is
    // used up.
    for (int j = item; j + 1 < s.stock_count; j++) s.stock[static_cast<std::size_t>(j)] = s.stock[static_cast<std::size_t>(j + 1)];
    s.stock_count--;
    s.stock[s.stock_count] = object_record{};
}

// Expects a finished single item and replaces its number and discount. The worth is taken first,
// and each price limit it meets adds another draw, so cheap goods come in larger stacks.
void mass_produce(object_record* o)
{
    const std::int32_t cost = object_worth(*o);
    int size = 1;
    switch (o->tval) {
    case TV_SHOT:
        // A shot worth 5 meets all three limits and comes as 1 to 61 before the cap; one worth 100
        // meets only the last and comes as 1 to 21.
        if (cost <= 5) size += draws(5, 5);
        if (cost <= 50) size += draws(5, 5);
        if (cost <= 500) size += draws(5, 5);
        break;
    case TV_BOW: case TV_HAFTED: case TV_POLEARM: case TV_SWORD: case TV_DIGGING:
    case TV_BOOTS: case TV_GLOVES: case TV_HELM: case TV_SHIELD: case TV_CLOAK: case TV_SOFT_ARMOR:
        // Ego items stay single.
        if (o->e_idx) break;
        if (cost <= 10) size += draws(3, 5);
        if (cost <= 100) size += draws(3, 5);
        break;
    case TV_LIGHT: case TV_SPIKE_LIGHT: case TV_FLASK: case TV_FOOD:
        if (cost <= 5) size += draws(3, 5);
        if (cost <= 20) size += draws(3, 5);
        break;
    case TV_SCROLL: case TV_POTION: case TV_DUST:
        if (cost <= 60) size += draws(3, 5);
        if (cost <= 240) size += random_below(5);
        break;
    case TV_BOOK:
        if (cost <= 50) size += draws(2, 3);
        if (cost <= 500) size += random_below(3);
        break;
    default: break;
    }
    int discount = 0;
    // Goods worth 4 or less are never discounted. The first hit ends the chain, so each later rate
    // applies only after the earlier ones have missed.
    if (cost > 4) {
        if (random_below(25) == 0) discount = 10;
        else if (random_below(50) == 0) discount = 25;
        else if (random_below(150) == 0) discount = 50;
        else if (random_below(300) == 0) discount = 75;
        else if (random_below(500) == 0) discount = 90;
    }
    o->discount = static_cast<std::uint8_t>(discount);
    // A discount shrinks the stack as well: 20 items at 25 percent become 15. The part taken off
    // is rounded down and stays below the size, so at least one is left.
    o->number = static_cast<std::uint8_t>(std::min(size - size * discount / 100, STACK_MAX));
}

// True does not promise a new slot, because the item may have merged into a stack. False covers a
// full shop, an empty kind list, four rejected attempts and a refusal by store_carry.
bool store_create_item(int b)
{
    building_record& s = buildings[static_cast<std::size_t>(b)];
    if (s.stock_count >= STORE_STOCK_MAX) return false;
    const bool black = b == STORE_BLACK_MARKET;
    for (int attempt = 0; attempt < 4; attempt++) {
        int k = 0, level = 0;
        if (black) {
            // In 15 cases of 100 the level is 25 to 49 whatever the player has reached; otherwise
            // it follows the deepest level, so a max_depth of 30 gives 35 to 39.
            level = random_below(100) < 15 ? 25 + random_below(25) : player.max_depth + 5 + random_below(5);
            level = std::min(level, 100);
            k = choose_kind(level);
            if (!k) continue;
        } else {
            if (s.kind_count <= 0) return false;
            k = s.kind_list[static_cast<std::size_t>(random_below(s.kind_count))];
            level = 1 + random_below(5);
        }
        object_record o{};
        prepare_object(&o, k);
        // object_level is shared, so it is put back right after add_magic, before a rejected item
        // can leave the loop body.
        const int kept_level = object_level;
        object_level = level;
        add_magic(&o, level, false, false, false, false);
        object_level = kept_level;
        if (!black && !prefix_fit_for_shop(o)) continue;
        if (o.tval == TV_LIGHT) o.timeout = static_cast<std::int16_t>(o.sval == 0 ? 2500 : 7500);
        mark_object_known(&o);
        if (o.e_idx) o.ident |= IDENT_MENTAL;
        set_origin(&o, ORIGIN_STORE, 0, 0, 0);
        const std::int32_t value = object_worth(o);
        if (black) {
            // Keeps the black market from offering ordinary goods that a regular shop has at that
            // moment.
            if (plain_item(o) && regular_shop_stocks(o.kind)) continue;
            if (value <= 24) continue;
        } else if (value <= 0) {
            continue;
        }
        // Comes after the worth tests, which judge a single item at full price, and before
        // store_carry, which compares discounts to find a stack.
        mass_produce(&o);
        return store_carry(b, o, false) >= 0;
    }
    return false;
}

void turnover_stock(int b)
{
    if (!building_is_shop(b) || !stores_ready()) return;
    building_record& s = buildings[static_cast<std::size_t>(b)];
    if (b == STORE_BLACK_MARKET) {
        // Runs from the last slot down, because removing a stack shifts the later ones into its
        // place.
        for (int i = s.stock_count - 1; i >= 0; i--) {
            const object_record& o = s.stock[static_cast<std::size_t>(i)];
            if (plain_item(o) && regular_shop_stocks(o.kind)) store_change_number(b, i, -o.number);
        }
    }
    // A shop with 24 stacks drops to between 15 and 18. One with 6 or fewer loses nothing, since
    // the target never falls below 6.
    int keep = s.stock_count - (1 + random_below(9));
    keep = std::max(std::min(keep, 18), 6);
    while (s.stock_count > keep) delete_random_item(b);

    // Starting from 15 stacks the target is 16 to 18, and a shop already at 18 gets nothing new.
    // The outer limit leaves at least one slot free, for example for the player's sales.
    int fill = s.stock_count + 1 + random_below(9);
    fill = std::min(std::max(std::min(fill, 18), 6), STORE_STOCK_MAX - 1);
    // Creation that keeps failing (or only merging into old stacks) ends the fill.
    int idle = 0;
    while (s.stock_count < fill && idle < 20) {
        const int before = s.stock_count;
        store_create_item(b);
        // store_create_item's answer is ignored because a merge also returns true; only a growing
        // stock resets the count.
        idle = s.stock_count > before ? 0 : idle + 1;
    }
}

void replace_owner(int b)
{
    if (!building_is_shop(b)) return;
    building_record& s = buildings[static_cast<std::size_t>(b)];
    const int per = owners_per_building();
    // One draw among the other owners; a building with one owner keeps it.
    if (per > 1) {
        // Draws from one owner fewer and steps over the present one: with 4 owners and owner 1 in
        // place, draws 0, 1 and 2 become 0, 2 and 3.
        int next = random_below(per - 1);
        if (next >= s.owner) next++;
        s.owner = static_cast<std::uint8_t>(next);
    }
    for (int i = 0; i < s.stock_count; i++) {
        object_record& o = s.stock[static_cast<std::size_t>(i)];
        // The change of owner puts full-price stock at 40 percent off; an existing discount stays,
        // even a smaller one.
        if (!o.discount) o.discount = 40;
    }
}

void maintain_stores()
{
    if (!stores_ready()) return;
    cheat_note("店を更新しています...");
    for (int b = 0; b < BUILDING_COUNT; b++)
        if (building_is_shop(b)) turnover_stock(b);
    if (random_below(25) == 0) {
        cheat_note("店主をシャッフルしています...");
        // Redraws until a shop comes up, which gives each shop the same chance.
        int b = random_below(BUILDING_COUNT);
        while (!building_is_shop(b)) b = random_below(BUILDING_COUNT);
        replace_owner(b);
    }
    cheat_note("終了。");
}
