// The asset generator writes the same bytes on every run, and the build's demo_data is what the
// generator's parts write.
#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"
#include "tools/assetgen/assetgen.h"

namespace {

const char* const kFiles[] = {
    "1/Red2.x",      "1/Green3.x",      "1/Blue2.x",        "1/Yellow2.x",     "2/Blue.x",
    "2/Red.x",       "2/Yellow.x",      "2/Green.x",        "2/GrapeShot.x",   "2/BombShell.x",
    "2/BroadSide.x", "2/Cannon_Ball.x", "2/Cannon_Grape.x", "2/Particle1.bmp", "3/Button1.bmp",
    "3/Button2.bmp", "3/Gem1.bmp",      "4/Sounds.dat",     "4/Cannon.wav",    "4/Shatter.wav",
    "4/Sea.wav",     "4/PowerUp.wav",   "4/Click.wav"};

} // namespace

TEST(AssetGenerator, TwoRunsWriteIdenticalBytes) {
    std::string built = GameDir() + "/demo_data/"; // before the scratch folder becomes current
    ScratchDir scratch("asset_generator_runs");
    std::string first = scratch.File("first"), second = scratch.File("second");
    for (const std::string& root : {first, second}) {
        ASSERT_TRUE(WriteGemMeshes(root));
        ASSERT_TRUE(WriteParticleAssets(root));
        ASSERT_TRUE(WriteBitmaps(root));
        ASSERT_TRUE(WriteSounds(root));
    }
    for (const char* file : kFiles) {
        SCOPED_TRACE(file);
        std::string a = ReadFile(first + "/" + file), b = ReadFile(second + "/" + file);
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == b);
        EXPECT_TRUE(a == ReadFile(built + file)) << "build output is stale";
    }
}

TEST(AssetGenerator, ReportsAFolderItCannotCreate) {
    ScratchDir scratch("asset_generator_blocked");
    WriteFile(scratch.File("blocked"), "a file where the folder should go");
    EXPECT_FALSE(WriteGemMeshes(scratch.File("blocked")));
    EXPECT_FALSE(WriteParticleAssets(scratch.File("blocked")));
    EXPECT_FALSE(WriteBitmaps(scratch.File("blocked")));
    EXPECT_FALSE(WriteSounds(scratch.File("blocked")));
}
