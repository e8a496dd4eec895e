// Content checks of the shipped player and town files (races, classes,
// histories, store owners, price table, fixed quests) and of the help files
// that character creation and the options menu open, read through the real
// edit-file loader from a copy of the runtime data tree.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/paths.h"
#include "data/flag_names.h"
#include "data/info.h"
#include "data/init.h"
#include "data/limits.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "data/player_info.h"
#include "tests/support/files.h"
#include "ui/options.h"

namespace {

// Filled by the loader's message hook and by the quit texts of failed steps, then printed by
// messages() when a load check fails. It is shared by the whole suite and never cleared, so a
// failure report shows what every load step said.
std::vector<std::string> loader_messages;
void collect_message(const char* text) { loader_messages.emplace_back(text); }
// The loader takes a flush hook next to the message hook. Nothing is on screen here, so it does
// nothing.
void ignore_flush() {}

// Bytes the sidebar and the creation menus give a race, class or title name.
constexpr std::size_t name_field_bytes = 12;
// The longest history character creation keeps.
constexpr std::size_t history_bytes = 275;
// Columns 10-49 of a store's title line hold "owner (race)".
constexpr std::size_t owner_title_bytes = 40;

// The spell realms by book number, and the song class flag.
struct realm_range {
    const char* realm;
    int first_book;
    int last_book;
};
// Both ends of a range are inclusive. Book 19 lies in no range, so a class reading it adds no
// realm to the set that the class test collects.
constexpr realm_range realms[] = {
    {"arcane", 0, 9}, {"divine", 10, 18}, {"mind", 20, 21}, {"evil", 22, 22}, {"ancient", 23, 24},
};

// The edit files are loaded once for the whole suite, and the tests then read the loader's global
// tables. Those tables and the static members below are shared, so a test must not change them.
class PlayerContent : public ::testing::Test {
protected:
    static inline std::string lib;
    static inline std::map<std::string, int> load_result;
    // Lets tests ask whether an item exists without walking kind_info. It holds no other field, so
    // a check on pval still has to search the records.
    static inline std::set<std::pair<int, int>> kind_pairs;  // (tval, sval) of every kind

    // The order matters: the data tree is copied first, the directories are pointed at the copy,
    // and the hooks are in place before the first step can report anything.
    static void SetUpTestSuite()
    {
        lib = copy_runtime_lib();
        init_directories(lib.c_str());
        set_info_message_hooks(collect_message, ignore_flush);
        const std::set<std::string_view> wanted = {"limits",  "object",  "w_prefix", "monster", "unique",
                                                   "p_hist",  "p_race",  "p_class", "shop_own",
                                                   "cost_adj", "quest"};
        // The steps run in the order of edit_file_steps. The wanted set only filters them, so
        // adding a stem there never changes the load order.
        for (const edit_file_step& step : edit_file_steps) {
            if (!wanted.count(step.stem)) continue;
            // Emptied for each step, so a failure text cannot carry over from the step before.
            char quit[256] = "";
            load_result[step.stem] = try_edit_file_step(step, CACHE_IGNORE, quit, sizeof quit);
            if (load_result[step.stem] != 0) loader_messages.emplace_back(quit);
        }
        kind_pairs.clear();
        // Record 0 is skipped, and so are records with tval 0, which count as empty. The kind_info
        // test keeps the loop from reading a table that is not there, so that SetUp can report the
        // failed load instead of the suite crashing here.
        for (int i = 1; i < kind_head.record_count && kind_info; ++i)
            if (kind_info[i].tval != 0) kind_pairs.insert({kind_info[i].tval, kind_info[i].sval});
    }

    // Names, texts and entry pointers taken from the tables are good only until this runs, so
    // nothing static may keep them.
    static void TearDownTestSuite() { free_all_edit_files(); }

    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may index
        // these tables without checking again. The unique file is not in this list; the quest
        // test, which reads it, checks it itself, and a bad unique.txt leaves the other tests
        // running.
        for (const char* stem : {"limits", "object", "w_prefix", "p_hist", "p_race", "p_class", "shop_own",
                                 "cost_adj", "quest"})
            ASSERT_EQ(load_result[stem], 0) << stem << ".txt failed to load: " << messages();
    }

    static std::string messages()
    {
        std::string all;
        // Loader texts are Shift-JIS, while the test report is meant to be read as UTF-8.
        for (const auto& m : loader_messages) all += sjis_to_utf8(m) + "\n";
        return all;
    }

    static int races() { return p_race_head.record_count; }
    static int classes() { return p_class_head.record_count; }
    // The name field is a number that info_name resolves against the table's head, not a pointer.
    // The tests treat 0 as a record without a name.
    static std::string race_name(int r) { return info_name(p_race_head, p_race_info[r].name); }
    static std::string class_name(int c) { return info_name(p_class_head, p_class_info[c].name); }

    // The tag lines ("***** <tag>") of a help file of the runtime tree.
    static std::set<std::string> help_tags(const std::string& file, std::vector<std::string>* menu = nullptr)
    {
        std::set<std::string> tags;
        // Binary mode gives the same bytes on every platform, which is why a carriage return is
        // stripped by hand below. A file that cannot be opened yields an empty set, and the caller
        // has to test for that.
        std::ifstream in(lib + "/help/jp/" + file, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The prefix is 7 bytes and the closing bracket 1, hence size minus 8: "***** <Male>"
            // has 12 bytes and gives the 4 bytes "Male".
            if (line.rfind("***** <", 0) == 0 && line.back() == '>')
                tags.insert(line.substr(7, line.size() - 8));
            else if (menu && line.rfind("***** [", 0) == 0 && line.size() > 10 && line[8] == ']')
                menu->push_back(line.substr(10));
        }
        return tags;
    }
};

TEST_F(PlayerContent, CountsFillTheArraysExactly)
{
    // Creation lists every race and class record, and owner changes draw any
    // owner slot, so no record may be left empty.
    EXPECT_GE(races(), 10);
    EXPECT_GE(classes(), 10);
    // A race names its recommended classes as bits of one mask, so a class beyond this bound could
    // not be recommended by any race.
    EXPECT_LE(classes(), recommendable_classes);
    for (int r = 0; r < races(); ++r) EXPECT_NE(p_race_info[r].name, 0u) << "race " << r;
    for (int c = 0; c < classes(); ++c) EXPECT_NE(p_class_info[c].name, 0u) << "class " << c;
    // Owners lie in one flat table, store after store. With 4 owners per store, owner 2 of
    // building 3 is record 3 * 4 + 2 = 14, so a shorter table would make that index run past the
    // end.
    EXPECT_EQ(shop_own_head.record_count, 10 * limits->owners_per_store);
    EXPECT_GE(limits->owners_per_store, 4);
    // The price table is a full square, one row and one column per race. The price test relies on
    // this when it computes row * races() + column.
    EXPECT_EQ(cost_adj_head.record_count, races() * races());
}

TEST_F(PlayerContent, RacesAreDistinctAndRecommendExistingClasses)
{
    std::set<int> recommended;
    for (int r = 0; r < races(); ++r) {
        const p_race_entry& race = p_race_info[r];
        const std::string name = race_name(r);
        EXPECT_LE(std::strlen(info_name(p_race_head, race.display_name)), name_field_bytes) << name;
        EXPECT_NE(race.recommended_classes, 0) << name;
        // Shifting out one bit per existing class must leave nothing. With 10 classes bits 0 to 9
        // are legal, and bit 10 alone would leave 1 behind.
        EXPECT_EQ(race.recommended_classes >> classes(), 0) << name << " names a class that does not exist";
        for (int c = 0; c < classes(); ++c)
            if (race.recommended_classes & (1u << c)) recommended.insert(c);
        EXPECT_GE(race.hit_die, 5) << name;
        EXPECT_GE(race.exp_factor, 100) << name;
        EXPECT_GT(race.base_age, 0) << name;
        EXPECT_GT(race.male_height, 0) << name;
        EXPECT_GT(race.female_weight, 0) << name;
        if (race.start_prefix != 0) {
            // Fatal because the next line indexes w_prefix_info with this value. A start_prefix of
            // 0 means no material and skips both checks.
            ASSERT_LT(race.start_prefix, w_prefix_head.record_count) << name;
            EXPECT_NE(w_prefix_info[race.start_prefix].name, 0u) << name << " starts with a missing material";
        }
        // Comparing only with lower indexes covers each pair once and never sets a race against
        // itself. Two races fail only if both their stat adjustments and their skills match; a
        // difference in either is enough.
        for (int o = 0; o < r; ++o) {
            const p_race_entry& other = p_race_info[o];
            EXPECT_FALSE(std::memcmp(race.stat_adj, other.stat_adj, sizeof race.stat_adj) == 0 &&
                         std::memcmp(race.skills, other.skills, sizeof race.skills) == 0)
                << name << " plays exactly like " << race_name(o);
        }
    }
    // Only indexes below classes() enter the set, so equal sizes mean that every class is
    // recommended by at least one race.
    EXPECT_EQ(static_cast<int>(recommended.size()), classes()) << "a class no race is suited to";
}

TEST_F(PlayerContent, HistoryChartsEndAndReadWithinTheLimit)
{
    // Entries of each chart in file order.
    std::map<int, std::vector<const p_hist_entry*>> charts;
    // Chart 0 is left out because a next_chart of 0 marks the end of a history, so no entry could
    // lead to it.
    for (int i = 0; i < p_hist_head.record_count; ++i)
        if (p_hist_info[i].chart != 0) charts[p_hist_info[i].chart].push_back(&p_hist_info[i]);
    std::size_t entries_used = 0;
    for (const auto& chart : charts) entries_used += chart.second.size();
    EXPECT_GE(entries_used, 120u);

    for (const auto& [chart, entries] : charts) {
        // Together with the rising order checked below, this makes the entries split 1 to 100
        // without gaps. Rolls of 30, 70 and 100 stand for 1-30, 31-70 and 71-100.
        EXPECT_EQ(int(entries.back()->roll), 100) << "chart " << chart << " can fall through";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_GT(std::strlen(info_text(p_hist_head, entries[i]->text)), 0u) << "chart " << chart;
            if (i > 0) {
                // An entry whose roll is not above the one before it has an empty span and could
                // never be picked.
                EXPECT_GT(entries[i]->roll, entries[i - 1]->roll) << "chart " << chart << " entry shadowed";
            }
            const int next = entries[i]->next_chart;
            EXPECT_TRUE(next == 0 || charts.count(next)) << "chart " << chart << " leads to missing chart " << next;
            // Links that only lead to higher chart numbers cannot form a cycle. The length
            // calculation below depends on this too.
            EXPECT_TRUE(next == 0 || next > chart) << "chart " << chart << " may loop";
        }
    }

    // The longest history each race can roll, and every chart reached by some race.
    std::map<int, std::size_t> longest;  // chart -> longest text from it on
    // Charts are visited from the highest number down, so the longest text of every next chart is
    // known before it is added. If chart 2 can give 50 bytes, and chart 1 has a 40-byte entry
    // leading to it and a 60-byte entry that ends, chart 1 counts as max(90, 60) = 90.
    for (auto it = charts.rbegin(); it != charts.rend(); ++it) {
        std::size_t best = 0;
        for (const p_hist_entry* e : it->second) {
            std::size_t len = std::strlen(info_text(p_hist_head, e->text));
            if (e->next_chart != 0) len += longest[e->next_chart];
            best = std::max(best, len);
        }
        longest[it->first] = best;
    }
    std::set<int> reached;
    for (int r = 0; r < races(); ++r) {
        const int first = p_race_info[r].hist_chart;
        // Fatal because the lookups below use operator[], which would quietly create an empty
        // chart for a missing number and so hide the error.
        ASSERT_TRUE(charts.count(first)) << race_name(r) << " starts at missing chart " << first;
        EXPECT_LE(longest[first], history_bytes) << race_name(r) << "'s history can be cut short";
        std::vector<int> todo = {first};
        while (!todo.empty()) {
            int c = todo.back();
            todo.pop_back();
            // The reached set is kept across races. A chart seen before is not walked again, since
            // its successors were queued the first time, and this also ends the walk if charts
            // should loop.
            if (!reached.insert(c).second) continue;
            for (const p_hist_entry* e : charts[c])
                if (e->next_chart) todo.push_back(e->next_chart);
        }
    }
    for (const auto& entry : charts) EXPECT_TRUE(reached.count(entry.first)) << "chart " << entry.first << " unused";
}

// The "you have X and Y" of eyes and hair does not suit horns, wings and
// tails: a history sentence naming one of them never ends "をしている".
TEST_F(PlayerContent, HistoryLinesGiveHornsWingsAndTailsTheirOwnVerbs)
{
    // True for the first byte of a two-byte Shift-JIS character. It takes unsigned char because
    // bytes from 0x80 up may be negative in a plain char and would miss both ranges.
    auto is_lead = [](unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); };
    // Searches only at character boundaries, stepping over two-byte characters whole. A plain find
    // could match the second byte of one character together with the first byte of the next. It
    // compares bytes, so the literals must be in the same encoding as the history text.
    auto has = [&](const std::string& text, const std::string& word) {
        for (std::size_t i = 0; i + word.size() <= text.size(); i += is_lead(static_cast<unsigned char>(text[i])) ? 2 : 1)
            if (text.compare(i, word.size(), word) == 0) return true;
        return false;
    };
    const std::string template_end = "をしている。";
    int checked = 0;
    for (int i = 0; i < p_hist_head.record_count; ++i) {
        const std::string text = info_text(p_hist_head, p_hist_info[i].text);
        std::string sentence;
        // Builds up one character at a time and cuts a sentence at each full stop. A body part is
        // thus judged by the verb of its own sentence, not by that of a neighbouring one in the
        // same entry.
        for (std::size_t j = 0; j < text.size();) {
            const std::size_t n = is_lead(static_cast<unsigned char>(text[j])) ? 2 : 1;
            sentence += text.substr(j, n);
            j += n;
            if (!has(sentence.substr(sentence.size() - n), "。")) continue;
            const bool body_part = has(sentence, "角") || has(sentence, "翼") || has(sentence, "尾");
            if (body_part) {
                ++checked;
                // The size test comes first because the subtraction after it would wrap around for
                // a sentence shorter than the ending.
                EXPECT_FALSE(sentence.size() >= template_end.size() &&
                             sentence.compare(sentence.size() - template_end.size(), template_end.size(), template_end) == 0)
                    << sjis_to_utf8(sentence);
            }
            sentence.clear();
        }
    }
    // Guards against an empty pass: if the words stopped matching the text at all, no sentence
    // would be tested and the loop alone would still succeed.
    EXPECT_GE(checked, 8);
}

TEST_F(PlayerContent, ClassesHaveTitlesMagicAndStartingItemsThatExist)
{
    std::set<std::string> realms_read;
    int music_classes = 0;
    for (int c = 0; c < classes(); ++c) {
        const p_class_entry& cls = p_class_info[c];
        const std::string name = class_name(c);
        EXPECT_LE(std::strlen(info_name(p_class_head, cls.display_name)), name_field_bytes) << name;
        for (int t = 0; t < class_title_count; ++t) {
            const std::size_t len = std::strlen(info_text(p_class_head, cls.titles[t]));
            EXPECT_GT(len, 0u) << name << " title " << t;
            EXPECT_LE(len, name_field_bytes) << name << " title " << t;
        }
        const std::uint32_t sensing = cls.flags & (CLASSFLAG_PSEUDO_ID1 | CLASSFLAG_PSEUDO_ID2 | CLASSFLAG_PSEUDO_ID3 |
                                          CLASSFLAG_PSEUDO_ID4);
        // Subtracting 1 and masking clears the lowest set bit, so zero is left only if a single
        // bit was set: 0100 & 0011 is 0, but 0110 & 0101 leaves 0100. The test for nonzero catches
        // a class with no sensing flag.
        EXPECT_TRUE(sensing != 0 && (sensing & (sensing - 1)) == 0) << name << " needs exactly one sensing kind";

        bool reads_books = false;
        for (int b = 0; b < book_count; ++b) {
            if (!cls.books[b]) continue;
            reads_books = true;
            EXPECT_GE(cls.book_factor[b], 1) << name << " book " << b;
            // Book b is the object kind with tval 90 and sval b, so a book index serves directly
            // as an sval here and in the outfit check below.
            EXPECT_TRUE(kind_pairs.count({90, b})) << name << " reads book " << b << ", which is no object kind";
            for (const realm_range& realm : realms)
                if (b >= realm.first_book && b <= realm.last_book) realms_read.insert(realm.realm);
        }
        const bool music = cls.flags & CLASSFLAG_MUSIC;
        music_classes += music;

        bool starts_with_magic = false;
        for (const start_item& item : cls.items) {
            // An entry with tval 0 is an unused slot. The loop goes on rather than stopping, so
            // items after a gap are checked as well.
            if (item.tval == 0) continue;
            EXPECT_TRUE(kind_pairs.count({item.tval, item.sval}))
                << name << " starts with " << int(item.tval) << ":" << int(item.sval) << ", which is no object kind";
            EXPECT_GE(item.min, 1) << name;
            // A book counts only if this class can read it; a book of another class gives nothing
            // to cast from.
            if (item.tval == 90 && cls.books[item.sval]) starts_with_magic = true;
            if (item.tval == 50 && music) {
                // The outfit is made from the kind alone, and a song needs 10 x pval >= its level.
                for (int k = 1; k < kind_head.record_count; ++k)
                    if (kind_info[k].tval == 50 && kind_info[k].sval == item.sval && kind_info[k].pval >= 1)
                        starts_with_magic = true;
            }
        }
        if (reads_books || music) {
            // One usable book or instrument is enough, even for a class that both reads books and
            // sings.
            EXPECT_TRUE(starts_with_magic) << name << " starts with nothing to cast from";
        } else {
            EXPECT_GE(cls.hit_die, 5) << name << " has neither magic nor toughness";
        }
        for (int o = 0; o < c; ++o)
            EXPECT_FALSE(p_class_info[o].flags == cls.flags &&
                         std::memcmp(p_class_info[o].skills, cls.skills, sizeof cls.skills) == 0)
                << name << " plays exactly like " << class_name(o);
    }
    for (const realm_range& realm : realms) EXPECT_TRUE(realms_read.count(realm.realm)) << realm.realm;
    EXPECT_GE(music_classes, 1);
    // The instrument svals 0 to 6 must all exist as kinds, whether or not a class starts with
    // them.
    for (int sval = 0; sval <= 6; ++sval) EXPECT_TRUE(kind_pairs.count({50, sval})) << "instrument " << sval;
}

TEST_F(PlayerContent, CombatSkillsSuitTheHitRollScale)
{
    // The hit roll multiplies a chance of 10 by ten and one of 30 by eight:
    // a first-level character's combat skills stay in that band, and even the
    // best fighter at level 50 keeps a chance that deep armour can still turn.
    constexpr int combat_skills[] = {6, 7, 8};  // melee, shooting, throwing
    for (int r = 0; r < races(); ++r) {
        for (int c = 0; c < classes(); ++c) {
            for (int k : combat_skills) {
                const int first = p_race_info[r].skills[k] + p_class_info[c].skills[k];
                // The gain is counted per ten levels, so level 50 adds five times skill_gain. A
                // first value of 20 with a gain of 12 gives 20 + 60 = 80. Multiplying before
                // dividing keeps the integer division exact.
                const int fiftieth = first + p_class_info[c].skill_gain[k] * 50 / 10;
                EXPECT_TRUE(first >= 0 && first <= 30) << race_name(r) << " " << class_name(c) << " skill " << k
                                                       << " at level 1: " << first;
                // For a pair starting at 0 the gain must be at least 2 to reach 10, and for one
                // starting at 30 it may be at most 14, which gives exactly 100.
                EXPECT_TRUE(fiftieth >= 10 && fiftieth <= 100)
                    << race_name(r) << " " << class_name(c) << " skill " << k << " at level 50: " << fiftieth;
            }
        }
    }
}

TEST_F(PlayerContent, EveryOwnerAndPriceIsFilledIn)
{
    const int per_store = limits->owners_per_store;
    for (int s = 0; s < 10; ++s) {
        for (int o = 0; o < per_store; ++o) {
            const shop_own_entry& owner = shop_own_info[s * per_store + o];
            const std::string where = "building " + std::to_string(s) + " owner " + std::to_string(o);
            ASSERT_NE(owner.name, 0u) << where;
            // Fatal because owner_race indexes p_race_info in the title calculation that follows.
            ASSERT_LT(owner.owner_race, races()) << where;
            // The 3 bytes are the space and the two brackets around the race name. A 25-byte owner
            // of a 12-byte race gives 25 + 3 + 12 = 40, which just fits.
            const std::size_t title = std::strlen(info_name(shop_own_head, owner.display_name)) + 3 +
                                      std::strlen(info_name(p_race_head, p_race_info[owner.owner_race].display_name));
            EXPECT_LE(title, owner_title_bytes) << where;
            const bool trades = s != 7 && s != 9;  // the home and the guild neither buy nor sell
            if (trades) {
                EXPECT_GT(owner.purse, 0) << where;
                EXPECT_GE(owner.greed, 100) << where << " would sell below value";
            }
        }
    }
    for (int r = 0; r < races(); ++r) {
        // The diagonal of the square table, where a race deals with itself, must be exactly 100.
        // With 10 races, race 2 is checked at record 22.
        EXPECT_EQ(cost_adj_info[r * races() + r].adjust, 100) << race_name(r) << " with its own kind";
        for (int c = 0; c < races(); ++c) {
            const int adjust = cost_adj_info[r * races() + c].adjust;
            EXPECT_TRUE(adjust >= 90 && adjust <= 150) << race_name(r) << " selling to " << race_name(c) << ": "
                                                       << adjust;
        }
    }
}

TEST_F(PlayerContent, FixedQuestsRiseAndEndOnTheFinalUniques)
{
    ASSERT_EQ(load_result["unique"], 0) << "unique.txt failed to load: " << messages();
    int last_level = 0;
    int fixed = 0;
    const quest_entry* last = nullptr;
    for (int q = 0; q < quest_head.record_count; ++q) {
        const quest_entry& quest = quest_info[q];
        // Free slots are skipped before any check and do not touch last_level, so they may stand
        // anywhere between fixed quests.
        if (quest.quest_kind == QUEST_FREE) continue;
        ASSERT_TRUE(quest.quest_kind == QUEST_FIXED_RACE || quest.quest_kind == QUEST_FIXED_UNIQUE) << q;
        EXPECT_NE(quest.name, 0u) << q;
        // Strictly rising, so two fixed quests can never share a level. As last_level starts at 0,
        // the first one must be at level 1 or deeper.
        EXPECT_GT(quest.base_level, last_level) << "quest " << q;
        EXPECT_LT(quest.base_level, 128) << "quest " << q;
        EXPECT_GE(quest.to_kill, 1) << "quest " << q;
        if (quest.quest_kind == QUEST_FIXED_UNIQUE) {
            // Both bounds are fatal because the target indexes unique_info right after. Target 0
            // is refused as well, although that index lies within the table.
            ASSERT_GT(quest.target, 0);
            ASSERT_LT(quest.target, unique_head.record_count);
            const unique_entry& u = unique_info[quest.target];
            EXPECT_NE(u.name, 0u) << "quest " << q << " hunts an empty unique";
            // With the next line this keeps the unique within five levels of its quest: a quest at
            // level 40 accepts uniques of level 35 to 45.
            EXPECT_LE(u.level, quest.base_level + 5) << "quest " << q;
            EXPECT_GE(u.level + 5, quest.base_level) << "quest " << q;
        }
        last_level = quest.base_level;
        last = &quest;
        ++fixed;
    }
    // Fatal because last is still null if no fixed quest was found, and the next line reads
    // through it.
    ASSERT_GE(fixed, 1);
    EXPECT_EQ(last->quest_kind, QUEST_FIXED_UNIQUE) << "the game is won on a final unique";
    // Every record is either free or counted in fixed, so a count below the table size proves that
    // at least one free slot remains.
    EXPECT_LT(fixed, quest_head.record_count) << "no slot left for guild quests";
}

TEST_F(PlayerContent, HelpFilesHoldEveryTagCreationAndOptionsOpen)
{
    struct tagged_file {
        std::string file;
        std::vector<std::string> tags;
    };
    // The loops below add tags by position: 1 is races, 2 classes, 3 options, 4 birth options and
    // 5 cheat options. Keep this order when adding a file, or change the indexes with it.
    std::vector<tagged_file> cases = {{"birth.hlp", {"Female", "Male"}}, {"races.txt", {}}, {"classes.txt", {}},
                                      {"option.txt", {}}, {"birthopt.txt", {}}, {"cheatopt.txt", {}}};
    for (int r = 0; r < races(); ++r) {
        // Both the name and the display name must be tags, for classes too. If the two are equal
        // the tag is simply looked up twice.
        cases[1].tags.push_back(race_name(r));
        cases[1].tags.push_back(info_name(p_race_head, p_race_info[r].display_name));
    }
    for (int c = 0; c < classes(); ++c) {
        cases[2].tags.push_back(class_name(c));
        cases[2].tags.push_back(info_name(p_class_head, p_class_info[c].display_name));
    }
    for (int row = 0; row < option_count; ++row) {
        // The option table is cut into runs by its first_ constants. Rows before the birth options
        // and rows from the squelch options on both belong to option.txt; the two runs between go
        // to birthopt.txt and cheatopt.txt.
        const int file = row < first_birth_option ? 3 : row < first_cheat_option ? 4 : row < first_squelch_option ? 5 : 3;
        cases[file].tags.push_back(option_table[row].name);
    }
    for (const tagged_file& tf : cases) {
        const std::set<std::string> tags = help_tags(tf.file);
        // Separates a missing or untagged file from a single missing tag.
        EXPECT_FALSE(tags.empty()) << tf.file << " is missing or has no tags";
        for (const std::string& tag : tf.tags) EXPECT_TRUE(tags.count(tag)) << tf.file << "#" << sjis_to_utf8(tag);
    }

    std::vector<std::string> menu;
    // Only the menu list is wanted here, so the returned tags are dropped.
    help_tags("help.hlp", &menu);
    EXPECT_GE(menu.size(), 5u);
    for (const std::string& file : menu)
        EXPECT_TRUE(std::ifstream(lib + "/help/jp/" + file).good()) << "help.hlp offers missing " << file;
}

TEST_F(PlayerContent, PlayingHelpSaysToWieldTheStartingTorch)
{
    // A new character carries its torches in the pack, not alight (the outfit
    // never wields a light), so the help on light says how to hold one up.
    std::ifstream in(lib + "/help/jp/playing.txt", std::ios::binary);
    // The extra brackets around the first iterator keep the line from being parsed as a function
    // declaration. A missing file reads as empty text, so the search below then fails.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("松明を「w」で装備"), std::string::npos);
}

} // namespace
