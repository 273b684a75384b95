// The program's one document: it owns the object container, the undo manager
// and, while a scan runs, the scan-log writer. The main view and the
// application call it for scanning into the document, the project file and
// the scan-data stream (through the framework's open and save), edit
// operations with their undo steps, and exports. The colour and meshing
// preferences it hands out live in the application (IDocumentHost).
// Everything runs on the GUI thread.
#pragma once

#include "document/DocumentView.h"
#include "document/stream/OldFormatFillLimit.h"
#include "document/undo/UndoMgr.h"
#include "platform/core/Document.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

#include <functional>
#include <vector>

class C3DObject;
class C3DObjComplex;
class C3DRectObject;
class CArchive;
class CFileIO;
class CProgress;
class CScanAreaParamArray;
class CSkavoBaseDrvIf;
class CVekLogFileIO;
enum class StreamSource;
class IGLViewVertexBufferCtrl;
class IScanDriverIf;
struct GridEnd;
struct ScanStreamSettings;
struct tagPROGRESS_TEXT;
struct tagSCAN_PARAM;
struct tagSCAN_POINT;
struct tagSCANMODEINFO;

class CSkavoDoc : public CDocument {
public:
    // The document template's file extension: the project file.
    static constexpr const char* PROJECT_EXTENSION = ".vkj";

    CSkavoDoc();
    ~CSkavoDoc() override;

    // --- Framework ---
    // The project file (SkavoDocProject.cpp); the views are busy meanwhile.
    void Serialize(CArchive& ar) override;
    // A scan-data file (".vek") or scan log (".vkl") goes to the recent file
    // list as opened and then names the document as a project of the same
    // name; any other path is taken as it is. The Scan List is bound again.
    void SetPathName(LPCTSTR path, BOOL bAddToMRU = TRUE) override;
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    // A new empty container; the undo manager and scan log start afresh; the
    // views recreate everything.
    void DeleteContents() override;
    // The framework's reset, then the connected scanner is checked again.
    BOOL OnNewDocument() override;
    // The framework's open. A file that ended early (its stream was cut off)
    // opens with what was whole, says so once and leaves the document
    // modified, so that saving writes a whole file.
    BOOL OnOpenDocument(LPCTSTR path) override;
    // Refused while scanning; else the standard "Save changes" question.
    BOOL SaveModified() override;

    // --- Display and state ---
    // The main 3D view, or null.
    IDocumentView* GetFirstView() const;
    // Every view's drawing switch.
    void EnableViewDrawing(BOOL bEnable);
    // Re-applies the object rotation and rebuilds every mesh (the first view
    // busy meanwhile). 0 after a reported framework exception.
    BOOL RebuildDisplayData(BOOL bAll);
    // The container builds the display buffers; 0 after a reported exception.
    BOOL DrawObjects(IGLViewVertexBufferCtrl* pCtrl, BOOL bAsLines, BOOL bCurrentOnly,
                     BOOL bKeepBottomFacets);
    // While scanning, after DrawObjects with bCurrentOnly: the container adds
    // what the newest scan lines brought to the display in place, leaving the
    // buffers DrawObjects would make. FALSE when the display has to be built
    // again (nothing changed) or after a reported exception.
    BOOL ExtendScanDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bKeepBottomFacets);
    BOOL HasPolyMesh() const;
    BOOL IsPolyMeshMode() const;
    void SetPolyMeshMode(BOOL bMode);
    // Top-level objects or a polygon mesh are there.
    BOOL HasData() const;
    // Number of top-level objects, 0 without container.
    int GetObjectCount() const;
    // The "Triangle" preference.
    BOOL GetTriangleMesh() const;
    // Clears the vertex selection of every object, or of the mesh in
    // polygon-mesh mode. The argument is not used.
    void ClearSelection(int nUnused = 0);
    // Gives the objects' stored scan areas back to the driver (before every
    // scan); 1 without objects, 0 after a reported exception.
    BOOL SendScanAreasToDriver(IScanDriverIf* pDriver);

    // --- Colours (the application's preferences) ---
    COLORREF GetForeColor() const;
    // The objects (or only the mesh) take the line colour; it becomes "ForeColor".
    void SetForeColor(COLORREF color, BOOL bMeshOnly);
    COLORREF GetFaceColor() const;
    void SetFaceColor(COLORREF color, BOOL bMeshOnly);
    COLORREF GetBackColor() const;
    void SetBackColor(COLORREF color);
    COLORREF GetBackColor1() const;
    void SetBackColor1(COLORREF color);
    // Copies the 16 custom colours out or in.
    void GetCustomColors(COLORREF* pColors) const;
    void SetCustomColors(const COLORREF* pColors);

    // --- Project file (SkavoDocProject.cpp) ---
    void StoreProject(CArchive& ar);
    void LoadProject(CArchive& ar);
    // The binary or text scan-data stream of all objects at the current version.
    void WriteScanData(CArchive& ar, BOOL bBinary, BOOL bFaces, const tagPROGRESS_TEXT& text);
    // Reads a scan-data stream into the (empty) document; a stream the reader
    // refuses empties the document and fails the open (already reported).
    // source says how a whole stream ends (a scan log has no name section, a
    // project's stream ends with the end mark). A stream cut off loads what
    // was whole and sets m_bOpenedFileCut (and the object that lost an
    // unfinished line); a bare stream without a whole scan line sets
    // m_bOpenedFileHasNoLines. TRUE when the stream ended with
    // its end mark, after which a project's mesh section may follow.
    BOOL ReadScanData(CFileIO& file, StreamSource source);
    // The most points the rows of an old-format file may be filled to when
    // it is opened (OLD_FORMAT_FILL_LIMIT unless set; the fuzz targets set
    // less, so that each input stays quick under their sanitizers).
    void SetOldFillLimit(int64_t points) { m_nOldFillLimit = points; }
    void WritePolyMeshSection(CArchive& ar);
    void ReadPolyMeshSection(CArchive& ar);

    // --- Undo steps and edit operations (SkavoDocUndo.cpp, SkavoDocEdit.cpp) ---
    // The newest undo step undone, or the next redo step redone; nothing when
    // there is none. Framework exceptions pass to the caller.
    void Undo();
    void Redo();
    // The "UndoMaxCount" preference changed.
    void SetUndoMaxCount(int nMax);
    // Record an undo step of each kind; the first view is busy meanwhile. On a
    // framework exception the step (with its record, which the document owns
    // from the call) is destroyed and the exception passes.
    void PushUndoSnapshot();
    void PushUndoInsScan(CUndoParam_InsScan* pParam);
    void PushUndoDelScan(CUndoParam_DelScan* pParam);
    void PushUndoDeletePolyMesh();
    void PushUndoReplacePolyMesh();
    // The names and group names of objects before the Scan List renames them;
    // not busy. An object that is not in the document is a bad-index archive
    // exception; exceptions pass.
    void PushUndoChangeObjName(const std::vector<tagChangeNameData>& names);

    // Edit operations: each records its undo step first and marks the document
    // modified; a failed or cancelled change is taken back at once. Framework
    // exceptions are reported here. 0 when the undo step could not be recorded.
    // Remove Noise on the selected vertices when there are any, else on all.
    BOOL RemoveNoise(BOOL bEnable, int nType);
    // In polygon-mesh mode only the mesh is recorded.
    BOOL Invert();
    BOOL Mirror();
    BOOL DeleteAbnormalFaces(const struct tagDEL_ABNORMAL_OPT* pOptions);
    // One polygon mesh from the plane and rotary scans; the container's result.
    // A failure leaves the old mesh and no undo step.
    BOOL CreatePolyMesh(const struct tagPT2MESH_PARAM* pParam);
    void DeletePolyMesh();
    // Deletes the objects with all their sub-scans as one undo step.
    void DeleteObjects(const std::vector<C3DObject*>& objects);
    // Selects the vertices between two picked vertices: in a sector about the
    // turning axis of rotary data, else in the rectangle of their raw x and y.
    void SelectVerticesInArea(const CVertex* pFirst, const CVertex* pSecond, BOOL bReplace);

private:
    // DeleteContents: the undo manager bound to this document and its new
    // container, emptied (leftover undo files deleted), "UndoMaxCount" steps.
    void ResetUndo();
    void PushUndoStep(int nType, CUndoParam* pParam, BOOL bBusy);
    // The frame of Remove Noise, Invert, Mirror and Delete Abnormal Faces:
    // the step, the change with the views not drawing, Undo when it gives 0.
    // With bNoPartialRedo the partly changed state is not kept as a redo
    // step, so a cancel leaves the data and the undo history as they were.
    BOOL RunUndoableEdit(BOOL bMeshStep, const std::function<int()>& change,
                         BOOL bNoPartialRedo = FALSE);

public:
    // --- Scanning into the document (SkavoDocScan.cpp) ---
    // Scan start with the mode's record (its first 80 bytes) and parameters:
    // the firmware text, a new document when m_bNewDocOnScan is set, the
    // scan objects, the memory check, the scan log and the title (below).
    // FALSE: the scan is to be skipped (already reported).
    BOOL BeginScan(const tagSCANMODEINFO* pMode, const tagSCAN_PARAM* pParam);
    // One scan line into the current object and the log, the logged line
    // handed to the operating system at once; the object that took it, or
    // null (the view then ends the scan). Every refusal is reported once
    // here: a framework exception or memory running out by its message (a
    // log that cannot be written is given up), a line beyond the scan's
    // areas by the message saying so.
    C3DObject* AddScanData(const tagSCAN_POINT* pPoints, int nBytes, BOOL* pObjectDone,
                           BOOL bDropOffPitch);
    // Scan end with the driver's result and the areas picked for the scanned
    // mode (or null): the log is closed, the undo step recorded when areas
    // were given (a plane rescan with "RescanAlloc" on is first merged under
    // its source surfaces), the title restored and the scan areas given back
    // to the driver. The result is the driver hand-over's.
    BOOL EndScan(BOOL bSuccess, CScanAreaParamArray* pAreas);
    // Steps of BeginScan: FALSE refuses the scan (each step has told the
    // user why). StartScanData creates the scan objects (objectsMade says
    // whether it got that far), checks memory and opens the scan log.
    BOOL StartScanData(const tagSCANMODEINFO* pMode, const tagSCAN_PARAM* pParam,
                       bool& objectsMade);
    BOOL CheckScanMemory(const tagSCANMODEINFO* pMode);
    BOOL OpenScanLog();
    // The last step of BeginScan: the title and path name are kept for
    // EndScan, the path name is emptied and the title becomes "Scanning" (in
    // the user's language) with the "Port" preference in parentheses.
    void ShowScanInTitle();
    // Closes and deletes an open scan log (a failing flush is reported).
    void CloseScanLog();
    // Deletes an open scan log without writing anything more to it.
    void AbandonScanLog();

protected:
    // AddScanData's intake: the container takes the line (and logs it), the
    // log is flushed. Framework exceptions and std::bad_alloc pass; tests
    // make it fail as memory running out does.
    virtual C3DObject* IntakeScanLine(const tagSCAN_POINT* pPoints, int nBytes, BOOL* pObjectDone,
                                      BOOL bDropOffPitch);

private:
    // An object of the whole tree and its position in it (top-level objects
    // each followed by their sub-scans).
    struct FlatObject {
        int nIndex;
        C3DObject* pObject;
    };
    BOOL ReadFirmwareText(CSkavoBaseDrvIf* pDrvIf, CString* pVersion, CString* pMachine);
    // EndScan's undo step for its area list: the new objects (a plane rescan
    // merged first) deleted by one DelScan step.
    void RecordScanUndo(BOOL bSuccess, const CScanAreaParamArray& areas);
    // Puts the new objects of a plane rescan under their source surfaces;
    // the ones kept, with their positions in the tree.
    std::vector<FlatObject> MergeRescan(BOOL bSuccess, const CScanAreaParamArray& areas);
    // One DelScan step deleting the objects; none for an empty list.
    void PushScanUndo(const std::vector<FlatObject>& added);

public:
    // --- Exports (SkavoDocExport.cpp) ---
    // Each writes the file at path with the writer of the format (of the
    // polygon mesh in mesh mode): only the selected data when anything is
    // selected, else everything. 1 when the file is complete; 0, and no file
    // is left, when there was nothing to write (after the message), when the
    // user cancelled, or when the file could not be created or written (the
    // error reported).
    BOOL ExportDxf(LPCTSTR path, BOOL meshMode, CProgress* pProgress, tagPROGRESS_TEXT* pText);
    BOOL ExportDxfPolyline(LPCTSTR path, CProgress* pProgress, tagPROGRESS_TEXT* pText);
    BOOL ExportStl(LPCTSTR path, BOOL binary, BOOL meshMode, CProgress* pProgress,
                   tagPROGRESS_TEXT* pText);
    // pDelimiter: 0 comma, 1 blank, 2 tab.
    BOOL ExportPointCloud(LPCTSTR path, const int* pDelimiter, BOOL meshMode, CProgress* pProgress,
                          tagPROGRESS_TEXT* pText);
    // The scan-data stream of the given version, with visibleOnly only of the
    // visible objects.
    BOOL ExportVek(LPCTSTR path, BOOL binary, BOOL meshMode, BOOL visibleOnly, CProgress* pProgress,
                   tagPROGRESS_TEXT* pText, int version);
    BOOL ExportTrx3D(LPCTSTR path, BOOL meshMode, CProgress* pProgress, tagPROGRESS_TEXT* pText);
    BOOL ExportIgesCurve(LPCTSTR path, CProgress* pProgress, tagPROGRESS_TEXT* pText);
    // Hands the surfaces (the mesh in mesh mode) to the application's XVL
    // converter, which writes path; 0 after the message when no converter
    // is installed, or after a reported error.
    BOOL ExportXvl(LPCTSTR path, BOOL meshMode, CProgress* pProgress, tagPROGRESS_TEXT* pText,
                   int nAlways, int bCurvedSurface, int bReducePolygons, int nReducePercent);
    // The mesh editor's hand-over file, in a folder of its own
    // (ReserveHandOverFile): the mesh in mesh mode, else the visible scan
    // data; its path in *pPath. A file that was not written whole (the
    // writer failed or was cancelled, or an exception ended it) is discarded
    // at once, with its folder.
    BOOL ExportEditorTempFile(CString* pPath, BOOL meshMode);

    // --- Members ---
    C3DObjComplex* m_pObjects = nullptr; // owned; a new empty one at every DeleteContents
    // The undo manager (CUndoMgr, UndoMgr.h), maximum count -1 at
    // construction. The undo steps (SkavoDocUndo.cpp) drive it: DeleteContents
    // step 3 (bind to this document and the new container, clear,
    // "UndoMaxCount"), the destructor, Undo, Redo and SetUndoMaxCount.
    CUndoMgr m_undo{-1};
    BOOL m_bNewDocOnScan = TRUE; // the next scan starts a new document
    // The scan-log writer, owned: open only between a successful scan start
    // and the end of that scan. The scanning code closes and deletes it at
    // the scan's end, in DeleteContents (step 4) and in the destructor.
    CVekLogFileIO* m_pScanLog = nullptr;
    CString m_strScanLogPath; // full path of the last scan's log
    int m_nScanFirst = 0;     // container index of the running scan's first object
    int m_nScanEnd = 0;       // one past its last object that received data
    // The title and path name the document had before the running scan,
    // given back at its end.
    CString m_strTitleBeforeScan;
    CString m_strPathBeforeScan;
    // The file being opened ended early: set by the stream readers, shown
    // and cleared at the end of the open.
    BOOL m_bOpenedFileCut = FALSE;
    // Of that file, likewise: the object whose unfinished last scan line was
    // left out (empty when none was) with the number of its scan lines
    // loaded, and whether it was a bare stream without a whole scan line.
    CString m_strOpenedLineDroppedFrom;
    int m_nOpenedLinesKept = 0;
    BOOL m_bOpenedFileHasNoLines = FALSE;

private:
    int64_t m_nOldFillLimit = OLD_FORMAT_FILL_LIMIT;

    // Clears what the last open found to tell the user.
    void ForgetOpenedFile();
    // The stream values of the preferences and the container, and back.
    ScanStreamSettings GetStreamSettings() const;
    void ApplyStreamSettings(const ScanStreamSettings& settings);
    // Re-applies the container's object rotation to every object.
    void ApplyObjectRotation();
    // After a scan line: the world positions of the vertices it brought, the
    // taker being the object that was current before it, whose grid ended at
    // end. Every other vertex already has its position under the object
    // rotation, which does not change during a scan; when another object
    // took the line, every object is placed again.
    void PlaceScanLineVertices(C3DObject* pObject, const C3DObject* pTaker, const GridEnd& end);
    // RebuildDisplayData, the object rotation re-applied only with bRotateAll.
    BOOL RebuildMeshesBusy(BOOL bAll, BOOL bRotateAll);
    // ApplyObjectRotation, then meshes pSurface (null: none) from its points;
    // 0 after a reported framework exception.
    BOOL ApplyObjectRotationAndMesh(C3DRectObject* pSurface);

    // Reports a framework exception with its own message and deletes it.
    static void ReportAndDelete(CException* e);
};
