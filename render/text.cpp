// The engine's fonts and text: creating a font for the window and drawing formatted text at
// fractions of the window size.
#include <cstdarg>
#include <cstdio>

#include "d3dutil/d3dx_font.h"
#include "platform/debug_log.h"
#include "render/d3d_engine.h"
#include "render/font.h"

FontRecord D3DEngine::D3D_LoadFont(int32_t height, int32_t weight, int32_t screenWidth,
                                   int32_t screenHeight, const char* faceName) {
    FontRecord record;
    DebugLog().Write("D3D_LoadFont\n  -->D3DXCreateFont(...) // Height = %i\n", height);
    // The width 0, one mip level and no italics are passed with default charset, precision,
    // quality and pitch. On failure the record keeps a null font and a zero window size, and
    // PrintTextV then draws nothing with it.
    if (FAILED(D3DXCreateFontA(g_pd3dDevice, height, 0, (UINT)weight, 1, 0, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                               faceName, &record.font)))
        return record;
    record.screenWidth = screenWidth;
    record.screenHeight = screenHeight;
    DebugLog().Write("  -->D3D_LoadFont done.\n\n");
    return record;
}

void D3DEngine::PrintText(FontRecord font, D3DCOLOR colour, float x, float y, const char* format,
                          ...) {
    va_list args;
    va_start(args, format);
    // The variadic call only forwards its arguments, so both entry points format and place text
    // alike.
    PrintTextV(font, colour, x, y, format, args);
    va_end(args);
}

void D3DEngine::PrintTextV(FontRecord font, D3DCOLOR colour, float x, float y, const char* format,
                           va_list args) {
    if (!format || !font.font) return;
    // Only the top-left corner comes from the fractions: x = 0.5 on an 800-pixel window starts at
    // pixel 400. The right and bottom edges are the window size, and DT_NOCLIP lets text run past
    // them.
    RECT rect = {FractionToPixel(x, font.screenWidth), FractionToPixel(y, font.screenHeight),
                 font.screenWidth, font.screenHeight};
    char text[printTextBufferSize];
    // Longer text is cut to 699 characters. A formatting error draws nothing.
    if (vsnprintf(text, sizeof text, format, args) < 0) return;
    font.font->DrawTextA(nullptr, text, -1, &rect, DT_NOCLIP, colour);
}
