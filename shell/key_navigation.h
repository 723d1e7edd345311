// The rule the keyboard and gamepad pointer moves by: given the spots a frame showed (button
// centres or gem centres, in cursor pixels, y down) and a direction, which spot comes next.
// Pure geometry, no game state.
#pragma once
#include <cstdint>

struct NavSpot {
    float x, y;
};

enum NavDirection : uint8_t { NavLeft, NavRight, NavUp, NavDown };

// The spots that lie in a direction from `from`, best first, into order[] (room for count
// entries); returns how many. A spot lies in the direction when it is at least a pixel further
// that way and no more than twice as far off to the side; nearer ahead and less off to the side
// is better, the side counting double. Ties go to the earlier spot.
int RankInDirection(const NavSpot* spots, int count, NavSpot from, NavDirection direction,
                    int* order);
// The next spot from spots[current] in a direction, or current when none lies that way.
int NavigateFrom(const NavSpot* spots, int count, int current, NavDirection direction);
// Reading order: top to bottom, and left to right along a row (spots within 2 pixels of height
// share a row). The first spot, and the one `step` places on from `current`, wrapping around.
int FirstInReadingOrder(const NavSpot* spots, int count);
int StepReadingOrder(const NavSpot* spots, int count, int current, int step);
// All spots by distance from a point, nearest first, into order[]; returns count.
int RankByDistance(const NavSpot* spots, int count, NavSpot to, int* order);
