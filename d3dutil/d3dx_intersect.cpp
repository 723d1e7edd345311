// Ray tests against triangles and meshes, for picking.
#include "d3dutil/d3dx_intersect.h"

#include <cmath>

// Möller and Trumbore's test: solve for (dist, u, v) with Cramer's rule.
BOOL D3DXIntersectTri(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                      const D3DXVECTOR3* rayPos, const D3DXVECTOR3* rayDir, float* u, float* v,
                      float* dist) {
    const D3DXVECTOR3 e1 = *p1 - *p0, e2 = *p2 - *p0;
    D3DXVECTOR3 pv, qv;
    D3DXVec3Cross(&pv, rayDir, &e2);
    const float det = D3DXVec3Dot(&e1, &pv);
    if (std::fabs(det) < 1e-20f) return 0; // ray parallel to the plane, or a degenerate triangle
    const float inv = 1.0f / det;
    const D3DXVECTOR3 tv = *rayPos - *p0;
    const float hu = D3DXVec3Dot(&tv, &pv) * inv;
    if (!(hu >= 0.0f && hu <= 1.0f)) return 0;
    D3DXVec3Cross(&qv, &tv, &e1);
    const float hv = D3DXVec3Dot(rayDir, &qv) * inv;
    if (!(hv >= 0.0f && hu + hv <= 1.0f)) return 0;
    const float t = D3DXVec3Dot(&e2, &qv) * inv;
    if (!(t >= 0.0f)) return 0;
    if (u) *u = hu;
    if (v) *v = hv;
    if (dist) *dist = t;
    return 1;
}

// True when no point at or ahead of the ray start lies inside the mesh's bounding sphere, so no
// face can be hit either.
static bool RayMissesSphere(const ID3DXMesh* mesh, D3DXVECTOR3 origin, D3DXVECTOR3 dir) {
    if (mesh->boundRadius < 0) return false;
    D3DXVECTOR3 oc = origin - mesh->boundCentre;
    float a = D3DXVec3Dot(&dir, &dir);
    float b = D3DXVec3Dot(&oc, &dir);
    float c = D3DXVec3Dot(&oc, &oc) - mesh->boundRadius * mesh->boundRadius;
    if (c <= 0 || a == 0) return false; // the start is inside, or no direction to judge by
    if (b >= 0) return true;            // outside and heading away
    return b * b - a * c < 0;           // the line passes the sphere by
}

HRESULT D3DXIntersect(const ID3DXMesh* mesh, const D3DXVECTOR3* rayPos, const D3DXVECTOR3* rayDir,
                      BOOL* hit, DWORD* faceIndex, float* u, float* v, float* dist) {
    if (!mesh || !rayPos || !rayDir || !hit) return D3DERR_INVALIDCALL;
    *hit = 0;
    if (RayMissesSphere(mesh, *rayPos, *rayDir)) return D3D_OK;
    float best = 0, bestU = 0, bestV = 0;
    DWORD bestFace = 0;
    const DWORD faces = mesh->GetNumFaces();
    for (DWORD f = 0; f < faces; ++f) {
        const uint32_t* i = &mesh->indices[3 * (size_t)f];
        float fu, fv, fd;
        if (!D3DXIntersectTri(&mesh->vertices[i[0]].position, &mesh->vertices[i[1]].position,
                              &mesh->vertices[i[2]].position, rayPos, rayDir, &fu, &fv, &fd))
            continue;
        if (*hit && fd >= best) continue;
        *hit = 1;
        best = fd, bestU = fu, bestV = fv, bestFace = f;
    }
    if (*hit) {
        if (faceIndex) *faceIndex = bestFace;
        if (u) *u = bestU;
        if (v) *v = bestV;
        if (dist) *dist = best;
    }
    return D3D_OK;
}
