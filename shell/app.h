// The process: entry, start-up in its fixed order, the non-blocking main loop and the tear-down.
#pragma once
#include "platform/win32.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
void RegisterWindowClass(HINSTANCE instance);
int InitGame(HINSTANCE instance, int showCommand);
// One turn of the loop, never blocking: dispatch the next waiting message, or else run an idle
// turn (board rotation, then the frame). False once WM_QUIT arrives, with its code.
bool MainLoopTurn(int* exitCode);
// Runs until WM_QUIT; returns its exit code.
int RunMainLoop();
void ShutdownGame();
