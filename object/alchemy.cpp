// Alchemy: dealing the recipes, learning them by drinking and by brewing,
// the recipe lines and the mix command.
#include "object/alchemy.h"

#include <cstring>

#include "core/random.h"
#include "core/text.h"
#include "object/describe.h"
#include "object/inven.h"
#include "player/player.h"
#include "player/timed.h"
#include "ui/help.h"
#include "ui/message.h"
#include "world/game.h"

std::array<recipe_entry, RECIPE_COUNT> recipe_table{};

namespace {

// Draws per subclass before the dealing gives up on the data: far more than
// any potion list with an acceptable pair ever needs.
constexpr int DEAL_TRY_LIMIT = 100000;

// Looks only at subclasses below s, since the entries from s upward have not been dealt yet in
// this run and may still hold older pairs. The order of the two ingredients does not matter: (3,
// 7) also blocks (7, 3).
bool pair_used_below(int s, int a, int b)
{
    for (int t = 0; t < s; t++) {
        const recipe_entry& r = recipe_table[static_cast<std::size_t>(t)];
        if ((r.first == a && r.second == b) || (r.first == b && r.second == a)) return true;
    }
    return false;
}

// The potion kind of every subclass (0 for none), as potion_kind gives it,
// looked up once per dealing instead of once per drawn pair.
using potion_kind_table = std::array<int, RECIPE_COUNT>;

potion_kind_table potion_kinds()
{
    potion_kind_table kinds{};
    if (!kind_info) return kinds;
    // Runs downward so that the lowest kind index is written last and wins when two kinds share a
    // subclass, which matches the first hit of potion_kind.
    for (int k = kind_head.record_count - 1; k >= 1; k--)
        if (kind_info[k].tval == TV_POTION && kind_info[k].sval < RECIPE_COUNT) kinds[kind_info[k].sval] = k;
    return kinds;
}

// Whether (a, b) may brew s; the last condition is the rare exception for a
// pair that is not a close fit.
bool pair_accepted(const potion_kind_table& kinds, int s, int a, int b)
{
    if (a == b || a == s || b == s) return false;
    const int ka = kinds[static_cast<std::size_t>(a)], kb = kinds[static_cast<std::size_t>(b)],
              ks = kinds[static_cast<std::size_t>(s)];
    if (!ka || !kb) return false;
    // This test comes before the random one below, so a pair already in use costs no extra draw.
    // Moving the tests around would change the draws, and with them the recipes a seed gives.
    if (pair_used_below(s, a, b)) return false;
    const int pa = kind_info[ka].pval, pb = kind_info[kb].pval, ps = kind_info[ks].pval;
    if (pa + pb < ps) return false;
    // With ps 5, ingredients of 3 and 3 fit, as 6 >= 6. Ingredients of 5 and 4 sum to 9, so they
    // pass only when the 1 in 15 draw succeeds.
    return ps >= pa && ps >= pb && (ps + 1 >= pa + pb || random_below(15) == 0);
}

// The display name of a potion subclass for a recipe line.
void potion_name(char* buf, std::size_t size, int sval)
{
    // The callers have already checked that the subclass has a potion kind, so k is not 0 here.
    const int k = potion_kind(sval);
    if (kind_info[k].aware) {
        copy_bounded(buf, kind_name_pool + kind_info[k].display_name, size);
        return;
    }
    // A kind the character does not recognise is described through a temporary object instead of
    // having its display name copied from the pool.
    object_record o{};
    prepare_object(&o, k);
    describe_object(buf, size, o, false, DESC_PLAIN);
}

bool is_potion(const object_record& o) { return o.tval == TV_POTION; }

// One of the chosen potion is used up and what is left is described.
void use_one(int choice)
{
    if (choice >= 0) {
        pack_change_number(choice, -1);
        pack_report_left(choice);
        pack_remove_empty(choice);
    } else {
        floor_change_number(-choice, -1);
        floor_report_left(-choice);
        floor_remove_empty(-choice);
    }
}

} // namespace

int potion_kind(int sval)
{
    if (!kind_info) return 0;
    for (int k = 1; k < kind_head.record_count; k++)
        if (kind_info[k].tval == TV_POTION && kind_info[k].sval == sval) return k;
    return 0;
}

void deal_recipes()
{
    // Seeded before the first draw, so that the same seed and the same potion data deal the same
    // recipes each time.
    quick_sequence seq(alchemy_seed);
    const potion_kind_table kinds = potion_kinds();
    for (int s = 0; s < RECIPE_COUNT; s++) {
        recipe_entry& r = recipe_table[static_cast<std::size_t>(s)];
        // The self pair is stored first and stays when the subclass is skipped or the tries run
        // out. It also replaces whatever an earlier dealing left here.
        r.first = r.second = static_cast<std::uint8_t>(s);
        if (!kinds[static_cast<std::size_t>(s)]) continue;
        for (int tries = 0; tries < DEAL_TRY_LIMIT; tries++) {
            const int a = random_below(RECIPE_COUNT), b = random_below(RECIPE_COUNT);
            if (!pair_accepted(kinds, s, a, b)) continue;
            r.first = static_cast<std::uint8_t>(a);
            r.second = static_cast<std::uint8_t>(b);
            break;
        }
    }
}

void forget_recipes()
{
    for (recipe_entry& r : recipe_table) r.first_known = r.second_known = 0;
}

std::uint8_t recipe_known_bits(int sval)
{
    const recipe_entry& r = recipe_table[static_cast<std::size_t>(sval)];
    // First known and second unknown gives 1, the reverse gives 2, both known gives 3.
    // set_recipe_known_bits reads the same two bits back.
    return static_cast<std::uint8_t>((r.first_known ? 1 : 0) | (r.second_known ? 2 : 0));
}

void set_recipe_known_bits(int sval, std::uint8_t bits)
{
    recipe_entry& r = recipe_table[static_cast<std::size_t>(sval)];
    r.first_known = bits & 1 ? 1 : 0;
    r.second_known = bits & 2 ? 1 : 0;
}

bool recipe_text(char* buf, std::size_t size, int sval)
{
    // Emptied before the checks, so a caller that ignores the false result still has a valid
    // string.
    if (size) buf[0] = 0;
    if (sval < 0 || sval >= RECIPE_COUNT || !potion_kind(sval)) return false;
    const recipe_entry& r = recipe_table[static_cast<std::size_t>(sval)];
    char made[160], first[160] = "????", second[160] = "????";
    potion_name(made, sizeof made, sval);
    if (r.first_known && potion_kind(r.first)) potion_name(first, sizeof first, r.first);
    if (r.second_known && potion_kind(r.second)) potion_name(second, sizeof second, r.second);
    format_into(buf, size, "%s = %s + %s", made, first, second);
    return true;
}

void learn_recipe_by_drinking(const object_record& potion)
{
    const int t = potion.sval;
    if (t >= RECIPE_COUNT) return;
    recipe_entry& r = recipe_table[static_cast<std::size_t>(t)];
    if (r.first_known && r.second_known) return;
    // With skill 50 a draw of 0 to 20 goes on, a chance of 21 in 100. Below skill 30 the right
    // side is negative and nothing can be learnt.
    if (random_below(100) > player.skill_alchemy - 30) return;
    auto recognisable = [](int sval) {
        const int k = potion_kind(sval);
        return k && (kind_info[k].aware || kind_info[k].tried);
    };
    bool learnt = false;
    // One drink teaches at most one ingredient. The second gets its turn when the first is already
    // known or its potion has been neither recognised nor tried.
    if (!r.first_known && recognisable(r.first)) {
        r.first_known = 1;
        learnt = true;
    } else if (!r.second_known && recognisable(r.second)) {
        r.second_known = 1;
        learnt = true;
    }
    if (!learnt) return;
    message_print(MSG_STUDY, 0, "錬金術の知識を得た！");
    char line[512];
    if (recipe_text(line, sizeof line, t)) message_print(MSG_STUDY, -1, line);
}

std::vector<std::string> known_recipe_lines()
{
    std::vector<std::string> lines;
    for (int s = 0; s < RECIPE_COUNT; s++) {
        const recipe_entry& r = recipe_table[static_cast<std::size_t>(s)];
        if (!r.first_known && !r.second_known) continue;
        char line[512];
        if (!recipe_text(line, sizeof line, s)) continue;
        lines.push_back(std::string(" ") + line);
    }
    return lines;
}

void show_known_recipes() { show_text_lines(known_recipe_lines(), "既知の錬金術の組合せ"); }

void mix_potions()
{
    int first = 0, second = 0;
    if (!choose_item(&first, "どの薬を混ぜますか? ", "混ぜる薬がない。", USE_INVEN | USE_FLOOR, is_potion)) return;
    if (!choose_item(&second, "どの薬と混ぜますか? ", "混ぜる薬がない。", USE_INVEN | USE_FLOOR, is_potion)) return;
    const object_record a = *chosen_object(first), b = *chosen_object(second);
    // Checked before action_cost is set, so this refusal takes no game time and uses up no potion.
    if (a.sval == b.sval) {
        message_print(MSG_FAIL, 0, "同じ種類の薬は混ぜられない！");
        return;
    }
    player.action_cost = 100;

    int found = -1;
    for (int r = 0; r < RECIPE_COUNT && found < 0; r++) {
        const recipe_entry& e = recipe_table[static_cast<std::size_t>(r)];
        if ((e.first == a.sval && e.second == b.sval) || (e.first == b.sval && e.second == a.sval)) found = r;
    }
    int chance = 0, blast = 0;
    // An unknown combination leaves made_kind at 0 and chance at 0, so the success branch, which
    // needs a valid found, cannot be reached.
    const int made_kind = found >= 0 ? potion_kind(found) : 0;
    if (made_kind) {
        const int p = kind_info[made_kind].pval;
        // With skill 60 and pval 4 the chance is 60 - 24 + 25 = 61 and the blast 8. The limits of
        // 5 and 95 keep both success and failure possible for a real recipe.
        chance = player.skill_alchemy - p * p * 3 / 2 + 25;
        if (chance < 5) chance = 5;
        if (chance > 95) chance = 95;
        blast = p * p / 2;
    }

    // One draw decides among three outcomes. With chance 61, 0 to 60 brews, 61 to 90 wastes the
    // potions and 91 to 99 explodes. At chance 95 the value 99 still explodes. Both ingredients
    // are used up in every case.
    const int x = random_below(100);
    if (x < chance) {
        object_record brew{};
        prepare_object(&brew, made_kind);
        drop_object_near(brew, -1, player.pos_y, player.pos_x);
        recipe_entry& e = recipe_table[static_cast<std::size_t>(found)];
        e.first_known = e.second_known = 1;
    } else if (x < chance + 30 && x < 99) {
        message_print(MSG_FAIL, 0, "薬を無駄にしてしまった。");
    } else {
        message_print(MSG_FAIL, 0, "持っていた薬瓶が爆発した！");
        absorb_damage(roll_dice(4, 8) + blast, "不注意な薬の混合");
    }

    // The higher slot first, so that the other choice still names its item.
    const int high = first > second ? first : second, low = first > second ? second : first;
    use_one(high);
    use_one(low);
}
