#include "frontend/menu.h"

D3DCOLOR MenuTextColour(bool worldDrawn, int32_t mapId) {
    return worldDrawn && mapId != 1001 ? 0xFF000000 : 0xFFFFFFFF;
}

void DrawMenu() {}
