// The document of an old-format stream whose long gap-filled rows lie beside
// rows of one point: each long row is filled to n points at its pitch, and
// meshing joins every one of them to the single point of a row beside it, a
// fan of n - 1 triangles around one vertex. Benchmarks of the commands a user
// can run on it open it as File > Open does.
#pragma once

#include "bench/ProcessTempPath.h"
#include "document/SkavoDoc.h"
#include "document/testing/TestDocumentHost.h"
#include "platform/core/ScriptedMessageBox.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// The old-format stream: the pitch along both axes and pairs of rows, each a
// row given by its two end points n - 1 pitches apart and, the next pitch up,
// a row of one point.
inline std::string FanStream(int n, int pairs) {
    constexpr int PITCH = 10;
    const std::string pitch = std::to_string(PITCH);
    std::string text =
        "VERSION=1\r\nX\r\n" + pitch + "\r\nY\r\n" + pitch + "\r\nT\r\n0\r\n-\r\nL\r\n0\r\n";
    const std::string far = std::to_string((n - 1) * PITCH);
    for (int p = 0; p < pairs; ++p) {
        const std::string y = std::to_string(2 * p * PITCH);
        const std::string next = std::to_string((2 * p + 1) * PITCH);
        text += "0," + y + ",5\r\n" + far + "," + y + ",6\r\n0," + next + ",7\r\n";
    }
    return text + "E\r\n";
}

// The stream written to a file of this process, removed again at the end.
class CFanStreamFile {
public:
    CFanStreamFile(int n, int pairs) : m_path(ProcessTempPath("fan.txt")) {
        std::ofstream(m_path, std::ios::binary) << FanStream(n, pairs);
    }
    ~CFanStreamFile() { std::filesystem::remove(m_path); }
    CFanStreamFile(const CFanStreamFile&) = delete;
    CFanStreamFile& operator=(const CFanStreamFile&) = delete;

    const char* Path() const { return m_path.c_str(); }

private:
    std::filesystem::path m_path;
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
