// Exploring and travelling on hand-made levels: exploring sees every grid it
// can reach and says so, keeps off known traps, stops for each reason with its
// message, costs a walk's time; travelling takes the shortest path the
// character knows, to a grid, the nearest staircase or a shop entrance.
#include "tests/player/action_fixture.h"

#include <functional>
#include <random>
#include <set>
#include <utility>

#include "core/term.h"
#include "monster/monster.h"
#include "player/explore.h"
#include "player/move.h"
#include "player/player.h"
#include "tests/object/object_fixture.h"
#include "tests/support/files.h"
#include "ui/command.h"
#include "world/view.h"

using namespace action_test;

namespace {

struct ExploreTest : ActionTest {
    std::vector<std::pair<int, int>> path; // every grid the character stood on
    std::vector<int> costs;                // the time each turn took

    void SetUp() override
    {
        ActionTest::SetUp();
        player.light_radius = 1;
        player.food = 5000;
        player.skill_perception = 0;
        settings.hp_warning = 3;
        init_messages();
    }

    // What the character sees from where he stands, as the game works it out
    // after each step.
    void see()
    {
        recompute_view();
        update_all_monsters(false);
    }

    // Every grid of the level remembered.
    void know_all()
    {
        for (int y = 0; y < player.level_height; y++)
            for (int x = 0; x < player.level_width; x++) grid_flags[y][x] |= grid_remembered;
    }

    // Starts a walk and plays its turns until it stops; the turns it took.
    int play(const std::function<bool()>& start, const std::function<void(int)>& each_turn = nullptr)
    {
        path = {{player.pos_y, player.pos_x}};
        costs.clear();
        see();
        player.action_cost = 0;
        start();
        int turns = 0;
        auto record = [&] {
            if (!player.action_cost) return;
            turns++;
            costs.push_back(player.action_cost);
            if (path.back() != std::make_pair(static_cast<int>(player.pos_y), static_cast<int>(player.pos_x)))
                path.emplace_back(player.pos_y, player.pos_x);
        };
        record();
        while (player.running && turns < 1000) {
            see();
            if (each_turn) each_turn(turns);
            if (!player.running) break;
            player.action_cost = 0;
            run_step();
            record();
        }
        EXPECT_FALSE(player.running);
        explain_auto_walk_stop(); // as the next command is read
        return turns;
    }
    int explore() { return play(start_explore); }
    int travel(int y, int x)
    {
        return play([y, x] { return start_travel(y, x); });
    }

    bool stood_on(int y, int x) const
    {
        for (auto [py, px] : path)
            if (py == y && px == x) return true;
        return false;
    }
    static bool known(int y, int x) { return (grid_flags[y][x] & grid_remembered) || (grid_walk_notes[y][x] & walk_seen); }

    static std::string said() { return message_count() ? plain(message_text(0)) : ""; }

    // The real floor grids joined to the character's grid through open
    // ground and doors (computed here from the real map, not the known one).
    std::set<std::pair<int, int>> reachable() const
    {
        std::set<std::pair<int, int>> seen{{player.pos_y, player.pos_x}};
        std::vector<std::pair<int, int>> todo{{player.pos_y, player.pos_x}};
        while (!todo.empty()) {
            auto [y, x] = todo.back();
            todo.pop_back();
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    int ny = y + dy, nx = x + dx;
                    if (!in_level(ny, nx) || seen.count({ny, nx})) continue;
                    int f = grid_feat[ny][nx];
                    if (f != FEAT_FLOOR && f != FEAT_DOOR && f != FEAT_OPEN) continue;
                    seen.insert({ny, nx});
                    todo.emplace_back(ny, nx);
                }
        }
        return seen;
    }
};

} // namespace

TEST_F(ExploreTest, SeesEveryReachableGridOpeningDoorsAndSaysWhenDone)
{
    // Dark ground, a closed door to the east half, and a floor grid walled
    // in at (3, 3) that no path reaches.
    level({
        "XXXXXXXXXXXXXXX",
        "X@....X.......X",
        "X.###.X.#####.X",
        "X.#.#.+.#...#.X",
        "X.###.X.#.X.#.X",
        "X.....X...X...X",
        "XXXXXXXXXXXXXXX",
    });
    const auto wanted = reachable();
    explore();
    EXPECT_EQ(said(), "この階で行ける所は探索済みだ。");
    for (auto [y, x] : wanted) EXPECT_TRUE(known(y, x)) << "never saw " << y << "," << x;
    EXPECT_FALSE(known(3, 3));
    EXPECT_EQ(grid_feat[3][6], FEAT_OPEN);
    // Every turn took the time of one step; nothing stopped the walk before the end.
    for (int c : costs) EXPECT_EQ(c, 100);
    EXPECT_EQ(message_count(), 1);

    // Asked again, it has nothing to do and takes no time.
    EXPECT_EQ(explore(), 0);
    EXPECT_EQ(said(), "この階で行ける所は探索済みだ。");
}

TEST_F(ExploreTest, ALockedDoorBeforeUnseenGroundIsNamedWhenTheWalkEnds)
{
    // The lock is known, so the walk keeps away from the door; the ground
    // past it is unseen, so the level is not called done.
    const std::vector<std::string> rows = {
        "XXXXXXXXXXX",
        "X@...+....X",
        "XXXXXXXXXXX",
    };
    level(rows);
    put_trap(1, 5, 32, true, 1);
    explore();
    EXPECT_EQ(said(), "鍵のかかったドアの先は、まだ探索していない。");
    EXPECT_FALSE(stood_on(1, 5));

    // A lock on a door he has never seen tells him nothing.
    level({
        "XXXXXXXXXXX",
        "X@..X+....X",
        "XXXXXXXXXXX",
    });
    put_trap(1, 5, 32, true, 1);
    explore();
    EXPECT_EQ(said(), "この階で行ける所は探索済みだ。");

    // With the ground past it seen, the level is done.
    level(rows);
    put_trap(1, 5, 32, true, 1);
    for (int x = 6; x <= 9; x++) grid_walk_notes[1][x] |= walk_seen;
    explore();
    EXPECT_EQ(said(), "この階で行ける所は探索済みだ。");
}

TEST_F(ExploreTest, NeverStepsOnAKnownTrap)
{
    level({
        "XXXXXXXXX",
        "X@......X",
        "X.XXXXX.X",
        "X.......X",
        "XXXXXXXXX",
    });
    put_trap(1, 4, 2, true, 0);
    const int hp = player.hp;
    explore();
    EXPECT_EQ(said(), "この階で行ける所は探索済みだ。");
    EXPECT_FALSE(stood_on(1, 4));
    EXPECT_TRUE(stood_on(1, 5) || stood_on(1, 6)) << "the grids past the trap are reached the long way";
    EXPECT_EQ(player.hp, hp);

    // Travelling past it goes around too, even when that is longer.
    know_all();
    place_player(1, 1);
    EXPECT_EQ(travel(1, 7), 8);
    EXPECT_FALSE(stood_on(1, 4));
}

TEST_F(ExploreTest, StopsForEachReasonSayingWhy)
{
    // A dark corridor walked from the west; whatever happens is met at
    // column 12, so the walk stops with the character at column 11 at most.
    struct stop_case {
        const char* what;
        std::function<void(ExploreTest&)> before; // set up before the walk
        std::function<void(int)> during;          // at each turn of it
        const char* message;                      // "" for a monster's name
        int stop_x;                               // the column it stops in
    };
    const stop_case cases[] = {
        {"a monster comes into view", [](ExploreTest&) { support::put_monster(5, 1, 12); }, nullptr, "石像が見える。", 11},
        {"an object is seen",
         [](ExploreTest&) { add_to_pile(1, 12, object_test::ObjectFixture::make(TV_FOOD, 30)); }, nullptr,
         "何か落ちているのを見つけた。", 11},
        {"a trap is found",
         [](ExploreTest& t) {
             t.put_trap(1, 12, 2, false, 0);
             player.skill_perception = 100;
         },
         nullptr, "トラップを発見した。", 11},
        {"hit points fall low", nullptr, [](int turn) { if (turn == 3) player.hp = 29; },
         "ヒット・ポイントが少ない！", 4},
        {"hunger", nullptr, [](int turn) { if (turn == 3) player.food = 999; }, "空腹で倒れそうだ！", 4},
        {"a disturbance with no message of its own", nullptr, [](int turn) { if (turn == 3) disturb(false); },
         "何かに気を取られた。", 4},
        {"a message that disturbs", nullptr,
         [](int turn) {
             if (turn != 3) return;
             msg_print("何かが聞こえた。");
             disturb(false);
         },
         "何かが聞こえた。", 4},
    };
    for (const stop_case& c : cases) {
        SCOPED_TRACE(c.what);
        level({
            "XXXXXXXXXXXXXXXXXXXX",
            "X@.................X",
            "XXXXXXXXXXXXXXXXXXXX",
        });
        wipe_monsters();
        clear_trap_list();
        clear_object_list();
        init_messages();
        player.hp = player.max_hp = 100;
        player.food = 5000;
        player.skill_perception = 0;
        if (c.before) c.before(*this);
        play(start_explore, c.during);
        EXPECT_EQ(said(), c.message) << "said: " << sjis_to_utf8(said());
        EXPECT_EQ(player.pos_x, c.stop_x);
        EXPECT_FALSE(stood_on(1, 12));
    }
}

TEST_F(ExploreTest, RefusesToStartWhenItCannotSee)
{
    level({"XXXXXX", "X@...X", "XXXXXX"});
    const struct {
        const char* what;
        std::int16_t player_record::*counter;
        const char* message;
    } cases[] = {
        {"blind", &player_record::blind, "目が見えない！"},
        {"confused", &player_record::confused, "混乱していてまっすぐ歩けない！"},
        {"hallucinating", &player_record::image, "幻覚が見えていて道がわからない！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        player.*c.counter = 10;
        EXPECT_EQ(explore(), 0);
        EXPECT_EQ(said(), c.message);
        EXPECT_EQ(player.pos_x, 1);
        player.*c.counter = 0;
    }

    // No light on a dark grid: nothing can be seen, and it says so rather
    // than calling the level done.
    player.light_radius = 0;
    grid_flags[1][1] &= static_cast<std::uint8_t>(~grid_lit);
    EXPECT_EQ(explore(), 0);
    EXPECT_EQ(said(), "明かりがなくて周りが見えない！");
    EXPECT_EQ(player.pos_x, 1);
}

TEST_F(ExploreTest, TravelTakesTheShortestKnownPath)
{
    // The top way is 8 steps and a door (9 turns); the bottom way 10 steps.
    const std::vector<std::string> rows = {
        "XXXXXXXXXXX",
        "X@...+....X",
        "X.XXXXXXX.X",
        "X.........X",
        "XXXXXXXXXXX",
    };
    level(rows);
    know_all();
    EXPECT_EQ(travel(1, 9), 9);
    EXPECT_TRUE(stood_on(1, 5));
    EXPECT_EQ(path.size(), 9u); // the start and eight grids

    // A lock he knows of closes the top way: the bottom one, 10 turns.
    level(rows);
    know_all();
    put_trap(1, 5, 32, true, 1);
    EXPECT_EQ(travel(1, 9), 10);
    EXPECT_FALSE(stood_on(1, 5));
    EXPECT_TRUE(stood_on(3, 5));

    // The top way unknown, though really open: he goes the way he knows.
    level(rows);
    know_all();
    for (int x = 2; x <= 8; x++) grid_flags[1][x] &= static_cast<std::uint8_t>(~grid_remembered);
    EXPECT_EQ(travel(1, 9), 10);
    EXPECT_FALSE(stood_on(1, 5));

    // No known way at all.
    level(rows);
    init_messages();
    EXPECT_EQ(travel(1, 9), 0);
    EXPECT_EQ(said(), "そこへの道がわからない。");
}

TEST_F(ExploreTest, TravelShortcutsGoToTheNearestStaircaseByPathAndToShops)
{
    // The staircase at (3, 3) is nearer as the crow flies, the one at (1, 3)
    // by the way there.
    level({
        "XXXXXXXXXXX",
        "X...X...XXX",
        "X.X.X.X.XXX",
        "X@X...X..XX",
        "XXXXXXXXXXX",
    });
    know_all();
    set_grid_feat(1, 3, FEAT_MORE);
    set_grid_feat(3, 3, FEAT_MORE);
    set_grid_feat(3, 8, FEAT_LESS);
    int y = 0, x = 0;
    ASSERT_TRUE(nearest_known_feature(FEAT_MORE, &y, &x));
    EXPECT_EQ(std::make_pair(y, x), std::make_pair(1, 3));
    grid_flags[1][3] &= static_cast<std::uint8_t>(~grid_remembered);
    ASSERT_TRUE(nearest_known_feature(FEAT_MORE, &y, &x));
    EXPECT_EQ(std::make_pair(y, x), std::make_pair(3, 3));
    EXPECT_FALSE(nearest_known_feature(FEAT_SHOP_HEAD, &y, &x));

    // The command: "<" walks there and stops on the staircase without taking it.
    object_test::ObjectFixture::keys("<");
    EXPECT_EQ(play([] {
                  do_cmd_travel();
                  return true;
              }),
              8);
    EXPECT_EQ(player.pos_y, 3);
    EXPECT_EQ(player.pos_x, 8);
    EXPECT_EQ(player.depth, 5);

    // In the town a digit names the shop whose entrance shows it.
    player.depth = 0;
    level({
        "XXXXXXX",
        "X@....X",
        "X.XX.XX",
        "XXXXXXX",
    });
    know_all();
    set_grid_feat(2, 4, FEAT_SHOP_HEAD + 2); // shows "3"
    object_test::ObjectFixture::keys("3");
    play([] {
        do_cmd_travel();
        return true;
    });
    EXPECT_EQ(player.pos_y, 2);
    EXPECT_EQ(player.pos_x, 4);
    EXPECT_EQ(player.new_command, '_'); // and goes in
    init_messages();
    object_test::ObjectFixture::keys("5");
    do_cmd_travel();
    EXPECT_EQ(said(), "その店の入口を知らない。");
}

TEST_F(ExploreTest, AMonsterThatCannotMoveInSightDoesNotStopIt)
{
    // A statue (it never moves) in a lit room when the walk begins; the corridor beyond is
    // dark, and so are the room's walls. The path around the room never
    // goes through the statue.
    level({
        "XXXXXXXXXXX",
        "X,,,,X....X",
        "X*,,,,.XX.X",
        "X,,,,X....X",
        "XXXXXXXXXXX",
    });
    support::put_monster(5, 1, 2);
    see();
    EXPECT_GT(explore(), 1);
    // It walks on until the statue goes out of sight, where a run stops too.
    EXPECT_EQ(said(), "石像が見えなくなった。");
    for (int i = 0; i < 6 && said() != "この階で行ける所は探索済みだ。"; i++) explore();
    EXPECT_EQ(said(), "この階で行ける所は探索済みだ。");
    EXPECT_TRUE(known(3, 9));
    EXPECT_TRUE(known(0, 0));
    EXPECT_FALSE(stood_on(1, 2));

    // An awake monster that can move is another matter: no walk begins.
    level({"XXXXXXX", "X*,,,,X", "XXXXXXX"});
    wipe_monsters();
    support::put_monster(1, 1, 5);
    see();
    EXPECT_EQ(explore(), 0);
    EXPECT_EQ(said(), "村人が見える。");
}

TEST_F(ExploreTest, KeptAndMendedDistancesChooseTheStepsAFreshSearchChooses)
{
    // Random known maps of floor, walls, rubble, closed doors (on half of
    // them none) and grids never seen. On each, from several grids, the step
    // read from the distances kept while the map stays the same, and the
    // step read from them mended after a grid changed, must be the step a
    // search made afresh chooses: the walk's path must not depend on what
    // the map was at the last step.
    std::mt19937 rng(20261221);
    const int height = 18, width = 52;
    int compared = 0, moved = 0, mended = 0;
    for (int map = 0; map < 60; map++) {
        const bool doors = map % 2;
        std::vector<std::string> rows(height, std::string(width, 'X'));
        for (int y = 1; y < height - 1; y++)
            for (int x = 1; x < width - 1; x++) {
                const int r = static_cast<int>(rng() % 100);
                rows[y][x] = r < 18 ? '#' : r < 21 ? ':' : (doors && r < 26) ? '+' : '.';
            }
        // A block of permanent rock whose middle (81 grids, more than a mend
        // starts from) is forgotten and remembered again: it changes the map
        // the walk sees and no path, so the step after it is searched afresh.
        for (int y = 1; y <= 11; y++)
            for (int x = width - 12; x <= width - 2; x++) rows[y][x] = 'X';
        room(rows);
        for (int y = 1; y < height - 1; y++)
            for (int x = 1; x < width - 1; x++) {
                if (rng() % 100 < 15) grid_flags[y][x] &= static_cast<std::uint8_t>(~grid_remembered);
                if (rng() % 100 < 10) grid_walk_notes[y][x] |= walk_stood;
            }
        auto toggle_rock = [&] {
            for (int y = 2; y <= 10; y++)
                for (int x = width - 11; x <= width - 3; x++) grid_flags[y][x] ^= grid_remembered;
        };
        auto afresh = [&](const std::function<int()>& step) {
            toggle_rock();
            const int dir = step();
            toggle_rock();
            return dir;
        };
        auto kept = [&](const std::function<int()>& step) {
            step();
            step();
            return step();
        };
        // A grid in the open part forgotten or remembered, or stood on or
        // not (which makes it a goal or not): the kept distances are mended
        // for the change.
        auto change = [&](int y, int x, bool stood) {
            if (stood)
                grid_walk_notes[y][x] ^= walk_stood;
            else
                grid_flags[y][x] ^= grid_remembered;
        };
        for (int tries = 0; tries < 6; tries++) {
            const int y = 1 + static_cast<int>(rng() % (height - 2)), x = 1 + static_cast<int>(rng() % (width - 14));
            if (grid_feat[y][x] != FEAT_FLOOR) continue;
            place_player(y, x);
            const int ty = 1 + static_cast<int>(rng() % (height - 2)), tx = 1 + static_cast<int>(rng() % (width - 14));
            const std::function<int()> steps[] = {explore_direction, [&] { return travel_direction(ty, tx); }};
            for (const auto& step : steps) {
                const int fresh = afresh(step);
                EXPECT_EQ(kept(step), fresh) << "map " << map << " from " << y << "," << x << " to " << ty << "," << tx;
                for (int c = 0; c < 3; c++) {
                    const int cy = 1 + static_cast<int>(rng() % (height - 2));
                    const int cx = 1 + static_cast<int>(rng() % (width - 14));
                    const bool stood = rng() % 2;
                    kept(step);
                    change(cy, cx, stood);
                    const int after_change = step(), fresh_after = afresh(step);
                    EXPECT_EQ(after_change, fresh_after) << "map " << map << " from " << y << "," << x << " to " << ty
                                                         << "," << tx << " after " << cy << "," << cx;
                    change(cy, cx, stood);
                    mended++;
                }
                compared++;
                moved += fresh != 0;
            }
        }
    }
    EXPECT_GT(compared, 300);
    EXPECT_GT(moved, 200);
    EXPECT_GT(mended, 900);
}

TEST_F(ExploreTest, StepsAfterChangesOfEveryDistanceAreTheStepsAFreshSearchChooses)
{
    // An open level of the largest size, known but for two grids: the far
    // corner and one in the top row. The grids next to one or the other are
    // stood on, so only one of them has goals by it; changing which changes
    // the distance of every grid (too many to mend), changing one grid by it
    // only a few. Whatever changed, the step must be the one a search made
    // afresh chooses (after a block of rock in the middle, 81 grids, is
    // forgotten: more grids than distances are mended for).
    std::vector<std::string> rows(MAX_LEVEL_HEIGHT, std::string(MAX_LEVEL_WIDTH, '.'));
    for (auto& row : rows) row.front() = row.back() = 'X';
    rows.front() = rows.back() = std::string(MAX_LEVEL_WIDTH, 'X');
    for (int y = 40; y <= 50; y++)
        for (int x = 150; x <= 160; x++) rows[y][x] = 'X';
    room(rows);
    auto toggle_rock = [] {
        for (int y = 41; y <= 49; y++)
            for (int x = 151; x <= 159; x++) grid_flags[y][x] ^= grid_remembered;
    };
    auto afresh = [&] {
        toggle_rock();
        const int dir = explore_direction();
        toggle_rock();
        return dir;
    };
    const int cy = MAX_LEVEL_HEIGHT - 2, cx = MAX_LEVEL_WIDTH - 2, ty = 1, tx = 100;
    grid_flags[cy][cx] &= static_cast<std::uint8_t>(~grid_remembered);
    grid_flags[ty][tx] &= static_cast<std::uint8_t>(~grid_remembered);
    // Stands on the grids next to (y, x) or not: its goals go or come.
    auto stand_by = [](int y, int x, bool stood) {
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                if (!dy && !dx) continue;
                std::uint8_t& notes = grid_walk_notes[y + dy][x + dx];
                notes = stood ? notes | walk_stood : notes & static_cast<std::uint8_t>(~walk_stood);
            }
    };
    const struct {
        int y, x;
    } starts[] = {{30, 20}, {60, 180}, {5, 90}, {2, 120}};
    for (const auto& s : starts) {
        SCOPED_TRACE(testing::Message() << "from " << s.y << "," << s.x);
        place_player(s.y, s.x);
        stand_by(ty, tx, true);
        stand_by(cy, cx, false);
        const int to_corner = afresh();
        EXPECT_NE(to_corner, 0);
        explore_direction();
        EXPECT_EQ(explore_direction(), to_corner); // kept
        // The goals move to the top row: every distance changes.
        stand_by(cy, cx, true);
        stand_by(ty, tx, false);
        const int to_top = explore_direction();
        EXPECT_EQ(to_top, afresh());
        EXPECT_NE(to_top, 0);
        EXPECT_EQ(explore_direction(), to_top); // the map stays: kept
        // One goal by the top grid goes, then comes back: a few distances.
        for (int dx = -1; dx <= 1; dx++) {
            grid_walk_notes[ty + 1][tx + dx] ^= walk_stood;
            const int step = explore_direction();
            EXPECT_EQ(step, afresh()) << "the goal at " << ty + 1 << "," << tx + dx << " gone";
            explore_direction();
            grid_walk_notes[ty + 1][tx + dx] ^= walk_stood;
            EXPECT_EQ(explore_direction(), to_top);
        }
        // No goal at all, and then the corner's again.
        stand_by(ty, tx, true);
        EXPECT_EQ(explore_direction(), 0);
        EXPECT_EQ(explore_direction(), 0);
        stand_by(cy, cx, false);
        EXPECT_EQ(explore_direction(), to_corner);
    }
}

TEST_F(ExploreTest, AGridThatChangesBetweenStepsTurnsTheWalkAsASearchWould)
{
    // The distances kept from the last steps are mended for one changed
    // grid: a grid on the way forgotten (so not to be entered) must send
    // him the other way, and remembered again, back; a goal that goes must
    // turn him to the other one, and when it comes back, back again.
    level({
        "XXXXXXXXXXXX",
        "X@.........X",
        "X.XXXXXXXX.X",
        "X..........X",
        "XXXXXXXXXXXX",
    });
    know_all();
    auto travel_step = [] { return travel_direction(1, 10); };
    travel_step();
    EXPECT_EQ(travel_step(), 6); // straight along the top
    grid_flags[1][5] &= static_cast<std::uint8_t>(~grid_remembered);
    EXPECT_EQ(travel_step(), 2); // by the bottom
    EXPECT_EQ(travel_step(), 2);
    grid_flags[1][5] |= grid_remembered;
    EXPECT_EQ(travel_step(), 6);
    // Standing further on, the bottom way is the shorter one until a grid of
    // it is forgotten.
    place_player(3, 7);
    travel_step();
    EXPECT_EQ(travel_step(), 6);
    grid_flags[3][9] &= static_cast<std::uint8_t>(~grid_remembered);
    EXPECT_EQ(travel_step(), 4);
    grid_flags[3][9] |= grid_remembered;
    EXPECT_EQ(travel_step(), 6);

    // A corridor with a grid never seen at each end: the nearer end first.
    room({
        "XXXXXXXXXXXXXXXX",
        "X..............X",
        "XXXXXXXXXXXXXXXX",
    });
    grid_flags[1][1] &= static_cast<std::uint8_t>(~grid_remembered);
    grid_flags[1][14] &= static_cast<std::uint8_t>(~grid_remembered);
    place_player(1, 10);
    explore_direction();
    EXPECT_EQ(explore_direction(), 6);
    grid_walk_notes[1][13] |= walk_stood; // that goal goes
    EXPECT_EQ(explore_direction(), 4);
    EXPECT_EQ(explore_direction(), 4);
    grid_walk_notes[1][13] &= static_cast<std::uint8_t>(~walk_stood);
    EXPECT_EQ(explore_direction(), 6);
}

TEST_F(ExploreTest, HisOwnGridUnseenMakesNoGridNextToItWorthExploring)
{
    // He stands on a grid he has not seen (the floor under his feet in the
    // dark): the grids beside him are not worth exploring for that, and he
    // goes east to the grid next to the one never seen at the far end.
    room({
        "XXXXXXXXX",
        "X.@.....X",
        "XXXXXXXXX",
    });
    grid_flags[1][2] &= static_cast<std::uint8_t>(~grid_remembered);
    grid_flags[1][7] &= static_cast<std::uint8_t>(~grid_remembered);
    EXPECT_EQ(explore_direction(), 6);
    EXPECT_EQ(explore_direction(), 6); // and again with the same map
    // With the far end seen as well, nothing is left to explore.
    grid_flags[1][7] |= grid_remembered;
    EXPECT_EQ(explore_direction(), 0);
}

TEST_F(ExploreTest, TravelToTheStaircaseOrShopHeStandsOnSaysHeIsThere)
{
    // On a down staircase, the only one he knows; an up staircase to the east.
    level({
        "XXXXXXX",
        "X@...XX",
        "XXXXXXX",
    });
    know_all();
    set_grid_feat(1, 1, FEAT_MORE);
    set_grid_feat(1, 4, FEAT_LESS);
    const struct {
        const char* key;
        const char* message;
    } cases[] = {
        {">", "もう下り階段の上にいる。"},
        {"<", ""}, // the up staircase is elsewhere: he goes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        place_player(1, 1);
        init_messages();
        object_test::ObjectFixture::keys(c.key);
        const int turns = play([] {
            do_cmd_travel();
            return true;
        });
        if (*c.message) {
            EXPECT_EQ(turns, 0);
            EXPECT_EQ(said(), c.message) << "said: " << sjis_to_utf8(said());
            EXPECT_EQ(player.pos_x, 1);
        } else {
            EXPECT_EQ(turns, 3);
            EXPECT_EQ(player.pos_x, 4);
        }
    }
    // Standing on the up staircase now, "<" says so too.
    init_messages();
    object_test::ObjectFixture::keys("<");
    do_cmd_travel();
    EXPECT_EQ(said(), "もう上り階段の上にいる。");

    // In the town, on a shop's entrance (as after leaving the shop).
    player.depth = 0;
    level({
        "XXXXXXX",
        "X.....X",
        "XXXXXXX",
    });
    know_all();
    set_grid_feat(1, 3, FEAT_SHOP_HEAD + 2); // shows "3"
    place_player(1, 3);
    init_messages();
    object_test::ObjectFixture::keys("3");
    do_cmd_travel();
    EXPECT_EQ(said(), "もうその店の入口にいる。");
    EXPECT_EQ(player.pos_x, 3);
}
