// All state of the program, in one process-wide record. Fields are grouped by who owns them:
// the process shell, the options, gameplay, the menus and the resources made at start-up.
#pragma once
#include <cstdint>

#include "game/triangle_record.h"
#include "platform/win32.h"
#include "render/d3d_engine.h"
#include "render/drawable_records.h"

struct GameState {
    // --- process ---
    HINSTANCE hInstance = nullptr;
    char className[100] = {};
    HWND hWnd = nullptr;
    D3DEngine* engine = nullptr;
    Camera camera = {{0, 0, -5}, {0, 0, 0}};

    // --- options (demo_data\Options.dat) ---
    int32_t screenWidth = 800;
    int32_t screenHeight = 600;
    int32_t particleLevel = 2000;
    uint8_t optionFlag = 1; // stored and written back, nothing else
    uint8_t renderBackground = 1;

    // --- gameplay ---
    int32_t hoverCell[3] = {-1, -1, -1};

    // --- menus ---
    uint8_t menuScreen = 0;

    // --- resources made at start-up ---
    // The gem meshes, by gem colour: 0 blue, 1 red, 2 yellow, 3 green.
    MeshRecord blueMesh, redMesh, yellowMesh, greenMesh;
    // Front-end pictures and the pieces of the heads-up display.
    QuadRecord buttonQuad, buttonLitQuad, gemIconQuad;
    QuadRecord hudBarQuad, hudMarkerQuad;
    // A button's rectangle as two triangles, for the front end's hit test.
    TriangleRecord buttonHitTriangleA = {}, buttonHitTriangleB = {};
};

extern GameState game;
