// The gem meshes and the five quads made at start-up and released at shutdown.
#include "shell/startup_resources.h"

#include "platform/asset_manifest.h"
#include "state/game_state.h"

// Button pictures have magenta, fully transparent backgrounds.
static const uint32_t pictureKey = 0x00FF00FF;

void LoadGemMeshes() {
    game.media.redMesh = game.process.engine->LoadXFile(assets::RedGemMeshFile, "");
    game.media.greenMesh = game.process.engine->LoadXFile(assets::GreenGemMeshFile, "");
    game.media.blueMesh = game.process.engine->LoadXFile(assets::BlueGemMeshFile, "");
    game.media.yellowMesh = game.process.engine->LoadXFile(assets::YellowGemMeshFile, "");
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
    QuadRecord quad = game.process.engine->LoadVB_v2(corners, 4, 1);
    if (picture) {
        IDirect3DTexture9* texture = game.process.engine->LoadAlphaTexture(picture, pictureKey);
        if (quad.textures)
            quad.textures[0] = texture;
        else if (texture)
            texture->Release(); // the quad failed; nothing would own it
    }
    return quad;
}

void CreateQuads() {
    game.media.buttonHitTriangleA = {
        {{0, 0, 0}, {0, 0.4f, 0}, {1.5f, 0.4f, 0}}, {0, 0, 0}, {0, 0, 0}};
    game.media.buttonHitTriangleB = {
        {{0, 0, 0}, {1.5f, 0, 0}, {1.5f, 0.4f, 0}}, {0, 0, 0}, {0, 0, 0}};
    game.media.buttonQuad = MakeQuad(0, 0, 1.5f, 0.4f, assets::ButtonPictureFile);
    game.media.buttonLitQuad = MakeQuad(0, 0, 1.5f, 0.4f, assets::ButtonLitPictureFile);
    game.media.gemIconQuad = MakeQuad(0, 0, 0.3f, 0.3f, assets::GemIconPictureFile);
    game.media.hudBarQuad = MakeQuad(-3, 0, 3, 0.25f, nullptr);
    if (game.media.hudBarQuad.materials)
        game.media.hudBarQuad.materials[0].Diffuse = game.media.hudBarQuad.materials[0].Ambient =
            D3DCOLORVALUE{0, 0, 0, 0.95f};
    game.media.hudBarQuad.position = D3DXVECTOR3{0, 1.79f, 0};
    game.media.hudMarkerQuad = MakeQuad(-0.025f, 0, 0.025f, 0.25f, nullptr);
}

void DeleteGemMeshes() {
    MeshRecord* meshes[4] = {&game.media.redMesh, &game.media.greenMesh, &game.media.blueMesh,
                             &game.media.yellowMesh};
    for (MeshRecord* mesh : meshes) {
        game.process.engine->DeleteXFile(*mesh);
        *mesh = MeshRecord{}; // no copy may be used once released
    }
}

void DeleteQuads() {
    QuadRecord* quads[5] = {&game.media.hudBarQuad, &game.media.hudMarkerQuad,
                            &game.media.buttonQuad, &game.media.buttonLitQuad,
                            &game.media.gemIconQuad};
    for (QuadRecord* quad : quads) {
        game.process.engine->DeleteVB_v2(*quad);
        *quad = QuadRecord{};
    }
}
