// What the fuzzing harnesses share: writing an input to a file the game then opens, splitting
// one input into several files, and stopping loudly when a reader's result breaks its promises.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Writes the bytes to a file in the working directory (the harness runs in a scratch folder).
inline void WriteInput(const char* path, const uint8_t* data, size_t size) {
    FILE* f = fopen(path, "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}
inline void WriteInput(const char* path, const std::string& bytes) {
    WriteInput(path, (const uint8_t*)bytes.data(), bytes.size());
}

// Splits an input into parts at each occurrence of the separator, at most `parts` of them (the
// last part keeps any further separators). Seeds and dictionaries use the same separator, so the
// fuzzer keeps the parts apart.
inline std::vector<std::string> SplitInput(const uint8_t* data, size_t size, size_t parts,
                                           const std::string& separator = "\n--8<--\n") {
    std::vector<std::string> out;
    std::string s((const char*)data, size);
    size_t at = 0;
    while (out.size() + 1 < parts) {
        const size_t next = s.find(separator, at);
        if (next == std::string::npos) break;
        out.push_back(s.substr(at, next - at));
        at = next + separator.size();
    }
    out.push_back(s.substr(at));
    out.resize(parts);
    return out;
}

// A broken promise of the code under test: reported like a crash, so the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition);                \
            abort();                                                                               \
        }                                                                                          \
    } while (0)
