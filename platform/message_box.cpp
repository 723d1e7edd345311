// Message boxes on SDL2, shown in a child process of SDL's own. While a box is up SIGTERM and
// SIGINT are noted, a watcher thread ends the box's process (found by a scan of /proc) and the
// window is asked to close. Depends on SDL, the window and the message queue.
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/platform_reset.h"
#include "platform/sdl_window.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

static MessageBoxRecorder boxRecorder;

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
    if (quitSignal && GameWindow()->sdl && !GameWindow()->destroyed)
        PostMessage(GameWindow(), WM_CLOSE, 0, 0);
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

MessageBoxRecorder SetMessageBoxRecorder(MessageBoxRecorder recorder) {
    MessageBoxRecorder previous = boxRecorder;
    boxRecorder = recorder;
    return previous;
}

void ResetMessageBoxes() {
    boxRecorder = nullptr;
    quitSignal = 0;
}
