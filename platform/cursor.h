// The cursor and its three sources: the real mouse, the pointer the keyboard and gamepads steer,
// and the tests' placed cursor; mouse capture and screen-to-client points. Depends on the window.
#pragma once
#include "platform/win_types.h"

BOOL GetCursorPos(POINT* p);
BOOL ScreenToClient(HWND hwnd, POINT* p);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();

// The pointer the keyboard and gamepads steer: while it is set, GetCursorPos reports this point
// (client pixels) instead of the mouse. The real mouse moving or pressing a button takes the
// cursor back at once. With showPointer the mouse pointer is moved there too, so the player
// sees a point that nothing drawn marks (the aim of a cannon); that move hands nothing back.
void SetKeyboardCursor(int clientX, int clientY, bool showPointer = false);
void ReleaseKeyboardCursor();
bool KeyboardCursorActive();

// Tests: place the cursor (client pixels) instead of reading the mouse.
void SetTestCursor(bool enabled, int clientX = 0, int clientY = 0);

// For the message queue: the real mouse moved to, or pressed a button at, (x, y) in the window.
void NoteMouseUsed(int x, int y, bool moved);
