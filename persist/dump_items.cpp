// The object half of the character dump and the death screens: worn and
// carried items, artifacts left behind or lost, the last identification.
#include "persist/dump_items.h"

#include "core/term.h"
#include "core/text.h"
#include "data/object_info.h"
#include "object/describe.h"
#include "object/info.h"
#include "object/inven.h"
#include "object/object.h"
#include "player/player.h"
#include "town/store.h"
#include "ui/input.h"
#include "ui/message.h"


namespace {

// Writes the character's belongings and artifacts into the dump file and shows them as pages after
// a death. The dump functions hand a slot range or an artifact test to a shared writer, which
// returns the number of lines so that the caller can print a "none" line instead. Everything reads
// the same inventory array, where a record without a kind is an empty slot. The reveal and examine
// functions also change those records, so descriptions made afterwards show more.
int item_lines(std::FILE* f, int first, int last)
{
    int n = 0;
    for (int slot = first; slot <= last; slot++) {
        const object_record& o = inventory[static_cast<std::size_t>(slot)];
        if (!o.kind) continue;
        char name[256];
        describe_object(name, sizeof(name), o, true, DESC_FULL);
        std::fprintf(f, "%c) %s\n", slot_label(slot), name);
        // This call takes no file, so write_dump_body points dump_file at the same file before the
        // item sections begin.
        dump_item_text(o);
        n++;
    }
    return n;
}

// Scans every inventory slot, worn items as well as the pack, before asking the home.
bool artifact_carried(int a_idx)
{
    for (const object_record& o : inventory)
        if (o.kind && o.a_idx == a_idx) return true;
    return home_holds_artifact(a_idx);
}

// The full name of an artifact as if it lay known before the player.
void artifact_name(char* buf, std::size_t size, int a_idx)
{
    const artifact_entry& a = artifact_info[a_idx];
    int k_idx = find_kind(a.tval, a.sval);
    // Without a base kind no object can be built, so the bare name from the artifact table has to
    // do.
    if (k_idx <= 0) {
        format_into(buf, size, "%s", info_name(artifact_head, a.display_name));
        return;
    }
    // A local object stands in for the artifact, so nothing in the inventory is touched.
    object_record o{};
    prepare_object(&o, k_idx);
    o.a_idx = static_cast<std::uint8_t>(a_idx);
    o.ident |= IDENT_KNOWN | IDENT_MENTAL;
    describe_object_plain(buf, size, o, false, DESC_PLAIN);
}

// The test gets the state byte and the index of each artifact; entry 0 is passed over.
template <typename Test>
int artifact_lines(std::FILE* f, Test wanted)
{
    int n = 0;
    for (int i = 1; i < artifact_head.record_count; i++) {
        if (!wanted(artifact_info[i].art_state, i)) continue;
        char name[256];
        artifact_name(name, sizeof(name), i);
        std::fprintf(f, "- %s\n", name);
        n++;
    }
    return n;
}

bool list_page(void (*overlay)(), const char* prompt)
{
    term_clear();
    overlay();
    // Printed after the overlay so that the list cannot cover the prompt.
    print_at(prompt, 0, 0);
    term_refresh();
    return read_key() != ESCAPE;
}

bool any_in(int first, int last)
{
    for (int slot = first; slot <= last; slot++)
        if (inventory[static_cast<std::size_t>(slot)].kind) return true;
    return false;
}

} // namespace

bool anything_equipped() { return any_in(INVEN_WIELD, last_worn_slot()); }

int dump_equipment_lines(std::FILE* file) { return item_lines(file, INVEN_WIELD, last_worn_slot()); }
int dump_pack_lines(std::FILE* file) { return item_lines(file, 0, INVEN_PACK - 1); }

int dump_artifacts_left(std::FILE* file)
{
    if (!artifact_info) return 0;
    return artifact_lines(file, [](std::uint8_t state, int i) {
        // Lost artifacts are excluded here, so none appears both in this list and in the one of
        // dump_artifacts_lost.
        return (state & ART_KNOWN) && !(state & ART_LOST) && !artifact_carried(i);
    });
}

int dump_artifacts_lost(std::FILE* file)
{
    if (!artifact_info) return 0;
    return artifact_lines(file, [](std::uint8_t state, int) { return (state & ART_LOST) != 0; });
}

void reveal_carried_objects()
{
    for (object_record& o : inventory) {
        if (!o.kind) continue;
        learn_kind(o);
        mark_object_known(&o);
        o.ident |= IDENT_MENTAL;
    }
}

bool show_equipment_page()
{
    // An empty list counts as seen: true lets the caller go on, as only escape gives false.
    if (!anything_equipped()) return true;
    return list_page(overlay_equipment_list, "装備していたアイテム: -続く-");
}

bool show_pack_page()
{
    if (!any_in(0, INVEN_PACK - 1)) return true;
    return list_page(overlay_pack_list, "持っていたアイテム: -続く-");
}

void examine_carried_items()
{
    while (true) {
        term_clear();
        int choice = 0;
        if (!choose_item(&choice, "どのアイテムを調べますか? ", "調べられるアイテムがない。", USE_EQUIP | USE_INVEN)) break;
        object_record* o = chosen_object(choice);
        if (!o) break;
        // Set before the text is written, so that the text and the name below describe the item
        // with this flag on.
        o->ident |= IDENT_MENTAL;
        term_clear();
        write_item_text(*o);
        char name[256];
        describe_object_plain(name, sizeof(name), *o, true, DESC_FULL);
        put_text_at(TERM_L_BLUE, name, 0, 0);
        term_refresh();
        read_key();
        // With the input closed no answer can end the loop, so it ends here.
        if (input_closed) break;
    }
}
