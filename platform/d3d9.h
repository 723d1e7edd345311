// Our Direct3D 9 stand-in: the interfaces, states and calls the game uses, carried out by
// OpenGL 2.1 fixed function in the game window's context. The device keeps a readable copy of
// every state it is given, and the GL state always matches that copy.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win32.h"

typedef uint32_t D3DCOLOR;

// The device's own geometry types; the helper library's vector and matrix build on them.
struct D3DVECTOR {
    float x, y, z;
};
// Row-major, row vectors: v' = v · M.
struct D3DMATRIX {
    float m[4][4];
};

enum : HRESULT {
    D3D_OK = 0,
    D3DERR_NOTAVAILABLE = (HRESULT)0x8876086A,
    D3DERR_INVALIDCALL = (HRESULT)0x8876086C,
};
inline bool FAILED(HRESULT hr) {
    return hr < 0;
}
inline bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}

enum : UINT { D3D_SDK_VERSION = 32, D3DADAPTER_DEFAULT = 0 };
enum D3DDEVTYPE { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2 };
enum : DWORD {
    D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
    D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40
};
enum D3DSWAPEFFECT { D3DSWAPEFFECT_DISCARD = 1 };
enum D3DFORMAT { D3DFMT_UNKNOWN = 0, D3DFMT_A8R8G8B8 = 21, D3DFMT_D16 = 80 };
enum : UINT { D3DPRESENT_INTERVAL_DEFAULT = 0, D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u };

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth, BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    UINT MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

enum D3DRENDERSTATETYPE {
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_SHADEMODE = 9,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_FOGCOLOR = 34,
    D3DRS_FOGTABLEMODE = 35,
    D3DRS_FOGSTART = 36,
    D3DRS_FOGEND = 37,
    D3DRS_FOGDENSITY = 38,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_COLORVERTEX = 141,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_COUNT = 256
};
enum : DWORD { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };
enum : DWORD { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };
enum : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum : DWORD { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum : DWORD {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS,
    D3DCMP_EQUAL,
    D3DCMP_LESSEQUAL,
    D3DCMP_GREATER,
    D3DCMP_NOTEQUAL,
    D3DCMP_GREATEREQUAL,
    D3DCMP_ALWAYS
};
enum : DWORD {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE,
    D3DBLEND_SRCCOLOR,
    D3DBLEND_INVSRCCOLOR,
    D3DBLEND_SRCALPHA,
    D3DBLEND_INVSRCALPHA,
    D3DBLEND_DESTALPHA,
    D3DBLEND_INVDESTALPHA,
    D3DBLEND_DESTCOLOR,
    D3DBLEND_INVDESTCOLOR
};
enum : DWORD { D3DFOG_NONE = 0, D3DFOG_EXP = 1, D3DFOG_EXP2 = 2, D3DFOG_LINEAR = 3 };

enum D3DTEXTURESTAGESTATETYPE {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_COUNT = 33
};
enum : DWORD {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4
};
enum : DWORD { D3DTA_DIFFUSE = 0, D3DTA_CURRENT = 1, D3DTA_TEXTURE = 2 };

enum D3DTRANSFORMSTATETYPE { D3DTS_VIEW = 2, D3DTS_PROJECTION = 3, D3DTS_WORLD = 256 };

struct D3DCOLORVALUE {
    float r, g, b, a;
};

struct D3DMATERIAL9 {
    D3DCOLORVALUE Diffuse, Ambient, Specular, Emissive;
    float Power;
};

enum D3DLIGHTTYPE { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };

struct D3DLIGHT9 {
    D3DLIGHTTYPE Type;
    D3DCOLORVALUE Diffuse, Specular, Ambient;
    D3DVECTOR Position, Direction;
    float Range, Falloff, Attenuation0, Attenuation1, Attenuation2, Theta, Phi;
};

enum : DWORD { D3DCLEAR_TARGET = 1, D3DCLEAR_ZBUFFER = 2, D3DCLEAR_STENCIL = 4 };

enum : DWORD {
    D3DFVF_XYZ = 0x002,
    D3DFVF_NORMAL = 0x010,
    D3DFVF_DIFFUSE = 0x040,
    D3DFVF_TEX1 = 0x100,
};
enum : DWORD { D3DUSAGE_WRITEONLY = 8 };
enum : DWORD { D3DLOCK_READONLY = 0x10 };
enum D3DPOOL { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };
enum D3DPRIMITIVETYPE {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST,
    D3DPT_LINESTRIP,
    D3DPT_TRIANGLELIST,
    D3DPT_TRIANGLESTRIP,
    D3DPT_TRIANGLEFAN
};
enum D3DFORMAT_INDEX { D3DFMT_INDEX16 = 101, D3DFMT_INDEX32 = 102 };

inline D3DCOLOR D3DCOLOR_ARGB(unsigned a, unsigned r, unsigned g, unsigned b) {
    return (D3DCOLOR)(((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF));
}
// Float render states travel as their bit pattern.
DWORD FloatBits(float f);
float BitsFloat(DWORD bits);
// Bytes per vertex of a flexible vertex format.
UINT FvfStride(DWORD fvf);

struct IDirect3DDevice9;

struct IDirect3DTexture9 {
    unsigned glName;
    UINT width, height;
    bool opaque = false;  // every texel has full alpha: blending it changes nothing
    ULONG references = 1; // one picture may serve several meshes; the last Release frees it
    ULONG AddRef();
    ULONG Release();
};

struct IDirect3DVertexBuffer9 {
    std::vector<uint8_t> memory;
    DWORD fvf;
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT Unlock();
    ULONG Release();
};

struct IDirect3D9 {
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behaviour,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device);
    ULONG Release();
};

IDirect3D9* Direct3DCreate9(UINT sdkVersion);

// Tests that run frames back to back on fake time turn the display wait off for the process.
void SetPresentWaitsForDisplay(bool wait);
// Kept layers (see IDirect3DDevice9::KeepLayer) on or off for the process; on at start unless
// the environment sets VEXLO_NO_KEPT_LAYER. Off, every device refuses them as a driver without
// framebuffer objects would: the fallback can be seen on any machine.
void SetKeptLayersAllowed(bool allowed);

struct IDirect3DDevice9 {
    // Platform handles.
    void* window; // the SDL window
    void* glContext;
    int backBufferWidth, backBufferHeight;

    // The readable copy of the device state.
    DWORD renderState[D3DRS_COUNT];
    DWORD textureStageState[D3DTSS_COUNT];
    D3DMATRIX world, view, projection;
    D3DMATERIAL9 material;
    D3DLIGHT9 light[8];
    BOOL lightEnabled[8];
    IDirect3DTexture9* texture;
    IDirect3DVertexBuffer9* stream;
    UINT streamOffset, streamStride;
    DWORD fvf;
    bool inScene;
    bool modelviewDirty, lightsDirty;

    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value);
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* m);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* m);
    HRESULT SetMaterial(const D3DMATERIAL9* m);
    HRESULT SetLight(DWORD index, const D3DLIGHT9* l);
    HRESULT LightEnable(DWORD index, BOOL enable);
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9* t);
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** vb, void* sharedHandle);
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* vb, UINT offset, UINT stride);
    HRESULT SetFVF(DWORD fvf);
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
    // Draws straight from memory, as meshes in system memory do.
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                   UINT primitiveCount, const void* indices,
                                   D3DFORMAT_INDEX indexFormat, const void* vertices, UINT stride);
    HRESULT Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR colour, float z,
                  DWORD stencil);
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Present(const void* src, const void* dst, HWND override, const void* dirty);
    ULONG Release();

    // Our own additions: textures from ARGB pixels (with their mip chain) and read-back of the
    // back buffer, top row first, as ARGB.
    IDirect3DTexture9* CreateTextureFromArgb(const uint32_t* argb, UINT width, UINT height);
    void ReadBackBuffer(int x, int y, int width, int height, uint32_t* argb);
    // When set, Present first keeps a copy of the finished picture (tests and screenshots).
    bool keepPresentedFrame = false;
    std::vector<uint32_t> presentedFrame;
    // Present waits for the display, as the default presentation interval promises: where the
    // swap itself did not wait (no vsync from the GL driver), the rest of the display's refresh
    // period is slept away. While the window is hidden or minimised nothing is swapped and
    // Present waits one refresh period. An immediate interval waits for nothing.
    bool waitForDisplay = true;
    int64_t RefreshPeriodNs() const; // one refresh of the window's display (60 Hz if unknown)
    int64_t lastPresentNs = 0;       // steady-clock time the last Present returned
    uint32_t framesShown = 0;        // pictures that reached the window
    // While the window is larger than the back buffer (full screen), frames are drawn into a
    // framebuffer of the back buffer's size and Present shows it stretched at its own shape,
    // with black bars (see FitPicture). Zero while drawing straight into the window.
    unsigned pictureFramebuffer = 0;
    unsigned pictureColour = 0, pictureDepth = 0; // a texture, a renderbuffer
    // Picks the target for the frame about to be drawn; the first Clear of a frame calls it.
    void ChooseDrawTarget();

    // Brings the GL matrices and light positions up to date before a draw.
    void FlushTransforms();

    // The last Clear and the draws made since, so a caller can tell that the picture at hand
    // is exactly what that clear left.
    DWORD clearFlags = 0;
    D3DCOLOR clearColour = 0;
    float clearZ = 0;
    uint32_t drawsSinceClear = 0;
    // A Clear is held back until something draws on, copies, reads or shows the target, or the
    // scene ends; a kept layer laid over the whole target first makes it needless (see
    // RestoreLayer). The GL buffers it still has to clear; 0 when none is held.
    unsigned heldClear = 0;
    void ApplyHeldClear();
    int drawableWidth = 0, drawableHeight = 0; // the window's size at the last frame's start

    // A kept layer: a copy of the draw target's colour and depth, taken part-way through one
    // frame and put back at the same point of later frames, so a part of the picture that
    // stays the same is drawn once. KeepLayer copies the target into the layer (made, or made
    // again, at the target's size and with its depth format) and counts a new layerSerial;
    // RestoreLayer copies the layer back over the whole target, which drops a clear held back
    // for it. Both return false when there is nothing to use: no framebuffer objects in the
    // driver, an incomplete framebuffer, a copy the driver refuses, or (RestoreLayer) no layer
    // kept for the current target. The first refusal writes one line to the debug log, and the
    // device does not try again.
    bool KeepLayer();
    bool RestoreLayer();
    void DropLayer();
    unsigned layerFramebuffer = 0;
    unsigned layerColour = 0, layerDepth = 0; // a texture, a renderbuffer
    unsigned layerTarget = 0;    // the framebuffer the layer was kept from (0: the window)
    uint32_t layerSerial = 0;    // counts the layers kept
    uint32_t layersRestored = 0; // and the times one was put back
    bool layerRefused = false;
    bool layerStencil = false; // the layer's depth buffer has stencil too, copied with it
};
