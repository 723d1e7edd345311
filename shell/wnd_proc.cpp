#include "shell/wnd_proc.h"

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_PAINT: return 0; // all drawing is done by the frame
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
