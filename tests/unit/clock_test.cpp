// The millisecond clock counts from the machine's boot, not from our own start, and a faked
// source reaches timeGetTime cut to 32 bits.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/clock.h"

namespace {

TEST(Clock, CountsFromBoot) {
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    ASSERT_GT(uptime, 0);
    uint64_t boot = BootTimeMilliseconds();
    EXPECT_NEAR((double)boot, uptime * 1000, 1000); // /proc/uptime counts from boot too
    // timeGetTime is that clock cut to 32 bits (a few milliseconds may pass between the reads).
    uint32_t now = timeGetTime();
    EXPECT_LE((uint32_t)(now - (uint32_t)boot), 50u);
}

uint64_t fakeBoot;
uint64_t FakeSource() {
    return fakeBoot;
}

TEST(Clock, TheSourceIsCutTo32Bits) {
    SetClockSource(FakeSource);
    fakeBoot = 0x100001234ull; // 49.7 days and 4.66 s after boot
    EXPECT_EQ(timeGetTime(), 0x1234u);
    fakeBoot = 0xFFFFFFFFull;
    EXPECT_EQ(timeGetTime(), 0xFFFFFFFFu);
    // The test clock still overrides the source.
    SetFakeClock(true, 77);
    EXPECT_EQ(timeGetTime(), 77u);
    SetFakeClock(false);
    SetClockSource(nullptr);
    EXPECT_GT(timeGetTime(), 1000u); // this machine has been up longer than a second
}

} // namespace
