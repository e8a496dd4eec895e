// A monster's turn: who acts in a game turn, waking, breeding, the choice
// of moves (straight, by sound and scent, away to safety, into hiding,
// around the player with the pack), what happens on the grid stepped into,
// and the slow upkeep every ten game turns.
#pragma once

#include <array>
#include <cstdint>

#include "monster/monster.h"
#include "player/player.h"

// Keypad directions of the eight neighbours in the order monsters try them.
inline constexpr std::array<int, 8> ring_order = {2, 8, 6, 4, 3, 1, 9, 7};

// The displacements at exactly distance d (1-9) from a grid, in scan order.
struct distance_ring {
    int count;
    std::array<std::int8_t, 48> dy, dx;
};
extern const std::array<distance_ring, 10> distance_rings;

// The loop's energy step: every live monster gains its speed's energy.
void monster_gain_energy();
// One pass over the monsters: those holding at least `minimum` energy spend
// 100 and act if they are near enough to notice the player.
void run_monster_turns(int minimum);
// The same pass in the game turn of the last energy step, visiting only the
// monsters that step left with 100 energy or more (the only ones that can
// act, in the same order); any other time, or for a minimum below 100, the
// whole list as run_monster_turns.
void run_due_monster_turns(int minimum);
// Drops what the energy step noted (the list was emptied).
void forget_due_monsters();
void monster_turn(int m_idx);
// The same for the monster's record and merged race, already looked up.
void monster_turn(int m_idx, monster_record& m, const monster_entry& r);
// The ten-turn pass (does nothing unless game_turn is a multiple of 10).
void monster_upkeep();

// True when the monster cannot tell where the player is this turn: only a
// blind monster or an invisible player draws for it (inline, as nearly
// every monster turn asks twice and the answer is nearly always no).
bool player_unseen_by(int m_idx);
inline bool player_unseen(int m_idx)
{
    if (monster_list[m_idx].blindness == 0 && player.invisible == 0) return false;
    return player_unseen_by(m_idx);
}
// True when the monster would rather flee.
bool monster_will_run(int m_idx);
// Up to five directions to try, best first; returns how many (0 or 5).
int choose_moves(int m_idx, int dirs[5]);
// The same for the monster's record and merged race, already looked up.
int choose_moves(int m_idx, const monster_record& m, const monster_entry& r, int dirs[5]);
bool flow_toward(int m_idx, int* ty, int* tx);
bool flow_away(int m_idx, int sy, int sx, int* ty, int* tx);
bool find_safety(int m_idx, int* sy, int* sx);
bool find_hiding(int m_idx, int* hy, int* hx);
