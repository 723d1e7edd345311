// Scratch folders, recorded boxes, offscreen windows and running games for the tests.
#include "tests/test_support.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/asset_manifest.h"
#include "platform/clock.h"
#include "platform/d3d9.h"
#include "shell/process_reset.h"

namespace fs = std::filesystem;

// The reset runs again on teardown, so whatever a test leaves behind in process state is gone
// before the next test's constructor runs.
ProcessTest::ProcessTest() {
    ResetProcess();
}

ProcessTest::~ProcessTest() {
    ResetProcess();
}

// Fake time starts at `start`; the destructor switches fake time off with no start value, so an
// inner FakeClock ending also ends fake time for any outer one still alive.
FakeClock::FakeClock(uint32_t start) {
    SetFakeClock(true, start);
}

FakeClock::~FakeClock() {
    SetFakeClock(false);
}

ScratchDir::ScratchDir(const char* name) {
    // The old directory is saved before anything changes, so the destructor can return to it; the
    // new path is built from the current directory, so a ScratchDir made while another is current
    // lands inside that one's scratch folder.
    previous = fs::current_path().string();
    path = (fs::current_path() / "scratch" / name).string();
    // Leftovers from an earlier run or an earlier case with the same name are wiped, so every test
    // starts in an empty folder; RunningGame's symlink creation depends on this, because
    // create_directory_symlink throws if the link already exists.
    fs::remove_all(path);
    fs::create_directories(path);
    fs::current_path(path);
}

ScratchDir::~ScratchDir() {
    // Only the working directory is restored; the folder and its files stay on disk after the
    // test.
    fs::current_path(previous);
}

// Static, so the capture-free lambda below can reach it; each new recorder clears what earlier
// ones collected.
std::vector<MessageBoxRecord> BoxRecorder::boxes;

BoxRecorder::BoxRecorder() {
    boxes.clear();
    SetMessageBoxRecorder([](const MessageBoxRecord& box) { boxes.push_back(box); });
}

BoxRecorder::~BoxRecorder() {
    // Recording ends when any recorder is destroyed, even if another recorder is still alive.
    SetMessageBoxRecorder(nullptr);
}

// Binding to port 0 lets the kernel choose a free loopback port, and getsockname reads back which
// one it chose; the socket is bound but does not listen, and on any failure *port stays 0.
int LoopbackSocket(int* port) {
    *port = 0;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The fd check comes first, so bind and getsockname are never called on a socket that failed
    // to open.
    if (fd < 0 || bind(fd, (sockaddr*)&addr, sizeof addr) != 0 ||
        getsockname(fd, (sockaddr*)&addr, &len) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

// Gives 0 when no socket could be bound, because LoopbackSocket zeroes the port before it tries.
int ClosedPort() {
    int port = 0;
    int fd = LoopbackSocket(&port);
    if (fd >= 0) close(fd);
    return port;
}

// An unreadable or missing file yields an empty string, since nothing is streamed into s; callers
// such as the asset test treat empty as missing.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    // Binary mode keeps bitmap bytes exactly as given, and trunc replaces any earlier content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string GameDir() {
    // main sets this variable without overwriting, so a value already in the environment wins over
    // the build's; the fallback depends on the current directory, which a ScratchDir may have
    // changed.
    const char* dir = getenv("VEXLO_GAME_DIR");
    return dir ? dir : (fs::current_path() / "game").string();
}

std::string BuiltAsset(const char* gamePath) {
    return GameDir() + "/demo_data/" + AssetPathInData(gamePath);
}

// Declared here so SaveScreenshot can use it; the definition is near the end of the file.
static bool WritePng(const char* name, const uint32_t* argb, int w, int h);

bool SaveScreenshot(IDirect3DDevice9* device, const char* name) {
    int w = device->backBufferWidth, h = device->backBufferHeight;
    // size_t before multiplying keeps w × h from overflowing int on large buffers.
    std::vector<uint32_t> argb((size_t)w * h);
    device->ReadBackBuffer(0, 0, w, h, argb.data());
    return WritePng(name, argb.data(), w, h);
}

static LRESULT TestWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

GlWindow::GlWindow(int width, int height) {
    WNDCLASSEX wc = {};
    wc.lpfnWndProc = TestWndProc;
    wc.lpszClassName = "VEXLO";
    RegisterClassEx(&wc);
    // The outer size whose client area is exactly width × height.
    hwnd = CreateWindow("VEXLO", "Vexalith", CW_USEDEFAULT, 0, width + WindowFrameWidth,
                        height + WindowFrameHeight, nullptr);
    // If window creation fails, the engine is never initialised and Ready() stays false, so Pixel
    // then returns 0.
    if (hwnd) engine.InitD3D(hwnd);
}

GlWindow::~GlWindow() {
    engine.Cleanup();
    ResetMessageQueue();
}

QuadRecord LoadPlate(D3DEngine& engine, float width, float height) {
    // Corners go round the rectangle (0,0), (0,h), (w,h), (w,0); the last two numbers of each run
    // from 0 to 1 across the plate, with 1 at y = 0 and 0 at y = height.
    const QuadVertex corners[4] = {{0, 0, 0, 0, 1, 0, 0, 1},
                                   {0, height, 0, 0, 1, 0, 0, 0},
                                   {width, height, 0, 0, 1, 0, 1, 0},
                                   {width, 0, 0, 0, 1, 0, 1, 1}};
    return engine.LoadVB_v2(corners, 4, 1);
}

uint32_t GlWindow::Pixel(int x, int y) const {
    uint32_t p = 0;
    // Coordinates are passed through unchecked; p stays 0 only when there is no device.
    if (Ready()) Device()->ReadBackBuffer(x, y, 1, 1, &p);
    return p;
}

#include "state/game_state.h"
#include "persist/options.h"
#include "platform/resources.h"
#include "platform/clock.h"
#include "shell/app.h"

RunningGame::RunningGame(const char* name) : dir(name) {
    // dir is the first member, so by now the scratch folder is current and the link and
    // data/Scores are created inside it, giving the game its built assets without a copy.
    fs::create_directory_symlink(fs::path(GameDir()) / "demo_data", "demo_data");
    fs::create_directories("data/Scores");
    game = GameState{};
    SetTestCursor(true, -100, -100);
    LoadString(nullptr, IDC_VEXLO, game.process.className, sizeof game.process.className);
    RegisterWindowClass(nullptr);
    // The && means InitGame never runs when LoadOptions fails; a start counts only when InitGame
    // returns exactly 1.
    started = LoadOptions() && InitGame(nullptr, SW_SHOWDEFAULT) == 1;
    // Without a kept frame, presentedFrame would be empty and Pixel and Screenshot would both
    // report nothing.
    if (started) game.process.engine->g_pd3dDevice->keepPresentedFrame = true;
}

RunningGame::~RunningGame() {
    // The window is destroyed whenever one exists, even if start-up did not finish. The members
    // are destroyed after this body, so shutdown message boxes are still recorded and its files
    // still go to the scratch folder.
    if (started) ShutdownGame();
    if (game.process.hWnd) DestroyWindow(game.process.hWnd);
    ResetMessageQueue();
    SetTestCursor(false);
    game = GameState{};
}

uint32_t RunningGame::Pixel(int x, int y) const {
    if (!started) return 0;
    const IDirect3DDevice9* d = game.process.engine->g_pd3dDevice;
    if (x < 0 || y < 0 || x >= d->backBufferWidth || y >= d->backBufferHeight ||
        d->presentedFrame.empty())
        return 0;
    // Row-major, top row first: (3, 2) on an 800-wide buffer reads element 2 × 800 + 3 = 1603.
    return d->presentedFrame[(size_t)y * d->backBufferWidth + x];
}

static bool WritePng(const char* name, const uint32_t* argb, int w, int h) {
    // Alpha is dropped and each ARGB word becomes three bytes in R, G, B order: 0x80112233 becomes
    // 0x11 0x22 0x33. The row stride handed to stb is w × 3.
    std::vector<uint8_t> rgb((size_t)w * h * 3);
    for (size_t i = 0; i < (size_t)w * h; ++i) {
        rgb[i * 3 + 0] = (argb[i] >> 16) & 0xFF;
        rgb[i * 3 + 1] = (argb[i] >> 8) & 0xFF;
        rgb[i * 3 + 2] = argb[i] & 0xFF;
    }
    // Screenshots go into a sibling of the game directory, not into the scratch folder.
    fs::path dir = fs::path(GameDir()).parent_path() / "screenshots";
    fs::create_directories(dir);
    return stbi_write_png((dir / name).string().c_str(), w, h, 3, rgb.data(), w * 3) != 0;
}

bool RunningGame::Screenshot(const char* name) const {
    if (!started) return false;
    const IDirect3DDevice9* d = game.process.engine->g_pd3dDevice;
    // Returns false before the first present, when nothing has been kept yet.
    if (d->presentedFrame.empty()) return false;
    return WritePng(name, d->presentedFrame.data(), d->backBufferWidth, d->backBufferHeight);
}

void RunLoopFrames(int frames, uint32_t ms) {
    int code = 0;
    for (int i = 0; i < frames; ++i) {
        AdvanceFakeClock(ms);
        MSG peek;
        // Runs one turn for each waiting message; a WM_QUIT at the front stops the drain and is
        // left for the single idle turn that follows. The exit code is thrown away.
        while (PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE) && peek.message != WM_QUIT)
            MainLoopTurn(&code);
        MainLoopTurn(&code);
    }
}
