// The message queue: SDL's events translated into window messages (keys into virtual-key codes,
// mouse buttons, wheel notches, controller keys), posted messages, the quit message, dispatching
// to the window's procedure and the default procedure. Depends on the window, the cursor (a real
// mouse event takes the cursor back) and the game controllers.
#pragma once
#include "platform/win_types.h"

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlag);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Drops every queued message and the quit flag (between tests).
void ResetMessageQueue();
