// The two drawable records: vertex-buffer quads (buttons, icons, the bars of the heads-up
// display) and meshes loaded from .x files. Both are copied by value; the copy kept in the game
// state owns the Direct3D objects and arrays and is the one passed to DeleteVB_v2/DeleteXFile.
#pragma once
#include <cstdint>

#include "d3dutil/d3dx_math.h"
#include "d3dutil/d3dx_mesh.h"
#include "platform/d3d9.h"

// 32 bytes, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1.
struct QuadVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(QuadVertex) == 32, "quad vertices are 32 bytes");
enum : DWORD { QUAD_FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1 };

struct QuadRecord {
    IDirect3DVertexBuffer9* g_pVB = nullptr; // null if creation failed
    D3DMATERIAL9* materials = nullptr;       // materialCount entries; the first is drawn
    IDirect3DTexture9** textures = nullptr;  // materialCount entries, null until assigned
    uint8_t materialCount = 0;
    int32_t vertexCount = -1; // -1 if the buffer was never made
    D3DXVECTOR3 position = {0, 0, 0};
    float rotation[3] = {0, 0, 0}; // yaw, pitch, roll
};

// Note the field order: a mesh keeps its rotation before its position.
struct MeshRecord {
    ID3DXMesh* mesh = nullptr; // null if loading failed
    D3DMATERIAL9* materials = nullptr;
    IDirect3DTexture9** textures = nullptr; // null entries draw untextured
    uint32_t g_dwNumMaterials = 0;          // materials = subsets
    float rotation[3] = {0, 0, 0};          // yaw, pitch, roll
    D3DXVECTOR3 position = {0, 0, 0};
    float boundRadiusSq = 0; // largest squared distance of a vertex from the bounding-box centre
};

// Where the records are drawn. Each turns the object about its own origin first, then moves it.
// Quad: rotation × translation(position).
D3DXMATRIX QuadWorldMatrix(const QuadRecord& quad);
// Mesh in a frame of its own: rotation × translation(position) × rotation(yaw2, pitch2, roll2) ×
// translation(tx, ty, tz).
D3DXMATRIX MeshWorldMatrix(const MeshRecord& mesh, float tx, float ty, float tz, float yaw2,
                           float pitch2, float roll2);
// Mesh in the board's frame: rotation × translation(position) × frame × translation(0, 0,
// distance).
D3DXMATRIX MeshBoardMatrix(const MeshRecord& mesh, const D3DXMATRIX& frame, float distance);

// True when drawing the mesh over anything leaves nothing of what was there: every material at
// full alpha and every texture without a transparent texel. Such a mesh needs neither the
// blending nor the alpha test, and its place in the draw order only matters through the depth
// test.
bool MeshIsOpaque(const MeshRecord& mesh);

// The bounding value of a mesh: the largest squared distance of a vertex from the centre of the
// vertices' bounding box; 0 without a mesh or vertices.
float MeshBoundRadiusSq(ID3DXMesh* mesh);
