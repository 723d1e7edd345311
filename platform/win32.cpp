// The window system on SDL2: windows, the message queue, input, boxes, the browser.
#include "platform/win32.h"
#include "platform/gamepad.h"
#include "platform/platform_reset.h"
#include "platform/resources.h"
#include "platform/sdl_window.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

struct Window {
    SDL_Window* sdl;
    WNDPROC proc;
    bool hasGl;
    bool destroyed;
};

static WNDCLASSEX registeredClass;
static Window mainWindow;
static std::deque<MSG> queue;
static bool quitPosted;
static int quitCode;
static bool videoStarted;

static MessageBoxRecorder boxRecorder;
static OpenUrlRecorder urlRecorder;
static bool testCursor;
static POINT testCursorClient;
// The keyboard's pointer, and where the real mouse was last seen (to tell its moves).
static bool keyboardCursor;
static POINT keyboardCursorClient;
static POINT lastMouse = {-1, -1};
// Where the pointer was warped lately: their motion events may arrive a few warps late.
static POINT warpedTo[16];
static int warpCount;

static bool StartVideo() {
    if (videoStarted) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "vexlo: video start failed: %s\n", SDL_GetError());
        return false;
    }
    videoStarted = true;
    // Without controller support the game still runs on the mouse and keyboard.
    if (!StartGamepads()) fprintf(stderr, "vexlo: no game controllers: %s\n", SDL_GetError());
    return true;
}

bool DisplayAvailable() {
    // A driver the user chose is taken as it is (tests choose the offscreen one on purpose).
    const char* chosen = getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return true;
    if (!videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        videoStarted = true;
    }
    // SDL falls back to drivers that draw nowhere when no display answers.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0;
}

unsigned short RegisterClassEx(const WNDCLASSEX* wc) {
    registeredClass = *wc;
    return 1;
}

HWND CreateWindow(const char* className, const char* title, int x, int y, int width, int height,
                  HINSTANCE) {
    if (!className ||
        strcmp(className, registeredClass.lpszClassName ? registeredClass.lpszClassName : "") != 0)
        return nullptr;
    if (!StartVideo()) return nullptr;
    if (mainWindow.sdl) SDL_DestroyWindow(mainWindow.sdl); // one game window at a time
    mainWindow = Window{};
    int sx = x == CW_USEDEFAULT ? (int)SDL_WINDOWPOS_CENTERED : x;
    int sy = y == CW_USEDEFAULT ? (int)SDL_WINDOWPOS_CENTERED : y;
    // No high-DPI drawable: the cursor, the client area and the back buffer share one pixel grid.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    // The window manager draws its own frame around ours; the client keeps the size it would
    // have inside a Windows frame.
    width = width > WindowFrameWidth ? width - WindowFrameWidth : 1;
    height = height > WindowFrameHeight ? height - WindowFrameHeight : 1;
    // A display without GL still gets its window; the device then fails to start, as it would
    // on a machine without a usable 3-D adapter.
    SDL_Window* w = SDL_CreateWindow(title, sx, sy, width, height, flags | SDL_WINDOW_OPENGL);
    bool gl = w != nullptr;
    if (!w) w = SDL_CreateWindow(title, sx, sy, width, height, flags);
    if (!w) {
        fprintf(stderr, "vexlo: window creation failed: %s\n", SDL_GetError());
        return nullptr;
    }
    if (SDL_Surface* icon = CreateIconSurface()) {
        SDL_SetWindowIcon(w, icon);
        SDL_FreeSurface(icon);
    }
    mainWindow = Window{w, registeredClass.lpfnWndProc, gl, false};
    return &mainWindow;
}

BOOL ShowWindow(HWND hwnd, int showCommand) {
    if (!hwnd || !hwnd->sdl) return 0;
    if (showCommand == SW_HIDE)
        SDL_HideWindow(hwnd->sdl);
    else
        SDL_ShowWindow(hwnd->sdl);
    return 1;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!hwnd || !hwnd->proc) return 0;
    hwnd->proc(hwnd, WM_PAINT, 0, 0);
    return 1;
}

BOOL DestroyWindow(HWND hwnd) {
    if (!hwnd || hwnd->destroyed) return 0;
    hwnd->destroyed = true;
    // The GL context lives on the SDL window until the device is released at shutdown, so the
    // window is only hidden here.
    SDL_HideWindow(hwnd->sdl);
    if (hwnd->proc) hwnd->proc(hwnd, WM_DESTROY, 0, 0);
    return 1;
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSKEYDOWN:
        if (wParam == 0x73 && (SDL_GetModState() & KMOD_ALT)) PostMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    default: return 0;
    }
}

SDL_Window* SdlWindowOf(HWND hwnd) {
    return hwnd ? hwnd->sdl : nullptr;
}
bool WindowHasGl(HWND hwnd) {
    return hwnd && hwnd->hasGl;
}

// --- keyboard translation ---
static UINT VirtualKeyOf(const SDL_Keysym& key) {
    SDL_Scancode sc = key.scancode;
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
    switch (sc) {
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    default: break;
    }
    SDL_Keycode k = key.sym;
    if (k >= SDLK_a && k <= SDLK_z) return 0x41 + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return 0x30 + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
    switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x11;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_DELETE: return 0x2E;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_EQUALS:
    case SDLK_PLUS: return VK_OEM_PLUS;
    case SDLK_SLASH: return 0xBF;
    default: return 0;
    }
}

static void Push(UINT message, WPARAM wParam, LPARAM lParam) {
    queue.push_back(MSG{&mainWindow, message, wParam, lParam});
}

static void PushKey(UINT message, WPARAM key) {
    Push(message, key, 0);
}

// The real mouse moved or pressed a button: the cursor is the mouse's again.
static void MouseUsed(int x, int y, bool moved) {
    if (moved && x == lastMouse.x && y == lastMouse.y) return; // no move (focus or enter)
    if (moved && keyboardCursor)
        for (int i = 0; i < warpCount && i < 16; ++i)
            if (warpedTo[i].x == x && warpedTo[i].y == y) return; // our own warp
    lastMouse = POINT{x, y};
    keyboardCursor = false;
}

static void TranslateEvent(const SDL_Event& e) {
    if (!mainWindow.sdl || mainWindow.destroyed) return;
    if (TranslateGamepadEvent(e, PushKey)) return;
    switch (e.type) {
    case SDL_QUIT: Push(WM_CLOSE, 0, 0); break; // SIGTERM, SIGINT or the last window closing
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            Push(WM_CLOSE, 0, 0);
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
            Push(WM_PAINT, 0, 0);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // SDL lets go of held keyboard keys itself; held gamepad keys go here.
            ReleaseGamepadKeys(PushKey);
            Push(WM_KILLFOCUS, 0, 0);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        UINT vk = VirtualKeyOf(e.key.keysym);
        if (!vk) break;
        bool system = vk == VK_F10 || vk == VK_MENU || (e.key.keysym.mod & KMOD_ALT);
        UINT msg = e.type == SDL_KEYDOWN ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN)
                                         : (system ? WM_SYSKEYUP : WM_KEYUP);
        Push(msg, vk, 0);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (down && e.button.which != SDL_TOUCH_MOUSEID) MouseUsed(e.button.x, e.button.y, false);
        LPARAM pos = MAKELPARAM((unsigned)e.button.x, (unsigned)e.button.y);
        if (e.button.button == SDL_BUTTON_LEFT)
            Push(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, pos);
        else if (e.button.button == SDL_BUTTON_RIGHT)
            Push(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, pos);
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) MouseUsed(e.motion.x, e.motion.y, true);
        Push(WM_MOUSEMOVE, 0, MAKELPARAM((unsigned)e.motion.x, (unsigned)e.motion.y));
        break;
    case SDL_MOUSEWHEEL: {
        int notches = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        // One message per notch, +120 away from the player, -120 towards.
        for (; notches > 0; --notches)
            Push(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
        for (; notches < 0; ++notches)
            Push(WM_MOUSEWHEEL, MAKEWPARAM(0, 0xFF88), 0);
        break;
    }
    default: break;
    }
}

BOOL PeekMessage(MSG* msg, HWND, UINT, UINT, UINT removeFlag) {
    if (videoStarted) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            TranslateEvent(e);
        if (mainWindow.sdl && !mainWindow.destroyed) RepeatGamepadKeys(PushKey);
    }
    if (!queue.empty()) {
        *msg = queue.front();
        if (removeFlag & PM_REMOVE) queue.pop_front();
        return 1;
    }
    if (quitPosted) {
        *msg = MSG{nullptr, WM_QUIT, (WPARAM)quitCode, 0};
        if (removeFlag & PM_REMOVE) quitPosted = false;
        return 1;
    }
    return 0;
}

BOOL TranslateMessage(const MSG*) {
    return 0;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg->hwnd || !msg->hwnd->proc || msg->message == WM_QUIT) return 0;
    return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    queue.push_back(MSG{hwnd, msg, wParam, lParam});
    return 1;
}

void ResetMessageQueue() {
    queue.clear();
    quitPosted = false;
    quitCode = 0;
    if (videoStarted) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// --- cursor ---
static void WindowOrigin(POINT* p) {
    p->x = p->y = 0;
    if (mainWindow.sdl) SDL_GetWindowPosition(mainWindow.sdl, &p->x, &p->y);
}

BOOL GetCursorPos(POINT* p) {
    if (keyboardCursor) {
        WindowOrigin(p);
        p->x += keyboardCursorClient.x;
        p->y += keyboardCursorClient.y;
        return 1;
    }
    if (testCursor) {
        WindowOrigin(p);
        p->x += testCursorClient.x;
        p->y += testCursorClient.y;
        return 1;
    }
    if (!videoStarted) {
        p->x = p->y = 0;
        return 0;
    }
    // Over our window (or captured by it) the window's own motion events are the freshest
    // source; X11's global state is refreshed only by raw input events, which synthetic
    // pointers such as XTest do not send.
    if (mainWindow.sdl && SDL_GetMouseFocus() == mainWindow.sdl) {
        SDL_GetMouseState(&p->x, &p->y);
        POINT o;
        WindowOrigin(&o);
        p->x += o.x;
        p->y += o.y;
        return 1;
    }
    SDL_GetGlobalMouseState(&p->x, &p->y);
    return 1;
}

BOOL ScreenToClient(HWND, POINT* p) {
    POINT o;
    WindowOrigin(&o);
    p->x -= o.x;
    p->y -= o.y;
    return 1;
}

HWND SetCapture(HWND hwnd) {
    if (videoStarted) SDL_CaptureMouse(SDL_TRUE);
    return hwnd;
}

BOOL ReleaseCapture() {
    if (videoStarted) SDL_CaptureMouse(SDL_FALSE);
    return 1;
}

void SetTestCursor(bool enabled, int clientX, int clientY) {
    testCursor = enabled;
    testCursorClient = POINT{clientX, clientY};
    keyboardCursor = false; // the tests' mouse moved
}

void SetKeyboardCursor(int clientX, int clientY, bool showPointer) {
    keyboardCursor = true;
    keyboardCursorClient = POINT{clientX, clientY};
    if (!showPointer || !videoStarted || !mainWindow.sdl || testCursor) return;
    // The motion this warp reports lands where the mouse is now taken to be, so it is no move.
    lastMouse = POINT{clientX, clientY};
    warpedTo[warpCount++ % 16] = lastMouse;
    SDL_WarpMouseInWindow(mainWindow.sdl, clientX, clientY);
}

void ReleaseKeyboardCursor() {
    keyboardCursor = false;
}

bool KeyboardCursorActive() {
    return keyboardCursor;
}

// --- boxes ---
// --- quitting while a box is up ---
// SDL shows a box in a child process of its own and waits for it, retrying through signals, so
// SIGTERM or SIGINT alone would leave the player's answer as the only way out. While a box is up
// the two signals are noted here instead; a watcher thread then ends the box's process, the box
// call returns, and the window is asked to close, which runs the normal shutdown.
static volatile sig_atomic_t quitSignal;
static int boxWake[2] = {-1, -1}; // the handler and the box's end each write one byte here

static void NoteQuitSignal(int signalNumber) {
    quitSignal = signalNumber;
    const char byte = 1;
    ssize_t ignored = write(boxWake[1], &byte, 1);
    (void)ignored;
}

// Ends every child process of ours: SDL's box is the only one while a box is up. SIGKILL, as the
// box's process was forked with our handlers in place and would only take note of a SIGTERM.
static void EndChildProcesses() {
    const pid_t self = getpid();
    DIR* proc = opendir("/proc");
    if (!proc) return;
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        long pid = strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end) continue;
        char path[64], stat[512] = {};
        snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        FILE* f = fopen(path, "r");
        if (!f) continue;
        size_t n = fread(stat, 1, sizeof stat - 1, f);
        fclose(f);
        stat[n] = 0;
        // "pid (name) state ppid ...": the name may hold anything, so read after its last ")".
        const char* close = strrchr(stat, ')');
        char state;
        long parent;
        if (close && sscanf(close + 1, " %c %ld", &state, &parent) == 2 && parent == self)
            kill((pid_t)pid, SIGKILL);
    }
    closedir(proc);
}

static void ShowBoxUntilQuit(const char* caption, const char* text) {
    if (pipe(boxWake) != 0) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
        return;
    }
    quitSignal = 0;
    struct sigaction noting = {}, oldTerm, oldInt;
    noting.sa_handler = NoteQuitSignal;
    noting.sa_flags = SA_RESTART; // the X connection's reads must not fail with EINTR
    sigemptyset(&noting.sa_mask);
    sigaction(SIGTERM, &noting, &oldTerm);
    sigaction(SIGINT, &noting, &oldInt);
    std::thread watcher([] {
        // Once a signal came, the box's process is ended again every 50 ms until the box call
        // has returned: the signal may have come before SDL started that process.
        for (bool done = false; !done;) {
            pollfd p = {boxWake[0], POLLIN, 0};
            if (poll(&p, 1, quitSignal ? 50 : -1) > 0) {
                char byte = 1;
                done = read(boxWake[0], &byte, 1) == 1 && byte == 0;
            }
            if (quitSignal && !done) EndChildProcesses();
        }
    });
    // Shown without an owner, as the game's boxes always are; without a display this fails
    // quietly and the text on stderr is all there is.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
    const char byte = 0;
    ssize_t ignored = write(boxWake[1], &byte, 1);
    (void)ignored;
    watcher.join();
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
    close(boxWake[0]);
    close(boxWake[1]);
    boxWake[0] = boxWake[1] = -1;
    // Before the window exists the caller ends the program anyway; after, the window closes.
    if (quitSignal && mainWindow.sdl && !mainWindow.destroyed) Push(WM_CLOSE, 0, 0);
}

int MessageBox(HWND, const char* text, const char* caption, UINT) {
    text = text ? text : "";
    caption = caption ? caption : "";
    fprintf(stderr, "[%s] %s\n", caption, text);
    fflush(stderr);
    if (boxRecorder) {
        boxRecorder(MessageBoxRecord{text, caption});
        return IDOK;
    }
    ShowBoxUntilQuit(caption, text);
    return IDOK;
}

int ShowAboutBox(HWND owner) {
    if (boxRecorder) {
        boxRecorder(MessageBoxRecord{"Vexlo Version 1.0", "About"});
        return IDOK;
    }
    const SDL_MessageBoxButtonData ok = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
    SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION,
                              SdlWindowOf(owner),
                              "About",
                              "Vexlo Version 1.0",
                              1,
                              &ok,
                              nullptr};
    int pressed = IDOK;
    SDL_ShowMessageBox(&box, &pressed);
    return pressed;
}

static bool dialogEnded;
static INT_PTR dialogResult;

INT_PTR DialogBox(HINSTANCE, int templateId, HWND owner, DLGPROC proc) {
    if (templateId != (int)IDD_ABOUTBOX || !proc) return -1;
    dialogEnded = false;
    dialogResult = 0;
    proc(nullptr, WM_INITDIALOG, 0, 0);
    int pressed = ShowAboutBox(owner);
    proc(nullptr, WM_COMMAND, MAKEWPARAM((unsigned)pressed, 0), 0);
    return dialogEnded ? dialogResult : (INT_PTR)IDCANCEL;
}

BOOL EndDialog(HWND, INT_PTR result) {
    dialogEnded = true;
    dialogResult = result;
    return 1;
}

MessageBoxRecorder SetMessageBoxRecorder(MessageBoxRecorder recorder) {
    MessageBoxRecorder previous = boxRecorder;
    boxRecorder = recorder;
    return previous;
}

// --- shell ---
void ShellExecute(HWND, const char*, const char* file) {
    if (!file) return;
    if (urlRecorder) {
        urlRecorder(file);
        return;
    }
    SDL_OpenURL(file);
}

OpenUrlRecorder SetOpenUrlRecorder(OpenUrlRecorder recorder) {
    OpenUrlRecorder previous = urlRecorder;
    urlRecorder = recorder;
    return previous;
}

void ClosePlatform() {
    SDL_Quit();
}

// The window and the video subsystem stay: they and the GL context on the window belong to
// whoever created them, and the next CreateWindow replaces the window anyway.
void ResetWindowSystem() {
    registeredClass = WNDCLASSEX{};
    ResetMessageQueue();
    boxRecorder = nullptr;
    urlRecorder = nullptr;
    testCursor = false;
    testCursorClient = POINT{0, 0};
    keyboardCursor = false;
    keyboardCursorClient = POINT{0, 0};
    lastMouse = POINT{-1, -1};
    for (POINT& p : warpedTo)
        p = POINT{0, 0};
    warpCount = 0;
    quitSignal = 0;
    dialogEnded = false;
    dialogResult = 0;
}
