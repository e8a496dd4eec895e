// The building screen: entering a building, drawing the owner, stock and
// gold, the commands inside (buying, selling, taking, dropping, examining,
// turning the page, the commands that work as outside), and leaving.
#include "town/store.h"

#include <algorithm>
#include <cstring>

#include "core/random.h"
#include "core/term.h"
#include "core/text.h"
#include "data/limits.h"
#include "data/player_info.h"
#include "data/world_info.h"
#include "object/describe.h"
#include "object/inven.h"
#include "object/squelch.h"
#include "object/info.h"
#include "persist/pref.h"
#include "player/player.h"
#include "player/tables.h"
#include "town/quest.h"
#include "ui/command.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/option_menu.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/view.h"

// Runs a visit to a building as one loop in enter_building: show the commands, read a key, pass it
// to run_store_command, do the pending work, then deal with a pack that holds too much.
// current_building, store_top and leave_store are the state the helpers share, so here() and what
// rests on it need a visit in progress. Shop trades work on a copy holding the chosen amount, and
// gold, stock and pack change only after accept_offer succeeds. Item prices arrive in tenths of a
// gold piece and become whole gold when shown or paid.
int current_building = -1;
int store_top = 0;

namespace {

// Set by escape and by an overflowing pack; the loop in enter_building tests it after the current
// command is finished, and entering a building resets it.
bool leave_store = false;

constexpr const char* accept_comments[] = {"オーケーだ。", "結構だ。", "そうしよう！", "賛成だ！", "よし！", "わかった！"};
constexpr const char* worthless_comments[] = {"うわああぁぁ！", "なんてこった！", "誰かがむせび泣く声が聞こえる...。",
                                             "店主が悔しげにわめいている！"};
constexpr const char* loss_comments[] = {"くそう！", "この悪魔め！", "店主が恨めしそうに見ている。", "店主が睨んでいる。"};
constexpr const char* small_gain_comments[] = {"すばらしい！", "君が天使に見えるよ！", "店主がクスクス笑っている。",
                                              "店主が大声で笑っている。"};
constexpr const char* big_gain_comments[] = {"やっほぅ！", "こんなおいしい思いをしたら、真面目に働けなくなるなぁ。",
                                            "店主は嬉しくて跳ね回っている。", "店主は満面に笑みをたたえている。"};

// The keys whose commands work inside a building as they do outside.
constexpr char outside_keys[] = "\x05\x0f\x10!\"%&()/:?@CIVeiktw{}|~";

// Needs current_building to be a real building number: outside it is -1, which the cast would turn
// into a huge index.
building_record& here() { return buildings[static_cast<std::size_t>(current_building)]; }
bool in_home() { return current_building == STORE_HOME; }
bool in_guild() { return current_building == STORE_GUILD; }

// The mask keeps the table index within 0 to 127, and a zero entry in the table falls back to
// white.
std::uint8_t list_colour(const object_record& o)
{
    const std::uint8_t c = tval_colour[o.tval & 0x7F];
    return c ? c : static_cast<std::uint8_t>(TERM_WHITE);
}

// Shop prices depend on charisma, so enter_building compares this index before and after each
// command to see whether the list must be redrawn.
int charisma_index() { return stat_index_of(player.stat_effective[A_CHR]); }

// The shop's name: its entrance terrain's name.
const char* building_name(int b)
{
    const int f = FEAT_SHOP_HEAD + b;
    // Without loaded terrain, or with a number past its records, the title simply shows an empty
    // name.
    if (!terrain_info || f >= terrain_head.record_count) return "";
    return info_name(terrain_head, terrain_info[f].display_name);
}

void show_gold()
{
    put_text_at(TERM_WHITE, "手持ちのお金: ", 19, 53);
    char buf[32];
    // The fixed width of nine lets a smaller sum overwrite a longer one completely, and puts the
    // digits in the same columns as the prices above.
    format_into(buf, sizeof(buf), "%9ld", static_cast<long>(player.gold));
    print_at(TERM_WHITE, buf, 19, 68);
}

// One stock line at its row of the page.
void show_entry(int item)
{
    const building_record& s = here();
    const object_record& o = s.stock[static_cast<std::size_t>(item)];
    // The stock index wraps at the page size: item 14 is the third line of page two, row 8 with
    // letter c.
    const int row = 6 + item % STORE_PAGE;
    term_erase(0, row, 255);
    char label[8];
    format_into(label, sizeof(label), "%c) ", 'a' + item % STORE_PAGE);
    put_text_at(TERM_WHITE, label, row, 0);
    const bool weights = option_on(opt::show_weights);
    char name[256], cut[128];
    int room;
    if (in_home()) {
        describe_object(name, sizeof(name), o, true, DESC_FULL);
        room = weights ? 65 : 75;
    } else {
        describe_object_plain(name, sizeof(name), o, true, DESC_FULL);
        room = weights ? 58 : 65;
    }
    copy_bounded_text(cut, name, static_cast<std::size_t>(room + 1));
    put_text_at(list_colour(o), cut, row, 3);
    // The weight is written after the price: its last letter takes the
    // price field's first cell, which is blank for any price shown.
    auto show_weight = [&]() {
        if (!weights) return;
        // Weight units count as 5 hundredths of a kilogram: a weight of 15 gives 75 and is shown
        // as 0.75 kg.
        const int w = object_weight(o) * 5;
        char buf[32];
        format_into(buf, sizeof(buf), "%3d.%02d kg", w / 100, w % 100);
        put_text_at(TERM_WHITE, buf, row, in_home() ? 67 : 60);
    };
    if (in_home()) {
        show_weight();
        return;
    }
    // Merely being listed in a shop marks the kind as seen; the home returned above, so its items
    // do not pass here. The range check keeps the write inside kind_info.
    if (o.kind > 0 && o.kind < kind_head.record_count) kind_info[o.kind].seen = 1;
    const std::int64_t p = item_price(current_building, o, false);
    // Rounds tenths up to whole gold: a price of 25 is shown as 3.
    const std::int64_t gold = (p + 9) / 10;
    char buf[32];
    // Prices below 6 tenths are shown as how many items one gold piece buys: a price of 3 gives 10
    // / 3 = 3 for 1. A price of 0 is tested first to avoid dividing by zero.
    if (p >= 6)
        format_into(buf, sizeof(buf), "%9ld  ", static_cast<long>(gold));
    else
        format_into(buf, sizeof(buf), "%3ldつで 1", static_cast<long>(p ? 10 / p : 0));
    put_text_at(player.gold < gold ? TERM_L_DARK : TERM_WHITE, buf, row, 68);
    show_weight();
}

void show_commands()
{
    // Row 1 is where purchase and sell_or_drop print their offer, and rows 21 to 23 hold the
    // command list, so both areas are wiped before each key is read.
    term_erase(0, 1, 255);
    for (int y = 21; y < 24; y++) term_erase(0, y, 255);
    put_text_at(TERM_WHITE, " ESC) 建物から出る", 22, 0);
    if (here().stock_count > STORE_PAGE && !in_guild()) put_text_at(TERM_WHITE, " スペース) 次ページ", 23, 0);
    if (in_guild()) {
        put_text_at(TERM_WHITE, " g) クエストを受ける(get).", 22, 31);
    } else {
        put_text_at(TERM_WHITE, in_home() ? " g) アイテムを取る(get)" : " p) 買う(purchase)", 22, 29);
        put_text_at(TERM_WHITE, in_home() ? " d) アイテムを置く(drop)" : " s) 売る(sell)", 23, 29);
        put_text_at(TERM_WHITE, option_on(opt::rogue_like_commands) ? " x) アイテムを調べる" : " l) アイテムを調べる", 22, 56);
    }
    put_text_at(TERM_WHITE, "コマンド:", 21, 0);
}

// Asks for an item on the page; false for escape. The chosen index (into
// the stock) goes to *item.
bool choose_stock_item(const char* question, int* item)
{
    // The stock must not be empty, or the letter range in the prompt would run backwards;
    // pick_stock_item checks that before calling.
    const building_record& s = here();
    const int first = store_top;
    const int last = std::min<int>(s.stock_count, store_top + STORE_PAGE) - 1;
    int replayed;
    // A replayed choice is a stock index, not a letter, and is taken only if it lies on the page
    // now shown; otherwise the player is asked as usual.
    if (replay_fetch(&replayed) && replayed >= first && replayed <= last) {
        *item = replayed;
        return true;
    }
    char prompt[160];
    format_into(prompt, sizeof(prompt), "(%s:%c-%c, ESCで中断) %s", in_home() ? "アイテム" : "商品", 'a',
                'a' + (last - first), question);
    while (true) {
        int key;
        if (!ask_key(prompt, &key)) return false;
        // Once input is closed no valid key can be expected, so the loop must end here rather than
        // ask again.
        if (input_closed) return false;
        // A capital letter picks the same item as the small one but asks for confirmation first; a
        // no cancels the whole choice instead of asking again.
        const bool upper = key >= 'A' && key <= 'Z';
        const int letter = upper ? key - 'A' + 'a' : key;
        const int pick = first + (letter - 'a');
        if (letter < 'a' || pick > last) {
            alert_bell("無効なコマンドです！");
            continue;
        }
        if (upper) {
            char name[256], ask[320];
            describe_object(name, sizeof(name), s.stock[static_cast<std::size_t>(pick)], true, DESC_FULL);
            format_into(ask, sizeof(ask), "本当に %s ですか？", name);
            if (!ask_yes_no(ask)) return false;
        }
        *item = pick;
        replay_store(pick);
        return true;
    }
}

// "承諾しますか? ": anything but escape accepts.
bool accept_offer()
{
    // The typed text is thrown away; only whether the prompt was escaped matters, so pressing
    // return on the empty answer accepts.
    char answer[8] = "";
    return ask_text("承諾しますか? ", answer, sizeof(answer));
}

// count must equal the length of the array passed, since it sets the range of the random index.
void say_comment(const char* const* texts, int count, int type)
{
    message_print(type, 0, texts[random_below(count)]);
}

void request_pack_windows()
{
    // Only flags are raised here; the work itself is done by flush_pending in the loop of
    // enter_building, after the command returns.
    player.pending_notice |= PN_COMBINE | PN_REORDER;
    player.pending_window |= PW_INVEN | PW_EQUIP;
    player.pending_update |= PU_BONUS;
}

// The opening that buying, taking and examining share: an empty stock says
// so (with the text and message type given); otherwise the item asked for
// with the question goes to *item. False when there is nothing to go on with.
bool pick_stock_item(const char* empty_text, int empty_type, const char* question, int* item)
{
    if (!here().stock_count) {
        message_print(empty_type, 0, empty_text);
        return false;
    }
    return choose_stock_item(question, item);
}

// The part of a stock item the pack is to take (`amount` of it); false,
// after saying so, when the pack has no room for it.
bool part_for_pack(const object_record& o, int amount, object_record* part)
{
    *part = o;
    // The number is set before the room test so that the test judges the amount wanted, not the
    // whole stock stack.
    part->number = static_cast<std::uint8_t>(amount);
    if (pack_has_room(*part)) return true;
    msg_print("ザックにそのアイテムを入れる隙間がない。");
    return false;
}

// The page holding the item, or the first page when the stock shrank.
void settle_page()
{
    // With 13 items and page two open, store_top is 12; when one item goes, 12 >= 12 sends the
    // display back to page one. An empty stock also ends at 0.
    if (store_top >= here().stock_count) store_top = 0;
}

void purchase()
{
    building_record& s = here();
    int item;
    if (!pick_stock_item("現在商品の在庫を切らしています。", MSG_STORE, "どの品物が欲しいんだい? ", &item)) return;
    const object_record& o = s.stock[static_cast<std::size_t>(item)];
    const std::int64_t price = item_price(current_building, o, false);
    if (player.gold < price / 10) {
        message_print(MSG_FAIL, 0, "お金が足りません。");
        return;
    }
    int most = o.number;
    // Limits the amount to what the gold covers. At a price of 25 with 7 gold, three items cost
    // (75 + 9) / 10 = 8, so the limit becomes 70 / 25 = 2. A price of 0 makes the cost 0, so with
    // gold at zero or more the division is not reached.
    if (player.gold < (price * o.number + 9) / 10) most = static_cast<int>(std::min<std::int64_t>(player.gold * 10 / price, o.number));
    const int amount = ask_quantity(nullptr, most);
    object_record part;
    if (amount <= 0 || !part_for_pack(o, amount, &part)) return;
    const char letter = static_cast<char>('a' + item % STORE_PAGE);
    char name[256];
    describe_object_plain(name, sizeof(name), part, true, DESC_FULL);
    message_format(MSG_STORE, 0, "%s(%c)を購入する。", name, letter);
    acknowledge_messages();
    // Rounds up once for the whole amount, not per item: three items at 25 cost 8 gold, not 3
    // times 3.
    const std::int64_t total = (price * amount + 9) / 10;
    char line[64];
    format_into(line, sizeof(line), "価格:  %ld", static_cast<long>(total));
    print_at(TERM_WHITE, line, 1, 0);
    const bool accepted = accept_offer();
    term_erase(0, 1, 255);
    if (!accepted) return;
    if (player.gold < total) {
        message_print(MSG_FAIL, 0, "お金が足りません。");
        return;
    }
    say_comment(accept_comments, 6, MSG_STORE);
    player.gold -= static_cast<std::int32_t>(total);
    player.pending_redraw |= PR_GOLD;
    learn_kind(part);
    request_pack_windows();
    // The copy is stripped of its note, of discount values from FEELING_BASE up and of the
    // IDENT_SENSE mark before it enters the pack; smaller discounts stay.
    part.note = 0;
    if (part.discount >= FEELING_BASE) part.discount = 0;
    part.ident &= static_cast<std::uint8_t>(~IDENT_SENSE);
    describe_object(name, sizeof(name), part, true, DESC_FULL);
    message_format(MSG_STORE, 0, "%s(%c)を $%ld で買った。", name, letter, static_cast<long>(total));
    const int slot = pack_add(part);
    if (slot >= 0) {
        describe_object(name, sizeof(name), inventory[static_cast<std::size_t>(slot)], true, DESC_FULL);
        message_format(MSG_DESCRIBE, 0, "%s(%c)を持っている。", name, slot_label(slot));
    }
    // Removing the amount may close up the slot, after which o would refer to a different item;
    // nothing below uses it.
    store_change_number(current_building, item, -amount);
    // A shop bought empty is restocked at once by ten turnover passes. The owner change comes
    // first, so the new stock is made under the new owner, and the full redraw is needed to show
    // the new name and purse.
    if (!s.stock_count) {
        if (random_below(25) == 0) {
            msg_print("店主は引退した。");
            replace_owner(current_building);
        } else {
            msg_print("店主は新たな在庫を取り出した。");
        }
        for (int i = 0; i < 10; i++) turnover_stock(current_building);
        store_top = 0;
        display_store();
        return;
    }
    settle_page();
    display_store_items();
    show_gold();
}

void take_from_home()
{
    building_record& s = here();
    int item;
    if (!pick_stock_item("我が家には何も置いてありません。", MSG_FAIL, "どのアイテムを取りますか? ", &item)) return;
    object_record& o = s.stock[static_cast<std::size_t>(item)];
    const int amount = ask_quantity(nullptr, o.number);
    object_record part;
    if (amount <= 0 || !part_for_pack(o, amount, &part)) return;
    // A rod's or talisman's charging time goes with the part taken.
    if (o.tval == TV_ROD || o.tval == TV_TALISMAN) {
        part.timeout = static_cast<std::int16_t>(split_charge(o, amount));
        // What the part received is taken off the rest, so the total charging time stays the same.
        // This must happen before o.number is lowered below, because split_charge works from the
        // full stack.
        o.timeout = static_cast<std::int16_t>(o.timeout - part.timeout);
    }
    const int slot = pack_add(part);
    request_pack_windows();
    if (slot >= 0) {
        char name[256];
        describe_object(name, sizeof(name), inventory[static_cast<std::size_t>(slot)], true, DESC_FULL);
        message_format(MSG_STORE, 0, "%s(%c)を取った。", name, slot_label(slot));
    }
    o.number = static_cast<std::uint8_t>(o.number - amount);
    // The number was already lowered directly, so a change of 0 is passed just to have the emptied
    // slot closed up.
    if (!o.number) store_change_number(STORE_HOME, item, 0);
    settle_page();
    display_store_items();
}

// The item filter of the sell and drop prompts.
bool current_building_accepts(const object_record& o) { return shop_accepts(current_building, o); }

// The shopkeeper's reaction to a sale, by the price and the value before
// and after the sale identified the item.
void sale_reaction(std::int64_t price, std::int64_t value, std::int64_t guess)
{
    // The first matching case wins. With a guess of 100 and a price of 120, a true value of 300 is
    // a small gain, being under 4 * 100, and 500 a big one. If the value is positive and equals
    // the guess, the shopkeeper says nothing.
    if (value <= 0 && price > value)
        say_comment(worthless_comments, 4, MSG_STORE_ANGRY);
    else if (value < guess && price > value)
        say_comment(loss_comments, 4, MSG_STORE_ANGRY);
    else if (value > guess && value < 4 * guess && price < value)
        say_comment(small_gain_comments, 4, MSG_STORE_HAPPY);
    else if (value > guess && price < value)
        say_comment(big_gain_comments, 4, MSG_STORE_HAPPY);
}

void sell_or_drop()
{
    const bool home = in_home();
    int slot;
    if (!choose_item(&slot, home ? "どのアイテムを置きますか? " : "どのアイテムを売りますか? ",
                     home ? "置けるアイテムを持っていません。" : "欲しい物がないですねえ。", USE_EQUIP | USE_INVEN, current_building_accepts))
        return;
    if (slot < 0 || slot >= INVEN_TOTAL) return;
    object_record& o = inventory[static_cast<std::size_t>(slot)];
    // The curse check covers worn and wielded items alone; a cursed item in the pack can still be
    // sold or dropped.
    if (slot >= INVEN_WIELD && object_is_cursed(o)) {
        msg_print("ふーむ、どうやらそれは呪われているようだね。");
        return;
    }
    const int amount = ask_quantity(nullptr, o.number);
    if (amount <= 0) return;
    object_record part = o;
    part.number = static_cast<std::uint8_t>(amount);
    // A rod's or talisman's charging time is shared out with the part given
    // up; every other timeout (a light's fuel) belongs to each item alone.
    const bool shared_charge = o.tval == TV_ROD || o.tval == TV_TALISMAN;
    if (shared_charge) part.timeout = static_cast<std::int16_t>(split_charge(o, amount));
    // Tested with the part, not the whole stack, and before anything is changed, so a refusal
    // leaves the pack and the charging time as they were.
    if (!store_has_room_for(current_building, part)) {
        msg_print(home ? "我が家にはもう置く場所がない。" : "すいませんが、店にはもう置く場所がありません。");
        return;
    }
    char name[256];
    if (home) {
        describe_object(name, sizeof(name), part, true, DESC_FULL);
        message_format(MSG_STORE, 0, "%s(%c)を置いた。", name, slot_label(slot));
        // Reads o.number, so it must run before pack_change_number lowers it. When the whole stack
        // goes there is no rest to adjust.
        if (shared_charge && amount < o.number) o.timeout = static_cast<std::int16_t>(o.timeout - part.timeout);
        home_carry(part);
        pack_change_number(slot, -amount);
        pack_remove_empty(slot);
        request_pack_windows();
        settle_page();
        display_store_items();
        return;
    }

    describe_object(name, sizeof(name), part, true, DESC_FULL);
    message_format(MSG_GENERIC, 0, "%s(%c)を売却する。", name, slot_label(slot));
    acknowledge_messages();
    // Price and worth are taken for a single item; the amount is multiplied in afterwards.
    object_record one = part;
    one.number = 1;
    std::int64_t price = item_price(current_building, one, true);
    // The purse is in whole gold and the price in tenths, hence the factor of 10. The limit
    // applies to each item, not to the sale as a whole.
    price = std::min<std::int64_t>(price, 10 * static_cast<std::int64_t>(building_owner(current_building).purse));
    // Rounds down, where buying rounds up: three items at 15 bring 45 / 10 = 4 gold. The player is
    // offered at least 1 gold, even for a price of 0.
    const std::int64_t total = std::max<std::int64_t>(price * amount / 10, 1);
    char line[64];
    format_into(line, sizeof(line), "提示金額:  %ld", static_cast<long>(total));
    print_at(TERM_WHITE, line, 1, 0);
    const bool accepted = accept_offer();
    term_erase(0, 1, 255);
    if (!accepted) return;

    say_comment(accept_comments, 6, MSG_STORE);
    // The sum is formed in 64 bits and capped at 999999999, so it fits both the gold field and its
    // nine columns on the screen.
    player.gold = static_cast<std::int32_t>(std::min<std::int64_t>(player.gold + total, 999999999));
    player.pending_redraw |= PR_GOLD;
    // The worth must be read before the item is identified below; sale_reaction compares it with
    // the worth afterwards.
    const std::int64_t guess = object_worth(one);
    part.note = 0;
    if (part.discount >= FEELING_BASE) part.discount = 0;
    // Selling identifies the item, and the rest of its stack with it.
    learn_kind(part);
    mark_object_known(&part);
    mark_object_known(&o);
    squelch_check_slot(slot);
    request_pack_windows();
    describe_object(name, sizeof(name), part, true, DESC_FULL);
    message_format(MSG_STORE, 0, "%s(%c)を $%ld で売った。", name, slot_label(slot), static_cast<long>(total));
    // Copied again because part is now identified, and the reaction needs the worth of the known
    // item.
    one = part;
    one.number = 1;
    sale_reaction(price, object_worth(one), guess);
    // Done only now that the sale is accepted, so declining the offer costs the stack no charging
    // time, and before the stack's number changes.
    if (shared_charge && amount < o.number) o.timeout = static_cast<std::int16_t>(o.timeout - part.timeout);
    pack_change_number(slot, -amount);
    pack_remove_empty(slot);
    store_carry(current_building, part, true);
    settle_page();
    display_store_items();
    show_gold();
}

void examine()
{
    const building_record& s = here();
    int item;
    if (!pick_stock_item(in_home() ? "我が家には何も置いてありません。" : "現在商品の在庫を切らしています。", MSG_GENERIC,
                         "どのアイテムを調べますか? ", &item))
        return;
    const object_record& o = s.stock[static_cast<std::size_t>(item)];
    // The text covers the whole screen, so the building display is saved here and brought back by
    // pop_screen after a key.
    push_screen();
    term_clear();
    // The origin is told in the home always, in a shop unless bought there.
    show_item_text(o, in_home() || o.origin != ORIGIN_STORE);
    char name[256];
    if (in_home())
        describe_object(name, sizeof(name), o, true, DESC_FULL);
    else
        describe_object_plain(name, sizeof(name), o, true, DESC_FULL);
    print_at(TERM_L_BLUE, name, 0, 0);
    term_refresh();
    read_key();
    pop_screen();
}

void refuse_command()
{
    message_print(MSG_FAIL, 0,
                  in_guild() ? "そのコマンドは冒険者ギルドの中では使えません。" : "そのコマンドは店の中では使えません。");
}

void next_page()
{
    if (here().stock_count <= STORE_PAGE) {
        message_print(MSG_DESCRIBE, 0, "これで全部です。");
        return;
    }
    // A building holds at most 24 items, which is two pages of 12, so switching between 0 and 12
    // reaches them all.
    store_top = store_top == 0 ? STORE_PAGE : 0;
    display_store();
}

void run_store_command()
{
    const int c = player.command_char & 0xFF;
    if (c == ESCAPE) {
        leave_store = true;
        return;
    }
    if (c == '\r' || c == '\n' || c == 0) return;
    // The options menu can change what the list shows, such as the weight column, so the screen is
    // drawn again in full.
    if (c == '=') {
        options_menu();
        display_store();
        return;
    }
    // Control-R, the redraw key, runs as it does outside, and the building is then drawn over the
    // result.
    if (c == 18) {
        run_command();
        display_store();
        return;
    }
    // Handled before the guild test, so these commands work in every building. The test for zero
    // matters because strchr would match the string's terminator.
    if (c && std::strchr(outside_keys, c)) {
        replay_prepare_command();
        run_command();
        return;
    }
    replay_prepare_command();
    if (in_guild()) {
        if (c == 'g')
            take_guild_quest();
        else
            refuse_command();
        return;
    }
    // One key serves both places: g takes at home and buys in a shop, while d covers dropping and
    // selling in sell_or_drop.
    switch (c) {
    case ' ': next_page(); break;
    case 'g':
        if (in_home())
            take_from_home();
        else
            purchase();
        break;
    case 'd': sell_or_drop(); break;
    case 'l': examine(); break;
    default: refuse_command(); break;
    }
}

// What the pack cannot hold after a command: the home keeps it if it can;
// otherwise the player hurries out.
void settle_overflow()
{
    object_record& o = inventory[INVEN_PACK];
    // An empty overflow slot means that the pack fits, which ends the check.
    if (!o.kind) return;
    if (in_home() && store_has_room_for(STORE_HOME, o)) {
        msg_print("ザックからアイテムがあふれてしまった！");
        char name[256];
        describe_object(name, sizeof(name), o, true, DESC_FULL);
        message_format(MSG_DROP, 0, "%sが落ちた。(%c)", name, slot_label(INVEN_PACK));
        // The home gets its copy before the slot is emptied, because o refers to the slot itself.
        home_carry(o);
        pack_change_number(INVEN_PACK, -o.number);
        pack_remove_empty(INVEN_PACK);
        // The pack changed after this command's pending work was done: do
        // it again so the bonuses and the windows show the pack as it is.
        flush_pending();
        display_store_items();
        return;
    }
    msg_print(in_home() ? "ザックからアイテムがあふれそうなので、あわてて家から出た..."
                        : "ザックからアイテムがあふれそうなので、あわてて店から出た...");
    // The item stays in the overflow slot; this only ends the visit.
    leave_store = true;
}

} // namespace

void display_store_items()
{
    // Does nothing outside a building or in the guild, which has no stock list.
    if (current_building < 0 || in_guild()) return;
    const building_record& s = here();
    const int last = std::min<int>(s.stock_count, store_top + STORE_PAGE);
    for (int i = store_top; i < last; i++) show_entry(i);
    // Clears the rows below the last item down to row 18, so a shorter page leaves no old lines
    // behind. A full page of 12 ends at row 17, leaving row 18 for the continuation mark.
    for (int row = 6 + (last - store_top); row <= 18; row++) term_erase(0, row, 255);
    // The page number is wiped first because the stock may have shrunk to a single page, which
    // shows none.
    term_erase(20, 5, 20);
    if (s.stock_count > STORE_PAGE) {
        put_text_at(TERM_WHITE, "-続く-", 6 + (last - store_top), 3);
        char buf[32];
        format_into(buf, sizeof(buf), "(%dページ)", store_top / STORE_PAGE + 1);
        put_text_at(TERM_WHITE, buf, 5, 20);
    }
}

void display_store()
{
    term_clear();
    if (in_guild()) {
        guild_screen();
        return;
    }
    const bool weights = option_on(opt::show_weights);
    if (in_home()) {
        put_text_at(TERM_WHITE, "我が家", 3, 31);
        put_text_at(TERM_WHITE, "アイテムの一覧", 5, 4);
        if (weights) put_text_at(TERM_WHITE, "重さ", 5, 72);
    } else {
        const shop_own_entry& owner = building_owner(current_building);
        const char* race = (p_race_info && owner.owner_race < p_race_head.record_count)
                               ? info_name(p_race_head, p_race_info[owner.owner_race].display_name)
                               : "";
        char buf[160];
        format_into(buf, sizeof(buf), "%s (%s)", info_name(shop_own_head, owner.display_name), race);
        put_text_at(TERM_WHITE, buf, 3, 10);
        format_into(buf, sizeof(buf), "%s (%ld)", building_name(current_building), static_cast<long>(owner.purse));
        put_text_at(TERM_WHITE, buf, 3, 50);
        put_text_at(TERM_WHITE, "商品の一覧", 5, 7);
        if (weights) put_text_at(TERM_WHITE, "重さ", 5, 62);
        put_text_at(TERM_WHITE, "価格", 5, 73);
    }
    show_gold();
    display_store_items();
}

void register_town_commands()
{
    // The kind lists are built from the object kinds, so those must be loaded before this call.
    init_stores();
    set_command('_', enter_building);
    set_command(17, do_cmd_quest);
}

void enter_building()
{
    // A position outside the level counts as terrain 0 instead of reading beyond the grid.
    const int f = in_level(player.pos_y, player.pos_x) ? grid_feat[player.pos_y][player.pos_x] : 0;
    if (!feat_is_shop(f) || f - FEAT_SHOP_HEAD >= BUILDING_COUNT) {
        msg_print("ここには店がありません。");
        return;
    }
    if (option_on(opt::birth_no_stores)) {
        msg_print("ドアに鍵がかかっている。");
        return;
    }
    clear_view();
    // Matched by the decrement after the loop; the refusals above return before it, and every way
    // out of the loop passes the decrement.
    screen_busy++;
    player.command_arg = 0;
    player.repeat_count = 0;
    player.new_command = 0;
    current_building = f - FEAT_SHOP_HEAD;
    store_top = 0;
    leave_store = false;
    display_store();

    while (!leave_store) {
        show_commands();
        const int charisma = charisma_index();
        read_command(true);
        // Leaves by break rather than return, so the clean-up below still runs.
        if (input_closed) break;
        run_store_command();
        flush_pending();
        // Comes after flush_pending, so the combining that a purchase asked for has been handled
        // before the overflow slot is judged.
        if (current_building != STORE_GUILD) settle_overflow();
        // Changed charisma changes every price in a shop, so the list is redrawn, unless the
        // player is leaving anyway.
        if (charisma != charisma_index() && !leave_store) display_store();
    }

    // A visit costs an action even if nothing was bought; being turned away at the door does not
    // reach this line.
    player.action_cost = 100;
    player.new_command = 0;
    acknowledge_messages();
    current_building = -1;
    screen_busy--;
    term_clear();
    // The building screen replaced the map, so view, light, monsters, map and all windows are
    // marked to be rebuilt.
    player.pending_update |= PU_VIEW | PU_LIGHT | PU_MONSTERS;
    player.pending_redraw |= PR_WIPE | PR_BASIC | PR_EXTRA | PR_MAP;
    player.pending_window |= PW_ALL;
}
