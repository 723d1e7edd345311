#include "shell/startup_resources.h"

#include "game/game_state.h"

// Button pictures have magenta, fully transparent backgrounds.
static const uint32_t pictureKey = 0x00FF00FF;

void LoadGemMeshes() {
    game.redMesh = game.engine->LoadXFile("demo_data\\1\\Red2.x", "");
    game.greenMesh = game.engine->LoadXFile("demo_data\\1\\Green3.x", "");
    game.blueMesh = game.engine->LoadXFile("demo_data\\1\\Blue2.x", "");
    game.yellowMesh = game.engine->LoadXFile("demo_data\\1\\Yellow2.x", "");
}

// A flat rectangle in the z = 0 plane, corners in the order lower-left, upper-left, upper-right,
// lower-right, with its picture (if any) loaded right after it.
static QuadRecord MakeQuad(float left, float bottom, float right, float top, const char* picture) {
    const QuadVertex corners[4] = {
        {left, bottom, 0, 0, 1, 0, 0, 1},
        {left, top, 0, 0, 1, 0, 0, 0},
        {right, top, 0, 0, 1, 0, 1, 0},
        {right, bottom, 0, 0, 1, 0, 1, 1},
    };
    QuadRecord quad = game.engine->LoadVB_v2(corners, 4, 1);
    if (picture) {
        IDirect3DTexture9* texture = game.engine->LoadAlphaTexture(picture, pictureKey);
        if (quad.textures)
            quad.textures[0] = texture;
        else if (texture)
            texture->Release(); // the quad failed; nothing would own it
    }
    return quad;
}

void CreateQuads() {
    game.buttonHitTriangleA = {{{0, 0, 0}, {0, 0.4f, 0}, {1.5f, 0.4f, 0}}, {0, 0, 0}, {0, 0, 0}};
    game.buttonHitTriangleB = {{{0, 0, 0}, {1.5f, 0, 0}, {1.5f, 0.4f, 0}}, {0, 0, 0}, {0, 0, 0}};
    game.buttonQuad = MakeQuad(0, 0, 1.5f, 0.4f, "demo_data\\3\\Button1.bmp");
    game.buttonLitQuad = MakeQuad(0, 0, 1.5f, 0.4f, "demo_data\\3\\Button2.bmp");
    game.gemIconQuad = MakeQuad(0, 0, 0.3f, 0.3f, "demo_data\\3\\Gem1.bmp");
    game.hudBarQuad = MakeQuad(-3, 0, 3, 0.25f, nullptr);
    if (game.hudBarQuad.materials)
        game.hudBarQuad.materials[0].Diffuse = game.hudBarQuad.materials[0].Ambient =
            D3DCOLORVALUE{0, 0, 0, 0.95f};
    game.hudBarQuad.position = D3DXVECTOR3{0, 1.79f, 0};
    game.hudMarkerQuad = MakeQuad(-0.025f, 0, 0.025f, 0.25f, nullptr);
}

void DeleteGemMeshes() {
    MeshRecord* meshes[4] = {&game.redMesh, &game.greenMesh, &game.blueMesh, &game.yellowMesh};
    for (MeshRecord* mesh : meshes) {
        game.engine->DeleteXFile(*mesh);
        *mesh = MeshRecord{}; // no copy may be used once released
    }
}

void DeleteQuads() {
    QuadRecord* quads[5] = {&game.hudBarQuad, &game.hudMarkerQuad, &game.buttonQuad,
                            &game.buttonLitQuad, &game.gemIconQuad};
    for (QuadRecord* quad : quads) {
        game.engine->DeleteVB_v2(*quad);
        *quad = QuadRecord{};
    }
}
