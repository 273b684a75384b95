// CSkavoView: the program's main view, the 3D window of the document
// template. It derives from the view engine's C3DGLView, which hosts the
// device and its drawing, and adds the program's side: the reaction to the
// document's update hints, the live display of a running scan, the scan
// command and its progress dialog, the mouse and keyboard modes with their
// selection and scan-area tools, the edit, display, mesh, export, rescan and
// print commands.
//
// The class is written by area, each in its own source file:
//   SkavoView.cpp             construction, creation, base overrides, hints
//   SkavoViewScan*.cpp        scan messages, scan command, stop and view
//   SkavoViewMouse.cpp        mouse and keyboard, modes, tools' lifetime
//   SkavoViewEditCommands.cpp edit, display and mesh commands
//   SkavoViewExports.cpp      exports and sibling programs
//   SkavoViewRescan.cpp       rescans and picked scan areas
//   SkavoViewPrinting.cpp     printing and page setup
// Each area registers its commands and messages in its own Map... function,
// which the constructor calls.
#pragma once

#include "app/rescan/ScanAreaParamArray2D.h"
#include "app/selection/CameraAngles.h"
#include "app/shell/CommandTable.h"
#include "contracts/driver/DrvRecords.h"
#include "document/DocumentView.h"
#include "platform/core/Types.h"
#include "viewengine/engine/3DGLView.h"
#include "viewengine/engine/Constants.h"

#include <memory>

class C3DObjComplex;
class C3DObject;
class C3DTransform;
class CCmdUI;
class CDispCoordDlgBar;
class CMainFrame;
class CPreference;
class CProgress;
class CScanProgDlg;
class CSelect;
class CSelectEllipse;
class CSelectPoly;
class CSelectPlanar;
class CSelectRect;
class CSelectScanEx;
class CSkavoBaseDrvIf;
class CSkavoDoc;
class IGLViewScreen;
class IGLViewVertexBuffer;
class CWaitCursor;
struct tagPT2MESH_PARAM;

// Update hints of the main view besides the view base's 0 to 5 (the high
// word GLVIEW_HINT_QUICK asks for quick drawing: hint 4 while dragging is
// sent as 0x10004).
constexpr LPARAM UPDATE_HINT_SCANLIST = 6;
constexpr LPARAM UPDATE_HINT_ADD_OBJECTS = 7;
constexpr LPARAM UPDATE_HINT_REMOVE_DELETED = 8;
constexpr LPARAM UPDATE_HINT_ADD_ALL = 9;
constexpr LPARAM UPDATE_HINT_REBUILD_MESH = 10;

class CSkavoView : public C3DGLView, public IDocumentView {
public:
    CSkavoView();
    ~CSkavoView() override;
    // The document template's view factory.
    static CView* CreateObject();

    CSkavoDoc* GetDocument() const;

    // =====================================================================
    // Core: base operations and update hints (SkavoView.cpp)
    // =====================================================================
    BOOL IsReady() override;
    // Sets the document's lock of the views (the base's flag is not touched).
    void SetReady(BOOL ready) override;
    void GetBackgroundColours(COLORREF* top, COLORREF* bottom) override;
    void Draw2DOverlay(IGLViewDrawEngine2D* drawer) override;
    IGLViewDevice* CreateDevice() override;
    void ZoomToFit() override;
    // Called by the base on the emptied list: the document's buffers, then
    // the scan tool's overlays again.
    void BuildBuffers(IGLViewVertexBufferCtrl* buffers) override;
    void GetEngineType(int* out) override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;

    // Sends the hint to every view of the document.
    void UpdateViews(LPARAM hint) override;
    // The main frame the view sits in, or null.
    CMainFrame* GetMainFrame() const;

    // =====================================================================
    // Scan messages, scan command, stop and view (SkavoViewScan*.cpp)
    // =====================================================================
    // The driver's scan messages, sent from its threads and handled here.
    LRESULT OnScanBegin(WPARAM mode, LPARAM);
    LRESULT OnScanLine(WPARAM points, LPARAM);
    LRESULT OnScanEnd(WPARAM result, LPARAM);
    LRESULT OnEstimateMemory(WPARAM record, LPARAM);
    // Posted by the scan progress dialog's Stop and View buttons. A stop
    // that arrives while a scan message is being handled (a message box of
    // that handler dispatches it) waits until the handler has returned: the
    // driver's thread that sent the message cannot end meanwhile.
    LRESULT OnScanStop(WPARAM, LPARAM);
    LRESULT OnScanView(WPARAM, LPARAM);
    // File > Scan (32867), enabled while no scan runs.
    void OnFileScan();
    void OnUpdateFileScan(CCmdUI* pCmdUI);
    // The family's scan start: picked areas, else the chooser and the
    // driver's scan-area dialog.
    void ScanVek(CSkavoBaseDrvIf* pDrvIf);
    void ScanQrn(CSkavoBaseDrvIf* pDrvIf);

    int GetLinesReceived() const { return m_nLinesReceived; }
    int GetLinesTotal() const { return m_nLinesTotal; }
    int GetFitCount() const { return m_nFitCount; }
    CScanProgDlg* GetScanProgDlg() const { return m_pScanProgDlg; }
    BOOL IsViewing() const { return m_bViewing; }

    // =====================================================================
    // Mouse and keyboard: modes and tools (SkavoViewMouse.cpp)
    // =====================================================================
    // TRUE: wait cursor, the status text locked on "Working...", mouse input
    // ignored; FALSE ends it.
    void SetBusy(BOOL bBusy) override;
    BOOL IsBusy() const { return m_bBusy; }
    // Leaves the current mode (the coordinate bar and the plane guide go),
    // which becomes the previous one, and enters the mode without a select
    // sub-mode; the coordinates mode opens its bar where the mouse is.
    void SetMouseMode(int mode);
    void SetDisplayMode(int mode);
    // The active screen's rotation in degrees; setting also stores it as the
    // container's eye rotation. Neither redraws.
    void GetCameraAngles(float* x, float* y, float* z);
    void SetCameraAngles(float x, float y, float z);
    // Deletes the pick, polygon and scan tools (the rectangle and ellipse
    // tools stay).
    void DropSelectTools();
    // Deletes all five tools (the window is destroyed).
    void DeleteSelectTools();
    // Deletes the pick, polygon and scan tools without a redraw.
    void DeletePickAndScanTools();
    int GetDisplayMode() const { return m_nDisplayMode; }
    int GetMouseMode() const { return m_nMouseMode; }
    int GetSelectMode() const { return m_nSelectMode; }

    // Mouse modes, select sub-modes and the temporary modes of held keys.
    enum {
        MOUSE_MODE_ROTATE = 1,
        MOUSE_MODE_MOVE,
        MOUSE_MODE_ZOOM,
        MOUSE_MODE_COORDINATES,
        MOUSE_MODE_SELECT
    };
    enum {
        SELECT_MODE_NONE = 0,
        SELECT_MODE_RECT,
        SELECT_MODE_ELLIPSE,
        SELECT_MODE_POLYGON,
        SELECT_MODE_AREA
    };
    enum { KEY_MODE_NONE = 0, KEY_MODE_ROTATE, KEY_MODE_MOVE, KEY_MODE_ZOOM };
    // The coordinates mode on (the bar at the cursor) or off (rotate mode).
    void ToggleCoordinateMode();
    // Select mode with the sub-mode; nothing when it is the current one.
    void SetSelectMode(int sub);
    // Clears the document's vertex selection, the pick tool and the polygon;
    // with bScanAreas also the scan tool's areas. Closes the coordinate bar.
    void ResetSelection(BOOL bScanAreas);
    // Selects the vertices inside the finished rubber band of the sub-mode.
    void ApplySelection();
    // Opens a new coordinate bar at the screen position, or closes it (and
    // deletes the pick tool).
    void ShowCoordinateBar(BOOL bShow, const POINT* pScreenPos);
    // Mode commands 32790-32793, 32796-32798, 32799 and 32820-32823.
    void OnViewMode(UINT nID);
    void OnUpdateViewMode(CCmdUI* pCmdUI);
    void OnSelectMode(UINT nID);
    void OnUpdateSelectMode(CCmdUI* pCmdUI);
    void OnCancelAreaMode();
    void OnDisplayMode(UINT nID);
    void OnUpdateDisplayMode(CCmdUI* pCmdUI);

    // =====================================================================
    // Edit, display and mesh commands (SkavoViewEditCommands.cpp)
    // =====================================================================
    BOOL IsShowEdges() const { return m_bShowEdges; }
    // The facts the command table's rules look at, as they are now.
    CCommandState GetCommandState() const;
    // Picking scan areas (mouse mode 5 with select sub-mode 4).
    BOOL IsAreaMode() const;
    // The polygon mesh built with the options; the document shows it when
    // the build succeeded and the scan data otherwise.
    void BuildPolyMesh(const tagPT2MESH_PARAM& options);
    // Edit > Undo (57643): the newest undo step; in scan-area mode the newest
    // picked area instead.
    void OnEditUndo();
    // Takes back the newest picked area of the current tool's scan mode.
    void RemoveLastPickedArea();
    void OnEditRedo();
    void OnCreatePolyMesh();
    void OnDeletePolyMesh();
    void OnRemoveNoise();
    void OnInvert();
    void OnMirror();
    void OnDeleteAbnormalFaces();
    void OnViewTop();
    void OnViewFront();
    void OnFitToScreen();
    void OnViewScanData();
    void OnViewPolyMesh();
    void OnViewEdges();
    void OnViewOptions();
    // View > Scan List (32782): shows the Scan List when hidden, else hides it.
    void OnViewScanList();
    void OnUpdateViewScanList(CCmdUI* pCmdUI);
    // Posted by the Scan List after it changed visibility or names.
    void OnApplyVisibility();
    // Sent by Preferences after the unit changed.
    void OnUnitChanged();
    // The rule of the command table, and the check mark of the switches.
    void OnUpdateEditCommand(CCmdUI* pCmdUI);
    // Status pane 59143.
    void OnUpdateAreaPane(CCmdUI* pCmdUI);

    // =====================================================================
    // Exports and sibling programs (SkavoViewExports.cpp)
    // =====================================================================
    // The export commands (33001-33006, 33008): option dialog, save dialog,
    // progress, the document's writer.
    void OnExportVek();
    void OnExportDxf();
    void OnExportStl();
    void OnExportPointCloud();
    void OnExportIges();
    void OnExportDxfPolyline();
    void OnExportXvl();
    // The sibling programs (32785, 32787, 32786) with their hand-over file.
    void OnRunFravenPlayer();
    void OnRunMeshTailor();
    void OnRunReliefCarver();
    // The save-file dialog of an export; outPath (260 bytes) gets the path.
    BOOL AskExportPath(HWND owner, char* outPath, const char* title, const char* docTitle,
                       const char* ext, UINT filterId);

    // =====================================================================
    // Rescans and picked scan areas (SkavoViewRescan.cpp)
    // =====================================================================
    // Empties the picked scan areas of every mode.
    void ClearScanAreas();
    // The areas picked for the mode, or null when none were picked.
    CScanAreaParamArray* PickedAreasOfMode(int mode);
    // Gives the driver back the scan parameters saved before a rescan and
    // drops the picked areas (at scan end).
    void RestoreRescanParams();
    // Index of the first driver scan mode that fits the type (0..2 that scan
    // kind on rectangular axes, 3 rotary, 4 planar on a turntable), or -1.
    int FindScanMode(int type);
    // The Rescan button (33100): family VEK picks boxes with the pick tool,
    // family QRN chooses the kind from the Rescan pop-up. Enabled with data
    // and no scan running; checked in the scan-area mode.
    void OnRescan();
    void OnUpdateRescan(CCmdUI* pCmdUI);
    // A kind of the Rescan pop-up (33101..33105).
    void OnRescanType(UINT nID);
    // Makes the scan-area tool of the kind for the driver's mode; FALSE
    // without an interface, a parameter block or a tool accepting the mode,
    // the user told why.
    BOOL SetupRescanTool(int nKind, int nMode);
    // Enters the scan-area mode with the kind's tool and shows the kind's
    // hint; FALSE when the tool cannot be made, the view then back in the
    // mode it was in (rotating, when that was picking with another kind).
    BOOL EnterScanAreaMode(int nKind, int nMode);
    // TRUE when areas of the kind can be picked for the driver's mode (the
    // mode exists with a parameter block and the kind's tool has its
    // geometry, for the point tool on some object of the data); otherwise the user is told that
    // this scanner cannot rescan the data that way.
    BOOL CanPickRescanAreas(int nKind, int nMode);
    // Objects left the document: the areas picked on them are dropped and the
    // tools forget their picks, so that nothing refers to a deleted object.
    void ForgetDepartedObjects();
    const CScanAreaParamArray2D& GetScanAreas() const { return m_scanAreas; }
    int GetToolKind() const { return m_nToolKind; }
    CSelect* GetScanTool() const { return m_pScanTool; }

    // =====================================================================
    // Printing and page setup (SkavoViewPrinting.cpp)
    // =====================================================================
    // 57607 Print and 57608 Print Direct: the print loop of the view, then
    // the floating-point unit reset.
    void OnFilePrint();
    void OnFilePrintDirect();
    // 57609: the program's print preview with the preview toolbar; "Command
    // failed." when it cannot start.
    void OnFilePrintPreview();
    // 57606: the page setup dialog on the print rectangle and the client
    // size; the rectangle comes back unless cancelled, and the dialog's
    // Preview button then asks the parent frame for the preview.
    void OnFilePageSetup();

protected:
    // --- Core ---
    int OnCreate() override;
    void OnDestroy() override;

    // --- Mouse and keyboard ---
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // --- Printing ---

private:
    // Message-map registration of each area, called by the constructor.
    void MapScanMessages();
    void MapInteractionMessages();
    void MapEditCommands();
    void MapExportCommands();
    void MapRescanCommands();
    void MapPrintCommands();
    // Runs a handler of a message sent by the driver's threads, counting it
    // as running; a stop asked for meanwhile is posted again afterwards.
    LRESULT HandleDriverMessage(LRESULT (CSkavoView::*handler)(WPARAM, LPARAM), WPARAM wParam,
                                LPARAM lParam);
    // The document's part of BuildBuffers.
    void BuildDocumentBuffers(IGLViewVertexBufferCtrl* buffers);

    // --- Mouse and keyboard helpers ---
    void MapModeCommands();
    IGLViewScreen* ActiveScreen() const;
    BOOL HasViewData() const;
    // Data, not busy, no progress running: the left button and moves count.
    BOOL AcceptsMouse() const;
    // The mode of an event after the held key.
    int EffectiveMouseMode() const;
    int EffectiveSelectMode() const;
    // Shift zooms (no rubber band to add to), else it adds to the selection.
    BOOL ShiftZooms() const;
    BOOL IsBandSelectMode() const;
    BOOL HoldsCapture() const;
    void SelectPress(int x, int y);
    void SelectDrag(int x, int y);
    void RotateDrag(CPoint point);
    void MoveDrag(CPoint point);
    void ZoomDrag(CPoint point);
    void CameraDrag(CPoint point, void (IGLViewScreen::*drag)(const POINT*, const POINT*));
    void TurnByArrow(UINT nChar);
    // The axis a plane scan-area tool's guide allows to turn, if any.
    EGuideAxis PlanarGuide() const;
    // The scan tool's surface cursor hidden and its plane guide off.
    void HideScanToolGuides();
    // A guided turn: the plane tool takes the turntable position the camera
    // now faces.
    void UpdateGuidedSurface();
    void RefreshCursor();
    HCURSOR ChooseCursor() const;
    void ShowAreaModeHint();
    void RectPress(int x, int y);
    void RectDrag(int x, int y);
    void RectRelease();
    void EllipsePress(int x, int y);
    void EllipseDrag(int x, int y);
    void EllipseRelease();
    template <class Band> void BandPress(Band*& pTool, int x, int y);
    void BandDrag(CSelectRect* pTool, int x, int y);
    void BandRelease(CSelectRect* pTool);
    void PolyPress(int x, int y);
    void PolyDrag(int x, int y);
    void PolyClose();
    CSelect* EnsurePickTool();
    void CoordPress(int x, int y);
    void CoordHover(int x, int y);
    // --- Scan-area mode (SkavoViewScanArea.cpp) ---
    C3DTransform* ActiveTransform() const;
    int ActiveScreenIndex() const;
    // The scan tool as a surface-cursor tool (kinds 2, 5, 6) or as a plane
    // tool (kinds 4, 6), or null.
    CSelectScanEx* SurfaceCursorTool() const;
    CSelectPlanar* PlanarTool() const;
    C3DObjComplex* DocumentObjects() const;
    // The tool that picks the scan area's corners for the tool kind, or null.
    CSelect* AreaPickTool();
    void AreaPress(int x, int y);
    void AreaDrag(int x, int y);
    void AreaRelease(int x, int y);
    void AreaDblClk();
    // The pick tool's box, clipped to the scan under the press, added to
    // the picked areas of the rectangular area mode.
    void AddPickedBox();
    // The point tool's picked point added to the picked areas of its mode.
    void AddPickedPoint();
    // The scan tool's area added to the picked areas of the first mode of
    // the type, on the turntable position given.
    void AddToolArea(int modeType, int surface);
    int DisplayModeOf(UINT nID) const;
    BOOL RendersBackFaces() const;

    // --- Core helpers ---
    // The tool overlay after each 3D picture (SkavoViewOverlay.cpp).
    void DrawToolOverlay(IGLViewDrawEngine2D* drawer);
    // The rubber band or scan-area picks of the select sub-mode.
    void DrawSelectionOverlay(IGLViewDrawEngine2D* drawer, int screen);
    // Sub-mode 4: the picks, the tool's area being picked, and with the
    // pick tool the marks of every picked box.
    void DrawScanAreaOverlay(IGLViewDrawEngine2D* drawer, int screen);
    static CPreference& Pref();
    static BOOL IsScanning();
    // Hint 7, 8 and 9: objects without (or, with bAll, with) a display buffer
    // build one; hint 8 first removes the buffers of deleted objects.
    void AddObjectsToDisplay(BOOL bAll, BOOL bQuick);
    // Stops the drawing thread and drawing before the display buffers change;
    // the document's objects, or null without a device or objects.
    C3DObjComplex* StopForDisplayChange();
    // Stops the software drawing thread, which reads the buffers, screens
    // and transforms: before a tool adds or removes its overlays or changes
    // the projection.
    void StopDrawingThread();
    void RemoveDeletedFromDisplay();
    void ShowEdgesOnContainer();

    // --- Scan helpers ---
    // The scan progress dialog of the family (with View for family VEK).
    void OpenScanProgDlg(BOOL bFamilyVek);
    void CloseScanProgDlg();
    // The live display of one scan line: the buffers follow at once; the fit
    // and the redraw the line asks for wait for the next scan frame.
    void ShowScanLine(C3DObject* pObject, BOOL bObjectDone);
    // The fast display after an object's last line: every displayed buffer
    // gets the faded alpha. The buffers up to the newest at the last fade
    // have it already (a display built since then forgets that mark), so
    // only the newer ones are visited.
    void FadeLiveBuffers(IGLViewVertexBufferCtrl* pCtrl);
    // Asks for a scan frame, which the frame timer shows SCAN_FRAME_MS
    // later, or four times what the last frame's fit and preparation took
    // when that is longer (at most SCAN_FRAME_MAX_MS), so that the frames of
    // a large scan leave the GUI thread to the lines (at once when no timer
    // can be made); one picture then serves every line that came meanwhile.
    void AskScanFrame();
    // The fit asked for since the last frame, then the redraw.
    void ShowScanFrame();
    // Drops a scan frame still asked for.
    void CancelScanFrame();
    static void ScanFrameTimerProc(HWND hWnd, UINT, UINT_PTR, DWORD);
    // Asks the firmware text until the scanner answers; FALSE when the user
    // gives up.
    BOOL WaitForScanner(CSkavoBaseDrvIf* pDrvIf);
    // A scanning method chosen in a chooser: a new document, and the driver's
    // dialog of the first mode of the type.
    void StartChosenScan(CSkavoBaseDrvIf* pDrvIf, int type);
    // The areas picked in the view sent to the driver, with its dialog or a
    // scan at once; FALSE when nothing was sent.
    BOOL SendPickedAreasVek(CSkavoBaseDrvIf* pDrvIf);
    BOOL SendPickedAreasQrn(CSkavoBaseDrvIf* pDrvIf);
    // Picked areas whose scan is no longer in the document (deleted, or
    // replaced by an undo) are dropped; also checked before sending, so that
    // the merge never reads a freed scan.
    void DropAreasOfDepartedObjects();
    int DisplayedVertexTotal();
    // Ends the busy state, drawing lock and wait cursor that a rebuild kept
    // while a scan without live display ran.
    void EndHiddenScanDisplay();

    // --- Edit helpers ---
    // One document edit with the view busy; hint 1 after a change, else 5.
    void RunDocumentEdit(BOOL (*edit)(CSkavoDoc&, const void*), const void* pOptions);
    void ShowPolyMesh(BOOL bMesh);
    void StepUndo(BOOL bRedo);
    // Every screen fitted to the data at its current angles, then a redraw.
    void FitAllScreens();

public:
    // =====================================================================
    // Members, in declared order
    // =====================================================================
    // --- Core and scanning ---
    int m_nEngineType = 0;       // 0 software, 1 OpenGL; "GL" at window creation
    int m_nDisplayMode = 1;      // display mode (render mode of the screen)
    int m_nSavedDisplayMode = 1; // display mode when the current scan began
    int m_nMouseMode = 1;        // 1 rotate, 2 move, 3 zoom, 4 coordinates, 5 select
    int m_nPrevMouseMode = 1;    // before the last mode change
    int m_nHeldMouseMode = 1;    // saved at a left-button press
    int m_nSelectMode = 0;       // 0 none, 1 rectangle, 2 ellipse, 3 polygon, 4 scan area
    int m_nPrevSelectMode = 0;   // before the last mode change
    int m_nHeldSelectMode = 0;   // saved at a left-button press
    int m_nToolKind = -1;        // kind of the scan-area tool, -1 none
    int m_nKeyMode = 0;          // temporary mode of a held key
    BOOL m_bDrawEnabled = TRUE;  // the document's lock of its views
    CDispCoordDlgBar* m_pCoordBar = nullptr;  // coordinate bar while shown
    CSelect* m_pPickTool = nullptr;           // owned
    CSelectRect* m_pRectTool = nullptr;       // owned
    CSelectEllipse* m_pEllipseTool = nullptr; // owned
    CSelectPoly* m_pPolyTool = nullptr;       // owned
    CSelect* m_pScanTool = nullptr;           // owned; scan-area tool of kinds 2..6
    BOOL m_bBusy = FALSE;                     // a long operation runs
    BOOL m_bViewing = FALSE;                  // family-VEK head in view mode
    BOOL m_bShowEdges = FALSE;                // View > Edges is on
    int m_nLinesReceived = 0;                 // scan lines received since scan begin
    int m_nFitCount = 0;                      // lines of growth, up to SCAN_FIT_COUNT_SETTLED
    BOOL m_bScanFramePending = FALSE;         // the scan frame timer runs
    BOOL m_bScanFitPending = FALSE;           // a line asked for a fit since the last frame
    DWORD m_dwScanFrameCost = 0;              // ms the last scan frame took
    DWORD m_dwScanPaintCost = 0;              // ms the last paint during a scan took
    int m_nLinesTotal = 0;                    // lines expected: sum of nLines of the mode's areas
    CScanProgDlg* m_pScanProgDlg = nullptr;   // owned; open scan progress dialog
    CProgress* m_pProgress = nullptr;         // owned; progress of an export or hand-over
    // Scan areas picked per scan mode, from the first pick until the scan
    // that uses them ends.
    CScanAreaParamArray2D m_scanAreas;
    CSkavoBaseDrvIf* m_pScanDrvIf = nullptr; // interface of the running scan (not owned)
    int m_nScanMode = 0;                     // scan-mode index of the running scan
    BOOL m_bScanLineRefused = FALSE;         // the document refused a line of this scan
    int m_nDriverMessageDepth = 0;           // handlers of driver messages now running
    BOOL m_bScanStopDeferred = FALSE;        // Stop came while one of them ran
    // Held while a scan without live display keeps the view busy.
    std::unique_ptr<CWaitCursor> m_pHiddenScanWait;
    // The running scan's mode record (its first 80 bytes).
    tagSCANMODEINFO m_scanModeInfo{};
    // The buffers were prepared again at the first paint with OpenGL.
    BOOL m_bPreparedOnScreen = FALSE;
    // The newest buffer when the fast live display last faded its buffers;
    // null when none is known faded. While a scan runs, buffers leave the
    // list only all at once (a display built again), which forgets it.
    IGLViewVertexBuffer* m_pFadedBuffer = nullptr;

    // --- Mouse and keyboard ---
    CPoint m_ptAnchor;             // the last button press
    CPoint m_ptLast;               // the last mouse position handled
    BOOL m_bRButton = FALSE;       // the right button is held
    BOOL m_bPressHeld = FALSE;     // a left press fixed the modes until its release
    BOOL m_bAreaHintShown = FALSE; // the status bar is locked on the scan-area hint

    // --- Edit, display and mesh ---

    // --- Exports and sibling programs ---
    void RunExportCommand(UINT nID);
    void RunSiblingProgram(int app);
    // Their enabling, by the command table.
    void OnUpdateExportCommand(CCmdUI* pCmdUI);

    // --- Rescans and scan areas ---

    // --- Printing and page setup ---
};
