// What projections do to monsters and to the character: resistances,
// weaknesses and immunities with their messages, what the monster memory
// learns, life fraction, saving throws, polymorph, a monster's own
// projections, and the character's resistances, blindness and drains.
#include <gtest/gtest.h>

#include <string>

#include "monster/death.h"
#include "tests/monster/monster_fixture.h"
#include "world/project.h"

namespace {

using monster_test::MonsterTest;
using pk = projection_kind;

constexpr int STATUE = 5; // 石像, level 6, no flags that matter here

// Most tests follow one pattern: statue() sets up a lone target with chosen flags, init_messages()
// empties the log, bolt() strikes the target, and the monster's record and the log are then
// compared. The race entry is shared data, changed in place and put back from saved.
struct EffectTest : MonsterTest {
    monster_entry saved{};
    void SetUp() override
    {
        MonsterTest::SetUp();
        settings.delay_factor = 0;
        // Taken after the base setup, so it holds the entry as that setup leaves it.
        saved = monster_info[STATUE];
        recompute_view();
        player.exp_factor = 100;
        // Starts from no experience, which lets a test show that a kill earned none.
        player.exp = player.exp_max = 0;
        settle_experience_level();
        init_messages();
    }
    void TearDown() override
    {
        // The race entry is put back before the base class takes its own things down.
        monster_info[STATUE] = saved;
        MonsterTest::TearDown();
    }
    // A seen statue at (5, 8) with the flags given (word 1-4) and hp.
    int statue(int word, std::uint32_t flag, int hp = 200)
    {
        // Starts from the saved entry each time, so the flags of earlier calls do not pile up.
        monster_info[STATUE] = saved;
        // Flag words are numbered from 1, so word 3 is flags[2]. Word 0 leaves the race as it is.
        if (word) monster_info[STATUE].flags[word - 1] |= flag;
        // Frees (5, 8) and leaves the statue as the one monster on the level. Slots noted before
        // this call, a caster's among them, are no longer valid.
        wipe_monsters();
        const int m = support::put_monster(STATUE, 5, 8);
        if (m) {
            // Current and maximum hit points are set alike, so a loss can be read straight off the
            // record.
            monster_list[m].hp = monster_list[m].max_hp = static_cast<std::int16_t>(hp);
            update_monster_view(m, true);
        }
        return m;
    }
    bool bolt(int damage, pk kind, int who = WHO_PLAYER)
    {
        // Radius 0 aimed at the statue's grid. The result tells whether anything was noticed,
        // which several tests check together with the damage.
        return fire_projection(who, 0, 5, 8, damage, kind, proj_stop | proj_kill);
    }
};

TEST_F(EffectTest, ResistancesWeaknessesAndImmunitiesChangeTheDamageAndSaySo)
{
    struct resist_case {
        pk kind;
        int word;
        std::uint32_t flag;
        // Out of 36, 54 is one and a half times, 72 double, 18 half, 4 a ninth and 2 an
        // eighteenth. Damage left at 36 marks kinds that work on that weakness or race alone.
        int lost; // of 36 damage
        const char* message;
    } cases[] = {
        {pk::fire, 3, MON3_RES_FIRE, 2, "しかし石像にはかなり耐性がある！"},
        {pk::fire, 2, MON2_HURT_FIRE, 54, "石像はひどい痛手を受けた。"},
        {pk::acid, 3, MON3_RES_ACID, 2, "しかし石像にはかなり耐性がある！"},
        {pk::cold, 2, MON2_HURT_COLD, 54, "石像はひどい痛手を受けた。"},
        {pk::water, 3, MON3_RES_WATER, 4, "しかし石像にはかなり耐性がある！"},
        {pk::poison_gas, 3, MON3_RES_POIS, 4, "しかし石像にはかなり耐性がある！"},
        {pk::disease, 3, MON3_RES_DISEASE, 4, "しかし石像にはかなり耐性がある！"},
        {pk::mana, 3, MON3_RES_MANA, 18, "石像はいくらか耐性を示した。"},
        {pk::holy, 4, MON4_EVIL, 72, "石像はひどい痛手を受けた。"},
        {pk::nether, 4, MON4_UNDEAD, 0, "しかし石像は免疫を持っている。"},
        {pk::nether, 4, MON4_EVIL, 18, "石像はいくらか耐性を示した。"},
        // Blinding light replaces the wince with what the monster feels.
        {pk::light, 2, MON2_HURT_LITE, 72, "石像は目が見えなくなったようだ。"},
        {pk::weak_light, 2, MON2_HURT_LITE, 36, "石像は光に身をすくめた！"},
        {pk::weak_dark, 2, MON2_HURT_DARK, 36, "石像は闇に身をすくめた！"},
        {pk::stone_to_mud, 2, MON2_HURT_ROCK, 36, "石像の皮膚がただれた！"},
        {pk::dispel_evil, 4, MON4_EVIL, 36, "石像は身震いした。"},
    };
    for (const resist_case& c : cases) {
        const int m = statue(c.word, c.flag);
        ASSERT_NE(m, 0);
        // Emptied after the statue is placed, so the message checked can only come from the bolt.
        init_messages();
        EXPECT_TRUE(bolt(36, c.kind));
        // 200 hit points are well above the largest loss of 72, so the statue survives and the
        // message is never a death note.
        EXPECT_EQ(200 - monster_list[m].hp, c.lost) << c.message;
        EXPECT_EQ(last_message(), c.message);
        // The character learns the flag from seeing its effect, which is why statue() brings the
        // monster into view.
        EXPECT_TRUE(race_memory[STATUE].known_flags[c.word - 1] & c.flag) << "learnt: " << c.message;
    }
}

TEST_F(EffectTest, KindsThatNeedAWeaknessOrARaceDoNothingWithout)
{
    struct none_case {
        pk kind;
    } cases[] = {{pk::weak_light}, {pk::weak_dark}, {pk::stone_to_mud}, {pk::dispel_evil}, {pk::dispel_undead},
                 {pk::away_evil}, {pk::calm_animals}, {pk::destroy_doors}, {pk::make_wall}};
    for (const none_case& c : cases) {
        // No flag is added, so the statue is neither evil nor undead nor hurt by light, dark or
        // rock remover.
        const int m = statue(0, 0);
        init_messages();
        // All three signs of an effect must be missing: the result, the damage and the message.
        EXPECT_FALSE(bolt(36, c.kind)) << static_cast<int>(c.kind);
        EXPECT_EQ(monster_list[m].hp, 200) << static_cast<int>(c.kind);
        EXPECT_EQ(message_count(), 0) << static_cast<int>(c.kind);
    }
}

TEST_F(EffectTest, ResistedHighElementsTakeAThirdToAHalfOfTheirDamage)
{
    // triple / (6 + a draw below 6) for 36: 108 / 6..11 = 9..18; light and
    // sound resisted take double / 6..11 = 6..12.
    struct range_case {
        pk kind;
        std::uint32_t flag;
        int low, high;
    } cases[] = {
        {pk::plasma, MON3_RES_PLAS, 9, 18}, {pk::nexus, MON3_RES_NEXU, 9, 18},
        {pk::time, MON3_RES_TIME, 9, 18},   {pk::light, MON3_RES_LITE, 6, 12},
        {pk::sound, MON3_RES_SOUN, 6, 12},  {pk::chaos, MON3_RES_CHAO, 9, 18},
    };
    for (const range_case& c : cases) {
        // The divisor is drawn anew each time, so the loss is checked against its bounds over
        // twenty bolts. A fresh statue each round keeps the loss measured from 200 and the stun
        // starting at 0.
        for (int i = 0; i < 20; i++) {
            const int m = statue(3, c.flag);
            init_messages();
            bolt(36, c.kind);
            const int lost = 200 - monster_list[m].hp;
            EXPECT_GE(lost, c.low) << static_cast<int>(c.kind);
            EXPECT_LE(lost, c.high) << static_cast<int>(c.kind);
            EXPECT_EQ(last_message(), "しかし石像には耐性がある。");
            EXPECT_EQ(monster_list[m].stun, 0) << "a resisted sound does not stun";
            EXPECT_EQ(monster_list[m].confusion, 0) << "resisted chaos does not confuse";
        }
    }
}

TEST_F(EffectTest, LifeFractionTakesAShareOfTheHitPoints)
{
    // A third for a unique: 25 of 100 is 25, a third of it 8.
    ASSERT_TRUE(spawn_one_monster(5, 8, 6, 1, false, PLACE_UNIQUE));
    const int garm = grid_monster[5][8];
    monster_list[garm].hp = monster_list[garm].max_hp = 100;
    // Marked as seen by hand, as the message expected below gives the name.
    monster_list[garm].visible = 1;
    bolt(25, pk::life_fraction);
    EXPECT_EQ(monster_list[garm].hp, 92);
    EXPECT_EQ(last_message(), "しかし族長ガルムには耐性がある。");
    // One hit point left: nothing happens and nothing is noticed.
    const int m = statue(0, 0, 1);
    init_messages();
    EXPECT_FALSE(bolt(25, pk::life_fraction));
    EXPECT_EQ(monster_list[m].hp, 1);
}

TEST_F(EffectTest, SavingThrowsAndTheFlagsThatAlwaysSave)
{
    // The named flag always saves, with the same message.
    struct save_case {
        pk kind;
        std::uint32_t flag;
    } cases[] = {{pk::sleep_monster, MON3_NO_SLEEP}, {pk::confuse_monster, MON3_NO_CONF},
                 {pk::scare_monster, MON3_NO_FEAR},  {pk::blind_monster, MON3_NO_BLIND},
                 {pk::calm_all, MON3_NO_CALM}};
    for (const save_case& c : cases) {
        const int m = statue(3, c.flag);
        init_messages();
        bolt(50, c.kind);
        EXPECT_EQ(last_message(), "しかし石像には効果がなかった！") << static_cast<int>(c.kind);
        // One sum covers all five conditions, so a bolt that was saved against must not cause a
        // different one either.
        EXPECT_EQ(monster_list[m].sleep + monster_list[m].confusion + monster_list[m].fear +
                      monster_list[m].blindness + monster_list[m].calm,
                  0);
        EXPECT_EQ(monster_list[m].hp, 200);
    }
    // Without the flag, a level-6 statue saves on a draw below 7 of 100
    // (damage 50): nearly always asleep for 500 turns.
    int asleep = 0;
    // With a chance of 7 in 100 to save, about 46 of the 50 statues should fall asleep. The limit
    // of 40 leaves room for bad luck.
    for (int i = 0; i < 50; i++) {
        const int m = statue(0, 0);
        bolt(50, pk::sleep_monster);
        if (monster_list[m].sleep == 500) asleep++;
        else EXPECT_EQ(monster_list[m].sleep, 0);
    }
    EXPECT_GE(asleep, 40);
    EXPECT_LT(asleep, 50 + 1);
}

TEST_F(EffectTest, DeathNotesFollowTheKindAndTheMonster)
{
    struct death_case {
        int word;
        std::uint32_t flag;
        pk kind;
        const char* message;
    } cases[] = {
        {0, 0, pk::magic_missile, "石像は死んだ。"},
        {4, MON4_UNDEAD, pk::magic_missile, "石像が倒された。"}, // not living
        {2, MON2_HURT_LITE, pk::light, "石像は光を受けてしぼんでしまった！"},
        {2, MON2_HURT_ROCK, pk::stone_to_mud, "石像はドロドロに溶けた！"},
        {0, 0, pk::dispel_all, "石像はドロドロに溶けた！"},
    };
    for (const death_case& c : cases) {
        // 5 hit points against 30 damage, so the bolt kills whatever the flag does to the amount.
        statue(c.word, c.flag, 5);
        init_messages();
        bolt(30, c.kind);
        // The statue was the one monster on the level, so its death leaves the count at 0.
        EXPECT_EQ(monster_count, 0) << c.message;
        // Looks through the log rather than at its end, so the note may be followed by other
        // messages.
        EXPECT_TRUE(said(c.message)) << c.message;
    }
}

TEST_F(EffectTest, AMonstersOwnProjectionIsCappedForUniquesAndKillsWithItsNote)
{
    const int caster = support::put_monster(3, 5, 2);
    ASSERT_NE(caster, 0);
    ASSERT_TRUE(spawn_one_monster(5, 8, 6, 1, false, PLACE_UNIQUE));
    const int garm = grid_monster[5][8];
    // 40 hit points against 100 damage would kill any other monster. The loss stops at 40 and the
    // unique is left alive with 0.
    monster_list[garm].hp = 40;
    monster_list[garm].visible = 1;
    // Put to sleep so that the check below can show that damage from another monster wakes it as
    // well.
    monster_list[garm].sleep = 20;
    fire_projection(caster, 0, 5, 8, 100, pk::fire, proj_stop | proj_kill);
    ASSERT_NE(monster_at_slot(garm), nullptr) << "a monster's damage to a unique stops at its hit points";
    EXPECT_EQ(monster_list[garm].hp, 0);
    EXPECT_EQ(monster_list[garm].sleep, 0);

    const int victim = statue(0, 0, 10);
    // The caster is placed after statue(), which wipes the monster list and the first caster with
    // it.
    const int caster2 = support::put_monster(3, 5, 2);
    init_messages();
    fire_projection(caster2, 0, 5, 8, 30, pk::fire, proj_stop | proj_kill);
    EXPECT_EQ(monster_at_slot(victim), nullptr);
    EXPECT_EQ(last_message(), "石像は死んだ。");
    // Experience was set to 0 in SetUp and would have risen had the character made the kill.
    EXPECT_EQ(player.exp, 0) << "no experience for a monster's kill";
    // The caster's own grid is passed over.
    init_messages();
    // The blast has radius 1 and is centred on the caster, so he stands in the middle of it and
    // still nothing is noticed.
    EXPECT_FALSE(fire_projection(caster2, 1, 5, 2, 30, pk::fire, proj_jump | proj_kill));
    EXPECT_EQ(monster_list[caster2].hp, monster_list[caster2].max_hp);
}

// Leaves race 3 as the one form that can be drawn, which makes the result of a polymorph known in
// advance.
bool only_goblins(int r_idx) { return r_idx == 3; }

TEST_F(EffectTest, PolymorphChangesTheRaceOrStopsWhenTheNewFormHasNoRoom)
{
    // The filter is global and stays in force for both loops, until it is cleared at the end of
    // the test.
    set_alloc_filter(only_goblins);
    // A rat (level 2) polymorphs into a goblin unless it saves (below 3 of 100).
    int changed = 0;
    for (int i = 0; i < 10; i++) {
        wipe_monsters();
        const int rat = support::put_monster(2, 5, 8);
        monster_list[rat].visible = 1;
        init_messages();
        bolt(50, pk::polymorph);
        // Looked up again through the grid, since the new form need not have the rat's old slot.
        const monster_record* now = monster_at_slot(grid_monster[5][8]);
        ASSERT_NE(now, nullptr);
        // A rat that saved is still race 2 and is simply not counted.
        if (now->r_idx == 3) {
            changed++;
            EXPECT_EQ(last_message(), "しかし洞窟ネズミが変身した！");
        }
    }
    // At 3 saves in 100 nearly all ten change. Asking for 8 allows for two that do not.
    EXPECT_GE(changed, 8);

    // On a glyph no monster can be placed: the rat is gone, its slot left clean.
    int vanished = 0;
    for (int i = 0; i < 10; i++) {
        wipe_monsters();
        // The glyph of the round before is cleared, so each round puts down its own.
        clear_trap_list();
        // The rat has to come before the glyph, because nothing can be placed on the grid once the
        // glyph is there.
        const int rat = support::put_monster(2, 5, 8);
        monster_list[rat].visible = 1;
        trap_record glyph{};
        glyph.kind = TRAP_GLYPH_FIRST;
        ASSERT_NE(place_trap_record(5, 8, glyph), 0);
        bolt(50, pk::polymorph);
        // Again a rat that saved stays where it is, and the round is not counted.
        if (grid_monster[5][8] == 0) {
            vanished++;
            // The old form was already removed when the new one found no room, so the slot must
            // read as free and the count must not include it.
            EXPECT_EQ(monster_list[rat].r_idx, 0);
            EXPECT_EQ(monster_list[rat].hp, 0);
            EXPECT_EQ(monster_count, 0);
        }
    }
    EXPECT_GE(vanished, 8);
    set_alloc_filter(nullptr);
}

TEST_F(EffectTest, StatusEffectsAddUpAndSayWhetherTheyWereThereBefore)
{
    // One statue serves the whole test, as the second stun has to find the first still there.
    const int m = statue(0, 0);
    init_messages();
    // Force 10 at distance 0: stun 1 + a draw below 15.
    bolt(10, pk::force);
    const int first = monster_list[m].stun;
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 15);
    EXPECT_EQ(last_message(), "石像はもうろうとした。");
    bolt(10, pk::force);
    // A second stun adds to the first, but by no more than 7, which is half of 15 in whole
    // numbers: 10 could become 11 to 17. The message changes as well, since the statue was already
    // stunned.
    EXPECT_GT(monster_list[m].stun, first);
    EXPECT_LE(monster_list[m].stun, first + 7);
    EXPECT_EQ(last_message(), "石像はひどくもうろうとした。");

    // Makes up for the damage done by the two force bolts, so that the 200 expected below shows
    // that haste does none.
    monster_list[m].hp = 200;
    const int speed = monster_list[m].speed;
    bolt(30, pk::haste_monster);
    EXPECT_EQ(monster_list[m].speed, speed + 10);
    EXPECT_EQ(monster_list[m].hp, 200);
    EXPECT_EQ(last_message(), "石像の動きが速くなった。");
    monster_list[m].hp = 100;
    bolt(30, pk::heal_monster);
    // 100 + 30 = 130, below the maximum of 200, so the healing is not cut short. The probe then
    // reads out the same 130.
    EXPECT_EQ(monster_list[m].hp, 130);
    EXPECT_EQ(last_message(), "石像は体力を回復したようだ。");
    bolt(20, pk::probe);
    EXPECT_EQ(last_message(), "石像は HP が 130 ある。");
}

TEST_F(EffectTest, TeleportKindsMoveTheMonsterAndSaySo)
{
    int m = statue(0, 0);
    init_messages();
    EXPECT_TRUE(bolt(10, pk::away_all));
    // The monster keeps its slot when it moves. The old grid must be empty and the new one must
    // name that slot.
    ASSERT_NE(monster_at_slot(m), nullptr);
    EXPECT_EQ(grid_monster[5][8], 0);
    EXPECT_EQ(grid_monster[monster_list[m].pos_y][monster_list[m].pos_x], m);
    EXPECT_EQ(monster_list[m].hp, 200) << "no damage";
    EXPECT_TRUE(said("石像が消え去った！"));
    EXPECT_EQ(struck_y, monster_list[m].pos_y) << "the struck grid follows the monster";

    // The first statue is now somewhere else on the level. This call removes it and puts a fresh
    // one at (5, 8).
    m = statue(0, 0);
    EXPECT_TRUE(bolt(10, pk::pull_monster));
    // Distance 1 is a grid next to the player, the nearest a monster can be brought.
    EXPECT_EQ(grid_distance(monster_list[m].pos_y, monster_list[m].pos_x, player.pos_y, player.pos_x), 1);
    EXPECT_TRUE(said("石像が引き寄せられた！"));

    // Teleporting the evil leaves others where they stand.
    m = statue(0, 0);
    EXPECT_FALSE(bolt(10, pk::away_evil));
    EXPECT_EQ(grid_monster[5][8], m);
}

// --- The character ---------------------------------------------------------

struct PlayerEffectTest : EffectTest {
    // Slot of the monster that hit() fires from. It holds until the monster list is wiped, so
    // tests built on this fixture do not call statue().
    int caster = 0;
    void SetUp() override
    {
        EffectTest::SetUp();
        caster = support::put_monster(3, 5, 5);
        // Far more than any test here takes away, so the character lives and losses can be read
        // off the hit points.
        player.hp = player.max_hp = 1000;
        player.resist.fill(0);
    }
    // Aims at the character's present grid with radius 0, from a monster, as his own projections
    // do not hurt him.
    void hit(int damage, pk kind) { fire_projection(caster, 0, player.pos_y, player.pos_x, damage, kind, proj_stop | proj_kill); }
};

TEST_F(PlayerEffectTest, ResistancesReduceTheDamage)
{
    EXPECT_EQ(reduce_by_resistance(100, 0), 100);
    EXPECT_EQ(reduce_by_resistance(100, 40), 60);
    EXPECT_EQ(reduce_by_resistance(1, 50), 1) << "at least 1 below full resistance";
    EXPECT_EQ(reduce_by_resistance(100, 100), 0);
    // No damage stays none: the minimum of 1 is not applied to 0.
    EXPECT_EQ(reduce_by_resistance(0, 50), 0);

    struct strike_case {
        pk kind;
        int element;
        // Resistance is a percentage taken off: 75 leaves 15 of 60 and 10 leaves 54. Holy does
        // half its damage even without resistance, and an arrow loses nothing to full fire
        // resistance.
        int resistance;
        int lost; // of 60
    } cases[] = {
        {pk::fire, RES_FIRE, 0, 60},   {pk::fire, RES_FIRE, 50, 30}, {pk::cold, RES_COLD, 100, 0},
        {pk::acid, RES_ACID, 75, 15},  {pk::lightning, RES_ELEC, 10, 54}, {pk::mana, RES_MANA, 50, 30},
        {pk::holy, RES_MANA, 0, 30},   {pk::arrow, RES_FIRE, 100, 60},
    };
    for (const strike_case& c : cases) {
        // Clears the element of the case before, so each case has exactly one resistance set.
        player.resist.fill(0);
        player.resist[static_cast<std::size_t>(c.element)] = static_cast<std::uint8_t>(c.resistance);
        player.hp = 1000;
        hit(60, c.kind);
        EXPECT_EQ(1000 - player.hp, c.lost) << static_cast<int>(c.kind) << " at " << c.resistance;
    }
}

TEST_F(PlayerEffectTest, ABlindCharacterIsToldWhatHitHim)
{
    struct blind_case {
        pk kind;
        const char* message;
    } cases[] = {
        {pk::arrow, "何か鋭いもので攻撃された！"}, {pk::nether, "何か奇妙なもので攻撃された！"},
        {pk::fire, "火炎で攻撃された！"},          {pk::poison_gas, "毒で攻撃された！"},
        {pk::mana, "何かで攻撃された！"},
    };
    for (const blind_case& c : cases) {
        // Blindness and hit points are set again for each case, so no case depends on what the
        // last one did to the character.
        player.blind = 100;
        player.hp = 1000;
        init_messages();
        hit(5, c.kind);
        EXPECT_TRUE(said(c.message)) << c.message;
    }
}

TEST_F(PlayerEffectTest, TheCharactersOwnProjectionNeverHurtsHim)
{
    // Tested in two ways: by a direct call for his grid, and by a ball of radius 3 centred on him.
    EXPECT_FALSE(affect_player(WHO_PLAYER, 0, player.pos_y, player.pos_x, 100, pk::fire));
    fire_projection(WHO_PLAYER, 3, player.pos_y, player.pos_x, 100, pk::fire, proj_kill);
    EXPECT_EQ(player.hp, 1000);
}

TEST_F(PlayerEffectTest, NetherDrainsExperience)
{
    // Current and highest experience are set alike and the level is brought into line before the
    // drain.
    player.exp = player.exp_max = 10000;
    settle_experience_level();
    hit(10, pk::nether);
    // The loss is 200 plus a fiftieth of the total: 200 + 200 = 400, which leaves 9600.
    EXPECT_EQ(player.exp, 10000 - (200 + 10000 / 50));
    EXPECT_TRUE(said("生命力が体から吸い取られた気がする！"));
}

TEST_F(PlayerEffectTest, NexusFromNobodyTeleportsThePlainWay)
{
    player.skill_save = 100; // the level teleport and the stat swap are always resisted
    // The effect of nexus is drawn each time, hence forty rounds. Hit points are not refilled, but
    // 40 * 5 = 200 is well within 1000.
    for (int i = 0; i < 40; i++) {
        init_messages();
        // With nobody as the source there is no monster to be pulled to, so what is left is a
        // teleport within the level.
        fire_projection(WHO_NOBODY, 0, player.pos_y, player.pos_x, 5, pk::nexus, proj_kill);
        ASSERT_TRUE(in_level_interior(player.pos_y, player.pos_x));
        // The negative mark has to be on the grid where the character now stands, so the map has
        // followed him.
        EXPECT_LT(grid_monster[player.pos_y][player.pos_x], 0);
        EXPECT_FALSE(player.pos_y == 0 && player.pos_x == 0);
        // Set if the character had been moved to another level, which his saving throw must
        // prevent.
        EXPECT_FALSE(player.leave_level);
    }
}

} // namespace
