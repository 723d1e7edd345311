// The rule the keyboard pointer moves by, on spots as a frame would project them, and the
// cursor it puts on a point: the pick ray from there must pass through that point.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/picking.h"
#include "shell/key_navigation.h"
#include "state/game_state.h"
#include "tests/test_support.h"

namespace {

// The title page's five buttons in a column, and a 2 × 2 grid with a spot far off to the side.
const std::vector<NavSpot> column = {{400, 100}, {400, 170}, {400, 240}, {400, 310}, {400, 380}};
const std::vector<NavSpot> grid = {{100, 100}, {300, 100}, {100, 300}, {300, 300}, {700, 130}};
// Gems of a turned cube: a slanted grid, rows falling to the right.
const std::vector<NavSpot> slanted = {{300, 300}, {380, 320}, {460, 340}, {290, 380}, {370, 400}};

struct StepCase {
    const char* name;
    const std::vector<NavSpot>* spots;
    int from;
    NavDirection direction;
    int next;
};

const StepCase stepCases[] = {
    {"down the column", &column, 1, NavDown, 2},
    {"up the column", &column, 1, NavUp, 0},
    {"past the bottom stays", &column, 4, NavDown, 4},
    {"past the top stays", &column, 0, NavUp, 0},
    {"nothing beside a column", &column, 2, NavRight, 2},
    {"right along a row", &grid, 0, NavRight, 1},
    {"down a column of the grid", &grid, 1, NavDown, 3},
    {"a spot far ahead and a little off still counts", &grid, 1, NavRight, 4},
    {"left from the far one: the nearest ahead", &grid, 4, NavLeft, 1},
    {"straight up beats up and aside", &grid, 2, NavUp, 0},
    {"a slanted row still leads right", &slanted, 0, NavRight, 1},
    {"a slanted column still leads down", &slanted, 1, NavDown, 4},
    {"only spots far aside: stay", &grid, 4, NavUp, 4},
    {"up from the lower row finds the gem above", &slanted, 3, NavUp, 0},
};

class NavigationRule : public ::testing::TestWithParam<StepCase> {};

TEST_P(NavigationRule, TheNextSpotInADirection) {
    const StepCase& c = GetParam();
    EXPECT_EQ(NavigateFrom(c.spots->data(), (int)c.spots->size(), c.from, c.direction), c.next);
}

INSTANTIATE_TEST_SUITE_P(Spots, NavigationRule, ::testing::ValuesIn(stepCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum((unsigned char)ch)) ch = '_';
                             return n;
                         });

TEST(NavigationRule, NoSpotsOrNoCurrentLeavesItAlone) {
    EXPECT_EQ(NavigateFrom(nullptr, 0, -1, NavDown), -1);
    EXPECT_EQ(NavigateFrom(column.data(), 5, -1, NavDown), -1);
    EXPECT_EQ(FirstInReadingOrder(nullptr, 0), -1);
}

TEST(NavigationRule, ReadingOrderGoesTopToBottomLeftToRight) {
    // The high-score screen: one button above a row of three, a second row below.
    const std::vector<NavSpot> tabs = {{100, 400}, {300, 400}, {500, 400}, {100, 450},
                                       {300, 450}, {500, 450}, {100, 350}};
    int n = (int)tabs.size();
    EXPECT_EQ(FirstInReadingOrder(tabs.data(), n), 6);
    std::vector<int> walked;
    int at = 6;
    for (int i = 0; i < n; ++i)
        walked.push_back(at = StepReadingOrder(tabs.data(), n, at, 1));
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(StepReadingOrder(tabs.data(), n, 6, -1), 5); // Shift+Tab wraps back to the end
    EXPECT_EQ(StepReadingOrder(tabs.data(), n, 1, -1), 0);
    // Spots a pixel apart in height still share a row.
    const std::vector<NavSpot> ragged = {{300, 101}, {100, 100}};
    EXPECT_EQ(FirstInReadingOrder(ragged.data(), 2), 1);
}

TEST(NavigationRule, DistanceRanksNearestFirst) {
    int order[5];
    ASSERT_EQ(RankByDistance(grid.data(), 5, NavSpot{290, 290}, order), 5);
    EXPECT_EQ(order[0], 3);
    EXPECT_EQ(order[1], 1); // 200 away, level with (100, 300) but earlier in the list
    EXPECT_EQ(order[4], 4);
}

using CursorOnPointRule = ProcessTest;

// The cursor put on a point: the pick ray built from that cursor passes through the point.
TEST_F(CursorOnPointRule, ThePickRayFromThereMeetsThePoint) {
    const int sizes[][2] = {{800, 600}, {1024, 768}, {640, 480}};
    const D3DXVECTOR3 points[] = {{0, 0, 0}, {1.5f, -0.7f, 0}, {-2.3f, 1.9f, 1.2f}, {2, 2, -2}};
    for (const auto& size : sizes) {
        for (const D3DXVECTOR3& p : points) {
            game = GameState{};
            game.options.screenWidth = size[0];
            game.options.screenHeight = size[1];
            float x, y;
            ASSERT_TRUE(CursorOnPoint(p, &x, &y));
            SetTestCursor(true, (int)std::lround(x), (int)std::lround(y));
            D3DXVECTOR3 origin, direction;
            PickRay(&origin, &direction);
            SetTestCursor(false);
            // Distance from the point to the ray; a pixel at this depth is below 0.01.
            D3DXVECTOR3 d = p - origin;
            float along = d.x * direction.x + d.y * direction.y + d.z * direction.z;
            D3DXVECTOR3 off = d - direction * along;
            float miss = std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z);
            EXPECT_LT(miss, 0.01f) << size[0] << " " << p.x << "," << p.y << "," << p.z;
        }
    }
}

TEST_F(CursorOnPointRule, APointBehindTheRaysStartHasNoCursor) {
    float x, y;
    EXPECT_FALSE(CursorOnPoint(D3DXVECTOR3{0, 0, -4.5f}, &x, &y));
    EXPECT_FALSE(CursorOnPoint(D3DXVECTOR3{0, 0, -6}, &x, &y));
}

} // namespace
