// The document's container of scan objects: the top-level objects in document
// order (owned; sub-scans hang below their parent surfaces), the scanner's
// machine name and firmware version, the object and eye rotations all objects
// are shown with, the polygon-mesh object, and the state of a running scan
// (objects still waiting for data, the current object, its row count and
// start time).
#pragma once

#include "model/objects/3DObject.h"
#include "platform/core/collections/PtrArray.h"
#include "platform/core/strings/String.h"

#include <cstdint>
#include <ctime>
#include <vector>

class CArchive;
class C3DPolyMeshObject;
class IGLViewDrawEngine2D;
class IScanDriverIf;
class IScanLog;
struct tagDEL_ABNORMAL_OPT;
struct tagPT2MESH_PARAM;

// A list of scan objects; it does not delete its elements by itself.
class C3DObjArray : public CTypedPtrArray<CPtrArray, C3DObject*> {
public:
    virtual ~C3DObjArray() = default;

    // Names every top-level object (with bOnlyUnnamed only those without a
    // name) and every sub-scan of a named surface: "Line-%d", "Point-%d",
    // "Rotary-%d", and "Surface-%d" numbered within its plane, a plane
    // starting with each new area on a table axis.
    void AssignDefaultNames(BOOL bOnlyUnnamed);
    // Moves every object whose group holds a tree path below the surface the
    // path names and rewrites the paths; returns the top-level count. An object
    // whose path does not name an earlier surface stays at the top level and
    // loses the path.
    int RebuildHierarchy();
    // Replaces the list by every top-level object followed by its sub-scans in
    // depth-first order, detaching them; their tree paths stay in the groups.
    void FlattenHierarchy();
    // Appends every object and its sub-scans in depth-first order (nothing is
    // detached); the second only the surfaces.
    void CollectAll(C3DObjArray& list) const;
    void CollectRectObjects(C3DObjArray& list) const;

    // One object: its type name as a framework string, then its own archive
    // form. Loading makes the object the name names (not reset); an unknown
    // name raises CArchiveException (badIndex). A failed load deletes the object.
    static void SerializeObject(CArchive& ar, C3DObject*& pObject);
    // The count, then each object. Loading appends the objects read.
    virtual void Serialize(CArchive& ar);

private:
    // Hangs the object below the surface its tree path names among the first
    // topLevel objects of the list; false when it stays at the top level (a
    // path that names no surface is cleared).
    bool TakeUnderParent(C3DObject* object, INT_PTR topLevel);
};

// Rotation kinds of the container (GetRotationKind).
enum : int { ROTATION_NONE = 0, ROTATION_ABOUT_X = 1, ROTATION_ABOUT_Y = 2 };

class C3DObjComplex : public C3DObjArray {
public:
    C3DObjComplex() = default;
    C3DObjComplex(const C3DObjComplex&) = delete;
    C3DObjComplex& operator=(const C3DObjComplex&) = delete;
    // Deletes everything, the mesh object included.
    ~C3DObjComplex() override;

    // Deletes the top-level objects (with their sub-scans) and the pending
    // objects; with bAlsoMesh also the polygon-mesh object. No scan is running
    // afterwards.
    void DeleteAll(BOOL bAlsoMesh);
    // Deletes an object anywhere in the tree: a top-level one leaves the list,
    // a sub-scan its parent, whose mesh is rebuilt; the tree paths are rewritten.
    void DeleteObject(C3DObject* pTarget);
    // Deletes every target found in the tree (with its sub-scans) in one
    // pass: each surface that loses sub-scans is meshed again once, and the
    // tree paths are rewritten once. Targets not in the tree, and targets
    // below another target, are left alone (the latter go with it).
    void DeleteObjects(const std::vector<C3DObject*>& targets);

    // --- Scan intake ---
    // Makes the current object and makes it active.
    void SetCurrentObject(C3DObject* pObject);
    C3DObject* GetCurrentObject() const { return m_pCurrent; }
    // Number of objects still waiting for their first scan line.
    INT_PTR GetPendingCount() const { return m_pending.GetSize(); }
    // Scan start: one named object per area of the block, waiting for data;
    // the first becomes current. The areas are walked within nBlockBytes (the
    // block's own size word when not given). FALSE when nothing was made.
    BOOL CreateScanObjects(const tagSCANMODEINFO* pMode, const tagSCAN_PARAM* pParam);
    BOOL CreateScanObjects(const tagSCANMODEINFO* pMode, const tagSCAN_PARAM* pParam,
                           int nBlockBytes);
    // One scan line for the current object. Returns the object that took it
    // (*pObjectDone TRUE when that was its last line), or null when no scan
    // runs, the scan's last object already has its line count (it stays
    // current until EndScan), or the object refused the line: the object is
    // then deleted and the next waiting object (GetCurrentObject) takes the
    // following lines.
    C3DObject* AddScanData(const tagSCAN_POINT* pPoints, int nBytes, BOOL* pObjectDone,
                           BOOL bDropOff, IScanLog* pLog);
    // The current object has received its area's line count (the scan's
    // last object keeps being current then, and takes no further line).
    BOOL IsCurrentComplete() const;
    // Scan end: completes the current object, drops one that kept no row and
    // every object that received nothing; all objects active. Returns 1.
    int EndScan(IScanLog* pLog);
    // Resolution and hard clip of the current object by the machine name.
    void ApplyMachineDefaults();
    // Kilobytes the waiting objects need (Triangle preference).
    int64_t EstimateScanMemory() const;
    // Bytes of an object of m points per line and l lines.
    static int64_t EstimateObjectBytes(int64_t m, int64_t l, BOOL bTriangles);
    // Gives the objects' areas back to the driver, mode by mode.
    BOOL RestoreScanParams(IScanDriverIf* pDriver);

    // --- Queries over all objects ---
    BOOL HasSelection() const;
    // The first object (depth-first through sub-scans) shown by the buffer.
    C3DObject* FindObjectByBuffer(const IGLViewVertexBuffer* pBuffer) const;
    int CollectVertices(CVertexPtrArray* pList, BOOL bSurfacesOnly, BOOL bValidOnly,
                        BOOL bSkipMasked);
    // Index -1: the union over all top-level objects; else that object's own.
    BOOL GetViewBounds(VECTORF* pMin, VECTORF* pMax, int index);
    BOOL GetRawBounds(tagPOINT3D* pMin, tagPOINT3D* pMax, int index);
    BOOL HasFacets() const;
    BOOL HasLineObject(BOOL bVisibleOnly) const;
    // While scanning only the current surface's newest strip; otherwise every
    // surface's mesh from its grid, with a progress display.
    BOOL RebuildMeshes(BOOL bScanning, BOOL bDropOff, BOOL bTriangles, BOOL bAppend);
    // The rotation kind of the last base scan; *pOut untouched without one.
    void GetRotationKind(int* pOut) const;

    // --- Vertex selection ---
    // The shape selections go to the polygon-mesh object alone in mesh mode,
    // else to every top-level object. With bReplace a tested vertex outside the
    // shape loses its selection; otherwise the selection only grows.
    void SelectInScreenRect(const CLRect& rect, BOOL bReplace, int screen);
    // The ellipse inscribed in the rectangle (put in order first); nothing
    // when its width or height is zero.
    void SelectInEllipse(const CLRect& rect, BOOL bReplace, int screen);
    void SelectInPolygon(const POINT* pPoints, int nPoints, BOOL bReplace, int screen);
    void ClearSelection();
    // Grid vertices of every top-level object whose raw x and y lie in the
    // rectangle spanned by the two raw points (bounds included); nothing in
    // mesh mode. Border rows and sub-scans are not visited.
    void SelectByRawRect(const POINT& p1, const POINT& p2, BOOL bReplace);
    // Adds the grid vertices shown inside the pixel rectangle spanned by the
    // two points on the screen; nothing is unselected, nothing in mesh mode.
    void AddSelectionInScreenRect(int screen, const POINT& p1, const POINT& p2);
    // Grid vertices whose world position lies between the two picked points
    // along the axis and within the angular sector from the first to the
    // second about it (passing 360 when the second angle is smaller); about Z
    // and about X. Nothing in mesh mode.
    void SelectInZSector(const VECTORF& p1, const VECTORF& p2, BOOL bReplace);
    void SelectInXSector(const VECTORF& p1, const VECTORF& p2, BOOL bReplace);
    // Previews on the 2D overlay the facet corners and edges of the area the
    // two picked vertices span: a raw rectangle, or for scans turning about Y
    // an angular sector; nothing for scans turning about X.
    void DrawAreaMarks(IGLViewDrawEngine2D* pEngine, const CVertex* pA, const CVertex* pB,
                       int screen);
    // The mark of one picked scan area between its two raw corners (x, y, z
    // each): the facet corners of the surface scans inside the raw rectangle
    // and the facet edges joining them.
    void DrawRectAreaMarks(IGLViewDrawEngine2D* pEngine, const int* pFirst, const int* pSecond,
                           int screen);

    // --- Commands over all objects ---
    // Smooths the raw heights of the active surfaces (type 1 median, type 2
    // mean; only the selected vertices when some are selected), with a
    // cancellable progress. 1 when done (or with bEnable 0), 0 when cancelled
    // or a surface is not a plane or rotary scan. bSelection is not used.
    int RemoveNoise(BOOL bEnable, BOOL bSelection, int type);
    // Turns the data inside out about the centre of all raw data (in mesh mode
    // the mesh about its middle z), with a cancellable progress; 0 without
    // bounds or when cancelled (the data is then partly changed).
    int Invert();
    // Reflects the data left to right about the middle raw x (in mesh mode the
    // mesh about its middle x); progress and result as Invert.
    int Mirror();
    // Deletes abnormal facets of every visible surface and sub-scan with a
    // cancellable progress; 0 when cancelled. Nothing in mesh mode.
    int DeleteAbnormalFaces(const tagDEL_ABNORMAL_OPT* pOptions);
    // World positions of every top-level object from its raw steps and the
    // object rotation; the polygon mesh is not touched.
    void ApplyRotation();
    // Line or face colour of the polygon-mesh object alone (bMeshOnly), else
    // of every top-level object.
    void SetLineColor(COLORREF colour, BOOL bMeshOnly);
    void SetFaceColor(COLORREF colour, BOOL bMeshOnly);

    // --- Polygon mesh ---
    // Builds the polygon mesh of the top-level surfaces with the meshing
    // library of the program folder (or the given one); the old mesh is
    // replaced only when a new one was read. 1 then, else 0.
    int CreatePolyMeshFromPoints(const tagPT2MESH_PARAM* pParam);
    int CreatePolyMeshFromPoints(const tagPT2MESH_PARAM* pParam, const CString& libraryFolder);
    // Mesh mode on: every top-level object forgets its display (buffer and
    // display vertices) so that only the mesh is shown; off: the mesh does.
    void SetPolyMeshMode(BOOL bOn);
    // Mesh mode off and the polygon-mesh object deleted.
    void DeletePolyMesh();

    // --- Display ---
    // Drops every buffer of the control and shows the objects again: in
    // polygon-mesh mode only the mesh; while scanning (bCurrentOnly) every
    // object but the current one as lines; FALSE when a buffer cannot be made.
    BOOL BuildDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bAsLines, BOOL bCurrentOnly,
                      BOOL bKeepBottomFacets);
    // While scanning, after a build with bCurrentOnly and without bAsLines:
    // shows what came with the newest scan lines by adding to the current
    // object's display, which leaves the same buffers as that build would.
    // A surface's new vertices and facets are appended to its polygon
    // buffer, its new points to its buffer of points while it has no facet,
    // or its buffer is made for it alone once it has points to show or its
    // first facets; a line or point scan's one buffer is made again. When
    // the scan has moved on to its next object, the object shown until then
    // (the list's last) is first shown as lines in place of its buffer. The
    // other objects' buffers are not touched. FALSE when the display cannot
    // follow that way (an object shown otherwise, its buffer no longer the
    // newest, a display built otherwise) or a buffer cannot be made: the
    // caller builds the display again.
    BOOL ExtendScanDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bKeepBottomFacets);
    // Every object, then the mesh, forgets its display buffers.
    void ForgetDisplay();
    // Every object hands its material and visible flag to its buffers.
    void UpdateMaterials();
    // The edge display of the polygon mesh in mesh mode, else of every
    // surface object (sub-scans included): shown in the colour and size, or
    // hidden.
    void ShowRidges(IGLViewVertexBufferCtrl* pCtrl, COLORREF colour, int size);
    void HideRidges(IGLViewVertexBufferCtrl* pCtrl);

    // --- Archive forms ---
    // The object list; loading empties the container (not the mesh) first.
    void Serialize(CArchive& ar) override;
    // The polygon-mesh section body of the project file.
    void LoadPolyMesh(CArchive& ar);
    void StorePolyMesh(CArchive& ar);
    // The mesh object's own archive form (undo files); nothing without one.
    void SerializePolyMesh(CArchive& ar);

    CString m_strMachineName = "UnKnown";
    int32_t m_nFirmVersion = -1; // firmware version x 100
    float m_objRot[3] = {0.0f, 0.0f, 0.0f};
    float m_eyeRot[3] = {60.0f, 0.0f, -30.0f};
    C3DPolyMeshObject* m_pPolyMesh = nullptr; // owned
    BOOL m_bPolyMeshMode = FALSE;

private:
    // Deletes every pending object and forgets the current one.
    void DropPending();
    // Scan start: every top-level object (with its sub-scans) inactive, the
    // first pending object current and active.
    void StartFirstPending();
    // The next pending object current and active, after pDone (the object
    // that was current, or null when it was deleted), which becomes
    // inactive: the one active top-level object of a running scan is the
    // one that was current, so that no other needs to be visited.
    void StartNextPending(C3DObject* pDone);
    // The next pending object (the array's last), or null.
    C3DObject* NextPending() const;
    // Whether the current object's display can follow it alone (see
    // ExtendScanDisplay); the object shown until then must be the list's
    // last with its buffer (if any) the newest of the control.
    BOOL CanMoveScanDisplayOn(IGLViewVertexBufferCtrl* pCtrl) const;
    // Makes one object per area; FALSE on an unknown class.
    BOOL MakeScanObjects(const tagSCANMODEINFO& mode, const tagSCAN_PARAM& param, int nBlockBytes);
    // Rewrites the tree paths below every top-level surface.
    void RewriteChildPaths();

    // Owned. The next one is the last: each leaves from the array's end,
    // however many areas the scan has.
    C3DObjArray m_pending;
    C3DObject* m_pCurrent = nullptr;
    // The object whose display the live display follows: the current one
    // when the display was last built or extended while scanning
    // (bCurrentOnly without bAsLines); null otherwise.
    C3DObject* m_pScanShown = nullptr;
    int32_t m_nRowsReceived = 0;
    time_t m_startTime = -1;
};
