// Every file the document writes and reads, under a German process locale
// (',' decimals, German day names) as the GUI toolkit may set it: each
// writer gives the bytes it gives in the C locale, and each reader reads the
// numbers that were written. The C locale of the reference runs is the
// calling thread's own (CLocaleScope), so the process keeps the German one.
#include "document/SkavoDoc.h"
#include "document/stream/VekLogFileIO.h"
#include "document/tests/ExportTestSupport.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "document/tests/StreamTestSupport.h"
#include "model/objects/LineObject.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/strings/CLocale.h"
#include "platform/core/tests/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <regex>
#include <string>

namespace {

using exporttest::AddWorldRow;

std::string SamplePath(const char* name) {
    return std::string(std::getenv("SKAVO_SOURCE_DIR")) + "/samples/" + name;
}

// What the call gives in the C locale of this thread: what it must give in
// every locale.
template <typename Call> auto InCLocale(Call call) {
    CLocaleScope cLocale;
    return call();
}

// The dates of an IGES file, written anew each time, replaced by a mark: the
// Global section's "13Hyymmdd.hhmmss" and the Start line's English date
// (a date in another language is left as it is, and differs).
std::string WithoutIgesDates(const std::string& bytes) {
    static const std::regex global("13H[0-9]{6}\\.[0-9]{6}");
    static const std::regex start(
        " on [A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
    return std::regex_replace(std::regex_replace(bytes, global, "13H<date>"), start, " on <date>");
}

// Where two texts first differ, with some of each from there; empty when
// they are the same. (The files are large: the whole of them would say
// little.)
std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b)
        return "";
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const size_t from = at < 40 ? 0 : at - 40;
    return "at byte " + std::to_string(at) + ": \"" + a.substr(from, 80) + "\" against \"" +
           b.substr(from, 80) + "\"";
}

constexpr int TAB = 2;
constexpr int STREAM_VERSION = 310;

struct tagFILE_WRITER {
    const char* name;
    const char* file;
    std::function<BOOL(CSkavoDoc&, LPCTSTR)> write;
    bool dated = false;
};

const tagFILE_WRITER WRITERS[] = {
    {"DXF faces", "f.dxf",
     [](CSkavoDoc& d, LPCTSTR p) { return d.ExportDxf(p, FALSE, nullptr, nullptr); }},
    {"DXF faces of the mesh", "m.dxf",
     [](CSkavoDoc& d, LPCTSTR p) { return d.ExportDxf(p, TRUE, nullptr, nullptr); }},
    {"DXF polylines", "l.dxf",
     [](CSkavoDoc& d, LPCTSTR p) { return d.ExportDxfPolyline(p, nullptr, nullptr); }},
    {"STL text", "t.stl",
     [](CSkavoDoc& d, LPCTSTR p) { return d.ExportStl(p, FALSE, FALSE, nullptr, nullptr); }},
    {"STL text of the mesh", "tm.stl",
     [](CSkavoDoc& d, LPCTSTR p) { return d.ExportStl(p, FALSE, TRUE, nullptr, nullptr); }},
    {"STL binary", "b.stl",
     [](CSkavoDoc& d, LPCTSTR p) { return d.ExportStl(p, TRUE, FALSE, nullptr, nullptr); }},
    {"point cloud", "p.txt",
     [](CSkavoDoc& d, LPCTSTR p) { return d.ExportPointCloud(p, &TAB, FALSE, nullptr, nullptr); }},
    {"point cloud of the mesh", "pm.txt",
     [](CSkavoDoc& d, LPCTSTR p) {
         return d.ExportPointCloud(p, nullptr, TRUE, nullptr, nullptr);
     }},
    {"scan data as text", "t.vek",
     [](CSkavoDoc& d, LPCTSTR p) {
         return d.ExportVek(p, FALSE, FALSE, FALSE, nullptr, nullptr, STREAM_VERSION);
     }},
    {"scan data as binary", "b.vek",
     [](CSkavoDoc& d, LPCTSTR p) {
         return d.ExportVek(p, TRUE, FALSE, FALSE, nullptr, nullptr, STREAM_VERSION);
     }},
    {"mesh as scan data", "m.vek",
     [](CSkavoDoc& d, LPCTSTR p) {
         return d.ExportVek(p, FALSE, TRUE, FALSE, nullptr, nullptr, STREAM_VERSION);
     }},
    {"TRX3D", "t.q3d",
     [](CSkavoDoc& d, LPCTSTR p) { return d.ExportTrx3D(p, FALSE, nullptr, nullptr); }},
    {"TRX3D of the mesh", "m.q3d",
     [](CSkavoDoc& d, LPCTSTR p) { return d.ExportTrx3D(p, TRUE, nullptr, nullptr); }},
    {"IGES curves", "c.igs",
     [](CSkavoDoc& d, LPCTSTR p) { return d.ExportIgesCurve(p, nullptr, nullptr); }, true},
    {"project", "p.vkj", [](CSkavoDoc& d, LPCTSTR p) { return d.OnSaveDocument(p); }},
};

class CommaDecimalFiles : public CommaDecimalLocale {
protected:
    void SetUp() override {
        CommaDecimalLocale::SetUp();
        if (HasFatalFailure())
            return;
        // The meshed sample (scans of real pitches: fractions everywhere, and
        // a mesh), a line scan for the curves and polylines, and an eye
        // rotation with a fraction.
        ASSERT_TRUE(
            InCLocale([&] { return doc.OnOpenDocument(SamplePath("meshed-scan.vkj").c_str()); }));
        auto* line = new C3DLineObject;
        line->Reset();
        AddWorldRow(*line, {{0.5f, 1.25f, 2.0f},
                            {1.5f, 1.75f, 2.5f},
                            {2.5f, 2.0f, 2.75f},
                            {3.5f, 2.125f, 2.5f},
                            {4.5f, 2.0f, 2.0f},
                            {5.5f, 1.5f, 1.25f}});
        doc.m_pObjects->Add(line);
        doc.m_pObjects->m_eyeRot[1] = 12.5f;
    }

    // The bytes the writer gives, "-" when it failed. Every run writes the
    // same path (some formats hold the file's name or path), and the file
    // goes again.
    std::string Written(const tagFILE_WRITER& writer) {
        const std::string path = folder / writer.file;
        const std::string bytes = writer.write(doc, path.c_str()) ? ReadBytes(path) : "-";
        std::filesystem::remove(path);
        return bytes;
    }

    // The document opened from the file, as the text stream written in the
    // C locale: its objects, their numbers and the settings read.
    std::string Opened(const std::string& path) {
        CSkavoDoc opened;
        opened.OnNewDocument();
        if (!opened.OnOpenDocument(path.c_str()))
            return "-";
        const std::string text = folder / "opened.vek";
        return InCLocale([&] {
            return opened.ExportVek(text.c_str(), FALSE, FALSE, FALSE, nullptr, nullptr,
                                    STREAM_VERSION)
                       ? ReadBytes(text)
                       : std::string("-");
        });
    }

    exporttest::OutputFolder folder;
    ScriptedMessageBox boxes;
    CTestDocumentHost host;
    CSkavoDoc doc;
};

TEST_F(CommaDecimalFiles, EveryWriterGivesTheBytesOfTheCLocale) {
    for (const tagFILE_WRITER& writer : WRITERS) {
        std::string german = Written(writer);
        std::string reference = InCLocale([&] { return Written(writer); });
        ASSERT_NE(reference, "-") << writer.name;
        if (writer.dated) {
            german = WithoutIgesDates(german);
            reference = WithoutIgesDates(reference);
            EXPECT_NE(german.find(" on <date>"), std::string::npos)
                << writer.name << ": the date in English";
        }
        EXPECT_EQ(FirstDifference(german, reference), "") << writer.name;
    }
}

TEST_F(CommaDecimalFiles, EveryReaderReadsTheNumbersWritten) {
    // The old format as a file of the tests, the others as written here in
    // the C locale.
    struct Source {
        const char* name;
        std::string path;
    };
    std::vector<Source> sources = {
        {"project", SamplePath("meshed-scan.vkj")},
        {"old-format stream", exporttest::TestDataPath("old_sample.txt")},
    };
    for (const tagFILE_WRITER& writer : WRITERS) {
        const std::string file(writer.file);
        if (file == "t.vek" || file == "b.vek") {
            const std::string path = folder / file;
            ASSERT_TRUE(InCLocale([&] { return writer.write(doc, path.c_str()); })) << writer.name;
            sources.push_back({writer.name, path});
        }
    }
    for (const Source& source : sources) {
        const std::string german = Opened(source.path);
        const std::string reference = InCLocale([&] { return Opened(source.path); });
        ASSERT_NE(reference, "-") << source.name;
        EXPECT_EQ(FirstDifference(german, reference), "") << source.name;
    }
}

// The scan log written while a scan runs, and read back as the program opens
// a log.
TEST_F(CommaDecimalFiles, TheScanLogIsWrittenAndReadTheCWay) {
    const auto writeLog = [&](const std::string& path) {
        C3DObject* surface = doc.m_pObjects->GetAt(0);
        surface->m_nScanTime = 3725;
        CVekLogFileIO log;
        ScanStreamSettings settings = SampleSettings();
        settings.eyeRot[1] = 12.5f;
        log.Open(settings, path.c_str());
        log.GetStreamWriter()->WriteAsciiHeader();
        log.WriteHeldObject(surface);
        log.BeginObject(surface);
        log.BeginRow();
        log.WritePoint(1, 2, 3, TRUE);
        log.WritePoint(4, 5, 6, FALSE);
        log.EndObject(surface);
        log.Close();
        return ReadBytes(path);
    };
    const std::string german = writeLog(folder / "de.vkl");
    const std::string reference = InCLocale([&] { return writeLog(folder / "c.vkl"); });
    EXPECT_EQ(FirstDifference(german, reference), "");
    EXPECT_NE(german.find("Time=3725,01:02:05"), std::string::npos);
    EXPECT_EQ(FirstDifference(Opened(folder / "c.vkl"),
                              InCLocale([&] { return Opened(folder / "c.vkl"); })),
              "");
}

// An edit's undo step goes to an undo file and comes back from it.
TEST_F(CommaDecimalFiles, UndoFilesGiveTheDocumentBack) {
    const tagFILE_WRITER& text =
        *std::find_if(std::begin(WRITERS), std::end(WRITERS),
                      [](const tagFILE_WRITER& w) { return std::string(w.file) == "t.vek"; });
    const std::string before = InCLocale([&] { return Written(text); });
    ASSERT_TRUE(doc.Invert());
    doc.Undo();
    EXPECT_EQ(FirstDifference(InCLocale([&] { return Written(text); }), before), "");
}

} // namespace
