// The best Daily Vuvo score of the day: what a file on disk reads as, which finished games
// replace it, and that the high-score tables are never touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "persist/daily_best.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// The day every case asks about; a file dated any other day reads as no best.
const char* const today = "2026-12-13";
const char* const bestFile = "data/Scores/Daily.dat";

struct DailyBest : ProcessTest {
    ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    void SetUp() override {
        // Each test starts from an empty Scores folder, so no best file or left-over save from an
        // earlier test is seen.
        fs::remove_all("data");
        fs::create_directories("data/Scores");
    }
};

} // namespace

TEST_F(DailyBest, WhatAFileReadsAs) {
    // A best of -1 means "none today". Only the exact form date, one space, up to ten digits, and
    // an optional final "\n" is read. For example, 2147483648 is one past the int32 maximum and is
    // refused, and eleven digits are refused even though their value is 1.
    const struct {
        const char* what;
        const char* file; // nullptr: no file
        int32_t best;     // of today
    } cases[] = {
        {"no file", nullptr, -1},
        {"today's best", "2026-12-13 1234\n", 1234},
        {"without a line break", "2026-12-13 77", 77},
        {"a best of 0", "2026-12-13 0\n", 0},
        {"the largest score", "2026-12-13 2147483647\n", 2147483647},
        {"yesterday's best is not today's", "2026-12-12 9000\n", -1},
        {"an empty file", "", -1},
        {"a score past int32", "2026-12-13 2147483648\n", -1},
        {"eleven digits", "2026-12-13 00000000001\n", -1},
        {"a negative score", "2026-12-13 -5\n", -1},
        {"no score", "2026-12-13 \n", -1},
        {"a tab for the space", "2026-12-13\t5\n", -1},
        {"a short date", "2026-12-3 5\n", -1},
        {"letters in the date", "2026-1x-13 5\n", -1},
        {"a second line", "2026-12-13 5\n2026-12-13 6\n", -1},
        {"Windows line end", "2026-12-13 5\r\n", -1},
        {"a high-score table's bytes", "abc\0\0\0\0\0", -1},
        {"junk after the score", "2026-12-13 5 extra\n", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed first, so a case without a file never sees the previous case's file.
        fs::remove(bestFile);
        if (c.file) WriteFile(bestFile, c.file);
        EXPECT_EQ(LoadDailyBest(today), c.best);
    }
}

TEST_F(DailyBest, FinishedGamesKeepTheBestOfTheDay) {
    // The returned best is the larger of today's stored score and the game's. For example, 900
    // stored and 812 played returns 900 and leaves the file as it was. A file of another day, or
    // one that cannot be read, counts as no score.
    const struct {
        const char* what;
        const char* before; // nullptr: no file
        const char* day;
        int32_t score;
        int32_t best;      // returned
        const char* after; // the file afterwards
    } cases[] = {
        {"the first game of the day", nullptr, today, 812, 812, "2026-12-13 812\n"},
        {"a better game replaces it", "2026-12-13 500\n", today, 812, 812, "2026-12-13 812\n"},
        {"a worse game leaves it", "2026-12-13 900\n", today, 812, 900, "2026-12-13 900\n"},
        {"an equal game leaves it", "2026-12-13 812\n", today, 812, 812, "2026-12-13 812\n"},
        {"a new day starts afresh, even lower", "2026-12-12 9000\n", today, 15, 15,
         "2026-12-13 15\n"},
        {"a bad file is replaced", "garbage", today, 40, 40, "2026-12-13 40\n"},
        {"a game of 0 is still the day's first", nullptr, today, 0, 0, "2026-12-13 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(bestFile);
        if (c.before) WriteFile(bestFile, c.before);
        bool saved = false;
        EXPECT_EQ(RecordDailyScore(c.day, c.score, &saved), c.best);
        // The folder is writable in every case, so each game is expected to save.
        EXPECT_TRUE(saved);
        EXPECT_EQ(ReadFile(bestFile), c.after);
        EXPECT_EQ(LoadDailyBest(c.day), c.best);
    }
}

TEST_F(DailyBest, AFileThatCannotBeWrittenStaysAndTheBestIsStillShown) {
    WriteFile(bestFile, "2026-12-13 100\n");
    // A read-only file makes the save fail, and its old contents must survive byte for byte.
    chmod(bestFile, 0444);
    bool saved = true;
    // The best is max(100, 300) = 300 even though nothing was stored.
    EXPECT_EQ(RecordDailyScore(today, 300, &saved), 300); // the player still sees this game's best
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(bestFile), "2026-12-13 100\n");
    chmod(bestFile, 0644);
    // No folder to write in at all.
    fs::remove_all("data");
    EXPECT_EQ(RecordDailyScore(today, 50, &saved), 50);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(fs::exists(bestFile));
}

TEST_F(DailyBest, ALeftOverSaveIsClearedAndTheTablesAreNotTouched) {
    WriteFile("data/Scores/FG.VXS", std::string(80, 'x'));
    WriteFile(bestFile, "2026-12-13 100\n");
    // A save cut off before its rename: loading must ignore its 999 and delete it.
    WriteFile("data/Scores/Daily.dat.saving", "2026-12-13 999\n"); // killed before its rename
    EXPECT_EQ(LoadDailyBest(today), 100);
    EXPECT_FALSE(fs::exists("data/Scores/Daily.dat.saving"));
    // The returned best is not checked; only the files left behind are.
    RecordDailyScore(today, 200);
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator("data/Scores"))
        names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Daily.dat", "FG.VXS"}));
    // The table's 80 bytes are unchanged after both the load and the record.
    EXPECT_EQ(ReadFile("data/Scores/FG.VXS"), std::string(80, 'x'));
}
