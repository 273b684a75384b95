// Every command a user can run on a document of one plane surface with many
// plane rescans under it (16, 64, 256 and 1,024 rescans of 5 x 5 points, one
// in each cell of 8 x 8 pitches, with their border rows taken from the
// surface): opening it, saving and reopening it, the edits with their Undo
// and Redo, the selection and deleting every second rescan (BenchDocument.h).
// Each is timed on its own, the document opened (and the step to undo done)
// outside the timing.
//
// The time of each command should grow about linearly with the rescans:
// 1,024 rescans at most about 5 times the time of 256; the memory in
// proportion to the points.
#include "bench/BenchDocument.h"
#include "bench/ScanDocuments.h"

namespace {

CBenchDocumentFiles g_documents("rescans", ".vek", scan_documents::WriteRescans);

const bool g_registered =
    (RegisterDocumentCommands(
         "ManyRescans", "rescans", {16, 64, 256, 1024}, [](int n) { return g_documents.Of(n); },
         [](int n) { return n >= 1024 ? 1 : 3; }),
     true);

} // namespace
