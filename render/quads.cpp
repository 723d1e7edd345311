// Quad records: vertex buffers with their materials, drawing and releasing.
#include <cstring>

#include "render/d3d_engine.h"
#include "platform/debug_log.h"

// More vertices than any picture needs; it keeps the byte size of a buffer far from wrapping.
static const int32_t maxQuadVertices = 1 << 16;

D3DXMATRIX QuadWorldMatrix(const QuadRecord& quad) {
    D3DXMATRIX rotation, translation, world;
    D3DXMatrixRotationYawPitchRoll(&rotation, quad.rotation[0], quad.rotation[1], quad.rotation[2]);
    D3DXMatrixTranslation(&translation, quad.position.x, quad.position.y, quad.position.z);
    return *D3DXMatrixMultiply(&world, &rotation, &translation);
}

QuadRecord D3DEngine::LoadVB_v2(const QuadVertex* vertices, int32_t vertexCount,
                                int32_t materialCount) {
    DebugLog().Write("LoadVB_v2(*v, %i, %i)\n", vertexCount, materialCount);
    QuadRecord quad;

    DebugLog().Write("  --> CreateVertexBuffer(...)\n");
    if (!g_pd3dDevice || !vertices || vertexCount < 1 || vertexCount > maxQuadVertices) return quad;
    const UINT bytes = (UINT)vertexCount * sizeof(QuadVertex);
    IDirect3DVertexBuffer9* vb = nullptr;
    if (FAILED(g_pd3dDevice->CreateVertexBuffer(bytes, 0, QUAD_FVF, D3DPOOL_DEFAULT, &vb, nullptr)))
        return quad;

    DebugLog().Write("  --> g_pVB->Lock(...)\n");
    void* data = nullptr;
    if (FAILED(vb->Lock(0, bytes, &data, 0))) {
        vb->Release(); // nobody else would ever free it
        return quad;
    }
    memcpy(data, vertices, bytes);
    vb->Unlock();

    quad.g_pVB = vb;
    quad.materialCount = (uint8_t)materialCount;
    quad.vertexCount = vertexCount;
    // The arrays hold as many entries as the stored count says, so drawing and releasing never
    // step past them; with no entries they stay null and the quad is not drawn.
    if (quad.materialCount > 0) {
        quad.textures = new IDirect3DTexture9*[quad.materialCount]();
        quad.materials = new D3DMATERIAL9[quad.materialCount];
    }

    DebugLog().Write("  --> Setup Materials(...)\n");
    for (int i = 0; i < quad.materialCount; ++i) {
        D3DMATERIAL9& m = quad.materials[i];
        m.Diffuse = m.Ambient = m.Specular = D3DCOLORVALUE{1, 1, 1, 1};
        m.Emissive = D3DCOLORVALUE{0.5f, 0.5f, 0.5f, 1};
        m.Power = 1;
    }

    DebugLog().Write("  --> LoadVB_v2() done.\n\n");
    return quad;
}

void D3DEngine::DeleteVB_v2(QuadRecord quad) {
    DebugLog().Write("DeleteVB_v2(...)\n  --> Delete Textures and Materials\n");
    if (quad.materials && quad.textures) {
        for (int i = 0; i < quad.materialCount; ++i)
            if (quad.textures[i]) quad.textures[i]->Release();
        delete[] quad.textures;
        delete[] quad.materials;
    }
    DebugLog().Write("  --> Release VB\n");
    if (quad.g_pVB) quad.g_pVB->Release();
    DebugLog().Write("  --> DeleteVB_v2() done.\n\n");
}

void D3DEngine::DrawQuad(QuadRecord quad) {
    if (!g_pd3dDevice || !quad.g_pVB || !quad.materials || !quad.textures || quad.vertexCount < 3)
        return;
    const D3DXMATRIX world = QuadWorldMatrix(quad);
    g_pd3dDevice->SetTransform(D3DTS_WORLD, &world);
    g_pd3dDevice->SetMaterial(&quad.materials[0]);
    g_pd3dDevice->SetTexture(0, quad.textures[0]);
    g_pd3dDevice->SetStreamSource(0, quad.g_pVB, 0, sizeof(QuadVertex));
    g_pd3dDevice->SetFVF(QUAD_FVF);
    g_pd3dDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, (UINT)quad.vertexCount - 2);
}
