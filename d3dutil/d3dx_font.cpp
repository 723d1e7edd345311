// Font rasterising with FreeType and text drawing as textured quads, as the D3DX font does.
#include "d3dutil/d3dx_font.h"
#include "d3dutil/d3dx_math.h"
#include "platform/asset_manifest.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>

namespace fs = std::filesystem;

FontMetrics FontMetricsFor(int height, int unitsPerEm, int ascent, int descent) {
    FontMetrics m = {0, 0, 0};
    int cell = ascent + descent;
    if (height == 0 || unitsPerEm <= 0 || ascent <= 0 || cell <= 0) return m;
    if (height > 0) {
        m.ppem = (int)std::lround((double)height * unitsPerEm / cell);
        m.lineHeight = height;
    } else {
        m.ppem = -height;
        m.lineHeight = (int)std::lround((double)m.ppem * cell / unitsPerEm);
    }
    // Rounded from the design units: FreeType's own rounded ascender can be a pixel off.
    m.ascent = (int)std::lround((double)ascent * m.ppem / unitsPerEm);
    return m;
}

// --- finding the face ---

// Liberation has the metrics of the Windows core faces; anything else falls back to the sans.
// Above weight 550 the font mapper takes the family's bold face, as GDI does.
static const char* FontFileName(const char* faceName, bool bold) {
    if (faceName && strcasecmp(faceName, "Times New Roman") == 0)
        return bold ? assets::SerifBoldFontFile : assets::SerifFontFile;
    if (faceName && strcasecmp(faceName, "Courier New") == 0)
        return bold ? assets::MonoBoldFontFile : assets::MonoFontFile;
    return bold ? assets::SansBoldFontFile : assets::SansFontFile;
}

static bool WantsBoldFace(unsigned weight) {
    return weight > 550;
}

static std::string SearchFolder(const fs::path& root, const char* file) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return {};
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == file && it->is_regular_file(ec)) return it->path().string();
    }
    return {};
}

std::string FindFontFile(const char* faceName, unsigned weight) {
    const char* file = FontFileName(faceName, WantsBoldFace(weight));
    static const char* const knownFolders[] = {
        "/usr/share/fonts/truetype/liberation2", // Debian, Ubuntu
        "/usr/share/fonts/truetype/liberation",
        "/usr/share/fonts/liberation-sans-fonts", // Fedora
        "/usr/share/fonts/liberation",            // Arch
        "/usr/share/fonts/TTF",
    };
    std::error_code ec;
    for (const char* folder : knownFolders) {
        fs::path p = fs::path(folder) / file;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    std::vector<fs::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = getenv("HOME")) {
        roots.push_back(fs::path(home) / ".local/share/fonts");
        roots.push_back(fs::path(home) / ".fonts");
    }
    for (const fs::path& root : roots) {
        std::string found = SearchFolder(root, file);
        if (!found.empty()) return found;
    }
    return {};
}

// --- rasterising ---

// Windows-1252: bytes 0x80..0x9F are its own; the rest of the upper half is Latin-1.
static const uint16_t cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

static unsigned AnsiToUnicode(unsigned byte) {
    if (byte < 0x20 || byte == 0x7F) return 0;
    if (byte >= 0x80 && byte < 0xA0) return cp1252High[byte - 0x80];
    return byte;
}

// Fonts beyond this cell height are refused: the atlas would grow without bound.
static const int maxFontHeight = 256;

// Shelf packing with one empty texel around every glyph, so exact sampling never bleeds.
static bool PackGlyphs(FontGlyph* glyphs, int width, int* height) {
    int x = 1, y = 1, shelf = 0;
    for (int c = 0; c < 256; ++c) {
        FontGlyph& g = glyphs[c];
        if (!g.width || !g.height) continue;
        if (g.width + 2 > width) return false;
        if (x + g.width + 1 > width) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g.atlasX = (int16_t)x;
        g.atlasY = (int16_t)y;
        x += g.width + 1;
        shelf = std::max(shelf, (int)g.height);
    }
    int used = y + shelf + 1;
    *height = 1;
    while (*height < used)
        *height *= 2;
    return *height <= width * 2;
}

// syntheticBold: GDI's stand-in for a family without a bold face.
static bool RasteriseFace(FT_Face face, int height, bool syntheticBold, FontRaster* out) {
    int ascent = face->ascender, descent = -face->descender;
    // GDI builds its cell from the Windows metrics when the face has them.
    auto* os2 = (const TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    out->metrics = FontMetricsFor(height, face->units_per_EM, ascent, descent);
    if (out->metrics.ppem <= 0 || FT_Set_Pixel_Sizes(face, 0, (FT_UInt)out->metrics.ppem))
        return false;

    std::vector<uint8_t> ink[256];
    for (unsigned c = 0; c < 256; ++c) {
        FontGlyph& g = out->glyphs[c];
        g = FontGlyph{};
        unsigned code = AnsiToUnicode(c);
        if (!code) continue;
        // A character the face lacks shows the face's missing-glyph box (index 0).
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP)) continue;
        FT_GlyphSlot slot = face->glyph;
        // GDI's synthetic bold: the regular outline one pixel wider to the right.
        if (syntheticBold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_EmboldenXY(&slot->outline, 64, 0);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) continue;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = (int16_t)(((slot->advance.x + 32) >> 6) + (syntheticBold ? 1 : 0));
        if (!bm.width || !bm.rows || bm.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
        g.width = (int16_t)bm.width;
        g.height = (int16_t)bm.rows;
        g.left = (int16_t)slot->bitmap_left;
        g.top = (int16_t)slot->bitmap_top;
        ink[c].resize((size_t)bm.width * bm.rows);
        for (unsigned r = 0; r < bm.rows; ++r)
            memcpy(&ink[c][(size_t)r * bm.width], bm.buffer + (ptrdiff_t)r * bm.pitch, bm.width);
    }

    int width = 256, atlasHeight = 0;
    while (!PackGlyphs(out->glyphs, width, &atlasHeight))
        if ((width *= 2) > 4096) return false;
    out->atlasWidth = width;
    out->atlasHeight = atlasHeight;
    out->coverage.assign((size_t)width * atlasHeight, 0);
    for (int c = 0; c < 256; ++c) {
        const FontGlyph& g = out->glyphs[c];
        for (int r = 0; r < g.height; ++r)
            memcpy(&out->coverage[(size_t)(g.atlasY + r) * width + g.atlasX],
                   &ink[c][(size_t)r * g.width], g.width);
    }
    return true;
}

bool RasteriseFont(const char* faceName, int height, unsigned weight, FontRaster* out) {
    if (!out || height == 0 || std::abs(height) > maxFontHeight) return false;
    std::string path = FindFontFile(faceName, weight);
    bool syntheticBold = false;
    if (path.empty() && WantsBoldFace(weight)) {
        // No bold face installed: the regular face made bold, as GDI does for such families.
        path = FindFontFile(faceName, FW_NORMAL);
        syntheticBold = true;
    }
    if (path.empty()) return false;
    FT_Library library;
    if (FT_Init_FreeType(&library)) return false;
    FT_Face face;
    bool ok = FT_New_Face(library, path.c_str(), 0, &face) == 0;
    if (ok) {
        ok = RasteriseFace(face, height, syntheticBold, out);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ok;
}

// --- the font object ---

HRESULT D3DXCreateFontA(IDirect3DDevice9* device, int height, UINT, UINT weight, UINT, BOOL, DWORD,
                        DWORD, DWORD, DWORD, const char* faceName, ID3DXFont** font) {
    if (!font) return D3DERR_INVALIDCALL;
    *font = nullptr;
    if (!device) return D3DERR_INVALIDCALL;
    FontRaster raster;
    if (!RasteriseFont(faceName, height, weight, &raster)) return D3DERR_NOTAVAILABLE;

    // White texels carrying the coverage as alpha: the vertex colour tints them.
    std::vector<uint32_t> argb(raster.coverage.size());
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = ((uint32_t)raster.coverage[i] << 24) | 0x00FFFFFFu;
    IDirect3DTexture9* atlas =
        device->CreateTextureFromArgb(argb.data(), raster.atlasWidth, raster.atlasHeight);
    if (!atlas) return D3DERR_NOTAVAILABLE;

    auto* f = new ID3DXFont{};
    f->device = device;
    f->metrics = raster.metrics;
    memcpy(f->glyphs, raster.glyphs, sizeof f->glyphs);
    f->atlas = atlas;
    *font = f;
    return D3D_OK;
}

ULONG ID3DXFont::Release() {
    if (atlas) atlas->Release();
    delete this;
    return 0;
}

namespace {

struct TextVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
const DWORD textFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
const int quadsPerBatch = 1024;

struct RenderStateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

// Flat, blended, unlit text over whatever is drawn: no depth, fog, culling or alpha test.
const RenderStateValue textRenderStates[] = {
    {D3DRS_ZENABLE, D3DZB_FALSE},
    {D3DRS_ZWRITEENABLE, 0},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_LIGHTING, 0},
    {D3DRS_FOGENABLE, 0},
    {D3DRS_ALPHATESTENABLE, 0},
    {D3DRS_ALPHABLENDENABLE, 1},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
};
const int textRenderStateCount = sizeof textRenderStates / sizeof textRenderStates[0];

struct StageValue {
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
};

// Colour from the vertex, alpha from the glyph coverage times the vertex alpha.
const StageValue textStageStates[] = {
    {D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
};
const int textStageStateCount = sizeof textStageStates / sizeof textStageStates[0];

// The device state text drawing changes, kept to be given back afterwards.
struct SavedState {
    DWORD renderStates[textRenderStateCount];
    DWORD stageStates[textStageStateCount];
    D3DXMATRIX world, view, projection;
    IDirect3DTexture9* texture;
    DWORD fvf;
};

void SaveState(IDirect3DDevice9* d, SavedState* s) {
    for (int i = 0; i < textRenderStateCount; ++i)
        d->GetRenderState(textRenderStates[i].state, &s->renderStates[i]);
    for (int i = 0; i < textStageStateCount; ++i)
        s->stageStates[i] = d->textureStageState[textStageStates[i].type];
    d->GetTransform(D3DTS_WORLD, &s->world);
    d->GetTransform(D3DTS_VIEW, &s->view);
    d->GetTransform(D3DTS_PROJECTION, &s->projection);
    s->texture = d->texture;
    s->fvf = d->fvf;
}

void RestoreState(IDirect3DDevice9* d, const SavedState& s) {
    for (int i = 0; i < textRenderStateCount; ++i)
        if (s.renderStates[i] != textRenderStates[i].value)
            d->SetRenderState(textRenderStates[i].state, s.renderStates[i]);
    for (int i = 0; i < textStageStateCount; ++i)
        if (s.stageStates[i] != textStageStates[i].value)
            d->SetTextureStageState(0, textStageStates[i].type, s.stageStates[i]);
    d->SetTransform(D3DTS_WORLD, &s.world);
    d->SetTransform(D3DTS_VIEW, &s.view);
    d->SetTransform(D3DTS_PROJECTION, &s.projection);
    d->SetTexture(0, s.texture);
    d->SetFVF(s.fvf);
}

void SetTextState(IDirect3DDevice9* d, const SavedState& s, IDirect3DTexture9* atlas) {
    for (int i = 0; i < textRenderStateCount; ++i)
        if (s.renderStates[i] != textRenderStates[i].value)
            d->SetRenderState(textRenderStates[i].state, textRenderStates[i].value);
    for (int i = 0; i < textStageStateCount; ++i)
        if (s.stageStates[i] != textStageStates[i].value)
            d->SetTextureStageState(0, textStageStates[i].type, textStageStates[i].value);
    // Vertices in back-buffer pixels, y down: x 0..w → −1..1, y 0..h → 1..−1. Quad edges on
    // whole pixels with texels mapped one to one keep the glyphs exactly as rasterised.
    D3DXMATRIX identity, pixels;
    D3DXMatrixIdentity(&identity);
    memset(&pixels, 0, sizeof pixels);
    pixels.m[0][0] = 2.0f / (float)d->backBufferWidth;
    pixels.m[1][1] = -2.0f / (float)d->backBufferHeight;
    pixels.m[3][0] = -1.0f;
    pixels.m[3][1] = 1.0f;
    pixels.m[3][2] = 0.5f;
    pixels.m[3][3] = 1.0f;
    d->SetTransform(D3DTS_WORLD, &identity);
    d->SetTransform(D3DTS_VIEW, &identity);
    d->SetTransform(D3DTS_PROJECTION, &pixels);
    d->SetTexture(0, atlas);
    d->SetFVF(textFvf);
}

const uint16_t* QuadIndices() {
    static uint16_t indices[quadsPerBatch * 6];
    static bool built = false;
    if (!built) {
        for (int q = 0; q < quadsPerBatch; ++q) {
            const uint16_t v = (uint16_t)(q * 4);
            const uint16_t quad[6] = {v, (uint16_t)(v + 1), (uint16_t)(v + 2),
                                      v, (uint16_t)(v + 2), (uint16_t)(v + 3)};
            memcpy(&indices[q * 6], quad, sizeof quad);
        }
        built = true;
    }
    return indices;
}

void DrawQuads(IDirect3DDevice9* d, const std::vector<TextVertex>& vertices) {
    if (vertices.empty()) return;
    UINT quads = (UINT)(vertices.size() / 4);
    d->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, quads * 4, quads * 2, QuadIndices(),
                              D3DFMT_INDEX16, vertices.data(), sizeof(TextVertex));
}

} // namespace

std::string FitLines(const FontGlyph* glyphs, const char* text, size_t length, int64_t left,
                     int64_t right) {
    std::string fitted(text, length);
    int64_t pen = left;
    size_t breakAt = std::string::npos; // the last space of this line so far
    int64_t penAfterBreak = 0;          // the pen just after that space
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = (unsigned char)fitted[i];
        if (c == '\n') {
            pen = left;
            breakAt = std::string::npos;
            continue;
        }
        if (c == ' ' && pen > right) {
            // A word wider than the room has just ended: it keeps its line alone.
            fitted[i] = '\n';
            pen = left;
            breakAt = std::string::npos;
            continue;
        }
        if (c == ' ') {
            breakAt = i;
            pen += glyphs[c].advance;
            penAfterBreak = pen;
            continue;
        }
        pen += glyphs[c].advance;
        if (pen > right && breakAt != std::string::npos) {
            fitted[breakAt] = '\n';
            pen = left + (pen - penAfterBreak);
            breakAt = std::string::npos;
        }
    }
    return fitted;
}

float FitScale(const FontGlyph* glyphs, const char* text, size_t length, int64_t left,
               int64_t right) {
    const int64_t room = right - left;
    if (room <= 0) return 1.0f;
    float scale = 1.0f;
    int64_t width = 0;
    for (size_t i = 0; i <= length; ++i) {
        if (i == length || text[i] == '\n') {
            // A little too wide: at most 5 % over the room.
            if (width > room && width * 100 <= room * 105)
                scale = std::min(scale, (float)room / (float)width);
            width = 0;
            continue;
        }
        width += glyphs[(unsigned char)text[i]].advance;
    }
    return scale;
}

int ID3DXFont::DrawTextA(void*, const char* text, int count, RECT* rect, DWORD, D3DCOLOR colour) {
    if (!text || !rect || !device || !atlas) return 0;
    size_t length = count < 0 ? strlen(text) : strnlen(text, (size_t)count);
    if (!length) return 0;
    const int64_t right = (int64_t)device->backBufferWidth;
    // Shrunk to two pixels short of the edge: a last glyph's ink may reach past its advance.
    const float scale = FitScale(glyphs, text, length, rect->left, right - 2);
    // Wrapped at the room the smaller glyphs have: what still does not fit goes on a new line.
    const int64_t scaledRight = rect->left + std::llround((double)(right - rect->left) / scale);
    const std::string fitted = FitLines(glyphs, text, length, rect->left, scaledRight);
    text = fitted.c_str();

    SavedState saved;
    SaveState(device, &saved);
    SetTextState(device, saved, atlas);

    const float texelU = 1.0f / (float)atlas->width, texelV = 1.0f / (float)atlas->height;
    // Kept between calls: text is drawn every frame, from the one thread.
    static std::vector<TextVertex> vertices;
    vertices.clear();
    // Pen positions in the font's own pixels from the rectangle's left edge. A block drawn
    // smaller is drawn condensed: each glyph keeps its rasterised pixels, one to one and sharp,
    // and only the pen steps shrink, so the line takes the room it needs.
    int64_t penX = 0, lineTop = rect->top;
    int lines = 1;
    const float left = (float)rect->left;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = (unsigned char)text[i];
        if (c == '\n') {
            penX = 0;
            lineTop += metrics.lineHeight;
            ++lines;
            continue;
        }
        const FontGlyph& g = glyphs[c];
        if (g.width && g.height) {
            float x0 = std::round(left + scale * (float)penX) + (float)g.left;
            float y0 = (float)(lineTop + metrics.ascent - g.top);
            float x1 = x0 + (float)g.width, y1 = y0 + (float)g.height;
            float u0 = g.atlasX * texelU, v0 = g.atlasY * texelV;
            float u1 = (g.atlasX + g.width) * texelU, v1 = (g.atlasY + g.height) * texelV;
            vertices.push_back({x0, y0, 0, colour, u0, v0});
            vertices.push_back({x1, y0, 0, colour, u1, v0});
            vertices.push_back({x1, y1, 0, colour, u1, v1});
            vertices.push_back({x0, y1, 0, colour, u0, v1});
            if (vertices.size() == (size_t)quadsPerBatch * 4) {
                DrawQuads(device, vertices);
                vertices.clear();
            }
        }
        penX += g.advance;
    }
    DrawQuads(device, vertices);

    RestoreState(device, saved);
    return lines * metrics.lineHeight;
}
