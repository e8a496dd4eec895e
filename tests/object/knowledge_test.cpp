// The knowledge menu's lists for fixture content: object and artifact
// groups, the monster groups with their uniques, the home list and the
// squelch kind submenu whose pages reach every kind of a large group.
#include "tests/object/object_fixture.h"

#include "object/squelch.h"
#include "tests/monster/monster_fixture.h"
#include "ui/knowledge.h"
#include "ui/squelch_menu.h"

using monster_test::MonsterTest;
using object_test::ObjectFixture;

namespace {

// The fixed seed deals the same flavours on each run. The seen, aware and artifact marks are
// cleared after the dealing, so each test starts with nothing learnt and sets just the marks it
// needs.
struct KnowledgeObjects : ObjectFixture {
    void SetUp() override
    {
        ObjectFixture::SetUp();
        flavor_seed = 77;
        deal_flavours();
        for (int k = 1; k < kind_head.record_count; k++) kind_info[k].seen = kind_info[k].aware = 0;
        for (int a = 1; a < artifact_head.record_count; a++) artifact_info[a].art_state = 0;
    }
};

TEST_F(KnowledgeObjects, OnlyFlavouredKindsMetAreListed)
{
    // With nothing met the result has no groups at all, rather than groups without members.
    EXPECT_TRUE(object_groups().empty());
    const int potion = kind(TV_POTION, 31), sword = kind(TV_SWORD, 1);
    // The test depends on this potion having a flavour, so the fixture data is checked before the
    // list is.
    ASSERT_NE(kind_info[potion].flavor, 0);
    // Having seen the potion is enough to list it, though it is not aware. The sword has both
    // marks and still stays out.
    kind_info[potion].seen = 1;
    kind_info[sword].seen = kind_info[sword].aware = 1;
    const auto groups = object_groups();
    ASSERT_EQ(groups.size(), 1u) << "weapons have no flavour and never show";
    EXPECT_STREQ(object_group_name(groups[0].group), "薬");
    EXPECT_EQ(groups[0].members, std::vector<int>{potion});
}

TEST_F(KnowledgeObjects, ArtifactsKnownOrHeardOfAreListedByClass)
{
    int sword_art = 0, other = 0;
    // The first named artifact of the sword class and the first of another class are picked from
    // the data, so no artifact index is fixed here. Entries without a name are skipped.
    for (int a = 1; a < artifact_head.record_count; a++) {
        if (!artifact_info[a].name) continue;
        if (!sword_art && artifact_info[a].tval == TV_SWORD) sword_art = a;
        else if (!other && artifact_info[a].tval != TV_SWORD) other = a;
    }
    ASSERT_TRUE(sword_art && other);
    artifact_info[sword_art].art_state = ART_KNOWN;
    artifact_info[other].art_state = ART_CREATED; // made, never learnt of
    const auto groups = artifact_groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_STREQ(object_group_name(groups[0].group), "刀剣類");
    EXPECT_EQ(groups[0].members, std::vector<int>{sword_art});
    // The new state replaces ART_CREATED. The two artifacts differ in class, so a second group
    // appears.
    artifact_info[other].art_state = ART_BASIC_NOTE;
    EXPECT_EQ(artifact_groups().size(), 2u);
}

TEST_F(KnowledgeObjects, TheHomeListIsMadeInMemory)
{
    // The empty record in the middle must be skipped without ending the list: three records give
    // two lines, from items 0 and 2.
    object_record items[3] = {make(TV_POTION, 31, 2), object_record{}, make(TV_FOOD, 32)};
    kind_info[items[0].kind].aware = 1;
    const auto lines = home_list_lines(items, 3);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "     " + name(items[0], DESC_FULL));
    EXPECT_EQ(lines[1], "     " + name(items[2], DESC_FULL));
}

TEST_F(KnowledgeObjects, TheKindSubmenuPagesEveryKindOfALargeGroup)
{
    constexpr int POTIONS = 14; // "o"
    for (int k = 1; k < kind_head.record_count; k++)
        if (kind_info[k].tval == TV_POTION) kind_info[k].seen = 1;
    const std::vector<int> kinds = squelch_group_kinds(POTIONS);
    // A page holds 62 kinds, indices 0 to 61, so index 62 is the first entry of the second page
    // and a group must be larger than that to have one.
    ASSERT_GT(kinds.size(), 62u) << "more kinds than one page's keys";
    // "a" on the first page, then a space to the next page and its "a".
    keys("a a\x1b");
    squelch_kind_menu(POTIONS);
    EXPECT_EQ(kind_info[kinds[0]].squelch, 1);
    EXPECT_EQ(kind_info[kinds[62]].squelch, 1) << "the first kind of the second page";
    EXPECT_EQ(kind_info[kinds[1]].squelch, 0);
    // Control-A marks every listed kind, of every page.
    keys("\x01\x1b");
    squelch_kind_menu(POTIONS);
    // The kinds at 0 and 62 were already marked, so this also shows that the key sets the mark
    // instead of toggling it.
    for (int k : kinds) EXPECT_EQ(kind_info[k].squelch, 1);
    // This control key clears the mark on each listed kind, again across the pages.
    keys("\x15\x1b");
    squelch_kind_menu(POTIONS);
    for (int k : kinds) EXPECT_EQ(kind_info[k].squelch, 0);
}

struct KnowledgeMonsters : MonsterTest {};

TEST_F(KnowledgeMonsters, GroupsListSeenRacesWithTheirKnownUniques)
{
    // A group's members are indices into picks, not race numbers, so groups and picks must come
    // from the same call.
    std::vector<monster_pick> picks;
    auto groups = monster_groups(&picks);
    ASSERT_EQ(groups.size(), 1u) << "the unique group is always listed";
    EXPECT_STREQ(monster_group_name(groups[0].group), "ユニーク");
    EXPECT_TRUE(groups[0].members.empty());

    race_memory[2].sights = 1;  // rat, "r"
    race_memory[6].sights = 1;  // chief, a UNIQUE race with the unique Garm, "o"
    unique_memory[1].sights = 1;
    race_memory[7].sights = 1;  // fighter, with the unique Rin not yet met, "p"
    groups = monster_groups(&picks);
    // The lambda captures by reference, so it reads the lists as last rebuilt. It turns each
    // member into a pair of race and unique index, with 0 for the race itself.
    auto members_of = [&](const char* name) {
        std::vector<std::pair<int, int>> out;
        for (const knowledge_group& g : groups)
            if (std::string(monster_group_name(g.group)) == name)
                for (int m : g.members) out.emplace_back(picks[static_cast<std::size_t>(m)].r_idx, picks[static_cast<std::size_t>(m)].u_idx);
        return out;
    };
    using entries = std::vector<std::pair<int, int>>;
    // Garm, the pair of race 6 and unique 1, is listed twice: here among the uniques and again in
    // the group of its race.
    EXPECT_EQ(members_of("ユニーク"), (entries{{6, 1}}));
    EXPECT_EQ(members_of("ネズミ"), (entries{{2, 0}}));
    EXPECT_EQ(members_of("オーク, ゴブリン"), (entries{{6, 1}})) << "a UNIQUE race shows only its uniques";
    EXPECT_EQ(members_of("人間"), (entries{{7, 0}}));
    // Unique 2 is Rin, of race 7. Once met, it adds the pair 7 and 2 behind the race's own entry.
    unique_memory[2].sights = 1;
    groups = monster_groups(&picks);
    EXPECT_EQ(members_of("人間"), (entries{{7, 0}, {7, 2}})) << "the race first, then its uniques";
    EXPECT_TRUE(members_of("アリ").empty());
}

} // namespace
