// Content checks of the shipped object kinds (lib/edit/jp/object.txt), compiled
// by the real edit-file loader from a copy of the runtime data tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/paths.h"
#include "data/effect_names.h"
#include "data/info.h"
#include "data/init.h"
#include "data/limits.h"
#include "data/object_info.h"
#include "data/player_info.h"
#include "player/magic.h"
#include "tests/support/files.h"
#include "town/store.h"

namespace {

// Messages the loader printed (unknown activations, parse errors).
std::vector<std::string> loader_messages;

void collect_message(const char* text) { loader_messages.emplace_back(text); }
void ignore_flush() {}

using pair_key = std::pair<int, int>;  // (tval, sval)

class ObjectKinds : public ::testing::Test {
protected:
    // The files whose records these checks read, in load order.
    static inline std::map<std::string, int> load_result;
    static inline std::map<pair_key, std::vector<int>> kinds_by_pair;

    static void SetUpTestSuite()
    {
        const std::string lib = copy_runtime_lib();
        init_directories(lib.c_str());
        set_info_message_hooks(collect_message, ignore_flush);
        const std::set<std::string_view> wanted = {"limits", "object", "artifact",
                                                   "p_hist", "p_race", "p_class"};
        for (const edit_file_step& step : edit_file_steps) {
            if (!wanted.count(step.stem)) continue;
            char quit[256] = "";
            load_result[step.stem] = try_edit_file_step(step, CACHE_IGNORE, quit, sizeof quit);
            if (load_result[step.stem] != 0) loader_messages.emplace_back(quit);
        }
        kinds_by_pair.clear();
        for (int i = 1; i < kind_head.record_count; ++i) {
            const kind_entry& k = kind_info[i];
            if (k.tval != 0) kinds_by_pair[{k.tval, k.sval}].push_back(i);
        }
    }

    static void TearDownTestSuite()
    {
        free_all_edit_files();
        set_info_message_hooks(nullptr, nullptr);
        free_directories();
    }

    void SetUp() override { ASSERT_EQ(load_result["object"], 0) << joined_messages(); }

    static std::string joined_messages()
    {
        std::string all;
        for (const std::string& m : loader_messages) all += sjis_to_utf8(m) + "\n";
        return all;
    }

    // The kind of a pair, or nullptr.
    static const kind_entry* kind_of(int tval, int sval)
    {
        auto it = kinds_by_pair.find({tval, sval});
        return it == kinds_by_pair.end() ? nullptr : &kind_info[it->second.front()];
    }

    static std::string display_name(const kind_entry& k)
    {
        return sjis_to_utf8(info_name(kind_head, k.display_name));
    }

    // The allocation chance of a kind at a level, interpolated between its points.
    static int chance_at(const kind_entry& k, int level)
    {
        int low = -1;
        int high = -1;
        for (int p = 0; p < alloc_point_count && k.alloc_chance[p] != 0; ++p) {
            if (k.alloc_level[p] <= level) low = p;
            else if (high < 0) high = p;
        }
        if (low < 0) return 0;
        const int l = k.alloc_level[low];
        const int p1 = k.alloc_chance[low];
        if (high < 0 || level == l) return p1;
        const int h = k.alloc_level[high];
        const int p2 = k.alloc_chance[high];
        return (p1 + (level - l) * (p2 - p1) / (h - l)) & 0xFF;
    }

    static int class_chance_at(int tval, int level)
    {
        int total = 0;
        for (int i = 1; i < kind_head.record_count; ++i)
            if (kind_info[i].tval == tval) total += chance_at(kind_info[i], level);
        return total;
    }
};

TEST_F(ObjectKinds, LoadsCleanlyWithEnoughKinds)
{
    for (const std::string& m : loader_messages) {
        // Source literals are Shift-JIS at run time, as the loader's messages are.
        EXPECT_EQ(m.find("未知の始動"), std::string::npos) << sjis_to_utf8(m);
    }
    int kinds = 0;
    for (int i = 1; i < kind_head.record_count; ++i) kinds += kind_info[i].tval != 0;
    EXPECT_GE(kinds, 450);
    // Kind 0 is only the glyph of a pile: it is never made.
    EXPECT_EQ(kind_info[0].tval, 0);
    EXPECT_EQ(kind_info[0].alloc_chance[0], 0);
    EXPECT_EQ(kind_info[0].default_char, '&');
}

TEST_F(ObjectKinds, FixedRolePairsExistExactlyOnce)
{
    struct range { int tval, lo, hi; const char* role; };
    const range required[] = {
        {5, 0, 0, "quest item"},
        {100, 1, 18, "gold"},
        {90, 0, 18, "spell books"}, {90, 20, 24, "spell books"},  // book 19 holds no spells
        {50, 0, 6, "instruments of the song groups"},
        {65, 0, 26, "wands (26 wonder)"},
        {55, 0, 30, "staffs of the charge table"},
        {39, 0, 11, "light sources"},
        {38, 1, 13, "dragon armour"},
        {75, 0, 3, "potions named by sval"},
        {75, 22, 22, "risk potion"},
        {75, 42, 56, "restore, gain and enlightenment potions"},
        {75, 61, 62, "long-lasting potions"},
        {80, 30, 36, "food named by sval"},
        {76, 0, 15, "magic dust of the throw table"},
        {41, 0, 0, "special amulet"}, {41, 2, 2, "special amulet"},
        {41, 10, 11, "special amulets"}, {41, 13, 17, "special amulets"},
        {45, 0, 0, "special ring"}, {45, 17, 21, "special rings"},
        {45, 23, 28, "special rings"}, {45, 31, 33, "special rings"}, {45, 41, 41, "plain ring"},
        {21, 50, 50, "victory weapon"}, {32, 50, 50, "victory crown"},
        {39, 1, 1, "start kit"}, {77, 0, 0, "start kit"}, {35, 1, 1, "start kit"},
        {70, 9, 9, "start kit"}, {75, 31, 31, "start kit"},
    };
    for (const range& r : required)
        for (int s = r.lo; s <= r.hi; ++s) {
            auto it = kinds_by_pair.find({r.tval, s});
            ASSERT_NE(it, kinds_by_pair.end()) << r.role << " " << r.tval << ":" << s;
            EXPECT_EQ(it->second.size(), 1u) << r.tval << ":" << s;
        }
    // The starting weapons, in the order of the creation list.
    const pair_key weapons[] = {{23, 0}, {23, 1}, {23, 10}, {21, 0}, {21, 11}, {21, 10},
                                {22, 0}, {22, 1}, {22, 10}, {23, 11}, {23, 20}, {23, 21},
                                {21, 1}, {21, 21}, {21, 20}, {22, 11}, {22, 20}};
    for (const pair_key& w : weapons)
        EXPECT_NE(kind_of(w.first, w.second), nullptr) << w.first << ":" << w.second;
}

TEST_F(ObjectKinds, RolesOfFixedKinds)
{
    for (int s = 0; s <= 3; ++s) ASSERT_NE(kind_of(75, s), nullptr) << s;
    for (int s = 48; s <= 56; ++s) ASSERT_NE(kind_of(75, s), nullptr) << s;
    for (int s = 0; s <= 11; ++s) ASSERT_NE(kind_of(39, s), nullptr) << s;
    for (int s = 1; s <= 18; ++s) ASSERT_NE(kind_of(100, s), nullptr) << s;
    for (const pair_key& p : {pair_key{65, 26}, pair_key{75, 22}, pair_key{75, 31}, pair_key{70, 9},
                              pair_key{21, 50}, pair_key{32, 50}, pair_key{5, 0}})
        ASSERT_NE(kind_of(p.first, p.second), nullptr) << p.first << ":" << p.second;
    // The potion names that select a naming exception, and the food of the start.
    const std::pair<int, const char*> potion_names[] = {
        {0, "水"}, {1, "果実水"}, {2, "苔の搾り汁"}, {3, "塩水"}};
    for (const auto& [sval, name] : potion_names)
        EXPECT_STREQ(info_name(kind_head, kind_of(75, sval)->display_name), name) << sval;
    EXPECT_EQ(kind_of(65, 26)->activation, EFFECT_WONDER_HACK);
    EXPECT_EQ(kind_of(75, 22)->activation, EFFECT_RISK_HACK);
    for (int s = 48; s <= 53; ++s) EXPECT_EQ(kind_of(75, s)->activation, EFFECT_GAIN_STR + s - 48);
    EXPECT_EQ(kind_of(75, 54)->activation, EFFECT_GAIN_ALL);
    EXPECT_EQ(kind_of(75, 56)->activation, EFFECT_KNOW_ALL);
    EXPECT_EQ(kind_of(75, 31)->activation, EFFECT_HEAL_CURE_1);
    EXPECT_EQ(kind_of(70, 9)->activation, EFFECT_WORD_RECALL);
    // Dragon armour breathes the dragon of its sval.
    for (const auto& [pair, ids] : kinds_by_pair) {
        if (pair.first == 38) {
            const kind_entry& k = kind_info[ids.front()];
            EXPECT_EQ(k.activation, EFFECT_DRAGON_BLACK + pair.second - 1) << display_name(k);
        }
    }
    // Light: the torch and lanterns give light, a lantern of sval 1 is unflavoured.
    for (int s = 0; s <= 11; ++s) EXPECT_NE(kind_of(39, s)->flags[2] & 0xF00u, 0u) << s;
    // Kinds made only as fixed artifacts or by code carry no allocation.
    for (const pair_key& p : {pair_key{21, 50}, pair_key{32, 50}, pair_key{5, 0}})
        EXPECT_EQ(kind_of(p.first, p.second)->alloc_chance[0], 0) << p.first << ":" << p.second;
    // Gold: worth something, never drawn as an object, and the mimic colour map
    // (colour -> sval) finds a coin of that colour.
    const std::pair<int, int> mimic[] = {{1, 15}, {2, 6}, {4, 14}, {5, 16}, {6, 13},
                                         {7, 3}, {9, 12}, {11, 11}, {13, 18}, {14, 17}};
    for (int s = 1; s <= 18; ++s) {
        EXPECT_GT(kind_of(100, s)->cost, 0) << s;
        EXPECT_EQ(kind_of(100, s)->alloc_chance[0], 0) << s;
        EXPECT_EQ(kind_of(100, s)->default_char, '$') << s;
    }
    for (const auto& [colour, sval] : mimic) EXPECT_EQ(kind_of(100, sval)->default_attr, colour);
}

TEST_F(ObjectKinds, PairsNamedByOtherContentExist)
{
    ASSERT_EQ(load_result["artifact"], 0) << joined_messages();
    ASSERT_EQ(load_result["p_class"], 0) << joined_messages();
    for (int a = 1; a < artifact_head.record_count; ++a) {
        const artifact_entry& art = artifact_info[a];
        if (art.name == 0) continue;
        EXPECT_NE(kind_of(art.tval, art.sval), nullptr)
            << "artifact " << a << " on " << int(art.tval) << ":" << int(art.sval);
        if (a < limits->first_normal_artifact) {
            EXPECT_TRUE(art.tval == 39 || art.tval == 41 || art.tval == 45) << "special artifact " << a;
        }
    }
    for (int c = 0; c < p_class_head.record_count; ++c) {
        const p_class_entry& cl = p_class_info[c];
        for (const start_item& it : cl.items) {
            if (it.tval == 0) continue;
            EXPECT_NE(kind_of(it.tval, it.sval), nullptr)
                << "class " << c << " starts with " << int(it.tval) << ":" << int(it.sval);
        }
        for (int b = 0; b < book_count; ++b) {
            if (cl.books[b]) {
                EXPECT_NE(kind_of(90, b), nullptr) << "class " << c << " book " << b;
            }
        }
    }
}

TEST_F(ObjectKinds, FlavouredClassesStayWithinTheirFlavours)
{
    // Highest sval each flavoured class may use (entries of its flavour list).
    const std::pair<int, int> caps[] = {{41, 23}, {45, 42}, {55, 31}, {65, 26}, {67, 26},
                                        {66, 18}, {70, 47}, {75, 63}, {76, 15}};
    for (const auto& [pair, ids] : kinds_by_pair) {
        const auto [tval, sval] = pair;
        for (const auto& [cap_tval, cap] : caps) {
            if (tval == cap_tval) {
                EXPECT_LE(sval, cap) << tval << ":" << sval;
            }
        }
        // Mushrooms (below sval 30) have 21 flavours; food from 30 has none.
        if (tval == 80) {
            EXPECT_TRUE(sval <= 20 || sval >= 30) << "mushroom sval " << sval;
        }
        // Lights above sval 11 have no flavour and are only made as artifacts.
        if (tval == 39 && sval > 11) {
            EXPECT_EQ(kind_info[ids.front()].alloc_chance[0], 0) << sval;
        }
    }
}

TEST_F(ObjectKinds, UsableKindsNameRealEffects)
{
    for (int i = 1; i < kind_head.record_count; ++i) {
        const kind_entry& k = kind_info[i];
        const bool device = k.tval == 55 || k.tval == 65 || k.tval == 66 || k.tval == 67;
        const bool read = k.tval == 70;
        const bool drunk = k.tval == 75 && k.sval > 2;  // 0-2 have built-in messages only
        const bool eaten = k.tval == 80 && (k.sval < 30 || k.sval > 36);
        if (device || read || drunk || eaten) {
            EXPECT_TRUE(k.activation >= 1 && k.activation <= 290) << display_name(k);
        } else if (k.tval != 38) {
            EXPECT_EQ(k.activation, 0) << display_name(k);
        }
    }
    // Rods and talismans recharge by their pval; a kind of 0 would never recharge.
    for (int i = 1; i < kind_head.record_count; ++i) {
        if (kind_info[i].tval == 66 || kind_info[i].tval == 67) {
            EXPECT_GT(kind_info[i].pval, 0) << display_name(kind_info[i]);
        }
    }
}

// The buildings' kind lists (building: tval:sval pairs, repeats left out) and
// the words of the town help that say what each one sells.
struct shop_row {
    int building;
    const char* help_number;  // the building's number in the town help
    const char* pairs;
    std::vector<std::pair<const char*, std::vector<int>>> words;  // help word, the classes it names
};

// A device's name is the name of its effect: across staffs, wands,
// talismans, rods and scrolls one effect has one name, and one name stands
// for one effect (stronger and weaker grades of it aside).
TEST_F(ObjectKinds, DeviceNamesAreOnePerEffect)
{
    std::map<int, std::set<std::string>> names_of_effect;
    std::map<std::string, std::set<std::string>> effects_of_name;
    int devices = 0;
    for (int i = 1; i < kind_head.record_count; ++i) {
        const kind_entry& k = kind_info[i];
        if (!(k.tval == 55 || k.tval == 65 || k.tval == 66 || k.tval == 67 || k.tval == 70) || !k.activation) continue;
        ++devices;
        const std::string name = display_name(k);
        std::string effect = effect_names[static_cast<std::size_t>(k.activation)];
        // HEAL_CURE_1 and HEAL_CURE_2 are grades of one effect.
        if (effect.size() > 2 && effect[effect.size() - 2] == '_' && std::isdigit(static_cast<unsigned char>(effect.back())))
            effect.resize(effect.size() - 2);
        names_of_effect[k.activation].insert(name);
        effects_of_name[name].insert(effect);
    }
    EXPECT_GT(devices, 100);
    for (const auto& [effect, names] : names_of_effect) {
        EXPECT_EQ(names.size(), 1u) << effect_names[static_cast<std::size_t>(effect)] << " has " << names.size() << " names";
    }
    for (const auto& [name, effects] : effects_of_name) {
        EXPECT_EQ(effects.size(), 1u) << name << " names " << effects.size() << " effects";
    }
}

TEST_F(ObjectKinds, ShopsSellWhatTheTownHelpSaysAndWhatBeginnersNeed)
{
    const std::vector<shop_row> shops = {
        {0, "1", "80:32 80:30 80:31 39:1 39:0 77:0 77:1 35:1 35:2 15:0 15:1 15:2 15:5 25:1 25:0 50:0 50:1 50:2 50:3",
         {{"食料", {80}}, {"明かり", {39}}, {"油壺", {77}}, {"外套", {35}}, {"矢弾", {15}}, {"つるはし", {25}}, {"楽器", {50}}}},
        {1, "2", "30:1 30:2 32:1 32:2 32:3 36:1 36:3 36:4 36:6 36:8 36:10 36:11 36:13 36:12 36:14 31:1 31:2 34:1 34:2 34:4 34:3",
         {{"鎧", {36}}, {"盾", {34}}, {"兜", {32}}, {"手袋", {31}}, {"長靴", {30}}}},
        {2, "3", "23:0 23:1 23:10 23:11 23:21 23:20 21:1 21:0 22:0 22:1 22:10 22:11 22:20 22:21 20:0 20:1 20:3 15:0 15:1 15:2 15:4 15:3 15:5",
         {{"剣", {23}}, {"斧", {22}}, {"鈍器", {21}}, {"長柄武器", {22}}, {"弓", {20}}, {"矢弾", {15}}}},
        {3, "4", "21:10 21:11 21:20 21:21 70:37 70:16 70:33 70:34 70:25 70:23 70:19 70:18 75:31 75:32 75:33 75:41 75:38 75:39",
         {{"鈍器", {21}}, {"巻物", {70}}, {"薬", {75}}}},
        {4, "5", "75:23 75:29 75:28 75:38 75:39 75:42 75:43 75:44 75:45 75:46 75:47 75:59 75:60 75:25 75:27 76:3 76:4 76:2 76:8 76:9 76:10 76:11 76:12",
         {{"薬", {75}}, {"魔法の粉", {76}}}},
        {5, "6", "45:23 45:4 45:17 45:9 45:10 45:26 45:24 45:25 65:9 65:10 65:8 65:17 65:16 65:6 65:15 65:4 65:12 65:13 55:12 55:13 55:10 55:11 55:14 55:15 55:4 55:5 55:8 55:9 41:4 41:6 41:15 41:14 41:13",
         {{"指輪", {45}}, {"アミュレット", {41}}, {"杖", {55}}, {"魔法棒", {65}}, {"ロッド", {67}}}},
        {8, "9", "90:0 90:1 90:2 90:3 90:10 90:11 90:12 90:13 70:14 70:26 70:12 70:27 70:28 70:29 70:30 70:31 70:9 90:20",
         {{"呪文書", {90}}, {"巻物", {70}}}},
    };
    // The town help is read as written (UTF-8), so its words are compared as
    // UTF-8 too.
    const std::string help = read_file(source_dir() + "/lib/help/jp/town.txt");
    ASSERT_FALSE(help.empty());
    // The rows above are the shops' own kind lists, as the game builds them.
    init_stores();
    std::set<pair_key> stocked;
    for (const shop_row& shop : shops) {
        SCOPED_TRACE("building " + std::to_string(shop.building));
        std::set<int> classes;
        std::set<pair_key> row;
        for (const char* p = shop.pairs; *p;) {
            int t = 0, s = 0, used = 0;
            ASSERT_EQ(std::sscanf(p, "%d:%d%n", &t, &s, &used), 2);
            EXPECT_NE(kind_of(t, s), nullptr) << "store stock " << t << ":" << s;
            classes.insert(t);
            row.insert({t, s});
            p += used;
            while (*p == ' ') ++p;
        }
        const building_record& built = buildings[static_cast<std::size_t>(shop.building)];
        std::set<pair_key> listed;
        for (int i = 0; i < built.kind_count; ++i) {
            const kind_entry& k = kind_info[built.kind_list[static_cast<std::size_t>(i)]];
            listed.insert({k.tval, k.sval});
        }
        EXPECT_EQ(listed, row) << "the shop's kind list differs from its row here";
        stocked.insert(row.begin(), row.end());
        // The building's line in the help: two spaces, its number, two spaces.
        const std::string key = std::string("    ") + shop.help_number + "  ";
        const std::size_t at = help.find(key);
        ASSERT_NE(at, std::string::npos);
        const std::string line = help.substr(at, help.find('\n', at) - at);
        std::set<int> said;
        for (const auto& [word, tvals] : shop.words) {
            if (line.find(sjis_to_utf8(word)) == std::string::npos) continue;
            for (int t : tvals) {
                said.insert(t);
                EXPECT_TRUE(classes.count(t)) << "the help says it sells class " << t;
            }
        }
        for (int t : classes) EXPECT_TRUE(said.count(t)) << "the help never mentions class " << t;
    }
    // Escape and healing can be bought, and every book is read by some class.
    bool phase_door = false;
    for (const pair_key& p : stocked) {
        const kind_entry* k = kind_of(p.first, p.second);
        if (k && k->activation == EFFECT_TELE_10) phase_door = true;
    }
    EXPECT_TRUE(phase_door) << "no shop sells the short teleport";
    for (const auto& [pair, ids] : kinds_by_pair) {
        if (pair.first != 90) continue;
        bool read = false;
        for (int c = 0; c < p_class_head.record_count; ++c) read |= p_class_info[c].books[pair.second] != 0;
        EXPECT_TRUE(read) << "no class reads book " << pair.second;
    }
    // A class that casts from a realm the bookshop sells can buy its first book.
    for (int c = 0; c < p_class_head.record_count; ++c) {
        const p_class_entry& cls = p_class_info[c];
        for (const auto& [first, last] : {std::pair{0, 9}, std::pair{10, 18}}) {
            int lowest = -1;
            for (int b = first; b <= last && lowest < 0; ++b)
                if (cls.books[b]) lowest = b;
            if (lowest >= 0) {
                EXPECT_TRUE(stocked.count({90, lowest})) << "class " << c << " cannot buy book " << lowest;
            }
        }
    }
    // Whatever its realms, every class that reads books can buy the one it
    // reads first (the shallowest of its books).
    int readers = 0;
    for (int c = 0; c < p_class_head.record_count; ++c) {
        const p_class_entry& cls = p_class_info[c];
        const kind_entry* first = nullptr;
        int first_book = -1;
        for (int b = 0; b < MAGIC_BOOK_COUNT; ++b) {
            const kind_entry* k = cls.books[b] ? kind_of(90, b) : nullptr;
            if (k && (!first || k->level < first->level)) first = k, first_book = b;
        }
        if (!first) continue;
        ++readers;
        EXPECT_TRUE(stocked.count({90, first_book})) << "class " << c << " cannot buy its first book " << first_book;
    }
    EXPECT_GE(readers, 6) << "the classes' books were not read";
}

TEST_F(ObjectKinds, EveryClassIsFoundAcrossTheDepths)
{
    // Classes a level can hold, with the shallowest level each should appear at.
    const std::pair<int, int> classes[] = {
        {15, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 1}, {25, 1}, {30, 1}, {31, 1}, {32, 1},
        {34, 1}, {35, 1}, {36, 1}, {39, 1}, {70, 1}, {75, 1}, {77, 1}, {80, 1}, {90, 1},
        {55, 1}, {65, 1}, {76, 1}, {41, 5}, {45, 5}, {50, 5}, {66, 5}, {67, 5}, {38, 40}};
    for (const auto& [tval, first] : classes)
        for (int level = first; level <= 127; ++level)
            ASSERT_GT(class_chance_at(tval, level), 0) << "class " << tval << " at level " << level;
    // The first level offers light, food, healing and escape.
    for (const pair_key& p : {pair_key{39, 0}, pair_key{80, 32}, pair_key{75, 31}, pair_key{70, 26}}) {
        const kind_entry* k = kind_of(p.first, p.second);
        ASSERT_NE(k, nullptr) << p.first << ":" << p.second;
        EXPECT_GT(chance_at(*k, 1), 0) << p.first << ":" << p.second;
    }
    // Deeper bands bring kinds native to them: in every band of ten levels down
    // to 80 some kinds first appear.
    for (int band = 0; band < 80; band += 10) {
        int native = 0;
        for (int i = 1; i < kind_head.record_count; ++i) {
            const kind_entry& k = kind_info[i];
            native += k.alloc_chance[0] != 0 && k.alloc_level[0] >= band && k.alloc_level[0] < band + 10;
        }
        EXPECT_GE(native, 10) << "levels " << band << "-" << band + 9;
    }
}

TEST_F(ObjectKinds, NamesAreUnique)
{
    std::set<std::string> english;
    std::set<std::pair<int, std::string>> japanese;  // unique within a class
    for (int i = 1; i < kind_head.record_count; ++i) {
        const kind_entry& k = kind_info[i];
        if (k.tval == 0) continue;
        EXPECT_TRUE(english.insert(info_name(kind_head, k.name)).second)
            << "N: " << info_name(kind_head, k.name);
        EXPECT_TRUE(japanese.insert({k.tval, info_name(kind_head, k.display_name)}).second)
            << "J: " << display_name(k);
    }
    for (const auto& [pair, ids] : kinds_by_pair)
        EXPECT_EQ(ids.size(), 1u) << "pair " << pair.first << ":" << pair.second;
}

TEST_F(ObjectKinds, EveryPotionCanBeBrewed)
{
    // The recipe dealer needs, for each potion, two other potions whose grades
    // (pval) are each at most its own and add up to its grade or one more.
    std::map<int, int> grade;
    for (const auto& [pair, ids] : kinds_by_pair)
        if (pair.first == 75) grade[pair.second] = kind_info[ids.front()].pval;
    for (const auto& [s, ps] : grade) {
        int pairs = 0;
        for (const auto& [a, pa] : grade)
            for (const auto& [b, pb] : grade)
                if (a < b && a != s && b != s && pa <= ps && pb <= ps && pa + pb >= ps &&
                    pa + pb <= ps + 1)
                    ++pairs;
        EXPECT_GE(pairs, 3) << "potion sval " << s << " grade " << ps;
    }
}

}  // namespace
