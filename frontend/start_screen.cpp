// The start screen of the Linux front ends: new game, open a savefile, quit.
#include "frontend/start_screen.h"

#include "core/paths.h"
#include "core/reader_text.h"
#include "core/report.h"
#include "core/term.h"
#include "core/text.h"
#include "persist/save_image.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/recording.h"
#include "world/game.h"
#include "world/startup.h"

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Regular files in the save directory, sorted by name.
std::vector<std::string> list_savefiles()
{
    std::vector<std::string> names;
    DIR* d = opendir(dir_path(DIR_SAVE));
    // A directory that cannot be opened gives an empty list, which open_savefile shows as having
    // no savefiles.
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // The dot test drops "." and ".." along with hidden files. Recordings lie beside the
        // savefiles and would otherwise be offered as games.
        if (name.empty() || name[0] == '.' || is_recording_file(name.c_str())) continue;
        std::string path = std::string(dir_path(DIR_SAVE)) + path_separator + name;
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// When a savefile is opened, savefile_path must already be set, since start_game is told only
// whether the game is new. Flushing keeps keys left over from this screen out of the game.
void begin(bool new_game)
{
    game_in_progress = true;
    term_flush_keys();
    start_game(new_game);
}

// Lets the player pick a savefile; true when a game was started.
bool open_savefile()
{
    // Read once on entry, so the letters keep their meaning when the list is drawn again after a
    // failed choice.
    std::vector<std::string> names = list_savefiles();
    int shown = std::min<int>(static_cast<int>(names.size()), 16);
    while (true) {
        term_clear();
        put_text_at(TERM_WHITE, "[ セーブファイルを開く ]", 2, 5);
        if (names.empty()) {
            put_text_at(TERM_WHITE, "セーブファイルがありません。", 5, 5);
            press_any_key(23);
            return false;
        }
        for (int i = 0; i < shown; i++) {
            char line[128];
            // The converted name is for display only; the path below is built from the name as the
            // directory gave it.
            format_into(line, sizeof(line), "%c) %s", 'a' + i, from_reader_text(names[i]).c_str());
            put_text_at(TERM_WHITE, line, 4 + i, 5);
        }
        put_text_at(TERM_WHITE, "開くファイルを選んでください (ESC で戻る): ", 22, 5);
        term_refresh();
        int k = read_key();
        if (k == ESCAPE) return false;
        // "c" gives 2, the third name. A key outside the list gives an index out of range and
        // rings the bell.
        int i = k - 'a';
        if (i >= 0 && i < shown) {
            std::string path = std::string(dir_path(DIR_SAVE)) + path_separator + names[i];
            // A file this version cannot use is named as such and the list
            // offered again, instead of ending the program.
            save_image img;
            // The file is tried before savefile_path is changed, so a refused file leaves the
            // current path as it was.
            if (!read_savefile_image(path.c_str(), &img)) {
                term_erase(0, 22, 255);
                char line[160];
                format_into(line, sizeof(line), "%s: %s", from_reader_text(names[i]).c_str(),
                            img.reason ? img.reason : "セーブファイルが壊れています");
                put_text_at(TERM_YELLOW, line, 22, 5);
                press_any_key(23);
                continue;
            }
            copy_bounded(savefile_path, path.c_str(), sizeof(savefile_path));
            begin(false);
            return true;
        }
        alert_bell(nullptr);
    }
}

// The line under the choices: this screen is worked by keys, not a menu bar.
void show_key_hint()
{
    term_erase(0, 23, 255);
    put_text_at(TERM_WHITE, "n、o、q のどれかのキーを押して選んでください。", 23, 8);
    term_refresh();
}

} // namespace

// The way in when the savefile is named outright. There is no list to go back to, so a missing
// file ends the program with a message.
void start_named_game(const char* path)
{
    copy_bounded(savefile_path, path, sizeof(savefile_path));
    struct stat st {};
    if (stat(savefile_path, &st) != 0)
        fatal_exit_fmt("必要なファイル[%s]が見あたりません。", from_reader_text(savefile_path).c_str());
    game_in_progress = true;
    term_refresh();
    start_game(false);
}

// Returns when a game started from here comes back, or when the player quits; the caller is not
// told which.
void run_start_screen()
{
    show_key_hint();
    while (true) {
        // Only the lines of the choices are erased, so whatever else is on the screen stays.
        term_erase(0, 21, 255);
        term_erase(0, 22, 255);
        put_text_at(TERM_WHITE, "n) 新しいゲームを始める   o) セーブファイルを開く   q) 終了する", 21, 8);
        term_refresh();
        int k = read_key();
        if (k == 'n' || k == 'N') {
            begin(true);
            return;
        }
        if (k == 'o' || k == 'O') {
            if (open_savefile()) return;
            term_clear();
            show_key_hint();
            continue;
        }
        if (k == 'q' || k == 'Q' || k == ESCAPE) return;
    }
}
