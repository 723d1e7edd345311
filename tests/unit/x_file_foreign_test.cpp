// Our .x reader on files it did not write itself: template declarations of every kind, files of
// other exporters read alike by Assimp, and hostile files that once cost quadratic time or
// unbounded memory.
#include <gtest/gtest.h>

#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "d3dutil/x_file.h"
#include "tests/test_support.h"

namespace {

bool Parse(const std::string& data, XFileMesh* mesh) {
    return ParseXFile((const uint8_t*)data.data(), data.size(), mesh);
}

// One triangle as its three corners, rounded, starting from the smallest so that the same
// triangle compares equal whichever corner a reader lists first (the winding is kept).
std::string Triangle(const float* a, const float* b, const float* c) {
    char text[3][64];
    const float* corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k)
        snprintf(text[k], sizeof text[k], "(%.4f %.4f %.4f)", corners[k][0] + 0.0f,
                 corners[k][1] + 0.0f, corners[k][2] + 0.0f);
    int first = 0;
    for (int k = 1; k < 3; ++k)
        if (std::string(text[k]) < text[first]) first = k;
    std::string t;
    for (int k = 0; k < 3; ++k)
        t += text[(first + k) % 3];
    return t;
}

std::multiset<std::string> OurTriangles(const XFileMesh& mesh) {
    std::multiset<std::string> out;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        out.insert(Triangle(&mesh.vertices[mesh.indices[i]].position.x,
                            &mesh.vertices[mesh.indices[i + 1]].position.x,
                            &mesh.vertices[mesh.indices[i + 2]].position.x));
    return out;
}

std::multiset<std::string> AssimpTriangles(const aiScene* scene) {
    std::multiset<std::string> out;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* part = scene->mMeshes[m];
        for (unsigned f = 0; f < part->mNumFaces; ++f) {
            const aiFace& face = part->mFaces[f];
            if (face.mNumIndices != 3) continue;
            out.insert(Triangle(&part->mVertices[face.mIndices[0]].x,
                                &part->mVertices[face.mIndices[1]].x,
                                &part->mVertices[face.mIndices[2]].x));
        }
    }
    return out;
}

// The smallest mesh after whatever declarations a file's header carries.
std::string TriangleAfter(const std::string& header) {
    return "xof 0303txt 0032\n" + header +
           "\nMesh tri {\n 3;\n 0.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;;\n 1;\n 3;0,1,2;;\n}\n";
}

} // namespace

// Template declarations carry nothing a mesh needs, whatever their members: each kind is read
// and skipped, and the mesh after it loads as it would alone.
TEST(XFileTemplates, EveryKindOfDeclarationIsSkipped) {
    const struct {
        const char* what;
        const char* declaration;
    } cases[] = {
        {"closed", "template Vector { <3d82ab5e-62da-11cf-ab39-0020af71e433> FLOAT x; FLOAT y; "
                   "FLOAT z; }"},
        {"open", "template Frame {\n <3d82ab46-62da-11cf-ab39-0020af71e433>\n [...]\n}"},
        {"open, no space", "template Mesh { <3d82ab44-62da-11cf-ab39-0020af71e433> DWORD n; "
                           "array Vector v[n]; [ ... ] }"},
        {"restricted", "template MeshMaterialList {\n <f6f23f42-7686-11cf-8f52-0040333594a3>\n"
                       " DWORD nMaterials;\n [Material <3d82ab4d-62da-11cf-ab39-0020af71e433>]\n}"},
        {"restricted to several",
         "template Thing { <00000000-0000-0000-0000-000000000001> [Material <3d82ab4d-62da-11cf-"
         "ab39-0020af71e433>, TextureFilename <a42790e1-7810-11cf-8f52-0040333594a3>] }"},
        {"own template with strings",
         "template KeyValuePair {\n <26e6b1c3-3d4d-4a1d-a437-b33668ffa1c2>\n STRING key;\n"
         " STRING value;\n}\nKeyValuePair {\n \"File\";\n \"c:\\\\code\\\\cube.max\";\n}"},
        {"every member type", "template All { <00000000-0000-0000-0000-000000000002> WORD a; "
                              "DWORD b; FLOAT c; DOUBLE d; CHAR e; UCHAR f; BYTE g; STRING h; "
                              "CSTRING i; UNICODE j; array SWORD k[2][3]; }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XFileMesh mesh;
        ASSERT_TRUE(Parse(TriangleAfter(c.declaration), &mesh));
        EXPECT_EQ(mesh.vertices.size(), 3u);
        EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2}));
    }
    // A dot still starts a number where a number belongs.
    XFileMesh mesh;
    ASSERT_TRUE(
        Parse("xof 0303txt 0032\nMesh { 3; .5;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;; }", &mesh));
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, 0.5f);
    // Broken declarations are still refused.
    for (const char* broken : {"template { [...] }", "template T { [...] ", "template T [...]"}) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(Parse(TriangleAfter(broken), &mesh));
    }
}

// Two files written by another exporter: every template kind in their headers, a frame with a
// transform, three textured materials. Both readers see the same triangles in the same places.
TEST(XFileTemplates, OtherExportersFilesReadAsAssimpReadsThem) {
    const std::string folder = VEXLO_FOREIGN_XFILES;
    if (folder.empty()) GTEST_SKIP() << "the shared .x files are not beside this checkout";
    for (const char* name : {"cube_withRGBAVertexColor.x", "kwxport_test_cubewithvcolors.x"}) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name;
        XFileMesh mesh;
        ASSERT_TRUE(Parse(ReadFile(path), &mesh));
        const aiScene* scene =
            aiImportFile(path.c_str(), aiProcess_ConvertToLeftHanded | aiProcess_Triangulate |
                                           aiProcess_PreTransformVertices);
        ASSERT_NE(scene, nullptr) << aiGetErrorString();
        const std::multiset<std::string> ours = OurTriangles(mesh), theirs = AssimpTriangles(scene);
        EXPECT_EQ(ours.size(), 12u);
        EXPECT_EQ(ours, theirs);
        std::set<std::string> positions;
        for (const MeshVertex& v : mesh.vertices)
            positions.insert(Triangle(&v.position.x, &v.position.x, &v.position.x));
        EXPECT_EQ(positions.size(), 8u);
        EXPECT_EQ(mesh.materials.size(), 3u);
        for (const XFileMaterial& m : mesh.materials)
            EXPECT_FALSE(m.textureName.empty());
        aiReleaseImport(scene);
    }
}

// Doubled backslashes become single ones, in one pass: a name of nothing but backslashes near the
// reader's size limit is read (its time is measured by the world benchmark), and a short one from
// the fuzzing corpus keeps its meaning.
TEST(XFileHostile, BackslashNamesCollapseInOnePass) {
    const std::string corpus = ReadFile(VEXLO_FUZZ_CORPUS "/xfile/backslash_texture_name.x");
    ASSERT_FALSE(corpus.empty());
    XFileMesh mesh;
    ASSERT_TRUE(Parse(corpus, &mesh));
    ASSERT_EQ(mesh.materials.size(), 1u);
    EXPECT_EQ(mesh.materials[0].textureName, std::string(1024, '\\'));

    // Near the limit: the name is cut to what any loader could use, the rest still read.
    const std::string head = "xof 0303txt 0032\nMesh { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n"
                             " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; "
                             "0;0;0;; TextureFilename { \"";
    const std::string tail = "\"; } } }\n}\n";
    std::string big = head + std::string(kMaxXFileBytes - head.size() - tail.size(), '\\') + tail;
    ASSERT_EQ(big.size(), kMaxXFileBytes);
    ASSERT_TRUE(Parse(big, &mesh));
    ASSERT_EQ(mesh.materials.size(), 1u);
    EXPECT_EQ(mesh.materials[0].textureName, std::string(1024, '\\'));
}

TEST(XFileHostile, DoubledBackslashesMeanOne) {
    const struct {
        std::string written, read;
    } names[] = {
        {"a\\\\b", "a\\b"},   {"\\\\\\", "\\\\"}, {"\\\\\\\\", "\\\\"},
        {"a\\b\\", "a\\b\\"}, {"\\", "\\"},       {"c:\\\\x\\\\y.bmp", "c:\\x\\y.bmp"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.written);
        XFileMesh mesh;
        ASSERT_TRUE(Parse("xof 0303txt 0032\n"
                          "Mesh { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;; MeshMaterialList "
                          "{ 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
                          "TextureFilename { \"" +
                              n.written + "\"; } } } }",
                          &mesh));
        ASSERT_EQ(mesh.materials.size(), 1u);
        EXPECT_EQ(mesh.materials[0].textureName, n.read);
    }
}

// "{ Name }" copies a top-level material: a file of nothing but references to one material with a
// long texture name is refused before it costs more than a large honest file would, while a
// few references, as honest files have them, still load.
TEST(XFileHostile, MaterialReferencesCannotMultiplyMemory) {
    auto file = [](int references) {
        std::string s = "xof 0303txt 0032\nMaterial M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
                        "TextureFilename { \"" +
                        std::string(1000, 'n') + "\"; } }\nMesh { 3; 0;0;0;, 0;1;0;, 1;0;0;; " +
                        "1; 3;0,1,2;; MeshMaterialList { " + std::to_string(references) +
                        "; 1; 0;; ";
        for (int i = 0; i < references; ++i)
            s += "{M}";
        return s + " } }\n";
    };
    XFileMesh mesh;
    EXPECT_TRUE(Parse(file(3), &mesh));
    EXPECT_EQ(mesh.materials.size(), 3u);
    const std::string hostile = file(1 << 20);
    EXPECT_FALSE(Parse(hostile, &mesh));
    EXPECT_TRUE(mesh.materials.empty());
}
