// The remembered online user name: read at start-up, written when a score is sent with it.
#include "persist/user_name.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/asset_manifest.h"
#include "platform/paths.h"
#include "platform/safe_save.h"
#include "state/game_state.h"

void LoadUserName() {
    MenuState& menu = game.menu;
    menu.userName[0] = 0;
    menu.userNameLength = 0;
    FILE* f = fopen(NativePath(assets::UserNameFile).c_str(), "rb");
    if (!f) return;
    char line[64] = {};
    size_t n = fread(line, 1, sizeof line - 1, f);
    fclose(f);
    // The name as the entry would have taken it: letters and digits of the main block, up to 20.
    char name[21] = {};
    int length = 0;
    for (size_t i = 0; i < n && length < 20; ++i) {
        unsigned char c = (unsigned char)line[i];
        if (c == '\n' || c == '\r') break;
        if (!isascii(c) || !isalnum(c)) return; // not a name we wrote: forget it
        name[length++] = (char)c;
    }
    memcpy(menu.userName, name, sizeof name);
    menu.userNameLength = (int8_t)length;
}

bool SaveUserName() {
    char line[24];
    size_t length = strnlen(game.menu.userName, 20);
    memcpy(line, game.menu.userName, length);
    line[length] = '\n';
    return SaveFileSafely(NativePath(assets::UserNameFile).c_str(), line, length + 1);
}
