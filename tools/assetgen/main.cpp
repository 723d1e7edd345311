// Writes the game's data directory: every mesh, bitmap, world, sound and settings file the game
// loads is made here, deterministically, from code.
#include <cstdio>
#include <string>

#include "tools/assetgen/assetgen.h"

static bool WriteOptions(const std::string& root) {
    return WriteAsset(root, assets::OptionsFile, "800\n600\n2000\n1\n1\nEOF\n");
}

int main(int argc, char** argv) {
    // Each flag form needs exactly three arguments; any other count except two falls through to
    // the usage message.
    if (argc == 3 && std::string(argv[1]) == "--icon")
        return WriteText(argv[2], WindowIconSource()) ? 0 : 1;
    if (argc == 3 && std::string(argv[1]) == "--desktop-icons")
        return WriteDesktopIcons(argv[2]) ? 0 : 1;
    if (argc == 3 && std::string(argv[1]) == "--fuzz-seeds") return WriteFuzzSeeds(argv[2]) ? 0 : 1;
    if (argc != 2) {
        fprintf(stderr,
                "usage: assetgen <demo_data directory> | assetgen --icon <file> | "
                "assetgen --desktop-icons <folder> | assetgen --fuzz-seeds <corpus folder>\n");
        // Exit code 2 marks bad usage, 1 a failed write, 0 success.
        return 2;
    }
    std::string root = argv[1];
    if (!MakeDirs(root)) {
        fprintf(stderr, "assetgen: cannot create %s\n", root.c_str());
        return 1;
    }
    bool ok = WriteOptions(root);
    // The call sits before "&& ok" so every writer still runs after an earlier one fails, and a
    // single message then covers them all.
    ok = WriteGemMeshes(root) && ok;
    ok = WriteParticleAssets(root) && ok;
    ok = WriteBitmaps(root) && ok;
    ok = WriteSounds(root) && ok;
    ok = WriteWorlds(root) && ok;
    if (!ok) {
        fprintf(stderr, "assetgen: failed writing into %s\n", root.c_str());
        return 1;
    }
    return 0;
}
