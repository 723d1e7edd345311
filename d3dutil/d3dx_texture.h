// Textures from bitmap files. Only Windows BMP files are read (uncompressed or bit-field
// encoded, 1 to 32 bits per pixel); anything else, or a damaged file, gives no texture.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/d3d9.h"

// Largest picture we accept: each side at most 8192 pixels, at most 16 million pixels in all.
constexpr uint32_t kMaxTextureSide = 8192;
constexpr uint64_t kMaxTexturePixels = 4096u * 4096u;

// Decodes a BMP file (a game path) into ARGB pixels, top row first. A pixel whose full 32-bit
// ARGB value equals colourKey becomes transparent black; a key of 0 keys nothing. A 24-bit file
// has alpha 0xFF everywhere; a 32-bit file keeps its alpha unless all of it is zero.
bool LoadBitmapArgb(const char* fileName, D3DCOLOR colourKey, std::vector<uint32_t>* pixels,
                    UINT* width, UINT* height);

// A texture with the picture and its full mip chain, no colour key.
HRESULT D3DXCreateTextureFromFile(IDirect3DDevice9* device, const char* fileName,
                                  IDirect3DTexture9** texture);
// The same with a colour key. The game always wants the picture's own size, a full mip chain
// and a managed texture, so those settings are implied.
HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice9* device, const char* fileName,
                                    D3DCOLOR colourKey, IDirect3DTexture9** texture);
