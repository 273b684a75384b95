// Shared pieces of the export writer tests: a private output folder, whole
// file reading, a progress whose user cancels, and running an independent
// reader program on a written file.
#pragma once

#include "document/export/ExportToFile.h"
#include "model/Progress.h"
#include "model/objects/LineObject.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PointObject.h"
#include "model/tests/SurfaceFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <random>
#include <string>

// The whole file (SkavoDocTestSupport.cpp).
std::string ReadBytes(const std::string& path);

namespace exporttest {

// A fresh folder per test, removed afterwards.
class OutputFolder {
public:
    OutputFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Runs of the same test in other builds may go on at the same time:
        // the name is random and the folder must be new.
        std::random_device random;
        do {
            m_path = std::filesystem::temp_directory_path() /
                     ("skavo-export-" + std::string(info->test_suite_name()) + "-" + info->name() +
                      "-" + std::to_string(random()) + std::to_string(random()));
        } while (!std::filesystem::create_directory(m_path));
    }
    ~OutputFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The message of an export without a surface it can write.
inline constexpr const char* NOTHING_TO_SAVE =
    "Data cannot be saved.\nEither there are only points and lines but no surface, or there is "
    "no surface whose height is 0 (zero).";
// The message of an XVL export without a converter.
inline constexpr const char* XVL_CONVERTER_MISSING =
    "The XVL converter is not installed, so XVL files cannot be exported.";

// A container lent the test's own objects: it lets go of them (and of the
// mesh) before it goes, so the test keeps owning them.
class CLendingContainer : public C3DObjComplex {
public:
    ~CLendingContainer() override {
        RemoveAll();
        m_pPolyMesh = nullptr;
    }
    void Lend(std::initializer_list<C3DObject*> objects) {
        RemoveAll();
        for (C3DObject* pObject : objects)
            Add(pObject);
    }
};

// Writes path with a Writer over the container's objects, as the document's
// export operations do (no document, title from the path).
template <typename Writer>
BOOL ExportObjectsToFile(const std::string& path, C3DObjComplex* pObjects, BOOL selectedOnly,
                         CProgress* pProgress, tagPROGRESS_TEXT* pText) {
    return ExportToFile(path.c_str(), selectedOnly, [&](CArchive* pArchive, const char* title) {
        return std::make_unique<Writer>(nullptr, pArchive, title, pObjects, pProgress, pText);
    });
}

using CScanLine = C3DLineObject;
using CScanPoints = C3DPointObject;

// Appends a grid row of vertices at the world positions, all valid.
inline CVertexArray& AddWorldRow(C3DObject& object, std::initializer_list<VECTORF> positions) {
    auto* row = new CVertexArray;
    for (const VECTORF& p : positions) {
        CVertex vertex;
        vertex.m_vWorld = p;
        row->Add(vertex);
    }
    object.m_grid.Add(row);
    return *row;
}

// The folder of the test data files.
inline std::string TestDataPath(const std::string& name) {
    const char* folder = std::getenv("SKAVO_TEST_DATA_DIR");
    return std::string(folder != nullptr ? folder : "") + "/" + name;
}

// A display whose user asks to cancel at the given cancel check.
class CancellingDisplay : public IProgressDisplay {
public:
    explicit CancellingDisplay(int cancelAtCheck) : m_cancelAt(cancelAtCheck) {}
    BOOL Begin(const char*, int, int, int, BOOL) override { return TRUE; }
    void SetPos(int) override {}
    BOOL CheckCancel() override { return ++m_checks >= m_cancelAt; }
    void End() override {}

private:
    int m_cancelAt;
    int m_checks = 0;
};

inline tagPROGRESS_TEXT CancelableText() {
    return tagPROGRESS_TEXT{CString("Saving file..."), TRUE};
}

// Runs a shell command line with its output captured; the exit status and
// the output.
struct ReaderRun {
    int status = -1;
    std::string output;
};
inline ReaderRun RunReader(const std::string& commandLine, const OutputFolder& folder) {
    const std::string outputPath = folder / "reader-output.txt";
    ReaderRun run;
    run.status = std::system((commandLine + " >'" + outputPath + "' 2>&1").c_str());
    run.output = ReadBytes(outputPath);
    return run;
}

inline bool ProgramExists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Debian's Python, which has the Debian reader modules.
constexpr const char* DEBIAN_PYTHON = "/usr/bin/python3";

// True when Debian's Python can import the module.
inline bool PythonModuleExists(const std::string& module, const OutputFolder& folder) {
    if (!ProgramExists(DEBIAN_PYTHON))
        return false;
    return RunReader(std::string(DEBIAN_PYTHON) + " -c 'import " + module + "'", folder).status ==
           0;
}

} // namespace exporttest
