// What the score service pays to check one Daily Vuvo run: ReplayDailyRun deals the day's board
// and replays every move (selection, destruction, collapse, turns) with the game's own rules.
// The runs are a greedy player's (the largest group each turn) on a year of days, the longest
// honest runs at hand: a greedy player earns the most bonus turns. Also a forged run of the most
// moves the service parses, which stops at the end of the game, and the parsing of a run's text.
// The goal is at most 1 ms per run.
#include <benchmark/benchmark.h>

#include <vector>

#include "rules/daily.h"
#include "tests/service/daily_player.h"

namespace {

std::vector<DailyRun> YearOfRuns() {
    std::vector<DailyRun> runs;
    int64_t first = DayNumber(Day{2026, 1, 1});
    for (int64_t d = 0; d < 365; ++d)
        runs.push_back(daily_player::GreedyDailyRun(DayFromNumber(first + d)));
    return runs;
}

void ReplayGreedyRuns(benchmark::State& state) {
    static const std::vector<DailyRun> runs = YearOfRuns();
    size_t i = 0, moves = 0, longest = 0;
    for (auto _ : state) {
        const DailyRun& run = runs[i++ % runs.size()];
        int32_t score = 0;
        benchmark::DoNotOptimize(ReplayDailyRun(run, &score));
        moves += run.moves.size();
        longest = std::max(longest, run.moves.size());
    }
    state.counters["moves_per_run"] = (double)moves / (double)state.iterations();
    state.counters["longest_run_moves"] = (double)longest;
}
BENCHMARK(ReplayGreedyRuns)->Unit(benchmark::kMicrosecond);

// The longest of the year's greedy runs, alone.
void ReplayLongestRun(benchmark::State& state) {
    std::vector<DailyRun> runs = YearOfRuns();
    const DailyRun* longest = &runs[0];
    for (const DailyRun& run : runs)
        if (run.moves.size() > longest->moves.size()) longest = &run;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReplayDailyRun(*longest, nullptr));
    state.counters["moves"] = (double)longest->moves.size();
}
BENCHMARK(ReplayLongestRun)->Unit(benchmark::kMicrosecond);

// A forgery of MaxDailyMoves moves: the honest run, then the same cell again and again.
void ReplayForgedLongRun(benchmark::State& state) {
    DailyRun run = daily_player::GreedyDailyRun(Day{2026, 12, 13});
    while (run.moves.size() < (size_t)MaxDailyMoves)
        run.moves.push_back(CellCoord{2, 2, 2});
    for (auto _ : state)
        benchmark::DoNotOptimize(ReplayDailyRun(run, nullptr));
}
BENCHMARK(ReplayForgedLongRun)->Unit(benchmark::kMicrosecond);

// Reading the longest text of moves the service takes.
void ParseLongestMoves(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < MaxDailyMoves; ++i)
        text += i ? ".222" : "222";
    std::vector<CellCoord> moves;
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseMoves(text, moves));
}
BENCHMARK(ParseLongestMoves)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
