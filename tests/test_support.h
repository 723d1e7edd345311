// Helpers shared by the tests: scratch directories, recorded message boxes, an offscreen window
// with a live device, and screenshots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32.h"

// The base of every test that touches process state: each test starts from the process as it
// started (ResetProcess) and leaves it so for the next. The resets run in the constructor and
// destructor, so a fixture's own members (a scratch folder, a box recorder) are made after the
// first and gone before the second.
struct ProcessTest : ::testing::Test {
    ProcessTest();
    ~ProcessTest() override;
};

// Fake time from `start` milliseconds on for as long as it lives, the real clock after.
struct FakeClock {
    explicit FakeClock(uint32_t start = 100000);
    ~FakeClock();
};

// A fresh directory under the build's scratch area; the test's working directory while it lives.
struct ScratchDir {
    std::string path, previous;
    explicit ScratchDir(const char* name);
    ~ScratchDir();
    std::string File(const char* name) const { return path + "/" + name; }
};

// Records message boxes instead of showing them, for as long as it lives.
struct BoxRecorder {
    BoxRecorder();
    ~BoxRecorder();
    static std::vector<MessageBoxRecord> boxes;
};

// A TCP socket bound to a free loopback port, which it stores in *port; -1 when none is had.
int LoopbackSocket(int* port);
// A loopback port nobody listens on: bound once, then let go.
int ClosedPort();

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// The game directory made by the build (demo_data/ and data/Scores/).
std::string GameDir();
// The build's copy of a file the generator writes, by its path in the asset manifest.
std::string BuiltAsset(const char* gamePath);

struct IDirect3DDevice9;
// Saves the back buffer as a PNG under the build directory's screenshots/ folder.
bool SaveScreenshot(IDirect3DDevice9* device, const char* name);

#include "render/d3d_engine.h"

// Main-loop turns as the game runs them, `ms` of fake time per frame: every waiting message is
// dispatched, then one idle turn draws the frame. Needs the fake clock on.
void RunLoopFrames(int frames, uint32_t ms = 16);

// A game window with a live engine on the offscreen GL driver, for rendering tests.
struct GlWindow {
    HWND hwnd = nullptr;
    D3DEngine engine;
    explicit GlWindow(int width = 800, int height = 600);
    ~GlWindow();
    bool Ready() const { return engine.g_pd3dDevice != nullptr; }
    IDirect3DDevice9* Device() const { return engine.g_pd3dDevice; }
    uint32_t Pixel(int x, int y) const;
};

// A flat plate in the x-y plane from the origin to (width, height), facing the camera, one
// material: drawn with lighting and fog off it shows plainly where it lies.
QuadRecord LoadPlate(D3DEngine& engine, float width, float height);

// The real start-up (InitGame) in a scratch directory that sees the built demo_data, and the real
// shutdown when it goes. Message boxes are recorded, the cursor is the test cursor.
struct RunningGame {
    ScratchDir dir;
    BoxRecorder boxes;
    bool started = false;
    explicit RunningGame(const char* name);
    ~RunningGame();
    // The picture the last frame presented, top row first, as ARGB.
    uint32_t Pixel(int x, int y) const;
    bool Screenshot(const char* name) const;
};
