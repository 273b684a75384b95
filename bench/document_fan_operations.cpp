// Every command a user can run on the document of a small old-format stream
// whose rows of n gap-filled points lie beside rows of one point (a fan of
// n - 1 triangles around each one-point row's vertex): the commands of every
// document (BenchDocument.h: saving and reopening, the edits with their Undo
// and Redo, the selection, deleting the scan), Create Polygon Mesh and the
// exports. Each is timed on its own, the document opened (and the step to
// undo done) outside the timing.
//
// The time of each command should grow about linearly with n: 65,530 points
// at most about 5 times the time of 16,384.
#include "bench/FanDocument.h"
#include "contracts/meshlib/Pt2MeshParam.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Rows of n points beside rows of one point: two long rows, each with a
// one-point row on both sides of it for the second.
constexpr int PAIRS = 2;

const tagPT2MESH_PARAM MESH_PARAM{0x30, 0, 8, 5};

// Writes path with the writer and gives it back to the file system.
tagDOCUMENT_STEP Export(const char* name, BOOL (*write)(CSkavoDoc&, LPCTSTR)) {
    return {nullptr, [name, write](CSkavoDoc& doc) {
                return WrittenAndRemoved(name, [&](LPCTSTR path) { return write(doc, path); });
            }};
}

// The fan's own commands: the polygon mesh and the exports of the scan.
std::vector<std::pair<std::string, tagDOCUMENT_STEP>> FanCommands() {
    std::vector<std::pair<std::string, tagDOCUMENT_STEP>> steps = DocumentCommands();
    steps.push_back({"CreatePolyMesh",
                     {nullptr, [](CSkavoDoc& doc) { return doc.CreatePolyMesh(&MESH_PARAM); }}});
    steps.push_back({"ExportDxf", Export("fan.dxf", [](CSkavoDoc& doc, LPCTSTR path) {
                         return doc.ExportDxf(path, FALSE, nullptr, nullptr);
                     })});
    steps.push_back({"ExportStlBinary", Export("fan.stl", [](CSkavoDoc& doc, LPCTSTR path) {
                         return doc.ExportStl(path, TRUE, FALSE, nullptr, nullptr);
                     })});
    steps.push_back({"ExportStlText", Export("fan.stl", [](CSkavoDoc& doc, LPCTSTR path) {
                         return doc.ExportStl(path, FALSE, FALSE, nullptr, nullptr);
                     })});
    steps.push_back({"ExportPointCloud", Export("fan-points.txt", [](CSkavoDoc& doc, LPCTSTR path) {
                         return doc.ExportPointCloud(path, nullptr, FALSE, nullptr, nullptr);
                     })});
    steps.push_back({"ExportVekText", Export("fan.vek", [](CSkavoDoc& doc, LPCTSTR path) {
                         return ExportStream(doc, path, FALSE);
                     })});
    steps.push_back({"ExportTrx3D", Export("fan.q3d", [](CSkavoDoc& doc, LPCTSTR path) {
                         return doc.ExportTrx3D(path, FALSE, nullptr, nullptr);
                     })});
    return steps;
}

CBenchDocumentFiles g_fans("fan", ".txt", [](int n, const char* path) {
    std::ofstream(path, std::ios::binary) << FanStream(n, PAIRS);
});

const bool g_registered =
    (RegisterDocumentCommands(
         "Fan", "points", {4096, 16384, 65530}, [](int n) { return g_fans.Of(n); },
         [](int) { return 3; }, FanCommands()),
     true);

} // namespace
