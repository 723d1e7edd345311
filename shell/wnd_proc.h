// The main window's procedure: every mouse and keyboard input reaches the game here, plus the
// board rotation the main loop polls while the right button is held.
#pragma once
#include "platform/win32.h"

enum : UINT { IDM_ABOUT = 104, IDM_EXIT = 105 };

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Every idle turn, before the frame: turns the board by the cursor's travel while dragging.
void UpdateBoardRotation();
// The character a virtual key types in the text fields (low byte of the code), or 0. Letters
// are lower case unless Shift is held.
char KeyToChar(WPARAM key);
