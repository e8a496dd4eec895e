// What follows from damage dealt to a monster: fear from wounds, the kill
// with its message, experience and drops, and the character's experience
// and level changes with their messages.
#pragma once

#include <cstddef>
#include <cstdint>

struct monster_record;

// Hurts a monster; true when it died. *fear in: the caller's blow already
// frightens it; out: the monster is now afraid (the caller shows the flight).
// A note replaces the standard kill message (it follows the name).
bool damage_monster(int m_idx, int damage, bool* fear, const char* note);
// Drops what a dying monster carried and its treasure.
void on_monster_death(int m_idx);

// Counts a kill towards the open quests of this depth; a finished quest is
// announced, a finished fixed quest opens stairs at (y, x) or wins the game.
void settle_quest_kill(int r_idx, int u_idx, int y, int x);
// Down stairs at (y, x) or the nearest grid that may take them.
void create_magic_stairs(int y, int x);

// Experience for killing such a monster at the character's level: whole
// points and thousandths of a point.
struct kill_experience {
    std::int32_t whole;
    std::int32_t thousandths;
};
kill_experience monster_exp(int r_idx, int ego_idx, int u_idx);
// Whether a monster counts as alive for messages; strict also leaves out
// plants and the plant-like symbols.
bool monster_is_living(bool strict, const monster_record& m);

// The character's experience.
void add_experience(std::int32_t amount);
void remove_experience(std::int32_t amount);
// True when drained experience came back.
bool restore_experience();
// The level-form change of a race with a form group (on reaching a new
// highest level, before level_max is raised).
void form_change();
// Clamps the experience and raises or lowers the level to match it.
void settle_experience_level();

// The wound description shown when looking at a monster ("軽傷,睡眠" ...).
void monster_health_text(char* buf, std::size_t size, int m_idx);
