// Helpers of the undo tests: a private temporary folder per test, a host that
// records what the undo manager asks of the document, surfaces with sub-scans
// and rescans, the undo files present on disk, and (DocumentImage.h) whole
// documents to compare.
#pragma once

#include "document/tests/DocumentImage.h"
#include "document/undo/UndoHost.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/core/tests/ScopedEnv.h"
#include "platform/core/tests/TempFolder.h"

#include <string>
#include <vector>

// Points the private temporary folder at a folder of its own for one test.
class ScopedUndoTempFolder {
public:
    ScopedUndoTempFolder();
    // The private folder's "SKV*.tmp" files, by name.
    std::vector<std::string> UndoFiles() const;
    // Full path of a file in the private folder.
    std::string PathOf(const std::string& name) const;

private:
    TempFolder m_base;
    ScopedEnv m_env;
};

class CRecordingUndoHost : public IUndoHost {
public:
    explicit CRecordingUndoHost(C3DObjComplex& objects) : m_objects(objects) {}
    void UpdateUndoViews(LPARAM lHint) override { hints.push_back(static_cast<long>(lHint)); }
    void SetUndoPolyMeshMode(BOOL bOn) override { m_objects.m_bPolyMeshMode = bOn; }
    BOOL GetUndoTriangleMesh() const override { return triangles; }

    std::vector<long> hints;
    BOOL triangles = FALSE;

private:
    C3DObjComplex& m_objects;
};

// A plane of nx by ny points at pitch 10 from (x0, y0), height z, meshed, named.
C3DRectObject* NewMeshedSurface(const char* name, int x0, int y0, int nx, int ny, int z = 5);
// Hangs the child below the parent, writes the tree paths and cuts the
// child's area out of the parent's facets.
void AttachSubScan(C3DObjComplex& objects, C3DRectObject* parent, C3DRectObject* child);
// Names of every object, depth first, a sub-scan with its parent: "P C<P Q".
std::string TreeText(const C3DObjArray& list);
// The layout of a rescan below a surface: its grid (already trimmed) of nx
// by ny points at the pitch from (x0, y0), its area, and border rows copied
// from the surface's points on the surface's grid lines around the area (the
// nearest at or outside each edge), as the sample file of 16 rescans has them.
struct RescanLayout {
    int x0, y0, nx, ny, pitch;
    CLRect area; // x1, x2, y1, y2
};
// Hangs a rescan of the layout below the parent, with its border rows and
// boundary lists. The parent is meshed (CreatePolyMesh) once its rescans
// hang below it; the container writes the tree paths (RebuildHierarchy).
C3DRectObject* AddRescan(C3DRectObject* parent, const char* name, const RescanLayout& layout);
// A square surface "P" of blocks by blocks blocks of blockPitches by
// blockPitches pitches (pitch 40, uneven heights) with a rescan of nx by ny
// points (26 apart, uneven heights) in each block, its area from 30 past the
// block's first inner grid lines to 4 past its grid, meshed; with blocks 4
// and 5 x 5 rescans, laid out as the sample file of 16 rescans.
C3DRectObject* NewSurfaceWithRescans(int blocks, int blockPitches, int nx, int ny);

// Size of a file, -1 when it does not exist.
long long FileSizeOf(const std::string& path);
// Writes bytes into an existing file at the offset, ignoring share locks.
void OverwriteBytes(const std::string& path, long offset, const std::string& bytes);
