/*
 * Implements the stream test helpers. LoadStream and SaveStream run CVekFileIO over in-memory
 * streams, and SavedAndLoaded chains the two with the sample settings. LoadStream gathers into one
 * LoadOutcome the result, any CArchiveException, the texts of message boxes shown under a scripted
 * box, and the stream's status queries. The sample builders fill header and area fields, add rows
 * of consecutively numbered vertices, and append facets linked into their corners' facet lists.
 * Describe renders an object as text, so two models compare as strings.
 */
#include "document/tests/StreamTestSupport.h"

#include "document/stream/StreamObjects.h"
#include "document/stream/TextFileIO.h"
#include "document/tests/MemoryStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

LoadOutcome LoadStream(const std::string& bytes, ScanObjectList& objects,
                       ScanStreamSettings& settings, StreamSource source) {
    LoadOutcome outcome;
    // Lives for the whole load, so every box the reader shows is recorded and read back below.
    ScriptedMessageBox boxes;
    MemoryReader reader(bytes);
    CVekFileIO stream(&reader.io(), &settings, &TestFactory());
    stream.SetSource(source);
    try {
        outcome.result = stream.Load(objects);
    } catch (CArchiveException* e) {
        outcome.threw = true;
        outcome.cause = e->m_cause;
        e->Delete();
    }
    for (const ScriptedMessageBox::Call& call : boxes.Calls())
        outcome.messages.emplace_back(static_cast<const char*>(call.text));
    // The status queries are read even after a failed or throwing load.
    outcome.oldFormat = stream.IsOldFormat();
    outcome.version = stream.GetVersion();
    outcome.endedEarly = stream.EndedEarly();
    outcome.needsDefaultNames = stream.NeedsDefaultNames();
    outcome.surfaceToMesh = stream.GetSurfaceToMesh();
    outcome.lineDroppedFrom = stream.GetLineDroppedFrom();
    return outcome;
}

std::string SaveStream(const std::vector<C3DObject*>& objects, const ScanStreamSettings& settings,
                       const SaveOptions& options) {
    MemoryWriter writer;
    // Saving works on a copy, since the stream takes a non-const pointer and must not change the
    // caller's settings.
    ScanStreamSettings copy = settings;
    CVekFileIO stream(&writer.io(), &copy, nullptr);
    stream.Save(objects, options.binary, options.writeFaces, options.selectedOnly,
                options.visibleOnly, options.version);
    return writer.Bytes();
}

ScanObjectList SavedAndLoaded(const std::vector<C3DObject*>& objects, BOOL binary) {
    SaveOptions options;
    options.binary = binary;
    ScanObjectList loaded;
    ScanStreamSettings settings;
    // EXPECT rather than ASSERT, so a failed load is recorded and the function still returns what
    // was loaded.
    EXPECT_TRUE(
        LoadStream(SaveStream(objects, SampleSettings(), options), loaded, settings).result);
    return loaded;
}

ScanStreamSettings SampleSettings() {
    ScanStreamSettings s;
    s.faceColor = RGB(255, 128, 0);
    s.foreColor = RGB(0, 0, 0);
    s.backColor = RGB(0, 0, 64);
    s.backColor1 = RGB(0, 0, 128);
    for (int i = 0; i < STREAM_CUSTOM_COLORS; ++i)
        s.customColors[i] = static_cast<COLORREF>(i * 0x010101);
    s.triangleMesh = TRUE;
    s.machineName = "VEK-7";
    s.firmVersion = 123;
    s.eyeRot[0] = 60;
    s.eyeRot[2] = -30;
    s.objRot[0] = 90;
    return s;
}

namespace {

void SetSampleFields(C3DObject& object, int kind) {
    tagSCAN_HEADER& h = object.m_header;
    // Resets every header field before setting the few the samples use.
    h = tagSCAN_HEADER{};
    for (int32_t& r : h.Resolution)
        r = 1016;
    const int32_t clip[6] = {0, 0, 400, 6069, 4069, 2000};
    std::copy(clip, clip + 6, h.HardClip);
    tagSCAN_AREA area{};
    // The area's size field is set to the struct's own size before the area is stored.
    area.nSize = sizeof(tagSCAN_AREA);
    area.nPitchX = 10;
    area.nPitchY = 10;
    area.nLineMode = 1;
    area.nAreaForm = SCAN_AREA_BOX;
    area.x2 = 10;
    area.y2 = 10;
    area.z2 = 500;
    object.SetAreaParam(&area);
    object.m_nKind = kind;
    object.m_nScanTime = 3725;
}

CVertexArray* AddRow(C3DObject& object, std::initializer_list<tagSCAN_POINT> points) {
    auto* row = new CVertexArray;
    for (const tagSCAN_POINT& p : points)
        row->Add(CVertex(p.x, p.y, p.z, p.bValid, object.m_nNextVertexNo++));
    object.m_grid.Add(row);
    return row;
}

} // namespace

void AddTestFacet(C3DRectObject& surface, int32_t color, std::initializer_list<CVertex*> corners) {
    CFacet facet;
    // The facet's number is its index in m_facets before it is appended. Each corner records that
    // number, so vertex-to-facet links match array positions.
    facet.m_nNumber = static_cast<int32_t>(surface.m_facets.GetSize());
    facet.m_nColor = color;
    facet.m_nCount = static_cast<int32_t>(corners.size());
    int i = 0;
    for (CVertex* v : corners) {
        facet.m_pVertex[i++] = v;
        v->AddFacet(static_cast<DWORD>(facet.m_nNumber));
    }
    surface.m_facets.Add(facet);
}

std::unique_ptr<C3DRectObject> SamplePlane() {
    auto plane = std::make_unique<CStreamTestRect>();
    SetSampleFields(*plane, OBJECT_KIND_BASE);
    // The second vertex of row 1 is stored as invalid.
    CVertexArray* r0 = AddRow(*plane, {{0, 0, 5, 1}, {10, 0, 6, 1}});
    CVertexArray* r1 = AddRow(*plane, {{0, 10, 7, 1}, {10, 10, 0, 0}});
    AddTestFacet(*plane, 0xff, {&r0->ElementAt(0), &r0->ElementAt(1), &r1->ElementAt(0)});
    AddTestFacet(*plane, 0xff00,
                 {&r0->ElementAt(1), &r1->ElementAt(1), &r1->ElementAt(0), &r0->ElementAt(0)});
    plane->SetName("Surface-1");
    plane->SetGroupName("Plane-1");
    return plane;
}

std::unique_ptr<C3DRectObject> AddedPlane(int rows, int pointsPerRow) {
    auto plane = std::make_unique<CStreamTestRect>();
    SetSampleFields(*plane, OBJECT_KIND_ADDED);
    // Its area holds its rows, as a scan's does.
    plane->GetAreaParam()->x2 = (pointsPerRow - 1) * 10;
    plane->GetAreaParam()->y2 = (rows - 1) * 10;
    for (int r = 0; r < rows; ++r) {
        auto* row = new CVertexArray;
        for (int i = 0; i < pointsPerRow; ++i)
            row->Add(CVertex(i * 10, r * 10, 100 + r + i, TRUE, plane->m_nNextVertexNo++));
        plane->m_grid.Add(row);
    }
    CVertexArray& first = *plane->m_grid[0];
    AddTestFacet(*plane, 0x80,
                 {&first.ElementAt(0), &first.ElementAt(1), &plane->m_grid[1]->ElementAt(0)});
    plane->SetName("Surface-2");
    plane->SetGroupName("Plane-2");
    return plane;
}

std::unique_ptr<C3DRectObject> SampleSubScan() {
    auto sub = std::make_unique<CStreamTestRect>();
    SetSampleFields(*sub, OBJECT_KIND_ADDED);
    CVertexArray* r0 = AddRow(*sub, {{2, 2, 50, 1}, {4, 2, 51, 1}});
    AddRow(*sub, {{2, 4, 52, 1}, {4, 4, 53, 1}});
    // Border vertices are numbered after the grid from a local counter; m_nNextVertexNo is not
    // advanced.
    int32_t number = sub->m_nNextVertexNo;
    for (int b = 0; b < BORDER_COUNT; ++b) {
        // Every border row gets two vertices, at y = 0 and y = 1.
        sub->m_borderRows[b].Add(CVertex(b, 0, 60 + b, TRUE, number++));
        sub->m_borderRows[b].Add(CVertex(b, 1, 70 + b, TRUE, number++));
    }
    AddTestFacet(*sub, 0x40,
                 {&r0->ElementAt(0), &sub->m_borderRows[0].ElementAt(0),
                  &sub->m_borderRows[3].ElementAt(1)});
    sub->SetName("Surface-3");
    sub->SetGroupName("\x01"
                      "0/0");
    return sub;
}

void SelectAllButFirstVertex(C3DRectObject& plane) {
    CVertex& v1 = plane.m_grid[0]->ElementAt(1);
    CVertex& v2 = plane.m_grid[1]->ElementAt(0);
    CVertex& v3 = plane.m_grid[1]->ElementAt(1);
    // The new triangle lists its corners in the order 1, 3, 2.
    AddTestFacet(plane, 7, {&v1, &v3, &v2});
    for (CVertex* v : {&v1, &v2, &v3})
        v->SetFlag(VERTEX_SELECTED, TRUE);
}

std::vector<C3DObject*> Pointers(const ScanObjectList& objects) {
    std::vector<C3DObject*> list;
    for (const auto& object : objects)
        list.push_back(object.get());
    return list;
}

namespace {

void DescribeRow(std::ostringstream& out, const CVertexArray& row) {
    out << " [";
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        const CVertex& v = row.GetAt(i);
        // Each vertex prints raw x,y,z, then E if invalid, then #number.
        out << " " << v.m_ptRaw.x << "," << v.m_ptRaw.y << "," << v.m_ptRaw.z
            << (v.IsValid() ? "" : "E") << "#" << v.m_nNumber;
    }
    out << " ]";
}

} // namespace

std::string Describe(C3DObject& object) {
    std::ostringstream out;
    const tagSCAN_HEADER& h = object.m_header;
    out << object.GetTypeName() << " kind=" << object.GetKind() << " scanKind=" << h.nScanKind
        << " cs=" << h.nCoordSys[0] << "," << h.nCoordSys[1] << " work=" << h.nWorkCoordSys[0]
        << "," << h.nWorkCoordSys[1] << " res=" << h.Resolution[0] << "," << h.Resolution[1] << ","
        << h.Resolution[2] << " clip=";
    for (int32_t c : h.HardClip)
        out << c << ",";
    out << " rot=" << h.nRotateAxis << "," << h.nAxisRotReso << " stt=" << h.SensToTargetLength
        << " zup=" << h.SetZUpper << "," << h.ZUpperPoint[0] << "," << h.ZUpperPoint[1]
        << " smart=" << h.SmartScan << " time=" << object.m_nScanTime;
    if (const tagSCAN_AREA* a = object.GetAreaParam()) {
        out << " area=" << a->nPitchX << "," << a->nPitchY << "," << a->bDraft << ","
            << a->nSurfaceIndex << " " << a->x1 << "," << a->y1 << "," << a->z1 << "," << a->x2
            << "," << a->y2 << "," << a->z2;
    }
    out << " name=" << object.GetName() << " group=" << object.GetGroupName() << "\n grid";
    for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r)
        DescribeRow(out, *object.m_grid[r]);
    // Border rows, facets and links are described only for surfaces.
    if (C3DRectObject* surface = AsSurface(&object)) {
        out << "\n borders";
        for (const CVertexArray& row : surface->m_borderRows)
            DescribeRow(out, row);
        CVertexPtrArray all;
        // Facet corners print as positions in this vertex list, so descriptions of separate loads
        // compare by position, not address; a corner not in the list prints -1.
        surface->CollectVertices(&all, FALSE, FALSE);
        out << "\n facets";
        for (INT_PTR f = 0; f < surface->m_facets.GetSize(); ++f) {
            const CFacet& facet = surface->m_facets[f];
            out << " (" << facet.m_nNumber << " c" << facet.m_nColor << ":";
            for (int i = 0; i < facet.m_nCount; ++i) {
                INT_PTR index = -1;
                for (INT_PTR k = 0; k < all.GetSize(); ++k) {
                    if (all[k] == facet.m_pVertex[i])
                        index = k;
                }
                out << " " << index;
            }
            out << ")";
        }
        out << "\n links";
        // The number of facets each vertex is linked to, in the same vertex order.
        for (INT_PTR k = 0; k < all.GetSize(); ++k)
            out << " " << all[k]->m_arFacets.GetSize();
    }
    return out.str();
}

std::string ReadTestData(const std::string& name) {
    const char* folder = std::getenv("SKAVO_TEST_DATA_DIR");
    // Files come from the folder named by SKAVO_TEST_DATA_DIR, or the current folder if it is
    // unset.
    std::ifstream in(std::string(folder ? folder : ".") + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
