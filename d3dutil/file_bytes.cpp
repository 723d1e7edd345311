// Reading a whole data file into memory, refusing files above a size ceiling.
#include "d3dutil/file_bytes.h"

#include <sys/stat.h>

#include "platform/paths.h"

bool ReadFileBytes(const char* gamePath, size_t maxBytes, std::vector<uint8_t>* out) {
    out->clear();
    if (!gamePath) return false;
    FILE* f = OpenGameFile(gamePath, "rb");
    if (!f) return false;
    struct stat st;
    bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && (uint64_t)st.st_size <= maxBytes;
    if (ok) {
        out->resize((size_t)st.st_size);
        ok = fread(out->data(), 1, out->size(), f) == out->size();
    }
    fclose(f);
    if (!ok) out->clear();
    return ok;
}
