// Line formats of the object, artifact, ego_item, w_prefix and a_prefix files.
#include <string>

#include <gtest/gtest.h>

#include "data/effect_names.h"
#include "data/flag_names.h"
#include "data/object_info.h"
#include "tests/data/edit_fixture.h"

using namespace edit_fixture;

// Two records go through one compile. The first fills the fields, the second leaves most lines out
// to show what a short A: line and an unknown effect give. The unknown effect names are reported
// but do not fail the file.
TEST(ObjectFile, GoodLines)
{
    use_fixture_limits();
    message_capture capture;
    // The numbers differ from field to field where they can, so that a swapped pair shows up. I:
    // is tval, sval and pval; W: is level, a second number not checked here, weight and cost; X:
    // is material, quantity dice and break chance.
    compiled r = compile_body(EDIT_OBJECT, "N:2:Dagger\nJ:短剣\nG:|:W\nI:23:4:-1\nW:3:99:12:100000\n"
                              "X:3:2d5:10\nP:1:1d4:2:-3\n"
                              "K:10:11:12:13:14:15:16:17:18:19:20:21:22:23:24:25:26:27\n"
                              "O:1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16:17\n"
                              "A:5/1:20/2:40/0\nF:THROWING | SUST_STR\nF:SEE_INVIS\n"
                              "U:HEAL_1 | NOSUCH | BLESS_1\n"
                              "N:3:Pebble\nA:10\nU:NOSUCH\n");
    ASSERT_EQ(r.error, 0) << r.text;
    const auto& k = record<kind_entry>(kind_head, 2);
    EXPECT_EQ(name_at(kind_head, k.display_name), "短剣");
    EXPECT_EQ(k.default_char, '|');
    EXPECT_EQ(k.default_attr, 9);
    EXPECT_EQ(k.tval, 23);
    EXPECT_EQ(k.sval, 4);
    EXPECT_EQ(k.pval, -1);
    EXPECT_EQ(k.level, 3);
    EXPECT_EQ(k.weight, 12);
    EXPECT_EQ(k.cost, 100000);
    EXPECT_EQ(k.material, 3);
    EXPECT_EQ(k.quantity_dice, 2);
    EXPECT_EQ(k.quantity_sides, 5);
    EXPECT_EQ(k.break_chance, 10);
    EXPECT_EQ(k.ac, 1);
    EXPECT_EQ(k.dice, 1);
    EXPECT_EQ(k.sides, 4);
    EXPECT_EQ(k.to_hit, 2);
    EXPECT_EQ(k.to_ac, -3);
    // K: has 18 slots, and slot i holds 10 + i here. Checking slots 0 and 17 is enough to show a
    // shift or a lost value. O: works the same way with 17 slots holding i + 1.
    EXPECT_EQ(k.slays[0], 10);
    EXPECT_EQ(k.slays[17], 27);
    EXPECT_EQ(k.resists[0], 1);
    EXPECT_EQ(k.resists[16], 17);
    // Each A: item is level/chance, so 20/2 sets level 20 and chance 2 in the second slot.
    EXPECT_EQ(k.alloc_level[0], 5);
    EXPECT_EQ(k.alloc_chance[0], 1);
    EXPECT_EQ(k.alloc_level[1], 20);
    EXPECT_EQ(k.alloc_chance[1], 2);
    EXPECT_EQ(k.alloc_level[2], 40);
    EXPECT_EQ(k.alloc_chance[2], 1);  // 0 is not above 0: stays 1
    // The three names come from two F: lines and land in three different words, each chosen by the
    // vocabulary that holds the name.
    EXPECT_EQ(k.flags[0], OBJ1_SUST_STR);
    EXPECT_EQ(k.flags[1], OBJ2_THROWING);
    EXPECT_EQ(k.flags[2], OBJ3_SEE_INVIS);
    EXPECT_EQ(k.activation, EFFECT_BLESS_1);  // the last known name wins
    const auto& p = record<kind_entry>(kind_head, 3);
    EXPECT_EQ(p.alloc_level[0], 10);
    // A:10 has no slash, so the chance falls back to 1. That marks the slot as used, against the 0
    // of the slot after it.
    EXPECT_EQ(p.alloc_chance[0], 1);
    EXPECT_EQ(p.alloc_chance[1], 0);  // unused points end the list
    EXPECT_EQ(p.activation, 0);       // only unknown names: none
    // One message for each record that names NOSUCH, although the compile returned 0.
    EXPECT_EQ(capture.messages,
              (std::vector<std::string>{"未知の始動 'NOSUCH'。", "未知の始動 'NOSUCH'。"}));
    free_info_header(&kind_head);
}

TEST(ObjectFile, BadLines)
{
    use_fixture_limits();
    message_capture capture;
    // The counted lists must be complete: P: needs four fields, K: 18 and O: 17. A: is the other
    // way round, as up to three points are allowed and a fourth gives PARSE_TOO_MANY.
    expect_errors(EDIT_OBJECT, {
                      {"I:1:2:3\n", PARSE_NO_RECORD},
                      {"N:1:a\nI:1:2\n", PARSE_SYNTAX},
                      {"N:1:a\nW:1:2:3\n", PARSE_SYNTAX},
                      {"N:1:a\nX:3:2:10\n", PARSE_SYNTAX},       // no XdY
                      {"N:1:a\nP:0:1d4:0\n", PARSE_SYNTAX},
                      {"N:1:a\nK:10:10\n", PARSE_SYNTAX},
                      {"N:1:a\nO:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0\n", PARSE_SYNTAX},  // 16 of 17
                      {"N:1:a\nA:1:2:3:4\n", PARSE_TOO_MANY},
                      {"N:1:a\nF:SUST_STR | SUST_ALL\n", PARSE_BAD_FLAG},
                      {"N:1:a\nG:!:Y\n", PARSE_SYNTAX},
                      {"N:1:a\nT:1\n", PARSE_UNKNOWN_LINE},
                      // A spell-request effect draws its power from a spell an item has not got.
                      {"N:1:a\nU:HEAL_1 | BOLT_FIRE_X\n", PARSE_OUT_OF_RANGE},
                  });
    // The effect BOLT_FIRE_X is known but refused, and it fails the line even after the valid
    // HEAL_1. An unknown effect name, by contrast, is reported and skipped, as GoodLines shows.
    EXPECT_EQ(capture.messages, (std::vector<std::string>{"未知のアイテム・フラグ 'SUST_ALL'。",
                                                          "呪文にしか使えない始動 'BOLT_FIRE_X'。"}));
}

TEST(ArtifactFile, GoodLines)
{
    use_fixture_limits();
    message_capture capture;
    // I: is tval, sval, prefix and pval. U: takes an effect, a recharge time and recharge dice.
    // The P: line of record 2 ends in a spare colon, which is accepted and leaves the last value,
    // 8, whole.
    compiled r = compile_body(EDIT_ARTIFACT, "N:1:the Lamp\nJ:古坑のランプ\nI:39:4:0:3\nW:5:10:10:10000\n"
                              "P:0:1d1:0:0\nU:LIGHT_AREA_2:10:25\n"
                              "N:2:Dusk\nI:23:4:3:2\nP:5:2d6:7:8:\nF:DEX\nU:NOSUCH:1:2\n");
    ASSERT_EQ(r.error, 0) << r.text;
    const auto& a = record<artifact_entry>(artifact_head, 1);
    EXPECT_EQ(a.tval, 39);
    EXPECT_EQ(a.sval, 4);
    EXPECT_EQ(a.prefix, 0);
    EXPECT_EQ(a.pval, 3);
    EXPECT_EQ(a.level, 5);
    EXPECT_EQ(a.rarity, 10);
    EXPECT_EQ(a.weight, 10);
    EXPECT_EQ(a.cost, 10000);
    EXPECT_EQ(a.activation, EFFECT_LIGHT_AREA_2);
    EXPECT_EQ(a.recharge_time, 10);
    EXPECT_EQ(a.recharge_dice, 25);
    // Every artifact ignores the elements, with or without an F: line.
    EXPECT_EQ(a.flags[2], OBJ3_IGNORE_ELEM | OBJ3_IGNORE_NON_ELEM);
    const auto& d = record<artifact_entry>(artifact_head, 2);
    EXPECT_EQ(d.prefix, 3);
    EXPECT_EQ(d.ac, 5);
    EXPECT_EQ(d.dice, 2);
    EXPECT_EQ(d.sides, 6);
    EXPECT_EQ(d.to_hit, 7);
    EXPECT_EQ(d.to_ac, 8);
    // The named flag is added beside the two ignore flags and does not replace them.
    EXPECT_EQ(d.flags[0], OBJ1_DEX);
    EXPECT_EQ(d.flags[2], OBJ3_IGNORE_ELEM | OBJ3_IGNORE_NON_ELEM);
    EXPECT_EQ(d.activation, 0);
    // The recharge time is still taken from U:NOSUCH:1:2, though the unknown effect leaves the
    // activation at 0.
    EXPECT_EQ(d.recharge_time, 1);
    EXPECT_EQ(capture.messages, std::vector<std::string>{"未知の始動 'NOSUCH'。"});
    free_info_header(&artifact_head);
}

TEST(ArtifactFile, BadLines)
{
    use_fixture_limits();
    message_capture capture;
    // The prefix is checked against the table that fits the tval: 23 uses the weapon prefixes and
    // 36 the armour ones. Both have four records in the fixture, so 0 to 3 are valid. U: needs its
    // two numbers as well; an empty time or missing dice is a syntax error.
    expect_errors(EDIT_ARTIFACT, {
                      {"N:1:a\nI:23:4:0\n", PARSE_SYNTAX},
                      {"N:1:a\nI:23:4:4:0\n", PARSE_OUT_OF_RANGE},  // four weapon prefixes
                      {"N:1:a\nI:36:4:4:0\n", PARSE_OUT_OF_RANGE},  // four armour prefixes
                      {"N:1:a\nI:23:4:-1:0\n", PARSE_OUT_OF_RANGE},
                      {"N:1:a\nU:HEAL_1\n", PARSE_SYNTAX},
                      {"N:1:a\nU:HEAL_1:\n", PARSE_SYNTAX},
                      {"N:1:a\nU:HEAL_1:5\n", PARSE_SYNTAX},
                      {"N:1:a\nF:NOSUCH\n", PARSE_BAD_FLAG},
                      {"N:4:a\n", PARSE_TOO_MANY_ENTRIES},
                      {"N:1:a\nG:|:w\n", PARSE_UNKNOWN_LINE},
                      {"N:1:a\nU:BALL_ELEM_X:50:50\n", PARSE_OUT_OF_RANGE},
                  });
    EXPECT_EQ(capture.messages, (std::vector<std::string>{"未知の伝説のアイテム・フラグ 'NOSUCH'。",
                                                          "呪文にしか使えない始動 'BALL_ELEM_X'。"}));
}

// Record 1 carries the extra C:, L: and T: lines. Record 2 is a bare N: line, so a value carried
// over from the record before it would show up there.
TEST(EgoItemFile, GoodLinesWithTheExtraFields)
{
    use_fixture_limits();
    // M: gives the limits for to-hit, to-ac and pval, and the last may be negative. L: is lowest
    // and highest weight. Each T: is a tval with its lowest and highest sval.
    compiled r = compile_body(EDIT_EGO_ITEM, "N:1:of Embers\nJ:(熾火)\nX:24:10\nW:5:2:99:500\nM:3:4:-5\n"
                              "C:3:110:2:0\nL:50:300\nT:21:0:10\nT:23:0:20\nT:25:1:1\n"
                              "K:10:10:10:10:10:10:10:10:10:10:10:10:25:10:10:10:10:10\n"
                              "O:0:0:30:0:0:0:0:0:0:0:0:0:0:0:0:0:0\nF:IGNORE_ELEM\n"
                              "N:2:plain\n");
    ASSERT_EQ(r.error, 0) << r.text;
    const auto& e = record<ego_item_entry>(ego_item_head, 1);
    EXPECT_EQ(name_at(ego_item_head, e.display_name), "(熾火)");
    EXPECT_EQ(e.slot, 24);
    EXPECT_EQ(e.rating, 10);
    EXPECT_EQ(e.level, 5);
    EXPECT_EQ(e.rarity, 2);
    EXPECT_EQ(e.cost, 500);
    EXPECT_EQ(e.max_to_hit, 3);
    EXPECT_EQ(e.max_to_ac, 4);
    EXPECT_EQ(e.max_pval, -5);
    // The first number of C: is the ability kind, so the 3 in the text must equal
    // EGO_ABILITY_POWER.
    EXPECT_EQ(e.ability_kind, EGO_ABILITY_POWER);
    EXPECT_EQ(e.damage_percent, 110);
    EXPECT_EQ(e.required_material, 2);
    EXPECT_EQ(e.min_weight, 50);
    EXPECT_EQ(e.max_weight, 300);
    // T: lines fill the three class slots in file order: 21, 23, 25.
    EXPECT_EQ(e.classes[0].tval, 21);
    EXPECT_EQ(e.classes[1].max_sval, 20);
    EXPECT_EQ(e.classes[2].min_sval, 1);
    // The 25 is the thirteenth number of the K: line, hence index 12; the 30 of the O: line is the
    // third, hence index 2.
    EXPECT_EQ(e.slays[12], 25);
    EXPECT_EQ(e.resists[2], 30);
    // Nothing is added to the flags here, unlike the artifact file, which sets two ignore flags by
    // itself.
    EXPECT_EQ(e.flags[2], OBJ3_IGNORE_ELEM);
    // Without C: and L: lines: no ability, material or weight limits.
    const auto& plain = record<ego_item_entry>(ego_item_head, 2);
    EXPECT_EQ(plain.ability_kind, 0);
    EXPECT_EQ(plain.required_material, 0);
    EXPECT_EQ(plain.min_weight, 0);
    EXPECT_EQ(plain.max_weight, 0);
    EXPECT_EQ(plain.classes[0].tval, 0);  // the T: count restarted
    free_info_header(&ego_item_head);
}

TEST(EgoItemFile, BadLines)
{
    use_fixture_limits();
    message_capture capture;
    // A fourth T: is a plain syntax error, not the PARSE_TOO_MANY that the object file gives for a
    // fourth A: point. Ability kind 6 is out of range, and L: needs 0 <= lowest <= highest, so
    // both 300:50 and -1:50 fail.
    expect_errors(EDIT_EGO_ITEM, {
                      {"T:21:0:10\n", PARSE_NO_RECORD},
                      {"N:1:a\nT:21:0:1\nT:22:0:1\nT:23:0:1\nT:24:0:1\n", PARSE_SYNTAX},
                      {"N:1:a\nT:21:0\n", PARSE_SYNTAX},
                      {"N:1:a\nW:1:2:3\n", PARSE_SYNTAX},
                      {"N:1:a\nX:1\n", PARSE_SYNTAX},
                      {"N:1:a\nM:1:2\n", PARSE_SYNTAX},
                      {"N:1:a\nC:1:2:3\n", PARSE_SYNTAX},
                      {"N:1:a\nC:6:100:0:0\n", PARSE_OUT_OF_RANGE},
                      {"N:1:a\nL:50\n", PARSE_SYNTAX},
                      {"N:1:a\nL:300:50\n", PARSE_OUT_OF_RANGE},
                      {"N:1:a\nL:-1:50\n", PARSE_OUT_OF_RANGE},
                      {"N:1:a\nF:IGNORE_ALL\n", PARSE_BAD_FLAG},
                      {"N:1:a\nU:HEAL_1\n", PARSE_UNKNOWN_LINE},
                  });
    EXPECT_EQ(capture.messages,
              std::vector<std::string>{"未知の名のあるアイテム・フラグ 'IGNORE_ALL'。"});
}

// Both files fill the same entry type but keep separate headers, and they read P: differently:
// to-hit and damage percent for a weapon, a single armour adjustment for armour.
TEST(PrefixFiles, WeaponAndArmourForms)
{
    use_fixture_limits();
    compiled w = compile_body(EDIT_W_PREFIX, "N:1:Bronze\nJ:青銅の\nG:U\nW:1:3:110:80\nM:0:4\nP:-1:90\n"
                              "K:10:10:10:10:10:10:10:10:10:10:10:10:10:10:10:10:10:15\n"
                              "F:SHOP | GOOD\n");
    ASSERT_EQ(w.error, 0) << w.text;
    const auto& b = record<prefix_entry>(w_prefix_head, 1);
    EXPECT_EQ(name_at(w_prefix_head, b.display_name), "青銅の");
    EXPECT_EQ(b.attr, 15);
    EXPECT_EQ(b.level, 1);
    EXPECT_EQ(b.rarity, 3);
    EXPECT_EQ(b.weight_percent, 110);
    EXPECT_EQ(b.cost_percent, 80);
    // M: holds two materials, first the one required, then the one given. The 0 and the 4 keep
    // them apart.
    EXPECT_EQ(b.required_material, 0);
    EXPECT_EQ(b.material, 4);
    EXPECT_EQ(b.to_hit, -1);
    EXPECT_EQ(b.damage_percent, 90);
    EXPECT_EQ(b.slays[17], 15);
    EXPECT_EQ(b.flags, PREFIX_SHOP | PREFIX_GOOD);
    free_info_header(&w_prefix_head);

    compiled a = compile_body(EDIT_A_PREFIX, "N:1:Leather\nG:u\nW:1:2:90:70\nM:0:2\nP:-2\nF:SHOP\n");
    ASSERT_EQ(a.error, 0) << a.text;
    const auto& l = record<prefix_entry>(a_prefix_head, 1);
    EXPECT_EQ(l.ac_adjust, -2);
    EXPECT_EQ(l.attr, 7);
    EXPECT_EQ(l.flags, PREFIX_SHOP);
    free_info_header(&a_prefix_head);
}

TEST(PrefixFiles, BadLines)
{
    use_fixture_limits();
    message_capture capture;
    // The flag row has no blanks around its bar, yet the message below names CHEAP alone, so the
    // bar by itself separates names.
    expect_errors(EDIT_W_PREFIX, {
                      {"G:U\n", PARSE_NO_RECORD},
                      {"N:1:a\nG:q\n", PARSE_SYNTAX},
                      {"N:1:a\nW:1:2:3\n", PARSE_SYNTAX},
                      {"N:1:a\nM:1\n", PARSE_SYNTAX},
                      {"N:1:a\nP:1\n", PARSE_SYNTAX},
                      {"N:1:a\nF:SHOP|CHEAP\n", PARSE_BAD_FLAG},
                  });
    expect_errors(EDIT_A_PREFIX, {
                      {"N:1:a\nP:x\n", PARSE_SYNTAX},
                      {"N:1:a\nK:10:10:10:10:10:10:10:10:10:10:10:10:10:10:10:10:10:10\n",
                       PARSE_UNKNOWN_LINE},  // armour prefixes have no slays
                  });
    // The capture spans both calls, so this also shows that the refused armour lines report
    // nothing through it.
    EXPECT_EQ(capture.messages, std::vector<std::string>{"Unknown prefix flag 'CHEAP'."});
}

// Numbers follow the order of the table, so an effect put in the middle would renumber those after
// it. With 0 kept for no effect, 291 entries end at number 290.
TEST(EffectNames, NumberedFromOneWithTheFileSpellings)
{
    EXPECT_EQ(find_effect("HEAL_1"), 1);
    // The lookup needs the exact spelling used in the text files. Correcting SAFTEY or BIZZARE in
    // the table alone would make lines that use them unknown.
    EXPECT_EQ(find_effect("SAFTEY"), 141);
    EXPECT_EQ(find_effect("BIZZARE"), 232);
    EXPECT_EQ(find_effect("PLEASING"), 290);
    EXPECT_EQ(find_effect(""), EFFECT_NONE);
    // Case counts too, so a lower case name finds nothing.
    EXPECT_EQ(find_effect("heal_1"), EFFECT_NONE);
    EXPECT_EQ(effect_names.size(), 291u);
}
