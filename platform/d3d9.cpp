// The Direct3D 9 stand-in on OpenGL 2.1: device creation, states, transforms, lights, buffers,
// Present.
#include "platform/d3d9.h"
#include "platform/debug_log.h"
#include "platform/platform_reset.h"
#include "platform/sdl_window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

// Direct3D render states carry floats as raw 32-bit words. The memcpy moves the four bytes
// unchanged, so 1.0f becomes the IEEE word 0x3F800000, which is how ResetState stores the fog end
// and density.
DWORD FloatBits(float f) {
    DWORD d;
    memcpy(&d, &f, 4);
    return d;
}

// Inverse of FloatBits: turns a stored render-state word back into the float GL wants, as
// ApplyRenderState does for fog start, end and density.
float BitsFloat(DWORD bits) {
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

// Bytes per vertex when SetStreamSource was given stride 0, counted in the order BindVertexArrays
// lays the fields out: position 12, normal 12, packed colour 4, one texture pair 8.
// XYZ|NORMAL|TEX1 gives 32. Any other FVF bit adds nothing.
UINT FvfStride(DWORD fvf) {
    UINT s = 0;
    if (fvf & D3DFVF_XYZ) s += 12;
    if (fvf & D3DFVF_NORMAL) s += 12;
    if (fvf & D3DFVF_DIFFUSE) s += 4;
    if (fvf & D3DFVF_TEX1) s += 8;
    return s;
}

// --- GL entry points beyond 1.1, looked up at device creation ---
typedef void (*ProvokingVertexFn)(GLenum);
// Set by CreateDevice from the driver. When the driver lacks the call it stays null, ResetState
// skips it, and flat shading keeps GL's own provoking vertex, which is the last.
static ProvokingVertexFn glProvokingVertexFn;

// --- textures and vertex buffers ---
ULONG IDirect3DTexture9::AddRef() {
    // A plain counter; the matching Release frees the GL texture when it falls to zero.
    return ++references;
}

// On the last reference the GL name is deleted (a zero name is skipped) and the object is freed,
// so the pointer must not be used after a Release that returns 0.
ULONG IDirect3DTexture9::Release() {
    if (--references > 0) return references;
    if (glName) glDeleteTextures(1, &glName);
    delete this;
    return 0;
}

// Hands out a pointer straight into the buffer's own memory, so writes land where DrawPrimitive
// reads and Unlock has nothing to do. Size 0 means up to the end. With a 100-byte buffer, Lock(96,
// 8) fails because 104 > 100, while Lock(100, 0) is allowed.
HRESULT IDirect3DVertexBuffer9::Lock(UINT offset, UINT size, void** data, DWORD) {
    if (!data || offset > memory.size()) return D3DERR_INVALIDCALL;
    if (size && offset + size > memory.size()) return D3DERR_INVALIDCALL;
    *data = memory.data() + offset;
    return D3D_OK;
}

// Locked writes already sit in the memory that draws read, so there is nothing to flush.
HRESULT IDirect3DVertexBuffer9::Unlock() {
    return D3D_OK;
}

// No reference count: the first Release frees the buffer at once.
ULONG IDirect3DVertexBuffer9::Release() {
    delete this;
    return 0;
}

// --- the Direct3D object ---
IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    // Only the exact SDK version constant is accepted; any other value gives null, which the
    // caller has to check.
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    return new IDirect3D9{};
}

// No reference count: one Release frees the object.
ULONG IDirect3D9::Release() {
    delete this;
    return 0;
}

// Direct3D comparison function to GL's. Anything not listed, D3DCMP_ALWAYS included, becomes
// GL_ALWAYS.
static GLenum GlCompare(DWORD f) {
    switch (f) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// Direct3D blend factor to GL's. D3DBLEND_ONE and any factor not listed become GL_ONE.
static GLenum GlBlend(DWORD b) {
    switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

// D3DCOLOR packs A, R, G, B from the top byte down; GL wants R, G, B, A floats. 0x80FF0000 gives
// {1, 0, 0, 128/255}.
static void GlColour(D3DCOLOR c, GLfloat out[4]) {
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

static void SetEnabled(GLenum cap, bool on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// Material and light colours depend on the specular switch, so they are re-sent with it.
static void ApplyMaterial(const IDirect3DDevice9* d) {
    const D3DMATERIAL9& m = d->material;
    const GLfloat zero[4] = {0, 0, 0, 0};
    bool specular = d->renderState[D3DRS_SPECULARENABLE] != 0;
    // GL_FRONT_AND_BACK keeps back faces lit the same as front faces while two-sided lighting is
    // off.
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.Diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.Ambient.r);
    // With the specular switch off a black specular term removes every highlight, which is what
    // turning the Direct3D switch off does.
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular ? &m.Specular.r : zero);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.Emissive.r);
    // GL refuses shininess outside 0..128 while Direct3D sets no bound. A Power of 200 is sent as
    // 128, and -5 as 0.
    float power = m.Power < 0 ? 0 : (m.Power > 128 ? 128 : m.Power);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, power);
}

// Sends one light's colours, attenuation and cone. Position and direction depend on the view
// matrix and go out later, in FlushTransforms.
static void ApplyLightColours(const IDirect3DDevice9* d, DWORD i) {
    const D3DLIGHT9& l = d->light[i];
    const GLfloat zero[4] = {0, 0, 0, 0};
    GLenum gl = GL_LIGHT0 + i;
    glLightfv(gl, GL_DIFFUSE, &l.Diffuse.r);
    glLightfv(gl, GL_AMBIENT, &l.Ambient.r);
    glLightfv(gl, GL_SPECULAR, d->renderState[D3DRS_SPECULARENABLE] ? &l.Specular.r : zero);
    // A directional light gets neutral attenuation and no cone, so nothing a former point or spot
    // light on the same index set is left behind.
    if (l.Type == D3DLIGHT_DIRECTIONAL) {
        glLightf(gl, GL_CONSTANT_ATTENUATION, 1);
        glLightf(gl, GL_LINEAR_ATTENUATION, 0);
        glLightf(gl, GL_QUADRATIC_ATTENUATION, 0);
        glLightf(gl, GL_SPOT_CUTOFF, 180);
    } else {
        glLightf(gl, GL_CONSTANT_ATTENUATION, l.Attenuation0);
        glLightf(gl, GL_LINEAR_ATTENUATION, l.Attenuation1);
        glLightf(gl, GL_QUADRATIC_ATTENUATION, l.Attenuation2);
        // Phi is the full outer cone in radians; GL's cutoff is the half-angle in degrees, so Phi
        // * 180 / pi / 2. Phi = pi / 2 gives 45. Theta and Falloff are not sent.
        glLightf(gl, GL_SPOT_CUTOFF, l.Type == D3DLIGHT_SPOT ? l.Phi * 90.0f / 3.141592654f : 180);
    }
}

// Maps stage 0 onto GL's combiner. Every argument that is not the texture reads the primary (lit)
// colour. SELECTARG1 and SELECTARG2 become REPLACE, and every other operation becomes MODULATE.
// The defaults from ResetState give texture times lit colour, with the texture's own alpha.
static void ApplyTextureStage(const IDirect3DDevice9* d) {
    auto source = [](DWORD arg) -> GLint {
        // The low four bits pick the argument; modifier bits above them, such as complement, are
        // dropped.
        return (arg & 0xF) == D3DTA_TEXTURE ? GL_TEXTURE : GL_PRIMARY_COLOR;
    };
    auto combine = [](DWORD op) -> GLint {
        switch (op) {
        case D3DTOP_SELECTARG1:
        case D3DTOP_SELECTARG2: return GL_REPLACE;
        default: return GL_MODULATE;
        }
    };
    const DWORD* t = d->textureStageState;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, combine(t[D3DTSS_COLOROP]));
    // REPLACE reads only source 0, so with SELECTARG2 the second argument is put there instead.
    glTexEnvi(
        GL_TEXTURE_ENV, GL_SOURCE0_RGB,
        source(t[D3DTSS_COLOROP] == D3DTOP_SELECTARG2 ? t[D3DTSS_COLORARG2] : t[D3DTSS_COLORARG1]));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, source(t[D3DTSS_COLORARG2]));
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, combine(t[D3DTSS_ALPHAOP]));
    glTexEnvi(
        GL_TEXTURE_ENV, GL_SOURCE0_ALPHA,
        source(t[D3DTSS_ALPHAOP] == D3DTOP_SELECTARG2 ? t[D3DTSS_ALPHAARG2] : t[D3DTSS_ALPHAARG1]));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, source(t[D3DTSS_ALPHAARG2]));
    // Operands are fixed to the plain colour and alpha, since argument modifiers are never passed
    // on.
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
}

// Sends one render state to GL.
static void ApplyRenderState(IDirect3DDevice9* d, D3DRENDERSTATETYPE s) {
    // Reads the value already stored in renderState. Paired states (alpha ref and function, source
    // and destination blend) re-send both halves, so setting one keeps the other. States not
    // listed are stored by SetRenderState but change nothing in GL.
    const DWORD* rs = d->renderState;
    GLfloat c[4];
    switch (s) {
    // Any value other than D3DZB_FALSE turns the depth test on, D3DZB_USEW included.
    case D3DRS_ZENABLE: SetEnabled(GL_DEPTH_TEST, rs[s] != D3DZB_FALSE); break;
    case D3DRS_ZWRITEENABLE: glDepthMask(rs[s] ? GL_TRUE : GL_FALSE); break;
    case D3DRS_ZFUNC: glDepthFunc(GlCompare(rs[s])); break;
    case D3DRS_FILLMODE:
        glPolygonMode(GL_FRONT_AND_BACK, rs[s] == D3DFILL_WIREFRAME ? GL_LINE
                                         : rs[s] == D3DFILL_POINT   ? GL_POINT
                                                                    : GL_FILL);
        break;
    case D3DRS_SHADEMODE: glShadeModel(rs[s] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH); break;
    case D3DRS_ALPHATESTENABLE: SetEnabled(GL_ALPHA_TEST, rs[s] != 0); break;
    case D3DRS_ALPHAREF:
    case D3DRS_ALPHAFUNC:
        // The reference is a byte scaled to 0..1: 128 becomes about 0.502.
        glAlphaFunc(GlCompare(rs[D3DRS_ALPHAFUNC]), (rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
        break;
    case D3DRS_ALPHABLENDENABLE: SetEnabled(GL_BLEND, rs[s] != 0); break;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
        glBlendFunc(GlBlend(rs[D3DRS_SRCBLEND]), GlBlend(rs[D3DRS_DESTBLEND]));
        break;
    case D3DRS_CULLMODE:
        // Direct3D culls counter-clockwise faces by default; its front faces are clockwise.
        SetEnabled(GL_CULL_FACE, rs[s] != D3DCULL_NONE);
        // D3DCULL_CCW, the default, makes clockwise faces GL's front and culls the back, so
        // counter-clockwise faces vanish. D3DCULL_CW does the reverse.
        glFrontFace(rs[s] == D3DCULL_CW ? GL_CCW : GL_CW);
        glCullFace(GL_BACK);
        break;
    case D3DRS_FOGENABLE: SetEnabled(GL_FOG, rs[s] != 0); break;
    case D3DRS_FOGCOLOR:
        // The alpha byte is forced to 0xFF, so the fog colour is always opaque.
        GlColour(rs[s] | 0xFF000000u, c);
        glFogfv(GL_FOG_COLOR, c);
        break;
    case D3DRS_FOGTABLEMODE:
        // D3DFOG_NONE and D3DFOG_LINEAR both give linear fog; the vertex fog mode is never read.
        glFogi(GL_FOG_MODE, rs[s] == D3DFOG_EXP    ? GL_EXP
                            : rs[s] == D3DFOG_EXP2 ? GL_EXP2
                                                   : GL_LINEAR);
        break;
    case D3DRS_FOGSTART: glFogf(GL_FOG_START, BitsFloat(rs[s])); break;
    case D3DRS_FOGEND: glFogf(GL_FOG_END, BitsFloat(rs[s])); break;
    case D3DRS_FOGDENSITY: glFogf(GL_FOG_DENSITY, BitsFloat(rs[s])); break;
    case D3DRS_LIGHTING: SetEnabled(GL_LIGHTING, rs[s] != 0); break;
    case D3DRS_AMBIENT:
        GlColour(rs[s], c);
        c[3] = ((rs[s] >> 24) & 0xFF) / 255.0f;
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
        break;
    case D3DRS_COLORVERTEX: glDisable(GL_COLOR_MATERIAL); break; // vertex colours never light
    case D3DRS_NORMALIZENORMALS: SetEnabled(GL_NORMALIZE, rs[s] != 0); break;
    // Material and light specular colours read this switch, so all of them are re-sent whenever it
    // changes.
    case D3DRS_SPECULARENABLE:
        ApplyMaterial(d);
        for (DWORD i = 0; i < 8; ++i)
            ApplyLightColours(d, i);
        break;
    default: break;
    }
}

static D3DMATRIX IdentityMatrix() {
    D3DMATRIX m = {};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1;
    return m;
}

// Puts the shadow arrays to Direct3D's default values and then pushes every one of them to GL, so
// GetRenderState and GL agree from the start. CreateDevice calls it with the new context current
// and after glProvokingVertexFn has been looked up.
static void ResetState(IDirect3DDevice9* d) {
    memset(d->renderState, 0, sizeof d->renderState);
    DWORD* rs = d->renderState;
    rs[D3DRS_ZENABLE] = D3DZB_TRUE; // with an automatic depth buffer
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    // Fog end and density are floats, so they are stored as raw bits, as SetRenderState callers
    // pass them.
    rs[D3DRS_FOGEND] = FloatBits(1.0f);
    rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
    rs[D3DRS_LIGHTING] = 1;
    rs[D3DRS_COLORVERTEX] = 1;
    memset(d->textureStageState, 0, sizeof d->textureStageState);
    d->textureStageState[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    d->textureStageState[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    d->textureStageState[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    d->textureStageState[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    d->textureStageState[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    d->textureStageState[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    d->world = d->view = d->projection = IdentityMatrix();
    memset(&d->material, 0, sizeof d->material);
    memset(d->light, 0, sizeof d->light);
    // Each of the eight lights starts as a white directional light travelling along +z, disabled
    // until LightEnable.
    for (auto& l : d->light) {
        l.Type = D3DLIGHT_DIRECTIONAL;
        l.Diffuse = D3DCOLORVALUE{1, 1, 1, 0};
        l.Direction = D3DVECTOR{0, 0, 1};
    }
    memset(d->lightEnabled, 0, sizeof d->lightEnabled);
    d->texture = nullptr;
    d->stream = nullptr;
    d->streamOffset = d->streamStride = 0;
    d->fvf = 0;
    d->inScene = false;

    // Fixed GL set-up that mirrors Direct3D's fixed pipeline.
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glFogi(GL_FOG_COORDINATE_SOURCE, GL_FRAGMENT_DEPTH);
    // With flat shading Direct3D colours a triangle from its first vertex, so GL is told to do the
    // same.
    if (glProvokingVertexFn) glProvokingVertexFn(0x8E4D); // GL_FIRST_VERTEX_CONVENTION
    glColor4f(1, 1, 1, 1);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DITHER);
    // Every state index is sent, unknown ones included; those fall through ApplyRenderState
    // untouched.
    for (int s = 0; s < D3DRS_COUNT; ++s)
        ApplyRenderState(d, (D3DRENDERSTATETYPE)s);
    ApplyMaterial(d);
    // Colours go out now, but each GL light stays off until LightEnable turns it on.
    for (DWORD i = 0; i < 8; ++i) {
        ApplyLightColours(d, i);
        glDisable(GL_LIGHT0 + i);
    }
    ApplyTextureStage(d);
    // Loads the depth-corrected identity projection into GL now. World and view go out lazily, so
    // both dirty flags are set for the first draw.
    d->SetTransform(D3DTS_PROJECTION, &d->projection);
    d->modelviewDirty = d->lightsDirty = true;
}

// Accepts only a windowed device on the default adapter, drawing to hDeviceWindow or else to the
// focus window, and that window must have been made with GL. Any other request fails before a
// context is made.
HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE, HWND focus, DWORD,
                                 D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    HWND target = params && params->hDeviceWindow ? params->hDeviceWindow : focus;
    if (adapter != D3DADAPTER_DEFAULT || !params || !params->Windowed || !target)
        return D3DERR_INVALIDCALL;
    if (!WindowHasGl(target)) return D3DERR_NOTAVAILABLE;
    SDL_Window* w = SdlWindowOf(target);
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        fprintf(stderr, "vexlo: no GL context: %s\n", SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    const char* version = (const char*)glGetString(GL_VERSION);
    // Only a version string starting with a digit from 2 to 9 is taken; a 1.x context is deleted
    // and refused.
    if (!version || version[0] < '2' || version[0] > '9') {
        SDL_GL_DeleteContext(ctx);
        return D3DERR_NOTAVAILABLE;
    }
    // Presentation waits for the display where it can; an immediate interval does not.
    const bool immediate = params->PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE;
    // Interval 1 ties each swap to the display's refresh, and interval 0 swaps at once. Present
    // paces itself on the same choice.
    SDL_GL_SetSwapInterval(immediate ? 0 : 1);
    glProvokingVertexFn = (ProvokingVertexFn)SDL_GL_GetProcAddress("glProvokingVertex");

    auto* d = new IDirect3DDevice9{};
    d->window = w;
    d->glContext = ctx;
    d->waitForDisplay = !immediate;
    // The back buffer takes the drawable's size unless the parameters give one. When the two
    // differ, ChooseDrawTarget draws into an off-screen picture that Present stretches.
    SDL_GL_GetDrawableSize(w, &d->backBufferWidth, &d->backBufferHeight);
    if (params->BackBufferWidth) d->backBufferWidth = (int)params->BackBufferWidth;
    if (params->BackBufferHeight) d->backBufferHeight = (int)params->BackBufferHeight;
    glViewport(0, 0, d->backBufferWidth, d->backBufferHeight);
    ResetState(d);
    *out = d;
    return D3D_OK;
}

static void DropPicture(IDirect3DDevice9* d);

// Drops the picture and the kept layer while the context still exists, then deletes the context.
// Textures and vertex buffers made through the device are released on their own.
ULONG IDirect3DDevice9::Release() {
    if (pictureFramebuffer) DropPicture(this);
    DropLayer();
    if (glContext) SDL_GL_DeleteContext((SDL_GLContext)glContext);
    delete this;
    return 0;
}

// The range check comes before the store, since renderState is indexed by the value.
// ApplyRenderState then reads the stored value.
HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if ((unsigned)state >= D3DRS_COUNT) return D3DERR_INVALIDCALL;
    renderState[state] = value;
    ApplyRenderState(this, state);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if ((unsigned)state >= D3DRS_COUNT || !value) return D3DERR_INVALIDCALL;
    *value = renderState[state];
    return D3D_OK;
}

// Only stage 0 exists, and the whole stage is re-sent on each change.
HRESULT IDirect3DDevice9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                               DWORD value) {
    if (stage != 0 || (unsigned)type >= D3DTSS_COUNT)
        return D3DERR_INVALIDCALL; // one stage is all we use
    textureStageState[type] = value;
    ApplyTextureStage(this);
    return D3D_OK;
}

// World and view are only stored and marked dirty; FlushTransforms rebuilds GL's modelview before
// the next draw. The view also marks the lights dirty, because their positions are sent under it.
// The projection goes to GL at once.
HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* m) {
    if (!m) return D3DERR_INVALIDCALL;
    switch (state) {
    case D3DTS_WORLD:
        world = *m;
        modelviewDirty = true;
        return D3D_OK;
    case D3DTS_VIEW:
        view = *m;
        lightsDirty = true;
        return D3D_OK;
    case D3DTS_PROJECTION: {
        projection = *m;
        // Direct3D keeps 0 <= z <= w, GL -w <= z <= w: remap z to 2z - w after the projection.
        static const GLfloat depthFix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(depthFix);
        // A Direct3D row-vector matrix has the same memory layout as a GL column-major one, so it
        // is loaded as it stands.
        glMultMatrixf(&projection.m[0][0]);
        glMatrixMode(GL_MODELVIEW);
        return D3D_OK;
    }
    default: return D3DERR_INVALIDCALL;
    }
}

// Returns the shadow copies, never values read back from GL.
HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* m) {
    if (!m) return D3DERR_INVALIDCALL;
    switch (state) {
    case D3DTS_WORLD: *m = world; return D3D_OK;
    case D3DTS_VIEW: *m = view; return D3D_OK;
    case D3DTS_PROJECTION: *m = projection; return D3D_OK;
    default: return D3DERR_INVALIDCALL;
    }
}

// Stored and sent at once; ApplyMaterial also consults the specular switch.
HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* m) {
    if (!m) return D3DERR_INVALIDCALL;
    material = *m;
    ApplyMaterial(this);
    return D3D_OK;
}

// Eight indices, matching GL's eight fixed lights. Colours go out now, and position and direction
// at the next draw.
HRESULT IDirect3DDevice9::SetLight(DWORD index, const D3DLIGHT9* l) {
    if (index >= 8 || !l) return D3DERR_INVALIDCALL;
    light[index] = *l;
    ApplyLightColours(this, index);
    lightsDirty = true;
    return D3D_OK;
}

// Enabled state is kept for FlushTransforms, which places only enabled lights; the dirty flag
// makes sure a light turned on is positioned before the next draw.
HRESULT IDirect3DDevice9::LightEnable(DWORD index, BOOL enable) {
    if (index >= 8) return D3DERR_INVALIDCALL;
    lightEnabled[index] = enable ? 1 : 0;
    SetEnabled(GL_LIGHT0 + index, enable != 0);
    lightsDirty = true;
    return D3D_OK;
}

// Only the pointer is kept, with no AddRef.
HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DTexture9* t) {
    if (stage != 0) return D3DERR_INVALIDCALL;
    texture = t;
    // An empty stage leaves the lit colour untouched.
    if (t) {
        glBindTexture(GL_TEXTURE_2D, t->glName);
        glEnable(GL_TEXTURE_2D);
    } else {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT length, DWORD, DWORD vbFvf, D3DPOOL,
                                             IDirect3DVertexBuffer9** vb, void*) {
    // The memory is a zero-filled vector of exactly length bytes; usage and pool are ignored.
    if (!vb || length == 0) return D3DERR_INVALIDCALL;
    *vb = new IDirect3DVertexBuffer9{std::vector<uint8_t>(length), vbFvf};
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9* vb,
                                          UINT offset, UINT stride) {
    if (streamNumber != 0) return D3DERR_INVALIDCALL;
    stream = vb;
    streamOffset = offset;
    streamStride = stride;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD f) {
    // The layout used by draws comes from this FVF, not from the one stored with the vertex
    // buffer.
    fvf = f;
    return D3D_OK;
}

// Rebuilds GL's modelview as view times world only when something changed. Lights are placed in
// between, under the view alone, so the world matrix never moves them. Disabled lights are
// skipped, which is why LightEnable marks the lights dirty.
void IDirect3DDevice9::FlushTransforms() {
    if (!modelviewDirty && !lightsDirty) return;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&view.m[0][0]);
    if (lightsDirty) {
        // GL takes light positions in eye space at the time of the call: send them under the
        // view alone. A directional light's direction is where it travels; GL wants where it
        // comes from.
        for (DWORD i = 0; i < 8; ++i) {
            if (!lightEnabled[i]) continue;
            const D3DLIGHT9& l = light[i];
            GLfloat pos[4];
            if (l.Type == D3DLIGHT_DIRECTIONAL) {
                // Direction (0, 0, 1) becomes the position (0, 0, -1, 0): w = 0 makes it a
                // directional light in GL.
                pos[0] = -l.Direction.x, pos[1] = -l.Direction.y, pos[2] = -l.Direction.z,
                pos[3] = 0;
            } else {
                pos[0] = l.Position.x, pos[1] = l.Position.y, pos[2] = l.Position.z, pos[3] = 1;
                GLfloat dir[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
                glLightfv(GL_LIGHT0 + i, GL_SPOT_DIRECTION, dir);
            }
            glLightfv(GL_LIGHT0 + i, GL_POSITION, pos);
        }
    }
    // Multiplied after the lights are placed. In GL's column-vector terms view * world applies the
    // world matrix first, as Direct3D's world * view does for row vectors.
    glMultMatrixf(&world.m[0][0]);
    modelviewDirty = lightsDirty = false;
}

// Points GL's client arrays at interleaved vertices in FvfStride's order. For XYZ|DIFFUSE|TEX1
// with stride 24, position sits at byte 0, colour at 12 and texture coordinates at 16.
static void BindVertexArrays(const uint8_t* base, DWORD fvf, UINT stride) {
    UINT off = 0;
    if (fvf & D3DFVF_XYZ) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, base + off);
        off += 12;
    }
    if (fvf & D3DFVF_NORMAL) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, base + off);
        off += 12;
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    if (fvf & D3DFVF_DIFFUSE) {
        // Stored as ARGB bytes, little-endian B, G, R, A.
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + off);
        off += 4;
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        // Without a colour array the current colour is set to white, so modulating by the lit
        // colour does not tint the texture with a leftover value.
        glColor4f(1, 1, 1, 1);
    }
    if (fvf & D3DFVF_TEX1) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, base + off);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

// Turns Direct3D's primitive count into GL's mode and vertex count. A strip of 4 triangles needs 6
// vertices and a list of 4 needs 12. Unknown types return false and make the draw fail.
static bool PrimitiveMode(D3DPRIMITIVETYPE type, UINT count, GLenum* mode, UINT* vertices) {
    switch (type) {
    case D3DPT_POINTLIST: *mode = GL_POINTS, *vertices = count; return true;
    case D3DPT_LINELIST: *mode = GL_LINES, *vertices = count * 2; return true;
    case D3DPT_LINESTRIP: *mode = GL_LINE_STRIP, *vertices = count + 1; return true;
    case D3DPT_TRIANGLELIST: *mode = GL_TRIANGLES, *vertices = count * 3; return true;
    case D3DPT_TRIANGLESTRIP: *mode = GL_TRIANGLE_STRIP, *vertices = count + 2; return true;
    case D3DPT_TRIANGLEFAN: *mode = GL_TRIANGLE_FAN, *vertices = count + 2; return true;
    default: return false;
    }
}

// The bounds check uses the vertex count derived from the primitive count. With a 960-byte buffer,
// stride 32 and offset 0, a list of 10 triangles from vertex 0 needs exactly 960 bytes and passes,
// while one more triangle fails.
HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex,
                                        UINT primitiveCount) {
    GLenum mode;
    UINT n;
    if (!stream || !PrimitiveMode(type, primitiveCount, &mode, &n)) return D3DERR_INVALIDCALL;
    UINT stride = streamStride ? streamStride : FvfStride(fvf);
    if (!stride || streamOffset + (size_t)(startVertex + n) * stride > stream->memory.size())
        return D3DERR_INVALIDCALL;
    // Transforms first, then the held clear, because the draw writes into the target and a clear
    // applied after it would wipe it.
    FlushTransforms();
    ApplyHeldClear();
    ++drawsSinceClear;
    BindVertexArrays(stream->memory.data() + streamOffset, fvf, stride);
    glDrawArrays(mode, (GLint)startVertex, (GLsizei)n);
    return D3D_OK;
}

// Draws from caller memory with no stream. The minimum index and vertex count are ignored, and any
// index format other than 16-bit is read as 32-bit.
HRESULT IDirect3DDevice9::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT, UINT,
                                                 UINT primitiveCount, const void* indices,
                                                 D3DFORMAT_INDEX indexFormat, const void* vertices,
                                                 UINT stride) {
    GLenum mode;
    UINT n;
    if (!indices || !vertices || !stride || !PrimitiveMode(type, primitiveCount, &mode, &n))
        return D3DERR_INVALIDCALL;
    FlushTransforms();
    ApplyHeldClear();
    ++drawsSinceClear;
    BindVertexArrays((const uint8_t*)vertices, fvf, stride);
    glDrawElements(mode, (GLsizei)n,
                   indexFormat == D3DFMT_INDEX16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, indices);
    return D3D_OK;
}

// The framebuffer calls, from the driver (core since GL 3.0, in Mesa's 2.1 contexts through
// ARB_framebuffer_object). Without them the picture is never scaled.
struct FramebufferCalls {
    // Filled once by Framebuffers; callers see the struct only when every entry was found.
    PFNGLGENFRAMEBUFFERSPROC gen;
    PFNGLDELETEFRAMEBUFFERSPROC del;
    PFNGLBINDFRAMEBUFFERPROC bind;
    PFNGLGENRENDERBUFFERSPROC genRb;
    PFNGLDELETERENDERBUFFERSPROC delRb;
    PFNGLBINDRENDERBUFFERPROC bindRb;
    PFNGLRENDERBUFFERSTORAGEPROC storage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC attach;
    PFNGLFRAMEBUFFERTEXTURE2DPROC attachTexture;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status;
    PFNGLBLITFRAMEBUFFERPROC blit;
};

// Looks the calls up on first use and remembers the result for the whole process, a miss included,
// so a missing call is never retried. Null makes ChooseDrawTarget draw unscaled and makes
// KeepLayer refuse.
static const FramebufferCalls* Framebuffers() {
    static FramebufferCalls calls;
    static int loaded = 0; // 1 found, -1 missing
    if (!loaded) {
        calls.gen = (PFNGLGENFRAMEBUFFERSPROC)SDL_GL_GetProcAddress("glGenFramebuffers");
        calls.del = (PFNGLDELETEFRAMEBUFFERSPROC)SDL_GL_GetProcAddress("glDeleteFramebuffers");
        calls.bind = (PFNGLBINDFRAMEBUFFERPROC)SDL_GL_GetProcAddress("glBindFramebuffer");
        calls.genRb = (PFNGLGENRENDERBUFFERSPROC)SDL_GL_GetProcAddress("glGenRenderbuffers");
        calls.delRb = (PFNGLDELETERENDERBUFFERSPROC)SDL_GL_GetProcAddress("glDeleteRenderbuffers");
        calls.bindRb = (PFNGLBINDRENDERBUFFERPROC)SDL_GL_GetProcAddress("glBindRenderbuffer");
        calls.storage =
            (PFNGLRENDERBUFFERSTORAGEPROC)SDL_GL_GetProcAddress("glRenderbufferStorage");
        calls.attach =
            (PFNGLFRAMEBUFFERRENDERBUFFERPROC)SDL_GL_GetProcAddress("glFramebufferRenderbuffer");
        calls.attachTexture =
            (PFNGLFRAMEBUFFERTEXTURE2DPROC)SDL_GL_GetProcAddress("glFramebufferTexture2D");
        calls.status =
            (PFNGLCHECKFRAMEBUFFERSTATUSPROC)SDL_GL_GetProcAddress("glCheckFramebufferStatus");
        calls.blit = (PFNGLBLITFRAMEBUFFERPROC)SDL_GL_GetProcAddress("glBlitFramebuffer");
        const bool all = calls.gen && calls.del && calls.bind && calls.genRb && calls.delRb &&
                         calls.bindRb && calls.storage && calls.attach && calls.attachTexture &&
                         calls.status && calls.blit;
        loaded = all ? 1 : -1;
    }
    return loaded > 0 ? &calls : nullptr;
}

// A colour texture to draw into and copy between. It is described as BGRA words: Mesa's software
// rasteriser then stores it in the window's own byte order, and a copy from it to the window or
// to another such texture is a plain memory copy (about 0.1 ms at 800 x 600) instead of one
// drawn through a shader (about 1.4 ms). A renderbuffer, or a sized internal format, gets another
// order there. Leaves the bound texture as it was.
static GLuint CreateColourTexture(int width, int height) {
    // Nearest filtering suits copies made pixel for pixel; stretching goes through the linear blit
    // in ShowScaledPicture instead.
    GLuint name = 0;
    glGenTextures(1, &name);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, (GLuint)bound);
    return name;
}

// Binds the window first so drawing goes on somewhere, and zeroes the names so ChooseDrawTarget
// knows to build a new picture.
static void DropPictureFramebuffer(IDirect3DDevice9* d, const FramebufferCalls* f) {
    f->bind(GL_FRAMEBUFFER, 0);
    f->del(1, &d->pictureFramebuffer);
    glDeleteTextures(1, &d->pictureColour);
    f->delRb(1, &d->pictureDepth);
    d->pictureFramebuffer = d->pictureColour = d->pictureDepth = 0;
}

static void DropPicture(IDirect3DDevice9* d) {
    if (const FramebufferCalls* f = Framebuffers()) DropPictureFramebuffer(d, f);
}

// Called by Clear at the start of each frame. When the drawable and the back buffer match, it
// draws straight to the window and drops any picture. Otherwise it builds an off-screen picture at
// back-buffer size once and leaves it bound. With an 800 x 600 back buffer in a 1920 x 1080
// full-screen window, drawing goes to the picture.
void IDirect3DDevice9::ChooseDrawTarget() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize((SDL_Window*)window, &w, &h);
    drawableWidth = w, drawableHeight = h;
    const FramebufferCalls* f = Framebuffers();
    if (!f) return;
    const bool scaled = w != backBufferWidth || h != backBufferHeight;
    if (!scaled) {
        if (pictureFramebuffer) DropPictureFramebuffer(this, f);
        return;
    }
    if (pictureFramebuffer) return;
    GLuint fb = 0, depth = 0;
    f->gen(1, &fb);
    f->genRb(1, &depth);
    f->bind(GL_FRAMEBUFFER, fb);
    const GLuint colour = CreateColourTexture(backBufferWidth, backBufferHeight);
    f->attachTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    f->bindRb(GL_RENDERBUFFER, depth);
    f->storage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, backBufferWidth, backBufferHeight);
    f->attach(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    f->bindRb(GL_RENDERBUFFER, 0);
    pictureFramebuffer = fb;
    pictureColour = colour;
    pictureDepth = depth;
    // An incomplete picture is dropped, which rebinds the window, so the frame is drawn unscaled
    // instead of nowhere.
    if (f->status(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) DropPictureFramebuffer(this, f);
}

// Shows the finished picture in the larger window: black bars, the picture stretched between.
static void ShowScaledPicture(IDirect3DDevice9* d) {
    const FramebufferCalls* f = Framebuffers();
    if (!f || !d->pictureFramebuffer) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize((SDL_Window*)d->window, &w, &h);
    // FitPicture measures from the top and GL from the bottom, so the target rows are flipped.
    // With h = 1080, r.y = 60 and r.height = 960, the blit covers rows 60 to 1020.
    const PictureRect r = FitPicture(d->backBufferWidth, d->backBufferHeight, w, h);
    f->bind(GL_READ_FRAMEBUFFER, d->pictureFramebuffer);
    f->bind(GL_DRAW_FRAMEBUFFER, 0);
    GLfloat clear[4];
    // Clear colour and scissor are saved and restored, because the bars need a full black clear
    // while the game's own clear state must survive to the next frame.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    f->blit(0, 0, d->backBufferWidth, d->backBufferHeight, r.x, h - r.y - r.height, r.x + r.width,
            h - r.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

// --- kept layers ---
static bool KeptLayersWanted() {
    // Kept layers are on when the variable is unset, empty or "0"; any other value turns them off.
    const char* off = getenv("VEXLO_NO_KEPT_LAYER");
    return !off || !off[0] || strcmp(off, "0") == 0;
}
// Read once when the program starts; ResetKeptLayers reads the variable again.
static bool keptLayersAllowed = KeptLayersWanted();

// Affects only later KeepLayer calls: a device that has already refused stays refused.
void SetKeptLayersAllowed(bool allowed) {
    keptLayersAllowed = allowed;
}

void ResetKeptLayers() {
    keptLayersAllowed = KeptLayersWanted();
}

// Deleting a bound framebuffer reverts GL to the window, so the binding is restored unless the
// deleted one was the bound one. The names are zeroed so KeepLayer builds anew; layerRefused is
// left as it is.
void IDirect3DDevice9::DropLayer() {
    const FramebufferCalls* f = Framebuffers();
    if (!layerFramebuffer || !f) return;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    f->del(1, &layerFramebuffer); // GL binds the default framebuffer if it was bound
    glDeleteTextures(1, &layerColour);
    f->delRb(1, &layerDepth);
    if ((GLuint)bound != layerFramebuffer) f->bind(GL_FRAMEBUFFER, (GLuint)bound);
    layerFramebuffer = layerColour = layerDepth = layerTarget = 0;
}

// The first refusal on a device is logged. After that KeepLayer and RestoreLayer return false at
// once, and the caller draws the background every frame.
static bool RefuseLayer(IDirect3DDevice9* d, const char* why) {
    d->DropLayer();
    if (!d->layerRefused)
        DebugLog().Write("No kept layer (%s): the background is drawn every frame.\n", why);
    d->layerRefused = true;
    return false;
}

// The depth format of the framebuffer bound for drawing: a depth copy needs the same one on
// both sides.
static GLenum TargetDepthFormat(bool* withStencil) {
    // GL_DEPTH_BITS and GL_STENCIL_BITS describe the framebuffer bound at the time. A window with
    // 24 depth and 8 stencil bits gives GL_DEPTH24_STENCIL8. Stencil with any other depth, or an
    // unlisted depth, gives 0 and the layer is refused.
    GLint depth = 0, stencil = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    *withStencil = stencil > 0;
    if (stencil > 0) return depth == 24 && stencil == 8 ? GL_DEPTH24_STENCIL8 : 0;
    switch (depth) {
    case 16: return GL_DEPTH_COMPONENT16;
    case 24: return GL_DEPTH_COMPONENT24;
    case 32: return GL_DEPTH_COMPONENT32;
    default: return 0;
    }
}

// Copies colour and depth (and stencil, when the layer has it) of the whole back buffer from one
// framebuffer to the other and leaves the draw target bound again. The copy is not clipped by
// the scissor, nor kept from the depth buffer by a depth mask.
//
// Between the window and a framebuffer object the rows are copied upside down, both ways, so
// the picture comes back as it was. Mesa keeps a window's rows top-down and an object's
// bottom-up: a copy that looks straight to GL is a flipped one to the software rasteriser,
// which then draws it through a shader, while the reversed copy is a plain memory copy there
// (about 0.8 ms less per frame at 800 x 600). Formats must also match for that, hence the
// target's own depth format, and the stencil bit with a packed depth-stencil buffer.
static bool CopyPicture(const IDirect3DDevice9* d, const FramebufferCalls* f, GLuint from,
                        GLuint to) {
    // Drains older errors so the check after the blit sees only the blit's own result.
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    f->bind(GL_READ_FRAMEBUFFER, from);
    f->bind(GL_DRAW_FRAMEBUFFER, to);
    const int w = d->backBufferWidth, h = d->backBufferHeight;
    const GLbitfield mask =
        GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (d->layerStencil ? GL_STENCIL_BUFFER_BIT : 0);
    // A flip is made exactly when one end is the window (name 0). A copy from the layer to the
    // window flips; from the layer to the picture framebuffer it does not.
    const bool flip = (from == 0) != (to == 0);
    f->blit(0, 0, w, h, 0, flip ? h : 0, w, flip ? 0 : h, mask, GL_NEAREST);
    const bool copied = glGetError() == GL_NO_ERROR;
    // Rebinds the draw target (0 when drawing to the window) for both reading and drawing, and
    // puts the depth mask back to the shadow state.
    f->bind(GL_FRAMEBUFFER, d->pictureFramebuffer);
    glDepthMask(d->renderState[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    return copied;
}

// Copies the current back buffer, colour and depth, into an off-screen layer that RestoreLayer can
// copy back instead of drawing it again. The layer is built on first use and rebuilt whenever the
// draw target changes. It takes the target's depth format, so it has to run while that target is
// bound.
bool IDirect3DDevice9::KeepLayer() {
    if (layerRefused) return false;
    if (!keptLayersAllowed) return RefuseLayer(this, "turned off");
    const FramebufferCalls* f = Framebuffers();
    if (!f) return RefuseLayer(this, "no framebuffer objects");
    // Going full screen creates a picture framebuffer, so layerTarget no longer matches it, and
    // the old layer is dropped and rebuilt here; RestoreLayer returns false until then.
    if (!layerFramebuffer || layerTarget != pictureFramebuffer) {
        DropLayer();
        bool withStencil = false;
        const GLenum depthFormat = TargetDepthFormat(&withStencil);
        if (!depthFormat) return RefuseLayer(this, "unusual depth buffer");
        GLuint fb = 0, depth = 0;
        f->gen(1, &fb);
        const GLuint colour = CreateColourTexture(backBufferWidth, backBufferHeight);
        f->genRb(1, &depth);
        layerFramebuffer = fb, layerColour = colour, layerDepth = depth;
        layerTarget = pictureFramebuffer;
        layerStencil = withStencil;
        f->bind(GL_FRAMEBUFFER, fb);
        f->attachTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        f->bindRb(GL_RENDERBUFFER, depth);
        f->storage(GL_RENDERBUFFER, depthFormat, backBufferWidth, backBufferHeight);
        f->attach(GL_FRAMEBUFFER, withStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                  GL_RENDERBUFFER, depth);
        f->bindRb(GL_RENDERBUFFER, 0);
        const bool complete = f->status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        f->bind(GL_FRAMEBUFFER, pictureFramebuffer);
        if (!complete) return RefuseLayer(this, "incomplete framebuffer");
    }
    // A clear still held is applied first, so the snapshot holds the cleared target and whatever
    // was drawn on it.
    ApplyHeldClear();
    if (!CopyPicture(this, f, layerTarget, layerFramebuffer))
        return RefuseLayer(this, "the driver refused the copy");
    // Counts successful snapshots.
    ++layerSerial;
    return true;
}

// Returns false without refusing when there is no layer for the current target, so the caller
// draws the background itself.
bool IDirect3DDevice9::RestoreLayer() {
    const FramebufferCalls* f = Framebuffers();
    if (layerRefused || !f || !layerFramebuffer || layerTarget != pictureFramebuffer) return false;
    // The copy overwrites every pixel of the buffers it covers: a clear of no others is moot.
    const unsigned copied =
        GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (layerStencil ? GL_STENCIL_BUFFER_BIT : 0);
    const unsigned held = heldClear;
    // A held colour-and-depth clear with a layer lacking stencil is fully covered and skipped; a
    // held stencil clear in that case is applied first.
    if (held & ~copied) ApplyHeldClear();
    heldClear = 0;
    if (!CopyPicture(this, f, layerFramebuffer, layerTarget)) {
        heldClear = held & ~copied ? 0 : held; // what comes instead is drawn on a cleared target
        ApplyHeldClear();
        return RefuseLayer(this, "the driver refused the copy");
    }
    // Counts frames whose background came from the layer.
    ++layersRestored;
    return true;
}

// The rectangles are ignored and the whole target is cleared. GL's clear values are set now but
// the clear itself is only recorded in heldClear; the previous held clear is applied first.
// Outside a scene the call starts a frame and picks the draw target.
HRESULT IDirect3DDevice9::Clear(DWORD, const void*, DWORD flags, D3DCOLOR colour, float z,
                                DWORD stencil) {
    ApplyHeldClear();                 // before the target may change
    if (!inScene) ChooseDrawTarget(); // a frame starts with a clear
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        GLfloat c[4];
        GlColour(colour, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        glClearStencil((GLint)stencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // The clear's parameters are kept in the device's own fields next to the held mask.
    clearFlags = flags;
    clearColour = colour;
    clearZ = z;
    drawsSinceClear = 0;
    heldClear = mask;
    return D3D_OK;
}

// On the software rasteriser a cleared 800 x 600 target costs about 0.4 ms of writing colour
// and depth, wasted on every frame whose kept layer covers it at once: so a clear waits here
// until the target is used.
void IDirect3DDevice9::ApplyHeldClear() {
    // Runs before every draw, copy, read-back, EndScene and Present, so a held clear always
    // reaches the target before anything depends on it. The clear values set by Clear are still in
    // GL here.
    if (!heldClear) return;
    // Clearing ignores the depth-write switch, as Direct3D's does.
    glDepthMask(GL_TRUE);
    glClear(heldClear);
    glDepthMask(renderState[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    heldClear = 0;
}

// Scenes do not nest. inScene only changes whether Clear picks the draw target.
HRESULT IDirect3DDevice9::BeginScene() {
    if (inScene) return D3DERR_INVALIDCALL;
    inScene = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene() {
    if (!inScene) return D3DERR_INVALIDCALL;
    // A clear with no draw after it still reaches the target before the scene ends.
    ApplyHeldClear();
    inScene = false;
    return D3D_OK;
}

// A process-wide switch, combined with each device's own waitForDisplay; false skips pacing even
// on a device asked to wait.
static bool presentWaits = true;

void SetPresentWaitsForDisplay(bool wait) {
    presentWaits = wait;
}

// A monotonic clock for pacing, unaffected by wall-clock changes.
static int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One refresh of the display the window is on; 60 Hz where the display does not say.
int64_t IDirect3DDevice9::RefreshPeriodNs() const {
    // Whole nanoseconds: 60 Hz gives 16,666,666 and 144 Hz gives 6,944,444.
    SDL_DisplayMode mode = {};
    int display = SDL_GetWindowDisplayIndex((SDL_Window*)window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1000000000 / mode.refresh_rate;
    return 1000000000 / 60;
}

// Applies the held clear, optionally copies the frame, stretches the picture into the window,
// swaps, rebinds the picture and then paces. The copy is taken before the swap, since the back
// buffer's contents are undefined after it.
HRESULT IDirect3DDevice9::Present(const void*, const void*, HWND, const void*) {
    ApplyHeldClear();
    if (keepPresentedFrame) {
        presentedFrame.resize((size_t)backBufferWidth * backBufferHeight);
        ReadBackBuffer(0, 0, backBufferWidth, backBufferHeight, presentedFrame.data());
    }
    SDL_Window* w = (SDL_Window*)window;
    const bool wait = waitForDisplay && presentWaits;
    const int64_t period = wait ? RefreshPeriodNs() : 0;
    // A hidden or minimised window is not swapped and not counted in framesShown; the sleep keeps
    // the game at display speed.
    if (wait && (SDL_GetWindowFlags(w) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))) {
        // Nobody can see the picture: show nothing and let one refresh go by.
        std::this_thread::sleep_for(std::chrono::nanoseconds(period));
        lastPresentNs = SteadyNanoseconds();
        return D3D_OK;
    }
    ShowScaledPicture(this);
    SDL_GL_SwapWindow(w);
    // The next frame is drawn into the picture again, if it still is one.
    if (pictureFramebuffer) Framebuffers()->bind(GL_FRAMEBUFFER, pictureFramebuffer);
    ++framesShown;
    if (!wait) return D3D_OK;
    // A swap that waited for the display returns about one period after the last; one that did
    // not (software GL, virtual displays) returns at once, and the rest of the period is slept.
    const int64_t now = SteadyNanoseconds(), due = lastPresentNs + period;
    // The first Present finds lastPresentNs at 0 and does not sleep.
    if (lastPresentNs && now < due) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(due - now));
        lastPresentNs = due;
    } else {
        lastPresentNs = now;
    }
    return D3D_OK;
}

// Uploads ARGB pixels as a mipmapped, repeating, linearly filtered texture. Fails with null on
// empty input or when GL gives no name. The texture is marked opaque only when every pixel's alpha
// byte is 0xFF.
IDirect3DTexture9* IDirect3DDevice9::CreateTextureFromArgb(const uint32_t* argb, UINT w, UINT h) {
    if (!argb || !w || !h) return nullptr;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return nullptr;
    // The stage's binding is put back as GL holds it: the texture last set on the stage may
    // have been released since (a world replaced after it was drawn), and GL has unbound it.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Automatic mipmaps have to be switched on before the level-0 upload, which then builds them.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    // ARGB words in memory are the bytes B, G, R, A.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, (GLsizei)w, (GLsizei)h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 argb);
    glBindTexture(GL_TEXTURE_2D, (GLuint)bound);
    const bool opaque =
        std::all_of(argb, argb + (size_t)w * h, [](uint32_t c) { return (c >> 24) == 0xFF; });
    return new IDirect3DTexture9{name, w, h, opaque};
}

// Fills argb with w * h pixels top row first, reading from the picture when one is bound and from
// the window's back buffer otherwise. GL counts rows from the bottom: with a 600-row back buffer,
// y = 0 and h = 100 read rows 500 to 599, and the loop reverses them.
void IDirect3DDevice9::ReadBackBuffer(int x, int y, int w, int h, uint32_t* argb) {
    // A pending clear is applied first, so the read sees the cleared target.
    ApplyHeldClear();
    std::vector<uint32_t> rows((size_t)w * h);
    glReadBuffer(pictureFramebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, backBufferHeight - y - h, w, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    for (int r = 0; r < h; ++r)
        memcpy(argb + (size_t)r * w, rows.data() + (size_t)(h - 1 - r) * w, (size_t)w * 4);
}
