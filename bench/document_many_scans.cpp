// Every command a user can run on a document of many small scans (100, 1,000
// and 10,000 plane scans of 10 x 10 points): opening it, saving and
// reopening it, the edits with their Undo and Redo, the selection and
// deleting every second scan (BenchDocument.h). Each is timed on its own, the
// document opened (and the step to undo done) outside the timing.
//
// The time of each command should grow about linearly with the scans: 10,000
// scans at most about 12 times the time of 1,000; the memory in proportion
// to the points.
#include "bench/BenchDocument.h"
#include "bench/ScanDocuments.h"

namespace {

CBenchDocumentFiles g_documents("scans", ".vek", scan_documents::WriteManyScans);

const bool g_registered =
    (RegisterDocumentCommands(
         "ManyScans", "scans", {100, 1000, 10000}, [](int n) { return g_documents.Of(n); },
         [](int n) { return n >= 10000 ? 1 : 3; }),
     true);

} // namespace
