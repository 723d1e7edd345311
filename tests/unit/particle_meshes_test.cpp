// The generated particle meshes and spark sprite as the game loads them: our .x reader and Assimp
// see the same triangles and colours, every triangle faces outwards, shards are flat-faceted and
// the round things smooth, sizes fit their roles, and the sprite cuts out with its colour key.
#include <gtest/gtest.h>

#include <assimp/cimport.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "d3dutil/d3dx_mesh.h"
#include "d3dutil/d3dx_texture.h"
#include "platform/asset_manifest.h"
#include "tests/test_support.h"

namespace {

struct MeshCase {
    const char* file;
    unsigned materials;
    bool smooth;
    float minSpan, maxSpan; // largest extent along an axis
};

void PrintTo(const MeshCase& c, std::ostream* os) {
    *os << c.file;
}

const MeshCase kMeshes[] = {
    {assets::BlueShardMeshFile, 1, false, 0.12f, 0.2f},
    {assets::RedShardMeshFile, 1, false, 0.12f, 0.2f},
    {assets::YellowShardMeshFile, 1, false, 0.12f, 0.2f},
    {assets::GreenShardMeshFile, 1, false, 0.12f, 0.2f},
    {assets::GrapeShotMeshFile, 1, true, 0.5f, 0.8f},
    {assets::BombShellMeshFile, 2, true, 0.5f, 0.8f},
    {assets::BroadSideMeshFile, 2, true, 0.5f, 0.9f},
    {assets::CannonBallMeshFile, 1, true, 0.09f, 0.11f},
    {assets::CannonGrapeMeshFile, 1, true, 0.04f, 0.06f},
};

std::string ParticlePath(const char* file) {
    return BuiltAsset(file);
}

aiVector3D Cross(const aiVector3D& a, const aiVector3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

class ParticleMesh : public ::testing::TestWithParam<MeshCase> {
  protected:
    const aiScene* scene = nullptr;
    void SetUp() override {
        scene = aiImportFile(ParticlePath(GetParam().file).c_str(),
                             aiProcess_ConvertToLeftHanded | aiProcess_Triangulate);
        ASSERT_NE(scene, nullptr) << aiGetErrorString();
    }
    void TearDown() override { aiReleaseImport(scene); }
};

} // namespace

// Both readers see the same corners, face by face, and the same material colours in file order.
TEST_P(ParticleMesh, OurReaderAgreesWithAssimp) {
    const MeshCase& c = GetParam();
    ASSERT_EQ(scene->mNumMaterials, c.materials);
    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromX(ParticlePath(c.file).c_str(), &materials, &count, &mesh), D3D_OK);
    ASSERT_EQ(count, c.materials);
    // Assimp splits a mesh by material; our reader keeps one mesh with one subset per material.
    unsigned ourFace = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* part = scene->mMeshes[m];
        for (unsigned f = 0; f < part->mNumFaces; ++f, ++ourFace) {
            ASSERT_LT(ourFace, mesh->GetNumFaces());
            for (int k = 0; k < 3; ++k) {
                const aiVector3D& want = part->mVertices[part->mFaces[f].mIndices[k]];
                const MeshVertex& got = mesh->vertices[mesh->indices[3 * ourFace + k]];
                ASSERT_NEAR(got.position.x, want.x, 1e-6f) << "face " << ourFace;
                ASSERT_NEAR(got.position.y, want.y, 1e-6f) << "face " << ourFace;
                ASSERT_NEAR(got.position.z, want.z, 1e-6f) << "face " << ourFace;
            }
        }
    }
    EXPECT_EQ(ourFace, mesh->GetNumFaces());
    const D3DXMATERIAL* ours = (const D3DXMATERIAL*)materials->GetBufferPointer();
    for (unsigned m = 0; m < c.materials; ++m) {
        aiColor4D diffuse;
        ASSERT_EQ(aiGetMaterialColor(scene->mMaterials[m], AI_MATKEY_COLOR_DIFFUSE, &diffuse),
                  AI_SUCCESS);
        EXPECT_NEAR(ours[m].MatD3D.Diffuse.r, diffuse.r, 1e-6f);
        EXPECT_NEAR(ours[m].MatD3D.Diffuse.g, diffuse.g, 1e-6f);
        EXPECT_NEAR(ours[m].MatD3D.Diffuse.b, diffuse.b, 1e-6f);
        EXPECT_NEAR(ours[m].MatD3D.Diffuse.a, diffuse.a, 1e-6f);
    }
    mesh->Release();
    materials->Release();
}

// Front faces seen from outside, unit normals on the outer side; a flat shard's corners all carry
// their facet's normal, a smooth mesh's corners lean away from it.
TEST_P(ParticleMesh, OutwardFacesAndTheShadingItsKindUses) {
    const MeshCase& c = GetParam();
    aiVector3D lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    bool anyCornerOffFacet = false;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* part = scene->mMeshes[m];
        ASSERT_TRUE(part->HasNormals());
        ASSERT_TRUE(part->HasTextureCoords(0));
        for (unsigned f = 0; f < part->mNumFaces; ++f) {
            const aiFace& face = part->mFaces[f];
            ASSERT_EQ(face.mNumIndices, 3u);
            aiVector3D v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = part->mVertices[face.mIndices[k]];
            aiVector3D facet = Cross(v[1] - v[0], v[2] - v[0]);
            ASSERT_GT(facet.Length(), 1e-9f) << "face " << f;
            facet.Normalize();
            for (int k = 0; k < 3; ++k) {
                const aiVector3D& n = part->mNormals[face.mIndices[k]];
                EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
                EXPECT_GT(n * facet, 0.2f) << "face " << f << " corner " << k;
                anyCornerOffFacet = anyCornerOffFacet || n * facet < 0.9999f;
                lo = {std::min(lo.x, v[k].x), std::min(lo.y, v[k].y), std::min(lo.z, v[k].z)};
                hi = {std::max(hi.x, v[k].x), std::max(hi.y, v[k].y), std::max(hi.z, v[k].z)};
            }
        }
    }
    EXPECT_EQ(anyCornerOffFacet, c.smooth);
    const float span = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    EXPECT_GE(span, c.minSpan);
    EXPECT_LE(span, c.maxSpan);
}

INSTANTIATE_TEST_SUITE_P(AllParticleMeshes, ParticleMesh, ::testing::ValuesIn(kMeshes),
                         [](const ::testing::TestParamInfo<MeshCase>& info) {
                             std::string name = AssetFileName(info.param.file);
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

// The sprite is a 32-bit picture: the keyed corners come out fully transparent, the middle an
// opaque white-yellow, and nothing but the background is the key colour.
TEST(SparkSprite, CutsOutWithItsColourKey) {
    const std::string path = ParticlePath(assets::SparkPictureFile);
    std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 30u);
    EXPECT_EQ((uint8_t)bytes[28], 32); // bits per pixel
    std::vector<uint32_t> raw, keyed;
    UINT w = 0, h = 0;
    ASSERT_TRUE(LoadBitmapArgb(path.c_str(), 0, &raw, &w, &h));
    ASSERT_TRUE(LoadBitmapArgb(path.c_str(), 0x00FF00FF, &keyed, &w, &h));
    ASSERT_GE(w, 16u);
    ASSERT_EQ(w, h);
    size_t background = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == 0x00FF00FFu) {
            ++background;
            EXPECT_EQ(keyed[i], 0u);
        } else {
            EXPECT_NE(raw[i] >> 24, 0u) << "pixel " << i << " is see-through but not keyed";
        }
    }
    EXPECT_EQ(raw[0], 0x00FF00FFu);
    EXPECT_EQ(raw[w - 1], 0x00FF00FFu);
    EXPECT_GT(background, raw.size() / 4);
    EXPECT_LT(background, raw.size() * 15 / 16);
    const uint32_t middle = keyed[(h / 2) * w + w / 2];
    EXPECT_EQ(middle >> 24, 0xFFu);
    EXPECT_GE((middle >> 16) & 0xFF, 0xF0u); // red
    EXPECT_GE((middle >> 8) & 0xFF, 0xD0u);  // green
    EXPECT_GE(middle & 0xFF, 0x80u);         // blue: white-yellow, not pure yellow
}
