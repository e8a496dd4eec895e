// Every text master under lib/ keeps to the vocabulary of lib/GLOSSARY.md: no
// file uses a spelling the glossary lists as one not to use, unless the
// letters are part of one of the glossary's own words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/files.h"
#include "ui/knowledge.h"
#include "ui/target.h"

namespace {

// The sources are compiled to code page 932, so the few UTF-8 separators the
// glossary uses are written as bytes.
constexpr std::string_view ideographic_comma = "\xE3\x80\x81";  // U+3001
constexpr std::string_view wave_dash = "\xE3\x80\x9C";          // U+301C

struct glossary_row {
    std::string key;
    std::vector<std::string> words;
    std::vector<std::string> avoided;
};

std::string trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return std::string(s);
}

// Splits a cell at ideographic commas and ASCII parentheses and drops the
// wave dash that stands for "any word before this".
std::vector<std::string> cell_words(const std::string& cell)
{
    std::string s = cell;
    for (std::size_t p; (p = s.find(wave_dash)) != std::string::npos;) s.erase(p, wave_dash.size());
    for (std::size_t p; (p = s.find(ideographic_comma)) != std::string::npos;) s.replace(p, ideographic_comma.size(), "|");
    for (char& c : s)
        if (c == '(' || c == ')') c = '|';
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, '|');) {
        part = trim(part);
        if (!part.empty() && part != "-") out.push_back(part);
    }
    return out;
}

std::vector<glossary_row> read_glossary(const std::string& path)
{
    std::vector<glossary_row> rows;
    std::stringstream in(read_file(path));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| ", 0) != 0) continue;
        std::vector<std::string> cells;
        std::stringstream cs(line.substr(1));
        for (std::string cell; std::getline(cs, cell, '|');) cells.push_back(trim(cell));
        if (cells.size() < 3 || cells[0] == "key") continue;
        rows.push_back({cells[0], cell_words(cells[1]), cell_words(cells[2])});
    }
    return rows;
}

// Whether the occurrence of `avoided` at `at` lies inside an occurrence of
// one of the allowed words.
bool inside_allowed(const std::string& line, std::size_t at, std::size_t length, const std::vector<std::string>& allowed)
{
    for (const std::string& word : allowed) {
        if (word.size() < length) continue;
        for (std::size_t p = line.find(word); p != std::string::npos; p = line.find(word, p + 1)) {
            if (p <= at && at + length <= p + word.size()) return true;
            if (p > at) break;
        }
    }
    return false;
}

// The misuses of the glossary in one text: "file:line: avoided (key)".
std::vector<std::string> misuses(const std::string& name, const std::string& text,
                                 const std::vector<glossary_row>& rows, const std::vector<std::string>& allowed)
{
    std::vector<std::string> found;
    std::stringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        for (const glossary_row& row : rows)
            for (const std::string& avoided : row.avoided)
                for (std::size_t p = line.find(avoided); p != std::string::npos; p = line.find(avoided, p + 1))
                    if (!inside_allowed(line, p, avoided.size(), allowed)) {
                        found.push_back(name + ":" + std::to_string(number) + ": " + avoided + " (" + row.key + ")");
                        break;
                    }
    }
    return found;
}

class Glossary : public ::testing::Test {
protected:
    static inline std::vector<glossary_row> rows;
    static inline std::vector<std::string> allowed;

    static void SetUpTestSuite()
    {
        rows = read_glossary(source_dir() + "/lib/GLOSSARY.md");
        std::set<std::string> words;
        for (const glossary_row& r : rows) words.insert(r.words.begin(), r.words.end());
        allowed.assign(words.begin(), words.end());
    }
};

TEST_F(Glossary, TableReadsAndNamesEveryElementAndFamily)
{
    ASSERT_GE(rows.size(), 60u) << "the glossary's tables were not read";
    std::set<std::string> keys;
    for (const glossary_row& r : rows) {
        EXPECT_FALSE(r.words.empty()) << r.key << " has no word";
        EXPECT_TRUE(keys.insert(r.key).second) << r.key << " is listed twice";
    }
    // The seventeen resistances, the extra projection elements and the
    // families and items the files used to spell in more than one way.
    for (const char* key : {"acid", "electricity", "fire", "cold", "water", "poison", "disease", "light", "dark",
                            "sound", "shards", "nexus", "nether", "chaos", "disenchantment", "time", "mana",
                            "plasma", "force", "inertia", "gravity", "kobold", "ghoul", "rat", "spider",
                            "mushroom", "door", "flask of oil", "torch", "sling"}) {
        EXPECT_TRUE(keys.count(key)) << key << " is missing from the glossary";
    }
}

TEST_F(Glossary, CheckerFindsAvoidedSpellingsOutsideAllowedWords)
{
    // A fixture glossary: "XY" is the word, "X" alone is avoided, and "Q" is
    // avoided everywhere.
    const std::vector<glossary_row> fixture = {{"x", {"XY"}, {"X"}}, {"q", {"Z"}, {"Q"}}};
    const std::vector<std::string> words = {"XY", "Z"};
    struct example {
        const char* text;
        std::size_t misuses;
    };
    const example examples[] = {
        {"aXYb", 0},        // the avoided letters inside the word
        {"aXb", 1},         // alone
        {"XY X", 1},        // one of each on the same line
        {"Q\nQ\nXY", 2},    // one report per line
        {"no match", 0},
    };
    for (const example& e : examples) {
        EXPECT_EQ(misuses("f", e.text, fixture, words).size(), e.misuses) << e.text;
    }
}

TEST_F(Glossary, EveryTextMasterKeepsToTheGlossary)
{
    namespace fs = std::filesystem;
    const fs::path lib = fs::path(source_dir()) / "lib";
    std::vector<std::string> found;
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(lib)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".txt" && ext != ".hlp" && ext != ".prf") continue;
        ++files;
        const std::string name = fs::relative(entry.path(), lib).string();
        const std::vector<std::string> here = misuses(name, read_file(entry.path().string()), rows, allowed);
        found.insert(found.end(), here.begin(), here.end());
    }
    EXPECT_GE(files, 30) << "the text masters were not found under " << lib;
    std::string report;
    for (const std::string& f : found) report += f + "\n";
    EXPECT_TRUE(found.empty()) << found.size() << " uses of avoided spellings:\n" << report;
}

// The map-symbol legend and the knowledge menu's group names are the
// program's own words for the same families and items, so they keep to the
// glossary too.
TEST_F(Glossary, SymbolLegendAndKnowledgeGroupsKeepToTheGlossary)
{
    std::string text;
    int legend = 0;
    for (int c = ' '; c <= '~'; ++c) {
        if (const char* meaning = symbol_meaning(c)) {
            ++legend;
            text += std::string(1, static_cast<char>(c)) + ":" + sjis_to_utf8(meaning) + "\n";
        }
    }
    int groups = 0;
    for (int g = 0; *monster_group_name(g); ++g, ++groups) text += sjis_to_utf8(monster_group_name(g)) + "\n";
    for (int g = 0; *object_group_name(g); ++g, ++groups) text += sjis_to_utf8(object_group_name(g)) + "\n";
    EXPECT_GE(legend, 80) << "the legend was not read";
    EXPECT_GE(groups, 60) << "the group names were not read";
    const std::vector<std::string> found = misuses("legend", text, rows, allowed);
    std::string report;
    for (const std::string& f : found) report += f + "\n";
    EXPECT_TRUE(found.empty()) << found.size() << " uses of avoided spellings:\n" << report;
}

}  // namespace
