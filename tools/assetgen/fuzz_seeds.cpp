// Seed inputs for the fuzzing harnesses in tests/fuzz/: small, well-formed examples of every
// format the game reads, made by the same code that makes the game's data, so the fuzzer starts
// from files the game really meets. Written into <corpus>/<harness>/seed_*; the repository keeps
// them (regenerate with `assetgen --fuzz-seeds tests/fuzz/corpus`).
#include <cstring>

#include "tools/assetgen/assetgen.h"

namespace {

const std::string kSeparator = "\n--8<--\n"; // between the files of one input

void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b += (char)(v >> (8 * i));
}
void Put16(std::string& b, uint32_t v) {
    b += (char)v;
    b += (char)(v >> 8);
}

// The smallest binary .x file with a mesh: names, braces, integer and float lists.
std::string BinaryTriangle() {
    std::string b = "xof 0303bin 0032";
    auto name = [&](const std::string& n) {
        Put16(b, 1);
        Put32(b, (uint32_t)n.size());
        b += n;
    };
    auto ints = [&](std::initializer_list<uint32_t> v) {
        Put16(b, 6);
        Put32(b, (uint32_t)v.size());
        for (uint32_t x : v)
            Put32(b, x);
    };
    name("Mesh");
    Put16(b, 0x0a);
    ints({3});
    Put16(b, 7);
    Put32(b, 9);
    for (float f : {0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 1.f, 0.f, 0.f}) {
        uint32_t u;
        memcpy(&u, &f, 4);
        Put32(b, u);
    }
    ints({1, 3, 0, 1, 2});
    Put16(b, 0x0b);
    return b;
}

// Another exporter's way of starting a file: template declarations of every kind.
const char* const kTemplates =
    "xof 0303txt 0032\n"
    "template KeyValuePair {\n <26e6b1c3-3d4d-4a1d-a437-b33668ffa1c2>\n STRING key;\n"
    " STRING value;\n}\n"
    "template Frame {\n <3d82ab46-62da-11cf-ab39-0020af71e433>\n [...]\n}\n"
    "template MeshMaterialList {\n <f6f23f42-7686-11cf-8f52-0040333594a3>\n DWORD nMaterials;\n"
    " DWORD nFaceIndexes;\n array DWORD faceIndexes[nFaceIndexes];\n"
    " [Material <3d82ab4d-62da-11cf-ab39-0020af71e433>]\n}\n"
    "KeyValuePair {\n \"File\";\n \"c:\\\\code\\\\cube.max\";\n}\n"
    "Material Red { 1.0;0.0;0.0;1.0;; 8.0; 1.0;1.0;1.0;; 0.0;0.0;0.0;; "
    "TextureFilename { \"tex\\\\\\\\red.bmp\"; } }\n"
    "Frame Box { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,2,0,1;; }\n"
    " Mesh box { 4; 0;0;0;, 0;1;0;, 1;1;0;, 1;0;0;; 1; 4;0,1,2,3;;\n"
    "  MeshNormals { 1; 0;0;-1;; 1; 4;0,0,0,0;; }\n"
    "  MeshTextureCoords { 4; 0;1;, 0;0;, 1;0;, 1;1;; }\n"
    "  MeshMaterialList { 1; 1; 0;; { Red } }\n }\n}\n";

// "AMPLIFY:" then a head and a piece of the same length: the harness repeats the piece up to
// the reader's size limit, so a step that is not linear in the file's size runs out of time.
// The head is padded with blanks to a whole number of pieces, so the repeats line up.
std::string Amplified(std::string head, const std::string& pieceUnit) {
    while (head.size() % pieceUnit.size())
        head += ' ';
    std::string piece;
    while (piece.size() < head.size())
        piece += pieceUnit;
    return "AMPLIFY:" + head + piece;
}

std::string ScoreTableSeed() {
    std::string b = std::string("\x03", 1) + "ABC" + "\x10"; // insert "BCD"-like initials
    const char* names[10] = {"ZAK", "AB", "Q", "", "XYZ", "MM", "N", "OPQ", "R", "ST"};
    for (const char* n : names) {
        std::string slot(n);
        slot.resize(4, '\0');
        b += slot;
    }
    for (int i = 0; i < 10; ++i)
        Put32(b, (uint32_t)(5000 - 400 * i));
    return b;
}

// A 4x2 picture as a 24-bit BMP and as an 8-bit one with a palette, next to the 32-bit kind
// BmpBytes writes.
std::string Bmp(int bits) {
    const int w = 4, h = 2, paletteSize = bits == 8 ? 256 * 4 : 0;
    const int stride = ((w * bits / 8) + 3) & ~3;
    std::string b = "BM";
    Put32(b, (uint32_t)(14 + 40 + paletteSize + stride * h));
    Put32(b, 0);
    Put32(b, (uint32_t)(14 + 40 + paletteSize));
    Put32(b, 40);
    Put32(b, w);
    Put32(b, h);
    Put16(b, 1);
    Put16(b, (uint32_t)bits);
    Put32(b, 0);
    Put32(b, (uint32_t)(stride * h));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, bits == 8 ? 256 : 0);
    Put32(b, 0);
    for (int i = 0; i < paletteSize / 4; ++i)
        Put32(b, (uint32_t)(i * 0x010101));
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            if (bits == 8) {
                row += (char)(x * 60 + y);
            } else {
                row += (char)(x * 60);
                row += (char)(y * 200);
                row += (char)(x == 1 ? 0xFF : 0x20);
            }
        }
        row.resize((size_t)stride, '\0');
        b += row;
    }
    return b;
}

struct Seed {
    const char* harness;
    const char* name;
    std::string bytes;
};

} // namespace

bool WriteFuzzSeeds(const std::string& corpus) {
    const std::vector<SoundFile> sounds = SoundEffects();
    std::vector<int16_t> shortPcm(
        sounds[4].pcm.begin(), sounds[4].pcm.begin() + std::min<size_t>(40, sounds[4].pcm.size()));
    const GemMeshFile shard = ShardMesh(1);
    const std::vector<GeneratedWorld> worlds = GeneratedWorlds();
    ArgbImage tiny = {3, 2, {0xFF0000FF, 0x00FF00FF, 0x8000FF00, 0xFFFFFFFF, 0, 0x12345678}};
    const std::string triangleTail = "\"; } } }\n}\n";
    const std::string materialHead =
        "xof 0303txt 0032\nMesh { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n MeshMaterialList "
        "{ 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"";
    const std::string world =
        "Total_Objects: 3\nTexture_Path: t/\n# the sky\nOBJECT: a.x\nFOG: 0 1 10.5 60 0x7FFFFE\n"
        "Object: b.x\nfog: 1 1 20 80 EEF4E7\nOBJECT: a.x\nFOG: 2 0 0 0 7FFFFE\nEND\n"
        "FOG_START: 10\nFog_End: 70\nMapID: 12\n";
    const Seed seeds[] = {
        {"xfile", "shard.x", XFileText("Shard", shard.mesh, "Red", shard.material, "shard.bmp")},
        {"xfile", "pellet.x", SmoothParticleMeshText(SmoothParticleMeshPaths().back())},
        {"xfile", "templates.x", kTemplates},
        {"xfile", "binary.x", BinaryTriangle()},
        {"xfile", "amplify_backslashes", Amplified(materialHead, "\\\\")},
        {"xfile", "amplify_comment", Amplified("xof 0303txt 0032\n#", "#\\\"x")},
        {"xfile", "amplify_templates",
         Amplified("xof 0303txt 0032\n", "template T { <0> [...] [M <1>] } ")},
        {"options", "default", "800\n600\n2000\n1\n1\nEOF\n"},
        {"options", "hex_octal", "0x320\n01130\n+2000\n0\n1\nEOF\n"},
        {"scores", "table", ScoreTableSeed()},
        {"world", "world", world},
        {"world", "catalogue_and_world", "3\nw.vxw\nw.vxw\nw.vxw\n" + kSeparator + world},
        {"world", "generated", WorldFileText(worlds.front())},
        {"sound", "catalogue_and_wav",
         SoundCatalogueText(sounds) + kSeparator + WavBytes(shortPcm, false)},
        {"sound", "looped_wav", "1 a.wav 2\n" + kSeparator + WavBytes(shortPcm, true)},
        {"bitmap", "argb32.bmp", BmpBytes(tiny)},
        {"bitmap", "rgb24.bmp", Bmp(24)},
        {"bitmap", "palette8.bmp", Bmp(8)},
        {"reply", "stored",
         "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1\r\n"
         "\r\n1"},
        {"reply", "chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n2\r\n0\r\n"
         "\r\n"},
        {"reply", "redirect",
         "HTTP/1.1 302 Found\r\nLocation: /Vexlo/submit.php\r\n"
         "Content-Length: 0\r\n\r\n"},
        // Check codes as the score protocol computes them for these names and scores.
        {"service", "submission", "userid=Ann&score=120&type=1&code=3315262224"},
        {"service", "negative_and_forwarded",
         "type=5&code=2261021774&score=-45&userid=Zed9" + kSeparator +
             "10.0.0.1, 10.0.0.2\n 10.1.1.1 "},
        {"service", "create_form", "userid=New+Name%21&x=%zz&&=" + kSeparator + ",\n\t"},
        {"reply", "busy", "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\n\r\n0"},
    };
    bool ok = true;
    for (const Seed& s : seeds) {
        const std::string dir = corpus + "/" + s.harness;
        ok = MakeDirs(dir) && WriteText(dir + "/seed_" + s.name, s.bytes) && ok;
    }
    return ok;
}
