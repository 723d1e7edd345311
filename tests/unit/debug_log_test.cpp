// The trace file: truncation at start, appends, the cut at 511 characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/debug_log.h"
#include "tests/test_support.h"

// StartDebugLog truncates the file, so the second call erases "first run" and the file holds only
// the header written afterwards, with "%s" expanded to "v.1.00.01.06".
TEST(DebugLog, StartTruncatesWhatAnEarlierRunWrote) {
    ScratchDir dir("log_truncate");
    ASSERT_TRUE(StartDebugLog());
    DebugLog().Write("first run\n");
    ASSERT_TRUE(StartDebugLog());
    DebugLog().Write("Vexlo Debug Log\nv.%s\n\n", "1.00.01.06");
    EXPECT_EQ(ReadFile("DebugLog.txt"), "Vexlo Debug Log\nv.1.00.01.06\n\n");
}

TEST(DebugLog, PercentInAnArgumentIsStoredAsFormatted) {
    ScratchDir dir("log_percent");
    StartDebugLog();
    // Only the format string is expanded, so the "%d" inside the argument is stored as two plain
    // characters; Write returns 1 once the line has reached the file.
    EXPECT_EQ(DebugLog().Write("LoadXFile(%s, %s)\n", "demo_data\\100%d.x", ""), 1);
    EXPECT_EQ(ReadFile("DebugLog.txt"), "LoadXFile(demo_data\\100%d.x, )\n");
}

TEST(DebugLog, DeletedLogIsCreatedAgain) {
    ScratchDir dir("log_deleted");
    StartDebugLog();
    DebugLog().Write("a\n");
    std::filesystem::remove("DebugLog.txt");
    // After the file is removed, Write creates it again and returns 1, so the new file holds only
    // "b 2\n" and nothing from before the removal.
    EXPECT_EQ(DebugLog().Write("b %i\n", 2), 1);
    EXPECT_EQ(ReadFile("DebugLog.txt"), "b 2\n");
}

TEST(DebugLog, OverlongMessageIsCutAt511Characters) {
    ScratchDir dir("log_long");
    StartDebugLog();
    std::string name(2000, 'x');
    EXPECT_EQ(DebugLog().Write("<%s>", name.c_str()), 1);
    std::string written = ReadFile("DebugLog.txt");
    // 511 characters are the "<" and 510 x's; the other 1490 x's and the closing ">" are dropped,
    // yet Write still returns 1.
    EXPECT_EQ(written.size(), 511u);
    EXPECT_EQ(written, "<" + std::string(510, 'x'));
}

TEST(DebugLog, NullFormatOrUnwritableFileWritesNothing) {
    ScratchDir dir("log_null");
    StartDebugLog();
    // A null format writes nothing and returns 0, so the file that StartDebugLog emptied stays
    // empty.
    EXPECT_EQ(DebugLog().Write(nullptr), 0);
    EXPECT_EQ(ReadFile("DebugLog.txt"), "");
    // A directory in the log's place cannot be opened for appending, not even by root.
    std::filesystem::remove("DebugLog.txt");
    std::filesystem::create_directory("DebugLog.txt");
    // With a directory at the log's path, Write returns 0, and StartDebugLog then returns false
    // because it cannot recreate the file.
    EXPECT_EQ(DebugLog().Write("lost\n"), 0);
    EXPECT_FALSE(StartDebugLog());
}
