// The process entry: hands over to WinMain as the window system would, then lets the platform go.
#include "platform/win32.h"
#include "shell/app.h"

int main(int, char**) {
    int code = WinMain(nullptr, nullptr, "", SW_SHOWDEFAULT);
    ClosePlatform();
    return code;
}
