// Loading textures, plain and colour-keyed, with the trace of each step.
#include "d3dutil/d3dx_texture.h"
#include "render/d3d_engine.h"
#include "platform/debug_log.h"

// Returns null when creation fails. The "done" line is written only on success, so a trace that
// stops at the create line marks a failure.
IDirect3DTexture9* D3DEngine::LoadTexture(const char* fileName) {
    DebugLog().Write("    --> LoadTexture(%s)\n", fileName ? fileName : "");
    DebugLog().Write("    --> D3DXCreateTextureFromFile(...)\n");
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFile(g_pd3dDevice, fileName, &texture))) return nullptr;
    DebugLog().Write("    --> LoadTexture() done.\n");
    return texture;
}

// Fails and traces like LoadTexture. The colour key is printed in hex and passed to the loader
// unchanged.
IDirect3DTexture9* D3DEngine::LoadAlphaTexture(const char* fileName, uint32_t colourKey) {
    DebugLog().Write("    --> LoadAlphaTexture(%s, 0x%x)\n", fileName ? fileName : "", colourKey);
    DebugLog().Write("    --> D3DXCreateTextureFromFileEx(...)\n");
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileEx(g_pd3dDevice, fileName, colourKey, &texture)))
        return nullptr;
    DebugLog().Write("    --> LoadAlphaTexture() done.\n");
    return texture;
}
