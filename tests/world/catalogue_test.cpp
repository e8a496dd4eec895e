// The seeded level catalogue: levels generated for fixed seeds from a small
// world of their own (so content work elsewhere never moves them), compared
// with the copy kept in tests/world/levels/catalogue.txt. A change to the
// generator that moves any grid shows up here; when the change is meant,
// rewrite the copy with DUSKDELVE_BLESS=1 and say why in the commit.
#include "tests/world/world_fixture.h"

#include "tests/support/files.h"
#include "world/generate_parts.h"
#include "world/level_text.h"
#include "world/populate.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

using world_test::WorldTest;
using world_test::compile_world_file;

namespace {

constexpr const char* catalogue_rooms =
    "V:0.5.2\n"
    "N:0:0:1000:0\n"
    "N:1:2:500:0\nA:湿った\nJ:0:床がぬかるんでいる。\nS:Y\n"
    "N:1:2:1000:0\nA:崩れかけた\nJ:0:天井から小石が落ちてくる。\nS:Y\nF:17\n"
    "N:2:3:600:0\nB:物置\nJ:1:壊れた箱が積まれている。\nS:Y\n"
    "N:2:3:1000:0\nB:洞穴\nJ:1:岩肌がむき出しだ。\nS:Y\n"
    "N:3:0:300:20\nJ:5:どこかで水が滴っている。\nS:N\nF:19\n"
    "N:3:0:1000:0\nJ:5:風の音がかすかに聞こえる。\nS:N\n";

constexpr const char* catalogue_vaults =
    "V:0.5.2\n"
    "N:1:番人の小部屋\nX:7:12:8:13\n"
    "D:%%%%%%%%%%%%%\nD:%...........%\nD:%.XXXX+XXXX.%\nD:%.X*.&.&.*X.%\n"
    "D:%.X..,9,..X.%\nD:%.XXXXXXXXX.%\nD:%.....^.....%\nD:%%%%%%%%%%%%%\n"
    "N:2:二つの広間\nX:8:45:9:25\n"
    "D:%%%%%%%%%%%%%%%%%%%%%%%%%\nD:%.......................%\nD:%.#########+##########..%\n"
    "D:%.#.......#.........#...%\nD:%.#.&..*..#..*.8.*..#.^.%\nD:%.#.......+.........#...%\n"
    "D:%.###+#####.#########...%\nD:%.....^......^........9.%\nD:%%%%%%%%%%%%%%%%%%%%%%%%%\n"
    "N:3:試練の間\nX:9:5:7:11\n"
    "D:%%%%%%%%%%%\nD:%.........%\nD:%..#####..%\nD:%..#.Q.+..%\nD:%..#####..%\nD:%....&....%\nD:%%%%%%%%%%%\n";

struct CatalogueTest : WorldTest {
    void SetUp() override
    {
        WorldTest::SetUp();
        free_info_header(&room_head);
        compile_world_file(catalogue_rooms, EDIT_ROOMS);
        free_info_header(&vault_head);
        compile_world_file(catalogue_vaults, EDIT_VAULT);
        test_limits.trap_list_size = 512;
        init_trap_list();
        // The catalogue keeps the world's own layout: no monster or object
        // draws join it.
        monster_placement_enabled = false;
        object_placement_enabled = false;
    }
    void TearDown() override
    {
        monster_placement_enabled = true;
        object_placement_enabled = true;
        WorldTest::TearDown();
    }
};

// The seeds and depths the catalogue keeps: the town, the shallows, a
// small level, a destroyed level (seed 35 at 30), a lesser vault (seed 4 at
// 70) and four of them at the bottom (seed 2 at 127).
struct entry {
    std::uint32_t seed;
    int depth;
};
constexpr entry catalogue[] = {{1, 0}, {2, 1}, {3, 4}, {13, 12}, {35, 30}, {4, 70}, {2, 127}};

// The catalogue as text; counts the levels that hold a vault.
std::string generate_catalogue(int* vault_levels = nullptr)
{
    std::string out;
    if (vault_levels) *vault_levels = 0;
    for (const entry& e : catalogue) {
        seed_level_generator(e.seed);
        town_seed = e.seed;
        player = player_record{};
        player.depth = static_cast<std::int16_t>(e.depth);
        game_turn = 1;
        generate_level();
        out += "=== seed " + std::to_string(e.seed) + "\n" + level_as_text();
        bool vault = false;
        for (int y = 0; y < player.level_height; y++)
            for (int x = 0; x < player.level_width; x++) vault |= (grid_flags[y][x] & grid_vault) != 0;
        if (vault_levels) *vault_levels += vault;
    }
    return out;
}

std::string first_difference(const std::string& want, const std::string& got)
{
    std::istringstream a(want), b(got);
    std::string la, lb, header;
    for (int line = 1;; line++) {
        bool more_a = static_cast<bool>(std::getline(a, la));
        bool more_b = static_cast<bool>(std::getline(b, lb));
        if (!more_a && !more_b) break;
        if (!more_a) la.clear();
        if (!more_b) lb.clear();
        if (la.rfind("=== ", 0) == 0) header = la;
        if (la != lb) return "line " + std::to_string(line) + " (" + header + "):\n  kept: " + la + "\n  now:  " + lb;
    }
    return "";
}

} // namespace

TEST_F(CatalogueTest, SeededLevelsMatchTheKeptCatalogue)
{
    std::string path = source_dir() + "/tests/world/levels/catalogue.txt";
    std::string now = generate_catalogue();
    ASSERT_EQ(generate_catalogue(), now) << "the same seeds must give the same levels";
    const char* bless = std::getenv("DUSKDELVE_BLESS");
    if (bless && *bless) {
        ASSERT_TRUE(write_file(path, now));
        GTEST_SKIP() << "catalogue rewritten: " << path;
    }
    std::string kept = read_file(path);
    ASSERT_FALSE(kept.empty()) << "no catalogue at " << path << " (run with DUSKDELVE_BLESS=1 to write it)";
    EXPECT_TRUE(kept == now) << "generated levels changed at " << first_difference(kept, now);
}

TEST_F(CatalogueTest, CatalogueLevelsHoldWhatTheirDepthsShould)
{
    int vault_levels = 0;
    std::string text = generate_catalogue(&vault_levels);
    EXPECT_GE(vault_levels, 2) << "the catalogue keeps levels with templates in them";
    EXPECT_NE(text.find("size 22x132"), std::string::npos) << "and a small level";
    // Every entry has its header and rows of its width, walled at both ends.
    EXPECT_NE(text.find("=== seed 1\ndepth 0 size 22x66"), std::string::npos);
    EXPECT_NE(text.find("depth 127 size"), std::string::npos);
    std::istringstream in(text);
    std::string line;
    int width = 0, rows = 0, levels = 0;
    while (std::getline(in, line)) {
        if (line.rfind("=== ", 0) == 0) continue;
        if (line.rfind("depth ", 0) == 0) {
            levels++;
            std::size_t x = line.find('x', line.find("size "));
            width = std::atoi(line.c_str() + x + 1);
            rows = 0;
            continue;
        }
        rows++;
        EXPECT_EQ(static_cast<int>(line.size()), width);
        EXPECT_EQ(line.front(), 'X');
        EXPECT_EQ(line.back(), 'X');
    }
    EXPECT_EQ(levels, static_cast<int>(std::size(catalogue)));
}

TEST_F(CatalogueTest, TemplatesCoverTheirMapMirroredOrNotAndNeverReadPastIt)
{
    auto build_one = [](std::uint32_t seed) {
        seed_level_generator(seed);
        player = player_record{};
        player.depth = 30;
        player.level_height = MAX_LEVEL_HEIGHT;
        player.level_width = MAX_LEVEL_WIDTH;
        wipe_level_grids();
        clear_trap_list();
        for (int y = 0; y < MAX_LEVEL_HEIGHT; y++)
            for (int x = 0; x < MAX_LEVEL_WIDTH; x++) set_grid_feat(y, x, FEAT_WALL_EXTRA);
        dun = dungeon_state{};
        dun.block_rows = MAX_LEVEL_HEIGHT / BLOCK_SIZE;
        dun.block_cols = MAX_LEVEL_WIDTH / BLOCK_SIZE;
        EXPECT_TRUE(build_room(2, 5, ROOM_LESSER_VAULT));
        int grids = 0, top = MAX_LEVEL_HEIGHT, bottom = 0;
        for (int y = 0; y < MAX_LEVEL_HEIGHT; y++) {
            for (int x = 0; x < MAX_LEVEL_WIDTH; x++) {
                if (!(grid_flags[y][x] & grid_vault)) continue;
                grids++;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        return std::make_pair(grids, bottom - top + 1);
    };
    // The lesser vault is 8 rows of 13, every character part of it; its
    // centre is (27, 60), so it covers rows 23-30 whichever way it is turned.
    for (std::uint32_t seed = 1; seed <= 8; seed++) {
        auto [grids, rows] = build_one(seed);
        EXPECT_EQ(grids, 8 * 13) << seed;
        EXPECT_EQ(rows, 8) << seed;
    }
    // A template whose declared size outgrows its map places only the rows
    // its map holds (and reads nothing past it).
    vault_info[1].height = 12;
    auto [grids, rows] = build_one(3);
    EXPECT_EQ(grids, 8 * 13);
    EXPECT_LE(rows, 12);
    // With no template of the kind asked for, no room is built.
    vault_info[1].vault_type = 0;
    dun = dungeon_state{};
    dun.block_rows = 6;
    dun.block_cols = 18;
    EXPECT_FALSE(build_room(2, 5, ROOM_LESSER_VAULT));
}
