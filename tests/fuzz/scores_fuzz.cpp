// Fuzzing harness for the score tables: any file reads as a table whose names are at most three
// characters; inserting a score keeps the table sorted where it was sorted; the saved file is the
// table's 80 bytes and reads back as the same table. The input's first five bytes choose the
// initials and the score inserted, the rest is the file.
#include <cstring>

#include "persist/score_table.h"
#include "state/game_state.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool Sorted(const ScoreTable& t) {
    for (int i = 1; i < ScoreEntries; ++i)
        if (t.scores[i] > t.scores[i - 1]) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t head[5] = {};
    const size_t taken = size < 5 ? size : 5;
    memcpy(head, data, taken);
    WriteInput("Table.VXS", data + taken, size - taken);
    LoadScoreTable("Table.VXS");
    ScoreTable& table = game.menu.scoreTable;
    for (int i = 0; i < ScoreEntries; ++i)
        FUZZ_CHECK(table.initials[i][3] == 0);
    const bool wasSorted = Sorted(table);

    char initials[4] = {};
    for (int c = 0; c < (head[0] & 3); ++c)
        initials[c] = (char)('A' + head[1 + c] % 26);
    const int32_t score = (int32_t)((uint32_t)head[1] | (uint32_t)head[2] << 8 |
                                    (uint32_t)head[3] << 16 | (uint32_t)head[4] << 24);
    const bool qualifies = Qualifies(score);
    const int at = InsertScore(initials, score);
    FUZZ_CHECK((at >= 0) == qualifies || !wasSorted);
    if (at >= 0) {
        FUZZ_CHECK(table.scores[at] == score && strcmp(table.initials[at], initials) == 0);
        if (wasSorted) FUZZ_CHECK(Sorted(table));
    }

    const ScoreTable before = table;
    FUZZ_CHECK(SaveScoreTable("Saved.VXS"));
    FILE* f = fopen("Saved.VXS", "rb");
    FUZZ_CHECK(f != nullptr);
    fseek(f, 0, SEEK_END);
    FUZZ_CHECK(ftell(f) == ScoreFileSize);
    fclose(f);
    LoadScoreTable("Saved.VXS");
    FUZZ_CHECK(memcmp(&before, &table, sizeof table) == 0);
    return 0;
}
