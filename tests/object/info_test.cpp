// Item information: the full text of a fixture item, the damage summaries
// with their figures, activations and their timing, the origin sentence,
// the random-only view of the dump, and looking without drawing from the
// game's generator.
#include "tests/object/object_fixture.h"

#include "data/flag_names.h"
#include "object/alchemy.h"
#include "object/info.h"

using object_test::ObjectFixture;

namespace {

// Checks the sentences written about an item. The text functions append coloured pieces to a
// text_pieces, and plain() joins them without colours, so most cases compare whole strings and
// look into parts only for a colour. What is written depends on the kind's data, the object's own
// fields and how far it is identified; the cases edit these between calls. plain_sword strips one
// sword kind of its abilities so that nothing from the data files slips into the text.
struct InfoTest : ObjectFixture {
    void SetUp() override
    {
        ObjectFixture::SetUp();
        forget_recipes();
    }
    // A sword whose kind says exactly what the test gives it.
    object_record plain_sword()
    {
        object_record o = make(TV_SWORD, 1);
        // k refers to the shared kind record, not to a copy in the object. A case can therefore
        // change the kind after making the sword, and the next text shows it.
        kind_entry& k = kind_info[o.kind];
        std::memset(k.flags, 0, sizeof k.flags);
        std::memset(k.slays, 0, sizeof k.slays);
        std::memset(k.resists, 0, sizeof k.resists);
        k.material = 12; // harmed by acid and by rust
        k.activation = 0;
        k.dice = 2;
        k.sides = 5;
        k.weight = 60;
        o.prefix = 0;
        o.pval = 0;
        o.tohit = o.toac = 0;
        o.ident = IDENT_KNOWN;
        return o;
    }
    static std::string text(const object_record& o, item_view view = item_view::known)
    {
        text_pieces t;
        item_info_text(t, o, view);
        return t.plain();
    }
    static std::string weapon(const object_record& o)
    {
        text_pieces t;
        weapon_damage_summary(t, o);
        return t.plain();
    }
    // A string no longer than n is returned whole; without that test the unsigned subtraction
    // would wrap round and substr would throw.
    static std::string tail_of(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }
};

TEST_F(InfoTest, AKnownSwordsFullText)
{
    object_record o = plain_sword();
    // A prefix would add to the text, so the case makes sure that there is none before comparing
    // whole sentences.
    ASSERT_EQ(object_prefix(o), nullptr);
    kind_entry& k = kind_info[o.kind];
    k.flags[0] = OBJ1_STR | OBJ1_SPEED;
    k.flags[1] = OBJ2_FREE_ACT;
    k.flags[2] = OBJ3_SEE_INVIS;
    k.resists[2] = 40;
    // Slays are held in tenths: 30 is shown as x3. The resistance above is a plain percentage.
    k.slays[0] = 30;
    o.pval = 2;
    EXPECT_EQ(text(o), "腕力、速度 +2。それは以下の耐性を高める: 火炎 +40%。それは対邪悪 x3 のダメージ修正を持つ。"
                       "それは麻痺の効果に対する保護を授ける。それは装備する者に透明視認の能力を与える。"
                       "それは酸、錆、劣化によってダメージを受ける。\n");

    // The bonus's colour follows its sign; a zero bonus only affects.
    text_pieces t;
    item_info_text(t, o, item_view::known);
    EXPECT_EQ(t.parts[1], (std::pair<std::uint8_t, std::string>{1, " "}));
    EXPECT_EQ(t.parts[2], (std::pair<std::uint8_t, std::string>{13, "+2"}));
    o.pval = -1;
    // Only the start is compared. strlen counts bytes, just as substr does, so the cut falls at
    // the end of the Japanese sentence and not inside a character.
    EXPECT_EQ(text(o).substr(0, std::strlen("腕力、速度 -1。")), "腕力、速度 -1。");
    o.pval = 0;
    EXPECT_EQ(text(o).substr(0, std::strlen("腕力、速度に影響を与える。")), "腕力、速度に影響を与える。");

    // All six statistics are named together.
    k.flags[0] = OBJ1_STR | OBJ1_INT | OBJ1_WIS | OBJ1_DEX | OBJ1_CON | OBJ1_CHR;
    o.pval = 1;
    EXPECT_EQ(text(o).substr(0, std::strlen("全てのステータス +1。")), "全てのステータス +1。");
}

TEST_F(InfoTest, WhatIsKnownDecidesTheDamageSentence)
{
    object_record o = plain_sword();
    // Identified and not an artifact: always a damage sentence.
    kind_info[o.kind].flags[2] = OBJ3_IGNORE_ELEM | OBJ3_IGNORE_NON_ELEM | OBJ3_IGNORE_DISEN;
    EXPECT_EQ(text(o), "それはいかなる手段でもダメージを受けない。\n");
    // Unidentified: only a possibility, and nothing else is known.
    kind_info[o.kind].flags[2] = 0;
    o.ident = 0;
    EXPECT_EQ(text(o), "それは酸、錆、劣化の攻撃によってダメージを受けるかもしれない。\n");
    // The flags that gave the firm sentence above are set again, but the sword is now
    // unidentified, so the answer must be the same as without them.
    kind_info[o.kind].flags[2] = OBJ3_IGNORE_ELEM | OBJ3_IGNORE_NON_ELEM | OBJ3_IGNORE_DISEN;
    EXPECT_EQ(text(o), "それは酸、錆、劣化の攻撃によってダメージを受けるかもしれない。\n")
        << "protections are unknown until the item is identified";
    kind_info[o.kind].material = 0;
    kind_info[o.kind].tval = TV_FLASK; // no material test and no disenchantment
    // The object holds its own tval beside that of its kind, so both are changed.
    o.tval = TV_FLASK;
    EXPECT_EQ(text(o), "このアイテムについて特に知っていることはない。\n");
}

TEST_F(InfoTest, WeaponSummaryFigures)
{
    object_record o = plain_sword();
    kind_entry& k = kind_info[o.kind];
    struct summary_case {
        int dice, sides, evil;
        const char* tail;
    };
    // 2d5 averages 6, so x3 gives 18 and x2.5 gives 15. 2d4 averages 5, and x2.5 makes 12.5, shown
    // as 13. Without a slay, 1d4 keeps its 2.5 and the sentence speaks of all monsters.
    const summary_case cases[] = {
        {2, 5, 30, "対邪悪 18、その他のモンスターに 6 のダメージを与える。\n"},
        {2, 5, 25, "対邪悪 15、その他のモンスターに 6 のダメージを与える。\n"},
        {2, 4, 25, "対邪悪 13、その他のモンスターに 5 のダメージを与える。\n"},
        {1, 4, 0, "全てのモンスターに 2.5 のダメージを与える。\n"},
    };
    for (const summary_case& c : cases) {
        k.dice = static_cast<std::uint8_t>(c.dice);
        k.sides = static_cast<std::uint8_t>(c.sides);
        k.slays[0] = static_cast<std::uint8_t>(c.evil);
        const std::string s = weapon(o);
        EXPECT_EQ(tail_of(s, std::strlen(c.tail)), c.tail) << c.dice << "d" << c.sides;
        // Only the head and the tail are compared, since the words between them depend on the
        // character's blows.
        EXPECT_EQ(s.rfind("\nこの武器を装備すれば、現在の条件では 1 ターン当たり ", 0), 0u);
    }
}

TEST_F(InfoTest, BlowCountWordsAndTheHeavyWeaponFloor)
{
    object_record o = plain_sword();
    // Weight is in tenths of a pound. The kind's weight and the lowest strength are set together,
    // so the warning does not depend on the fixture's character.
    kind_info[o.kind].weight = 5000; // 500 pounds: every character is too weak
    player.stat_effective.fill(3);
    const std::string s = weapon(o);
    EXPECT_EQ(s.rfind("あなたの腕力ではこの武器を効果的に使うのは難しい。", 0), 0u);
    EXPECT_NE(s.find(" 1 回攻撃でき、平均で"), std::string::npos) << "one blow: the short words";
    // 2d5 scaled by 2 / 499 is 0d0; combat keeps 1d1, an average of 1.
    EXPECT_EQ(tail_of(s, std::strlen("全てのモンスターに 1 のダメージを与える。\n")), "全てのモンスターに 1 のダメージを与える。\n");
    // plain() drops the colours, so the summary is built again to look at its first piece.
    text_pieces t;
    weapon_damage_summary(t, o);
    EXPECT_EQ(t.parts[0].first, 12) << "the warning is light red";
}

TEST_F(InfoTest, ActivationsTheirLeadsAndTiming)
{
    struct activation_case {
        int tval, sval, pval, effect;
        const char* text;
    };
    // A sval of -1 takes the first kind of that class. For the rods pval is the wait in turns: 1
    // reads as every turn, 30 as every 30 turns. The opening verb follows the class: use, drink or
    // read.
    const activation_case cases[] = {
        {TV_ROD, -1, 1, 1, "それを使えば毎ターン、怪我を軽くし、ダメージを少し回復させる。\n"},
        {TV_ROD, -1, 30, 1, "それを使えば 30 ターン毎に怪我を軽くし、ダメージを少し回復させる。\n"},
        {TV_POTION, 31, 0, 288, "それを飲めば永久的に器用さを上昇させ、かわりに腕力を減少させる。\n"},
        {TV_SCROLL, -1, 0, 39, "それを読めばあなたを少し離れた場所へ移動させる。\n"},
    };
    for (const activation_case& c : cases) {
        int k_idx = 0;
        for (int k = 1; k < kind_head.record_count && !k_idx; k++)
            if (kind_info[k].tval == c.tval && (c.sval < 0 || kind_info[k].sval == c.sval)) k_idx = k;
        ASSERT_GT(k_idx, 0);
        kind_entry& k = kind_info[k_idx];
        k.activation = static_cast<std::int16_t>(c.effect);
        k.aware = 1;
        std::memset(k.flags, 0, sizeof k.flags);
        k.material = 0;
        object_record o{};
        prepare_object(&o, k_idx);
        // pval is set after prepare_object, which would otherwise overwrite the value of the row.
        o.pval = static_cast<std::int16_t>(c.pval);
        EXPECT_EQ(text(o), c.text) << c.tval;
        // Only the kind's aware flag changes, and the object stays as it is, so the missing
        // sentence can come from nothing else.
        k.aware = 0;
        EXPECT_EQ(text(o).find("それを"), std::string::npos) << "an unknown kind tells no activation";
    }
}

TEST_F(InfoTest, OriginSentences)
{
    // Three potions give the plural opening; the same record with number 1 gives the singular one
    // below.
    object_record o = make(TV_POTION, 31, 3);
    o.origin = ORIGIN_FLOOR;
    o.origin_depth = 12;
    text_pieces t;
    item_origin_text(t, o);
    EXPECT_EQ(t.plain(), "それらは地下 12 階に落ちていたアイテムだ。\n");
    EXPECT_EQ(t.parts[0].first, 11);
    set_option(opt::depth_in_feet, true);
    // The text functions append, so t is emptied before each call, or the earlier sentence would
    // still be in front.
    t = {};
    item_origin_text(t, o);
    // One level counts as 50 feet: 12 x 50 = 600.
    EXPECT_EQ(t.plain(), "それらは地下 600 フィートに落ちていたアイテムだ。\n");
    set_option(opt::depth_in_feet, false);
    o.number = 1;
    o.origin = ORIGIN_STORE;
    t = {};
    item_origin_text(t, o);
    EXPECT_EQ(t.plain(), "それは店で買ったアイテムだ。\n");
    EXPECT_FALSE(origin_worth_noting(o));
    o.origin = ORIGIN_MIXED;
    t = {};
    item_origin_text(t, o);
    // A mixed origin writes nothing at all, not even a line feed.
    EXPECT_TRUE(t.empty());
}

TEST_F(InfoTest, TheRandomOnlyViewWritesOnlyARandomAbility)
{
    object_record o = plain_sword();
    // The strength bonus would show in the normal view, so the empty text proves that ordinary
    // abilities are left out here.
    kind_info[o.kind].flags[0] = OBJ1_STR;
    o.pval = 3;
    EXPECT_EQ(text(o, item_view::random_only), "") << "no random ability: nothing, not even a line feed";
    o.ability_kind = EGO_ABILITY_SUSTAIN;
    o.ability_index = 1;
    EXPECT_EQ(text(o, item_view::random_only), "") << "unknown until every flag is known";
    // The sword has been IDENT_KNOWN all along, which is not enough for its random ability; this
    // further bit is what reveals it.
    o.ident |= IDENT_MENTAL;
    EXPECT_EQ(text(o, item_view::random_only), "それは知能を維持する。\n");
}

TEST_F(InfoTest, LookingDrawsNothingFromTheGame)
{
    object_record o = plain_sword();
    kind_info[o.kind].material = 13; // its acid test draws a number
    // The generator is put in a fixed state and its first roll noted. After the same start and
    // forty rounds of looking, the next roll must be that same number, so looking has to leave the
    // generator as it found it.
    table_index = 0;
    seed_complex(99);
    const std::int32_t expected = random_below(1000000);
    table_index = 0;
    seed_complex(99);
    for (int i = 0; i < 40; i++) {
        text(o);
        weapon(o);
    }
    EXPECT_EQ(random_below(1000000), expected);
}

TEST_F(InfoTest, MissileSummaryWithABrandedLauncher)
{
    object_record bow = make(TV_BOW, 1);
    kind_entry& bk = kind_info[bow.kind];
    std::memset(bk.flags, 0, sizeof bk.flags);
    std::memset(bk.slays, 0, sizeof bk.slays);
    bk.dice = 2;        // multiplier x2
    bk.sides = 10;      // range 10
    bk.slays[13] = 15;  // fire x1.5
    bow.ident = IDENT_KNOWN;
    bow.prefix = 0;
    // The summary takes the launcher from this slot, so the bow must be finished before it is
    // copied in. Its kind record stays shared.
    inventory[INVEN_BOW] = bow;
    object_record arrow = make(TV_SHOT, 0);
    kind_entry& ak = kind_info[arrow.kind];
    std::memset(ak.slays, 0, sizeof ak.slays);
    ak.dice = 1;
    ak.sides = 4;
    ak.break_chance = 35;
    arrow.pval = 0;
    arrow.ident = IDENT_KNOWN;
    auto summary = [](const object_record& o) {
        text_pieces t;
        missile_damage_summary(t, o);
        return t.plain();
    };
    // Base 2 x (4 + 1) x 1 x 5 = 50 tenths; the launcher's fire alone makes x1.5.
    EXPECT_EQ(summary(arrow), "\n現在装備している弓で撃てば、この矢は 100 フィートまでの目標を攻撃でき、平均で 火炎 8、"
                              "その他のモンスターに 5 のダメージを与える。\nこの矢は物に当たったときに 35% の確率で壊れる。\n");
    // The two brands do not multiply: their extra halves add up to x2.0, so 5 becomes 10.
    ak.slays[13] = 15; // its own x1.5 fire with the launcher's: x2.0
    EXPECT_NE(summary(arrow).find("火炎 10、その他のモンスターに 5 "), std::string::npos);
    // Without a launcher there is no damage to work out, and only the breakage line is left, now
    // without a line feed in front.
    inventory[INVEN_BOW] = object_record{};
    EXPECT_EQ(summary(arrow), "この矢は物に当たったときに 35% の確率で壊れる。\n");
}

} // namespace
