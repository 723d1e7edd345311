// Turning the game's Windows-style file names into paths of this system.
#include "platform/paths.h"

std::string NativePath(const char* gamePath) {
    std::string path = gamePath ? gamePath : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

FILE* OpenGameFile(const char* gamePath, const char* mode) {
    return fopen(NativePath(gamePath).c_str(), mode);
}
