// The platform's reset: every file that keeps process state puts its own share back.
#include "platform/platform_reset.h"

void ResetPlatform() {
    ResetClock();
    ResetRandom();
    ResetWindowClass();
    ResetMessageQueue();
    ResetCursor();
    ResetMessageBoxes();
    ResetDialogsAndUrls();
    ResetGamepads();
    ResetKeptLayers();
}
