// Object names and flavours: flavoured and aware potions, scroll titles,
// counts, artifact and ego placement, combat numbers, feelings and the
// repeatable dealing of flavours.
#include "tests/object/object_fixture.h"

#include "core/japanese.h"

using object_test::ObjectFixture;

namespace {

// Compares the names built for objects with strings put together from the raw data: kind names,
// flavours, scroll titles, artifact and ego names. What a name shows depends on the kind's aware
// flag, the object's own identification and the display options, so the cases change one of these
// at a time and ask again. Flavours are dealt from a fixed seed before each case, since names of
// unaware kinds read them.
struct DescribeTest : ObjectFixture {
    void SetUp() override
    {
        ObjectFixture::SetUp();
        flavor_seed = 4242;
        deal_flavours();
    }
    static std::string kind_name(const object_record& o) { return info_name(kind_head, kind_of(o).display_name); }
};

TEST_F(DescribeTest, PotionShowsFlavourUntilAwareThenByOption)
{
    object_record p = make(TV_POTION, 10);
    const std::string flavour = flavour_text(p.kind);
    // With an empty flavour the names with and without it would be the same string, and the option
    // would go unchecked.
    ASSERT_FALSE(flavour.empty());
    kind_info[p.kind].aware = 0;
    EXPECT_EQ(name(p), flavour + "薬");
    kind_info[p.kind].aware = 1;
    set_option(opt::show_flavors, false);
    EXPECT_EQ(name(p), kind_name(p) + "の薬");
    set_option(opt::show_flavors, true);
    EXPECT_EQ(name(p), flavour + kind_name(p) + "の薬");
}

TEST_F(DescribeTest, UnawareScrollShowsItsTitleInQuotes)
{
    object_record s = make(TV_SCROLL, 3);
    kind_info[s.kind].aware = 0;
    const std::string title = scroll_title(3);
    ASSERT_FALSE(title.empty());
    EXPECT_EQ(name(s), "\"" + title + "\"と書かれた巻物");
}

TEST_F(DescribeTest, ScrollTitlesDifferInTheirFirstBytes)
{
    // Each pair of the 48 titles is compared once, 1128 pairs in all, on the first four bytes
    // only.
    for (int i = 0; i < 48; i++)
        for (int j = 0; j < i; j++)
            EXPECT_NE(std::string(scroll_title(i)).substr(0, 4), std::string(scroll_title(j)).substr(0, 4)) << i << " " << j;
}

TEST_F(DescribeTest, CountsAndTheArtifactMark)
{
    object_record arrows = make(TV_SHOT, 1, 3);
    // rfind from position 0 can match only at the very start, so 0 means that the name begins with
    // the count and npos that it does not.
    EXPECT_EQ(name(arrows).rfind("3本の ", 0), 0u) << name(arrows);
    EXPECT_EQ(name(arrows, DESC_PLAIN, false).rfind("3", 0), std::string::npos);

    // A special artifact on a whole-noun kind: its own name goes before.
    const artifact_entry& a = artifact_info[1];
    object_record lamp{};
    // The lamp is built from the artifact's own tval and sval so that its base kind fits. a_idx is
    // set afterwards, because prepare_object fills in the record.
    prepare_object(&lamp, kind(a.tval, a.sval));
    lamp.a_idx = 1;
    mark_object_known(&lamp);
    const std::string art = info_name(artifact_head, a.display_name);
    EXPECT_EQ(name(lamp), "★" + art + kind_name(lamp));
    // Only the known bit is cleared; a_idx stays set, so the mark depends on knowledge and not on
    // being an artifact.
    lamp.ident &= ~IDENT_KNOWN;
    EXPECT_EQ(name(lamp).find("★"), std::string::npos) << "an unknown artifact is not marked";
}

TEST_F(DescribeTest, BracketedEgoFollowsTheBaseName)
{
    object_record sword = make(TV_SWORD, 1);
    sword.e_idx = 1;
    const std::string ego = info_name(ego_item_head, ego_item_info[1].display_name);
    // The order checked below holds for bracketed ego names, so the case first makes sure of the
    // data. The Japanese bracket takes several bytes and needs a string comparison.
    ASSERT_TRUE(ego[0] == '(' || ego.rfind("『", 0) == 0 || ego[0] == '[');
    EXPECT_EQ(name(sword), kind_name(sword)) << "not shown before it is known";
    mark_object_known(&sword);
    EXPECT_EQ(name(sword), kind_name(sword) + ego);
}

TEST_F(DescribeTest, CombatNumbersAndFeelings)
{
    object_record sword = make(TV_SWORD, 1);
    int d = 0, s = 0;
    // The dice are read from the object, so the case does not depend on the figures in the kind
    // data.
    object_dice(sword, &d, &s);
    const std::string dice = std::to_string(d) + "d" + std::to_string(s);
    EXPECT_EQ(name(sword, DESC_COMBAT), kind_name(sword) + " (" + dice + ")");
    // discount holds either a feeling or a percentage. Here it is a feeling on an unidentified
    // sword; below, the same field holds 25 and is shown as a price cut after the inscription.
    sword.discount = FEEL_GOOD;
    EXPECT_EQ(name(sword, DESC_FULL), kind_name(sword) + " (" + dice + ") {上質}");
    sword.tohit = 3;
    mark_object_known(&sword);
    EXPECT_EQ(name(sword, DESC_COMBAT), kind_name(sword) + " (+3, " + dice + ")");
    sword.note = inscription("@w1");
    sword.discount = 25;
    EXPECT_EQ(name(sword, DESC_FULL), kind_name(sword) + " (+3, " + dice + ") {@w1, 25%引き}");
}

TEST_F(DescribeTest, DeviceChargesAndRecharging)
{
    // A stack of three with pval 10 and timeout 15 has 15 / 10, rounded up, = 2 charging; a
    // timeout of 100 would give 10 and is held at 3. With pval 0 there is nothing to divide by,
    // and the plain words are used.
    struct {
        int tval, number, pval, timeout;
        bool known;
        const char* suffix; // after the combat description
    } cases[] = {
        {TV_WAND, 1, 4, 0, true, " (4回分)"},
        {TV_WAND, 3, 5, 0, true, " (各5回分)"},
        {TV_STAFF, 2, 7, 0, true, " (各7回分)"},
        {TV_WAND, 1, 4, 0, false, ""}, // unknown charges are not shown
        {TV_TALISMAN, 1, 20, 10, true, " (充填中)"},
        {TV_TALISMAN, 2, 0, 5, true, " (充填中)"},
        // A stack: as many charging as the time left covers, at most all.
        {TV_TALISMAN, 3, 10, 15, true, " (2 本充填中)"},
        {TV_TALISMAN, 3, 10, 100, true, " (3 本充填中)"},
        {TV_TALISMAN, 1, 20, 0, true, ""},
    };
    for (const auto& c : cases) {
        object_record o = make(c.tval, 0, c.number);
        if (c.known) mark_object_known(&o);
        o.pval = static_cast<std::int16_t>(c.pval);
        o.timeout = static_cast<std::int16_t>(c.timeout);
        // Comparing with the shorter description of the same object leaves just the suffix to
        // check.
        EXPECT_EQ(name(o, DESC_EXTRA), name(o, DESC_COMBAT) + c.suffix)
            << c.tval << " " << c.number << " " << c.pval << " " << c.timeout;
    }
}

TEST_F(DescribeTest, SameSeedDealsSameFlavours)
{
    std::vector<std::string> first;
    // Records are read from 1, and the flavours of all kinds are compared as one list, so a single
    // changed flavour is enough to tell two dealings apart.
    for (int k = 1; k < kind_head.record_count; k++) first.push_back(flavour_text(k));
    const std::string title = scroll_title(0);
    flavor_seed = 99;
    deal_flavours();
    std::vector<std::string> other;
    for (int k = 1; k < kind_head.record_count; k++) other.push_back(flavour_text(k));
    EXPECT_NE(first, other);
    // Going back to the seed of SetUp after another dealing shows that the result depends on the
    // seed alone and not on what was dealt before.
    flavor_seed = 4242;
    deal_flavours();
    std::vector<std::string> again;
    for (int k = 1; k < kind_head.record_count; k++) again.push_back(flavour_text(k));
    EXPECT_EQ(first, again);
    EXPECT_EQ(title, scroll_title(0));
    // Unflavoured kinds are aware from the start; light svals beyond the list have none.
    for (int k = 1; k < kind_head.record_count; k++) {
        if (!kind_info[k].flavor) {
            EXPECT_TRUE(kind_info[k].aware) << k;
        }
    }
    EXPECT_EQ(kind_info[kind(TV_LIGHT, 12)].flavor, 0);
}

TEST_F(DescribeTest, UnknownClassAndGold)
{
    object_record junk = make(TV_POTION, 1);
    // The class is changed after the object is made, so the record is valid apart from its tval.
    // The name must then be the fixed text for none.
    junk.tval = 99;
    EXPECT_EQ(name(junk), "(なし)");
    object_record gold{};
    ASSERT_TRUE(create_gold(&gold, 3));
    EXPECT_EQ(name(gold, DESC_FULL), kind_name(gold));
}

} // namespace
