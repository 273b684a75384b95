// Deletion of facets that face away from the sensor or span too far, and of
// the thin bands such deletions leave on the mesh boundary.
#include "model/AbnormalFaces.h"

#include "model/DisplayVertex.h"
#include "model/Progress.h"
#include "model/RectObject.h"

#include <cmath>
#include <vector>

namespace {

// Degrees to radians as the scan conversions do it, in single precision.
constexpr float DEG_TO_RAD_F = 0.017453292f;

// How the scanning direction of a surface is found.
enum class ScanKind {
    AxisARotary, // turns with the facet's raw x
    AxisBRotary, // turns with the facet's raw y
    OnTable,     // a plane scan on a rotary table: turned by the surface index
    Plane,       // straight down
};

// Where a facet corner stands after the object's model matrix: its display
// vertex's transformed position, or, when it has none, the model matrix
// (column-major) applied to its world position.
VECTORF ModelPosition(const CVertex& v, const float m[16]) {
    if (v.m_pViewVertex != nullptr) {
        return DisplayVertexTransformed(v.m_pViewVertex);
    }
    const double x = v.m_vWorld.x, y = v.m_vWorld.y, z = v.m_vWorld.z;
    return VECTORF(static_cast<float>(m[0] * x + m[4] * y + m[8] * z + m[12]),
                   static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13]),
                   static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14]));
}

// Millimetres of a pitch in steps at a resolution in steps per inch; 0 without
// a resolution.
double PitchMillimetres(int32_t pitch, int32_t resolution) {
    return resolution > 0 ? pitch * 25.4 / resolution : 0.0;
}

// Degrees of a raw coordinate on a circumferential axis of the resolution.
float AxisDegrees(int32_t raw, int32_t resolution) {
    return resolution != 0 ? static_cast<float>(raw * 360.0 / resolution) : 0.0f;
}

// The tests of one object, set up from its header, area and the options.
class CAbnormalFacetTest {
public:
    CAbnormalFacetTest(const C3DRectObject& object, const tagDEL_ABNORMAL_OPT& options)
        : m_options(options), m_matrix(object.m_matrix) {
        const tagSCAN_HEADER& h = object.m_header;
        const tagSCAN_AREA* area = object.GetAreaParam();
        const double px = area != nullptr ? PitchMillimetres(area->nPitchX, h.Resolution[0]) : 0.0;
        const double py = area != nullptr ? PitchMillimetres(area->nPitchY, h.Resolution[1]) : 0.0;
        m_resolutionX = h.Resolution[0];
        m_resolutionY = h.Resolution[1];
        double pitch = std::hypot(px, py);
        if (h.nWorkCoordSys[0] == COORDSYS_CIRCUMFERENTIAL) {
            m_kind = ScanKind::AxisARotary;
            pitch = py;
        } else if (h.nWorkCoordSys[1] == COORDSYS_CIRCUMFERENTIAL) {
            m_kind = ScanKind::AxisBRotary;
            pitch = px;
        } else if (h.nAxisRotReso != 0) {
            m_kind = ScanKind::OnTable;
            VECTORF up(0.0f, 1.0f, 0.0f);
            const float degrees =
                static_cast<float>(object.GetSurfaceIndex() * 360.0 / h.nAxisRotReso);
            RotateZ(&m_direction, &up, degrees * DEG_TO_RAD_F);
        } else {
            m_kind = ScanKind::Plane;
            m_direction = VECTORF(0.0f, 0.0f, -1.0f);
        }
        m_limit = static_cast<float>(options.nEdgeFactor * pitch);
        m_bCheckBottom = m_kind == ScanKind::Plane && options.bExcludeEmpty && area != nullptr;
        m_nBottomZ = area != nullptr ? area->z1 : 0;
        SetCosineBounds();
    }

    // True when the first failing test deletes the facet.
    bool Fails(const CFacet& facet) const {
        if (m_bCheckBottom && facet.AllCornersAtZ(m_nBottomZ)) {
            return true;
        }
        const int n = facet.GetCornerCount();
        VECTORF p[FACET_MAX_CORNERS];
        for (int k = 0; k < n; ++k) {
            if (facet.m_pVertex[k] == nullptr) {
                return false;
            }
            p[k] = ModelPosition(*facet.m_pVertex[k], m_matrix);
        }
        if (m_options.bAngle && m_options.nAngle > 0 && n >= 3) {
            const VECTORF d = Direction(*facet.m_pVertex[0]);
            if (n == 4) {
                const VECTORF second[3] = {p[2], p[3], p[0]};
                if (FacesAway(p, d) || FacesAway(second, d)) {
                    return true;
                }
            } else if (FacesAway(p, d)) {
                return true;
            }
        }
        if (m_options.bEdge && m_options.nEdgeFactor > 0) {
            for (int k = 0; k < n; ++k) {
                if ((p[(k + 1) % n] - p[k]).Length() > m_limit) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    // The scanning direction at the facet's first corner.
    VECTORF Direction(const CVertex& first) const {
        VECTORF d(0.0f, 1.0f, 0.0f), out;
        switch (m_kind) {
        case ScanKind::AxisARotary:
            return *RotateZ(&out, &d, AxisDegrees(first.m_ptRaw.x, m_resolutionX) * DEG_TO_RAD_F);
        case ScanKind::AxisBRotary:
            return *RotateX(&out, &d, AxisDegrees(first.m_ptRaw.y, m_resolutionY) * DEG_TO_RAD_F);
        default:
            return m_direction;
        }
    }

    // True when the triangle's facing vector is further from d than the limit.
    // The angle itself is only taken when the cosine lies near the limit's.
    bool FacesAway(const VECTORF* triangle, const VECTORF& d) const {
        const VECTORF n = PolygonNormal(triangle, 3);
        const VECTORF facing(-n.x, -n.y, m_kind == ScanKind::Plane ? -n.z : 0.0f);
        if (facing.IsZero()) {
            return 0.0f > static_cast<float>(m_options.nAngle);
        }
        if (m_bCosineBounds) {
            const double lengths = facing.LengthExact() * d.LengthExact();
            if (!TolIsZero(lengths)) {
                const double cosine = facing.DotExact(d) / lengths;
                if (cosine < m_cosSurelyAway) {
                    return true;
                }
                if (cosine > m_cosSurelyNot) {
                    return false;
                }
            }
        }
        return facing.AngleTo(d) > static_cast<float>(m_options.nAngle);
    }

    // Cosines beyond which the angle test's answer is certain: the margin is
    // far wider than the rounding and the tolerance zones of AngleTo.
    void SetCosineBounds() {
        const int limit = m_options.nAngle;
        m_bCosineBounds = limit > 0 && limit < 180;
        if (m_bCosineBounds) {
            constexpr double MARGIN = 1e-3;
            const double cosine = std::cos(limit * 3.14159265358979323846 / 180.0);
            m_cosSurelyAway = cosine - MARGIN;
            m_cosSurelyNot = cosine + MARGIN;
        }
    }

    const tagDEL_ABNORMAL_OPT& m_options;
    const float* m_matrix;
    ScanKind m_kind = ScanKind::Plane;
    VECTORF m_direction;
    int32_t m_resolutionX = 0;
    int32_t m_resolutionY = 0;
    float m_limit = 0.0f;
    bool m_bCheckBottom = false;
    int32_t m_nBottomZ = 0;
    bool m_bCosineBounds = false;
    double m_cosSurelyAway = -2.0; // below: surely over the limit
    double m_cosSurelyNot = 2.0;   // above: surely within it
};

} // namespace

void C3DRectObject::DropFacets(const std::vector<char>& drop) {
    // The kept facets are linked under their new numbers while the dropped
    // ones are still in place, so that the compaction can check each dropped
    // facet's corners for facets left.
    ClearFacetLinks();
    CFacet* facets = m_facets.GetData();
    const INT_PTR count = m_facets.GetSize();
    DWORD number = 0;
    for (INT_PTR i = 0; i < count; ++i) {
        if (!drop[static_cast<size_t>(i)]) {
            facets[i].LinkToCorners(number++);
        }
    }
    // The kept facets move down in place, in their old order.
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < count; ++i) {
        const CFacet& facet = facets[i];
        if (drop[static_cast<size_t>(i)]) {
            for (int k = 0; k < facet.GetCornerCount(); ++k) {
                CVertex* corner = facet.m_pVertex[k];
                if (corner != nullptr && corner->m_arFacets.IsEmpty()) {
                    corner->SetFlag(VERTEX_VALID, FALSE);
                }
            }
            continue;
        }
        CFacet& moved = facets[kept];
        if (kept != i) {
            moved = facet;
        }
        // Corners past the count are empty, as in a freshly made facet.
        for (int k = moved.GetCornerCount(); k < FACET_MAX_CORNERS; ++k) {
            moved.m_pVertex[k] = nullptr;
        }
        moved.m_nNumber = static_cast<int32_t>(kept);
        ++kept;
    }
    if (kept < count) {
        m_facets.RemoveAt(kept, count - kept);
    }
    BuildRidges();
}

int C3DRectObject::DeleteAbnormalFaces(const tagDEL_ABNORMAL_OPT* pOptions, CProgress* pProgress) {
    if (!m_bVisible || pOptions == nullptr) {
        return 1;
    }
    if (pProgress != nullptr) {
        pProgress->StepIt(TRUE);
        if (pProgress->CheckCancel()) {
            return 0;
        }
    }
    RefreshWorkCoordSys(m_header);
    const CAbnormalFacetTest test(*this, *pOptions);
    std::vector<char> drop(static_cast<size_t>(m_facets.GetSize()));
    for (INT_PTR i = 0; i < m_facets.GetSize(); ++i) {
        drop[static_cast<size_t>(i)] = test.Fails(m_facets[i]) ? 1 : 0;
    }
    DropFacets(drop);

    if (pOptions->bAngle || pOptions->bEdge) {
        // Facets whose every corner lies on a boundary edge are thin bands.
        drop.assign(static_cast<size_t>(m_facets.GetSize()), 0);
        for (INT_PTR i = 0; i < m_facets.GetSize(); ++i) {
            const CFacet& facet = m_facets[i];
            bool allOnBoundary = true;
            for (int k = 0; k < facet.GetCornerCount() && allOnBoundary; ++k) {
                allOnBoundary = facet.m_pVertex[k] != nullptr && facet.m_pVertex[k]->m_nRidge != -1;
            }
            drop[static_cast<size_t>(i)] = allOnBoundary ? 1 : 0;
        }
        DropFacets(drop);
    }
    m_bRebuild = 1;
    for (C3DRectObject* child : m_subScans) {
        if (child->DeleteAbnormalFaces(pOptions, pProgress) == 0) {
            return 0;
        }
    }
    return 1;
}
