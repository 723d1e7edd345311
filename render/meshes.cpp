// Mesh records: loading .x files with their textures, drawing, releasing, touching tests.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "render/d3d_engine.h"
#include "platform/debug_log.h"

// Texture names are built in a buffer of this size; longer ones are skipped.
static const size_t maxTextureName = 256;

// The matrices multiply in D3DX row-vector order, so the leftmost step acts first: the mesh turns
// and moves in its own frame, and then that frame turns by (yaw2, pitch2, roll2) and moves by (tx,
// ty, tz). With every angle zero, the result is a plain translation by position + (tx, ty, tz).
D3DXMATRIX MeshWorldMatrix(const MeshRecord& mesh, float tx, float ty, float tz, float yaw2,
                           float pitch2, float roll2) {
    D3DXMATRIX own, frame, translation;
    D3DXMatrixRotationYawPitchRoll(&frame, yaw2, pitch2, roll2);
    D3DXMatrixTranslation(&translation, tx, ty, tz);
    // The frame is finished first so that `translation` can be reused for the mesh's own position.
    D3DXMatrixMultiply(&frame, &frame, &translation);
    D3DXMatrixRotationYawPitchRoll(&own, mesh.rotation[0], mesh.rotation[1], mesh.rotation[2]);
    D3DXMatrixTranslation(&translation, mesh.position.x, mesh.position.y, mesh.position.z);
    D3DXMatrixMultiply(&own, &own, &translation);
    return *D3DXMatrixMultiply(&own, &own, &frame);
}

// Here the frame is a whole matrix from the caller. The distance translation comes after it, so
// the mesh is pushed along the z axis of the result's space, not along the frame's own z axis.
D3DXMATRIX MeshBoardMatrix(const MeshRecord& mesh, const D3DXMATRIX& frame, float distance) {
    D3DXMATRIX world, translation;
    D3DXMatrixRotationYawPitchRoll(&world, mesh.rotation[0], mesh.rotation[1], mesh.rotation[2]);
    D3DXMatrixTranslation(&translation, mesh.position.x, mesh.position.y, mesh.position.z);
    D3DXMatrixMultiply(&world, &world, &translation);
    D3DXMatrixMultiply(&world, &world, &frame);
    D3DXMatrixTranslation(&translation, 0, 0, distance);
    return *D3DXMatrixMultiply(&world, &world, &translation);
}

// Without the arrays the mesh counts as not opaque. With zero materials the loop never runs and it
// counts as opaque. A null texture entry cannot make a mesh see-through; only a material alpha
// below 1 or a texture whose opaque flag is clear can.
bool MeshIsOpaque(const MeshRecord& mesh) {
    if (!mesh.materials || !mesh.textures) return false;
    for (uint32_t i = 0; i < mesh.g_dwNumMaterials; ++i) {
        const D3DMATERIAL9& m = mesh.materials[i];
        if (m.Diffuse.a < 1) return false; // the lit colour's alpha is the diffuse one
        if (mesh.textures[i] && !mesh.textures[i]->opaque) return false;
    }
    return true;
}

float MeshBoundRadiusSq(ID3DXMesh* mesh) {
    void* data = nullptr;
    // When the lock fails, 0 is returned without an unlock, because nothing was locked.
    if (!mesh || FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data))) return 0;
    // Every mesh of the game has 32-byte vertices that start with the position.
    const uint8_t* bytes = (const uint8_t*)data;
    // A lock that yields no pointer is treated as zero vertices, but the buffer is still unlocked
    // below.
    const DWORD count = data ? mesh->GetNumVertices() : 0;
    auto at = [bytes](DWORD i) {
        D3DXVECTOR3 p;
        memcpy(&p, bytes + (size_t)i * 32, sizeof p);
        return p;
    };
    float result = 0;
    if (count > 0) {
        // The centre is the middle of the bounding box, not the mean of the vertices. For x values
        // 0, 0 and 10, the centre is 5 and the result is 25, where the mean 3.33 would give 44.4.
        D3DXVECTOR3 lo = at(0), hi = lo;
        for (DWORD i = 1; i < count; ++i) {
            const D3DXVECTOR3 p = at(i);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        const D3DXVECTOR3 centre = (lo + hi) * 0.5f;
        for (DWORD i = 0; i < count; ++i) {
            const D3DXVECTOR3 d = at(i) - centre;
            result = std::max(result, D3DXVec3LengthSq(&d));
        }
    }
    // This is reached on every path after a successful lock, so the buffer never stays locked.
    mesh->UnlockVertexBuffer();
    return result;
}

// Null names are treated as empty so that the log and strlen have a string. If the file cannot be
// loaded, a message box is shown and the default record comes back with a null mesh, which the
// draw calls skip and DeleteXFile accepts.
MeshRecord D3DEngine::LoadXFile(const char* fileName, const char* texturePath) {
    if (!fileName) fileName = "";
    if (!texturePath) texturePath = "";
    DebugLog().Write("LoadXFile(%s, %s)\n", fileName, texturePath);
    MeshRecord record;

    DebugLog().Write("  --> D3DXLoadMeshFromX(...)\n");
    ID3DXBuffer* buffer = nullptr;
    DWORD count = 0;
    ID3DXMesh* mesh = nullptr;
    if (FAILED(D3DXLoadMeshFromX(fileName, &buffer, &count, &mesh))) {
        MessageBox(nullptr, "Could not find .x file", "Error", MB_OK);
        return record;
    }
    record.mesh = mesh;
    record.g_dwNumMaterials = count;
    // A count of zero still allocates empty arrays, so the record looks loaded and the subset
    // loops simply do nothing.
    record.materials = new D3DMATERIAL9[count];
    // The trailing () zero-fills the array. Subsets without a usable texture name stay null, so
    // they draw untextured and are skipped on release.
    record.textures = new IDirect3DTexture9*[count]();
    DebugLog().Write("  --> Setting materials and textures (g_dwNumMaterials = %i)\n", (int)count);

    const auto* entries = (const D3DXMATERIAL*)buffer->GetBufferPointer();
    const size_t pathLength = strlen(texturePath);
    for (DWORD i = 0; i < count; ++i) {
        record.materials[i] = entries[i].MatD3D;
        // The ambient colour is copied from the diffuse one. Without this, ambient light would
        // show on these meshes only as the file's own ambient value.
        record.materials[i].Ambient = record.materials[i].Diffuse; // the file gives no ambient
        const char* name = entries[i].pTextureFilename;
        // The name must fit together with its terminator. A 250-character path plus a 6-character
        // name is 256 and is skipped; 255 would fit.
        if (!name || !name[0] || pathLength + strlen(name) >= maxTextureName) continue;
        char fullName[maxTextureName];
        snprintf(fullName, sizeof fullName, "%s%s", texturePath, name);
        DebugLog().Write("  --> LoadAlphaTexture(%s)\n", fullName);
        record.textures[i] = LoadMeshTexture(fullName);
    }

    DebugLog().Write("  --> Release Material Buffer\n");
    buffer->Release();
    record.boundRadiusSq = MeshBoundRadiusSq(mesh);
    DebugLog().Write("  --> LoadXFile() done.\n\n");
    return record;
}

// Textures are cached by full file name. Each pointer handed out carries one reference for its
// mesh, and the table holds one more of its own. Every mesh texture is loaded with the same colour
// key.
IDirect3DTexture9* D3DEngine::LoadMeshTexture(const char* fileName) {
    const uint32_t key = 0x00FF00FF;
    for (const SharedTexture& shared : meshTextures) {
        if (shared.fileName != fileName) continue;
        // The trace reads the same whether the picture is decoded or shared, so a debug log
        // shows the loading steps of every object as the world file lists them.
        DebugLog().Write("    --> LoadAlphaTexture(%s, 0x%x)\n", fileName, key);
        DebugLog().Write("    --> D3DXCreateTextureFromFileEx(...)\n");
        DebugLog().Write("    --> LoadAlphaTexture() done.\n");
        // This reference belongs to the calling mesh and is released by DeleteXFile.
        shared.texture->AddRef();
        return shared.texture;
    }
    IDirect3DTexture9* texture = LoadAlphaTexture(fileName, key);
    // A failed load is not cached, so the next mesh that names the file tries again.
    if (texture) {
        texture->AddRef(); // the table's own reference
        meshTextures.push_back(SharedTexture{fileName, texture});
    }
    return texture;
}

void D3DEngine::ForgetUnusedMeshTextures() {
    // A texture whose only reference is the table's is used by no mesh: free it, so a picture
    // that changed on disk is read afresh by the next mesh that names it.
    for (size_t i = meshTextures.size(); i-- > 0;) {
        // The loop walks backwards so that erasing entry i never shifts an entry that has not been
        // visited yet.
        if (meshTextures[i].texture->references > 1) continue;
        meshTextures[i].texture->Release();
        meshTextures.erase(meshTextures.begin() + (long)i);
    }
}

// The record is a copy, so the caller's record still holds the freed pointers and must not be
// drawn or deleted again.
void D3DEngine::DeleteXFile(MeshRecord mesh) {
    DebugLog().Write("DeleteXFile(...)\n");
    if (mesh.materials) {
        DebugLog().Write("  --> Delete Materials\n");
        delete[] mesh.materials;
    }
    DebugLog().Write("  --> Delete Textures\n");
    if (mesh.textures) {
        for (uint32_t i = 0; i < mesh.g_dwNumMaterials; ++i)
            if (mesh.textures[i]) mesh.textures[i]->Release();
        delete[] mesh.textures;
        // This runs after the mesh has released its own texture references, so any texture only
        // this mesh used is now held just by the table and is freed here.
        ForgetUnusedMeshTextures();
    }
    DebugLog().Write("  --> Release Mesh\n");
    if (mesh.mesh) mesh.mesh->Release();
    DebugLog().Write("  --> DeleteXFile() done.\n\n");
}

// Subset i is drawn with material i and texture i. A null texture unbinds stage 0, so that subset
// draws without texture.
static void DrawSubsets(IDirect3DDevice9* device, const MeshRecord& mesh, const D3DXMATRIX& world) {
    device->SetTransform(D3DTS_WORLD, &world);
    for (uint32_t i = 0; i < mesh.g_dwNumMaterials; ++i) {
        device->SetMaterial(&mesh.materials[i]);
        device->SetTexture(0, mesh.textures[i]);
        mesh.mesh->DrawSubset(device, i);
    }
}

void D3DEngine::DrawMesh(MeshRecord mesh, float tx, float ty, float tz, float yaw2, float pitch2,
                         float roll2) {
    // Nothing is drawn unless the device, the mesh and both arrays are present.
    if (!g_pd3dDevice || !mesh.mesh || !mesh.materials || !mesh.textures) return;
    DrawSubsets(g_pd3dDevice, mesh, MeshWorldMatrix(mesh, tx, ty, tz, yaw2, pitch2, roll2));
}

// This sets the world matrix, the last subset's material and texture and the mesh FVF without
// drawing. The device is left as DrawMesh would leave it with the same arguments. With zero
// materials, only the world matrix is set.
void D3DEngine::LeaveMeshState(const MeshRecord& mesh, float tx, float ty, float tz, float yaw2,
                               float pitch2, float roll2) {
    if (!g_pd3dDevice || !mesh.mesh || !mesh.materials || !mesh.textures) return;
    const D3DXMATRIX world = MeshWorldMatrix(mesh, tx, ty, tz, yaw2, pitch2, roll2);
    g_pd3dDevice->SetTransform(D3DTS_WORLD, &world);
    const uint32_t count = mesh.g_dwNumMaterials;
    if (count == 0) return;
    g_pd3dDevice->SetMaterial(&mesh.materials[count - 1]);
    g_pd3dDevice->SetTexture(0, mesh.textures[count - 1]);
    g_pd3dDevice->SetFVF(MESH_FVF); // drawing sets it for every subset with faces
}

void D3DEngine::DrawMeshInBoard(MeshRecord mesh, const D3DXMATRIX* frame, float distance) {
    if (!g_pd3dDevice || !mesh.mesh || !mesh.materials || !mesh.textures) return;
    D3DXMATRIX identity;
    // A null frame stands for the identity, so the mesh sits at its own place, moved by the
    // distance along z.
    DrawSubsets(g_pd3dDevice, mesh,
                MeshBoardMatrix(mesh, frame ? *frame : *D3DXMatrixIdentity(&identity), distance));
}

bool D3DEngine::MeshesTouch(const MeshRecord& a, const MeshRecord& b) {
    // The sum of the squared radii, widened by a fifth, against the squared distance.
    const D3DXVECTOR3 d = a.position - b.position;
    // For squared radii 4 and 9, the limit is 13 × 1.2 = 15.6. Centres 3.9 apart (15.21) touch;
    // centres 4 apart (16) do not.
    return (a.boundRadiusSq + b.boundRadiusSq) * 1.2f >= D3DXVec3LengthSq(&d);
}
