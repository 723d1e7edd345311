// Low-poly scenery for the background worlds: flat-coloured facets whose colours come from a
// palette bitmap, so the worlds look cut like the gems whatever lights the game has switched on.
// Depends on the .x and BMP writers.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/bmp_writer.h"
#include "tools/assetgen/xfile_writer.h"

struct Rgb {
    double r, g, b;
};
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Hex(uint32_t rrggbb);
uint32_t Opaque(Rgb c);

// Deterministic noise for the generator, the same on every machine.
struct Jitter {
    uint64_t state;
    explicit Jitter(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    double Unit(); // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
};

// One world's colour swatches: a 256 × 256 bitmap of 8 × 8 squares. Every facet maps all three
// corners to the middle of one square, so it samples a single colour at every mip level.
struct Palette {
    std::vector<uint32_t> colours; // 0xAARRGGBB, at most 1024
    int Swatch(Rgb colour);
    static void SwatchUv(int swatch, double* u, double* v);
    ArgbImage Image() const;
};

// Builds one mesh of palette-coloured facets. The colour of a facet is its base colour shaded
// once here by a fixed sun and sky light, which is what gives the faceted look.
struct FacetBuilder {
    Palette* palette;
    Vec3d sun;          // unit, pointing towards the sun
    double ambient;     // shade of a facet facing away from the sun
    double sunStrength; // added at full facing
    FlatMesh mesh;

    FacetBuilder(Palette* p, Vec3d sunDirection, double ambientShade, double sunShade);
    // A triangle wound as given: clockwise seen from where Cross(b - a, c - a) points.
    void Triangle(Vec3d a, Vec3d b, Vec3d c, Rgb colour);
    // The same triangle turned, if needed, to face away from the point inside.
    void Outward(Vec3d a, Vec3d b, Vec3d c, Vec3d inside, Rgb colour);
    // Both faces, for thin things like leaves and sails.
    void TwoSided(Vec3d a, Vec3d b, Vec3d c, Rgb colour);
    void Quad(Vec3d a, Vec3d b, Vec3d c, Vec3d d, Vec3d inside, Rgb colour);

    // Solids, closed and wound outwards.
    void Box(Vec3d lo, Vec3d hi, Rgb colour);
    // A prism or frustum between two horizontal rings, with caps; sides >= 3.
    void Frustum(Vec3d base, double baseRadius, double topRadius, double height, int sides,
                 double turn, Rgb colour);
    // A prism or frustum along any axis from a to b.
    void Tube(Vec3d a, Vec3d b, double radiusA, double radiusB, int sides, Rgb colour);
    // A cone with its tip at base + (0, height, 0).
    void Cone(Vec3d base, double radius, double height, int sides, double turn, Rgb colour);
    // A faceted blob: an icosahedron, each corner pushed in or out a little, then scaled.
    void Blob(Vec3d centre, Vec3d radii, double roughness, Jitter& jitter, Rgb colour);
    // A crystal: a hexagonal prism with a pointed tip, leaning along its axis.
    void Crystal(Vec3d base, Vec3d axis, double radius, double length, Rgb colour);
    // A rugged mountain: rings of jittered points up to a peak; rock below snowLine, snow above.
    void Mountain(Vec3d base, double radius, double height, Jitter& jitter, Rgb rock, Rgb snow,
                  double snowLine);

    // Terrain over a polar grid: height(x, z) and colour(x, z, y) decide each facet.
    template <typename Height, typename Colour>
    void Terrain(double innerRadius, double outerRadius, int rings, int segments, Height height,
                 Colour colour, Jitter& jitter);
};

// A sky dome seen from inside: smooth, with texture coordinates (azimuth, elevation) for a
// painted sky bitmap, from below the horizon up to the zenith.
FlatMesh SkyDome(double radius, int segments);
struct SkyLook {
    Rgb zenith, upper, horizon, below;
    Vec3d sun; // unit
    Rgb sunColour;
    double sunSize, glowSize;
};
ArgbImage PaintSky(const SkyLook& look, int width, int height);

template <typename Height, typename Colour>
void FacetBuilder::Terrain(double innerRadius, double outerRadius, int rings, int segments,
                           Height height, Colour colour, Jitter& jitter) {
    // Ring radii grow outwards so that distant facets are as big on screen as near ones.
    std::vector<std::vector<Vec3d>> grid(rings + 1, std::vector<Vec3d>(segments));
    for (int r = 0; r <= rings; ++r) {
        double t = (double)r / rings;
        double radius = innerRadius + (outerRadius - innerRadius) * t * t;
        for (int s = 0; s < segments; ++s) {
            double wobble = (r == 0 || r == rings) ? 0 : jitter.Range(-0.3, 0.3);
            double angle = 2 * 3.14159265358979 * (s + wobble + 0.5 * (r % 2)) / segments;
            double x = std::sin(angle) * radius, z = std::cos(angle) * radius;
            grid[r][s] = {x, height(x, z), z};
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            Vec3d a = grid[r][s], b = grid[r][(s + 1) % segments];
            Vec3d c = grid[r + 1][s], d = grid[r + 1][(s + 1) % segments];
            Vec3d below1 = (a + b + c) * (1.0 / 3) - Vec3d{0, 10, 0};
            Vec3d below2 = (b + c + d) * (1.0 / 3) - Vec3d{0, 10, 0};
            Outward(a, b, c, below1, colour((a + b + c) * (1.0 / 3)));
            Outward(b, d, c, below2, colour((b + c + d) * (1.0 / 3)));
        }
    }
}
