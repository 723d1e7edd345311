// The frame-rate figure: renewed every 250 ms from the frames counted in between.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "render/d3d_engine.h"
#include "tests/test_support.h"

// Each test with a scratch folder of its own for the engine's trace.
struct FrameRate : ProcessTest {
    ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(FrameRate, OneBeforeTheFirstFrameFourAfterIt) {
    FakeClock clock(5000);
    D3DEngine engine;
    EXPECT_EQ(engine.framesPerSecond, 1);
    engine.UpdateFrameRate();
    EXPECT_EQ(engine.framesPerSecond, 4);
    EXPECT_EQ(engine.frameCount, 0);
    EXPECT_EQ(engine.nextRateTime, 5250u);
}

TEST_F(FrameRate, FramesEveryTenMillisecondsReadAboutOneHundred) {
    FakeClock clock(1000);
    D3DEngine engine;
    engine.UpdateFrameRate();
    for (int i = 0; i < 25; ++i) {
        AdvanceFakeClock(10);
        engine.UpdateFrameRate();
    }
    EXPECT_EQ(engine.framesPerSecond, 100);
    // Between samples the figure holds.
    AdvanceFakeClock(10);
    engine.UpdateFrameRate();
    EXPECT_EQ(engine.framesPerSecond, 100);
}
