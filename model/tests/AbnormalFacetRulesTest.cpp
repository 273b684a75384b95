// The per-facet tests of Delete Abnormal Faces against their rules worked out
// plainly on every facet: the positions after the model matrix, the length of
// each edge in single precision, and the angle between the scanning direction
// and the facing vector of the exact normal of each triangle (0-1-2, and 2-3-0
// of a quadrilateral).
#include "model/edit/AbnormalFacetCheck.h"
#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"
#include "model/scan/StepConversion.h"
#include "model/tests/SurfaceFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

struct Rules {
    const float* matrix;
    ScanKind kind;
    int32_t surfaceIndex;
    int32_t tableSteps;
    int32_t turnSteps; // of a rotary scan
    float edgeLimit;
    int nAngle;
};

VECTORF PlainModelPosition(const VECTORF& w, const float* m) {
    const double x = w.x, y = w.y, z = w.z;
    return VECTORF(static_cast<float>(m[0] * x + m[4] * y + m[8] * z + m[12]),
                   static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13]),
                   static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14]));
}

VECTORF PlainDirection(const Rules& rules, const CVertex& first) {
    VECTORF d(0.0f, 1.0f, 0.0f), out;
    float degrees = 0.0f;
    if (rules.kind == ScanKind::Plane) {
        return VECTORF(0.0f, 0.0f, -1.0f);
    }
    if (rules.kind == ScanKind::OnTable) {
        degrees = static_cast<float>(rules.surfaceIndex * 360.0 / rules.tableSteps);
    } else if (rules.kind == ScanKind::AxisARotary) {
        degrees = static_cast<float>(first.m_ptRaw.x * 360.0 / rules.turnSteps);
    } else {
        degrees = static_cast<float>(first.m_ptRaw.y * 360.0 / rules.turnSteps);
        return *RotateX(&out, &d, degrees * DEG_TO_RAD_F);
    }
    return *RotateZ(&out, &d, degrees * DEG_TO_RAD_F);
}

bool PlainRulesFail(const Rules& rules, const CFacet& facet) {
    const int n = facet.m_nCount;
    VECTORF p[4];
    for (int k = 0; k < n; ++k) {
        p[k] = PlainModelPosition(facet.m_pVertex[k]->m_vWorld, rules.matrix);
    }
    for (int k = 0; k < n; ++k) {
        if ((p[(k + 1) % n] - p[k]).Length() > rules.edgeLimit) {
            return true;
        }
    }
    const VECTORF d = PlainDirection(rules, *facet.m_pVertex[0]);
    for (int first = 0; first < n - 1; first += 2) {
        const VECTORF triangle[3] = {p[first], p[first + 1], p[(first + 2) % n]};
        const VECTORF normal = PolygonNormal(triangle, 3);
        const VECTORF facing(-normal.x, -normal.y,
                             rules.kind == ScanKind::Plane ? -normal.z : 0.0f);
        if (!facing.IsZero() && facing.AngleTo(d) > static_cast<float>(rules.nAngle)) {
            return true;
        }
    }
    return false;
}

// Quadrilaterals and triangles of grid cells with random heights, of random
// shapes, tilted to within a hair of the angle limit, stretched to within a
// hair of the edge limit, or with a corner at infinity; on plane, table and
// rotary scans (about either axis), with and without a model matrix.
TEST(AbnormalFacetTest, EveryFacetIsDecidedAsItsPlainRulesDecideIt) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float skewed[16] = {1.5f, 0.3f, 0, 0, 0.2f, 0.7f, 0.1f, 0, 0, 0.4f, 2.0f, 0, 3, -2, 1, 1};
    const double nearLimit[] = {0.0, 1e-6, -1e-6, 1e-4, -1e-4, 0.01, -0.01, 0.5, -0.5};
    std::vector<CVertex> corners(4);
    CFacet facet;
    for (int k = 0; k < 4; ++k) {
        facet.m_pVertex[k] = &corners[static_cast<size_t>(k)];
    }
    int failing = 0, cases = 0;
    for (const ScanKind kind :
         {ScanKind::Plane, ScanKind::OnTable, ScanKind::AxisARotary, ScanKind::AxisBRotary}) {
        for (const float* matrix : {identity, skewed}) {
            for (const int nAngle : {30, 45, 89}) {
                auto surface = NewSurface();
                SetArea(*surface, 0, 0, 1000, 1000, 10, 3, -1000);
                surface->GetAreaParam()->nSurfaceIndex = 3;
                tagSCAN_HEADER& h = surface->m_header;
                const bool bTurnsA = kind == ScanKind::AxisARotary;
                const bool bTurnsB = kind == ScanKind::AxisBRotary;
                h.nCoordSys[0] = h.nWorkCoordSys[0] =
                    bTurnsA ? COORDSYS_CIRCUMFERENTIAL : COORDSYS_RECTANGULAR;
                h.nCoordSys[1] = h.nWorkCoordSys[1] =
                    bTurnsB ? COORDSYS_CIRCUMFERENTIAL : COORDSYS_RECTANGULAR;
                h.nAxisRotReso = kind == ScanKind::OnTable ? 16 : 0;
                const int32_t turnSteps = 3600;
                h.Resolution[0] = bTurnsA ? turnSteps : 254;
                h.Resolution[1] = bTurnsB ? turnSteps : 254;
                std::copy(matrix, matrix + 16, surface->m_matrix);
                const tagDEL_ABNORMAL_OPT options{1, nAngle, 1, 3, 0};
                const CAbnormalFacetTest test(*surface, options);
                // Three pitches of 10 steps at 254 steps per inch: along the
                // turning axis's neighbour on a rotary scan, else diagonally.
                const double pitch = 10 * 25.4 / 254;
                const float limit =
                    static_cast<float>(3 * (bTurnsA || bTurnsB ? pitch : std::hypot(pitch, pitch)));
                const Rules rules{matrix, kind,  3, 16, bTurnsB ? 3600 : h.Resolution[0],
                                  limit,  nAngle};
                for (int i = 0; i < 3000; ++i) {
                    facet.m_nCount = i % 3 == 0 ? 3 : 4;
                    const double slope =
                        std::tan((nAngle + nearLimit[i % 9]) * std::numbers::pi / 180.0);
                    const double turn = unit(random) * std::numbers::pi,
                                 size = 0.4 + std::fabs(unit(random));
                    for (int k = 0; k < 4; ++k) {
                        const double x = (k == 1 || k == 2) ? size : 0.0;
                        const double y = k >= 2 ? size : 0.0;
                        const double along = x * std::cos(turn) + y * std::sin(turn);
                        const double z = i % 4 == 0 ? unit(random) * size * 2.0 : along * slope;
                        corners[static_cast<size_t>(k)].m_vWorld = VECTORF(
                            static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                        corners[static_cast<size_t>(k)].m_ptRaw.x = i * 7;
                        corners[static_cast<size_t>(k)].m_ptRaw.y = i * 11;
                    }
                    if (i % 5 == 0) {
                        // Stretched so that an edge comes within a hair of the limit.
                        const float s = static_cast<float>(limit / corners[1].m_vWorld.x *
                                                           (1.0 + nearLimit[i % 9]));
                        for (CVertex& corner : corners) {
                            corner.m_vWorld = VECTORF(corner.m_vWorld.x * s, corner.m_vWorld.y,
                                                      corner.m_vWorld.z);
                        }
                    }
                    if (i % 97 == 0) {
                        corners[static_cast<size_t>(i % 4)].m_vWorld.y =
                            std::numeric_limits<float>::infinity();
                    }
                    const bool expected = PlainRulesFail(rules, facet);
                    ASSERT_EQ(test.Fails(facet), expected) << "facet " << i << ", limit " << nAngle;
                    failing += expected ? 1 : 0;
                    ++cases;
                }
            }
        }
    }
    // Both answers are common.
    EXPECT_GT(failing, cases / 10);
    EXPECT_LT(failing, cases * 9 / 10);
}

} // namespace
