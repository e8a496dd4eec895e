// The home as the rest of the game reads it: the artifacts kept there, the
// last identification after death, the death menu's home pages and the
// character dump's home section.
#include "town/store.h"

#include "core/term.h"
#include "core/text.h"
#include "object/describe.h"
#include "object/info.h"
#include "persist/pref.h"
#include "ui/input.h"
#include "ui/message.h"

namespace {

// Reads the home's stock from the shared buildings table, slots 0 to stock_count - 1, for the
// death screens and the character dump. The listing functions take it through the read-only
// home(); reveal_home_items goes to the table itself because it changes the items, so it has to
// run before a listing that should show them fully identified.
const building_record& home() { return buildings[STORE_HOME]; }

std::uint8_t tval_list_colour(const object_record& o)
{
    // The mask keeps the index within 0-127, and a colour of 0 in the table becomes white.
    const std::uint8_t c = tval_colour[o.tval & 0x7F];
    return c ? c : static_cast<std::uint8_t>(TERM_WHITE);
}

} // namespace

int home_item_count() { return home().stock_count; }

bool home_holds_artifact(int a_idx)
{
    for (int i = 0; i < home().stock_count; i++)
        if (home().stock[static_cast<std::size_t>(i)].a_idx == a_idx) return true;
    return false;
}

void reveal_home_items()
{
    building_record& h = buildings[STORE_HOME];
    for (int i = 0; i < h.stock_count; i++) {
        object_record& o = h.stock[static_cast<std::size_t>(i)];
        learn_kind(o);
        mark_object_known(&o);
        o.ident |= IDENT_MENTAL;
    }
}

// False as soon as a page is left with escape; true after the last page, and at once for an empty
// home.
bool show_home_pages()
{
    const building_record& h = home();
    for (int first = 0; first < h.stock_count; first += STORE_PAGE) {
        term_clear();
        for (int i = first; i < h.stock_count && i < first + STORE_PAGE; i++) {
            const object_record& o = h.stock[static_cast<std::size_t>(i)];
            // Rows and letters restart on each page, below the prompt on row 0.
            const int row = 2 + (i - first);
            char label[8];
            format_into(label, sizeof(label), "%c) ", 'a' + (i - first));
            put_text_at(TERM_WHITE, label, row, 4);
            char name[256];
            describe_object(name, sizeof(name), o, true, DESC_FULL);
            put_text_at(tval_list_colour(o), name, row, 7);
        }
        char prompt[80];
        format_into(prompt, sizeof(prompt), "我が家に置いてあったアイテム ( %d ページ): -続く-", first / STORE_PAGE + 1);
        print_at(TERM_WHITE, prompt, 0, 0);
        term_refresh();
        if (read_key() == ESCAPE) return false;
    }
    return true;
}

int dump_home_lines(std::FILE* file)
{
    const building_record& h = home();
    for (int i = 0; i < h.stock_count; i++) {
        const object_record& o = h.stock[static_cast<std::size_t>(i)];
        char name[256];
        describe_object(name, sizeof(name), o, true, DESC_FULL);
        // The letter runs on through the whole stock here, unlike on the pages.
        std::fprintf(file, "%c) %s\n", 'a' + i, name);
        dump_item_text(o);
    }
    return h.stock_count;
}
