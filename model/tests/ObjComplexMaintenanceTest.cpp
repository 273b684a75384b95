// Keeping the container's objects in order: the sub-scan tree flattened and
// rebuilt from the tree paths (also from damaged paths), default names,
// deletion anywhere in the tree, queries, and the object-list archive.
#include "ArchiveBytes.h"
#include "FakeViewEngine.h"
#include "ScanBlocks.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Heap-allocated and owned by whichever container or parent it is added to; its area defaults to
// 0..100 square at pitch 10.
CTestRect* NewRect(const char* name, int x1 = 0, int y1 = 0, int x2 = 100, int y2 = 100) {
    auto* surface = new CTestRect;
    surface->Reset();
    SetArea(*surface, x1, y1, x2, y2, 10);
    surface->SetName(name);
    return surface;
}

// Sets both the child link and the parent link of the tree.
void Attach(C3DRectObject* parent, C3DRectObject* child) {
    parent->m_subScans.push_back(child);
    child->m_pParent = parent;
}

// Prints an object as its name followed by its sub-scans in parentheses, recursively and separated
// by spaces.
std::string Tree(const C3DObject* object) {
    std::string text = object->GetName();
    const auto* surface = dynamic_cast<const C3DRectObject*>(object);
    if (surface != nullptr && !surface->m_subScans.empty()) {
        text += "(";
        for (const C3DRectObject* child : surface->m_subScans) {
            text += Tree(child) + (child == surface->m_subScans.back() ? "" : " ");
        }
        text += ")";
    }
    return text;
}

std::string Trees(const C3DObjArray& list) {
    std::string text;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        text += (i > 0 ? " " : "") + Tree(list[i]);
    }
    return text;
}

std::string Path(const C3DObject* object) {
    const char* group = object->GetGroupName();
    // A group name starting with byte 0x01 holds a tree path and is shown as "path" followed by
    // it; any other group name is returned as it is.
    return group[0] == '\x01' ? std::string("path ") + (group + 1) : group;
}

class ObjComplexMaintenance : public ::testing::Test {
protected:
    ScopedTestObjectMaker maker;
    C3DObjComplex complex;

    // P with sub-scans A (with its own sub-scan C) and B, then Q.
    void BuildTree() {
        // A lies inside P's area, C inside A's and B inside P's.
        CTestRect* p = NewRect("P");
        CTestRect* a = NewRect("A", 10, 10, 40, 40);
        Attach(p, a);
        Attach(a, NewRect("C", 20, 20, 30, 30));
        Attach(p, NewRect("B", 60, 60, 90, 90));
        complex.Add(p);
        complex.Add(NewRect("Q"));
        complex.RebuildHierarchy();
    }
};

TEST_F(ObjComplexMaintenance, FlattenAndRebuildGiveTheSameTreeBack) {
    BuildTree();
    EXPECT_EQ(Trees(complex), "P(A(C) B) Q");
    // Flattening lists each sub-scan after its parent, depth first, and clears every parent link.
    complex.FlattenHierarchy();
    EXPECT_EQ(Trees(complex), "P A C B Q");
    // A path names the parent: A and B hold "0" for top-level object 0, and C holds "0,0" for
    // sub-scan 0 of that object.
    EXPECT_EQ(Path(complex[1]), "path 0");
    EXPECT_EQ(Path(complex[2]), "path 0,0");
    EXPECT_EQ(Path(complex[3]), "path 0");
    for (INT_PTR i = 0; i < complex.GetSize(); ++i) {
        EXPECT_EQ(static_cast<C3DRectObject*>(complex[i])->m_pParent, nullptr);
    }
    // Rebuilding returns the count of top-level objects, here P and Q.
    EXPECT_EQ(complex.RebuildHierarchy(), 2);
    EXPECT_EQ(Trees(complex), "P(A(C) B) Q");
    C3DObjArray all, surfaces;
    complex.CollectAll(all);
    complex.CollectRectObjects(surfaces);
    // CollectAll lists every object, sub-scans included, depth first; CollectRectObjects finds all
    // five surfaces.
    EXPECT_EQ(Trees(all), "P(A(C) B) A(C) C B Q");
    EXPECT_EQ(surfaces.GetSize(), 5);
}

TEST_F(ObjComplexMaintenance, APathOfTwoIndexesNamesASubScanOfASubScan) {
    BuildTree();
    complex.FlattenHierarchy();
    CTestRect* d = NewRect("D", 70, 70, 80, 80);
    // Sub-scan 1 of object 0 is B, so D becomes B's sub-scan.
    d->SetGroupName("\x01"
                    "0,1");
    complex.Add(d);
    complex.RebuildHierarchy();
    EXPECT_EQ(Trees(complex), "P(A(C) B(D)) Q");
    EXPECT_EQ(Path(d), "path 0,1");
}

TEST_F(ObjComplexMaintenance, DamagedTreePathsLeaveTheObjectAtTheTopLevel) {
    struct Case {
        const char* what;
        const char* path;
        bool lineFirst; // the first object is a line object
    };
    // Paths to missing objects, to X itself, to Q after X, to a line object as parent, or that are
    // empty or hold text or numbers no int holds.
    const Case cases[] = {
        {"index beyond the list",
         "\x01"
         "7",
         false},
        {"sub-scan index beyond the parent's",
         "\x01"
         "0,3",
         false},
        {"forward reference",
         "\x01"
         "2",
         false},
        {"self reference",
         "\x01"
         "1",
         false},
        {"parent not a surface",
         "\x01"
         "0",
         true},
        {"not a number",
         "\x01"
         "0,x",
         false},
        {"empty path", "\x01", false},
        {"empty index",
         "\x01"
         "0,,1",
         false},
        {"huge index",
         "\x01"
         "99999999999",
         false},
    };
    for (const Case& c : cases) {
        C3DObjComplex list;
        if (c.lineFirst) {
            auto* line = MakeTestScanObject(ScanObjectClass::Line);
            line->SetName("L");
            list.Add(line);
        } else {
            list.Add(NewRect("P"));
        }
        CTestRect* child = NewRect("X");
        child->SetGroupName(c.path);
        list.Add(child);
        list.Add(NewRect("Q"));
        // X stays a top-level object, leaving three, and loses its damaged path.
        EXPECT_EQ(list.RebuildHierarchy(), 3) << c.what;
        EXPECT_EQ(child->m_pParent, nullptr) << c.what;
        EXPECT_STREQ(child->GetGroupName(), "") << c.what;
    }
}

TEST_F(ObjComplexMaintenance, DeletingASubScanRewritesPathsAndATopLevelObjectTakesItsTree) {
    BuildTree();
    C3DRectObject* p = static_cast<C3DRectObject*>(complex[0]);
    C3DRectObject* a = p->m_subScans[0];
    C3DRectObject* b = p->m_subScans[1];
    // Deleting A also removes its sub-scan C.
    complex.DeleteObject(a);
    EXPECT_EQ(Trees(complex), "P(B) Q");
    // B still names P, object 0, as its parent.
    EXPECT_EQ(Path(b), "path 0");
    // Deleting P removes it with its whole tree.
    complex.DeleteObject(p);
    EXPECT_EQ(Trees(complex), "Q");
    // A null object is ignored.
    complex.DeleteObject(nullptr);
    EXPECT_EQ(complex.GetSize(), 1);
}

TEST_F(ObjComplexMaintenance, DefaultNamesOfUnnamedObjectsStartANewPlaneAtTheFirstSurface) {
    complex.Add(NewRect("Surface-1"));
    complex.Add(NewRect(""));
    complex.AssignDefaultNames(TRUE);
    EXPECT_STREQ(complex[0]->GetName(), "Surface-1");
    // The unnamed surface also gets Surface-1, next to one already named Surface-1.
    EXPECT_STREQ(complex[1]->GetName(), "Surface-1");
    EXPECT_STREQ(complex[1]->GetGroupName(), ""); // no table divisions: no plane group
}

TEST_F(ObjComplexMaintenance, DefaultNamesGroupTableSurfacesOfOneAreaIntoAPlane) {
    for (int s = 0; s < 4; ++s) {
        // The fourth surface has a narrower area, so it is the one that starts Plane-2.
        CTestRect* surface = NewRect("", 0, 0, s == 3 ? 50 : 100, 100);
        surface->m_header.nRotateAxis = 1;
        surface->m_header.nAxisRotReso = 4;
        surface->GetAreaParam()->nSurfaceIndex = s;
        complex.Add(surface);
    }
    C3DObject* rotary = MakeTestScanObject(ScanObjectClass::Rotary);
    rotary->Reset();
    rotary->m_header.nCoordSys[0] = ROTARY;
    complex.Add(rotary);
    C3DObject* line = MakeTestScanObject(ScanObjectClass::Line);
    line->Reset();
    complex.Add(line);
    C3DObject* point = MakeTestScanObject(ScanObjectClass::Point);
    point->Reset();
    complex.Add(point);
    // Surfaces are numbered within their plane, restarting at Surface-1 in Plane-2; rotary, line
    // and point scans get their own counters and no group.
    complex.AssignDefaultNames(FALSE);
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < complex.GetSize(); ++i) {
        names.push_back(std::string(complex[i]->GetName()) + "/" + complex[i]->GetGroupName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Surface-1/Plane-1", "Surface-2/Plane-1",
                                               "Surface-3/Plane-1", "Surface-1/Plane-2",
                                               "Rotary-1/", "Line-1/", "Point-1/"}));
}

TEST_F(ObjComplexMaintenance, DefaultNamesAtTheTopOfIntTakeTheLowestNumbersFree) {
    struct Named {
        ScanObjectClass cls;
        const char* name; // empty: to be named
        const char* group;
    };
    struct Case {
        const char* what;
        std::vector<Named> objects;
        std::vector<std::string> names; // name/group of each object afterwards
    };
    // Taken numbers, the largest int among them, are skipped, so the lowest free ones are used: 2
    // then 4 for the rotaries, Plane-1, Line-2 and Point-1; a number too large for an int reserves
    // nothing.
    const Case cases[] = {
        {"rotary",
         {{ScanObjectClass::Rotary, "Rotary-2147483647", ""},
          {ScanObjectClass::Rotary, "Rotary-1", ""},
          {ScanObjectClass::Rotary, "Rotary-3", ""},
          {ScanObjectClass::Rotary, "", ""},
          {ScanObjectClass::Rotary, "", ""}},
         {"Rotary-2147483647/", "Rotary-1/", "Rotary-3/", "Rotary-2/", "Rotary-4/"}},
        {"plane group",
         {{ScanObjectClass::Plane, "Surface-1", "Plane-2147483647"},
          {ScanObjectClass::Plane, "", ""}},
         {"Surface-1/Plane-2147483647", "Surface-1/Plane-1"}},
        {"lines",
         {{ScanObjectClass::Line, "Line-1", "Lines-2147483647"}, {ScanObjectClass::Line, "", ""}},
         {"Line-1/Lines-2147483647", "Line-2/"}},
        {"points",
         {{ScanObjectClass::Point, "Point-2147483647", "Points-2147483647"},
          {ScanObjectClass::Point, "", ""}},
         {"Point-2147483647/Points-2147483647", "Point-1/"}},
        {"a number no int holds",
         {{ScanObjectClass::Rotary, "Rotary-99999999999", ""}, {ScanObjectClass::Rotary, "", ""}},
         {"Rotary-99999999999/", "Rotary-1/"}},
    };
    for (const Case& c : cases) {
        C3DObjComplex objects;
        for (const Named& n : c.objects) {
            C3DObject* object = MakeTestScanObject(n.cls);
            object->Reset();
            if (n.cls == ScanObjectClass::Rotary) {
                object->m_header.nCoordSys[0] = ROTARY;
            } else if (n.cls == ScanObjectClass::Plane) {
                object->m_header.nRotateAxis = 1;
                object->m_header.nAxisRotReso = 4;
            }
            object->SetName(n.name);
            object->SetGroupName(n.group);
            objects.Add(object);
        }
        objects.AssignDefaultNames(TRUE);
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
            names.push_back(std::string(objects[i]->GetName()) + "/" + objects[i]->GetGroupName());
        }
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST_F(ObjComplexMaintenance, DefaultNamesKeepTheTreePathsOfSubScans) {
    BuildTree();
    // Only the sub-scans get table divisions.
    for (C3DRectObject* s : static_cast<C3DRectObject*>(complex[0])->m_subScans) {
        s->m_header.nAxisRotReso = 4;
    }
    complex.AssignDefaultNames(FALSE);
    const auto* p = static_cast<C3DRectObject*>(complex[0]);
    EXPECT_STREQ(p->GetName(), "Surface-1");
    EXPECT_STREQ(p->m_subScans[0]->GetName(), "Surface-2");
    // B is named like A, but its group keeps the tree path naming P instead of a plane name.
    EXPECT_EQ(Path(p->m_subScans[1]), "path 0");
}

TEST_F(ObjComplexMaintenance, ObjectListArchiveNamesEachObjectsTypeAndLoadsItBack) {
    complex.Add(NewRect("Surface-1"));
    C3DObject* point = MakeTestScanObject(ScanObjectClass::Point);
    point->Reset();
    point->SetName("Point-1");
    complex.Add(point);
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { complex.Serialize(ar); });
    // The archive starts with an int32 count of 2, then a one-byte length of 4 before the type
    // name RECT.
    EXPECT_EQ(IntAt(bytes, 0), 2);
    EXPECT_EQ(bytes[4], 4);
    EXPECT_EQ(std::string(bytes.begin() + 5, bytes.begin() + 9), "RECT");

    C3DObjComplex loaded;
    // Loading empties the list first, so only the two stored objects remain.
    loaded.Add(NewRect("old")); // emptied by the load
    ASSERT_EQ(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
    ASSERT_EQ(loaded.GetSize(), 2);
    EXPECT_STREQ(loaded[0]->GetTypeName(), "RECT");
    EXPECT_STREQ(loaded[0]->GetName(), "Surface-1");
    EXPECT_STREQ(loaded[1]->GetTypeName(), "POINT");
    EXPECT_STREQ(loaded[1]->GetName(), "Point-1");
}

TEST_F(ObjComplexMaintenance, UnknownTypeNamesAreAMalformedArchive) {
    complex.Add(NewRect("Surface-1"));
    const std::vector<BYTE> good = Store([&](CArchive& ar) { complex.Serialize(ar); });
    struct Case {
        const char* what;
        void (*damage)(std::vector<BYTE>&);
        int cause;
    };
    // Bytes 5 to 8 hold the first type name and byte 4 its length, offset 0 the object count;
    // every damaged case must leave the loaded list empty.
    const Case cases[] = {
        {"unknown name", [](std::vector<BYTE>& b) { b[5] = 'X'; }, CArchiveException::badIndex},
        {"mesh in an object list",
         [](std::vector<BYTE>& b) {
             const char mesh[] = "POLYMESH";
             b[4] = 8;
             b.erase(b.begin() + 5, b.begin() + 9);
             b.insert(b.begin() + 5, mesh, mesh + 8);
         },
         CArchiveException::badIndex},
        {"long length prefix", [](std::vector<BYTE>& b) { b[4] = 0xFF; },
         CArchiveException::badIndex},
        {"negative count", [](std::vector<BYTE>& b) { PutInt(b, 0, -1); },
         CArchiveException::badIndex},
        {"cut short", [](std::vector<BYTE>& b) { b.resize(b.size() / 2); },
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = good;
        c.damage(bytes);
        C3DObjComplex loaded;
        EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), c.cause) << c.what;
        EXPECT_EQ(loaded.GetSize(), 0) << c.what;
    }
}

TEST_F(ObjComplexMaintenance, PolyMeshArchiveRoundTripAndMeshModeSelection) {
    auto* mesh = static_cast<C3DPolyMeshObject*>(MakeTestScanObject(ScanObjectClass::PolyMesh));
    mesh->Reset();
    mesh->m_vertices.SetSize(3);
    for (int i = 0; i < 3; ++i) {
        mesh->m_vertices[i].m_nNumber = i;
        mesh->m_vertices[i].m_vWorld = VECTORF(static_cast<float>(i), 1.0f, 2.0f);
    }
    complex.m_pPolyMesh = mesh;
    // The mesh is written and read through its own archive, not the object list.
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { complex.SerializePolyMesh(ar); });
    C3DObjComplex loaded;
    ASSERT_EQ(LoadBytes(bytes, [&](CArchive& ar) { loaded.SerializePolyMesh(ar); }), -1);
    ASSERT_NE(loaded.m_pPolyMesh, nullptr);
    EXPECT_EQ(loaded.m_pPolyMesh->m_vertices.GetSize(), 3);
    // A loaded mesh has no display buffer yet.
    EXPECT_EQ(loaded.m_pPolyMesh->m_pBuffer, nullptr);

    loaded.m_bPolyMeshMode = TRUE;
    // In mesh mode a selection is found only through the mesh's vertices.
    EXPECT_FALSE(loaded.HasSelection());
    loaded.m_pPolyMesh->m_vertices[1].SetFlag(VERTEX_SELECTED, TRUE);
    EXPECT_TRUE(loaded.HasSelection());

    C3DObjComplex none;
    // Without a mesh nothing is written.
    EXPECT_TRUE(Store([&](CArchive& ar) { none.SerializePolyMesh(ar); }).empty());
}

TEST_F(ObjComplexMaintenance, BufferLookupAndRotationKindWalkTheObjects) {
    BuildTree();
    CRecordingVertexBuffer bufferOfC, other;
    auto* p = static_cast<C3DRectObject*>(complex[0]);
    // C is a sub-scan of a sub-scan, so the search must reach two levels down.
    p->m_subScans[0]->m_subScans[0]->m_pBuffer = &bufferOfC;
    EXPECT_EQ(complex.FindObjectByBuffer(&bufferOfC), p->m_subScans[0]->m_subScans[0]);
    EXPECT_EQ(complex.FindObjectByBuffer(&other), nullptr);

    struct Case {
        int coordA, coordB, rotateAxis, kind;
    };
    // ROTARY on the first axis or rotate axis 2 gives rotation about Y; ROTARY on the second axis
    // or rotate axis 1 gives rotation about X; neither gives none.
    const Case cases[] = {{ROTARY, 0, 0, ROTATION_ABOUT_Y},
                          {0, 0, 2, ROTATION_ABOUT_Y},
                          {0, ROTARY, 0, ROTATION_ABOUT_X},
                          {0, 0, 1, ROTATION_ABOUT_X},
                          {0, 0, 0, ROTATION_NONE}};
    for (const Case& c : cases) {
        // Only Q's header changes between cases.
        complex[1]->m_header.nCoordSys[0] = c.coordA;
        complex[1]->m_header.nCoordSys[1] = c.coordB;
        complex[1]->m_header.nRotateAxis = c.rotateAxis;
        int kind = -1;
        complex.GetRotationKind(&kind);
        EXPECT_EQ(kind, c.kind);
    }
    // Added scans do not count; without a base scan the value stays.
    complex[0]->m_nKind = OBJECT_KIND_ADDED;
    complex[1]->m_nKind = OBJECT_KIND_ADDED;
    int kind = 42;
    complex.GetRotationKind(&kind);
    EXPECT_EQ(kind, 42);
}

} // namespace
