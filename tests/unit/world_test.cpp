// World files and the catalogue as the loader reads them: keywords, counts, object numbers, fog
// lines and the scene values, the boxes for missing files, the random choice, the sway of object 2,
// and damaged files that must never break the reader. Meshes load on an engine without a device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "state/game_state.h"
#include "platform/random.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "tests/resource_fixtures.h"
#include "tests/test_support.h"
#include "world/world.h"

namespace {

// Three small meshes told apart by the red of their material.
const float kRedA = 0.25f, kRedB = 0.5f, kRedC = 0.75f;

// Fixture for the world tests. Each test gets a scratch directory named after itself, a recorder
// for message boxes, and a D3DEngine that has no device. SetUp writes three one-square meshes and
// makes the game load through this engine.
struct WorldTest : ProcessTest {
    // The test's name is read from gtest while the fixture is being constructed, so each test
    // writes its files under a directory of its own.
    ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    BoxRecorder boxes;
    D3DEngine engine;

    void SetUp() override {
        // Tests that want a trace of only their later steps call StartDebugLog again (as at the
        // second load of a pair). FileWithoutCountKeepsThePreviousTable expects an empty trace
        // right after such a call, so each call starts the log afresh.
        ASSERT_TRUE(StartDebugLog());
        // The three meshes differ only in the red of their diffuse colour, which is all that
        // Slots() uses to tell them apart.
        WriteFile("a.x", fixtures::SquareXFile(1, kRedA, 0, 0));
        WriteFile("b.x", fixtures::SquareXFile(1, kRedB, 0, 0));
        WriteFile("c.x", fixtures::SquareXFile(1, kRedC, 0, 0));
        // World loading goes through game.process.engine, so the meshes are created and released
        // on this engine and show up in its trace.
        game.process.engine = &engine;
        // With backgrounds on, LoadWorld reads the file it is given.
        // BackgroundsOffReadNoFileButTheShipStillLoads covers the 0 case.
        game.options.renderBackground = 1;
        // The world before: no objects, fog 1 to 2, map 7.
        game.world.fogStart = 1;
        game.world.fogEnd = 2;
        // Map id 7 and fog 1..2 act as markers. Any case that expects them back shows that the
        // file changed none of these values.
        game.world.mapId = 7;
    }
    // Frees whatever table the test left behind. A second free is harmless, as
    // CountAndFreeingStayConsistent checks, so tests that have already freed the table are fine.
    void TearDown() override { FreeWorldObjects(&engine); }

    // One character per object slot: 'a', 'b', 'c' for the mesh in it, '-' for an empty slot.
    static std::string Slots() {
        std::string s;
        for (int i = 0; i < game.world.objectCount; ++i) {
            const MeshRecord& m = game.world.objects[i];
            // A slot whose mesh pointer is null is empty: it was never loaded, its file was
            // missing, or its name was too long.
            if (!m.mesh) {
                s += '-';
                continue;
            }
            // Comparing floats exactly with == works here because 0.25, 0.5 and 0.75 are exact
            // binary fractions and are stored unchanged. Any other red gives '?', which no case
            // expects.
            const float red = m.materials[0].Diffuse.r;
            s += red == kRedA ? 'a' : red == kRedB ? 'b' : red == kRedC ? 'c' : '?';
        }
        return s;
    }
    // Reads the whole log written since the last StartDebugLog.
    static std::string Trace() { return ReadFile("DebugLog.txt"); }
};

// All four fields must match exactly. The cases build ObjectFog in declaration order. For example,
// "FOG: 0 1 5.5 50 0x00AABBCC" becomes {5.5, 50, 1, 0xAABBCC}: start, end, enabled and colour,
// with the file's first number picking the slot.
bool SameFog(const ObjectFog& a, const ObjectFog& b) {
    return a.fogEnabled == b.fogEnabled && a.fogStart == b.fogStart && a.fogEnd == b.fogEnd &&
           a.fogColour == b.fogColour;
}

struct FileCase {
    const char* name;
    std::string text;
    std::string slots;          // as Slots() shows them; "" = no table
    std::vector<ObjectFog> fog; // per slot; missing entries are all 0
    // The expected map id, fog start and fog end after the load. Most cases expect the 7, 1, 2
    // restored before each load.
    int32_t mapId;
    float fogStart, fogEnd;
    // How many message boxes the load should raise. Each one must be "Could not find .x file".
    size_t boxes;
};

TEST_F(WorldTest, WorldFileRules) {
    // The fog of any slot that no FOG line reached.
    const ObjectFog off = {0, 0, 0, 0};
    // Longer than the 255 characters a name is cut to.
    const std::string longName(400, 'n');
    // Some cases worked through. TOTAL_OBJECTS: 258 keeps only its low byte, 258 & 0xFF = 2, so
    // there are two slots, and fog index 257 lands on slot 1. "0x2" reads as 2, giving "b-". "010"
    // reads as octal 8, giving 'c' and seven empty slots. Both 0 and 256 give no table.
    const FileCase cases[] = {
        {"keywords in lower and mixed case",
         "total_objects: 2\nobject: a.x\nfog: 0 1 5.5 50 0x00AABBCC\n"
         "Object: b.x\nend\nmapid: 3\n",
         "ab",
         {{5.5f, 50, 1, 0xAABBCC}},
         3,
         1,
         2,
         0},
        {"a keyword without its colon is no keyword",
         "TOTAL_OBJECTS 2\nOBJECT: a.x\nEND\n",
         "",
         {},
         7,
         1,
         2,
         0},
        {"third object over a count of 2 and fog index 5 are ignored",
         "TOTAL_OBJECTS: 2 OBJECT: a.x OBJECT: b.x OBJECT: c.x FOG: 5 1 1 2 FF FOG: 1 1 3 4 123456 "
         "END",
         "ab",
         {off, {3, 4, 1, 0x123456}},
         7,
         1,
         2,
         0},
        {"objects after END are ignored, a map id after END counts",
         "TOTAL_OBJECTS: 2 OBJECT: a.x END OBJECT: b.x FOG: 0 1 1 2 3 MAPID: 4",
         "a-",
         {},
         4,
         1,
         2,
         0},
        {"a file without map id keeps the one before",
         "TOTAL_OBJECTS: 1 OBJECT: a.x END",
         "a",
         {},
         7,
         1,
         2,
         0},
        {"fog before its object has no effect",
         "TOTAL_OBJECTS: 1 FOG: 0 1 5 6 FFFFFF OBJECT: a.x END",
         "a",
         {off},
         7,
         1,
         2,
         0},
        {"the count may stand anywhere; only the first counts",
         "OBJECT: a.x OBJECT: b.x END TOTAL_OBJECTS: 2 TOTAL_OBJECTS: 1",
         "ab",
         {},
         7,
         1,
         2,
         0},
        {"the last scene value wins",
         "FOG_START: 3 FOG_END: 30 MAPID: 9 Fog_Start: 4.5 fog_end: 40 MapId: 10",
         "",
         {},
         10,
         4.5f,
         40,
         0},
        {"numbers compare on their low 8 bits",
         "TOTAL_OBJECTS: 258 OBJECT: a.x OBJECT: b.x FOG: 257 1 2 3 0xABCDEF END",
         "ab",
         {off, {2, 3, 1, 0xABCDEF}},
         7,
         1,
         2,
         0},
        {"a count of 0 allocates nothing", "TOTAL_OBJECTS: 0 OBJECT: a.x END", "", {}, 7, 1, 2, 0},
        {"a count of 256 is 0 in 8 bits", "TOTAL_OBJECTS: 256 OBJECT: a.x END", "", {}, 7, 1, 2, 0},
        {"counts in hexadecimal and octal", "TOTAL_OBJECTS: 0x2 OBJECT: b.x", "b-", {}, 7, 1, 2, 0},
        {"counts in octal", "TOTAL_OBJECTS: 010 OBJECT: c.x", "c-------", {}, 7, 1, 2, 0},
        {"missing fog values count as 0",
         "TOTAL_OBJECTS: 1 OBJECT: a.x FOG: 0 1 7.5",
         "a",
         {{7.5f, 0, 1, 0}},
         7,
         1,
         2,
         0},
        {"a keyword where a value belongs is still a keyword",
         "TOTAL_OBJECTS: 2 OBJECT: a.x FOG: 0 1 END OBJECT: b.x MAPID: 5",
         "a-",
         {{0, 0, 1, 0}},
         5,
         1,
         2,
         0},
        {"a value keeps its leading number",
         "MAPID: 12abc FOG_START: 2.5xyz",
         "",
         {},
         12,
         2.5f,
         2,
         0},
        {"no infinite fog", "FOG_START: inf FOG_END: nan", "", {}, 7, 1, 2, 0},
        {"a long token is cut and its tail never becomes a keyword",
         std::string(300, 'x') + "MAPID: 9 " + std::string(300, 'y') + " MAPID: 11",
         "",
         {},
         11,
         1,
         2,
         0},
        {"a long object name is cut, the object stays empty",
         "TOTAL_OBJECTS: 2 OBJECT: " + longName + " OBJECT: b.x",
         "-b",
         {},
         7,
         1,
         2,
         1},
        {"a missing mesh leaves its slot empty",
         "TOTAL_OBJECTS: 3 OBJECT: gone.x OBJECT: b.x",
         "-b-",
         {},
         7,
         1,
         2,
         1},
        {"an empty file", "", "", {}, 7, 1, 2, 0},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts without a table. Otherwise a file that gives no count would keep the
        // previous case's objects (see FileWithoutCountKeepsThePreviousTable).
        FreeWorldObjects(&engine);
        // Restores the markers, since a case may have changed them through MAPID, FOG_START or
        // FOG_END.
        game.world.mapId = 7;
        game.world.fogStart = 1;
        game.world.fogEnd = 2;
        // Clears the boxes so that the count checked below belongs to this case alone.
        boxes.boxes.clear();
        WriteFile("w.vxw", c.text);
        // ForceLoadWorld reads the file whatever renderBackground says. Here backgrounds are on
        // anyway.
        ForceLoadWorld("w.vxw");
        EXPECT_EQ(Slots(), c.slots);
        // The object table and the fog table are allocated together and left null together. A case
        // with no expected slots must leave both null.
        EXPECT_EQ(game.world.objects == nullptr, c.slots.empty());
        EXPECT_EQ(game.world.objectFog == nullptr, c.slots.empty());
        // Checks the fog of every slot. Slots beyond the case's fog list must hold all zeros.
        for (size_t i = 0; i < c.slots.size(); ++i) {
            const ObjectFog want = i < c.fog.size() ? c.fog[i] : off;
            EXPECT_TRUE(SameFog(game.world.objectFog[i], want)) << "fog of object " << i;
        }
        EXPECT_EQ(game.world.mapId, c.mapId);
        EXPECT_EQ(game.world.fogStart, c.fogStart);
        EXPECT_EQ(game.world.fogEnd, c.fogEnd);
        EXPECT_EQ(boxes.boxes.size(), c.boxes);
        // A missing mesh and a cut name that leads to no file both raise this same box.
        for (const MessageBoxRecord& box : boxes.boxes)
            EXPECT_EQ(box.text, "Could not find .x file");
    }
    // The long name reached the mesh loader cut to 255 characters.
    EXPECT_NE(Trace().find("LoadXFile(" + longName.substr(0, 255) + ", )\n"), std::string::npos);
    // No 256-character prefix of the name appears anywhere in the trace. Together with the check
    // above, this pins the cut at exactly 255.
    EXPECT_EQ(Trace().find(longName.substr(0, 256)), std::string::npos);
}

// TEXTURE_PATH, in any case, applies only to the objects read after it: a.x gets an empty prefix,
// b.x gets "tex\" and c.x gets "other/". A path given after END is dropped just as objects after
// END are.
TEST_F(WorldTest, TexturePathPrefixesTheObjectsThatFollow) {
    WriteFile("w.vxw", "TOTAL_OBJECTS: 3 OBJECT: a.x TEXTURE_PATH: tex\\ OBJECT: b.x "
                       "Texture_Path: other/ OBJECT: c.x END TEXTURE_PATH: late/");
    ForceLoadWorld("w.vxw");
    EXPECT_EQ(Slots(), "abc");
    const std::string trace = Trace();
    EXPECT_NE(trace.find("LoadXFile(a.x, )\n"), std::string::npos);
    EXPECT_NE(trace.find("LoadXFile(b.x, tex\\)\n"), std::string::npos);
    EXPECT_NE(trace.find("LoadXFile(c.x, other/)\n"), std::string::npos);
    // The path after END appears in no LoadXFile line and nowhere else in the trace.
    EXPECT_EQ(trace.find("late/"), std::string::npos);
}

// A file that never gives its count leaves the table before it as it was: its object and fog
// lines neither load meshes nor change fog, while its scene values still count.
TEST_F(WorldTest, FileWithoutCountKeepsThePreviousTable) {
    WriteFile("first.vxw", "TOTAL_OBJECTS: 2 OBJECT: a.x OBJECT: b.x FOG: 1 1 2 3 0x10 END");
    ForceLoadWorld("first.vxw");
    ASSERT_EQ(Slots(), "ab");
    // Keeps the pointer so the test can show that the second load reuses this table rather than
    // building a new one.
    MeshRecord* table = game.world.objects;
    WriteFile("second.vxw", "OBJECT: c.x FOG: 0 1 5 6 7 FOG: 1 0 0 0 0 MAPID: 8");
    // Restarts the log, so the trace checked below comes only from the second load.
    ASSERT_TRUE(StartDebugLog());
    ForceLoadWorld("second.vxw");
    EXPECT_EQ(game.world.objects, table);
    EXPECT_EQ(Slots(), "ab");
    // Slot 0 keeps the zero fog from the first file, even though the second file has "FOG: 0 1 5 6
    // 7".
    EXPECT_TRUE(SameFog(game.world.objectFog[0], {0, 0, 0, 0}));
    // Slot 1 keeps the fog from the first file despite "FOG: 1 0 0 0 0", so the second file's fog
    // lines are ignored completely.
    EXPECT_TRUE(SameFog(game.world.objectFog[1], {2, 3, 1, 0x10}));
    // MAPID is a scene value, and scene values apply even when the file gives no count.
    EXPECT_EQ(game.world.mapId, 8);
    EXPECT_EQ(Trace(), ""); // no mesh loaded or released
}

TEST_F(WorldTest, NextWorldReleasesTheObjectsBeforeLoadingItsOwn) {
    WriteFile("first.vxw", "TOTAL_OBJECTS: 2 OBJECT: a.x OBJECT: b.x");
    WriteFile("second.vxw", "TOTAL_OBJECTS: 1 OBJECT: c.x");
    ForceLoadWorld("first.vxw");
    // Restarts the log after the first world, so the trace holds only what the second load does.
    ASSERT_TRUE(StartDebugLog());
    ForceLoadWorld("second.vxw");
    EXPECT_EQ(Slots(), "c");
    const std::string trace = Trace();
    const size_t firstDelete = trace.find("DeleteXFile(...)\n");
    // Searches from just past the first hit. The first world had two meshes, so two DeleteXFile
    // blocks are expected.
    const size_t secondDelete = trace.find("DeleteXFile(...)\n", firstDelete + 1);
    ASSERT_NE(secondDelete, std::string::npos);
    // Both of the first world's meshes are released before c.x is loaded.
    EXPECT_LT(secondDelete, trace.find("LoadXFile(c.x, )"));
}

TEST_F(WorldTest, MissingWorldFileLeavesTheWorldInPlace) {
    WriteFile("w.vxw", "TOTAL_OBJECTS: 1 OBJECT: a.x MAPID: 3 FOG_START: 4 FOG_END: 5");
    ForceLoadWorld("w.vxw");
    // A copy of the world struct, kept to compare the table pointer after the failed load.
    const World before = game.world;
    ForceLoadWorld("demo_data\\Worlds\\none.VXW");
    // Exactly one box. The check on the pointer then shows that the table, the map id and the fog
    // are all left as they were.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Cannot open world file");
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
    EXPECT_EQ(game.world.objects, before.objects);
    EXPECT_EQ(Slots(), "a");
    EXPECT_EQ(game.world.mapId, 3);
    EXPECT_EQ(game.world.fogStart, 4);
    EXPECT_EQ(game.world.fogEnd, 5);
}

// With backgrounds off, LoadWorld opens no file. It frees the table and sets fixed scene values,
// while ForceLoadWorld still reads worlds.
TEST_F(WorldTest, BackgroundsOffReadNoFileButTheShipStillLoads) {
    WriteFile("w.vxw", "TOTAL_OBJECTS: 1 OBJECT: a.x MAPID: 3");
    LoadWorld("w.vxw");
    ASSERT_EQ(Slots(), "a");
    game.options.renderBackground = 0;
    ASSERT_TRUE(StartDebugLog());
    // The path does not exist, which shows the file is not opened: opening it would have raised a
    // box.
    LoadWorld("no such file"); // not even opened: no box
    EXPECT_TRUE(boxes.boxes.empty());
    // No table is left: the pointer is null and the count is 0.
    EXPECT_EQ(game.world.objects, nullptr);
    EXPECT_EQ(game.world.objectCount, 0);
    // The values set with backgrounds off: map 1001 and fog 8 to 28.
    EXPECT_EQ(game.world.mapId, 1001);
    EXPECT_EQ(game.world.fogStart, 8.0f);
    EXPECT_EQ(game.world.fogEnd, 28.0f);
    // Nothing was loaded, whether from the old world or from a new one.
    EXPECT_EQ(Trace().find("LoadXFile"), std::string::npos);
    // ForceLoadWorld loads the world even though renderBackground is still 0.
    ForceLoadWorld("w.vxw");
    EXPECT_EQ(Slots(), "a");
    EXPECT_EQ(game.world.mapId, 3);
}

struct CatalogueCase {
    const char* name;
    const char* catalogue; // null: no catalogue file
    // Passed to SeedRandom just before ChooseRandomWorld is called, so each case knows which draw
    // it gets.
    uint32_t seed;
    int32_t mapId;   // of the world loaded, 7 when none
    const char* box; // "" when none
    int draws;       // random numbers taken
};

TEST_F(WorldTest, CatalogueChoosesAtRandom) {
    // The three worlds each hold one object and differ in map id (100, 101, 102), so the map id
    // after the call shows which world was picked.
    std::filesystem::create_directories("demo_data/Worlds");
    for (int i = 0; i < 3; ++i)
        WriteFile("demo_data/Worlds/w" + std::to_string(i) + ".VXW",
                  "TOTAL_OBJECTS: 1 OBJECT: a.x MAPID: " + std::to_string(100 + i));
    // Seeds whose first draw gives the wanted remainder.
    auto seedFor = [](uint32_t n, uint32_t remainder) {
        // Tries seeds from 1 upward and returns the first one whose first Random() % n equals the
        // wanted remainder. The cases expect the world at that index to be loaded: remainder 2 of
        // 3 gives w2 and map 102.
        for (uint32_t seed = 1;; ++seed) {
            SeedRandom(seed);
            if (Random() % n == remainder) return seed;
        }
    };
    // Some cases worked through. With "5" and two names, remainder 4 gives w1, the last name read.
    // A count and no names draws one number and then raises "Not enough maps". Counts of 0, a
    // negative count and a missing catalogue take no draw. A missing named world draws once and
    // then raises the world-file box.
    const CatalogueCase cases[] = {
        {"no catalogue", nullptr, 1, 7, "ERROR: Cannot find Worlds.dat file!", 0},
        {"no maps", "0\n", 1, 7, "ERROR: Not enough maps", 0},
        {"a negative count", "-2 demo_data\\Worlds\\w0.VXW", 1, 7, "ERROR: Not enough maps", 0},
        {"first of three",
         "3\ndemo_data\\Worlds\\w0.VXW\ndemo_data\\Worlds\\w1.VXW\n"
         "demo_data\\Worlds\\w2.VXW\n",
         seedFor(3, 0), 100, "", 1},
        {"third of three",
         "3 demo_data\\Worlds\\w0.VXW demo_data\\Worlds\\w1.VXW "
         "demo_data\\Worlds\\w2.VXW",
         seedFor(3, 2), 102, "", 1},
        {"count in hexadecimal",
         "0x3 demo_data\\Worlds\\w0.VXW demo_data\\Worlds\\w1.VXW "
         "demo_data\\Worlds\\w2.VXW",
         seedFor(3, 1), 101, "", 1},
        {"fewer names than counted: the last one",
         "5 demo_data\\Worlds\\w0.VXW demo_data\\Worlds\\w1.VXW", seedFor(5, 4), 101, "", 1},
        {"a named world that is missing", "1 demo_data\\Worlds\\gone.VXW", 1, 7,
         "Cannot open world file", 1},
        {"a count and no names", "2\n", 1, 7, "ERROR: Not enough maps", 1},
    };
    for (const CatalogueCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreeWorldObjects(&engine);
        game.world.mapId = 7;
        boxes.boxes.clear();
        // The catalogue is removed first, so the nullptr case really has no file, and the other
        // cases never read a stale one.
        std::filesystem::remove("demo_data/Worlds/Worlds.dat");
        if (c.catalogue) WriteFile("demo_data/Worlds/Worlds.dat", c.catalogue);
        SeedRandom(c.seed);
        ChooseRandomWorld();
        EXPECT_EQ(game.world.mapId, c.mapId);
        // An empty expected text means no box. Otherwise there must be exactly one, with the given
        // text and the caption "Error".
        if (c.box[0]) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, c.box);
            EXPECT_EQ(boxes.boxes[0].caption, "Error");
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_EQ(Slots(), "a");
        }
        // The number of draws shows in where the generator stands now.
        const uint32_t next = Random();
        SeedRandom(c.seed);
        for (int i = 0; i < c.draws; ++i)
            Random();
        EXPECT_EQ(next, Random());
    }
}

// With backgrounds off, the catalogue is still read and one number is still drawn, but neither
// world file is opened. No box appears even though one.vxw and two.vxw do not exist.
TEST_F(WorldTest, RandomDrawIsMadeWithBackgroundsOffToo) {
    std::filesystem::create_directories("demo_data/Worlds");
    WriteFile("demo_data/Worlds/Worlds.dat", "2 one.vxw two.vxw");
    game.options.renderBackground = 0;
    SeedRandom(42);
    ChooseRandomWorld();
    EXPECT_TRUE(boxes.boxes.empty()); // neither world file exists, and none was opened
    // 1001 is the map id that is set when backgrounds are off.
    EXPECT_EQ(game.world.mapId, 1001);
    // Exactly one draw was made. The next number is the second number after seed 42.
    const uint32_t next = Random();
    SeedRandom(42);
    Random();
    EXPECT_EQ(next, Random());
}

struct SwayCase {
    const char* name;
    int slot;
    uint32_t colour;
    bool sways;
};

// Only slot 2 sways, and only when its fog colour is exactly 0x7FFFFE. The alpha case shows that
// all 32 bits are compared.
TEST_F(WorldTest, OnlyObjectTwoWithColour7FFFFESways) {
    const SwayCase cases[] = {
        {"object 2, 7FFFFE", 2, 0x7FFFFE, true},
        {"object 2, 7FFFFF", 2, 0x7FFFFF, false},
        {"object 1, 7FFFFE", 1, 0x7FFFFE, false},
        {"object 2 with alpha bits", 2, 0xFF7FFFFE, false},
    };
    WriteFile("w.vxw", "TOTAL_OBJECTS: 3 OBJECT: a.x OBJECT: b.x OBJECT: c.x");
    for (const SwayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reloads the world, so every rotation starts at zero, and the fog set by the
        // previous case is gone.
        ForceLoadWorld("w.vxw");
        SetObjectFog(c.slot, 1, 10, 20, c.colour);
        // The fake clock reads 6000, and 6000 / 1500 gives t = 4.
        SetFakeClock(true, 1500 * 4);              // t = 4
        DrawWorld(0, -3.89f, 0, 0, 0, 0, nullptr); // no engine: nothing happens
        // Without an engine, the rotation stays at zero even in the swaying case.
        EXPECT_EQ(game.world.objects[2].rotation[2], 0.0f);
        DrawWorld(0, -3.89f, 0, 0, 0, 0, &engine);
        for (int i = 0; i < 3; ++i) {
            const float* r = game.world.objects[i].rotation;
            // An object counts as moved if any of its three rotation components is non-zero. Only
            // slot 2, and only in the swaying case, may move.
            const bool moved = r[0] != 0 || r[1] != 0 || r[2] != 0;
            EXPECT_EQ(moved, c.sways && i == 2) << "object " << i;
        }
        if (c.sways) {
            // Worked value: sin(4) ≈ -0.7568, so z ≈ -0.0378. On the next line, cos(4) ≈ -0.6536,
            // so y ≈ -0.0261.
            EXPECT_FLOAT_EQ(game.world.objects[2].rotation[2], (float)(std::sin(4.0) / 20));
            EXPECT_FLOAT_EQ(game.world.objects[2].rotation[1], (float)(std::cos(4.0) / 25));
            EXPECT_EQ(game.world.objects[2].rotation[0], 0.0f);
        }
    }
}

TEST_F(WorldTest, CountAndFreeingStayConsistent) {
    // A count of 0 allocates nothing and leaves the pointer null.
    AllocateWorldObjects(0, &engine);
    EXPECT_EQ(game.world.objects, nullptr);
    AllocateWorldObjects(-1, &engine); // 255 in 8 bits, every entry empty
    ASSERT_NE(game.world.objects, nullptr);
    EXPECT_EQ(game.world.objectCount, 255);
    // The last of the 255 slots exists, holds no mesh and has all-zero fog.
    EXPECT_EQ(game.world.objects[254].mesh, nullptr);
    EXPECT_TRUE(SameFog(game.world.objectFog[254], {0, 0, 0, 0}));
    // Object numbers come round after 256: the mesh in the slot is released, not leaked.
    AllocateWorldObjects(1, &engine);
    // Puts mesh a into the one slot of a freshly allocated table.
    LoadWorldObject("a.x", "", 0, &engine);
    ASSERT_TRUE(StartDebugLog());
    // Object number 256 wraps to slot 0 (256 & 0xFF = 0), which already holds a.
    LoadWorldObject("b.x", "", 256, &engine);
    EXPECT_EQ(Slots(), "b");
    // The old mesh is released before b is loaded.
    EXPECT_LT(Trace().find("DeleteXFile(...)"), Trace().find("LoadXFile(b.x, )"));
    FreeWorldObjects(&engine);
    // Freeing resets all three fields: both pointers and the count.
    EXPECT_EQ(game.world.objects, nullptr);
    EXPECT_EQ(game.world.objectFog, nullptr);
    EXPECT_EQ(game.world.objectCount, 0);
    FreeWorldObjects(&engine); // twice is harmless
}

// Every prefix and many single-byte changes of a world file and of a catalogue: the reader
// never crashes, and whatever it accepts leaves a consistent table.
TEST_F(WorldTest, DamagedFilesNeverBreakTheReader) {
    std::filesystem::create_directories("demo_data/Worlds");
    // The file covers keywords in mixed case, a texture path, a '#' line, two fog lines, END, and
    // scene values after END, so damage can hit each kind of token.
    const std::string world = "Total_Objects: 2\nTexture_Path: t/\n# sky\nOBJECT: a.x\n"
                              "FOG: 0 1 10.5 60 0x7FFFFE\nObject: b.x\nfog: 1 1 20 80 EEF4E7\n"
                              "END\nFOG_START: 10\nFog_End: 70\nMapID: 12\n";
    // Names w.vxw twice. After the world loop, w.vxw holds the intact world (see below), so the
    // catalogue loads a good file whichever name is drawn.
    const std::string catalogue = "2\nw.vxw\nw.vxw\n";
    const char replacements[] = {'\0', '\xFF', ' ', ':', '9', '-', 'x', '\n'};
    // The invariants checked after every load. The object and fog tables are null together. A
    // table that exists has a positive count. Every slot that holds a mesh also has materials.
    auto check = [&] {
        const World& w = game.world;
        ASSERT_EQ(w.objects == nullptr, w.objectFog == nullptr);
        if (w.objects) {
            ASSERT_GT(w.objectCount, 0);
        }
        for (int i = 0; w.objects && i < w.objectCount; ++i)
            ASSERT_TRUE(w.objects[i].mesh == nullptr || w.objects[i].materials != nullptr);
    };
    std::vector<std::string> variants;
    // Every proper prefix, from the empty file up to one byte short of the whole.
    for (size_t n = 0; n < world.size(); ++n)
        variants.push_back(world.substr(0, n));
    // Each byte changed once, the replacements taken in turn: the file system makes every load
    // cost a few writes of the trace, so the wide search is left to the fuzzing harness.
    for (size_t at = 0; at < world.size(); ++at) {
        std::string bad = world;
        // Position k gets replacement k % 8 (sizeof of a char array is its length), so each of the
        // eight bytes is used across the file.
        bad[at] = replacements[at % sizeof replacements];
        variants.push_back(bad);
    }
    // Loads each variant over the table left by the one before, so damaged files are also read on
    // top of earlier tables.
    for (const std::string& v : variants) {
        WriteFile("w.vxw", v);
        ForceLoadWorld("w.vxw");
        check();
    }
    // Restores the intact world, so damage to the catalogue is tested alone.
    WriteFile("w.vxw", world);
    // Runs up to n == size, so the whole catalogue is read too. For that last n there is no byte
    // left to replace, hence the break below.
    for (size_t n = 0; n <= catalogue.size(); ++n) {
        WriteFile("demo_data/Worlds/Worlds.dat", catalogue.substr(0, n));
        // The generator is not reseeded, so the draws vary from call to call, and both names and
        // out-of-range counts are reached.
        ChooseRandomWorld();
        check();
        for (char b : replacements) {
            if (n == catalogue.size()) break;
            std::string bad = catalogue;
            bad[n] = b;
            WriteFile("demo_data/Worlds/Worlds.dat", bad);
            ChooseRandomWorld();
            check();
        }
    }
}

} // namespace
