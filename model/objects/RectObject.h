// A plane (raster) scan: its measured points are the grid rows of the base
// object, one row per scan line, meshed into the facet list it shares with the
// polygon mesh. A surface can own sub-scans (rescans of part of its area) and
// be one: a sub-scan keeps copies of its parent's points around its area
// (border rows) and the pointers to its own outermost points (boundary lists),
// so that a band of facets can join both.
#pragma once

#include "model/objects/PolyMeshObject.h"
#include "model/scan/ScanRowStore.h"

#include <optional>
#include <vector>

class CProgress;
struct tagDEL_ABNORMAL_OPT;

// Indexes of the border rows and boundary lists: the area's edges.
enum BorderEdge : int {
    BORDER_Y2 = 0, // along y2; boundary: the last grid row reversed
    BORDER_Y1 = 1, // along y1; boundary: the first grid row
    BORDER_X1 = 2, // along x1; boundary: every row's first vertex, last row first
    BORDER_X2 = 3, // along x2; boundary: every row's last vertex, first row first
    BORDER_COUNT = 4
};

class C3DRectObject : public C3DPolyMeshObject {
public:
    C3DRectObject() = default;
    // Unlinks the facets, leaves the parent's sub-scan list, deletes every
    // sub-scan, then the borders and the base parts.
    ~C3DRectObject() override;
    // Empties the facet arrays of the surface and its sub-scans without
    // touching the corners' facet lists: for surfaces that go away together
    // with every vertex their facets use (the whole object list emptied).
    void DropFacetsUnlinked();

    // The base object's archive form, the border rows, then the facets by the
    // positions of their corners in the CollectVertices order; loading rebuilds
    // the boundary edges. Sub-scans and parent are not stored.
    void Serialize(CArchive& ar) override;
    const char* GetTypeName() const override { return "RECT"; }
    // Forgets the display vertices of the grid, the border rows and the
    // vertex list, and those of every sub-scan.
    void ClearVertexViews() override;
    int GetKind() const override { return C3DObject::GetKind(); }
    // The base behaviour, then every sub-scan (recursively) when bRecursive.
    void SetActive(BOOL bActive, BOOL bRecursive) override;
    // The grid, then the four border rows, under the same filters.
    int CollectVertices(CVertexPtrArray* pList, BOOL bValidOnly, BOOL bSkipMasked) override;
    // Bounds and selection of the grid (the mesh vertex list is unused here).
    BOOL GetBounds(VECTORF* pMin, VECTORF* pMax, BOOL bInit) override;
    BOOL GetViewBounds(VECTORF* pMin, VECTORF* pMax, BOOL bInit) override;
    // The grid's raw bounds, extended by the border rows and the sub-scans.
    BOOL GetRawBounds(tagPOINT3D* pMin, tagPOINT3D* pMax, BOOL bInit) override;
    // Turns one block of driver points into one grid row (AddScanLine) and
    // logs the processed line; returns 1.
    BOOL AddScanData(const tagSCAN_POINT* pPoints, int nBytes, BOOL bDropOff,
                     IScanLog* pLog) override;
    void SetDefaultHeader() override;
    void SetDefaultAreaParam() override;
    // World positions of the grid, the border rows and every sub-scan.
    void UpdateWorldCoords(const float rot[3]) override;
    void RawToWorld(const tagPOINT3D* pRaw, VECTORF* pOut, const float rot[3]) const override;
    // The open strip between two rows (bWrap is not used); facets lying flat
    // on the area's z1 are rejected.
    void TriangulateStrip(CVertexPtrArray& rowA, CVertexPtrArray& rowB, CFacetArray& facets,
                          int* pCounter, BOOL bWrap, BOOL bTriangles) override;
    // The most facets TriangulateStrip makes between rows of a and b vertices.
    virtual INT_PTR StripFacetBound(INT_PTR a, INT_PTR b, BOOL bWrap) const;
    // Masks the grid vertices inside the rectangle of raw x and y (edges included).
    void MaskArea(const CLRect& rect) override;
    void ForgetDisplay() override;
    // Shows the grid rows as lines, or the facets (without those lying flat on
    // the area's z1 unless kept) as one polygon buffer; then every sub-scan.
    // Nothing happens unless the rebuild flag is set.
    BOOL BuildDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bAsLines,
                      BOOL bKeepBottomFacets) override;
    // Shows the newest row as lines and asks for a rebuild.
    BOOL AddLastRowToDisplay(IGLViewVertexBufferCtrl* pCtrl) override;
    // Appends to the buffer of BuildDisplay (polygons, or the points of a
    // grid without facets) the valid vertices of the grid rows and the
    // facets that came after it was made (or last extended), numbered on
    // from what it shows, so that it holds what building it again would
    // give; a buffer of points whose grid now has facets is made again as
    // the polygon buffer, in its place. FALSE, with nothing changed, when it
    // cannot: no such buffer (or not in the control any more), a rebuild
    // asked, sub-scans or border rows, fewer rows or facets than it shows.
    BOOL ExtendFacetDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bKeepBottomFacets);
    // (x1, x2, y1, y2) of the area.
    CLRect GetAreaRect() const override;
    // Sorts, de-duplicates and gap-fills the line along its scan axis, drops
    // off-pitch points on request and appends copies as a new grid row. The
    // list keeps pointing at the processed line.
    void AddScanLine(CVertexPtrArray& list, BOOL bDropOff) override;
    // The points a line of these raw positions holds once AddScanLine has
    // sorted, de-duplicated and gap-filled it, before off-pitch points are
    // dropped: what the intake makes of it at most. Exact up to limit, some
    // value above limit when larger; no vertex is made.
    int64_t FilledLineSize(const std::vector<tagPOINT3D>& line, int64_t limit) const;
    BOOL HasSelection() const override { return C3DObject::HasSelection(); }
    // The base behaviour on the grid and the border rows; the facets are
    // flipped when the circumferential side was mirrored; then every sub-scan.
    int Invert(const tagPOINT3D& centre, const float rot[3],
               CReflectionProgress* pProgress) override;
    // The base behaviour on the grid and the border rows, every facet flipped,
    // then every sub-scan.
    int Mirror(int32_t cx, const float rot[3], CReflectionProgress* pProgress) override;
    // The selection shapes on the grid and border rows, only vertices that
    // belong to a facet, then every sub-scan; clearing covers every vertex.
    void SelectInScreenRect(const CLRect& rect, BOOL bReplace, int screen) override;
    void SelectInRegion(const IPixelRegion& region, BOOL bReplace, int screen) override;
    void SelectInPolygon(const POINT* pPoints, int nPoints, BOOL bReplace, int screen) override;
    void ClearSelection() override;
    void UpdateViewMatrix() override;
    void UpdateViewMaterial() override;
    // Numbers the grid; the count includes the border-row vertices (all, or
    // the selected ones), which keep their numbers.
    int NumberVertices(BOOL bSelectedOnly) override;
    // Empties the facet lists of the grid and the border rows.
    void ClearFacetLinks() override;
    // Own ridges, then every sub-scan's.
    void ShowRidges(IGLViewVertexBufferCtrl* pCtrl, COLORREF colour, int size) override;
    void HideRidges(IGLViewVertexBufferCtrl* pCtrl) override;

    // True when the facet's normal lies along the sensor's axis of this scan.
    virtual BOOL CheckFacetDirection(const CFacet* pFacet) const;
    // The sensor direction of this surface in its own frame.
    virtual void GetScanDirection(double out[3]) const;

    // Rebuilds the grid vertices' facet lists from the facets, here and in
    // every sub-scan; border-row vertices keep theirs.
    void LinkFacetsToVertices();

    // --- Grid meshing ---
    // Rebuilds the facets of this object and of its sub-scans from the grid;
    // grid points that no facet uses lose their valid flag, unless the grid
    // made no facet at all (its points are then kept as points). With a progress, its position
    // *pPos advances by one per strip. The progress stays the caller's, also when an exception
    // passes. Returns 1.
    int CreatePolyMesh(BOOL bTriangles, CProgress* pProgress, int* pPos);
    // Appends the strip between the last two rows at *pCounter (during a scan);
    // facet numbers are not linked to the vertices here.
    void UpdateLastRows(BOOL bTriangles, CFacetArray& facets, int* pCounter);
    // Room to reserve for the newest line and the lines the scan area has
    // still to send, at perLine each (the facets of a strip, the vertices
    // of a row); bounded, but never less than one line.
    INT_PTR ReserveForScanLines(INT_PTR perLine) const;
    // Deletes the first and last row (with more than 2 rows) and the first and
    // last point of every row of more than 2 points.
    void TrimGridEdges();
    // Clears the valid flag of every grid vertex that no facet uses.
    void DropUnusedVertices();
    // True when the rows are closed rings: a rotary axis A over a full turn.
    BOOL IsFullTurn();

    // --- Sub-scans ---
    // At least 4 rows of at least 4 points each.
    BOOL HasMinimumGrid() const;
    // Copies the parent's points around the area into empty border rows and
    // points empty boundary lists at the grid's edges; existing ones are kept.
    // Without a parent only the boundary lists are built.
    void BuildStitchBorders(C3DRectObject* pParent);
    // The band of facets joining the border rows to the boundary lists.
    void StitchBorders(BOOL bTriangles);
    // Removes every facet whose corners all lie in the rectangle (raw x, y,
    // edges included) and relinks the rest.
    void CutChildArea(const CLRect& rect);
    // The same for several rectangles at once: every facet that lies wholly
    // in one of them goes, as by one cut after the other, with the work of
    // one cut.
    void CutChildAreas(const std::vector<CLRect>& rects);
    // Writes the tree path into the group name of every sub-scan below this
    // surface, which stands at the index in the container.
    void SetChildPaths(int index);
    // Adds one for this object (for a visible one with bVisibleOnly) and for
    // every sub-scan below it.
    void CountWithChildren(int* pCounter, BOOL bVisibleOnly) const;

    // --- Facet clean-up ---
    // Deletes the facets that face away from the scanning direction by more
    // than the angle limit or have an edge longer than the pitch multiple (and
    // on a plain plane, on request, those lying on the area's z1), then the
    // facets left with every corner on the boundary; then every sub-scan. A
    // hidden object is skipped with its sub-scans. With a progress it steps
    // once per object and 0 is returned when it was cancelled; else 1.
    int DeleteAbnormalFaces(const tagDEL_ABNORMAL_OPT* pOptions, CProgress* pProgress);

    // The parent's edge copies for a sub-scan with the area (left x1, right x2,
    // top y1, bottom y2); each fills the row with copies of this object's grid
    // vertices (empty facet lists, no display vertex).
    void CopyAreaEdgeY2(CVertexArray& row, const CLRect& area) const;
    void CopyAreaEdgeY1(CVertexArray& row, const CLRect& area) const;
    void CopyAreaEdgeX1(CVertexArray& row, const CLRect& area) const;
    void CopyAreaEdgeX2(CVertexArray& row, const CLRect& area) const;

    CVertexArray m_borderRows[BORDER_COUNT];
    CVertexPtrArray m_boundaries[BORDER_COUNT];
    std::vector<C3DRectObject*> m_subScans; // owned, in creation order
    C3DRectObject* m_pParent = nullptr;     // not owned

protected:
    // What line intake does along the raster axis of a line: the coordinate,
    // the list operations on it, and the area's and clip range's ends.
    struct LineAxis {
        int32_t tagPOINT3D::*key;
        void (CVertexPtrArray::*sort)(BOOL);
        void (CVertexPtrArray::*removeDuplicates)();
        void (CVertexPtrArray::*gapFill)(int32_t, int32_t*);
        int32_t tagSCAN_AREA::*start; // x1 or y1
        int32_t tagSCAN_AREA::*end;   // x2 or y2
        int32_t tagSCAN_AREA::*pitch;
        int clipLow, clipHigh; // HardClip indexes of the axis
    };

    void ClearRidgeIndexes() override;
    // The raster axis of the area's line mode: x for modes 0 to 3, y for 16,
    // 32 and 48; null for other modes or without an area.
    const LineAxis* ScanLineAxis() const;
    // True when the intake sorts a line whose first point lies at firstKey
    // along the axis: a line starting at the area's start comes sorted.
    bool SortsLine(const LineAxis& axis, int32_t firstKey) const;
    // Appends copies of the listed vertices as a new grid row.
    void AppendRowCopies(const CVertexPtrArray& list);

private:
    // What the polygon buffer shows: the grid rows and facets it was made
    // from, and the vertices and polygons handed over.
    struct ShownFacets {
        INT_PTR rows = 0;
        INT_PTR facets = 0;
        int vertices = 0;
        int polygons = 0;
        bool reserved = false; // the buffer has room for the rest of the scan
        bool points = false;   // a buffer of points: the grid had no facet
    };

    // The facet form of BuildDisplay; FALSE when no buffer can be made.
    BOOL BuildFacetDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bKeepBottomFacets);
    // True when a border row holds a vertex.
    bool HasBorderVertices() const;
    // Empties the facet array, taking the facets' numbers out of the lists of
    // corners that are not the object's own vertices.
    void UnlinkFacetsFromOuterCorners();
    // Makes room in the polygon buffer, which shows `vertices` and
    // `polygons` of the grid's rows, for the rows the scan has still to
    // send (and one more), at the rows' average counts.
    void ReserveScanDisplay(int vertices, int polygons);

    ShownFacets m_shown;
    CScanRowStore m_rowStore; // where the rows of a running scan lie
    // Visits every vertex of the four border rows.
    template <typename F> void ForEachBorderVertex(F&& visit) {
        for (CVertexArray& row : m_borderRows) {
            for (INT_PTR i = 0; i < row.GetSize(); ++i) {
                visit(row.ElementAt(i));
            }
        }
    }
    // The border rows, then the facets by their corners' CollectVertices positions.
    void SerializeBordersAndFacets(CArchive& ar);
    // Links every facet index into its corners' facet lists.
    void LinkAllFacets();
    // The z the open strips reject flat facets at: the area's z1.
    std::optional<int32_t> BaseZ() const;
};

// The target when root is it; else the first match of a depth-first search
// through root's sub-scans; null when not found.
C3DObject* FindInHierarchy(C3DObject* pRoot, C3DObject* pTarget);

// Puts a rescanned surface under its source surface when its grid is large
// enough (then trims it and builds its stitching borders) and returns TRUE;
// otherwise destroys it and returns FALSE. The caller rewrites the tree paths.
BOOL AdmitSubScan(C3DRectObject* pParent, C3DRectObject* pSubScan);

// Destroys a sub-scan (with its own sub-scans) and rebuilds its parent's mesh
// with the Triangle preference; a top-level surface is just destroyed.
void DeleteSubScan(C3DRectObject* pSubScan);
