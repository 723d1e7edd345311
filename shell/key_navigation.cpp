// Moving the keyboard pointer between the spots of a frame: by direction, in reading order, or
// to the nearest one.
#include "shell/key_navigation.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Turns an array of spots into indices into that same array, with no state kept between calls.
// RankInDirection and RankByDistance write into an order buffer the caller sizes for count
// entries. NavigateFrom takes the head of RankInDirection's list. FirstInReadingOrder and
// StepReadingOrder both sort through ReadingOrder.
int RankInDirection(const NavSpot* spots, int count, NavSpot from, NavDirection direction,
                    int* order) {
    std::vector<std::pair<float, int>> ranked;
    for (int i = 0; i < count; ++i) {
        float dx = spots[i].x - from.x, dy = spots[i].y - from.y;
        float ahead = 0, side = 0;
        switch (direction) {
        // `ahead` is the distance along the chosen direction and `side` the offset across it; y
        // grows downward, so Up negates dy.
        case NavLeft: ahead = -dx, side = dy; break;
        case NavRight: ahead = dx, side = dy; break;
        case NavUp: ahead = -dy, side = dx; break;
        case NavDown: ahead = dy, side = dx; break;
        }
        // A spot level with the start, or behind it, is not that way.
        if (ahead < 1.0f || std::fabs(side) > 2.0f * ahead) continue;
        // Score example: ahead 10 and side 3 passes the filter (3 ≤ 20) and scores 16, so a spot
        // straight ahead at 14 ranks before it.
        ranked.push_back({ahead + 2.0f * std::fabs(side), i});
    }
    // A stable sort keeps equal scores in ascending index order, the order they were pushed.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < ranked.size(); ++k)
        order[k] = ranked[k].second;
    return (int)ranked.size();
}

int NavigateFrom(const NavSpot* spots, int count, int current, NavDirection direction) {
    // An out-of-range current, -1 included, comes back unchanged.
    if (current < 0 || current >= count) return current;
    std::vector<int> order(count);
    int n = RankInDirection(spots, count, spots[current], direction, order.data());
    return n > 0 ? order[0] : current;
}

static std::vector<int> ReadingOrder(const NavSpot* spots, int count) {
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [spots](int a, int b) {
        if (std::fabs(spots[a].y - spots[b].y) > 2.0f) return spots[a].y < spots[b].y;
        return spots[a].x < spots[b].x;
    });
    return order;
}

int FirstInReadingOrder(const NavSpot* spots, int count) {
    return count > 0 ? ReadingOrder(spots, count)[0] : -1;
}

int StepReadingOrder(const NavSpot* spots, int count, int current, int step) {
    if (count <= 0) return -1;
    std::vector<int> order = ReadingOrder(spots, count);
    // When current is not in the list, find gives end and `at` equals count, so the pointer starts
    // at the first spot in reading order.
    int at = (int)(std::find(order.begin(), order.end(), current) - order.begin());
    if (at >= count) return order[0];
    // The double modulo keeps a negative step in range: with count 5, at 0 and step -1, -1 % 5 is
    // -1, plus 5 gives 4, so the last spot.
    return order[(((at + step) % count) + count) % count];
}

int RankByDistance(const NavSpot* spots, int count, NavSpot to, int* order) {
    std::vector<std::pair<float, int>> ranked;
    for (int i = 0; i < count; ++i) {
        float dx = spots[i].x - to.x, dy = spots[i].y - to.y;
        // Squared distance is enough because only the order is used.
        ranked.push_back({dx * dx + dy * dy, i});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < ranked.size(); ++k)
        order[k] = ranked[k].second;
    return count;
}
