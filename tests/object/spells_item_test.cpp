// The item spell routines: curses laid and lifted, forgetting, the
// enchantment table, branding, identification, recharging, hypercharging,
// and the detection of floor objects on the map panel.
#include "tests/object/object_fixture.h"

#include "data/flag_names.h"
#include "world/spells.h"

using object_test::ObjectFixture;

namespace {

// Casts the item spells on objects set straight into inventory slots or laid on the floor, then
// checks the record, the returned value and the newest message. wear and hold return a reference
// into the inventory, so a test sees what a spell did through its own variable. Spells that ask
// for an item read their answer from the input queue, so keys has to be called before them.
// Chances are checked by counting successes over many tries and holding the count between two
// bounds.
struct SpellItemTest : ObjectFixture {
    void SetUp() override
    {
        ObjectFixture::SetUp();
        // This comes after the base SetUp has saved the kind records, so the base TearDown undoes
        // it.
        for (int k = 1; k < kind_head.record_count; k++) kind_info[k].aware = 1;
    }
    void TearDown() override
    {
        wipe_inventory();
        ObjectFixture::TearDown();
    }
    // The reference belongs to the slot, not to the object put there. After wipe_inventory or
    // another wear on the same slot it shows the new contents.
    static object_record& wear(int slot, object_record o)
    {
        inventory[static_cast<std::size_t>(slot)] = o;
        recount_inventory();
        return inventory[static_cast<std::size_t>(slot)];
    }
    // Pack and worn items share one array, so wear serves both. The second name marks a pack slot
    // for the reader.
    static object_record& hold(int slot, object_record o) { return wear(slot, o); }
};

TEST_F(SpellItemTest, DarkCursesRuinTheArmourOrTheWeapon)
{
    struct curse_case {
        int slot, tval, ego;
        bool (*curse)();
        const char* resisted;
    };
    const curse_case cases[] = {
        {INVEN_BODY, TV_SOFT_ARMOR, EGO_BLASTED_B, curse_body_armour,
         "恐怖の暗黒オーラが防具を包み込もうとしたが、%sはそれを跳ね返した！"},
        {INVEN_WIELD, TV_SWORD, EGO_BLASTED_A, curse_melee_weapon,
         "恐怖の暗黒オーラが武器を包み込もうとしたが、%sはそれを跳ね返した！"},
    };
    for (const curse_case& c : cases) {
        wipe_inventory();
        EXPECT_FALSE(c.curse()) << "an empty slot";
        object_record& o = wear(c.slot, make(c.tval, c.tval == TV_SWORD ? 1 : 1));
        // Both bonuses start at 5, so the test can tell the one that is driven below zero from the
        // one that is merely cleared.
        o.tohit = o.toac = 5;
        ASSERT_TRUE(c.curse());
        EXPECT_EQ(message_type_of(0), MSG_ITEM_DAMAGE);
        EXPECT_EQ(o.e_idx, c.ego);
        EXPECT_TRUE(object_is_cursed(o));
        EXPECT_TRUE(object_is_broken(o));
        // The penalty falls on the bonus that suits the item: armour class for the body armour,
        // to-hit for the weapon.
        const int bonus = c.slot == INVEN_BODY ? o.toac : o.tohit;
        const int other = c.slot == INVEN_BODY ? o.tohit : o.toac;
        EXPECT_LE(bonus, -2);
        EXPECT_GE(bonus, -10);
        EXPECT_EQ(other, 0);
        EXPECT_FALSE(c.curse()) << "already cursed";

        // An artifact throws the curse off three times in four.
        int resisted = 0;
        for (int i = 0; i < 400; i++) {
            // Each try needs a fresh artifact, because a ruined one is cursed already and the
            // spell would refuse it.
            object_record& a = wear(c.slot, make(c.tval, 1));
            a.a_idx = 1;
            ASSERT_TRUE(c.curse());
            // A curse that takes hold also clears the artifact number, so a number that is still
            // there means the curse was resisted.
            if (a.a_idx) {
                resisted++;
                EXPECT_EQ(message_type_of(0), MSG_ITEM_RESIST);
            }
        }
        // Three in four of 400 tries is 300. The bounds allow nearly 40 either way, over four
        // times the usual spread of about 9.
        EXPECT_GT(resisted, 260);
        EXPECT_LT(resisted, 340);
    }
}

TEST_F(SpellItemTest, CurseEquipmentLowersBonusesOfPlainItems)
{
    object_record& sword = wear(INVEN_WIELD, make(TV_SWORD, 1));
    object_record& armour = wear(INVEN_BODY, make(TV_SOFT_ARMOR, 1));
    object_record& artifact = wear(INVEN_OUTER, make(TV_CLOAK, 1));
    artifact.a_idx = 1;
    object_record& ring = wear(INVEN_LEFT, make(TV_RING, 1));
    // The kind itself may make a cursed ring. Clearing the flags means that a curse seen below
    // could have come from the spell alone.
    ring.ident = 0; // a plain ring, whatever its kind
    ASSERT_TRUE(curse_equipment());
    EXPECT_EQ(last_message(), "恐怖の暗黒オーラがあなたの装備を包み込んだ！");
    EXPECT_TRUE(object_is_cursed(sword));
    // The bonus starts at zero, so these bounds are the penalty itself, one to four points.
    EXPECT_GE(sword.tohit, -4);
    EXPECT_LE(sword.tohit, -1);
    EXPECT_EQ(sword.toac, 0);
    EXPECT_TRUE(object_is_cursed(armour));
    EXPECT_GE(armour.toac, -4);
    EXPECT_LE(armour.toac, -1);
    EXPECT_FALSE(object_is_cursed(artifact));
    EXPECT_FALSE(object_is_cursed(ring)) << "rings are not among the slots";
    // Sword and armour are cursed by now and the artifact is passed over, so the second call finds
    // nothing to do and returns false.
    EXPECT_FALSE(curse_equipment()) << "nothing left to curse";
}

TEST_F(SpellItemTest, LiftingCursesStopsAtHeavyAndPermanentOnes)
{
    const int light = kind(TV_SWORD, 1), heavy = kind(TV_SOFT_ARMOR, 1), perma = kind(TV_CLOAK, 1);
    // The weight of a curse is set on the kind, while the object itself just carries IDENT_CURSED.
    // The permanent one is heavy as well, so it must withstand even the strong spell.
    kind_info[heavy].flags[2] |= OBJ3_HEAVY_CURSE;
    kind_info[perma].flags[2] |= OBJ3_HEAVY_CURSE | OBJ3_PERMA_CURSE;
    // All three items are rebuilt before each spell, since the first call frees the sword and
    // would spoil the second count.
    auto dress = [&]() {
        for (auto [slot, k] : {std::pair{INVEN_WIELD, light}, std::pair{INVEN_BODY, heavy}, std::pair{INVEN_OUTER, perma}}) {
            object_record o{};
            prepare_object(&o, k);
            o.number = 1;
            o.ident |= IDENT_CURSED;
            wear(slot, o);
        }
    };
    dress();
    // The return value is the number of curses lifted: the sword alone here, and sword and armour
    // with the strong form below.
    EXPECT_EQ(lift_curses(false), 1);
    EXPECT_FALSE(object_is_cursed(inventory[INVEN_WIELD]));
    EXPECT_EQ(inventory[INVEN_WIELD].discount, FEEL_UNCURSED);
    EXPECT_TRUE(inventory[INVEN_WIELD].ident & IDENT_SENSE);
    EXPECT_TRUE(object_is_cursed(inventory[INVEN_BODY]));
    dress();
    EXPECT_EQ(lift_curses(true), 2);
    EXPECT_FALSE(object_is_cursed(inventory[INVEN_BODY]));
    EXPECT_TRUE(object_is_cursed(inventory[INVEN_OUTER]));
}

TEST_F(SpellItemTest, ForgettingSparesFullyKnownObjects)
{
    player.stat_effective[A_INT] = 0; // every draw forgets
    object_record& known = hold(0, make(TV_SWORD, 1));
    mark_object_known(&known);
    // The feeling is set by hand to show that forgetting clears it along with the knowledge.
    known.discount = FEEL_GOOD;
    object_record& mental = hold(1, make(TV_SWORD, 2));
    mark_object_known(&mental);
    // IDENT_MENTAL is the one difference in knowledge between the two swords, and it is what
    // protects the second.
    mental.ident |= IDENT_MENTAL;
    forget_knowledge();
    EXPECT_FALSE(known.ident & IDENT_KNOWN);
    EXPECT_EQ(known.discount, 0);
    EXPECT_TRUE(mental.ident & IDENT_KNOWN);

    // The sharpest minds keep their knowledge on draws below 30 of 50.
    player.stat_effective[A_INT] = 40;
    int forgot = 0;
    for (int i = 0; i < 500; i++) {
        // The sword is made known again in each round, since one lost draw would otherwise count
        // for all the rounds after it.
        mark_object_known(&known);
        forget_knowledge();
        if (!(known.ident & IDENT_KNOWN)) forgot++;
    }
    // Draws of 30 and above lose the knowledge, 20 in 50, so about 200 of the 500 rounds should
    // forget.
    EXPECT_GT(forgot, 150);
    EXPECT_LT(forgot, 250);
}

TEST_F(SpellItemTest, EnchantmentFollowsTheBonusTable)
{
    struct enchant_case { int bonus, number, tval, least, most; };
    // Of 200 single tries: always below 0 and at 0, 5 in 100 at 9, never at
    // 15 or above; a stack of five tries one time in five; twenty missiles
    // count as one.
    const enchant_case cases[] = {
        {-3, 1, TV_SWORD, 200, 200}, {0, 1, TV_SWORD, 200, 200}, {9, 1, TV_SWORD, 2, 25},
        {15, 1, TV_SWORD, 0, 0},     {20, 1, TV_SWORD, 0, 0},    {0, 5, TV_SWORD, 20, 60},
        {0, 20, TV_SHOT, 200, 200},
    };
    for (const enchant_case& c : cases) {
        int raised = 0;
        for (int i = 0; i < 200; i++) {
            // A new object for each try keeps the bonus at the value under test, because a success
            // would move it up the table.
            object_record o = make(c.tval, 1, c.number);
            o.tohit = static_cast<std::int16_t>(c.bonus);
            if (enchant_object(o, 1, ENCHANT_TOHIT)) {
                raised++;
                EXPECT_EQ(o.tohit, c.bonus + 1);
            }
        }
        EXPECT_GE(raised, c.least) << c.bonus << " x" << c.number;
        EXPECT_LE(raised, c.most) << c.bonus << " x" << c.number;
    }
    // Armour bonuses only when asked for.
    object_record o = make(TV_SOFT_ARMOR, 1);
    // The second argument is the number of tries. Each may add a point, so three of them take the
    // armour from 0 to 3.
    EXPECT_TRUE(enchant_object(o, 3, ENCHANT_TOAC));
    EXPECT_EQ(o.toac, 3);
    EXPECT_EQ(o.tohit, 0);
}

TEST_F(SpellItemTest, EnchantPromptReportsFailure)
{
    object_record& sword = hold(0, make(TV_SWORD, 1));
    // At 15 the table gives no chance at all, so the failure is certain.
    sword.tohit = 15;
    keys("a");
    // The result is true although the enchantment failed: it tells that an item was chosen. It is
    // false further down, where nothing can be chosen.
    EXPECT_TRUE(enchant_prompt(1, 0));
    EXPECT_EQ(last_message(), "強化に失敗した。");
    sword.tohit = 0;
    keys("a");
    EXPECT_TRUE(enchant_prompt(1, 0));
    EXPECT_EQ(sword.tohit, 1);
    EXPECT_EQ(last_message(), name(sword) + "が明るく輝いた！");
    wipe_inventory();
    EXPECT_FALSE(enchant_prompt(1, 0));
    EXPECT_EQ(last_message(), "強化できるアイテムがない。");
}

TEST_F(SpellItemTest, BrandsTakeTheEgoOfTheirKind)
{
    object_record& sword = hold(0, make(TV_SWORD, 1));
    keys("a");
    EXPECT_TRUE(brand_object(0, 69, 0));
    EXPECT_EQ(sword.e_idx, 69);
    EXPECT_EQ(last_message(), "あなたの" + name(sword) + "は炎のオーラで覆われた！");

    // Missiles get the missile ego of the same brand, with extra to-hit.
    wipe_inventory();
    object_record& shots = hold(0, make(TV_SHOT, 1, 20));
    keys("a");
    EXPECT_TRUE(brand_object(TV_SHOT, 69, 1));
    // The caller asks for ego 69 both times. For shots it is exchanged for 141, the missile form
    // of that brand.
    EXPECT_EQ(shots.e_idx, 141);
    // The brand brings an enchantment with it, which lifts the to-hit bonus from zero.
    EXPECT_GE(shots.tohit, 1);

    // Two swords in one stack cannot be branded.
    wipe_inventory();
    object_record& pair = hold(0, make(TV_SWORD, 1, 2));
    keys("a");
    // The refusal still returns true, as the failed enchantment does, so e_idx and the message
    // have to show that nothing was branded.
    EXPECT_TRUE(brand_object(0, 65, 0));
    EXPECT_EQ(pair.e_idx, 0);
    EXPECT_EQ(last_message(), "強化に失敗した。");
}

TEST_F(SpellItemTest, IdentifyingNamesWhereTheObjectIs)
{
    // SetUp made the kinds aware. That is taken back here, so that the awareness checked below
    // must come from identifying the wand.
    for (int k = 1; k < kind_head.record_count; k++) kind_info[k].aware = 0;
    object_record& wand = hold(0, make(TV_WAND, 0));
    keys("a");
    EXPECT_TRUE(identify_one());
    EXPECT_TRUE(object_is_known(wand));
    EXPECT_TRUE(object_is_aware(wand));
    EXPECT_EQ(last_message(), "ザック中: " + name(wand, DESC_FULL) + "(a)。");
    EXPECT_EQ(message_type_of(0), MSG_DESCRIBE);
    // The wand is the one item carried and is known by now, so no choice is offered and no key is
    // needed.
    EXPECT_FALSE(identify_one());
    EXPECT_EQ(last_message(), "鑑定できるアイテムがない。");

    const int o_idx = add_to_pile(player.pos_y, player.pos_x, make(TV_SWORD, 1));
    // A floor object is passed as the negative of its index, while inventory slots are not
    // negative. That keeps floor object 1 apart from slot 1.
    identify_object(-o_idx);
    EXPECT_EQ(last_message(), "床上: " + name(object_at(o_idx), DESC_FULL) + "。");

    object_record& worn = wear(INVEN_BODY, make(TV_SOFT_ARMOR, 1));
    identify_all_carried();
    EXPECT_TRUE(object_is_known(worn));
}

TEST_F(SpellItemTest, RechargingAddsChargesOrBackfires)
{
    // A weak wand with few charges takes more.
    object_record& wand = hold(0, make(TV_WAND, 0));
    wand.pval = 0;
    // Both flags are set so that their loss can be seen: after a recharge the number of charges is
    // no longer known, and the wand no longer counts as empty.
    wand.ident |= IDENT_KNOWN | IDENT_EMPTY;
    keys("a");
    ASSERT_TRUE(recharge_item(60));
    EXPECT_GE(wand.pval, 3);
    // The charges gained depend on the power: 60 / 3 = 20 on top of a base of 3 gives 23 at most.
    EXPECT_LE(wand.pval, 3 + 60 / 3);
    EXPECT_FALSE(wand.ident & (IDENT_KNOWN | IDENT_EMPTY));

    // Too many charges already: the stack is destroyed.
    wand.pval = 30;
    keys("a");
    ASSERT_TRUE(recharge_item(60));
    EXPECT_EQ(last_message(), "激しい閃光が発生した。");
    // A kind of 0 means that the slot is empty, so the whole stack is gone and not just its
    // charges.
    EXPECT_EQ(inventory[0].kind, 0);

    // A rod beyond the power backfires and charges longer.
    object_record& rod = hold(0, make(TV_ROD, 0));
    rod.timeout = 50;
    keys("a");
    ASSERT_TRUE(recharge_item(2));
    // The backfire raises the waiting time from 50 to 300.
    EXPECT_EQ(rod.timeout, 300);
    EXPECT_EQ(last_message(), "魔力が逆噴射して、ロッドからさらに魔力を吸い取ってしまった！");
    // A strong recharge shortens the time, never below zero.
    rod.timeout = 10;
    keys("a");
    // A power of 1000 takes off far more than the 10 turns left, so the result has to stop at
    // zero.
    ASSERT_TRUE(recharge_item(1000));
    EXPECT_EQ(rod.timeout, 0);
}

TEST_F(SpellItemTest, HyperchargingSpeedsASingleRodOnce)
{
    object_record& rod = hold(0, make(TV_ROD, 0));
    rod.pval = 30;
    keys("a");
    ASSERT_TRUE(hypercharge_item());
    // A third of the rod's charging time is taken off: 30 becomes 20.
    EXPECT_EQ(rod.pval, 20);
    EXPECT_TRUE(rod.ident & IDENT_RECHARGED);
    // IDENT_RECHARGED bars the rod from a second treatment, and as nothing else is carried the
    // spell finds no item.
    EXPECT_FALSE(hypercharge_item());
    EXPECT_EQ(last_message(), "高速充填できるアイテムがない。");

    wipe_inventory();
    object_record& stack = hold(0, make(TV_ROD, 0, 2));
    stack.pval = 30;
    keys("a");
    // A stack of two may be chosen and the spell counts as used, but the charging time stays at
    // 30.
    ASSERT_TRUE(hypercharge_item());
    EXPECT_EQ(stack.pval, 30);
    EXPECT_EQ(last_message(), "魔法のエネルギーが消散し、効果がなかった。");
}

TEST_F(SpellItemTest, ObjectDetectionMarksOnlyThePanel)
{
    // The fixture's room is small, so a larger level is made in which some grids lie outside the
    // panel.
    generate_plain_level(66, 198);
    place_player(10, 10);
    player.panel_row = player.panel_col = 0;
    object_record gold{};
    ASSERT_TRUE(create_gold(&gold, 0));
    // Row 3 lies on the panel whose corner is at (0, 0), and row 40 lies below it. The swords that
    // follow do the same with columns 4 and 100.
    const int near_gold = add_to_pile(3, 3, gold), far_gold = add_to_pile(40, 3, gold);
    const int near_sword = add_to_pile(4, 4, make(TV_SWORD, 1)), far_sword = add_to_pile(4, 100, make(TV_SWORD, 1));
    const int wand = add_to_pile(5, 5, make(TV_WAND, 0));
    // The marks are cleared by hand, so that any mark found later was set by one of the detection
    // spells.
    for (int o : {near_gold, far_gold, near_sword, far_sword, wand}) object_at(o).marked = 0;

    // The order of the three spells matters because marks stay. sense_objects marks the sword as
    // well, so the two narrower spells have to be checked before it.
    EXPECT_TRUE(sense_magic());
    EXPECT_EQ(last_message(), "魔法のアイテムの存在を感じとった！");
    EXPECT_TRUE(object_at(wand).marked);
    EXPECT_FALSE(object_at(near_sword).marked) << "a plain sword holds no magic";
    EXPECT_TRUE(sense_gold());
    EXPECT_EQ(last_message(), "財宝の存在を感じとった！");
    EXPECT_TRUE(object_at(near_gold).marked);
    EXPECT_FALSE(object_at(far_gold).marked);
    EXPECT_FALSE(object_at(near_sword).marked);
    EXPECT_TRUE(sense_objects());
    EXPECT_EQ(last_message(), "アイテムの存在を感じとった！");
    EXPECT_TRUE(object_at(near_sword).marked);
    EXPECT_FALSE(object_at(far_sword).marked);
}

} // namespace
