// The savefile: a populated game saved and loaded continues exactly, the
// byte coding and record sizes, damaged and truncated files refused with
// their reason, a failed write that keeps the previous savefile, and a dead
// character's file becoming the next character's template.
#include "tests/persist/save_fixture.h"

#include "town/store.h"

#include <cstring>

namespace {

// Snapshots the game right after saving, wipes it, loads it back and compares field by field. The
// order matters: snapshots come after the save so that both describe the same moment, and the wipe
// comes before the load so that a value left in memory cannot pass for a loaded one.
TEST_F(SaveTest, SavedGameContinuesExactly)
{
    make_game();
    ASSERT_GT(monster_max, 1) << "the level has monsters";
    ASSERT_GT(object_max, 1) << "the level has objects";
    player.fame = 37;
    player.exp = 850; // below its maximum, with a fraction of a point
    player.exp_fraction = 40000;
    player.max_depth = 9;
    player.searching = 1;
    player.senses_adjacent = true;
    // Two kinds whose four knowledge marks are opposite: each mark comes back
    // from its own bit.
    struct marks {
        std::uint8_t aware, tried, squelch, seen;
    };
    const int kinds[2] = {find_kind(TV_POTION, 1), find_kind(TV_POTION, 2)};
    const marks kind_marks[2] = {{0, 1, 0, 0}, {1, 0, 1, 1}};
    // Writes each kind's own marks, or with flipped set the other kind's. As the two rows are
    // exact opposites, flipping turns each of the eight marks into the wrong value.
    auto set_marks = [&](bool flipped) {
        for (int i = 0; i < 2; i++) {
            kind_entry& e = kind_info[kinds[i]];
            const marks& m = kind_marks[flipped ? 1 - i : i];
            e.aware = m.aware;
            e.tried = m.tried;
            e.squelch = m.squelch;
            e.seen = m.seen;
        }
    };
    // Index 0 or below would mean that no such potion kind was found, so the test stops before
    // set_marks writes through the index.
    ASSERT_GT(kinds[0], 0);
    ASSERT_GT(kinds[1], 0);
    set_marks(false);
    ASSERT_TRUE(save_character());
    // The new file is written beside the savefile and moved into place by renaming; after a
    // successful save neither helper name may be left on disk.
    EXPECT_FALSE(file_exists((std::string(savefile_path) + ".new").c_str()));
    EXPECT_FALSE(file_exists((std::string(savefile_path) + ".old").c_str()));

    // What the game holds now, and what it would draw next.
    const player_record before = player;
    std::vector<std::uint8_t> feats, flags;
    for (int y = 0; y < player.level_height; y++)
        for (int x = 0; x < player.level_width; x++) {
            feats.push_back(grid_feat[y][x]);
            // Only the low four bits of the grid flags are compared, here and after the load; the
            // upper bits are masked out and may differ.
            flags.push_back(grid_flags[y][x] & 0x0F);
        }
    // Live records run from 1 to max - 1, so vector slot i - 1 belongs to list record i. The
    // comparison loops below rely on that shift.
    std::vector<monster_record> monsters(monster_list + 1, monster_list + monster_max);
    std::vector<object_record> objects(object_list + 1, object_list + object_max);
    std::vector<trap_record> traps(trap_list + 1, trap_list + trap_max);
    // The grid holds one object index, the entry to its pile. It is noted here to show later that
    // loading links the pile up again with the same object in front.
    const int piles = grid_object[objects[0].pos_y][objects[0].pos_x];
    const auto inv0 = inventory[0];
    const auto saved_table = state_table;
    const auto saved_index = table_index;
    std::vector<int> draws;
    // Drawing moves the generator on, so its table and index are copied first and put back after
    // these five draws. The values are what the continued game has to draw at the end of the test.
    for (int i = 0; i < 5; i++) draws.push_back(random_below(100000));
    state_table = saved_table;
    table_index = saved_index;

    wipe_game();
    // Memory now holds the opposite of what was saved. A mark that the load skips, or takes from a
    // neighbouring bit, shows up as a mismatch below.
    set_marks(true);
    bool loaded = false;
    // The return value and the out parameter say different things: the call returns true when
    // nothing was wrong with the file, and loaded tells whether there is a living character to
    // continue. A dead character or a missing file gives true with loaded false.
    ASSERT_TRUE(load_character(&loaded));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(level_ready);
    for (int i = 0; i < 2; i++) {
        const kind_entry& e = kind_info[kinds[i]];
        EXPECT_EQ(e.aware, kind_marks[i].aware) << "kind " << kinds[i];
        EXPECT_EQ(e.tried, kind_marks[i].tried) << "kind " << kinds[i];
        EXPECT_EQ(e.squelch, kind_marks[i].squelch) << "kind " << kinds[i];
        EXPECT_EQ(e.seen, kind_marks[i].seen) << "kind " << kinds[i];
    }
    EXPECT_EQ(player.fame, 37);
    EXPECT_EQ(player.exp, 850);
    // The maximum stays at 900 while current experience is 850, so the two must be stored as
    // separate values and not derived from each other.
    EXPECT_EQ(player.exp_max, 900);
    EXPECT_EQ(player.exp_fraction, 40000);
    EXPECT_EQ(player.max_depth, 9);
    EXPECT_EQ(player.searching, 1);
    EXPECT_TRUE(player.senses_adjacent);
    // Clears the marks this test placed in the global kind table once they have been checked.
    for (int k : kinds) kind_info[k].aware = kind_info[k].tried = kind_info[k].squelch = kind_info[k].seen = 0;

    EXPECT_STREQ(settings.full_name, "Tester");
    EXPECT_STREQ(player.cause_of_death, "(元気に生きている)");
    EXPECT_STREQ(player.history, before.history);
    EXPECT_EQ(game_turn, 5000);
    EXPECT_EQ(player.depth, 6);
    EXPECT_EQ(player.pos_y, before.pos_y);
    EXPECT_EQ(player.pos_x, before.pos_x);
    EXPECT_EQ(player.lev, 7);
    EXPECT_EQ(player.gold, 1234);
    EXPECT_EQ(player.stat_current, before.stat_current);
    EXPECT_EQ(player.hp_table, before.hp_table);
    EXPECT_EQ(player.spell_order[0], before.spell_order[0]);
    EXPECT_EQ(player.pclass, before.pclass);
    EXPECT_EQ(player.spells_learned, before.spells_learned);
    EXPECT_EQ(player.blessed, 12);
    EXPECT_EQ(player.spell_influence_boost, 0) << "not kept";

    std::vector<std::uint8_t> feats_after, flags_after;
    for (int y = 0; y < player.level_height; y++)
        for (int x = 0; x < player.level_width; x++) {
            feats_after.push_back(grid_feat[y][x]);
            flags_after.push_back(grid_flags[y][x] & 0x0F);
        }
    EXPECT_EQ(feats_after, feats);
    EXPECT_EQ(flags_after, flags);

    // This has to be an ASSERT: the loop indexes the snapshot by the loaded count, and a larger
    // count would read past the end of the vector.
    ASSERT_EQ(monster_max - 1, static_cast<int>(monsters.size()));
    for (int i = 1; i < monster_max; i++) {
        const monster_record& a = monsters[i - 1];
        const monster_record& b = monster_list[i];
        // Comparing tuples checks all eight fields in one expectation, and the message names the
        // monster that differs.
        EXPECT_EQ(std::make_tuple(a.r_idx, a.u_idx, a.pos_y, a.pos_x, a.hp, a.max_hp, a.sleep, a.energy),
                  std::make_tuple(b.r_idx, b.u_idx, b.pos_y, b.pos_x, b.hp, b.max_hp, b.sleep, b.energy))
            << "monster " << i;
        // The grid's monster index must point back to the same record, so list and map agree after
        // loading.
        EXPECT_EQ(grid_monster[b.pos_y][b.pos_x], i);
    }
    ASSERT_EQ(object_max - 1, static_cast<int>(objects.size()));
    for (int i = 1; i < object_max; i++) {
        const object_record& a = objects[i - 1];
        const object_record& b = object_list[i];
        EXPECT_EQ(std::make_tuple(a.kind, a.pos_y, a.pos_x, a.number, a.pval, a.tohit, a.held_m_idx),
                  std::make_tuple(b.kind, b.pos_y, b.pos_x, b.number, b.pval, b.tohit, b.held_m_idx))
            << "object " << i;
    }
    // Object indices are unchanged by the round trip, which is why the index noted before saving
    // can be compared directly.
    EXPECT_EQ(grid_object[objects[0].pos_y][objects[0].pos_x], piles) << "the pile is rebuilt in its order";
    ASSERT_EQ(trap_max - 1, static_cast<int>(traps.size()));
    for (int i = 1; i < trap_max; i++)
        EXPECT_EQ(std::memcmp(&traps[i - 1], &trap_list[i], sizeof(trap_record)), 0) << "trap " << i;

    EXPECT_EQ(inventory[0].kind, inv0.kind);
    EXPECT_EQ(inventory[0].number, 3);
    EXPECT_STREQ(intern_text(inventory[0].note), "@q1");
    // The wielded item has the same kind as the first pack item, so one snapshot serves for both.
    // The two counts below check that one item landed in the pack and one in the equipment.
    EXPECT_EQ(inventory[INVEN_WIELD].kind, inv0.kind);
    EXPECT_EQ(player.pack_count, 1);
    EXPECT_EQ(player.equip_count, 1);

    EXPECT_EQ(race_memory[1].sights, 4);
    // The array counts from zero, so flag word 4 is element 3. It comes back as 0, while word 1
    // still matches the race's own flags.
    EXPECT_EQ(race_memory[1].known_flags[3], 0u) << "flag word 4 is not kept";
    EXPECT_EQ(race_memory[1].known_flags[0], monster_info[1].flags[0]);
    EXPECT_EQ(message_count(), 2);
    // Age 0 is the newest message, so the log comes back in its old order. The count of 2 above
    // also shows that a normal load adds no message of its own.
    EXPECT_STREQ(message_text(0), "Second message.");
    EXPECT_STREQ(message_text(1), "First message.");

    EXPECT_FALSE(quick_mode);
    // The same five numbers as before the wipe can only come out if the generator stands at the
    // same place in the same table.
    for (int want : draws) EXPECT_EQ(random_below(100000), want) << "the generator resumes";
}

// Checks the byte coding in both directions on three bytes, then fixes the size of two small
// records, so that a change of layout is noticed even when writer and reader change together.
TEST_F(SaveTest, CodingAndRecordSizes)
{
    save_writer w;
    w.u8(0x41);
    w.u8(0);
    w.u8(0x41);
    // These bytes match an xor of each value with the byte stored before it: 0x41 ^ 0 = 0x41, then
    // 0 ^ 0x41 = 0x41, then 0x41 ^ 0x41 = 0x00.
    EXPECT_EQ(w.bytes, (std::vector<std::uint8_t>{0x41, 0x41, 0x00})) << "first unchanged, 0 repeats";
    // One sum runs over the plain values, 0x41 + 0 + 0x41, the other over the coded bytes, 0x41 +
    // 0x41 + 0. Both come to 0x82 here, by different terms.
    EXPECT_EQ(w.value_sum, 0x82u);
    EXPECT_EQ(w.stored_sum, 0x82u);

    save_reader r;
    r.data = w.bytes.data();
    r.size = w.bytes.size();
    EXPECT_EQ(r.u8(), 0x41);
    EXPECT_EQ(r.u8(), 0);
    EXPECT_EQ(r.u8(), 0x41);
    EXPECT_FALSE(r.failed);
    // A read past the end returns 0, which is also a valid value, as the second byte shows.
    // Callers can only tell the two apart by the failed flag, which must still be clear after the
    // last real byte.
    EXPECT_EQ(r.u8(), 0);
    EXPECT_TRUE(r.failed) << "reading past the end";

    save_writer item;
    object_record o{};
    o.kind = 1;
    write_item(item, o);
    // An object with nothing but its kind set takes 13 bytes.
    EXPECT_EQ(item.bytes.size(), 13u);

    save_writer memory;
    write_memory(memory, monster_memory{});
    // Of the 5 bytes three are written regardless of content, which leaves two for the mask. An
    // empty memory therefore costs no more than this.
    EXPECT_EQ(memory.bytes.size(), 5u) << "mask and the three bytes always written";
}

// The level is 3 by 100 grids of one terrain, so its 300 equal values form a single run. Split at
// 255 it becomes 255 + 45; a length kept in one byte without splitting would be 300 - 256 = 44.
TEST_F(SaveTest, LongRunsOfOneValueAreSplitAt255)
{
    player.level_height = 3;
    player.level_width = 100;
    // The plain level is laid first, then every grid is overwritten with floor, edges included, so
    // that no wall interrupts the run.
    generate_plain_level(3, 100);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 100; x++) grid_feat[y][x] = FEAT_FLOOR;
    // The player must stand on passable terrain inside the level, or the save would refuse its own
    // file when reading it back.
    player.pos_y = 1;
    player.pos_x = 1;
    ASSERT_TRUE(save_character());
    // 300 equal grids do not fit one run: a length cut to a byte would lose 256 of them.
    wipe_game();
    bool loaded = false;
    ASSERT_TRUE(load_character(&loaded));
    ASSERT_TRUE(loaded);
    int floors = 0;
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 100; x++) floors += grid_feat[y][x] == FEAT_FLOOR;
    EXPECT_EQ(floors, 300);
}

// Each case replaces the savefile with a damaged copy of one good file and loads it. A refusal
// means that both the return value and loaded are false and that the newest message reports the
// error.
TEST_F(SaveTest, DamagedOrTruncatedFilesAreRefused)
{
    make_game();
    ASSERT_TRUE(save_character());
    const std::string good = bytes();
    struct damage {
        const char* what;
        std::string contents;
    };
    std::vector<damage> cases;
    cases.push_back({"empty", ""});
    cases.push_back({"header only", good.substr(0, 4)});
    // The cuts fall in different parts of the file, so the reader runs out of data at different
    // stages; the last one lacks a single byte.
    cases.push_back({"cut in the options", good.substr(0, 300)});
    cases.push_back({"cut in the level", good.substr(0, good.size() / 2)});
    cases.push_back({"last byte missing", good.substr(0, good.size() - 1)});
    for (std::size_t pos : {std::size_t{10}, good.size() / 3, good.size() - 20, good.size() - 2}) {
        std::string bad = good;
        // Xor with a nonzero value changes the byte whatever it held, so no case can turn out
        // identical to the good file by chance.
        bad[pos] = static_cast<char>(bad[pos] ^ 0x5A);
        cases.push_back({"changed byte", bad});
    }
    std::string old_version = good;
    // Header bytes 1 and 2 hold the second and third part of the version number. The good file is
    // 0.5.2, so a 4 here makes it claim to be 0.4.2, which is refused.
    old_version[1] = 4;
    cases.push_back({"0.4.2", old_version});

    for (const damage& d : cases) {
        ASSERT_TRUE(write_file(savefile_path, d.contents));
        wipe_game();
        // The log is emptied before each load, so message 0 below must come from this load and not
        // from the case before.
        init_messages();
        // Starts as true so that the check below proves the loader itself set it to false.
        bool loaded = true;
        EXPECT_FALSE(load_character(&loaded)) << d.what;
        EXPECT_FALSE(loaded) << d.what;
        ASSERT_GT(message_count(), 0) << d.what;
        // Only the fixed part of the text is searched for, since the version number comes before
        // it and the reason after it.
        EXPECT_NE(std::strstr(message_text(0), "用のセーブ・ファイル読み込み中にエラー発生("), nullptr) << d.what;
    }

    // A flipped byte in the middle is caught by the checks at the latest.
    ASSERT_TRUE(write_file(savefile_path, good));
    wipe_game();
    bool loaded = false;
    EXPECT_TRUE(load_character(&loaded)) << "the undamaged file still loads";
    EXPECT_TRUE(loaded);

    // A file of the previous compatible version loads and says it was converted.
    std::string older = good;
    // Changing this header byte alone makes the file 0.5.1 and it still loads, unlike the changes
    // to the bytes after the header, which are refused.
    older[2] = 1;
    ASSERT_TRUE(write_file(savefile_path, older));
    wipe_game();
    loaded = false;
    EXPECT_TRUE(load_character(&loaded));
    EXPECT_TRUE(loaded);
    ASSERT_GT(message_count(), 0);
    EXPECT_STREQ(message_text(0), "バージョン 0.5.1 用のセーブ・ファイルを変換しました。");
}

// Tries two changes and one cut at each chosen position, three loads per position. Unlike the test
// before it, it checks only that the load is refused, not what message is shown.
TEST_F(SaveTest, EveryChangedByteOrCutIsCaught)
{
    make_game();
    ASSERT_TRUE(save_character());
    const std::string good = bytes();
    ASSERT_GT(good.size(), 100u);
    // Positions spread over the whole file (header excluded), and the end.
    std::vector<std::size_t> positions;
    // The step keeps the number of positions below a hundred for any file size. For 970 bytes it
    // is 970 / 97 + 1 = 11, giving 4, 15, 26 and so on up to 961, 88 positions in all.
    for (std::size_t pos = 4; pos < good.size(); pos += good.size() / 97 + 1) positions.push_back(pos);
    positions.push_back(good.size() - 1);
    for (std::size_t pos : positions) {
        // 0x01 flips a single bit, the smallest possible change, and 0xFF flips all eight.
        for (std::uint8_t change : {std::uint8_t{0x01}, std::uint8_t{0xFF}}) {
            std::string bad = good;
            bad[pos] = static_cast<char>(bad[pos] ^ change);
            ASSERT_TRUE(write_file(savefile_path, bad));
            wipe_game();
            bool loaded = true;
            EXPECT_FALSE(load_character(&loaded)) << "byte " << pos << " ^ " << int(change);
        }
        // Keeps the first pos bytes. For the last position that drops only the file's final byte.
        ASSERT_TRUE(write_file(savefile_path, good.substr(0, pos)));
        wipe_game();
        bool loaded = true;
        EXPECT_FALSE(load_character(&loaded)) << "cut at " << pos;
    }
}

// One level lies below the accepted range and one above it. Both ends are tried twice: first the
// save must refuse to leave such a file behind, then the loader must refuse one that was written
// without that check.
TEST_F(SaveTest, InvalidCharacterLevelsAreRefused)
{
    for (int lev : {0, 51}) {
        player.lev = static_cast<std::int16_t>(lev);
        player.dead = true;  // no level block needed
        // With no savefile there beforehand, the check after the failed save shows that nothing
        // was put in its place.
        file_remove(savefile_path);
        EXPECT_FALSE(save_character()) << "the writer reads its own file back and refuses it";
        EXPECT_FALSE(file_exists(savefile_path));
        // Writes the same character without the read-back, the only way here to get the bad level
        // into a file for the loader to meet.
        ASSERT_TRUE(write_unchecked());
        wipe_game();
        // Clears the screen so that a message from the previous round cannot count as this
        // round's.
        term_clear();
        bool loaded = true;
        EXPECT_FALSE(load_character(&loaded));
        char want[64];
        std::snprintf(want, sizeof(want), "無効なプレイヤーのレベル(%d)です。", lev);
        bool shown = false;
        for (int y = 2; y < 24; y++) shown |= row(y) == want;
        EXPECT_TRUE(shown) << lev;
        // The bad level is still set or was wiped, so a valid character is built before the next
        // round.
        make_character();
    }
}

TEST_F(SaveTest, OutOfRangeIndicesAreRefused)
{
    // Each case writes a well-formed file (both checks pass) holding one bad index.
    struct bad_case {
        const char* what;
        // The cases capture nothing and change the global game state directly, which is what lets
        // them be plain function pointers in a constant table.
        void (*damage)();
        const char* note;  // the progress note that names the fault
    };
    const bad_case cases[] = {
        {"carried kind", [] { inventory[1].kind = 30000; }, "持ち物情報を読み込むことができません"},
        {"carried artifact index",
         [] {
             // Takes the first kind of a weapon type, so that the kind is valid and only the
             // artifact index is out of range.
             for (int k = 1; k < limits->kind_count; k++)
                 if (tval_is_weapon(kind_info[k].tval)) {
                     inventory[1].kind = static_cast<std::int16_t>(k);
                     break;
                 }
             inventory[1].a_idx = 255;
         },
         "持ち物情報を読み込むことができません"},
        {"dropping monster's unique",
         [] {
             // The drop origin and race 1 are valid, leaving the unique index as the single fault.
             inventory[1].origin = ORIGIN_DROP;
             inventory[1].origin_race = 1;
             inventory[1].origin_unique = 30000;
         },
         "持ち物情報を読み込むことができません"},
        {"dropping monster's ego", [] { inventory[1].origin_ego = 30000; }, "持ち物情報を読み込むことができません"},
        {"dropping monster's race", [] { inventory[1].origin_race = -2; }, "持ち物情報を読み込むことができません"},
        {"monster race", [] { monster_list[1].r_idx = 30000; }, "モンスターを配置できない(1)！"},
        {"monster unique", [] { monster_list[1].u_idx = -3; }, "モンスターを配置できない(1)！"},
        {"monster off the level", [] { monster_list[1].pos_y = 250; }, "モンスターを配置できない(1)！"},
        {"floor object off the level", [] {
             // Without a holder the object lies on the floor, so its own position is what gets
             // checked. The next case sets a holder instead and is refused for that index.
             object_list[1].held_m_idx = 0;
             object_list[1].pos_x = 250;
         },
         "アイテム情報読み込みエラー"},
        {"holder beyond the monsters", [] { object_list[1].held_m_idx = 30000; }, "無効なモンスターのインデックスです！"},
        {"quest target", [] {
             quest_info[0].quest_kind = 3;
             quest_info[0].target = 30000;
         },
         "クエスト情報が異常です！"},
        {"player inside a wall", [] { grid_feat[player.pos_y][player.pos_x] = FEAT_WALL_EXTRA; },
         "プレイヤーが通れない地形("},
        {"player off the map's terrain", [] { grid_feat[player.pos_y][player.pos_x] = FEAT_NONE; },
         "プレイヤーが通れない地形(0)"},
        {"class", [] { player.pclass = 200; }, "無効なプレイヤーの職業(200)です。"},
        {"race", [] { player.race = 200; }, "無効なプレイヤーの種族(200)です。"},
    };
    // For each case: build a good game, break one value, see the save refuse it, write it
    // unchecked, repair memory, then see the load refuse it. Both refusals must name the same
    // fault.
    for (const bad_case& c : cases) {
        make_game();
        ASSERT_GT(monster_max, 1);
        ASSERT_GT(object_max, 1);
        // The second pack slot starts as a copy of a valid item, and the item cases then damage
        // this copy.
        inventory[1] = inventory[0];
        // These are copied before the damage is done, as the quest and monster cases overwrite
        // them.
        const quest_entry quest0 = quest_info[0];
        const monster_record monster1 = monster_list[1];
        c.damage();
        EXPECT_FALSE(save_character()) << c.what << ": the writer reads its own file back and refuses it";
        EXPECT_NE(std::strstr(save_failure_reason(), c.note), nullptr) << c.what << ": " << sjis_to_utf8(save_failure_reason());
        ASSERT_TRUE(write_unchecked()) << c.what;
        // Only the file is damaged: the game in memory is put right again.
        quest_info[0] = quest0;
        monster_list[1] = monster1;
        wipe_game();
        make_character();
        bool loaded = true;
        EXPECT_FALSE(load_character(&loaded)) << c.what;
        EXPECT_FALSE(loaded) << c.what;
        bool shown = false;
        // Looks for the note anywhere in a row, since some notes are only the beginning of a
        // message that goes on with a number.
        for (int y = 2; y < 24; y++) shown |= row(y).find(c.note) != std::string::npos;
        EXPECT_TRUE(shown) << c.what;
        // The quest is put back a second time because the load in between may have read the
        // damaged entry into memory.
        quest_info[0] = quest0;
        make_character();
    }
}

// The killed count and the entered mark are reset between save and load, so 4 and 1 can only come
// from the file. The original quest entry is put back at the end because the table is global.
TEST_F(SaveTest, QuestProgressIsKept)
{
    const quest_entry saved = quest_info[1];
    quest_info[1].quest_kind = 3;
    quest_info[1].target = 1;
    quest_info[1].killed = 4;
    quest_info[1].to_kill = 9;
    quest_info[1].active_level = 12;
    quest_info[1].base_level = 12;
    quest_info[1].entered = 1;
    // A dead character is saved without a level, so no map has to be built for this test.
    player.dead = true;  // the character part alone
    ASSERT_TRUE(save_character());
    quest_info[1].killed = 0;
    quest_info[1].entered = 0;
    bool loaded = false;
    ASSERT_TRUE(load_character(&loaded));
    EXPECT_EQ(quest_info[1].killed, 4);
    EXPECT_EQ(quest_info[1].to_kill, 9);
    EXPECT_EQ(quest_info[1].entered, 1);
    EXPECT_EQ(quest_info[1].active_level, 12);
    quest_info[1] = saved;
}

// Fills the home to its limit, changes a shop owner and enters a guild quest, then saves in the
// dungeon. Everything has to return although the player is not in town.
TEST_F(SaveTest, AFullHomeAndTheShopsComeBackInTheDungeon)
{
    make_game();  // saved on dungeon level 6
    init_stores();
    stock_stores();
    building_record& home = buildings[STORE_HOME];
    const int k = find_kind(TV_POTION, 1) > 0 ? find_kind(TV_POTION, 1) : 1;
    for (int i = 0; home.stock_count < STORE_STOCK_MAX; i++) {
        object_record o{};
        prepare_object(&o, k);
        // Numbers cycle through 1 to 5, so neighbouring items also differ in count.
        o.number = static_cast<std::uint8_t>(1 + i % 5);
        o.pval = static_cast<std::int16_t>(i);  // no two stack
        o.ident |= IDENT_KNOWN;
        // Besides checking the result, this ends the loop if the home refuses an item; otherwise
        // the stock count would stop growing and the loop would not finish.
        ASSERT_GE(home_carry(o), 0);
    }
    buildings[STORE_MAGIC].owner = 3;
    // Copied after the last change to the buildings, so it includes the full home and the new
    // owner.
    const auto saved = buildings;
    // An item quest held and entered: the guild quest held comes back with it.
    const quest_entry kept_quest = quest_info[2];
    quest_info[2] = quest_entry{};
    quest_info[2].quest_kind = QUEST_GUILD_ITEM;
    quest_info[2].active_level = quest_info[2].base_level = 9;
    quest_info[2].reward_kind = 3;
    quest_info[2].entered = 1;
    // Matches the quest's active level of 9 set above.
    player.active_quest = 9;
    ASSERT_TRUE(save_character());

    // Owners and stock are cleared by hand before loading, so that shops left as they were cannot
    // satisfy the comparison.
    for (building_record& b : buildings) {
        b.owner = 0;
        b.stock_count = 0;
        b.stock.fill(object_record{});
    }
    wipe_game();
    bool loaded = false;
    ASSERT_TRUE(load_character(&loaded));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(player.depth, 6);
    for (int b = 0; b < BUILDING_COUNT; b++) {
        const building_record& was = saved[static_cast<std::size_t>(b)];
        const building_record& now = buildings[static_cast<std::size_t>(b)];
        EXPECT_EQ(now.owner, was.owner) << b;
        // Stops before the item loop if the counts differ, since the loop walks both stocks by the
        // old count.
        ASSERT_EQ(now.stock_count, was.stock_count) << b;
        for (int i = 0; i < was.stock_count; i++) {
            const object_record& a = was.stock[static_cast<std::size_t>(i)];
            const object_record& c = now.stock[static_cast<std::size_t>(i)];
            EXPECT_EQ(c.kind, a.kind);
            EXPECT_EQ(c.number, a.number);
            EXPECT_EQ(c.pval, a.pval);
            EXPECT_EQ(c.discount, a.discount);
            EXPECT_EQ(c.ident, a.ident);
            EXPECT_EQ(c.timeout, a.timeout);
        }
    }
    EXPECT_EQ(buildings[STORE_HOME].stock_count, STORE_STOCK_MAX);
    EXPECT_EQ(buildings[STORE_MAGIC].owner, 3);
    EXPECT_EQ(player.active_quest, 9);
    EXPECT_EQ(quest_info[2].entered, 1);
    quest_info[2] = kept_quest;
    // Empties the global buildings and sets them up afresh, so the full home does not carry over
    // into other tests.
    for (building_record& b : buildings) b = building_record{};
    init_stores();
}

TEST_F(SaveTest, WhatTheCharacterSawAndWalkedOnIsKept)
{
    // Dark floors are not remembered, yet exploring and travel know them
    // from the walk notes: a saved level keeps them for the continued game.
    player.level_height = 10;
    player.level_width = 20;
    generate_plain_level(10, 20);
    for (int y = 1; y < 9; y++)
        for (int x = 1; x < 19; x++) grid_feat[y][x] = FEAT_FLOOR;
    player.pos_y = 5;
    player.pos_x = 5;
    // Two rows get different notes: x 1 to 11 in row 4 are only seen, x 2 to 5 in row 5 are seen
    // and stood on, up to the player's own grid. Both bits and the untouched grids around them are
    // compared.
    for (int x = 1; x < 12; x++) grid_walk_notes[4][x] = walk_seen;
    for (int x = 2; x < 6; x++) grid_walk_notes[5][x] = walk_seen | walk_stood;
    std::vector<std::uint8_t> notes;
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 20; x++) notes.push_back(grid_walk_notes[y][x]);
    ASSERT_TRUE(save_character());
    wipe_game();
    // Zeroes the notes explicitly, so the comparison does not depend on what wipe_game clears.
    std::memset(grid_walk_notes, 0, sizeof(grid_walk_notes));
    bool loaded = false;
    ASSERT_TRUE(load_character(&loaded));
    ASSERT_TRUE(loaded);
    std::vector<std::uint8_t> back;
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 20; x++) back.push_back(grid_walk_notes[y][x]);
    EXPECT_EQ(back, notes);
}

// Uses the same guild quest as the home test but with a dead character, so it covers the quest
// entry apart from any level data.
TEST_F(SaveTest, TheItemQuestKeepsItsEnteredMark)
{
    const quest_entry saved = quest_info[2];
    quest_info[2] = quest_entry{};
    quest_info[2].quest_kind = QUEST_GUILD_ITEM;
    quest_info[2].active_level = quest_info[2].base_level = 9;
    quest_info[2].reward_kind = 3;
    quest_info[2].entered = 1;
    player.dead = true;  // the character part alone
    ASSERT_TRUE(save_character());
    // Cleared after saving, so the 1 expected below has to come from the file.
    quest_info[2].entered = 0;
    player.active_quest = 0;
    bool loaded = false;
    ASSERT_TRUE(load_character(&loaded));
    EXPECT_EQ(quest_info[2].entered, 1);
    EXPECT_EQ(quest_info[2].reward_kind, 3);
    quest_info[2] = saved;
}

// File calls that fail the way a full disk or a failing rename does.
std::int64_t failing_write(int, const void*, std::size_t) { return -1; }
int failing_rename(const char*, const char*) { return -1; }

// Saves once with success, then twice with a broken file call. The old file must stay identical
// byte for byte and no half-finished .new file may remain.
TEST_F(SaveTest, FailedWriteKeepsThePreviousSavefile)
{
    make_game();
    ASSERT_TRUE(save_character());
    const std::string good = bytes();
    ASSERT_FALSE(good.empty());
    // Memory now differs from the file, so the 1234 found at the end proves that neither failed
    // save got through.
    player.gold = 999999;

    file_system_calls full_disk = default_file_calls();
    // Each table is a copy of the real calls with one replaced. A failing write stops the save
    // while the new file is being filled, a failing rename stops it after the file is complete.
    full_disk.write = failing_write;
    file_system_calls stuck = default_file_calls();
    stuck.rename = failing_rename;
    for (const file_system_calls* calls : {&full_disk, &stuck}) {
        set_file_calls(calls);
        EXPECT_FALSE(save_character());
        // The normal calls return before the checks, so the results are read with working file
        // access.
        set_file_calls(nullptr);
        EXPECT_EQ(bytes(), good) << "the previous savefile is untouched";
        EXPECT_FALSE(file_exists((std::string(savefile_path) + ".new").c_str()));
    }
    wipe_game();
    bool loaded = false;
    ASSERT_TRUE(load_character(&loaded));
    EXPECT_EQ(player.gold, 1234);
}

TEST_F(SaveTest, DeadCharacterBecomesTheNextTemplate)
{
    player.dead = true;
    ASSERT_TRUE(save_character());
    // Read before loading, because the load itself raises the counter by one.
    const std::uint16_t revivals = revival_count;
    wipe_game();
    previous_character_available = false;
    bool loaded = true;
    // The load succeeds, yet loaded becomes false: the old character serves as a template and
    // there is no game to go on with. That is also why the turn is 0 and the dead flag is cleared.
    ASSERT_TRUE(load_character(&loaded));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(player.dead);
    EXPECT_EQ(game_turn, 0);
    EXPECT_EQ(revival_count, revivals + 1);
    EXPECT_TRUE(previous_character_available);
    EXPECT_EQ(player.lev, 7) << "kept as the template";
}

// Covers the load with no savefile at all, then how many messages are kept with and without the
// compression option.
TEST_F(SaveTest, MissingFileStartsANewGameAndCompressionKeepsForty)
{
    bool loaded = true;
    EXPECT_TRUE(load_character(&loaded));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(game_turn, 0) << "loading starts from turn 0";

    game_turn = 100;
    player.dead = true;
    char note[16];
    for (int i = 0; i < 200; i++) {
        std::snprintf(note, sizeof(note), "note %d", i);
        log_message(note, MSG_GENERIC);
    }
    // With compression on, only the newest 40 of the 200 notes are stored, note 160 to note 199.
    set_option(opt::compress_savefile, true);
    ASSERT_TRUE(save_character());
    wipe_game();
    ASSERT_TRUE(load_character(&loaded));
    // The log also holds nothing but what was loaded (a dead character's file).
    int notes = 0;
    // Adds 1 for each message that begins with the five characters "note ", so other messages in
    // the log do not count.
    for (int age = 0; age < message_count(); age++) notes += std::strncmp(message_text(age), "note ", 5) == 0;
    EXPECT_EQ(notes, 40);
    EXPECT_STREQ(message_text(0), "note 199");

    // Without compression the whole log is kept.
    for (int i = 0; i < 200; i++) {
        std::snprintf(note, sizeof(note), "note %d", i);
        log_message(note, MSG_GENERIC);
    }
    set_option(opt::compress_savefile, false);
    game_turn = 100;
    // Loading a dead character's file brought the player back to life, so the flag must be set
    // again to save without a level.
    player.dead = true;
    player.lev = 7;
    ASSERT_TRUE(save_character());
    wipe_game();
    ASSERT_TRUE(load_character(&loaded));
    notes = 0;
    for (int age = 0; age < message_count(); age++) notes += std::strncmp(message_text(age), "note ", 5) == 0;
    EXPECT_EQ(notes, 240) << "the 40 loaded before and the 200 after";
}

}  // namespace
