// Line formats of the monster, unique and ego_mon files.
#include <string>

#include <gtest/gtest.h>

#include "data/flag_names.h"
#include "data/monster_info.h"
#include "tests/data/edit_fixture.h"

using namespace edit_fixture;

// One record uses the line types of the monster file together, with its flags and spells
// deliberately out of word order, so the checks show how names are sorted into their words.
TEST(MonsterFile, GoodLines)
{
    use_fixture_limits();
    compiled r = compile_body(EDIT_MONSTER, "N:2:Old spirit\nJ:古坑の霊\nG:G:W\nI:120:30:20:35:15\nW:12:3:150000\n"
                              "B:TOUCH:LOSE_STR:2d4\nB:WAIL:TERRIFY\nB:BITE\nB:GAZE:HURT:d7\n"
                              "F:UNDEAD | EVIL | INVISIBLE\nF:PASS_WALL | RES_NETH | UNIQUE\n"
                              "S:1_IN_4 | BLINK | BR_FIRE | BO_COLD\n"
                              "D:崩落で死んだ坑夫たちの\nD:嘆きだという。\n");
    ASSERT_EQ(r.error, 0) << r.text;
    const auto& m = record<monster_entry>(monster_head, 2);
    // The J: name takes the place of the N: name as the display name.
    EXPECT_EQ(name_at(monster_head, m.display_name), "古坑の霊");
    // The two D: lines are joined with nothing between them, so a text that needs a gap must carry
    // it in the line itself.
    EXPECT_EQ(text_at(monster_head, m.description), "崩落で死んだ坑夫たちの嘆きだという。");
    EXPECT_EQ(m.default_char, 'G');
    EXPECT_EQ(m.speed, 120);
    EXPECT_EQ(m.hp, 30);
    EXPECT_EQ(m.vision, 20);
    EXPECT_EQ(m.ac, 35);
    EXPECT_EQ(m.sleep, 15);
    EXPECT_EQ(m.level, 12);
    EXPECT_EQ(m.rarity, 3);
    // The value is above 65535, so the field must be wider than 16 bits.
    EXPECT_EQ(m.exp, 150000);
    EXPECT_EQ(m.blows[0].method, BLOW_TOUCH);
    EXPECT_EQ(m.blows[0].effect, BLOW_EFFECT_LOSE_STR);
    EXPECT_EQ(m.blows[0].dice, 2);
    EXPECT_EQ(m.blows[0].sides, 4);
    EXPECT_EQ(m.blows[1].method, BLOW_WAIL);
    EXPECT_EQ(m.blows[1].effect, BLOW_EFFECT_TERRIFY);
    EXPECT_EQ(m.blows[1].dice, 0);
    EXPECT_EQ(m.blows[2].method, BLOW_BITE);  // B:BITE alone: no effect, 0d0
    EXPECT_EQ(m.blows[2].effect, 0);
    EXPECT_EQ(m.blows[3].dice, 0);            // "d7": the missing count reads 0
    EXPECT_EQ(m.blows[3].sides, 7);
    // Each name goes to the word whose vocabulary holds it, whatever its place in the file. Flags
    // from several F: lines add up: INVISIBLE from the first and PASS_WALL from the second share
    // word 1.
    EXPECT_EQ(m.flags[0], MON1_UNIQUE);
    EXPECT_EQ(m.flags[1], MON2_INVISIBLE | MON2_PASS_WALL);
    EXPECT_EQ(m.flags[2], MON3_RES_NETH);
    EXPECT_EQ(m.flags[3], MON4_UNDEAD | MON4_EVIL);
    // 1_IN_4 is stored as a percentage, 100 / 4 = 25. The token shares its S: line with the spell
    // names and sets no spell bit.
    EXPECT_EQ(m.spell_freq, 25);
    EXPECT_EQ(m.spells[0], SPELL1_BR_FIRE);
    EXPECT_EQ(m.spells[1], SPELL2_BO_COLD);
    EXPECT_EQ(m.spells[2], SPELL3_BLINK);
    free_info_header(&monster_head);
}

// The frequency is 100 / n in whole numbers, so 1_IN_3 gives 33 and 1_IN_100 gives 1.
TEST(MonsterFile, SpellFrequencies)
{
    use_fixture_limits();
    const std::pair<const char*, int> good[] = {{"1_IN_1", 100}, {"1_IN_3", 33}, {"1_IN_100", 1}};
    for (const auto& [token, freq] : good) {
        compiled r = compile_body(EDIT_MONSTER, std::string("N:1:a\nS:") + token + "\n");
        ASSERT_EQ(r.error, 0) << token;
        EXPECT_EQ(record<monster_entry>(monster_head, 1).spell_freq, freq) << token;
    }
    // n must lie in 1 to 100. Zero could not be divided by, and 101 would round down to 0.
    expect_errors(EDIT_MONSTER, {
                      {"N:1:a\nS:1_IN_0\n", PARSE_SPELL_FREQUENCY},
                      {"N:1:a\nS:1_IN_101\n", PARSE_SPELL_FREQUENCY},
                      {"N:1:a\nS:1_IN_-4\n", PARSE_SPELL_FREQUENCY},
                  });
}

TEST(MonsterFile, BadLines)
{
    use_fixture_limits();
    message_capture capture;
    // Each row is compiled as a body of its own and must end with the given code. B:HIT alone is a
    // valid line, so the five-blow row fails on the number of blows, four being the limit. Races
    // run from 0 to 7, which puts N:8 one past the end.
    expect_errors(EDIT_MONSTER, {
                      {"B:HIT:HURT:1d1\n", PARSE_NO_RECORD},
                      {"N:1:a\nI:110:4:8:6\n", PARSE_SYNTAX},
                      {"N:1:a\nW:1:1\n", PARSE_SYNTAX},
                      {"N:1:a\nB:HIT\nB:HIT\nB:HIT\nB:HIT\nB:HIT\n", PARSE_SYNTAX},  // a fifth blow
                      {"N:1:a\nB:SMACK:HURT:1d2\n", PARSE_SYNTAX},
                      {"N:1:a\nB:HIT:HURTS:1d2\n", PARSE_SYNTAX},
                      {"N:1:a\nF:ANIMAL | FLYING\n", PARSE_BAD_FLAG},
                      {"N:1:a\nS:BLINK | TELEPORT\n", PARSE_BAD_FLAG},
                      {"N:1:a\nR:1:r\n", PARSE_UNKNOWN_LINE},
                      {"N:8:a\n", PARSE_TOO_MANY_ENTRIES},
                  });
    // The comparison is exact, so the two bad flag rows give one message each and the other rows
    // give none. ANIMAL and BLINK, which stand before the bad names, are accepted.
    EXPECT_EQ(capture.messages, (std::vector<std::string>{"未知のモンスター・フラグ 'FLYING'。",
                                                          "未知のモンスター・フラグ 'TELEPORT'。"}));
}

TEST(UniqueFile, GoodLines)
{
    use_fixture_limits();
    // Race 7 is the highest that the fixture limits allow; BadLines below tries 8.
    compiled r = compile_body(EDIT_UNIQUE, "N:1:Gorro\nJ:齧り屋ゴロ\nR:7:U\nI:120:40:10:12:20\nW:5:2:40\n"
                              "B:BITE:POISON:2d5\nF:UNIQUE | MALE\nS:1_IN_8 | SHRIEK\nD:巨大なネズミ。\n");
    ASSERT_EQ(r.error, 0) << r.text;
    const auto& u = record<unique_entry>(unique_head, 1);
    EXPECT_EQ(u.race, 7);
    // Colour letters are case sensitive: U gives 15 here, while the armour prefix test gets 7 from
    // u.
    EXPECT_EQ(u.attr, 15);
    EXPECT_EQ(u.hp, 40);
    // 100 / 8 is 12.5, cut to 12.
    EXPECT_EQ(u.spell_freq, 12);
    EXPECT_EQ(u.flags[0], MON1_UNIQUE);
    EXPECT_EQ(u.flags[3], MON4_MALE);
    EXPECT_EQ(u.spells[0], SPELL1_SHRIEK);
    EXPECT_EQ(u.blows[0].effect, BLOW_EFFECT_POISON);
    EXPECT_EQ(text_at(unique_head, u.description), "巨大なネズミ。");
    free_info_header(&unique_head);
}

TEST(UniqueFile, BadLines)
{
    use_fixture_limits();
    // A missing R: line cannot be seen while the record is still open, so the check comes when the
    // next N: starts or the text ends. The last two rows cover these two moments.
    expect_errors(EDIT_UNIQUE, {
                      {"N:4:a\nR:1:r\n", PARSE_OLD_FILE},       // one past M:U is error 2
                      {"N:1:a\nR:1\n", PARSE_SYNTAX},
                      {"N:1:a\nR:1:q\n", PARSE_SYNTAX},
                      {"N:1:a\nR:x:r\n", PARSE_SYNTAX},
                      {"N:1:a\nR:0:r\n", PARSE_OUT_OF_RANGE},   // race 0 holds the player's glyph
                      {"N:1:a\nR:8:r\n", PARSE_OUT_OF_RANGE},   // beyond the eight races
                      {"N:1:a\nG:p:w\n", PARSE_UNKNOWN_LINE},   // uniques have no G: line
                      {"N:1:a\nS:1_IN_0\n", PARSE_SPELL_FREQUENCY},
                      {"N:1:a\nW:1:1:1\nN:2:b\nR:1:r\n", PARSE_SYNTAX},  // record 1 has no race
                      {"N:1:a\nR:1:r\nN:2:b\n", PARSE_SYNTAX},           // nor has the last one
                  });
}

TEST(EgoMonFile, GoodAndBadLines)
{
    use_fixture_limits();
    compiled r = compile_body(EDIT_EGO_MON, "N:1:<Rabid>\nJ:<狂暴な>\nW:3:2:150\nI:-5:130\nY:ANIMAL | PLANT\n"
                              "X:UNDEAD\n");
    ASSERT_EQ(r.error, 0) << r.text;
    const auto& e = record<ego_mon_entry>(ego_mon_head, 1);
    // Unlike the monster and unique files, the J: line does not replace this name; it still reads
    // as the N: text.
    EXPECT_EQ(name_at(ego_mon_head, e.name), "<Rabid>");
    EXPECT_EQ(e.level, 3);
    EXPECT_EQ(e.rarity, 2);
    EXPECT_EQ(e.exp_percent, 150);
    // The speed is a signed adjustment, while hit points and experience are percentages.
    EXPECT_EQ(e.speed_adjust, -5);
    EXPECT_EQ(e.hp_percent, 130);
    // Y: and X: take their names from the vocabulary of monster flag word 3, the MON4 set. A flag
    // from another word is refused, as the UNIQUE row below shows.
    EXPECT_EQ(e.required_flags, MON4_ANIMAL | MON4_PLANT);
    EXPECT_EQ(e.forbidden_flags, MON4_UNDEAD);

    // Set up after the good compile, so it collects the messages of the bad rows alone.
    message_capture capture;
    expect_errors(EDIT_EGO_MON, {
                      {"Y:ANIMAL\n", PARSE_NO_RECORD},
                      {"N:4:a\n", PARSE_OLD_FILE},
                      {"N:1:a\nW:1:2\n", PARSE_SYNTAX},
                      {"N:1:a\nI:1\n", PARSE_SYNTAX},
                      {"N:1:a\nY:UNIQUE\n", PARSE_BAD_FLAG},  // a word-1 flag
                      {"N:1:a\nX:EVIL | NO_FEAR\n", PARSE_BAD_FLAG},
                      {"N:1:a\nF:EVIL\n", PARSE_UNKNOWN_LINE},
                  });
    // Y: and X: report an unknown name with the same wording, so the message does not tell which
    // of the two lines was at fault.
    EXPECT_EQ(capture.messages, (std::vector<std::string>{"Illegal negative flag 'UNIQUE'.",
                                                          "Illegal negative flag 'NO_FEAR'."}));
}

// A name's mask comes from its place in the table, so a name added or dropped in the middle would
// shift the bits after it. The last name of a full 32-bit word gives 0x80000000, bit 31.
TEST(FlagVocabularies, TablesMatchTheirMasks)
{
    // Spot checks across every table: first, middle and last bits.
    EXPECT_EQ(flag_mask(monster_flag1_names, "DROP_CHOSEN"), 0x80000000u);
    EXPECT_EQ(flag_mask(monster_flag4_names, "FEMALE"), 0x80000000u);
    EXPECT_EQ(flag_mask(spell_flag3_names, "S_UNIQUE"), 0x80000000u);
    // The number in a filler name is not its bit: XXX9 is bit 17 and XXX10 is bit 19, so another
    // name lies between them.
    EXPECT_EQ(flag_mask(object_flag2_names, "XXX9"), 1u << 17);
    EXPECT_EQ(flag_mask(object_flag2_names, "XXX10"), 1u << 19);
    EXPECT_EQ(flag_mask(object_flag3_names, "PERMA_CURSE"), 0x80000000u);
    EXPECT_EQ(flag_mask(class_flag_names, "PSEUDO_ID4"), 0x80000000u);
    EXPECT_EQ(flag_mask(trap_flag_names, "ATTR_CLEAR"), 1u << 27);
    EXPECT_EQ(flag_mask(prefix_flag_names, "XXX6"), 0x80u);
    EXPECT_EQ(blow_method_names.size(), 22u);
    EXPECT_EQ(blow_effect_names.size(), 34u);
    // The BLOW_ constants serve as indexes into these tables, so enum and table must change
    // together.
    EXPECT_STREQ(blow_method_names[BLOW_MOAN], "MOAN");
    EXPECT_STREQ(blow_effect_names[BLOW_EFFECT_TAINT], "TAINT");
}
