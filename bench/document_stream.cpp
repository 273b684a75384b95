// Load and save speed of the scan-data stream in both variants, on a plane
// scan of 1000 x 1000 vertices meshed into quadrilaterals: bytes per second,
// and for loads the peak resident memory during the load relative to the
// memory the loaded model keeps, and the page faults a load takes (first
// touches of fresh memory, which cost much on virtual machines). A user's
// save (BM_StreamSaveFile) and a user's load (BM_StreamLoadFresh) go through
// files on disk the way the document's Save and Open do.
#include "bench/ResidentMemory.h"
#include "document/stream/StreamObjects.h"
#include "document/stream/TextFileIO.h"
#include "document/stream/VekFileIO.h"
#include "model/Progress.h"
#include "model/objects/RectObject.h"
#include "platform/core/Document.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"
#include "platform/core/files/MemFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int SIDE = 1000;

// The plane class without a display (the benchmark builds none).
class CPlane : public C3DRectObject {
public:
    BOOL BuildDisplay(IGLViewVertexBufferCtrl*, BOOL, BOOL) override { return TRUE; }
};

class CPlaneFactory : public IScanObjectFactory {
public:
    std::unique_ptr<C3DObject> NewObject(StreamObjectClass) override {
        return std::make_unique<CPlane>();
    }
};

// Minor page faults of this process so far ("minflt" of /proc/self/stat).
long MinorFaults() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    // state ppid pgrp session tty_nr tpgid flags minflt
    for (int i = 0; i < 8; ++i)
        fields >> field;
    return std::stol(field);
}

std::unique_ptr<C3DRectObject> MakePlane() {
    auto plane = std::make_unique<CPlane>();
    plane->Reset();
    int32_t number = 0;
    for (int r = 0; r < SIDE; ++r) {
        auto* row = new CVertexArray;
        row->SetSize(SIDE);
        for (int i = 0; i < SIDE; ++i)
            row->ElementAt(i) = CVertex(i * 10, r * 10, (i * 7 + r * 13) % 997, TRUE, number++);
        plane->m_grid.Add(row);
    }
    CFacetArray& facets = plane->m_facets;
    facets.SetSize(static_cast<INT_PTR>(SIDE - 1) * (SIDE - 1));
    INT_PTR f = 0;
    for (int r = 0; r + 1 < SIDE; ++r) {
        for (int i = 0; i + 1 < SIDE; ++i, ++f) {
            CFacet& facet = facets.ElementAt(f);
            facet.m_nNumber = static_cast<int32_t>(f);
            facet.m_nCount = 4;
            facet.m_pVertex[0] = &plane->m_grid[r]->ElementAt(i);
            facet.m_pVertex[1] = &plane->m_grid[r]->ElementAt(i + 1);
            facet.m_pVertex[2] = &plane->m_grid[r + 1]->ElementAt(i + 1);
            facet.m_pVertex[3] = &plane->m_grid[r + 1]->ElementAt(i);
        }
    }
    plane->SetName("Surface-1");
    return plane;
}

C3DRectObject& Plane() {
    static std::unique_ptr<C3DRectObject> plane = MakePlane();
    return *plane;
}

std::string Save(BOOL binary) {
    CMemFile file(64 << 20);
    CArchive archive(&file, CArchive::store);
    CFileIO io(&archive);
    ScanStreamSettings settings;
    CVekFileIO stream(&io, &settings, nullptr);
    stream.Save({&Plane()}, binary, TRUE, FALSE, FALSE, STREAM_CURRENT_VERSION);
    archive.Flush();
    return std::string(reinterpret_cast<const char*>(file.GetData()),
                       static_cast<size_t>(file.GetLength()));
}

const std::string& Saved(BOOL binary) {
    static const std::string text = Save(FALSE);
    static const std::string bin = Save(TRUE);
    return binary ? bin : text;
}

void BM_StreamSave(benchmark::State& state) {
    const BOOL binary = static_cast<BOOL>(state.range(0));
    Plane();
    size_t bytes = 0;
    for (auto _ : state)
        bytes = Save(binary).size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetLabel(binary ? "binary" : "text");
}

// Loads the saved stream of the variant into objects; false when the load fails.
bool Load(const std::string& bytes, ScanObjectList& objects) {
    CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    CFileIO io(&archive);
    ScanStreamSettings settings;
    CPlaneFactory factory;
    CVekFileIO stream(&io, &settings, &factory);
    return stream.Load(objects) != FALSE;
}

// Steady state: each load reuses the memory the previous one freed.
void BM_StreamLoad(benchmark::State& state) {
    const BOOL binary = static_cast<BOOL>(state.range(0));
    const std::string& bytes = Saved(binary);
    double peakRatio = 0;
    long faults = 0;
    for (auto _ : state) {
        ResetPeak();
        const long before = StatusKb("VmRSS:");
        const long faultsBefore = MinorFaults();
        ScanObjectList objects;
        if (!Load(bytes, objects))
            state.SkipWithError("load failed");
        const long model = StatusKb("VmRSS:") - before;
        const long peak = StatusKb("VmHWM:") - before;
        faults = MinorFaults() - faultsBefore;
        peakRatio = model > 0 ? static_cast<double>(peak) / static_cast<double>(model) : 0;
        state.PauseTiming();
        objects.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["peak_per_model"] = peakRatio;
    state.counters["page_faults"] = static_cast<double>(faults);
    state.SetLabel(binary ? "binary" : "text");
}

// The saved stream of the variant as a file on disk.
const std::string& SavedFile(BOOL binary) {
    static const auto save = [](BOOL variant) {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  (variant ? "skavo-bench-stream.bin" : "skavo-bench-stream.txt"))
                                     .string();
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.Write(Saved(variant).data(), static_cast<UINT>(Saved(variant).size()));
        return path;
    };
    static const std::string text = save(FALSE);
    static const std::string bin = save(TRUE);
    return binary ? bin : text;
}

// A user's load: from a file through the document's archive, with a progress,
// into memory the process never used before. Every model loaded stays until
// the end, so that no load reuses memory another one freed (a few iterations
// only, for the memory they keep).
void BM_StreamLoadFresh(benchmark::State& state) {
    const BOOL binary = static_cast<BOOL>(state.range(0));
    const std::string& bytes = Saved(binary);
    const std::string& path = SavedFile(binary);
    std::vector<ScanObjectList> kept;
    long faults = 0;
    for (auto _ : state) {
        const long faultsBefore = MinorFaults();
        CFile file(path.c_str(), CFile::modeRead);
        CArchive archive(&file, CArchive::load, CDocument::LOAD_BUFFER_SIZE);
        CFileIO io(&archive);
        ScanStreamSettings settings;
        CPlaneFactory factory;
        CProgress progress;
        tagPROGRESS_TEXT text;
        CVekFileIO stream(&io, &settings, &factory, &progress, &text);
        kept.emplace_back();
        if (!stream.Load(kept.back()))
            state.SkipWithError("load failed");
        faults = MinorFaults() - faultsBefore;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["page_faults"] = static_cast<double>(faults);
    state.SetLabel(binary ? "binary" : "text");
}

// A document whose file is the plane's bare stream of one variant, written
// the way the program's document writes its stream: with a progress.
class CStreamDocument : public CDocument {
public:
    explicit CStreamDocument(BOOL binary) : m_bBinary(binary) {}
    void Serialize(CArchive& ar) override {
        CFileIO io(&ar);
        ScanStreamSettings settings;
        CProgress progress;
        tagPROGRESS_TEXT text;
        text.text = "Saving file...";
        text.cancelable = FALSE;
        CVekFileIO stream(&io, &settings, nullptr, &progress, &text);
        stream.Save({&Plane()}, m_bBinary, TRUE, FALSE, FALSE, STREAM_CURRENT_VERSION);
    }

private:
    BOOL m_bBinary;
};

// A user's save: the document's Save over the file it saved before (the
// file is replaced safely, flushed to the disk). The bytes must be those of
// the stream written to memory.
void BM_StreamSaveFile(benchmark::State& state) {
    const BOOL binary = static_cast<BOOL>(state.range(0));
    const std::string& expected = Saved(binary);
    const std::string path = (std::filesystem::temp_directory_path() /
                              (binary ? "skavo-bench-save.bin" : "skavo-bench-save.txt"))
                                 .string();
    CStreamDocument document(binary);
    for (auto _ : state) {
        if (!document.OnSaveDocument(path.c_str()))
            state.SkipWithError("save failed");
    }
    std::ifstream saved(path, std::ios::binary);
    if (std::string((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>()) !=
        expected)
        state.SkipWithError("the file saved differs from the stream");
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * expected.size()));
    state.SetLabel(binary ? "binary" : "text");
}

} // namespace

BENCHMARK(BM_StreamSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamLoadFresh)->Arg(0)->Arg(1)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamSaveFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
