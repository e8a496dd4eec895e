// Checks of the shipped world content: limits, terrain, room-description
// charts, vault templates and trap kinds compiled by the real edit-file
// compiler, the shipped preference files read by the real preference reader,
// and the title and death screens, all from a copy of the runtime data tree.
// The data headers come first: ui/message.h declares a function named
// edit_text, which would hide data/info.h's record of that name.
#include "data/flag_names.h"
#include "data/info.h"
#include "data/init.h"
#include "data/limits.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "data/world_info.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/paths.h"
#include "monster/monster.h"
#include "object/floor.h"
#include "persist/pref.h"
#include "world/map.h"
#include "tests/support/files.h"

using support::GameFixture;

namespace {

// Only the steps of edit_file_steps whose stem matches one of these names are compiled. The order
// is that of edit_file_steps, not of this list, and a name here that matches no step is passed
// over without an error.
const char* const loaded_stems[] = {"limits", "terrain", "rooms", "object", "trap", "monster", "vault"};

// The deepest level the game makes.
constexpr int max_depth = 127;
// Room description lines and names are built in buffers of these sizes.
constexpr std::size_t room_line_size = 240, room_name_size = 32;

// The tables are compiled once for the whole suite and shared by its tests, so a test that changes
// a shared table must put it back before it ends. The paths and the error text are static for the
// same reason: they outlive the fixture object, which is made anew for each test.
struct ShippedWorld : GameFixture {
    static inline std::string lib;
    static inline std::string load_errors;

    static void SetUpTestSuite()
    {
        lib = copy_runtime_lib();
        load_errors.clear();
        init_directories(lib.c_str());
        // A failed step does not stop the loop. Its stem and message are added to load_errors, so
        // one run reports every failing file, and SetUp then turns a non-empty text into a
        // failure.
        for (const edit_file_step& step : edit_file_steps) {
            bool wanted = false;
            for (const char* stem : loaded_stems) wanted |= std::strcmp(step.stem, stem) == 0;
            if (!wanted) continue;
            char quit[512] = "";
            if (try_edit_file_step(step, CACHE_IGNORE, quit, sizeof quit) != 0)
                load_errors += std::string(step.stem) + ": " + quit + "\n";
        }
    }
    // This matches the compile in SetUpTestSuite and runs after the last test, since the tests in
    // between read the tables in place.
    static void TearDownTestSuite() { free_all_edit_files(); }

    void SetUp() override
    {
        GameFixture::SetUp();
        // The directories are pointed at the copied tree again after the base SetUp, because the
        // tests find the preference, help and screen files through dir_path.
        init_directories(lib.c_str());
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // tables that were only partly filled.
        ASSERT_EQ(load_errors, "") << "the world files must compile";
    }

    static std::string text_of(const info_header& head, std::uint32_t offset, bool name)
    {
        return name ? info_name(head, offset) : info_text(head, offset);
    }

    // The room-description elements of each chart, in file order.
    static std::map<int, std::vector<int>> charts()
    {
        // Records are visited by rising index, so each vector keeps file order. The cutoff checks
        // and the simulated walk depend on that, since an element is chosen by its place in the
        // chart.
        std::map<int, std::vector<int>> c;
        for (int i = 0; i < room_head.record_count; i++) {
            const room_entry& r = room_info[i];
            // Unused records past the end of the file are all zero: chart 0.
            c[r.room_chart].push_back(i);
        }
        return c;
    }
    // Charts a description can reach, starting from chart 1.
    static std::set<int> reachable_charts()
    {
        auto all = charts();
        // This is a breadth-first search. A chart enters the queue only when it is first inserted
        // into seen, so the search ends even if charts lead back to each other.
        std::set<int> seen{1};
        std::deque<int> todo{1};
        while (!todo.empty()) {
            int c = todo.front();
            todo.pop_front();
            // Indexing with a chart that no record belongs to gives an empty list. Such a chart
            // still counts as reached, which lets EveryReachableRoomChartEndsInItsFallback report
            // a link to a chart with no elements.
            for (int i : all[c]) {
                int n = room_info[i].next_chart;
                // A next_chart of 0 ends a description, so it is never followed as a link to chart
                // 0.
                if (n && seen.insert(n).second) todo.push_back(n);
            }
        }
        return seen;
    }
};

// ---------------------------------------------------------------- limits

TEST_F(ShippedWorld, LimitsLeaveRoomInTheLevelListsAndMatchTheWorldFiles)
{
    // This check must be fatal, because every line after it reads through the pointer.
    ASSERT_NE(limits, nullptr);
    // The game compacts a list by 64 when fewer than 32 slots are free, so
    // every list must be well above 96.
    EXPECT_GE(limits->object_list_size, 256);
    EXPECT_GE(limits->monster_list_size, 256);
    EXPECT_GE(limits->trap_list_size, 256);
    // Exact counts: 48 feature codes, and trap kinds 0-45 (random trap
    // choice draws over every kind below the count).
    EXPECT_EQ(limits->terrain_count, 48);
    EXPECT_EQ(limits->trap_count, 46);
    int templates = 0;
    // A name offset of 0 marks an unused record, so only real templates are counted. With 30
    // templates, for example, vault_count may be at most 120, which keeps at least a quarter of
    // the slots filled.
    for (int i = 0; i < vault_head.record_count; i++) templates += vault_info[i].name != 0;
    // Templates are drawn by picking records at random until one has the
    // wanted type: keep the empty records from swamping the real ones.
    EXPECT_LE(limits->vault_count, templates * 4);
}

// ---------------------------------------------------------------- terrain

TEST_F(ShippedWorld, TerrainDefinesEveryCodeWithItsFixedRole)
{
    for (int f = 0; f < 48; f++) {
        const terrain_entry& t = terrain_info[f];
        // The name field is an offset into the name text, and 0 means that the record was never
        // filled in. The display name is checked by its text instead.
        EXPECT_NE(t.name, 0u) << "feature " << f;
        EXPECT_STRNE(info_name(terrain_head, t.display_name), "") << "feature " << f;
        // Together with the next check this keeps the symbol within printable ASCII, 0x20 to 0x7e.
        // Attributes must be one of the 16 colours, 0 to 15.
        EXPECT_GE(t.default_char, 0x20) << "feature " << f;
        EXPECT_LT(t.default_char, 0x7f) << "feature " << f;
        EXPECT_LT(t.default_attr, 16) << "feature " << f;
    }
    // What each code must show as: the secret door hides as granite, veins
    // with hidden treasure as plain veins, the kinds of wall as their filler.
    const struct {
        // Each pair is a feature code and the code it must be shown as. A pair such as {17, 17}
        // demands that the feature shows as itself, while {20, 18} and {21, 19} make two veins
        // look like the plain ones. Codes left out of the list are not checked here.
        int code, mimic;
    } mimics[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8},
                  {16, 24}, {17, 17}, {18, 18}, {19, 19}, {20, 18}, {21, 19}, {22, 22}, {23, 23},
                  {24, 24}, {25, 24}, {26, 24}, {27, 24}, {28, 28}, {29, 28}, {30, 28}, {31, 28}};
    for (const auto& m : mimics) EXPECT_EQ(terrain_info[m.code].mimic, m.mimic) << "feature " << m.code;
    // Visible treasure must look different from the plain vein.
    EXPECT_NE(terrain_info[22].default_char, terrain_info[18].default_char);
    EXPECT_NE(terrain_info[23].default_char, terrain_info[19].default_char);

    // The town's buildings: the entrance's name is the store's title.
    const struct {
        // The titles are compared byte by byte with the compiled names, so these literals have to
        // be in the same encoding as the text of the edit file.
        const char* title;
        char symbol;
    } stores[] = {{"雑貨屋", '1'},   {"防具屋", '2'}, {"武器専門店", '3'},
                  {"寺院", '4'},     {"錬金術の店", '5'}, {"魔法の店", '6'},
                  {"ブラックマーケット", '7'}, {"我が家", '8'}, {"書店", '9'},
                  {"冒険者ギルド", '0'}};
    for (int s = 0; s < 10; s++) {
        // Store s stands at feature 32 + s, so the ten stores take codes 32 to 41. The symbol is
        // the digit after s, and the last store, s = 9 at feature 41, wraps round to '0'.
        const terrain_entry& t = terrain_info[32 + s];
        EXPECT_STREQ(info_name(terrain_head, t.display_name), stores[s].title) << "store " << s;
        EXPECT_EQ(t.default_char, stores[s].symbol) << "store " << s;
    }
}

// ---------------------------------------------------------------- traps

constexpr std::uint32_t looks = TRAPFLAG_TRAP_DOOR | TRAPFLAG_PIT | TRAPFLAG_RUNE | TRAPFLAG_SPOT |
                                TRAPFLAG_DART | TRAPFLAG_GAS | TRAPFLAG_SLOTS | TRAPFLAG_ROCKS;
// This mask is put into must_not for the roles that no trap-making set may contain. Floor traps
// leave it out, because they may belong to a set.
constexpr std::uint32_t trap_sets = TRAPFLAG_TRAPS1 | TRAPFLAG_TRAPS2 | TRAPFLAG_TRAPS3;

TEST_F(ShippedWorld, TrapKindsCarryTheFlagsOfTheirRoles)
{
    const struct {
        // Both ends of a range are included, and the five ranges cover kinds 1 to 45 without a
        // gap. A new trap kind needs a range here as well as a new count in the limits test.
        int first, last;
        // Flags named in neither mask are left free, so a kind may carry them or not.
        std::uint32_t must, must_not;
        const char* role;
    } roles[] = {
        {1, 28, TRAPFLAG_PLAYER | TRAPFLAG_FLOOR | TRAPFLAG_DETECT | TRAPFLAG_DISARM,
         TRAPFLAG_MONSTER | TRAPFLAG_CHEST | TRAPFLAG_LOCK | TRAPFLAG_GLYPH, "floor trap"},
        {29, 31, TRAPFLAG_MONSTER | TRAPFLAG_GLYPH,
         TRAPFLAG_PLAYER | TRAPFLAG_FLOOR | TRAPFLAG_CHEST | TRAPFLAG_LOCK | TRAPFLAG_DISARM | trap_sets,
         "glyph"},
        {32, 33, TRAPFLAG_LOCK | TRAPFLAG_PLAYER | TRAPFLAG_MONSTER,
         TRAPFLAG_FLOOR | TRAPFLAG_CHEST | TRAPFLAG_GLYPH | TRAPFLAG_DISARM | TRAPFLAG_DETECT | trap_sets,
         "door lock"},
        {34, 34, TRAPFLAG_MONSTER | TRAPFLAG_DISARM,
         TRAPFLAG_PLAYER | TRAPFLAG_FLOOR | TRAPFLAG_CHEST | TRAPFLAG_LOCK | TRAPFLAG_GLYPH | trap_sets,
         "the player's trap"},
        {35, 45, TRAPFLAG_CHEST | TRAPFLAG_PLAYER | TRAPFLAG_DETECT | TRAPFLAG_DISARM,
         TRAPFLAG_FLOOR | TRAPFLAG_MONSTER | TRAPFLAG_LOCK | TRAPFLAG_GLYPH | trap_sets, "chest trap"},
    };
    EXPECT_EQ(trap_info[0].flags, 0u) << "kind 0 is never placed";
    for (const auto& r : roles)
        for (int k = r.first; k <= r.last; k++) {
            const trap_entry& t = trap_info[k];
            // Comparing with r.must demands every bit of the mask. A plain test for non-zero would
            // already pass with one of them set.
            EXPECT_EQ(t.flags & r.must, r.must) << r.role << " " << k;
            EXPECT_EQ(t.flags & r.must_not, 0u) << r.role << " " << k;
            EXPECT_STRNE(info_name(trap_head, t.display_name), "") << "kind " << k;
            // A rarity of 0 is refused for every role, including the glyphs, the locks and the
            // player's own trap.
            EXPECT_GE(t.trap_rarity, 1) << "kind " << k;
            // Only the floor trap range starts at 1, so this picks out that role. The look flags
            // are counted because a kind with two looks, or with none, would still pass the two
            // masks above.
            if (r.first == 1) {
                EXPECT_EQ(std::popcount(t.flags & looks), 1) << "a floor trap has one look: " << k;
            }
        }
    // Kind 1 has to be the trap door: RandomTrapChoiceAlwaysHasCandidates starts at kind 2 in
    // order to leave it out.
    EXPECT_EQ(trap_info[1].flags & looks, TRAPFLAG_TRAP_DOOR);

    // Chest traps and locks are named after the chest or door they sit on.
    for (int k : {32, 33, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45})
        EXPECT_EQ(info_name(trap_head, trap_info[k].display_name)[0], '(') << "kind " << k;
    // A chest trap with no charges would keep its chest shut for ever; a
    // lock needs a strength.
    for (int k = 35; k <= 45; k++) EXPECT_GE(trap_info[k].charge_scale, 1) << "kind " << k;
    // The locks are kinds 32 and 33, outside the loop over the chest traps, and use the same field
    // for their strength.
    EXPECT_GE(trap_info[32].charge_scale, 1);
    EXPECT_GE(trap_info[33].charge_scale, 1);
}

// Depth 0 is included, so both a floor trap and a chest trap must exist with a trap_level of 0 or
// less. A kind that fits at one depth also fits at every greater one, since trap_level is only a
// lower bound.
TEST_F(ShippedWorld, RandomTrapChoiceAlwaysHasCandidates)
{
    // Placement draws kinds until one fits; at every depth some kind must.
    for (int depth = 0; depth <= max_depth; depth++) {
        bool floor = false, chest = false;
        for (int k = 2; k < trap_head.record_count; k++) {  // the trap door may be refused
            const trap_entry& t = trap_info[k];
            if (t.trap_level > depth) continue;
            // Both bits must be present in the same kind. Testing the mask for non-zero would
            // accept a monster glyph or a lock that has just one of them.
            floor |= (t.flags & (TRAPFLAG_FLOOR | TRAPFLAG_PLAYER)) == (TRAPFLAG_FLOOR | TRAPFLAG_PLAYER);
            chest |= (t.flags & (TRAPFLAG_CHEST | TRAPFLAG_PLAYER)) == (TRAPFLAG_CHEST | TRAPFLAG_PLAYER);
        }
        EXPECT_TRUE(floor) << "no floor trap at depth " << depth;
        EXPECT_TRUE(chest) << "no chest trap at depth " << depth;
    }
    // Each trap-making set holds floor traps only, and is not empty.
    for (std::uint32_t set : {TRAPFLAG_TRAPS1, TRAPFLAG_TRAPS2, TRAPFLAG_TRAPS3}) {
        // The sets are counted one at a time, so a kind that carries two set flags counts towards
        // both.
        int members = 0;
        for (int k = 1; k < trap_head.record_count; k++)
            if (trap_info[k].flags & set) {
                // The count is taken before the floor check, so a wrong member gives its own
                // message and does not also make the set look too small.
                members++;
                EXPECT_TRUE(trap_info[k].flags & TRAPFLAG_FLOOR) << "kind " << k;
            }
        EXPECT_GE(members, 4) << "set " << std::hex << set;
    }
}

// ---------------------------------------------------------------- rooms

TEST_F(ShippedWorld, EveryReachableRoomChartEndsInItsFallback)
{
    auto all = charts();
    // Only the charts that a walk from chart 1 can reach are checked, which leaves the zeroed
    // records of chart 0 out of the rules below.
    std::set<int> reach = reachable_charts();
    EXPECT_FALSE(reach.count(0)) << "element 0 is never shown, so chart 0 must not be reached";
    EXPECT_EQ(room_info[0].room_chart, 0);
    EXPECT_GE(reach.size(), 8u);
    int elements = 0;
    for (int c : reach) {
        const std::vector<int>& list = all[c];
        // This is fatal because list.back() further down must not be used on an empty vector.
        ASSERT_FALSE(list.empty()) << "chart " << c << " is named but has no elements";
        elements += static_cast<int>(list.size());
        // Starting at -1 lets the first cutoff be 0 or more, and each later one must be strictly
        // greater. An equal cutoff could never be picked, because the element before it would
        // already take those rolls.
        int last_cutoff = -1;
        for (std::size_t i = 0; i < list.size(); i++) {
            // A roll from 0 to 999 picks the first element whose cutoff is above it. With cutoffs
            // 300, 700 and 1000, a roll of 299 picks the first, 300 the second and 700 the third.
            const room_entry& r = room_info[list[i]];
            EXPECT_GT(r.roll_cutoff, last_cutoff) << "cutoffs rise through chart " << c;
            last_cutoff = r.roll_cutoff;
            if (i + 1 < list.size()) {
                // A cutoff of 1000 or more takes every roll that is left, so only the last element
                // may have one.
                EXPECT_LT(r.roll_cutoff, 1000) << "element " << list[i] << " hides the rest of chart " << c;
            }
        }
        // The last element serves twice: it takes the highest rolls, and it stands in for a picked
        // element whose min_depth is greater than the current depth. It must therefore fit every
        // roll and every depth.
        const room_entry& fallback = room_info[list.back()];
        EXPECT_GE(fallback.roll_cutoff, 1000) << "chart " << c;
        EXPECT_EQ(fallback.min_depth, 0) << "chart " << c << "'s fallback must fit every depth";
    }
    // The total guards against a file that compiles and links correctly but has lost much of its
    // content.
    EXPECT_GE(elements, 150);
}

TEST_F(ShippedWorld, RoomChartsEndAndTheirTextsFitTheLines)
{
    auto all = charts();
    std::set<int> reach = reachable_charts();
    // The walk never loops, and stops within the 14 elements a room keeps.
    std::map<int, int> longest;
    // This holds the charts between the start and the current call. A chart is taken out again
    // when its call ends, so two separate routes to one chart are not mistaken for a loop.
    std::set<int> on_path;
    // The result is the number of elements in the longest walk that starts at chart c, with 0 for
    // the end mark. Finished charts are kept in longest, so a chart reached by many routes is
    // worked out once.
    std::function<int(int)> depth_of = [&](int c) -> int {
        if (c == 0) return 0;
        if (on_path.count(c)) {
            ADD_FAILURE() << "chart " << c << " leads back to itself";
            // Returning here breaks the recursion. The value 100 is far above 14, so the length
            // check after the walk fails as well.
            return 100;
        }
        if (longest.count(c)) return longest[c];
        on_path.insert(c);
        int best = 0;
        // The recursive call may add an empty chart to the same map while this loop runs over
        // all[c]. That does no harm, because std::map keeps references to its elements valid when
        // others are inserted.
        for (int i : all[c]) best = std::max(best, depth_of(room_info[i].next_chart));
        on_path.erase(c);
        return longest[c] = best + 1;
    };
    EXPECT_LE(depth_of(1), 14);

    // The worst case of each line: the longest sentence of every closing
    // order on that line, all at once.
    std::map<std::pair<int, int>, std::size_t> widest;
    std::size_t first_name = 0, second_name = 0;
    for (int c : reach)
        for (int i : all[c]) {
            const room_entry& r = room_info[i];
            std::string closing = info_text(room_head, r.closing_text);
            if (!closing.empty()) {
                EXPECT_GE(r.closing_order, 0);
                EXPECT_LT(r.closing_order, room_closing_orders);
                // second_part becomes the index into line[2] below, where 1 stands for the first
                // line and 0 for the second.
                auto key = std::make_pair(static_cast<int>(r.second_part), r.closing_order);
                widest[key] = std::max(widest[key], closing.size());
            }
            // The longest first half and the longest second half are found separately, so their
            // sum covers every possible pairing, even one that no walk can produce.
            first_name = std::max(first_name, std::strlen(info_name(room_head, r.first_name)));
            second_name = std::max(second_name, std::strlen(info_name(room_head, r.second_name)));
            if (r.feature) {
                // A feature of 0 places nothing. Otherwise only codes 17 to 27 are accepted, which
                // shuts out the doors and floors below and the walls from 28 up.
                EXPECT_TRUE(r.feature > 16 && r.feature < 28) << "element " << i << " places feature "
                                                              << int(r.feature);
            }
        }
    std::size_t line[2] = {0, 0};
    // One width is added for each closing order. If the longest sentences of two orders on a line
    // take 40 and 55 bytes, that line needs 95.
    for (const auto& [key, width] : widest) line[key.first] += width;
    // The comparisons are strict so that the terminating zero still fits in the buffer.
    EXPECT_LT(line[1], room_line_size) << "the first (lit) line";
    EXPECT_LT(line[0], room_line_size) << "the second line";
    EXPECT_LT(first_name + second_name, room_name_size);
    EXPECT_GT(first_name, 0u);
    EXPECT_GT(second_name, 0u);
}

TEST_F(ShippedWorld, AssembledRoomDescriptionsUseElementsFitForTheDepth)
{
    // Walks the charts as the game does, with a fixed sequence of rolls.
    auto all = charts();
    // The seed is fixed, so each run makes the same walks and a failure can be repeated. The
    // generator is written out here so that the result does not depend on the game's own random
    // state.
    std::uint32_t seed = 12345;
    auto roll = [&seed]() {
        // The unsigned product wraps modulo 2^32, which is well defined. Bits 16 to 31 are used
        // because the low bits of such a generator repeat with short periods. The remainder is 0
        // to 999.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % 1000);
    };
    for (int depth : {1, 5, 20, 40, 60, 127}) {
        std::set<std::string> names;
        for (int n = 0; n < 400; n++) {
            int chart = 1, count = 0;
            std::string first, second;
            // The limit of 14 elements also ends the walk if charts should loop. The check after
            // the loop then reports it, because chart is not yet 0.
            while (chart && count < 14) {
                int d = roll();
                const std::vector<int>& list = all[chart];
                // The search relies on cutoffs rising in file order, so the first one above the
                // roll marks the element whose range holds it.
                auto pick = std::find_if(list.begin(), list.end(),
                                         [&](int i) { return room_info[i].roll_cutoff > d; });
                ASSERT_NE(pick, list.end()) << "chart " << chart << " has nothing above " << d;
                // An element meant for greater depths is replaced by the chart's fallback, the
                // first element from the pick onwards with a cutoff of 1000 or more. There is no
                // new roll. At depth 5, a pick with min_depth 10 gives way to it.
                if (depth < room_info[*pick].min_depth)
                    pick = std::find_if(pick, list.end(), [](int i) { return room_info[i].roll_cutoff >= 1000; });
                ASSERT_NE(pick, list.end());
                const room_entry& r = room_info[*pick];
                EXPECT_LE(r.min_depth, depth) << "element " << *pick;
                // The first element with a non-empty half fixes that half of the name. Later
                // elements cannot change it, and the two halves may come from different elements.
                if (first.empty()) first = info_name(room_head, r.first_name);
                if (second.empty()) second = info_name(room_head, r.second_name);
                chart = r.next_chart;
                count++;
            }
            EXPECT_EQ(chart, 0) << "the walk ran out of elements";
            EXPECT_FALSE(first.empty() || second.empty()) << "every room gets both halves of a name";
            names.insert(first + second);
        }
        // The 400 walks at each depth must give at least 60 different full names, so a change that
        // sends most rolls to the fallbacks is noticed even though every single walk succeeds.
        EXPECT_GE(names.size(), 60u) << "names at depth " << depth << " are too alike";
    }
}

// Two elements can meet in one description when the second's chart can be
// reached after the first. Such elements never say the same sentence, never
// write the same closing place twice and never contradict each other about
// what the room is made of.
TEST_F(ShippedWorld, ElementsThatMeetNeitherRepeatNorContradict)
{
    auto all = charts();
    std::map<int, std::set<int>> later;  // charts a walk can reach after chart c
    // This returns all charts that can follow c, directly or through others, and stores each
    // result in later. A result is stored only after its followers are done, so the charts must
    // not loop, the rule that RoomChartsEndAndTheirTextsFitTheLines checks.
    std::function<const std::set<int>&(int)> after = [&](int c) -> const std::set<int>& {
        auto found = later.find(c);
        if (found != later.end()) return found->second;
        std::set<int> out;
        for (int i : all[c]) {
            const int next = room_info[i].next_chart;
            if (!next) continue;
            out.insert(next);
            // The reference stays valid while deeper calls add entries, because std::map does not
            // move its elements on insertion.
            const std::set<int>& more = after(next);
            out.insert(more.begin(), more.end());
        }
        return later[c] = out;
    };
    // Words that cannot stand in one room: a natural cave is not cut stone,
    // and walls covered in bones carry no pictures.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> contradictions = {
        {{"自然の洞穴", "岩屋"}, {"切り石", "鑿", "定規"}},
        {{"骨で覆われ"}, {"壁画", "落書き"}},
    };
    auto text_of = [](int i) {
        const room_entry& r = room_info[i];
        // Both name halves and the closing sentence are searched as one text, so a clash between a
        // name and another element's sentence is found as well.
        return std::string(info_name(room_head, r.first_name)) + info_name(room_head, r.second_name) +
               info_text(room_head, r.closing_text);
    };
    // One matching word is enough. The search is by bytes, so the words above must be in the
    // encoding of the compiled text.
    auto says_any = [](const std::string& text, const std::vector<std::string>& words) {
        for (const std::string& w : words)
            if (text.find(w) != std::string::npos) return true;
        return false;
    };
    int pairs = 0;
    for (int ca : reachable_charts())
        for (int a : all[ca]) {
            const room_entry& ra = room_info[a];
            // This set holds the next chart and everything after it. Two elements of the same
            // chart are not compared, since a visit to a chart picks only one of them.
            std::set<int> charts_after;
            if (ra.next_chart) {
                charts_after.insert(ra.next_chart);
                const std::set<int>& more = after(ra.next_chart);
                charts_after.insert(more.begin(), more.end());
            }
            for (int cb : charts_after)
                for (int b : all[cb]) {
                    const room_entry& rb = room_info[b];
                    ++pairs;
                    const std::string ta = info_text(room_head, ra.closing_text);
                    const std::string tb = info_text(room_head, rb.closing_text);
                    // Elements without a closing sentence write nothing, so equal orders or equal
                    // empty texts between them are no conflict.
                    if (!ta.empty() && !tb.empty()) {
                        EXPECT_NE(ta, tb) << "elements " << a << " and " << b << " say the same";
                        // The orders are compared without second_part, so two elements that can
                        // meet may not share a number even when they write to different lines.
                        EXPECT_NE(ra.closing_order, rb.closing_order)
                            << "elements " << a << " and " << b << " write the same place";
                    }
                    const std::string xa = text_of(a), xb = text_of(b);
                    for (const auto& [one, other] : contradictions) {
                        // Both directions are tried, since the word from either list may come
                        // first in the walk.
                        EXPECT_FALSE((says_any(xa, one) && says_any(xb, other)) ||
                                     (says_any(xa, other) && says_any(xb, one)))
                            << "elements " << a << " and " << b << " contradict each other";
                    }
                }
        }
    // Without this count the test would pass unnoticed if the charts were empty or no longer
    // linked.
    EXPECT_GT(pairs, 1000);
}

TEST_F(ShippedWorld, RoomElementsPlaceMonstersAndObjectsThatExist)
{
    // The sets hold what can really be generated: the classes that have at least one named object
    // kind, and the symbols of named races that are not unique. Record 0 is left out of both.
    std::set<int> tvals, symbols;
    for (int k = 1; k < kind_head.record_count; k++)
        if (kind_info[k].name) tvals.insert(kind_info[k].tval);
    for (int r = 1; r < monster_head.record_count; r++)
        if (monster_info[r].name && !(monster_info[r].flags[0] & MON1_UNIQUE))
            symbols.insert(monster_info[r].default_char);
    // Every record is checked here, not just the reachable ones. Unused records pass because all
    // their fields are zero.
    for (int i = 0; i < room_head.record_count; i++) {
        const room_entry& r = room_info[i];
        if (r.object_class) {
            EXPECT_TRUE(tvals.count(r.object_class)) << "element " << i << " class " << int(r.object_class);
        }
        if (r.monster_char) {
            EXPECT_TRUE(symbols.count(r.monster_char)) << "element " << i << " symbol " << r.monster_char;
        }
        // Any of the three ways to bring in monsters obliges the element to have a closing
        // sentence, so the description gives the player a hint of them.
        if (r.race_flag || r.spell_flag || r.monster_char) {
            EXPECT_NE(r.closing_text, 0u) << "element " << i << " brings monsters without a word";
        }
    }
}

// ---------------------------------------------------------------- vaults

// What a template holds, weighed as the house rule in vault.txt says.
struct vault_weight {
    // The two sums share one scale, so they can be set against each other for the guard rule and
    // added up for the rating.
    double treasure = 0, guards = 0;
};
vault_weight weigh(const std::string& map)
{
    vault_weight w;
    // A character that may hide either a prize or a monster adds to both sums. The map "*,&" gives
    // treasure 1 + 0.5 = 1.5 and guards 0.5 + 1.5 = 2. Walls, doors, traps and floor weigh
    // nothing.
    for (char c : map) switch (c) {
        case '*': w.treasure += 1; break;
        case ',': w.treasure += 0.5; w.guards += 0.5; break;
        case '9': w.treasure += 4; w.guards += 4; break;
        case '8': w.treasure += 12; w.guards += 12; break;
        case '~': case 'Q': w.treasure += 3; break;
        case '&': w.guards += 1.5; break;
        case '@': w.guards += 3; break;
        default: break;
        }
    return w;
}

// Grids of a template that cannot be reached from its outer wall without
// digging through inner walls (secret doors count as ways through).
std::vector<std::string> unreachable(const std::string& map, int h, int w)
{
    // These are the characters the search may pass through. '+' is among them, while the chests
    // '~' and 'Q' are not, so a chest blocks the way and is judged by its neighbours instead.
    const std::string standable = ".^*&,98@+";
    // A position outside the map reads as a space, which is not standable. The map is stored row
    // by row and must hold h * w characters, as VaultMapsArePlayableAndGuardedByTheirWorth asserts
    // before it calls this.
    auto at = [&](int y, int x) { return y < 0 || x < 0 || y >= h || x >= w ? ' ' : map[y * w + x]; };
    std::vector<char> seen(map.size(), 0);
    std::deque<int> todo;
    // The search starts from every outer wall grid at once, since a way in may be dug at any of
    // them. The '%' grids are only starting points and are not entered from inside.
    for (int i = 0; i < h * w; i++)
        if (map[i] == '%') seen[i] = 1, todo.push_back(i);
    while (!todo.empty()) {
        int i = todo.front();
        todo.pop_front();
        // All eight neighbours are tried, so diagonal steps count. The step (0, 0) changes
        // nothing, because a start is not standable and any other grid in the queue is already
        // seen.
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                int y = i / w + dy, x = i % w + dx;
                // The character is tested first because at() accepts positions outside the map and
                // seen does not. A position outside fails that test, so seen is never indexed
                // there.
                if (standable.find(at(y, x)) == std::string::npos || seen[y * w + x]) continue;
                seen[y * w + x] = 1;
                todo.push_back(y * w + x);
            }
    }
    std::vector<std::string> lost;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            char c = at(y, x);
            bool stand = standable.find(c) != std::string::npos;
            bool chest = c == '~' || c == 'Q';
            // Walls and blank grids are accepted as they are; only standable grids and chests have
            // to be reachable.
            bool ok = stand ? seen[y * w + x] != 0 : true;
            if (chest) {
                ok = false;
                // A chest is fine if one of its eight neighbours was reached, since it is opened
                // from beside it.
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) {
                        int yy = y + dy, xx = x + dx;
                        if (standable.find(at(yy, xx)) != std::string::npos && seen[yy * w + xx]) ok = true;
                    }
            }
            // Each entry gives the character, then its row and column counted from 0, such as "*
            // at 3,7".
            if (!ok) lost.push_back(std::string(1, c) + " at " + std::to_string(y) + "," + std::to_string(x));
        }
    return lost;
}

TEST_F(ShippedWorld, VaultsCoverEveryDrawnTypeWithinItsSize)
{
    const struct {
        // For each type that level generation draws, this gives the fewest templates that must
        // ship and the largest height and width allowed.
        int type, at_least, max_height, max_width;
    } types[] = {{VAULT_LESSER, 15, 22, 33}, {VAULT_GREATER, 10, 44, 66}, {VAULT_QUEST, 5, 22, 33}};
    std::map<int, int> count;
    for (int v = 0; v < vault_head.record_count; v++) {
        const vault_entry& e = vault_info[v];
        if (!e.name) continue;
        count[e.vault_type]++;
        bool known = false;
        // A type missing from the table would pass the size checks without being tested, so known
        // records whether any row matched.
        for (const auto& t : types)
            if (t.type == e.vault_type) {
                known = true;
                EXPECT_LE(e.height, t.max_height) << "vault " << v;
                EXPECT_LE(e.width, t.max_width) << "vault " << v;
            }
        EXPECT_TRUE(known) << "vault " << v << " has type " << int(e.vault_type)
                           << ", which level generation never draws";
    }
    // Indexing count with a type that never occurred gives 0, so a type with no templates at all
    // is reported too.
    for (const auto& t : types) EXPECT_GE(count[t.type], t.at_least) << "type " << t.type;
}

TEST_F(ShippedWorld, VaultMapsArePlayableAndGuardedByTheirWorth)
{
    const std::string known = " #%X+^~Q*&,98@.";
    for (int v = 0; v < vault_head.record_count; v++) {
        const vault_entry& e = vault_info[v];
        if (!e.name) continue;
        SCOPED_TRACE(std::string("vault ") + std::to_string(v) + " " + sjis_to_utf8(info_name(vault_head, e.name)));
        std::string map = info_text(vault_head, e.map_text);
        // This is fatal because the flood search turns rows and columns into indexes with the
        // height and width, so a map of another size would be read at the wrong places.
        ASSERT_EQ(map.size(), static_cast<std::size_t>(e.height) * e.width);
        for (char c : map) EXPECT_NE(known.find(c), std::string::npos) << "unknown map character " << c;
        long quest_chests = std::count(map.begin(), map.end(), 'Q');
        // A quest vault must hold exactly one 'Q', and the other types must hold none.
        EXPECT_EQ(quest_chests, e.vault_type == VAULT_QUEST ? 1 : 0);
        // '8' weighs 12 on both sides and is kept for the greater vaults.
        if (e.vault_type != VAULT_GREATER) {
            EXPECT_EQ(map.find('8'), std::string::npos);
        }
        std::vector<std::string> lost = unreachable(map, e.height, e.width);
        EXPECT_TRUE(lost.empty()) << "cannot be reached: " << (lost.empty() ? "" : lost.front());

        vault_weight w = weigh(map);
        // Treasure worth 10 needs guards worth at least 6. The characters ',', '9' and '8' bring
        // as much guard as treasure, so it is mainly '*' and the chests that need '&' or '@' near
        // by.
        EXPECT_GE(w.guards, 0.6 * w.treasure) << "treasure " << w.treasure << " left unguarded";
        // Treasure 10 and guards 8 give 18 / 3 = 6. Halves round up, so a sum of 4.5 gives 2, and
        // a template worth almost nothing still rates 1. Changing one character of a map can
        // therefore call for a new rating in the edit file.
        EXPECT_EQ(e.vault_rating, std::max(1L, std::lround((w.treasure + w.guards) / 3)))
            << "the rating follows what the template holds";
    }
}

// ---------------------------------------------------------------- preference files

// Every command key of the command table that does something.
constexpr char command_keys[] = "\x01\x04\x05\x06\x0e\x0f\x10\x11\x12\x13\x16\x17\x18"
                                "!\"%&()*+,-./:;<=>?@ABCDEFGILMQRSTUV_abcdefgiklmopqrstuvwxyz{}|~";

// A key without a keymap has a null entry, which is returned as an empty string. The tests can
// then compare any key directly, but cannot tell a missing action from an empty one.
std::string action(int mode, int key) { return keymaps[mode][key] ? keymaps[mode][key] : ""; }

// Runs one shipped preference file of the pref directory.
int run_shipped(const char* name)
{
    // The path is built from the current preference directory, which SetUp has pointed at the
    // copied tree. Callers expect the result 0 for success.
    std::string path = std::string(dir_path(DIR_PREF)) + "/" + name;
    return run_pref_file(path.c_str());
}

TEST_F(ShippedWorld, EveryCommandIsReachableFromBothKeySets)
{
    ASSERT_EQ(run_shipped("pref.prf"), 0);
    for (int mode = 0; mode < KEYMAP_MODES; mode++)
        for (const char* c = command_keys; *c; c++) {
            bool found = false;
            // The action must be the command key and nothing more. A key that types the command
            // together with a direction does not make the command itself reachable.
            for (int k = 0; k < 256 && !found; k++) found = action(mode, k) == std::string(1, *c);
            EXPECT_TRUE(found) << "mode " << mode << ": no key types command " << int(*c);
        }
    // The standard set keeps each command on its own key.
    for (const char* c = command_keys; *c; c++)
        EXPECT_EQ(action(0, static_cast<unsigned char>(*c)), std::string(1, *c)) << "key " << int(*c);
    // Keys the command reader takes before the keymaps, and the keys that do
    // nothing, are left alone.
    for (int mode = 0; mode < KEYMAP_MODES; mode++)
        for (int k : {int{'0'}, int{'\\'}, int{'^'}, 27, int{' '}, int{'\r'}, int{'\n'}, 7})
            EXPECT_EQ(action(mode, k), "") << "mode " << mode << " key " << k;
    // No action starts with a key that is no command: that would be a typo.
    for (int mode = 0; mode < KEYMAP_MODES; mode++)
        for (int k = 0; k < 256; k++) {
            std::string a = action(mode, k);
            if (!a.empty()) {
                // Only the first character is checked, because the rest of an action may be a
                // direction, as in ";4".
                EXPECT_NE(std::strchr(command_keys, a[0]), nullptr) << "mode " << mode << " key " << k << ": " << a;
            }
        }
}

TEST_F(ShippedWorld, MovementKeysOfBothKeySets)
{
    ASSERT_EQ(run_shipped("pref.prf"), 0);
    const struct {
        int mode;
        const char* keys;
        // Each key takes two characters of this string, so key i has the ones at 2 * i and 2 * i +
        // 1. In the third row 'h' is key 0 and gives ";4", and 'j' is key 1 and gives ";2".
        const char* actions;
    } moves[] = {
        {0, "12346789", ";1;2;3;4;6;7;8;9"}, {1, "12346789", ";1;2;3;4;6;7;8;9"},
        {1, "hjklyubn", ";4;2;8;6;7;9;1;3"}, {1, "HJKLYUBN", ".4.2.8.6.7.9.1.3"},
    };
    for (const auto& m : moves)
        for (int i = 0; m.keys[i]; i++)
            EXPECT_EQ(action(m.mode, m.keys[i]), std::string(m.actions + 2 * i, 2))
                << "mode " << m.mode << " key " << m.keys[i];
    // '5' is missing from the direction rows because it types a different command, with no
    // direction.
    for (int mode = 0; mode < KEYMAP_MODES; mode++) EXPECT_EQ(action(mode, '5'), ",");

    // Special keys arrive as ^_ [C|S] x <scan code> return.
    auto macro_for = [](const std::string& trigger) -> std::string {
        // The trigger is compared as a whole. When no macro has it, "?" is returned, so the
        // failure message shows a value that none of the expected actions has.
        for (int i = 0; i < macro_count; i++)
            if (trigger == macros[i].trigger) return macros[i].action;
        return "?";
    };
    const struct {
        const char* scan;
        char dir;
    } pads[] = {{"47", '7'}, {"48", '8'}, {"49", '9'}, {"4B", '4'}, {"4D", '6'}, {"4F", '1'}, {"50", '2'}, {"51", '3'}};
    for (const auto& p : pads) {
        // For the code "47" the tail is x47 and a return. The plain trigger then gives "7", the
        // one with S gives ".7" and the one with C gives "+7".
        std::string tail = std::string("x") + p.scan + "\r";
        EXPECT_EQ(macro_for("\x1f" + tail), std::string(1, p.dir)) << p.scan;
        EXPECT_EQ(macro_for("\x1fS" + tail), std::string(".") + p.dir) << p.scan;
        // The literal is split after \x1f because C is a hexadecimal digit and would otherwise be
        // read as part of the escape. S and x are not, so the other triggers need no split.
        EXPECT_EQ(macro_for("\x1f" "C" + tail), std::string("+") + p.dir) << p.scan;
    }
    EXPECT_EQ(macro_for("\x1fx4C\r"), "5");
}

struct visual_line {
    // The letters are F for terrain, W for traps, K for object kinds and R for monster races. The
    // index counts within that table.
    char kind;
    int index, attr, ch;
};

// Blanks every shown glyph of terrain, traps, kinds and races, so the entries
// a preference file sets are the ones that read non-zero afterwards.
void blank_display_glyphs()
{
    for (int i = 0; i < terrain_head.record_count; i++) terrain_info[i].display_attr = terrain_info[i].display_char = 0;
    for (int i = 0; i < trap_head.record_count; i++) trap_info[i].display_attr = trap_info[i].display_char = 0;
    for (int i = 0; i < kind_head.record_count; i++) kind_info[i].display_attr = kind_info[i].display_char = 0;
    for (int i = 0; i < monster_head.record_count; i++) monster_info[i].display_attr = monster_info[i].display_char = 0;
}

// The glyph tables are shared by the whole suite, so every test that blanks them has to restore
// them, and should do so before any fatal check that could end it early.
void restore_edit_file_glyphs()
{
    reset_world_visuals();
    reset_object_visuals();
    reset_monster_visuals();
}

// This gives meaningful results only after blank_display_glyphs. An entry counts as set when
// either its attribute or its character is non-zero.
std::vector<visual_line> glyphs_set()
{
    std::vector<visual_line> out;
    // The parameter is auto* because the four tables have different record types that share the
    // names of the two glyph fields.
    auto scan = [&](char kind, auto* table, int count) {
        for (int i = 0; i < count; i++)
            if (table[i].display_attr || table[i].display_char)
                out.push_back({kind, i, table[i].display_attr, table[i].display_char});
    };
    scan('F', terrain_info, terrain_head.record_count);
    scan('W', trap_info, trap_head.record_count);
    scan('K', kind_info, kind_head.record_count);
    scan('R', monster_info, monster_head.record_count);
    return out;
}

TEST_F(ShippedWorld, FontVisualsMatchTheEditFilesAndFillTheSpecialTable)
{
    // Everything the file should fill is cleared first, so that a value left over from an earlier
    // load cannot pass for one the file has set.
    blank_display_glyphs();
    special_attr.fill(0);
    special_char.fill(0);
    tval_colour.fill(0);
    int result = run_shipped("font.prf");
    std::vector<visual_line> font = glyphs_set();
    // The glyphs are blanked between the two files, so tiles shows only what graf.prf sets. The
    // special and class colour tables are not cleared again and hold what both runs left in them.
    blank_display_glyphs();
    int graf = run_shipped("graf.prf");
    std::vector<visual_line> tiles = glyphs_set();
    // The restore comes before the first fatal check, so a failure cannot leave blank glyphs for
    // the tests that follow. The checks below work on the saved copies and on the default fields.
    restore_edit_file_glyphs();
    ASSERT_EQ(result, 0);
    EXPECT_EQ(graf, 0);
    EXPECT_EQ(tiles.size(), font.size()) << "with no tile set, graf.prf gives the text look";

    std::set<int> features, traps;
    for (const visual_line& v : font) {
        if (v.kind == 'F') {
            features.insert(v.index);
            // This is fatal because the index is used on the terrain table in the next lines.
            ASSERT_LT(v.index, 48);
            EXPECT_EQ(v.attr, terrain_info[v.index].default_attr) << "feature " << v.index;
            EXPECT_EQ(v.ch, terrain_info[v.index].default_char) << "feature " << v.index;
        } else if (v.kind == 'W') {
            traps.insert(v.index);
            ASSERT_LT(v.index, trap_head.record_count);
            EXPECT_EQ(v.attr, trap_info[v.index].default_attr) << "trap " << v.index;
            EXPECT_EQ(v.ch, trap_info[v.index].default_char) << "trap " << v.index;
        }
    }
    EXPECT_EQ(features.size(), 48u);
    // Of the 46 trap kinds, 45 must have a glyph line; kind 0 is never placed and needs none.
    EXPECT_EQ(traps.size(), 45u);

    // Missile pictures: base + colour, drawn in that colour.
    const struct {
        // Each picture fills 16 consecutive entries, one for each colour. Entry 64 + 4 = 68, for
        // instance, must hold '|' in colour 4.
        int base;
        char ch;
    } pictures[] = {{48, '*'}, {64, '|'}, {80, '-'}, {96, '/'}, {112, '\\'}};
    for (const auto& p : pictures)
        for (int c = 0; c < 16; c++) {
            EXPECT_EQ(special_char[p.base + c], p.ch) << p.base + c;
            EXPECT_EQ(special_attr[p.base + c], c) << p.base + c;
        }
    // Flavour glyphs: each flavoured class shows the symbol object.txt gives it.
    const struct {
        int group, tval;
    } flavours[] = {{0, 66}, {2, 76}, {8, 41}, {9, 45}, {10, 55}, {11, 65}, {12, 67}, {13, 70}, {14, 75}, {15, 80}};
    for (const auto& f : flavours) {
        int symbol = 0;
        // The search stops at the first named kind of the class, so the symbol of that kind stands
        // for the whole class.
        for (int k = 1; k < kind_head.record_count && !symbol; k++)
            if (kind_info[k].name && kind_info[k].tval == f.tval) symbol = kind_info[k].default_char;
        for (int c = 0; c < 16; c++) {
            // A group also covers 16 entries, so group 10 in colour 3 is entry 163. Groups 3 to 7
            // are the missile pictures checked above.
            EXPECT_EQ(special_char[f.group * 16 + c], symbol) << "group " << f.group;
            EXPECT_EQ(special_attr[f.group * 16 + c], c) << "group " << f.group;
        }
    }
    // Every class of object the game has is listed in a colour.
    for (int k = 1; k < kind_head.record_count; k++)
        if (kind_info[k].name) {
            EXPECT_NE(tval_colour[kind_info[k].tval], 0) << "tval " << int(kind_info[k].tval);
        }
}

TEST_F(ShippedWorld, RestoringTheVisualsGivesEveryKindAndRaceItsRecordGlyph)
{
    // The glyphs and the class colours are cleared first, so each non-zero value found later must
    // come from restore_default_visuals.
    blank_display_glyphs();
    tval_colour.fill(0);
    restore_default_visuals();
    for (int k = 1; k < kind_head.record_count; k++) {
        if (!kind_info[k].name) continue;
        EXPECT_NE(kind_info[k].display_char, 0) << "kind " << k << " would be drawn as nothing";
        EXPECT_EQ(kind_info[k].display_char, kind_info[k].default_char) << "kind " << k;
        EXPECT_EQ(kind_info[k].display_attr, kind_info[k].default_attr) << "kind " << k;
    }
    for (int r = 1; r < monster_head.record_count; r++)
        EXPECT_EQ(monster_info[r].display_char, monster_info[r].default_char) << "race " << r;
    EXPECT_EQ(terrain_info[1].display_char, '.');
    // All 128 classes need a colour here, including those that no object kind uses, which is more
    // than the check in the font test asks for.
    for (int t = 0; t < 128; t++) EXPECT_NE(tval_colour[t], 0) << "tval " << t;

    // A K: line still overrides the record's glyph, until the next reset.
    char line[] = "K:1:0x04:0x21";
    ASSERT_EQ(run_pref_line(line), 0);
    // The line names kind 1, attribute 0x04 and character 0x21, which is '!' in ASCII.
    EXPECT_EQ(kind_info[1].display_char, '!');
    EXPECT_EQ(kind_info[1].display_attr, TERM_RED);
    restore_default_visuals();
    EXPECT_EQ(kind_info[1].display_char, kind_info[1].default_char);
}

TEST_F(ShippedWorld, UserPrefShipsEmpty)
{
    // With all glyphs blank, any visual line in the file would show up in glyphs_set.
    blank_display_glyphs();
    EXPECT_EQ(run_shipped("user.prf"), 0);
    EXPECT_TRUE(glyphs_set().empty());
    restore_edit_file_glyphs();
    // This and the keymap loop need macros and keymaps to be empty when the test starts, since
    // other tests here load pref.prf.
    EXPECT_EQ(macro_count, 0);
    for (int mode = 0; mode < KEYMAP_MODES; mode++)
        for (int k = 0; k < 256; k++) EXPECT_EQ(action(mode, k), "") << "user.prf must not change key " << k;
    EXPECT_FALSE(option_on(opt::rogue_like_commands));
}

// ---------------------------------------------------------------- screens

std::vector<std::string> screen_lines(const std::string& name)
{
    std::string text = read_file(std::string(dir_path(DIR_FILE)) + "/" + name);
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line feed, and one at the very end of the file adds no extra line. The
    // size of the result is therefore the number of screen rows.
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST_F(ShippedWorld, CommandListKeysStandInTheirColumns)
{
    // Shift-JIS bytes are screen columns. Each row of the command tables
    // names a command, then its standard key at column 32 and its roguelike
    // key at column 48.
    std::string text = read_file(std::string(dir_path(DIR_HELP)) + "/commands.txt");
    std::istringstream in(text);
    int rows = 0;
    for (std::string l; std::getline(in, l);) {
        // A table row starts with two spaces, and the ruled lines made of dashes are skipped.
        if (l.rfind("  ", 0) != 0 || l.find("---") != std::string::npos) continue;
        // The search starts after the indent and looks for the run of spaces behind the command's
        // name. A line without one is not a table row and is not counted.
        const std::size_t gap = l.find("  ", 2);
        if (gap == std::string::npos) continue; // prose
        rows++;
        // The length is tested first so that the two indexes are valid. Column 31 must be blank,
        // so the key starts exactly at column 32 and is not the tail of a longer name.
        EXPECT_TRUE(l.size() > 32 && l[31] == ' ' && l[32] != ' ') << sjis_to_utf8(l);
        // A row that ends at or before column 48 gives only the standard key and is accepted as it
        // is.
        if (l.size() > 48) {
            EXPECT_TRUE(l[47] == ' ' && l[48] != ' ') << sjis_to_utf8(l);
        }
    }
    EXPECT_GT(rows, 60) << "the tables were found";
}

TEST_F(ShippedWorld, TitleAndDeathScreensFitTheTerminal)
{
    // Shift-JIS bytes are screen columns: a two-byte character takes two.
    std::vector<std::string> news = screen_lines("news.txt");
    ASSERT_FALSE(news.empty());
    EXPECT_LE(news.size(), 23u) << "row 23 shows the loading steps";
    for (const std::string& l : news) EXPECT_LE(l.size(), 80u) << sjis_to_utf8(l);

    std::vector<std::string> dead = screen_lines("dead.txt");
    // This is fatal because the loop below indexes rows up to 17.
    ASSERT_GE(dead.size(), 18u);
    EXPECT_LE(dead.size(), 24u);
    for (const std::string& l : dead) EXPECT_LE(l.size(), 80u) << sjis_to_utf8(l);
    // The death screen writes the character's details centred in columns
    // 11-41 of these rows: the picture must leave them blank.
    for (int row : {6, 8, 10, 11, 12, 13, 14, 15, 17}) {
        // 31 columns starting at 11 are columns 11 to 41. A row that ends before them counts as
        // blank, and testing the length first also keeps substr from throwing on a start beyond
        // the end.
        std::string cells = dead[row].size() > 11 ? dead[row].substr(11, 31) : "";
        EXPECT_EQ(cells.find_first_not_of(' '), std::string::npos) << "row " << row << ": " << dead[row];
    }
}

} // namespace
