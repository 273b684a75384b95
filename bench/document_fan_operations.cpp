// Every command a user can run on the document of a small old-format stream
// whose rows of n gap-filled points lie beside rows of one point (a fan of
// n - 1 triangles around each one-point row's vertex): saving and reopening
// the project, the edits with their Undo and Redo, selections, deleting the
// scan, Create Polygon Mesh and the exports. Each is timed on its own, the
// document opened (and the step to undo done) outside the timing.
//
// The time of each command should grow about linearly with n: 65,530 points
// at most about 5 times the time of 16,384.
#include "bench/FanDocument.h"
#include "contracts/meshlib/Pt2MeshParam.h"
#include "document/SkavoDoc.h"
#include "document/stream/VekFileIO.h"
#include "model/edit/AbnormalFaces.h"
#include "model/mesh/Vertex.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

// Rows of n points beside rows of one point: two long rows, each with a
// one-point row on both sides of it for the second.
constexpr int PAIRS = 2;

const tagDEL_ABNORMAL_OPT ABNORMAL_OPTIONS{1, 45, 1, 3, 0};
// The kinds of Remove Noise, as the Edit menu asks for them.
constexpr int NOISE_MEDIAN = 1;
constexpr int NOISE_MEAN = 2;
const tagPT2MESH_PARAM MESH_PARAM{0x30, 0, 8, 5};

// A command's own part: prepare runs untimed on the freshly opened document,
// then command is timed.
struct tagFAN_COMMAND {
    std::function<void(CSkavoDoc&)> prepare;
    std::function<BOOL(CSkavoDoc&)> command;
};

void RunOnFan(benchmark::State& state, const tagFAN_COMMAND& step) {
    const int n = static_cast<int>(state.range(0));
    const CFanStreamFile file(n, PAIRS);
    tagBENCH_DOCUMENT_HOST host;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CSkavoDoc> doc = OpenBenchDocument(file.Path());
        if (doc == nullptr) {
            state.SkipWithError("the stream did not open");
            break;
        }
        if (step.prepare)
            step.prepare(*doc);
        state.ResumeTiming();
        const BOOL done = step.command(*doc);
        state.PauseTiming();
        if (!done)
            state.SkipWithError("the command failed");
        doc.reset();
        state.ResumeTiming();
    }
}

// The path of an output file of this process.
CString OutputPath(const char* name) {
    return CString(ProcessTempPath(name).c_str());
}

// Runs the command and gives its file back to the file system.
BOOL Written(const char* name, const std::function<BOOL(LPCTSTR)>& write) {
    const CString path = OutputPath(name);
    const BOOL done = write(path);
    std::filesystem::remove(path.GetString());
    return done;
}

// Selects every vertex of the surface: a rectangle from its lowest raw x
// and y to its highest.
void SelectAll(CSkavoDoc& doc) {
    auto* surface = dynamic_cast<C3DRectObject*>(doc.m_pObjects->GetAt(0));
    CVertex low(INT32_MAX, INT32_MAX, 0, 0);
    CVertex high(INT32_MIN, INT32_MIN, 0, 0);
    for (INT_PTR r = 0; r < surface->m_grid.GetSize(); ++r) {
        const CVertexArray& row = *surface->m_grid[r];
        for (INT_PTR i = 0; i < row.GetSize(); ++i) {
            const tagPOINT3D& p = row.GetData()[i].m_ptRaw;
            low.m_ptRaw = {std::min(low.m_ptRaw.x, p.x), std::min(low.m_ptRaw.y, p.y), 0};
            high.m_ptRaw = {std::max(high.m_ptRaw.x, p.x), std::max(high.m_ptRaw.y, p.y), 0};
        }
    }
    doc.SelectVerticesInArea(&low, &high, TRUE);
}

void DeleteScan(CSkavoDoc& doc) {
    doc.DeleteObjects({doc.m_pObjects->GetAt(0)});
}

#define FAN_BENCHMARK(name, ...)                                                                   \
    void BM_##name(benchmark::State& state) {                                                      \
        RunOnFan(state, tagFAN_COMMAND{__VA_ARGS__});                                              \
    }                                                                                              \
    BENCHMARK(BM_##name)                                                                           \
        ->ArgName("points")                                                                        \
        ->Arg(4096)                                                                                \
        ->Arg(16384)                                                                               \
        ->Arg(65530)                                                                               \
        ->Iterations(3)                                                                            \
        ->Unit(benchmark::kMillisecond)

// Files.
FAN_BENCHMARK(SaveProject, nullptr, [](CSkavoDoc& doc) {
    return Written("fan.vkj", [&](LPCTSTR path) { return doc.OnSaveDocument(path); });
});
// Opens the file written before and gives it back to the file system.
BOOL Reopened(CSkavoDoc& doc, const char* name) {
    const CString path = OutputPath(name);
    const BOOL opened = doc.OnOpenDocument(path);
    std::filesystem::remove(path.GetString());
    return opened;
}

// Writes the document's scan-data stream (binary or text) for a reopening.
void ExportStream(CSkavoDoc& doc, const char* name, BOOL binary) {
    doc.ExportVek(OutputPath(name), binary, FALSE, FALSE, nullptr, nullptr, STREAM_CURRENT_VERSION);
}

FAN_BENCHMARK(
    ReopenProject, [](CSkavoDoc& doc) { doc.OnSaveDocument(OutputPath("fan-reopened.vkj")); },
    [](CSkavoDoc& doc) { return Reopened(doc, "fan-reopened.vkj"); });
FAN_BENCHMARK(
    ReopenStreamBinary, [](CSkavoDoc& doc) { ExportStream(doc, "fan-binary.vek", TRUE); },
    [](CSkavoDoc& doc) { return Reopened(doc, "fan-binary.vek"); });
FAN_BENCHMARK(
    ReopenStreamText, [](CSkavoDoc& doc) { ExportStream(doc, "fan-text.vek", FALSE); },
    [](CSkavoDoc& doc) { return Reopened(doc, "fan-text.vek"); });

// Edits and their steps back and forth.
FAN_BENCHMARK(Invert, nullptr, [](CSkavoDoc& doc) { return doc.Invert(); });
FAN_BENCHMARK(
    InvertUndo, [](CSkavoDoc& doc) { doc.Invert(); },
    [](CSkavoDoc& doc) {
        doc.Undo();
        return TRUE;
    });
FAN_BENCHMARK(
    InvertRedo,
    [](CSkavoDoc& doc) {
        doc.Invert();
        doc.Undo();
    },
    [](CSkavoDoc& doc) {
        doc.Redo();
        return TRUE;
    });
FAN_BENCHMARK(Mirror, nullptr, [](CSkavoDoc& doc) { return doc.Mirror(); });
FAN_BENCHMARK(
    MirrorUndo, [](CSkavoDoc& doc) { doc.Mirror(); },
    [](CSkavoDoc& doc) {
        doc.Undo();
        return TRUE;
    });
FAN_BENCHMARK(RemoveNoiseMedian, nullptr,
              [](CSkavoDoc& doc) { return doc.RemoveNoise(TRUE, NOISE_MEDIAN); });
FAN_BENCHMARK(RemoveNoiseMean, nullptr,
              [](CSkavoDoc& doc) { return doc.RemoveNoise(TRUE, NOISE_MEAN); });
FAN_BENCHMARK(
    RemoveNoiseUndo, [](CSkavoDoc& doc) { doc.RemoveNoise(TRUE, NOISE_MEDIAN); },
    [](CSkavoDoc& doc) {
        doc.Undo();
        return TRUE;
    });
FAN_BENCHMARK(DeleteAbnormalFaces, nullptr,
              [](CSkavoDoc& doc) { return doc.DeleteAbnormalFaces(&ABNORMAL_OPTIONS); });
FAN_BENCHMARK(
    DeleteAbnormalFacesUndo, [](CSkavoDoc& doc) { doc.DeleteAbnormalFaces(&ABNORMAL_OPTIONS); },
    [](CSkavoDoc& doc) {
        doc.Undo();
        return TRUE;
    });
FAN_BENCHMARK(
    DeleteAbnormalFacesRedo,
    [](CSkavoDoc& doc) {
        doc.DeleteAbnormalFaces(&ABNORMAL_OPTIONS);
        doc.Undo();
    },
    [](CSkavoDoc& doc) {
        doc.Redo();
        return TRUE;
    });

// Selections and deleting the scan.
FAN_BENCHMARK(SelectAll, nullptr, [](CSkavoDoc& doc) {
    SelectAll(doc);
    return TRUE;
});
FAN_BENCHMARK(RemoveNoiseSelected, SelectAll,
              [](CSkavoDoc& doc) { return doc.RemoveNoise(TRUE, NOISE_MEDIAN); });
FAN_BENCHMARK(DeleteScan, nullptr, [](CSkavoDoc& doc) {
    DeleteScan(doc);
    return TRUE;
});
FAN_BENCHMARK(DeleteScanUndo, DeleteScan, [](CSkavoDoc& doc) {
    doc.Undo();
    return TRUE;
});
FAN_BENCHMARK(
    DeleteScanRedo,
    [](CSkavoDoc& doc) {
        DeleteScan(doc);
        doc.Undo();
    },
    [](CSkavoDoc& doc) {
        doc.Redo();
        return TRUE;
    });

// The polygon mesh.
FAN_BENCHMARK(CreatePolyMesh, nullptr,
              [](CSkavoDoc& doc) { return doc.CreatePolyMesh(&MESH_PARAM); });

// Exports of the scan.
FAN_BENCHMARK(ExportDxf, nullptr, [](CSkavoDoc& doc) {
    return Written("fan.dxf",
                   [&](LPCTSTR path) { return doc.ExportDxf(path, FALSE, nullptr, nullptr); });
});
FAN_BENCHMARK(ExportStlBinary, nullptr, [](CSkavoDoc& doc) {
    return Written("fan.stl", [&](LPCTSTR path) {
        return doc.ExportStl(path, TRUE, FALSE, nullptr, nullptr);
    });
});
FAN_BENCHMARK(ExportStlText, nullptr, [](CSkavoDoc& doc) {
    return Written("fan.stl", [&](LPCTSTR path) {
        return doc.ExportStl(path, FALSE, FALSE, nullptr, nullptr);
    });
});
FAN_BENCHMARK(ExportPointCloud, nullptr, [](CSkavoDoc& doc) {
    return Written("fan-points.txt", [&](LPCTSTR path) {
        return doc.ExportPointCloud(path, nullptr, FALSE, nullptr, nullptr);
    });
});
FAN_BENCHMARK(ExportVekBinary, nullptr, [](CSkavoDoc& doc) {
    return Written("fan.vek", [&](LPCTSTR path) {
        return doc.ExportVek(path, TRUE, FALSE, FALSE, nullptr, nullptr, STREAM_CURRENT_VERSION);
    });
});
FAN_BENCHMARK(ExportVekText, nullptr, [](CSkavoDoc& doc) {
    return Written("fan.vek", [&](LPCTSTR path) {
        return doc.ExportVek(path, FALSE, FALSE, FALSE, nullptr, nullptr, STREAM_CURRENT_VERSION);
    });
});
FAN_BENCHMARK(ExportTrx3D, nullptr, [](CSkavoDoc& doc) {
    return Written("fan.q3d",
                   [&](LPCTSTR path) { return doc.ExportTrx3D(path, FALSE, nullptr, nullptr); });
});

} // namespace
