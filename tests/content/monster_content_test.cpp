// Content checks of the shipped monster files (races, uniques, monster egos),
// read through the real edit-file loader from a copy of the runtime data tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/paths.h"
#include "core/random.h"
#include "data/flag_names.h"
#include "data/info.h"
#include "data/init.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "data/player_info.h"
#include "tests/support/files.h"
#include "ui/knowledge.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/game.h"

namespace {

// Collects both what the loader prints through collect_message and the quit text of a failed step.
// Nothing clears it, so joined_messages shows the whole suite's output.
std::vector<std::string> loader_messages;
void collect_message(const char* text) { loader_messages.emplace_back(text); }
void ignore_flush() {}

// The bits of a flag table whose names start with prefix.
constexpr std::uint32_t names_starting(const flag_names32& table, std::string_view prefix)
{
    std::uint32_t mask = 0;
    // Entry number and bit number are the same, so the table may hold at most 32 names for the
    // shift to be defined. substr clamps at the end of a name, so one shorter than the prefix
    // compares unequal instead of throwing.
    for (std::size_t bit = 0; bit < table.size(); ++bit)
        if (std::string_view(table[bit]).substr(0, prefix.size()) == prefix) mask |= 1u << bit;
    return mask;
}
// summon_mask3 applies to spells[2] and breath_mask1 to spells[0]. The static_assert pins them to
// bits 16-31 and 8-28. The summon test walks bits 16 to 31 on that basis, so moving a name in the
// table must stop the build.
constexpr std::uint32_t summon_mask3 = names_starting(spell_flag3_names, "S_");
constexpr std::uint32_t breath_mask1 = names_starting(spell_flag1_names, "BR_");
static_assert(summon_mask3 == 0xFFFF0000u && breath_mask1 == 0x1FFFFF00u);

// The fixed artifacts DROP_CHOSEN makes: (artifact index, tval, sval).
struct chosen_artifact {
    int index;
    int tval;
    int sval;
};
// Compared against artifact_info for every unique with DROP_CHOSEN. Index, tval and sval must all
// be changed together when the artifact file moves one of these.
constexpr chosen_artifact chosen_artifacts[] = {{141, 21, 50}, {54, 32, 50}};

// Band width of the depth table and the races each band must offer.
constexpr int band_levels = 5;
constexpr int races_per_band = 15;

// The caret marks races that take egos, so names are compared without it and two races differing
// only by the mark count as duplicates. Give it UTF-8 text: in code page 932 the byte of '^' can
// also be the second half of a character.
std::string strip_caret(std::string_view name)
{
    std::string out;
    for (char c : name)
        if (c != '^') out += c;
    return out;
}

// Largest max_hp that placement can roll for mean h: the normal draw spreads
// at most deviation * normal_table_size / 64, plus one for h > 1.
std::int32_t highest_hp_roll(std::int32_t h)
{
    // This is h / 7 rounded to nearest in integers: h = 100 gives 1000 / 7 = 142, plus 5 is 147,
    // and 147 / 10 = 14. The final + 1 is added for every h, so at h = 1 the result is still an
    // upper bound, only one higher than needed.
    const std::int32_t deviation = (h * 10 / 7 + 5) / 10;
    return h + deviation * normal_table_size / 64 + 1;
}

// Fastest speed placement can give: the race's own, the random part for an
// ordinary monster, the ego's adjustment and nightmare mode's 1-5.
int random_speed_part(int speed)
{
    // The range check keeps the index within entries 0 to 199. A speed outside it gets no random
    // part.
    return (speed >= 0 && speed < 200) ? speed_energy_table[speed] / 10 : 0;
}
int highest_speed(int speed, bool ordinary, int ego_adjust)
{
    // Uniques pass ordinary = false and so get no random part. The 5 is the top of the nightmare
    // bonus and is always included, because this is a worst case.
    return speed + (ordinary ? random_speed_part(speed) : 0) + ego_adjust + 5;
}
// The random part is taken from the race's own speed, before the ego's adjustment, and here it
// counts downwards. The nightmare bonus is left out because it can only raise the speed.
int lowest_speed(int speed, int ego_adjust) { return speed - random_speed_part(speed) + ego_adjust; }

// The tables are loaded once for the suite and every test reads the same global arrays
// (monster_info, unique_info, ego_mon_info and others). Tests must therefore leave them unchanged,
// and anything global that a test does change, such as an option, has to be put back.
class MonsterContent : public ::testing::Test {
protected:
    // Static, so the string whose c_str() goes to init_directories lives as long as the suite.
    static inline std::string lib;
    // Keyed by step stem; 0 means the step loaded.
    static inline std::map<std::string, int> load_result;

    static void SetUpTestSuite()
    {
        lib = copy_runtime_lib();
        init_directories(lib.c_str());
        // The hooks go in before the first step runs, so that complaints from the loader are kept
        // for the failure message.
        set_info_message_hooks(collect_message, ignore_flush);
        // This set only filters. The order of loading is that of edit_file_steps, whatever the
        // order of names here.
        const std::set<std::string_view> wanted = {"limits", "object", "artifact", "monster",
                                                   "unique", "ego_mon", "quest"};
        for (const edit_file_step& step : edit_file_steps) {
            if (!wanted.count(step.stem)) continue;
            // Starts as an empty string for each step, and is added to the messages only when the
            // step's result is not 0.
            char quit[256] = "";
            load_result[step.stem] = try_edit_file_step(step, CACHE_IGNORE, quit, sizeof quit);
            if (load_result[step.stem] != 0) loader_messages.emplace_back(quit);
        }
    }

    static void TearDownTestSuite() { free_all_edit_files(); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test walks tables that
        // failed to load. The quest file is not asserted here but in the one test that needs it,
        // so a broken quest file does not fail the others.
        for (const char* stem : {"limits", "monster", "unique", "ego_mon"}) {
            ASSERT_EQ(load_result[stem], 0) << stem << ": " << sjis_to_utf8(joined_messages());
        }
    }

    static std::string joined_messages()
    {
        std::string all;
        for (const std::string& m : loader_messages) all += m + "\n";
        return all;
    }

    // The three counts are exclusive upper bounds for indices, and the loops over real entries
    // start at 1.
    static int race_count() { return monster_head.record_count; }
    static int unique_count() { return unique_head.record_count; }
    static int ego_count() { return ego_mon_head.record_count; }

    // The bounds are tested before the array is read, so any integer may be passed. Index 0 is the
    // player's entry and does not count as a race; a name of 0 marks an unused slot.
    static bool race_exists(int r) { return r > 0 && r < race_count() && monster_info[r].name != 0; }
    static bool unique_exists(int u) { return u > 0 && u < unique_count() && unique_info[u].name != 0; }
    static bool ego_exists(int e) { return e > 0 && e < ego_count() && ego_mon_info[e].name != 0; }

    // A race the allocation table can hand out as an ordinary monster.
    static bool generated(int r)
    {
        // Rarity 0 keeps a race out of the allocation table, and a race flagged UNIQUE is reserved
        // for its unique. The band, escort and some_race checks all rest on this test, so
        // loosening it would let them pass on races that are never met.
        return race_exists(r) && monster_info[r].rarity > 0 && !(monster_info[r].flags[0] & MON1_UNIQUE);
    }

    static std::string race_name(int r)
    {
        // display_name is the shown name, stored in code page 932 and converted here for messages
        // and comparisons. It still carries the caret of an ego race.
        return sjis_to_utf8(info_name(monster_head, monster_info[r].display_name));
    }
    static std::string unique_name_of(int u)
    {
        return sjis_to_utf8(info_name(unique_head, unique_info[u].display_name));
    }

    static bool ego_fits(const ego_mon_entry& e, const monster_entry& race)
    {
        // One of the required bits is enough, while a single forbidden bit rules the race out. An
        // ego with no required flags fits nothing, which is why the ego test insists on a nonzero
        // value.
        return (race.flags[3] & e.required_flags) && !(race.flags[3] & e.forbidden_flags);
    }

    // The sum of the highest rolls, not an average: blows of 2d6 and 1d8 give 12 + 8 = 20. Taking
    // the array by reference keeps its length in the type, so the loop covers exactly
    // monster_blow_count slots.
    static int blow_damage(const monster_blow (&blows)[monster_blow_count])
    {
        int total = 0;
        for (const monster_blow& b : blows) total += b.dice * b.sides;
        return total;
    }

    // Races of one 5-level band that the game generates.
    static std::vector<int> band(int b)
    {
        // Integer division puts levels b * 5 to b * 5 + 4 in band b, so level 23 falls in band 4.
        // Band 0 holds the town's level 0 as well as levels 1 to 4.
        std::vector<int> out;
        for (int r = 1; r < race_count(); ++r)
            if (generated(r) && monster_info[r].level / band_levels == b) out.push_back(r);
        return out;
    }
    static int deepest_band()
    {
        // The result is an inclusive band index, so callers loop with b <= last.
        int deepest = 0;
        for (int r = 1; r < race_count(); ++r)
            if (generated(r)) deepest = std::max(deepest, monster_info[r].level / band_levels);
        return deepest;
    }

    // A generated race matching pred with a level from 1 up to max_level.
    static bool some_race(int max_level, const std::function<bool(const monster_entry&)>& pred)
    {
        // Town races at level 0 are left out even when they match, and so is anything generated()
        // rejects. One match is enough, since the callers only ask whether a pick can succeed.
        for (int r = 1; r < race_count(); ++r) {
            const monster_entry& m = monster_info[r];
            if (generated(r) && m.level >= 1 && m.level <= max_level && pred(m)) return true;
        }
        return false;
    }
};

// Takes a copy, so sorting leaves the caller's order alone. The vector must not be empty, or n / 2
// - 1 would wrap round. An even count averages the two middle values, and 2.0 keeps the half: {1,
// 3, 4, 10} gives 3.5.
template <typename T>
double median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

TEST_F(MonsterContent, PlayerGlyphTownAndTotals)
{
    const monster_entry& player = monster_info[0];
    EXPECT_EQ(player.default_char, '@');
    EXPECT_EQ(int{player.rarity}, 0) << "race 0 must never be generated";

    int town = 0, races = 0, uniques = 0, egos = 0;
    for (int r = 1; r < race_count(); ++r) {
        if (!race_exists(r)) continue;
        ++races;
        // The town's inhabitants are the generated races of level 0. The total above also counts
        // races that are never generated.
        if (generated(r) && monster_info[r].level == 0) ++town;
    }
    // The bool adds 0 or 1, so this counts the existing entries.
    for (int u = 1; u < unique_count(); ++u) uniques += unique_exists(u);
    for (int e = 1; e < ego_count(); ++e) egos += ego_exists(e);
    EXPECT_GE(town, 15);
    EXPECT_GE(races, 450);
    EXPECT_GE(uniques, 120);
    EXPECT_GE(egos, 30);
}

TEST_F(MonsterContent, EveryBandOffersEnoughRacesAndPowerRises)
{
    const int last = deepest_band();
    // With five levels to a band this needs last to be at least 20.
    ASSERT_GE(last * band_levels, 100) << "races must reach the bottom of the dungeon";
    std::vector<double> hp_median, exp_median, damage_mean;
    for (int b = 0; b <= last; ++b) {
        const std::vector<int> rs = band(b);
        // Besides checking the content, this assertion guarantees that the medians and the mean
        // below never see an empty band.
        ASSERT_GE(static_cast<int>(rs.size()), races_per_band)
            << "levels " << b * band_levels << "-" << b * band_levels + band_levels - 1;
        std::vector<int> hp, exp;
        double damage = 0;
        for (int r : rs) {
            hp.push_back(monster_info[r].hp);
            exp.push_back(monster_info[r].exp);
            damage += blow_damage(monster_info[r].blows);
        }
        hp_median.push_back(median(hp));
        exp_median.push_back(median(exp));
        damage_mean.push_back(damage / rs.size());
    }
    for (int b = 1; b <= last; ++b) {
        EXPECT_GT(hp_median[b], hp_median[b - 1]) << "hit points, band " << b;
        EXPECT_GT(exp_median[b], exp_median[b - 1]) << "experience, band " << b;
        // Mean blow damage is compared with the band two steps up, not the neighbour, so a small
        // dip between adjacent bands is allowed. Hit points and experience must rise at every
        // step.
        if (b >= 2) {
            EXPECT_GT(damage_mean[b], damage_mean[b - 2]) << "blow damage, band " << b;
        }
    }

    // Speed and the share of casters rise from quarter to quarter of the depth.
    const int quarters = 4;
    std::vector<double> speed(quarters, 0), casters(quarters, 0), count(quarters, 0);
    for (int r = 1; r < race_count(); ++r) {
        if (!generated(r) || monster_info[r].level == 0) continue;
        // Scales levels 1 and deeper onto four equal parts of the full band range. With last = 20
        // the range is 105: level 27 gives 26 * 4 / 105 = 0 and level 28 gives 27 * 4 / 105 = 1.
        // min keeps the index inside the vectors.
        const int q = std::min(quarters - 1, (monster_info[r].level - 1) * quarters / (last * band_levels + band_levels));
        speed[q] += monster_info[r].speed;
        casters[q] += monster_info[r].spell_freq > 0;
        count[q] += 1;
    }
    for (int q = 1; q < quarters; ++q) {
        // Speed must rise strictly, while the share of casters may stay level. No count is zero,
        // because every band was asserted to hold races and each quarter is wider than several
        // bands.
        EXPECT_GT(speed[q] / count[q], speed[q - 1] / count[q - 1]) << "speed, quarter " << q;
        EXPECT_GE(casters[q] / count[q], casters[q - 1] / count[q - 1]) << "casters, quarter " << q;
    }
}

// Each depth band keeps within limits: no race moves faster than +10 above
// the middle depths, no race of a band is three times as tough or as hard
// hitting as its band's middle, uniques are two to four times their race and
// not ten levels deeper, and experience grows about as the level squared.
TEST_F(MonsterContent, EveryBandStaysWithinItsLimits)
{
    constexpr int fast_from_level = 40;
    constexpr int speed_below_that = 120;
    const int last = deepest_band();
    for (int b = 0; b <= last; ++b) {
        const std::vector<int> rs = band(b);
        std::vector<int> hp, damage;
        for (int r : rs) {
            // Town races would pull the middle of band 0 down, so they are left out both here and
            // in the comparison below.
            if (monster_info[r].level == 0) continue;
            hp.push_back(monster_info[r].hp);
            damage.push_back(blow_damage(monster_info[r].blows));
        }
        // A band made up only of town races leaves nothing to compare, and median needs at least
        // one value.
        if (hp.empty()) continue;
        const double hp_middle = median(hp), damage_middle = median(damage);
        for (int r : rs) {
            const monster_entry& m = monster_info[r];
            if (m.level == 0) continue;
            // Races that never move are exempt from the hit point limit only; the damage and speed
            // limits still apply to them. With a middle of 40, a moving race may have up to 120.
            if (!(m.flags[1] & MON2_NEVER_MOVE)) {
                EXPECT_LE(m.hp, 3 * hp_middle) << race_name(r) << " at level " << int{m.level};
            }
            EXPECT_LE(blow_damage(m.blows), 3 * damage_middle) << race_name(r) << " at level " << int{m.level};
            if (m.level < fast_from_level) {
                EXPECT_LE(int{m.speed}, speed_below_that) << race_name(r) << " at level " << int{m.level};
            }
        }
    }
    for (int u = 1; u < unique_count(); ++u) {
        if (!unique_exists(u)) continue;
        const unique_entry& q = unique_info[u];
        const monster_entry& race = monster_info[q.race];
        const std::string who = unique_name_of(u);
        // On a race of 100 hit points a unique must have between 200 and 400. Raising a race's hit
        // points can therefore break the uniques built on it.
        EXPECT_GE(q.hp, 2 * race.hp) << who;
        EXPECT_LE(q.hp, 4 * race.hp) << who;
        EXPECT_LT(q.level - race.level, 10) << who << " is far deeper than its race";
        if (q.level < fast_from_level) {
            EXPECT_LE(int{q.speed}, speed_below_that) << who;
        }
    }
    // A least-squares line through log experience against log level.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int r = 1; r < race_count(); ++r) {
        const monster_entry& m = monster_info[r];
        // Experience below 1 has no usable logarithm, and level 0 has none at all.
        if (!generated(r) || m.level < 1 || m.exp < 1) continue;
        const double x = std::log(double(m.level)), y = std::log(double(m.exp));
        n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    ASSERT_GT(n, 100);
    // The slope is the exponent k in experience = c * level^k, whatever the base of the logarithm.
    // At 2, doubling the level multiplies experience by 4; the limits of 1.8 and 2.6 allow a
    // factor of about 3.5 to 6.
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    EXPECT_GT(slope, 1.8) << "experience grows too slowly with depth";
    EXPECT_LT(slope, 2.6) << "experience grows far faster than the level squared";
}

// Descriptions do not all open the same way: at most three in five begin with
// "the X that ..., " or "it is an X.", and at least a third run to a third
// sentence (a hint of how to fight it).
TEST_F(MonsterContent, DescriptionsVaryTheirOpenings)
{
    // The sentences of a code page 932 text, cut after each full stop.
    auto sentences = [](const std::string& text) {
        // Starts with one empty sentence to append to. Each full stop opens another, and an empty
        // last one is dropped at the end, so a closing full stop adds no sentence and an empty
        // text gives an empty list.
        std::vector<std::string> out(1);
        for (std::size_t i = 0; i < text.size();) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            // Bytes 0x81-0x9F and 0xE0-0xFC lead a two-byte character. Stepping by whole
            // characters matters because a second byte can equal a lead byte, and a plain byte
            // search could match across two characters.
            const std::size_t n = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
            out.back() += text.substr(i, n);
            // The text is used here as stored, without sjis_to_utf8, so this literal has to be
            // compiled to code page 932 as well.
            if (text.compare(i, n, "。") == 0) out.emplace_back();
            i += n;
        }
        if (out.back().empty()) out.pop_back();
        return out;
    };
    auto ends_with = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    int total = 0, copula = 0, three = 0;
    for (int r = 1; r < race_count(); ++r) {
        if (!race_exists(r)) continue;
        // An empty description is skipped and does not count towards the total the shares are
        // measured against.
        const std::vector<std::string> parts = sentences(info_text(monster_head, monster_info[r].description));
        if (parts.empty()) continue;
        ++total;
        three += parts.size() >= 3;
        const std::string& first = parts.front();
        // Only the first sentence is judged. Either this ending or the comma form anywhere in the
        // sentence is enough, and a sentence with both still counts once.
        bool noun_phrase = ends_with(first, "だ。");
        const std::string comma_form = "で、";
        // Walks by whole characters, as the sentence splitter does. The loop condition stops while
        // a full comma_form still fits in what is left.
        for (std::size_t i = 0; i + comma_form.size() <= first.size();) {
            const unsigned char c = static_cast<unsigned char>(first[i]);
            if (first.compare(i, comma_form.size(), comma_form) == 0) noun_phrase = true;
            i += ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
        }
        copula += noun_phrase;
    }
    ASSERT_GT(total, 400);
    // Cross-multiplied to stay in integers: of 500 descriptions at most 300 may open this way, and
    // the next check wants at least 167 with a third sentence.
    EXPECT_LE(copula * 5, total * 3) << copula << " of " << total << " descriptions open the same way";
    EXPECT_GE(three * 3, total) << "only " << three << " of " << total << " descriptions have a third sentence";
}

// Each band below the town needs groups, something that punishes carelessness,
// and from the middle depths something that breathes.
TEST_F(MonsterContent, EveryBandMixesThreats)
{
    constexpr std::uint32_t group_flags = MON1_GRP_9 | MON1_GRP_18 | MON1_GRP_27 | MON1_GRP_ESCORT;
    const std::set<std::string_view> careless_effects = {
        "EAT_GOLD", "EAT_ITEM", "PARALYZE", "EXP_1",    "EXP_2",    "EXP_3",   "EXP_4",
        "UN_BONUS", "UN_POWER", "LOSE_STR", "LOSE_INT", "LOSE_WIS", "LOSE_DEX", "LOSE_CON",
        "LOSE_ALL", "EAT_LITE", "BLIND",    "CONFUSE",  "DISEASE"};
    // These bits belong to the second spell word, so they may only be tested against spells[1].
    constexpr std::uint32_t careless_spells2 = flag_mask(spell_flag2_names, "HOLD") |
                                               flag_mask(spell_flag2_names, "SLOW") |
                                               flag_mask(spell_flag2_names, "DRAIN_MANA");
    const int last = deepest_band();
    for (int b = 1; b <= last; ++b) {
        bool group = false, careless = false, breather = false, caster = false;
        for (int r : band(b)) {
            const monster_entry& m = monster_info[r];
            // The flags gather over the whole band, so different races can supply the different
            // threats and one race is enough for each.
            group |= (m.flags[0] & group_flags) != 0;
            breather |= (m.spells[0] & breath_mask1) != 0;
            // The first spell word is left out, so a race that only breathes does not pass as the
            // band's caster.
            caster |= (m.spells[1] | m.spells[2]) != 0;
            careless |= (m.spells[1] & careless_spells2) != 0;
            // A slot with method 0 holds no blow, so its effect is ignored.
            for (const monster_blow& blow : m.blows)
                if (blow.method && careless_effects.count(blow_effect_names[blow.effect])) careless = true;
        }
        const int level = b * band_levels;
        EXPECT_TRUE(group) << "no group at level " << level;
        EXPECT_TRUE(careless) << "nothing punishes carelessness at level " << level;
        EXPECT_TRUE(caster) << "no caster at level " << level;
        // Here level is the lowest of the band, so breathers are required from band 4 on.
        if (level >= 20) {
            EXPECT_TRUE(breather) << "no breather at level " << level;
        }
    }
}

// The knowledge menu's groups, as the game builds them with every race known:
// each group has races, each race and each unique is listed in exactly one
// group besides the uniques' own, and the symbol legend says what each
// race's symbol stands for.
TEST_F(MonsterContent, EveryKnowledgeGroupAndSymbolIsPopulated)
{
    // The option is global, so its old value is kept and restored straight after the groups are
    // built, before any assertion could leave the test early.
    const bool knew = option_on(opt::cheat_know);
    set_option(opt::cheat_know, true);
    std::vector<monster_pick> picks;
    // The members of each returned group are indices into picks, not race numbers, so both results
    // must come from the same call.
    const std::vector<knowledge_group> listed = monster_groups(&picks);
    set_option(opt::cheat_know, knew);

    // The group table ends at an empty name, so this counts the groups including number 0.
    int table = 0;
    while (*monster_group_name(table)) ++table;
    ASSERT_GE(table, 40) << "the group table was not read";
    std::set<int> with_members;
    std::map<std::pair<int, int>, int> times;  // (race, unique) -> groups listing it
    for (const knowledge_group& g : listed) {
        // Uniques appear here as well as in the group of their symbol, so counting this one would
        // make every unique's total 2.
        if (g.group == 0) continue;  // the uniques' own group
        if (!g.members.empty()) with_members.insert(g.group);
        for (int m : g.members) {
            const monster_pick& p = picks[static_cast<std::size_t>(m)];
            ++times[{p.r_idx, p.u_idx}];
        }
    }
    for (int g = 1; g < table; ++g) EXPECT_TRUE(with_members.count(g)) << "group " << sjis_to_utf8(monster_group_name(g)) << " is empty";
    for (int r = 1; r < race_count(); ++r) {
        if (!race_exists(r)) continue;
        const char c = static_cast<char>(monster_info[r].default_char);
        EXPECT_NE(symbol_meaning(c), nullptr) << race_name(r) << " uses '" << c << "', which the legend lacks";
        if (!(monster_info[r].flags[0] & MON1_UNIQUE)) {
            // The extra parentheses keep the macro from splitting its arguments at the comma
            // inside the braces. A race that no group lists gets a fresh 0 from operator[] and
            // fails like one listed twice. A plain race is keyed with unique 0.
            EXPECT_EQ((times[{r, 0}]), 1) << race_name(r) << " ('" << c << "') is not in exactly one group";
        }
    }
    for (int u = 1; u < unique_count(); ++u) {
        if (!unique_exists(u)) continue;
        EXPECT_EQ((times[{unique_info[u].race, u}]), 1) << unique_name_of(u) << " is not in exactly one group";
    }
}

// Nests and pits pick their races for depth + 10 from the shallowest depth at
// which their theme can be drawn (the theme roll is below the depth).
TEST_F(MonsterContent, NestsAndPitsFindTheirRaces)
{
    using pred = std::function<bool(const monster_entry&)>;
    // The set is a list of symbols, any one of which will do. Only the pointer is captured, so
    // pass string literals or something else that outlives the predicate.
    auto symbol_in = [](const char* set) {
        return pred([set](const monster_entry& m) { return std::strchr(set, m.default_char) != nullptr; });
    };
    auto flag4 = [](std::uint32_t f) { return pred([f](const monster_entry& m) { return (m.flags[3] & f) != 0; }); };
    struct theme {
        const char* name;
        int shallowest;
        pred accepts;
    };
    const theme themes[] = {
        {"rat nest", 3, symbol_in("r")},
        {"jelly nest", 10, symbol_in("ijm,")},
        {"treasure nest", 15, symbol_in("$")},
        {"vortex nest", 25, symbol_in("v")},
        {"animal nest", 30, flag4(MON4_ANIMAL)},
        {"horror nest", 45, symbol_in("N")},
        {"undead nest", 65, flag4(MON4_UNDEAD)},
        {"orc pit", 3, symbol_in("o")},
        {"troll pit", 20, symbol_in("T")},
        {"human pit", 35, flag4(MON4_PERSON)},
        {"giant pit", 50, symbol_in("P")},
        {"demon pit", 80, symbol_in("U")},
    };
    // A rat nest possible from depth 3 must find an 'r' of level 1 to 13, and a demon pit from
    // depth 80 a 'U' of level 90 or less.
    for (const theme& t : themes) EXPECT_TRUE(some_race(t.shallowest + 10, t.accepts)) << t.name;

    // Dragon pits: a 'd' or 'D' whose first spell word is exactly the set.
    const std::uint32_t seven = SPELL1_BR_ACID | SPELL1_BR_ELEC | SPELL1_BR_FIRE | SPELL1_BR_COLD |
                                SPELL1_BR_POIS | SPELL1_BR_SOUN | SPELL1_BR_SHAR;
    const std::pair<const char*, std::uint32_t> breath_sets[] = {
        {"acid", SPELL1_BR_ACID}, {"lightning", SPELL1_BR_ELEC}, {"fire", SPELL1_BR_FIRE},
        {"cold", SPELL1_BR_COLD}, {"poison", SPELL1_BR_POIS},    {"sound", SPELL1_BR_SOUN},
        {"shards", SPELL1_BR_SHAR}, {"all seven", seven},
    };
    for (const auto& [name, set] : breath_sets) {
        // The init-capture copies the mask because a C++17 lambda cannot capture a structured
        // binding by name.
        const bool found = some_race(60 + 10, [set = set](const monster_entry& m) {
            // Equality, not a bit test: a dragon with one more breath or any other spell in this
            // word does not count, and "all seven" needs one race with exactly those seven.
            return (m.default_char == 'd' || m.default_char == 'D') && m.spells[0] == set;
        });
        EXPECT_TRUE(found) << "dragon pit: " << name;
    }
}

// A summoner calls for level (its level + depth) / 2 + 5; met at its own depth
// that is its level + 5. Every summon spell must find a race there.
TEST_F(MonsterContent, SummonsFindTheirKind)
{
    using pred = std::function<bool(const monster_entry&)>;
    auto symbol_in = [](const char* set) {
        return pred([set](const monster_entry& m) { return std::strchr(set, m.default_char) != nullptr; });
    };
    auto flag4 = [](std::uint32_t f) { return pred([f](const monster_entry& m) { return (m.flags[3] & f) != 0; }); };
    const std::map<std::string_view, pred> kinds = {
        {"S_MONSTER", [](const monster_entry&) { return true; }},
        {"S_MONSTERS", [](const monster_entry&) { return true; }},
        {"S_ANIMALS", flag4(MON4_ANIMAL)},
        {"S_SPIDER", symbol_in("S")},
        {"S_HOUND", symbol_in("CZ")},
        {"S_FAERY", flag4(MON4_FAERY)},
        {"S_HYDRA", symbol_in("Y")},
        {"S_HORROR", symbol_in("N")},
        {"S_DEMON", flag4(MON4_DEMON)},
        {"S_UNDEAD", flag4(MON4_UNDEAD)},
        {"S_DRAGON", flag4(MON4_DRAGON)},
        {"S_HI_DEMON", symbol_in("U")},
        {"S_HI_UNDEAD",
         [](const monster_entry& m) {
             // Two ways in: the UNDEAD flag above level 40, or one of the three symbols at any
             // level.
             return ((m.flags[3] & MON4_UNDEAD) && m.level > 40) || std::strchr("VWL", m.default_char);
         }},
        {"S_HI_DRAGON", symbol_in("D")},
    };
    // A summoner of level 30 met at depth 30 calls for (30 + 30) / 2 + 5 = 35, so every kind it
    // summons needs a race of level 35 or less.
    auto check = [&](const std::string& who, int level, char symbol, std::uint32_t spells3) {
        for (int bit = 16; bit < 32; ++bit) {
            if (!(spells3 & (1u << bit))) continue;
            const std::string_view spell = spell_flag3_names[bit];
            if (spell == "S_KIN") {
                // Kin are matched by symbol alone, so the summoner's own race can satisfy this.
                EXPECT_TRUE(some_race(level + 5, [symbol](const monster_entry& m) { return m.default_char == symbol; }))
                    << who << ": S_KIN";
            } else if (spell == "S_UNIQUE") {
                // Uniques are not matched by level here; one existing unique is enough.
                bool any = false;
                for (int u = 1; u < unique_count(); ++u) any |= unique_exists(u);
                EXPECT_TRUE(any) << who;
            } else {
                auto it = kinds.find(spell);
                // A summon spell added to the name table without an entry in kinds fails here,
                // before the iterator is used. ASSERT returns from the lambda only, so the callers
                // go on to the next monster.
                ASSERT_NE(it, kinds.end()) << spell;
                EXPECT_TRUE(some_race(level + 5, it->second)) << who << ": " << spell;
            }
        }
    };
    for (int r = 1; r < race_count(); ++r)
        if (race_exists(r) && (monster_info[r].spells[2] & summon_mask3))
            check(race_name(r), monster_info[r].level, monster_info[r].default_char, monster_info[r].spells[2]);
    for (int u = 1; u < unique_count(); ++u) {
        if (!unique_exists(u)) continue;
        const unique_entry& q = unique_info[u];
        // Must come before the next line, which uses q.race as an index.
        ASSERT_TRUE(race_exists(q.race)) << unique_name_of(u);
        // A unique is checked for its own summons and its race's together, at the unique's level
        // but with the race's symbol.
        check(unique_name_of(u), q.level, monster_info[q.race].default_char, q.spells[2] | monster_info[q.race].spells[2]);
    }
}

// An escorted leader calls races of its own symbol no deeper than itself (an
// ordinary leader not its own race); a leader with none would walk alone.
TEST_F(MonsterContent, EscortedLeadersFindEscorts)
{
    // For a unique, ordinary is false and its own race may serve as escort. An ordinary leader
    // needs some other race of its symbol, so a symbol with a single race cannot have a leader.
    auto has_escort = [&](int leader_race, int level, bool ordinary) {
        const int symbol = monster_info[leader_race].default_char;
        for (int r = 1; r < race_count(); ++r) {
            const monster_entry& m = monster_info[r];
            if (!generated(r) || m.level < 1 || m.level > level || m.default_char != symbol) continue;
            if (ordinary && r == leader_race) continue;
            return true;
        }
        return false;
    };
    for (int r = 1; r < race_count(); ++r) {
        if (race_exists(r) && (monster_info[r].flags[0] & MON1_GRP_ESCORT)) {
            EXPECT_TRUE(has_escort(r, monster_info[r].level, true)) << race_name(r);
        }
    }
    for (int u = 1; u < unique_count(); ++u) {
        if (unique_exists(u) && (unique_info[u].flags[0] & MON1_GRP_ESCORT)) {
            EXPECT_TRUE(has_escort(unique_info[u].race, unique_info[u].level, false)) << unique_name_of(u);
        }
    }
}

// Numbers stay inside their fields and what placement can make of them.
TEST_F(MonsterContent, NumbersStayInRangeWithEgosApplied)
{
    // The limit is 5461. The largest counter is then 5461 * 2 + 1 + 54609 = 65532, which still
    // fits in 16 unsigned bits.
    constexpr int sleep_limit = 65535 / 12;  // sleep counter s * 2 + 1 + below s * 10
    for (int r = 1; r < race_count(); ++r) {
        if (!race_exists(r)) continue;
        const monster_entry& m = monster_info[r];
        const std::string who = race_name(r);
        EXPECT_GT(m.hp, 0) << who;
        EXPECT_GE(m.ac, 0) << who;
        EXPECT_GT(int{m.vision}, 0) << who;
        EXPECT_TRUE(m.sleep >= 0 && m.sleep <= sleep_limit) << who;
        // Both sides are bools, so this catches spells without a frequency as well as a frequency
        // without spells.
        EXPECT_EQ(m.spell_freq > 0, (m.spells[0] | m.spells[1] | m.spells[2]) != 0)
            << who << ": spells need a frequency and a frequency needs spells";
        EXPECT_TRUE(m.blows[0].method != 0 || (m.flags[1] & MON2_NEVER_BLOW)) << who << " has no blow";
        // The largest possible roll, not the mean, has to fit a signed 16-bit number.
        EXPECT_LE(highest_hp_roll(m.hp), 32767) << who;
        // 199 is the last speed that random_speed_part looks up in the energy table.
        EXPECT_LE(highest_speed(m.speed, true, 0), 199) << who;
        if (!(m.flags[0] & MON1_EGO)) continue;
        for (int e = 1; e < ego_count(); ++e) {
            if (!ego_exists(e) || !ego_fits(ego_mon_info[e], m)) continue;
            const ego_mon_entry& ego = ego_mon_info[e];
            // Widened before multiplying. The division truncates, so 1 hit point at 50 percent
            // becomes 0, which the next check rejects.
            const std::int32_t h = std::int32_t{m.hp} * ego.hp_percent / 100;
            EXPECT_GT(h, 0) << who << " with ego " << e;
            EXPECT_LE(highest_hp_roll(h), 32767) << who << " with ego " << e;
            EXPECT_LE(highest_speed(m.speed, true, ego.speed_adjust), 199) << who << " with ego " << e;
            EXPECT_GT(lowest_speed(m.speed, ego.speed_adjust), 0) << who << " with ego " << e;
        }
    }
    for (int u = 1; u < unique_count(); ++u) {
        if (!unique_exists(u)) continue;
        const unique_entry& q = unique_info[u];
        const std::string who = unique_name_of(u);
        EXPECT_GT(q.hp, 0) << who;
        EXPECT_GT(int{q.vision}, 0) << who;
        EXPECT_TRUE(q.sleep >= 0 && q.sleep <= sleep_limit) << who;
        EXPECT_LE(highest_speed(q.speed, false, 0), 199) << who;
        const bool has_spells = (q.spells[0] | q.spells[1] | q.spells[2]) != 0;
        // Looser than the rule for races: a unique may state a frequency without any spell words
        // of its own.
        if (has_spells) {
            EXPECT_GT(int{q.spell_freq}, 0) << who << ": spells without a frequency";
        }
        EXPECT_NE(int{q.blows[0].method}, 0) << who << " has no blow";
    }
}

TEST_F(MonsterContent, UniquesSitOnFittingRaces)
{
    std::map<int, int> uniques_per_race;
    for (int u = 1; u < unique_count(); ++u) {
        if (!unique_exists(u)) continue;
        const unique_entry& q = unique_info[u];
        const std::string who = unique_name_of(u);
        ASSERT_TRUE(race_exists(q.race)) << who << " names race " << q.race;
        const monster_entry& race = monster_info[q.race];
        ++uniques_per_race[q.race];
        // The unique's own flag word is tested, so having UNIQUE on its race is not enough.
        EXPECT_TRUE(q.flags[0] & MON1_UNIQUE) << who << " must restate UNIQUE";
        EXPECT_FALSE(q.flags[0] & MON1_EGO) << who;
        EXPECT_GE(int{q.level}, int{race.level}) << who << " is shallower than its race";
        EXPECT_GE(q.hp, race.hp) << who << " is weaker than its race";
        EXPECT_GE(q.exp, race.exp) << who << " is worth less than its race";
        EXPECT_GT(int{q.rarity}, 0) << who;
        EXPECT_NE(q.description, 0u) << who;
        // Below level 10, and for uniques on animal races, carrying nothing is allowed. Elsewhere
        // either of the two drop flags will do.
        if (q.level >= 10 && !(race.flags[3] & MON4_ANIMAL)) {
            EXPECT_TRUE(q.flags[0] & (MON1_DROP_90 | MON1_DROP_60)) << who << " carries nothing";
        }
        if (q.flags[0] & MON1_DROP_CHOSEN) {
            for (const chosen_artifact& a : chosen_artifacts) {
                // Stops the test before an index beyond the artifact table is read.
                ASSERT_LT(a.index, artifact_head.record_count) << who;
                const artifact_entry& art = artifact_info[a.index];
                EXPECT_NE(art.name, 0u) << who << ": artifact " << a.index << " missing";
                EXPECT_EQ(art.tval, a.tval) << who << ": artifact " << a.index;
                EXPECT_EQ(art.sval, a.sval) << who << ": artifact " << a.index;
            }
        }
    }
    // A race that is itself UNIQUE exists only for the one unique built on it.
    for (int r = 1; r < race_count(); ++r) {
        if (!race_exists(r) || !(monster_info[r].flags[0] & MON1_UNIQUE)) continue;
        // operator[] yields 0 for a race no unique names, so an abandoned UNIQUE race fails just
        // as a shared one does.
        EXPECT_EQ(uniques_per_race[r], 1) << race_name(r);
    }
}

TEST_F(MonsterContent, NamesAreDistinctAndEgoMarkersConsistent)
{
    // english is shared by the race and unique loops, so a unique may not reuse a race's name
    // there either. race_names must be complete before the unique loop looks names up in it.
    std::set<std::string> race_names, english;
    for (int r = 1; r < race_count(); ++r) {
        if (!race_exists(r)) continue;
        const monster_entry& m = monster_info[r];
        const std::string shown = race_name(r);
        const std::string plain = strip_caret(shown);
        EXPECT_TRUE(race_names.insert(plain).second) << "two races named " << plain;
        EXPECT_TRUE(english.insert(info_name(monster_head, m.name)).second) << info_name(monster_head, m.name);
        EXPECT_NE(m.description, 0u) << plain << " has no description";
        const bool marked = shown.find('^') != std::string::npos;
        // Holds in both directions: a caret without the EGO flag fails, and so does the flag
        // without a caret.
        EXPECT_EQ(marked, (m.flags[0] & MON1_EGO) != 0) << plain << ": ^ marks exactly the EGO races";
        if (m.flags[0] & MON1_GRP_PEER) {
            EXPECT_TRUE(m.flags[0] & MON1_EGO) << plain << ": peers share an ego";
        }
    }
    std::set<std::string> unique_names;
    for (int u = 1; u < unique_count(); ++u) {
        if (!unique_exists(u)) continue;
        const std::string name = unique_name_of(u);
        EXPECT_TRUE(unique_names.insert(name).second) << "two uniques named " << name;
        EXPECT_FALSE(race_names.count(name)) << name << " is also a race";
        EXPECT_TRUE(english.insert(info_name(unique_head, unique_info[u].name)).second)
            << info_name(unique_head, unique_info[u].name);
    }
}

TEST_F(MonsterContent, EgosAreNamePatternsThatFitSomeRace)
{
    std::vector<bool> race_has_ego(race_count(), false);
    for (int e = 1; e < ego_count(); ++e) {
        if (!ego_exists(e)) continue;
        const ego_mon_entry& ego = ego_mon_info[e];
        const std::string name = sjis_to_utf8(info_name(ego_mon_head, ego.display_name));
        // More than two bytes means there is something between the brackets; "<>" fails.
        EXPECT_TRUE(name.size() > 2 && name.front() == '<' && name.back() == '>') << name;
        EXPECT_NE(ego.required_flags, 0u) << name;
        EXPECT_GT(int{ego.rarity}, 0) << name;
        EXPECT_GT(ego.hp_percent, 0) << name;
        int fits = 0;
        for (int r = 1; r < race_count(); ++r) {
            // Only races that are really generated count as a fit, because an ego that fits
            // nothing else would never be seen.
            if (!generated(r) || !(monster_info[r].flags[0] & MON1_EGO)) continue;
            if (!ego_fits(ego, monster_info[r])) continue;
            ++fits;
            race_has_ego[r] = true;
        }
        EXPECT_GT(fits, 0) << name << " fits no race";
    }
    for (int r = 1; r < race_count(); ++r)
        if (race_exists(r) && (monster_info[r].flags[0] & MON1_EGO)) {
            // Races that generated() rejects were never marked above, so EGO on a race of rarity 0
            // fails here too.
            EXPECT_TRUE(race_has_ego[r]) << race_name(r) << " has EGO but no ego fits it";
        }
}

TEST_F(MonsterContent, FixedQuestsEndOnExistingUniques)
{
    // SetUp does not check the quest file, so it is checked here before the quest table is read.
    ASSERT_EQ(load_result["quest"], 0) << sjis_to_utf8(joined_messages());
    int fixed = 0;
    for (int q = 0; q < quest_head.record_count; ++q) {
        const quest_entry& quest = quest_info[q];
        // Only quests of kind 2 have their target read as a unique's index; the others are
        // skipped.
        if (quest.quest_kind != 2) continue;
        ++fixed;
        ASSERT_TRUE(unique_exists(quest.target)) << "quest " << q << " names unique " << quest.target;
        const unique_entry& u = unique_info[quest.target];
        // A quest at level 30 may end on a unique of level 35 at most.
        EXPECT_LE(int{u.level}, quest.active_level + 5) << unique_name_of(quest.target) << " is far too deep for its quest";
    }
    // Without this the test would pass when no quest of that kind was loaded.
    EXPECT_GT(fixed, 0);
}

}  // namespace
