// A stand-in for libFuzzer where clang's runtime is missing: the same harness, the same command
// line (the flags it understands: -runs=N -seed=N -max_len=N -dict=FILE; other flags are
// ignored). It replays every file of the folders it is given, then runs N fresh inputs made by
// mutating them with a generator seeded by -seed, so a run is repeatable. No coverage guidance:
// this is the replay of known inputs plus a little blind mutation, not a fuzzing campaign.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

uint64_t state = 1;
uint32_t Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (uint32_t)(state >> 33);
}
uint32_t Below(size_t n) {
    return n ? (uint32_t)(Next() % n) : 0;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A libFuzzer dictionary: one "quoted" entry per line, with \\, \" and \xHH escapes.
std::vector<std::string> ReadDictionary(const std::string& path) {
    std::vector<std::string> words;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find('"'), close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
        std::string w;
        for (size_t i = open + 1; i < close; ++i) {
            if (line[i] != '\\' || i + 1 >= close) {
                w += line[i];
            } else if (line[i + 1] == 'x' && i + 3 < close) {
                w += (char)strtol(line.substr(i + 2, 2).c_str(), nullptr, 16);
                i += 3;
            } else {
                w += line[++i];
            }
        }
        words.push_back(w);
    }
    return words;
}

std::string Mutate(std::string s, const std::vector<std::string>& pool,
                   const std::vector<std::string>& words, size_t maxLen) {
    const int steps = 1 + (int)Below(5);
    for (int k = 0; k < steps; ++k) {
        const size_t at = Below(s.size() + 1);
        switch (Below(8)) {
        case 0: // change one byte
            if (!s.empty()) s[at % s.size()] = (char)Next();
            break;
        case 1: // flip one bit
            if (!s.empty()) s[at % s.size()] ^= (char)(1 << Below(8));
            break;
        case 2: // insert a keyword
            if (!words.empty()) s.insert(at, words[Below(words.size())]);
            break;
        case 3: // cut a piece out
            s.erase(at, Below(64));
            break;
        case 4: // repeat a piece
            if (at < s.size()) s.insert(at, s.substr(at, 1 + Below(64)));
            break;
        case 5: // a run of one byte, longer than any field
            s.insert(at, std::string(1 + Below(1024), (char)Next()));
            break;
        case 6: // splice in a piece of another input
            if (!pool.empty()) {
                const std::string& other = pool[Below(pool.size())];
                const size_t from = Below(other.size() + 1);
                s.insert(at, other.substr(from, Below(256)));
            }
            break;
        case 7: // stop early
            s.resize(at);
            break;
        }
    }
    if (s.size() > maxLen) s.resize(maxLen);
    return s;
}

bool Flag(const char* arg, const char* name, std::string* value) {
    const size_t n = strlen(name);
    if (strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
    *value = arg + n + 1;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    long runs = 0;
    size_t maxLen = 4096;
    std::vector<std::string> words, pool;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::string v;
        if (Flag(argv[i], "-runs", &v)) {
            runs = atol(v.c_str());
        } else if (Flag(argv[i], "-seed", &v)) {
            state = strtoull(v.c_str(), nullptr, 10);
        } else if (Flag(argv[i], "-max_len", &v)) {
            maxLen = (size_t)atol(v.c_str());
        } else if (Flag(argv[i], "-dict", &v)) {
            words = ReadDictionary(v);
        } else if (argv[i][0] == '-') {
            continue;
        } else if (std::filesystem::is_directory(argv[i])) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(argv[i]))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.push_back(argv[i]);
        }
    }
    for (const auto& f : files) {
        pool.push_back(ReadAll(f));
        LLVMFuzzerTestOneInput((const uint8_t*)pool.back().data(), pool.back().size());
    }
    if (pool.empty()) pool.push_back("");
    for (long r = 0; r < runs; ++r) {
        const std::string input = Mutate(pool[Below(pool.size())], pool, words, maxLen);
        LLVMFuzzerTestOneInput((const uint8_t*)input.data(), input.size());
    }
    printf("Done %ld runs after replaying %zu files\n", runs, files.size());
    return 0;
}
