// The loaded background world as the game state keeps it: its objects with their own fog, the
// fog range of the whole scene and its map number. The rules that fill it live in world/.
#pragma once
#include <cstdint>
#include <vector>

#include "render/drawable_records.h"

// The fog render states set while one world object is drawn.
struct ObjectFog {
    float fogStart;     // D3DRS_FOGSTART
    float fogEnd;       // D3DRS_FOGEND
    int32_t fogEnabled; // D3DRS_FOGENABLE: 0 off, anything else on
    uint32_t fogColour; // D3DRS_FOGCOLOR, 0x00RRGGBB
};

// The map number that tells the menus and the heads-up display that no world is shown.
enum : int32_t { NoWorldMapId = 1001 };

struct World {
    MeshRecord* objects = nullptr; // objectCount entries, owned; null when none are loaded
    uint8_t objectCount = 0;       // at most 255
    float fogStart = 0;            // fog range of the scene, set before the objects set theirs
    float fogEnd = 0;
    int32_t mapId = 0;              // NoWorldMapId: no world drawn, texts turn white
    ObjectFog* objectFog = nullptr; // objectCount entries, parallel to objects, owned
    // Draw every world as one with see-through parts would be drawn: in file order, blended,
    // every object every frame. Only for comparing pictures; the game never sets it.
    bool plainDrawing = false;

    // Counts the changes the world's own functions make to the objects and their fog.
    uint32_t revision = 0;
    // The still part of the world is drawn once and kept in the device's layer: keptKey is
    // everything that picture depended on, keptSerial the layer that holds it. lastKey is the
    // previous frame's, so a picture is kept only once it has stood still for two frames (a
    // light that moves every frame would otherwise cost a copy each frame for nothing).
    std::vector<uint8_t> keptKey, lastKey;
    uint32_t keptSerial = 0;
};
