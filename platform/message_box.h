// Message boxes and the About box. While a box is up, SIGTERM and SIGINT still end the game: the
// box's process is ended (found by a scan of the process table) and the window asked to close.
// Depends on the window and the message queue.
#pragma once
#include <string>

#include "platform/win_types.h"

int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
// The About box: modal, "Vexlo Version 1.0" and OK.
int ShowAboutBox(HWND owner);

// Tests: take message boxes instead of showing them. The setter returns the recorder it replaces.
struct MessageBoxRecord {
    std::string text, caption;
};
typedef void (*MessageBoxRecorder)(const MessageBoxRecord& box);
MessageBoxRecorder SetMessageBoxRecorder(MessageBoxRecorder recorder);
