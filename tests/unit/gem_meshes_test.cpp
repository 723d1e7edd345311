// The generated gem meshes as the game's mesh loader sees them: one material of the gem's colour,
// about one unit across, closed, flat facets, and front faces wound the way Direct3D draws them.
#include <gtest/gtest.h>

#include <assimp/cimport.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "d3dutil/d3dx_math.h"
#include "d3dutil/d3dx_mesh.h"
#include "platform/asset_manifest.h"
#include "tests/test_support.h"

namespace {

struct GemCase {
    const char* file;
    // Which channels of the diffuse colour must be strong (above 0.6) and which weak (below 0.35).
    bool redStrong, greenStrong, blueStrong;
};

void PrintTo(const GemCase& c, std::ostream* os) {
    *os << c.file;
}

const GemCase kGems[] = {
    {assets::BlueGemMeshFile, false, false, true},
    {assets::RedGemMeshFile, true, false, false},
    {assets::YellowGemMeshFile, true, true, false},
    {assets::GreenGemMeshFile, false, true, false},
};

aiVector3D Cross(const aiVector3D& a, const aiVector3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

const aiScene* ImportGem(const std::string& path) {
    return aiImportFile(path.c_str(), aiProcess_ConvertToLeftHanded | aiProcess_Triangulate);
}

std::string GemPath(const char* file) {
    return BuiltAsset(file);
}

} // namespace

// The winding rule the gem checks rely on, worked out with our own camera maths: the game's
// camera sees the triangle (0,0,0), (0,1,0), (1,0,0) clockwise on screen, which Direct3D draws
// as a front face, and Cross(v1 - v0, v2 - v0) then points towards the camera. So a solid's
// triangles are front faces from outside exactly when that cross product points outwards.
TEST(GemMeshes, ClockwiseOnScreenMeansCrossProductTowardsTheViewer) {
    D3DXVECTOR3 eye = {0, 0, -5}, at = {0, 0, 0}, up = {0, 1, 0};
    D3DXMATRIX view, projection, viewProjection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 800.0f / 600.0f, 1.0f, 100.0f);
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    D3DXVECTOR3 v[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    float sx[3], sy[3];
    for (int i = 0; i < 3; ++i) {
        D3DXVECTOR3 p;
        D3DXVec3TransformCoord(&p, &v[i], &viewProjection);
        sx[i] = (p.x + 1) * 400;
        sy[i] = (1 - p.y) * 300; // pixel rows run downwards
    }
    // With rows running down, a positive signed area is clockwise as the player sees it.
    float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sy[1] - sy[0]) * (sx[2] - sx[0]);
    EXPECT_GT(area, 0);
    D3DXVECTOR3 e1 = v[1] - v[0], e2 = v[2] - v[0], n, toEye = eye - v[0];
    D3DXVec3Cross(&n, &e1, &e2);
    EXPECT_GT(D3DXVec3Dot(&n, &toEye), 0);
}

class GeneratedGem : public ::testing::TestWithParam<GemCase> {};

TEST_P(GeneratedGem, ImportsWithOneMaterialOfTheGemColour) {
    const aiScene* scene = ImportGem(GemPath(GetParam().file));
    ASSERT_NE(scene, nullptr) << aiGetErrorString();
    ASSERT_EQ(scene->mNumMeshes, 1u);
    ASSERT_EQ(scene->mNumMaterials, 1u);
    aiColor4D diffuse;
    ASSERT_EQ(aiGetMaterialColor(scene->mMaterials[0], AI_MATKEY_COLOR_DIFFUSE, &diffuse),
              AI_SUCCESS);
    EXPECT_FLOAT_EQ(diffuse.a, 1.0f);
    const bool strong[3] = {GetParam().redStrong, GetParam().greenStrong, GetParam().blueStrong};
    const float channel[3] = {diffuse.r, diffuse.g, diffuse.b};
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(::testing::Message() << "channel " << c);
        if (strong[c])
            EXPECT_GT(channel[c], 0.6f);
        else
            EXPECT_LT(channel[c], 0.35f);
    }
    aiColor4D emissive;
    ASSERT_EQ(aiGetMaterialColor(scene->mMaterials[0], AI_MATKEY_COLOR_EMISSIVE, &emissive),
              AI_SUCCESS);
    EXPECT_EQ(emissive.r + emissive.g + emissive.b, 0.0f);
    const aiMesh* mesh = scene->mMeshes[0];
    EXPECT_TRUE(mesh->HasNormals());
    EXPECT_TRUE(mesh->HasTextureCoords(0)); // position, normal, uv: the 32-byte vertex
    aiReleaseImport(scene);
}

TEST_P(GeneratedGem, IsAboutOneUnitAcrossAndCentred) {
    const aiScene* scene = ImportGem(GemPath(GetParam().file));
    ASSERT_NE(scene, nullptr) << aiGetErrorString();
    const aiMesh* mesh = scene->mMeshes[0];
    aiVector3D lo = mesh->mVertices[0], hi = mesh->mVertices[0];
    for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
        const aiVector3D& p = mesh->mVertices[i];
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    float span = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    EXPECT_GE(span, 0.9f);
    EXPECT_LE(span, 1.1f); // neighbours 1.1875 apart must not overlap
    aiVector3D centre = (lo + hi) * 0.5f;
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    EXPECT_NEAR(centre.z, 0, 1e-3);
    aiReleaseImport(scene);
}

// Every triangle is a flat front face seen from outside, and the triangles close the solid.
TEST_P(GeneratedGem, FlatOutwardClockwiseFacetsCloseTheSolid) {
    const aiScene* scene = ImportGem(GemPath(GetParam().file));
    ASSERT_NE(scene, nullptr) << aiGetErrorString();
    const aiMesh* mesh = scene->mMeshes[0];
    ASSERT_GT(mesh->mNumFaces, 20u);
    aiVector3D areaSum(0, 0, 0);
    double totalArea = 0;
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        SCOPED_TRACE(::testing::Message() << "triangle " << f);
        const aiFace& face = mesh->mFaces[f];
        ASSERT_EQ(face.mNumIndices, 3u);
        aiVector3D v0 = mesh->mVertices[face.mIndices[0]], v1 = mesh->mVertices[face.mIndices[1]],
                   v2 = mesh->mVertices[face.mIndices[2]];
        aiVector3D cross = Cross(v1 - v0, v2 - v0);
        float area = cross.Length() * 0.5f;
        EXPECT_GT(area, 1e-5f); // no slivers
        aiVector3D centroid = (v0 + v1 + v2) / 3.0f;
        EXPECT_GT(cross * centroid, 0) << "wound counter-clockwise seen from outside";
        aiVector3D unit = cross;
        unit.NormalizeSafe();
        for (int k = 0; k < 3; ++k) {
            aiVector3D n = mesh->mNormals[face.mIndices[k]];
            EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
            EXPECT_GT(n * unit, 0.9999f) << "normal of corner " << k;
        }
        areaSum += cross;
        totalArea += area;
    }
    // A closed surface's area vectors cancel out; a missing facet leaves its own area over.
    EXPECT_LT(areaSum.Length() * 0.5, totalArea * 1e-4);
    aiReleaseImport(scene);
}

// Assimp reads a comma followed by a digit as a decimal comma ("1,0" is 1.0).
TEST_P(GeneratedGem, NoCommaIsFollowedByADigit) {
    std::string text = ReadFile(GemPath(GetParam().file));
    ASSERT_EQ(text.rfind("xof 0303txt 0032\n", 0), 0u);
    for (size_t i = text.find(','); i != std::string::npos; i = text.find(',', i + 1))
        ASSERT_FALSE(i + 1 < text.size() && isdigit((unsigned char)text[i + 1])) << "at byte " << i;
}

INSTANTIATE_TEST_SUITE_P(AllGems, GeneratedGem, ::testing::ValuesIn(kGems),
                         [](const ::testing::TestParamInfo<GemCase>& info) {
                             std::string name = AssetFileName(info.param.file);
                             return name.substr(0, name.find('.'));
                         });

// Our .x reader against a second, independent one: on the game's own well-formed gem files both
// must see the same triangles, corner by corner in file order, and the same material colour.
TEST_P(GeneratedGem, OurReaderAgreesWithAssimp) {
    const std::string path = GemPath(GetParam().file);
    const aiScene* scene = ImportGem(path);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->mNumMeshes, 1u);
    const aiMesh* reference = scene->mMeshes[0];

    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromX(path.c_str(), &materials, &count, &mesh), D3D_OK);
    ASSERT_EQ(count, 1u);
    ASSERT_EQ(mesh->GetNumFaces(), reference->mNumFaces);
    for (unsigned f = 0; f < reference->mNumFaces; ++f) {
        for (int k = 0; k < 3; ++k) {
            const aiVector3D& want = reference->mVertices[reference->mFaces[f].mIndices[k]];
            const MeshVertex& got = mesh->vertices[mesh->indices[3 * f + k]];
            ASSERT_NEAR(got.position.x, want.x, 1e-6f) << "face " << f << " corner " << k;
            ASSERT_NEAR(got.position.y, want.y, 1e-6f) << "face " << f << " corner " << k;
            ASSERT_NEAR(got.position.z, want.z, 1e-6f) << "face " << f << " corner " << k;
        }
    }
    aiColor4D diffuse;
    ASSERT_EQ(aiGetMaterialColor(scene->mMaterials[reference->mMaterialIndex],
                                 AI_MATKEY_COLOR_DIFFUSE, &diffuse),
              aiReturn_SUCCESS);
    const D3DMATERIAL9& m = ((D3DXMATERIAL*)materials->GetBufferPointer())[0].MatD3D;
    EXPECT_NEAR(m.Diffuse.r, diffuse.r, 1e-6f);
    EXPECT_NEAR(m.Diffuse.g, diffuse.g, 1e-6f);
    EXPECT_NEAR(m.Diffuse.b, diffuse.b, 1e-6f);
    EXPECT_NEAR(m.Diffuse.a, diffuse.a, 1e-6f);
    mesh->Release();
    materials->Release();
    aiReleaseImport(scene);
}
