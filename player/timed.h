// The character's timed states: one setter per counter with its messages and
// the recalculations and redraws it asks for, the world-tick steps that wear
// the counters down, damage through the magic aura, stat drain, restore and
// gain, and the current-effects sub-window.
#pragma once

// Every setter takes the new value (callers add with old value + increment),
// clamps it (0-10000; food 0-20000; the aura at most 400; the counters
// without a lower clamp -- invis_timer, mind_stable, bold and the spell
// boosts -- only from above) and returns true when something noticeable
// changed; then it has shown its message, disturbed the player (with
// disturb_state) and carried out the pending work.
bool set_fast(int v);
bool set_slow(int v);
bool set_blind(int v);
bool set_paralyzed(int v);
bool set_confused(int v);
bool set_afraid(int v);
bool set_image(int v);
bool set_poisoned(int v);
bool set_cut(int v);
bool set_stun(int v);
bool set_diseased(int v);
bool set_taint(int v);
bool set_protevil(int v);
bool set_resilient(int v);
bool set_magic_aura(int v);
bool set_hero(int v);
bool set_berserk(int v);
bool set_shield(int v);
bool set_blessed(int v);
bool set_invis_timer(int v);
bool set_mind_stable(int v);
bool set_bold(int v);
bool set_trap_safe(int v);
bool set_spell_damage_boost(int v);
bool set_spell_duration_boost(int v);
bool set_spell_influence_boost(int v);
bool set_infra_boost(int v);
bool set_stealth_boost(int v);
bool set_see_invis_timer(int v);
// element: resist_index order (acid ... mana).
bool set_temp_resist(int element, int v);
bool set_food(int v);

// Grades of the graded states for a counter value (0 when the counter is 0).
int confusion_level(int v); // 1-4; 4 is insanity (above 200)
int fear_level(int v);      // 1-4
int stun_level(int v);      // 1-3
int cut_level(int v);       // 1-7
int food_level(int v);      // 0 faint ... 5 gorged (never 0 for "none")

// Hurts the player through the magic aura: without one the damage goes to
// take_damage; the aura soaks up damage below it and heals as much, and
// larger damage ends it (the excess over twice the aura passes).
void absorb_damage(int amount, const char* cause);

// Called when an invisible player attacks or shoots: the invisibility is
// cut short and the player cannot turn invisible for a few turns.
void reveal_invisible();

// Statistics (player_stat order). drain_stat is true when it did something
// the player noticed (a sustain that held included); restore_stat and
// gain_stat are true when the value changed.
bool drain_stat(int stat, int amount, bool permanent, bool sustain_applies);
bool restore_stat(int stat);
bool gain_stat(int stat);
// Two different statistics exchange their current and maximum values.
void scramble_stats();

// The world-tick steps of the timed states, in the order the tick runs them.
void timed_tick_wounds();    // poison and cut damage
void timed_tick_disease();   // the random harm of disease
void timed_tick_food();      // digestion, starvation and fainting
void timed_tick_countdown(); // every plain timer wears down by 1
void timed_tick_taint();     // a TAINT item keeps the taint alive
void timed_tick_confusion(); // confusion wears off unless it is insanity
void timed_tick_resists();   // temporary resistances wear down by 1
void timed_tick_recovery();  // poison, stun, cuts and disease heal by constitution

// Draws the current-effects list into the current terminal.
void draw_effects_window();
