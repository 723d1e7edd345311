// The one vertex layout of every mesh: what the .x reader fills and the meshes hold.
#pragma once
#include "d3dutil/d3dx_math.h"
#include "platform/d3d9.h"

// Every mesh of the game has this vertex layout: D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1.
struct MeshVertex {
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal;
    float u, v;
};
static_assert(sizeof(MeshVertex) == 32, "mesh vertices are 32 bytes");
enum : DWORD { MESH_FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1 };
