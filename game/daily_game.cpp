// The daily game's day, board, recorded moves and best of the day.
#include "game/daily_game.h"

#include <ctime>

#include "game/play_board.h"
#include "persist/daily_best.h"
#include "state/game_state.h"

// While this is 0 the system clock is read, so no test can fix the clock at exactly second 0.
static int64_t fixedNow = 0;

int64_t DailyNow() {
    return fixedNow ? fixedNow : (int64_t)time(nullptr);
}

void SetDailyClock(int64_t unixSeconds) {
    fixedNow = unixSeconds;
}

Day TodayUtc() {
    return UtcDayAt(DailyNow());
}

// The day is settled first, so the best that is loaded and the board that is dealt belong to the
// same day. The dealt board replaces the one StartGame's DealBoard stored.
void StartDailyRun() {
    DailyState& daily = game.daily;
    daily.day = TodayUtc();
    daily.moveCount = 0;
    daily.best = LoadDailyBest(FormatDay(daily.day));
    RulesBoard board;
    DealDailyBoard(daily.day, board);
    StorePlayBoard(board);
}

void RecordDailyMove(int x, int y, int z) {
    DailyState& daily = game.daily;
    // Keeps moveCount at most MaxDailyMoves, so every write stays inside moves.
    if (daily.moveCount >= MaxDailyMoves) return;
    daily.moves[daily.moveCount++] = CellCoord{(uint8_t)x, (uint8_t)y, (uint8_t)z};
}

DailyRun CurrentDailyRun() {
    const DailyState& daily = game.daily;
    DailyRun run;
    run.day = daily.day;
    run.moves.assign(daily.moves, daily.moves + daily.moveCount);
    run.score = game.play.scoreState.score;
    return run;
}

void FinishDailyRun() {
    game.daily.best = RecordDailyScore(FormatDay(game.daily.day), game.play.scoreState.score);
}
