// The generated worlds as the game reads them: the catalogue and every world file load through
// our loader with the objects and fog the generator meant, and every world mesh is read alike by
// our .x reader and by Assimp, with its texture beside it, facets wound as their normals say,
// and all of it inside the camera's far plane.
#include <gtest/gtest.h>

#include <assimp/cimport.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "d3dutil/d3dx_mesh.h"
#include "d3dutil/d3dx_texture.h"
#include "state/game_state.h"
#include "platform/debug_log.h"
#include "tests/test_support.h"
#include "tools/assetgen/assetgen.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

const std::vector<GeneratedWorld>& Worlds() {
    static const std::vector<GeneratedWorld> worlds = GeneratedWorlds();
    return worlds;
}

std::string WorldDir(const GeneratedWorld& w) {
    return GameDir() + "/demo_data/Worlds/" + w.folder;
}

// A game folder with the built demo_data, the loader's view of the files.
struct GameFolder {
    ScratchDir dir;
    BoxRecorder boxes;
    D3DEngine engine;
    explicit GameFolder(const char* name) : dir(name) {
        fs::create_directory_symlink(fs::path(GameDir()) / "demo_data", "demo_data");
        StartDebugLog();
        game = GameState{};
        game.process.engine = &engine;
        game.options.renderBackground = 1;
    }
    ~GameFolder() {
        FreeWorldObjects(&engine);
        game = GameState{};
    }
};

using GeneratedWorlds = ProcessTest;

TEST_F(GeneratedWorlds, CatalogueNamesFourWorldsAndLeavesTheShipOut) {
    const std::string catalogue = ReadFile(GameDir() + "/demo_data/Worlds/Worlds.dat");
    std::vector<std::string> names;
    size_t at = 0;
    while (at < catalogue.size()) {
        size_t end = catalogue.find_first_of(" \t\r\n", at);
        if (end == std::string::npos) end = catalogue.size();
        if (end > at) names.push_back(catalogue.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(std::stoi(names[0]), (int)names.size() - 1);
    EXPECT_GE(names.size() - 1, 4u);
    for (size_t i = 1; i < names.size(); ++i) {
        EXPECT_EQ(names[i].find("Ship"), std::string::npos);
        std::string path = names[i];
        for (char& c : path)
            if (c == '\\') c = '/';
        EXPECT_TRUE(fs::exists(GameDir() + "/" + path)) << names[i];
    }
    EXPECT_TRUE(fs::exists(GameDir() + "/demo_data/Worlds/Ship/Ship.VXW"));
}

// Each world file read by the game's loader gives back what the generator put in: every object
// loaded, each with its fog, the scene's fog range and a map id of its own.
TEST_F(GeneratedWorlds, LoaderReadsWhatTheGeneratorMeant) {
    GameFolder folder("generated_worlds_load");
    int swaying = 0;
    for (const GeneratedWorld& w : Worlds()) {
        SCOPED_TRACE(w.folder);
        ForceLoadWorld(("demo_data\\Worlds\\" + w.folder + "\\" + w.folder + ".VXW").c_str());
        EXPECT_TRUE(folder.boxes.boxes.empty());
        ASSERT_EQ(game.world.objectCount, w.objects.size());
        for (size_t i = 0; i < w.objects.size(); ++i) {
            const WorldObjectFile& o = w.objects[i];
            const ObjectFog& fog = game.world.objectFog[i];
            EXPECT_NE(game.world.objects[i].mesh, nullptr) << o.name;
            EXPECT_EQ(fog.fogEnabled, o.fogEnabled) << o.name;
            EXPECT_FLOAT_EQ(fog.fogStart, (float)o.fogStart) << o.name;
            EXPECT_FLOAT_EQ(fog.fogEnd, (float)o.fogEnd) << o.name;
            EXPECT_EQ(fog.fogColour, o.fogColour) << o.name;
            // Buttons stand 5 units away: haze must not reach them.
            if (fog.fogEnabled) {
                EXPECT_GE(fog.fogStart, 8.0f) << o.name;
            }
        }
        EXPECT_EQ(game.world.mapId, w.mapId);
        EXPECT_NE(game.world.mapId, 1001);
        EXPECT_FLOAT_EQ(game.world.fogStart, (float)w.fogStart);
        EXPECT_FLOAT_EQ(game.world.fogEnd, (float)w.fogEnd);
        // The sky comes first and fills the view whatever the haze does.
        EXPECT_EQ(w.objects[0].name, "Sky");
        EXPECT_EQ(game.world.objectFog[0].fogEnabled, 0);
        if (w.objects.size() > 2 && game.world.objectFog[2].fogColour == 0x7FFFFE) ++swaying;
    }
    EXPECT_GE(swaying, 2); // a world of the catalogue and the ship's deck
    const GeneratedWorld& ship = Worlds().back();
    ASSERT_EQ(ship.folder, "Ship");
    EXPECT_EQ(ship.objects[2].fogColour, 0x7FFFFEu);
}

aiVector3D Cross(const aiVector3D& a, const aiVector3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Our reader against Assimp on every world mesh, and the facts the game relies on.
TEST_F(GeneratedWorlds, EveryMeshAgreesWithAssimp) {
    const aiVector3D eye(0, 3.89f, -5); // the camera in the world's own frame
    for (const GeneratedWorld& w : Worlds()) {
        for (const WorldObjectFile& o : w.objects) {
            SCOPED_TRACE(w.folder + "/" + o.name);
            const std::string path = WorldDir(w) + "/" + o.name + ".x";
            const std::string text = ReadFile(path);
            for (size_t i = text.find(','); i != std::string::npos; i = text.find(',', i + 1))
                ASSERT_FALSE(i + 1 < text.size() && isdigit((unsigned char)text[i + 1]));

            const aiScene* scene =
                aiImportFile(path.c_str(), aiProcess_ConvertToLeftHanded | aiProcess_Triangulate);
            ASSERT_NE(scene, nullptr) << aiGetErrorString();
            ASSERT_EQ(scene->mNumMeshes, 1u);
            ASSERT_EQ(scene->mNumMaterials, 1u);
            aiString texture;
            ASSERT_EQ(scene->mMaterials[0]->GetTexture(aiTextureType_DIFFUSE, 0, &texture),
                      aiReturn_SUCCESS);
            EXPECT_EQ(std::string(texture.C_Str()), o.texture);
            std::vector<uint32_t> pixels;
            UINT width = 0, height = 0;
            EXPECT_TRUE(LoadBitmapArgb((WorldDir(w) + "/" + o.texture).c_str(), 0, &pixels, &width,
                                       &height));

            const aiMesh* reference = scene->mMeshes[0];
            ID3DXBuffer* materials = nullptr;
            DWORD count = 0;
            ID3DXMesh* mesh = nullptr;
            ASSERT_EQ(D3DXLoadMeshFromX(path.c_str(), &materials, &count, &mesh), D3D_OK);
            ASSERT_EQ(count, 1u);
            EXPECT_STREQ(((D3DXMATERIAL*)materials->GetBufferPointer())[0].pTextureFilename,
                         o.texture.c_str());
            ASSERT_EQ(mesh->GetNumFaces(), reference->mNumFaces);
            ASSERT_GT(reference->mNumFaces, 0u);
            float farthest = 0;
            for (unsigned f = 0; f < reference->mNumFaces; ++f) {
                const aiFace& face = reference->mFaces[f];
                ASSERT_EQ(face.mNumIndices, 3u);
                aiVector3D v[3];
                for (int k = 0; k < 3; ++k) {
                    v[k] = reference->mVertices[face.mIndices[k]];
                    const MeshVertex& got = mesh->vertices[mesh->indices[3 * f + k]];
                    ASSERT_NEAR(got.position.x, v[k].x, 1e-4f) << "face " << f;
                    ASSERT_NEAR(got.position.y, v[k].y, 1e-4f) << "face " << f;
                    ASSERT_NEAR(got.position.z, v[k].z, 1e-4f) << "face " << f;
                    const aiVector3D& uv = reference->mTextureCoords[0][face.mIndices[k]];
                    ASSERT_NEAR(got.u, uv.x, 1e-5f);
                    farthest = std::max(farthest, (v[k] - eye).Length());
                }
                // Front faces are clockwise seen from where the normal points.
                aiVector3D cross = Cross(v[1] - v[0], v[2] - v[0]);
                ASSERT_GT(cross.Length(), 1e-6f) << "sliver " << f;
                cross.Normalize();
                for (int k = 0; k < 3; ++k) {
                    const aiVector3D& n = reference->mNormals[face.mIndices[k]];
                    ASSERT_NEAR(n.Length(), 1.0f, 1e-3f);
                    ASSERT_GT(n * cross, 0.999f) << "face " << f;
                }
            }
            EXPECT_LT(farthest, 96.0f); // the far plane is at 100
            // Low-poly: a world stays quick to load between two frames.
            EXPECT_LT(reference->mNumFaces, 4000u);
            mesh->Release();
            materials->Release();
            aiReleaseImport(scene);
        }
    }
}

} // namespace
