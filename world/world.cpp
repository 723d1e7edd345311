// World catalogue, world files and world drawing, over game.world. Depends on the engine's mesh
// loading and drawing, the clock, the random generator and the message box.
#include "world/world.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/asset_manifest.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/win32.h"
#include "render/d3d_engine.h"
#include "state/game_state.h"

// Without a world: the haze of an empty scene, which leaves the menu buttons at distance 5 clear.
static const float noWorldFogStart = 8.0f, noWorldFogEnd = 28.0f;

// Object 2 of a world sways when its fog colour is exactly this.
static const uint32_t swayFogColour = 0x007FFFFE;

namespace {

// Tokens of a catalogue or world file: runs of characters between white space. A token keeps
// at most 255 characters; the rest of a longer one is read and dropped, so it can neither
// overrun anything nor turn into a keyword of its own.
enum { MaxToken = 255 };

struct TokenReader {
    FILE* file;
    char token[MaxToken + 1] = {};
    bool pending = false; // token holds one pushed back

    explicit TokenReader(FILE* f) : file(f) {}

    bool Next() {
        if (pending) {
            pending = false;
            return true;
        }
        int c;
        do {
            c = getc(file);
        } while (c != EOF && isspace(c));
        if (c == EOF) return false;
        size_t length = 0;
        while (c != EOF && !isspace(c)) {
            if (length < MaxToken) token[length++] = (char)c;
            c = getc(file);
        }
        token[length] = 0;
        return true;
    }
    void PushBack() { pending = true; }

    // Keywords are whole tokens compared in upper case; the colon is part of the keyword.
    bool Is(const char* keyword) const {
        size_t i = 0;
        for (; token[i] && keyword[i]; ++i)
            if (toupper((unsigned char)token[i]) != keyword[i]) return false;
        return token[i] == 0 && keyword[i] == 0;
    }

    // A value is the next token when it starts with a number, the way scanf would read it: an
    // integer in C notation (decimal, 0x hexadecimal, leading-0 octal), a real, or hexadecimal
    // with or without 0x. Anything after the number in the same token is dropped. A token that
    // is no number is left for the caller's next read and the value counts as missing.
    bool Integer(int32_t* value) {
        if (!Next()) return false;
        char* end = nullptr;
        errno = 0;
        long long v = strtoll(token, &end, 0);
        if (end == token) return Refuse();
        // Out of range saturates, as strtol itself does.
        *value = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
        return true;
    }
    bool Real(float* value) {
        if (!Next()) return false;
        char* end = nullptr;
        float v = strtof(token, &end);
        if (end == token || !std::isfinite(v)) return Refuse(); // no "nan" or "inf" fog
        *value = v;
        return true;
    }
    bool Hexadecimal(uint32_t* value) {
        if (!Next()) return false;
        char* end = nullptr;
        unsigned long long v = strtoull(token, &end, 16);
        if (end == token) return Refuse();
        *value = (uint32_t)(v > UINT32_MAX ? UINT32_MAX : v);
        return true;
    }

  private:
    bool Refuse() {
        PushBack();
        return false;
    }
};

} // namespace

void ChooseRandomWorld() {
    FILE* f = OpenGameFile(assets::WorldCatalogueFile, "r");
    if (!f) {
        MessageBox(nullptr, "ERROR: Cannot find Worlds.dat file!", "Error", MB_OK);
        return;
    }
    TokenReader reader(f);
    int32_t count = 0;
    reader.Integer(&count);
    if (count <= 0) {
        // A negative count has no worlds in it either.
        MessageBox(nullptr, "ERROR: Not enough maps", "Error", MB_OK);
        fclose(f);
        return;
    }
    const uint32_t r = Random() % (uint32_t)count;
    // The chosen name is the (r + 1)-th; a catalogue with fewer names than it says gives its
    // last one.
    char chosen[MaxToken + 1] = {};
    for (uint32_t i = 0; i <= r && reader.Next(); ++i)
        memcpy(chosen, reader.token, sizeof chosen);
    fclose(f);
    if (!chosen[0]) {
        // Not even one name: there is nothing to load, and a box says so.
        MessageBox(nullptr, "ERROR: Not enough maps", "Error", MB_OK);
        return;
    }
    LoadWorld(chosen);
}

void LoadWorld(const char* fileName) {
    if (!game.options.renderBackground) {
        FreeWorldObjects(game.process.engine);
        game.world.fogEnd = noWorldFogEnd;
        game.world.mapId = NoWorldMapId;
        game.world.fogStart = noWorldFogStart;
        return;
    }
    ForceLoadWorld(fileName);
}

void ForceLoadWorld(const char* fileName) {
    FILE* f = OpenGameFile(fileName ? fileName : "", "r");
    if (!f) {
        MessageBox(nullptr, "Cannot open world file", "Error", MB_OK);
        return;
    }
    D3DEngine* engine = game.process.engine;
    TokenReader reader(f);

    // First pass: the size of the object table, wherever it stands; only the first counts.
    bool counted = false;
    while (!counted && reader.Next()) {
        if (!reader.Is("TOTAL_OBJECTS:")) continue;
        int32_t count = 0;
        reader.Integer(&count);
        AllocateWorldObjects(count, engine);
        counted = true;
    }

    // Second pass: the objects, their fog and texture folders, up to END. A file that never
    // says how many objects it has keeps the table of the world before it untouched: its object
    // and fog lines are ignored rather than written into a table sized for another world.
    if (counted) {
        rewind(f);
        reader.pending = false;
        uint32_t n = 0;
        char texturePath[MaxToken + 1] = {};
        while (reader.Next() && !reader.Is("END")) {
            if (reader.Is("OBJECT:")) {
                if (!reader.Next()) break;
                LoadWorldObject(reader.token, texturePath, (int32_t)n, engine);
                ++n; // also for an object that was ignored
            } else if (reader.Is("FOG:")) {
                int32_t index = 0, enabled = 0;
                float start = 0, end = 0;
                uint32_t colour = 0;
                // Missing values count as 0; the reads stop at the first one that is missing.
                if (reader.Integer(&index) && reader.Integer(&enabled) && reader.Real(&start) &&
                    reader.Real(&end))
                    reader.Hexadecimal(&colour);
                SetObjectFog(index, enabled, start, end, colour);
            } else if (reader.Is("TEXTURE_PATH:")) {
                if (!reader.Next()) break;
                memcpy(texturePath, reader.token, sizeof texturePath);
            }
        }
    }

    // Third pass over the whole file: the scene's fog range and map id. The last one of each
    // wins; one that is missing keeps the value of the world before.
    rewind(f);
    reader.pending = false;
    while (reader.Next()) {
        if (reader.Is("FOG_START:"))
            reader.Real(&game.world.fogStart);
        else if (reader.Is("FOG_END:"))
            reader.Real(&game.world.fogEnd);
        else if (reader.Is("MAPID:"))
            reader.Integer(&game.world.mapId);
    }
    fclose(f);
}

void AllocateWorldObjects(int32_t count, D3DEngine* engine) {
    FreeWorldObjects(engine);
    World& w = game.world;
    if (w.objects) return; // the old meshes could not be released: keep them rather than leak
    // The table has 8 bits for its size; a larger count keeps only those, so a file can never
    // ask for more than 255 entries.
    const uint8_t entries = (uint8_t)count;
    w.objectCount = entries;
    ++w.revision;
    if (entries == 0) return;
    w.objects = new MeshRecord[entries]();
    w.objectFog = new ObjectFog[entries]();
}

void LoadWorldObject(const char* fileName, const char* texturePath, int32_t n, D3DEngine* engine) {
    World& w = game.world;
    const uint8_t slot = (uint8_t)n;
    if (!w.objects || slot >= w.objectCount || !engine) return;
    // Past 255 objects the numbers come round again; the mesh already in the slot goes first.
    if (w.objects[slot].mesh || w.objects[slot].materials) engine->DeleteXFile(w.objects[slot]);
    w.objects[slot] = engine->LoadXFile(fileName, texturePath);
    ++w.revision;
    SetObjectFog(n, 0, 0, 0, 0);
}

void SetObjectFog(int32_t n, int32_t enabled, float start, float end, uint32_t colour) {
    World& w = game.world;
    const uint8_t slot = (uint8_t)n;
    if (!w.objects || !w.objectFog || slot >= w.objectCount) return;
    w.objectFog[slot] = ObjectFog{start, end, enabled, colour};
    ++w.revision;
}

void FreeWorldObjects(D3DEngine* engine) {
    World& w = game.world;
    if (w.objects) {
        if (!engine) return; // nobody to release the meshes: keep them rather than leak them
        for (uint32_t i = 0; i < w.objectCount; ++i)
            engine->DeleteXFile(w.objects[i]);
        delete[] w.objects;
        w.objects = nullptr;
    }
    delete[] w.objectFog;
    w.objectFog = nullptr;
    w.objectCount = 0;
    ++w.revision;
}

uint32_t WorldTextColour(bool worldDrawn, int32_t mapId) {
    return worldDrawn && mapId != NoWorldMapId ? 0xFF000000u : 0xFFFFFFFFu;
}

namespace {

// The frame a world is drawn in and the order of its objects.
struct WorldDraw {
    float tx, ty, tz, yaw, pitch, roll;
    D3DEngine* engine;
};

// Sets the device fog to the object's own, as drawing it does.
void ApplyObjectFog(const ObjectFog& fog, D3DEngine* engine) {
    engine->SetRenderState(D3DRS_FOGENABLE, (uint32_t)fog.fogEnabled);
    engine->SetRenderState(D3DRS_FOGSTART, FloatBits(fog.fogStart));
    engine->SetRenderState(D3DRS_FOGEND, FloatBits(fog.fogEnd));
    engine->SetRenderState(D3DRS_FOGCOLOR, fog.fogColour);
}

void DrawObject(World& w, uint32_t i, const WorldDraw& d) {
    const ObjectFog& fog = w.objectFog[i];
    ApplyObjectFog(fog, d.engine);
    d.engine->DrawMesh(w.objects[i], d.tx, d.ty, d.tz, d.yaw, d.pitch, d.roll);
    if (i == 2 && fog.fogColour == swayFogColour) {
        // ±0.05 rad of roll and ±0.04 of pitch, about 9.4 s a swing, shown from the next
        // frame. In double: the clock's milliseconds overrun a float's precision in hours.
        const double t = timeGetTime() / 1500.0;
        w.objects[2].rotation[2] = (float)(std::sin(t) / 20.0);
        w.objects[2].rotation[1] = (float)(std::cos(t) / 25.0);
    }
}

// The device state as drawing the world object by object would leave it after object i,
// without drawing it again.
void LeaveObjectState(const World& w, uint32_t i, const WorldDraw& d) {
    ApplyObjectFog(w.objectFog[i], d.engine);
    d.engine->LeaveMeshState(w.objects[i], d.tx, d.ty, d.tz, d.yaw, d.pitch, d.roll);
}

template <typename T> void Append(std::vector<uint8_t>* key, const T& value) {
    const uint8_t* bytes = (const uint8_t*)&value;
    key->insert(key->end(), bytes, bytes + sizeof value);
}

// Everything the still objects' pixels and depths depend on: the target and the clear under
// them, every device state that drawing a mesh reads and does not set itself, the frame, and
// each still object with its fog. A world replaced or changed through the functions above
// changes the revision even where the new objects reuse the old ones' memory.
std::vector<uint8_t> StillKey(const World& w, const IDirect3DDevice9& device, const WorldDraw& d,
                              const std::vector<uint32_t>& still, bool opaque) {
    std::vector<uint8_t> key;
    key.reserve(4096);
    Append(&key, &device);
    Append(&key, device.pictureFramebuffer);
    Append(&key, device.backBufferWidth);
    Append(&key, device.backBufferHeight);
    Append(&key, device.drawableWidth);
    Append(&key, device.drawableHeight);
    Append(&key, device.clearFlags);
    Append(&key, device.clearColour);
    Append(&key, device.clearZ);
    DWORD states[D3DRS_COUNT];
    memcpy(states, device.renderState, sizeof states);
    // Set object by object while the world is drawn.
    states[D3DRS_FOGENABLE] = states[D3DRS_FOGSTART] = states[D3DRS_FOGEND] = 0;
    states[D3DRS_FOGCOLOR] = 0;
    if (opaque) // with blending and the alpha test off their settings change nothing
        states[D3DRS_SRCBLEND] = states[D3DRS_DESTBLEND] = states[D3DRS_ALPHAREF] =
            states[D3DRS_ALPHAFUNC] = 0;
    Append(&key, states);
    Append(&key, device.textureStageState);
    Append(&key, device.view);
    Append(&key, device.projection);
    for (uint32_t i = 0; i < 8; ++i) {
        Append(&key, device.lightEnabled[i]);
        if (device.lightEnabled[i]) Append(&key, device.light[i]);
    }
    Append(&key, d.tx), Append(&key, d.ty), Append(&key, d.tz);
    Append(&key, d.yaw), Append(&key, d.pitch), Append(&key, d.roll);
    Append(&key, w.revision);
    Append(&key, w.objectCount);
    for (uint32_t i : still) {
        Append(&key, i);
        Append(&key, w.objects[i].mesh);
        Append(&key, w.objects[i].rotation);
        Append(&key, w.objects[i].position);
        Append(&key, w.objectFog[i]);
    }
    return key;
}

} // namespace

void DrawWorld(float tx, float ty, float tz, float yaw, float pitch, float roll,
               D3DEngine* engine) {
    if (!engine) return;
    engine->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    World& w = game.world;
    if (!w.objects || !w.objectFog) return;
    const WorldDraw d = {tx, ty, tz, yaw, pitch, roll, engine};
    // On a software rasteriser nearly all of a frame's time goes to the pixels. When nothing in
    // the world lets anything show through, blending and the alpha test buy nothing, and the
    // painted sky (object 0, drawn first by the file's order) goes last: the depth test then
    // keeps it off every pixel the scenery has already covered. The picture is the same.
    bool opaque = !w.plainDrawing && w.objectCount > 1;
    for (uint32_t i = 0; opaque && i < w.objectCount; ++i)
        opaque = !w.objects[i].mesh || MeshIsOpaque(w.objects[i]);
    DWORD alphaTest = 1, blend = 1;
    IDirect3DDevice9* device = engine->g_pd3dDevice;
    if (opaque && device) {
        device->GetRenderState(D3DRS_ALPHATESTENABLE, &alphaTest);
        device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
        engine->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        engine->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }
    std::vector<uint32_t> order(w.objectCount);
    for (uint32_t k = 0; k < w.objectCount; ++k)
        order[k] = opaque ? (k + 1) % w.objectCount : k;

    // Only the swaying object moves: the rest is drawn once, kept with its depths, and put
    // back on the frames that follow while nothing it depends on has changed; the swaying
    // object is drawn over it each frame and meets it in the depth test as it would have. For
    // an opaque world the order of drawing changes nothing but the states left behind, so all
    // still objects are kept; a world with see-through parts keeps those drawn before the
    // swaying one. The layer is only laid over a picture that nothing has been drawn on since
    // its clear, and any change of what it depends on draws it afresh on the same frame.
    const int sway = w.objectCount > 2 && w.objectFog[2].fogColour == swayFogColour ? 2 : -1;
    std::vector<uint32_t> still, live;
    for (uint32_t i : order) {
        const bool moving = (int)i == sway || (!opaque && !live.empty());
        (moving ? live : still).push_back(i);
    }
    const bool layered =
        device && !w.plainDrawing && !still.empty() && device->drawsSinceClear == 0;
    int lastDrawn = -1;
    if (!layered) {
        for (uint32_t i : order)
            DrawObject(w, i, d);
        lastDrawn = (int)order.back();
    } else {
        std::vector<uint8_t> key = StillKey(w, *device, d, still, opaque);
        const bool kept =
            key == w.keptKey && device->layerSerial == w.keptSerial && device->RestoreLayer();
        if (!kept) {
            w.keptKey.clear();
            for (uint32_t i : still)
                DrawObject(w, i, d);
            lastDrawn = (int)still.back();
            if (key == w.lastKey && device->KeepLayer()) {
                w.keptKey = key;
                w.keptSerial = device->layerSerial;
            }
        }
        w.lastKey.swap(key);
        for (uint32_t i : live)
            DrawObject(w, i, d);
        if (!live.empty()) lastDrawn = (int)live.back();
    }
    // What follows sees the states the file's last object leaves (its fog switch and colour
    // hold for the gems), whatever order the objects were drawn in and also when its pixels
    // came from the layer.
    const uint32_t fileLast = w.objectCount - 1u;
    if (lastDrawn != (int)fileLast) LeaveObjectState(w, fileLast, d);
    if (opaque && device) {
        engine->SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest);
        engine->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
    }
}
