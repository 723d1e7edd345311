// Convex solids from planes: Sutherland-Hodgman clipping of every facet polygon, and a new
// polygon on each cutting plane from the points the cut leaves on it.
#include "tools/assetgen/facet_cutter.h"

#include <algorithm>
#include <cmath>

namespace {

// Polygon corners run counter-clockwise about the outward normal (standard cross product), which
// is clockwise seen from outside in our left-handed frame.
struct Facet {
    // The corners form a closed convex polygon; consecutive entries, with the last wrapping to the
    // first, are its edges.
    std::vector<Vec3d> corners;
    Vec3d normal;
    int plane; // -1 for the faces of the starting block
};

// Corners within this distance of a cutting plane count as lying on it: they are kept and also
// feed that plane's new polygon.
const double kOnPlane = 1e-9;
// Points closer than this are merged, both when tidying polygons and when gathering the points of
// a cut.
const double kSamePoint = 1e-7;

bool SamePoint(Vec3d a, Vec3d b) {
    return Length(a - b) < kSamePoint;
}

// A cube from -half to half on every axis, six square faces with corners ordered so that e1 x e2
// points outward.
std::vector<Facet> StartingBlock(double half) {
    const Vec3d axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::vector<Facet> block;
    for (int a = 0; a < 3; ++a) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3d n = axes[a] * sign, e1 = axes[(a + 1) % 3], e2 = axes[(a + 2) % 3];
            if (sign < 0) std::swap(e1, e2); // keeps e1 x e2 == n
            Vec3d c = n * half;
            block.push_back({{c - e1 * half - e2 * half, c + e1 * half - e2 * half,
                              c + e1 * half + e2 * half, c - e1 * half + e2 * half},
                             n,
                             -1});
        }
    }
    return block;
}

// Drops repeated and collinear corners so that fans never make slivers.
void Tidy(std::vector<Vec3d>& corners) {
    // Passes repeat until one removes nothing, because dropping a corner can make its new
    // neighbours collinear; it stops once fewer than three corners remain.
    bool changed = true;
    while (changed && corners.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < corners.size() && corners.size() >= 3; ++i) {
            Vec3d a = corners[(i + corners.size() - 1) % corners.size()];
            Vec3d b = corners[i], c = corners[(i + 1) % corners.size()];
            // The collinearity test is an absolute threshold on the cross product, so it does not
            // scale with edge length.
            if (SamePoint(a, b) || Length(Cross(b - a, c - b)) < 1e-12) {
                corners.erase(corners.begin() + (long)i);
                changed = true;
            }
        }
    }
}

// Orders points lying on a plane counter-clockwise about its normal.
std::vector<Vec3d> RingAbout(std::vector<Vec3d> points, Vec3d normal) {
    std::vector<Vec3d> unique;
    for (Vec3d p : points) {
        bool seen = false;
        for (Vec3d q : unique)
            seen = seen || SamePoint(p, q);
        if (!seen) unique.push_back(p);
    }
    // Fewer than three distinct points enclose no area, so the cut adds no polygon.
    if (unique.size() < 3) return {};
    Vec3d centre = {0, 0, 0};
    for (Vec3d p : unique)
        centre = centre + p;
    centre = centre * (1.0 / (double)unique.size());
    // The helper axis is chosen away from the normal so that the cross products below never
    // vanish.
    Vec3d e1 = std::fabs(normal.x) < 0.9 ? Vec3d{1, 0, 0} : Vec3d{0, 1, 0};
    // Projecting the helper onto the plane gives an in-plane axis e1; e2 = normal x e1 completes
    // the frame, so increasing atan2 angles run counter-clockwise about the normal.
    e1 = Normalize(Cross(Cross(normal, e1), normal));
    Vec3d e2 = Cross(normal, e1);
    std::vector<std::pair<double, Vec3d>> byAngle;
    for (Vec3d p : unique)
        byAngle.push_back({std::atan2(Dot(p - centre, e2), Dot(p - centre, e1)), p});
    std::sort(byAngle.begin(), byAngle.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec3d> ring;
    for (const auto& entry : byAngle)
        ring.push_back(entry.second);
    return ring;
}

// Keeps the side where n·p <= offset; the plane is normalised first so that the tolerances are
// distances.
void Cut(std::vector<Facet>& solid, const FacetPlane& plane, int index) {
    Vec3d n = Normalize(plane.normal);
    double offset = plane.offset / Length(plane.normal);
    std::vector<Facet> kept;
    std::vector<Vec3d> onPlane;
    bool removedAny = false;
    for (Facet& facet : solid) {
        std::vector<Vec3d> clipped;
        size_t count = facet.corners.size();
        for (size_t i = 0; i < count; ++i) {
            Vec3d a = facet.corners[i], b = facet.corners[(i + 1) % count];
            double da = Dot(n, a) - offset, db = Dot(n, b) - offset;
            if (da <= kOnPlane) clipped.push_back(a);
            if (da > kOnPlane) removedAny = true;
            if (std::fabs(da) <= kOnPlane) onPlane.push_back(a);
            // Only an edge that strictly crosses the plane gets a new corner: with da = 1 and db =
            // -3 the point lies a quarter of the way from a to b.
            if ((da < -kOnPlane && db > kOnPlane) || (da > kOnPlane && db < -kOnPlane)) {
                Vec3d p = a + (b - a) * (da / (da - db));
                clipped.push_back(p);
                onPlane.push_back(p);
            }
        }
        Tidy(clipped);
        if (clipped.size() >= 3) kept.push_back({clipped, facet.normal, facet.plane});
    }
    // When no corner lay outside, even facets touching the plane stay as they are and the plane
    // adds nothing.
    if (!removedAny) return; // the plane misses the solid: no facet
    std::vector<Vec3d> cap = RingAbout(onPlane, n);
    Tidy(cap);
    if (cap.size() >= 3) kept.push_back({cap, n, index});
    // The old facets are replaced only here, after the new polygon has been built from every
    // facet's points on the plane.
    solid = kept;
}

} // namespace

FlatMesh CutSolid(const std::vector<FacetPlane>& planes) {
    // The block spans -2 to 2, so the planes must bound the solid inside that cube.
    std::vector<Facet> solid = StartingBlock(2.0);
    for (size_t i = 0; i < planes.size(); ++i)
        Cut(solid, planes[i], (int)i);
    // A surviving block face means the planes left the solid open within the cube, so the result
    // is an empty mesh.
    for (const Facet& facet : solid)
        if (facet.plane < 0) return {};

    Vec3d lo = {1e9, 1e9, 1e9}, hi = {-1e9, -1e9, -1e9};
    for (const Facet& facet : solid) {
        for (Vec3d p : facet.corners) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    // Vertices are shifted so that the centre of the bounding box becomes the origin.
    Vec3d centre = (lo + hi) * 0.5;

    FlatMesh mesh;
    for (const Facet& facet : solid) {
        int normalIndex = (int)mesh.facetNormals.size();
        mesh.facetNormals.push_back(facet.normal);
        // Each facet with k corners becomes a fan of k - 2 triangles from corner 0, all sharing
        // the facet's one normal.
        for (size_t i = 1; i + 1 < facet.corners.size(); ++i) {
            for (Vec3d p : {facet.corners[0], facet.corners[i], facet.corners[i + 1]}) {
                p = p - centre;
                // The values after the position are 0.5 + x and 0.5 - y, so the origin maps to
                // (0.5, 0.5) and the second value grows as y falls.
                mesh.vertices.push_back({p, 0.5 + p.x, 0.5 - p.y});
            }
            mesh.triangleFacet.push_back(normalIndex);
        }
    }
    return mesh;
}
