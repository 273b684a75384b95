// What the container tells the driver: the memory a scan's objects need and
// the stored objects' areas given back as the modes' scan parameters.
#include "model/objects/ObjComplex.h"

#include "model/ModelPreferences.h"
#include "model/scan/ScanDriverIf.h"
#include "model/scan/ScanParamIf.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Points along one axis of an area: the extent over the pitch, truncated, plus
// one; a pitch that is not positive counts the axis as a single point.
int64_t PointsAlong(double extent, int32_t pitch) {
    if (pitch <= 0) {
        return 1;
    }
    return static_cast<int64_t>(std::fabs(extent) / pitch) + 1;
}

// Points per line and lines of a waiting object.
void ObjectRaster(const C3DObject& object, int64_t* pM, int64_t* pL) {
    const tagSCAN_AREA* area = object.GetAreaParam();
    if (area == nullptr || std::strcmp(object.GetTypeName(), "POINT") == 0) {
        *pM = *pL = 1;
        return;
    }
    const tagSCAN_HEADER& header = object.m_header;
    const bool surface = object.m_header.nScanKind == 0;
    double width = std::fabs(static_cast<double>(area->x2) - area->x1);
    double height = std::fabs(static_cast<double>(area->y2) - area->y1);
    if (surface && header.nCoordSys[0] == ROTARY && area->x2 < area->x1) {
        width = std::fabs(static_cast<double>(header.HardClip[3]) - area->x1) + area->x2 -
                header.HardClip[0];
    } else if (surface && header.nCoordSys[1] == ROTARY && area->y2 < area->y1) {
        height = std::fabs(static_cast<double>(header.HardClip[4]) - area->y1) + area->y2 -
                 header.HardClip[1];
    }
    *pM = PointsAlong(width, area->nPitchX);
    *pL = PointsAlong(height, area->nPitchY);
}

bool SameLayout(const C3DObject& object, const tagSCANMODEINFO& mode, bool compareTable) {
    const tagSCAN_HEADER& header = object.m_header;
    return header.nScanKind == 0 && header.nCoordSys[0] == mode.CoordSys[0] &&
           header.nCoordSys[1] == mode.CoordSys[1] &&
           (!compareTable || header.nRotateAxis == mode.RotateAxis);
}

// Collects the areas of one mode's block; Apply puts them in at once.
class AreaCollector {
public:
    explicit AreaCollector(CScanParamIf& block) : m_block(block) {}

    // Puts the area in (one of a size the block does not take is left out).
    void Put(const tagSCAN_AREA* area) {
        if (area == nullptr) {
            return;
        }
        m_bPut = true;
        if (CScanParamIf::IsSoundArea(area)) {
            m_areas.push_back(area);
        }
    }
    // The areas put in so far.
    int Count() const { return static_cast<int>(m_areas.size()); }
    // When anything was put in, the block's own areas make way for the
    // areas, appended at once; the number the block took.
    int Apply() {
        if (!m_bPut) {
            return 0;
        }
        m_block.ClearAreas();
        int appended = 0;
        m_block.AppendAreas(m_areas.data(), Count(), &appended);
        return appended;
    }

private:
    CScanParamIf& m_block;
    std::vector<const tagSCAN_AREA*> m_areas;
    bool m_bPut = false;
};

// The objects a mode's block takes its areas from, put into the collector.
void CollectModeAreas(const C3DObjArray& objects, const C3DObjArray& pending,
                      const tagSCANMODEINFO& mode, CScanParamIf& block, AreaCollector& areas) {
    const int32_t scanKind = block.GetBlock()->nScanKind;
    if (scanKind == 1 || scanKind == 2) {
        for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
            const C3DObject& object = *objects[i];
            if (object.GetKind() != OBJECT_KIND_ADDED && object.m_header.nScanKind == scanKind) {
                areas.Put(object.GetAreaParam());
            }
        }
        return;
    }
    if (scanKind != 0) {
        return;
    }
    const int32_t a = mode.CoordSys[0], b = mode.CoordSys[1];
    if (a == RECTANGULAR && b == RECTANGULAR && (mode.RotateAxis == 1 || mode.RotateAxis == 2)) {
        // Surfaces of one area on other table positions as the first object's.
        const tagSCAN_AREA* reference = nullptr;
        if (!objects.IsEmpty() && SameLayout(*objects[0], mode, true)) {
            reference = objects[0]->GetAreaParam();
        }
        auto consider = [&](const C3DObject& object) {
            if (object.GetKind() != OBJECT_KIND_ADDED && SameLayout(object, mode, true) &&
                (areas.Count() == 0 ||
                 CScanParamIf::SameAreaOtherSurface(object.GetAreaParam(), reference))) {
                areas.Put(object.GetAreaParam());
            }
        };
        for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
            consider(*objects[i]);
        }
        // The pending array holds the scan's next object last.
        for (INT_PTR i = pending.GetSize() - 1; i >= 0; --i) {
            consider(*pending[i]);
        }
    } else if (a == RECTANGULAR && b == RECTANGULAR && mode.RotateAxis == 0) {
        for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
            const C3DObject& object = *objects[i];
            if (object.GetKind() == OBJECT_KIND_ADDED || !SameLayout(object, mode, true)) {
                continue;
            }
            if (areas.Count() == 0) {
                block.GetBlock()->ptZUpperX = object.m_header.ZUpperPoint[0];
                block.GetBlock()->ptZUpperY = object.m_header.ZUpperPoint[1];
            }
            areas.Put(object.GetAreaParam());
        }
    } else if (a == ROTARY || b == ROTARY) {
        for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
            const C3DObject& object = *objects[i];
            if (object.GetKind() != OBJECT_KIND_ADDED && SameLayout(object, mode, false)) {
                areas.Put(object.GetAreaParam());
                break;
            }
        }
    }
}

} // namespace

int64_t C3DObjComplex::EstimateObjectBytes(int64_t m, int64_t l, BOOL bTriangles) {
    m = m < 0 ? 0 : m;
    l = l < 0 ? 0 : l;
    int64_t facets = (m == 0 || l == 0) ? 0 : (m - 1) * (l - 1);
    if (bTriangles) {
        facets *= 2;
    }
    return 256 * m * l + 40 * l + 80 + 208 * facets;
}

int64_t C3DObjComplex::EstimateScanMemory() const {
    const BOOL triangles = GetModelPreferences().GetTriangle();
    int64_t kilobytes = 0;
    for (INT_PTR i = 0; i < m_pending.GetSize(); ++i) {
        int64_t m = 1, l = 1;
        ObjectRaster(*m_pending[i], &m, &l);
        kilobytes += (EstimateObjectBytes(m, l, triangles) + 1023) / 1024;
    }
    return kilobytes;
}

BOOL C3DObjComplex::RestoreScanParams(IScanDriverIf* pDriver) {
    if (IsEmpty()) {
        return TRUE;
    }
    if (pDriver == nullptr) {
        return FALSE;
    }
    const int modes = pDriver->GetNumberOfScanModes();
    if (modes <= 0) {
        return FALSE;
    }
    for (int i = 0; i < modes; ++i) {
        tagSCANMODEINFO mode{};
        if (!pDriver->GetScanModeInfo(i, &mode, SCANMODEINFO_BASE_SIZE)) {
            continue;
        }
        const int size = pDriver->GetScanParam(i, nullptr, 0);
        if (size < static_cast<int>(sizeof(tagSCAN_PARAM))) {
            continue;
        }
        std::vector<int32_t> words(static_cast<size_t>(size + 3) / 4);
        auto* fetched = reinterpret_cast<tagSCAN_PARAM*>(words.data());
        pDriver->GetScanParam(i, fetched, size);
        if (fetched->nSize < static_cast<int32_t>(sizeof(tagSCAN_PARAM)) || fetched->nSize > size) {
            continue;
        }
        CScanParamIf block(&mode, fetched, i, 0);
        AreaCollector areas(block);
        CollectModeAreas(*this, m_pending, mode, block, areas);
        const bool table = mode.RotateAxis == 1 || mode.RotateAxis == 2;
        const int count = areas.Apply();
        if (count == 0) {
            continue;
        }
        tagSCAN_PARAM* result = block.GetBlock();
        if (table) {
            result->bZUpper = mode.AxisRotReso / count;
        }
        result->bRescan = 0;
        pDriver->SetScanParam(i, result);
    }
    return TRUE;
}
