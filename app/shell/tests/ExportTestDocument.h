// Scan data for the export and hand-over tests: a document with a line scan,
// a meshed plane surface, or a two-square polygon mesh in mesh mode.
#pragma once

#include "document/SkavoDoc.h"
#include "document/tests/ExportTestSupport.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "model/tests/SurfaceFixtures.h"
#include "model/tests/TestMesh.h"

// A line scan with one row of three points.
inline void AddLineScan(CSkavoDoc& doc) {
    auto* line = new C3DLineObject;
    line->Reset();
    exporttest::AddWorldRow(*line, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    doc.m_pObjects->Add(line);
}

// A plane surface of 3 x 3 points with its facets.
inline void AddPlaneScan(CSkavoDoc& doc) {
    auto surface = GridSurface<C3DRectObject>(0, 0, 3, 3, 10);
    int pos = 0;
    surface->CreatePolyMesh(TRUE, nullptr, &pos);
    doc.m_pObjects->Add(surface.release());
}

// Two unit squares as the document's polygon mesh, shown (mesh mode).
inline void AddMeshInMeshMode(CSkavoDoc& doc) {
    auto* mesh = new CTestMesh;
    mesh->MakeQuads(2);
    doc.m_pObjects->m_pPolyMesh = mesh;
    doc.SetPolyMeshMode(TRUE);
}
