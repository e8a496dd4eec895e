// The spell books, the song groups and the power levels of the sized
// spells, with the statistic tables of spell failure.
#include "player/magic.h"

#include <string_view>

#include "data/effect_names.h"

// Each book: its realm (and the good-find mark of the books found only in
// the dungeon), then its spells a, b, c ... by effect, English name, name
// shown, level, mana (-g: power group g) and base failure.
constexpr std::array<book_entry, MAGIC_BOOK_COUNT> book_table = {{
    // 0
    {REALM_ARCANE, {{
        {53, "Acid Bolt", "アシッド・ボルト", 1, -1, 22},
        {55, "Lightning Bolt", "サンダー・ボルト", 1, -1, 22},
        {39, "Phase Door", "フェイズ・ドア", 1, 1, 24},
        {122, "Light Area", "ライト・エリア", 1, 2, 26},
        {59, "Fire Bolt", "ファイア・ボルト", 2, -1, 22},
        {62, "Frost Bolt", "アイス・ボルト", 2, -1, 22},
        {124, "Detect Monsters", "モンスター感知", 2, 2, 23},
        {88, "Stinking Cloud", "悪臭雲", 3, 3, 27},
        {130, "Find Traps, Doors and Stairs", "トラップ/ドア/階段感知", 3, 4, 25},
    }}},
    // 1
    {REALM_ARCANE, {{
        {170, "Confuse Monster", "パニック・モンスター", 4, 3, 26},
        {172, "Sleep Monster", "スリープ・モンスター", 4, 5, 26},
        {149, "Infravision", "赤外線視力", 4, 4, 35},
        {50, "Magic Missile", "マジック・ミサイル", 5, -2, 25},
        {145, "Shield", "シールド", 5, 7, 60},
        {41, "Teleport Self", "テレポート", 7, 6, 35},
        {73, "Spear of Light", "ライト・スピア", 7, 7, 35},
        {160, "Stone to Mud", "岩石溶解", 9, 7, 44},
        {190, "Satisfy Hunger", "空腹充足", 9, 8, 45},
    }}},
    // 2
    {REALM_ARCANE, {{
        {174, "Mass Sleep", "オール・スリープ", 11, 9, 45},
        {162, "Door Creation", "ドア生成", 11, 13, 35},
        {175, "Slow Monster", "スロウ・モンスター", 11, 9, 50},
        {195, "Identify", "鑑定", 11, 8, 75},
        {83, "Fire Ball", "ファイア・ボール", 13, -3, 33},
        {87, "Frost Ball", "アイス・ボール", 13, -3, 33},
        {76, "Acid Ball", "アシッド・ボール", 14, -3, 33},
        {79, "Lightning Ball", "サンダー・ボール", 14, -3, 33},
        {132, "Detect Enchantment", "魔法アイテム感知", 15, 10, 40},
    }}},
    // 3
    {REALM_ARCANE, {{
        {213, "Barrier", "バリアー", 17, 35, 90},
        {191, "Recharging", "魔力充填", 17, 12, 75},
        {182, "Blind Monster", "目つぶし", 19, 12, 60},
        {176, "Mass Slow", "オール・スロウ", 19, 20, 33},
        {165, "Magic Lock", "マジック・ロック", 21, 25, 50},
        {196, "Identify Pack", "全鑑定", 21, 24, 80},
        {42, "Teleport Other", "テレポート・アウェイ", 23, 8, 60},
        {119, "Earthquake", "地震", 25, 18, 60},
        {154, "Haste Self", "スピード", 30, 12, 65},
    }}},
    // 4
    {REALM_ARCANE | BOOK_GOOD, {{
        {200, "Resist Fire", "耐火", 5, 5, 50},
        {201, "Resist Cold", "耐冷", 5, 5, 50},
        {198, "Resist Acid", "耐酸", 5, 5, 50},
        {199, "Resist Lightning", "耐電", 5, 5, 50},
        {204, "Resist Poison", "耐毒", 10, 10, 75},
        {205, "Resist Disease", "耐病", 10, 10, 75},
        {207, "Resist Light and Dark", "耐光耐暗", 12, 15, 80},
        {211, "Resistance", "全耐性", 20, 25, 85},
    }}},
    // 5
    {REALM_ARCANE | BOOK_GOOD, {{
        {134, "Absorb Blows", "打撃吸収", 5, 5, 25},
        {163, "Stair Creation", "階段生成", 10, 15, 40},
        {44, "Level Teleport", "レベル・テレポート", 15, 17, 60},
        {45, "Dimension Door", "異次元ドア", 20, 25, 70},
        {161, "Wall Creation", "壁生成", 30, 40, 80},
        {46, "Word of Recall", "帰還の言葉", 35, 25, 75},
        {120, "Word of Destruction", "破壊の言葉", 40, 21, 80},
    }}},
    // 6
    {REALM_ARCANE | BOOK_GOOD, {{
        {125, "Detect Evil", "邪悪存在感知", 5, 5, 50},
        {102, "Blight", "疫病", 10, 13, 60},
        {186, "Change Monster", "チェンジ・モンスター", 15, 7, 45},
        {220, "Probe Monster", "モンスター調査", 20, 12, 80},
        {117, "Banishment", "抹殺", 35, 50, 70},
        {194, "Hypercharge", "高速充填", 40, 150, 80},
        {118, "Mass Banishment", "周辺抹殺", 45, 75, 80},
    }}},
    // 7
    {REALM_ARCANE | BOOK_GOOD, {{
        {63, "Poison Bolt", "ポイズン・ボルト", 5, -4, 50},
        {71, "Mana Bolt", "マナ・ボルト", 10, -5, 50},
        {72, "Nexus Bolt", "因果混乱の矢", 10, -5, 50},
        {89, "Cloud of Death", "死の雲", 15, -3, 60},
        {95, "Blizzard", "ブリザード", 25, -6, 85},
        {96, "Hellstorm", "ヘル・ストーム", 30, -7, 85},
        {97, "Storm of Elements", "四元素の嵐", 35, -8, 90},
        {92, "Mana Storm", "マナ・ストーム", 40, 50, 95},
        {98, "Sphere of Annihilation", "消滅の球", 50, 75, 70},
    }}},
    // 8
    {REALM_ARCANE | BOOK_GOOD, {{
        {138, "Heroism", "ヒーロー", 5, 5, 50},
        {140, "Steady Mind", "精神安定", 10, 18, 35},
        {147, "Invisibility", "不可視", 20, 35, 60},
        {208, "Resist Chaos and Nexus", "耐因果混乱耐カオス", 30, 25, 35},
        {148, "Globe of Resilience", "不屈の結界", 45, 70, 75},
    }}},
    // 9
    {REALM_ARCANE | BOOK_GOOD, {{
        {228, "Hunter's Arrows", "狩人の矢", 18, 25, 60},
        {178, "Soothe Animals", "動物慰撫", 23, 35, 55},
        {229, "Keen Arrows", "鋭き矢", 28, 25, 70},
        {154, "Haste Self", "スピード", 33, 12, 90},
        {230, "Elemental Arrows", "元素の矢", 43, 40, 80},
    }}},
    // 10
    {REALM_DIVINE, {{
        {125, "Detect Evil", "邪悪存在感知", 1, 1, 10},
        {1, "Heal Light Wounds", "軽傷の治癒", 1, 2, 15},
        {135, "Bless", "祝福", 1, 2, 20},
        {139, "Courage", "勇気", 1, 2, 25},
        {122, "Call Light", "光の召喚", 3, 2, 25},
        {141, "Trap Ward", "対トラップ防御", 3, 3, 27},
        {129, "Find Doors and Stairs", "ドア/階段感知", 3, 3, 27},
        {35, "Cleanse Taint", "穢れ浄化", 3, 3, 28},
    }}},
    // 11
    {REALM_DIVINE, {{
        {183, "Scare Monster", "モンスター恐慌", 5, 4, 29},
        {40, "Portal", "入口", 5, 4, 30},
        {2, "Heal Serious Wounds", "重傷の治癒", 5, 4, 32},
        {173, "Sanctuary", "聖域", 6, 5, 36},
        {136, "Chant", "聖歌", 6, 5, 34},
        {190, "Satisfy Hunger", "空腹充足", 7, 5, 38},
        {215, "Remove Curse", "解呪", 7, 6, 38},
        {203, "Resist Heat and Cold", "耐熱耐寒", 7, 7, 38},
    }}},
    // 12
    {REALM_DIVINE, {{
        {32, "Neutralize Poison", "毒消し", 9, 6, 38},
        {94, "Orb of Draining", "吸収のオーブ", 9, 7, 38},
        {3, "Heal Critical Wounds", "致命傷の治癒", 9, 7, 40},
        {31, "Cure Disease", "病気治癒", 10, 7, 40},
        {214, "Holy Glyph", "聖なる紋章", 10, 15, 50},
        {151, "See Invisible", "透明物体感知", 11, 8, 42},
        {153, "Ward against Evil", "対邪悪結界", 11, 8, 42},
        {119, "Earthquake", "地震", 13, 9, 55},
        {217, "Sense Surroundings", "周辺感知", 13, 10, 45},
    }}},
    // 13
    {REALM_DIVINE, {{
        {137, "Prayer", "祈り", 15, 14, 50},
        {179, "Words of Soothing", "慰撫の御言葉", 16, 30, 80},
        {108, "Dispel Undead", "アンデッド退散", 16, 14, 50},
        {110, "Dispel Demons", "デーモン退散", 17, 16, 55},
        {112, "Dispel Evil", "邪悪退散", 25, 20, 70},
        {212, "Glyph of Warding", "結界の紋章", 33, 55, 90},
        {116, "Holy Word", "聖なる御言葉", 39, 32, 95},
    }}},
    // 14
    {REALM_DIVINE | BOOK_GOOD, {{
        {39, "Short Teleport", "ショート・テレポート", 3, 3, 50},
        {41, "Teleport Self", "テレポート", 10, 10, 50},
        {42, "Teleport Other", "テレポート・アウェイ", 20, 15, 80},
        {44, "Level Teleport", "レベル・テレポート", 30, 40, 75},
        {46, "Edict of Return", "帰還の詔", 35, 50, 75},
        {47, "Alter Reality", "現実変容", 40, 60, 75},
    }}},
    // 15
    {REALM_DIVINE | BOOK_GOOD, {{
        {124, "Detect Monsters", "モンスター感知", 3, 3, 50},
        {133, "Detection", "全感知", 10, 8, 80},
        {195, "Lore", "鑑識", 20, 20, 80},
        {221, "Probing", "調査", 25, 20, 80},
        {218, "Clairvoyance", "千里眼", 35, 50, 80},
    }}},
    // 16
    {REALM_DIVINE | BOOK_GOOD, {{
        {4, "Heal Mortal Wounds", "瀕死傷の治癒", 17, 7, 60},
        {5, "Restore Body", "体力回復", 30, 50, 80},
        {19, "Restoration", "全復活", 35, 70, 90},
        {20, "Remembrance", "回想", 35, 70, 90},
        {181, "Holy Peace", "聖なる平和", 45, 50, 80},
    }}},
    // 17
    {REALM_DIVINE | BOOK_GOOD, {{
        {159, "Open Way", "開かれた道", 5, 6, 50},
        {192, "Recharging", "魔力充填", 15, 20, 80},
        {216, "Dispel Curse", "呪い退散", 25, 40, 80},
        {224, "Enchant Weapon", "武器強化", 35, 50, 80},
        {226, "Enchant Armour", "防具強化", 37, 60, 85},
        {231, "Consecrate Arrows", "矢の聖別", 45, 95, 85},
    }}},
    // 18
    {REALM_DIVINE | BOOK_GOOD, {{
        {109, "Dispel Undead", "アンデッド退散", 15, 7, 70},
        {113, "Dispel Evil", "邪悪退散", 20, 10, 75},
        {101, "Banish Evil", "追放", 25, 25, 80},
        {120, "Edict of Destruction", "破壊の詔", 35, 35, 80},
        {106, "Annihilation", "全滅", 45, 60, 75},
    }}},
    // 19
    {0, {{
    }}},
    // 20
    {REALM_MIND | BOOK_GOOD, {{
        {38, "Still Mind", "明鏡止水", 5, 5, 10},
        {45, "Mastery of Space", "空間支配", 10, 25, 60},
        {209, "Power over Elements", "元素の支配", 15, 30, 70},
        {133, "Purity of Vision", "澄みわたる目", 20, 35, 80},
        {37, "Control of the Body", "肉体の制御", 30, 40, 90},
        {210, "One with the World", "世界との合一", 40, 45, 100},
        {148, "Mind over Matter", "物質を超える心", 50, 50, 110},
    }}},
    // 21
    {REALM_MIND | BOOK_GOOD, {{
        {134, "Absorb Blows", "打撃吸収", 5, 5, 30},
        {71, "Mana Bolt", "マナ・ボルト", 10, -5, 50},
        {147, "Invisibility", "不可視", 20, 20, 60},
        {101, "Drive Out Evil", "邪悪追放", 25, 30, 80},
        {4, "Restore Body", "体力回復", 30, 20, 60},
        {155, "Essence of Speed", "スピードの精髄", 35, 60, 50},
        {47, "Alter Reality", "現実変容", 40, 80, 75},
        {212, "Glyph of Warding", "結界の紋章", 45, 60, 90},
        {103, "Astral Burst", "星辰の爆発", 50, 80, 50},
    }}},
    // 22
    {REALM_EVIL | BOOK_GOOD, {{
        {123, "Unlight Area", "闇の帳", 1, 1, 15},
        {111, "Wave of Malice", "邪悪の波動", 25, 15, 132},
        {74, "Ray of Malice", "邪悪の光線", 40, 50, 97},
    }}},
    // 23
    {REALM_ANCIENT | BOOK_GOOD, {{
        {195, "Lore", "鑑識", 1, 15, 50},
        {196, "Greater Lore", "大鑑識", 20, 20, 90},
        {197, "Revelation", "黙示", 50, 100, 72},
        {218, "Clairvoyance", "千里眼", 50, 100, 10},
    }}},
    // 24
    {REALM_ANCIENT_2 | BOOK_GOOD, {{
        {262, "Strengthen Influence", "影響力強化", 20, 35, 80},
        {260, "Lengthen Duration", "持続時間最適化", 30, 50, 80},
        {261, "Amplify Damage", "ダメージ増強", 40, 75, 80},
    }}},
}};

// The song groups share the record layout of the books, but their header stays 0 because
// book_realm never reads them. Songs skip the book level value, so the level and mana written here
// are what the character faces. The same effect may have its own price here: effect 154 is level
// 15, mana 15 and failure 40 as Quick Tempo, but level 30, mana 12 and failure 65 as Haste Self in
// book 3. No song uses a negative mana, so none has power levels. Unlisted places are zero-filled
// and read as empty.
constexpr std::array<book_entry, SONG_GROUP_COUNT> song_table = {{
    // 0
    {0, {{
        {122, "Ballad of Light", "光のバラード", 1, 1, 25},
        {138, "Ballad of Heroes", "ヒーローのバラード", 5, 6, 60},
        {142, "Ballad of Wrath", "怒りのバラード", 15, 20, 60},
        {206, "Ballad of Deafening", "轟音偏向のバラード", 18, 30, 75},
        {159, "Ballad of Opening", "開放のバラード", 22, 20, 60},
        {211, "Ballad of Endurance", "耐性のバラード", 33, 30, 75},
        {148, "Ballad of Resilience", "反発力のバラード", 50, 80, 80},
    }}},
    // 1
    {0, {{
        {64, "Stunning Tone", "気絶の音色", 2, 2, 26},
        {65, "Shattering Tone", "粉砕の音色", 5, 5, 40},
        {160, "Wall Breaker", "壁倒壊", 10, 10, 60},
        {119, "Call Earthquake", "地震召喚", 20, 25, 60},
        {120, "Tone of Ruin", "破壊の音色", 40, 45, 75},
        {118, "Tone of Death", "死の音色", 50, 100, 80},
    }}},
    // 2
    {0, {{
        {2, "Melody of Mending", "小治癒の旋律", 4, 5, 20},
        {186, "Melody of Change", "変化の旋律", 12, 10, 40},
        {3, "Melody of Great Healing", "大治癒の旋律", 15, 14, 40},
        {33, "Melody of Cleansing", "回復の旋律", 30, 50, 90},
        {46, "Melody of Return", "帰還の旋律", 40, 75, 80},
        {147, "Melody of Vanishing", "不可視の旋律", 45, 45, 80},
    }}},
    // 3
    {0, {{
        {39, "Dance of Shifting", "転位の踊り", 5, 3, 20},
        {171, "Dance of Bewilderment", "混乱の踊り", 10, 30, 30},
        {90, "Dance of Harm", "損傷の踊り", 18, 15, 40},
        {41, "Dance of Teleport", "テレポートの踊り", 25, 15, 50},
        {44, "Dance of Depths", "レベル・テレポートの踊り", 40, 50, 60},
        {47, "Dance of Unmaking", "現実変容の踊り", 50, 50, 70},
    }}},
    // 4
    {0, {{
        {169, "Tempo of Frenzy", "興奮のテンポ", 1, 1, 10},
        {184, "Tempo of Dread", "恐怖のテンポ", 8, 15, 30},
        {154, "Quick Tempo", "速いテンポ", 15, 15, 40},
        {176, "Slow Tempo", "遅いテンポ", 28, 40, 60},
        {43, "Tempo of Parting", "アウェイのテンポ", 32, 25, 60},
        {101, "Tempo of Exile", "追放のテンポ", 45, 40, 70},
    }}},
    // 5
    {0, {{
        {177, "Song of Calm", "平穏の歌", 1, 3, 20},
        {185, "Song of Luring", "誘引の歌", 4, 6, 20},
        {178, "Song of Soothing Beasts", "動物慰撫の歌", 8, 15, 60},
        {179, "Song of Peace", "平和の歌", 15, 25, 80},
        {181, "Song of Great Peace", "偉大な平和の歌", 25, 45, 90},
        {4, "Song of Health", "健康の歌", 40, 50, 85},
        {113, "Holy Song", "聖なる歌", 50, 30, 75},
    }}},
    // 6
    {0, {{
        {279, "Echo of the Lyre", "リラの響き", 25, 0, 5},
        {280, "Echo of the Horn", "角笛の響き", 25, 0, 5},
        {281, "Echo of the Flute", "フルートの響き", 25, 0, 5},
        {282, "Echo of the Lute", "リュートの響き", 25, 0, 5},
        {283, "Echo of the Drum", "ドラムの響き", 25, 0, 5},
        {284, "Echo of the Harp", "ハープの響き", 25, 0, 5},
    }}},
}};

// The row number is the power level, so the order matters. Rows 1-9 and 15-22 are bolts with dice;
// rows 10-14 and 23-28 are balls with fixed damage and a divisor of 0, which must not be divided
// by. Acid Bolt at level 3 costs 5 mana, has failure 22 + 8 = 30, needs spell level 1 + 4 = 5, and
// at casting level 20 rolls 12 dice of 20 / 10 + 3 = 5 sides. Fire Ball at level 12 costs 40, does
// 150 in radius 2, has failure 33 + 35 = 68 and needs level 13 + 10 = 23.
constexpr std::array<power_level_entry, POWER_LEVEL_COUNT + 1> power_level_table = {{
    // mana, dice, sides, damage, radius, failure added, level divisor, levels added
    {0, 0, 0, 0, 0, 0, 0, 0},
    {1, 4, 3, 0, 0, 0, 10, 0}, // 1
    {2, 7, 3, 0, 0, 4, 10, 1}, // 2
    {5, 12, 3, 0, 0, 8, 10, 4}, // 3
    {10, 19, 4, 0, 0, 16, 10, 14}, // 4
    {20, 36, 4, 0, 0, 32, 10, 24}, // 5
    {1, 4, 4, 0, 0, 0, 10, 0}, // 6
    {3, 8, 4, 0, 0, 10, 10, 5}, // 7
    {5, 12, 4, 0, 0, 20, 10, 10}, // 8
    {7, 16, 4, 0, 0, 40, 10, 15}, // 9
    {10, 0, 0, 45, 2, 0, 0, 0}, // 10
    {20, 0, 0, 80, 2, 20, 0, 5}, // 11
    {40, 0, 0, 150, 2, 35, 0, 10}, // 12
    {50, 0, 0, 150, 3, 55, 0, 15}, // 13
    {60, 0, 0, 200, 3, 55, 0, 20}, // 14
    {5, 8, 6, 0, 0, 0, 8, 0}, // 15
    {10, 15, 6, 0, 0, 10, 8, 5}, // 16
    {15, 21, 6, 0, 0, 20, 8, 10}, // 17
    {20, 27, 6, 0, 0, 40, 8, 15}, // 18
    {25, 33, 6, 0, 0, 45, 8, 20}, // 19
    {5, 11, 5, 0, 0, 0, 8, 0}, // 20
    {15, 22, 6, 0, 0, 10, 8, 5}, // 21
    {30, 33, 7, 0, 0, 20, 8, 10}, // 22
    {30, 0, 0, 115, 3, 0, 0, 0}, // 23
    {55, 0, 0, 115, 4, 48, 0, 10}, // 24
    {35, 0, 0, 140, 3, 0, 0, 0}, // 25
    {65, 0, 0, 140, 4, 35, 0, 10}, // 26
    {40, 0, 0, 175, 3, 0, 0, 0}, // 27
    {75, 0, 0, 175, 4, 17, 0, 10}, // 28
}};

// Indexed by the group number that spell_power_group returns. Nexus Bolt has mana -5, so its
// levels start at 20. spell_cost takes the level from here when asked about a sized spell without
// one. In the table above, the first row of each group adds neither failure nor levels, so a spell
// at its first level keeps its record's own failure and level; a new group should do the same for
// the figures of spell_cost and spell_fail_chance to agree.
constexpr std::array<std::uint8_t, POWER_GROUP_COUNT + 1> power_group_first = {0, 1, 6, 10, 15, 20, 23, 25, 27};
// The last level is inclusive: group 5 runs from 20 to 22 and group 8 from 27 to 28. Adding a
// level to group 2 means a new row after row 9, one more in POWER_LEVEL_COUNT, and a shift by one
// of each later number in both arrays.
constexpr std::array<std::uint8_t, POWER_GROUP_COUNT + 1> power_group_last = {0, 5, 9, 14, 19, 22, 24, 26, 28};

// spell_fail_chance takes off three times this value, the same weight it gives a character level,
// so a bonus of 12 at index 22 helps as much as twelve more levels. Index 15 takes off 9 points
// and index 30 takes off 60. The steps are small up to index 18 and steeper from there to 22.
constexpr std::array<std::uint8_t, 31> magic_fail_bonus = {0, 0, 0, 0, 0, 1, 1,  1,  1,  1,  1,  1,  2,  2,  2, 3,
                                                           3, 3, 4, 6, 8, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20};
// The floor under the failure chance before the gloves, armour, stunning and confusion add theirs.
// Indices 0-4 hold 99, which the final cap turns into 95. A class without CLASSFLAG_ZERO_FAIL has
// a floor of at least 5, so from index 16 on better statistics lower the floor only for classes
// with the flag, which reach 0 at index 28.
constexpr std::array<std::uint8_t, 31> magic_min_fail = {99, 99, 99, 99, 99, 50, 30, 20, 15, 12, 11, 10, 9, 8, 7, 6,
                                                         5,  5,  4,  4,  3,  2,  2,  1,  1,  1,  1,  1,  0, 0, 0};

namespace {

// Every power group's levels follow one another without gaps.
constexpr bool groups_are_contiguous()
{
    // Starts at 1 because entry 0 stands for plain spells and has no levels.
    for (int g = 1; g <= POWER_GROUP_COUNT; g++) {
        // A group of one level, with first and last equal, would pass; an empty one is refused.
        if (power_group_first[g] > power_group_last[g]) return false;
        // Catches both a hole and an overlap: group 3 must start at 9 + 1 = 10. Group 1 is left
        // out because it has no group before it.
        if (g > 1 && power_group_first[g] != power_group_last[g - 1] + 1) return false;
    }
    // Ties the last group to the size of the table, so rows added at the end without a group to
    // hold them stop the build.
    return power_group_last[POWER_GROUP_COUNT] == POWER_LEVEL_COUNT;
}
// Evaluated while compiling, so an edit that breaks the numbering fails the build and costs
// nothing at run time.
static_assert(groups_are_contiguous());

// Every spell names an effect that exists and a power group that exists.
constexpr bool spells_are_sound(const auto& table)
{
    // The table type is left open because the two arrays differ in length. The inner loop visits
    // the ten places of each book, including the zero-filled ones.
    for (const book_entry& b : table)
        for (const spell_entry& s : b.spells) {
            // Empty places pass as effect 0. EFFECT_COUNT itself is already out of range.
            if (s.effect < 0 || s.effect >= EFFECT_COUNT) return false;
            // Mana -8 names the last group and passes, while -9 is refused. Without this test
            // spell_cost would quietly price such a spell as group 8, because it limits the group
            // number before looking it up.
            if (s.effect && s.mana < -POWER_GROUP_COUNT) return false;
            // Empty places have null names, so names are demanded only where there is an effect.
            if (s.effect && (!s.name || !s.display_name)) return false;
        }
    return true;
}
// The checks below pin chosen entries to the named effect constants. The range test above accepts
// any existing effect, so it would not notice a row that has moved to another place.
static_assert(spells_are_sound(book_table) && spells_are_sound(song_table));

static_assert(book_table[0].spells[0].effect == EFFECT_BOLT_ACID_X);
// Checks the sign convention as well: -2 means power group 2, not a cost.
static_assert(book_table[1].spells[3].effect == EFFECT_BOLT_MISSILE_X && book_table[1].spells[3].mana == -2);
static_assert(book_table[10].spells[1].effect == EFFECT_HEAL_1);
// Book 19 is kept as an empty entry so that the books after it stay at their own subclass numbers.
// The check also holds EFFECT_NONE to 0, the value that spell_at takes for an empty place.
static_assert(book_table[19].spells[0].effect == EFFECT_NONE);
// The parentheses are needed: == binds tighter than |, so without them the nonzero BOOK_GOOD would
// make the condition true whatever the header held.
static_assert(book_table[24].header == (REALM_ANCIENT_2 | BOOK_GOOD));
// The last filled place of the last group, so a song dropped or inserted earlier in group 6 shows
// up here.
static_assert(song_table[6].spells[5].effect == EFFECT_MUSIC_HARP);
// Checks the last row and the first ball row, so rows shifted between them do not go unnoticed.
static_assert(power_level_table[28].damage == 175 && power_level_table[10].divisor == 0);

} // namespace
