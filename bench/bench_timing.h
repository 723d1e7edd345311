// Timing helpers shared by the benchmark harnesses: microseconds per call of a piece of work,
// and the median over several rounds so a busy machine's spikes fall away.
#pragma once
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <vector>

// Each round ends with glFinish, so the software rasteriser's queued work is counted too.
template <typename F> double MicrosPer(F work, int count) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        work();
    glFinish();
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / count;
}

template <typename F> double MedianMicrosPer(F work, int count, int rounds = 7) {
    std::vector<double> t;
    for (int r = 0; r < rounds; ++r)
        t.push_back(MicrosPer(work, count));
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}
