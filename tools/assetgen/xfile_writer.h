// Flat- and smooth-shaded triangle meshes and the text DirectX .x files they are written to.
#pragma once
#include <string>
#include <vector>

struct Vec3d {
    double x, y, z;
};

inline Vec3d operator+(Vec3d a, Vec3d b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3d operator-(Vec3d a, Vec3d b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3d operator*(Vec3d a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline double Dot(Vec3d a, Vec3d b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3d Cross(Vec3d a, Vec3d b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(Vec3d a);
Vec3d Normalize(Vec3d a);

struct FlatVertex {
    Vec3d position;
    double u, v;
};

// Every triangle corner is its own vertex, so each facet keeps its own normal whatever the loader
// does. Triangles are wound clockwise seen from outside (Direct3D's front faces): with our
// left-handed coordinates, Cross(v1 - v0, v2 - v0) points out of the solid.
struct FlatMesh {
    std::vector<FlatVertex> vertices; // three per triangle
    std::vector<Vec3d> facetNormals;  // unit length, pointing outwards
    std::vector<int> triangleFacet;   // facetNormals index of each triangle
};

struct XMaterial {
    double faceColour[4]; // r, g, b, a
    double power;
    double specular[3];
    double emissive[3];
};

// The mesh as a text .x file (xof 0303txt 0032) with one material, which names textureFile
// when that is not empty.
std::string XFileText(const std::string& meshName, const FlatMesh& mesh,
                      const std::string& materialName, const XMaterial& material,
                      const std::string& textureFile = "");

// Smooth (Gouraud) meshes: corners are shared between triangles and carry their own normal, so
// the lighting blends across the surface. Each triangle names its material.
struct SmoothVertex {
    Vec3d position;
    Vec3d normal; // unit length, pointing outwards
    double u, v;
};

struct SmoothMesh {
    std::vector<SmoothVertex> vertices;
    std::vector<int> indices;          // three per triangle, clockwise seen from outside
    std::vector<int> triangleMaterial; // index into the material list, one per triangle
};

struct NamedMaterial {
    std::string name;
    XMaterial material;
};

// The mesh as a text .x file with one normal per vertex and a material list.
std::string XFileText(const std::string& meshName, const SmoothMesh& mesh,
                      const std::vector<NamedMaterial>& materials);
