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
