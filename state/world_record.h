// The loaded background world as the game state keeps it: its objects with their own fog, the
// fog range of the whole scene and its map number. The rules that fill it live in world/.
#pragma once
#include <cstdint>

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
    // Draw every world as one with see-through parts would be drawn: in file order, blended.
    // Only for comparing pictures; the game never sets it.
    bool plainDrawing = false;
};
