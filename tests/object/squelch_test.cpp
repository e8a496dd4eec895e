// Squelch: the rules that mark an item for destruction, the destruction of
// marked items under the player and in the pack, pickup passing over them,
// and the settings as "Q" preference lines.
#include "tests/object/object_fixture.h"

#include "data/flag_names.h"
#include "data/player_info.h"
#include "object/squelch.h"
#include "persist/pref.h"

using object_test::ObjectFixture;

namespace {

// Fixture for the tests of the destruction rules. They work on global state, so SetUp starts from
// cleared levels and known kinds, each test changes only the inputs its rule reads, and TearDown
// puts the race and class tables back. Items are judged one at a time through should_auto_destroy,
// or as marked stacks through destroy_marked_items and pick_up_pile.
struct SquelchTest : ObjectFixture {
    p_race_entry race{};
    p_class_entry heavy_class{};
    p_race_entry* saved_races = nullptr;
    p_class_entry* saved_classes = nullptr;
    int saved_race_count = 0, saved_class_count = 0;

    void SetUp() override
    {
        ObjectFixture::SetUp();
        squelch_levels.fill(0);
        saved_races = p_race_info;
        saved_classes = p_class_info;
        saved_race_count = p_race_head.record_count;
        saved_class_count = p_class_head.record_count;
        // A mark on a kind has no effect until the kind is aware, so every kind starts aware and a
        // test clears the flag where that matters. Index 0 is skipped because kind 0 stands for an
        // empty item.
        for (int k = 1; k < kind_head.record_count; k++) kind_info[k].aware = 1;
    }
    // heavy_sensing points the global tables at members of this fixture, so the saved pointers
    // must go back before the object is destroyed, or later tests would read dead memory.
    void TearDown() override
    {
        p_race_info = saved_races;
        p_class_info = saved_classes;
        p_race_head.record_count = saved_race_count;
        p_class_head.record_count = saved_class_count;
        squelch_levels.fill(0);
        ObjectFixture::TearDown();
    }
    // The character's class senses heavily (or has no class table: light).
    void heavy_sensing()
    {
        heavy_class.flags = CLASSFLAG_PSEUDO_ID_HEAVY;
        p_race_info = &race;
        p_class_info = &heavy_class;
        // The replacement tables hold one entry each, so the counts shrink to 1 and the
        // character's race and class must both be index 0.
        p_race_head.record_count = 1;
        p_class_head.record_count = 1;
        player.race = 0;
        player.pclass = 0;
    }
    // The to-hit bonus sets the sword's quality: below 0 is bad, 0 average and above 0 good. The
    // ident flags say how much the character knows of it.
    static object_record sword(int tohit, std::uint8_t ident)
    {
        object_record o = make(TV_SWORD, 1);
        o.tohit = static_cast<std::int16_t>(tohit);
        o.ident = ident;
        return o;
    }
};

TEST_F(SquelchTest, QualityLevelsReadTheFeelingAnItemGives)
{
    constexpr int G = 0; // the sword group
    struct rule_case {
        const char* what;
        int level;
        bool heavy;
        int tohit;
        std::uint8_t ident;
        bool destroyed;
    };
    // Neighbouring rows differ in few inputs, to show which one decides. With to-hit 3 at
    // SQUELCH_GOOD and light sensing, IDENT_SENSE keeps the sword but IDENT_KNOWN destroys it;
    // heavy sensing makes IDENT_SENSE enough.
    const rule_case cases[] = {
        {"level 0 keeps everything", SQUELCH_NONE, true, -5, IDENT_SENSE | IDENT_CURSED, false},
        {"C: a sensed cursed sword", SQUELCH_CURSED, false, -5, IDENT_SENSE | IDENT_CURSED, true},
        {"C: an average sword stays", SQUELCH_CURSED, true, 0, IDENT_SENSE, false},
        {"V: a heavy-sensed average sword", SQUELCH_AVERAGE, true, 0, IDENT_SENSE, true},
        {"V: a light-sensed average sword tells nothing", SQUELCH_AVERAGE, false, 0, IDENT_SENSE, false},
        {"V: a good sword stays", SQUELCH_AVERAGE, true, 3, IDENT_SENSE, false},
        {"G: a good sword sensed heavily", SQUELCH_GOOD, true, 3, IDENT_SENSE, true},
        {"G: a good sword sensed lightly stays", SQUELCH_GOOD, false, 3, IDENT_SENSE, false},
        {"G: a known good sword", SQUELCH_GOOD, false, 3, IDENT_KNOWN, true},
        {"A: anything sensed", SQUELCH_ALL_BUT_ARTIFACTS, false, 3, IDENT_SENSE, true},
        {"A: nothing known or sensed, no feeling", SQUELCH_ALL_BUT_ARTIFACTS, true, 3, 0, false},
    };
    for (const rule_case& c : cases) {
        if (c.heavy) heavy_sensing();
        else p_class_info = nullptr;
        squelch_levels[G] = static_cast<std::uint8_t>(c.level);
        object_record o = sword(c.tohit, c.ident);
        // The junk rule is a separate reason to destroy an item, so it is off here and the level
        // alone decides each row.
        set_option(opt::squelch_junk, false);
        EXPECT_EQ(should_auto_destroy(o), c.destroyed) << c.what;
    }
}

TEST_F(SquelchTest, JunkKindMarksInscriptionsAndArtifacts)
{
    // Worthless: a known cursed sword is worth nothing.
    object_record junk = sword(-5, IDENT_KNOWN | IDENT_CURSED);
    ASSERT_EQ(object_worth(junk), 0);
    // Only the option changes between the two checks. The sword group's level is still 0 from
    // SetUp, so the quality rule can't be what destroys the item.
    set_option(opt::squelch_junk, true);
    EXPECT_TRUE(should_auto_destroy(junk));
    set_option(opt::squelch_junk, false);
    EXPECT_FALSE(should_auto_destroy(junk));

    // Any inscription protects, and "squelch" is itself the mark.
    set_option(opt::squelch_junk, true);
    // The option is on again, so this sword would be destroyed without the note. That makes the
    // inscription the only thing protecting it.
    junk.note = inscription("@w1");
    EXPECT_FALSE(should_auto_destroy(junk));

    // A marked kind: nothing until the kind is aware, then every item of it.
    object_record potion = make(TV_POTION, 31);
    kind_info[potion.kind].squelch = 1;
    kind_info[potion.kind].aware = 0;
    EXPECT_FALSE(should_auto_destroy(potion));
    kind_info[potion.kind].aware = 1;
    // Unlike the plain question above, squelch_check also writes the mark on the item: its note
    // becomes "squelch", which is what is_marked_for_destruction then finds.
    EXPECT_TRUE(squelch_check(potion));
    EXPECT_TRUE(is_marked_for_destruction(potion));
    EXPECT_STREQ(intern_text(potion.note), "squelch");
    EXPECT_EQ(player.pending_notice & PN_SQUELCH, 0u) << "auto_squelch is off: only the mark";
    // A fresh potion is needed because the first one already carries the mark. With auto_squelch
    // on, marking also raises the PN_SQUELCH notice.
    object_record again = make(TV_POTION, 31);
    set_option(opt::auto_squelch, true);
    mark_for_destruction(again);
    EXPECT_NE(player.pending_notice & PN_SQUELCH, 0u);
}

TEST_F(SquelchTest, AnUnidentifiedArtifactSurvivesAndTellsWhatItIs)
{
    int a_idx = 0;
    // Takes the first sword among the artifacts. Index 0 means "not an artifact", so the search
    // starts at 1 and a result of 0 means none was found.
    for (int a = 1; a < artifact_head.record_count && !a_idx; a++)
        if (artifact_info[a].tval == TV_SWORD) a_idx = a;
    ASSERT_GT(a_idx, 0);
    // This level destroys any sensed sword that is not an artifact, so surviving it can only come
    // from the artifact index.
    squelch_levels[0] = SQUELCH_ALL_BUT_ARTIFACTS;
    struct feel_case {
        std::uint8_t before, after;
    };
    const feel_case cases[] = {
        {0, FEEL_INDESTRUCTIBLE},        {FEEL_UNCURSED, FEEL_INDESTRUCTIBLE}, {FEEL_CURSED, FEEL_TERRIBLE},
        {FEEL_TERRIBLE, FEEL_TERRIBLE},  {FEEL_GOOD, FEEL_SPECIAL},            {FEEL_AVERAGE, FEEL_AVERAGE},
    };
    for (const feel_case& c : cases) {
        object_record o = sword(0, IDENT_SENSE);
        o.a_idx = static_cast<std::uint8_t>(a_idx);
        o.discount = c.before;
        // This call must come before the check of discount, because judging the artifact is what
        // rewrites the feeling kept there: FEEL_GOOD becomes FEEL_SPECIAL, while FEEL_AVERAGE
        // stays.
        EXPECT_FALSE(should_auto_destroy(o));
        EXPECT_EQ(o.discount, c.after) << int(c.before);
    }
}

TEST_F(SquelchTest, DestroyingTakesMarkedItemsUnderfootAndInThePackAndCountsThem)
{
    destroy_marked_items();
    EXPECT_EQ(last_message(), "自動破壊するアイテムがない。");
    EXPECT_EQ(message_type_of(0), MSG_FAIL);

    object_record marked = make(TV_POTION, 31, 3);
    marked.note = inscription("squelch");
    object_record kept = make(TV_FOOD, 32);
    object_record keep_note = make(TV_SCROLL, 0);
    keep_note.note = inscription("squelch me not"); // contains the word: marked too
    pack_add(marked);
    pack_add(kept);
    add_to_pile(player.pos_y, player.pos_x, keep_note);
    destroy_marked_items();
    // The count is of stacks, not single items: three potions in one stack and one scroll on the
    // floor give 2, not 4.
    EXPECT_EQ(last_message(), "アイテムを 2 つ自動破壊した。");
    EXPECT_EQ(message_type_of(0), MSG_SUCCEED);
    EXPECT_EQ(player.pack_count, 1);
    EXPECT_EQ(inventory[0].tval, TV_FOOD);
    EXPECT_EQ(grid_object[player.pos_y][player.pos_x], 0);

    // Ten or more take the other counter word.
    for (int i = 0; i < 10; i++) {
        object_record o = make(TV_SCROLL, static_cast<std::uint8_t>(i));
        // Subclasses without a kind are skipped, but the total of 10 expected below holds only if
        // all ten exist. Different subclasses also keep them as ten separate objects.
        if (!o.kind) continue;
        o.note = inscription("squelch");
        add_to_pile(player.pos_y, player.pos_x, o);
    }
    destroy_marked_items();
    EXPECT_EQ(last_message(), "アイテムを 10 個自動破壊した。");
}

TEST_F(SquelchTest, WithAutoSquelchPickupPassesOverWhatTheRulesMark)
{
    object_record potion = make(TV_POTION, 31);
    // The mark is on the kind and the potion itself has no note yet. Pickup has to apply the rule
    // and write the note, which the last check looks for.
    kind_info[potion.kind].squelch = 1;
    add_to_pile(player.pos_y, player.pos_x, potion);
    add_to_pile(player.pos_y, player.pos_x, make(TV_FOOD, 32));
    set_option(opt::auto_squelch, true);
    // No keys are queued in this test, so pickup must not stop to ask about each item.
    set_option(opt::carry_query_flag, false);
    pick_up_pile(true);
    EXPECT_EQ(player.pack_count, 1);
    EXPECT_EQ(inventory[0].tval, TV_FOOD);
    const int left = grid_object[player.pos_y][player.pos_x];
    ASSERT_NE(left, 0);
    EXPECT_TRUE(is_marked_for_destruction(object_at(left)));
}

TEST_F(SquelchTest, PreferenceLinesSetLevelsAndMarksAndSavedBlocksReadBackInOrder)
{
    const int k = kind(TV_POTION, 31);
    struct line_case {
        const char* line;
        int result;
    };
    // Two numbers set a group's level and four set a kind's mark; three fit neither form. Group 21
    // is past the last group, 20, and level 5 is past the highest, 4. A result of 1 means the line
    // was refused.
    const line_case cases[] = {
        {"Q:3:2", 0}, {"Q:21:1", 1}, {"Q:2:5", 1}, {"Q:0:75:31:1", 0}, {"Q:0:75:200:1", 1}, {"Q:1:2:3", 1},
    };
    for (const line_case& c : cases) {
        // run_pref_line takes a writable buffer, so each literal is copied first.
        std::string text = c.line;
        EXPECT_EQ(run_pref_line(text.data()), c.result) << c.line;
    }
    EXPECT_EQ(squelch_levels[3], 2);
    EXPECT_EQ(kind_info[k].squelch, 1) << "found by class and subclass when the index is not the kind";

    const std::string path = make_temp_dir() + "/test.squ";
    std::FILE* f = std::fopen(path.c_str(), "a");
    ASSERT_NE(f, nullptr);
    write_squelch_settings(f);
    // Both values change between the two writes, so the file holds two conflicting blocks: the
    // kind's mark is 1 then 0, and level 3 is 2 then 4.
    kind_info[k].squelch = 0;
    squelch_levels[3] = 4;
    write_squelch_settings(f);
    std::fclose(f);
    const std::string text = read_file(path);
    EXPECT_EQ(text.rfind("\n\n# Squelch bits\n\nQ:1:", 0), 0u);
    EXPECT_NE(text.find("Q:" + std::to_string(k) + ":75:31:1\n"), std::string::npos);
    EXPECT_NE(text.find("\n\n# squelch_level array\n\nQ:0:0\n"), std::string::npos);
    EXPECT_NE(text.find("Q:20:0\n\n\n\n\n"), std::string::npos);

    kind_info[k].squelch = 1;
    // Level 1 matches neither block's value for group 3, so the 4 found afterwards must come from
    // the file. Zeros are written out too, which is why group 0 returns to 0.
    squelch_levels.fill(1);
    EXPECT_EQ(run_pref_file(path.c_str()), 0);
    EXPECT_EQ(kind_info[k].squelch, 0) << "the later block wins";
    EXPECT_EQ(squelch_levels[3], 4);
    EXPECT_EQ(squelch_levels[0], 0);
}

} // namespace
