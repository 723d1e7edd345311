// Our .x reader on the worst files it accepts in size, all at its 16 MiB limit, so that any step
// that is not linear in the file's size shows as a time far above the others:
//   BM_BackslashTextureName: one texture name of nothing but backslashes (doubled ones collapse).
//   BM_LongComment, BM_LongString: one comment line, one string in an unknown object.
//   BM_ManyVertices: an honest mesh that fills the limit with positions and triangles.
//   BM_ManyTemplates: template declarations with open and restricted member lists.
// Figures are per parse of the whole file. Run from anywhere: ./xfile_bench
#include <benchmark/benchmark.h>

#include <string>

#include "d3dutil/x_file.h"

namespace {

const std::string kHead = "xof 0303txt 0032\n";

// Fills the middle with copies of piece so that the whole file is exactly the reader's limit.
std::string Fill(const std::string& before, const std::string& piece, const std::string& after) {
    std::string s = kHead + before;
    const size_t room = kMaxXFileBytes - s.size() - after.size();
    while (s.size() + piece.size() <= kHead.size() + before.size() + room)
        s += piece;
    s.append(kHead.size() + before.size() + room - s.size(), ' ');
    return s + after;
}

void Run(benchmark::State& state, const std::string& file, bool accepted) {
    XFileMesh mesh;
    for (auto _ : state) {
        const bool ok = ParseXFile((const uint8_t*)file.data(), file.size(), &mesh);
        if (ok != accepted) state.SkipWithError("the reader changed its verdict");
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)file.size());
}

const char* const kTriangle = "Mesh { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;; ";

void BM_BackslashTextureName(benchmark::State& state) {
    const std::string before = std::string(kTriangle) +
                               "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; "
                               "0;0;0;; TextureFilename { \"";
    static const std::string file = Fill(before, "\\\\", "\"; } } } }\n");
    Run(state, file, true);
}
BENCHMARK(BM_BackslashTextureName)->Unit(benchmark::kMillisecond);

void BM_LongComment(benchmark::State& state) {
    static const std::string file = Fill("# ", "x", "\n" + std::string(kTriangle) + "}\n");
    Run(state, file, true);
}
BENCHMARK(BM_LongComment)->Unit(benchmark::kMillisecond);

void BM_LongString(benchmark::State& state) {
    static const std::string file =
        Fill("Note { \"", "y", "\"; }\n" + std::string(kTriangle) + "}\n");
    Run(state, file, true);
}
BENCHMARK(BM_LongString)->Unit(benchmark::kMillisecond);

void BM_ManyVertices(benchmark::State& state) {
    // Vertices in groups of three, each group one triangle; the counts are written first.
    const std::string vertex = "1.5;2.5;3.5;,";
    const size_t groups =
        (kMaxXFileBytes - 200) / (3 * vertex.size() + 30); // faces with 7-digit indices
    std::string s = kHead + "Mesh { " + std::to_string(3 * groups) + "; ";
    for (size_t i = 0; i < 3 * groups; ++i)
        s += vertex;
    s += "; " + std::to_string(groups) + "; ";
    for (size_t g = 0; g < groups; ++g)
        s += "3;" + std::to_string(3 * g) + "," + std::to_string(3 * g + 1) + "," +
             std::to_string(3 * g + 2) + ";,";
    s += "; }\n";
    static const std::string file = s.size() <= kMaxXFileBytes ? s : std::string();
    if (file.empty()) return state.SkipWithError("the file came out too large");
    Run(state, file, true);
}
BENCHMARK(BM_ManyVertices)->Unit(benchmark::kMillisecond);

void BM_ManyTemplates(benchmark::State& state) {
    static const std::string file =
        Fill("",
             "template T { <3d82ab46-62da-11cf-ab39-0020af71e433> [...] }\ntemplate U { "
             "<3d82ab46-62da-11cf-ab39-0020af71e434> [Material <3d82ab4d-62da-11cf-ab39-"
             "0020af71e433>] }\n",
             std::string(kTriangle) + "}\n");
    Run(state, file, true);
}
BENCHMARK(BM_ManyTemplates)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
