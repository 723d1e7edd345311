// Present waits for the display as the device was created to: the offscreen driver's swap does
// not wait, so Present sleeps out the rest of each refresh period; a hidden window is shown
// nothing and still lets a period go by. The loop that presents never spins faster.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/d3d9.h"
#include "tests/test_support.h"

namespace {

struct PresentWaits : ::testing::Test {
    void SetUp() override { SetPresentWaitsForDisplay(true); }
    void TearDown() override { SetPresentWaitsForDisplay(false); }
};

// Seconds taken by n frames, each cleared and presented.
double SecondsFor(GlWindow& gl, int n) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
        gl.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
        gl.Device()->Present(nullptr, nullptr, nullptr, nullptr);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(PresentWaits, ShownWindowGetsOneFramePerRefresh) {
    GlWindow gl(320, 240);
    ASSERT_TRUE(gl.Ready());
    ShowWindow(gl.hwnd, SW_SHOWDEFAULT);
    const double period = gl.Device()->RefreshPeriodNs() / 1e9;
    ASSERT_GT(period, 0.001);
    ASSERT_LT(period, 0.05);
    gl.Device()->Present(nullptr, nullptr, nullptr, nullptr); // the cadence starts here
    uint32_t shown = gl.Device()->framesShown;
    // Twelve more presents cannot come sooner than twelve refreshes (less a little slack).
    EXPECT_GE(SecondsFor(gl, 12), 12 * period - 0.002);
    EXPECT_EQ(gl.Device()->framesShown, shown + 12);
}

TEST_F(PresentWaits, HiddenWindowIsShownNothingAndStillWaits) {
    GlWindow gl(320, 240);
    ASSERT_TRUE(gl.Ready());
    ShowWindow(gl.hwnd, SW_HIDE);
    const double period = gl.Device()->RefreshPeriodNs() / 1e9;
    uint32_t shown = gl.Device()->framesShown;
    EXPECT_GE(SecondsFor(gl, 6), 6 * period - 0.002);
    EXPECT_EQ(gl.Device()->framesShown, shown);
    ShowWindow(gl.hwnd, SW_SHOWDEFAULT);
    SecondsFor(gl, 1);
    EXPECT_EQ(gl.Device()->framesShown, shown + 1);
}

} // namespace
