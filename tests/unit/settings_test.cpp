// The player's sound and full-screen settings file: what each kind of file gives, saving over a
// damaged one, a file that cannot be written, and the sound switch remembering itself.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "persist/settings.h"
#include "platform/clock.h"
#include "shell/player_settings.h"
#include "state/game_state.h"
#include "tests/test_support.h"

struct SettingsCase {
    const char* name;
    const char* file; // null: no file at all
    bool read;        // LoadSettingsFrom's answer
    int soundOn, fullScreen;
};

static const SettingsCase settingsCases[] = {
    {"missing", nullptr, false, 1, 0},
    {"empty", "", false, 1, 0},
    {"both_set", "sound 0\nfullscreen 1\n", true, 0, 1},
    {"defaults_written", "sound 1\nfullscreen 0\n", true, 1, 0},
    {"any_order_crlf_tabs", "fullscreen\t1\r\nsound  0\r\n", true, 0, 1},
    {"only_one_line", "sound 0\n", true, 0, 0},
    {"binary_garbage", "\x01\xff\x80 sound", false, 1, 0},
    {"values_out_of_range", "sound 2\nfullscreen -1\n", false, 1, 0},
    {"value_with_junk", "sound 0x\nfullscreen 1\n", true, 1, 1},
    {"unknown_names_skipped", "volume 7\nsoundx 0\nfullscreen 1\n", true, 1, 1},
    {"no_newline_at_end", "fullscreen 1", true, 1, 1},
    {"long_line_hides_no_setting",
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxsound 0\nfullscreen 1\n",
     true, 1, 1},
};

class SettingsFile : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFile, GivesItsSettingsOrTheDefaults) {
    const SettingsCase& c = GetParam();
    ScratchDir dir(c.name);
    if (c.file) WriteFile(dir.File("Settings.txt"), c.file);
    game = GameState{};
    game.settings.soundOn = 7;
    game.settings.fullScreen = 7;
    EXPECT_EQ(LoadSettingsFrom(dir.File("Settings.txt").c_str()), c.read);
    EXPECT_EQ(game.settings.soundOn, c.soundOn);
    EXPECT_EQ(game.settings.fullScreen, c.fullScreen);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFile, ::testing::ValuesIn(settingsCases),
                         [](const ::testing::TestParamInfo<SettingsCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(SettingsFileSave, ReplacesADamagedFileAndReadsBack) {
    ScratchDir dir("settings_damaged_replaced");
    WriteFile(dir.File("Settings.txt"), "\x01\x02garbage");
    game = GameState{};
    game.settings.soundOn = 0;
    game.settings.fullScreen = 1;
    ASSERT_TRUE(SaveSettingsTo(dir.File("Settings.txt").c_str()));
    EXPECT_EQ(ReadFile(dir.File("Settings.txt")), "sound 0\nfullscreen 1\n");
    game = GameState{};
    EXPECT_TRUE(LoadSettingsFrom(dir.File("Settings.txt").c_str()));
    EXPECT_EQ(game.settings.soundOn, 0);
    EXPECT_EQ(game.settings.fullScreen, 1);
}

TEST(SettingsFileSave, ReadOnlyFileIsLeftAloneAndStillRead) {
    ScratchDir dir("settings_read_only");
    const std::string path = dir.File("Settings.txt");
    WriteFile(path, "sound 0\n");
    chmod(path.c_str(), 0444);
    game = GameState{};
    EXPECT_TRUE(LoadSettingsFrom(path.c_str()));
    EXPECT_EQ(game.settings.soundOn, 0);
    game.settings.soundOn = 1;
    EXPECT_FALSE(SaveSettingsTo(path.c_str()));
    EXPECT_EQ(ReadFile(path), "sound 0\n");
    chmod(path.c_str(), 0644);
}

// The game's own switch: the file beside the options file follows each press, and the note
// shows for a second. Without a sound system nothing else is needed.
TEST(SoundSwitch, EachPressIsRememberedAndNoted) {
    ScratchDir dir("settings_sound_switch");
    mkdir("demo_data", 0755);
    game = GameState{};
    SetFakeClock(true, 5000);
    ToggleSound();
    EXPECT_EQ(game.settings.soundOn, 0);
    EXPECT_EQ(ReadFile(dir.File("demo_data/Settings.txt")), "sound 0\nfullscreen 0\n");
    EXPECT_EQ(game.settings.noticeShown, 1);
    EXPECT_EQ(game.settings.noticeUntil, 6000u);
    ToggleSound();
    EXPECT_EQ(game.settings.soundOn, 1);
    EXPECT_EQ(ReadFile(dir.File("demo_data/Settings.txt")), "sound 1\nfullscreen 0\n");
    SetFakeClock(false);
}

// A folder that cannot be written: the switch still works for this run.
TEST(SoundSwitch, WorksWhenTheFileCannotBeWritten) {
    ScratchDir dir("settings_unwritable");
    game = GameState{}; // no demo_data folder at all
    ToggleSound();
    EXPECT_EQ(game.settings.soundOn, 0);
    EXPECT_FALSE(std::filesystem::exists("demo_data"));
}
