// Small .x and BMP files made in code, for the tests and benchmarks of meshes, quads and
// textures. Header-only so that every test layer and the benchmarks can share it.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace fixtures {

// --- bitmaps ---

inline void Put16(std::string& s, uint32_t v) {
    s += (char)(v & 0xFF), s += (char)((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF), Put16(s, v >> 16);
}

// An uncompressed BMP, 24 or 32 bits per pixel, from ARGB pixels given top row first. A 24-bit
// file drops the alpha.
inline std::string Bitmap(int width, int height, const std::vector<uint32_t>& argb, int bits = 32) {
    const int rowBytes = (width * bits / 8 + 3) / 4 * 4;
    std::string s = "BM";
    Put32(s, 54 + rowBytes * height);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, (uint32_t)width);
    Put32(s, (uint32_t)height); // positive: bottom row first
    Put16(s, 1);
    Put16(s, (uint32_t)bits);
    Put32(s, 0); // no compression
    Put32(s, (uint32_t)(rowBytes * height));
    Put32(s, 2835), Put32(s, 2835), Put32(s, 0), Put32(s, 0);
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            uint32_t c = argb[(size_t)y * width + x];
            row += (char)(c & 0xFF), row += (char)((c >> 8) & 0xFF),
                row += (char)((c >> 16) & 0xFF);
            if (bits == 32) row += (char)(c >> 24);
        }
        row.resize((size_t)rowBytes, '\0');
        s += row;
    }
    return s;
}

// A button-like picture: transparent magenta (ARGB 0x00FF00FF) around an opaque body whose
// colour brightens from left to right.
inline std::string ButtonBitmap(int width, int height, uint32_t rgb) {
    std::vector<uint32_t> px((size_t)width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            float shade = 0.55f + 0.45f * (float)x / (float)(width - 1);
            uint32_t r = (uint32_t)(((rgb >> 16) & 0xFF) * shade),
                     g = (uint32_t)(((rgb >> 8) & 0xFF) * shade),
                     b = (uint32_t)((rgb & 0xFF) * shade);
            px[(size_t)y * width + x] = border ? 0x00FF00FFu : 0xFF000000u | r << 16 | g << 8 | b;
        }
    return Bitmap(width, height, px);
}

// --- text .x files ---

// The reference mesh of the tests, inside a frame that moves it by +0.5 in x:
//   face 0, a quad v0 v1 v2 v3 in the z = 0 plane, material 1 ("Skin", textured "skin.bmp");
//   face 1, a triangle v4 v5 v6 in the z = 2 plane, material 0 ("Plain").
// textureName replaces "skin.bmp" (an empty name writes "").
inline std::string ReferenceXFile(const std::string& textureName = "skin.bmp") {
    return "xof 0303txt 0032\n"
           "// the reference mesh\n"
           "template Vector {\n <3d82ab5e-62da-11cf-ab39-0020af71e433>\n FLOAT x;\n FLOAT y;\n "
           "FLOAT z;\n}\n"
           "template MeshFace {\n <3d82ab5f-62da-11cf-ab39-0020af71e433>\n DWORD "
           "nFaceVertexIndices;\n"
           " array DWORD faceVertexIndices[nFaceVertexIndices];\n}\n"
           "Frame Root {\n"
           " FrameTransformMatrix {\n"
           "  1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.5,0.0,0.0,1.0;;\n"
           " }\n"
           " Mesh Reference {\n"
           "  7;\n"
           "  -1.0;0.0;0.0;, -1.0;1.0;0.0;, 0.0;1.0;0.0;, 0.0;0.0;0.0;,\n"
           "  1.0;0.0;2.0;, 1.0;1.0;2.0;, 2.0;0.0;2.0;;\n"
           "  2;\n"
           "  4;0,1,2,3;,\n"
           "  3;4,5,6;;\n"
           "  MeshNormals {\n   2;\n   0.0;0.0;-1.0;, 0.0;0.0;1.0;;\n   2;\n   4;0,0,0,0;,\n   "
           "3;1,1,1;;\n  }\n"
           "  MeshTextureCoords {\n   7;\n   0.0;1.0;, 0.0;0.0;, 1.0;0.0;, 1.0;1.0;,\n"
           "   0.25;0.5;, 0.5;0.25;, 0.75;0.75;;\n  }\n"
           "  MeshMaterialList {\n   2;\n   2;\n   1,\n   0;;\n"
           "   Material Plain {\n    1.0;0.0;0.0;0.5;;\n    8.0;\n    0.1;0.2;0.3;;\n    "
           "0.0;0.0;0.25;;\n   }\n"
           "   Material Skin {\n    0.0;1.0;0.0;1.0;;\n    2.0;\n    0.0;0.0;0.0;;\n    "
           "0.0;0.0;0.0;;\n"
           "    TextureFilename {\n     \"" +
           textureName +
           "\";\n    }\n   }\n"
           "  }\n"
           " }\n"
           "}\n";
}

// --- binary .x files ---

struct BinaryX {
    std::string s = "xof 0303bin 0032";
    bool doubles = false; // 64-bit floats, for files whose header says 0064
    BinaryX() = default;
    explicit BinaryX(bool wide)
        : s(wide ? "xof 0303bin 0064" : "xof 0303bin 0032"), doubles(wide) {}
    BinaryX& Name(const std::string& n) {
        return Put16(s, 1), Put32(s, (uint32_t)n.size()), s += n, *this;
    }
    BinaryX& Str(const std::string& n) {
        Put16(s, 2), Put32(s, (uint32_t)n.size()), s += n;
        return Put16(s, 0x14), *this;
    }
    BinaryX& Ints(const std::vector<uint32_t>& v) {
        Put16(s, 6), Put32(s, (uint32_t)v.size());
        for (uint32_t i : v)
            Put32(s, i);
        return *this;
    }
    BinaryX& Floats(const std::vector<float>& v) {
        Put16(s, 7), Put32(s, (uint32_t)v.size());
        for (float f : v) {
            if (doubles) {
                double d = f;
                s.append((const char*)&d, 8);
                continue;
            }
            uint32_t bits;
            memcpy(&bits, &f, 4);
            Put32(s, bits);
        }
        return *this;
    }
    BinaryX& Open() { return Put16(s, 0x0a), *this; }
    BinaryX& Close() { return Put16(s, 0x0b), *this; }
};

// The reference mesh again, in the binary encoding.
inline std::string ReferenceXFileBinary() {
    BinaryX x;
    x.Name("Frame").Name("Root").Open();
    x.Name("FrameTransformMatrix")
        .Open()
        .Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1})
        .Close();
    x.Name("Mesh").Name("Reference").Open();
    x.Ints({7}).Floats({-1, 0, 0, -1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 1, 1, 2, 2, 0, 2});
    x.Ints({2, 4, 0, 1, 2, 3, 3, 4, 5, 6});
    x.Name("MeshNormals")
        .Open()
        .Ints({2})
        .Floats({0, 0, -1, 0, 0, 1})
        .Ints({2, 4, 0, 0, 0, 0, 3, 1, 1, 1})
        .Close();
    x.Name("MeshTextureCoords").Open().Ints({7});
    x.Floats({0, 1, 0, 0, 1, 0, 1, 1, 0.25f, 0.5f, 0.5f, 0.25f, 0.75f, 0.75f}).Close();
    x.Name("MeshMaterialList").Open().Ints({2, 2, 1, 0});
    x.Name("Material")
        .Name("Plain")
        .Open()
        .Floats({1, 0, 0, 0.5f, 8, 0.1f, 0.2f, 0.3f, 0, 0, 0.25f})
        .Close();
    x.Name("Material").Name("Skin").Open().Floats({0, 1, 0, 1, 2, 0, 0, 0, 0, 0, 0});
    x.Name("TextureFilename").Open().Str("skin.bmp").Close().Close();
    x.Close(); // material list
    x.Close(); // mesh
    x.Close(); // frame
    return x.s;
}

// A flat square of the given half-size in the z = 0 plane, facing the camera (-z), one material.
inline std::string SquareXFile(float half, float r, float g, float b,
                               const std::string& texture = "") {
    char buf[1024];
    snprintf(
        buf, sizeof buf,
        "xof 0303txt 0032\n"
        "Mesh Square {\n 4;\n %f;%f;0.0;, %f;%f;0.0;, %f;%f;0.0;, %f;%f;0.0;;\n 1;\n 4;0,1,2,3;;\n"
        " MeshNormals {\n  1;\n  0.0;0.0;-1.0;;\n  1;\n  4;0,0,0,0;;\n }\n"
        " MeshTextureCoords {\n  4;\n  0.0;1.0;, 0.0;0.0;, 1.0;0.0;, 1.0;1.0;;\n }\n"
        " MeshMaterialList {\n  1;\n  1;\n  0;;\n  Material {\n   %f;%f;%f;1.0;;\n   4.0;\n"
        "   0.0;0.0;0.0;;\n   0.0;0.0;0.0;;\n%s  }\n }\n}\n",
        -half, -half, -half, half, half, half, half, -half, r, g, b,
        texture.empty() ? "" : ("   TextureFilename { \"" + texture + "\"; }\n").c_str());
    return buf;
}

// A cut gem: an octahedron stretched along y, flat-shaded, one material of the given colour.
inline std::string GemXFile(float r, float g, float b) {
    const float v[6][3] = {{0, 0.45f, 0}, {0, -0.45f, 0}, {0.3f, 0, 0},
                           {-0.3f, 0, 0}, {0, 0, 0.3f},   {0, 0, -0.3f}};
    int faces[8][3] = {{0, 2, 4}, {0, 4, 3}, {0, 3, 5}, {0, 5, 2},
                       {1, 4, 2}, {1, 3, 4}, {1, 5, 3}, {1, 2, 5}};
    std::string s = "xof 0303txt 0032\nMesh Gem {\n 6;\n";
    char buf[256];
    for (int i = 0; i < 6; ++i) {
        snprintf(buf, sizeof buf, " %f;%f;%f;%s\n", v[i][0], v[i][1], v[i][2], i == 5 ? ";" : ",");
        s += buf;
    }
    std::string normals;
    s += " 8;\n";
    for (int f = 0; f < 8; ++f) {
        int* t = faces[f];
        // Front faces run clockwise seen from outside: the outward normal is e1 x e2.
        auto normal = [&](float* n) {
            float e1[3], e2[3];
            for (int k = 0; k < 3; ++k)
                e1[k] = v[t[1]][k] - v[t[0]][k], e2[k] = v[t[2]][k] - v[t[0]][k];
            n[0] = e1[1] * e2[2] - e1[2] * e2[1], n[1] = e1[2] * e2[0] - e1[0] * e2[2],
            n[2] = e1[0] * e2[1] - e1[1] * e2[0];
        };
        float n[3];
        normal(n);
        float c[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k)
            c[k] = (v[t[0]][k] + v[t[1]][k] + v[t[2]][k]) / 3;
        if (n[0] * c[0] + n[1] * c[1] + n[2] * c[2] < 0) std::swap(t[1], t[2]), normal(n);
        float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        snprintf(buf, sizeof buf, " 3;%d,%d,%d;%s\n", t[0], t[1], t[2], f == 7 ? ";" : ",");
        s += buf;
        snprintf(buf, sizeof buf, "  %f;%f;%f;%s\n", n[0] / len, n[1] / len, n[2] / len,
                 f == 7 ? ";" : ",");
        normals += buf;
    }
    s += " MeshNormals {\n  8;\n" + normals + "  8;\n";
    for (int f = 0; f < 8; ++f) {
        snprintf(buf, sizeof buf, "  3;%d,%d,%d;%s\n", f, f, f, f == 7 ? ";" : ",");
        s += buf;
    }
    snprintf(buf, sizeof buf,
             " }\n MeshMaterialList {\n  1;\n  8;\n  0,0,0,0,0,0,0,0;;\n"
             "  Material {\n   %f;%f;%f;1.0;;\n   20.0;\n   1.0;1.0;1.0;;\n   0.0;0.0;0.0;;\n  }\n "
             "}\n}\n",
             r, g, b);
    return s + buf;
}

} // namespace fixtures
