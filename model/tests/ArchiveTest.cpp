// Archive forms of vertices, grids, facets and whole objects, and the refusal
// of malformed archives.
#include "ArchiveBytes.h"
#include "TestObject.h"
#include "model/files/ArchiveIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Stores a vertex, checks the fields at fixed byte offsets, then loads it back over a vertex that
// already holds a ridge, a facet and a view vertex, to show which fields the archive carries and
// which a load leaves alone.
TEST(Archive, VertexIsEightInt32AndKeepsLinks) {
    CVertex v(-1, 2, 3, 7);
    v.m_vWorld = VECTORF(1.5f, -2.0f, 0.25f);
    v.m_dwFlags = VERTEX_VALID | VERTEX_SELECTED;
    const auto bytes = Store([&](CArchive& ar) { v.Serialize(ar); });
    // Eight 4-byte fields. The checks pin four of them: the number at offset 0, raw x at 4, world
    // x as float bits at 16 and the flag word at 28, which reads 5 for VERTEX_VALID |
    // VERTEX_SELECTED.
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(IntAt(bytes, 0), 7);
    EXPECT_EQ(IntAt(bytes, 4), -1);
    float wx;
    std::memcpy(&wx, bytes.data() + 16, 4);
    EXPECT_EQ(wx, 1.5f);
    EXPECT_EQ(IntAt(bytes, 28), 5);

    CVertex loaded;
    // The ridge and the one-entry facet list are set before the load; both survive it, so the
    // archive neither writes nor clears them.
    loaded.m_nRidge = 9;
    loaded.AddFacet(4);
    CVertex* viewStandIn = &loaded;
    // Any non-null value works here: the load must reset the view link to nullptr.
    loaded.m_pViewVertex = reinterpret_cast<CGLViewVertex*>(viewStandIn);
    // LoadBytes gives -1 when the load completes, and the CArchiveException cause otherwise, as
    // the later tests compare.
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
    EXPECT_EQ(loaded.m_nNumber, 7);
    EXPECT_EQ(loaded.m_ptRaw.x, -1);
    EXPECT_EQ(loaded.m_vWorld.z, 0.25f);
    EXPECT_EQ(loaded.m_dwFlags, VERTEX_VALID | VERTEX_SELECTED);
    EXPECT_EQ(loaded.m_pViewVertex, nullptr);
    EXPECT_EQ(loaded.m_nRidge, 9);
    EXPECT_EQ(loaded.m_arFacets.GetSize(), 1);
}

// A row of four vertices numbered 0 to 3, a triangle 0-1-2 and a quad 0-1-2-3, whose corners point
// into that row.
class MeshFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Sized once, before any address is taken, because the facets below keep pointers into the
        // row.
        row.SetSize(4);
        for (int i = 0; i < 4; ++i) {
            row[i].m_nNumber = i;
        }
        CFacet f;
        f.m_nCount = 3;
        f.m_pVertex[0] = &row[0];
        f.m_pVertex[1] = &row[1];
        f.m_pVertex[2] = &row[2];
        facets.Add(f);
        // Reuses f, so the quad keeps the triangle's first three corners and only adds the fourth.
        f.m_nCount = 4;
        f.m_pVertex[3] = &row[3];
        facets.Add(f);
    }
    CVertexArray row;
    CFacetArray facets;
};

TEST_F(MeshFixture, FacetsLoadInBothFormsNumberedAndLinked) {
    const auto bytes = Store([&](CArchive& ar) { facets.Serialize(ar, row); });
    // Facet count (4), then per facet a corner count (4) and 4 bytes per corner: 4 + (4 + 12) + (4
    // + 16) = 40 bytes.
    ASSERT_EQ(bytes.size(), 4u + 4 + 12 + 4 + 16);
    // The triangle's corner count sits at 4, and the quad's at 4 + 4 + 12 = 20.
    EXPECT_EQ(IntAt(bytes, 4), 3);
    EXPECT_EQ(IntAt(bytes, 20), 4);

    CVertexArray other;
    other.SetSize(4);
    CFacetArray byArray;
    // Stored corner numbers are turned into addresses in the array passed to the load, here other
    // rather than row.
    ASSERT_EQ(LoadBytes(bytes, [&](CArchive& ar) { byArray.Serialize(ar, other); }), -1);
    ASSERT_EQ(byArray.GetSize(), 2);
    EXPECT_EQ(byArray[1].m_nNumber, 1);
    EXPECT_EQ(byArray[1].m_pVertex[3], &other[3]);
    // Loading also enters each facet into its corners' lists. Vertex 0 is in both facets, so it
    // has 2 entries; vertex 3 is only in the quad, so it has 1.
    EXPECT_EQ(other[0].m_arFacets.GetSize(), 2);
    EXPECT_EQ(other[3].m_arFacets.GetSize(), 1);

    CVertexPtrArray pointers;
    pointers.SetFromArray(other);
    CFacetArray byPointer;
    // The same bytes load through an array of pointers to other's vertices and resolve to the same
    // addresses.
    ASSERT_EQ(LoadBytes(bytes, [&](CArchive& ar) { byPointer.Serialize(ar, pointers); }), -1);
    EXPECT_EQ(byPointer[0].m_nNumber, 0);
    EXPECT_EQ(byPointer[0].m_pVertex[2], &other[2]);
}

TEST_F(MeshFixture, FacetsWithBadNumbersOrCountsAreRefused) {
    const auto good = Store([&](CArchive& ar) { facets.Serialize(ar, row); });
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
    };
    // Offsets in the 40 bytes: 0 is the facet count, 4 the triangle's corner count, 8 to 16 its
    // corners, 20 the quad's corner count. Number 4 is one past the four-vertex row. Counts 0 and
    // 5 are refused, while 3 and 4 pass.
    const Case cases[] = {
        {"vertex number past the array", 12, 4},
        {"negative vertex number", 8, -1},
        {"huge vertex number", 16, 0x7FFFFFFF},
        {"corner count 5", 20, 5},
        {"corner count 0", 4, 0},
        {"negative facet count", 0, -2},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so only one field is spoilt at a time.
        auto bytes = good;
        PutInt(bytes, c.offset, c.value);
        // A new target each time, so no facet list filled by an earlier case remains.
        CVertexArray target;
        target.SetSize(4);
        CFacetArray loaded;
        EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar, target); }),
                  CArchiveException::badIndex)
            << c.what;
    }
    // A count larger than the data ends in the end of file, not in a huge allocation.
    auto bytes = good;
    PutInt(bytes, 0, 0x7FFFFFFF);
    CFacetArray loaded;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar, row); }),
              CArchiveException::endOfFile);
}

// A facet array read from a damaged file (an undo file cut short, say) keeps
// the facets read before the failing one, and their corners' lists name
// them, so that unlinking and deleting them later leaves no stale number.
TEST(Archive, FacetsReadBeforeAFailingOneAreLinked) {
    CVertexArray row;
    row.SetSize(5);
    for (int i = 0; i < 5; ++i) {
        row[i].m_nNumber = i;
    }
    // Facets 0-1-2, 1-2-3-4 and 2-3-4, each of them in turn spoilt.
    CFacetArray facets;
    for (const std::vector<int>& corners :
         {std::vector<int>{0, 1, 2}, std::vector<int>{1, 2, 3, 4}, std::vector<int>{2, 3, 4}}) {
        CFacet f;
        f.m_nCount = static_cast<int32_t>(corners.size());
        for (size_t k = 0; k < corners.size(); ++k) {
            f.m_pVertex[k] = &row[corners[k]];
        }
        facets.Add(f);
    }
    // 4 bytes of count, then the triangle (16 bytes), the quad (20) and the second triangle (16):
    // 56 bytes in all.
    const auto good = Store([&](CArchive& ar) { facets.Serialize(ar, row); });
    // Offsets of each facet's corner count in the bytes.
    const size_t facetAt[3] = {4, 4 + 16, 4 + 16 + 20};
    struct Case {
        const char* what;
        int failing;   // the facet that cannot be read
        size_t offset; // from that facet's start
        int32_t value;
        bool cut; // the bytes end at the spoilt value instead
    };
    // Offset 16 in the quad is its fourth corner (count at 0, corners at 4 to 16), and 99 names no
    // vertex. A corner count of 2 is refused, like 7. The cut keeps the third facet's count and
    // first corner, since the bytes end at 40 + 8 = 48.
    const Case cases[] = {
        {"the first facet's corner count", 0, 0, 7, false},
        {"the second facet's last corner", 1, 16, 99, false},
        {"the third facet's corner count", 2, 0, 2, false},
        {"the file ending inside the third facet", 2, 8, 0, true},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        const size_t at = facetAt[c.failing] + c.offset;
        if (c.cut) {
            bytes.resize(at);
        } else {
            PutInt(bytes, at, c.value);
        }
        CVertexArray target;
        target.SetSize(5);
        CFacetArray loaded;
        // Any failure code is accepted; what matters is the state of the vertex lists afterwards.
        EXPECT_NE(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar, target); }), -1)
            << c.what;
        for (int v = 0; v < 5; ++v) {
            std::vector<DWORD> expected;
            // The expected list is the numbers of the facets before the failing one that touch
            // vertex v. With the third facet failing, vertex 2 expects {0, 1}, vertex 0 expects
            // {0} and vertex 4 expects {1}; with the first failing, every list stays empty.
            for (int f = 0; f < c.failing; ++f) {
                // facets points into row, so row is the reference here, while the lists checked
                // are target's.
                if (facets[f].HasVertex(&row[v])) {
                    expected.push_back(static_cast<DWORD>(f));
                }
            }
            const CFacetNumberList& list = target[v].m_arFacets;
            EXPECT_EQ(std::vector<DWORD>(list.begin(), list.end()), expected)
                << c.what << ", vertex " << v;
        }
    }
}

TEST(Archive, GridCountsThatLieEndInAnErrorNotAnAllocation) {
    CVertex2DArray grid;
    auto* r = new CVertexArray;
    r->SetSize(2);
    grid.Add(r);
    const auto good = Store([&](CArchive& ar) { grid.Serialize(ar); });
    // Row count, the one row's vertex count, then two 32-byte vertices: 72 bytes.
    ASSERT_EQ(good.size(), 4u + 4 + 2 * 32);
    // Offset 0 is the row count and offset 4 the first row's vertex count; each value, huge or
    // negative, must end the load with an error code.
    for (auto [offset, value] :
         {std::pair<size_t, int32_t>{0, 0x7FFFFFFF}, {4, 0x7FFFFFFF}, {0, -1}, {4, INT32_MIN}}) {
        auto bytes = good;
        PutInt(bytes, offset, value);
        CVertex2DArray loaded;
        EXPECT_NE(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), -1)
            << offset << " " << value;
    }
    CVertex2DArray loaded;
    auto* stale = new CVertexArray;
    // The grid already holds an empty row before the load. Afterwards it has exactly one row of
    // two, so loading replaces the rows rather than appending.
    loaded.Add(stale);
    ASSERT_EQ(LoadBytes(good, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
    ASSERT_EQ(loaded.GetSize(), 1);
    EXPECT_EQ(loaded[0]->GetSize(), 2);
}

// An object with an area, one row of two vertices, a non-trivial matrix, material,
// scanning direction and names.
void Fill(CTestObject& obj) {
    obj.Reset();
    obj.m_nKind = 1;
    obj.m_header.nAxisRotReso = 33;
    obj.m_nScanTime = 3725;
    obj.m_bVisible = 0;
    obj.m_nNextVertexNo = 2;
    // The fourth value 0 leaves the second point invalid, which the layout test checks after
    // loading.
    obj.AddRow({{1, 2, 3, 1}, {4, 5, 6, 0}});
    obj.m_matrix[13] = 42.0f;
    obj.m_material.shininess = 7.0f;
    obj.m_vScanDir = VECTORF(0, 0, -1);
    obj.SetName("Surface-1");
    obj.SetGroupName("Plane-1");
}

TEST(Archive, ObjectLayoutOrderAndSizes) {
    CTestObject obj;
    Fill(obj);
    const auto bytes = Store([&](CArchive& ar) { obj.Serialize(ar); });
    // Running offsets: the kind int at 0, an 88-byte header from 4, then at 92 an area length plus
    // a 56-byte block, 24 bytes of fields at 152, the grid at 176 (4 + 4 + 2 × 32), a 16-float
    // matrix at 248, 84 bytes of material at 312, a 12-byte direction at 396 and the names at 408.
    const size_t header = 4, area = header + 88, fields = area + 4 + 56, grid = fields + 24;
    const size_t matrix = grid + 4 + 4 + 2 * 32, material = matrix + 64, dir = material + 84;
    const size_t names = dir + 12;
    // The names take "Surface-1" and "Plane-1" with their NULs, 10 + 8 bytes, for 426 in all.
    ASSERT_EQ(bytes.size(), names + 10 + 8);
    EXPECT_EQ(IntAt(bytes, 0), 1);
    // The 19th int of the header, index 18, holds the axis rotation resolution.
    EXPECT_EQ(IntAt(bytes, header + 18 * 4), 33);
    EXPECT_EQ(IntAt(bytes, area), 56);
    EXPECT_EQ(IntAt(bytes, area + 4), 56) << "the length appears twice";
    EXPECT_EQ(IntAt(bytes, fields), 3725);
    EXPECT_EQ(IntAt(bytes, fields + 4), 0);
    EXPECT_EQ(IntAt(bytes, fields + 12), 1) << "reserved field 8";
    EXPECT_EQ(IntAt(bytes, fields + 16), 4) << "next vertex number after two points";
    EXPECT_EQ(IntAt(bytes, grid), 1);
    EXPECT_EQ(IntAt(bytes, grid + 4), 2);
    float f;
    std::memcpy(&f, bytes.data() + matrix + 13 * 4, 4);
    EXPECT_EQ(f, 42.0f);
    std::memcpy(&f, bytes.data() + material + 20 * 4, 4);
    EXPECT_EQ(f, 7.0f);
    std::memcpy(&f, bytes.data() + dir + 8, 4);
    EXPECT_EQ(f, -1.0f);
    EXPECT_EQ(std::memcmp(bytes.data() + names, "Surface-1\0Plane-1\0", 18), 0);

    CTestObject loaded;
    // Made non-null so that the load's reset of the buffer link to nullptr can be seen.
    loaded.m_pBuffer = reinterpret_cast<IGLViewVertexBuffer*>(&loaded);
    ASSERT_EQ(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
    EXPECT_EQ(loaded.m_pBuffer, nullptr);
    EXPECT_EQ(loaded.m_nKind, 1);
    EXPECT_EQ(loaded.m_header.nAxisRotReso, 33);
    ASSERT_NE(loaded.GetAreaParam(), nullptr);
    EXPECT_EQ(loaded.GetAreaParam()->x2, 6069);
    EXPECT_EQ(loaded.m_nScanTime, 3725);
    EXPECT_EQ(loaded.m_bVisible, 0);
    ASSERT_EQ(loaded.m_grid.GetSize(), 1);
    EXPECT_EQ(loaded.m_grid[0]->GetAt(1).m_ptRaw.z, 6);
    EXPECT_FALSE(loaded.m_grid[0]->GetAt(1).IsValid());
    EXPECT_EQ(loaded.m_matrix[13], 42.0f);
    EXPECT_EQ(loaded.m_material.shininess, 7.0f);
    EXPECT_TRUE(loaded.m_vScanDir == VECTORF(0, 0, -1));
    EXPECT_STREQ(loaded.GetName(), "Surface-1");
    EXPECT_STREQ(loaded.GetGroupName(), "Plane-1");
}

TEST(Archive, ObjectWithoutAreaStaysWithoutArea) {
    CTestObject obj;
    const auto bytes = Store([&](CArchive& ar) { obj.Serialize(ar); });
    // A default object writes area length 0 at offset 92, the place the layout test finds 56.
    EXPECT_EQ(IntAt(bytes, 92), 0);
    CTestObject loaded;
    // Reset before loading; the length 0 read from the archive still leaves the object without an
    // area.
    loaded.Reset();
    ASSERT_EQ(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
    EXPECT_EQ(loaded.GetAreaParam(), nullptr);
    CString text;
    loaded.GetPropertyText(text); // reads no area
    EXPECT_FALSE(text.IsEmpty());
}

TEST(Archive, MalformedObjectsGiveTheErrorNeverACrash) {
    CTestObject obj;
    Fill(obj);
    const auto good = Store([&](CArchive& ar) { obj.Serialize(ar); });
    // Every truncation.
    for (size_t n = 0; n < good.size(); ++n) {
        const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<long>(n));
        CTestObject loaded;
        EXPECT_NE(LoadBytes(cut, [&](CArchive& ar) { loaded.Serialize(ar); }), -1) << n;
    }
    // Area lengths outside the known sizes, and an inner size that disagrees.
    for (auto [offset, value] :
         {std::pair<size_t, int32_t>{92, 1000}, {92, 40}, {92, -56}, {92, 0x7FFFFFFF}, {96, 44}}) {
        auto bytes = good;
        PutInt(bytes, offset, value);
        CTestObject loaded;
        EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }),
                  CArchiveException::badIndex)
            << offset << " " << value;
    }
}

TEST(Archive, LongNamesAreCutWhileTheStreamStaysInStep) {
    CTestObject obj;
    const auto bytes = Store([&](CArchive& ar) { obj.Serialize(ar); });
    // Replace the empty name by 40 letters and a NUL; the group stays empty.
    std::vector<BYTE> longer(bytes.begin(), bytes.end() - 2);
    for (int i = 0; i < 40; ++i) {
        longer.push_back('n');
    }
    longer.push_back(0);
    longer.push_back('g');
    longer.push_back(0);
    CTestObject loaded;
    ASSERT_EQ(LoadBytes(longer, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
    // The name keeps its first 31 letters, yet all 40 and the NUL are consumed, so the group name
    // after them still reads as "g".
    EXPECT_EQ(std::strlen(loaded.GetName()), 31u);
    EXPECT_STREQ(loaded.GetGroupName(), "g");
}

} // namespace
