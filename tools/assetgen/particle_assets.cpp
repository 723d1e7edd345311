// The particle system's meshes and its spark sprite, demo_data/2/: the debris shards of the four
// gem colours, the three drifting power-ups of the cannon mode, the cannon ball and the grape-shot
// pellet, and Particle1.bmp.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/bmp_writer.h"
#include "tools/assetgen/facet_cutter.h"

namespace {

const double kPi = 3.14159265358979323846;
const uint32_t kColourKey = 0x00FF00FF;

// A small deterministic generator, so every run cuts the same chips.
struct ChipRandom {
    uint32_t state;
    double Next() { // [0, 1)
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
    double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }
};

// One irregular chip: a tetrahedron whose four faces are tilted and pushed out unevenly. Four
// triangles keep a chip cheap to draw, as one burst puts hundreds of them on screen at once.
FlatMesh Chip(ChipRandom& random, double size) {
    const Vec3d directions[4] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
    std::vector<FacetPlane> planes;
    for (Vec3d d : directions) {
        d = Normalize(d + Vec3d{random.Between(-0.3, 0.3), random.Between(-0.3, 0.3),
                                random.Between(-0.3, 0.3)});
        // A tetrahedron's corners stand three times as far out as its faces.
        planes.push_back({d, size * random.Between(0.15, 0.22)});
    }
    return CutSolid(planes);
}

void Append(FlatMesh& into, const FlatMesh& chip, Vec3d offset) {
    int facetBase = (int)into.facetNormals.size();
    for (FlatVertex v : chip.vertices) {
        v.position = v.position + offset;
        into.vertices.push_back(v);
    }
    into.facetNormals.insert(into.facetNormals.end(), chip.facetNormals.begin(),
                             chip.facetNormals.end());
    for (int facet : chip.triangleFacet)
        into.triangleFacet.push_back(facetBase + facet);
}

XMaterial ShardMaterial(double r, double g, double b) {
    // Slightly see-through, as the gems are drawn.
    return {{r, g, b, 0.9}, 40.0, {0.9, 0.9, 0.9}, {0.0, 0.0, 0.0}};
}

XMaterial BrightMaterial(double r, double g, double b) {
    return {{r, g, b, 1.0}, 30.0, {1.0, 1.0, 1.0}, {0.0, 0.0, 0.0}};
}

// --- smooth shapes ---

// Adds a triangle wound clockwise seen from outside: its cross product must agree with the
// corners' own outward normals, else two corners swap.
void AddTriangle(SmoothMesh& mesh, int a, int b, int c, int material) {
    const SmoothVertex &va = mesh.vertices[a], &vb = mesh.vertices[b], &vc = mesh.vertices[c];
    Vec3d cross = Cross(vb.position - va.position, vc.position - va.position);
    if (Length(cross) < 1e-12) return; // the collapsed triangles at a sphere's poles
    if (Dot(cross, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
    mesh.triangleMaterial.push_back(material);
}

// A grid of (rows + 1) × (columns + 1) corners from a surface function, closed into triangles.
template <typename Surface>
void AddGrid(SmoothMesh& mesh, int rows, int columns, int material, Surface surface) {
    int base = (int)mesh.vertices.size();
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            double u = (double)c / columns, v = (double)r / rows;
            SmoothVertex vertex = surface(u, v);
            vertex.u = u;
            vertex.v = v;
            mesh.vertices.push_back(vertex);
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            int i00 = base + r * (columns + 1) + c, i01 = i00 + 1;
            int i10 = i00 + columns + 1, i11 = i10 + 1;
            AddTriangle(mesh, i00, i10, i11, material);
            AddTriangle(mesh, i00, i11, i01, material);
        }
    }
}

void AddSphere(SmoothMesh& mesh, Vec3d centre, double radius, int material, int slices = 16,
               int stacks = 10) {
    AddGrid(mesh, stacks, slices, material, [&](double u, double v) {
        double theta = v * kPi, phi = u * 2 * kPi;
        Vec3d n = {std::sin(theta) * std::cos(phi), std::cos(theta),
                   std::sin(theta) * std::sin(phi)};
        return SmoothVertex{centre + n * radius, n, 0, 0};
    });
}

// A ring about the y axis through centre.
void AddTorus(SmoothMesh& mesh, Vec3d centre, double ringRadius, double tubeRadius, int material) {
    AddGrid(mesh, 10, 24, material, [&](double u, double v) {
        double around = u * 2 * kPi, tube = v * 2 * kPi;
        Vec3d out = {std::cos(around), 0, std::sin(around)};
        Vec3d n = out * std::cos(tube) + Vec3d{0, std::sin(tube), 0};
        return SmoothVertex{centre + out * ringRadius + n * tubeRadius, n, 0, 0};
    });
}

// An open tube along x; its ends are hidden inside the balls it joins.
void AddBar(SmoothMesh& mesh, double x0, double x1, double radius, int material) {
    AddGrid(mesh, 1, 16, material, [&](double u, double v) {
        double around = u * 2 * kPi;
        Vec3d n = {0, std::cos(around), std::sin(around)};
        return SmoothVertex{Vec3d{x0 + (x1 - x0) * v, 0, 0} + n * radius, n, 0, 0};
    });
}

struct SmoothMeshFile {
    const char* path;
    const char* meshName;
    SmoothMesh mesh;
    std::vector<NamedMaterial> materials;
};

// --- the spark sprite ---

// A soft four-pointed star with a round glow, white in the middle and yellow outwards. Every
// pixel it does not reach is exactly the colour key, so the keyed texture cuts it out.
ArgbImage SparkSprite(int size) {
    ArgbImage image = {size, size, std::vector<uint32_t>((size_t)size * size)};
    double half = size * 0.5;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double x = (px + 0.5 - half) / half, y = (py + 0.5 - half) / half;
            double r = std::hypot(x, y);
            // Rays along the axes and fainter ones along the diagonals.
            double axis = std::exp(-std::fabs(x * y) * 40.0);
            double diagonal = std::exp(-std::fabs(x * x - y * y) * 18.0) * 0.5;
            double rays = std::max(axis, diagonal) * std::max(0.0, 1.0 - r);
            double glow = std::exp(-r * r * 9.0);
            double intensity = std::min(1.0, rays + glow);
            uint32_t& out = image.pixels[(size_t)py * size + px];
            if (intensity < 0.04) {
                out = kColourKey;
                continue;
            }
            double white = std::min(1.0, glow * 1.4); // yellow towards the tips
            auto byte = [](double v) {
                return (uint32_t)std::lround(std::max(0.0, std::min(1.0, v)) * 255.0);
            };
            uint32_t alpha = std::max<uint32_t>(1, byte(intensity));
            out = alpha << 24 | byte(1.0) << 16 | byte(0.85 + 0.15 * white) << 8 |
                  byte(0.35 + 0.6 * white);
        }
    }
    return image;
}

} // namespace

GemMeshFile ShardMesh(int colour) {
    ChipRandom random = {0x5EED0u + (uint32_t)colour * 7919u};
    FlatMesh mesh;
    // Three chips of different sizes around the middle, together about 0.15 units across.
    const Vec3d offsets[3] = {{-0.045, 0.02, 0.0}, {0.045, 0.025, 0.01}, {0.0, -0.04, -0.01}};
    const double sizes[3] = {0.085, 0.07, 0.06};
    for (int i = 0; i < 3; ++i)
        Append(mesh, Chip(random, sizes[i]), offsets[i]);
    switch (colour) {
    case 0:
        return {assets::BlueShardMeshFile, "BlueShard", "BlueShard", mesh,
                ShardMaterial(0.10, 0.30, 1.00)};
    case 1:
        return {assets::RedShardMeshFile, "RedShard", "RedShard", mesh,
                ShardMaterial(1.00, 0.08, 0.10)};
    case 2:
        return {assets::YellowShardMeshFile, "YellowShard", "YellowShard", mesh,
                ShardMaterial(1.00, 0.80, 0.05)};
    default:
        return {assets::GreenShardMeshFile, "GreenShard", "GreenShard", mesh,
                ShardMaterial(0.08, 0.78, 0.22)};
    }
}

std::vector<std::string> SmoothParticleMeshPaths() {
    return {assets::GrapeShotMeshFile, assets::BombShellMeshFile, assets::BroadSideMeshFile,
            assets::CannonBallMeshFile, assets::CannonGrapeMeshFile};
}

static SmoothMeshFile SmoothParticleMesh(const std::string& path) {
    SmoothMeshFile file = {};
    if (path == assets::GrapeShotMeshFile) {
        // A bunch of violet grapes: seven balls packed round a middle one, about 0.6 across.
        file = {assets::GrapeShotMeshFile,
                "GrapeShot",
                {},
                {{"Grapes", BrightMaterial(0.80, 0.30, 1.00)}}};
        const double r = 0.14;
        AddSphere(file.mesh, {0, 0, 0}, r, 0, 12, 8);
        for (int i = 0; i < 6; ++i) {
            double a = i * kPi / 3;
            AddSphere(file.mesh, {std::cos(a) * 0.22, std::sin(a) * 0.22, (i % 2 ? 0.06 : -0.06)},
                      r, 0, 12, 8);
        }
    } else if (path == assets::BombShellMeshFile) {
        // A round white shell with an orange fuse ring round its middle.
        file = {assets::BombShellMeshFile,
                "BombShell",
                {},
                {{"Shell", BrightMaterial(0.95, 0.95, 1.00)},
                 {"FuseRing", BrightMaterial(1.00, 0.45, 0.05)}}};
        AddSphere(file.mesh, {0, 0, 0}, 0.26, 0, 20, 14);
        AddTorus(file.mesh, {0, 0, 0}, 0.27, 0.045, 1);
    } else if (path == assets::BroadSideMeshFile) {
        // Three cyan balls in a row on a golden bar.
        file = {assets::BroadSideMeshFile,
                "BroadSide",
                {},
                {{"Balls", BrightMaterial(0.10, 0.95, 0.95)},
                 {"Bar", BrightMaterial(1.00, 0.75, 0.15)}}};
        for (int i = -1; i <= 1; ++i)
            AddSphere(file.mesh, {i * 0.26, 0, 0}, 0.12, 0);
        AddBar(file.mesh, -0.26, 0.26, 0.04, 1);
    } else if (path == assets::CannonBallMeshFile) {
        file = {assets::CannonBallMeshFile,
                "CannonBall",
                {},
                {{"Iron", {{0.22, 0.23, 0.26, 1.0}, 60.0, {0.8, 0.8, 0.8}, {0, 0, 0}}}}};
        AddSphere(file.mesh, {0, 0, 0}, 0.05, 0);
    } else if (path == assets::CannonGrapeMeshFile) {
        file = {assets::CannonGrapeMeshFile,
                "CannonGrape",
                {},
                {{"Lead", {{0.35, 0.35, 0.40, 1.0}, 60.0, {0.8, 0.8, 0.8}, {0, 0, 0}}}}};
        AddSphere(file.mesh, {0, 0, 0}, 0.025, 0, 10, 6);
    }
    return file;
}

std::string SmoothParticleMeshText(const std::string& path) {
    SmoothMeshFile file = SmoothParticleMesh(path);
    if (file.mesh.indices.empty()) return "";
    return XFileText(file.meshName, file.mesh, file.materials);
}

std::string SparkSpriteBmp() {
    return BmpBytes(SparkSprite(64));
}

bool WriteParticleAssets(const std::string& root) {
    bool ok = true;
    for (int colour = 0; colour < 4; ++colour) {
        GemMeshFile shard = ShardMesh(colour);
        ok =
            !shard.mesh.vertices.empty() &&
            WriteAsset(root, shard.path,
                       XFileText(shard.meshName, shard.mesh, shard.materialName, shard.material)) &&
            ok;
    }
    for (const std::string& path : SmoothParticleMeshPaths()) {
        std::string text = SmoothParticleMeshText(path);
        ok = !text.empty() && WriteAsset(root, path.c_str(), text) && ok;
    }
    ok = WriteAsset(root, assets::SparkPictureFile, SparkSpriteBmp()) && ok;
    return ok;
}
