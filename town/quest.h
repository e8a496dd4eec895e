// Quests at run time: the quest list (quest_info, fixed quests from the
// edit file and guild quests in the free slots), the quest texts, making
// guild quests, their rewards and failure, the quest levels' monsters, the
// rules applied on entering and leaving a level, the adventurers' guild
// screen and the quest command.
#pragma once

#include <cstdio>

// The first quest (list order) whose active level is this depth; -1 for the
// town or when there is none.
int quest_index_at(int depth);
// That quest's kind (quest_kind_code), 0 when none.
int quest_kind_at(int depth);
// The first pack slot (0-22) holding the quest item, -1 when none.
int quest_item_slot();

// The quest sentence for a level in one of four forms (1 and 3 the task, 2
// the depth, 4 the task with its depth); "" when the level has no quest.
void quest_text(char* buf, std::size_t size, int level, int form);

// Guild quests (Algorithms of the guild): a kill quest for `level` with
// `count` kills and a difficulty of 2, 5 or 8; an item quest. False (with
// the message) when no monster fits.
bool make_kill_quest(int slot, int level, int count, int difficulty);
bool make_item_quest(int slot, int level);
// Drops the reward of a quest next to the player: gold, a good or great
// item, or an item chosen to be useful to the character.
void quest_reward(int level, int reward_kind);
// The held guild quest fails: it closes, the fame is halved.
void fail_quest();

// The world tick's quest step (every 12000 game turns): a held kill quest
// that was entered and is open fails half the time while the character is
// on another level.
void quest_timeout();
// Arriving on a level: the held quest of this depth is marked entered.
void note_quest_level_entered();
// Leaving a level: a held item quest that was entered fails unless the
// quest item is carried.
void check_item_quest_on_leaving();
// Whether this depth's quest forbids a down staircase (fixed quests).
bool quest_blocks_down_stairs(int depth);

// Level generation: the monsters of every quest on the current depth, and
// the quest line given with the level feeling ("" for none).
void place_quest_monsters();
void quest_feeling(char* buf, std::size_t size);

// The guild's screen (rewards first) and its "g" command.
void guild_screen();
void take_guild_quest();

// The quest command (control-Q).
void do_cmd_quest();
// The dump's quest section: true when the held quest has a level (and its
// text was written).
bool quest_dump_present();
void dump_quest_text(std::FILE* file);
