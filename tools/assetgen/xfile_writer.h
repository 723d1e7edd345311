// Flat-shaded triangle meshes and the text DirectX .x files they are written to.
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

// The mesh as a text .x file (xof 0303txt 0032) with one material.
std::string XFileText(const std::string& meshName, const FlatMesh& mesh,
                      const std::string& materialName, const XMaterial& material);
