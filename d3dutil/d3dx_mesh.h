// Meshes in system memory, loaded from DirectX .x files, in the shape the engine expects of
// D3DX: 32-byte vertices (position, normal, uv), one subset per material in file order, and a
// buffer of materials with their texture file names.
#pragma once
#include <cstdint>
#include <vector>

#include "d3dutil/d3dx_math.h"
#include "d3dutil/mesh_vertex.h"
#include "platform/d3d9.h"

// The faces of one subset: faces [FaceStart, FaceStart + FaceCount) of the index list.
struct D3DXATTRIBUTERANGE {
    DWORD AttribId;
    DWORD FaceStart, FaceCount;
    DWORD VertexStart, VertexCount;
};

struct ID3DXMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;           // three per face, faces grouped by subset
    std::vector<D3DXATTRIBUTERANGE> subsets; // entry i is subset i
    // A sphere around every vertex, so ray tests can skip meshes the ray passes by. Kept up to
    // date by UnlockVertexBuffer; a negative radius means unknown.
    D3DXVECTOR3 boundCentre = {0, 0, 0};
    float boundRadius = -1;

    void UpdateBounds();

    DWORD GetNumVertices() const { return (DWORD)vertices.size(); }
    DWORD GetNumFaces() const { return (DWORD)(indices.size() / 3); }
    DWORD GetFVF() const { return MESH_FVF; }
    // The vertices stay readable until UnlockVertexBuffer; flags are accepted and ignored.
    HRESULT LockVertexBuffer(DWORD flags, void** data);
    HRESULT UnlockVertexBuffer();
    // Draws the faces of one subset with whatever world matrix, material and texture are set.
    HRESULT DrawSubset(IDirect3DDevice9* device, DWORD attribId);
    ULONG Release();
};

// A material as a .x file gives it, and the texture it names (null when none).
struct D3DXMATERIAL {
    D3DMATERIAL9 MatD3D;
    char* pTextureFilename;
};

// A block of bytes handed out by the loader; the mesh loader fills it with D3DXMATERIAL entries
// followed by the texture names they point to.
struct ID3DXBuffer {
    std::vector<uint8_t> bytes;
    void* GetBufferPointer() { return bytes.data(); }
    DWORD GetBufferSize() const { return (DWORD)bytes.size(); }
    ULONG Release();
};

// Loads a text or binary .x file (a game path, backslashes allowed). Every mesh of the file is
// flattened into one, frame transforms applied, polygons split into triangle fans. The file is
// checked as it is read: a missing, truncated, oversized or inconsistent file fails with
// D3DERR_INVALIDCALL and nothing is returned.
HRESULT D3DXLoadMeshFromX(const char* fileName, ID3DXBuffer** materials, DWORD* numMaterials,
                          ID3DXMesh** mesh);
