// The four board gems, each a different cut so that the colours can be told apart by shape too:
// blue round brilliant, red emerald (step) cut, yellow trillion, green marquise. The table faces
// the camera of an unturned board (-z), leaning a little downwards; a gem is about one unit
// across so neighbours at the 1.1875 cell spacing nearly touch.
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/facet_cutter.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kGirdle = 0.012; // half the girdle's thickness
const double kTilt = 28.0;    // degrees the table leans down

struct Point2 {
    double x, y;
};

// Convex girdle outline, corners counter-clockwise seen from the front (x right, y up).
typedef std::vector<Point2> Outline;

Point2 Direction(double degrees) {
    return {std::cos(degrees * kPi / 180.0), std::sin(degrees * kPi / 180.0)};
}

double Support(const Outline& outline, Point2 u) {
    double best = -1e9;
    for (Point2 p : outline)
        best = std::max(best, u.x * p.x + u.y * p.y);
    return best;
}

Point2 EdgeNormal(Point2 a, Point2 b) {
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    return {dy / len, -dx / len};
}

// A facet whose horizontal direction is u, containing the horizontal line at distance r1 from
// the axis at height h1 and the one at r2, h2. Heights are measured from the girdle's middle:
// positive on the crown side (towards -z) when crown is true, else on the pavilion side.
FacetPlane Through(Point2 u, double r1, double h1, double r2, double h2, bool crown) {
    double angle = std::atan2(h2 - h1, r1 - r2); // from the girdle plane
    double s = std::sin(angle), c = std::cos(angle);
    return {{s * u.x, s * u.y, crown ? -c : c}, s * r1 + c * h1};
}

FacetPlane AtAngle(Point2 u, double degrees, double r, double h, bool crown) {
    double s = std::sin(degrees * kPi / 180.0), c = std::cos(degrees * kPi / 180.0);
    return {{s * u.x, s * u.y, crown ? -c : c}, s * r + c * h};
}

void AddGirdle(std::vector<FacetPlane>& planes, const Outline& outline) {
    for (size_t i = 0; i < outline.size(); ++i) {
        Point2 a = outline[i], b = outline[(i + 1) % outline.size()];
        Point2 n = EdgeNormal(a, b);
        planes.push_back({{n.x, n.y, 0}, n.x * a.x + n.y * a.y});
    }
}

// Brilliant facet pattern on any outline. Bezel (kite) facets at the main directions run from the
// girdle up to the table's corners; star facets sit on the table's edges; pairs of upper girdle
// facets fill in between. Below, pavilion mains run from the girdle to the culet with lower girdle
// facets beside them.
struct BrilliantCut {
    std::vector<double> mains; // directions of the bezels and pavilion mains, degrees, ascending
    double table;              // table corner distance as a fraction of the girdle's
    double tableReach;         // but at most this far from the middle
    double crownHeight;
    double starAngle; // degrees from the girdle plane
    double upperGirdleAngle;
    double pavilionDepth;
    double lowerGirdleSteeper; // degrees steeper than the mains beside them
};

std::vector<FacetPlane> Brilliant(const Outline& outline, const BrilliantCut& cut) {
    std::vector<FacetPlane> planes;
    AddGirdle(planes, outline);
    double top = kGirdle + cut.crownHeight, bottom = kGirdle + cut.pavilionDepth;
    size_t count = cut.mains.size();
    std::vector<Point2> tableCorners;
    for (double degrees : cut.mains) {
        Point2 u = Direction(degrees);
        double r = std::min(Support(outline, u) * cut.table, cut.tableReach);
        tableCorners.push_back({u.x * r, u.y * r});
    }
    for (size_t k = 0; k < count; ++k) {
        double a = cut.mains[k], b = cut.mains[(k + 1) % count] + (k + 1 == count ? 360.0 : 0.0);
        Point2 u = Direction(a);
        double girdle = Support(outline, u);
        double corner = std::min(girdle * cut.table, cut.tableReach);
        planes.push_back(Through(u, girdle, kGirdle, corner, top, true));
        planes.push_back(Through(u, girdle, kGirdle, 0.0, bottom, false));

        Point2 star = EdgeNormal(tableCorners[k], tableCorners[(k + 1) % count]);
        double starR = star.x * tableCorners[k].x + star.y * tableCorners[k].y;
        planes.push_back(AtAngle(star, cut.starAngle, starR, top, true));

        for (double f : {0.25, 0.75}) {
            Point2 v = Direction(a + (b - a) * f);
            double r = Support(outline, v);
            planes.push_back(AtAngle(v, cut.upperGirdleAngle, r, kGirdle, true));
            double mainAngle = std::atan2(cut.pavilionDepth, r) * 180.0 / kPi;
            planes.push_back(AtAngle(v, mainAngle + cut.lowerGirdleSteeper, r, kGirdle, false));
        }
    }
    planes.push_back({{0, 0, -1}, top}); // the table
    return planes;
}

// Step cut: rows of facets parallel to the girdle, following a profile of (inset, height) points
// from the girdle inwards on each side. The rows must flatten towards the middle, or a deep row
// would slice through the girdle.
struct Profile {
    std::vector<Point2> crown;    // x inset from the girdle, y height; first point (0, 0)
    std::vector<Point2> pavilion; // the same below the girdle
};

std::vector<FacetPlane> StepCut(const Outline& outline, const Profile& profile) {
    std::vector<FacetPlane> planes;
    AddGirdle(planes, outline);
    for (size_t i = 0; i < outline.size(); ++i) {
        Point2 a = outline[i], b = outline[(i + 1) % outline.size()];
        Point2 n = EdgeNormal(a, b);
        double r = n.x * a.x + n.y * a.y;
        for (int side = 0; side < 2; ++side) {
            const std::vector<Point2>& rows = side == 0 ? profile.crown : profile.pavilion;
            for (size_t k = 0; k + 1 < rows.size(); ++k)
                planes.push_back(Through(n, r - rows[k].x, kGirdle + rows[k].y, r - rows[k + 1].x,
                                         kGirdle + rows[k + 1].y, side == 0));
        }
    }
    planes.push_back({{0, 0, -1}, kGirdle + profile.crown.back().y}); // the table
    return planes;
}

Outline RoundOutline(double radius, int sides) {
    Outline outline;
    for (int i = 0; i < sides; ++i) {
        Point2 u = Direction(360.0 * i / sides);
        outline.push_back({u.x * radius, u.y * radius});
    }
    return outline;
}

// Rectangle with bevelled corners, long side along x.
Outline OctagonOutline(double halfLength, double halfWidth, double corner) {
    return {{halfLength, -halfWidth + corner},  {halfLength, halfWidth - corner},
            {halfLength - corner, halfWidth},   {-halfLength + corner, halfWidth},
            {-halfLength, halfWidth - corner},  {-halfLength, -halfWidth + corner},
            {-halfLength + corner, -halfWidth}, {halfLength - corner, -halfWidth}};
}

// Two circular arcs meeting in points at (0, +-halfLength).
Outline MarquiseOutline(double halfLength, double halfWidth, int segmentsPerArc) {
    double centre = (halfLength * halfLength - halfWidth * halfWidth) / (2 * halfWidth);
    double radius = centre + halfWidth;
    double reach = std::atan2(halfLength, centre);
    Outline outline;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < segmentsPerArc; ++i) {
            double a = -reach + 2 * reach * i / segmentsPerArc;
            Point2 p = {-centre + radius * std::cos(a), radius * std::sin(a)};
            outline.push_back(side == 0 ? p : Point2{-p.x, -p.y});
        }
    }
    return outline;
}

// Equilateral triangle, point up, with gently curved sides and blunted points.
Outline TrillionOutline(double side, double bulge, double blunt, int segmentsPerSide) {
    double circumradius = side / std::sqrt(3.0);
    Point2 corners[3];
    for (int i = 0; i < 3; ++i) {
        Point2 u = Direction(90.0 + 120.0 * i);
        corners[i] = {u.x * circumradius, u.y * circumradius};
    }
    Outline outline;
    for (int i = 0; i < 3; ++i) {
        Point2 a = corners[i], b = corners[(i + 1) % 3];
        Point2 out = EdgeNormal(a, b);
        for (int k = 0; k <= segmentsPerSide; ++k) {
            double t = blunt + (1.0 - 2 * blunt) * k / segmentsPerSide;
            double lift = bulge * std::sin(kPi * t);
            outline.push_back(
                {a.x + (b.x - a.x) * t + out.x * lift, a.y + (b.y - a.y) * t + out.y * lift});
        }
    }
    return outline;
}

// Turns the cut about the x axis so that the table, facing -z, leans towards -y.
std::vector<FacetPlane> Tilted(std::vector<FacetPlane> planes, double degrees) {
    double s = std::sin(degrees * kPi / 180.0), c = std::cos(degrees * kPi / 180.0);
    for (FacetPlane& p : planes)
        p.normal = {p.normal.x, c * p.normal.y + s * p.normal.z, c * p.normal.z - s * p.normal.y};
    return planes;
}

XMaterial GemMaterial(double r, double g, double b) {
    return {{r, g, b, 1.0}, 40.0, {0.9, 0.9, 0.9}, {0.0, 0.0, 0.0}};
}

} // namespace

std::vector<FacetPlane> GemFacets(int colour) {
    switch (colour) {
    case 0: { // round brilliant
        BrilliantCut cut = {
            {0, 45, 90, 135, 180, 225, 270, 315}, 0.56, 1.0, 0.16, 22.0, 43.0, 0.43, 1.5};
        return Brilliant(RoundOutline(0.5, 16), cut);
    }
    case 1: { // emerald cut
        Profile profile = {{{0, 0}, {0.08, 0.07}, {0.15, 0.115}, {0.21, 0.14}},
                           {{0, 0}, {0.10, 0.143}, {0.20, 0.243}, {0.37, 0.376}}};
        return StepCut(OctagonOutline(0.5, 0.36, 0.11), profile);
    }
    case 2: { // trillion
        BrilliantCut cut = {{30, 90, 150, 210, 270, 330}, 0.55, 0.22, 0.13, 24.0, 42.0, 0.40, 1.5};
        return Brilliant(TrillionOutline(1.0, 0.06, 0.07, 4), cut);
    }
    default: { // marquise, long axis up: its tilt shortens it on screen
        BrilliantCut cut = {
            {0, 40, 90, 140, 180, 220, 270, 320}, 0.55, 0.19, 0.14, 22.0, 43.0, 0.40, 1.5};
        return Brilliant(MarquiseOutline(0.55, 0.28, 8), cut);
    }
    }
}

GemMeshFile GemMesh(int colour) {
    // The lights of a game frame shine upwards and sideways, none from the camera: a table facing
    // the camera straight on would stay dark, so every gem leans its table down a little.
    FlatMesh mesh = CutSolid(Tilted(GemFacets(colour), kTilt));
    switch (colour) {
    case 0:
        return {assets::BlueGemMeshFile, "Blue2", "BlueGem", mesh, GemMaterial(0.10, 0.30, 1.00)};
    case 1: return {assets::RedGemMeshFile, "Red2", "RedGem", mesh, GemMaterial(1.00, 0.08, 0.10)};
    case 2:
        return {assets::YellowGemMeshFile, "Yellow2", "YellowGem", mesh,
                GemMaterial(1.00, 0.80, 0.05)};
    default:
        return {assets::GreenGemMeshFile, "Green3", "GreenGem", mesh,
                GemMaterial(0.08, 0.78, 0.22)};
    }
}

bool WriteGemMeshes(const std::string& root) {
    bool ok = true;
    for (int colour = 0; colour < 4; ++colour) {
        GemMeshFile gem = GemMesh(colour);
        ok = !gem.mesh.vertices.empty() &&
             WriteAsset(root, gem.path,
                        XFileText(gem.meshName, gem.mesh, gem.materialName, gem.material)) &&
             ok;
    }
    return ok;
}
