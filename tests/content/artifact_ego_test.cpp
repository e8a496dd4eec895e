// Checks of the shipped artifact, ego-item and material-prefix files, compiled
// by the real edit-file compiler from a copy of the runtime data tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/paths.h"
#include "data/flag_names.h"
#include "data/info.h"
#include "data/init.h"
#include "data/limits.h"
#include "data/object_info.h"
#include "tests/support/files.h"

namespace {

// Slay slots of K: lines.
constexpr int slay_evil = 0, slay_animal = 2, brand_acid = 11, brand_elec = 12, brand_fire = 13,
              brand_cold = 14, brand_poison = 15, brand_light = 16, brand_dark = 17;

// The value flags of word 1: an item with any of them needs a pval.
constexpr std::uint32_t value_flags1 =
    OBJ1_STR | OBJ1_INT | OBJ1_WIS | OBJ1_DEX | OBJ1_CON | OBJ1_CHR | OBJ1_STEALTH |
    OBJ1_PERCEPTION | OBJ1_INFRA | OBJ1_TUNNEL | OBJ1_SPEED | OBJ1_BLOWS | OBJ1_SHOTS |
    OBJ1_MANA | OBJ1_HEALTH | OBJ1_SP_DUR | OBJ1_SP_DAM | OBJ1_SP_INF | OBJ1_MIGHT | OBJ1_RANGE;

// Classes that object generation gives ego types to.
const std::set<int> ego_classes = {15, 20, 21, 22, 23, 25, 30, 31, 32, 34, 35, 36, 38};

const char* const tested_stems[] = {"limits", "object", "artifact", "ego_item", "w_prefix",
                                    "a_prefix"};

class ShippedItems : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        load_errors.clear();
        load_notes.clear();
        // Notes such as "未知の始動 '%s'。" (a misspelt U: name) do not stop the
        // load, so they are collected and checked on their own.
        set_info_message_hooks([](const char* text) { load_notes += sjis_to_utf8(text) + "\n"; },
                               [] {});
        init_directories(copy_runtime_lib().c_str());
        for (const edit_file_step& step : edit_file_steps) {
            bool wanted = false;
            for (const char* stem : tested_stems) wanted |= std::strcmp(step.stem, stem) == 0;
            if (!wanted) continue;
            char quit[512] = "";
            if (try_edit_file_step(step, CACHE_IGNORE, quit, sizeof quit) != 0)
                load_errors += std::string(step.stem) + ": " + quit + "\n";
        }
        set_info_message_hooks(nullptr, nullptr);
    }
    static void TearDownTestSuite() { free_all_edit_files(); }

    void SetUp() override { ASSERT_EQ(load_errors, "") << "the item files must compile"; }

    static const kind_entry* find_kind(int tval, int sval)
    {
        for (int i = 1; i < kind_head.record_count; i++)
            if (kind_info[i].name && kind_info[i].tval == tval && kind_info[i].sval == sval)
                return &kind_info[i];
        return nullptr;
    }
    static bool kind_exists(int tval, int sval) { return find_kind(tval, sval) != nullptr; }
    // A kind without allocation points is never made at random: only as an artifact.
    static bool artifact_only_kind(int tval, int sval)
    {
        const kind_entry* k = find_kind(tval, sval);
        return k && k->alloc_chance[0] == 0;
    }
    static bool kind_in_range(int tval, int lo, int hi)
    {
        for (int s = lo; s <= hi; s++)
            if (kind_exists(tval, s)) return true;
        return false;
    }
    static bool kind_material_used(const std::set<int>& tvals, int material)
    {
        for (int i = 1; i < kind_head.record_count; i++)
            if (kind_info[i].name && tvals.count(kind_info[i].tval) &&
                kind_info[i].material == material)
                return true;
        return false;
    }
    static bool ego_covers(const ego_item_entry& e, int tval)
    {
        for (const ego_item_class& c : e.classes)
            if (c.tval == tval) return true;
        return false;
    }

    static std::string load_errors;
    static std::string load_notes;
};
std::string ShippedItems::load_errors;
std::string ShippedItems::load_notes;

// Every activation and flag name is one the compiler knows.
TEST_F(ShippedItems, LoadingLeavesNoNotes)
{
    EXPECT_EQ(load_notes, "");
}

// Ego types that effects, curses and branding give by number must be the egos
// those effects announce ("は炎のオーラで覆われた！" makes ego 69 on a weapon).
TEST_F(ShippedItems, EgoIndicesUsedByNumberHoldTheirEgos)
{
    struct numbered {
        int index;
        bool ammunition;      // missiles (tval 15) rather than melee weapons (21-23)
        int slay_slot;        // slot that must multiply by at least two, or -1
        std::uint32_t flag2;  // word-2 flag that must be present, or 0
    };
    const numbered brands[] = {
        {65, false, brand_acid, 0},    {67, false, brand_elec, 0},   {69, false, brand_fire, 0},
        {71, false, brand_cold, 0},    {73, false, brand_light, 0},  {75, false, brand_dark, 0},
        {77, false, brand_poison, 0},  {81, false, slay_animal, 0},  {95, false, slay_evil, 0},
        {113, false, -1, OBJ2_WOUNDING}, {129, true, slay_animal, 0}, {138, true, slay_evil, 0},
        {139, true, brand_acid, 0},    {140, true, brand_elec, 0},   {141, true, brand_fire, 0},
        {142, true, brand_cold, 0},    {143, true, brand_poison, 0}, {144, true, brand_light, 0},
        {145, true, brand_dark, 0},    {146, true, -1, OBJ2_WOUNDING},
    };
    ASSERT_GT(ego_item_head.record_count, 150);
    for (const numbered& b : brands) {
        SCOPED_TRACE("ego " + std::to_string(b.index));
        const ego_item_entry& e = ego_item_info[b.index];
        ASSERT_NE(e.name, 0u);
        if (b.ammunition) {
            EXPECT_TRUE(ego_covers(e, 15));
        } else {
            for (int tval : {21, 22, 23}) EXPECT_TRUE(ego_covers(e, tval)) << tval;
        }
        if (b.slay_slot >= 0) {
            EXPECT_GE(int(e.slays[b.slay_slot]), 20);
        }
        if (b.flag2) {
            EXPECT_NE(e.flags[1] & b.flag2, 0u);
        }
        EXPECT_EQ(e.flags[2] & OBJ3_LIGHT_CURSE, 0u) << "a brand is a blessing, not a curse";
        EXPECT_GT(e.cost, 0);
        EXPECT_GT(e.rarity, 0);
    }

    // 149 and 150 replace a weapon and a body armour struck by the dark curse:
    // cursed, worthless, and never rolled at random.
    const struct {
        int index;
        std::vector<int> tvals;
    } cursed[] = {{149, {21, 22, 23}}, {150, {36}}};
    for (const auto& c : cursed) {
        SCOPED_TRACE("ego " + std::to_string(c.index));
        const ego_item_entry& e = ego_item_info[c.index];
        ASSERT_NE(e.name, 0u);
        for (int tval : c.tvals) EXPECT_TRUE(ego_covers(e, tval)) << tval;
        EXPECT_NE(e.flags[2] & OBJ3_LIGHT_CURSE, 0u);
        EXPECT_EQ(e.cost, 0);
        EXPECT_EQ(e.rarity, 0);
    }
}

TEST_F(ShippedItems, EveryEgoFitsTheClassesItNames)
{
    int named = 0;
    for (int i = 1; i < ego_item_head.record_count; i++) {
        const ego_item_entry& e = ego_item_info[i];
        if (!e.name) continue;
        named++;
        SCOPED_TRACE(std::string("ego ") + std::to_string(i) + " " +
                     info_name(ego_item_head, e.name));
        EXPECT_NE(e.display_name, 0u);
        int slots = 0;
        for (const ego_item_class& c : e.classes) {
            if (!c.tval) continue;
            slots++;
            EXPECT_TRUE(ego_classes.count(c.tval)) << "class " << int(c.tval) << " takes no egos";
            EXPECT_LE(c.min_sval, c.max_sval);
            EXPECT_TRUE(kind_in_range(c.tval, c.min_sval, c.max_sval))
                << "no kind of class " << int(c.tval);
        }
        EXPECT_GT(slots, 0);
        if (e.flags[0] & value_flags1) {
            EXPECT_GT(e.max_pval, 0) << "value flags need a pval";
        }
        EXPECT_LE(e.ability_kind, 5);
        if (e.damage_percent) {
            EXPECT_GE(e.damage_percent, 50);
            EXPECT_LE(e.damage_percent, 200);
        }
        if (e.min_weight && e.max_weight) {
            EXPECT_LE(e.min_weight, e.max_weight);
        }
        const bool cursed = e.flags[2] & OBJ3_LIGHT_CURSE;
        if (i != 149 && i != 150) {
            EXPECT_GT(e.rarity, 0);
        }
        // A cursed ego is worthless; a blessing must be worth something.
        if (cursed) {
            EXPECT_EQ(e.cost, 0);
        } else {
            EXPECT_GT(e.cost, 0);
        }
    }
    EXPECT_GE(named, 160);
}

// The first egos turn up by depth 10 on every class that takes them, and each
// class can also come out cursed (the generator picks a cursed ego for bad rolls).
TEST_F(ShippedItems, EgosReachEveryClassEarlyAndCanBeCursed)
{
    for (int tval : ego_classes) {
        if (tval == 38) continue;  // dragon armour is deep by nature
        SCOPED_TRACE("class " + std::to_string(tval));
        bool early = false, curse = false;
        for (int i = 1; i < ego_item_head.record_count; i++) {
            const ego_item_entry& e = ego_item_info[i];
            if (!e.name || !e.rarity || !ego_covers(e, tval)) continue;
            const bool cursed = e.flags[2] & OBJ3_LIGHT_CURSE;
            if (!cursed && e.level <= 10) early = true;
            if (cursed) curse = true;
        }
        EXPECT_TRUE(early);
        EXPECT_TRUE(curse);
    }
}

TEST_F(ShippedItems, ArtifactsSitOnKindsThatExist)
{
    ASSERT_NE(limits, nullptr);
    const int first_normal = limits->first_normal_artifact;
    ASSERT_GT(first_normal, 1);
    int named = 0;
    for (int i = 1; i < artifact_head.record_count; i++) {
        const artifact_entry& a = artifact_info[i];
        if (!a.name) continue;
        named++;
        SCOPED_TRACE(std::string("artifact ") + std::to_string(i) + " " +
                     info_name(artifact_head, a.name));
        EXPECT_NE(a.display_name, 0u);
        EXPECT_TRUE(kind_exists(a.tval, a.sval)) << int(a.tval) << ":" << int(a.sval);
        const bool jewel_or_light = a.tval == 39 || a.tval == 41 || a.tval == 45;
        // Below the first normal artifact only lights and jewellery are made whole,
        // on kinds of their own whose names read whole ("★魔除け『眠らぬ瞳』").
        if (i < first_normal) {
            EXPECT_TRUE(jewel_or_light);
            EXPECT_TRUE(artifact_only_kind(a.tval, a.sval)) << int(a.tval) << ":" << int(a.sval);
        } else {
            EXPECT_TRUE(ego_classes.count(a.tval)) << "not a weapon or armour class";
        }
        if (a.prefix) {
            const bool weapon = a.tval >= 21 && a.tval <= 23;
            EXPECT_TRUE(weapon || a.tval == 36) << "only weapons and body armour take prefixes";
            const info_header& head = weapon ? w_prefix_head : a_prefix_head;
            const prefix_entry* prefixes = weapon ? w_prefix_info : a_prefix_info;
            ASSERT_LT(a.prefix, head.record_count);
            EXPECT_NE(prefixes[a.prefix].name, 0u) << "prefix " << int(a.prefix);
        }
        EXPECT_GT(a.rarity, 0);
        EXPECT_GE(a.level, 1);
        EXPECT_LE(a.level, 100);
        EXPECT_GT(a.cost, 0);
        // A U: line whose name is unknown leaves a recharge time without an activation.
        if (a.recharge_time || a.recharge_dice) {
            EXPECT_NE(a.activation, 0);
        }
        EXPECT_EQ((a.flags[0] & value_flags1) != 0, a.pval != 0)
            << "a pval needs value flags and value flags need a pval";
    }
    EXPECT_GE(named, 150);
    for (int i = 1; i < first_normal; i++) EXPECT_NE(artifact_info[i].name, 0u) << i;

    // The master of the abyss drops these two when it falls.
    const struct {
        int index, tval, sval;
    } chosen[] = {{141, 21, 50}, {54, 32, 50}};
    for (const auto& c : chosen) {
        SCOPED_TRACE("artifact " + std::to_string(c.index));
        ASSERT_LT(c.index, artifact_head.record_count);
        const artifact_entry& a = artifact_info[c.index];
        ASSERT_NE(a.name, 0u);
        EXPECT_EQ(a.tval, c.tval);
        EXPECT_EQ(a.sval, c.sval);
        EXPECT_EQ(a.level, 100);
        EXPECT_TRUE(artifact_only_kind(c.tval, c.sval)) << "found only on the master's body";
    }
}

TEST_F(ShippedItems, NoTwoRecordsShareAName)
{
    struct table {
        const char* what;
        const info_header* head;
        std::vector<std::uint32_t> names;
    };
    std::vector<table> tables(4);
    tables[0] = {"artifact", &artifact_head, {}};
    tables[1] = {"ego_item", &ego_item_head, {}};
    tables[2] = {"w_prefix", &w_prefix_head, {}};
    tables[3] = {"a_prefix", &a_prefix_head, {}};
    for (int i = 1; i < artifact_head.record_count; i++)
        tables[0].names.insert(tables[0].names.end(),
                               {artifact_info[i].name, artifact_info[i].display_name});
    for (int i = 1; i < ego_item_head.record_count; i++)
        tables[1].names.insert(tables[1].names.end(),
                               {ego_item_info[i].name, ego_item_info[i].display_name});
    for (int i = 1; i < w_prefix_head.record_count; i++)
        tables[2].names.insert(tables[2].names.end(),
                               {w_prefix_info[i].name, w_prefix_info[i].display_name});
    for (int i = 1; i < a_prefix_head.record_count; i++)
        tables[3].names.insert(tables[3].names.end(),
                               {a_prefix_info[i].name, a_prefix_info[i].display_name});
    for (const table& t : tables) {
        std::set<std::string> seen;
        for (std::uint32_t offset : t.names) {
            if (!offset) continue;
            const std::string name = info_name(*t.head, offset);
            EXPECT_TRUE(seen.insert(name).second) << t.what << ": " << name;
        }
    }
}

// Prefixes are drawn uniformly from 1 .. count - 1, so the tables have no
// holes, and every prefix must be able to land on some kind of its classes.
TEST_F(ShippedItems, PrefixTablesAreSound)
{
    struct table {
        const char* what;
        const info_header* head;
        const prefix_entry* info;
        std::set<int> tvals;
        bool weapon;
    };
    const table tables[] = {{"w_prefix", &w_prefix_head, w_prefix_info, {21, 22, 23}, true},
                            {"a_prefix", &a_prefix_head, a_prefix_info, {36}, false}};
    for (const table& t : tables) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(t.info[0].name, 0u) << "index 0 means no prefix";
        int named = 0, highest = 0, shop = 0, good = 0;
        for (int i = 1; i < t.head->record_count; i++) {
            const prefix_entry& p = t.info[i];
            if (!p.name) continue;
            named++;
            highest = i;
            SCOPED_TRACE(info_name(*t.head, p.name));
            EXPECT_NE(p.display_name, 0u);
            EXPECT_GT(p.rarity, 0);
            EXPECT_GE(p.weight_percent, 40);
            EXPECT_LE(p.weight_percent, 150);
            EXPECT_GE(p.cost_percent, 30);
            EXPECT_LE(p.cost_percent, 1000);
            if (t.weapon) {
                EXPECT_GE(p.damage_percent, 70);
                EXPECT_LE(p.damage_percent, 150);
            }
            if (p.required_material) {
                EXPECT_TRUE(kind_material_used(t.tvals, p.required_material))
                    << "no kind is made of material " << int(p.required_material);
            }
            shop += (p.flags & PREFIX_SHOP) != 0;
            good += (p.flags & PREFIX_GOOD) != 0;
        }
        EXPECT_GE(named, 15);
        EXPECT_EQ(named, highest) << "a hole in the table";
        EXPECT_GT(shop, 0);
        EXPECT_GT(good, 0);
    }
}

}  // namespace
