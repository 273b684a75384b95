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
#include "document/DocumentView.h"
#include "drivers/framework/DrvRecords.h"
#include "platform/core/Types.h"
#include "viewengine/3DGLView.h"
#include "viewengine/GLViewConst.h"

#include <memory>

class C3DObjComplex;
class C3DObject;
class CDispCoordDlgBar;
class CMainFrame;
class CPreference;
class CProgress;
class CScanProgDlg;
class CSelect;
class CSelectEllipse;
class CSelectPoly;
class CSelectRect;
class CSkavoBaseDrvIf;
class CSkavoDoc;
class CWaitCursor;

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
    // Posted by the scan progress dialog's Stop and View buttons.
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
    int GetDisplayMode() const { return m_nDisplayMode; }
    int GetMouseMode() const { return m_nMouseMode; }
    int GetSelectMode() const { return m_nSelectMode; }

    // =====================================================================
    // Edit, display and mesh commands (SkavoViewEditCommands.cpp)
    // =====================================================================
    BOOL IsShowEdges() const { return m_bShowEdges; }

    // =====================================================================
    // Exports and sibling programs (SkavoViewExports.cpp)
    // =====================================================================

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
    // without an interface, a parameter block or a tool accepting the mode.
    BOOL SetupRescanTool(int nKind, int nMode);
    const CScanAreaParamArray2D& GetScanAreas() const { return m_scanAreas; }
    int GetToolKind() const { return m_nToolKind; }
    CSelect* GetScanTool() const { return m_pScanTool; }

    // =====================================================================
    // Printing and page setup (SkavoViewPrinting.cpp)
    // =====================================================================

protected:
    // --- Core ---
    int OnCreate() override;
    void OnDestroy() override;

    // --- Mouse and keyboard ---

    // --- Printing ---

private:
    // Message-map registration of each area, called by the constructor.
    void MapScanMessages();
    void MapInteractionMessages();
    void MapEditCommands();
    void MapExportCommands();
    void MapRescanCommands();
    void MapPrintCommands();

    // --- Core helpers ---
    // The tool overlay after each 3D picture (SkavoViewOverlay.cpp).
    void DrawToolOverlay(IGLViewDrawEngine2D* drawer);
    static CPreference& Pref();
    static BOOL IsScanning();
    // Hint 7, 8 and 9: objects without (or, with bAll, with) a display buffer
    // build one; hint 8 first removes the buffers of deleted objects.
    void AddObjectsToDisplay(BOOL bAll, BOOL bQuick);
    // Stops the drawing thread and drawing before the display buffers change;
    // the document's objects, or null without a device or objects.
    C3DObjComplex* StopForDisplayChange();
    void RemoveDeletedFromDisplay();
    void ShowEdgesOnContainer();

    // --- Scan helpers ---
    // The scan progress dialog of the family (with View for family VEK).
    void OpenScanProgDlg(BOOL bFamilyVek);
    void CloseScanProgDlg();
    // The live display of one scan line.
    void ShowScanLine(C3DObject* pObject, BOOL bObjectDone);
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
    int DisplayedVertexTotal();
    // Ends the busy state, drawing lock and wait cursor that a rebuild kept
    // while a scan without live display ran.
    void EndHiddenScanDisplay();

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
    int m_nFitCount = 0;                      // lines on which the displayed vertex total grew
    int m_nLinesTotal = 0;                    // lines expected: sum of nLines of the mode's areas
    CScanProgDlg* m_pScanProgDlg = nullptr;   // owned; open scan progress dialog
    CProgress* m_pProgress = nullptr;         // owned; progress of an export or hand-over
    // Scan areas picked per scan mode, from the first pick until the scan
    // that uses them ends.
    CScanAreaParamArray2D m_scanAreas;
    CSkavoBaseDrvIf* m_pScanDrvIf = nullptr; // interface of the running scan (not owned)
    int m_nScanMode = 0;                     // scan-mode index of the running scan
    // Held while a scan without live display keeps the view busy.
    std::unique_ptr<CWaitCursor> m_pHiddenScanWait;
    // The running scan's mode record (its first 80 bytes).
    tagSCANMODEINFO m_scanModeInfo{};
    // The buffers were prepared again at the first paint with OpenGL.
    BOOL m_bPreparedOnScreen = FALSE;

    // --- Mouse and keyboard ---

    // --- Edit, display and mesh ---

    // --- Exports and sibling programs ---

    // --- Rescans and scan areas ---

    // --- Printing and page setup ---
};
