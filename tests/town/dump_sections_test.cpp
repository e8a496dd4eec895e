// The character dump's town sections: what the home holds and the guild
// quest the character holds, each under its heading and in its place among
// the other sections, and both left out when there is nothing to say.
#include "tests/town/town_fixture.h"

#include <filesystem>

#include "core/text.h"
#include "persist/dump.h"

namespace {

using town_test::TownFixture;

constexpr int GUILD_SLOT = 2; // the quest file fills slots 0 and 1

struct DumpSectionsTest : TownFixture {
    void SetUp() override
    {
        TownFixture::SetUp();
        std::filesystem::create_directories(dir_path(DIR_DUMP));
        player.active_quest = 0;
        std::snprintf(settings.full_name, sizeof(settings.full_name), "Tester");
    }
    // The dump as the game's Shift-JIS (the file is UTF-8 in the C locale).
    static std::string dump()
    {
        const std::string path = std::string(dir_path(DIR_DUMP)) + "/sections.txt";
        std::filesystem::remove(path);
        EXPECT_EQ(write_character_dump("sections.txt"), 0);
        return utf8_to_sjis(read_file(path));
    }
    static std::string full_name(const object_record& o)
    {
        char name[256];
        describe_object(name, sizeof(name), o, true, DESC_FULL);
        return name;
    }
};

TEST_F(DumpSectionsTest, TheHomeAndTheHeldQuestHaveTheirSections)
{
    const object_record sword = priced(TV_SWORD, 0, 100);
    const object_record potion = priced(TV_POTION, 0, 20, 3);
    ASSERT_GE(home_carry(sword), 0);
    ASSERT_GE(home_carry(potion), 0);
    quest_entry& q = quest_info[GUILD_SLOT];
    q = quest_entry{};
    q.quest_kind = QUEST_GUILD_ITEM;
    q.active_level = q.base_level = 9;
    q.reward_kind = 3;
    player.active_quest = 9;

    ASSERT_EQ(home_item_count(), 2);
    const std::string text = dump();
    // The home's items, lettered from a in the home's own order.
    const std::string first = full_name(buildings[STORE_HOME].stock[0]);
    const std::string second = full_name(buildings[STORE_HOME].stock[1]);
    const std::size_t home = text.find("  [ 我が家のアイテム ]\n\na) " + first + "\n");
    ASSERT_NE(home, std::string::npos) << text;
    EXPECT_NE(text.find("b) " + second + "\n", home), std::string::npos);
    const std::size_t quest = text.find("  [ 現在のクエスト ]\n\n"
                                        "任務を達成するには伝説的なアイテムを地下 9 階で手に入れなければならない。\n"
                                        "\n\n  [ 捨てた/売った伝説のアイテム ]\n\n");
    ASSERT_NE(quest, std::string::npos) << text;
    // Pack, home, quest, artifacts: in that order.
    EXPECT_LT(text.find("  [ キャラクタの持ち物 ]"), home);
    EXPECT_LT(home, quest);
}

TEST_F(DumpSectionsTest, NoHomeItemsAndNoOpenQuestLeaveTheHeadingsOut)
{
    // A quest done and waiting for its reward has no level any more.
    quest_entry& q = quest_info[GUILD_SLOT];
    q = quest_entry{};
    q.quest_kind = QUEST_GUILD_RACE;
    q.base_level = 4;
    q.active_level = 0;
    q.reward_kind = 1;
    player.active_quest = 4;
    const std::string text = dump();
    EXPECT_NE(text.find("  [ キャラクタの持ち物 ]"), std::string::npos) << text;
    EXPECT_EQ(text.find("我が家のアイテム"), std::string::npos);
    EXPECT_EQ(text.find("現在のクエスト"), std::string::npos);
}

} // namespace
