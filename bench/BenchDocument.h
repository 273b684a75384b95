// The harness of the benchmarks that run a user's commands on a document
// opened from a file, as File > Open opens it and shown as the view shows it
// (its objects handed over to the view engine's buffers): a host that answers
// every message box, a runner that times one command on a freshly opened and
// shown document (its preparation untimed) and reports the memory it takes,
// and the table of the commands every document is run with: showing it again
// (as the view does after every edit), the edits with their Undo and Redo,
// the rectangle selection, deleting scans, saving and reopening.
#pragma once

#include "bench/ProcessTempPath.h"
#include "bench/ResidentMemory.h"
#include "document/SkavoDoc.h"
#include "document/stream/VekFileIO.h"
#include "document/testing/TestDocumentHost.h"
#include "model/edit/AbnormalFaces.h"
#include "model/mesh/Vertex.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/core/ScriptedMessageBox.h"
#include "viewengine/buffers/VertexBufferCtrl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A file of this process, removed again at the end.
class CBenchFile {
public:
    explicit CBenchFile(const std::string& name) : m_path(ProcessTempPath(name)) {}
    ~CBenchFile() { std::filesystem::remove(m_path); }
    CBenchFile(const CBenchFile&) = delete;
    CBenchFile& operator=(const CBenchFile&) = delete;

    const char* Path() const { return m_path.c_str(); }

private:
    std::filesystem::path m_path;
};

// The document files of one kind by size, named stem-size.extension, each
// made on first use by make(size, path) and removed at the end.
class CBenchDocumentFiles {
public:
    CBenchDocumentFiles(std::string stem, std::string extension,
                        std::function<void(int, const char*)> make)
        : m_stem(std::move(stem)), m_extension(std::move(extension)), m_make(std::move(make)) {}

    const char* Of(int size) {
        std::unique_ptr<CBenchFile>& file = m_files[size];
        if (file == nullptr) {
            file = std::make_unique<CBenchFile>(m_stem + "-" + std::to_string(size) + m_extension);
            m_make(size, file->Path());
            std::error_code error;
            if (std::filesystem::file_size(file->Path(), error) == 0 || error) {
                std::fprintf(stderr, "%s was not written\n", file->Path());
                std::abort();
            }
        }
        return file->Path();
    }

private:
    std::string m_stem;
    std::string m_extension;
    std::function<void(int, const char*)> m_make;
    std::map<int, std::unique_ptr<CBenchFile>> m_files;
};

// A document host that answers every message box at once (the old format's
// notice among them), for the lifetime of a benchmark.
struct tagBENCH_DOCUMENT_HOST {
    CTestDocumentHost host;
    ScriptedMessageBox boxes;
};

// A fresh document opened from path; null when the file did not open.
inline std::unique_ptr<CSkavoDoc> OpenBenchDocument(const char* path) {
    auto doc = std::make_unique<CSkavoDoc>();
    doc->OnNewDocument();
    if (!doc->OnOpenDocument(path))
        return nullptr;
    return doc;
}

// A document opened from a file and shown in buffers of its own, as the
// view shows it when it opens: the objects handed over and placed by their
// model matrices (as the first paint places them). Null document when the
// file did not open.
struct tagSHOWN_DOCUMENT {
    std::unique_ptr<CGLViewVertexBufferCtrl> buffers; // outlives the document
    std::unique_ptr<CSkavoDoc> doc;
};

// Hands the document's objects over to the buffers anew, as the view does
// after every change.
inline BOOL ShowDocument(CSkavoDoc& doc, CGLViewVertexBufferCtrl& buffers) {
    const BOOL shown = doc.DrawObjects(&buffers, FALSE, FALSE, TRUE);
    buffers.ApplyModelMatrices();
    return shown;
}

inline tagSHOWN_DOCUMENT OpenShownDocument(const char* path) {
    tagSHOWN_DOCUMENT shown;
    shown.buffers = std::make_unique<CGLViewVertexBufferCtrl>();
    shown.doc = OpenBenchDocument(path);
    if (shown.doc != nullptr)
        ShowDocument(*shown.doc, *shown.buffers);
    return shown;
}

// A command's own part: prepare runs untimed on the freshly opened and
// shown document, then command is timed; both may show it again in the
// buffers given.
struct tagDOCUMENT_STEP {
    std::function<void(CSkavoDoc&)> prepare;
    std::function<BOOL(CSkavoDoc&)> command;
    std::function<BOOL(CSkavoDoc&, CGLViewVertexBufferCtrl&)> shownCommand;
};

// Times the step on a document freshly opened from path and shown in each
// iteration. Reports the resident memory the opened and shown document takes
// (doc_MB) and the peak resident memory from before the open to the end of
// the command (peak_MB), the largest of all iterations.
inline void RunDocumentStep(benchmark::State& state, const char* path,
                            const tagDOCUMENT_STEP& step) {
    tagBENCH_DOCUMENT_HOST host;
    long documentKb = 0;
    long peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ReleaseFreedMemory();
        const long before = StatusKb("VmRSS:");
        ResetPeak();
        tagSHOWN_DOCUMENT shown = OpenShownDocument(path);
        if (shown.doc == nullptr) {
            state.SkipWithError("the document did not open");
            break;
        }
        CSkavoDoc& doc = *shown.doc;
        documentKb = std::max(documentKb, StatusKb("VmRSS:") - before);
        if (step.prepare)
            step.prepare(doc);
        state.ResumeTiming();
        const BOOL done =
            step.shownCommand ? step.shownCommand(doc, *shown.buffers) : step.command(doc);
        state.PauseTiming();
        peakKb = std::max(peakKb, StatusKb("VmHWM:") - before);
        if (!done) {
            state.SkipWithError("the command failed");
            break;
        }
        shown.doc.reset();
        shown.buffers.reset();
        state.ResumeTiming();
    }
    state.counters["doc_MB"] = static_cast<double>(documentKb) / 1024.0;
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}

// The facets of every surface and sub-scan of the document.
inline INT_PTR CountFacets(const CSkavoDoc& doc) {
    C3DObjArray surfaces;
    doc.m_pObjects->CollectRectObjects(surfaces);
    INT_PTR facets = 0;
    for (INT_PTR i = 0; i < surfaces.GetSize(); ++i)
        facets += static_cast<const C3DRectObject*>(surfaces[i])->m_facets.GetSize();
    return facets;
}

// Times the opening of the document at path, which opens, or is refused
// when opens is false. Reports the facets opened, whether it opened, the
// resident memory the opened document takes (doc_MB) and the peak of the
// open (peak_MB), both over what was resident before, the largest of all
// iterations.
inline void RunDocumentOpen(benchmark::State& state, const char* path, bool opens = true) {
    tagBENCH_DOCUMENT_HOST host;
    long documentKb = 0;
    long peakKb = 0;
    INT_PTR facets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CSkavoDoc>();
        doc->OnNewDocument();
        ReleaseFreedMemory();
        const long before = StatusKb("VmRSS:");
        ResetPeak();
        state.ResumeTiming();
        const bool opened = doc->OnOpenDocument(path) != FALSE;
        state.PauseTiming();
        documentKb = std::max(documentKb, StatusKb("VmRSS:") - before);
        peakKb = std::max(peakKb, StatusKb("VmHWM:") - before);
        if (opened != opens) {
            state.SkipWithError(opens ? "the document did not open" : "the file was not refused");
            break;
        }
        facets = CountFacets(*doc);
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["facets"] = static_cast<double>(facets);
    state.counters["opened"] = opens ? 1 : 0;
    state.counters["doc_MB"] = static_cast<double>(documentKb) / 1024.0;
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}

// The path of an output file of this process.
inline CString BenchOutputPath(const char* name) {
    return CString(ProcessTempPath(name).c_str());
}

// Runs the command and gives its file back to the file system.
inline BOOL WrittenAndRemoved(const char* name, const std::function<BOOL(LPCTSTR)>& write) {
    const CString path = BenchOutputPath(name);
    const BOOL done = write(path);
    std::filesystem::remove(path.GetString());
    return done;
}

// Opens the file written before and gives it back to the file system.
inline BOOL ReopenedAndRemoved(CSkavoDoc& doc, const char* name) {
    const CString path = BenchOutputPath(name);
    const BOOL opened = doc.OnOpenDocument(path);
    std::filesystem::remove(path.GetString());
    return opened;
}

// Writes the document's scan-data stream (binary or text), as File > Save As
// and Export write it.
inline BOOL ExportStream(CSkavoDoc& doc, LPCTSTR path, BOOL binary) {
    return doc.ExportVek(path, binary, FALSE, FALSE, nullptr, nullptr, STREAM_CURRENT_VERSION);
}

namespace bench_commands {

inline const tagDEL_ABNORMAL_OPT ABNORMAL_OPTIONS{1, 45, 1, 3, 0};
// The kinds of Remove Noise, as the Edit menu asks for them.
constexpr int NOISE_MEDIAN = 1;
constexpr int NOISE_MEAN = 2;

// Selects every vertex of the document: a rectangle from the lowest raw x and
// y of all objects to the highest.
inline void SelectAll(CSkavoDoc& doc) {
    tagPOINT3D lo{}, hi{};
    if (!doc.m_pObjects->GetRawBounds(&lo, &hi, -1))
        return;
    const CVertex low(lo.x, lo.y, 0, 0);
    const CVertex high(hi.x, hi.y, 0, 0);
    doc.SelectVerticesInArea(&low, &high, TRUE);
}

// Deletes every second object of the tree (its objects and sub-scans in
// order, from the second on), or the only one, as chosen in the Scan List.
inline BOOL DeleteScans(CSkavoDoc& doc) {
    C3DObjArray all;
    doc.m_pObjects->CollectAll(all);
    std::vector<C3DObject*> chosen;
    for (INT_PTR i = all.GetSize() > 1 ? 1 : 0; i < all.GetSize(); i += 2)
        chosen.push_back(all[i]);
    doc.DeleteObjects(chosen);
    return TRUE;
}

// An edit, then the edit undone, then undone and redone.
inline void AddWithUndoRedo(std::vector<std::pair<std::string, tagDOCUMENT_STEP>>& steps,
                            const std::string& name, const std::function<BOOL(CSkavoDoc&)>& edit) {
    steps.push_back({name, {nullptr, edit}});
    steps.push_back({name + "Undo",
                     {[edit](CSkavoDoc& doc) { edit(doc); },
                      [](CSkavoDoc& doc) {
                          doc.Undo();
                          return TRUE;
                      }}});
    steps.push_back({name + "Redo",
                     {[edit](CSkavoDoc& doc) {
                          edit(doc);
                          doc.Undo();
                      },
                      [](CSkavoDoc& doc) {
                          doc.Redo();
                          return TRUE;
                      }}});
}

} // namespace bench_commands

// The commands every document is run with, by name.
inline std::vector<std::pair<std::string, tagDOCUMENT_STEP>> DocumentCommands() {
    using namespace bench_commands;
    std::vector<std::pair<std::string, tagDOCUMENT_STEP>> steps;
    // The hand-over of every object to the view's buffers.
    steps.push_back({"ShowDocument", {nullptr, nullptr, ShowDocument}});
    // Files: Save As a project or a stream, and the file saved opened again.
    steps.push_back({"SaveProject", {nullptr, [](CSkavoDoc& doc) {
                                         return WrittenAndRemoved("saved.vkj", [&](LPCTSTR path) {
                                             return doc.OnSaveDocument(path);
                                         });
                                     }}});
    steps.push_back({"SaveStream", {nullptr, [](CSkavoDoc& doc) {
                                        return WrittenAndRemoved("saved.vek", [&](LPCTSTR path) {
                                            return ExportStream(doc, path, TRUE);
                                        });
                                    }}});
    steps.push_back({"ReopenProject",
                     {[](CSkavoDoc& doc) { doc.OnSaveDocument(BenchOutputPath("reopened.vkj")); },
                      [](CSkavoDoc& doc) { return ReopenedAndRemoved(doc, "reopened.vkj"); }}});
    steps.push_back(
        {"ReopenStreamBinary",
         {[](CSkavoDoc& doc) { ExportStream(doc, BenchOutputPath("binary.vek"), TRUE); },
          [](CSkavoDoc& doc) { return ReopenedAndRemoved(doc, "binary.vek"); }}});
    steps.push_back({"ReopenStreamText",
                     {[](CSkavoDoc& doc) { ExportStream(doc, BenchOutputPath("text.vek"), FALSE); },
                      [](CSkavoDoc& doc) { return ReopenedAndRemoved(doc, "text.vek"); }}});
    // Edits with their steps back and forth.
    AddWithUndoRedo(steps, "Invert", [](CSkavoDoc& doc) { return doc.Invert(); });
    AddWithUndoRedo(steps, "Mirror", [](CSkavoDoc& doc) { return doc.Mirror(); });
    AddWithUndoRedo(steps, "RemoveNoiseMedian",
                    [](CSkavoDoc& doc) { return doc.RemoveNoise(TRUE, NOISE_MEDIAN); });
    AddWithUndoRedo(steps, "RemoveNoiseMean",
                    [](CSkavoDoc& doc) { return doc.RemoveNoise(TRUE, NOISE_MEAN); });
    AddWithUndoRedo(steps, "DeleteAbnormalFaces",
                    [](CSkavoDoc& doc) { return doc.DeleteAbnormalFaces(&ABNORMAL_OPTIONS); });
    // Selections and deleting scans.
    steps.push_back({"SelectAll", {nullptr, [](CSkavoDoc& doc) {
                                       SelectAll(doc);
                                       return TRUE;
                                   }}});
    steps.push_back({"RemoveNoiseSelected", {SelectAll, [](CSkavoDoc& doc) {
                                                 return doc.RemoveNoise(TRUE, NOISE_MEDIAN);
                                             }}});
    AddWithUndoRedo(steps, "DeleteScans", DeleteScans);
    return steps;
}

// Registers the opening of the document of each size and every command on
// it, as "<family>/<command>/<argName>:<size>"; document(size) gives the
// document's file (made on first use), iterations(size) the iterations.
inline void RegisterDocumentCommands(
    const std::string& family, const char* argName, const std::vector<int>& sizes,
    const std::function<const char*(int)>& document, const std::function<int(int)>& iterations,
    const std::vector<std::pair<std::string, tagDOCUMENT_STEP>>& steps = DocumentCommands()) {
    auto add = [&](const std::string& name, const std::function<void(benchmark::State&)>& run) {
        for (const int size : sizes) {
            benchmark::RegisterBenchmark((family + "/" + name).c_str(), run)
                ->ArgName(argName)
                ->Arg(size)
                ->Iterations(iterations(size))
                ->Unit(benchmark::kMillisecond);
        }
    };
    add("Open", [document](benchmark::State& state) {
        RunDocumentOpen(state, document(static_cast<int>(state.range(0))));
    });
    for (const auto& [name, step] : steps) {
        add(name, [document, step = step](benchmark::State& state) {
            RunDocumentStep(state, document(static_cast<int>(state.range(0))), step);
        });
    }
}
