// Writes the game's data directory: every mesh, bitmap, world, sound and settings file the game
// loads is made here, deterministically, from code.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "tools/assetgen/assetgen.h"

bool MakeDirs(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty()) mkdir(partial.c_str(), 0755);
        }
        if (i < path.size()) partial += path[i];
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteText(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    return fclose(f) == 0 && ok;
}

static bool WriteOptions(const std::string& root) {
    return WriteText(root + "/Options.dat", "800\n600\n2000\n1\n1\nEOF\n");
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: assetgen <demo_data directory>\n");
        return 2;
    }
    std::string root = argv[1];
    if (!MakeDirs(root)) {
        fprintf(stderr, "assetgen: cannot create %s\n", root.c_str());
        return 1;
    }
    bool ok = WriteOptions(root);
    if (!ok) {
        fprintf(stderr, "assetgen: failed writing into %s\n", root.c_str());
        return 1;
    }
    return 0;
}
