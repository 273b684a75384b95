// Documents of many scans and of many rescans under one surface for the
// benchmarks, scanned into a document's container as the driver's lines
// arrive and written as a binary scan-data stream:
// - n plane scans of 10 x 10 points each, one scan of n areas side by side;
// - a plane surface of cells of 8 x 8 pitches with one plane rescan in each
//   cell, a 5 x 5 grid with its four border rows taken from the surface, as
//   a plane rescan makes them.
// The heights are noisy with a spike here and there, so that Remove Noise
// and Delete Abnormal Faces have work to do.
#pragma once

#include "document/SkavoDoc.h"
#include "document/stream/VekFileIO.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "model/tests/ScanBlocks.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace scan_documents {

// Steps between the points of a scan and of a surface.
constexpr int PITCH = 40;
// The points along each side of a scan of many.
constexpr int SCAN_SIDE = 10;
// Pitches along each side of a surface's cell with one rescan.
constexpr int CELL_PITCHES = 8;
// The points along each side of a rescan as scanned (its outer rows and
// columns go when it is taken in under the surface), their pitch, and the
// offset of its area and first point from its cell's corner.
constexpr int RESCAN_SIDE = 7;
constexpr int RESCAN_PITCH = 26;
constexpr int RESCAN_AREA_OFFSET = PITCH;
constexpr int RESCAN_AREA_SPAN = 5 * PITCH;
constexpr int RESCAN_FIRST_OFFSET = 70;

constexpr int32_t SURFACE_Z = 1000;
constexpr int32_t RESCAN_Z = 1100;

// The height at raw x and y over the base: a little noise, and a spike at
// about one point in fifty.
inline int32_t NoisyHeight(int32_t base, int32_t x, int32_t y) {
    const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    const int32_t noise = static_cast<int32_t>(h % 7) - 3;
    return base + noise + ((h >> 8) % 53 == 0 ? 400 : 0);
}

// A plane scan mode, its limits wide enough for every area.
inline tagSCANMODEINFO PlaneMode() {
    tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR);
    mode.HardClip[3] = mode.HardClip[4] = 1 << 24;
    return mode;
}

// One area to scan: its record and its grid of points (the first at x0, y0).
struct tagBENCH_AREA {
    tagSCAN_AREA area;
    int32_t x0, y0, pitch, side, baseZ;
};

// Scans the areas into the container as one scan of them (one object per
// area, each line of side points in turn) and ends the scan.
inline void ScanAreas(C3DObjComplex& objects, const std::vector<tagBENCH_AREA>& areas,
                      BOOL bRescan) {
    ScanBlock block(0);
    for (const tagBENCH_AREA& a : areas)
        block.Append(a.area);
    block.Param()->bRescan = bRescan;
    const tagSCANMODEINFO mode = PlaneMode();
    objects.CreateScanObjects(&mode, block.Param());
    std::vector<tagSCAN_POINT> line;
    for (const tagBENCH_AREA& a : areas) {
        for (int r = 0; r < a.side; ++r) {
            line.clear();
            const int32_t y = a.y0 + r * a.pitch;
            for (int i = 0; i < a.side; ++i) {
                const int32_t x = a.x0 + i * a.pitch;
                line.push_back({x, y, NoisyHeight(a.baseZ, x, y), 1});
            }
            BOOL done = FALSE;
            objects.AddScanData(line.data(), static_cast<int>(line.size() * sizeof(tagSCAN_POINT)),
                                &done, FALSE, nullptr);
        }
    }
    objects.EndScan(nullptr);
}

// Meshes the document's objects at their world positions and writes them as
// a binary scan-data stream.
inline void WriteStream(CSkavoDoc& doc, const char* path) {
    doc.m_pObjects->AssignDefaultNames(TRUE);
    doc.m_pObjects->ApplyRotation();
    doc.m_pObjects->RebuildMeshes(FALSE, FALSE, FALSE, FALSE);
    doc.ExportVek(path, TRUE, FALSE, FALSE, nullptr, nullptr, STREAM_CURRENT_VERSION);
}

// n plane scans of SCAN_SIDE x SCAN_SIDE points side by side in rows.
inline void WriteManyScans(int n, const char* path) {
    CSkavoDoc doc;
    doc.OnNewDocument();
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    constexpr int32_t span = (SCAN_SIDE - 1) * PITCH;
    constexpr int32_t spacing = span + 2 * PITCH;
    std::vector<tagBENCH_AREA> areas;
    for (int k = 0; k < n; ++k) {
        const int32_t x = (k % columns) * spacing;
        const int32_t y = (k / columns) * spacing;
        areas.push_back({BoxArea(x, y, x + span, y + span, PITCH, SCAN_SIDE), x, y, PITCH,
                         SCAN_SIDE, SURFACE_Z});
    }
    ScanAreas(*doc.m_pObjects, areas, FALSE);
    WriteStream(doc, path);
}

// A surface of cells x cells cells of CELL_PITCHES pitches with one rescan
// in each cell, taken in under the surface as a plane rescan takes them.
inline void WriteRescans(int rescans, const char* path) {
    CSkavoDoc doc;
    doc.OnNewDocument();
    const int cells = static_cast<int>(std::lround(std::sqrt(static_cast<double>(rescans))));
    const int side = cells * CELL_PITCHES + 1;
    const int32_t span = (side - 1) * PITCH;
    C3DObjComplex& objects = *doc.m_pObjects;
    ScanAreas(objects, {{BoxArea(0, 0, span, span, PITCH, side), 0, 0, PITCH, side, SURFACE_Z}},
              FALSE);
    std::vector<tagBENCH_AREA> areas;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const int32_t x = i * CELL_PITCHES * PITCH, y = j * CELL_PITCHES * PITCH;
            const int32_t x1 = x + RESCAN_AREA_OFFSET, y1 = y + RESCAN_AREA_OFFSET;
            areas.push_back({BoxArea(x1, y1, x1 + RESCAN_AREA_SPAN, y1 + RESCAN_AREA_SPAN,
                                     RESCAN_PITCH, RESCAN_SIDE),
                             x + RESCAN_FIRST_OFFSET, y + RESCAN_FIRST_OFFSET, RESCAN_PITCH,
                             RESCAN_SIDE, RESCAN_Z});
        }
    }
    ScanAreas(objects, areas, TRUE);
    auto* surface = static_cast<C3DRectObject*>(objects[0]);
    std::vector<C3DRectObject*> taken;
    for (INT_PTR i = 1; i < objects.GetSize(); ++i)
        taken.push_back(static_cast<C3DRectObject*>(objects[i]));
    objects.SetSize(1);
    for (C3DRectObject* rescan : taken)
        AdmitSubScan(surface, rescan);
    surface->SetChildPaths(0);
    WriteStream(doc, path);
}

} // namespace scan_documents
