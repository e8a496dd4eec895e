// Line formats of the p_race, p_class, p_hist, shop_own, cost_adj and quest files.
#include <string>

#include <gtest/gtest.h>

#include "data/flag_names.h"
#include "data/player_info.h"
#include "tests/data/edit_fixture.h"

using namespace edit_fixture;

TEST(RaceFile, GoodLines)
{
    use_fixture_limits();
    // S: has six stats, R: eleven skills and O: seventeen resists. H: and W: each give male base
    // and spread, then female base and spread. I: is history chart, starting prefix, base age and
    // age range.
    compiled r = compile_body(EDIT_P_RACE, "N:1:Deep Dwarf\nJ:坑ドワーフ\nS:2:-2:1:-1:2:-3\n"
                              "R:1:2:3:4:5:6:7:8:9:10:-11\nX:11:120:5\nI:4:3:35:15\n"
                              "H:48:3:46:2\nW:150:10:120:9\n"
                              "O:0:0:0:0:0:0:0:0:0:5:0:0:0:0:0:0:7\n"
                              "F:SUST_CON | NO_BLIND\nU:DEMON ANGEL\nC:0 2|1\n");
    ASSERT_EQ(r.error, 0) << r.text;
    const auto& p = record<p_race_entry>(p_race_head, 1);
    EXPECT_EQ(name_at(p_race_head, p.display_name), "坑ドワーフ");
    EXPECT_EQ(p.stat_adj[0], 2);
    EXPECT_EQ(p.stat_adj[5], -3);
    EXPECT_EQ(p.skills[0], 1);
    EXPECT_EQ(p.skills[10], -11);
    EXPECT_EQ(p.hit_die, 11);
    EXPECT_EQ(p.exp_factor, 120);
    EXPECT_EQ(p.infravision, 5);
    EXPECT_EQ(p.hist_chart, 4);
    // The highest of the four weapon prefixes, 0 to 3; the bad lines below try 4.
    EXPECT_EQ(p.start_prefix, 3);
    EXPECT_EQ(p.base_age, 35);
    EXPECT_EQ(p.age_range, 15);
    EXPECT_EQ(p.male_height, 48);
    EXPECT_EQ(p.male_height_spread, 3);
    EXPECT_EQ(p.female_height, 46);
    EXPECT_EQ(p.female_height_spread, 2);
    EXPECT_EQ(p.male_weight, 150);
    EXPECT_EQ(p.female_weight_spread, 9);
    EXPECT_EQ(p.resists[9], 5);
    EXPECT_EQ(p.resists[16], 7);
    // Race flags use the object flag words, so SUST_CON and NO_BLIND land in different words.
    EXPECT_EQ(p.flags[0], OBJ1_SUST_CON);
    EXPECT_EQ(p.flags[1], OBJ2_NO_BLIND);
    EXPECT_EQ(p.form_group, FORM_ANGEL);  // the last name wins
    // Class numbers may be split by blanks or bars and come in any order: 0, 2 and 1 set bits 1, 4
    // and 2, which add up to 7.
    EXPECT_EQ(p.recommended_classes, 0x7);
    free_info_header(&p_race_head);
}

TEST(RaceFile, BadLines)
{
    use_fixture_limits();
    message_capture capture;
    // Classes run from 0 to 2 and weapon prefixes from 0 to 3, so the out of range rows sit just
    // past an end. C: takes numbers, and a class name is a syntax error.
    expect_errors(EDIT_P_RACE, {
                      {"S:0:0:0:0:0:0\n", PARSE_NO_RECORD},
                      {"N:1:a\nS:0:0:0:0:0\n", PARSE_SYNTAX},
                      {"N:1:a\nR:1:2:3\n", PARSE_SYNTAX},
                      {"N:1:a\nI:1:2:3\n", PARSE_SYNTAX},
                      {"N:1:a\nI:1:4:3:2\n", PARSE_OUT_OF_RANGE},  // a fifth weapon prefix
                      {"N:1:a\nF:SUST_LUCK\n", PARSE_BAD_FLAG},
                      {"N:1:a\nU:ANGEL | GHOST\n", PARSE_BAD_FLAG},
                      {"N:1:a\nC:0 3\n", PARSE_OUT_OF_RANGE},      // three classes
                      {"N:1:a\nC:-1\n", PARSE_OUT_OF_RANGE},
                      {"N:1:a\nC:warrior\n", PARSE_SYNTAX},
                      {"N:3:a\n", PARSE_TOO_MANY_ENTRIES},
                      {"N:1:a\nT:title\n", PARSE_UNKNOWN_LINE},
                  });
    // GHOST also fails with PARSE_BAD_FLAG but gives no message, so a bad form group is known by
    // its error code alone.
    EXPECT_EQ(capture.messages, std::vector<std::string>{"Unknown player flag 'SUST_LUCK'."});
}

TEST(ClassFile, GoodLines)
{
    use_fixture_limits();
    // C: holds the eleven base skills and X: the eleven gains, a different use of X: from the race
    // file. I: is hit die, experience factor, two spell stats and armour limit.
    compiled r = compile_body(EDIT_P_CLASS, "N:1:Delver\nJ:探索者\nT:見習い\nT:坑夫\nS:0:1:0:2:0:0\n"
                              "C:45:30:30:25:4:20:40:50:60:10:11\nX:15:10:10:10:0:0:25:35:45:5:6\n"
                              "O:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:3\nI:6:15:1:3:150\n"
                              "B:0:1\nB:24:2\nE:39:0:1:1\nE:80:35:0:99\nF:LORE | TRAP_KNOW\n");
    ASSERT_EQ(r.error, 0) << r.text;
    const auto& c = record<p_class_entry>(p_class_head, 1);
    EXPECT_EQ(name_at(p_class_head, c.display_name), "探索者");
    // T: lines fill the title slots in file order. A slot without a line keeps offset 0, which is
    // how an unused title is told apart.
    EXPECT_EQ(text_at(p_class_head, c.titles[0]), "見習い");
    EXPECT_EQ(text_at(p_class_head, c.titles[1]), "坑夫");
    EXPECT_EQ(c.titles[2], 0u);
    EXPECT_EQ(c.stat_adj[3], 2);
    EXPECT_EQ(c.skills[10], 11);
    EXPECT_EQ(c.skill_gain[10], 6);
    EXPECT_EQ(c.resists[16], 3);
    EXPECT_EQ(c.hit_die, 6);
    EXPECT_EQ(c.exp_factor, 15);
    EXPECT_EQ(c.spell_stat1, 1);
    EXPECT_EQ(c.spell_stat2, 3);
    EXPECT_EQ(c.armour_limit, 150);
    // B: names a book slot and its factor. The slot is marked with 1 and the factor kept in a
    // second array at the same index, so B:24:2 sets books[24] to 1 and book_factor[24] to 2.
    EXPECT_EQ(c.books[0], 1);
    EXPECT_EQ(c.book_factor[0], 1);
    EXPECT_EQ(c.books[24], 1);
    EXPECT_EQ(c.book_factor[24], 2);
    EXPECT_EQ(c.books[1], 0);
    // E: lines fill the item slots in order with tval, sval, lowest and highest count.
    EXPECT_EQ(c.items[0].tval, 39);
    EXPECT_EQ(c.items[1].sval, 35);
    EXPECT_EQ(c.items[1].max, 99);
    EXPECT_EQ(c.flags, CLASSFLAG_LORE | CLASSFLAG_TRAP_KNOW);
    free_info_header(&p_class_head);
}

TEST(ClassFile, BadLines)
{
    use_fixture_limits();
    message_capture capture;
    // Kept in a named string because the case table holds a bare pointer into it, which must stay
    // valid until expect_errors returns.
    std::string eleven_titles = "N:1:a\n";
    for (int i = 0; i < 11; i++) eleven_titles += "T:称号\n";
    // Item counts need 0 <= lowest <= highest <= 99, so 0:100, -1:5 and 6:5 fail with a code of
    // their own. A fourth E: is a syntax error, and book slots end at 24.
    expect_errors(EDIT_P_CLASS, {
                      {"T:称号\n", PARSE_NO_RECORD},
                      {eleven_titles.c_str(), PARSE_TOO_MANY},
                      {"N:1:a\nB:25:1\n", PARSE_OUT_OF_RANGE},
                      {"N:1:a\nB:-1:1\n", PARSE_OUT_OF_RANGE},
                      {"N:1:a\nB:3\n", PARSE_SYNTAX},
                      {"N:1:a\nI:6:15:1:6:0\n", PARSE_OUT_OF_RANGE},  // spell stats are 0-5
                      {"N:1:a\nI:6:15:1:3\n", PARSE_SYNTAX},
                      {"N:1:a\nE:1:1:1:1\nE:1:1:1:1\nE:1:1:1:1\nE:1:1:1:1\n", PARSE_SYNTAX},
                      {"N:1:a\nE:80:35:0:100\n", PARSE_ITEM_COUNT},
                      {"N:1:a\nE:80:35:-1:5\n", PARSE_ITEM_COUNT},
                      {"N:1:a\nE:80:35:6:5\n", PARSE_ITEM_COUNT},
                      {"N:1:a\nC:1:2\n", PARSE_SYNTAX},
                      {"N:1:a\nF:BERSERK\n", PARSE_BAD_FLAG},
                      {"N:1:a\nU:ANGEL\n", PARSE_UNKNOWN_LINE},
                  });
    EXPECT_EQ(capture.messages, std::vector<std::string>{"Unknown player class flag 'BERSERK'."});
}

// The N: line has no record number here. Records are counted from 0 in file order, and the four
// numbers are chart, next chart, roll and social bonus, so two records may share a chart.
TEST(HistoryFile, AutoNumberedRecordsJoinTheirText)
{
    use_fixture_limits();
    compiled r = compile_body(EDIT_P_HIST, "N:1:2:60:45\nD:あなたは鉱夫の家に\nD:生まれた\nN:2:0:100:50\nD:。\n");
    ASSERT_EQ(r.error, 0) << r.text;
    const auto& h = record<p_hist_entry>(p_hist_head, 0);
    EXPECT_EQ(h.chart, 1);
    EXPECT_EQ(h.next_chart, 2);
    EXPECT_EQ(h.roll, 60);
    EXPECT_EQ(h.social_bonus, 45);
    EXPECT_EQ(text_at(p_hist_head, h.text), "あなたは鉱夫の家に生まれた");
    EXPECT_EQ(record<p_hist_entry>(p_hist_head, 1).next_chart, 0);
    // The result keeps the number of the last record, 1 for the second of two.
    EXPECT_EQ(r.record, 1);
    // Nine valid records, one more than the eight the fixture limits allow.
    std::string nine = "";
    for (int i = 0; i < 9; i++) nine += "N:1:0:100:50\n";
    expect_errors(EDIT_P_HIST, {
                      {"D:text\n", PARSE_NO_RECORD},
                      {"N:1:2:60\n", PARSE_SYNTAX},
                      {nine.c_str(), PARSE_TOO_MANY_ENTRIES},
                      {"N:1:0:100:50\nJ:text\n", PARSE_UNKNOWN_LINE},
                  });
}

TEST(ShopOwnerFile, IndexIsStoreTimesOwnersPlusOwner)
{
    use_fixture_limits();  // two owners per store, so twenty records
    // N: is store, owner and name. With two owners per store, 0:1 becomes record 0 * 2 + 1 = 1 and
    // 9:1 becomes 9 * 2 + 1 = 19.
    compiled r = compile_body(EDIT_SHOP_OWN, "N:0:1:Mira\nJ:ミラ\nI:2:500:10\nN:9:1:Toma\nI:0:1000:0\n");
    ASSERT_EQ(r.error, 0) << r.text;
    const auto& m = record<shop_own_entry>(shop_own_head, 1);
    EXPECT_EQ(name_at(shop_own_head, m.display_name), "ミラ");
    EXPECT_EQ(m.owner_race, 2);
    EXPECT_EQ(m.purse, 500);
    EXPECT_EQ(m.greed, 10);
    const auto& t = record<shop_own_entry>(shop_own_head, 19);
    // No J: line was given, so the N: name remains as the display name.
    EXPECT_EQ(name_at(shop_own_head, t.display_name), "Toma");
    EXPECT_EQ(t.purse, 1000);
    // The owner needs a check of its own: 0:2 would work out to record 2, which belongs to store
    // 1. Records must also rise, so 1:0, record 2, cannot be followed by 0:1, record 1.
    expect_errors(EDIT_SHOP_OWN, {
                      {"I:0:1:2\n", PARSE_NO_RECORD},
                      {"N:0:2:a\n", PARSE_TOO_MANY_ENTRIES},  // owner beyond M:B
                      {"N:0:-1:a\n", PARSE_OUT_OF_RANGE},
                      {"N:1:0:a\nN:0:1:b\n", PARSE_NOT_SEQUENTIAL},
                      {"N:10:0:a\n", PARSE_TOO_MANY_ENTRIES},
                      {"N:0:1\n", PARSE_SYNTAX},
                      {"N:0:1:\n", PARSE_SYNTAX},
                      {"N:0:1:a\nI:3:100:1\n", PARSE_OUT_OF_RANGE},  // a fourth race
                      {"N:0:1:a\nI:1:100\n", PARSE_SYNTAX},
                      {"N:0:1:a\nW:1\n", PARSE_UNKNOWN_LINE},
                  });
}

TEST(CostAdjFile, OneLinePerOwnerRace)
{
    use_fixture_limits();  // three races
    // An A: line has no number of its own; its place in the file picks the row, so swapping two
    // lines swaps their prices.
    compiled r = compile_body(EDIT_COST_ADJ, "A:100:110:120\nA:110:100:105\nA:115:105:100\n");
    ASSERT_EQ(r.error, 0) << r.text;
    EXPECT_EQ(cost_adj_head.record_count, 9);
    EXPECT_EQ(record<cost_adj_entry>(cost_adj_head, 2).adjust, 120);
    // Row 1, column 2 is record 5, the last number of the second A: line.
    EXPECT_EQ(record<cost_adj_entry>(cost_adj_head, 1 * 3 + 2).adjust, 105);
    EXPECT_EQ(record<cost_adj_entry>(cost_adj_head, 8).adjust, 100);
    // A row needs one price per race, three here. A fourth row would start at record 9, past the
    // nine that exist.
    expect_errors(EDIT_COST_ADJ, {
                      {"A:100:110\n", PARSE_SYNTAX},
                      {"A:1:1:1\nA:1:1:1\nA:1:1:1\nA:1:1:1\n", PARSE_TOO_MANY_ENTRIES},
                      {"N:1:a\n", PARSE_UNKNOWN_LINE},
                  });
}

TEST(QuestFile, KindsTargetsAndRisingLevels)
{
    use_fixture_limits();
    // W: is level, race, unique and number to kill. The one of race and unique that is not 0
    // decides the quest kind.
    compiled r = compile_body(EDIT_QUEST, "N:0:Rats\nJ:地下倉庫のネズミ\nW:3:1:0:10\nN:1:Gnawer\nW:10:0:3:1\n");
    ASSERT_EQ(r.error, 0) << r.text;
    const auto& a = record<quest_entry>(quest_head, 0);
    EXPECT_EQ(name_at(quest_head, a.display_name), "地下倉庫のネズミ");
    EXPECT_EQ(a.quest_kind, QUEST_FIXED_RACE);
    EXPECT_EQ(a.target, 1);
    EXPECT_EQ(a.to_kill, 10);
    // Both levels start from the first number of W:.
    EXPECT_EQ(a.active_level, 3);
    EXPECT_EQ(a.base_level, 3);
    const auto& b = record<quest_entry>(quest_head, 1);
    EXPECT_EQ(b.quest_kind, QUEST_FIXED_UNIQUE);
    // The target is a race or a unique number depending on the kind, so it must be read together
    // with quest_kind.
    EXPECT_EQ(b.target, 3);
    // Record 2 is not in the text, and a record left unfilled reads as QUEST_FREE.
    EXPECT_EQ(record<quest_entry>(quest_head, 2).quest_kind, QUEST_FREE);
    // Levels must rise strictly, so 5 after 5 fails just like 4 after 5.
    expect_errors(EDIT_QUEST, {
                      {"W:1:1:0:1\n", PARSE_NO_RECORD},
                      {"N:4:a\n", PARSE_OLD_FILE},  // one past M:Q is error 2
                      {"N:0:a\nW:5:1:0:1\nN:1:b\nW:5:1:0:1\n", PARSE_QUEST_ORDER},
                      {"N:0:a\nW:5:1:0:1\nN:1:b\nW:4:1:0:1\n", PARSE_QUEST_ORDER},
                      {"N:0:a\nW:1:2:3\n", PARSE_SYNTAX},
                      {"N:0:a\nW:1:8:0:1\n", PARSE_OUT_OF_RANGE},  // beyond the eight races
                      {"N:0:a\nW:1:0:4:1\n", PARSE_OUT_OF_RANGE},  // beyond the four uniques
                      {"N:0:a\nW:1:0:0:1\n", PARSE_OUT_OF_RANGE},  // neither race nor unique
                      {"N:0:a\nX:1\n", PARSE_UNKNOWN_LINE},
                  });
}
