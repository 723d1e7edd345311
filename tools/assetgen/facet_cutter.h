// Cutting a convex solid from facet planes, the way a gem is cut: start from a block and grind
// away everything outside each facet plane in turn.
#pragma once
#include <vector>

#include "tools/assetgen/xfile_writer.h"

// Keeps the points p with Dot(normal, p) <= offset; normal need not be unit length.
struct FacetPlane {
    Vec3d normal;
    double offset;
};

// The solid inside all planes, one flat facet per plane that reaches it, moved so that its
// bounding box is centred on the origin. Texture coordinates are the front view (x, y) mapped to
// 0..1. Returns an empty mesh if the planes do not enclose a solid inside a 4-unit block.
FlatMesh CutSolid(const std::vector<FacetPlane>& planes);
