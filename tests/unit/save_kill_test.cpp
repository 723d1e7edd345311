// Saves killed mid-write: the options save and the score-table save run in a child process that
// is stopped at each of its system calls in turn (by ptrace) and killed there with SIGKILL, once
// per call, from before its first call to after its last. After every kill the file holds the
// whole old content or the whole new one, and once the next start has read it, nothing else is
// left in its folder. Where ptrace is not allowed, the kills fall at random delays instead.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "persist/options.h"
#include "persist/score_table.h"
#include "state/game_state.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

enum class Outcome { Killed, Finished, Untraceable };

// Runs save() in a child and kills it at its n-th system-call stop (each call stops twice: on
// entry, before the kernel acts, and on exit, after).
Outcome KillAtStop(int n, const std::function<void()>& save) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
        raise(SIGSTOP);
        save();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFSTOPPED(status)) return Outcome::Untraceable;
    ptrace(PTRACE_SETOPTIONS, pid, nullptr,
           (void*)(long)(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    for (int stops = 0;;) {
        if (stops == n) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return Outcome::Killed;
        }
        ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
        waitpid(pid, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status)) return Outcome::Finished;
        if (WIFSTOPPED(status) && WSTOPSIG(status) == (SIGTRAP | 0x80)) ++stops;
    }
}

// The same kill after a delay, for machines that forbid tracing.
void KillAfter(std::chrono::microseconds delay, const std::function<void()>& save) {
    const pid_t pid = fork();
    if (pid == 0) {
        save();
        _exit(0);
    }
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct SaveUnderTest {
    const char* what;
    std::string file;                // where the save writes, from the scratch folder
    std::string oldBytes, newBytes;  // on disk before, and what the save writes
    std::function<void()> save;      // run in the child
    std::function<void()> nextStart; // the load the next start does
};

// Kills the save at every system call; returns how many kills there were.
int KillEverywhere(const SaveUnderTest& s) {
    const std::string folder = fs::path(s.file).parent_path().string();
    int kills = 0;
    auto check = [&](const std::string& when) {
        const std::string bytes = ReadFile(s.file);
        EXPECT_TRUE(bytes == s.oldBytes || bytes == s.newBytes) << when << ": torn file";
        s.nextStart();
        EXPECT_EQ(Entries(folder), std::vector<std::string>{fs::path(s.file).filename().string()})
            << when << ": left behind";
        WriteFile(s.file, s.oldBytes);
    };
    WriteFile(s.file, s.oldBytes);
    for (int n = 0; n < 10000; ++n) {
        const Outcome o = KillAtStop(n, s.save);
        if (o == Outcome::Untraceable) break;
        if (o == Outcome::Finished) {
            EXPECT_EQ(ReadFile(s.file), s.newBytes) << "the save ran to its end";
            return kills;
        }
        ++kills;
        check("killed at stop " + std::to_string(n));
    }
    // No tracing here: a few hundred kills at random moments around the save's length.
    std::mt19937 random(20240611);
    for (int i = 0; i < 300; ++i) {
        KillAfter(std::chrono::microseconds(random() % 1500), s.save);
        ++kills;
        check("killed after a delay, round " + std::to_string(i));
    }
    return kills;
}

} // namespace

TEST(SaveKilledMidWrite, OptionsFileIsAlwaysWholeOldOrWholeNew) {
    ScratchDir dir("save_killed_options");
    fs::create_directory("demo_data");
    SaveUnderTest s;
    s.file = "demo_data/Options.dat";
    s.oldBytes = "800\n600\n2000\n1\n1\nEOF\n";
    s.newBytes = "1024\n768\n350\n0\n1\nEOF\n";
    s.save = [] {
        game.options.screenWidth = 1024;
        game.options.screenHeight = 768;
        game.options.particleLevel = 350;
        game.options.optionFlag = 0;
        game.options.renderBackground = 1;
        SaveOptions();
    };
    s.nextStart = [] { LoadOptions(); };
    const int kills = KillEverywhere(s);
    EXPECT_GE(kills, 10);
    RecordProperty("kills", kills);
}

TEST(SaveKilledMidWrite, ScoreTableIsAlwaysWholeOldOrWholeNew) {
    ScratchDir dir("save_killed_scores");
    fs::create_directories("data/Scores");
    game = GameState{};
    ScoreTable table = {};
    for (int i = 0; i < ScoreEntries; ++i) {
        memcpy(table.initials[i], "OLD", 3);
        table.scores[i] = 1000 - 10 * i;
    }
    std::string oldBytes(ScoreFileSize, '\0');
    memcpy(oldBytes.data(), table.initials, 40);
    for (int i = 0; i < ScoreEntries; ++i)
        memcpy(oldBytes.data() + 40 + 4 * i, &table.scores[i], 4); // little-endian here
    std::string newBytes = oldBytes;
    memcpy(newBytes.data(), "NEW", 3);
    const int32_t best = 5000;
    memcpy(newBytes.data() + 40, &best, 4);

    SaveUnderTest s;
    s.file = "data/Scores/CG.VXS";
    s.oldBytes = oldBytes;
    s.newBytes = newBytes;
    s.save = [table] {
        game.menu.scoreTable = table;
        memcpy(game.menu.scoreTable.initials[0], "NEW", 3);
        game.menu.scoreTable.scores[0] = 5000;
        SaveScoreTable(ScoreFileFor(ClassicVuvo));
    };
    s.nextStart = [] { LoadScoreTable(ScoreFileFor(ClassicVuvo)); };
    const int kills = KillEverywhere(s);
    EXPECT_GE(kills, 10);
    RecordProperty("kills", kills);
}
