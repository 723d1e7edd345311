// The rendering engine: device creation and release, frames, frame rate, lights and materials.
#include "render/d3d_engine.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/debug_log.h"

// Cleanup guards itself with cleanedUp, so an engine already cleaned up by hand releases nothing
// twice here.
D3DEngine::~D3DEngine() {
    Cleanup();
}

// Creates the Direct3D object, then the device on the window. It returns false if either step
// fails; a device failure leaves g_pD3D set for Cleanup to release.
bool D3DEngine::InitD3D(HWND hwnd) {
    DebugLog().Write("InitD3D()\n  --> Direct3DCreate9(...)\n");
    g_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!g_pD3D) return false;

    D3DPRESENT_PARAMETERS pp;
    memset(&pp, 0, sizeof pp);
    pp.Windowed = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    // The zeroed width and height, with an unknown format in windowed mode, let Direct3D 9 size
    // the back buffer to the client area in the display's format.
    pp.BackBufferFormat = D3DFMT_UNKNOWN;
    pp.EnableAutoDepthStencil = 1;
    pp.AutoDepthStencilFormat = D3DFMT_D16;

    DebugLog().Write("  --> CreateDevice(...)\n");
    if (FAILED(g_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd,
                                    D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &g_pd3dDevice)))
        return false;

    DebugLog().Write("  --> SetRenderState(...)\n");
    g_pd3dDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    g_pd3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    g_pd3dDevice->SetRenderState(D3DRS_COLORVERTEX, 0);
    // Alpha test and blending work together: alpha must be at least 1, so fully clear pixels are
    // dropped and write no depth, while partly clear ones blend over what is behind.
    g_pd3dDevice->SetRenderState(D3DRS_ALPHAREF, 1);
    g_pd3dDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    g_pd3dDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    g_pd3dDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    g_pd3dDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    g_pd3dDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    DebugLog().Write("  --> SetTextureStageState(...)\n");
    // Stage 0 multiplies the texture's colour and alpha by the lit diffuse value, so material
    // colour and lights tint every textured face.
    g_pd3dDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    g_pd3dDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    g_pd3dDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    g_pd3dDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    g_pd3dDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    g_pd3dDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);

    DebugLog().Write("  --> InitD3D done.\n\n");
    return true;
}

void D3DEngine::Cleanup() {
    if (cleanedUp) return;
    cleanedUp = true;
    DebugLog().Write("D3DEngine::Cleanup()\n  --> Release g_pd3dDevice\n");
    // Meshes still loaded keep their own references; the table's go with the device's context.
    for (SharedTexture& shared : meshTextures)
        if (g_pd3dDevice) shared.texture->Release();
    // The table is emptied even when there is no device, so nothing refers to textures whose
    // context is gone.
    meshTextures.clear();
    if (g_pd3dDevice) g_pd3dDevice->Release();
    g_pd3dDevice = nullptr;
    DebugLog().Write("  --> Release g_pD3D\n");
    if (g_pD3D) g_pD3D->Release();
    g_pD3D = nullptr;
    DebugLog().Write("  --> D3DEngine::Cleanup() done.\n\n");
}

void D3DEngine::UpdateFrameRate() {
    // The frame that crosses the deadline is counted too. For example, 15 frames counted when the
    // 250 ms window closes give 15 × 4 = 60 frames per second.
    ++frameCount;
    if (!ClockReached(timeGetTime(), nextRateTime)) return;
    framesPerSecond = frameCount * 4;
    frameCount = 0;
    // The next window starts from a fresh clock reading, not from the old deadline, so a slow
    // frame never makes several windows close at once.
    nextRateTime = timeGetTime() + 250;
}

// Without a device this does nothing, and EndFrame likewise, so the pair stays balanced. The
// projection keeps only geometry between 1 and 100 units in front of the eye.
void D3DEngine::BeginFrame(Camera camera, int32_t width, int32_t height) {
    if (!g_pd3dDevice) return;
    UpdateFrameRate();
    g_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    g_pd3dDevice->BeginScene();

    D3DXMATRIX view, projection;
    const D3DXVECTOR3 up = {0, 1, 0};
    D3DXMatrixLookAtLH(&view, &camera.eye, &camera.lookAt, &up);
    g_pd3dDevice->SetTransform(D3DTS_VIEW, &view);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, (float)width / (float)height, 1.0f,
                               100.0f);
    g_pd3dDevice->SetTransform(D3DTS_PROJECTION, &projection);
}

void D3DEngine::EndFrame() {
    if (!g_pd3dDevice) return;
    g_pd3dDevice->EndScene();
    g_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

void D3DEngine::SetMaterialColour(float r, float g, float b, float a) {
    if (!g_pd3dDevice) return;
    D3DMATERIAL9 m;
    memset(&m, 0, sizeof m);
    // memset leaves specular and emissive at zero, so faces show only diffuse and ambient light.
    m.Diffuse = m.Ambient = D3DCOLORVALUE{r, g, b, a};
    g_pd3dDevice->SetMaterial(&m);
    g_pd3dDevice->SetRenderState(D3DRS_LIGHTING, 1);
    // The dim grey ambient keeps faces turned away from every light from going fully black.
    g_pd3dDevice->SetRenderState(D3DRS_AMBIENT, 0x00202020);
}

void D3DEngine::SetDirectionalLight(uint32_t index, float r, float g, float b, float x, float y,
                                    float z) {
    if (!g_pd3dDevice) return;
    D3DLIGHT9 light;
    memset(&light, 0, sizeof light);
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{r, g, b, 0};
    D3DXVECTOR3 dir = {x, y, z};
    D3DXVec3Normalize(&dir, &dir);
    light.Direction = dir;
    light.Range = 1000.0f;
    g_pd3dDevice->SetLight(index, &light);
    g_pd3dDevice->LightEnable(index, 1);
    g_pd3dDevice->SetRenderState(D3DRS_LIGHTING, 1);
    g_pd3dDevice->SetRenderState(D3DRS_AMBIENT, 0x00202020);
}

// Only switches the light off; its settings stay on the device until SetDirectionalLight writes
// that index again.
void D3DEngine::DisableLight(uint32_t index) {
    if (g_pd3dDevice) g_pd3dDevice->LightEnable(index, 0);
}

void D3DEngine::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
    if (g_pd3dDevice) g_pd3dDevice->SetRenderState(state, value);
}
