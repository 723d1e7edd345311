// The local high-score tables: ten entries per game type, best first, each file exactly the 80
// bytes of the table (ten 4-byte name slots, then ten 32-bit little-endian scores). Only one table
// is in memory, game.menu.scoreTable: the one a menu loaded last.
#pragma once
#include <cstdint>

#include "state/game_types.h"

// "data\Scores\CG.VXS" etc. for a game type; null for a number that is no game type.
const char* ScoreFileFor(GameType gameType);

// Replaces the table in memory with the file's. A missing or unreadable file gives the empty
// table (ten empty names with score 0); missing bytes of a short file count as zero.
void LoadScoreTable(const char* path);

// Writes the table in memory to the file. The old file is replaced only once the new one is
// complete on disk. On failure the player sees "Error: Cannot open score data!" and the table in
// memory stays as it is. True when the file was written.
bool SaveScoreTable(const char* path);

// Puts a new entry before the first entry with a lower score; the last entry drops out. Names
// longer than 3 characters and scores that beat nobody change nothing. The entry's index, or -1.
int InsertScore(const char* initials, int32_t score);

// True when the score beats at least one of the ten entries.
bool Qualifies(int32_t score);

enum : int { ScoreEntries = 10, ScoreFileSize = 80 };
