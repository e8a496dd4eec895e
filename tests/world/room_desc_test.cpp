// Room descriptions: walking the charts of a small rooms file, the fixed
// texts, what entering a room says, and the room sub-window.
#include "tests/world/world_fixture.h"

using world_test::WorldTest;
using world_test::compile_world_file;

namespace {

// Chart 1 gives the adjective, chart 2 the noun, chart 3 a closing sound.
constexpr const char* basic_chart =
    "V:0.5.2\n"
    "N:0:0:1000:0\n"
    "N:1:2:1000:0\nA:湿った\nJ:3:壁から水が染み出している。\nS:Y\n"
    "N:2:3:500:0\nB:地下室\nJ:1:古い樽が転がっている。\nS:Y\n"
    "N:2:3:1000:0\nB:広間\nJ:1:天井が高い。\nS:Y\n"
    "N:3:0:1000:0\nJ:5:遠くで何かが唸っている。\nS:N\n";

struct RoomTest : WorldTest {
    void rooms(const char* text)
    {
        free_info_header(&room_head);
        compile_world_file(text, EDIT_ROOMS);
    }
    void SetUp() override
    {
        WorldTest::SetUp();
        rooms(basic_chart);
        player.depth = 1;
        level({
            "XXXXXXXXXXXX",
            "X,,,,,,,,,,X",
            "X,,,,*,,,,,X",
            "X,,,,,,,,,,X",
            "XXXXXXXXXXXX",
        });
        for (int y = 1; y <= 3; y++)
            for (int x = 1; x <= 10; x++) grid_flags[y][x] |= grid_room;
        level_ready = true;
        character_ready = true;
    }
    room_text texts(int room)
    {
        room_text t;
        describe_room(room, &t);
        return t;
    }
    std::vector<int> elements(int room)
    {
        std::vector<int> e;
        for (int i = 0; i <= ROOM_ELEMENTS_MAX && room_descriptions[room].elements[i] >= 0; i++)
            e.push_back(room_descriptions[room].elements[i]);
        return e;
    }
};

} // namespace

TEST_F(RoomTest, DescriptionsJoinNamesAndOrderTheirSentences)
{
    room_descriptions[1].kind = ROOM_DESC_ASSEMBLED;
    const std::int16_t picked[] = {1, 2, 4, -1};
    std::copy(std::begin(picked), std::end(picked), room_descriptions[1].elements);
    room_text t = texts(1);
    EXPECT_STREQ(t.name, "湿った地下室");
    EXPECT_STREQ(t.first, "古い樽が転がっている。壁から水が染み出している。") << "order 1 before order 3";
    EXPECT_STREQ(t.second, "遠くで何かが唸っている。");

    // A later element with the same order replaces the earlier one.
    const std::int16_t both[] = {1, 2, 3, -1};
    std::copy(std::begin(both), std::end(both), room_descriptions[1].elements);
    t = texts(1);
    EXPECT_STREQ(t.name, "湿った地下室") << "the first noun stays";
    EXPECT_STREQ(t.first, "天井が高い。壁から水が染み出している。");

    // Fixed kinds and the corridors between rooms.
    set_room_description(2, 10);
    t = texts(2);
    EXPECT_STREQ(t.name, "トロル部屋");
    EXPECT_STREQ(t.second, "ここの臭いは耐えられない。");
    t = texts(0);
    EXPECT_STREQ(t.name, "ダンジョン");
    EXPECT_STREQ(t.first, "通路と部屋が続く危険な迷宮だ。");
    player.depth = 0;
    t = texts(0);
    EXPECT_STREQ(t.name, "町");
    EXPECT_STREQ(t.first, "故郷にいるような気分だ。");
    set_room_description(3, 40);
    t = texts(3);
    EXPECT_STREQ(t.name, "") << "a kind beyond the table has no texts";
}

TEST_F(RoomTest, AssemblingWalksTheChartsInOrder)
{
    quick_sequence seq(3);
    int halls = 0;
    for (int i = 0; i < 40; i++) {
        assemble_room_description(1, 2, 5);
        std::vector<int> e = elements(1);
        ASSERT_EQ(e.size(), 3u);
        EXPECT_EQ(e[0], 1) << "a chart whose only element has cutoff 1000 always gives it";
        EXPECT_TRUE(e[1] == 2 || e[1] == 3);
        EXPECT_EQ(e[2], 4);
        halls += e[1] == 3;
        EXPECT_EQ(room_descriptions[1].kind, ROOM_DESC_ASSEMBLED);
        EXPECT_EQ(room_descriptions[1].seen, 0);
    }
    EXPECT_GT(halls, 5);
    EXPECT_LT(halls, 35);
}

TEST_F(RoomTest, TooDeepElementsFallBackAndBrokenChartsEndCleanly)
{
    // Chart 2's first element is for depth 10 and up; its fallback is the
    // first element with cutoff 1000 after it. Chart 2 leads to chart 7,
    // which has no elements.
    rooms("V:0.5.2\n"
          "N:1:2:1000:0\nA:古い\n"
          "N:2:7:999:10\nB:深淵\n"
          "N:2:7:999:0\nB:倉庫\n"
          "N:2:7:1000:0\nB:部屋\n");
    quick_sequence seq(8);
    for (int i = 0; i < 20; i++) {
        assemble_room_description(1, 2, 5);
        EXPECT_EQ(elements(1), (std::vector<int>{0, 3}));
    }
    player.depth = 10;
    assemble_room_description(1, 2, 5);
    EXPECT_EQ(elements(1), (std::vector<int>{0, 1}));
    EXPECT_STREQ(texts(1).name, "古い深淵");

    // A chart that leads back to itself stops at 14 elements.
    rooms("V:0.5.2\nN:1:1:1000:0\nA:輪\n");
    assemble_room_description(1, 2, 5);
    EXPECT_EQ(elements(1).size(), static_cast<std::size_t>(ROOM_ELEMENTS_MAX));

    // A file with no chart 1 at all gives an empty description.
    rooms("V:0.5.2\nN:4:0:1000:0\nA:無\n");
    assemble_room_description(1, 2, 5);
    EXPECT_TRUE(elements(1).empty());
    EXPECT_STREQ(texts(1).name, "");
}

TEST_F(RoomTest, ElementFeaturesGoOnFreeFloorNearTheCentre)
{
    rooms("V:0.5.2\nN:1:0:1000:0\nA:瓦礫の\nF:17\n");
    quick_sequence seq(21);
    assemble_room_description(1, 2, 5);
    int rubble = 0;
    for (int y = 0; y < player.level_height; y++) {
        for (int x = 0; x < player.level_width; x++) {
            if (grid_feat[y][x] != FEAT_RUBBLE) continue;
            rubble++;
            EXPECT_LE(grid_distance(2, 5, y, x), 3);
        }
    }
    EXPECT_GT(rubble, 0);
    EXPECT_EQ(grid_feat[2][5], FEAT_FLOOR) << "never under the player";
}

TEST_F(RoomTest, EnteringARoomSaysItsDescriptionOnce)
{
    set_option(opt::display_room_desc, true);
    block_room_map[0][0] = 1;
    set_room_description(1, 2);
    announce_room(false);
    EXPECT_EQ(last_message(),
              "ネズミの巣に入った。足元をたくさんの小さな動物が走り回り、床はネズミの毛や糞でいっぱいだ。");
    announce_room(false);
    EXPECT_EQ(last_message(), "ネズミの巣に入った。");
    announce_room(true);
    EXPECT_EQ(last_message(),
              "ネズミの巣に入った。足元をたくさんの小さな動物が走り回り、床はネズミの毛や糞でいっぱいだ。")
        << "the room command always gives the whole text";

    // In a dark troll pit only the smell comes through.
    set_room_description(1, 10);
    for (int y = 1; y <= 3; y++)
        for (int x = 1; x <= 10; x++) grid_flags[y][x] &= ~grid_lit;
    announce_room(false);
    EXPECT_EQ(last_message(), "ここの臭いは耐えられない。");

    // A lit room with nothing to say says so.
    for (int y = 1; y <= 3; y++)
        for (int x = 1; x <= 10; x++) grid_flags[y][x] |= grid_lit;
    rooms("V:0.5.2\nN:1:0:1000:0\nA:がらんとした\nB:部屋\n");
    const std::int16_t plain_room[] = {0, -1};
    room_descriptions[1] = room_description{};
    std::copy(std::begin(plain_room), std::end(plain_room), room_descriptions[1].elements);
    announce_room(false);
    EXPECT_EQ(last_message(), "がらんとした部屋に入った。ここには特に興味を引くようなものはない。");

    // With the option off only the room command speaks.
    set_option(opt::display_room_desc, false);
    int before = message_count();
    announce_room(false);
    EXPECT_EQ(message_count(), before);
}

TEST_F(RoomTest, TheTownFeelsLikeHomeAndTheWindowShowsTheRoom)
{
    player.depth = 0;
    announce_room(true);
    EXPECT_EQ(last_message(), "町に入った。故郷にいるような気分だ。");

    player.depth = 1;
    set_room_description(1, 16);
    term_clear();
    room_window_text(1);
    EXPECT_EQ(row(0), std::string(14, ' ') + "巨大な地下室");
    EXPECT_NE(row(1).find("この封印された広大な部屋"), std::string::npos);
    std::string text = row(1) + row(2);
    EXPECT_NE(text.find("注意せよ！"), std::string::npos) << "the second line follows the first";
}
