// The one rendering object: owns the Direct3D object and device of the game window, keeps the
// frame rate and offers the frame-level calls the game uses.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "d3dutil/d3dx_math.h"
#include "platform/d3d9.h"
#include "render/drawable_records.h"
#include "render/font.h"

struct Camera {
    D3DXVECTOR3 eye;
    D3DXVECTOR3 lookAt;
};

class D3DEngine {
  public:
    int32_t frameCount = 0;
    int32_t framesPerSecond = 1; // 4 × frames of the last 250 ms window
    uint32_t nextRateTime = 0;
    IDirect3D9* g_pD3D = nullptr;
    IDirect3DDevice9* g_pd3dDevice = nullptr;

    ~D3DEngine();
    bool InitD3D(HWND hwnd);
    void Cleanup();
    void UpdateFrameRate();
    void BeginFrame(Camera camera, int32_t width, int32_t height);
    void EndFrame();
    void SetMaterialColour(float r, float g, float b, float a);
    void SetDirectionalLight(uint32_t index, float r, float g, float b, float x, float y, float z);
    void DisableLight(uint32_t index);
    void SetRenderState(D3DRENDERSTATETYPE state, uint32_t value);

    // Fonts and text (text.cpp). A failed font has a null font; text with it draws nothing.
    FontRecord D3D_LoadFont(int32_t height, int32_t weight, int32_t screenWidth,
                            int32_t screenHeight, const char* faceName);
    // Formats (printf rules, cut at 699 characters) and draws at the fractions (x, y) of the
    // font's window size, left and top aligned, "\n" starting a new line.
    void PrintText(FontRecord font, D3DCOLOR colour, float x, float y, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    void PrintTextV(FontRecord font, D3DCOLOR colour, float x, float y, const char* format,
                    va_list args);

    // Quads, textures and meshes. Every one of these traces its steps to the debug log.
    QuadRecord LoadVB_v2(const QuadVertex* vertices, int32_t vertexCount, int32_t materialCount);
    void DeleteVB_v2(QuadRecord quad);
    void DrawQuad(QuadRecord quad);
    IDirect3DTexture9* LoadTexture(const char* fileName);
    IDirect3DTexture9* LoadAlphaTexture(const char* fileName, uint32_t colourKey);
    MeshRecord LoadXFile(const char* fileName, const char* texturePath);
    void DeleteXFile(MeshRecord mesh);
    void DrawMesh(MeshRecord mesh, float tx, float ty, float tz, float yaw2, float pitch2,
                  float roll2);
    // Leaves the device's transform, material, texture and vertex format as DrawMesh leaves
    // them, without drawing: for a mesh whose pixels are already in place.
    void LeaveMeshState(const MeshRecord& mesh, float tx, float ty, float tz, float yaw2,
                        float pitch2, float roll2);
    void DrawMeshInBoard(MeshRecord mesh, const D3DXMATRIX* frame, float distance);
    bool MeshesTouch(const MeshRecord& a, const MeshRecord& b);

  private:
    bool cleanedUp = false;
    // The textures of the loaded meshes by file name. Every mesh that names the same picture
    // holds a reference to one texture (a world's objects all paint from one palette bitmap);
    // the table keeps one more, given up when no mesh uses the picture any longer.
    struct SharedTexture {
        std::string fileName;
        IDirect3DTexture9* texture;
    };
    std::vector<SharedTexture> meshTextures;
    IDirect3DTexture9* LoadMeshTexture(const char* fileName);
    void ForgetUnusedMeshTextures();
};

// Motion is scaled by the frame rate; a rate of 0 counts as 1.
inline int32_t SafeFramesPerSecond(int32_t fps) {
    return fps == 0 ? 1 : fps;
}
