// The adventurers' guild: its screen (rewards paid first, the salutation,
// the fame rating, the held quest or the offers), taking a quest, and the
// rewards themselves.
#include "town/quest.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/random.h"
#include "core/term.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "data/limits.h"
#include "data/player_info.h"
#include "object/describe.h"
#include "object/inven.h"
#include "player/bonus.h"
#include "player/magic.h"
#include "player/player.h"
#include "player/tables.h"
#include "town/store.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/generate.h"

namespace {

// Tries at making a reward before gold is given instead.
constexpr int REWARD_TRIES = 1000;

// Zero while quest_info is not loaded, so the loops over quests run no pass and never index a null
// table.
int quest_slots() { return quest_info ? quest_head.record_count : 0; }

void drop_reward(const object_record& o) { drop_object_near(o, -1, player.pos_y, player.pos_x); }

// Gold in place of an item that could not be made.
void drop_gold_reward()
{
    // The amount is rolled from half the current object level plus 5, so level 20 asks for 15.
    // object_level must therefore be set before a reward is made. When create_gold fails, nothing
    // is dropped.
    object_record o{};
    if (create_gold(&o, object_level / 2 + 5)) drop_reward(o);
}

// Clears the created mark of an artifact that came up as a candidate, so that a rejected one does
// not count as existing. finish_item_reward sets the mark again on the one handed over. Ordinary
// objects have a_idx 0 and are left alone.
void forget_artifact(const object_record& o)
{
    if (o.a_idx && artifact_info) artifact_info[o.a_idx].art_state &= static_cast<std::uint8_t>(~ART_CREATED);
}

// A good (and great) object; false when none could be made.
bool make_good_object(object_record* o, bool great)
{
    for (int tries = 0; tries < REWARD_TRIES; tries++)
        if (create_object(o, true, great, false)) return true;
    return false;
}

// The objects a reward is compared with: the pack and the home.
template <typename Visit>
void for_each_owned(Visit visit)
{
    // Empty pack slots are skipped, and worn equipment is not visited at all. Callers that care
    // about worn items must look at those slots themselves.
    for (int slot = 0; slot < INVEN_PACK; slot++)
        if (inventory[static_cast<std::size_t>(slot)].kind) visit(inventory[static_cast<std::size_t>(slot)]);
    const building_record& home = buildings[STORE_HOME];
    for (int i = 0; i < home.stock_count; i++) visit(home.stock[static_cast<std::size_t>(i)]);
}

bool class_uses_books()
{
    // player_class() is only consulted once the character tables are ready.
    if (!character_tables_ready()) return false;
    for (std::uint8_t b : player_class().books)
        if (b) return true;
    return false;
}

// Tries to make a good book of the character's class that is neither tried nor owned. It gets past
// the first roll 50 times in 100 with CLASSFLAG_ZERO_FAIL and 25 otherwise. On false, out is
// untouched, so the caller can go on to the next sort of reward.
bool useful_book(object_record* out)
{
    const int chance = player_has_class_flag(CLASSFLAG_ZERO_FAIL) ? 50 : 25;
    if (!class_uses_books() || random_below(100) >= chance) return false;
    for (int tries = 0; tries < 1000; tries++) {
        object_record o{};
        // A failed creation ends the search at once, while an unsuitable book only costs one of
        // the 1000 tries.
        if (!create_object_of_tval(&o, TV_BOOK, true, false, false)) return false;
        forget_artifact(o);
        // The range check on sval must come before the lookup, since sval is the index into the
        // class's book list.
        if (o.tval != TV_BOOK || o.sval >= book_count || !player_class().books[o.sval]) continue;
        if (!book_is_good(o.sval)) continue;
        if (kind_of(o).tried) continue;
        bool owned = false;
        for_each_owned([&](const object_record& q) { owned |= q.tval == o.tval && q.sval == o.sval; });
        if (owned) continue;
        // Marked as tried here, so the check above will turn this kind down in a later reward even
        // if the player no longer owns the book.
        mark_kind_tried(o);
        *out = o;
        return true;
    }
    return false;
}

// Only for classes with CLASSFLAG_MUSIC, and then one time in four. An instrument needs a pval of
// at least 2 and must beat every owned one of the same sval: holding one with pval 3 rules out a
// new 2 or 3 but not a 4.
bool useful_instrument(object_record* out)
{
    if (!player_has_class_flag(CLASSFLAG_MUSIC) || random_below(100) >= 25) return false;
    for (int tries = 0; tries < 1000; tries++) {
        object_record o{};
        if (!create_object_of_tval(&o, TV_INSTRUMENT, true, false, false)) return false;
        if (o.tval != TV_INSTRUMENT || o.pval < 2) continue;
        bool as_good = false;
        auto compare = [&](const object_record& q) { as_good |= q.tval == o.tval && q.sval == o.sval && q.pval >= o.pval; };
        // The instrument in use is not part of the pack or the home, so it is compared separately.
        if (inventory[INVEN_MUSIC].kind) compare(inventory[INVEN_MUSIC]);
        for_each_owned(compare);
        if (as_good) continue;
        *out = o;
        return true;
    }
    return false;
}

// Returns the first kind with this tval and sval. The search starts at 1, which leaves 0 free to
// mean that there is none.
int kind_of_class(int tval, int sval)
{
    for (int k = 1; k < kind_head.record_count; k++)
        if (kind_info[k].tval == tval && kind_info[k].sval == sval) return k;
    return 0;
}

// Passes its first roll one time in ten, then picks a stat whose maximum is still below 20. If 100
// picks find no such stat, the result is false.
bool useful_potion(object_record* out)
{
    if (random_below(100) >= 10) return false;
    for (int tries = 0; tries < 100; tries++) {
        const int s = random_below(6);
        // Charisma is kept in only 30 of 100 picks, so it comes up less often than the other five
        // stats.
        if (s == A_CHR && random_below(100) >= 30) continue;
        if (player.stat_maximum[static_cast<std::size_t>(s)] >= 20) continue;
        // The sval follows the stat index, so index 3 gives 51. One time in ten it becomes 54
        // instead, and for intelligence and wisdom a second roll of one in ten, made only when the
        // first missed, turns it into 56.
        int sval = 48 + s;
        if (random_below(100) < 10)
            sval = 54;
        else if ((s == A_INT || s == A_WIS) && random_below(100) < 10)
            sval = 56;
        const int k = kind_of_class(TV_POTION, sval);
        if (!k) return false;
        prepare_object(out, k);
        return true;
    }
    return false;
}

// The equipment slot an object of a class would be worn in for the
// upgrade comparison (rings count for the left hand only), -1 for none.
int upgrade_slot_of(int tval)
{
    switch (tval) {
    case TV_HAFTED: case TV_POLEARM: case TV_SWORD: case TV_DIGGING: return INVEN_WIELD;
    case TV_BOW: return INVEN_BOW;
    case TV_RING: return INVEN_LEFT;
    case TV_AMULET: return INVEN_NECK;
    case TV_LIGHT: case TV_SPIKE_LIGHT: return INVEN_LIGHT;
    case TV_SOFT_ARMOR: case TV_DRAG_ARMOR: return INVEN_BODY;
    case TV_CLOAK: return INVEN_OUTER;
    case TV_SHIELD: return INVEN_ARM;
    case TV_HELM: return INVEN_HEAD;
    case TV_GLOVES: return INVEN_HANDS;
    case TV_BOOTS: return INVEN_FEET;
    default: return -1;
    }
}

// The class of candidate made for an equipment slot.
int upgrade_tval(int slot)
{
    switch (slot) {
    case INVEN_WIELD: {
        constexpr int weapons[] = {TV_SWORD, TV_HAFTED, TV_POLEARM};
        return weapons[random_below(3)];
    }
    case INVEN_BOW: return TV_BOW;
    case INVEN_LEFT: return TV_RING;
    case INVEN_NECK: return TV_AMULET;
    case INVEN_LIGHT: return TV_LIGHT;
    case INVEN_BODY: return random_below(10) == 0 ? TV_DRAG_ARMOR : TV_SOFT_ARMOR;
    case INVEN_OUTER: return TV_CLOAK;
    case INVEN_ARM: return TV_SHIELD;
    case INVEN_HEAD: return TV_HELM;
    case INVEN_HANDS: return TV_GLOVES;
    default: return TV_BOOTS;
    }
}

// Whether a candidate suits the character for that slot.
bool candidate_fits(const object_record& o, int slot, int tval)
{
    // The tval must be the one asked for, except that the light slot also accepts a
    // TV_SPIKE_LIGHT.
    if (o.tval != tval && !(slot == INVEN_LIGHT && o.tval == TV_SPIKE_LIGHT)) return false;
    if (o.prefix) {
        const prefix_entry* p = object_prefix(o);
        if (p && !(p->flags & PREFIX_GOOD)) return false;
    }
    const p_class_entry& cls = player_class();
    // One piece may weigh at most half of the class's armour limit: with a limit of 600, a piece
    // of 301 is refused. A limit of 0 means no check. The range test relies on the armour slots
    // being numbered without a gap from INVEN_BODY to INVEN_FEET.
    if (slot >= INVEN_BODY && slot <= INVEN_FEET && cls.armour_limit && object_weight(o) > cls.armour_limit / 2)
        return false;
    // The division drops the remainder, so a weapon of weight 185 counts as 18 and passes when the
    // strength table gives 18.
    if (slot == INVEN_WIELD &&
        object_weight(o) / 10 > strength_hold_table[static_cast<std::size_t>(stat_index_of(player.stat_effective[A_STR]))])
        return false;
    std::uint32_t f[3];
    object_flags(o, f);
    // Classes with CLASSFLAG_NO_GLOVE still get gloves that grant free action, or that have a
    // positive pval applied to dexterity or mana.
    if (o.tval == TV_GLOVES && player_has_class_flag(CLASSFLAG_NO_GLOVE) && !(f[1] & OBJ2_FREE_ACT) &&
        !(o.pval > 0 && (f[0] & (OBJ1_DEX | OBJ1_MANA))))
        return false;
    if ((o.tval == TV_POLEARM || o.tval == TV_SWORD) && player_has_class_flag(CLASSFLAG_BLESS_WEAPON) &&
        !(f[1] & OBJ2_BLESSED))
        return false;
    if (o.tval == TV_LIGHT && (o.sval == 0 || o.sval == 1)) return false;
    return true;
}

// Notes the best worth owned for each slot, makes one better candidate per slot where it can, and
// hands over the one with the largest gain. Equal gains are settled by a coin toss.
bool useful_upgrade(object_record* out)
{
    constexpr std::array<int, 11> slots = {INVEN_WIELD, INVEN_BOW, INVEN_LEFT, INVEN_NECK, INVEN_LIGHT, INVEN_BODY,
                                           INVEN_OUTER, INVEN_ARM,  INVEN_HEAD, INVEN_HANDS, INVEN_FEET};
    std::array<std::int32_t, INVEN_TOTAL> current{};
    for (int slot : slots) {
        current[static_cast<std::size_t>(slot)] =
            inventory[static_cast<std::size_t>(slot)].kind ? object_worth(inventory[static_cast<std::size_t>(slot)]) : 0;
    }
    // Both hands share the left ring entry, so a new ring has to beat the better of the two worn
    // as well as those in the pack and home.
    if (inventory[INVEN_RIGHT].kind)
        current[INVEN_LEFT] = std::max(current[INVEN_LEFT], object_worth(inventory[INVEN_RIGHT]));
    for_each_owned([&](const object_record& q) {
        const int slot = upgrade_slot_of(q.tval);
        if (slot >= 0) current[static_cast<std::size_t>(slot)] = std::max(current[static_cast<std::size_t>(slot)], object_worth(q));
    });

    std::array<object_record, INVEN_TOTAL> found{};
    std::array<std::int64_t, INVEN_TOTAL> gain{};
    for (int slot : slots) {
        const int tval = upgrade_tval(slot);
        // The search stops at the first candidate that fits and improves on the slot, not at the
        // best of the hundred. A slot that finds none keeps an empty record and is passed over
        // below.
        for (int tries = 0; tries < 100; tries++) {
            object_record o{};
            if (!create_object_of_tval(&o, tval, true, true, false)) break;
            forget_artifact(o);
            if (!candidate_fits(o, slot, tval)) continue;
            // Made known before pricing, so it is valued in the state in which finish_item_reward
            // will hand it over.
            mark_object_known(&o);
            const std::int64_t now = current[static_cast<std::size_t>(slot)];
            const std::int64_t value = object_worth(o);
            // With nothing of value owned for a slot, the worth counts twentyfold, which favours
            // filling gaps. A 200 gold item for an empty slot gains 4000, while a 1500 gold item
            // replacing a 1000 gold one gains 500. The sum is done in 64 bits to leave room for
            // the factor.
            const std::int64_t g = now ? value - now : 20 * value;
            if (g > 0) {
                found[static_cast<std::size_t>(slot)] = o;
                gain[static_cast<std::size_t>(slot)] = g;
                break;
            }
        }
    }
    std::int64_t best = 1;
    int chosen = -1;
    for (int slot : slots) {
        const std::int64_t g = gain[static_cast<std::size_t>(slot)];
        if (!found[static_cast<std::size_t>(slot)].kind) continue;
        if (g > best || (g == best && random_below(2) == 1)) {
            best = g;
            chosen = slot;
        }
    }
    if (chosen < 0) return false;
    *out = found[static_cast<std::size_t>(chosen)];
    return true;
}

// The finishing touches of every item reward.
void finish_item_reward(object_record* o, int level)
{
    mark_object_known(o);
    learn_kind(*o);
    set_origin(o, ORIGIN_REWARD, 0, 0, 0);
    o->origin_depth = static_cast<std::int16_t>(level);
    if (o->a_idx && artifact_info) {
        std::uint8_t& state = artifact_info[o->a_idx].art_state;
        // Sets the created mark that forget_artifact may have cleared while candidates were being
        // sifted.
        state |= ART_CREATED | ART_KNOWN;
        if (player_has_class_flag(CLASSFLAG_LORE)) {
            o->ident |= IDENT_MENTAL;
            state |= ART_FULL;
        }
    }
}

struct fame_rating {
    const char* text;
    std::uint8_t colour;
};

fame_rating rating_for(int fame)
{
    // Bands are five points wide: fame 19 is band 3 and 20 is band 4. Negative fame is caught
    // first, because -7 / 5 gives -1, which would slip past the test for band 0.
    const int band = fame < 0 ? 0 : fame / 5;
    if (band == 0) return {"わずか", TERM_RED};
    if (band <= 3) return {"普通", TERM_YELLOW};
    if (band <= 6) return {"よい", TERM_YELLOW};
    if (band <= 8) return {"大変良い", TERM_YELLOW};
    if (band <= 10) return {"すばらしい", TERM_L_GREEN};
    if (band <= 13) return {"非常にすばらしい", TERM_L_GREEN};
    if (band <= 17) return {"英雄的", TERM_L_GREEN};
    return {"伝説的", TERM_L_GREEN};
}

// Runs from the highest fame down, so each test relies on the ones before it. Fame 11 to 25 falls
// through to the last two lines: the full name if one is set, otherwise the class name.
const char* salutation()
{
    const int fame = player.fame;
    const bool male = player.sex == 1;
    if (fame >= 111) return "栄光あるお方";
    if (fame >= 81) return "偉大なお方";
    if (fame > 50) return male ? "マイロード" : "マイレディ";
    if (fame >= 26) return male ? "サー" : "マダム";
    if (fame < 11) return character_tables_ready() ? info_name(p_race_head, player_race().display_name) : "";
    if (settings.full_name[0]) return settings.full_name;
    return character_tables_ready() ? info_name(p_class_head, player_class().display_name) : "";
}

// Pays every reward that is due, each dropped outside the guild.
void pay_rewards()
{
    for (int q = 0; q < quest_slots(); q++) {
        quest_entry& e = quest_info[q];
        if (!e.reward_kind) continue;
        // A kill quest is due when its reward is still set but its active level has gone back to
        // 0. It adds 1 to 4 fame. An item quest is due as soon as the item is found, and adds 5.
        if ((e.quest_kind == QUEST_GUILD_RACE || e.quest_kind == QUEST_GUILD_UNIQUE) && !e.active_level) {
            player.fame = static_cast<std::int16_t>(player.fame + random_below(4) + 1);
            player.active_quest = 0;
        } else if (e.quest_kind == QUEST_GUILD_ITEM && quest_item_slot() >= 0) {
            player.fame = static_cast<std::int16_t>(player.fame + 5);
            e.active_level = 0;
            player.active_quest = 0;
            const int slot = quest_item_slot();
            pack_change_number(slot, -1);
            pack_remove_empty(slot);
        } else {
            continue;
        }
        // Rewards are made at the quest's level rather than that of the place where the player
        // stands, so object_level is switched for the call and put back to the player's depth
        // afterwards.
        object_level = e.base_level;
        quest_reward(e.base_level, e.reward_kind);
        object_level = player.depth;
        // Clearing the kind is what keeps a quest from being paid again on the next visit.
        e.reward_kind = 0;
        term_clear();
        message_print(MSG_STORE, 0, "あなたへの報酬が外で待っています！");
    }
}

struct offer {
    const char* text;
    std::uint8_t colour;
};
// Indexed by the letter chosen. The fourth entry is shown only when offer_count gives 4, as at
// fame 7, 19 or 31.
constexpr std::array<offer, 4> offers = {{
    {"簡単な", TERM_L_GREEN},
    {"普通の", TERM_YELLOW},
    {"困難な", TERM_ORANGE},
    {"特別な", TERM_VIOLET},
}};
// One value for each of the first three offers. The fourth has none, because it leads to an item
// quest.
constexpr std::array<int, 3> difficulties = {2, 5, 8};

// Letters offered: a-c, and d when the fame is 7 more than a multiple of 12.
int offer_count() { return player.fame % 12 == 7 ? 4 : 3; }

} // namespace

// Kind 1 is five lots of gold, 2 a good object, 3 a great one and 4 something suited to the
// character. Any other kind, or a failed creation, ends in a single lot of gold. The level is only
// recorded as the item's origin; object_level has to be set by the caller.
void quest_reward(int level, int reward_kind)
{
    if (reward_kind == 1) {
        for (int i = 0; i < 5; i++) drop_gold_reward();
        return;
    }
    object_record o{};
    bool made = false;
    if (reward_kind == 2 || reward_kind == 3) {
        made = make_good_object(&o, reward_kind == 3);
    } else if (reward_kind == 4) {
        // Tried from left to right, stopping at the first success. The early ones usually fail
        // their opening roll, so the upgrade search is often reached, with a great object as the
        // last resort.
        made = useful_book(&o) || useful_instrument(&o) || useful_potion(&o) || useful_upgrade(&o) ||
               make_good_object(&o, true);
    }
    if (!made) {
        drop_gold_reward();
        return;
    }
    finish_item_reward(&o, level);
    drop_reward(o);
}

void guild_screen()
{
    // Paid before anything is drawn, since payment changes the fame and frees the active quest,
    // and the salutation, rating and offers below all depend on these.
    pay_rewards();
    put_text_at(TERM_WHITE, "    冒険者ギルド", 3, 30);
    char line[200];
    format_into(line, sizeof(line), "冒険者ギルドへようこそ、%s。", salutation());
    put_text_at(TERM_WHITE, line, 5, 3);
    put_text_at(TERM_WHITE, "現在のあなたの名声 : ", 6, 3);
    const fame_rating r = rating_for(player.fame);
    put_text_at(r.colour, r.text, 6, 24);
    if (player.active_quest) {
        put_text_at(TERM_WHITE, "現在引き受けているクエスト:", 8, 3);
        char text[256];
        quest_text(text, sizeof(text), player.active_quest, 4);
        // A description of more than 69 bytes is fetched again in two parts, modes 2 and 1, and
        // put on two rows.
        if (std::strlen(text) > 69) {
            quest_text(text, sizeof(text), player.active_quest, 2);
            put_text_at(TERM_WHITE, text, 10, 3);
            quest_text(text, sizeof(text), player.active_quest, 1);
            put_text_at(TERM_WHITE, text, 11, 3);
        } else {
            put_text_at(TERM_WHITE, text, 10, 3);
        }
        return;
    }
    put_text_at(TERM_WHITE, "引き受けることの出来るクエスト:", 8, 3);
    for (int i = 0; i < offer_count(); i++) {
        char label[8];
        format_into(label, sizeof(label), "%c)", 'a' + i);
        put_text_at(TERM_WHITE, label, 10 + i, 0);
        format_into(line, sizeof(line), "%sクエスト", offers[static_cast<std::size_t>(i)].text);
        put_text_at(offers[static_cast<std::size_t>(i)].colour, line, 10 + i, 4);
    }
}

// Asks for an offer, picks a level and a free entry, and makes the quest. Nothing is changed until
// make_kill_quest or make_item_quest is called, so every earlier return leaves the player's quests
// as they were.
void take_guild_quest()
{
    if (player.active_quest) {
        message_print(MSG_FAIL, 0, "先に現在引き受けているクエストを終了してください！");
        return;
    }
    const int count = offer_count();
    char prompt[64];
    format_into(prompt, sizeof(prompt), "(クエスト %c-%c, ESCで終了)", 'a', 'a' + count - 1);
    int choice;
    while (true) {
        int key;
        // Closed input must leave the loop too, or the prompt could repeat without end.
        if (!ask_key(prompt, &key) || input_closed) return;
        if (key >= 'A' && key <= 'Z') key = key - 'A' + 'a';
        choice = key - 'a';
        if (choice >= 0 && choice < count) break;
        alert_bell("無効なキーです!");
    }
    // Two or three levels below the deepest reached, so a maximum depth of 10 gives 12 or 13. A
    // character who has never gone down gets level 1.
    const int level = player.max_depth == 0 ? 1 : player.max_depth + 2 + random_below(2);
    if (level >= 128) {
        message_print(MSG_FAIL, 0, "あなたはダンジョンの最下層まで到達しています！");
        return;
    }
    // A guild quest never shares its level with an open fixed quest,
    // wherever that quest stands in the list.
    int slot = -1;
    for (int q = 0; q < quest_slots(); q++) {
        const quest_entry& e = quest_info[q];
        const bool fixed = e.quest_kind == QUEST_FIXED_RACE || e.quest_kind == QUEST_FIXED_UNIQUE;
        if (fixed && e.active_level == level) {
            message_print(MSG_FAIL, 0, "偉大な任務があなたを待ち受けています。");
            return;
        }
        // The first entry that is not a fixed quest is taken, but the loop runs on so that the
        // level check sees the whole list.
        if (!fixed && slot < 0) slot = q;
    }
    if (slot < 0) {
        message_print(MSG_FAIL, 0, "これ以上任務を引き受けることは出来ません！");
        if (current_building == STORE_GUILD) display_store();
        return;
    }
    // The count grows by one for every 30 fame: at 65 it is the dice roll plus 3. The test on
    // choice also keeps the fourth letter from indexing past the three difficulties.
    const bool made = choice < 3 ? make_kill_quest(slot, level, roll_dice(4, 4) + player.fame / 30 + 1,
                                                   difficulties[static_cast<std::size_t>(choice)])
                                 : make_item_quest(slot, level);
    if (!made) return;
    // Drawn afresh so that the offers give way to the quest just taken.
    term_clear();
    guild_screen();
}
