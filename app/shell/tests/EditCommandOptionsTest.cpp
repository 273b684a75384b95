// The program-lifetime options of the abnormal-face and mesh commands, and
// when the abnormal-face dialog may exclude empty scan data.
#include "app/shell/EditCommandOptions.h"
#include "model/objects/LineObject.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"

#include <gtest/gtest.h>

namespace {

TEST(EditCommandOptionsTest, StartValues) {
    // The records are shared for the whole run, so these start values hold only while nothing
    // earlier in the run has changed them.
    const tagDEL_ABNORMAL_OPT& abnormal = AbnormalFacesOptions();
    EXPECT_EQ(abnormal.bAngle, 1);
    EXPECT_EQ(abnormal.nAngle, 65);
    EXPECT_EQ(abnormal.bEdge, 1);
    EXPECT_EQ(abnormal.nEdgeFactor, 6);
    EXPECT_EQ(abnormal.bExcludeEmpty, 1);
    const tagPT2MESH_PARAM& mesh = PolyMeshOptions();
    EXPECT_EQ(mesh.nOpenSides, 48);
    EXPECT_EQ(mesh.bMakeSolid, 0);
    EXPECT_EQ(mesh.nGapSize, 8);
    EXPECT_EQ(mesh.nDetail, 5);
    // One record for the whole run.
    EXPECT_EQ(&AbnormalFacesOptions(), &abnormal);
    EXPECT_EQ(&PolyMeshOptions(), &mesh);
}

TEST(EditCommandOptionsTest, EmptyDataCanBeExcludedOnlyForAFlatPlaneScanFirst) {
    const struct {
        int coordA, coordB, tableDivisions;
        BOOL expected;
    } cases[] = {{0, 0, 0, TRUE},  {2, 0, 0, TRUE},  {0, 2, 0, TRUE},
                 {1, 0, 0, FALSE}, {0, 1, 0, FALSE}, {0, 0, 8, FALSE}};
    // Both coordinate-system indices even (0 or 2) with no table divisions allow exclusion. A 1 in
    // either index, or any nonzero number of divisions, forbids it.
    for (const auto& c : cases) {
        C3DObjComplex objects;
        auto* plane = new C3DRectObject();
        plane->m_header.nCoordSys[0] = c.coordA;
        plane->m_header.nCoordSys[1] = c.coordB;
        // Stale working copies are refreshed before they are read.
        plane->m_header.nWorkCoordSys[0] = 1 - c.coordA;
        plane->m_header.nAxisRotReso = c.tableDivisions;
        objects.Add(plane);
        EXPECT_EQ(CanExcludeEmptyData(&objects), c.expected)
            << c.coordA << " " << c.coordB << " " << c.tableDivisions;
        EXPECT_EQ(plane->m_header.nWorkCoordSys[0], c.coordA);
        EXPECT_EQ(plane->m_header.nWorkCoordSys[1], c.coordB);
    }
}

TEST(EditCommandOptionsTest, NoPlaneScanFirstNoExclusion) {
    // A null list, an empty list and a list whose first object is a line all give FALSE, even when
    // a plane follows the line.
    EXPECT_FALSE(CanExcludeEmptyData(nullptr));
    C3DObjComplex empty;
    EXPECT_FALSE(CanExcludeEmptyData(&empty));
    C3DObjComplex lineFirst;
    lineFirst.Add(new C3DLineObject());
    lineFirst.Add(new C3DRectObject());
    EXPECT_FALSE(CanExcludeEmptyData(&lineFirst));
}

} // namespace
