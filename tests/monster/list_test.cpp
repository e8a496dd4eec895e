// Monster records: the effective race, the allocation table, placement with
// uniques, egos and groups, the list's bookkeeping, memory and names.
#include <cstring>
#include <set>
#include <vector>

#include "data/player_info.h"
#include "monster/world_link.h"

#include "tests/monster/monster_fixture.h"

namespace {

using monster_test::MonsterTest;

TEST_F(MonsterTest, EffectiveRaceMergesAUniqueWithItsRace)
{
    // The second argument picks the unique and 0 means none, so race 7 gives 60 hit points merged
    // with unique 2 but its own 12 below. All reads through r come before the next call to
    // effective_race, so nothing here depends on how long the returned reference stays valid.
    const monster_entry& r = effective_race(7, 2);
    EXPECT_EQ(r.hp, 60);
    EXPECT_EQ(r.speed, 120);
    EXPECT_EQ(r.level, 9);
    EXPECT_EQ(r.flags[0], MON1_UNIQUE);                       // word 1 is the unique's own
    EXPECT_EQ(r.flags[3], MON4_PERSON | MON4_FEMALE | MON4_WARRIOR); // the rest are merged
    EXPECT_EQ(r.spell_freq, 25);
    EXPECT_EQ(r.display_char, 'p');
    EXPECT_EQ(effective_race(7, 0).hp, 12);
    // EXPECT_DEATH runs its statement in a child process and matches the text as a pattern against
    // stderr, so the abort does not end this test. Index 0 has its own message, apart from indexes
    // beyond the table.
    EXPECT_DEATH(effective_race(0, 0), "missing r_idx");
    EXPECT_DEATH(effective_race(99, 0), "illegal r_idx");
    EXPECT_DEATH(effective_race(7, 9), "illegal u_idx");
}

TEST_F(MonsterTest, AllocationTableIsOrderedAndTownLevelsPickTownRaces)
{
    ASSERT_EQ(race_alloc_count, 8);
    // The order is by level, then by race index. Both comparisons are strict, so a race entered
    // twice at the same level would also fail here.
    for (int i = 1; i < race_alloc_count; i++) {
        const auto& a = race_alloc_table[i - 1];
        const auto& b = race_alloc_table[i];
        EXPECT_TRUE(a.level < b.level || (a.level == b.level && a.r_idx < b.r_idx));
    }
    EXPECT_EQ(race_alloc_table[0].r_idx, 1);
    for (int i = 0; i < 200; i++) EXPECT_EQ(choose_monster_race(0), 1);

    // A unique race with none left is never chosen; the others all come up.
    monster_info[6].uniques_left = 0;
    std::set<int> seen;
    // Town race 1 sorts first and is the sole result at level 0, yet must not turn up at level 10.
    // Index 0 is the answer when nothing can be chosen, as the filter that refuses everything
    // shows below, so its absence here means that no draw failed.
    for (int i = 0; i < 2000; i++) seen.insert(choose_monster_race(10));
    EXPECT_EQ(seen.count(6), 0u);
    EXPECT_EQ(seen.count(1), 0u);
    EXPECT_EQ(seen.count(8), 1u);
    EXPECT_EQ(seen.count(0), 0u);

    // The filter is global state that holds for every later choice until it is replaced. That is
    // why the test ends by setting it to nullptr.
    set_alloc_filter([](int r) { return r == 4; });
    for (int i = 0; i < 50; i++) EXPECT_EQ(choose_monster_race(10), 4);
    set_alloc_filter([](int) { return false; });
    EXPECT_EQ(choose_monster_race(10), 0);
    set_alloc_filter(nullptr);
}

TEST_F(MonsterTest, PlacementRefusesBlockedGrids)
{
    struct grid_case {
        int y, x;
        const char* why;
    } cases[] = {{0, 0, "permanent rock"}, {5, 11, "the player"}, {-1, 3, "outside"}, {40, 40, "outside"}};
    for (const auto& c : cases) EXPECT_FALSE(spawn_one_monster(c.y, c.x, 3, 0, false, 1)) << c.why;
    // put_monster returns the slot of the new monster, or 0 if it could not be placed. This is the
    // one placement meant to succeed, so the final count of 1 also proves that the refused
    // attempts left nothing in the list.
    ASSERT_NE(support::put_monster(3, 2, 2), 0);
    EXPECT_FALSE(spawn_one_monster(2, 2, 3, 0, false, 1)) << "occupied";
    trap_record glyph{};
    glyph.kind = 29;
    ASSERT_NE(place_trap_record(3, 3, glyph), 0);
    EXPECT_FALSE(spawn_one_monster(3, 3, 3, 0, false, 1)) << "glyph of warding";
    EXPECT_FALSE(spawn_one_monster(4, 4, 0, 0, false, 1)) << "no race";
    EXPECT_EQ(monster_count, 1);
}

TEST_F(MonsterTest, UniquesAreReservedWhilePlacedAndReleasedOnRemoval)
{
    // The pool count and live_depth move together: placing the unique takes the count from 1 to 0
    // and records depth 5, and removing it gives 1 and -1 again. A kill differs, since the count
    // then stays 0 and the depth is kept.
    ASSERT_EQ(monster_info[6].uniques_left, 1);
    int m = support::put_monster(6, 2, 2, PLACE_NORMAL);
    ASSERT_NE(m, 0);
    EXPECT_EQ(monster_list[m].u_idx, 1);
    EXPECT_EQ(monster_list[m].hp, 90);
    EXPECT_EQ(unique_info[1].live_depth, 5);
    EXPECT_EQ(monster_info[6].uniques_left, 0);
    EXPECT_FALSE(spawn_one_monster(3, 3, 6, 0, false, PLACE_NORMAL)) << "the only one is on the level";
    EXPECT_FALSE(spawn_one_monster(3, 3, 6, 0, false, PLACE_NO_UNIQUE)) << "a unique race needs a unique";
    remove_monster(m);
    EXPECT_EQ(unique_info[1].live_depth, -1);
    EXPECT_EQ(monster_info[6].uniques_left, 1);
    EXPECT_EQ(monster_count, 0);

    // A unique tied to a quest on another depth stays away, even when summoned.
    quest_entry quest{};
    quest.quest_kind = QUEST_FIXED_UNIQUE;
    // For QUEST_FIXED_UNIQUE the target is a unique's index, not a race's: 1 is the unique that
    // race 6 was given above. The quest is active on depth 20 while the test plays on depth 5.
    quest.target = 1;
    quest.active_level = 20;
    quest_entry* saved = quest_info;
    int saved_count = quest_head.record_count;
    // The global table now points at a local variable, so the old pointer and count must be put
    // back before the test returns. Only EXPECT checks stand in between, and these carry on after
    // a failure, so the restore is still reached.
    quest_info = &quest;
    quest_head.record_count = 1;
    EXPECT_FALSE(spawn_one_monster(2, 2, 6, 0, false, PLACE_NORMAL));
    monster_info[7].uniques_left = 0; // leaves the chief as the only unique to summon
    EXPECT_FALSE(summon_monster(2, 2, 10, SUMMON_UNIQUE));
    // A refused placement must not use up the reservation, or the unique could no longer appear on
    // the depth of its quest.
    EXPECT_EQ(monster_info[6].uniques_left, 1);
    EXPECT_EQ(monster_count, 0);
    quest_info = saved;
    quest_head.record_count = saved_count;
}

TEST_F(MonsterTest, FullListFailsWithoutChangingAnything)
{
    for (int i = 1; i < monster_capacity; i++) {
        // Slots map onto rows of 19 grids: i = 1 gives (1, 1), i = 19 gives (1, 19) and i = 20
        // gives (2, 1). The player's grid holds -1, which also counts as occupied, so a walk that
        // crosses it places one monster fewer than it has steps.
        int y = 1 + (i - 1) / 19, x = 1 + (i - 1) % 19;
        if (grid_monster[y][x]) continue;
        support::put_monster(1, y, x);
    }
    // Slot 0 is never given to a monster, so a full list holds monster_capacity - 1 of them.
    while (monster_count < monster_capacity - 1) {
        // Fill whatever is left on the last rows.
        bool placed = false;
        for (int y = 1; y < 10 && !placed; y++)
            for (int x = 1; x < 20 && !placed; x++)
                if (!grid_monster[y][x]) placed = support::put_monster(1, y, x) != 0;
        // Without this the outer loop would never end once there is no free grid left, because the
        // count would stop growing.
        ASSERT_TRUE(placed);
    }
    std::int16_t rating = level_rating;
    level_ready = true;
    // A unique is used for the failing attempt because it has the most to undo: its place in the
    // pool, its recorded depth and the level rating must all read as they did before.
    EXPECT_FALSE(spawn_one_monster(9, 19, 6, 0, false, PLACE_NORMAL));
    EXPECT_EQ(last_message(), "モンスターが多すぎる！");
    EXPECT_EQ(monster_info[6].uniques_left, 1);
    EXPECT_EQ(unique_info[1].live_depth, -1);
    EXPECT_EQ(level_rating, rating);
    level_ready = false;
}

TEST_F(MonsterTest, GroupsStayWithinTheirSizeAndStartWithTheLeader)
{
    for (int size = 1; size <= 3; size++) {
        for (int round = 0; round < 10; round++) {
            // Wiping resets the slot numbers, so the leader placed next gets slot 1 in every
            // round. The check on its grid relies on that.
            wipe_monsters();
            player.depth = 30; // a shallow race deep down makes the largest groups
            ASSERT_NE(support::put_monster(3, 5, 5), 0);
            place_group(5, 5, 3, false, size, PLACE_NO_UNIQUE);
            // The limit includes the leader, so size 3 allows 27 monsters at most. The lower bound
            // is 1 because a group may find no companions at all.
            EXPECT_LE(monster_count, 9 * size);
            EXPECT_GE(monster_count, 1);
            EXPECT_EQ(grid_monster[5][5], 1) << "the leader keeps the first slot";
        }
    }
}

TEST_F(MonsterTest, CompactionClosesHolesAndSparesTheQuestMonster)
{
    quest_entry quest{};
    quest.quest_kind = QUEST_FIXED_RACE;
    quest.target = 4;
    quest.active_level = 5;
    quest_entry* saved = quest_info;
    int saved_count = quest_head.record_count;
    quest_info = &quest;
    quest_head.record_count = 1;
    // The hound, race 4, is the tenth of 19 monsters along the top row and the only one that the
    // quest on this depth protects. For QUEST_FIXED_RACE the target is a race index.
    for (int x = 1; x < 20; x++) support::put_monster(x == 10 ? 4 : 1, 1, x);
    ASSERT_EQ(monster_count, 19);
    // Asking for 18 removals from 19 monsters leaves no spare candidate, so the hound survives
    // only if the quest exempts it.
    monster_list_compact(18);
    EXPECT_EQ(monster_count, 1);
    // monster_max is one past the last slot in use, so a single survivor gives 2. The hound moves
    // from slot 10 to slot 1 and its grid must be rewritten to match. Slot numbers taken before a
    // compaction therefore cannot be used after it.
    EXPECT_EQ(monster_max, 2);
    EXPECT_EQ(monster_list[1].r_idx, 4);
    EXPECT_EQ(grid_monster[monster_list[1].pos_y][monster_list[1].pos_x], 1);
    quest_info = saved;
    quest_head.record_count = saved_count;
}

TEST_F(MonsterTest, WipeUndoesTheBookkeeping)
{
    support::put_monster(6, 2, 2, PLACE_NORMAL);
    support::put_monster(2, 3, 3);
    // Race 2 breeds and race 6 is the unique, so these two placements touch the breeder count, the
    // live count and the pool of uniques, all of which the wipe must reverse.
    EXPECT_EQ(breeder_count, 1);
    EXPECT_EQ(monster_info[2].live_count, 1);
    wipe_monsters();
    EXPECT_EQ(monster_count, 0);
    EXPECT_EQ(monster_max, 1);
    EXPECT_EQ(breeder_count, 0);
    EXPECT_EQ(monster_info[2].live_count, 0);
    EXPECT_EQ(monster_info[6].uniques_left, 1);
    EXPECT_EQ(grid_monster[2][2], 0);
}

TEST_F(MonsterTest, EgosHitPointsAndSpeedOfOrdinaryMonsters)
{
    std::set<int> egos;
    for (int i = 0; i < 40; i++) {
        wipe_monsters();
        int m = support::put_monster(7, 2, 2);
        ASSERT_NE(m, 0);
        const monster_record& rec = monster_list[m];
        // The indexes are collected over forty placements, so that both fitting egos have time to
        // turn up. An index of 0, meaning no ego, would also land in the set and break the
        // comparison below.
        egos.insert(rec.ego_idx);
        // 12 hit points at 150% or 200%, spread by the normal draw.
        EXPECT_GE(rec.max_hp, 1);
        // The averages are 12 x 150% = 18 and 12 x 200% = 24. The bounds of 1 and 40 are wide
        // because the draw spreads around them.
        EXPECT_LE(rec.max_hp, 40);
        EXPECT_EQ(rec.hp, rec.max_hp);
        EXPECT_EQ(rec.speed, rec.base_speed);
        EXPECT_GE(rec.speed, 110 - 1);
        EXPECT_LE(rec.speed, 110 + 1 + 5);
        EXPECT_LT(rec.energy, 100);
        EXPECT_TRUE(rec.mflags & MFLAG_NEW_THIS_TURN);
    }
    EXPECT_EQ(egos, (std::set<int>{1, 2})) << "every monster of an EGO race gets a fitting ego";
    wipe_monsters();
    int plain = support::put_monster(3, 2, 2);
    EXPECT_EQ(monster_list[plain].ego_idx, 0);
    EXPECT_EQ(last_placed.r_idx, 3);
    // The flag is set by placement and stays until this call clears it.
    monster_turn_fixups();
    EXPECT_FALSE(monster_list[plain].mflags & MFLAG_NEW_THIS_TURN);
}

TEST_F(MonsterTest, SummonsClonesAndFarArrivals)
{
    // A single summons may find no grid or no race, so the results are ignored and only some
    // success in twenty tries is required.
    for (int i = 0; i < 20; i++) summon_monster(5, 5, 10, SUMMON_ANIMAL);
    ASSERT_GT(monster_count, 0);
    for (int i = 1; i < monster_max; i++) {
        // A race index of 0 marks an empty slot, which can lie below monster_max until the list is
        // compacted.
        if (!monster_list[i].r_idx) continue;
        EXPECT_TRUE(monster_info[monster_list[i].r_idx].flags[3] & MON4_ANIMAL);
        EXPECT_LE(grid_distance(5, 5, monster_list[i].pos_y, monster_list[i].pos_x), 2 + 3) << "near the summoner";
        EXPECT_EQ(monster_list[i].sleep, 0) << "summons come awake";
    }
    EXPECT_FALSE(summon_monster(5, 5, 10, static_cast<summon_kind>(20))) << "an unknown kind accepts nothing";

    wipe_monsters();
    int m = support::put_monster(3, 2, 2);
    ASSERT_TRUE(clone_monster(m, true));
    ASSERT_EQ(monster_count, 2);
    // After the wipe the original takes slot 1 and its copy slot 2, which is why the copy can be
    // addressed directly.
    EXPECT_EQ(monster_list[2].r_idx, 3);
    EXPECT_TRUE(monster_list[2].mflags & MFLAG_DUPLICATE);
    EXPECT_LE(grid_distance(2, 2, monster_list[2].pos_y, monster_list[2].pos_x), 1);

    wipe_monsters();
    for (int i = 0; i < 10; i++) ASSERT_TRUE(spawn_monster_far(6));
    for (int i = 1; i < monster_max; i++) {
        if (!monster_list[i].r_idx) continue;
        EXPECT_GT(monster_list[i].distance, 0);
    }
    wipe_monsters();
    EXPECT_FALSE(spawn_monster_far(60)) << "no grid that far on a small level";
}

TEST_F(MonsterTest, GenerationFiltersPickRacesBySymbolAndFlags)
{
    auto filter = [](const char* symbols, int race_flag, std::uint32_t any4) {
        race_filter f;
        std::strncpy(f.symbols, symbols, sizeof f.symbols - 1);
        f.race_flag = static_cast<std::uint8_t>(race_flag);
        f.flags4_any = any4;
        return f;
    };
    // The number is 1 + word x 32 + bit, with words counted from 0: 1 + 96 + 9 = 106. The added 1
    // leaves 0 free to mean that no flag is asked for.
    constexpr int animal = 1 + 3 * 32 + 9; // word 4, bit 9
    struct filter_case {
        race_filter f;
        std::vector<int> races;
    } cases[] = {
        {filter("o", 0, 0), {3}},                 // the chief shares the symbol but is unique
        {filter("pC", 0, 0), {1, 4, 7}},
        {filter("", animal, 0), {2, 4}},
        {filter("", 0, MON4_UNDEAD | MON4_PERSON), {1, 7, 8}},
    };
    for (const auto& c : cases) {
        std::vector<int> passed;
        // Races are tried in index order, so the result is already sorted and the expected lists
        // must be ascending too.
        for (int r = 1; r < monster_head.record_count; r++)
            if (race_passes(r, c.f)) passed.push_back(r);
        EXPECT_EQ(passed, c.races) << c.f.symbols;
    }
    for (int i = 0; i < 30; i++) {
        int r = gen_choose_race(20, filter("", animal, 0));
        EXPECT_TRUE(r == 2 || r == 4) << r;
    }
    EXPECT_FALSE(alloc_filter_active()) << "the filter is cleared afterwards";
    // A filter in force before (a room's) holds again afterwards.
    set_alloc_filter([](int r) { return r == 4; });
    // Race 4 is neither undead nor a person, so the inner filter cannot yield it although the
    // outer one allows nothing else. The draws that follow show the outer filter back in force.
    EXPECT_NE(gen_choose_race(20, filter("", 0, MON4_UNDEAD | MON4_PERSON)), 4);
    for (int i = 0; i < 20; i++) EXPECT_EQ(choose_monster_race(20), 4);
    set_alloc_filter(nullptr);
}

TEST_F(MonsterTest, SwappingMovesMonstersAndThePlayerTogether)
{
    int m = support::put_monster(3, 5, 12);
    // Three records have to agree after a swap: the two grids, the monster's own position and the
    // player's. The grid value -1 stands for the player. The view must be recomputed because the
    // player has moved.
    swap_occupants(5, 11, 5, 12);
    EXPECT_EQ(player.pos_x, 12);
    EXPECT_EQ(grid_monster[5][12], -1);
    EXPECT_EQ(grid_monster[5][11], m);
    EXPECT_EQ(monster_list[m].pos_x, 11);
    EXPECT_EQ(monster_list[m].distance, 1);
    EXPECT_TRUE(player.pending_update & PU_VIEW);
}

TEST_F(MonsterTest, VisibilityFollowsTheViewLightAndSenses)
{
    // Sight depends on the view, so it is computed before any monster is updated. The goblin's
    // grid must lie in it, or the plain sight case would fail for the wrong reason.
    recompute_view();
    ASSERT_TRUE(flag(5, 15, grid_in_view));
    int goblin = support::put_monster(3, 5, 15);
    int ghost = support::put_monster(8, 5, 7);  // invisible and cold-blooded
    int far = support::put_monster(3, 9, 1);
    struct sense_case {
        const char* what;
        bool blind, see_invisible, telepathy;
        bool goblin, ghost;
    } cases[] = {
        {"plain sight", false, false, false, true, false},
        {"see invisible", false, true, false, true, true},
        {"blind", true, false, false, false, false},
        {"blind with telepathy", true, false, true, true, true},
    };
    for (const auto& c : cases) {
        // Each case sets all three senses, so nothing carries over from the one before.
        player.blind = c.blind ? 10 : 0;
        player.sees_invisible = c.see_invisible;
        player.telepathy = c.telepathy;
        update_all_monsters(true);
        EXPECT_EQ(monster_list[goblin].visible != 0, c.goblin) << c.what;
        EXPECT_EQ(monster_list[ghost].visible != 0, c.ghost) << c.what;
        // Being visible and being in view are separate: telepathy shows the goblin to a blind
        // player, but the flag stays clear because the eyes play no part.
        EXPECT_EQ((monster_list[goblin].mflags & MFLAG_IN_VIEW) != 0, c.goblin && !c.blind) << c.what;
    }
    // From the player at (5, 11) to (9, 1) is 10 columns and 4 rows: 10 + 4 / 2 = 12.
    EXPECT_EQ(monster_list[far].distance, 12) << "the longer axis plus half the shorter";
    EXPECT_GT(race_memory[3].sights, 0) << "coming into sight counts a sighting";
    EXPECT_TRUE(race_memory[8].known_flags[1] & MON2_INVISIBLE) << "seen with see invisible, it is learnt";
}

TEST_F(MonsterTest, NamesWithEgosAndUniques)
{
    // An ego can stand before the race name, as with ego 1, or after it, as with ego 2. A unique's
    // name replaces the race name altogether.
    struct name_case {
        int r, e, u;
        const char* name;
    } cases[] = {
        {3, 0, 0, "小鬼"}, {7, 0, 0, "戦士"}, {7, 1, 0, "熟練の戦士"}, {1, 2, 0, "村人の親分"}, {7, 0, 2, "女剣士リン"},
    };
    for (const auto& c : cases) {
        char buf[80];
        monster_name(buf, sizeof buf, c.r, c.e, c.u);
        EXPECT_STREQ(buf, c.name);
    }
}

TEST_F(MonsterTest, DescriptionsUsePronounsAndGender)
{
    // The record is a local one outside monster_list, since describe_monster takes the record
    // itself. Zeroing it leaves no ego or unique to alter the names.
    monster_record m{};
    m.r_idx = 7; // female
    m.pos_y = 2;
    m.pos_x = 2;
    char buf[80];
    // In these cases 0x02 asks for the possessive and 0x03 for the reflexive. An unseen monster is
    // just "something" unless 0x10 is added, which lets its gender show, while 0x80 names it
    // regardless. 0x40 hides the name of a visible one.
    struct desc_case {
        int r;
        bool visible;
        int mode;
        const char* text;
    } cases[] = {
        {7, false, 0, "何か"},        {7, false, 0x13, "彼女自身"}, {3, false, 0x12, "彼の"},
        {3, false, 0x14, "誰か"},     {7, true, 0x03, "彼女自身"},  {3, true, 0x03, "彼自身"},
        {2, true, 0x03, "それ自身"},  {3, true, 0x02, "小鬼の"},    {3, true, 0x40, "何か"},
        {3, false, 0x80, "小鬼"},
    };
    for (const auto& c : cases) {
        m.r_idx = static_cast<std::int16_t>(c.r);
        m.visible = c.visible;
        describe_monster(buf, sizeof buf, m, c.mode);
        EXPECT_STREQ(buf, c.text) << "race " << c.r << " mode " << c.mode;
    }
}

TEST_F(MonsterTest, PainMessagesFollowWhatIsLeftAndTheSymbol)
{
    int m = support::put_monster(4, 2, 2); // a hound
    ASSERT_NE(m, 0);
    monster_list[m].visible = 1;
    struct pain_case {
        int hp, damage;
        const char* text;
    } cases[] = {
        {100, 0, "番犬はダメージを受けていない。"}, {99, 1, "番犬は攻撃に肩をすくめた。"},
        {60, 40, "番犬は痛みでキャンキャン吠えた。"}, {5, 95, "番犬は弱々しく吠えた。"},
    };
    for (const auto& c : cases) {
        // The hit points are those left after the blow, so every case had 100 before it: 60 left
        // after 40 damage is 60 percent. No damage at all has a message of its own.
        monster_list[m].hp = static_cast<std::int16_t>(c.hp);
        monster_pain_message(m, c.damage);
        EXPECT_EQ(last_message(), c.text);
    }
}

TEST_F(MonsterTest, MemoryLearnsWhatIsSeenAndCountsForBothUniqueAndRace)
{
    int m = support::put_monster(7, 2, 2, PLACE_UNIQUE);
    ASSERT_NE(m, 0);
    monster_record& rec = monster_list[m];
    rec.visible = 0;
    int before = race_memory[7].sights;
    // The last argument forces learning about a monster that is out of sight. Without it an unseen
    // monster teaches nothing.
    memory_learn(rec, LEARN_SIGHT, 0, false);
    EXPECT_EQ(race_memory[7].sights, before) << "unseen, not forced";
    memory_learn(rec, LEARN_SIGHT, 0, true);
    EXPECT_EQ(unique_memory[2].sights, 1);
    EXPECT_EQ(race_memory[7].sights, before + 1);
    // The offset from LEARN_FLAGS1 selects the flag word, here index 3. Bits the monster does not
    // have are dropped, so the animal flag is not learnt about a person.
    memory_learn(rec, LEARN_FLAGS1 + 3, MON4_PERSON | MON4_ANIMAL, true);
    EXPECT_EQ(race_memory[7].known_flags[3], MON4_PERSON);
    memory_learn(rec, LEARN_FLAGS1, MON1_UNIQUE | MON1_EGO, true);
    EXPECT_EQ(unique_memory[2].known_flags[0], MON1_UNIQUE) << "word 1 masked by the unique's flags";
    EXPECT_EQ(race_memory[7].known_flags[0], 0u) << "word 1 stays the unique's";
    // The counter stops at 255. If it wrapped at 256, 300 calls would leave 44.
    for (int i = 0; i < 300; i++) memory_learn(rec, LEARN_WAKE, 0, true);
    EXPECT_EQ(unique_memory[2].wake_count, 255);
}

TEST_F(MonsterTest, WeaknessesAreLearntOnlyWhereThePlayerIsProtected)
{
    int smart = support::put_monster(3, 2, 2);
    ASSERT_NE(smart, 0);
    // The flag belongs to the race entry, not to this one monster, so it is changed in
    // monster_info.
    monster_info[3].flags[0] |= MON1_SMART;
    player.free_action = 1;
    learn_player_weakness(smart, ATTACK_PARALYSIS);
    learn_player_weakness(smart, ATTACK_FIRE); // no fire resistance
    EXPECT_EQ(monster_list[smart].learned, 1u << ATTACK_PARALYSIS);
    // The player now resists fire, so stupidity is the only thing left to prevent learning it. The
    // paralysis bit learnt earlier must remain.
    monster_info[3].flags[0] = (monster_info[3].flags[0] & ~MON1_SMART) | MON1_STUPID;
    player.resist[2] = 50;
    learn_player_weakness(smart, ATTACK_FIRE);
    EXPECT_EQ(monster_list[smart].learned, 1u << ATTACK_PARALYSIS);
}

} // namespace
