// Speed of the file exports on a polygon mesh of 2,000,000 triangles (a wavy
// grid of 1001 x 1001 vertices): binary and text STL, DXF 3DFACE and the
// point cloud, each through the whole export frame (file created, written,
// closed). Bytes per second for all; items per second (vertices written, or
// points for the point cloud) for the text formats. The binary STL is set
// against writing the same number of bytes with one write.
#include "document/export/ExportDxf.h"
#include "document/export/ExportPointCloud.h"
#include "document/export/ExportStl.h"
#include "document/export/ExportToFile.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"
#include "platform/core/files/File.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int SIDE = 1001; // vertices per grid side: 2 * 1000 * 1000 triangles

// The container with the benchmark's mesh, built once.
C3DObjComplex& MeshContainer() {
    static C3DObjComplex* container = [] {
        auto* objects = new C3DObjComplex;
        auto* mesh = new C3DPolyMeshObject;
        mesh->m_vertices.SetSize(SIDE * SIDE);
        for (int j = 0; j < SIDE; ++j) {
            for (int i = 0; i < SIDE; ++i) {
                CVertex& v = mesh->m_vertices.ElementAt(j * SIDE + i);
                v.m_nNumber = j * SIDE + i;
                v.m_vWorld = VECTORF(i * 0.1f - 50.0f, j * 0.1f - 50.0f,
                                     12.5f * std::sin(i * 0.013f) * std::cos(j * 0.017f));
            }
        }
        mesh->m_facets.SetSize(2 * (SIDE - 1) * (SIDE - 1));
        INT_PTR k = 0;
        for (int j = 0; j + 1 < SIDE; ++j) {
            for (int i = 0; i + 1 < SIDE; ++i) {
                const int a = j * SIDE + i;
                const int corners[2][3] = {{a, a + 1, a + SIDE + 1}, {a + SIDE + 1, a + SIDE, a}};
                for (const auto& triangle : corners) {
                    CFacet& f = mesh->m_facets.ElementAt(k);
                    f.m_nNumber = static_cast<int32_t>(k++);
                    f.m_nCount = 3;
                    for (int c = 0; c < 3; ++c)
                        f.m_pVertex[c] = &mesh->m_vertices.ElementAt(triangle[c]);
                }
            }
        }
        objects->m_pPolyMesh = mesh;
        objects->m_bPolyMeshMode = TRUE;
        return objects;
    }();
    return *container;
}

std::string OutputPath(const char* name) {
    static const std::filesystem::path folder = [] {
        std::mt19937 random(std::random_device{}());
        auto path = std::filesystem::temp_directory_path() /
                    ("skavo-bench-export-" + std::to_string(random()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return (folder / name).string();
}

// Runs one export per iteration; counts the file's bytes and the items.
template <typename Writer, typename Configure>
void RunExport(benchmark::State& state, const char* name, int64_t itemsPerRun,
               Configure configure) {
    C3DObjComplex& objects = MeshContainer();
    const std::string path = OutputPath(name);
    for (auto _ : state) {
        const BOOL written =
            ExportToFile(path.c_str(), FALSE, [&](CArchive* pArchive, const char* title) {
                auto writer =
                    std::make_unique<Writer>(nullptr, pArchive, title, &objects, nullptr, nullptr);
                configure(*writer);
                return writer;
            });
        if (!written)
            state.SkipWithError("export failed");
    }
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * itemsPerRun);
    std::filesystem::remove(path);
}

const int64_t TRIANGLES = 2LL * (SIDE - 1) * (SIDE - 1);
const int64_t POINTS = int64_t{SIDE} * SIDE;

void BM_StlBinary(benchmark::State& state) {
    RunExport<CExportStlPM>(state, "binary.stl", TRIANGLES,
                            [](CExportStlPM& writer) { writer.binary = TRUE; });
}
BENCHMARK(BM_StlBinary)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same number of bytes as the binary STL, in one write to a new file.
void BM_OneWriteOfTheBinaryStlSize(benchmark::State& state) {
    const size_t bytes = 84 + 50 * static_cast<size_t>(TRIANGLES);
    std::vector<BYTE> data(bytes, 0x5A);
    const std::string path = OutputPath("one-write.bin");
    for (auto _ : state) {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        file.Write(data.data(), static_cast<UINT>(data.size()));
        file.Flush();
        file.Close();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    std::filesystem::remove(path);
}
BENCHMARK(BM_OneWriteOfTheBinaryStlSize)->Unit(benchmark::kMillisecond)->UseRealTime();

// Items: the triangle corners written.
void BM_StlText(benchmark::State& state) {
    RunExport<CExportStlPM>(state, "text.stl", 3 * TRIANGLES,
                            [](CExportStlPM& writer) { writer.binary = FALSE; });
}
BENCHMARK(BM_StlText)->Unit(benchmark::kMillisecond)->UseRealTime();

// Items: the face corners written (a triangle's third twice).
void BM_Dxf3DFaces(benchmark::State& state) {
    RunExport<CExportDxfPM>(state, "faces.dxf", 4 * TRIANGLES, [](CExportDxfPM&) {});
}
BENCHMARK(BM_Dxf3DFaces)->Unit(benchmark::kMillisecond)->UseRealTime();

// Items: the points written.
void BM_PointCloud(benchmark::State& state) {
    RunExport<CExportPointCloudPM>(state, "points.txt", POINTS, [](CExportPointCloudPM& writer) {
        writer.delimiter = CExportPointCloudBase::DELIMITER_TAB;
    });
}
BENCHMARK(BM_PointCloud)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
