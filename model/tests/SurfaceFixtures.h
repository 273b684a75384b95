// Surfaces for the surface-scan tests: objects reset to their class defaults,
// areas set field by field, rows fed through the scan intake and regular grids.
#pragma once

#include "model/objects/RotaryObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

inline const float NO_ROTATION[3] = {0.0f, 0.0f, 0.0f};

using CTestRect = C3DRectObject;
using CTestRotary = C3DRotaryObject;

inline tagSCAN_POINT Pt(int x, int y, int z, int valid = 1) {
    return tagSCAN_POINT{x, y, z, valid};
}

template <typename Surface = CTestRect> std::unique_ptr<Surface> NewSurface() {
    auto surface = std::make_unique<Surface>();
    surface->Reset();
    return surface;
}

// Area corners, pitches, line mode and z1 of the surface's area.
inline void SetArea(C3DRectObject& surface, int x1, int y1, int x2, int y2, int pitch,
                    int lineMode = 3, int z1 = 0) {
    tagSCAN_AREA* area = surface.GetAreaParam();
    area->x1 = x1;
    area->y1 = y1;
    area->x2 = x2;
    area->y2 = y2;
    area->z1 = z1;
    area->nPitchX = pitch;
    area->nPitchY = pitch;
    area->nLineMode = lineMode;
}

inline void AddRow(C3DObject& object, const std::vector<tagSCAN_POINT>& points,
                   BOOL bDropOff = FALSE, IScanLog* pLog = nullptr) {
    object.AddScanData(points.data(), static_cast<int>(points.size() * sizeof(tagSCAN_POINT)),
                       bDropOff, pLog);
}

// Rows along x from (x0, y0), nx by ny points at the pitch, heights from the
// function, each row fed through the intake; world positions are updated.
inline void FillGrid(C3DRectObject& surface, int x0, int y0, int nx, int ny, int pitch,
                     const std::function<int(int x, int y)>& height) {
    for (int r = 0; r < ny; ++r) {
        std::vector<tagSCAN_POINT> row;
        for (int i = 0; i < nx; ++i) {
            const int x = x0 + i * pitch, y = y0 + r * pitch;
            row.push_back(Pt(x, y, height(x, y)));
        }
        AddRow(surface, row);
    }
    surface.UpdateWorldCoords(NO_ROTATION);
}

// A plane surface with a grid of nx by ny points at the pitch and its area
// covering exactly that grid.
template <typename Surface = CTestRect>
std::unique_ptr<Surface> GridSurface(int x0, int y0, int nx, int ny, int pitch, int z = 5) {
    auto surface = NewSurface<Surface>();
    SetArea(*surface, x0, y0, x0 + (nx - 1) * pitch, y0 + (ny - 1) * pitch, pitch);
    FillGrid(*surface, x0, y0, nx, ny, pitch, [z](int, int) { return z; });
    return surface;
}

// The raw x of every vertex of a grid row.
inline std::vector<int> RowX(const CVertexArray& row) {
    std::vector<int> xs;
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        xs.push_back(row.GetAt(i).m_ptRaw.x);
    }
    return xs;
}

// A facet as its corners' raw positions, for comparing meshes.
inline std::string FacetText(const CFacet& facet) {
    std::string s;
    for (int k = 0; k < facet.GetCornerCount(); ++k) {
        const tagPOINT3D& p = facet.m_pVertex[k]->m_ptRaw;
        s +=
            "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ")";
    }
    return s;
}

inline std::vector<std::string> FacetTexts(const CFacetArray& facets) {
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < facets.GetSize(); ++i) {
        out.push_back(FacetText(facets[i]));
    }
    return out;
}

// True when every facet's index is in each corner's facet list and its number
// equals its index.
inline bool FacetsLinked(const CFacetArray& facets) {
    for (INT_PTR i = 0; i < facets.GetSize(); ++i) {
        const CFacet& f = facets[i];
        if (f.m_nNumber != i) {
            return false;
        }
        for (int k = 0; k < f.GetCornerCount(); ++k) {
            bool found = false;
            for (INT_PTR j = 0; j < f.m_pVertex[k]->m_arFacets.GetSize(); ++j) {
                found = found || f.m_pVertex[k]->m_arFacets[j] == static_cast<DWORD>(i);
            }
            if (!found) {
                return false;
            }
        }
    }
    return true;
}
