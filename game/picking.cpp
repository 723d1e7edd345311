// The pick ray from the cursor and its tests against meshes, triangles and quads.
#include "game/picking.h"

#include "d3dutil/d3dx_intersect.h"
#include "state/game_state.h"

// The lens the pick ray is built with and the pixel size the cursor is measured against.
struct PickLens {
    float width, height;
    D3DXMATRIX projection, view;
};

static PickLens CurrentLens() {
    PickLens lens;
    // The lens is the one the picture is drawn with (the options' aspect), but the cursor is
    // measured against the back buffer the picture actually fills: the client area of a window
    // whose outer size is the options' size. Without a device the options' size stands in.
    float aspect = (float)game.options.screenWidth / (float)game.options.screenHeight;
    lens.width = (float)game.options.screenWidth;
    lens.height = (float)game.options.screenHeight;
    if (game.process.engine && game.process.engine->g_pd3dDevice) {
        lens.width = (float)game.process.engine->g_pd3dDevice->backBufferWidth;
        lens.height = (float)game.process.engine->g_pd3dDevice->backBufferHeight;
    }
    D3DXMatrixPerspectiveFovLH(&lens.projection, 0.7853982f, aspect, 1.0f, 100.0f);
    const D3DXVECTOR3 up = {0, 1, 0};
    D3DXMatrixLookAtLH(&lens.view, &game.process.camera.eye, &game.process.camera.lookAt, &up);
    return lens;
}

void PickRay(D3DXVECTOR3* origin, D3DXVECTOR3* direction) {
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(game.process.hWnd, &cursor);

    PickLens lens = CurrentLens();
    float width = lens.width, height = lens.height;
    const D3DXMATRIX& projection = lens.projection;
    float cx = (float)cursor.x,
          cy = (float)(cursor.y + PickPointBelowCursor); // the pick point sits below the hot spot
    D3DXVECTOR3 v = {(2.0f * cx / width - 1.0f) / projection.m[0][0],
                     -(2.0f * cy / height - 1.0f) / projection.m[1][1], 1.0f};

    D3DXMATRIX inverse;
    D3DXMatrixInverse(&inverse, nullptr, &lens.view);
    D3DXVECTOR3 d = {v.x * inverse.m[0][0] + v.y * inverse.m[1][0] + v.z * inverse.m[2][0],
                     v.x * inverse.m[0][1] + v.y * inverse.m[1][1] + v.z * inverse.m[2][1],
                     v.x * inverse.m[0][2] + v.y * inverse.m[1][2] + v.z * inverse.m[2][2]};
    D3DXVec3Normalize(direction, &d);
    *origin = D3DXVECTOR3{inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]} + *direction;
}

// The ray brought into an object's own space through the inverse of its world matrix.
static bool RayInObjectSpace(const D3DXMATRIX& world, D3DXVECTOR3* origin, D3DXVECTOR3* direction) {
    D3DXVECTOR3 o, d;
    PickRay(&o, &d);
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, &world)) return false;
    D3DXVec3TransformCoord(origin, &o, &inverse);
    D3DXVec3TransformNormal(direction, &d, &inverse);
    return true;
}

PickHit PickMesh(const MeshRecord& mesh, const D3DXMATRIX& boardMatrix, float zoom) {
    if (!mesh.mesh) return PickHit{0, 0};
    D3DXVECTOR3 origin, direction;
    if (!RayInObjectSpace(MeshBoardMatrix(mesh, boardMatrix, zoom), &origin, &direction))
        return PickHit{0, 0};
    BOOL hit = 0;
    float distance = 0;
    D3DXIntersect(mesh.mesh, &origin, &direction, &hit, nullptr, nullptr, nullptr, &distance);
    return PickHit{hit ? 1 : 0, distance};
}

static D3DXMATRIX PlacedMatrix(const float rotation[3], D3DXVECTOR3 position,
                               D3DXVECTOR3 extraOffset, D3DXVECTOR3 extraRotation) {
    D3DXMATRIX w, m;
    D3DXMatrixRotationYawPitchRoll(&w, rotation[0], rotation[1], rotation[2]);
    D3DXMatrixMultiply(&w, &w, D3DXMatrixTranslation(&m, position.x, position.y, position.z));
    D3DXMatrixMultiply(
        &w, &w,
        D3DXMatrixRotationYawPitchRoll(&m, extraRotation.x, extraRotation.y, extraRotation.z));
    D3DXMatrixMultiply(&w, &w,
                       D3DXMatrixTranslation(&m, extraOffset.x, extraOffset.y, extraOffset.z));
    return w;
}

PickHit PickTriangle(const TriangleRecord& tri, D3DXVECTOR3 extraOffset,
                     D3DXVECTOR3 extraRotation) {
    D3DXVECTOR3 origin, direction;
    if (!RayInObjectSpace(PlacedMatrix(tri.rotation, tri.position, extraOffset, extraRotation),
                          &origin, &direction))
        return PickHit{0, 0};
    float distance = 0;
    BOOL hit = D3DXIntersectTri(&tri.corners[0], &tri.corners[1], &tri.corners[2], &origin,
                                &direction, nullptr, nullptr, &distance);
    return PickHit{hit ? 1 : 0, hit ? distance : 0};
}

PickHit PickQuad(const QuadRecord& quad, D3DXVECTOR3 extraOffset, D3DXVECTOR3 extraRotation) {
    if (!quad.g_pVB || quad.vertexCount < 3) return PickHit{0, 0};
    void* data = nullptr;
    if (FAILED(quad.g_pVB->Lock(0, (UINT)quad.vertexCount * sizeof(QuadVertex), &data, 0)) || !data)
        return PickHit{0, 0};
    const QuadVertex* v = (const QuadVertex*)data;
    TriangleRecord tri;
    tri.position = quad.position;
    for (int i = 0; i < 3; ++i)
        tri.rotation[i] = quad.rotation[i];
    PickHit result = {0, 0};
    for (int k = 0; k + 2 < quad.vertexCount; ++k) {
        tri.corners[0] = D3DXVECTOR3{v[0].x, v[0].y, v[0].z};
        tri.corners[1] = D3DXVECTOR3{v[k + 1].x, v[k + 1].y, v[k + 1].z};
        tri.corners[2] = D3DXVECTOR3{v[k + 2].x, v[k + 2].y, v[k + 2].z};
        result = PickTriangle(tri, extraOffset, extraRotation);
        if (result.hit) break;
    }
    quad.g_pVB->Unlock();
    return result;
}

bool CursorOnPoint(const D3DXVECTOR3& point, float* x, float* y) {
    // PickRay backwards: the point in view space, its direction from the eye, the pixel.
    PickLens lens = CurrentLens();
    D3DXVECTOR3 q;
    D3DXVec3TransformCoord(&q, &point, &lens.view);
    if (q.z <= 1.0f) return false; // the ray starts one unit in front of the eye
    *x = (q.x / q.z * lens.projection.m[0][0] + 1.0f) * lens.width / 2.0f;
    *y = (1.0f - q.y / q.z * lens.projection.m[1][1]) * lens.height / 2.0f -
         (float)PickPointBelowCursor;
    return true;
}
