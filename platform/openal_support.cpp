// Device names and WAV loop flags for OpenAL Soft and freealut on this system.
#include "platform/openal_support.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

const char* OpenAlDeviceName(const char* gameDeviceName) {
    if (gameDeviceName && strcmp(gameDeviceName, "DirectSound3D") == 0) return nullptr;
    return gameDeviceName;
}

static uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
}

bool WavFileLoops(const char* path) {
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) return false;
    unsigned char header[12];
    bool loops = false;
    if (fread(header, 1, 12, f) == 12 && memcmp(header, "RIFF", 4) == 0 &&
        memcmp(header + 8, "WAVE", 4) == 0) {
        // Walk the chunks; a size that runs past the end simply ends the walk at the next read.
        unsigned char chunk[8];
        while (fread(chunk, 1, 8, f) == 8) {
            uint32_t size = Le32(chunk + 4);
            if (memcmp(chunk, "smpl", 4) == 0) {
                unsigned char body[36];
                loops = size >= 36 + 24 && fread(body, 1, 36, f) == 36 && Le32(body + 28) >= 1;
                break;
            }
            // Chunks are padded to an even length.
            if (fseek(f, (long)size + (size & 1), SEEK_CUR) != 0) break;
        }
    }
    fclose(f);
    return loops;
}

static uint32_t Le16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}

bool WavStreamPlayable(FILE* f) {
    if (!f || fseek(f, 0, SEEK_END) != 0) return false;
    const long end = ftell(f);
    if (end < 12 || fseek(f, 0, SEEK_SET) != 0) return false;
    unsigned char header[12];
    if (fread(header, 1, 12, f) != 12 || memcmp(header, "RIFF", 4) != 0 ||
        memcmp(header + 8, "WAVE", 4) != 0)
        return false;
    // The RIFF size itself is often wrong in honest files and freealut never reads it.
    uint64_t at = 12;
    uint32_t frameBytes = 0; // from the last "fmt " chunk; 0 until a playable one was seen
    for (;;) {
        unsigned char chunk[8];
        if (at + 8 > (uint64_t)end || fread(chunk, 1, 8, f) != 8) return false;
        const uint64_t size = Le32(chunk + 4), body = at + 8;
        if (size > (uint64_t)end - body) return false;
        if (memcmp(chunk, "data", 4) == 0) return frameBytes != 0 && size % frameBytes == 0;
        if (memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || fread(fmt, 1, 16, f) != 16) return false;
            const uint32_t tag = Le16(fmt), channels = Le16(fmt + 2), rate = Le32(fmt + 4),
                           bits = Le16(fmt + 14);
            if (tag != 1 || channels < 1 || channels > 2 || (bits != 8 && bits != 16) ||
                rate == 0 || rate > 0x7FFFFFFF)
                return false;
            frameBytes = channels * bits / 8;
        }
        // Chunks are padded to an even length; a pad byte missing at the very end is forgiven.
        at = body + size + (size & 1);
        if (fseek(f, (long)at, SEEK_SET) != 0) return false;
    }
}

bool WavFilePlayable(const char* path) {
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) return false;
    const bool playable = WavStreamPlayable(f);
    fclose(f);
    return playable;
}
