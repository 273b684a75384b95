/*
 * Builds the objects and files the undo tests share: meshed plane surfaces, surfaces with rescans,
 * a text dump of the object tree, and helpers for files in the private temporary folder.
 * NewSurfaceWithRescans gives the parent its area and grid first, hangs every rescan through
 * AddRescan, which copies its border rows from that grid, and meshes the parent only after the
 * last one. AttachSubScan instead hangs a child below a surface that is already meshed and cuts
 * the child's area out of it.
 */
#include "UndoTestSupport.h"

#include "model/tests/SurfaceFixtures.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/files/TempFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The parent of a path inside the folder is the folder itself.
std::string BaseOf(const TempFolder& folder) {
    return std::filesystem::path(folder.Path("x")).parent_path().string();
}

} // namespace

// m_base is declared before m_env, so the folder exists before TMPDIR is pointed at it.
ScopedUndoTempFolder::ScopedUndoTempFolder() : m_env({{"TMPDIR", BaseOf(m_base).c_str()}}) {}

std::vector<std::string> ScopedUndoTempFolder::UndoFiles() const {
    std::vector<std::string> names;
    CFileFind find;
    // The first file is only reached through FindNextFile, so each name is read after that call,
    // including the last one, for which it returns FALSE.
    BOOL more = find.FindFile((GetCopyTempFolder() + "/SKV*.tmp").c_str());
    while (more) {
        more = find.FindNextFile();
        names.push_back(find.GetFileName());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ScopedUndoTempFolder::PathOf(const std::string& name) const {
    return GetCopyTempFolder() + "/" + name;
}

// Meshed straight away, so the surface has facets before any sub-scan cuts into it.
C3DRectObject* NewMeshedSurface(const char* name, int x0, int y0, int nx, int ny, int z) {
    C3DRectObject* surface = GridSurface(x0, y0, nx, ny, 10, z).release();
    surface->SetName(name);
    int pos = 0;
    surface->CreatePolyMesh(FALSE, nullptr, &pos);
    return surface;
}

void AttachSubScan(C3DObjComplex& objects, C3DRectObject* parent, C3DRectObject* child) {
    parent->m_subScans.push_back(child);
    child->m_pParent = parent;
    objects.RebuildHierarchy();
    tagPOINT3D minimum{}, maximum{};
    child->GetRawBounds(&minimum, &maximum, TRUE);
    // The cut uses the child's raw bounds, so it follows the child's points rather than a stated
    // area.
    parent->CutChildArea(CLRect(minimum.x, maximum.x, minimum.y, maximum.y));
}

C3DRectObject* AddRescan(C3DRectObject* parent, const char* name, const RescanLayout& layout) {
    auto child = NewSurface();
    child->SetName(name);
    const CLRect& a = layout.area;
    SetArea(*child, a.left, a.top, a.right, a.bottom, layout.pitch, 3, 0);
    FillGrid(*child, layout.x0, layout.y0, layout.nx, layout.ny, layout.pitch,
             [](int x, int y) { return 20 + (x * 5 + y * 3) % 13; });
    // The parent's grid lines at or outside the area's edges.
    const tagSCAN_AREA& grid = *parent->GetAreaParam();
    // Snaps to the grid line at or before v; with origin 0 and pitch 40, 70 gives 40.
    auto below = [](int v, int origin, int pitch) { return origin + (v - origin) / pitch * pitch; };
    // Rounds up to the next grid line instead: 70 gives 80, and 80 stays 80.
    auto above = [](int v, int origin, int pitch) {
        return origin + (v - origin + pitch - 1) / pitch * pitch;
    };
    const CLRect around(below(a.left, grid.x1, grid.nPitchX), above(a.right, grid.x1, grid.nPitchX),
                        below(a.top, grid.y1, grid.nPitchY),
                        above(a.bottom, grid.y1, grid.nPitchY));
    // The rows lie on grid lines at or outside the area, so they reach past it into the parent.
    parent->CopyAreaEdgeY2(child->m_borderRows[BORDER_Y2], around);
    parent->CopyAreaEdgeY1(child->m_borderRows[BORDER_Y1], around);
    parent->CopyAreaEdgeX1(child->m_borderRows[BORDER_X1], around);
    parent->CopyAreaEdgeX2(child->m_borderRows[BORDER_X2], around);
    child->m_pParent = parent;
    parent->m_subScans.push_back(child.get());
    // Run after the child is linked to the parent, since the boundary lists are built against the
    // parent.
    child->BuildStitchBorders(parent); // the boundary lists
    return child.release();
}

C3DRectObject* NewSurfaceWithRescans(int blocks, int blockPitches, int nx, int ny) {
    constexpr int PITCH = 40;
    constexpr int RESCAN_PITCH = 26;
    // With 2 blocks of 8 pitches there are 17 points, so the extent is 640 and each block is 320.
    const int points = blocks * blockPitches + 1;
    auto surface = NewSurface();
    const int extent = (points - 1) * PITCH;
    SetArea(*surface, 0, 0, extent, extent, PITCH);
    FillGrid(*surface, 0, 0, points, points, PITCH,
             [](int x, int y) { return 15 + (x / PITCH * 7 + y / PITCH * 3) % 11; });
    C3DRectObject* parent = surface.release();
    parent->SetName("P");
    const int block = blockPitches * PITCH;
    for (int j = 0; j < blocks; ++j) {
        for (int i = 0; i < blocks; ++i) {
            // With i 1, j 0, nx 5: left is 390, the area runs to 390 + 6 * 26 + 4 = 550, and the
            // grid starts at 416.
            const int left = i * block + PITCH + 30;
            const int top = j * block + PITCH + 30;
            const RescanLayout layout{left + RESCAN_PITCH,
                                      top + RESCAN_PITCH,
                                      nx,
                                      ny,
                                      RESCAN_PITCH,
                                      CLRect(left, left + (nx + 1) * RESCAN_PITCH + 4, top,
                                             top + (ny + 1) * RESCAN_PITCH + 4)};
            std::string name = "R";
            name += std::to_string(j * blocks + i);
            AddRescan(parent, name.c_str(), layout);
        }
    }
    // Meshing comes after all the rescans hang below the parent, so their areas stay out of its
    // facets.
    parent->CreatePolyMesh(FALSE, nullptr, nullptr);
    return parent;
}

std::string TreeText(const C3DObjArray& list) {
    C3DObjArray all;
    list.CollectAll(all);
    std::string text;
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        text += (i > 0 ? " " : "") + std::string(all[i]->GetName());
        const auto* surface = dynamic_cast<const C3DRectObject*>(all[i]);
        if (surface != nullptr && surface->m_pParent != nullptr) {
            text += std::string("<") + surface->m_pParent->GetName();
        }
    }
    return text;
}

long long FileSizeOf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A missing file reports an error code instead of throwing, and the error code is turned into
    // -1.
    return error ? -1 : static_cast<long long>(size);
}

void OverwriteBytes(const std::string& path, long offset, const std::string& bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
