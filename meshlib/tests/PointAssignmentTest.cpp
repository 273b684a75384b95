// Point assignment: every scan point goes to the face the tolerant walk over
// the faces centred in the 27 cells around the point's cell picks (the 26
// neighbours in their usual order, then the cell, the faces of a cell by
// number), and each face lists its points in the order of the cells and of
// the points within a cell.
#include "meshlib/polymesh/PointAssignment.h"
#include "meshlib/polymesh/MeshRefiner.h"
#include "meshlib/polymesh/NearestCentres.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/tests/PolyMeshTestUtil.h"
#include "meshlib/voxels/CellFaceIndex.h"
#include "meshlib/voxels/VoxelGrid.h"
#include "platform/core/threads/ParallelRanges.h"
#include "platform/geometry/Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int SIDE = 12;        // vertices along x and y
constexpr float SPACING = 2.0f; // between vertices

int CellOf(const CVoxelGrid& grid, float x, float y, float z) {
    const float p[3] = {x, y, z};
    return grid.PointToCell(p);
}

// The face the walk over the candidates in neighbour order gives the point.
int ReferenceFace(const CPolyMesh& mesh, const CVoxelGrid& grid, const tagMESH_POINT& p) {
    const int nCell = CellOf(grid, p.x, p.y, p.z);
    int aCells[27];
    grid.Neighbours26(nCell, aCells);
    aCells[26] = nCell;
    double dBest = FLT_MAX;
    int nBest = -1;
    for (int nAround : aCells) {
        for (int f = 0; f < mesh.m_nFaces; ++f) {
            const VECTORF c = mesh.FaceCentre(mesh.Face(f));
            if (nAround < 0 || CellOf(grid, c.x, c.y, c.z) != nAround)
                continue;
            const double dx = static_cast<double>(c.x) - p.x;
            const double dy = static_cast<double>(c.y) - p.y;
            const double dz = static_cast<double>(c.z) - p.z;
            const double d = dx * dx + dy * dy + dz * dz;
            if (TolGreater(dBest, d)) {
                dBest = d;
                nBest = f;
            }
        }
    }
    return nBest;
}

// A jittered, gently curved triangle grid over a box, with scan points
// scattered over it, points half way between the centres of faces sharing a
// corner (near ties for the nearest centre) and points just across a cell
// side from a face centre.
class PointAssignmentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> jitter(-0.4f, 0.4f);
        for (int j = 0; j < SIDE; ++j)
            for (int i = 0; i < SIDE; ++i) {
                const float x = 10.0f + SPACING * static_cast<float>(i) + jitter(random);
                const float y = 10.0f + SPACING * static_cast<float>(j) + jitter(random);
                AddTestVertex(m_mesh, x, y, 20.0f + 2.0f * std::sin(x / 5.0f) + jitter(random));
            }
        for (int j = 0; j + 1 < SIDE; ++j)
            for (int i = 0; i + 1 < SIDE; ++i) {
                const int v = j * SIDE + i;
                AddTestFace(m_mesh, {v, v + 1, v + SIDE + 1});
                AddTestFace(m_mesh, {v, v + SIDE + 1, v + SIDE});
            }
        std::uniform_real_distribution<float> along(10.0f, 10.0f + SPACING * (SIDE - 1));
        std::uniform_real_distribution<float> height(18.0f, 22.0f);
        for (int n = 0; n < 600; ++n)
            AddPoint(along(random), along(random), height(random));
        for (int f = 0; f + 3 < m_mesh.m_nFaces; f += 3) {
            const VECTORF a = m_mesh.FaceCentre(m_mesh.Face(f));
            const VECTORF b = m_mesh.FaceCentre(m_mesh.Face(f + 3));
            AddPoint((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
        }
        const float boxMin[3] = {5, 5, 10};
        const float boxMax[3] = {40, 40, 30};
        m_grid.Build(boxMin, boxMax, 1.5f);
        AddPointsAcrossCellSides();
        m_grid.AssignPoints(m_aPoints.data(), static_cast<int>(m_aPoints.size()));
    }

    // Points just across the cell side in y or z nearest to a face centre:
    // the centre then lies in a row of cells beside the point's own.
    void AddPointsAcrossCellSides() {
        for (int f = 0; f < m_mesh.m_nFaces; f += 2) {
            const VECTORF c = m_mesh.FaceCentre(m_mesh.Face(f));
            float p[3] = {c.x, c.y, c.z};
            const int nAxis = 1 + (f / 2) % 2;
            const float fWidth = (m_grid.m_vMax[nAxis] - m_grid.m_vMin[nAxis]) /
                                 static_cast<float>(m_grid.CellsAlong(nAxis));
            const float fSide = m_grid.m_vMin[nAxis] +
                                fWidth * std::round((p[nAxis] - m_grid.m_vMin[nAxis]) / fWidth);
            const float fAcross = (f / 4) % 3 == 0 ? 1e-4f : 2e-2f;
            p[nAxis] = p[nAxis] < fSide ? fSide + fAcross : fSide - fAcross;
            AddPoint(p[0], p[1], p[2]);
        }
    }

    void AddPoint(float x, float y, float z) {
        tagMESH_POINT& p = m_aPoints.emplace_back();
        p.nBlock = 0;
        p.x = x;
        p.y = y;
        p.z = z;
    }

    CPolyMesh m_mesh;
    CVoxelGrid m_grid;
    std::vector<tagMESH_POINT> m_aPoints;
};

} // namespace

TEST_F(PointAssignmentFixture, PointsGoToTheFaceOfTheWalkInNeighbourOrder) {
    // The expected lists: cells in ascending order, points in cell order.
    std::vector<std::vector<const tagMESH_POINT*>> aExpected(
        static_cast<std::size_t>(m_mesh.m_nFaces));
    std::size_t nExpected = 0;
    const CCellPoints& points = m_grid.Points();
    for (int nSlot = 0; nSlot < points.GetOccupiedCount(); ++nSlot) {
        for (int i = 0; i < points.GetCount(nSlot); ++i) {
            const tagMESH_POINT& p = points.GetPoint(points.GetIndices(nSlot)[i]);
            const int f = ReferenceFace(m_mesh, m_grid, p);
            if (f >= 0) {
                aExpected[static_cast<std::size_t>(f)].push_back(&p);
                ++nExpected;
            }
        }
    }
    // Points farther than a cell from every face centre go nowhere.
    EXPECT_GT(nExpected, m_aPoints.size() * 3 / 4);
    CMeshRefiner refiner(m_mesh, m_grid);
    // Twice: the second call must start from empty lists.
    for (int nCall = 0; nCall < 2; ++nCall) {
        refiner.ReassignPoints();
        std::size_t nAssigned = 0;
        for (int f = 0; f < m_mesh.m_nFaces; ++f) {
            const CFacePointList& aPoints = m_mesh.Face(f).aPoints;
            const std::vector<const tagMESH_POINT*> aGot(aPoints.begin(), aPoints.end());
            EXPECT_EQ(aGot, aExpected[static_cast<std::size_t>(f)]) << "face " << f;
            nAssigned += aGot.size();
        }
        EXPECT_EQ(nAssigned, nExpected);
    }
}

TEST(NearestCentres, ClearNearestOnlyWhenNoOtherCentreIsAsNear) {
    tagMESH_POINT origin;
    origin.x = origin.y = origin.z = 0.0f;
    CNearestCentres centres;
    EXPECT_EQ(centres.ClearNearest(origin), -1);
    for (float x : {3.0f, 1.0f, 2.0f})
        centres.Add(VECTORF(x, 0, 0));
    EXPECT_EQ(centres.ClearNearest(origin), 1);
    // Nearer than the others by 1e-5 only: the order of the list decides,
    // which ClearNearest leaves to Nearest.
    centres.Add(VECTORF(0, std::sqrt(1.0f - 1e-5f), 0));
    EXPECT_EQ(centres.ClearNearest(origin), -1);
    EXPECT_EQ(centres.Nearest(origin), 1);
}

// ClearNearest as one walk over the list would decide it: the first centre
// at the smallest distance, clear when every other centre is farther by more
// than the margin.
static int ClearNearestByWalk(const std::vector<VECTORF>& aCentres, const tagMESH_POINT& p) {
    std::vector<double> aDistances;
    for (const VECTORF& c : aCentres)
        aDistances.push_back(CNearestCentres::SquaredDistance(c.x, c.y, c.z, p.x, p.y, p.z));
    int nNearest = -1;
    for (std::size_t i = 0; i < aDistances.size(); ++i) {
        if (nNearest < 0 || aDistances[i] < aDistances[static_cast<std::size_t>(nNearest)])
            nNearest = static_cast<int>(i);
    }
    if (nNearest < 0)
        return -1;
    double dNext = CNearestCentres::CLEAR_LIMIT;
    for (std::size_t i = 0; i < aDistances.size(); ++i) {
        if (static_cast<int>(i) != nNearest)
            dNext = std::min(dNext, aDistances[i]);
    }
    const double dNearest = aDistances[static_cast<std::size_t>(nNearest)];
    return dNearest < CNearestCentres::CLEAR_LIMIT &&
                   dNext - dNearest > CNearestCentres::CLEAR_MARGIN
               ? nNearest
               : -1;
}

TEST(NearestCentres, ClearNearestAgreesWithOneWalkOverTheList) {
    // Centres on a coarse lattice: equal distances in any two places of the
    // list (even and odd ones alike), near ties and lists of every length
    // up to 11 come up many times.
    std::mt19937 random(57);
    std::uniform_int_distribution<int> coordinate(-2, 2);
    std::uniform_int_distribution<int> count(0, 11);
    std::uniform_int_distribution<int> nudge(0, 3);
    int nClear = 0;
    int nUnclear = 0;
    for (int nCase = 0; nCase < 4000; ++nCase) {
        std::vector<VECTORF> aCentres(static_cast<std::size_t>(count(random)));
        for (VECTORF& c : aCentres) {
            // A quarter of the centres moved by about the margin.
            const float fNudge = nudge(random) == 0 ? 1.2e-5f : 0.0f;
            c = VECTORF(static_cast<float>(coordinate(random)) + fNudge,
                        static_cast<float>(coordinate(random)),
                        static_cast<float>(coordinate(random)));
        }
        tagMESH_POINT p;
        p.x = 0.5f;
        p.y = 0.0f;
        p.z = 0.0f;
        CNearestCentres centres;
        for (const VECTORF& c : aCentres)
            centres.Add(c);
        const int nExpected = ClearNearestByWalk(aCentres, p);
        ASSERT_EQ(centres.ClearNearest(p), nExpected) << "case " << nCase;
        (nExpected >= 0 ? nClear : nUnclear) += 1;
    }
    // Both answers were asked for often.
    EXPECT_GT(nClear, 500);
    EXPECT_GT(nUnclear, 500);
}

TEST(NearestCentres, EqualNearestInEvenAndOddPlacesIsNotClear) {
    tagMESH_POINT origin;
    origin.x = origin.y = origin.z = 0.0f;
    for (std::size_t nOther = 0; nOther < 5; ++nOther) {
        // The two nearest at places 0 and nOther + 1 of a list of far centres.
        CNearestCentres centres;
        for (std::size_t i = 0; i < 6; ++i) {
            const bool bNearest = i == 0 || i == nOther + 1;
            centres.Add(VECTORF(bNearest ? 1.0f : 3.0f + static_cast<float>(i), 0, 0));
        }
        EXPECT_EQ(centres.ClearNearest(origin), -1) << nOther;
        // Moved a little nearer, the later one is clear.
        centres.Clear();
        for (std::size_t i = 0; i < 6; ++i) {
            const float x =
                i == 0 ? 1.0f : (i == nOther + 1 ? 0.99f : 3.0f + static_cast<float>(i));
            centres.Add(VECTORF(x, 0, 0));
        }
        EXPECT_EQ(centres.ClearNearest(origin), static_cast<int>(nOther + 1)) << nOther;
    }
}

TEST(CellFaceIndexTest, RunsCoverConsecutiveCellsWithTheirCentres) {
    CCellFaceIndex index;
    const std::vector<VECTORF> aCentres = {VECTORF(0, 0, 0), VECTORF(1, 2, 3), VECTORF(4, 5, 6),
                                           VECTORF(7, 8, 9)};
    index.Add(5, 3);
    index.Add(4, 1);
    index.Add(9, 0);
    index.Add(5, 2);
    index.Finish(aCentres);
    CCellFaceIndex::CForwardReader reader(index);
    const auto [nBegin, nEnd] = reader.Run(3, 6);
    ASSERT_EQ(nEnd - nBegin, 3u);
    const int aFaces[] = {1, 2, 3};
    for (std::size_t i = 0; i < 3; ++i) {
        const int f = aFaces[i];
        EXPECT_EQ(index.FaceAt(nBegin + i), f);
        EXPECT_EQ(index.CentreX()[nBegin + i], aCentres[static_cast<std::size_t>(f)].x);
        EXPECT_EQ(index.CentreZ()[nBegin + i], aCentres[static_cast<std::size_t>(f)].z);
    }
    const auto [nLate, nLateEnd] = reader.Run(7, 9);
    EXPECT_EQ(nLateEnd - nLate, 1u);
    EXPECT_EQ(index.FaceAt(nLate), 0);
    // Behind the reader: found afresh.
    const auto [nAgain, nAgainEnd] = reader.Run(4, 4);
    EXPECT_EQ(nAgainEnd - nAgain, 1u);
    EXPECT_EQ(index.FaceAt(nAgain), 1);
}

TEST(PointAssignment, FacesGetTheirPointsInTheOrderGivenAfterThoseTheyHad) {
    CPolyMesh mesh;
    for (int v = 0; v < 4; ++v)
        AddTestVertex(mesh, static_cast<float>(v), static_cast<float>(v * v), 0.0f);
    AddTestFace(mesh, {0, 1, 2});
    AddTestFace(mesh, {1, 3, 2});
    AddTestFace(mesh, {0, 3, 1});
    tagMESH_POINT aPoints[7];
    mesh.Face(1).aPoints.push_back(&aPoints[6]);
    CPointAssignment assigned;
    const int aFaces[] = {2, 0, 2, 2, 0, 2};
    for (int i = 0; i < 6; ++i)
        assigned.Add(aFaces[i], &aPoints[i]);
    assigned.HandOut(mesh);
    EXPECT_EQ(mesh.Face(0).aPoints, (std::vector<tagMESH_POINT*>{&aPoints[1], &aPoints[4]}));
    EXPECT_EQ(mesh.Face(1).aPoints, std::vector<tagMESH_POINT*>{&aPoints[6]});
    EXPECT_EQ(mesh.Face(2).aPoints,
              (std::vector<tagMESH_POINT*>{&aPoints[0], &aPoints[2], &aPoints[3], &aPoints[5]}));
    // Cleared, it hands out nothing again.
    assigned.Clear();
    assigned.HandOut(mesh);
    EXPECT_EQ(mesh.Face(0).aPoints.size(), 2u);
}

TEST(PointAssignment, PartsGivenApartAreHandedOutAsOneListInPartOrder) {
    // The same points given as one list and as three parts, one of them
    // empty: every face gets the same points in the same order, and so do
    // the sorted coordinates.
    const int aFaces[] = {2, 0, 1, 2, 0, 2, 1, 0};
    tagMESH_POINT aPoints[8];
    for (int i = 0; i < 8; ++i) {
        aPoints[i].x = static_cast<float>(i);
        aPoints[i].y = static_cast<float>(10 + i);
        aPoints[i].z = static_cast<float>(20 + i);
    }
    auto makeMesh = [](CPolyMesh& mesh) {
        for (int v = 0; v < 4; ++v)
            AddTestVertex(mesh, static_cast<float>(v), static_cast<float>(v * v), 0.0f);
        AddTestFace(mesh, {0, 1, 2});
        AddTestFace(mesh, {1, 3, 2});
        AddTestFace(mesh, {0, 3, 1});
    };
    CPolyMesh whole;
    makeMesh(whole);
    CPointAssignment one;
    for (int i = 0; i < 8; ++i)
        one.Add(aFaces[i], &aPoints[i]);
    one.HandOut(whole);

    CPolyMesh parted;
    makeMesh(parted);
    tagGIVEN_POINTS aParts[3];
    for (int i = 0; i < 8; ++i)
        aParts[i < 3 ? 0 : 2].Add(aFaces[i], &aPoints[i]);
    const tagGIVEN_POINTS* apParts[] = {&aParts[0], &aParts[1], &aParts[2]};
    CPointAssignment assigned;
    assigned.HandOut(parted, apParts);

    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(parted.Face(f).aPoints, whole.Face(f).aPoints) << f;
        EXPECT_EQ(assigned.FirstOf(f), one.FirstOf(f)) << f;
    }
    CLargeBuffer<float> aWholeCoords;
    CLargeBuffer<float> aPartedCoords;
    one.TakeSortedCoords(aWholeCoords);
    assigned.TakeSortedCoords(aPartedCoords);
    EXPECT_EQ(aPartedCoords, aWholeCoords);
    ASSERT_EQ(aPartedCoords.size(), 24u);
    // Face 0's points come first: 1, 4, 7 in the order given.
    EXPECT_EQ(aPartedCoords[3], 4.0f);
    EXPECT_EQ(aPartedCoords[7], 17.0f);
}

TEST(PointAssignment, HandOutOnAPoolGivesEveryFaceTheSameList) {
    // Enough faces for the hand-out to cut them into spans for several
    // threads; points given in four parts, to faces in no order, with every
    // face of the last span left empty.
    constexpr int FACES = 30000;
    auto makeMesh = [](CPolyMesh& mesh) {
        for (int v = 0; v < 3; ++v)
            AddTestVertex(mesh, static_cast<float>(v), static_cast<float>(v * v), 0.0f);
        for (int f = 0; f < FACES; ++f) {
            const int aCorners[] = {0, 1, 2};
            mesh.AddFace(aCorners, 3).nId = f;
        }
    };
    std::vector<tagMESH_POINT> aPoints(100000);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> face(0, FACES * 3 / 4);
    tagGIVEN_POINTS aParts[4];
    for (std::size_t i = 0; i < aPoints.size(); ++i) {
        aPoints[i].x = static_cast<float>(i);
        aParts[i % 4 == 3 ? 3 : i * 4 / aPoints.size()].Add(face(random), &aPoints[i]);
    }
    const tagGIVEN_POINTS* apParts[] = {&aParts[0], &aParts[1], &aParts[2], &aParts[3]};

    CPolyMesh alone;
    makeMesh(alone);
    CPointAssignment assignedAlone;
    assignedAlone.HandOut(alone, apParts, nullptr);
    CPolyMesh pooled;
    makeMesh(pooled);
    CParallelRanges pool(3);
    CPointAssignment assignedPooled;
    assignedPooled.HandOut(pooled, apParts, &pool);

    std::size_t nHanded = 0;
    for (int f = 0; f < FACES; ++f) {
        ASSERT_EQ(pooled.Face(f).aPoints, alone.Face(f).aPoints) << f;
        ASSERT_EQ(assignedPooled.FirstOf(f), assignedAlone.FirstOf(f)) << f;
        nHanded += alone.Face(f).aPoints.size();
        // A face's points keep the order they were given in: part by part.
        const CFacePointList& aList = alone.Face(f).aPoints;
        for (std::size_t i = 1; i < aList.size(); ++i) {
            const auto nPrevious = aList[i - 1] - aPoints.data();
            const auto nThis = aList[i] - aPoints.data();
            const auto partOf = [&](std::ptrdiff_t n) {
                return n % 4 == 3 ? 3 : n * 4 / static_cast<std::ptrdiff_t>(aPoints.size());
            };
            ASSERT_TRUE(partOf(nPrevious) < partOf(nThis) ||
                        (partOf(nPrevious) == partOf(nThis) && nPrevious < nThis));
        }
    }
    EXPECT_EQ(nHanded, aPoints.size());
    CLargeBuffer<float> aAloneCoords;
    CLargeBuffer<float> aPooledCoords;
    assignedAlone.TakeSortedCoords(aAloneCoords);
    assignedPooled.TakeSortedCoords(aPooledCoords);
    EXPECT_EQ(aPooledCoords, aAloneCoords);
}
