// The front end's bitmaps: the button plate in its normal and lit looks and the small gem icon.
// The quads show them with the colour key 0x00FF00FF, so every pixel is either that key exactly
// (transparent) or fully opaque; edges are smoothed by blending into a dark rim instead.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/bmp_writer.h"

namespace {

const uint32_t kColourKey = 0x00FF00FF;
const int kSamples = 4; // per pixel and axis, for coverage

struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, double s) {
    return {c.r * s, c.g * s, c.b * s};
}

double Clamp01(double v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

double SmoothStep(double edge0, double edge1, double x) {
    double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

uint32_t Opaque(Rgb c) {
    auto byte = [](double v) { return (uint32_t)std::lround(Clamp01(v) * 255.0); };
    return 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// Signed distance to a rounded rectangle centred at the origin; negative inside.
double RoundedBox(double x, double y, double halfW, double halfH, double radius) {
    double qx = std::fabs(x) - (halfW - radius), qy = std::fabs(y) - (halfH - radius);
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

struct ButtonLook {
    Rgb faceTop, faceBottom, rim, glow;
    double glowStrength, glossStrength, bevelLight;
};

// A bevelled, glossy plate with rounded ends, lit from the upper left.
ArgbImage ButtonPlate(int width, int height, const ButtonLook& look) {
    ArgbImage image = {width, height, std::vector<uint32_t>((size_t)width * height)};
    double halfW = width * 0.5, halfH = height * 0.5;
    double radius = height * 0.5, bevel = height * 0.10;
    auto shape = [&](double x, double y) {
        return RoundedBox(x - halfW, y - halfH, halfW, halfH, radius);
    };
    const double lightX = -0.35, lightY = -0.94; // towards the light, image y down
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    inside += shape(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples) < 0;
            double coverage = (double)inside / (kSamples * kSamples);
            uint32_t& out = image.pixels[(size_t)py * width + px];
            if (coverage < 0.5) {
                out = kColourKey;
                continue;
            }
            double x = px + 0.5, y = py + 0.5;
            double depth = -shape(x, y); // distance in from the edge
            double gx = shape(x + 0.5, y) - shape(x - 0.5, y);
            double gy = shape(x, y + 0.5) - shape(x, y - 0.5);
            double gl = std::hypot(gx, gy);
            double facing = gl > 0 ? -(gx * lightX + gy * lightY) / gl : 0.0;

            Rgb c = Mix(look.faceTop, look.faceBottom, SmoothStep(0.0, 1.0, y / height));
            // Bevel: the rounded edge catches the light on the upper left, falls off lower right.
            double edge = 1.0 - SmoothStep(0.0, bevel, depth);
            double shade = facing * look.bevelLight * edge;
            c = shade > 0 ? Mix(c, {1, 1, 1}, shade) : Mix(c, {0, 0, 0}, -shade);
            // Inner glow just inside the bevel.
            double glow =
                look.glowStrength * std::exp(-std::max(depth - bevel, 0.0) / (height * 0.09));
            c = Mix(c, look.glow, Clamp01(glow) * (1.0 - edge));
            // Gloss over the upper half, fading downwards.
            double gloss = RoundedBox(x - halfW, y - (bevel + height * 0.21), halfW - bevel * 1.3,
                                      height * 0.21, radius * 0.7);
            if (gloss < 0.5) {
                double fade = 1.0 - SmoothStep(bevel, bevel + height * 0.42, y);
                double soft = SmoothStep(0.5, -1.0, gloss);
                c = Mix(c, {1, 1, 1}, look.glossStrength * (0.25 + 0.75 * fade) * soft);
            }
            // Dark rim, also smoothing the outline against whatever lies behind.
            double rim = 1.0 - SmoothStep(0.6, 1.8, depth);
            c = Mix(c, look.rim, std::max(rim, 1.0 - coverage));
            out = Opaque(c);
        }
    }
    return image;
}

// The facet of the solid a ray along +z through (x, y) enters first, or -1 if it misses.
int FrontFacet(const std::vector<FacetPlane>& planes, double x, double y) {
    double entry = -1e9, exit = 1e9;
    int facet = -1;
    for (size_t i = 0; i < planes.size(); ++i) {
        const Vec3d& n = planes[i].normal;
        double room = planes[i].offset - n.x * x - n.y * y; // n.z * z must stay below this
        if (std::fabs(n.z) < 1e-12) {
            if (room < 0) return -1;
        } else if (n.z < 0) {
            if (room / n.z > entry) entry = room / n.z, facet = (int)i;
        } else {
            exit = std::min(exit, room / n.z);
        }
    }
    return entry <= exit ? facet : -1;
}

// The round brilliant seen from the front. Each facet mirrors a bright sky above, a dark floor
// below and, around the sides, alternating light and dark, so neighbouring facets contrast; a key
// light from the upper left adds glints.
ArgbImage GemIcon(int size, Rgb base) {
    std::vector<FacetPlane> planes = GemFacets(0);
    std::vector<Rgb> shade(planes.size());
    const Vec3d toLight = Normalize({-0.45, 0.6, -0.66});
    for (size_t i = 0; i < planes.size(); ++i) {
        Vec3d n = Normalize(planes[i].normal);
        Vec3d reflected = Vec3d{0, 0, 1} - n * (2 * n.z); // the view ray mirrored off the facet
        double sky = SmoothStep(-0.7, 0.8, reflected.y);
        double around = 0.5 + 0.5 * std::cos(4 * std::atan2(n.y, n.x) + 0.4);
        double tilt = std::hypot(n.x, n.y); // the table mirrors only the sky
        double diffuse = std::max(0.0, Dot(n, toLight));
        double glint = std::pow(std::max(0.0, Dot(Normalize(toLight + Vec3d{0, 0, -1}), n)), 60.0);
        double light = 0.18 + 0.35 * sky + 0.5 * around * std::min(1.0, 2 * tilt) + 0.3 * diffuse;
        Rgb c = light > 1 ? Mix(base, {1, 1, 1}, 0.5 * (light - 1)) : Scale(base, light);
        shade[i] = Mix(c, {1, 1, 1}, Clamp01(0.9 * glint));
    }
    const Rgb rim = Scale(base, 0.25);
    const double gemSize = 0.92; // of the icon's width
    ArgbImage image = {size, size, std::vector<uint32_t>((size_t)size * size)};
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgb sum = {0, 0, 0};
            int inside = 0, edge = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    double x = ((px + (sx + 0.5) / kSamples) / size - 0.5) / gemSize;
                    double y = (0.5 - (py + (sy + 0.5) / kSamples) / size) / gemSize;
                    int facet = FrontFacet(planes, x, y);
                    if (facet < 0) continue;
                    ++inside;
                    // A dark line just inside the outline keeps the gem apart from any background.
                    double ring = 1.2 / (size * gemSize);
                    bool outline = FrontFacet(planes, x * (1 + 2 * ring), y * (1 + 2 * ring)) < 0;
                    edge += outline;
                    Rgb c = outline ? rim : shade[(size_t)facet];
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            uint32_t& out = image.pixels[(size_t)py * size + px];
            double coverage = (double)inside / (kSamples * kSamples);
            if (coverage < 0.5) {
                out = kColourKey;
                continue;
            }
            out = Opaque(Mix(rim, Scale(sum, 1.0 / inside), coverage));
        }
    }
    return image;
}

} // namespace

ArgbImage GameIcon(int size) {
    // The blue brilliant, the game's first gem; keyed pixels become fully transparent.
    ArgbImage icon = GemIcon(size, {0.15, 0.35, 0.95});
    for (uint32_t& p : icon.pixels)
        if (p == kColourKey) p = 0;
    return icon;
}

std::string WindowIconSource() {
    ArgbImage icon = GameIcon(64);
    std::string out = "// Made by tools/assetgen: the window icon, 64 x 64 ARGB, top row first.\n"
                      "static const unsigned gemIconSize = 64;\n"
                      "static const uint32_t gemIconPixels[64 * 64] = {\n";
    char word[16];
    for (size_t i = 0; i < icon.pixels.size(); ++i) {
        snprintf(word, sizeof word, "0x%08X,%s", icon.pixels[i], i % 8 == 7 ? "\n" : " ");
        out += word;
    }
    return out + "};\n";
}

bool WriteBitmaps(const std::string& root) {
    const ButtonLook normal = {{0.20, 0.33, 0.72},
                               {0.07, 0.12, 0.36},
                               {0.02, 0.03, 0.10},
                               {0.45, 0.65, 1.00},
                               0.18,
                               0.22,
                               0.55};
    const ButtonLook lit = {{0.30, 0.56, 1.00},
                            {0.10, 0.26, 0.70},
                            {0.55, 0.85, 1.00},
                            {0.70, 0.92, 1.00},
                            0.75,
                            0.42,
                            0.60};
    bool ok = WriteAsset(root, assets::ButtonPictureFile, BmpBytes(ButtonPlate(256, 68, normal)));
    ok = WriteAsset(root, assets::ButtonLitPictureFile, BmpBytes(ButtonPlate(256, 68, lit))) && ok;
    ok = WriteAsset(root, assets::GemIconPictureFile, BmpBytes(GemIcon(64, {0.95, 0.12, 0.22}))) &&
         ok;
    return ok;
}
