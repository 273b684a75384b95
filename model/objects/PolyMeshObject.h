// The polygon mesh: its points in its own vertex list and its faces in its own
// facet list (not in the scan grid), with the boundary edges found on them and
// the display buffer that shows those edges. Surface scans derive from it to
// share the facet list, the boundary edges and their display; they keep their
// points in the grid.
#pragma once

#include "model/mesh/Ridge.h"
#include "model/objects/3DObject.h"

#include <vector>

class C3DPolyMeshObject : public C3DObject {
public:
    C3DPolyMeshObject() = default;
    // Drops the ridges, unlinks and drops the facets, then the vertices.
    ~C3DPolyMeshObject() override;

    // The base archive form, then the vertex list, then the facets with corner
    // numbers that index the vertex list; loading rebuilds the ridges.
    void Serialize(CArchive& ar) override;
    const char* GetTypeName() const override { return "POLYMESH"; }
    // Forgets the display vertices of the grid and of the vertex list.
    void ClearVertexViews() override;
    int GetKind() const override { return OBJECT_KIND_POLYMESH; }
    // World bounds of the valid vertices of the vertex list: with init and no
    // valid vertex FALSE (min and max untouched); without init always TRUE.
    BOOL GetBounds(VECTORF* pMin, VECTORF* pMax, BOOL bInit) override;
    // The same over the display vertices' transformed positions.
    BOOL GetViewBounds(VECTORF* pMin, VECTORF* pMax, BOOL bInit) override;
    // A mesh takes no scan data: always FALSE.
    BOOL AddScanData(const tagSCAN_POINT* pPoints, int nBytes, BOOL bDropOff,
                     IScanLog* pLog) override;
    void SetDefaultHeader() override;
    void SetDefaultAreaParam() override;
    void TriangulateStrip(CVertexPtrArray& rowA, CVertexPtrArray& rowB, CFacetArray& facets,
                          int* pCounter, BOOL bWrap, BOOL bTriangles) override;
    void MaskArea(const CLRect& rect) override;
    // One polygon buffer of the whole vertex list and facet list (vertex
    // numbers stay as they are); nothing unless the rebuild flag is set.
    BOOL BuildDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bAsLines,
                      BOOL bKeepBottomFacets) override;
    // The base behaviour, and the ridge buffer is forgotten.
    void ForgetDisplay() override;
    // The empty rectangle.
    CLRect GetAreaRect() const override;
    void AddScanLine(CVertexPtrArray& list, BOOL bDropOff) override;
    // True when some vertex of the vertex list is selected.
    BOOL HasSelection() const override;
    // The selection shapes and clearing on the vertex list, every vertex.
    void SelectInScreenRect(const CLRect& rect, BOOL bReplace, int screen) override;
    void SelectInRegion(const IPixelRegion& region, BOOL bReplace, int screen) override;
    void SelectInPolygon(const POINT* pPoints, int nPoints, BOOL bReplace, int screen) override;
    void ClearSelection() override;
    // The base behaviour, and the ridge buffer takes the visible flag.
    void UpdateViewMaterial() override;

    // Mirror the world z (x) of the vertex list about zc (xc) in millimetres
    // and flip every facet; the rotation is not used. Ask for a rebuild; the
    // vertices are reported to the progress (may be null). 1, or 0 when the
    // user cancelled part way.
    virtual int InvertWorld(float zc, const float rot[3], CReflectionProgress* pProgress);
    virtual int MirrorWorld(float xc, const float rot[3], CReflectionProgress* pProgress);

    // Rebuilds the ridge list from the facets (which must be linked into their
    // corners' facet lists) and the vertices' ridge indexes; returns TRUE.
    virtual BOOL BuildRidges();
    // Empties the facet list of every grid vertex (the vertex list is left alone).
    virtual void ClearFacetLinks();
    // Hands the ridges to the view as a line-segment buffer of the colour and
    // the line width and point size; an earlier ridge buffer is removed first.
    virtual void ShowRidges(IGLViewVertexBufferCtrl* pCtrl, COLORREF colour, int size);
    // Removes the ridge buffer from the view (which deletes it); nothing without one.
    virtual void HideRidges(IGLViewVertexBufferCtrl* pCtrl);

    // The polygon-mesh section body of the project file: three scale values
    // (ignored), the vertices' world positions as float64, the triangles as
    // vertex-list positions. Reading replaces both lists only when the whole
    // body is sound; a negative count or a corner outside the vertex list raises
    // the bad-index archive error. Writing splits a quadrilateral into two
    // triangles, both counted.
    void ReadPolyMeshSection(CArchive& ar);
    void WritePolyMeshSection(CArchive& ar);

    // Replaces both lists with the mesh exchange file the meshing library
    // wrote: int32 vertex count, the vertices as three float64 each, int32 face
    // count, each face an int32 corner count (3 or 4) and its 0-based vertex
    // indices. The whole file is read and checked first; anything else raises
    // the bad-index archive error and leaves the object as it was. Returns
    // the result of BuildRidges.
    BOOL ReadMeshExchangeFile(CArchive& ar);

    CVertexArray m_vertices;                       // vertex numbers equal their positions
    CFacetArray m_facets;                          // corners point into the vertices
    CRidgeArray m_ridges;                          // boundary edges in the order found
    IGLViewVertexBuffer* m_pRidgeBuffer = nullptr; // owned by the view once shown

protected:
    // Sets the ridge index of every vertex of the object to -1.
    virtual void ClearRidgeIndexes();
    // Reverses the corner order of every facet and finds the ridges of the
    // turned facets, as reading the object back finds them.
    void FlipFacets();
    // Drops ridges, facets (unlinked) and vertices, then makes one valid
    // vertex per position, numbered by its position, with raw coordinates 0.
    void ReplaceVertices(const std::vector<VECTORF>& positions);
};
