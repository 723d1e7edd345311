// Fuzzing harness for the world reader: mutated world files and catalogues, loaded one after the
// other as the game would, with the world's consistency checked after each. Meant for the
// sanitizer build (VEXLO_SANITIZE=ON), where a stray read, an overflow or a leak stops it.
//   world_fuzz [iterations] [seed]   (run in an empty scratch folder; it writes files there)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "state/game_state.h"
#include "platform/random.h"
#include "platform/win32.h"
#include "render/d3d_engine.h"
#include "platform/debug_log.h"
#include "world/world.h"

namespace {

// The fuzzer's own generator, apart from the game's, so that the game's draws stay its own.
uint64_t fuzzState = 1;
uint32_t Next() {
    fuzzState = fuzzState * 6364136223846793005ULL + 1442695040888963407ULL;
    return (uint32_t)(fuzzState >> 33);
}
uint32_t Below(uint32_t n) {
    return n ? Next() % n : 0;
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

const char* const kTokens[] = {
    "TOTAL_OBJECTS:",
    "total_objects:",
    "OBJECT:",
    "FOG:",
    "TEXTURE_PATH:",
    "END",
    "FOG_START:",
    "FOG_END:",
    "MAPID:",
    "a.x",
    "b.x",
    "0",
    "1",
    "2",
    "255",
    "256",
    "-1",
    "2147483648",
    "99999999999999999999",
    "0x7FFFFE",
    "7FFFFE",
    "1e39",
    "-1e39",
    "nan",
    "inf",
    "010",
    "0x",
    ":",
    "#",
    "\n",
    " ",
    "\t",
};

std::string Mutate(std::string s) {
    const int steps = 1 + (int)Below(6);
    for (int k = 0; k < steps; ++k) {
        const size_t at = Below((uint32_t)s.size() + 1);
        switch (Below(6)) {
        case 0: // change one byte
            if (!s.empty()) s[at % s.size()] = (char)Below(256);
            break;
        case 1: // insert a keyword, number or separator
            s.insert(at,
                     std::string(" ") + kTokens[Below(sizeof kTokens / sizeof kTokens[0])] + " ");
            break;
        case 2: // cut a piece out
            s.erase(at, Below(40));
            break;
        case 3: // repeat a piece
            if (at < s.size()) s.insert(at, s.substr(at, Below(60)));
            break;
        case 4: // a token far longer than any buffer
            s.insert(at, std::string(200 + Below(400), (char)('A' + Below(26))));
            break;
        case 5: // stop early
            s.resize(at);
            break;
        }
    }
    return s;
}

bool Consistent() {
    const World& w = game.world;
    if ((w.objects == nullptr) != (w.objectFog == nullptr)) return false;
    if (w.objects && w.objectCount == 0) return false;
    for (int i = 0; w.objects && i < w.objectCount; ++i)
        if (w.objects[i].mesh && !w.objects[i].materials) return false;
    return true;
}

const char* const kWorld = "Total_Objects: 3\nTexture_Path: t/\n# the sky\nOBJECT: a.x\n"
                           "FOG: 0 1 10.5 60 0x7FFFFE\nObject: b.x\nfog: 1 1 20 80 EEF4E7\n"
                           "OBJECT: a.x\nFOG: 2 0 0 0 7FFFFE\nEND\nFOG_START: 10\nFog_End: 70\n"
                           "MapID: 12\n";
const char* const kMesh = "xof 0303txt 0032\nMesh {\n 3;\n 0.0;0.0;0.0;, 0.0;1.0;0.0;, "
                          "1.0;0.0;0.0;;\n 1;\n 3;0,1,2;;\n}\n";

} // namespace

int main(int argc, char** argv) {
    const long iterations = argc > 1 ? atol(argv[1]) : 2000;
    fuzzState = argc > 2 ? strtoull(argv[2], nullptr, 10) : 1;
    SetMessageBoxRecorder([](const MessageBoxRecord&) {}); // no boxes on screen
    std::filesystem::create_directories("demo_data/Worlds");
    Write("a.x", kMesh);
    Write("b.x", kMesh);
    if (!StartDebugLog()) return 2;

    D3DEngine engine;
    game.process.engine = &engine;
    game.options.renderBackground = 1;
    SeedRandom(7);
    long broken = 0;
    for (long i = 0; i < iterations; ++i) {
        if (Below(4) == 0) {
            Write("demo_data/Worlds/Worlds.dat", Mutate("3\nw.vxw\nw.vxw\nw.vxw\n"));
            Write("w.vxw", Mutate(kWorld));
            ChooseRandomWorld();
        } else {
            Write("w.vxw", Mutate(kWorld));
            ForceLoadWorld("w.vxw");
        }
        DrawWorld(0, -3.89f, 0, 0, 0, 0, &engine);
        if (!Consistent()) {
            fprintf(stderr, "world_fuzz: inconsistent world after iteration %ld\n", i);
            ++broken;
        }
        if (i % 100 == 0) StartDebugLog(); // keep the trace small
    }
    FreeWorldObjects(&engine);
    game.process.engine = nullptr;
    printf("world_fuzz: %ld iterations, %ld inconsistent\n", iterations, broken);
    return broken ? 1 : 0;
}
