// Giving freed heap memory back: the pages of blocks freed inside the heap stay resident until
// ReturnFreedMemory hands them to the system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "platform/process_memory.h"

namespace {

long ResidentKib() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

TEST(ProcessMemory, FreedBlocksInsideTheHeapGoBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks in quarantine";
#endif
    // 8 MiB in blocks small enough to come from the heap, written so that they are resident,
    // and a block after them, too large for any gap left below, that keeps the heap from
    // shrinking at its end when they are freed.
    const size_t blockSize = 64 * 1024;
    std::vector<char*> blocks;
    for (int i = 0; i < 128; ++i) {
        blocks.push_back((char*)malloc(blockSize));
        memset(blocks.back(), 1, blockSize);
    }
    char* after = (char*)malloc(blockSize + 32 * 1024);
    memset(after, 1, blockSize + 32 * 1024);
    const long used = ResidentKib();
    for (char* block : blocks)
        free(block);
    const long freed = ResidentKib();
    ReturnFreedMemory();
    const long returned = ResidentKib();
    free(after);
    EXPECT_GT(freed, used - 1024) << "freeing alone gave the pages back: the test shows nothing";
    EXPECT_LT(returned, freed - 6 * 1024) << "of 8 MiB freed, less than 6 went back";
}
