// The device on a real offscreen context: creation, states, transforms, clear and present.
#include <gtest/gtest.h>

#include <SDL_opengl.h>

#include <cmath>
#include <cstring>

#include "platform/debug_log.h"
#include "tests/test_support.h"

// Reads one integer of GL state; v starts at 0, so a query GL rejects with an error leaves 0 to
// compare rather than stack garbage.
static GLint GlInt(GLenum what) {
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
}

TEST(Device, InitSetsEveryStateOfTheTwoTables) {
    ScratchDir dir("device_init");
    GlWindow w;
    ASSERT_TRUE(w.Ready());
    IDirect3DDevice9* d = w.Device();

    // The render states InitD3D is expected to set, each paired with the value GetRenderState must
    // report back.
    const struct {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } renderStates[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},
        {D3DRS_ZWRITEENABLE, 1},
        {D3DRS_COLORVERTEX, 0},
        {D3DRS_ALPHAREF, 1},
        {D3DRS_ALPHATESTENABLE, 1},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
        {D3DRS_ALPHABLENDENABLE, 1},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    };
    for (const auto& rs : renderStates) {
        // Seeding v with 0xDEAD makes a GetRenderState that writes nothing fail the comparison
        // instead of passing by matching a zero value.
        DWORD v = 0xDEAD;
        d->GetRenderState(rs.state, &v);
        EXPECT_EQ(v, rs.value) << "render state " << rs.state;
    }
    // Texture stage states are read straight from the device's own array, indexed by the
    // stage-state enum, rather than through a getter.
    EXPECT_EQ(d->textureStageState[D3DTSS_COLOROP], (DWORD)D3DTOP_MODULATE);
    EXPECT_EQ(d->textureStageState[D3DTSS_COLORARG1], (DWORD)D3DTA_TEXTURE);
    EXPECT_EQ(d->textureStageState[D3DTSS_COLORARG2], (DWORD)D3DTA_DIFFUSE);
    EXPECT_EQ(d->textureStageState[D3DTSS_ALPHAARG1], (DWORD)D3DTA_TEXTURE);
    EXPECT_EQ(d->textureStageState[D3DTSS_ALPHAARG2], (DWORD)D3DTA_DIFFUSE);
    EXPECT_EQ(d->textureStageState[D3DTSS_ALPHAOP], (DWORD)D3DTOP_MODULATE);

    // And GL agrees.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // The GL side has to mirror the tables: the D3D states above become depth, alpha-test and
    // blend settings on the context itself.
    EXPECT_EQ(GlInt(GL_DEPTH_WRITEMASK), GL_TRUE);
    EXPECT_EQ(GlInt(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(GlInt(GL_ALPHA_TEST_FUNC), GL_GEQUAL);
    GLfloat ref = 0;
    glGetFloatv(GL_ALPHA_TEST_REF, &ref);
    // D3DRS_ALPHAREF is a byte in 0..255 while GL takes a reference in 0..1, so the value 1 reads
    // back as 1/255.
    EXPECT_FLOAT_EQ(ref, 1.0f / 255.0f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(GlInt(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(GlInt(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    // Clockwise front faces match D3D's default culling of counter-clockwise triangles; the
    // lighting test below relies on this to cull its reversed triangle.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GlInt(GL_FRONT_FACE), GL_CW);
    GLint env = 0;
    // The texture environment runs in combine mode: texture times primary colour, the GL form of
    // COLORARG1 texture and COLORARG2 diffuse under MODULATE.
    glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &env);
    EXPECT_EQ(env, GL_MODULATE);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, &env);
    EXPECT_EQ(env, GL_MODULATE);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_SOURCE0_RGB, &env);
    EXPECT_EQ(env, GL_TEXTURE);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_SOURCE1_RGB, &env);
    EXPECT_EQ(env, GL_PRIMARY_COLOR);
}

TEST(Device, InitWritesItsTrace) {
    ScratchDir dir("device_trace");
    StartDebugLog();
    {
        // The window lives only inside this block, so its engine's Cleanup has written its lines
        // to the log before the file is read.
        GlWindow w;
        ASSERT_TRUE(w.Ready());
    }
    // Each step is a line of its own starting with "  --> ", and every function's block ends with
    // its done line and a blank line.
    EXPECT_EQ(ReadFile("DebugLog.txt"),
              "InitD3D()\n  --> Direct3DCreate9(...)\n  --> CreateDevice(...)\n"
              "  --> SetRenderState(...)\n  --> SetTextureStageState(...)\n  --> InitD3D done.\n\n"
              "D3DEngine::Cleanup()\n  --> Release g_pd3dDevice\n  --> Release g_pD3D\n"
              "  --> D3DEngine::Cleanup() done.\n\n");
}

TEST(Device, FailedCreateDeviceReleasesOnlyTheDirect3DObject) {
    ScratchDir dir("device_fail");
    StartDebugLog();
    D3DEngine engine;
    // With a null window Direct3DCreate9 still succeeds and CreateDevice fails, so the trace stops
    // after CreateDevice with no state lines and no "InitD3D done.".
    EXPECT_FALSE(engine.InitD3D(nullptr)); // no window: no device
    EXPECT_NE(engine.g_pD3D, nullptr);
    EXPECT_EQ(engine.g_pd3dDevice, nullptr);
    // Cleanup logs the device release even though the device is null; the second call must add
    // nothing, as the expected log holds one Cleanup block.
    engine.Cleanup();
    engine.Cleanup(); // once per engine
    EXPECT_EQ(ReadFile("DebugLog.txt"),
              "InitD3D()\n  --> Direct3DCreate9(...)\n  --> CreateDevice(...)\n"
              "D3DEngine::Cleanup()\n  --> Release g_pd3dDevice\n  --> Release g_pD3D\n"
              "  --> D3DEngine::Cleanup() done.\n\n");
    // Frames without a device do nothing.
    engine.BeginFrame(Camera{{0, 0, -5}, {0, 0, 0}}, 800, 600);
    EXPECT_EQ(engine.framesPerSecond, 1);
    engine.EndFrame();
}

TEST(Device, BeginFrameSetsTheCameraAndLensTheFormulasGive) {
    ScratchDir dir("device_frame");
    GlWindow w;
    ASSERT_TRUE(w.Ready());
    // Camera at (0, 0, -5) looking at the origin with y up: the left-handed view is the identity
    // with +5 in the bottom row's z, the row-vector translation.
    w.engine.BeginFrame(Camera{{0, 0, -5}, {0, 0, 0}}, 800, 600);
    D3DXMATRIX view, proj;
    w.Device()->GetTransform(D3DTS_VIEW, &view);
    w.Device()->GetTransform(D3DTS_PROJECTION, &proj);
    const float expectedView[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 5, 1}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_FLOAT_EQ(view.m[i][j], expectedView[i][j]);
    // Vertical scale is cot(fov / 2) for fov π/4; the horizontal scale is that divided by 800 /
    // 600, hence the ratio below.
    float ys = 1.0f / std::tan(0.7853982f / 2);
    EXPECT_FLOAT_EQ(proj.m[1][1], ys);
    EXPECT_FLOAT_EQ(proj.m[1][1] / proj.m[0][0], 800.0f / 600.0f);
    // Near 1 and far 100 give zf / (zf - zn) = 100 / 99 and -zn·zf / (zf - zn) = -100 / 99, with 1
    // in m[2][3] carrying z into w.
    EXPECT_FLOAT_EQ(proj.m[2][2], 100.0f / 99.0f);
    EXPECT_FLOAT_EQ(proj.m[2][3], 1.0f);
    EXPECT_FLOAT_EQ(proj.m[3][2], -100.0f / 99.0f);
    EXPECT_EQ(w.engine.framesPerSecond, 4);
    w.engine.EndFrame();
}

TEST(Device, ClearedFrameReadsBackBlack) {
    ScratchDir dir("device_clear");
    GlWindow w;
    ASSERT_TRUE(w.Ready());
    // A clear outside a frame must show at once to a read of the target.
    w.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF40C080, 1.0f, 0);
    EXPECT_EQ(w.Pixel(400, 300) & 0xFFFFFF, 0x40C080u);
    w.engine.BeginFrame(Camera{{0, 0, -5}, {0, 0, 0}}, 800, 600);
    // BeginFrame clears to black: the two corners and the centre are checked.
    for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {400, 300}})
        EXPECT_EQ(w.Pixel(x, y) & 0xFFFFFF, 0u);
    w.engine.EndFrame();
}

// A clear waits until the target is used: whatever comes next, drawing, another clear, the end
// of the scene or a read, sees the target as if it had been cleared at once.
TEST(Device, AHeldBackClearIsThereForWhateverFollows) {
    ScratchDir dir("device_held_clear");
    GlWindow w;
    ASSERT_TRUE(w.Ready());
    IDirect3DDevice9* d = w.Device();
    const uint32_t green = 0x40C080, grey = 0x505050;
    // A 1 × 1 plate moved back by half its size so that it covers the centre pixel the first case
    // reads.
    QuadRecord quad = LoadPlate(w.engine, 1, 1);
    ASSERT_NE(quad.g_pVB, nullptr);
    quad.position = D3DXVECTOR3{-0.5f, -0.5f, 0};
    // Each case opens a frame with a colour and depth clear, then turns lighting and fog off so
    // the quad is drawn unlit and unfogged.
    auto startFrame = [&](uint32_t colour) {
        w.engine.BeginFrame(Camera{{0, 0, -5}, {0, 0, 0}}, 800, 600);
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000 | colour, 1.0f, 0);
        w.engine.SetRenderState(D3DRS_LIGHTING, 0);
        w.engine.SetRenderState(D3DRS_FOGENABLE, 0);
    };
    {
        SCOPED_TRACE("a draw lands on the cleared target, not under a later clear");
        startFrame(green);
        w.engine.DrawQuad(quad);
        // The centre shows the quad and the corner at (5, 5) the clear colour, so the held clear
        // was applied before the draw, not after it.
        EXPECT_NE(w.Pixel(400, 300) & 0xFFFFFF, green);
        EXPECT_EQ(w.Pixel(5, 5) & 0xFFFFFF, green);
        w.engine.EndFrame();
    }
    {
        SCOPED_TRACE("a depth-only clear after a colour clear keeps the colour");
        startFrame(grey);
        // A depth-only clear must not drop or replace the colour clear still waiting.
        d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        EXPECT_EQ(w.Pixel(400, 300) & 0xFFFFFF, grey);
        w.engine.EndFrame();
    }
    {
        SCOPED_TRACE("the end of the scene clears what nothing drew on");
        startFrame(green);
        // EndScene with nothing drawn must still apply the pending clear; the pixel is read
        // straight from GL here.
        d->EndScene();
        uint32_t raw = 0;
        glReadPixels(400, 300, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &raw);
        EXPECT_EQ(raw & 0xFFFFFF, green);
        d->Present(nullptr, nullptr, nullptr, nullptr);
    }
    {
        SCOPED_TRACE("a depth clear to the near plane keeps a later draw away");
        startFrame(grey);
        // Depth cleared to 0, the near plane: under the LEQUAL depth test no fragment of the quad
        // can pass, so the centre stays grey.
        d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);
        w.engine.DrawQuad(quad);
        EXPECT_EQ(w.Pixel(400, 300) & 0xFFFFFF, grey);
        w.engine.EndFrame();
    }
    w.engine.DeleteVB_v2(quad);
}

TEST(Device, DirectionalLightIsNormalisedAndLightsAGLLight) {
    ScratchDir dir("device_light");
    GlWindow w;
    ASSERT_TRUE(w.Ready());
    // The last three arguments are the direction (0, 2, 0), stored as the unit vector (0, 1, 0);
    // the light is enabled both in the device's array and in GL, with lighting on.
    w.engine.SetDirectionalLight(2, 0.5f, 0.25f, 1.0f, 0, 2, 0);
    const D3DLIGHT9& l = w.Device()->light[2];
    EXPECT_EQ(l.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(l.Direction.x, 0);
    EXPECT_FLOAT_EQ(l.Direction.y, 1);
    EXPECT_FLOAT_EQ(l.Direction.z, 0);
    EXPECT_FLOAT_EQ(l.Diffuse.a, 0);
    EXPECT_FLOAT_EQ(l.Range, 1000.0f);
    EXPECT_TRUE(w.Device()->lightEnabled[2]);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    DWORD ambient = 0;
    w.Device()->GetRenderState(D3DRS_AMBIENT, &ambient);
    EXPECT_EQ(ambient, 0x00202020u);
    GLfloat model[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, model);
    // The ambient byte 0x20 reaches GL as 0x20 / 255, about 0.1255, in the light model's red
    // component.
    EXPECT_NEAR(model[0], 0x20 / 255.0f, 1e-6f);
    w.engine.DisableLight(2);
    EXPECT_FALSE(w.Device()->lightEnabled[2]);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
}

TEST(Device, FogStatesTravelAsFloatBits) {
    ScratchDir dir("device_fog");
    GlWindow w;
    ASSERT_TRUE(w.Ready());
    w.engine.SetRenderState(D3DRS_FOGENABLE, 1);
    w.engine.SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    w.engine.SetRenderState(D3DRS_FOGCOLOR, 0x007FFFFF);
    // Fog start and end are floats carried in the DWORD argument bit for bit via FloatBits; GL
    // must read back 9 and 19, not the integer bit patterns.
    w.engine.SetRenderState(D3DRS_FOGSTART, FloatBits(9.0f));
    w.engine.SetRenderState(D3DRS_FOGEND, FloatBits(19.0f));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_EQ(GlInt(GL_FOG_MODE), GL_LINEAR);
    GLfloat v = 0, c[4];
    glGetFloatv(GL_FOG_START, &v);
    EXPECT_FLOAT_EQ(v, 9.0f);
    glGetFloatv(GL_FOG_END, &v);
    EXPECT_FLOAT_EQ(v, 19.0f);
    glGetFloatv(GL_FOG_COLOR, c);
    // Fog colour 0x007FFFFF is ARGB: red 0x7F becomes about 0.498 and green 0xFF becomes 1.0.
    EXPECT_NEAR(c[0], 0x7F / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c[1], 1.0f);
}

// A lit, untextured triangle in front of the camera: the white material under a light from the
// viewer shows bright; turned away from the light only the ambient level remains.
TEST(Device, FixedFunctionLightingMatchesTheFormula) {
    ScratchDir dir("device_lighting");
    GlWindow w;
    ASSERT_TRUE(w.Ready());
    IDirect3DDevice9* d = w.Device();
    w.engine.SetMaterialColour(1, 1, 1, 1);
    w.engine.BeginFrame(Camera{{0, 0, -5}, {0, 0, 0}}, 800, 600);
    // The light shines along +z, from the camera at z = -5 towards the triangle, whose normals (0,
    // 0, -1) face the camera, so it receives the full 0.5 diffuse.
    w.engine.SetDirectionalLight(0, 0.5f, 0.5f, 0.5f, 0, 0, 1); // travels away from the viewer
    struct V {
        float x, y, z, nx, ny, nz, u, v;
    } tri[3] = {{-1, -1, 0, 0, 0, -1, 0, 0}, {0, 1, 0, 0, 0, -1, 0, 0}, {1, -1, 0, 0, 0, -1, 0, 0}};
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(sizeof tri, 0, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
                                    D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    void* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    memcpy(p, tri, sizeof tri);
    vb->Unlock();
    d->SetStreamSource(0, vb, 0, sizeof(V));
    d->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    D3DXMATRIX id;
    d->SetTransform(D3DTS_WORLD, D3DXMatrixIdentity(&id));
    d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    // Ambient 0x20 plus 0.5 diffuse: 0x20 + 0x7F or 0x80.
    uint32_t lit = w.Pixel(400, 310) & 0xFF;
    // The low byte is blue: 0x20 ambient plus 0.5 × 255 = 127.5, so 0x7F or 0x80; 2 is allowed for
    // rounding. (400, 310) lies just below the centre, inside the triangle.
    EXPECT_NEAR((int)lit, 0x20 + 0x80, 2);
    // The same triangle wound the other way faces away and is culled.
    std::swap(tri[1], tri[2]);
    w.engine.BeginFrame(Camera{{0, 0, -5}, {0, 0, 0}}, 800, 600);
    vb->Lock(0, 0, &p, 0);
    memcpy(p, tri, sizeof tri);
    d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    EXPECT_EQ(w.Pixel(400, 310) & 0xFFFFFF, 0u);
    vb->Release();
    w.engine.EndFrame();
}
