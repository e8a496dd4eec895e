// The knowledge menu ("~" and "|"): the artifacts found, the monsters seen,
// the flavoured kinds met, the known recipes and the home, with the
// two-column browser the first three share.
#pragma once

#include <string>
#include <vector>

struct object_record;

// A monster entry of the browser: a race, or one of its uniques.
struct monster_pick {
    int r_idx, u_idx;
};

void knowledge_menu();
void browse_artifacts();
void browse_monsters();
void browse_objects();

// What the browsers list, by group (the groups listed are those with
// members; the unique group of the monster list always is).
struct knowledge_group {
    int group;                    // index in the group table
    std::vector<int> members;     // a_idx, k_idx, or an index into picks
};
std::vector<knowledge_group> artifact_groups();
std::vector<knowledge_group> object_groups();
std::vector<knowledge_group> monster_groups(std::vector<monster_pick>* picks);
const char* object_group_name(int group);
const char* monster_group_name(int group);

// The home's list for the viewer: "     %s" with each item's full name.
std::vector<std::string> home_list_lines(const object_record* items, int count);

// Enters "~", "|", "I" and "x" into the dispatch table.
void register_knowledge_commands();
