// Loading .x meshes: what LoadXFile makes of a known file in both encodings, its trace, and how
// it survives damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "d3dutil/x_file.h"
#include "render/d3d_engine.h"
#include "platform/debug_log.h"
#include "tests/resource_fixtures.h"
#include "tests/test_support.h"

namespace {

// Compares all eight fields with FLOAT_EQ. The parameter is vv because v already names the vertex.
void ExpectVertex(const MeshVertex& v, D3DXVECTOR3 pos, D3DXVECTOR3 normal, float u, float vv) {
    EXPECT_FLOAT_EQ(v.position.x, pos.x);
    EXPECT_FLOAT_EQ(v.position.y, pos.y);
    EXPECT_FLOAT_EQ(v.position.z, pos.z);
    EXPECT_FLOAT_EQ(v.normal.x, normal.x);
    EXPECT_FLOAT_EQ(v.normal.y, normal.y);
    EXPECT_FLOAT_EQ(v.normal.z, normal.z);
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, vv);
}

// The reference file, loaded with the texture prefix "tex/" by an engine without a device (so
// the texture itself cannot be made).
void CheckReferenceMesh(const MeshRecord& r) {
    ASSERT_NE(r.mesh, nullptr);
    // Two materials. The checks below rely on exactly two subsets and two texture slots.
    ASSERT_EQ(r.g_dwNumMaterials, 2u);
    const ID3DXMesh& m = *r.mesh;

    // Positions as written, moved by the frame; uvs as written; one normal per face.
    ASSERT_EQ(m.GetNumVertices(), 7u);
    // One normal per face: the front face points down -z and the back face points up +z.
    const D3DXVECTOR3 front = {0, 0, -1}, back = {0, 0, 1};
    ExpectVertex(m.vertices[0], {-0.5f, 0, 0}, front, 0, 1);
    ExpectVertex(m.vertices[1], {-0.5f, 1, 0}, front, 0, 0);
    ExpectVertex(m.vertices[2], {0.5f, 1, 0}, front, 1, 0);
    ExpectVertex(m.vertices[3], {0.5f, 0, 0}, front, 1, 1);
    ExpectVertex(m.vertices[4], {1.5f, 0, 2}, back, 0.25f, 0.5f);
    ExpectVertex(m.vertices[5], {1.5f, 1, 2}, back, 0.5f, 0.25f);
    ExpectVertex(m.vertices[6], {2.5f, 0, 2}, back, 0.75f, 0.75f);

    // Subset i holds the faces of material i; the quad became a fan in the file's winding.
    const std::vector<uint32_t> indices = {4, 5, 6, 0, 1, 2, 0, 2, 3};
    EXPECT_EQ(m.indices, indices);
    ASSERT_EQ(m.subsets.size(), 2u);
    // FaceStart and FaceCount count faces, not indices: subset 1 begins at face 1, which is index
    // 3 in the list above.
    EXPECT_EQ(m.subsets[0].FaceStart, 0u);
    EXPECT_EQ(m.subsets[0].FaceCount, 1u);
    EXPECT_EQ(m.subsets[1].FaceStart, 1u);
    EXPECT_EQ(m.subsets[1].FaceCount, 2u);

    const D3DMATERIAL9& plain = r.materials[0];
    EXPECT_FLOAT_EQ(plain.Diffuse.r, 1);
    EXPECT_FLOAT_EQ(plain.Diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(plain.Ambient.r, 1); // ambient := diffuse
    EXPECT_FLOAT_EQ(plain.Ambient.g, 0);
    EXPECT_FLOAT_EQ(plain.Ambient.a, 0.5f);
    EXPECT_FLOAT_EQ(plain.Power, 8);
    EXPECT_FLOAT_EQ(plain.Specular.g, 0.2f);
    EXPECT_FLOAT_EQ(plain.Emissive.b, 0.25f);
    EXPECT_FLOAT_EQ(r.materials[1].Diffuse.g, 1);
    EXPECT_FLOAT_EQ(r.materials[1].Ambient.g, 1);
    // Neither texture slot is filled. The trace below still shows the texture being asked for.
    EXPECT_EQ(r.textures[0], nullptr);
    EXPECT_EQ(r.textures[1], nullptr); // no device here

    // x spans -0.5..2.5, y 0..1, z 0..2: centre (1, 0.5, 1), the corners lie 3.5 away squared.
    EXPECT_FLOAT_EQ(r.boundRadiusSq, 3.5f);
    // A freshly loaded record starts at the origin with no rotation.
    EXPECT_FLOAT_EQ(r.position.x, 0);
    EXPECT_FLOAT_EQ(r.rotation[0], 0);
}

// The full trace of a good load, in order, with indentation showing nesting. The texture path is
// the prefix joined to the file's name, and the trace ends with a blank line. Both encodings must
// produce exactly this.
const char* const referenceTrace = "LoadXFile(mesh.x, tex/)\n"
                                   "  --> D3DXLoadMeshFromX(...)\n"
                                   "  --> Setting materials and textures (g_dwNumMaterials = 2)\n"
                                   "  --> LoadAlphaTexture(tex/skin.bmp)\n"
                                   "    --> LoadAlphaTexture(tex/skin.bmp, 0xff00ff)\n"
                                   "    --> D3DXCreateTextureFromFileEx(...)\n"
                                   "  --> Release Material Buffer\n"
                                   "  --> LoadXFile() done.\n\n";

TEST(XFile, TextFileLoadsAsWritten) {
    ScratchDir dir("xfile_text");
    BoxRecorder boxes;
    ASSERT_TRUE(StartDebugLog());
    WriteFile(dir.File("mesh.x"), fixtures::ReferenceXFile());
    D3DEngine engine;
    MeshRecord r = engine.LoadXFile("mesh.x", "tex/");
    CheckReferenceMesh(r);
    // An exact match: the load writes nothing beyond the reference block.
    EXPECT_EQ(ReadFile("DebugLog.txt"), referenceTrace);
    EXPECT_TRUE(boxes.boxes.empty());

    engine.DeleteXFile(r);
    // DeleteXFile appends its own block after the load's block, in the order materials, textures,
    // mesh.
    EXPECT_EQ(ReadFile("DebugLog.txt"),
              std::string(referenceTrace) +
                  "DeleteXFile(...)\n  --> Delete Materials\n  --> Delete Textures\n"
                  "  --> Release Mesh\n  --> DeleteXFile() done.\n\n");
}

TEST(XFile, BinaryFileLoadsLikeTheTextFile) {
    ScratchDir dir("xfile_binary");
    ASSERT_TRUE(StartDebugLog());
    WriteFile(dir.File("mesh.x"), fixtures::ReferenceXFileBinary());
    D3DEngine engine;
    MeshRecord r = engine.LoadXFile("mesh.x", "tex/");
    CheckReferenceMesh(r);
    // The trace does not reveal the encoding, so the binary load must match the text load line for
    // line.
    EXPECT_EQ(ReadFile("DebugLog.txt"), referenceTrace);
    engine.DeleteXFile(r);
}

TEST(XFile, BinaryFileWithDoubles) {
    // A lone triangle without frame or material list draws in plain white.
    fixtures::BinaryX x(true);
    // Reads as: 3 vertices, nine floats for their positions (the last one z = 0.25), 1 face of 3
    // corners, then the corners 0, 1, 2. Floats are written as doubles, per BinaryX(true).
    x.Name("Mesh")
        .Open()
        .Ints({3})
        .Floats({0, 0, 0, 0, 1, 0, 1, 0, 0.25f})
        .Ints({1, 3, 0, 1, 2})
        .Close();
    XFileMesh mesh;
    ASSERT_TRUE(ParseXFile((const uint8_t*)x.s.data(), x.s.size(), &mesh));
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.z, 0.25f);
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2}));
    // With no material list, the single default material has a diffuse green of 1.
    ASSERT_EQ(mesh.materials.size(), 1u);
    EXPECT_FLOAT_EQ(mesh.materials[0].material.Diffuse.g, 1);
}

TEST(XFile, BackslashNamesAndMaterialsByReference) {
    ScratchDir dir("xfile_paths");
    std::filesystem::create_directories(dir.File("sub"));
    // A top-level material used by name, and a mesh without frames, normals or uvs.
    WriteFile(dir.File("sub/ref.x"),
              "xof 0302txt 0064\n"
              "Material Shiny { 0.2;0.4;0.6;1.0;; 5.0; 1.0;1.0;1.0;; 0.0;0.0;0.0;; }\n"
              "Mesh { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n"
              " MeshMaterialList { 1; 1; 0;; { Shiny } }\n}\n");
    D3DEngine engine;
    // The backslash in the name still finds the file in sub/.
    MeshRecord r = engine.LoadXFile("sub\\ref.x", "");
    ASSERT_NE(r.mesh, nullptr);
    ASSERT_EQ(r.g_dwNumMaterials, 1u);
    EXPECT_FLOAT_EQ(r.materials[0].Diffuse.b, 0.6f);
    // The material is used by name from the top level, and its ambient is copied from its diffuse,
    // as with inline materials.
    EXPECT_FLOAT_EQ(r.materials[0].Ambient.b, 0.6f);
    // The file gives no normals, and the normal's z stays 0.
    EXPECT_FLOAT_EQ(r.mesh->vertices[2].normal.z, 0);
    engine.DeleteXFile(r);
}

// What LoadXFile does with each kind of bad input: whether a mesh comes back, whether the box
// shows, and the last trace line written.
struct BadXCase {
    const char* name;
    std::string content; // empty: no file at all
    bool loads;
    // The trace must end with this text: the last step the load reached.
    const char* lastLine;
};

std::string Truncated(const std::string& s, size_t n) {
    return s.substr(0, n);
}

// Replaces only the first match. If the text is not found, the string comes back unchanged.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

TEST(XFile, BadFilesAreMissingMeshes) {
    const std::string ref = fixtures::ReferenceXFile();
    // 40 nested frames wrap a square mesh. substr(17) drops the square file's "xof 0303txt 0032\n"
    // header, which is 16 characters plus the newline.
    std::string deep = "xof 0303txt 0032\n";
    for (int i = 0; i < 40; ++i)
        deep += "Frame {\n";
    deep += fixtures::SquareXFile(1, 1, 1, 1).substr(17);
    for (int i = 0; i < 40; ++i)
        deep += "}\n";
    // Every refused file stops right after the D3DXLoadMeshFromX line. Two texture-name cases
    // still load: 252 characters plus "tex/" makes 256, one over the 255 that passes, and an empty
    // name has nothing to load.
    const BadXCase cases[] = {
        {"missing file", "", false, "  --> D3DXLoadMeshFromX(...)\n"},
        {"truncated", Truncated(ref, ref.size() / 2), false, "  --> D3DXLoadMeshFromX(...)\n"},
        {"garbage", "this is not a mesh at all\n\x01\x02\x03", false,
         "  --> D3DXLoadMeshFromX(...)\n"},
        {"compressed encoding", "xof 0303tzip0032\x10\x00", false,
         "  --> D3DXLoadMeshFromX(...)\n"},
        {"normal index out of range", Replace(ref, "3;1,1,1;;", "3;1,9,1;;"), false,
         "  --> D3DXLoadMeshFromX(...)\n"},
        {"face index out of range", Replace(ref, "3;4,5,6;;", "3;4,5,7;;"), false,
         "  --> D3DXLoadMeshFromX(...)\n"},
        {"material index out of range", Replace(ref, "   1,\n   0;;", "   1,\n   2;;"), false,
         "  --> D3DXLoadMeshFromX(...)\n"},
        {"huge vertex count", Replace(ref, "  7;\n", "  300000000;\n"), false,
         "  --> D3DXLoadMeshFromX(...)\n"},
        {"negative vertex count", Replace(ref, "  7;\n", "  -1;\n"), false,
         "  --> D3DXLoadMeshFromX(...)\n"},
        {"frames nested too deep", deep, false, "  --> D3DXLoadMeshFromX(...)\n"},
        {"no faces", "xof 0303txt 0032\nMesh { 0;; 0;; }\n", false,
         "  --> D3DXLoadMeshFromX(...)\n"},
        {"long texture name", fixtures::ReferenceXFile(std::string(252, 'n')), true,
         "  --> LoadXFile() done.\n\n"},
        {"empty texture name", fixtures::ReferenceXFile(""), true, "  --> LoadXFile() done.\n\n"},
    };
    for (const BadXCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory and a fresh log for each case, so files and trace lines cannot carry
        // over.
        ScratchDir dir("xfile_bad");
        BoxRecorder boxes;
        ASSERT_TRUE(StartDebugLog());
        // The missing-file case writes nothing, so bad.x does not exist.
        if (!c.content.empty()) WriteFile(dir.File("bad.x"), c.content);
        D3DEngine engine;
        MeshRecord r = engine.LoadXFile("bad.x", "tex/");
        EXPECT_EQ(r.mesh != nullptr, c.loads);
        const std::string trace = ReadFile("DebugLog.txt");
        // Takes the tail of the trace with the same length as lastLine. The std::min keeps substr
        // in range when the trace is shorter.
        EXPECT_EQ(trace.substr(trace.size() - std::min(trace.size(), strlen(c.lastLine))),
                  c.lastLine);
        // A texture name that would not fit, or no name at all, never reaches the texture loader.
        EXPECT_EQ(trace.find("LoadAlphaTexture"), std::string::npos);
        if (c.loads) {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_EQ(r.textures[1], nullptr);
        } else {
            // A refused file raises exactly one box, and the returned record is zeroed: no
            // materials, no textures and a bound of 0.
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, "Could not find .x file");
            EXPECT_EQ(boxes.boxes[0].caption, "Error");
            EXPECT_EQ(r.materials, nullptr);
            EXPECT_EQ(r.textures, nullptr);
            EXPECT_EQ(r.g_dwNumMaterials, 0u);
            EXPECT_EQ(r.boundRadiusSq, 0);
        }
        engine.DeleteXFile(r); // safe on either
    }
}

TEST(XFile, TextureNameJustBelowTheLimitIsLoaded) {
    // "tex/" + 251 characters = 255: still built and handed to the loader.
    ScratchDir dir("xfile_name_limit");
    ASSERT_TRUE(StartDebugLog());
    WriteFile(dir.File("mesh.x"), fixtures::ReferenceXFile(std::string(251, 'n')));
    D3DEngine engine;
    MeshRecord r = engine.LoadXFile("mesh.x", "tex/");
    // The full 255-character path appears in the trace, so nothing was cut at this length.
    EXPECT_NE(ReadFile("DebugLog.txt")
                  .find("  --> LoadAlphaTexture(tex/" + std::string(251, 'n') + ")\n"),
              std::string::npos);
    engine.DeleteXFile(r);
}

// Every prefix and many single-byte corruptions of both encodings: the reader either accepts the
// data or refuses it, and what it accepts is consistent.
TEST(XFile, DamagedDataNeverBreaksTheReader) {
    // The text and binary forms of the reference mesh.
    const std::string files[] = {fixtures::ReferenceXFile(), fixtures::ReferenceXFileBinary()};
    const uint8_t replacements[] = {0x00, 0xFF, '9', '{', '}', ';', 0x06, 0x07};
    // A refused parse leaves no vertices or indices. An accepted one has three indices per face,
    // every index and material number in range, and finite values. A NaN or infinity in position
    // x, normal x or u makes the sum non-finite.
    auto check = [](const std::string& data) {
        XFileMesh mesh;
        if (!ParseXFile((const uint8_t*)data.data(), data.size(), &mesh)) {
            EXPECT_TRUE(mesh.vertices.empty() && mesh.indices.empty());
            return;
        }
        ASSERT_EQ(mesh.indices.size(), 3 * mesh.faceMaterials.size());
        for (uint32_t i : mesh.indices)
            ASSERT_LT(i, mesh.vertices.size());
        for (uint32_t m : mesh.faceMaterials)
            ASSERT_LT(m, mesh.materials.size());
        for (const MeshVertex& v : mesh.vertices)
            ASSERT_TRUE(std::isfinite(v.position.x + v.normal.x + v.u));
    };
    for (const std::string& file : files) {
        // Every proper prefix of each encoding.
        for (size_t n = 0; n < file.size(); ++n)
            check(file.substr(0, n));
        // Unlike the world test, every byte here is tried with each of the eight values.
        for (size_t at = 0; at < file.size(); ++at)
            for (uint8_t b : replacements) {
                std::string bad = file;
                bad[at] = (char)b;
                check(bad);
            }
    }
}

} // namespace
