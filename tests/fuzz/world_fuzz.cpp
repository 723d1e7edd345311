// Fuzzing harness for the world reader: a world catalogue and a world file, loaded as the game
// would (a random pick from the catalogue, or one world by name), then drawn without a device,
// with the world's consistency checked after each. The input is the catalogue, the separator
// line "--8<--", then the world file; without a separator it is the world file alone. Both name
// the meshes a.x and b.x, which the harness provides.
#include "platform/debug_log.h"
#include "platform/random.h"
#include "platform/win32.h"
#include "render/d3d_engine.h"
#include "state/game_state.h"
#include "tests/fuzz/fuzz_support.h"
#include "world/world.h"

#include <filesystem>

namespace {

D3DEngine* engine = nullptr;
long runs = 0;

const char* const kMesh = "xof 0303txt 0032\nMesh {\n 3;\n 0.0;0.0;0.0;, 0.0;1.0;0.0;, "
                          "1.0;0.0;0.0;;\n 1;\n 3;0,1,2;;\n}\n";

void Consistent() {
    const World& w = game.world;
    FUZZ_CHECK((w.objects == nullptr) == (w.objectFog == nullptr));
    FUZZ_CHECK(!w.objects || w.objectCount > 0);
    for (int i = 0; w.objects && i < w.objectCount; ++i)
        FUZZ_CHECK(!w.objects[i].mesh || w.objects[i].materials);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetMessageBoxRecorder([](const MessageBoxRecord&) {}); // no boxes on screen
    std::filesystem::create_directories("demo_data/Worlds");
    WriteInput("a.x", kMesh);
    WriteInput("b.x", kMesh);
    if (!StartDebugLog()) abort();
    engine = new D3DEngine;
    game.process.engine = engine;
    game.options.renderBackground = 1;
    SeedRandom(7);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string all((const char*)data, size);
    const size_t cut = all.find("\n--8<--\n");
    if (cut != std::string::npos) {
        WriteInput("demo_data/Worlds/Worlds.dat", all.substr(0, cut));
        WriteInput("w.vxw", all.substr(cut + 8));
        ChooseRandomWorld();
    } else {
        WriteInput("w.vxw", all);
        ForceLoadWorld("w.vxw");
    }
    Consistent();
    DrawWorld(0, -3.89f, 0, 0, 0, 0, engine);
    if (++runs % 100 == 0) StartDebugLog(); // keep the trace small
    return 0;
}
