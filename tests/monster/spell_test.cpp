// Monster spells over many seeded turns: innate attacks never fail and cast
// spells fail in their band, the distance and path gate, what a blind or
// blocked monster may choose, breaths that follow the caster's hit points,
// the blindness spell, summons of the right races near the player, the
// blind player's message forms and the lore of what was watched.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "monster/spell.h"
#include "tests/monster/monster_fixture.h"
#include "world/map.h"

namespace {

using monster_test::MonsterTest;

// Record numbers from the fixture's race text.
constexpr int GOBLIN = 3, HOUND = 4, STATUE = 5;

// Turns a flag into the number that the casting functions use: 32 numbers to a word, then the
// position of the bit. Bit 5 of word 2 gives MONSTER_SPELL_WORD1 + 37. The word counts from 1, and
// the flag must be a single bit, as only the lowest one is looked at.
constexpr int spell_number(int word, std::uint32_t flag) { return MONSTER_SPELL_WORD1 + 32 * (word - 1) + std::countr_zero(flag); }

// Lets each test turn a fixture race into a caster and place it in view of the player. Tests edit
// the race records directly, so all nine are copied at set-up and put back at the end.
struct SpellTest : MonsterTest {
    std::array<monster_entry, 9> saved{};

    void SetUp() override
    {
        MonsterTest::SetUp();
        settings.delay_factor = 0;
        for (int r = 0; r < 9; r++) saved[static_cast<std::size_t>(r)] = monster_info[r];
        // Enough hit points to outlast the strongest breath tested, 1600.
        player.max_hp = player.hp = 5000;
        // With no saving skill, tests can expect spells such as blindness to land on every cast.
        player.skill_save = 0;
        recompute_view();
        init_messages();
    }
    void TearDown() override
    {
        // Must come before the base teardown, which frees the table that monster_info points to.
        for (int r = 0; r < 9; r++) monster_info[r] = saved[static_cast<std::size_t>(r)];
        MonsterTest::TearDown();
    }

    // A race casting at every turn with these spell words and flags.
    static void caster_race(int r, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t f1 = 0,
                            std::uint32_t f2 = 0)
    {
        monster_entry& e = monster_info[r];
        // The spell words are replaced, but the flags below are only added to. A race made stupid
        // by one call stays stupid through later ones until its record is restored.
        e.spells[0] = w1;
        e.spells[1] = w2;
        e.spells[2] = w3;
        // At 100 % the caster tries on every turn it is allowed to, so tests can count turns
        // exactly.
        e.spell_freq = 100;
        e.flags[0] |= f1;
        e.flags[1] |= f2;
    }

    // An awake, seen monster of race r at (y, x).
    int place(int r, int y, int x)
    {
        const int m = support::put_monster(r, y, x);
        // Placement gives 0 when it fails; the callers check for that.
        if (m) {
            monster_list[m].mflags &= static_cast<std::uint8_t>(~MFLAG_NEW_THIS_TURN);
            // Brings the monster's distance and visibility up to date, which the range check and
            // the named messages rely on.
            update_monster_view(m, true);
        }
        return m;
    }

};

TEST_F(SpellTest, InnateAttacksNeverFailAndCastSpellsFailInTheirBand)
{
    // Failure of a cast spell: 25 - (L + 3) / 4, tripled while stunned, 0
    // with NEVER_FAIL; the shriek is innate and never fails.
    struct band_case {
        const char* what;
        std::uint32_t w1, w3, f2;
        int level, stun;
        int low, high; // failures in 1000 turns
    };
    // Each band lies around the expected count: 24 % of 1000 is 240, with about 13 either way as
    // the usual spread, so 200 to 280 leaves some three times that. Stunned, the rate is 3 x 24 =
    // 72 %.
    const band_case cases[] = {
        {"innate, stunned", SPELL1_SHRIEK, 0, 0, 1, 5, 0, 0},
        {"level 1", 0, SPELL3_HASTE, 0, 1, 0, 200, 280},          // 24 %
        {"level 1, stunned", 0, SPELL3_HASTE, 0, 1, 5, 680, 760}, // 72 %
        {"level 41", 0, SPELL3_HASTE, 0, 41, 0, 100, 160},         // 25 - 11 = 14 %
        {"never fails", 0, SPELL3_HASTE, MON2_NEVER_FAIL, 1, 5, 0, 0},
    };
    for (const band_case& c : cases) {
        // Flags are added by caster_race, so without this a row would inherit those of the row
        // before.
        for (int r = 0; r < 9; r++) monster_info[r] = saved[static_cast<std::size_t>(r)];
        caster_race(STATUE, c.w1, 0, c.w3, MON1_STUPID, c.f2);
        monster_info[STATUE].level = static_cast<std::uint8_t>(c.level);
        wipe_monsters();
        const int m = place(STATUE, 5, 14);
        ASSERT_TRUE(m);
        init_messages();
        int turns = 0, failed = 0;
        for (int i = 0; i < 1000; i++) {
            // Set again on each turn, so that the stun neither wears off nor grows and the failure
            // rate stays the same for all 1000.
            monster_list[m].stun = static_cast<std::uint8_t>(c.stun);
            // Back to the base speed before each try, so that a haste that works shows up as a
            // difference.
            monster_list[m].speed = monster_list[m].base_speed;
            if (monster_spell_turn(m)) turns++;
            // A haste that did not take was a failure.
            if (c.w3 && monster_list[m].speed == monster_list[m].base_speed) failed++;
        }
        EXPECT_EQ(turns, 1000) << c.what << ": every turn is a try";
        // A row that allows no failures must also leave no failure message behind.
        if (c.high == 0) {
            EXPECT_FALSE(said("石像は呪文を唱えようとしたが失敗した。", 1000)) << c.what;
        }
        EXPECT_GE(failed, c.low) << c.what;
        EXPECT_LE(failed, c.high) << c.what;
    }
}

TEST_F(SpellTest, NoSpellBeyondEighteenGridsOrWithoutAClearPath)
{
    level({
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "X,,,,,,,,,,,,,,,,,,,,,,,,,,,X",
        "X*,,,,,,,,,,,,,,,,,,,,,,,,,,X",
        "X,,,,,,,,,,,,,,,,,,,,,,,,,,,X",
        "X,,,,,,,,,#,,,,,,,,,,,,,,,,,X",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    });
    recompute_view();
    // The shriek is innate and cannot fail, so the cast count below can be exact instead of a
    // band.
    caster_race(STATUE, SPELL1_SHRIEK, 0, 0, MON1_STUPID);
    struct gate_case {
        int y, x;
        bool casts;
    };
    // The player stands at (2, 1), so column 19 is 18 grids away, the last distance that still
    // allows a spell. The last case shares its row with the blocked one but stands in front of the
    // wall.
    const gate_case cases[] = {
        {2, 19, true},  // distance 18
        {2, 20, false}, // distance 19
        {4, 13, false}, // the wall at (4, 10) is in the way
        {4, 5, true},
    };
    for (const gate_case& c : cases) {
        // Leaves one monster on the level, so an earlier one cannot stand in the way.
        wipe_monsters();
        const int m = place(STATUE, c.y, c.x);
        ASSERT_TRUE(m);
        int cast = 0;
        for (int i = 0; i < 200; i++)
            if (monster_spell_turn(m)) cast++;
        EXPECT_EQ(cast, c.casts ? 200 : 0) << c.y << "," << c.x << " distance " << int(monster_list[m].distance);
    }
}

TEST_F(SpellTest, BlindOrBlockedMonstersChooseOnlyWhatCanStillWork)
{
    // One spell of each sort: a breath, a bolt, a spell aimed at the player's mind and a heal.
    caster_race(STATUE, SPELL1_BR_FIRE, SPELL2_BO_FIRE | SPELL2_SCARE, SPELL3_HEAL);
    const int m = place(STATUE, 5, 14);
    ASSERT_TRUE(m);
    const int breath = spell_number(1, SPELL1_BR_FIRE), bolt = spell_number(2, SPELL2_BO_FIRE);

    monster_list[m].blindness = 10;
    for (int i = 0; i < 300; i++) {
        // Asks for the choice alone and casts nothing, so the state stays the same for all 300
        // draws. An answer of 0 means no spell.
        const int s = choose_spell_for(m, false);
        ASSERT_TRUE(s == 0 || s == breath) << s;
    }
    monster_list[m].blindness = 0;

    // A goblin between them: a bolt cannot reach the player.
    ASSERT_TRUE(place(GOBLIN, 5, 12));
    bool saw_bolt = false, saw_other = false;
    for (int i = 0; i < 300; i++) {
        const int s = choose_spell_for(m, false);
        saw_bolt |= s == bolt;
        saw_other |= s != 0 && s != bolt;
    }
    EXPECT_FALSE(saw_bolt);
    // Shows that the bolt was passed over and that the caster had not simply fallen silent.
    EXPECT_TRUE(saw_other);

    // A stupid caster does not look.
    monster_info[STATUE].flags[0] |= MON1_STUPID;
    // Stops at the first bolt. The flag is still false from the part above, so the stupid caster
    // has to choose one itself.
    for (int i = 0; i < 300 && !saw_bolt; i++) saw_bolt = choose_spell_for(m, false) == bolt;
    EXPECT_TRUE(saw_bolt);
}

TEST_F(SpellTest, BreathDamageFollowsTheCastersHitPoints)
{
    struct breath_case {
        std::uint32_t flag;
        int hp, damage;
    };
    // 41 / 2 is rounded down to 20. Half of 3500 would be 1750, which the limit cuts to 1600.
    const breath_case cases[] = {
        {SPELL1_BR_FIRE, 100, 50}, // hp / 2
        {SPELL1_BR_FIRE, 41, 20},  // a wounded breather breathes weaker
        {SPELL1_BR_COLD, 3500, 1600}, // at most 1600
    };
    for (const breath_case& c : cases) {
        wipe_monsters();
        caster_race(STATUE, c.flag, 0, 0, MON1_STUPID);
        const int m = place(STATUE, 5, 14);
        ASSERT_TRUE(m);
        // Raised so that even the 3500 hit points of the last row stay within the maximum.
        monster_list[m].max_hp = 5000;
        monster_list[m].hp = static_cast<std::int16_t>(c.hp);
        // Refilled for each row, so the difference measured below is the damage of one breath.
        player.hp = player.max_hp = 5000;
        init_messages();
        ASSERT_TRUE(monster_spell_turn(m));
        EXPECT_EQ(5000 - player.hp, c.damage) << "hp " << c.hp;
    }
    EXPECT_TRUE(said("石像が冷気のブレスを吐いた。"));
}

TEST_F(SpellTest, BlindPlayerHearsTheBlindFormsAndLearnsNothing)
{
    caster_race(STATUE, SPELL1_BR_FIRE, 0, 0, MON1_STUPID);
    const int m = place(STATUE, 5, 14);
    ASSERT_TRUE(m);
    // A reference, not a copy: the checks below see the memory as it changes.
    const monster_memory& lore = race_memory[STATUE];
    ASSERT_TRUE(monster_spell_turn(m));
    EXPECT_TRUE(said("石像が火炎のブレスを吐いた。"));
    EXPECT_EQ(lore.spell_count, 1);
    // Word 4 of the known flags is the first spell word.
    EXPECT_TRUE(lore.known_flags[4] & SPELL1_BR_FIRE);

    player.blind = 50;
    // The monster's visibility is stored, so it has to be worked out again once the player is
    // blind. Without that the caster would still count as seen.
    update_monster_view(m, true);
    ASSERT_TRUE(monster_spell_turn(m));
    EXPECT_TRUE(said("何かが何かのブレスを吐いた。")) << last_message();
    EXPECT_EQ(lore.spell_count, 1) << "nothing is learnt of an unseen caster";
}

TEST_F(SpellTest, BlindnessSpellNeverShortensALongerBlindness)
{
    caster_race(STATUE, 0, SPELL2_BLIND, 0);
    const int m = place(STATUE, 5, 14);
    ASSERT_TRUE(m);
    const int blind = spell_number(2, SPELL2_BLIND);
    struct blind_case {
        int before, low, high;
    };
    // From 10 the result is again 12 to 15, so the new blindness is not added to the old one. From
    // 30 it stays at 30, since the spell would give less.
    const blind_case cases[] = {{0, 12, 15}, {10, 12, 15}, {30, 30, 30}};
    for (const blind_case& c : cases) {
        for (int i = 0; i < 50; i++) {
            player.blind = static_cast<std::int16_t>(c.before);
            // Cast directly, past the choice of spell and the chance of failure, so each of the 50
            // casts must take effect.
            cast_monster_spell(m, blind);
            ASSERT_GE(player.blind, c.low) << "from " << c.before;
            ASSERT_LE(player.blind, c.high) << "from " << c.before;
        }
    }
    player.blind = 0;
    // Protection blocks the spell outright: the counter stays at 0 and the message says that it
    // had no effect.
    player.no_blind = 1;
    cast_monster_spell(m, blind);
    EXPECT_EQ(player.blind, 0);
    EXPECT_EQ(last_message(), "しかし効果がなかった！");
}

TEST_F(SpellTest, SummonsBringTheRightRacesNearThePlayer)
{
    struct summon_case {
        int caster;
        std::uint32_t flag;
        int expected_race;
        const char* message;
    };
    const summon_case cases[] = {
        // Kin share the caster's symbol ('o'): goblins, never the unique chief.
        {GOBLIN, SPELL3_S_KIN, GOBLIN, "小鬼が魔法で仲間を召喚した！"},
        {STATUE, SPELL3_S_HOUND, HOUND, "石像が魔法でハウンドを召喚した。"},
    };
    for (const summon_case& c : cases) {
        wipe_monsters();
        init_messages();
        const int m = place(c.caster, 5, 16);
        ASSERT_TRUE(m);
        // Taken after the caster is placed, so a growth beyond it comes from the summons.
        const int before = monster_max;
        cast_monster_spell(m, spell_number(3, c.flag));
        EXPECT_TRUE(said(c.message)) << last_message();
        int arrived = 0, near = 0;
        for (int i = 1; i < monster_max; i++) {
            // The caster may be of the expected race itself, as in the goblin row, and must not be
            // counted as an arrival.
            if (i == m || !monster_list[i].r_idx) continue;
            arrived++;
            EXPECT_EQ(monster_list[i].r_idx, c.expected_race);
            // The caster stands further off than 2 grids, so this shows that arrivals gather
            // around the player. One within reach is enough, since a group may spread.
            if (grid_distance(player.pos_y, player.pos_x, monster_list[i].pos_y, monster_list[i].pos_x) <= 2) near++;
        }
        EXPECT_GT(monster_max, before);
        EXPECT_GT(arrived, 0);
        EXPECT_GT(near, 0) << "summoned next to the player";
    }

    // A blind player only hears them come.
    wipe_monsters();
    init_messages();
    // Blind before the caster is placed, so place() already leaves it unseen and both messages use
    // the forms for things only heard.
    player.blind = 20;
    const int m = place(STATUE, 5, 16);
    cast_monster_spell(m, spell_number(3, SPELL3_S_HOUND));
    EXPECT_TRUE(said("何かが何かをつぶやいた。"));
    EXPECT_TRUE(said("多くのものが間近に現れた音がする。"));
}

TEST_F(SpellTest, HurtMonstersHealAndSmartOnesGiveUpOnWhatThePlayerResists)
{
    caster_race(STATUE, 0, 0, SPELL3_HEAL);
    const int m = place(STATUE, 5, 14);
    ASSERT_TRUE(m);
    monster_list[m].max_hp = 100;
    // The healing of 36 ends at 46, well below the maximum of 100, so the full amount can be read
    // off.
    monster_list[m].hp = 10;
    monster_list[m].fear = 5;
    cast_monster_spell(m, spell_number(3, SPELL3_HEAL));
    // 6 x level 6 = 36.
    EXPECT_EQ(monster_list[m].hp, 46);
    EXPECT_EQ(monster_list[m].fear, 0);
    EXPECT_TRUE(said("石像は体力を回復したようだ。"));
    EXPECT_TRUE(said("石像は勇気を取り戻した。"));

    // Knowing that the player resists fire completely (here through the
    // option that shows monsters the truth), a smart monster drops its
    // fire spells every time.
    caster_race(STATUE, SPELL1_BR_FIRE, SPELL2_BO_FIRE, 0, MON1_SMART);
    set_option(opt::birth_smart_cheat, true);
    player.resist[RES_FIRE] = 100;
    for (int i = 0; i < 100; i++) {
        // The words are edited in place, so each round starts from a fresh set. The scare spell is
        // there to show that only the fire spells are dropped.
        std::uint32_t words[3] = {SPELL1_BR_FIRE, SPELL2_BO_FIRE | SPELL2_SCARE, 0};
        drop_useless_spells(m, words);
        ASSERT_EQ(words[0], 0u);
        ASSERT_EQ(words[1], SPELL2_SCARE);
    }
}

TEST_F(SpellTest, TheFirstRuleThatAppliesDecides)
{
    const int tport = spell_number(3, SPELL3_TPORT), heal = spell_number(3, SPELL3_HEAL);
    const int bolt = spell_number(2, SPELL2_BO_FIRE);
    // When `only` and `sometimes` are the same, a single answer is allowed on every draw; with
    // `sometimes` at 0 the monster may also do nothing.
    struct rule_case {
        const char* what;
        std::uint32_t w2, w3;
        int hp;   // of 100
        int calm;
        int only, sometimes; // every choice is `only` or `sometimes` (0: none)
    };
    // The same bolt and heal give three different results, depending on hit points and calm alone:
    // at 20 of 100 the heal is certain, unhurt it is not chosen at all, and a calm monster at 50
    // leaves out the bolt.
    const rule_case cases[] = {
        {"badly hurt: escape", SPELL2_BO_FIRE, SPELL3_TPORT | SPELL3_HEAL, 20, 0, tport, tport},
        {"badly hurt, no escape: heal", SPELL2_BO_FIRE, SPELL3_HEAL, 20, 0, heal, heal},
        {"unhurt: attack or nothing", SPELL2_BO_FIRE, SPELL3_HEAL, 100, 0, bolt, 0},
        {"calm: only heals and escapes", SPELL2_BO_FIRE, SPELL3_HEAL, 50, 5, heal, 0},
    };
    for (const rule_case& c : cases) {
        wipe_monsters();
        // Replaces all three spell words, so nothing from the row before remains.
        caster_race(STATUE, 0, c.w2, c.w3);
        const int m = place(STATUE, 5, 14);
        ASSERT_TRUE(m);
        monster_list[m].max_hp = 100;
        monster_list[m].hp = static_cast<std::int16_t>(c.hp);
        monster_list[m].calm = static_cast<std::uint8_t>(c.calm);
        bool saw_only = false;
        for (int i = 0; i < 300; i++) {
            const int s = choose_spell_for(m, false);
            ASSERT_TRUE(s == c.only || s == c.sometimes) << c.what << ": " << s;
            saw_only |= s == c.only;
        }
        // Without this, a caster that chose nothing in all 300 draws would pass the last two rows.
        EXPECT_TRUE(saw_only) << c.what;
    }
}

} // namespace
