// Palette swatches, shaded facets and the solids the worlds are built from; the sky dome and its
// painted bitmap.
#include "tools/assetgen/world_shapes.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;
const int kSwatchSize = 8, kPaletteSide = 256, kSwatchesPerRow = kPaletteSide / kSwatchSize;
const int kMaxSwatches = kSwatchesPerRow * kSwatchesPerRow;

double Clamp01(double v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// Shared by Outward, Mountain and SkyDome as the reference point of a facet; the dome's centroid
// doubles as its outward direction because the dome is centred on the origin.
Vec3d Centroid(Vec3d a, Vec3d b, Vec3d c) {
    return (a + b + c) * (1.0 / 3.0);
}

} // namespace

// t is not clamped, so values outside 0..1 extrapolate past a or b.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Each byte becomes a fraction of 255, e.g. 0xFF8000 gives (1, 128/255, 0).
Rgb Hex(uint32_t rrggbb) {
    return {((rrggbb >> 16) & 0xFF) / 255.0, ((rrggbb >> 8) & 0xFF) / 255.0,
            (rrggbb & 0xFF) / 255.0};
}

// Channels are clamped, then rounded to a byte (0.5 gives lround(127.5) = 128), and alpha is
// forced to 0xFF.
uint32_t Opaque(Rgb c) {
    auto byte = [](double v) { return (uint32_t)std::lround(Clamp01(v) * 255.0); };
    return 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// Each call advances state by a fixed odd constant and mixes it, so the sequence depends only on
// the seed and the number of calls made so far.
double Jitter::Unit() {
    // SplitMix64: tiny, and identical everywhere, unlike the standard distributions.
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits divided by 2^53 give a double in [0, 1) that can never reach 1.
    return (double)(z >> 11) / 9007199254740992.0;
}

// A swatch's index is its position in colours, which SwatchUv and Image both turn into the same
// square, so entries must never be reordered or removed.
int Palette::Swatch(Rgb colour) {
    // Colours are rounded to steps of 4/255 first; shades that close are not told apart on
    // screen, and the rounding keeps a world within its 1024 squares.
    auto step = [](double v) { return std::lround(Clamp01(v) * 63.75) * 4.0 / 255.0; };
    // For example 0.5 gives lround(31.875) = 32, so 128/255; 1.0 gives 64 × 4/255, above 1, which
    // Opaque clamps back to 255.
    const uint32_t want = Opaque({step(colour.r), step(colour.g), step(colour.b)});
    for (size_t i = 0; i < colours.size(); ++i)
        if (colours[i] == want) return (int)i;
    // kMaxSwatches is 32 × 32 = 1024, the number of 8 × 8 squares in a 256 × 256 bitmap.
    if ((int)colours.size() < kMaxSwatches) {
        colours.push_back(want);
        return (int)colours.size() - 1;
    }
    // Full: the nearest square already there.
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < colours.size(); ++i) {
        long d = 0;
        // Shifts 0, 8 and 16 compare blue, green and red; alpha is left out because every swatch
        // is opaque.
        for (int shift = 0; shift <= 16; shift += 8) {
            long diff = (long)((colours[i] >> shift) & 0xFF) - (long)((want >> shift) & 0xFF);
            d += diff * diff;
        }
        // Strict < keeps the lowest index on a tie.
        if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = (int)i;
    }
    return best;
}

// Returns the centre of the square, e.g. swatch 33 is column 1, row 1, so u = v = (8 + 4)/256 =
// 0.046875.
void Palette::SwatchUv(int swatch, double* u, double* v) {
    *u = ((swatch % kSwatchesPerRow) * kSwatchSize + kSwatchSize * 0.5) / kPaletteSide;
    *v = ((swatch / kSwatchesPerRow) * kSwatchSize + kSwatchSize * 0.5) / kPaletteSide;
}

// Squares with no colour yet stay mid-grey.
ArgbImage Palette::Image() const {
    ArgbImage image = {kPaletteSide, kPaletteSide,
                       std::vector<uint32_t>((size_t)kPaletteSide * kPaletteSide, 0xFF808080u)};
    for (size_t i = 0; i < colours.size(); ++i) {
        int x0 = (int)(i % kSwatchesPerRow) * kSwatchSize,
            y0 = (int)(i / kSwatchesPerRow) * kSwatchSize;
        for (int y = 0; y < kSwatchSize; ++y)
            for (int x = 0; x < kSwatchSize; ++x)
                image.pixels[(size_t)(y0 + y) * kPaletteSide + x0 + x] = colours[i];
    }
    return image;
}

// Triangle writes into *p, so the palette must stay valid for as long as the builder is used.
FacetBuilder::FacetBuilder(Palette* p, Vec3d sunDirection, double ambientShade, double sunShade)
    : palette(p), sun(Normalize(sunDirection)), ambient(ambientShade), sunStrength(sunShade) {}

void FacetBuilder::Triangle(Vec3d a, Vec3d b, Vec3d c, Rgb colour) {
    Vec3d cross = Cross(b - a, c - a);
    // A zero-area triangle is dropped without adding vertices or a normal, which Frustum and
    // SkyDome rely on when rings collapse to a point.
    if (Length(cross) < 1e-9) return; // a sliver would have no normal
    Vec3d n = Normalize(cross);
    // Sun on the facets that face it, and a little light from the sky above on everything.
    double shade = ambient + sunStrength * std::max(0.0, Dot(n, sun)) + 0.08 * n.y;
    Rgb shaded = {colour.r * shade, colour.g * shade, colour.b * shade};
    double u, v;
    Palette::SwatchUv(palette->Swatch(shaded), &u, &v);
    // The mesh is unindexed, and all three corners share one uv, so the facet shows a single flat
    // colour.
    mesh.vertices.push_back({a, u, v});
    mesh.vertices.push_back({b, u, v});
    mesh.vertices.push_back({c, u, v});
    // One normal per triangle, so this index always equals the triangle's own number.
    mesh.triangleFacet.push_back((int)mesh.facetNormals.size());
    mesh.facetNormals.push_back(n);
}

void FacetBuilder::Outward(Vec3d a, Vec3d b, Vec3d c, Vec3d inside, Rgb colour) {
    // A normal pointing towards inside is turned round by swapping b and c, which reverses the
    // winding.
    if (Dot(Cross(b - a, c - a), Centroid(a, b, c) - inside) < 0) std::swap(b, c);
    Triangle(a, b, c, colour);
}

void FacetBuilder::TwoSided(Vec3d a, Vec3d b, Vec3d c, Rgb colour) {
    // Each side is shaded from its own normal, so the back face can land on a different swatch.
    Triangle(a, b, c, colour);
    Triangle(a, c, b, colour);
}

// The quad is split along the diagonal a–c, so the corners must be given in order round its edge.
void FacetBuilder::Quad(Vec3d a, Vec3d b, Vec3d c, Vec3d d, Vec3d inside, Rgb colour) {
    Outward(a, b, c, inside, colour);
    Outward(a, c, d, inside, colour);
}

void FacetBuilder::Box(Vec3d lo, Vec3d hi, Rgb colour) {
    Vec3d p[8];
    // Bit 0 of i picks x, bit 1 y and bit 2 z, e.g. p[5] is (hi.x, lo.y, hi.z).
    for (int i = 0; i < 8; ++i)
        p[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    Vec3d mid = (lo + hi) * 0.5;
    // The faces are z = lo, z = hi, y = lo, y = hi, x = lo and x = hi, each listed round its edge;
    // Outward fixes the winding, giving 12 triangles.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces)
        Quad(p[f[0]], p[f[1]], p[f[2]], p[f[3]], mid, colour);
}

void FacetBuilder::Tube(Vec3d a, Vec3d b, double radiusA, double radiusB, int sides, Rgb colour) {
    Vec3d axis = Normalize(b - a);
    // The helper must not be parallel to the axis, or the cross product below would vanish.
    Vec3d helper = std::fabs(axis.y) < 0.9 ? Vec3d{0, 1, 0} : Vec3d{1, 0, 0};
    // e1 and e2 are unit vectors perpendicular to the axis and to each other, spanning the ring's
    // plane.
    Vec3d e1 = Normalize(Cross(axis, helper)), e2 = Cross(axis, e1);
    std::vector<Vec3d> ringA, ringB;
    for (int i = 0; i < sides; ++i) {
        double t = 2 * kPi * i / sides;
        Vec3d dir = e1 * std::cos(t) + e2 * std::sin(t);
        ringA.push_back(a + dir * radiusA);
        ringB.push_back(b + dir * radiusB);
    }
    Vec3d mid = (a + b) * 0.5;
    for (int i = 0; i < sides; ++i) {
        int j = (i + 1) % sides;
        // A near-zero end radius closes the side into a point at b, and that end gets no cap.
        if (radiusB > 1e-9)
            Quad(ringA[i], ringA[j], ringB[j], ringB[i], mid, colour);
        else
            Outward(ringA[i], ringA[j], b, mid, colour);
        // Each cap is a fan from corner 0, giving sides − 2 triangles.
        if (i > 0 && i + 1 < sides) {
            Outward(ringA[0], ringA[i], ringA[j], mid, colour);
            if (radiusB > 1e-9) Outward(ringB[0], ringB[i], ringB[j], mid, colour);
        }
    }
}

void FacetBuilder::Frustum(Vec3d base, double baseRadius, double topRadius, double height,
                           int sides, double turn, Rgb colour) {
    std::vector<Vec3d> low, high;
    for (int i = 0; i < sides; ++i) {
        // turn rotates the rings about the vertical; at t = 0 a corner lies towards +z.
        double t = turn + 2 * kPi * i / sides;
        low.push_back(base + Vec3d{std::sin(t) * baseRadius, 0, std::cos(t) * baseRadius});
        high.push_back(base + Vec3d{std::sin(t) * topRadius, height, std::cos(t) * topRadius});
    }
    Vec3d mid = base + Vec3d{0, height * 0.5, 0};
    for (int i = 0; i < sides; ++i) {
        int j = (i + 1) % sides;
        Quad(low[i], low[j], high[j], high[i], mid, colour);
        if (i > 0 && i + 1 < sides) {
            Outward(low[0], low[i], low[j], mid, colour);
            Outward(high[0], high[i], high[j], mid, colour);
        }
    }
}

void FacetBuilder::Cone(Vec3d base, double radius, double height, int sides, double turn,
                        Rgb colour) {
    // mid, at 30% of the height, lies inside the cone and sets the winding of every facet, base
    // cap included.
    Vec3d tip = base + Vec3d{0, height, 0}, mid = base + Vec3d{0, height * 0.3, 0};
    std::vector<Vec3d> ring;
    for (int i = 0; i < sides; ++i) {
        double t = turn + 2 * kPi * i / sides;
        ring.push_back(base + Vec3d{std::sin(t) * radius, 0, std::cos(t) * radius});
    }
    for (int i = 0; i < sides; ++i) {
        int j = (i + 1) % sides;
        Outward(ring[i], ring[j], tip, mid, colour);
        if (i > 0 && i + 1 < sides) Outward(ring[0], ring[i], ring[j], mid, colour);
    }
}

void FacetBuilder::Blob(Vec3d centre, Vec3d radii, double roughness, Jitter& jitter, Rgb colour) {
    // The golden ratio: the 12 points (0, ±1, ±g) and their cyclic turns are an icosahedron's
    // corners.
    const double g = (1 + std::sqrt(5.0)) / 2;
    Vec3d v[12] = {{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                   {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
    static const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                     {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                     {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                     {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (Vec3d& p : v) {
        // Each corner's distance from the centre is jittered, e.g. roughness 0.2 gives 0.8 to 1.2
        // before the per-axis scale, which uses 12 draws from the shared jitter.
        p = Normalize(p) * (1 + jitter.Range(-roughness, roughness));
        p = {centre.x + p.x * radii.x, centre.y + p.y * radii.y, centre.z + p.z * radii.z};
    }
    for (const auto& f : faces)
        Outward(v[f[0]], v[f[1]], v[f[2]], centre, colour);
}

void FacetBuilder::Crystal(Vec3d base, Vec3d axis, double radius, double length, Rgb colour) {
    Vec3d dir = Normalize(axis);
    Vec3d shoulder = base + dir * (length * 0.78), tip = base + dir * length;
    // The shaft runs to 78% of the length and narrows to 92% of the radius.
    Tube(base, shoulder, radius, radius * 0.92, 6, colour);
    // The point: six facets from the shoulder ring to the tip, a little lighter.
    Vec3d helper = std::fabs(dir.y) < 0.9 ? Vec3d{0, 1, 0} : Vec3d{1, 0, 0};
    // This basis and angle step match the ones Tube builds for the same axis, so the tip's corners
    // coincide with the shaft's shoulder ring.
    Vec3d e1 = Normalize(Cross(dir, helper)), e2 = Cross(dir, e1);
    Vec3d mid = base + dir * (length * 0.6);
    Rgb light = Mix(colour, {1, 1, 1}, 0.25);
    for (int i = 0; i < 6; ++i) {
        double t0 = 2 * kPi * i / 6, t1 = 2 * kPi * (i + 1) / 6;
        Vec3d a = shoulder + (e1 * std::cos(t0) + e2 * std::sin(t0)) * (radius * 0.92);
        Vec3d b = shoulder + (e1 * std::cos(t1) + e2 * std::sin(t1)) * (radius * 0.92);
        Outward(a, b, tip, mid, light);
    }
}

void FacetBuilder::Mountain(Vec3d base, double radius, double height, Jitter& jitter, Rgb rock,
                            Rgb snow, double snowLine) {
    const int sides = 7, levels = 3;
    std::vector<std::vector<Vec3d>> rings;
    for (int l = 0; l < levels; ++l) {
        double f = (double)l / levels;
        // For the rings at f = 1/3 and 2/3, r is about 0.63 and 0.30 of radius, and h about 0.34
        // and 0.71 of height.
        double r = radius * (1 - f) * (1 - 0.15 * f), h = height * f * (1 + 0.1 * f);
        std::vector<Vec3d> ring;
        for (int i = 0; i < sides; ++i) {
            // Corners wander up to a quarter step round the ring, and each level turns a further
            // 0.4 rad so the bands do not line up.
            double t = 2 * kPi * (i + jitter.Range(-0.25, 0.25)) / sides + l * 0.4;
            double rr = r * jitter.Range(0.75, 1.1);
            // The base ring stays flat on base.y and draws no height jitter.
            ring.push_back(base + Vec3d{std::sin(t) * rr, l == 0 ? 0 : h * jitter.Range(0.9, 1.1),
                                        std::cos(t) * rr});
        }
        rings.push_back(ring);
    }
    Vec3d peak =
        base + Vec3d{jitter.Range(-0.1, 0.1) * radius, height, jitter.Range(-0.1, 0.1) * radius};
    Vec3d inside = base + Vec3d{0, height * 0.3, 0};
    // A facet is snow when its centroid is above snowLine × height, e.g. above 60 with height 100
    // and snowLine 0.6.
    auto colourAt = [&](Vec3d a, Vec3d b, Vec3d c) {
        return Centroid(a, b, c).y - base.y > snowLine * height ? snow : rock;
    };
    // Each band between rings becomes two triangles; the base is left open.
    for (int l = 0; l + 1 < levels; ++l)
        for (int i = 0; i < sides; ++i) {
            int j = (i + 1) % sides;
            Vec3d a = rings[l][i], b = rings[l][j], c = rings[l + 1][i], d = rings[l + 1][j];
            Outward(a, b, d, inside, colourAt(a, b, d));
            Outward(a, d, c, inside, colourAt(a, d, c));
        }
    for (int i = 0; i < sides; ++i) {
        Vec3d a = rings[levels - 1][i], b = rings[levels - 1][(i + 1) % sides];
        Outward(a, b, peak, inside, colourAt(a, b, peak));
    }
}

FlatMesh SkyDome(double radius, int segments) {
    // Elevations in degrees: dense near the horizon, where the colours change fastest.
    static const double rings[] = {-30, -8, -2, 2, 6, 11, 17, 25, 35, 48, 62, 76, 90};
    // 13 rings from −30° to the zenith.
    const int ringCount = sizeof rings / sizeof rings[0];
    FlatMesh mesh;
    auto point = [&](int ring, int segment, double* u, double* v) {
        double elevation = rings[ring] * kPi / 180, azimuth = 2 * kPi * segment / segments;
        *u = (double)segment / segments;
        *v = 1.0 - (rings[ring] + 30.0) / 120.0;
        return Vec3d{std::sin(azimuth) * std::cos(elevation) * radius, std::sin(elevation) * radius,
                     std::cos(azimuth) * std::cos(elevation) * radius};
    };
    auto add = [&](int r0, int s0, int r1, int s1, int r2, int s2) {
        double u[3], v[3];
        Vec3d p[3] = {point(r0, s0, &u[0], &v[0]), point(r1, s1, &u[1], &v[1]),
                      point(r2, s2, &u[2], &v[2])};
        Vec3d cross = Cross(p[1] - p[0], p[2] - p[0]);
        if (Length(cross) < 1e-9) return;
        // Seen from inside: the front face looks towards the middle of the dome.
        int order[3] = {0, 1, 2};
        // The dome is centred on the origin, so a normal with a positive dot against the centroid
        // points outwards and the winding is flipped.
        if (Dot(cross, Centroid(p[0], p[1], p[2])) > 0) std::swap(order[1], order[2]);
        for (int k : order)
            mesh.vertices.push_back({p[k], u[k], v[k]});
        mesh.triangleFacet.push_back((int)mesh.facetNormals.size());
        Vec3d a = p[order[0]], b = p[order[1]], c = p[order[2]];
        mesh.facetNormals.push_back(Normalize(Cross(b - a, c - a)));
    };
    for (int r = 0; r + 1 < ringCount; ++r)
        for (int s = 0; s < segments; ++s) {
            add(r, s, r, s + 1, r + 1, s + 1);
            // The top ring collapses to the zenith point, so its second triangle would be a sliver
            // and is skipped.
            if (r + 2 < ringCount) add(r, s, r + 1, s + 1, r + 1, s);
        }
    return mesh;
}

ArgbImage PaintSky(const SkyLook& look, int width, int height) {
    ArgbImage image = {width, height, std::vector<uint32_t>((size_t)width * height)};
    for (int y = 0; y < height; ++y) {
        // Row y holds the elevation that the dome's v coordinate gives it.
        double v = (y + 0.5) / height;
        // Inverts SkyDome's v: with height 120, row 0 has v = 0.5/120, i.e. elevation 89.5°.
        double elevation = 90.0 - v * 120.0;
        Rgb base;
        if (elevation < 0)
            base = Mix(look.horizon, look.below, Clamp01(-elevation / 12.0));
        else if (elevation < 25)
            base = Mix(look.horizon, look.upper, std::pow(elevation / 25.0, 0.8));
        else
            base = Mix(look.upper, look.zenith, Clamp01((elevation - 25.0) / 65.0));
        for (int x = 0; x < width; ++x) {
            // Uses the dome's azimuth convention, so column x lines up with u.
            double azimuth = 2 * kPi * (x + 0.5) / width, e = elevation * kPi / 180;
            Vec3d dir = {std::sin(azimuth) * std::cos(e), std::sin(e),
                         std::cos(azimuth) * std::cos(e)};
            // The angle to the sun in degrees; the clamp keeps rounding from pushing acos past ±1.
            double angle = std::acos(std::clamp(Dot(dir, look.sun), -1.0, 1.0)) * 180 / kPi;
            // A Gaussian with a spread of glowSize degrees, peaking at 0.6.
            double glow = std::exp(-angle * angle / (2 * look.glowSize * look.glowSize)) * 0.6;
            // Full inside 75% of sunSize, fading linearly to nothing at sunSize; with sunSize 4,
            // an angle of 3.5 gives 0.5.
            double disc = Clamp01((look.sunSize - angle) / (look.sunSize * 0.25));
            Rgb c = Mix(base, look.sunColour, std::max(glow, disc));
            image.pixels[(size_t)y * width + x] = Opaque(c);
        }
    }
    return image;
}
