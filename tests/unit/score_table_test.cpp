// High-score tables: loading whatever lies on disk, inserting a finished game's score, and saving
// without ever losing the old table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "state/game_state.h"
#include "persist/score_table.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// One expected slot: a name as it should read from its 4-byte initials slot, and that slot's
// score.
struct Entry {
    const char* name;
    int32_t score;
};
using Table = std::vector<Entry>; // best first; missing entries are empty with score 0

// Encodes v least significant byte first; for example 500 (0x1F4) gives F4 01 00 00. The cast to
// uint32_t makes the shifts work on the raw bits, so INT32_MIN and -5 encode as their
// two's-complement bytes.
std::string Le32(int32_t v) {
    std::string s(4, '\0');
    for (int b = 0; b < 4; ++b)
        s[b] = (char)((uint32_t)v >> (8 * b));
    return s;
}

// The 80 bytes of a table: ten 4-byte name slots, then ten little-endian scores.
std::string FileBytes(const Table& table) {
    // The names start as 40 zero bytes, so slots beyond the table and the bytes after a short name
    // stay zero. The scores string grows by 4 bytes per slot.
    std::string names(40, '\0'), scores;
    for (size_t i = 0; i < 10; ++i) {
        // Copies the name without its terminator, so a four-character name fills its slot with no
        // zero byte.
        if (i < table.size()) memcpy(&names[4 * i], table[i].name, strlen(table[i].name));
        // Slots past the end of the table get score 0; the five-entry ladder therefore ends with
        // five zero scores.
        scores += Le32(i < table.size() ? table[i].score : 0);
    }
    return names + scores;
}

// Every byte of every slot, so stray bytes after a name show up too.
std::string Describe(const ScoreTable& t) {
    std::string out;
    for (int i = 0; i < 10; ++i) {
        out += "[";
        for (int c = 0; c < 4; ++c) {
            // The cast to unsigned keeps bytes above 127 from turning negative. Unprintable bytes
            // show as a backslash and their decimal value, so a zero tail shows as \0.
            unsigned char ch = (unsigned char)t.initials[i][c];
            out += ch >= 32 && ch < 127 ? std::string(1, (char)ch) : "\\" + std::to_string(ch);
        }
        out += "]" + std::to_string(t.scores[i]) + " ";
    }
    return out;
}

// Builds the table a Table should load into, with unlisted slots all zero. strncpy pads each
// 4-byte slot with zeros after the name, so this matches a real load byte for byte.
std::string Describe(const Table& table) {
    ScoreTable t = {};
    for (size_t i = 0; i < table.size(); ++i) {
        strncpy(t.initials[i], table[i].name, 4);
        t.scores[i] = table[i].score;
    }
    return Describe(t);
}

// Five entries leave five empty slots, so an insert needs no drop. full7 fills all ten slots, and
// its lowest score is 7.
const Table ladder = {{"AAA", 500}, {"BBB", 400}, {"CCC", 300}, {"DDD", 200}, {"EEE", 100}};
const Table full7 = {{"A", 70}, {"B", 60}, {"C", 50}, {"D", 40}, {"E", 30},
                     {"F", 20}, {"G", 10}, {"H", 9},  {"I", 8},  {"J", 7}};

// One scenario, run in order by Cases: write the file, load, optionally insert, save, then reload.
struct ScoreCase {
    const char* what;
    std::optional<std::string> file; // bytes of data/Scores/CG.VXS before loading; none: missing
    Table loaded;                    // the table right after loading
    const char* initials;            // then InsertScore(initials, score) unless null
    int32_t score;
    bool qualifies;
    int entry;                    // InsertScore's answer
    Table after;                  // the table after the insert
    const char* saveTo;           // then SaveScoreTable(saveTo)
    bool saveFails;               // with the message box, the table kept
    bool fileIsDirectory = false; // CG.VXS is a directory instead of a file
};

const ScoreCase scoreCases[] = {
    {"an equal score goes below the old one and the last entry drops",
     FileBytes(ladder),
     ladder,
     "NEW",
     100,
     true,
     5,
     {{"AAA", 500}, {"BBB", 400}, {"CCC", 300}, {"DDD", 200}, {"EEE", 100}, {"NEW", 100}},
     "data\\Scores\\CG.VXS",
     false},
    {"a score equal to the lowest entry does not enter", FileBytes(full7), full7, "ZZ_", 7, false,
     -1, full7, "data\\Scores\\CG.VXS", false},
    {"the lowest entry drops out when a better score comes",
     FileBytes(full7),
     full7,
     "ZZ_",
     8,
     true,
     9,
     {{"A", 70},
      {"B", 60},
      {"C", 50},
      {"D", 40},
      {"E", 30},
      {"F", 20},
      {"G", 10},
      {"H", 9},
      {"I", 8},
      {"ZZ_", 8}},
     "data\\Scores\\CG.VXS",
     false},
    {"a missing file loads empty and 1 lands at the top",
     std::nullopt,
     {},
     "_",
     1,
     true,
     0,
     {{"_", 1}},
     "data\\Scores\\CG.VXS",
     false},
    {"initials longer than three characters are refused", FileBytes(ladder), ladder, "ABCD", 900,
     true, -1, ladder, "data\\Scores\\CG.VXS", false},
    {"an untouched table saves back byte for byte",
     FileBytes({{"MAX", INT32_MAX}, {"ZR", 0}, {"NEG", -5}, {"MIN", INT32_MIN}}),
     {{"MAX", INT32_MAX}, {"ZR", 0}, {"NEG", -5}, {"MIN", INT32_MIN}},
     nullptr,
     0,
     false,
     -1,
     {{"MAX", INT32_MAX}, {"ZR", 0}, {"NEG", -5}, {"MIN", INT32_MIN}},
     "data\\Scores\\CG.VXS",
     false},
    {"a short file reads its missing bytes as zero",
     FileBytes({{"AAA", 500}, {"BBB", 400}, {"CCC", 0x11170}}).substr(0, 50),
     {{"AAA", 500}, {"BBB", 400}, {"CCC", 0x1170}},
     nullptr,
     0,
     false,
     -1,
     {{"AAA", 500}, {"BBB", 400}, {"CCC", 0x1170}},
     "data\\Scores\\CG.VXS",
     false},
    {"an empty file loads empty",
     std::string(),
     {},
     "AB_",
     3,
     true,
     0,
     {{"AB_", 3}},
     "data\\Scores\\CG.VXS",
     false},
    {"a long file loads its first 80 bytes and saves back as 80",
     FileBytes(ladder) + std::string(220, '\x7f'), ladder, nullptr, 0, false, -1, ladder,
     "data\\Scores\\CG.VXS", false},
    {"names without their zero keep three characters",
     std::string("ABCDEFGHI\0xyJKLM", 16) + std::string(24, '\0') + Le32(9) + Le32(8) + Le32(7) +
         Le32(6) + std::string(24, '\0'),
     {{"ABC", 9}, {"EFG", 8}, {"I", 7}, {"JKL", 6}},
     nullptr,
     0,
     false,
     -1,
     {{"ABC", 9}, {"EFG", 8}, {"I", 7}, {"JKL", 6}},
     "data\\Scores\\CG.VXS",
     false},
    {"a save into a missing directory fails and keeps the table",
     FileBytes(ladder),
     ladder,
     "NEW",
     450,
     true,
     1,
     {{"AAA", 500}, {"NEW", 450}, {"BBB", 400}, {"CCC", 300}, {"DDD", 200}, {"EEE", 100}},
     "data\\Nowhere\\CG.VXS",
     true},
    {"a directory in place of the file loads empty and cannot be saved over",
     std::nullopt,
     {},
     "AB_",
     3,
     true,
     0,
     {{"AB_", 3}},
     "data\\Scores\\CG.VXS",
     true,
     true},
};

// Every file in the scratch directory, to see that a failed save leaves nothing behind.
std::vector<std::string> FilesUnder(const std::string& dir) {
    // Lists everything below dir, recursively.
    std::vector<std::string> files;
    for (auto& e : fs::recursive_directory_iterator(dir))
        files.push_back(e.path().string());
    // Sorted so that comparisons do not depend on the order in which the directory is iterated.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Each case gets its own scratch directory and message-box recorder, so files and boxes from one
// case never reach the next.
TEST(ScoreTable, Cases) {
    for (const ScoreCase& c : scoreCases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir("score_table");
        BoxRecorder boxes;
        // data/Scores always exists, so only the Nowhere and directory cases can fail to save.
        fs::create_directories("data/Scores");
        if (c.fileIsDirectory)
            fs::create_directories("data/Scores/CG.VXS/inside");
        else if (c.file)
            WriteFile("data/Scores/CG.VXS", *c.file);

        // Filling the table with 0x55 ('U') shows, through Describe, any byte that the load leaves
        // untouched, even for a missing or empty file.
        memset(&game.menu.scoreTable, 0x55, sizeof game.menu.scoreTable); // a previous table
        LoadScoreTable("data\\Scores\\CG.VXS");
        EXPECT_EQ(Describe(game.menu.scoreTable), Describe(c.loaded));

        // A null initials value skips the insert; these cases only check loading and a byte-exact
        // save.
        if (c.initials) {
            EXPECT_EQ(Qualifies(c.score), c.qualifies);
            EXPECT_EQ(InsertScore(c.initials, c.score), c.entry);
        }
        EXPECT_EQ(Describe(game.menu.scoreTable), Describe(c.after));

        // Taken just before the save, so a failed save must leave exactly this set of paths.
        std::vector<std::string> filesBefore = FilesUnder(".");
        bool saved = SaveScoreTable(c.saveTo);
        EXPECT_EQ(saved, !c.saveFails);
        EXPECT_EQ(Describe(game.menu.scoreTable), Describe(c.after)); // memory is never touched
        if (c.saveFails) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, "Error: Cannot open score data!");
            EXPECT_EQ(boxes.boxes[0].caption, "Error");
            EXPECT_EQ(FilesUnder("."), filesBefore); // no temporary file left behind
            continue;
        }
        EXPECT_TRUE(boxes.boxes.empty());
        // The file is always exactly 80 bytes of the current table; the 300-byte long file comes
        // back as 80.
        EXPECT_EQ(ReadFile("data/Scores/CG.VXS"), FileBytes(c.after));
        std::vector<std::string> filesAfter = filesBefore; // the table file, nothing else
        // Paths from the "." iterator are spelled "./data/Scores/CG.VXS". The file is added only
        // if the save created it, since an existing file was already listed.
        if (!std::count(filesAfter.begin(), filesAfter.end(), "./data/Scores/CG.VXS")) {
            filesAfter.push_back("./data/Scores/CG.VXS");
            std::sort(filesAfter.begin(), filesAfter.end());
        }
        EXPECT_EQ(FilesUnder("."), filesAfter);
        // Zeroing and then reloading shows that the saved bytes alone rebuild the table.
        memset(&game.menu.scoreTable, 0, sizeof game.menu.scoreTable);
        LoadScoreTable("data\\Scores\\CG.VXS");
        EXPECT_EQ(Describe(game.menu.scoreTable), Describe(c.after));
    }
}
