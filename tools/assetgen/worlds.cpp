// The background worlds, demo_data/Worlds/: four worlds in the catalogue and the gun deck of
// Zozo Zara. Each is a painted sky dome and a few meshes of flat-coloured facets, high-key and
// hazy, because the menus write black text over them and the cube must stand out in front.
//
// Coordinates are the world's own: the game draws a world 3.89 below the camera's height, so the
// eye is at (0, 3.89, -5) looking along +z; the cube sits at (0, 3.89, 0) and dips to about
// y = -0.7 when a corner points down, so ground near the middle stays at y = -1 or lower.
// Everything lies within 95 units of the eye, inside the far plane.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/bmp_writer.h"
#include "tools/assetgen/world_shapes.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kSkyRadius = 88;

Vec3d SunAt(double azimuthDegrees, double elevationDegrees) {
    double a = azimuthDegrees * kPi / 180, e = elevationDegrees * kPi / 180;
    return {std::sin(a) * std::cos(e), std::sin(e), std::cos(a) * std::cos(e)};
}

// Emissive white over black: the facet colours baked into the palette show as they are,
// untouched by the game's lights; only fog changes them.
XMaterial Unlit() {
    return {{0, 0, 0, 1}, 0, {0, 0, 0}, {1, 1, 1}};
}

Rgb Vary(Rgb c, Jitter& j, double amount) {
    double s = 1 + j.Range(-amount, amount);
    return {c.r * s, c.g * s, c.b * s};
}

struct Builder {
    Palette palette;
    Vec3d sun;
    std::vector<WorldObjectFile> objects;

    FacetBuilder Facets(double ambient = 0.82, double sunShade = 0.22) {
        return FacetBuilder(&palette, sun, ambient, sunShade);
    }
    void Add(const std::string& name, const FlatMesh& mesh, const char* texture, int fogEnabled,
             double fogStart, double fogEnd, uint32_t fogColour, const char* note) {
        objects.push_back({name, mesh, texture, fogEnabled, fogStart, fogEnd, fogColour, note});
    }
};

void AddSky(Builder& b) {
    b.Add("Sky", SkyDome(kSkyRadius, 32), assets::WorldSkyName, 0, 0, 0, 0x000000,
          "the painted sky, drawn first and without haze so the sun keeps its glow");
}

// A palm: a leaning trunk of short drums, a crown of drooping two-sided fronds.
void Palm(FacetBuilder& f, Vec3d base, double height, double lean, double turn, Jitter& j) {
    Vec3d p = base;
    const int drums = 5;
    for (int i = 0; i < drums; ++i) {
        double t = (i + 1.0) / drums;
        Vec3d q =
            base + Vec3d{std::sin(turn) * lean * t * t, height * t, std::cos(turn) * lean * t * t};
        f.Tube(p, q, 0.32 - 0.04 * i, 0.28 - 0.04 * i, 5, Vary(Hex(0xB89072), j, 0.06));
        p = q;
    }
    const int fronds = 7;
    for (int k = 0; k < fronds; ++k) {
        double a = 2 * kPi * (k + j.Range(-0.2, 0.2)) / fronds;
        Vec3d out = {std::sin(a), 0, std::cos(a)};
        Vec3d side = {std::cos(a), 0, -std::sin(a)};
        Vec3d mid = p + out * 1.8 + Vec3d{0, 0.55, 0}, tip = p + out * 3.6 + Vec3d{0, -0.9, 0};
        Rgb green = Vary(Hex(0x74B98C), j, 0.08);
        f.TwoSided(p + side * 0.15, mid + side * 0.55, mid - side * 0.55, green);
        f.TwoSided(mid + side * 0.55, tip, mid - side * 0.55, Mix(green, {1, 1, 1}, 0.12));
    }
}

// A pine: a trunk and three stacked cones, the lowest widest.
void Pine(FacetBuilder& f, Vec3d base, double height, Jitter& j) {
    f.Frustum(base, 0.35, 0.25, height * 0.25, 5, 0, Hex(0x9A7B63));
    Rgb green = Vary(Hex(0x6E9E86), j, 0.07);
    for (int tier = 0; tier < 3; ++tier) {
        double y = height * (0.18 + 0.24 * tier), r = height * (0.3 - 0.07 * tier);
        f.Cone(base + Vec3d{0, y, 0}, r, height * (0.42 - 0.04 * tier), 7, j.Range(0, 1),
               Mix(green, Hex(0xF4F7FB), tier == 2 ? 0.3 : 0.1 * tier));
    }
}

// A broad-leaved tree: a trunk and a crown of two or three faceted blobs.
void LeafTree(FacetBuilder& f, Vec3d base, double height, Rgb crown, Jitter& j) {
    Vec3d top = base + Vec3d{j.Range(-0.3, 0.3), height * 0.55, j.Range(-0.3, 0.3)};
    f.Tube(base, top, 0.3, 0.2, 5, Hex(0x9C7A64));
    int blobs = 2 + (int)(j.Unit() * 2);
    for (int k = 0; k < blobs; ++k) {
        Vec3d c =
            top + Vec3d{j.Range(-0.9, 0.9), height * 0.2 + j.Range(-0.3, 0.5), j.Range(-0.9, 0.9)};
        double r = height * j.Range(0.22, 0.3);
        f.Blob(c, {r * 1.15, r * 0.9, r * 1.15}, 0.12, j, Vary(crown, j, 0.05));
    }
}

// ---- Sunset Lagoon ----

std::vector<WorldObjectFile> Lagoon(Palette* palette, SkyLook* look) {
    Builder b;
    b.sun = SunAt(25, 9);
    *look = {Hex(0xB9C3EC), Hex(0xF1CADA), Hex(0xFFE4C0), Hex(0xF8E6CF),
             b.sun,         Hex(0xFFF7DE), 3.2,           15};
    AddSky(b);
    const uint32_t haze = 0xFBE6CA;
    Jitter j(11);

    FacetBuilder water = b.Facets(0.9, 0.12);
    water.Terrain(
        0, 82, 14, 40, [&](double, double) { return -1.3 + j.Range(-0.1, 0.1); },
        [&](Vec3d p) {
            double far = std::min(1.0, std::hypot(p.x, p.z) / 60);
            return Vary(Mix(Hex(0x98DCD6), Hex(0xCDE8DC), far), j, 0.03);
        },
        j);
    b.Add("Water", water.mesh, assets::WorldPaletteName, 1, 14, 80, haze,
          "the lagoon, fading into the evening haze");

    // Sandbars on both sides; the left one runs under the title's corner of the screen.
    FacetBuilder sand = b.Facets();
    sand.Blob({-9, -1.6, 10}, {6.5, 1.1, 3.8}, 0.1, j, Hex(0xF6E6BE));
    sand.Blob({-15, -1.5, 19}, {6.5, 1.0, 5}, 0.1, j, Hex(0xF2DFB4));
    sand.Blob({10, -1.6, 12}, {5.5, 1.0, 3.5}, 0.1, j, Hex(0xF6E4BA));
    sand.Blob({18, -1.5, 24}, {7, 1.2, 5}, 0.12, j, Hex(0xF0DDB2));
    b.Add("Sand", sand.mesh, assets::WorldPaletteName, 1, 16, 85, haze,
          "the sandbars near the shore");

    // Green islands and pink hills on the horizon.
    FacetBuilder far = b.Facets(0.8, 0.25);
    const double islands[][5] = {{-34, 48, 9, 4.5, 7}, {6, 62, 13, 5.5, 8}, {30, 52, 8, 3.5, 6},
                                 {-52, 52, 12, 6, 9},  {46, 58, 14, 7, 9},  {-12, 66, 16, 8, 10}};
    for (const auto& is : islands) {
        far.Blob({is[0], -1.4, is[1]}, {is[2], is[3], is[4]}, 0.18, j, Hex(0xA9D49C));
        far.Blob({is[0], -1.4, is[1]}, {is[2] * 1.1, 0.8, is[4] * 1.1}, 0.05, j, Hex(0xF3E0B8));
    }
    for (int k = 0; k < 9; ++k) {
        double a = (-70 + 140 * k / 8.0) * kPi / 180, r = j.Range(64, 70);
        far.Mountain({std::sin(a) * r, -1.5, std::cos(a) * r}, j.Range(9, 13), j.Range(9, 15), j,
                     Hex(0xD9B3CC), Hex(0xF2D5DE), 0.75);
    }
    b.Add("Islands", far.mesh, assets::WorldPaletteName, 1, 20, 88, haze, "islands and far hills");

    FacetBuilder palms = b.Facets(0.8, 0.3);
    Palm(palms, {-9.5, -0.7, 11}, 5.5, 1.6, -0.9, j);
    Palm(palms, {-13, -0.6, 18}, 6.5, 1.2, -0.4, j);
    Palm(palms, {-17, -0.6, 21}, 5.0, 1.4, -1.4, j);
    Palm(palms, {10.5, -0.8, 13}, 5.8, 1.5, 0.8, j);
    Palm(palms, {17, -0.5, 25}, 6.2, 1.3, 0.3, j);
    Palm(palms, {21, -0.5, 23}, 4.8, 1.1, 1.2, j);
    b.Add("Palms", palms.mesh, assets::WorldPaletteName, 1, 20, 85, haze,
          "palms; the cube in front fades into this haze when pushed far away");
    *palette = b.palette;
    return b.objects;
}

// ---- Snowy Mountain Pass ----

std::vector<WorldObjectFile> Pass(Palette* palette, SkyLook* look) {
    Builder b;
    b.sun = SunAt(-35, 22);
    *look = {Hex(0xA9C7E8), Hex(0xCFE1F3), Hex(0xEEF3F8), Hex(0xEDF2F7),
             b.sun,         Hex(0xFFFFFF), 2.4,           10};
    AddSky(b);
    const uint32_t haze = 0xEAF0F6;
    Jitter j(23);

    // The pass: a snowfield along the road ahead, rising to both sides.
    FacetBuilder snow = b.Facets(0.86, 0.16);
    snow.Terrain(
        0, 82, 14, 40,
        [&](double x, double z) {
            double side = std::max(0.0, std::fabs(x) - 9 - 0.08 * z);
            return -1.1 + 0.12 * side * side / (1 + 0.02 * side * side) + j.Range(-0.25, 0.25);
        },
        [&](Vec3d) { return Vary(Hex(0xF4F7FB), j, 0.02); }, j);
    b.Add("Snow", snow.mesh, assets::WorldPaletteName, 1, 20, 80, haze, "snowfield of the pass");

    FacetBuilder peaks = b.Facets(0.72, 0.4);
    const double mountains[][5] = {{-38, 34, 16, 24}, {-50, 50, 18, 32}, {-22, 62, 15, 24},
                                   {36, 30, 15, 22},  {50, 46, 18, 32},  {20, 64, 16, 28},
                                   {-2, 70, 13, 22},  {-60, 26, 12, 18}, {60, 24, 12, 16}};
    for (const auto& m : mountains)
        peaks.Mountain({m[0], -1.5, m[1]}, m[2], m[3], j, Hex(0x7E93AE), Hex(0xF4F7FB), 0.58);
    b.Add("Peaks", peaks.mesh, assets::WorldPaletteName, 1, 24, 95, 0xE4ECF5,
          "the mountains around the pass");

    FacetBuilder pines = b.Facets(0.78, 0.3);
    for (int k = 0; k < 34; ++k) {
        double side = (k % 2) ? 1 : -1;
        double x = side * j.Range(10, 30), z = j.Range(14, 55);
        double sideRise = std::max(0.0, std::fabs(x) - 9 - 0.08 * z);
        double y = -1.1 + 0.12 * sideRise * sideRise / (1 + 0.02 * sideRise * sideRise);
        Pine(pines, {x, y - 0.3, z}, j.Range(4, 7.5), j);
    }
    b.Add("Pines", pines.mesh, assets::WorldPaletteName, 1, 15, 80, haze,
          "pines along the road; keep the corner of the title clear");
    *palette = b.palette;
    return b.objects;
}

// ---- Crystal Cavern ----

std::vector<WorldObjectFile> Cavern(Palette* palette, SkyLook* look) {
    Builder b;
    b.sun = Normalize({0.3, 0.85, -0.45}); // the light falls in through the opening above
    *look = {Hex(0xFFFFFF),
             Hex(0xF4F0FB),
             Hex(0xEDE7F7),
             Hex(0xE8E2F3),
             Normalize({0, 1, 0.2}),
             Hex(0xFFFFFF),
             12,
             22};
    AddSky(b);
    const uint32_t mist = 0xEFE9F8;
    Jitter j(34);

    // The vault: a rough shell facing inwards, open at the top where the light comes in.
    FacetBuilder vault = b.Facets(0.84, 0.16);
    const int rings = 7, segments = 22;
    std::vector<std::vector<Vec3d>> shell(rings, std::vector<Vec3d>(segments));
    for (int r = 0; r < rings; ++r) {
        double e = (-12 + 78.0 * r / (rings - 1)) * kPi / 180;
        for (int s = 0; s < segments; ++s) {
            double a = 2 * kPi * (s + 0.5 * (r % 2)) / segments, radius = j.Range(44, 52);
            shell[r][s] = {std::sin(a) * std::cos(e) * radius, std::sin(e) * radius * 0.75,
                           std::cos(a) * std::cos(e) * radius};
        }
    }
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            Vec3d p = shell[r][s], q = shell[r][(s + 1) % segments];
            Vec3d u = shell[r + 1][s], w = shell[r + 1][(s + 1) % segments];
            Rgb rock = Vary(Mix(Hex(0xB4A4D6), Hex(0xDCD2EF), (double)r / rings), j, 0.08);
            // Facing the middle: "outward" from a point far beyond each facet.
            vault.Outward(p, q, w, (p + q + w) * 3.0, rock);
            vault.Outward(p, w, u, (p + w + u) * 3.0, Vary(rock, j, 0.04));
        }
    b.Add("Vault", vault.mesh, assets::WorldPaletteName, 1, 20, 95, mist,
          "walls and roof of the cavern");

    FacetBuilder floor = b.Facets(0.88, 0.12);
    floor.Terrain(
        0, 50, 10, 30,
        [&](double x, double z) {
            double r = std::hypot(x, z);
            return -1.2 + (r > 30 ? (r - 30) * 0.3 : 0) + j.Range(-0.2, 0.2);
        },
        [&](Vec3d) { return Vary(Hex(0xDED5EE), j, 0.04); }, j);
    // Boulders fallen from the roof.
    for (int k = 0; k < 12; ++k) {
        double a = j.Range(-1.3, 1.3), r = j.Range(12, 40), size = j.Range(0.8, 2.2);
        floor.Blob({std::sin(a) * r, -1.2, std::cos(a) * r}, {size * 1.3, size * 0.8, size}, 0.2, j,
                   Vary(Hex(0xC4B7DF), j, 0.06));
    }
    b.Add("Floor", floor.mesh, assets::WorldPaletteName, 1, 15, 80, mist, "the cavern floor");

    // Clusters of crystals, the gems' wild cousins, in soft colours; some hang from the roof.
    FacetBuilder crystals = b.Facets(0.74, 0.36);
    const Rgb colours[] = {Hex(0x7FD9C0), Hex(0xEE9FC6), Hex(0x8CC8EE), Hex(0xB79BEA),
                           Hex(0xF2D488)};
    const double clusters[][3] = {{-9, 14, 1.2},  {10, 17, 1.2}, {-16, 28, 1.9}, {18, 32, 2.0},
                                  {-3, 42, 2.3},  {7, 30, 1.0},  {-26, 46, 2.6}, {28, 48, 2.6},
                                  {-36, 20, 1.8}, {38, 18, 1.8}};
    for (const auto& c : clusters) {
        Rgb colour = colours[(int)(j.Unit() * 5)];
        for (int k = 0; k < 6; ++k) {
            Vec3d base = {c[0] + j.Range(-1.5, 1.5), -1.4, c[1] + j.Range(-1.5, 1.5)};
            Vec3d axis = {j.Range(-0.5, 0.5), 1, j.Range(-0.5, 0.5)};
            crystals.Crystal(base, axis, c[2] * j.Range(0.35, 0.6), c[2] * j.Range(2.5, 5.5),
                             Vary(colour, j, 0.05));
        }
    }
    for (int k = 0; k < 10; ++k) {
        double a = j.Range(-1.2, 1.2), r = j.Range(18, 34);
        Vec3d base = {std::sin(a) * r, 28 + j.Range(0, 6), std::cos(a) * r + 8};
        crystals.Crystal(base, {j.Range(-0.2, 0.2), -1, j.Range(-0.2, 0.2)}, j.Range(0.5, 0.9),
                         j.Range(3, 7), colours[k % 5]);
    }
    b.Add("Crystals", crystals.mesh, assets::WorldPaletteName, 1, 18, 85, mist,
          "crystal clusters; their mist is the one left for the cube");
    *palette = b.palette;
    return b.objects;
}

// ---- Temple Garden ----

// A pagoda of stacked storeys with wide, low roofs.
void Pagoda(FacetBuilder& f, Vec3d base, Jitter& j) {
    f.Box(base + Vec3d{-7, 0, -7}, base + Vec3d{7, 0.8, 7}, Hex(0xDCD5C6));
    f.Box(base + Vec3d{-5.5, 0.8, -5.5}, base + Vec3d{5.5, 1.6, 5.5}, Hex(0xE6DFD0));
    double y = 1.6, half = 3.6;
    for (int storey = 0; storey < 4; ++storey) {
        double h = 2.6 - 0.3 * storey;
        f.Box(base + Vec3d{-half, y, -half}, base + Vec3d{half, y + h, half}, Hex(0xF3E9D6));
        f.Frustum(base + Vec3d{0, y + h, 0}, half * 1.95, half * 0.9, 1.1, 4, kPi / 4,
                  Vary(Hex(0xDB907C), j, 0.04));
        y += h + 1.1;
        half *= 0.8;
    }
    f.Tube(base + Vec3d{0, y, 0}, base + Vec3d{0, y + 3, 0}, 0.3, 0.08, 6, Hex(0xE2B65E));
}

void Torii(FacetBuilder& f, Vec3d base) {
    const Rgb red = Hex(0xE3866F);
    f.Tube(base + Vec3d{-3, 0, 0}, base + Vec3d{-2.8, 6, 0}, 0.35, 0.3, 6, red);
    f.Tube(base + Vec3d{3, 0, 0}, base + Vec3d{2.8, 6, 0}, 0.35, 0.3, 6, red);
    f.Box(base + Vec3d{-3.6, 4.6, -0.25}, base + Vec3d{3.6, 5.0, 0.25}, red);
    f.Box(base + Vec3d{-4.4, 6.0, -0.4}, base + Vec3d{4.4, 6.6, 0.4}, Hex(0x8C7A78));
}

std::vector<WorldObjectFile> Garden(Palette* palette, SkyLook* look) {
    Builder b;
    b.sun = SunAt(40, 34);
    *look = {Hex(0xB2D6EF), Hex(0xD3E8F3), Hex(0xF2F6E9), Hex(0xEEF3E5),
             b.sun,         Hex(0xFFFCEB), 2.8,           12};
    AddSky(b);
    const uint32_t haze = 0xEEF4E7;
    Jitter j(45);

    // The lawn, a gravel path straight ahead to the temple, a pond on the right, hills behind.
    FacetBuilder lawn = b.Facets(0.86, 0.18);
    auto inPond = [](double x, double z) {
        return ((x - 13) * (x - 13)) / 49 + ((z - 20) * (z - 20)) / 25 < 1;
    };
    lawn.Terrain(
        0, 82, 14, 40,
        [&](double x, double z) {
            double r = std::hypot(x, z);
            double hills = r > 56 ? (r - 56) * 0.55 : 0;
            return (inPond(x, z) ? -1.5 : -1.05) + hills + j.Range(-0.12, 0.12);
        },
        [&](Vec3d p) {
            if (inPond(p.x, p.z)) return Vary(Hex(0xAEDBE8), j, 0.03);
            if (std::fabs(p.x) < 2.6 && p.z > 0 && p.z < 52) return Vary(Hex(0xEAE3D1), j, 0.03);
            double r = std::hypot(p.x, p.z);
            return Vary(Mix(Hex(0xC9E4AE), Hex(0xB9D6B4), std::min(1.0, r / 70)), j, 0.04);
        },
        j);
    b.Add("Lawn", lawn.mesh, assets::WorldPaletteName, 1, 20, 84, haze, "lawn, path and pond");

    // The island that floats above the garden, with a little shrine and its lantern. It is
    // number 2 with the haze colour 7FFFFE, so the game lets it sway; it keeps its own colours.
    FacetBuilder island = b.Facets(0.8, 0.3);
    Vec3d at = {18, 9.5, 44};
    island.Blob(at, {5.5, 1.2, 4.5}, 0.1, j, Hex(0xBFE0A6));
    island.Cone(at + Vec3d{0, -0.2, 0}, 4.6, -6.5, 7, 0.3, Hex(0xCBBBA8));
    island.Box(at + Vec3d{-1.3, 1.0, -1.1}, at + Vec3d{1.3, 3.0, 1.1}, Hex(0xF3E9D6));
    island.Frustum(at + Vec3d{0, 3.0, 0}, 2.6, 0.6, 1.2, 4, kPi / 4, Hex(0xDB907C));
    island.Tube(at + Vec3d{2.8, 0.8, -1}, at + Vec3d{2.8, 2.6, -1}, 0.25, 0.2, 5, Hex(0xDCD5C6));
    island.Box(at + Vec3d{2.3, 2.6, -1.5}, at + Vec3d{3.3, 3.4, -0.5}, Hex(0xF7E4A2));
    LeafTree(island, at + Vec3d{-3, 0.8, 1}, 4.5, Hex(0xF5C3D4), j);
    b.Add("Island", island.mesh, assets::WorldPaletteName, 0, 0, 0, 0x7FFFFE,
          "the floating island: number 2 with haze 7FFFFE sways");

    FacetBuilder temple = b.Facets(0.8, 0.28);
    Pagoda(temple, {0, -1.1, 62}, j);
    Torii(temple, {0, -1.1, 24});
    for (int k = 0; k < 4; ++k) // stone lanterns along the path
        for (int side = -1; side <= 1; side += 2) {
            Vec3d p = {side * 3.6, -1.1, 14.0 + 9 * k};
            temple.Box(p + Vec3d{-0.3, 0, -0.3}, p + Vec3d{0.3, 1.4, 0.3}, Hex(0xDAD4C8));
            temple.Frustum(p + Vec3d{0, 1.4, 0}, 0.7, 0.15, 0.6, 4, kPi / 4, Hex(0xCFC8BA));
        }
    b.Add("Temple", temple.mesh, assets::WorldPaletteName, 1, 22, 90, haze,
          "the temple and its gate");

    FacetBuilder trees = b.Facets(0.8, 0.3);
    for (int k = 0; k < 22; ++k) {
        double side = (k % 2) ? 1 : -1;
        double x = side * j.Range(8, 34), z = j.Range(12, 58);
        if (inPond(x, z) || inPond(x + 3, z) || inPond(x - 3, z)) continue;
        Rgb crown = (k % 3 == 0) ? Hex(0xA6CF94) : Hex(0xF6C6D7);
        LeafTree(trees, {x, -1.1, z}, j.Range(4.5, 7), crown, j);
    }
    b.Add("Trees", trees.mesh, assets::WorldPaletteName, 1, 20, 85, haze,
          "cherry trees and a few green ones");
    *palette = b.palette;
    return b.objects;
}

// ---- The gun deck of Zozo Zara ----

std::vector<WorldObjectFile> Ship(Palette* palette, SkyLook* look) {
    Builder b;
    b.sun = SunAt(-20, 26);
    *look = {Hex(0x8DBDE9), Hex(0xB4D6F0), Hex(0xE4F0F6), Hex(0xDDECF1),
             b.sun,         Hex(0xFFFFF4), 2.6,           11};
    AddSky(b);
    const uint32_t haze = 0xE3EEF3;
    Jitter j(56);

    FacetBuilder sea = b.Facets(0.86, 0.2);
    sea.Terrain(
        0, 84, 16, 44, [&](double, double) { return -7 + j.Range(-0.35, 0.35); },
        [&](Vec3d p) {
            double far = std::min(1.0, std::hypot(p.x, p.z) / 70);
            return Vary(Mix(Hex(0x7EBBD2), Hex(0xB8DAE6), far), j, 0.04);
        },
        j);
    b.Add("Sea", sea.mesh, assets::WorldPaletteName, 1, 10, 84, haze, "the open sea");

    // The deck at the bottom of the view: the bulwark with its cap rail, and the gun resting on
    // it with the muzzle at (0, 2.54, 1.3), where the shots leave. Number 2 with haze 7FFFFE, so
    // the game rocks it.
    FacetBuilder deck = b.Facets(0.8, 0.3);
    const Rgb wood = Hex(0xBC8E66), cap = Hex(0xD6AC80), bronze = Hex(0x9C8160);
    deck.Box({-12, 0, 0.4}, {12, 1.85, 1.0}, wood);
    deck.Box({-12.2, 1.85, 0.25}, {12.2, 2.05, 1.15}, cap);
    deck.Tube({0, 2.36, -1.6}, {0, 2.54, 1.3}, 0.36, 0.25, 8, bronze);
    deck.Tube({0, 2.54, 1.1}, {0, 2.54, 1.38}, 0.31, 0.31, 8, Mix(bronze, {1, 1, 1}, 0.15));
    deck.Blob({0, 2.34, -1.75}, {0.3, 0.3, 0.3}, 0.02, j, bronze);
    // Shrouds from the chains at the rail up to the masthead behind the gun captain's back.
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 4; ++k)
            deck.Tube({side * (2.4 + k * 0.55), 2.0, 0.8}, {side * 1.2, 30, -24}, 0.05, 0.05, 3,
                      Hex(0x8E7B68));
    b.Add("Deck", deck.mesh, assets::WorldPaletteName, 0, 0, 0, 0x7FFFFE,
          "the gun deck: number 2 with haze 7FFFFE rocks with the swell");

    FacetBuilder far = b.Facets(0.8, 0.25);
    far.Blob({-36, -7.5, 60}, {13, 5, 8}, 0.2, j, Hex(0xAFCFA4));
    far.Blob({42, -7.5, 62}, {16, 7, 9}, 0.2, j, Hex(0xB6D2AC));
    far.Blob({8, -7.5, 72}, {9, 3.5, 5}, 0.2, j, Hex(0xB9D4B5));
    // A sister ship on the horizon.
    Vec3d s = {-22, -7, 52};
    far.Box(s + Vec3d{-5, 0, -1.2}, s + Vec3d{5, 2, 1.2}, Hex(0xA88A70));
    for (int m = -1; m <= 1; ++m) {
        far.Tube(s + Vec3d{m * 3.0, 2, 0}, s + Vec3d{m * 3.0, 12 - std::abs(m) * 2.0, 0}, 0.2, 0.15,
                 4, Hex(0xA88A70));
        far.TwoSided(s + Vec3d{m * 3.0 - 1.8, 4, -0.2}, s + Vec3d{m * 3.0 + 1.8, 4, -0.2},
                     s + Vec3d{m * 3.0, 10 - std::abs(m) * 2.0, -0.2}, Hex(0xF7F2E6));
    }
    b.Add("Horizon", far.mesh, assets::WorldPaletteName, 1, 20, 92, haze,
          "islands and a sister ship");
    *palette = b.palette;
    return b.objects;
}

std::string Fixed(double v, int decimals) {
    char text[32];
    snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

std::string Hex6(uint32_t v) {
    char text[16];
    snprintf(text, sizeof text, "%06X", v & 0xFFFFFF);
    return text;
}

} // namespace

std::vector<GeneratedWorld> GeneratedWorlds() {
    struct Recipe {
        const char* folder;
        const char* title;
        int32_t mapId;
        double fogStart, fogEnd;
        std::vector<WorldObjectFile> (*make)(Palette*, SkyLook*);
    };
    // Map ids are our own numbers; 1001 is the one that means "no world".
    static const Recipe recipes[] = {
        {"Lagoon", "Sunset Lagoon", 12, 10, 70, Lagoon},
        {"Pass", "Snowy Mountain Pass", 23, 10, 75, Pass},
        {"Cavern", "Crystal Cavern", 34, 9, 55, Cavern},
        {"Garden", "Temple Garden", 45, 10, 80, Garden},
        {"Ship", "Gun deck", 56, 10, 80, Ship},
    };
    std::vector<GeneratedWorld> worlds;
    for (const Recipe& r : recipes) {
        GeneratedWorld w;
        w.folder = r.folder;
        w.title = r.title;
        w.mapId = r.mapId;
        w.fogStart = r.fogStart;
        w.fogEnd = r.fogEnd;
        Palette palette;
        SkyLook look;
        w.objects = r.make(&palette, &look);
        w.palette = palette.Image();
        w.sky = PaintSky(look, 256, 128);
        worlds.push_back(std::move(w));
    }
    return worlds;
}

std::string WorldFileText(const GeneratedWorld& w) {
    // Written the way a person keeps such a file: notes between the entries (any word that is
    // not a keyword is skipped), keywords in whatever case came to hand.
    const std::string dir = std::string(assets::WorldsFolder) + "\\" + w.folder + "\\";
    std::string t = "Vexalith world file -- " + w.title + "\n";
    t += "Notes may stand anywhere; the loader skips every word it does not know.\n\n";
    t += "Total_Objects: " + std::to_string(w.objects.size()) + "\n\n";
    t += "Texture_Path: " + dir + "\n\n";
    for (size_t i = 0; i < w.objects.size(); ++i) {
        const WorldObjectFile& o = w.objects[i];
        t += "# " + std::to_string(i) + ": " + o.note + "\n";
        t += (i % 2 ? "Object: " : "OBJECT: ") + dir + o.name + ".x\n";
        t += (i == 1 ? "fog: " : "FOG: ") + std::to_string(i) + " " + std::to_string(o.fogEnabled) +
             " " + Fixed(o.fogStart, 1) + " " + Fixed(o.fogEnd, 1) + " " + (i % 2 ? "0x" : "") +
             Hex6(o.fogColour) + "\n\n";
    }
    t += "END\n\n";
    t += "# haze of the whole scene, and its number\n";
    t += "FOG_START: " + Fixed(w.fogStart, 1) + "\n";
    t += "Fog_End: " + Fixed(w.fogEnd, 1) + "\n";
    t += "MapID: " + std::to_string(w.mapId) + "\n";
    return t;
}

bool WriteWorlds(const std::string& root) {
    bool ok = true;
    std::string catalogue;
    int listed = 0;
    for (const GeneratedWorld& w : GeneratedWorlds()) {
        // Game paths, as the world file and the catalogue name them.
        const std::string dir = std::string(assets::WorldsFolder) + "\\" + w.folder + "\\";
        for (const WorldObjectFile& o : w.objects)
            ok = WriteAsset(root, (dir + o.name + ".x").c_str(),
                            XFileText(o.name, o.mesh, o.name + "Colours", Unlit(), o.texture)) &&
                 ok;
        ok = WriteAsset(root, (dir + assets::WorldPaletteName).c_str(), BmpBytes(w.palette)) && ok;
        ok = WriteAsset(root, (dir + assets::WorldSkyName).c_str(), BmpBytes(w.sky)) && ok;
        const std::string worldFile = dir + w.folder + ".VXW";
        ok = WriteAsset(root, worldFile.c_str(), WorldFileText(w)) && ok;
        // The gun deck is loaded by name for Zozo Zara and never drawn at random.
        if (worldFile != assets::ShipWorldFile) {
            catalogue += worldFile + "\n";
            ++listed;
        }
    }
    ok = WriteAsset(root, assets::WorldCatalogueFile, std::to_string(listed) + "\n" + catalogue) &&
         ok;
    return ok;
}
