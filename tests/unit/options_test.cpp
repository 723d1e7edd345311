// Reading and writing the options file: ranges, number forms, safe saves.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "state/game_state.h"
#include "persist/options.h"
#include "tests/test_support.h"

// One row of the parameterised load test: the file's text, whether LoadOptionsFrom should return
// true, and the five values expected afterwards. The values are checked even when ok is false, so
// each row also fixes what a failed read leaves stored; for example, width 1281 is stored yet the
// load returns false.
struct OptionsCase {
    const char* name;
    const char* file;
    bool ok;
    int width, height, particles, flag, background;
    // Zero means the length comes from strlen, which would stop at the first zero byte. The
    // binary_bytes row gives 5 so that all five bytes reach the file.
    size_t size = 0; // bytes of file, when it holds a zero byte
};

// Fields start from sentinel values so a value that was not read shows as such.
static const OptionsCase optionsCases[] = {
    {"defaults", "800\n600\n2000\n1\n1\nEOF\n", true, 800, 600, 2000, 1, 1},
    {"round_trip_values", "1024\n768\n5000\n0\n0\nEOF\n", true, 1024, 768, 5000, 0, 0},
    {"width_1281_stored_but_rejected", "1281\n600\n2000\n1\n1\nEOF\n", false, 1281, 600, 2000, 1,
     1},
    {"three_numbers_clear_both_flags", "800 600 2000", true, 800, 600, 2000, 0, 0},
    {"four_numbers_repeat_the_flag", "800 600 2000 7", true, 800, 600, 2000, 1, 1},
    {"particles_50_accepted", "800\n600\n50\n1\n1\n", true, 800, 600, 50, 1, 1},
    {"particles_5000_accepted", "800\n600\n5000\n1\n1\n", true, 800, 600, 5000, 1, 1},
    {"particles_49_rejected", "800\n600\n49\n1\n1\n", false, 800, 600, 49, 1, 1},
    {"particles_5001_rejected", "800\n600\n5001\n1\n1\n", false, 800, 600, 5001, 1, 1},
    {"sizes_100_and_1280", "100 1280 2000 1 1", true, 100, 1280, 2000, 1, 1},
    {"height_99_rejected", "800 99 2000 1 1", false, 800, 99, 2000, 1, 1},
    {"hex_and_octal", "0x320\n01130\n0X7D0\n0\n1\n", true, 800, 600, 2000, 0, 1},
    {"signs", "+800 600 -5 1 1", false, 800, 600, -5, 1, 1},
    {"crlf_lines", "640\r\n480\r\n1000\r\n1\r\n0\r\nEOF\r\n", true, 640, 480, 1000, 1, 0},
    {"empty_file_keeps_fields", "", false, -7, -7, -7, 0, 0},
    {"garbage_stops_all_later_reads", "800 600 abc 1 1", false, 800, 600, -7, 0, 0},
    {"number_then_junk", "800x 600 2000 1 1", false, 800, -7, -7, 0, 0},
    {"huge_numbers_saturate", "99999999999999999999 600 2000 1 1", false, 2147483647, 600, 2000, 1,
     1},
    {"huge_negative", "-99999999999999999999 600 2000 1 1", false, -2147483647 - 1, 600, 2000, 1,
     1},
    {"binary_bytes", "\x01\xff\x80\x00\x7f", false, -7, -7, -7, 0, 0, 5},
};

// Joins the per-process fixture with gtest's parameter interface, so each optionsCases row runs as
// a separate test.
class OptionsFile : public ProcessTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsFile, LoadsAsTheGameReadsIt) {
    const OptionsCase& c = GetParam();
    ScratchDir dir(c.name);
    // The explicit length keeps embedded zero bytes, which a plain C string would cut off.
    WriteFile(dir.File("Options.dat"), std::string(c.file, c.size ? c.size : strlen(c.file)));
    // Sentinels: a number field still at -7 afterwards was never read. Flags start at 9 but
    // several rows expect 0, so the loader writes both flags even when the read stops early, as in
    // the empty-file and garbage rows.
    game.options.screenWidth = game.options.screenHeight = game.options.particleLevel = -7;
    game.options.optionFlag = game.options.renderBackground = 9;
    EXPECT_EQ(LoadOptionsFrom(dir.File("Options.dat").c_str()), c.ok);
    EXPECT_EQ(game.options.screenWidth, c.width);
    EXPECT_EQ(game.options.screenHeight, c.height);
    EXPECT_EQ(game.options.particleLevel, c.particles);
    EXPECT_EQ(game.options.optionFlag, c.flag);
    EXPECT_EQ(game.options.renderBackground, c.background);
}

// The lambda uses each row's name as the test name, so names must stay unique and contain only
// letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, OptionsFile, ::testing::ValuesIn(optionsCases),
                         [](const auto& info) { return std::string(info.param.name); });

using OptionsTest = ProcessTest;

// 800 and 2000 are the values the fixture's game state holds before any load; a missing file must
// leave them unchanged.
TEST_F(OptionsTest, MissingFileFailsAndChangesNothing) {
    ScratchDir dir("options_missing");
    EXPECT_FALSE(LoadOptionsFrom(dir.File("Options.dat").c_str()));
    EXPECT_EQ(game.options.screenWidth, 800);
    EXPECT_EQ(game.options.particleLevel, 2000);
}

// On Linux a directory opens for reading and reads as nothing; it must not pass for a file that
// leaves the built-in values standing.
TEST_F(OptionsTest, ADirectoryInThePlaceOfTheFileFails) {
    ScratchDir dir("options_directory");
    std::filesystem::create_directory(dir.File("Options.dat"));
    EXPECT_FALSE(LoadOptionsFrom(dir.File("Options.dat").c_str()));
    EXPECT_EQ(game.options.screenWidth, 800);
}

// The file is overwritten with junk after the load, so the expected text can only come from the
// values in memory. The directory count of one checks that the save leaves no extra file beside
// the options file.
TEST_F(OptionsTest, SaveWritesTheSixLinesByteExact) {
    ScratchDir dir("options_save");
    const std::string text = "1024\n768\n5000\n0\n0\nEOF\n";
    WriteFile(dir.File("Options.dat"), text);
    ASSERT_TRUE(LoadOptionsFrom(dir.File("Options.dat").c_str()));
    WriteFile(dir.File("Options.dat"), "junk");
    ASSERT_TRUE(SaveOptionsTo(dir.File("Options.dat").c_str()));
    EXPECT_EQ(ReadFile(dir.File("Options.dat")), text);
    // Nothing but the options file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              1);
}

// The flag value 5 is saved as 1. The other lines show the fixture's starting values because
// nothing was loaded.
TEST_F(OptionsTest, FlagsAreWrittenAsOneOrZero) {
    ScratchDir dir("options_flags");
    game.options.optionFlag = 5;
    game.options.renderBackground = 0;
    ASSERT_TRUE(SaveOptionsTo(dir.File("Options.dat").c_str()));
    EXPECT_EQ(ReadFile(dir.File("Options.dat")), "800\n600\n2000\n1\n0\nEOF\n");
}

// With only owner_read set, opening the file for writing fails, so the save must return false and
// leave the old bytes in place.
TEST_F(OptionsTest, FailedSaveKeepsTheOldFile) {
    ScratchDir dir("options_failed_save");
    WriteFile(dir.File("Options.dat"), "640\n480\n500\n1\n1\nEOF\n");
    // A read-only options file is the player's choice: the save fails and leaves it alone.
    std::filesystem::permissions(dir.File("Options.dat"), std::filesystem::perms::owner_read);
    // The return value is checked before the contents, so a save that reports failure but still
    // changes the file is also caught.
    EXPECT_FALSE(SaveOptionsTo(dir.File("Options.dat").c_str()));
    EXPECT_EQ(ReadFile(dir.File("Options.dat")), "640\n480\n500\n1\n1\nEOF\n");
}

// LoadOptions takes no path and reads demo_data/Options.dat relative to the current directory.
// Values here are separated by spaces rather than newlines.
TEST_F(OptionsTest, ReadsThroughTheGamePath) {
    ScratchDir dir("options_game_path");
    std::filesystem::create_directory("demo_data");
    WriteFile("demo_data/Options.dat", "300 200 100 1 0 EOF");
    EXPECT_TRUE(LoadOptions());
    EXPECT_EQ(game.options.screenWidth, 300);
    EXPECT_EQ(game.options.renderBackground, 0);
}
