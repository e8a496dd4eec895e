// Nothing a player makes is lost: a save that fails at any step keeps a
// savefile that loads, a missing savefile comes back from its complete
// copy, only regular files are replaced, a second game is kept out, text
// fields read back as written, values out of range are refused, control-X
// writes once, and a new character never replaces a living one.
#include "tests/persist/save_fixture.h"

#include "persist/death.h"
#include "ui/input.h"
#include "ui/message.h"
#include "world/game.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The file calls with one call failing: calls are counted in the order the
// save makes them, and the one numbered fail_at fails as a full disk would.
struct injected_faults {
    // Raised by every faulty_ function before it decides, so the number is a position in the whole
    // sequence of replaced calls, not a count per kind.
    int calls = 0;
    // 0 lets everything pass, since calls is already 1 at the first test; a positive number fails
    // that one call; -1 fails every call.
    int fail_at = 0;
    // Points at a string literal, so nothing owns it. Still null after a save means that no call
    // was made to fail, which ends the step loop below.
    const char* failed = nullptr; // which call failed
    bool renamed = false;         // the savefile was replaced before it
};
// The replaced file calls take no context argument, so their state has to be global. Assigning a
// fresh injected_faults before a save restarts the count.
injected_faults faults;

// Returns true when the current call must fail. With fail_at 3, calls 1 and 2 pass, the third sets
// errno and fails, and the fourth passes again, so any cleanup after the failure works on the real
// disk. errno has to be set here because the save's failure text is expected to name the full
// disk.
bool fail_now(const char* what)
{
    ++faults.calls;
    if (faults.fail_at != -1 && faults.calls != faults.fail_at) return false;
    faults.failed = what;
    errno = ENOSPC;
    return true;
}
int faulty_open(const char* path, int flags, int mode)
{
    // On a failure the real open is not reached, so no file is made by that call.
    return fail_now("open") ? -1 : default_file_calls().open(path, flags, mode);
}
std::int64_t faulty_write(int fd, const void* buf, std::size_t n)
{
    return fail_now("write") ? -1 : default_file_calls().write(fd, buf, n);
}
int faulty_sync(int fd) { return fail_now("sync") ? -1 : default_file_calls().sync(fd); }
int faulty_close(int fd) { return fail_now("close") ? -1 : default_file_calls().close(fd); }
int faulty_rename(const char* from, const char* to)
{
    if (fail_now("rename")) return -1;
    const int r = default_file_calls().rename(from, to);
    // Set after the real rename has succeeded. A later failure in the same save is then known to
    // come after the new file took its place.
    if (r == 0) faults.renamed = true;
    return r;
}

struct SaveSafetyTest : SaveTest {
    void TearDown() override
    {
        // The lock is dropped first, while savefile_path is still set; the base TearDown empties
        // it.
        unlock_savefile();
        SaveTest::TearDown();
    }
    // Loads the savefile into a wiped game; true when a living character came back.
    bool reload()
    {
        // Wiping first means that whatever the test finds afterwards came from the file and not
        // from memory.
        wipe_game();
        bool loaded = false;
        return load_character(&loaded) && loaded;
    }
    // Looks at one row at a time, so a text that wraps onto the next row is not found.
    bool screen_shows(const char* text)
    {
        for (int y = 0; y < 24; y++)
            if (row(y).find(text) != std::string::npos) return true;
        return false;
    }
    std::string path_with(const char* suffix) { return std::string(savefile_path) + suffix; }
};

// Repeats the same save, failing its first call, then its second, and so on, until a step number
// is larger than the number of calls the save makes. After each failure the file on disk must
// load, as the old game or the new one depending on whether the rename had happened.
TEST_F(SaveSafetyTest, AFailureAtAnyStepLeavesASavefileThatLoads)
{
    make_game();
    ASSERT_TRUE(save_character());
    std::string first = bytes();
    // Starts from the real table, so that calls not replaced here keep working.
    file_system_calls calls = default_file_calls();
    calls.open = faulty_open;
    calls.write = faulty_write;
    calls.sync = faulty_sync;
    calls.close = faulty_close;
    calls.rename = faulty_rename;

    std::vector<std::string> failed_steps;
    for (int step = 1;; step++) {
        // The loop has no condition of its own; this stops it if the save never runs out of calls.
        ASSERT_LT(step, 50) << "a save makes only a few calls";
        ASSERT_TRUE(reload());
        // Differs from the 1234 in the first savefile, so the gold tells which of the two games a
        // later load brings back.
        player.gold = 777777;
        faults = injected_faults{};
        faults.fail_at = step;
        set_file_calls(&calls);
        const bool saved = save_character();
        // The real calls must be back before the checks, which read and write files themselves.
        set_file_calls(nullptr);
        if (!faults.failed) {
            EXPECT_TRUE(saved) << "with nothing failing the save succeeds";
            break;
        }
        failed_steps.push_back(std::string(faults.failed) + (faults.renamed ? " after the rename" : ""));
        const std::string& what = failed_steps.back();
        // A failure after the rename need not make the save return false, since the new file is
        // already in place, so a reason is asked for just when it did.
        if (!saved) {
            EXPECT_STRNE(save_failure_reason(), "") << what;
        }
        EXPECT_FALSE(file_exists(path_with(".new").c_str())) << what << ": no copy is left behind";
        ASSERT_TRUE(reload()) << what << ": the savefile loads";
        // Before the rename the previous game is there whole; after it, this one.
        EXPECT_EQ(player.gold, faults.renamed ? 777777 : 1234) << what;
        if (!faults.renamed) {
            EXPECT_EQ(bytes(), first) << what << ": the previous savefile is untouched";
        }
        if (faults.renamed) {
            // Back to the first game for the next step.
            player.gold = 1234;
            ASSERT_TRUE(save_character());
            // The bytes to compare with must be taken again, because the savefile on disk is now a
            // newly written one.
            first = bytes();
        }
    }
    // Every kind of step was tried: making, writing, syncing and closing the
    // new file, the rename, and syncing the directory after it.
    for (const char* want : {"open", "write", "sync", "close", "rename", "open after the rename",
                             "sync after the rename"})
        EXPECT_NE(std::find(failed_steps.begin(), failed_steps.end(), want), failed_steps.end()) << want;
}

// Checks both halves of the failure text: the step that failed, from the save, and the cause, from
// the errno the failing call left behind.
TEST_F(SaveSafetyTest, AFailedSaveSaysWhy)
{
    make_game();
    file_system_calls calls = default_file_calls();
    calls.write = faulty_write;
    faults = injected_faults{};
    // Only write is replaced here, so opening the file is not counted and call 1 is the first
    // write.
    faults.fail_at = 1;
    set_file_calls(&calls);
    EXPECT_FALSE(save_game_and_report());
    set_file_calls(nullptr);
    EXPECT_STREQ(save_failure_reason(), "一時ファイルに書き込めません: ディスクに空きがありません");
    bool logged = false;
    for (int age = 0; age < message_count(); age++)
        logged |= std::string(message_text(age)).find(save_failure_reason()) != std::string::npos;
    EXPECT_TRUE(logged) << "the reason is shown and kept in the message log";
}

TEST_F(SaveSafetyTest, AMissingSavefileComesBackFromACompleteCopy)
{
    make_game();
    ASSERT_TRUE(save_character());
    const std::string good = bytes();
    std::string damaged = good;
    // Flips one bit in the middle and keeps the length, so the damage can be found only by
    // checking the contents.
    damaged[damaged.size() / 2] ^= 0x20;
    struct copy_case {
        const char* what;
        const char* new_copy; // nullptr: no such file
        const char* old_copy;
        // Null when nothing should be recovered.
        const char* recovered_from;
    };
    // The third case shows the order: .new is tried first, and .old is used when .new turns out
    // damaged.
    const copy_case cases[] = {
        {"a complete .new", "good", nullptr, ".new"},
        {"a complete .old", nullptr, "good", ".old"},
        {"a damaged .new, a complete .old", "damaged", "good", ".old"},
        {"nothing complete", "damaged", "damaged", nullptr},
    };
    for (const copy_case& c : cases) {
        // Each case starts with none of the three files; a remove that finds nothing does no harm,
        // so the results are ignored.
        file_remove(savefile_path);
        file_remove(path_with(".new").c_str());
        file_remove(path_with(".old").c_str());
        if (c.new_copy) write_file(path_with(".new"), std::string(c.new_copy) == "good" ? good : damaged);
        if (c.old_copy) write_file(path_with(".old"), std::string(c.old_copy) == "good" ? good : damaged);
        // Empties the log so that message 0, the newest, can only come from this recovery.
        init_messages();
        EXPECT_EQ(recover_savefile(), c.recovered_from != nullptr) << c.what;
        if (!c.recovered_from) {
            EXPECT_FALSE(file_exists(savefile_path)) << c.what << ": a damaged copy is not taken";
            continue;
        }
        EXPECT_EQ(bytes(), good) << c.what;
        // The copy is moved into place, not duplicated, so its old name must be gone.
        EXPECT_FALSE(file_exists(path_with(c.recovered_from).c_str())) << c.what;
        ASSERT_GT(message_count(), 0);
        EXPECT_NE(std::string(message_text(0)).find(c.recovered_from), std::string::npos) << c.what;
        EXPECT_TRUE(reload()) << c.what;
    }
}

TEST_F(SaveSafetyTest, OnlyARegularFileIsReplaced)
{
    make_game();
    // The empty suffix blocks the savefile itself, ".new" the file a save writes first. Nothing
    // has been saved in this test, so both names are free for mkdir.
    for (const char* suffix : {"", ".new"}) {
        const std::string in_the_way = path_with(suffix);
        ASSERT_EQ(mkdir(in_the_way.c_str(), 0755), 0);
        EXPECT_FALSE(save_character()) << "a directory at '" << suffix << "'";
        EXPECT_NE(std::strstr(save_failure_reason(), "普通のファイルではありません"), nullptr);
        EXPECT_TRUE(dir_exists(in_the_way.c_str())) << "the directory is left as it was";
        rmdir(in_the_way.c_str());
    }
    const std::string target = dir + "/elsewhere";
    // The target has known contents, so a save that wrote through the link would show up.
    ASSERT_TRUE(write_file(target, "not a savefile"));
    ASSERT_EQ(symlink(target.c_str(), savefile_path), 0);
    EXPECT_FALSE(save_character()) << "a symbolic link";
    EXPECT_EQ(read_file(target), "not a savefile");
    // Removes the link, not its target; the save after it proves that the refusal came from the
    // link alone.
    unlink(savefile_path);
    EXPECT_TRUE(save_character());
}

TEST_F(SaveSafetyTest, MessagesNameAJapaneseSavefileAsThePlayerKnowsIt)
{
    // The savefile of a character named in Japanese stands on disk under
    // its UTF-8 name; what the game says about it is the game's Shift-JIS.
    make_game();
    const std::string name = "花子";
    std::snprintf(savefile_path, sizeof(savefile_path), "%s/%s", dir.c_str(), sjis_to_utf8(name).c_str());
    // The same path as savefile_path, with the name in Shift-JIS instead of UTF-8: the first is
    // for messages, the second for the disk.
    const std::string shown = dir + "/" + name;
    ASSERT_EQ(mkdir(savefile_path, 0755), 0);
    EXPECT_FALSE(save_character());
    EXPECT_EQ(std::string(save_failure_reason()), "'" + shown + "' は普通のファイルではありません");
    rmdir(savefile_path);

    ASSERT_TRUE(save_character());
    // Leaves a complete .new and no savefile, so that recovery runs and has to name the copy.
    ASSERT_EQ(std::rename(savefile_path, path_with(".new").c_str()), 0);
    init_messages();
    ASSERT_TRUE(recover_savefile());
    EXPECT_EQ(std::string(message_text(0)), "セーブ・ファイルがなかったので、'" + shown + ".new' から復元しました。");
}

TEST_F(SaveSafetyTest, FullListsAreSavedAndComeBack)
{
    // A floor level whose object, monster and trap lists have every slot in
    // use, one thing to a grid: a full list's count is the list's size.
    generate_plain_level(MAX_LEVEL_HEIGHT, MAX_LEVEL_WIDTH);
    player.depth = 5;
    level_ready = true;
    int k = find_kind(TV_POTION, 1);
    ASSERT_GT(k, 0);
    object_record potion{};
    prepare_object(&potion, k);
    monster_record m{};
    m.r_idx = 1;
    m.hp = m.max_hp = 5;
    trap_record t{};
    t.kind = 1;
    for (int y = 1; y < MAX_LEVEL_HEIGHT - 1; y++)
        for (int x = 1; x < MAX_LEVEL_WIDTH - 1; x++) {
            // The player's own grid is left out, since a monster is put on every grid used until
            // that list is full.
            if (y == player.pos_y && x == player.pos_x) continue;
            // The count stops one short of the list's size, while object_max must end equal to the
            // size. The monster and trap lists below follow the same rule.
            if (object_count < object_list_size - 1) {
                ASSERT_GT(add_to_pile(y, x, potion), 0);
            }
            if (monster_count < monster_capacity - 1) {
                ASSERT_GT(add_monster_at(y, x, m), 0);
            }
            if (trap_count < trap_capacity - 1) {
                ASSERT_GT(place_trap_record(y, x, t), 0);
            }
        }
    // These three also prove that the level had enough grids to fill the lists; without them a
    // short fill would pass unnoticed.
    ASSERT_EQ(object_max, object_list_size);
    ASSERT_EQ(monster_max, monster_capacity);
    ASSERT_EQ(trap_max, trap_capacity);
    game_turn = 500;
    // The reason is Shift-JIS and is converted for the test's own output.
    ASSERT_TRUE(save_character()) << sjis_to_utf8(save_failure_reason());
    ASSERT_TRUE(reload());
    EXPECT_EQ(object_count, object_list_size - 1);
    EXPECT_EQ(monster_count, monster_capacity - 1);
    EXPECT_EQ(trap_count, trap_capacity - 1);
}

// What a second program gets when it locks the savefile (a child process,
// which takes the lock afresh: what it inherits is the first game's).
int lock_in_another_program(const std::string& lock_path, bool keep_lock_and_die)
{
    const pid_t child = fork();
    if (child == 0) {
        const int fd = file_lock(lock_path.c_str());
        // file_lock gives -2 when another program holds the lock, a descriptor when it was taken,
        // and another negative value on other errors; these become 1, 0 and 2. The child then
        // leaves by _exit, so it runs none of the test program's own shutdown.
        const int got = fd == -2 ? 1 : fd >= 0 ? 0 : 2;
        // Dying with the lock held: the system ends it with the program.
        _exit(keep_lock_and_die ? 10 + got : 20 + got);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The remainder drops the tens that mark how the child ended: 21 gives 1, the lock is held,
    // and 10 gives 0, it was free. A child ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) % 10 : -1;
}

TEST_F(SaveSafetyTest, ASecondGameOnTheSavefileIsKeptOut)
{
    // The fixture names the savefile "hero" in dir; the lock's name adds a leading dot and
    // ".lock".
    const std::string lock_path = dir + "/.hero.lock";
    ASSERT_EQ(lock_savefile(), 0);
    EXPECT_TRUE(file_exists(lock_path.c_str())) << "a hidden file beside the savefile";
    EXPECT_EQ(lock_in_another_program(lock_path, false), 1) << "the savefile is in use";
    unlock_savefile();
    EXPECT_EQ(lock_in_another_program(lock_path, true), 0) << "free again once the first game ends";
    // The child took the lock and exited without releasing it, so this succeeds only because the
    // system dropped the lock with the process.
    EXPECT_EQ(lock_savefile(), 0) << "a lock left by a program that died is no lock";
}

TEST_F(SaveSafetyTest, TextFieldsReadBackAsWritten)
{
    // "ｱｲｳｴ" in half-width katakana: every byte lies where EUC-JP bytes lie.
    const char halfwidth[] = "\xB1\xB2\xB3\xB4";
    std::snprintf(settings.full_name, sizeof(settings.full_name), "%s", halfwidth);
    player.dead = true;
    ASSERT_TRUE(save_character());
    const std::string file = bytes();
    // Clears the name, so the comparison below cannot pass on what was left in memory.
    wipe_game();
    bool loaded = false;
    ASSERT_TRUE(load_character(&loaded));
    EXPECT_STREQ(settings.full_name, halfwidth) << "a name this version wrote is read as written";

    // A file of the previous version may hold EUC-JP text: "\xA5\xC6\xA5\xB9\xA5\xC8" is テスト.
    std::snprintf(settings.full_name, sizeof(settings.full_name), "\xA5\xC6\xA5\xB9\xA5\xC8");
    player.dead = true;
    player.lev = 7;
    game_turn = 100;
    // The writer's own check is bypassed, so the EUC-JP bytes reach the file as they are.
    ASSERT_TRUE(write_unchecked());
    std::string older = bytes();
    // Changing this version byte makes the reader treat the text as possibly EUC-JP and convert
    // it, where the same bytes in a current file are kept as written.
    older[2] = 1;  // 0.5.1
    ASSERT_TRUE(write_file(savefile_path, older));
    wipe_game();
    ASSERT_TRUE(load_character(&loaded));
    EXPECT_STREQ(settings.full_name, "テスト");
}

// Each value is refused twice: by the writer, and by the reader when the same game is written
// without the check. If the two disagreed, a save could succeed and then never load.
TEST_F(SaveSafetyTest, ValuesOutOfRangeAndBytesAfterTheEndAreRefused)
{
    const struct {
        const char* what;
        // A lambda without captures, so it fits a plain function pointer and changes the global
        // game directly. The experience case gives 901 because make_character sets the maximum to
        // 900.
        void (*damage)();
        const char* note;
    } cases[] = {
        {"hit points above their maximum", [] { player.hp = 127; player.max_hp = 20; }, "ヒット・ポイントの値(127)が範囲外です。"},
        {"negative gold", [] { player.gold = -5; }, "所持金の値(-5)が範囲外です。"},
        {"the turn counter at its limit", [] { game_turn = 2147483647; }, "ゲーム・ターンの値(2147483647)が範囲外です。"},
        {"a statistic above the natural maximum", [] { player.stat_maximum[2] = player.stat_current[2] = 40; },
         "能力値の値(40)が範囲外です。"},
        {"more experience than ever gained", [] { player.exp = player.exp_max + 1; }, "経験値の値(901)が範囲外です。"},
        {"a stack of 200", [] { inventory[0].number = 200; }, "持ち物情報を読み込むことができません"},
    };
    for (const auto& c : cases) {
        make_game();
        c.damage();
        EXPECT_FALSE(save_character()) << c.what << ": the writer refuses what the reader would";
        ASSERT_TRUE(write_unchecked()) << c.what;
        wipe_game();
        // wipe_game leaves an all-zero player, so a valid character is put back before the load is
        // tried.
        make_character();
        // Clears what earlier cases wrote, so the note found on the screen belongs to this load.
        term_clear();
        bool loaded = true;
        EXPECT_FALSE(load_character(&loaded)) << c.what;
        EXPECT_TRUE(screen_shows(c.note)) << c.what;
    }
    make_character();
    make_game();
    ASSERT_TRUE(save_character()) << save_failure_reason();
    // Built with a count, since a "\0" literal would convert to an empty string and add nothing.
    ASSERT_TRUE(write_file(savefile_path, bytes() + std::string(1, '\0')));
    bool loaded = true;
    term_clear();
    wipe_game();
    EXPECT_FALSE(load_character(&loaded)) << "a byte after the checks";
    EXPECT_TRUE(screen_shows("セーブ・ファイルの最後に余分なデータがあります"));
}

// Counts the renames that put a file in the savefile's place.
int savefile_writes = 0;
int counting_rename(const char* from, const char* to)
{
    // Renames to other names are passed on without being counted. The count is taken before the
    // real call, so it counts attempts.
    if (std::string(to) == savefile_path) savefile_writes++;
    return default_file_calls().rename(from, to);
}

// Quitting saves at once, and end_game must then see that the save is settled and not write again.
// When the save fails, the answer decides whether play goes on, and the file on disk has to stay
// as it was either way.
TEST_F(SaveSafetyTest, ControlXWritesOnceAndAFailedOneOffersToLeave)
{
    make_game();
    file_system_calls counting = default_file_calls();
    counting.rename = counting_rename;
    savefile_writes = 0;
    quit_save_settled = false;
    set_file_calls(&counting);
    player.game_active = true;
    do_cmd_save_and_quit();
    EXPECT_FALSE(player.game_active);
    end_game();
    set_file_calls(nullptr);
    EXPECT_EQ(savefile_writes, 1) << "control-X and the end of the game write one file";

    // A save that cannot be made: stay in play, or leave after the warning.
    file_system_calls full_disk = default_file_calls();
    full_disk.write = faulty_write;
    for (const char* answer : {"n", "y"}) {
        ASSERT_TRUE(save_character());
        const std::string before = bytes();
        // Changed after the good save, so a file written in spite of the errors would differ from
        // before.
        player.gold = 4321;
        player.game_active = true;
        player.leave_level = false;
        quit_save_settled = false;
        faults = injected_faults{};
        faults.fail_at = -1;  // every write fails
        set_file_calls(&full_disk);
        input_closed = false;
        // Keys left over from the previous answer would otherwise be read in this round.
        term_flush_keys();
        // Any key dismisses each message, the same key answers the question.
        set_option(opt::quick_messages, true);
        // Eight copies of the answer, such as "nnnnnnnn", because some are used up by messages
        // before the question is reached.
        keys(std::string(8, *answer).c_str());
        do_cmd_save_and_quit();
        const bool left = !player.game_active;
        // Runs while writes still fail, as it would on a disk that is really full.
        if (left) end_game();
        set_file_calls(nullptr);
        EXPECT_EQ(left, *answer == 'y') << answer;
        // Staying in play must leave the flag false, so that a later end of the game still tries
        // to save.
        EXPECT_EQ(left, quit_save_settled) << answer;
        EXPECT_EQ(bytes(), before) << answer << ": the last savefile stays as it was";
        bool warned = false;
        for (int age = 0; age < message_count(); age++)
            warned |= std::strstr(message_text(age), "冒険はすべて失われます") != nullptr;
        EXPECT_TRUE(warned) << answer;
    }
    // Put back, since the option was switched on for this test's key handling.
    set_option(opt::quick_messages, false);
}

// The answer of choose_new_savefile is true when the saved character is to be continued and false
// when a new one starts; the path it leaves behind shows which file that character will use.
TEST_F(SaveSafetyTest, ANewCharacterNeverReplacesALivingOne)
{
    const std::string save_dir = dir_path(DIR_SAVE);
    auto save_as = [&](const char* name, bool dead) {
        std::snprintf(settings.full_name, sizeof(settings.full_name), "%s", name);
        make_character();
        // make_character resets the name to "Tester", so it has to be written again after it.
        std::snprintf(settings.full_name, sizeof(settings.full_name), "%s", name);
        player.dead = dead;
        if (!dead) make_game();
        // A half-width name has no usable base name of its own and is filed as four underscores.
        make_savefile_path(name[0] == '\xB1' ? "____" : name);
        ASSERT_TRUE(save_character());
        unlock_savefile();
    };
    auto new_character = [&](const char* name, const char* typed) {
        std::snprintf(settings.full_name, sizeof(settings.full_name), "%s", name);
        // A first byte with its high bit set marks a Japanese name, which gets the same
        // underscores, so two such characters collide on one base name.
        std::snprintf(settings.base_name, sizeof(settings.base_name), "%s", name[0] & 0x80 ? "____" : name);
        // With no path set, the one checked afterwards was made by the choice itself.
        savefile_path[0] = 0;
        input_closed = false;
        message_shown = false;
        term_flush_keys();
        keys(typed);
        const bool carry_on = choose_new_savefile();
        unlock_savefile();
        return carry_on;
    };
    save_as("Tester", false);
    EXPECT_TRUE(new_character("Tester", "y")) << "the saved character may be continued";
    EXPECT_EQ(std::string(savefile_path), save_dir + "/Tester");

    // The n declines the saved character, and the rest is typed as the new name and ended with
    // Return.
    EXPECT_FALSE(new_character("Tester", "nOther\\r")) << "or another name chosen";
    EXPECT_STREQ(settings.full_name, "Other");
    EXPECT_EQ(std::string(savefile_path), save_dir + "/Other");

    // Return alone accepts the name offered; Tester is taken by a living character, so the file
    // becomes Tester2.
    EXPECT_FALSE(new_character("Tester", "n\\r")) << "or the same name kept, for a file of its own";
    EXPECT_STREQ(settings.full_name, "Tester");
    EXPECT_EQ(std::string(savefile_path), save_dir + "/Tester2");

    save_as("\xB1\xB2\xB3\xB4", false);  // base name "____"
    // No keys are queued: the names differ, so there is no character to offer and the next number
    // is taken without a question.
    EXPECT_FALSE(new_character("\xB6\xB7\xB8\xB9", "")) << "another character of the same base name";
    EXPECT_EQ(std::string(savefile_path), save_dir + "/____2");

    save_as("Gone", true);
    // A dead character's file needs no question either, and its name is used again without a
    // number.
    EXPECT_FALSE(new_character("Gone", "")) << "a dead character's file of the name is the one replaced";
    EXPECT_EQ(std::string(savefile_path), save_dir + "/Gone");
}

TEST_F(SaveSafetyTest, AGameGoingOnInANumberedSavefileKeepsItsNumberedBaseName)
{
    const std::string save_dir = dir_path(DIR_SAVE);
    const std::string hanako = "花子";  // the game's Shift-JIS
    // The number is kept when the file's name is the base name followed by nothing but a number of
    // 2 or more without a leading zero. "Tes" with "Tester2" fails because "ter2" is left after
    // the base name.
    const struct {
        std::string base, file, kept;
    } cases[] = {
        {"____", "____2", "____2"},
        {"____", "____12", "____12"},
        {hanako, sjis_to_utf8(hanako) + "3", hanako + "3"},  // the file's name is UTF-8 on disk
        {"Tester", "Tester", "Tester"},
        {"Tester", "Tester1", "Tester"},   // no file is ever numbered 1
        {"Tester", "Tester02", "Tester"},
        {"Tester", "Tester2b", "Tester"},
        {"Tes", "Tester2", "Tes"},
        {"Tester", "Other2", "Tester"},
    };
    for (const auto& c : cases) {
        std::snprintf(settings.base_name, sizeof(settings.base_name), "%s", c.base.c_str());
        std::snprintf(savefile_path, sizeof(savefile_path), "%s/%s", save_dir.c_str(), c.file.c_str());
        keep_savefile_number();
        EXPECT_EQ(std::string(settings.base_name), c.kept) << c.file;
    }
    // An empty path gives no file name to compare, so the base name must come through unchanged.
    savefile_path[0] = 0;
    std::snprintf(settings.base_name, sizeof(settings.base_name), "Tester");
    keep_savefile_number();
    EXPECT_STREQ(settings.base_name, "Tester") << "no savefile, nothing to keep";
}

}  // namespace
