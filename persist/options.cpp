// Reading and writing the options file, number by number as the game always read it.
#include "persist/options.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "platform/asset_manifest.h"
#include "platform/paths.h"
#include "platform/safe_save.h"
#include "state/game_state.h"

// Reads numbers the way scanf's "%i" does: white space, a sign, then 0x for hexadecimal or a
// leading 0 for octal. A value that cannot be read stops every later read, as a failed scanf
// leaves the bad text in place. Values beyond int saturate instead of wrapping.
struct NumberReader {
    FILE* f;
    bool stuck = false;

    int Peek() {
        int c = fgetc(f);
        if (c != EOF) ungetc(c, f);
        return c;
    }

    bool Read(int32_t* out) {
        if (stuck) return false;
        int c;
        while ((c = fgetc(f)) != EOF && isspace(c)) {
        }
        bool negative = false;
        if (c == '+' || c == '-') {
            negative = c == '-';
            c = fgetc(f);
        }
        int base = 10;
        bool any = false;
        if (c == '0') {
            any = true;
            int n = Peek();
            if (n == 'x' || n == 'X') {
                fgetc(f);
                if (!isxdigit(Peek())) {
                    stuck = true;
                    return false;
                }
                base = 16;
                any = false;
            } else {
                base = 8;
            }
            c = fgetc(f);
        }
        long long value = 0;
        for (;; c = fgetc(f)) {
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                break;
            if (digit >= base) break;
            any = true;
            if (value < (long long)INT_MAX + 1) value = value * base + digit;
        }
        if (c != EOF) ungetc(c, f);
        if (!any) {
            stuck = true;
            return false;
        }
        if (negative) value = -value;
        if (value > INT_MAX) value = INT_MAX;
        if (value < INT_MIN) value = INT_MIN;
        *out = (int32_t)value;
        return true;
    }
};

bool LoadOptionsFrom(const char* path) {
    RemoveInterruptedSave(path);
    FILE* f = fopen(path, "r");
    if (!f) return false;
    // A directory opens for reading on this platform but reads nothing: it is no options file.
    struct stat info;
    if (fstat(fileno(f), &info) != 0 || !S_ISREG(info.st_mode)) {
        fclose(f);
        return false;
    }
    NumberReader in{f};
    in.Read(&game.options.screenWidth);
    in.Read(&game.options.screenHeight);
    in.Read(&game.options.particleLevel);
    int32_t flag = 0;
    in.Read(&flag);
    game.options.optionFlag = flag != 0;
    in.Read(&flag);
    game.options.renderBackground = flag != 0;
    fclose(f);
    return game.options.screenWidth >= MinScreenSize && game.options.screenWidth <= MaxScreenSize &&
           game.options.screenHeight >= MinScreenSize &&
           game.options.screenHeight <= MaxScreenSize &&
           game.options.particleLevel >= MinParticleLevel &&
           game.options.particleLevel <= MaxParticleLevel;
}

bool SaveOptionsTo(const char* path) {
    char text[128];
    int n =
        snprintf(text, sizeof text, "%i\n%i\n%i\n%s\n%s\nEOF\n", game.options.screenWidth,
                 game.options.screenHeight, game.options.particleLevel,
                 game.options.optionFlag ? "1" : "0", game.options.renderBackground ? "1" : "0");
    return n > 0 && n < (int)sizeof text && SaveFileSafely(path, text, (size_t)n);
}

bool LoadOptions() {
    return LoadOptionsFrom(NativePath(assets::OptionsFile).c_str());
}

bool SaveOptions() {
    if (!SaveOptionsTo(NativePath(assets::OptionsFile).c_str())) return false;
    // The particle list is rebuilt here with the new level once the particle system exists.
    return true;
}
