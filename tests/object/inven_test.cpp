// The pack and equipment: sorted carrying, the overflow slot, ring slots,
// inscription tags and the "!" guard of the item prompt, wielding, taking
// off, dropping, destroying and what the character code reads of a worn item.
#include "tests/object/object_fixture.h"

#include "player/bonus.h"
#include "player/move.h"
#include "ui/command.h"

using object_test::ObjectFixture;

namespace {

// Each test starts with the kinds marked aware and the destroy question switched off, so a test
// that wants that question must set opt::verify_destroy itself.
struct InvenTest : ObjectFixture {
    void SetUp() override
    {
        ObjectFixture::SetUp();
        // Counting starts at 1 because kind 0 marks an empty slot, as the checks on
        // inventory[...].kind rely on.
        for (int k = 1; k < kind_head.record_count; k++) kind_info[k].aware = 1;
        set_option(opt::verify_destroy, false);
    }
    void TearDown() override
    {
        // This runs after every test, including those that never call register_object_commands,
        // and before the base fixture is taken down.
        remove_object_commands();
        ObjectFixture::TearDown();
    }
    // The record is taken by value, so a test can go on changing its own copy. The result is the
    // slot used, INVEN_PACK for the overflow slot, or -1 when nothing could be carried.
    static int carry(object_record o) { return pack_add(o); }
};

TEST_F(InvenTest, UnidentifiedWandsSortAfterIdentifiedOnes)
{
    object_record plain = make(TV_WAND, 2), known = make(TV_WAND, 2), potion = make(TV_POTION, 1);
    mark_object_known(&known);
    // The order of carrying differs from the expected order (potion, known wand, plain wand), so a
    // pack that merely appended would fail.
    carry(plain);
    carry(potion);
    carry(known);
    ASSERT_EQ(player.pack_count, 3);
    EXPECT_EQ(inventory[0].tval, TV_POTION) << "higher classes first";
    EXPECT_TRUE(inventory[1].ident & IDENT_KNOWN);
    EXPECT_FALSE(inventory[2].ident & IDENT_KNOWN);
}

TEST_F(InvenTest, FullPackRefusesNewKindsAndOverflowsIntoSlot23)
{
    // Each sword gets its own to-hit bonus, 0 to INVEN_PACK - 1, because equal known swords would
    // merge into one stack and leave the pack nearly empty.
    for (int i = 0; i < INVEN_PACK; i++) {
        object_record o = make(TV_SWORD, 1);
        mark_object_known(&o);
        o.tohit = static_cast<std::int16_t>(i);
        ASSERT_GE(carry(o), 0);
    }
    ASSERT_EQ(player.pack_count, INVEN_PACK);
    const object_record scroll = make(TV_SCROLL, 1);
    EXPECT_FALSE(pack_has_room(scroll));
    object_record twin = make(TV_SWORD, 1);
    mark_object_known(&twin);
    // A bonus of 4 makes this sword equal to the fifth one carried, so it needs no slot of its
    // own.
    twin.tohit = 4;
    EXPECT_TRUE(pack_has_room(twin)) << "a stack can still absorb it";
    // The first scroll takes the extra slot just past the regular ones, 0 to INVEN_PACK - 1. With
    // that slot occupied too, a scroll of another kind gets -1.
    EXPECT_EQ(carry(scroll), INVEN_PACK);
    EXPECT_EQ(carry(make(TV_SCROLL, 2)), -1);
    // The name must be read before drop_overflow, which empties the slot.
    const std::string overflowing = name(inventory[INVEN_PACK], DESC_FULL);
    // A running rest gives the disturbance something to cancel; with a count already at 0 the
    // later check would prove nothing.
    player.rest_count = 50;
    drop_overflow();
    EXPECT_FALSE(inventory[INVEN_PACK].kind);
    EXPECT_EQ(pile_count(player.pos_y, player.pos_x), 1);
    EXPECT_EQ(player.total_weight, 23 * object_weight(twin)) << "the scroll's weight is gone too";
    EXPECT_EQ(player.rest_count, 0) << "an overflow disturbs";
    // Index 0 is the newest message, so the overflow notice at index 1 came first. The "(x)" is
    // the letter of the slot emptied: 'a' + 23 = 'x'.
    EXPECT_EQ(message_text(1), std::string("ザックからアイテムがあふれた！"));
    EXPECT_EQ(message_text(0), overflowing + "が落ちた。(x)");
}

TEST_F(InvenTest, RingSlotRules)
{
    object_record ring = make(TV_RING, 23);
    mark_object_known(&ring);
    EXPECT_EQ(slot_for_object(ring), INVEN_RIGHT);
    // Rings are written straight into the slots here, so slot_for_object is tested without the
    // wield command. An empty right hand is offered before an empty left one.
    inventory[INVEN_RIGHT] = ring;
    EXPECT_EQ(slot_for_object(ring), INVEN_LEFT);
    inventory[INVEN_LEFT] = ring;
    // Both rings are known and of one kind, so pval decides: 2 on the right against 5 on the left
    // gives up the right hand.
    inventory[INVEN_LEFT].pval = 5;
    inventory[INVEN_RIGHT].pval = 2;
    EXPECT_EQ(slot_for_object(ring), INVEN_RIGHT) << "the weaker of two known rings";
    inventory[INVEN_RIGHT].ident |= IDENT_CURSED;
    EXPECT_EQ(slot_for_object(ring), INVEN_LEFT) << "the cursed one stays";
    // With both hands cursed a slot still comes back instead of -1, so a result from
    // slot_for_object does not promise that the ring there can be removed.
    inventory[INVEN_LEFT].ident |= IDENT_CURSED;
    EXPECT_EQ(slot_for_object(ring), INVEN_LEFT);
    EXPECT_EQ(slot_for_object(make(TV_POTION, 1)), -1);

    // Two free rings of different kinds: the player is asked which goes.
    inventory[INVEN_LEFT].ident &= ~IDENT_CURSED;
    // Kind 24 against kind 23 on the left hand leaves no common measure between the two, which is
    // what brings up the question.
    inventory[INVEN_RIGHT] = make(TV_RING, 24);
    mark_object_known(&inventory[INVEN_RIGHT]);
    keys("d");
    EXPECT_EQ(slot_for_object(ring), INVEN_RIGHT);
    // Escape yields -1, the same value as for an object that fits no slot, so a caller cannot tell
    // the two apart by the result.
    keys("\x1b");
    EXPECT_EQ(slot_for_object(ring), -1);
    EXPECT_EQ(last_message(), "おっと.");
}

TEST_F(InvenTest, DigitsSelectByInscriptionTag)
{
    carry(make(TV_POTION, 1));
    carry(make(TV_SCROLL, 1));
    object_record food = make(TV_FOOD, 32);
    // The tag names a command letter and a digit: under the d command the key 2 picks this item.
    food.note = inscription("@d2");
    carry(food);
    int choice = -1;
    // Sorting decides where the food lands, so its slot is looked up rather than assumed.
    const int food_slot = inventory[0].tval == TV_FOOD ? 0 : (inventory[1].tval == TV_FOOD ? 1 : 2);
    player.command_char = 'd';
    keys("2");
    ASSERT_TRUE(choose_item(&choice, "?", "none", USE_INVEN));
    EXPECT_EQ(choice, food_slot);
    player.command_char = 'q';
    keys("2"); // refused with a bell, which flushes what follows; then escape
    EXPECT_FALSE(choose_item(&choice, "?", "none", USE_INVEN)) << "@d2 is for the d command only";
    // Without a command letter the tag works for whichever command is running; command_char is
    // still 'q', for which "@d2" was refused just before.
    inventory[static_cast<std::size_t>(food_slot)].note = inscription("@2");
    keys("2");
    ASSERT_TRUE(choose_item(&choice, "?", "none", USE_INVEN));
    EXPECT_EQ(choice, food_slot);
}

TEST_F(InvenTest, BangInscriptionAsksFirst)
{
    object_record p = make(TV_POTION, 1);
    p.note = inscription("!d");
    carry(p);
    int choice = -1;
    player.command_char = 'd';
    // The keys pick the potion, refuse the guard's question, and then leave the prompt with
    // escape.
    keys("an\x1b");
    EXPECT_FALSE(choose_item(&choice, "?", "none", USE_INVEN));
    keys("ay");
    EXPECT_TRUE(choose_item(&choice, "?", "none", USE_INVEN));
    player.command_char = 'q';
    keys("a");
    EXPECT_TRUE(choose_item(&choice, "?", "none", USE_INVEN)) << "another command is not guarded";
    // The star guards every command, so 'q', which passed "!d" without a question, is now asked as
    // well.
    inventory[0].note = inscription("!*");
    keys("an\x1b");
    EXPECT_FALSE(choose_item(&choice, "?", "none", USE_INVEN));
}

TEST_F(InvenTest, RepeatedCommandReusesTheItem)
{
    carry(make(TV_POTION, 1));
    carry(make(TV_SCROLL, 1));
    player.command_char = 'q';
    // replay_prepare_command runs once before each command's prompts: under an ordinary command it
    // lets the answers be recorded, and under the repeat key it brings back the earlier command
    // and its answers.
    ASSERT_TRUE(replay_prepare_command());
    keys("b");
    int choice = -1;
    ASSERT_TRUE(choose_item(&choice, "?", "none", USE_INVEN));
    EXPECT_EQ(choice, 1);
    player.command_char = 22; // repeat
    ASSERT_TRUE(replay_prepare_command());
    EXPECT_EQ(player.command_char, 'q');
    // The old answer is wiped so that a 1 afterwards can only have been written by the replayed
    // choice.
    choice = -1;
    EXPECT_TRUE(choose_item(&choice, "?", "none", USE_INVEN)) << "no key needed";
    EXPECT_EQ(choice, 1);
    // An item that no longer fits the filter is asked for again.
    player.command_char = 22;
    ASSERT_TRUE(replay_prepare_command());
    // The remembered slot 1 holds the scroll, which this filter rejects. The prompt therefore
    // opens and reads the escape.
    item_filter_tval = TV_POTION;
    keys("\x1b");
    EXPECT_FALSE(choose_item(&choice, "?", "none", USE_INVEN));
}

TEST_F(InvenTest, DashTakesTheFloorObject)
{
    carry(make(TV_SCROLL, 1));
    const int o_idx = add_to_pile(player.pos_y, player.pos_x, make(TV_POTION, 1));
    ASSERT_GT(o_idx, 0);
    // Both options are off so that a single '-' takes the object underfoot, with neither a list
    // nor a question in between.
    set_option(opt::easy_floor, false);
    set_option(opt::floor_query_flag, false);
    int choice = 0;
    keys("-");
    ASSERT_TRUE(choose_item(&choice, "?", "none", USE_INVEN | USE_FLOOR));
    // A floor object is returned as its negated index. Pack slots start at 0 and object indices at
    // 1, so the sign tells the two apart.
    EXPECT_EQ(choice, -o_idx);
    set_option(opt::floor_query_flag, true);
    // With the query on, '-' is followed by a question; n refuses it and escape then leaves the
    // prompt.
    keys("-n\x1b");
    EXPECT_FALSE(choose_item(&choice, "?", "none", USE_INVEN | USE_FLOOR)) << "the question was refused";
    // With easy_floor and two floor objects '-' opens the floor list, where letters pick.
    const int second = add_to_pile(player.pos_y, player.pos_x, make(TV_FOOD, 32));
    set_option(opt::easy_floor, true);
    keys("-a");
    ASSERT_TRUE(choose_item(&choice, "?", "none", USE_INVEN | USE_FLOOR));
    EXPECT_EQ(choice, -second) << "the newest object heads the pile";
    // Two objects still lie underfoot, but without USE_FLOOR in the mask the key is not accepted.
    keys("-");
    EXPECT_FALSE(choose_item(&choice, "?", "none", USE_INVEN)) << "no floor in this prompt";
}

TEST_F(InvenTest, APackWithNothingEligibleShowsNoLetterRange)
{
    // Only the floor holds a potion: the prompt opens on the pack, which has
    // no letters to offer, and says only that the floor can be chosen.
    carry(make(TV_SCROLL, 1));
    ASSERT_GT(add_to_pile(player.pos_y, player.pos_x, make(TV_POTION, 1)), 0);
    set_option(opt::easy_floor, false);
    // No key is queued, so the prompt reaches its wait for input, and the screen is captured
    // there.
    capture_at_wait(1);
    int choice = 0;
    item_filter_tval = TV_POTION;
    EXPECT_FALSE(choose_item(&choice, "どの薬を飲みますか? ", "none", USE_INVEN | USE_FLOOR));
    ASSERT_EQ(captured.size(), 24u);
    // The prompt text was passed with a trailing blank that the expected row lacks, because
    // captured rows end at their last visible character.
    EXPECT_EQ(captured[0], "(持ち物: '-'床上, ESC) どの薬を飲みますか?");
}

TEST_F(InvenTest, NothingEligibleSaysSo)
{
    int choice = 0;
    // No key is queued: with pack and equipment both empty, the third argument is shown as a
    // message instead of a prompt.
    EXPECT_FALSE(choose_item(&choice, "?", "何もない。", USE_INVEN | USE_EQUIP));
    EXPECT_EQ(last_message(), "何もない。");
}

TEST_F(InvenTest, WieldSwapsAndCursesHold)
{
    register_object_commands();
    object_record first = make(TV_SWORD, 1), second = make(TV_SWORD, 2);
    mark_object_known(&first);
    mark_object_known(&second);
    carry(first);
    // The sword is alone in the pack, so it has the letter a.
    keys("a");
    do_cmd_wield();
    // A completed wield costs 100; the refusal further down must cost nothing.
    EXPECT_EQ(player.action_cost, 100);
    EXPECT_EQ(inventory[INVEN_WIELD].kind, first.kind);
    EXPECT_EQ(player.pack_count, 0);
    EXPECT_NE(last_message().find("を打撃用に装備した"), std::string::npos);

    // The character code sees worn items through this view, so its fields are compared with the
    // slot itself.
    worn_item view{};
    ASSERT_TRUE(equipped_item(INVEN_WIELD, &view));
    EXPECT_EQ(view.tval, TV_SWORD);
    EXPECT_EQ(view.weight, object_weight(inventory[INVEN_WIELD]));

    carry(second);
    inventory[INVEN_WIELD].ident |= IDENT_CURSED;
    // The first wield left 100 here. Unless it is cleared, a refusal that costs nothing could not
    // be told from a swap.
    player.action_cost = 0;
    keys("a");
    do_cmd_wield();
    EXPECT_EQ(player.action_cost, 0);
    EXPECT_NE(last_message().find("呪われているようだ。"), std::string::npos);
    keys("a");
    do_cmd_take_off();
    EXPECT_EQ(last_message(), "ふーむ、どうやら呪われているようだ。");

    // With the curse lifted the same key succeeds, and the two weapons change places. The
    // equipment count stays at 1 because the swap adds no worn item.
    inventory[INVEN_WIELD].ident &= ~IDENT_CURSED;
    keys("a");
    do_cmd_wield();
    EXPECT_EQ(inventory[INVEN_WIELD].kind, second.kind);
    EXPECT_EQ(inventory[0].kind, first.kind) << "the old weapon went into the pack";
    EXPECT_EQ(player.equip_count, 1);
}

TEST_F(InvenTest, DropAndDestroyCountDownStacks)
{
    register_object_commands();
    carry(make(TV_POTION, 1, 5));
    // The count is given through command_arg, so no quantity prompt needs an answer: 5 potions
    // become 3 carried and 2 on the floor.
    player.command_arg = 2;
    keys("a");
    do_cmd_drop();
    replay_reset(); // each command starts its own answers
    EXPECT_EQ(inventory[0].number, 3);
    EXPECT_EQ(object_at(grid_object[player.pos_y][player.pos_x]).number, 2);

    set_option(opt::verify_destroy, true);
    player.command_arg = 1;
    // The a picks the stack and the n answers the confirmation, which verify_destroy has just
    // switched on.
    keys("an");
    do_cmd_destroy();
    replay_reset();
    EXPECT_EQ(inventory[0].number, 3) << "the confirmation was refused";
    // verify_destroy is still on, yet the next command gets just the letter of the item, so the
    // inscription alone must suppress the question.
    inventory[0].note = inscription("squelch");
    player.command_arg = 1;
    keys("a");
    do_cmd_destroy();
    replay_reset();
    EXPECT_EQ(inventory[0].number, 2) << "squelch skips the confirmation";

    object_record art = make(TV_SWORD, 1);
    // A nonzero a_idx is what makes this sword an artifact; the limits table supplies an index
    // that is valid for the loaded data.
    art.a_idx = static_cast<std::uint8_t>(limits->first_normal_artifact);
    const int art_slot = carry(art);
    ASSERT_GE(art_slot, 0);
    // The slot depends on sorting, so the key is built from it: slot 0 gives 'a', slot 1 gives
    // 'b'. The y answers the confirmation.
    const char pick[3] = {static_cast<char>('a' + art_slot), 'y', 0};
    keys(pick);
    do_cmd_destroy();
    replay_reset();
    bool still_there = false;
    // The whole pack is searched for an artifact index, so the check does not depend on the slot
    // where the sword lies.
    for (int i = 0; i < INVEN_PACK; i++) still_there |= inventory[static_cast<std::size_t>(i)].a_idx != 0;
    EXPECT_TRUE(still_there);
    EXPECT_NE(last_message().find("は破壊不可能だ。"), std::string::npos);
}

TEST_F(InvenTest, InscribeAndUninscribe)
{
    register_object_commands();
    carry(make(TV_POTION, 1));
    // One key string answers both prompts: a picks the item, then the text is typed and the return
    // ends it.
    keys("a@q1\r");
    do_cmd_inscribe();
    ASSERT_NE(inventory[0].note, 0);
    // The note field holds a number for an interned text, with 0 for no inscription, so the text
    // is read through intern_text.
    EXPECT_STREQ(intern_text(inventory[0].note), "@q1");
    replay_reset();
    keys("a");
    do_cmd_uninscribe();
    EXPECT_EQ(inventory[0].note, 0);
    EXPECT_EQ(last_message(), "銘を消した。");
    replay_reset();
    keys("a");
    do_cmd_uninscribe();
    EXPECT_EQ(last_message(), "このアイテムには消すべき銘がない。");
}

TEST_F(InvenTest, RefuelTorchesAndLanterns)
{
    register_object_commands();
    // With no light worn the command gives up before asking for a fuel source, so no key is
    // queued.
    do_cmd_refuel();
    EXPECT_EQ(last_message(), "寿命を延ばせる光源を装備していない。");

    inventory[INVEN_LIGHT] = make(TV_LIGHT, 0);
    inventory[INVEN_LIGHT].timeout = 1000;
    object_record spare = make(TV_LIGHT, 0);
    spare.timeout = 2000;
    carry(spare);
    // The light was written straight into its slot, bypassing the wield code, so the counts have
    // to be brought up to date by hand.
    recount_inventory();
    keys("a");
    do_cmd_refuel();
    // The fuel of both torches is added, plus 5: 1000 + 2000 + 5 = 3005. The action costs 50, half
    // of what wielding takes.
    EXPECT_EQ(inventory[INVEN_LIGHT].timeout, 3005);
    EXPECT_EQ(player.action_cost, 50);
    EXPECT_TRUE(said("松明はいっそう明るく輝いた。", 6));
    EXPECT_EQ(player.pack_count, 0) << "the other torch is used up";

    replay_reset();
    inventory[INVEN_LIGHT] = make(TV_LIGHT, 1);
    // The lantern starts 1000 short of its limit of 15000, so the flask fills it to the brim and
    // is spent all the same.
    inventory[INVEN_LIGHT].timeout = 14000;
    carry(make(TV_FLASK, 0, 2));
    keys("a");
    do_cmd_refuel();
    EXPECT_EQ(inventory[INVEN_LIGHT].timeout, 15000);
    EXPECT_TRUE(said("ランプの油は一杯だ。", 6));
    EXPECT_EQ(inventory[0].number, 1) << "one flask is used";
}

TEST_F(InvenTest, RefuellingFromAFloorStackEmptiesOnlyOneLantern)
{
    // Two lanterns of equal fuel lie stacked under the character: the one
    // that gives its oil is emptied and stays on the floor, the other keeps
    // its oil.
    register_object_commands();
    inventory[INVEN_LIGHT] = make(TV_LIGHT, 1);
    inventory[INVEN_LIGHT].timeout = 1000;
    object_record pair = make(TV_LIGHT, 1);
    pair.number = 2;
    // The fuel value belongs to each lantern of the stack, not to the pair together. Using one
    // must add 7000, giving 1000 + 7000 = 8000, and split the stack.
    pair.timeout = 7000;
    const int o_idx = add_to_pile(player.pos_y, player.pos_x, pair);
    ASSERT_GT(o_idx, 0);
    recount_inventory();
    set_option(opt::easy_floor, false);
    set_option(opt::floor_query_flag, false);
    keys("-");
    do_cmd_refuel();
    EXPECT_EQ(inventory[INVEN_LIGHT].timeout, 8000);
    // Lanterns are counted by their fuel over all floor objects, because after the split either
    // record might be the one at the old index. Adding up number shows a stack that failed to
    // split as 2.
    int full = 0, empty = 0;
    for (int i = 1; i < object_max; i++) {
        const object_record& o = object_at(i);
        if (!o.kind || o.tval != TV_LIGHT) continue;
        if (o.timeout == 7000) full += o.number;
        if (o.timeout == 0) empty += o.number;
    }
    EXPECT_EQ(full, 1) << "the other lantern keeps its oil";
    EXPECT_EQ(empty, 1) << "the emptied lantern is put down, not lost";
    EXPECT_EQ(player.pack_count, 0);
}

TEST_F(InvenTest, TakingOffIntoAFullPackDropsToTheFloor)
{
    // The loop runs up to and including INVEN_PACK, so the overflow slot is filled as well and
    // nothing taken off can go into the pack.
    for (int i = 0; i <= INVEN_PACK; i++) {
        object_record o = make(TV_SWORD, 1);
        mark_object_known(&o);
        o.tohit = static_cast<std::int16_t>(i);
        ASSERT_GE(carry(o), 0);
    }
    inventory[INVEN_ARM] = make(TV_SHIELD, 1);
    recount_inventory();
    // The -1 says that the shield reached no pack slot; the pile count shows that it went to the
    // floor.
    EXPECT_EQ(take_off_item(INVEN_ARM, 1), -1);
    EXPECT_FALSE(inventory[INVEN_ARM].kind);
    EXPECT_EQ(pile_count(player.pos_y, player.pos_x), 1) << "not lost";
}

TEST_F(InvenTest, RodChargeIsSharedWhenPartIsDestroyed)
{
    object_record rods = make(TV_ROD, 1, 3);
    rods.pval = 10;
    rods.timeout = 25;
    // The two starting values lie on either side of 2 x 10 = 20, the pval of the two rods removed:
    // 25 ends at 20, and 15 ends at 0.
    reduce_charge_for(&rods, 2);
    EXPECT_EQ(rods.timeout, 20);
    rods.timeout = 15;
    reduce_charge_for(&rods, 2);
    EXPECT_EQ(rods.timeout, 0);
    // reduce_charge_for changes the record in place, so the value is restored here. split_charge
    // just returns the part's share: 2 rods take 2 x 10 = 20, while 3 x 10 = 30 exceeds the 25
    // there is, so all of it goes.
    rods.timeout = 25;
    EXPECT_EQ(split_charge(rods, 2), 20);
    EXPECT_EQ(split_charge(rods, 3), 25);
}

TEST_F(InvenTest, PickupTakesGoldAndObjects)
{
    object_record gold{};
    ASSERT_TRUE(create_gold(&gold, 1));
    add_to_pile(player.pos_y, player.pos_x, gold);
    add_to_pile(player.pos_y, player.pos_x, make(TV_POTION, 1));
    set_option(opt::carry_query_flag, false);
    set_option(opt::easy_floor, false);
    pick_up_pile(true);
    // The amount of a gold object is in its pval. It goes to the purse, so the pack counts the
    // potion alone.
    EXPECT_EQ(player.gold, gold.pval);
    EXPECT_EQ(player.pack_count, 1);
    EXPECT_EQ(grid_object[player.pos_y][player.pos_x], 0);
}

TEST_F(InvenTest, PickupQuestionTakesLeavesOrDestroys)
{
    set_option(opt::carry_query_flag, true);
    set_option(opt::easy_floor, false);
    set_option(opt::quick_messages, false);
    // Each row gives the answer to the pickup question, whether the object is an artifact, and
    // where it ends up. An artifact survives the k answer and stays on the floor; a row with an
    // empty message checks no text.
    const struct {
        const char* key;
        bool artifact;
        int in_pack, on_floor;
        const char* message;
    } cases[] = {
        {"y", false, 1, 0, "を拾った。"},
        {"n", false, 0, 1, ""},
        {"\e", false, 0, 1, ""},
        {"k", false, 0, 0, "を壊した。"},
        {"k", true, 0, 1, "を破壊できない。"},
    };
    for (const auto& c : cases) {
        // Pack, grid and message log are emptied for each row, or an earlier row's object or
        // message could satisfy a later check.
        wipe_inventory();
        remove_pile(player.pos_y, player.pos_x);
        init_messages();
        object_record o = make(TV_SWORD, 1);
        if (c.artifact) o.a_idx = static_cast<std::uint8_t>(limits->first_normal_artifact);
        add_to_pile(player.pos_y, player.pos_x, o);
        char text[16];
        escape_to_bytes(text, sizeof text, c.key);
        keys(text);
        pick_up_pile(true);
        EXPECT_EQ(player.pack_count, c.in_pack) << c.key;
        EXPECT_EQ(pile_count(player.pos_y, player.pos_x), c.on_floor) << c.key;
        if (*c.message) {
            // The whole log is searched because the wanted message need not be the newest. This
            // local flag hides the fixture's said function inside the block.
            bool said = false;
            for (int age = 0; age < message_count(); age++)
                said |= std::string(message_text(age)).find(c.message) != std::string::npos;
            EXPECT_TRUE(said) << c.key << ": " << c.message;
        }
    }
}

TEST_F(InvenTest, PickupQuestionNamesItsKeysOnce)
{
    set_option(opt::carry_query_flag, true);
    set_option(opt::easy_floor, false);
    add_to_pile(player.pos_y, player.pos_x, make(TV_POTION, 1));
    // The question is on row 0 while the key is awaited: take the row, then
    // answer with escape.
    static std::string asked;
    // The string is static so that the hook, a lambda that captures nothing, can reach it. It
    // outlives the test, so it is cleared before use.
    asked.clear();
    term.extra_hook = [](int code, int) {
        // Only the first wait for a key is handled: once asked holds the row, later waits neither
        // overwrite it nor press another escape.
        if (code == TERM_XTRA_EVENT && asked.empty()) {
            std::string row;
            for (int x = 0; x < 80; x++) {
                std::uint8_t a, c;
                term_cell(x, 0, &a, &c);
                row.push_back(static_cast<char>(c));
            }
            asked = row;
            term_key_press(ESCAPE);
        }
        return 0;
    };
    pick_up_pile(true);
    // The fixture's own hook goes back in place before the checks, so later input is served as
    // usual.
    term.extra_hook = extra;
    EXPECT_NE(asked.find("を拾いますか? [y/n/k] "), std::string::npos) << asked;
    // "[y/n/k]" does not contain "[y/n]", since a slash follows the n, so a match here would mean
    // a second hint.
    EXPECT_EQ(asked.find("[y/n]"), std::string::npos) << "the hint once only";
}

TEST_F(InvenTest, PickingUpNamesTheObjectWithoutItsInscription)
{
    set_option(opt::carry_query_flag, false);
    set_option(opt::easy_floor, false);
    object_record o = make(TV_POTION, 1);
    o.note = inscription("@q1");
    add_to_pile(player.pos_y, player.pos_x, o);
    pick_up_pile(true);
    // The local record still has the note, so it is cleared to make the expected name the one
    // without the inscription.
    o.note = 0;
    EXPECT_TRUE(said((name(o, DESC_PLAIN) + "を拾った。").c_str(), 6));
}

TEST_F(InvenTest, PickupCommandFollowsAlwaysPickupAndHoldDoesTheOpposite)
{
    set_option(opt::carry_query_flag, false);
    set_option(opt::easy_floor, false);
    // The rows pair each setting of always_pickup with both commands; picked is the number of pack
    // slots filled afterwards.
    const struct {
        bool always;
        void (*command)();
        int picked;
    } cases[] = {
        {true, do_cmd_pickup, 1},
        {true, do_cmd_hold, 0},
        {false, do_cmd_pickup, 0},
        {false, do_cmd_hold, 1},
    };
    for (const auto& c : cases) {
        wipe_inventory();
        // Rows that pick nothing up leave their potion lying, so the grid is cleared before the
        // next one.
        remove_pile(player.pos_y, player.pos_x);
        set_option(opt::always_pickup, c.always);
        add_to_pile(player.pos_y, player.pos_x, make(TV_POTION, 1));
        player.action_cost = 0;
        c.command();
        EXPECT_EQ(player.pack_count, c.picked) << c.always;
        // The turn is spent whether or not anything was picked up.
        EXPECT_EQ(player.action_cost, 100);
    }
}

TEST_F(InvenTest, OutfitWearsWhatItCanButTheLightAndTheInstrument)
{
    wipe_inventory();
    outfit_list outfit{};
    const struct {
        int tval, sval, number;
    } items[] = {
        {TV_FOOD, 32, 5}, {TV_LIGHT, 0, 4}, {TV_SWORD, 0, 1}, {TV_SOFT_ARMOR, 1, 1}, {TV_INSTRUMENT, 0, 1},
    };
    for (const auto& it : items) {
        // The count doubles as the index of the next free entry, so it is raised after both fields
        // are written.
        outfit.items[static_cast<std::size_t>(outfit.count)].k_idx = static_cast<std::int16_t>(kind(it.tval, it.sval));
        outfit.items[static_cast<std::size_t>(outfit.count)].number = static_cast<std::uint8_t>(it.number);
        outfit.count++;
    }
    give_outfit(outfit);
    EXPECT_EQ(inventory[INVEN_WIELD].tval, TV_SWORD);
    EXPECT_EQ(inventory[INVEN_WIELD].number, 1);
    int worn = 0, light_in_pack = 0, instrument_in_pack = 0, food = 0;
    for (int s = INVEN_WIELD; s < INVEN_TOTAL; s++) worn += inventory[static_cast<std::size_t>(s)].kind != 0;
    // The range below INVEN_WIELD takes in the overflow slot too. Quantities are added up rather
    // than slots, so the result holds however the items are stacked.
    for (int s = 0; s < INVEN_WIELD; s++) {
        const object_record& o = inventory[static_cast<std::size_t>(s)];
        if (o.tval == TV_LIGHT) light_in_pack += o.number;
        if (o.tval == TV_INSTRUMENT) instrument_in_pack += o.number;
        if (o.tval == TV_FOOD) food += o.number;
        if (o.kind) {
            EXPECT_TRUE(object_is_known(o)) << "slot " << s;
        }
    }
    EXPECT_EQ(worn, 2) << "the sword and the armour";
    EXPECT_EQ(light_in_pack, 4) << "the light stays in the pack";
    EXPECT_EQ(instrument_in_pack, 1);
    EXPECT_EQ(food, 5);
    EXPECT_EQ(player.equip_count, 2);
}

TEST_F(InvenTest, OutfitWearsTheWeaponInTheLastPackSlot)
{
    // Two weapons for one hand: the pass from the last pack slot down wears
    // the one sorted after the other and carries the first.
    wipe_inventory();
    outfit_list outfit{};
    outfit.items[0].k_idx = static_cast<std::int16_t>(kind(TV_SWORD, 0));
    outfit.items[1].k_idx = static_cast<std::int16_t>(kind(TV_HAFTED, 0));
    outfit.items[0].number = outfit.items[1].number = 1;
    outfit.count = 2;
    give_outfit(outfit);
    // One weapon is worn, which leaves the other as the single pack entry.
    ASSERT_EQ(player.pack_count, 1);
    // Carried alone, the two take slots 0 and 1 in the pack's order; the
    // worn one is the one that sorted into slot 1.
    wipe_inventory();
    object_record sword{}, mace{};
    prepare_object(&sword, kind(TV_SWORD, 0));
    prepare_object(&mace, kind(TV_HAFTED, 0));
    // Outfit items arrive identified, so these two are marked known as well, to sort under the
    // same conditions.
    mark_object_known(&sword);
    mark_object_known(&mace);
    pack_add(sword);
    pack_add(mace);
    // The expected kind is read from the pack's own order, so the test follows the sorting rule
    // instead of repeating it.
    const int later_kind = inventory[1].kind;
    wipe_inventory();
    give_outfit(outfit);
    EXPECT_EQ(inventory[INVEN_WIELD].kind, later_kind);
}

TEST_F(InvenTest, SwitchingListsInsideASavedScreenLeavesNoLettersBehind)
{
    // The death menu's item look runs inside a saved screen: there the list
    // taken off the screen must go without the restore's help.
    set_option(opt::always_show_lists, true);
    // Five potion kinds make the pack list longer than the equipment list with its one sword, so
    // leftovers would show in the rows below.
    for (int sval = 1; sval <= 5; sval++) ASSERT_GE(carry(make(TV_POTION, sval)), 0);
    inventory[INVEN_WIELD] = make(TV_SWORD, 1);
    recount_inventory();
    capture_at_wait(1);
    push_screen();
    term_clear();
    // The slash switches from the pack list to the equipment list. The key queue is then empty,
    // and the next wait captures the switched screen.
    keys("/");
    int choice = 0;
    choose_item(&choice, "どのアイテムを調べますか? ", "調べられるアイテムがない。", USE_EQUIP | USE_INVEN);
    pop_screen();
    const std::vector<std::string>& seen = captured;
    ASSERT_EQ(seen.size(), 24u);
    EXPECT_NE(seen[1].find("a) "), std::string::npos) << "the equipment list";
    for (int y = 3; y < 8; y++) EXPECT_EQ(seen[y], "") << "row " << y << " keeps the pack list";
}

TEST_F(InvenTest, AFoundFlaskJoinsTheFlasksCarried)
{
    // Nothing about a flask is hidden once its kind is known: one found on
    // the floor, never identified, goes onto the stack in the pack.
    wipe_inventory();
    object_record carried = make(TV_FLASK, 0, 5);
    mark_object_known(&carried);
    ASSERT_GE(carry(carried), 0);
    object_record found = make(TV_FLASK, 0, 2);
    // The two stacks must differ in their known flag here, or the merge below would show nothing
    // special.
    ASSERT_FALSE(found.ident & IDENT_KNOWN);
    EXPECT_GE(carry(found), 0);
    EXPECT_EQ(player.pack_count, 1);
    // The stacks join as 5 + 2 = 7 in one slot.
    EXPECT_EQ(inventory[0].number, 7);
}

TEST_F(InvenTest, OutfitFlasksFromTheKitAndTheClassMakeOneStack)
{
    wipe_inventory();
    outfit_list outfit{};
    // Both entries name the same kind and differ in number and in from_class. Where an item came
    // from must not keep the stacks apart, so 5 + 4 gives 9.
    outfit.items[0].k_idx = outfit.items[1].k_idx = static_cast<std::int16_t>(kind(TV_FLASK, 0));
    outfit.items[0].number = 5;
    outfit.items[1].number = 4;
    outfit.items[1].from_class = true;
    outfit.count = 2;
    give_outfit(outfit);
    EXPECT_EQ(player.pack_count, 1);
    EXPECT_EQ(inventory[0].number, 9);
}

} // namespace
