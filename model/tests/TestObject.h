// A minimal concrete scan object for testing the base class: each block of
// driver points becomes one grid row, unchanged.
#pragma once

#include "model/objects/3DObject.h"
#include "model/scan/ScanDefaults.h"

#include <string>

// Meshing, masking and display are no-ops, and BuildDisplay reports success. Only the intake, the
// header and area defaults and the area rectangle do real work.
class CTestObject : public C3DObject {
public:
    // GetTypeName returns this. The value "POINT" also makes GetAreaRect pass true to AreaRect.
    std::string typeName = "RECT";

    const char* GetTypeName() const override { return typeName.c_str(); }
    BOOL AddScanData(const tagSCAN_POINT* pts, int nBytes, BOOL bDropOff, IScanLog*) override {
        CVertexPtrArray list;
        // Counts points at 16 bytes each, as AddRow below sends them. Bytes left over that don't
        // fill a point are ignored.
        for (int i = 0; i < nBytes / 16; ++i) {
            // Vertex numbers come from m_nNextVertexNo, which keeps advancing across calls.
            list.Add(new CVertex(pts[i].x, pts[i].y, pts[i].z, pts[i].bValid, m_nNextVertexNo++));
        }
        AddScanLine(list, bDropOff);
        return TRUE;
    }
    void SetDefaultHeader() override { SetDefaultScanHeader(m_header, ScanObjectClass::Plane); }
    void SetDefaultAreaParam() override {
        const tagSCAN_AREA area = DefaultScanArea(ScanObjectClass::Plane);
        SetAreaParam(&area);
    }
    void TriangulateStrip(CVertexPtrArray&, CVertexPtrArray&, CFacetArray&, int*, BOOL,
                          BOOL) override {}
    void MaskArea(const CLRect&) override {}
    BOOL BuildDisplay(IGLViewVertexBufferCtrl*, BOOL, BOOL) override { return TRUE; }
    CLRect GetAreaRect() const override { return AreaRect(GetAreaParam(), typeName == "POINT"); }
    // Drop-off thins the list before it is copied. The row then holds copies of the vertices with
    // world positions filled in. The heap vertices in the list are deleted, and the grid keeps the
    // new row.
    void AddScanLine(CVertexPtrArray& list, BOOL bDropOff) override {
        if (bDropOff) {
            DropOffPitchPoints(list);
        }
        auto* row = new CVertexArray;
        row->SetSize(list.GetSize());
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            row->ElementAt(i) = *list[i];
            RawToWorld(&list[i]->m_ptRaw, &row->ElementAt(i).m_vWorld, nullptr);
        }
        list.DeleteVertices();
        m_grid.Add(row);
    }

    // Appends a row of points (x, y, z, valid).
    void AddRow(std::initializer_list<tagSCAN_POINT> points) {
        const std::vector<tagSCAN_POINT> v(points);
        AddScanData(v.data(), static_cast<int>(v.size() * 16), FALSE, nullptr);
    }
};
