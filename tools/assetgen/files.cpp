// Folders and files of the data directory.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "tools/assetgen/assetgen.h"

// Builds the path one prefix at a time and calls mkdir at each '/' and at the end, so "a/b" tries
// "a" then "a/b"; mkdir failures, such as folders that already exist, are ignored, and success
// rests only on the final stat.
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
    // fclose runs even after a short write, and either failure makes the result false.
    return fclose(f) == 0 && ok;
}

bool WriteAsset(const std::string& root, const char* gamePath, const std::string& bytes) {
    const std::string path = root + "/" + AssetPathInData(gamePath);
    // The folder is everything before the last '/', which always exists because root and "/" are
    // joined in front.
    return MakeDirs(path.substr(0, path.rfind('/'))) && WriteText(path, bytes);
}
