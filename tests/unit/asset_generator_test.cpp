// The asset generator writes the same bytes on every run, and the build's demo_data is what the
// generator's parts write.
#include <gtest/gtest.h>

#include <string>

#include "platform/asset_manifest.h"
#include "tests/test_support.h"
#include "tools/assetgen/assetgen.h"

TEST(AssetGenerator, TwoRunsWriteIdenticalBytes) {
    std::string built = GameDir() + "/demo_data/"; // before the scratch folder becomes current
    ScratchDir scratch("asset_generator_runs");
    std::string first = scratch.File("first"), second = scratch.File("second");
    // Both roots are written by the same four generators; an ASSERT stops the test at the first
    // generator that reports failure.
    for (const std::string& root : {first, second}) {
        ASSERT_TRUE(WriteGemMeshes(root));
        ASSERT_TRUE(WriteParticleAssets(root));
        ASSERT_TRUE(WriteBitmaps(root));
        ASSERT_TRUE(WriteSounds(root));
    }
    // Each manifest file is checked three ways: it is non-empty, since ReadFile gives an empty
    // string for a missing file, it matches between the two runs, and the first run matches the
    // build's copy read from the path saved before the scratch folder.
    for (const char* asset : assets::MediaFiles) {
        const std::string file = AssetPathInData(asset);
        SCOPED_TRACE(file);
        std::string a = ReadFile(first + "/" + file), b = ReadFile(second + "/" + file);
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == b);
        EXPECT_TRUE(a == ReadFile(built + file)) << "build output is stale";
    }
}

TEST(AssetGenerator, ReportsAFolderItCannotCreate) {
    ScratchDir scratch("asset_generator_blocked");
    // A plain file sits where each generator needs to create its root folder, so all four must
    // return false.
    WriteFile(scratch.File("blocked"), "a file where the folder should go");
    EXPECT_FALSE(WriteGemMeshes(scratch.File("blocked")));
    EXPECT_FALSE(WriteParticleAssets(scratch.File("blocked")));
    EXPECT_FALSE(WriteBitmaps(scratch.File("blocked")));
    EXPECT_FALSE(WriteSounds(scratch.File("blocked")));
}
