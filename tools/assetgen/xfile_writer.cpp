// Text .x output. Assimp's parser reads "1,0" as the number 1.0 (a decimal comma), so floats are
// always written as "%.6f;" and no comma is ever followed directly by a digit.
#include "tools/assetgen/xfile_writer.h"

#include <cmath>
#include <cstdio>

double Length(Vec3d a) {
    return std::sqrt(Dot(a, a));
}

// A zero-length vector comes back unchanged instead of being divided by zero, so (0, 0, 0) stays
// (0, 0, 0) rather than turning into NaNs.
Vec3d Normalize(Vec3d a) {
    double len = Length(a);
    return len > 0 ? a * (1.0 / len) : a;
}

// Each value is followed by its own ';', so a vector is written as "1.000000;0.000000;2.000000;"
// and no comma ever sits next to a digit.
static void AddFloat(std::string& out, double value) {
    // Anything smaller than half the last printed digit would round to zero anyway; for example,
    // -3e-7 would otherwise print as "-0.000000".
    if (std::fabs(value) < 5e-7) value = 0.0; // no "-0.000000"
    char text[32];
    snprintf(text, sizeof text, "%.6f;", value);
    out += text;
}

// Callers pass ", " as the separator rather than ",", so the space keeps a comma from running
// straight into the next index.
static void AddInt(std::string& out, long value, const char* after) {
    char text[32];
    snprintf(text, sizeof text, "%ld%s", value, after);
    out += text;
}

// Ends the i-th of n list entries: ",\n" between entries, ";\n" after the last.
static void EndEntry(std::string& out, size_t i, size_t n) {
    // For n = 3, entries 0 and 1 end with ",\n" and entry 2 ends with ";\n". When n is 0 the
    // callers' loops never run, so the list holds only its count.
    out += i + 1 < n ? ",\n" : ";\n";
}

// The face list points triangle t at vertices 3t, 3t+1 and 3t+2. The vertices therefore have to be
// stored three per triangle, in the same order as triangleFacet, and no vertex is shared between
// triangles.
std::string XFileText(const std::string& meshName, const FlatMesh& mesh,
                      const std::string& materialName, const XMaterial& material,
                      const std::string& textureFile) {
    size_t vertexCount = mesh.vertices.size();
    size_t triangleCount = mesh.triangleFacet.size();
    std::string out = "xof 0303txt 0032\n\n";

    out += "Mesh " + meshName + " {\n ";
    AddInt(out, (long)vertexCount, ";\n");
    for (size_t i = 0; i < vertexCount; ++i) {
        out += " ";
        AddFloat(out, mesh.vertices[i].position.x);
        AddFloat(out, mesh.vertices[i].position.y);
        AddFloat(out, mesh.vertices[i].position.z);
        EndEntry(out, i, vertexCount);
    }
    out += " ";
    AddInt(out, (long)triangleCount, ";\n");
    // For example, triangle 2 is written as "3;6, 7, 8;".
    for (size_t t = 0; t < triangleCount; ++t) {
        out += " 3;";
        AddInt(out, (long)(3 * t), ", ");
        AddInt(out, (long)(3 * t + 1), ", ");
        AddInt(out, (long)(3 * t + 2), ";");
        EndEntry(out, t, triangleCount);
    }

    size_t normalCount = mesh.facetNormals.size();
    out += "\n MeshNormals {\n  ";
    AddInt(out, (long)normalCount, ";\n");
    for (size_t i = 0; i < normalCount; ++i) {
        out += "  ";
        AddFloat(out, mesh.facetNormals[i].x);
        AddFloat(out, mesh.facetNormals[i].y);
        AddFloat(out, mesh.facetNormals[i].z);
        EndEntry(out, i, normalCount);
    }
    out += "  ";
    AddInt(out, (long)triangleCount, ";\n");
    // All three corners of a triangle take the same normal index, its facet's. This shades every
    // facet flat, and triangles belonging to one facet share a single normal entry.
    for (size_t t = 0; t < triangleCount; ++t) {
        long facet = mesh.triangleFacet[t];
        out += "  3;";
        AddInt(out, facet, ", ");
        AddInt(out, facet, ", ");
        AddInt(out, facet, ";");
        EndEntry(out, t, triangleCount);
    }
    out += " }\n";

    out += "\n MeshTextureCoords {\n  ";
    AddInt(out, (long)vertexCount, ";\n");
    for (size_t i = 0; i < vertexCount; ++i) {
        out += "  ";
        AddFloat(out, mesh.vertices[i].u);
        AddFloat(out, mesh.vertices[i].v);
        EndEntry(out, i, vertexCount);
    }
    out += " }\n";

    // There is one material, and every triangle gets index 0.
    out += "\n MeshMaterialList {\n  1;\n  ";
    AddInt(out, (long)triangleCount, ";\n");
    for (size_t t = 0; t < triangleCount; ++t) {
        out += "  0";
        EndEntry(out, t, triangleCount);
    }
    out += "\n  Material " + materialName + " {\n   ";
    // Every float carries its own ';', and the extra ';' written after the loop closes the colour
    // array. The same holds for specular and emissive, while power stays a single value.
    for (double c : material.faceColour)
        AddFloat(out, c);
    out += ";\n   ";
    AddFloat(out, material.power);
    out += "\n   ";
    for (double c : material.specular)
        AddFloat(out, c);
    out += ";\n   ";
    for (double c : material.emissive)
        AddFloat(out, c);
    out += ";\n";
    // The texture block is written only when a file name is given, so an empty name produces a
    // material without a texture.
    if (!textureFile.empty()) out += "   TextureFilename {\n    \"" + textureFile + "\";\n   }\n";
    out += "  }\n }\n}\n";
    return out;
}

// Writes the same material layout as the flat writer, but never with a texture.
static void AddMaterial(std::string& out, const NamedMaterial& named) {
    out += "\n  Material " + named.name + " {\n   ";
    for (double c : named.material.faceColour)
        AddFloat(out, c);
    out += ";\n   ";
    AddFloat(out, named.material.power);
    out += "\n   ";
    for (double c : named.material.specular)
        AddFloat(out, c);
    out += ";\n   ";
    for (double c : named.material.emissive)
        AddFloat(out, c);
    out += ";\n  }\n";
}

// Vertices are shared through the index list, so vertexCount can be smaller than 3 ×
// triangleCount. The count is indices.size() / 3, which means any leftover one or two indices are
// dropped.
std::string XFileText(const std::string& meshName, const SmoothMesh& mesh,
                      const std::vector<NamedMaterial>& materials) {
    size_t vertexCount = mesh.vertices.size();
    size_t triangleCount = mesh.indices.size() / 3;
    std::string out = "xof 0303txt 0032\n\n";

    out += "Mesh " + meshName + " {\n ";
    AddInt(out, (long)vertexCount, ";\n");
    for (size_t i = 0; i < vertexCount; ++i) {
        out += " ";
        AddFloat(out, mesh.vertices[i].position.x);
        AddFloat(out, mesh.vertices[i].position.y);
        AddFloat(out, mesh.vertices[i].position.z);
        EndEntry(out, i, vertexCount);
    }
    // Faces and normal faces are the same index list: one normal per vertex.
    std::string faces = " ";
    AddInt(faces, (long)triangleCount, ";\n");
    for (size_t t = 0; t < triangleCount; ++t) {
        faces += "  3;";
        AddInt(faces, mesh.indices[3 * t], ", ");
        AddInt(faces, mesh.indices[3 * t + 1], ", ");
        AddInt(faces, mesh.indices[3 * t + 2], ";");
        EndEntry(faces, t, triangleCount);
    }
    out += faces;

    out += "\n MeshNormals {\n  ";
    AddInt(out, (long)vertexCount, ";\n");
    for (size_t i = 0; i < vertexCount; ++i) {
        out += "  ";
        AddFloat(out, mesh.vertices[i].normal.x);
        AddFloat(out, mesh.vertices[i].normal.y);
        AddFloat(out, mesh.vertices[i].normal.z);
        EndEntry(out, i, vertexCount);
    }
    // The face string is reused here, with an extra leading space to indent it inside the normals
    // block.
    out += " " + faces + " }\n";

    out += "\n MeshTextureCoords {\n  ";
    AddInt(out, (long)vertexCount, ";\n");
    for (size_t i = 0; i < vertexCount; ++i) {
        out += "  ";
        AddFloat(out, mesh.vertices[i].u);
        AddFloat(out, mesh.vertices[i].v);
        EndEntry(out, i, vertexCount);
    }
    out += " }\n";

    out += "\n MeshMaterialList {\n  ";
    // The material count is followed by one index per triangle taken from triangleMaterial. Each
    // index points into the order of materials as AddMaterial writes them below, so
    // triangleMaterial needs at least triangleCount entries.
    AddInt(out, (long)materials.size(), ";\n  ");
    AddInt(out, (long)triangleCount, ";\n");
    for (size_t t = 0; t < triangleCount; ++t) {
        out += "  ";
        AddInt(out, mesh.triangleMaterial[t], "");
        EndEntry(out, t, triangleCount);
    }
    for (const NamedMaterial& named : materials)
        AddMaterial(out, named);
    out += " }\n}\n";
    return out;
}
