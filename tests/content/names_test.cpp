// Names as the player sees them, built by the game's own naming code from the
// shipped files: every monster ego on every race it fits, and every material
// prefix and ego type on every kind they fit, stays within the width the
// monster list and the inventory give it, and an ego never repeats its race.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/paths.h"
#include "data/flag_names.h"
#include "data/info.h"
#include "data/init.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "data/player_info.h"
#include "monster/monster.h"
#include "object/describe.h"
#include "object/object.h"
#include "tests/support/files.h"

namespace {

// Widest names, in screen cells (one byte of code page 932 is one cell).
constexpr std::size_t monster_name_cells = 24;
constexpr std::size_t object_name_cells = 30;

std::vector<std::string> loader_messages;
void collect_message(const char* text) { loader_messages.emplace_back(text); }
// The hook setter takes a flush callback along with the message one; nothing is buffered here, so
// it does nothing.
void ignore_flush() {}

// The kanji of a code page 932 text (lead bytes 0x88-0x9F and 0xE0-0xFC).
std::set<std::uint16_t> kanji_of(std::string_view text)
{
    // A set of two-byte codes, so a kanji used twice counts once and the order of the text is
    // lost.
    std::set<std::uint16_t> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        // Single-byte characters, half-width katakana included, are passed over, and so is a lead
        // byte that ends the text with no second byte to pair it with.
        if (!lead || i + 1 >= text.size()) continue;
        // Lead bytes 0x81-0x87 carry kana and symbols, which different names may share freely. The
        // bytes 0x97 0xB3 give the code 0x97B3.
        if (c >= 0x88) out.insert(static_cast<std::uint16_t>(c << 8 | static_cast<unsigned char>(text[i + 1])));
        // Steps over the second byte, which may itself lie in the lead range and would otherwise
        // start a false pair.
        ++i;
    }
    return out;
}

// Whether needle occurs in text starting on a character boundary.
bool contains_text(std::string_view text, std::string_view needle)
{
    // Moves by whole characters because a plain byte search can match across two of them. In the
    // bytes 83 83 41 the needle 83 41 sits at offset 1, but the walk goes from 0 to 2 and rightly
    // misses it. Adding the needle's size to i, not subtracting it from the text's, keeps a needle
    // longer than the text from wrapping the unsigned bound. An empty needle matches at once.
    for (std::size_t i = 0; i + needle.size() <= text.size();) {
        if (text.compare(i, needle.size(), needle) == 0) return true;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        i += ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
    }
    return false;
}

class Names : public ::testing::Test {
protected:
    // Result of each loading step by file stem, filled once for the suite and read before every
    // test.
    static inline std::map<std::string, int> load_result;

    // Loads the tables once for all the tests, which then only read them. The directories and
    // message hooks are set before the first step runs.
    static void SetUpTestSuite()
    {
        const std::string lib = copy_runtime_lib();
        init_directories(lib.c_str());
        set_info_message_hooks(collect_message, ignore_flush);
        const std::set<std::string_view> wanted = {"limits", "object", "artifact", "ego_item", "w_prefix",
                                                   "a_prefix", "monster", "unique", "ego_mon", "shop_own"};
        // Steps run in the order of edit_file_steps; the set above only selects them and its own
        // order has no effect.
        for (const edit_file_step& step : edit_file_steps) {
            if (!wanted.count(step.stem)) continue;
            char quit[256] = "";
            // A failed step does not stop the loop. Its nonzero result is kept for SetUp to report
            // under the file's stem.
            load_result[step.stem] = try_edit_file_step(step, CACHE_IGNORE, quit, sizeof quit);
        }
    }
    static void TearDownTestSuite() { free_all_edit_files(); }

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running on tables that did not load. A
        // step that never ran leaves no entry and passes, which is one reason the tests also check
        // how many records they saw.
        for (const auto& [stem, result] : load_result) ASSERT_EQ(result, 0) << stem;
    }

    // Builds a name through the game's own code; callers pass 0 for an ego or unique that is not
    // wanted. The buffer is far larger than the 24 cells allowed, so an overlong name still
    // measures as too long.
    static std::string monster(int r, int ego, int u)
    {
        char buf[160];
        monster_name(buf, sizeof buf, r, ego, u);
        return buf;
    }
    static bool ego_fits(const ego_mon_entry& e, const monster_entry& race)
    {
        // One shared bit with required_flags is enough, while a single forbidden bit rules the
        // race out. An ego with no required bits therefore fits no race, and one of rarity 0 is
        // left out.
        return e.rarity && (race.flags[3] & e.required_flags) && !(race.flags[3] & e.forbidden_flags);
    }
};

TEST_F(Names, MonsterNamesFitTheListAndEgosNeverRepeatTheirRace)
{
    std::vector<std::string> too_long, repeated;
    int pairs = 0;
    for (int r = 1; r < monster_head.record_count; ++r) {
        const monster_entry& race = monster_info[r];
        if (!race.name) continue;
        // The bare name serves twice: its width is checked for every named race, and its kanji are
        // what the egos are compared with.
        const std::string plain = monster(r, 0, 0);
        if (plain.size() > monster_name_cells) too_long.push_back(sjis_to_utf8(plain));
        // Races without this flag take no egos, so only their bare name is measured.
        if (!(race.flags[0] & MON1_EGO)) continue;
        const std::set<std::uint16_t> race_kanji = kanji_of(plain);
        for (int e = 1; e < ego_mon_head.record_count; ++e) {
            const ego_mon_entry& ego = ego_mon_info[e];
            if (!ego.name || !ego_fits(ego, race)) continue;
            ++pairs;
            const std::string name = monster(r, e, 0);
            if (name.size() > monster_name_cells) too_long.push_back(sjis_to_utf8(name));
            // Takes the kanji of the ego's own name, not of the assembled one, since that also
            // holds the race's kanji and would match itself.
            for (std::uint16_t k : kanji_of(info_name(ego_mon_head, ego.display_name)))
                if (race_kanji.count(k)) {
                    // One shared kanji is enough; leaving the loop lists each pair once however
                    // many they share.
                    repeated.push_back(sjis_to_utf8(name));
                    break;
                }
        }
    }
    for (int u = 1; u < unique_head.record_count; ++u) {
        if (!unique_info[u].name) continue;
        // A unique is named through its race as well as its own number, so both are passed.
        const std::string name = monster(unique_info[u].race, 0, u);
        if (name.size() > monster_name_cells) too_long.push_back(sjis_to_utf8(name));
    }
    // With empty tables the loops above would find no fault and the test would pass without
    // checking anything.
    EXPECT_GT(pairs, 500) << "the ego and race tables were not read";
    std::string report;
    // Names are gathered first and reported together, so one run shows the whole list to be
    // shortened.
    for (const std::string& n : too_long) report += n + "\n";
    EXPECT_TRUE(too_long.empty()) << too_long.size() << " monster names wider than " << monster_name_cells
                                  << " cells:\n" << report;
    report.clear();
    for (const std::string& n : repeated) report += n + "\n";
    EXPECT_TRUE(repeated.empty()) << repeated.size() << " egos repeat a word of their race:\n" << report;
}

// Every kind with every prefix its material takes (and none) and every ego
// type that fits the result, as generation would pair them.
TEST_F(Names, ObjectNamesFitTheInventory)
{
    std::vector<std::string> too_long;
    int combinations = 0;
    // Whether an ego type may go on the object as assembled. Zero in the material or a weight
    // bound means no limit, and both weight bounds are inclusive: with a minimum of 50 and a
    // maximum of 0, a weight of 50 fits and 49 does not. One matching class with the sval in its
    // range is then enough.
    auto fits = [](const ego_item_entry& e, const object_record& o) {
        if (!e.rarity) return false;
        if (e.required_material && e.required_material != object_material(o)) return false;
        const int w = object_weight(o);
        if ((e.min_weight && w < e.min_weight) || (e.max_weight && w > e.max_weight)) return false;
        for (const ego_item_class& c : e.classes)
            if (c.tval && c.tval == o.tval && o.sval >= c.min_sval && o.sval <= c.max_sval) return true;
        return false;
    };
    for (int k = 1; k < kind_head.record_count; ++k) {
        const kind_entry& kind = kind_info[k];
        // Gold and the quest item take their names from fixed word lists.
        if (!kind.name || !kind.tval || kind.tval == TV_GOLD || kind.tval == TV_QUEST) continue;
        // Prefix 0 is no prefix, so every kind is tried bare even when it takes none.
        std::vector<int> prefixes = {0};
        const bool weapon = tval_is_weapon(kind.tval), armour = kind.tval == TV_SOFT_ARMOR;
        // Soft armour has its own prefix table. Kinds that are neither weapon nor soft armour also
        // get the weapon table here, but the test below keeps them from using it.
        const info_header& head = armour ? a_prefix_head : w_prefix_head;
        const prefix_entry* table = armour ? a_prefix_info : w_prefix_info;
        if (weapon || armour)
            for (int p = 1; p < head.record_count; ++p)
                if (table[p].rarity && (!table[p].required_material || table[p].required_material == kind.material))
                    prefixes.push_back(p);
        for (int p : prefixes) {
            // A fresh zeroed record for each prefix. The prefix must be set before the ego loop,
            // because fits asks for the material and weight of this record, not of the kind.
            object_record o{};
            o.kind = static_cast<std::int16_t>(k);
            o.tval = kind.tval;
            o.sval = kind.sval;
            o.number = 1;
            o.prefix = static_cast<std::uint8_t>(p);
            o.ident = IDENT_KNOWN;
            // Starts at 0 for the object without an ego; that pass skips the fit test, as entry 0
            // is no ego type.
            for (int e = 0; e < ego_item_head.record_count; ++e) {
                if (e && (!ego_item_info[e].name || !fits(ego_item_info[e], o))) continue;
                o.e_idx = static_cast<std::uint8_t>(e);
                char buf[256];
                describe_object_plain(buf, sizeof buf, o, false, DESC_PLAIN);
                ++combinations;
                // Bytes stand for cells here, so the length is taken before the conversion to
                // UTF-8, where a kanji would count three bytes.
                if (std::strlen(buf) > object_name_cells) too_long.push_back(sjis_to_utf8(buf));
            }
        }
    }
    EXPECT_GT(combinations, 5000) << "the kind, prefix and ego tables were not read";
    std::string report;
    for (const std::string& n : too_long) report += n + "\n";
    EXPECT_TRUE(too_long.empty()) << too_long.size() << " object names wider than " << object_name_cells
                                  << " cells:\n" << report;
}

// Egos whose names speak of an edge belong on edged weapons only: swords,
// polearms and arrowheads, never on maces, armour or jewellery.
TEST_F(Names, BladeEgosOnlyOnEdgedWeapons)
{
    // The literals are code page 932, as the names in memory are.
    const std::vector<std::string> edge_words = {"刃", "業物", "鋭利"};
    int blade_egos = 0;
    for (int e = 1; e < ego_item_head.record_count; ++e) {
        const ego_item_entry& ego = ego_item_info[e];
        if (!ego.name) continue;
        const std::string name = info_name(ego_item_head, ego.display_name);
        bool edged = false;
        for (const std::string& w : edge_words) edged |= contains_text(name, w);
        if (!edged) continue;
        ++blade_egos;
        // Checks the classes the table allows, not generated objects, so a wrong class shows even
        // if no shipped kind falls in its sval range. A tval of 0 is an empty slot.
        for (const ego_item_class& c : ego.classes) {
            if (!c.tval) continue;
            EXPECT_TRUE(c.tval == TV_SWORD || c.tval == TV_POLEARM || c.tval == TV_SHOT)
                << sjis_to_utf8(name) << " may go on class " << int{c.tval};
        }
    }
    // Fails if no ego name holds any of the words, as after a renaming, when the loop would check
    // nothing.
    EXPECT_GT(blade_egos, 0);
}

// A shop owner's personal name belongs to the owner alone: no artifact and no
// unique carries it (the owner's last run of two or more katakana is the
// name; the words before it are the epithet).
TEST_F(Names, OwnersShareTheirNamesWithNoArtifactOrUnique)
{
    // Splits a text into its runs of two or more katakana, in order. Any other character ends a
    // run, so ドワーフのガン gives ドワーフ and ガン, and the caller takes the last.
    auto katakana_runs = [](std::string_view text) {
        std::vector<std::string> runs;
        std::string run;
        int length = 0;
        // Closes the current run, keeping it only if long enough. Length counts characters, as
        // run.size() would give twice that. Calling it with no run open is harmless.
        auto finish = [&] {
            if (length >= 2) runs.push_back(run);
            run.clear();
            length = 0;
        };
        for (std::size_t i = 0; i < text.size();) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
            if (lead && i + 1 < text.size()) {
                const unsigned code = c << 8 | static_cast<unsigned char>(text[i + 1]);
                // The katakana row of the code page plus the long-vowel mark, which lies apart at
                // 0x815B; without it a name would break in two at each long vowel.
                if ((code >= 0x8340 && code <= 0x8396) || code == 0x815B) {
                    run += text.substr(i, 2);
                    ++length;
                } else {
                    finish();
                }
                i += 2;
            } else {
                finish();
                ++i;
            }
        }
        // A name usually ends the text, with no later character to close its run.
        finish();
        return runs;
    };
    std::vector<std::string> others;
    for (int a = 1; a < artifact_head.record_count; ++a)
        if (artifact_info[a].name) others.push_back(info_name(artifact_head, artifact_info[a].display_name));
    for (int u = 1; u < unique_head.record_count; ++u)
        if (unique_info[u].name) others.push_back(info_name(unique_head, unique_info[u].display_name));
    int owners = 0;
    // Unlike the artifact and unique tables, owners are read from record 0.
    for (int o = 0; o < shop_own_head.record_count; ++o) {
        if (!shop_own_info[o].name) continue;
        ++owners;
        const std::string owner = info_name(shop_own_head, shop_own_info[o].display_name);
        const std::vector<std::string> runs = katakana_runs(owner);
        // An owner without such a run has no name to compare, but is still counted above.
        if (runs.empty()) continue;
        for (const std::string& other : others) {
            // The name is looked for anywhere in the other text, so being part of a longer word
            // there also fails.
            EXPECT_FALSE(contains_text(other, runs.back()))
                << sjis_to_utf8(owner) << " shares a name with " << sjis_to_utf8(other);
        }
    }
    EXPECT_GT(owners, 30);
}

// Dragon-scale armour is named for a dragon the player can meet: the armour's
// name without "の鱗鎧" is a dragon's name, or one with "竜" for "の竜".
TEST_F(Names, DragonArmourNamesDragonsThatExist)
{
    const std::string suffix = "の鱗鎧", dragon = "竜", of_dragon = "の竜";
    std::vector<std::string> dragons;
    for (int r = 1; r < monster_head.record_count; ++r)
        if (monster_info[r].name && (monster_info[r].flags[3] & MON4_DRAGON))
            dragons.push_back(monster(r, 0, 0));
    int armours = 0;
    for (int k = 1; k < kind_head.record_count; ++k) {
        if (!kind_info[k].name || kind_info[k].tval != TV_DRAG_ARMOR) continue;
        ++armours;
        std::string base = info_name(kind_head, kind_info[k].display_name);
        // Both the compare and the resize below subtract the suffix's size, so the name must be at
        // least that long. It must be longer still because an empty base would be found in every
        // dragon's name.
        ASSERT_GT(base.size(), suffix.size());
        ASSERT_EQ(base.compare(base.size() - suffix.size(), suffix.size(), suffix), 0) << sjis_to_utf8(base);
        base.resize(base.size() - suffix.size());
        std::string spelled = base;
        const std::size_t at = spelled.rfind(dragon);
        // Builds the second spelling by changing the last 竜. For 赤竜 it is at byte 2 and follows 赤,
        // so the result is 赤の竜; 赤の竜 itself already has の before it and stays as it is. A 竜 at the
        // very start has nothing before it and is left alone.
        if (at != std::string::npos && at >= 2 && spelled.compare(at - 2, 2, "の") != 0) spelled.replace(at, dragon.size(), of_dragon);
        bool found = false;
        // Either spelling may be just part of the dragon's name, so a longer name that contains it
        // counts as found.
        for (const std::string& d : dragons) found |= contains_text(d, base) || contains_text(d, spelled);
        EXPECT_TRUE(found) << sjis_to_utf8(base) << " names no dragon";
    }
    EXPECT_GE(armours, 10);
}

}  // namespace
