// The record layouts the savefile writer and reader share: items, monster
// memory, monsters and traps, written and read field by field.
#pragma once

#include "monster/monster.h"
#include "object/object.h"
#include "persist/save_codec.h"
#include "world/trap.h"

void write_item(save_writer& w, const object_record& o);
// Reads the fields of an item and its inscription (into note, note_size
// bytes; the record's note stays 0); false for a kind outside the kind table
// or an artifact or ego index outside its table. The item is checked against
// its kind, artifact and ego records as it is read; nothing else changes.
bool read_item(save_reader& r, object_record* o, char* note, std::size_t note_size);

void write_memory(save_writer& w, const monster_memory& m);
void read_memory(save_reader& r, monster_memory* m);

void write_monster(save_writer& w, const monster_record& m);
void read_monster(save_reader& r, monster_record* m);

void write_trap(save_writer& w, const trap_record& t);
void read_trap(save_reader& r, trap_record* t);
