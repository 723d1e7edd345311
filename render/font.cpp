// Releasing a font and placing text by fractions of the window.
#include "render/font.h"

#include "d3dutil/d3dx_font.h"
#include "platform/debug_log.h"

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
