// Where quads and meshes end up, their bounding value and the collision test; ray hits on
// triangles and meshes.
#include <gtest/gtest.h>

#include <string>

#include "d3dutil/d3dx_intersect.h"
#include "render/d3d_engine.h"
#include "tests/test_support.h"

namespace {

// D3DXVec3TransformCoord takes v as (x, y, z, 1) and divides by the resulting w, so the matrix's
// translation row moves the point as well as its rotation turning it.
D3DXVECTOR3 Place(D3DXVECTOR3 v, const D3DXMATRIX& m) {
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

// Builds a mesh in memory with every vertex facing -z, sequential index triples as faces, and a
// single subset over all faces and vertices, so an intersection test sees every triangle given.
ID3DXMesh MeshOf(std::vector<D3DXVECTOR3> positions, std::vector<uint32_t> indices) {
    ID3DXMesh mesh;
    for (const D3DXVECTOR3& p : positions)
        mesh.vertices.push_back(MeshVertex{p, {0, 0, -1}, 0, 0});
    mesh.indices = std::move(indices);
    mesh.subsets.push_back({0, 0, mesh.GetNumFaces(), 0, mesh.GetNumVertices()});
    return mesh;
}

// Only the position and the squared bound radius are set; every other field keeps its default.
MeshRecord At(float x, float y, float z, float boundRadiusSq) {
    MeshRecord r;
    r.position = {x, y, z};
    r.boundRadiusSq = boundRadiusSq;
    return r;
}

TEST(ResourceGeometry, Table) {
    ScratchDir dir("resource_geometry"); // the engine traces its clean-up
    // The vertices span x from -1 to 3, 4 units, and the table expects 4, which is half that span,
    // 2, squared.
    ID3DXMesh span = MeshOf({{-1, 0, 0}, {3, 0, 0}, {0, 0, 0}}, {0, 1, 2});
    ID3DXMesh empty;

    QuadRecord quad;
    quad.position = {2, 0, 0};
    // The table's result shows this angle turns about y: (1, 0, 0) goes to (0, 0, -1), and the
    // move by (2, 0, 0) then gives (2, 0, -1).
    quad.rotation[0] = D3DX_PI / 2;

    MeshRecord gem = At(1, 0, 0, 0);
    D3DXMATRIX turnY;
    // For the board case the gem's place (1, 0, 0) turns to (0, 0, -1), and a distance of 5 along
    // z brings it to (0, 0, 4).
    D3DXMatrixRotationY(&turnY, D3DX_PI / 2);

    // For the frame case the own place makes (1, 0, 0) into (1, 1, 0), the roll of pi/2 about z
    // gives (-1, 1, 0), and the offset of 3 in z gives (-1, 1, 3).
    MeshRecord placed = At(0, 1, 0, 0);

    D3DEngine engine; // the collision test needs no device
    // Both bounds have a squared radius of 1; per the case names, touching compares the squared
    // centre distance, 2.25 or 2.56, with 2.4.
    const MeshRecord unit = At(0, 0, 0, 1);

    const struct {
        const char* name;
        D3DXVECTOR3 got, want;
    } cases[] = {
        {"bounding value of a mesh spanning x -1..3", {MeshBoundRadiusSq(&span), 0, 0}, {4, 0, 0}},
        {"bounding value without vertices or mesh",
         {MeshBoundRadiusSq(&empty), MeshBoundRadiusSq(nullptr), 0},
         {0, 0, 0}},
        {"quad turns about its own origin, then moves",
         Place({1, 0, 0}, QuadWorldMatrix(quad)),
         {2, 0, -1}},
        {"mesh in the board: own place, board turn, then distance",
         Place({0, 0, 0}, MeshBoardMatrix(gem, turnY, 5)),
         {0, 0, 4}},
        {"mesh in its frame: own place, frame roll, then frame offset",
         Place({1, 0, 0}, MeshWorldMatrix(placed, 0, 0, 3, 0, 0, D3DX_PI / 2)),
         {-1, 1, 3}},
        {"meshes 1.5 apart touch (2.4 >= 2.25)",
         {(float)engine.MeshesTouch(unit, At(1.5f, 0, 0, 1)), 0, 0},
         {1, 0, 0}},
        {"meshes 1.6 apart do not (2.56 > 2.4)",
         {(float)engine.MeshesTouch(unit, At(0, 1.6f, 0, 1)), 0, 0},
         {0, 0, 0}},
    };
    // Scalar results sit in x with zeros in y and z, so one table and one three-part tolerance
    // check cover both points and single values.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.got.x, c.want.x, 1e-5f);
        EXPECT_NEAR(c.got.y, c.want.y, 1e-5f);
        EXPECT_NEAR(c.got.z, c.want.z, 1e-5f);
    }
}

TEST(Intersect, TriangleTable) {
    // A hit point is p0 + u(p1 - p0) + v(p2 - p0), so u is the hit's y and v its x: the back-side
    // ray at (0.25, 0.5) gives u 0.5, v 0.25.
    const D3DXVECTOR3 p0 = {0, 0, 0}, p1 = {0, 1, 0}, p2 = {1, 0, 0};
    const struct {
        const char* name;
        D3DXVECTOR3 pos, dir;
        bool hit;
        float dist, u, v;
    } cases[] = {
        {"through the interior", {0.25f, 0.25f, -2}, {0, 0, 1}, true, 2, 0.25f, 0.25f},
        {"from the back side", {0.25f, 0.5f, 3}, {0, 0, -1}, true, 3, 0.5f, 0.25f},
        {"distance counts lengths of the direction",
         {0.25f, 0.25f, -2},
         {0, 0, 2},
         true,
         1,
         0.25f,
         0.25f},
        {"slanted ray", {0, 0, -1}, {0.25f, 0.25f, 1}, true, 1, 0.25f, 0.25f},
        {"on a corner", {0, 0, -1}, {0, 0, 1}, true, 1, 0, 0},
        {"just past the long edge", {0.51f, 0.51f, -2}, {0, 0, 1}, false, 0, 0, 0},
        {"just past the left edge", {-0.01f, 0.5f, -2}, {0, 0, 1}, false, 0, 0, 0},
        {"triangle behind the start", {0.25f, 0.25f, 2}, {0, 0, 1}, false, 0, 0, 0},
        {"parallel to the plane", {0.25f, 0.25f, 0.5f}, {1, 0, 0}, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset to -1 so that an output the call leaves unwritten cannot pass as a zero.
        float u = -1, v = -1, dist = -1;
        BOOL hit = D3DXIntersectTri(&p0, &p1, &p2, &c.pos, &c.dir, &u, &v, &dist);
        ASSERT_EQ(hit != 0, c.hit);
        // On a miss u, v and dist carry no meaning and are not checked.
        if (!c.hit) continue;
        EXPECT_NEAR(dist, c.dist, 1e-5f);
        EXPECT_NEAR(u, c.u, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
}

TEST(Intersect, MeshReportsTheNearestFace) {
    // Along the ray: face 0 at z = 3, face 1 at z = 1, face 2 at z = 2; face 3 off to the side.
    auto at = [](float z) -> std::vector<D3DXVECTOR3> {
        return {{-1, -1, z}, {-1, 1, z}, {1, 0, z}};
    };
    std::vector<D3DXVECTOR3> positions;
    for (float z : {3.0f, 1.0f, 2.0f}) {
        auto t = at(z);
        positions.insert(positions.end(), t.begin(), t.end());
    }
    positions.insert(positions.end(), {{5, 5, 0}, {5, 6, 0}, {6, 5, 0}});
    // Sequential indices make each three vertices one face; from z = -1 the nearest, face 1 at z =
    // 1, lies 2 units along the unit direction.
    ID3DXMesh mesh = MeshOf(positions, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    const D3DXVECTOR3 pos = {0, 0, -1}, dir = {0, 0, 1};
    BOOL hit = 0;
    DWORD face = 99;
    float dist = 0;
    ASSERT_EQ(D3DXIntersect(&mesh, &pos, &dir, &hit, &face, nullptr, nullptr, &dist), D3D_OK);
    EXPECT_TRUE(hit);
    EXPECT_EQ(face, 1u);
    EXPECT_FLOAT_EQ(dist, 2);

    // Pointing backwards, every face lies behind the start, so nothing is hit.
    const D3DXVECTOR3 away = {0, 0, -1};
    ASSERT_EQ(D3DXIntersect(&mesh, &pos, &away, &hit, &face, nullptr, nullptr, &dist), D3D_OK);
    EXPECT_FALSE(hit);
    EXPECT_EQ(D3DXIntersect(nullptr, &pos, &dir, &hit, nullptr, nullptr, nullptr, nullptr),
              D3DERR_INVALIDCALL);
}

} // namespace

// The bounding-sphere shortcut never changes an answer: rays from all around a real gem mesh,
// many grazing its outline, give the same hit and distance with and without it.
TEST(Intersect, BoundingSphereShortcutKeepsEveryAnswer) {
    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    ID3DXMesh* mesh = nullptr;
    std::string gem = GameDir() + "/demo_data/1/Blue2.x";
    ASSERT_EQ(D3DXLoadMeshFromX(gem.c_str(), &materials, &count, &mesh), D3D_OK);
    // A radius above 0.4 keeps the shell of targets wide enough for rays to both hit and miss.
    ASSERT_GT(mesh->boundRadius, 0.4f);
    uint32_t seed = 12345;
    // A linear congruential step; the top 24 bits of the seed map to [0, 1), then to [-1, 1), so
    // the run repeats exactly.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (float)(seed >> 8) / (float)(1u << 24) * 2.0f - 1.0f;
    };
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        D3DXVECTOR3 origin = {next() * 3, next() * 3, next() * 3};
        // Aim near the outline: a point on a shell around the bounding radius.
        D3DXVECTOR3 target = {next(), next(), next()};
        D3DXVec3Normalize(&target, &target);
        target =
            mesh->boundCentre + target * (mesh->boundRadius * (0.8f + 0.3f * (next() + 1) / 2));
        D3DXVECTOR3 dir = target - origin;
        BOOL fast = 0, slow = 0;
        float fastDist = -1, slowDist = -1;
        D3DXIntersect(mesh, &origin, &dir, &fast, nullptr, nullptr, nullptr, &fastDist);
        float radius = mesh->boundRadius;
        // With the radius at -1 the same call runs without the sphere shortcut; it is put back
        // before the next ray so each fast run uses the real radius.
        mesh->boundRadius = -1;
        D3DXIntersect(mesh, &origin, &dir, &slow, nullptr, nullptr, nullptr, &slowDist);
        mesh->boundRadius = radius;
        ASSERT_EQ(fast, slow) << i;
        if (slow) {
            // Exact equality: the shortcut may only skip work, never change the distance found.
            EXPECT_EQ(fastDist, slowDist) << i;
        }
        hits += slow ? 1 : 0;
    }
    EXPECT_GT(hits, 500); // the rays really do test the mesh
    // The upper limit keeps enough misses that the shortcut's rejection path is exercised.
    EXPECT_LT(hits, 3500);
    mesh->Release();
    materials->Release();
}
