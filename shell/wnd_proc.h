// The main window's procedure: every mouse and keyboard input reaches the game here.
#pragma once
#include "platform/win32.h"

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
