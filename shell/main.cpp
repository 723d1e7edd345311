#include <SDL.h>

#include "shell/app.h"

int main(int, char**) {
    int code = WinMain(nullptr, nullptr, "", SW_SHOWDEFAULT);
    SDL_Quit();
    return code;
}
