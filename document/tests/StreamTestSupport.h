// Helpers of the scan-data stream tests: sample objects and documents, loading
// and saving through memory, and a field-by-field comparison of loaded models.
#pragma once

#include "document/stream/ScanStreamSettings.h"
#include "document/stream/StreamObjects.h"
#include "document/stream/VekFileIO.h"
#include "document/tests/TestObjectFactory.h"
#include "model/objects/RectObject.h"
#include "model/objects/RotaryObject.h"

#include <string>
#include <vector>

// What one load gave.
struct LoadOutcome {
    BOOL result = FALSE;
    bool threw = false;
    int cause = -1; // CArchiveException cause when it threw
    std::vector<std::string> messages;
    bool oldFormat = false;
    int version = 0;
    bool endedEarly = false;
    bool needsDefaultNames = false;
    C3DRectObject* surfaceToMesh = nullptr; // one of the objects loaded
    C3DObject* lineDroppedFrom = nullptr;   // likewise
};

// Loads bytes of a stream from source into objects and settings (which keep
// their values unless the load succeeds).
LoadOutcome LoadStream(const std::string& bytes, ScanObjectList& objects,
                       ScanStreamSettings& settings, StreamSource source = StreamSource::File);

struct SaveOptions {
    BOOL binary = FALSE;
    BOOL writeFaces = TRUE;
    BOOL selectedOnly = FALSE;
    BOOL visibleOnly = FALSE;
    int version = STREAM_CURRENT_VERSION;
};

std::string SaveStream(const std::vector<C3DObject*>& objects, const ScanStreamSettings& settings,
                       const SaveOptions& options = {});

// The objects saved as a stream of the variant with the sample settings, and
// loaded back (a load that fails is a test failure and gives none).
ScanObjectList SavedAndLoaded(const std::vector<C3DObject*>& objects, BOOL binary);

// The settings of the sample documents.
ScanStreamSettings SampleSettings();

// A plane surface of two rows (0,0,5) (10,0,6) / (0,10,7) (10,10,0 invalid)
// with a triangle 0,1,2 of colour 0xff and a quadrilateral 1,3,2,0 of colour
// 0xff00, named "Surface-1" in group "Plane-1".
std::unique_ptr<C3DRectObject> SamplePlane();

// A plane of kind 1 (added to a non-empty document) with the given rows of
// x values at y = row index * 10, a triangle on its first three vertices;
// its area spans the rows.
std::unique_ptr<C3DRectObject> AddedPlane(int rows, int pointsPerRow);

// A sub-scan of kind 1 with grid rows and four non-empty border rows, and a
// facet that joins a grid vertex to border vertices.
std::unique_ptr<C3DRectObject> SampleSubScan();

// Appends a facet of the corners (linked into their facet lists).
void AddTestFacet(C3DRectObject& surface, int32_t color, std::initializer_list<CVertex*> corners);

// Of the sample plane: adds a triangle of colour 7 on vertices 1, 3, 2 and
// selects those three (vertex 0 stays unselected).
void SelectAllButFirstVertex(C3DRectObject& plane);

// Raw pointers of a list of owned objects.
std::vector<C3DObject*> Pointers(const ScanObjectList& objects);

// Field-by-field description of a loaded object, for comparing models.
std::string Describe(C3DObject& object);

// Reads a test data file.
std::string ReadTestData(const std::string& name);
