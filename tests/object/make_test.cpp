// Object generation: allocation chances, bonus rolls, dice scaling, the
// stacking rule, the object list with its piles, dropping, charges, values
// and a run of made objects from the shipped files.
#include "tests/object/object_fixture.h"

#include "data/flag_names.h"

using object_test::ObjectFixture;

namespace {

// Checks the rules by which objects are made, merged, stored, priced and dropped. Fixed inputs
// have results worked out beforehand, while random ones are held to ranges, averages or a repeated
// seed. A record from make is a plain value until add_to_pile enters it in the object list and
// links it to a grid, after which the tests follow it through grid_object, pile_count and
// object_count. Changes to kind_info and artifact_info are undone by the fixture, but
// forget_kind_table has to be called by hand once allocation chances change.
struct MakeTest : ObjectFixture {};

TEST_F(MakeTest, AllocationChanceLiesBetweenPoints)
{
    kind_entry k{};
    k.alloc_level[0] = 10;
    k.alloc_chance[0] = 40;
    k.alloc_level[1] = 30;
    k.alloc_chance[1] = 80;
    // Between two points the chance moves in a straight line: level 20 is halfway from 10 to 30
    // and gives 60, and level 29 gives 40 + 40 * 19 / 20 = 78. Below the first point it is 0, and
    // past the last it stays at 80.
    struct { int level, chance; } const cases[] = {{5, 0}, {10, 40}, {20, 60}, {29, 78}, {30, 80}, {50, 80}};
    for (const auto& c : cases) EXPECT_EQ(kind_alloc_chance(k, c.level), c.chance) << "level " << c.level;

    kind_entry deep{};
    deep.alloc_level[0] = 30;
    deep.alloc_chance[0] = 100;
    EXPECT_EQ(kind_alloc_chance(deep, 10), 0);
}

TEST_F(MakeTest, KindAboveTheLevelIsNeverChosen)
{
    // With the first chance of each kind at zero, the potion set up below is the one kind that the
    // draw at level 40 may return.
    for (int i = 1; i < kind_head.record_count; i++) kind_info[i].alloc_chance[0] = 0;
    const int deep = kind(TV_POTION, 1);
    kind_info[deep].alloc_level[0] = 30;
    kind_info[deep].alloc_chance[0] = 50;
    forget_kind_table();
    // One level in twenty is raised at random; at level 3 it cannot reach 30 often.
    int chosen = 0;
    // One draw in twenty makes about 10 raised levels in 200, so even if each of them reached 30
    // the count would stay near 10.
    for (int i = 0; i < 200; i++) chosen += choose_kind(3) == deep;
    EXPECT_LT(chosen, 20);
    forget_kind_table();
    EXPECT_EQ(choose_kind(40), deep);
    // The table now reflects chances that TearDown is about to put back, so it is dropped here for
    // the sake of the next test.
    forget_kind_table();
}

TEST_F(MakeTest, BonusRollStaysInRangeWithItsMean)
{
    // The same maximum of 10 is rolled at the two ends of the level scale. The sums give the
    // averages, which must lie near 0 at level 0 and near 10 at level 127.
    long low = 0, high = 0;
    for (int i = 0; i < 2000; i++) {
        const int a = bonus_roll(10, 0), b = bonus_roll(10, 127);
        ASSERT_GE(a, 0);
        ASSERT_LE(b, 10);
        low += a;
        high += b;
    }
    EXPECT_LT(low / 2000.0, 1.5);
    EXPECT_GT(high / 2000.0, 8.5);
    EXPECT_LE(high / 2000.0, 10.0);
}

TEST_F(MakeTest, DiceScaleToThePercentage)
{
    // The number of dice is scaled and rounded down, and the sides make up the rest of the scaled
    // maximum. For 3d6 at 50 percent, 1.5 becomes 1 die and 18 * 50 / 100 = 9 gives its sides. For
    // 2d5 at 150 percent, 3 dice share 15 and keep 5 sides.
    struct { int d, s, percent, out_d, out_s; } const cases[] = {
        {2, 5, 150, 3, 5}, {2, 5, 100, 2, 5}, {1, 4, 200, 2, 4}, {3, 6, 50, 1, 9},
    };
    for (const auto& c : cases) {
        int d = 0, s = 0;
        scale_dice(c.d, c.s, c.percent, &d, &s);
        EXPECT_EQ(d, c.out_d) << c.d << "d" << c.s << " at " << c.percent;
        EXPECT_EQ(s, c.out_s) << c.d << "d" << c.s << " at " << c.percent;
    }
}

TEST_F(MakeTest, StackingRules)
{
    // Both options start off, and each is switched on later for its own cases, so that a changed
    // answer can be laid to that option alone.
    set_option(opt::stack_force_notes, false);
    set_option(opt::stack_force_costs, false);
    // The sum of both numbers decides: 60 + 60 = 120 is too many, while 50 + 49 = 99 still fits.
    object_record p60 = make(TV_POTION, 1, 60), p49 = make(TV_POTION, 1, 49), p50 = make(TV_POTION, 1, 50);
    EXPECT_FALSE(objects_stack(p60, p60));
    EXPECT_TRUE(objects_stack(p50, p49));

    // Rods have a lower limit than potions: 3 + 1 = 4 stacks and 3 + 2 = 5 does not. For the
    // talismans below 5 is still allowed and 6 is refused.
    object_record rod2 = make(TV_ROD, 1, 2), rod3 = make(TV_ROD, 1, 3), rod1 = make(TV_ROD, 1, 1);
    EXPECT_TRUE(objects_stack(rod3, rod1));
    EXPECT_FALSE(objects_stack(rod3, rod2));
    object_record tal3 = make(TV_TALISMAN, 1, 3), tal2 = make(TV_TALISMAN, 1, 2);
    EXPECT_TRUE(objects_stack(tal3, tal2));
    EXPECT_FALSE(objects_stack(tal3, tal3));

    object_record sword = make(TV_SWORD, 1), other = make(TV_SWORD, 1);
    EXPECT_FALSE(objects_stack(sword, other)) << "unidentified weapons";
    mark_object_known(&sword);
    mark_object_known(&other);
    EXPECT_TRUE(objects_stack(sword, other));
    other.tohit = 3;
    EXPECT_FALSE(objects_stack(sword, other));

    object_record a = make(TV_POTION, 1), b = make(TV_POTION, 1);
    a.note = inscription("強い");
    EXPECT_FALSE(objects_stack(a, b));
    // The option lets an inscribed object join one without an inscription. Two different
    // inscriptions still keep the objects apart.
    set_option(opt::stack_force_notes, true);
    EXPECT_TRUE(objects_stack(a, b));
    b.note = inscription("弱い");
    EXPECT_FALSE(objects_stack(a, b));
    set_option(opt::stack_force_notes, false);

    object_record c = make(TV_POTION, 1), d = make(TV_POTION, 1);
    c.discount = 20;
    EXPECT_FALSE(objects_stack(c, d));
    set_option(opt::stack_force_costs, true);
    EXPECT_TRUE(objects_stack(c, d));
    // discount now holds a feeling in one object and a price cut of 20 in the other. One field
    // cannot keep both, so the option does not help here.
    d.discount = FEEL_GOOD;
    EXPECT_FALSE(objects_stack(c, d)) << "a feeling and a discount";
}

TEST_F(MakeTest, MergeCarriesKnowledgeInscriptionAndCharge)
{
    object_record stack = make(TV_ROD, 1, 1), other = make(TV_ROD, 1, 2);
    stack.timeout = 5;
    other.timeout = 7;
    other.ident |= IDENT_KNOWN;
    other.note = inscription("@z1");
    other.discount = 30;
    // The merge is called directly, without asking objects_stack first. Numbers add up to 1 + 2 =
    // 3 and the charging times to 5 + 7 = 12, while knowledge, inscription and discount come over
    // from the object that has them.
    merge_into_stack(&stack, other);
    EXPECT_EQ(stack.number, 3);
    EXPECT_TRUE(stack.ident & IDENT_KNOWN);
    EXPECT_EQ(stack.note, other.note);
    EXPECT_EQ(stack.discount, 30);
    EXPECT_EQ(stack.timeout, 12);
}

TEST_F(MakeTest, PilesHoldAtMostTwentyFourAndRelinkOnRemoval)
{
    for (int i = 0; i < PILE_MAX; i++) {
        object_record o = make(TV_SWORD, 1);
        // Unidentified weapons do not stack, so the swords must be known for the twin further down
        // to find its match.
        mark_object_known(&o);
        o.tohit = static_cast<std::int16_t>(i); // none stack
        ASSERT_NE(add_to_pile(3, 3, o), 0) << i;
    }
    EXPECT_EQ(pile_count(3, 3), PILE_MAX);
    EXPECT_EQ(add_to_pile(3, 3, make(TV_SHIELD, 1)), 0);
    // An object that stacks still merges into a full pile.
    object_record twin = make(TV_SWORD, 1);
    mark_object_known(&twin);
    twin.tohit = 5;
    const int merged = add_to_pile(3, 3, twin);
    ASSERT_NE(merged, 0);
    EXPECT_EQ(object_at(merged).number, 2);
    // The second object in the chain is taken, so the removal has to join its two neighbours and
    // cannot just move the grid's link.
    const int middle = object_at(grid_object[3][3]).next_o_idx;
    remove_object(middle);
    // The twin raised a number to 2 without adding a record, so one removal leaves 23 of the 24.
    EXPECT_EQ(pile_count(3, 3), PILE_MAX - 1);
    EXPECT_EQ(object_count, PILE_MAX - 1);
    remove_pile(3, 3);
    EXPECT_EQ(grid_object[3][3], 0);
    EXPECT_EQ(object_count, 0);
}

TEST_F(MakeTest, FullListGivesNoSlotAndCompactionClosesGaps)
{
    // Slot 0 is not used, so a list of size 6 has room for the five swords placed at x = 3 to 7.
    init_object_list(6);
    level_ready = true;
    for (int i = 1; i < 6; i++) {
        object_record o = make(TV_SWORD, 1);
        o.tohit = static_cast<std::int16_t>(i);
        ASSERT_NE(add_to_pile(2, 2 + i, o), 0);
    }
    EXPECT_EQ(take_object_slot(), 0);
    EXPECT_EQ(last_message(), "アイテムが多すぎる！");
    remove_object(grid_object[2][3]);
    remove_object(grid_object[2][4]);
    // An argument of 0 asks for no deletions, just for the gaps to be closed. Three of the five
    // swords are left, they fill slots 1 to 3, and object_max drops to 4.
    compress_objects(0);
    EXPECT_EQ(object_max, 4);
    for (int x = 5; x <= 7; x++) {
        const int o = grid_object[2][x];
        ASSERT_GT(o, 0);
        ASSERT_LT(o, object_max);
        EXPECT_EQ(object_at(o).pos_x, x) << "the moved object's grid link follows it";
    }
}

TEST_F(MakeTest, LeavingALevelLosesOrFreesArtifacts)
{
    // The two artifacts differ in what the player knows: the first is met and its object
    // identified, the second is neither.
    const int a1 = limits->first_normal_artifact, a2 = a1 + 1;
    artifact_info[a1].art_state = ART_CREATED | ART_KNOWN; // the player has met it
    artifact_info[a2].art_state = ART_CREATED;
    object_record seen = make(TV_SWORD, 1), unseen = make(TV_SWORD, 1);
    seen.a_idx = static_cast<std::uint8_t>(a1);
    mark_object_known(&seen);
    unseen.a_idx = static_cast<std::uint8_t>(a2);
    add_to_pile(2, 2, seen);
    add_to_pile(2, 4, unseen);
    level_ready = true;
    set_option(opt::birth_preserve, false);
    clear_object_list();
    // Masking with both bits checks two things at once: the artifact still counts as created, and
    // it was not marked lost.
    EXPECT_EQ(artifact_info[a1].art_state & (ART_CREATED | ART_LOST), ART_CREATED);
    EXPECT_EQ(artifact_info[a2].art_state & (ART_CREATED | ART_LOST), ART_CREATED | ART_LOST);
    EXPECT_TRUE(artifact_info[a2].art_state & ART_KNOWN);
    EXPECT_EQ(grid_object[2][2], 0);
    // An empty list has object_max 1, since slot 0 is not handed out.
    EXPECT_EQ(object_max, 1);

    // With preserve an unidentified artifact can be found again.
    artifact_info[a2].art_state = ART_CREATED;
    // The list was emptied above, so the record has to be placed again before the second clearing.
    add_to_pile(2, 4, unseen);
    set_option(opt::birth_preserve, true);
    clear_object_list();
    EXPECT_FALSE(artifact_info[a2].art_state & ART_CREATED);
}

TEST_F(MakeTest, CompactionDeletesFarObjectsFirst)
{
    // This fills the player's row from x = 1 to 27, with the player at x = 10, so the distances
    // range from 0 to 17.
    for (int x = 1; x < 28; x++) add_to_pile(5, x, make(TV_POTION, 1));
    const int before = object_count;
    // Five deletions are asked for, which leaves 22 of the 27 potions and an object_max of 23.
    compress_objects(5);
    EXPECT_EQ(object_count, before - 5);
    EXPECT_GT(grid_object[5][10], 0) << "the object under the player stays";
    EXPECT_EQ(object_max, object_count + 1) << "no gaps are left";
}

TEST_F(MakeTest, DropsLandNearAndBreakOrVanish)
{
    object_record potion = make(TV_POTION, 1);
    // The second argument is the chance to break. At 0 the potion has to survive, and it may lie
    // anywhere within three steps of the target.
    drop_object_near(potion, 0, 5, 10);
    int found = 0;
    for (int y = 2; y <= 8; y++)
        for (int x = 7; x <= 13; x++) found += pile_count(y, x);
    EXPECT_EQ(found, 1);

    drop_object_near(potion, 100, 5, 10);
    // The first potion still lies on the floor, so a count of one means that the second was never
    // added.
    EXPECT_EQ(object_count, 1);
    EXPECT_NE(last_message().find("は消えた。"), std::string::npos);

    object_record art = make(TV_SWORD, 1);
    art.a_idx = static_cast<std::uint8_t>(limits->first_normal_artifact);
    drop_object_near(art, 100, 5, 10);
    EXPECT_EQ(object_count, 2) << "artifacts never break";
}

TEST_F(MakeTest, ChargesComeFromTheTable)
{
    for (int i = 0; i < 50; i++) {
        // Each round starts from a fresh wand, because add_magic writes the charges into pval. The
        // results must lie from 9 to 28.
        object_record wand = make(TV_WAND, 0);
        add_magic(&wand, 10, false, false, false, false);
        EXPECT_GE(wand.pval, 9);
        EXPECT_LT(wand.pval, 29);
    }
    // A staff beyond the table keeps its kind's charges.
    for (int k = 1; k < kind_head.record_count; k++) {
        if (kind_info[k].tval != TV_STAFF || kind_info[k].sval <= 30) continue;
        object_record staff{};
        // prepare_object copies the kind's pval into the staff, and add_magic must leave that
        // value alone here.
        prepare_object(&staff, k);
        add_magic(&staff, 10, false, false, false, false);
        EXPECT_EQ(staff.pval, kind_info[k].pval);
    }
}

TEST_F(MakeTest, WorthFollowsKnowledgeCursesAndDiscounts)
{
    object_record potion = make(TV_POTION, 1);
    kind_info[potion.kind].aware = 0;
    // A potion of an unknown kind has a flat worth of 100, whatever its real cost.
    EXPECT_EQ(object_worth(potion), 100);
    kind_info[potion.kind].aware = 1;
    const std::int32_t full = object_worth(potion);
    EXPECT_EQ(full, kind_info[potion.kind].cost);
    potion.discount = 50;
    // The amount taken off is rounded down, not the price that remains: a cost of 25 would lose 12
    // and leave 13.
    EXPECT_EQ(object_worth(potion), full - full / 2);

    object_record sword = make(TV_SWORD, 1);
    mark_object_known(&sword);
    sword.tohit = 2;
    sword.toac = 0;
    // With the armour bonus at zero, the 1200 above the kind's cost comes from the two points of
    // to-hit alone.
    EXPECT_EQ(object_worth(sword), kind_info[sword.kind].cost + 1200);
    sword.ident |= IDENT_CURSED;
    EXPECT_EQ(object_worth(sword), 0);
}

TEST_F(MakeTest, WorthOfHugeBonusesStopsAtTheLargestValueInsteadOfWrapping)
{
    // Speed is priced at 150000 a point: 20000 points come to 3 000 000 000,
    // past what 32 bits hold.
    object_record ring = make(TV_RING, 3); // an uncursed ring, made a ring of speed
    kind_info[ring.kind].flags[0] |= OBJ1_SPEED;
    kind_info[ring.kind].cost = 100;
    mark_object_known(&ring);
    // Any other bonus would add to the price, so both are cleared and the sum is just 100 for the
    // kind plus the speed.
    ring.tohit = ring.toac = 0;
    const struct {
        int pval, discount;
        std::int64_t worth;
    } cases[] = {
        {10, 0, 100 + 1500000},
        {20000, 0, 2147483647},
        {20000, 50, 1500000050}, // the discount comes off the whole sum
        {30000, 90, 450000010},
    };
    // The sum is built in more than 32 bits and cut to 2147483647 after the discount. At 20000
    // points it is 3000000100, which is capped at full price, but half of it is 1500000050 and
    // fits. At 30000 points, a tenth of 4500000100 is 450000010.
    for (const auto& c : cases) {
        ring.pval = static_cast<std::int16_t>(c.pval);
        ring.discount = static_cast<std::uint8_t>(c.discount);
        EXPECT_EQ(object_worth(ring), c.worth) << c.pval << " at " << c.discount << "% off";
    }
}

TEST_F(MakeTest, MadeObjectsAreWhole)
{
    int artifacts = 0, egos = 0;
    for (int depth : {1, 10, 30, 60, 100}) {
        object_level = depth;
        player.depth = static_cast<std::int16_t>(depth);
        for (int i = 0; i < 300; i++) {
            object_record o{};
            // Each ninth object is great, and as 9 is a multiple of 3 it is good as well, so great
            // is never asked for without good.
            const bool good = i % 3 == 0, great = i % 9 == 0;
            // An attempt may fail to make anything. It is skipped, and the totals after the loops
            // show that enough attempts succeed.
            if (!create_object(&o, good, great, true)) continue;
            ASSERT_GT(o.kind, 0);
            ASSERT_GE(o.number, 1);
            ASSERT_LE(o.number, STACK_MAX);
            if (o.a_idx) {
                artifacts++;
                EXPECT_TRUE(artifact_info[o.a_idx].art_state & ART_CREATED);
            }
            if (o.e_idx) egos++;
            char buf[200];
            describe_object(buf, sizeof buf, o, true, DESC_FULL);
            EXPECT_GT(std::strlen(buf), 0u);
        }
        // Making an object may raise object_level for a while. If it were not put back, later
        // objects would be made for too deep a level.
        EXPECT_EQ(object_level, depth) << "object_level comes back";
    }
    EXPECT_GT(egos, 0);
    EXPECT_GT(artifacts, 0);
    EXPECT_TRUE(good_item_found);
}

TEST_F(MakeTest, SameSeedMakesTheSameObjects)
{
    auto run = [this](std::uint32_t seed) {
        // An artifact made in one run is marked as created and could not turn up again in the
        // next, so each run starts from the saved records.
        std::copy(saved_artifacts.begin(), saved_artifacts.end(), artifact_info);
        table_index = 0; // seeding mixes from the current index
        seed_complex(seed);
        object_level = 25;
        std::string names;
        for (int i = 0; i < 40; i++) {
            object_record o{};
            // The bar separates the names, so that two different lists cannot run together into
            // the same text.
            if (create_object(&o, i % 4 == 0, false, false)) names += name(o, DESC_FULL) + "|";
        }
        return names;
    };
    const std::string first = run(77);
    EXPECT_EQ(first, run(77));
    EXPECT_NE(first, run(78));
}

TEST_F(MakeTest, GoldHasItsKindAndAValue)
{
    object_level = 20;
    for (int i = 0; i < 50; i++) {
        object_record g{};
        ASSERT_TRUE(create_gold(&g, 0));
        EXPECT_EQ(g.tval, TV_GOLD);
        EXPECT_GE(g.sval, 1);
        EXPECT_LE(g.sval, 18);
        // The amount of gold is in pval and is never below the cost of its kind.
        EXPECT_GE(g.pval, kind_info[g.kind].cost);
    }
}

} // namespace

namespace {

// Walls every grid within three steps of (5, 10) but the given floor grids.
void wall_around_player(std::initializer_list<std::pair<int, int>> floors)
{
    // The walls go up first and the floors are opened afterwards, since the floors lie inside the
    // walled square. The player's own grid is walled too unless the caller lists it.
    for (int y = 2; y <= 8; y++)
        for (int x = 7; x <= 13; x++) set_grid_feat(y, x, FEAT_WALL_EXTRA);
    for (auto [y, x] : floors) set_grid_feat(y, x, FEAT_FLOOR);
}

} // namespace

TEST_F(MakeTest, DropsThatMissTheFeetSayWhereTheyLanded)
{
    // The player stands on a staircase: the drop rolls to the floor beside it.
    wall_around_player({{5, 11}});
    set_grid_feat(5, 10, FEAT_LESS);
    drop_object_near(make(TV_POTION, 1), 0, 5, 10);
    EXPECT_EQ(pile_count(5, 11), 1);
    const std::string potion = name(make(TV_POTION, 1));
    // The message gives direction and distance from the target: (5, 11) is the grid just east of
    // (5, 10).
    EXPECT_EQ(last_message(), potion + "は足下に置けず、すぐ東の床に転がった。");

    // Where the player's grid takes it, nothing more is said.
    set_grid_feat(5, 10, FEAT_FLOOR);
    // The log is emptied so that a count of zero proves the second drop silent.
    init_messages();
    drop_object_near(make(TV_SHIELD, 1), 0, 5, 10);
    EXPECT_EQ(pile_count(5, 10), 1);
    EXPECT_EQ(message_count(), 0);
}

TEST_F(MakeTest, AFullPileIsNoPlaceToDropWhileRoomIsNear)
{
    // Two full piles close by score better than a pile of 23 two steps away;
    // only that last one can take the drop.
    wall_around_player({{5, 10}, {6, 11}, {7, 12}});
    const struct {
        int y, x, count;
    } piles[] = {{5, 10, PILE_MAX}, {6, 11, PILE_MAX}, {7, 12, PILE_MAX - 1}};
    for (const auto& p : piles)
        for (int i = 0; i < p.count; i++) {
            object_record o = make(TV_SWORD, 1);
            mark_object_known(&o);
            // The row keeps the bonuses of the three piles apart: they start at 500, 600 and 700,
            // and i adds at most 23.
            o.tohit = static_cast<std::int16_t>(i + 100 * p.y); // none stack
            ASSERT_NE(add_to_pile(p.y, p.x, o), 0);
        }
    drop_object_near(make(TV_SHIELD, 1), 0, 5, 10);
    // The shield is the 24th object on this grid. Had the drop settled for one of the nearer full
    // piles, there would have been no room for it.
    EXPECT_EQ(pile_count(7, 12), PILE_MAX) << "the drop must not vanish";
    EXPECT_EQ(last_message(), name(make(TV_SHIELD, 1)) + "は足下に置けず、南東へ2マス先の床に転がった。");
}
