// Daily Vuvo in the game: the UTC day a game is dealt for, the day's board, the moves the player
// makes (the cell clicked to destroy each group) and the best of the day at the end. The rules
// themselves are the rules core's (rules/daily.h), the same code the score service replays with.
#pragma once
#include <cstdint>
#include <string>

#include "rules/daily.h"

// Seconds since 1970 (UTC) as the daily game reads them: the system's clock, or the moment a
// test fixed with SetDailyClock. 0 restores the system's clock.
int64_t DailyNow();
void SetDailyClock(int64_t unixSeconds);
// The UTC day of DailyNow(): whose board "Play!" deals, whose table the menus open.
Day TodayUtc();

// Part of StartGame for a daily game: today's board, no moves yet, and the best of the day kept
// on disk (shown as the top score).
void StartDailyRun();
// The cell clicked to destroy a group, in the order of play. Moves past MaxDailyMoves are not
// kept (a game cannot make that many: every move destroys at least one of the 125 gems).
void RecordDailyMove(int x, int y, int z);
// The run as the service is sent it: the day, the moves and the final score.
DailyRun CurrentDailyRun();
// At the end of a daily game: keeps the score as the best of its day when it is better.
void FinishDailyRun();
