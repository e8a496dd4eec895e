// Item information: what the player knows of an item as Japanese sentences
// (abilities, resistances, slays, protections, curses, what harms it, its
// activation, hidden powers, value, recipes, damage and origin), the three
// views of an item's flags, the inspection screen, the item-detail
// sub-window, the "I" command and the item texts of the dump and the death
// menu. Looking at an item never draws from the game's generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "object/object.h"
#include "ui/text_pieces.h"

enum class item_view { known, random_only };

// identified: known, or an aware kind that is easy to know; all flags known:
// every flag learnt, or a fully known artifact.
bool item_identified(const object_record& o);
bool item_all_flags_known(const object_record& o);

// The flag views: every flag, the flags the player knows, and only the
// random extra ability.
void item_flags_full(const object_record& o, std::uint32_t f[3]);
void item_flags_known(const object_record& o, std::uint32_t f[3]);
void item_flags_random(const object_record& o, std::uint32_t f[3]);
// One resistance value (element 0-16), in percent.
int item_resists_full(const object_record& o, int element);
int item_resists_known(const object_record& o, int element);
// The known slay multipliers (tenths) of the 18 slots.
void slay_table_known(const object_record& o, std::uint8_t out[slay_count]);

// The element names that can damage the object ("酸、電撃" ...), "" for none.
std::string damage_susceptibilities(const object_record& o);
// The object's effect: false for none; else its description (at most 79
// bytes) and for an artifact its recharge base and dice (0 and 0 otherwise).
bool effect_description(const object_record& o, char* text, std::size_t size, int* base, int* dice);

// The sentences of what is known (the known view ends with a line feed; the
// random-only view writes nothing for an item without a random ability).
void item_info_text(text_pieces& out, const object_record& o, item_view view);
void weapon_damage_summary(text_pieces& out, const object_record& o);
void missile_damage_summary(text_pieces& out, const object_record& o);
void item_origin_text(text_pieces& out, const object_record& o);
bool origin_worth_noting(const object_record& o);
// "町", "地下 %d 階", or with depth_in_feet "地下 %d フィート".
std::string item_depth_text(int depth);

// The inspection screen: the text from row 1 and the name on row 0; with
// real the damage summary and the origin too.
void inspect_item(const object_record& o, bool real);
// The text of a store's or the home's item (known view, the weapon or
// missile summary, and the origin when asked) from row 1 of the screen.
void show_item_text(const object_record& o, bool with_origin);
// The known view of an object from row 1 (the death menu's examine).
void write_item_text(const object_record& o);
// The dump's text of one carried object: the random-only view and, when it
// is worth noting, the origin, through the indented file output.
void dump_item_text(const object_record& o);

// What the item-detail sub-window shows, and its drawing.
void show_item_in_window(const object_record& o);
void show_artifact_in_window(int a_idx);
void show_kind_in_window(int k_idx);
void item_detail_window();
// The sub-window shows nothing again (a new game).
void clear_item_window();
// An object made for an artifact or a kind, to be described and inspected.
object_record object_for_artifact(int a_idx);
object_record object_for_kind(int k_idx);

// The "I" command.
void inspect_command();
