// The 80-byte high-score tables: loading, inserting, qualifying and saving.
#include "persist/score_table.h"

#include <cstdio>
#include <cstring>

#include "platform/asset_manifest.h"
#include "platform/paths.h"
#include "platform/safe_save.h"
#include "platform/win32.h"
#include "state/game_state.h"

const char* ScoreFileFor(GameType gameType) {
    switch (gameType) {
    case ClassicVuvo: return assets::ClassicScoresFile;
    case FreeVuvo: return assets::FreeScoresFile;
    case TimedVuvo: return assets::TimedScoresFile;
    case ShipVuvo: return assets::ShipScoresFile;
    case PuzzleVuvo: return assets::PuzzleScoresFile;
    default: return nullptr;
    }
}

void LoadScoreTable(const char* path) {
    ScoreTable& table = game.menu.scoreTable;
    memset(&table, 0, sizeof table);
    if (path) RemoveInterruptedSave(NativePath(path).c_str());
    FILE* f = path ? OpenGameFile(path, "rb") : nullptr;
    if (!f) return;
    // Old or foreign files may be short or long: a short one reads as zeros, the tail of a long
    // one is never looked at.
    uint8_t buffer[256] = {};
    size_t got = fread(buffer, 1, 255, f);
    fclose(f);
    if (got == 0) return; // an empty or unreadable file is the empty table

    for (int i = 0; i < ScoreEntries; ++i) {
        // A slot without its zero keeps its first three characters.
        const uint8_t* name = buffer + 4 * i;
        for (int c = 0; c < 3 && name[c]; ++c)
            table.initials[i][c] = (char)name[c];
        const uint8_t* s = buffer + 40 + 4 * i;
        table.scores[i] = (int32_t)((uint32_t)s[0] | (uint32_t)s[1] << 8 | (uint32_t)s[2] << 16 |
                                    (uint32_t)s[3] << 24);
    }
}

static void TableBytes(uint8_t bytes[ScoreFileSize]) {
    const ScoreTable& table = game.menu.scoreTable;
    memcpy(bytes, table.initials, 40);
    for (int i = 0; i < ScoreEntries; ++i) {
        uint32_t v = (uint32_t)table.scores[i];
        for (int b = 0; b < 4; ++b)
            bytes[40 + 4 * i + b] = (uint8_t)(v >> (8 * b));
    }
}

// A crash in the middle of a save must not cost the player the old table.
static bool WriteTableFile(const char* gamePath) {
    uint8_t bytes[ScoreFileSize];
    TableBytes(bytes);
    return SaveFileSafely(NativePath(gamePath).c_str(), bytes, sizeof bytes);
}

bool SaveScoreTable(const char* path) {
    if (!path || !*path || !WriteTableFile(path)) {
        MessageBox(nullptr, "Error: Cannot open score data!", "Error", MB_OK);
        return false;
    }
    return true;
}

int InsertScore(const char* initials, int32_t score) {
    if (!initials || strnlen(initials, 4) > 3) return -1;
    ScoreTable& table = game.menu.scoreTable;
    int i = 0;
    while (i < ScoreEntries && table.scores[i] >= score)
        ++i; // ties go below
    if (i == ScoreEntries) return -1;
    int moved = ScoreEntries - 1 - i;
    memmove(table.initials[i + 1], table.initials[i], 4 * (size_t)moved);
    memmove(&table.scores[i + 1], &table.scores[i], sizeof(int32_t) * (size_t)moved);
    memset(table.initials[i], 0, 4);
    memcpy(table.initials[i], initials, strlen(initials));
    table.scores[i] = score;
    return i;
}

bool Qualifies(int32_t score) {
    for (int32_t s : game.menu.scoreTable.scores)
        if (score > s) return true;
    return false;
}
