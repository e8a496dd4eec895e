// Line formats of the terrain, rooms, vault and trap files: good lines and
// the fields they fill, bad lines and their error numbers.
#include <string>

#include <gtest/gtest.h>

#include "data/flag_names.h"
#include "data/world_info.h"
#include "tests/data/edit_fixture.h"

using namespace edit_fixture;

// Compiles short edit-file texts for terrain, rooms, vaults and traps and checks the records or
// error numbers that come out. A good-line test sets the fixture limits, compiles one text, looks
// up records in that file's header, resolves their name and text offsets through the same header,
// and frees it last, after the records have been read. A bad-line test hands a table of texts and
// expected errors to expect_errors; where a parser also reports a message, a message_capture made
// beforehand collects it.
TEST(TerrainFile, GoodLines)
{
    // The limits must stand before the compile, because number ranges are checked against them.
    use_fixture_limits();
    // Terrain records are found by the number on their N: line, so 3 and 5 may leave gaps. In
    // G:::u the glyph is itself a colon: the first colon ends the line's letter, the second is the
    // glyph, and the third parts it from the colour letter u, which becomes 7.
    compiled r = compile_body(EDIT_TERRAIN, "N:3:secret door\nJ:隠し扉\nM:4\nG:#:s\nN:5:rubble\nG:::u\n");
    ASSERT_EQ(r.error, 0) << r.text;
    const auto& door = record<terrain_entry>(terrain_head, 3);
    EXPECT_EQ(name_at(terrain_head, door.name), "secret door");
    EXPECT_EQ(name_at(terrain_head, door.display_name), "隠し扉");
    EXPECT_EQ(door.mimic, 4);
    EXPECT_EQ(door.default_char, '#');
    EXPECT_EQ(door.default_attr, 2);  // s = slate
    const auto& rubble = record<terrain_entry>(terrain_head, 5);
    EXPECT_EQ(rubble.mimic, 5);       // no M: line: itself
    // Offsets are compared here, not strings: without a J: line the display name points at the
    // same pool text as the name.
    EXPECT_EQ(rubble.display_name, rubble.name);
    EXPECT_EQ(rubble.default_char, ':');
    EXPECT_EQ(rubble.default_attr, 7);
    EXPECT_EQ(rubble.display_char, 0);  // set at start-up, never from the file
    free_info_header(&terrain_head);
}

TEST(TerrainFile, BadLines)
{
    use_fixture_limits();
    // Cases open with N:1:a because a field line before the first N: fails with PARSE_NO_RECORD,
    // as the first case shows. The M: cases part a value that is no number (syntax) from a number
    // outside 0-7 (range).
    expect_errors(EDIT_TERRAIN, {
                      {"M:1\n", PARSE_NO_RECORD},
                      {"N:1:a\nM:x\n", PARSE_SYNTAX},
                      {"N:1:a\nM:8\n", PARSE_OUT_OF_RANGE},   // beyond the eight features
                      {"N:1:a\nM:-1\n", PARSE_OUT_OF_RANGE},
                      {"N:1:a\nG:#\n", PARSE_SYNTAX},
                      {"N:1:a\nG:#:\n", PARSE_SYNTAX},
                      {"N:1:a\nG:#:q\n", PARSE_SYNTAX},       // not a colour letter
                      {"N:1:a\nX:1\n", PARSE_UNKNOWN_LINE},
                  });
}

TEST(RoomsFile, GoodLines)
{
    use_fixture_limits();
    compiled r = compile_body(EDIT_ROOMS, "N:1:2:1000:0\nA:湿った\nB:地下室\nD:苔が\nD:生えている。\n"
                              "J:3:水の音\nJ:4:がする。\nS:Y\nG:k\nK:70\nF:2\nR:ANIMAL\nR:EVIL\n"
                              "N:2:0:500:-5\nR:BR_FIRE\nS:N\n"
                              "N:2:0:1000:0\nR:EVIL\n");
    ASSERT_EQ(r.error, 0) << r.text;
    // Rooms are stored in file order, not by the number on the N: line, which fills room_chart and
    // may repeat: N:1, N:2 and N:2 become records 0, 1 and 2.
    const auto& a = record<room_entry>(room_head, 0);
    EXPECT_EQ(a.room_chart, 1);
    EXPECT_EQ(a.next_chart, 2);
    EXPECT_EQ(a.roll_cutoff, 1000);
    EXPECT_EQ(name_at(room_head, a.first_name), "湿った");
    EXPECT_EQ(name_at(room_head, a.second_name), "地下室");
    // Repeated D: lines are joined with nothing between them. J: lines join the same way, but each
    // carries an order as well, and the last one read (4, after 3) is kept.
    EXPECT_EQ(text_at(room_head, a.description), "苔が生えている。");
    EXPECT_EQ(text_at(room_head, a.closing_text), "水の音がする。");
    EXPECT_EQ(a.closing_order, 4);
    EXPECT_EQ(a.second_part, 1);
    EXPECT_EQ(a.monster_char, 'k');
    EXPECT_EQ(a.object_class, 70);
    EXPECT_EQ(a.feature, 2);
    // ANIMAL is bit 9 of word 4 (table 3): 3 * 32 + 9 + 1; the second R: is ignored.
    EXPECT_EQ(a.race_flag, 3 * 32 + 9 + 1);
    // Flag numbers count from 1, so that 0 can mean no flag was named. Had the second R: replaced
    // the first, race_flag would be 97 for EVIL instead of 106.
    EXPECT_EQ(a.spell_flag, 0);
    const auto& b = record<room_entry>(room_head, 1);
    EXPECT_EQ(b.min_depth, -5);
    EXPECT_EQ(b.second_part, 0);
    // A breath sets only the spell flag: BR_FIRE is bit 10 of spell word 1.
    EXPECT_EQ(b.race_flag, 0);
    EXPECT_EQ(b.spell_flag, 10 + 1);
    // Offset 0 stands for no text, as this record has no D: line.
    EXPECT_EQ(b.description, 0u);
    // EVIL is bit 0 of word 4.
    EXPECT_EQ(record<room_entry>(room_head, 2).race_flag, 3 * 32 + 0 + 1);
    EXPECT_EQ(r.record, 2);
    free_info_header(&room_head);
}

TEST(RoomsFile, BadLines)
{
    use_fixture_limits();
    message_capture capture;
    // S: takes exactly Y or N, so both y and YES are syntax errors.
    expect_errors(EDIT_ROOMS, {
                      {"A:湿った\n", PARSE_NO_RECORD},
                      {"D:text\n", PARSE_NO_RECORD},
                      {"N:1:2:1000\n", PARSE_SYNTAX},
                      {"N:1:0:1:0\nJ:3\n", PARSE_SYNTAX},
                      {"N:1:0:1:0\nJ:15:text\n", PARSE_OUT_OF_RANGE},  // closing orders are 0-14
                      {"N:1:0:1:0\nJ:-1:text\n", PARSE_OUT_OF_RANGE},
                      {"N:1:0:1:0\nS:y\n", PARSE_SYNTAX},
                      {"N:1:0:1:0\nS:YES\n", PARSE_SYNTAX},
                      {"N:1:0:1:0\nG:\n", PARSE_SYNTAX},
                      {"N:1:0:1:0\nF:8\n", PARSE_OUT_OF_RANGE},      // beyond the terrain array
                      {"N:1:0:1:0\nK:abc\n", PARSE_SYNTAX},
                      {"N:1:0:1:0\nR:NOSUCH\n", PARSE_SYNTAX},
                      {"N:1:0:1:0\nZ:1\n", PARSE_UNKNOWN_LINE},
                      {"N:0:0:1:0\nN:0:0:1:0\nN:0:0:1:0\nN:0:0:1:0\nN:0:0:1:0\nN:0:0:1:0\n"
                       "N:0:0:1:0\nN:0:0:1:0\nN:0:0:1:0\n",
                       PARSE_TOO_MANY_ENTRIES},  // a ninth element
                  });
    // Comparing the whole list also shows that the other failing lines return their error number
    // without a message.
    EXPECT_EQ(capture.messages, std::vector<std::string>{"Unknown room race flag 'NOSUCH'."});
}

TEST(VaultFile, GoodLinesBothOrders)
{
    use_fixture_limits();
    // Record 1 gives its rows before X:, so they can be checked only once the size is known.
    // Record 2 may be 70 wide because of its type 10; type 7 is refused at 34 and type 8 at 67 in
    // the bad lines.
    compiled r = compile_body(EDIT_VAULT, "N:0:小部屋\nX:7:5:2:3\nD:#*#\nD:#&#\n"
                              "N:1:逆順\nD:XX\nD:X9\nD:XX\nX:8:20:3:2\n"
                              "N:2:大きすぎても構わない型\nX:10:1:1:70\nD:" +
                                  std::string(70, '.') + "\n");
    ASSERT_EQ(r.error, 0) << r.text;
    const auto& a = record<vault_entry>(vault_head, 0);
    EXPECT_EQ(name_at(vault_head, a.name), "小部屋");
    // Rows lie end to end without separators, so row y, column x is at y * width + x: the '&' in
    // row 1, column 1 is at 1 * 3 + 1 = 4.
    EXPECT_EQ(text_at(vault_head, a.map_text), "#*##&#");
    EXPECT_EQ(a.vault_type, 7);
    EXPECT_EQ(a.vault_rating, 5);
    EXPECT_EQ(a.height, 2);
    EXPECT_EQ(a.width, 3);
    const auto& b = record<vault_entry>(vault_head, 1);
    EXPECT_EQ(text_at(vault_head, b.map_text), "XXX9XX");
    EXPECT_EQ(b.height, 3);
    EXPECT_EQ(record<vault_entry>(vault_head, 2).width, 70);
    free_info_header(&vault_head);
}

TEST(VaultFile, BadLines)
{
    use_fixture_limits();
    // The size allowed depends on the type, but a height of 256 gives the range error instead. A
    // missing row shows only when the record ends, so one case closes it with the next N: line and
    // another with the end of the file.
    expect_errors(EDIT_VAULT, {
                      {"D:###\n", PARSE_NO_RECORD},
                      {"N:0:a\nX:7:1:2\n", PARSE_SYNTAX},
                      {"N:0:a\nX:8:1:1:67\n", PARSE_VAULT_TOO_BIG},
                      {"N:0:a\nX:8:1:45:1\n", PARSE_VAULT_TOO_BIG},
                      {"N:0:a\nX:7:1:1:34\n", PARSE_VAULT_TOO_BIG},
                      {"N:0:a\nX:9:1:23:1\n", PARSE_VAULT_TOO_BIG},
                      {"N:0:a\nX:7:1:256:1\n", PARSE_OUT_OF_RANGE},
                      // Rows must be exactly width wide and exactly height of them.
                      {"N:0:a\nX:7:1:2:3\nD:###\nD:##\n", PARSE_OUT_OF_RANGE},
                      {"N:0:a\nX:7:1:2:3\nD:###\nD:####\n", PARSE_OUT_OF_RANGE},
                      {"N:0:a\nX:7:1:1:3\nD:###\nD:###\n", PARSE_OUT_OF_RANGE},
                      {"N:0:a\nD:###\nD:##\nX:7:1:2:3\n", PARSE_OUT_OF_RANGE},
                      {"N:0:a\nD:###\nD:###\nD:###\nX:7:1:2:3\n", PARSE_OUT_OF_RANGE},
                      {"N:0:a\nX:7:1:2:3\nD:###\nN:1:b\n", PARSE_OUT_OF_RANGE},
                      {"N:0:a\nX:7:1:2:3\nD:###\n", PARSE_OUT_OF_RANGE},  // at the end of the file
                      {"N:0:a\nG:#:w\n", PARSE_UNKNOWN_LINE},
                  });
}

TEST(TrapFile, GoodLines)
{
    use_fixture_limits();
    message_capture capture;
    // Blanks around the bars are dropped, and the second F: line adds its flags to those of the
    // first.
    compiled r = compile_body(EDIT_TRAP, "N:1:trap door\nJ:落とし戸\nG:^:w\nW:1:2\nX:2:7:1\n"
                              "F:PLAYER | FLOOR |TRAP_DOOR\nF:DETECT|DISARM\n");
    ASSERT_EQ(r.error, 0) << r.text;
    const auto& t = record<trap_entry>(trap_head, 1);
    EXPECT_EQ(name_at(trap_head, t.display_name), "落とし戸");
    EXPECT_EQ(t.default_char, '^');
    EXPECT_EQ(t.trap_level, 1);
    EXPECT_EQ(t.trap_rarity, 2);
    EXPECT_EQ(t.trap_power, 2);
    EXPECT_EQ(t.x_value, 7);
    EXPECT_EQ(t.charge_scale, 1);
    EXPECT_EQ(t.flags, TRAPFLAG_PLAYER | TRAPFLAG_FLOOR | TRAPFLAG_TRAP_DOOR | TRAPFLAG_DETECT |
                           TRAPFLAG_DISARM);
    EXPECT_TRUE(capture.messages.empty());
    free_info_header(&trap_head);
}

TEST(TrapFile, BadLines)
{
    use_fixture_limits();
    message_capture capture;
    // Flag names must match in case too: player fails where PLAYER is accepted.
    expect_errors(EDIT_TRAP, {
                      {"F:PLAYER\n", PARSE_NO_RECORD},
                      {"N:1:a\nW:1\n", PARSE_SYNTAX},
                      {"N:1:a\nX:1:2\n", PARSE_SYNTAX},
                      {"N:1:a\nF:PLAYER | FLOR\n", PARSE_BAD_FLAG},
                      {"N:1:a\nF:player\n", PARSE_BAD_FLAG},
                      {"N:1:a\nM:1\n", PARSE_UNKNOWN_LINE},
                  });
    // Messages come in table order and quote only the name that failed, not the PLAYER read before
    // FLOR.
    EXPECT_EQ(capture.messages, (std::vector<std::string>{"Unknown trap_widget flag 'FLOR'.",
                                                          "Unknown trap_widget flag 'player'."}));
}
