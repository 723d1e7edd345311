// What lies under the mouse cursor: a gem of the board or a menu button. Every test builds the
// same ray from the cursor (10 pixels below its hot spot) through the game camera.
#pragma once
#include "d3dutil/d3dx_math.h"
#include "render/triangle_record.h"
#include "render/drawable_records.h"

// The pick point lies this many pixels below the cursor's hot spot.
enum : int { PickPointBelowCursor = 10 };

struct PickHit {
    int hit;        // non-zero on a hit
    float distance; // along the ray, world units
};

// Ray origin (one unit in front of the eye) and unit direction, in world space.
void PickRay(D3DXVECTOR3* origin, D3DXVECTOR3* direction);
// The mesh placed as a gem is: rotation × position × boardMatrix × (0, 0, zoom).
PickHit PickMesh(const MeshRecord& mesh, const D3DXMATRIX& boardMatrix, float zoom);
PickHit PickTriangle(const TriangleRecord& tri, D3DXVECTOR3 extraOffset, D3DXVECTOR3 extraRotation);
// The quad's vertices as a triangle fan; the first triangle hit answers.
PickHit PickQuad(const QuadRecord& quad, D3DXVECTOR3 extraOffset, D3DXVECTOR3 extraRotation);
// The cursor position (client pixels, unrounded) whose pick ray passes through a world point;
// false for a point not in front of the ray's start.
bool CursorOnPoint(const D3DXVECTOR3& point, float* x, float* y);
