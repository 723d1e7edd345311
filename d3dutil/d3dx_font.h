// Fonts the way D3DX offers them: a face made for one cell height and weight, rasterised once by
// FreeType into a glyph atlas, and DrawText that lays out ANSI text on whole pixels, left and
// top aligned, one line per "\n", without wrapping or clipping.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9.h"

enum : DWORD { DT_TOP = 0, DT_LEFT = 0, DT_NOCLIP = 0x100 };
enum : UINT { FW_NORMAL = 400, FW_SEMIBOLD = 600 };
enum : DWORD { DEFAULT_CHARSET = 1, OUT_DEFAULT_PRECIS = 0, DEFAULT_QUALITY = 0 };
enum : DWORD { DEFAULT_PITCH = 0, FF_DONTCARE = 0 };

// Pixel metrics of a face at one requested height.
struct FontMetrics {
    int ppem;       // em size in pixels
    int ascent;     // baseline, in pixels below the top of the cell
    int lineHeight; // cell height: the step from one line to the next
};

// A positive height is the cell height (ascent + descent), a negative one the em height, as in
// GDI. The other arguments are the face's design units; descent is positive.
FontMetrics FontMetricsFor(int height, int unitsPerEm, int ascent, int descent);

struct FontGlyph {
    int16_t atlasX, atlasY; // ink box in the atlas
    int16_t width, height;  // ink box size; 0 for blanks
    int16_t left, top;      // ink box relative to the pen: right of it, above the baseline
    int16_t advance;        // pen step
};

// Everything rasterised for one font, before any of it reaches the device.
struct FontRaster {
    FontMetrics metrics;
    FontGlyph glyphs[256]; // by ANSI (Windows-1252) byte; control bytes stay empty
    int atlasWidth, atlasHeight;
    std::vector<uint8_t> coverage; // atlasWidth × atlasHeight, top row first
};

// The installed file standing in for a Windows face name and weight ("Arial" is Liberation Sans;
// above weight 550 its bold face); empty when none is found. No fontconfig: known folders first,
// then a search of the font folders.
std::string FindFontFile(const char* faceName, unsigned weight = FW_NORMAL);

// Above weight 550 the family's bold face is drawn as it is. Only a family without an installed
// bold face gets the synthetic bold: strokes and advances one pixel wider.
bool RasteriseFont(const char* faceName, int height, unsigned weight, FontRaster* out);

// The text as it is laid out from pixel column left when the room ends at column right: a line
// whose pen would pass right breaks at its last space that still fits, and that space becomes
// the line break; every other character stays as it is. A word wider than the room stays whole
// and breaks at the space after it.
std::string FitLines(const FontGlyph* glyphs, const char* text, size_t length, int64_t left,
                     int64_t right);
// The width, as a share of the font's own, a text block from column left is drawn at when the
// room ends at column right: 1 when every line fits; when lines overflow by a little (at most
// 5 %), the share that makes the widest of those fit (the pen steps shrink by it, the glyphs
// stay sharp). Lines that overflow by more are left to FitLines, so a line a few pixels too wide
// is drawn a little narrower rather than leave a word alone.
float FitScale(const FontGlyph* glyphs, const char* text, size_t length, int64_t left,
               int64_t right);

struct ID3DXFont {
    IDirect3DDevice9* device;
    FontMetrics metrics;
    FontGlyph glyphs[256];
    IDirect3DTexture9* atlas;

    // Draws count bytes of text (all of it when count < 0) from the rectangle's top-left corner in
    // the colour given; returns the height of the text drawn. Alignment and clipping flags are
    // not offered: text is always left and top aligned and never clipped, but a line that would
    // run past the back buffer's right edge is drawn a little narrower if that makes it fit
    // (FitScale), else continues on the next line (FitLines), so no text is cut off by the
    // window. The sprite must be null. Every device state touched is given back before it
    // returns.
    int DrawTextA(void* sprite, const char* text, int count, RECT* rect, DWORD format,
                  D3DCOLOR colour);
    ULONG Release();
};

// Width, mip levels, italic, character set, precision, quality and pitch are accepted and
// ignored: the face keeps its own aspect and is drawn upright with grey anti-aliasing.
HRESULT D3DXCreateFontA(IDirect3DDevice9* device, int height, UINT width, UINT weight,
                        UINT mipLevels, BOOL italic, DWORD charSet, DWORD outputPrecision,
                        DWORD quality, DWORD pitchAndFamily, const char* faceName,
                        ID3DXFont** font);
