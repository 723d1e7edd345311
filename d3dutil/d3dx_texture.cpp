// Textures from BMP files, plain or with a colour key made transparent.
#include "d3dutil/d3dx_texture.h"

#include <cstdlib>

#include "d3dutil/file_bytes.h"

// Our one copy of the image decoder, limited to BMP.
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// With this setting the decoder rejects any side over 8192 pixels, the same bound as
// kMaxTextureSide.
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

// Little-endian reads, the byte order of BMP headers.
static uint32_t Get16(const uint8_t* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8);
}
static uint32_t Get32(const uint8_t* p) {
    return Get16(p) | (Get16(p + 2) << 16);
}

// Checks what the header promises against our limits and the file's length, before the decoder
// allocates anything.
static bool BitmapHeaderFits(const std::vector<uint8_t>& file) {
    // 26 bytes covers the 14-byte file header plus the 12-byte core header, the shortest layout
    // read below.
    if (file.size() < 26 || file[0] != 'B' || file[1] != 'M') return false;
    const uint32_t dataOffset = Get32(&file[10]), headerSize = Get32(&file[14]);
    int64_t width, height;
    uint32_t bits, compression = 0;
    // A 12-byte header holds unsigned 16-bit width and height. Headers of 40 to 124 bytes hold
    // signed 32-bit sizes and need 34 bytes of file to reach the compression field.
    if (headerSize == 12) {
        width = Get16(&file[18]), height = Get16(&file[20]), bits = Get16(&file[24]);
    } else if (headerSize >= 40 && headerSize <= 124 && file.size() >= 34) {
        width = (int32_t)Get32(&file[18]), height = (int32_t)Get32(&file[22]);
        bits = Get16(&file[28]), compression = Get32(&file[30]);
    } else {
        return false;
    }
    // The sizes are held in 64 bits, so negating the most negative 32-bit height cannot overflow.
    if (height < 0) height = -height; // top-down rows
    if (width < 1 || height < 1 || width > kMaxTextureSide || height > kMaxTextureSide)
        return false;
    if ((uint64_t)width * (uint64_t)height > kMaxTexturePixels) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    // 0 means no compression and 3 means bit-field encoding.
    if (compression != 0 && compression != 3) return false; // no run-length or embedded images
    // Rows are padded to a multiple of four bytes. Three pixels at 24 bits fill 9 bytes but take
    // 12, since (72 + 31) / 32 * 4 = 12.
    const uint64_t rowBytes = ((uint64_t)width * bits + 31) / 32 * 4;
    // Every pixel row must fit in the file after the data offset, so a truncated file fails before
    // decoding.
    return (uint64_t)dataOffset + rowBytes * (uint64_t)height <= file.size();
}

bool LoadBitmapArgb(const char* fileName, D3DCOLOR colourKey, std::vector<uint32_t>* pixels,
                    UINT* width, UINT* height) {
    pixels->clear();
    *width = *height = 0;
    std::vector<uint8_t> file;
    const size_t maxBytes = 4 * kMaxTexturePixels + 65536; // 32 bits per pixel plus headers
    if (!ReadFileBytes(fileName, maxBytes, &file) || !BitmapHeaderFits(file)) return false;
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes the decoder return RGBA bytes whatever the file's depth. The
    // file is at most maxBytes, about 64 MiB, which fits in an int.
    stbi_uc* rgba = stbi_load_from_memory(file.data(), (int)file.size(), &w, &h, &channels, 4);
    if (!rgba) return false;
    pixels->resize((size_t)w * h);
    for (size_t i = 0; i < pixels->size(); ++i) {
        const stbi_uc* p = rgba + 4 * i;
        // Reorders the RGBA bytes into ARGB. The key is compared against all 32 bits, so key
        // 0xFFFF00FF matches opaque magenta. A key with alpha 0 matches no pixel of a 24-bit file.
        const uint32_t argb =
            ((uint32_t)p[3] << 24) | ((uint32_t)p[0] << 16) | ((uint32_t)p[1] << 8) | p[2];
        (*pixels)[i] = colourKey != 0 && argb == colourKey ? 0u : argb;
    }
    // The decoder's buffer is freed once the pixels have been copied out.
    stbi_image_free(rgba);
    *width = (UINT)w;
    *height = (UINT)h;
    return true;
}

HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice9* device, const char* fileName,
                                    D3DCOLOR colourKey, IDirect3DTexture9** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // The output is cleared before this check, so every failure from here on leaves a null
    // texture.
    if (!device) return D3DERR_INVALIDCALL;
    std::vector<uint32_t> pixels;
    UINT w, h;
    if (!LoadBitmapArgb(fileName, colourKey, &pixels, &w, &h)) return D3DERR_INVALIDCALL;
    *texture = device->CreateTextureFromArgb(pixels.data(), w, h);
    // A device that cannot create the texture gives D3DERR_NOTAVAILABLE rather than
    // D3DERR_INVALIDCALL.
    return *texture ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT D3DXCreateTextureFromFile(IDirect3DDevice9* device, const char* fileName,
                                  IDirect3DTexture9** texture) {
    return D3DXCreateTextureFromFileEx(device, fileName, 0, texture);
}
