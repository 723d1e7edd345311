// Ray tests against triangles and meshes, as picking needs them. Rays are a start point and a
// direction; distances are in multiples of the direction's length, so a unit direction gives
// world units. Both sides of a triangle count, and only hits at or ahead of the start do.
#pragma once
#include "d3dutil/d3dx_math.h"
#include "d3dutil/d3dx_mesh.h"

// The hit point is p0 + u (p1 - p0) + v (p2 - p0) = rayPos + dist rayDir. Outputs may be null.
BOOL D3DXIntersectTri(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                      const D3DXVECTOR3* rayPos, const D3DXVECTOR3* rayDir, float* u, float* v,
                      float* dist);

// The nearest face of the mesh on the ray (the first one on equal distances). Outputs other than
// hit may be null; they are left alone when nothing is hit.
HRESULT D3DXIntersect(const ID3DXMesh* mesh, const D3DXVECTOR3* rayPos, const D3DXVECTOR3* rayDir,
                      BOOL* hit, DWORD* faceIndex, float* u, float* v, float* dist);
