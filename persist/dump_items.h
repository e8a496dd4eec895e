// The parts of the dump and the death screens that read the character's
// objects: the equipment and pack sections, the artifacts left behind or
// lost, making everything known after a death, and the item pages.
#pragma once

#include <cstdio>

// "%c) %s" lines for the worn items and the pack, each followed by its item
// text when a writer is installed; the number of items written.
int dump_equipment_lines(std::FILE* file);
int dump_pack_lines(std::FILE* file);
bool anything_equipped();

// "- %s" lines for the artifacts found, not lost, and neither carried nor at
// home; and for the lost ones. The number written.
int dump_artifacts_left(std::FILE* file);
int dump_artifacts_lost(std::FILE* file);

// Every carried object becomes aware, known and fully known.
void reveal_carried_objects();

// The death menu's pages of the equipment and the pack: false when escape
// was pressed (nothing is shown for an empty list).
bool show_equipment_page();
bool show_pack_page();

// The death menu's "x": repeatedly choose a worn or carried item, learn all
// its flags and show its name and text, until nothing is chosen.
void examine_carried_items();
