// Meshes in memory: vertex and index data from .x files, drawn through the device.
#include "d3dutil/d3dx_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "d3dutil/file_bytes.h"
#include "d3dutil/x_file.h"

// Returns a pointer straight into the vertex array, so writes through it change the mesh itself.
// The pointer stays valid until that array is resized.
HRESULT ID3DXMesh::LockVertexBuffer(DWORD, void** data) {
    if (!data) return D3DERR_INVALIDCALL;
    *data = vertices.data();
    return D3D_OK;
}

HRESULT ID3DXMesh::UnlockVertexBuffer() {
    UpdateBounds(); // the caller may have moved vertices
    return D3D_OK;
}

// The centre is the middle of the axis-aligned box around the vertices, and the radius is the
// distance to the farthest vertex from it. The sphere holds every vertex but is not always the
// smallest one. For vertices (0,0,0) and (2,0,0), the centre is (1,0,0) and the radius is just
// over 1.
void ID3DXMesh::UpdateBounds() {
    // An empty mesh gets radius -1, the marker for an unknown bound.
    if (vertices.empty()) {
        boundRadius = -1;
        return;
    }
    D3DXVECTOR3 lo = vertices[0].position, hi = lo;
    for (const MeshVertex& v : vertices) {
        lo = D3DXVECTOR3{std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
                         std::min(lo.z, v.position.z)};
        hi = D3DXVECTOR3{std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
                         std::max(hi.z, v.position.z)};
    }
    boundCentre = (lo + hi) * 0.5f;
    float r2 = 0;
    for (const MeshVertex& v : vertices) {
        D3DXVECTOR3 d = v.position - boundCentre;
        r2 = std::max(r2, D3DXVec3LengthSq(&d));
    }
    // A hair of slack so rounding never rejects a ray that grazes an outer vertex.
    boundRadius = std::sqrt(r2) * 1.0001f + 1e-6f;
}

HRESULT ID3DXMesh::DrawSubset(IDirect3DDevice9* device, DWORD attribId) {
    if (!device || attribId >= subsets.size()) return D3DERR_INVALIDCALL;
    const D3DXATTRIBUTERANGE& s = subsets[attribId];
    if (s.FaceCount == 0) return D3D_OK;
    // The vertex layout is set before the draw because the call reads the vertex array as 32-byte
    // MeshVertex records.
    device->SetFVF(MESH_FVF);
    // Draws from the mesh's own arrays. The index pointer starts at the subset's first face, three
    // 32-bit indices per face. The vertex range covers the whole array because every subset shares
    // it.
    return device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, GetNumVertices(), s.FaceCount,
                                          indices.data() + (size_t)s.FaceStart * 3, D3DFMT_INDEX32,
                                          vertices.data(), sizeof(MeshVertex));
}

ULONG ID3DXMesh::Release() {
    // The object deletes itself, so the caller's pointer must not be used after this call; the
    // return value is always 0.
    delete this;
    return 0;
}

ULONG ID3DXBuffer::Release() {
    delete this;
    return 0;
}

// D3DXMATERIAL entries, then the texture names they point to, in one block.
static ID3DXBuffer* MakeMaterialBuffer(const std::vector<XFileMaterial>& materials) {
    // The size is the entries plus each non-empty name with its terminator. Two materials, one of
    // them naming "a.bmp", take 2 * sizeof(D3DXMATERIAL) + 6 bytes.
    size_t size = materials.size() * sizeof(D3DXMATERIAL);
    for (const XFileMaterial& m : materials)
        if (!m.textureName.empty()) size += m.textureName.size() + 1;
    auto* buffer = new ID3DXBuffer{std::vector<uint8_t>(size)};
    auto* entries = (D3DXMATERIAL*)buffer->bytes.data();
    char* names = (char*)(entries + materials.size());
    for (size_t i = 0; i < materials.size(); ++i) {
        entries[i].MatD3D = materials[i].material;
        entries[i].pTextureFilename = nullptr;
        const std::string& name = materials[i].textureName;
        if (name.empty()) continue;
        memcpy(names, name.c_str(), name.size() + 1);
        // The name pointer aims inside the same buffer, so it is usable only while that buffer
        // lives.
        entries[i].pTextureFilename = names;
        names += name.size() + 1;
    }
    return buffer;
}

HRESULT D3DXLoadMeshFromX(const char* fileName, ID3DXBuffer** materials, DWORD* numMaterials,
                          ID3DXMesh** mesh) {
    if (!materials || !numMaterials || !mesh) return D3DERR_INVALIDCALL;
    *materials = nullptr;
    *numMaterials = 0;
    *mesh = nullptr;

    std::vector<uint8_t> bytes;
    XFileMesh file;
    if (!ReadFileBytes(fileName, kMaxXFileBytes, &bytes) ||
        !ParseXFile(bytes.data(), bytes.size(), &file) || file.indices.empty())
        return D3DERR_INVALIDCALL;

    // Faces are grouped by material so that subset i is one run of the index list.
    auto* m = new ID3DXMesh;
    m->vertices = std::move(file.vertices);
    m->subsets.resize(file.materials.size());
    // Counts the faces of each material. Each id is below the material count, because the parser
    // numbers faces only within the materials it appends for them.
    for (uint32_t id : file.faceMaterials)
        ++m->subsets[id].FaceCount;
    DWORD start = 0;
    // Prefix sums turn the counts into starting faces: counts [1, 2] give FaceStart 0 and 1.
    for (DWORD id = 0; id < m->subsets.size(); ++id) {
        D3DXATTRIBUTERANGE& s = m->subsets[id];
        // VertexStart 0 and a VertexCount of all vertices, since any subset may index any vertex.
        s = {id, start, s.FaceCount, 0, (DWORD)m->vertices.size()};
        start += s.FaceCount;
    }
    m->indices.resize(file.indices.size());
    std::vector<DWORD> next(m->subsets.size());
    for (size_t id = 0; id < next.size(); ++id)
        next[id] = m->subsets[id].FaceStart;
    // Copies each face into the next free slot of its subset, which keeps file order within a
    // subset. For face materials [1, 0, 1], face 0 lands in slot 1, face 1 in slot 0 and face 2 in
    // slot 2.
    for (size_t f = 0; f < file.faceMaterials.size(); ++f)
        memcpy(&m->indices[3 * (size_t)next[file.faceMaterials[f]]++], &file.indices[3 * f],
               3 * sizeof(uint32_t));
    // The vertices were moved in without a lock and unlock, so the bounds are computed here.
    m->UpdateBounds();
    *mesh = m;
    *materials = MakeMaterialBuffer(file.materials);
    *numMaterials = (DWORD)file.materials.size();
    return D3D_OK;
}
