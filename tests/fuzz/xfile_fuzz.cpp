// Fuzzing harness for our .x reader, both encodings: whatever it accepts must be consistent
// (every index inside its array, every number finite), whatever it refuses leaves nothing behind.
// An input that starts with "AMPLIFY:" is grown to the reader's 16 MiB limit by repeating its
// second half, so that steps which are not linear in the file's size show up as time-outs.
#include <cmath>
#include <cstring>
#include <string>

#include "d3dutil/x_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char kAmplify[] = "AMPLIFY:";
    std::string grown;
    if (size > sizeof kAmplify && memcmp(data, kAmplify, sizeof kAmplify - 1) == 0) {
        const std::string rest((const char*)data + sizeof kAmplify - 1, size - sizeof kAmplify + 1);
        const std::string head = rest.substr(0, rest.size() / 2), piece = rest.substr(head.size());
        grown = head;
        while (grown.size() + piece.size() <= kMaxXFileBytes)
            grown += piece;
        data = (const uint8_t*)grown.data();
        size = grown.size();
    }
    XFileMesh mesh;
    if (!ParseXFile(data, size, &mesh)) {
        FUZZ_CHECK(mesh.vertices.empty() && mesh.indices.empty() && mesh.materials.empty());
        return 0;
    }
    FUZZ_CHECK(mesh.indices.size() == 3 * mesh.faceMaterials.size());
    for (uint32_t i : mesh.indices)
        FUZZ_CHECK(i < mesh.vertices.size());
    for (uint32_t m : mesh.faceMaterials)
        FUZZ_CHECK(m < mesh.materials.size());
    for (const MeshVertex& v : mesh.vertices)
        FUZZ_CHECK(std::isfinite(v.position.x + v.position.y + v.position.z + v.normal.x +
                                 v.normal.y + v.normal.z + v.u + v.v));
    for (const XFileMaterial& m : mesh.materials)
        FUZZ_CHECK(m.textureName.size() <= 1024);
    return 0;
}
