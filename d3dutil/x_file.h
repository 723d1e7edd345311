// Our reader for DirectX .x files, text and binary (32- or 64-bit floats; the compressed
// variants are not read). It understands the parts a static mesh needs: Frame with
// FrameTransformMatrix, Mesh with MeshNormals, MeshTextureCoords and MeshMaterialList, Material
// with TextureFilename, and top-level Materials referenced by name. Everything else is skipped.
//
// The file is untrusted: every count is checked against what the file can actually hold, every
// index against its array, and memory grows only with data that was really read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d3dutil/mesh_vertex.h"
#include "platform/d3d9.h"

struct XFileMaterial {
    D3DMATERIAL9 material; // ambient left zero, as the file has none
    std::string textureName;
};

struct XFileMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;       // three per triangle, in file order
    std::vector<uint32_t> faceMaterials; // one per triangle, an index into materials
    std::vector<XFileMaterial> materials;
};

// Largest .x file we read at all; the game's meshes are a few kilobytes.
constexpr size_t kMaxXFileBytes = 16u << 20;

// False when the data is not a well-formed .x file of the supported kind; out is then cleared.
bool ParseXFile(const uint8_t* data, size_t size, XFileMesh* out);
