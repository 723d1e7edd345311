// Fuzzing harness for the options file: whatever the file holds, reading it never fails loudly,
// and what was read survives the game's own save and a second read unchanged.
#include <cstring>

#include "persist/options.h"
#include "state/game_state.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteInput("Options.dat", data, size);
    game.options = OptionsState{};
    const bool valid = LoadOptionsFrom("Options.dat");
    const OptionsState read = game.options;
    FUZZ_CHECK(SaveOptionsTo("Saved.dat"));
    game.options = OptionsState{};
    FUZZ_CHECK(LoadOptionsFrom("Saved.dat") == valid);
    FUZZ_CHECK(game.options.screenWidth == read.screenWidth);
    FUZZ_CHECK(game.options.screenHeight == read.screenHeight);
    FUZZ_CHECK(game.options.particleLevel == read.particleLevel);
    FUZZ_CHECK(game.options.optionFlag == read.optionFlag);
    FUZZ_CHECK(game.options.renderBackground == read.renderBackground);
    return 0;
}
