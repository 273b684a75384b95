// The root of the scan-object family: one scan (plane, rotary, line or point)
// or the polygon mesh. It owns the scan grid, the scan header and area it was
// made with, its model matrix and material for display, its scanning direction
// and names, and points (without owning it) at the display buffer the view
// engine made for it.
#pragma once

#include "model/mesh/Facet.h"
#include "model/mesh/VertexArray.h"
#include "model/mesh/VertexPtrArray.h"
#include "model/scan/LRect.h"
#include "model/scan/ScanAreaParam.h"
#include "model/scan/ScanHeader.h"
#include "model/scan/StepConversion.h"
#include "platform/core/strings/String.h"
#include "platform/geometry/Vector.h"
#include "viewengine/engine/Records.h"

class CArchive;
class CReflectionProgress;
class IScanLog;
class IGLViewVertexBuffer;
class IGLViewVertexBufferCtrl;

// Object kinds (GetKind).
constexpr int OBJECT_KIND_BASE = 0;     // scanned while the document was empty
constexpr int OBJECT_KIND_ADDED = 1;    // scanned into a document that held objects
constexpr int OBJECT_KIND_POLYMESH = 2; // the polygon mesh

// Size of the name and group-name fields, terminating NUL included.
constexpr int OBJECT_NAME_SIZE = 32;

// Alpha of the material colours of an inactive object.
constexpr float INACTIVE_ALPHA = 0.25f;

// Where a scan grid ends: its row count and the size of its last row.
struct GridEnd {
    INT_PTR rows = 0;
    INT_PTR lastRowSize = 0;
};

class C3DObject {
public:
    C3DObject();
    C3DObject(const C3DObject&) = delete;
    C3DObject& operator=(const C3DObject&) = delete;

    // Deletes the grid rows and frees the area.
    virtual ~C3DObject();
    // The archive form: kind, header, area, scan time, flags, counters, grid,
    // matrix, material, scanning direction, name and group name.
    virtual void Serialize(CArchive& ar);
    // "POLYMESH", "RECT", "ROTARY", "LINE" or "POINT".
    virtual const char* GetTypeName() const = 0;
    // Forgets every grid vertex's display vertex.
    virtual void ClearVertexViews();
    virtual int GetKind() const { return m_nKind; }
    // Sets the active flag and the alphas of the five material colours (1.0
    // active, 0.25 inactive); nothing is pushed to the display here.
    virtual void SetActive(BOOL bActive, BOOL bRecursive);
    // Appends the grid vertices (filtered) to the list and counts them; with no
    // list every vertex is counted, whatever the filters say.
    virtual int CollectVertices(CVertexPtrArray* pList, BOOL bValidOnly, BOOL bSkipMasked);
    // World bounds of the valid vertices; FALSE without rows (or, with init,
    // without a valid vertex), and min and max are then untouched.
    virtual BOOL GetBounds(VECTORF* pMin, VECTORF* pMax, BOOL bInit);
    // The same over the display vertices' transformed positions.
    virtual BOOL GetViewBounds(VECTORF* pMin, VECTORF* pMax, BOOL bInit);
    // Raw bounds: started from the first valid vertex, extended by every vertex.
    virtual BOOL GetRawBounds(tagPOINT3D* pMin, tagPOINT3D* pMax, BOOL bInit);
    // Turns one block of driver points into one grid row.
    virtual BOOL AddScanData(const tagSCAN_POINT* pPoints, int nBytes, BOOL bDropOff,
                             IScanLog* pLog) = 0;
    virtual void SetDefaultHeader() = 0;
    virtual void SetDefaultAreaParam() = 0;
    // World positions of every grid vertex from its raw steps.
    virtual void UpdateWorldCoords(const float rot[3]);
    // Where the grid ends now.
    GridEnd GetGridEnd() const;
    // World positions of the grid vertices that came after `end`: those
    // appended to the row that was the last one, and every newer row.
    void UpdateWorldCoordsAfter(const GridEnd& end, const float rot[3]);
    // Raw steps to world millimetres (the base-class conversion).
    virtual void RawToWorld(const tagPOINT3D* pRaw, VECTORF* pOut, const float rot[3]) const;
    // World millimetres back to raw steps.
    virtual void WorldToRaw(const VECTORF* pWorld, tagPOINT3D* pOut, const float rot[3]) const;
    virtual void TriangulateStrip(CVertexPtrArray& rowA, CVertexPtrArray& rowB, CFacetArray& facets,
                                  int* pCounter, BOOL bWrap, BOOL bTriangles) = 0;
    virtual void MaskArea(const CLRect& rect) = 0;
    virtual BOOL BuildDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bAsLines,
                              BOOL bKeepBottomFacets) = 0;
    // Forgets the display buffer and asks for a rebuild.
    virtual void ForgetDisplay();
    virtual BOOL AddLastRowToDisplay(IGLViewVertexBufferCtrl* pCtrl);
    // The class's default header, then its default area.
    virtual void Reset();
    virtual CLRect GetAreaRect() const = 0;
    virtual void AddScanLine(CVertexPtrArray& list, BOOL bDropOff) = 0;
    // True when some grid vertex is selected.
    virtual BOOL HasSelection() const;
    // Mirrors the raw heights of every grid row about the centre (raw steps)
    // as the scan's axes allow (on a rotary axis the circumferential side is
    // mirrored instead, about a table axis about X nothing) and asks for a
    // rebuild; the rotation is not used. Every row is reported to the
    // progress (may be null). 1, or 0 when the user cancelled part way.
    virtual int Invert(const tagPOINT3D& centre, const float rot[3],
                       CReflectionProgress* pProgress);
    // Reflects the raw x of every grid row left to right about cx (raw steps)
    // as the scan's axes allow and turns the surface index to the mirrored
    // table position; asks for a rebuild. Progress and result as Invert.
    virtual int Mirror(int32_t cx, const float rot[3], CReflectionProgress* pProgress);
    // Hands the model matrix to the display buffer.
    virtual void UpdateViewMatrix();
    // Hands the material and the visible flag to the display buffer.
    virtual void UpdateViewMaterial();
    // Numbers the grid vertices (the selected ones) 0, 1, 2 ...; returns how many.
    virtual int NumberVertices(BOOL bSelectedOnly);
    virtual void SelectInScreenRect(const CLRect& rect, BOOL bReplace, int screen);
    virtual void SelectInRegion(const IPixelRegion& region, BOOL bReplace, int screen);
    virtual void SelectInPolygon(const POINT* pPoints, int nPoints, BOOL bReplace, int screen);
    virtual void ClearSelection();

    // Fills the header from the driver's mode record (first 80 bytes) and block; returns 1.
    BOOL SetScanInfo(const tagSCANMODEINFO* pMode, const tagSCAN_PARAM* pParam);
    // Replaces the area with a copy of the record; 0 (the old copy stays) for
    // null or a record whose size word is not an area size.
    BOOL SetAreaParam(const tagSCAN_AREA* pArea);
    // The area, or null when the object has none.
    const tagSCAN_AREA* GetAreaParam() const { return m_area.Get(); }
    tagSCAN_AREA* GetAreaParam() { return m_area.Get(); }
    // The area's surface index, 0 without an area.
    int32_t GetSurfaceIndex() const;

    void SetLineColor(COLORREF color);
    void SetFaceColor(COLORREF color);
    // Removes (and deletes) interior points that are off the area's pitch.
    void DropOffPitchPoints(CVertexPtrArray& list);
    // Computes, stores and returns the scanning direction.
    VECTORF* UpdateScanDirection(VECTORF* pOut, const float rot[3]);
    // The properties shown by the object list's Property dialog.
    void GetPropertyText(CString& text) const;

    // Sets the name or group name, cut to 31 bytes at a character boundary.
    void SetName(const char* name);
    void SetGroupName(const char* group);
    const char* GetName() const { return m_szName; }
    const char* GetGroupName() const { return m_szGroup; }

    IGLViewVertexBuffer* m_pBuffer = nullptr; // display buffer, owned by the view
    int32_t m_nKind = OBJECT_KIND_BASE;
    tagSCAN_HEADER m_header{};
    CScanAreaParam m_area;
    int32_t m_nScanTime = 0; // seconds
    int32_t m_bVisible = 1;
    int32_t m_bActive = 1;
    int32_t m_nReserved1 = 1;
    int32_t m_nNextVertexNo = 0;
    int32_t m_nReserved2 = 0;
    CVertex2DArray m_grid;
    float m_matrix[16];
    tagGLVIEW_MATERIAL m_material;
    VECTORF m_vScanDir;
    char m_szName[OBJECT_NAME_SIZE] = {};
    char m_szGroup[OBJECT_NAME_SIZE] = {};
    int32_t m_bRebuild = 1;

protected:
    // The conversion parameters of this object.
    StepFrame GetStepFrame() const { return StepFrame{m_header, GetSurfaceIndex()}; }
    // Bounds of the positions of the valid grid vertices that have one.
    template <typename PositionOf>
    BOOL GetValidBounds(VECTORF* pMin, VECTORF* pMax, BOOL bInit, PositionOf positionOf);
    // Visits every grid vertex.
    template <typename F> void ForEachGridVertex(F&& visit) {
        for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
            CVertexArray* row = m_grid[r];
            for (INT_PTR i = 0; i < row->GetSize(); ++i) {
                visit(row->ElementAt(i));
            }
        }
    }
    template <typename F> void ForEachGridVertex(F&& visit) const {
        for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
            const CVertexArray* row = m_grid.GetAt(r);
            for (INT_PTR i = 0; i < row->GetSize(); ++i) {
                visit(row->GetAt(i));
            }
        }
    }
};
