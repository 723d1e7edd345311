// Fonts of the engine: creation, release and text placed by fractions of the window.
#include "render/font.h"

#include <cstdarg>
#include <cstdio>

#include "d3dutil/d3dx_font.h"
#include "render/d3d_engine.h"
#include "platform/debug_log.h"

FontRecord D3DEngine::D3D_LoadFont(int32_t height, int32_t weight, int32_t screenWidth,
                                   int32_t screenHeight, const char* faceName) {
    FontRecord record;
    DebugLog().Write("D3D_LoadFont\n  -->D3DXCreateFont(...) // Height = %i\n", height);
    if (FAILED(D3DXCreateFontA(g_pd3dDevice, height, 0, (UINT)weight, 1, 0, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                               faceName, &record.font)))
        return record;
    record.screenWidth = screenWidth;
    record.screenHeight = screenHeight;
    DebugLog().Write("  -->D3D_LoadFont done.\n\n");
    return record;
}

FontRecord D3D_DestroyFont(FontRecord font) {
    DebugLog().Write("D3D_DestroyFont()\n");
    if (font.font) {
        DebugLog().Write("  --> Release font\n");
        font.font->Release();
        font.font = nullptr;
        DebugLog().Write("  --> D3D_DestroyFont() done.\n\n");
    }
    return font;
}

int32_t FractionToPixel(float fraction, int32_t size) {
    double pixel = (double)fraction * size;
    // Beyond these the text is off screen anyway; the bounds also keep NaN and huge values
    // out of the integer conversion.
    if (!(pixel > -65536.0)) return -65536;
    if (!(pixel < 65536.0)) return 65536;
    return (int32_t)pixel;
}

void D3DEngine::PrintText(FontRecord font, D3DCOLOR colour, float x, float y, const char* format,
                          ...) {
    va_list args;
    va_start(args, format);
    PrintTextV(font, colour, x, y, format, args);
    va_end(args);
}

void D3DEngine::PrintTextV(FontRecord font, D3DCOLOR colour, float x, float y, const char* format,
                           va_list args) {
    if (!format || !font.font) return;
    RECT rect = {FractionToPixel(x, font.screenWidth), FractionToPixel(y, font.screenHeight),
                 font.screenWidth, font.screenHeight};
    char text[printTextBufferSize];
    if (vsnprintf(text, sizeof text, format, args) < 0) return;
    font.font->DrawTextA(nullptr, text, -1, &rect, DT_NOCLIP, colour);
}
