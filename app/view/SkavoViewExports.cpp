// The main view's export commands (the File > Export pop-up and the IGES and
// XVL commands no menu offers) and the commands that start a sibling program
// with the current data: options, the save dialog, the progress object and
// the document's writers.
#include "app/view/SkavoView.h"

#include "app/dialogs/ExportOptions.h"
#include "app/frame/MainFrame.h"
#include "app/shell/ExportCommands.h"
#include "app/shell/LinkAppInfo.h"
#include "app/shell/SiblingLauncher.h"
#include "document/Preference.h"
#include "document/SkavoDoc.h"
#include "model/Progress.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/MessageBox.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/ui/frames/FrameWnd.h"

#include <cassert>
#include <new>

// All ten commands, exports and sibling launches alike, share OnUpdateExportCommand for their
// enabled state.
void CSkavoView::MapExportCommands() {
    MapCommand(ID_EXPORT_VEK, &CSkavoView::OnExportVek);
    MapCommand(ID_EXPORT_DXF, &CSkavoView::OnExportDxf);
    MapCommand(ID_EXPORT_STL, &CSkavoView::OnExportStl);
    MapCommand(ID_EXPORT_POINT_CLOUD, &CSkavoView::OnExportPointCloud);
    MapCommand(ID_EXPORT_IGES_CURVES, &CSkavoView::OnExportIges);
    MapCommand(ID_EXPORT_DXF_POLYLINE, &CSkavoView::OnExportDxfPolyline);
    MapCommand(ID_EXPORT_XVL, &CSkavoView::OnExportXvl);
    MapCommand(ID_RUN_FRAVEN_PLAYER, &CSkavoView::OnRunFravenPlayer);
    MapCommand(ID_RUN_MESH_TAILOR, &CSkavoView::OnRunMeshTailor);
    MapCommand(ID_RUN_RELIEF_CARVER, &CSkavoView::OnRunReliefCarver);
    for (UINT id : {UINT(ID_EXPORT_VEK), UINT(ID_EXPORT_DXF), UINT(ID_EXPORT_STL),
                    UINT(ID_EXPORT_POINT_CLOUD), UINT(ID_EXPORT_IGES_CURVES),
                    UINT(ID_EXPORT_DXF_POLYLINE), UINT(ID_EXPORT_XVL), UINT(ID_RUN_FRAVEN_PLAYER),
                    UINT(ID_RUN_MESH_TAILOR), UINT(ID_RUN_RELIEF_CARVER)})
        MapUpdateCommandUI(id, &CSkavoView::OnUpdateExportCommand);
}

// Only data, mesh mode, line object and scanning are filled in; the other state fields keep their
// defaults. Without a document the command is disabled whatever the table says.
void CSkavoView::OnUpdateExportCommand(CCmdUI* pCmdUI) {
    const CSkavoDoc* doc = GetDocument();
    CCommandState state;
    if (doc != nullptr) {
        state.bHasData = doc->HasData();
        state.bPolyMeshMode = doc->IsPolyMeshMode();
        state.bHasLineObject = doc->m_pObjects != nullptr && doc->m_pObjects->HasLineObject(TRUE);
    }
    state.bScanning = IsScanning();
    pCmdUI->Enable(doc != nullptr && IsCommandEnabled(pCmdUI->m_nID, state));
}

void CSkavoView::OnExportVek() {
    RunExportCommand(ID_EXPORT_VEK);
}
void CSkavoView::OnExportDxf() {
    RunExportCommand(ID_EXPORT_DXF);
}
void CSkavoView::OnExportStl() {
    RunExportCommand(ID_EXPORT_STL);
}
void CSkavoView::OnExportPointCloud() {
    RunExportCommand(ID_EXPORT_POINT_CLOUD);
}
void CSkavoView::OnExportIges() {
    RunExportCommand(ID_EXPORT_IGES_CURVES);
}
void CSkavoView::OnExportDxfPolyline() {
    RunExportCommand(ID_EXPORT_DXF_POLYLINE);
}
void CSkavoView::OnExportXvl() {
    RunExportCommand(ID_EXPORT_XVL);
}

// The document's path name is passed to the dialog, or nullptr when there is no document.
BOOL CSkavoView::AskExportPath(HWND owner, char* outPath, const char* title, const char* docTitle,
                               const char* ext, UINT filterId) {
    const CSkavoDoc* doc = GetDocument();
    return ::AskExportPath(CWnd::FromHandle(owner), outPath, title, docTitle, ext, filterId,
                           doc != nullptr ? static_cast<LPCTSTR>(doc->GetPathName()) : nullptr);
}

// The steps run in a fixed order: export options, then the save path, then a new progress object,
// then the write. Cancelling either dialog returns before any progress object exists.
void CSkavoView::RunExportCommand(UINT nID) {
    const tagEXPORT_COMMAND* command = FindExportCommand(nID);
    assert(command != nullptr);
    CSkavoDoc* doc = GetDocument();
    tagEXPORT_OPTIONS options;
    if (doc == nullptr || !AskExportOptions(this, nID, Pref(), options))
        return;
    // The path buffer is zeroed so the dialog starts from an empty name.
    char path[260] = {};
    if (!AskExportPath(m_hWnd, path, ExportDialogTitle(nID), doc->GetTitle(), command->pszExt,
                       command->nFilterID))
        return;
    // Any earlier progress object is freed first. An allocation failure shows the framework's
    // memory message and ends the export.
    delete m_pProgress;
    m_pProgress = nullptr;
    try {
        m_pProgress = new CProgress;
    } catch (const std::bad_alloc&) {
        AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC, MB_OK | MB_ICONSTOP);
        return;
    }
    // The converter may take long without a progress of its own.
    auto* frame = nID == ID_EXPORT_XVL ? GetMainFrame() : nullptr;
    if (frame != nullptr) {
        CString wait;
        wait.LoadString(IDS_PLEASE_WAIT);
        frame->LockStatusText(TRUE);
        frame->SetStatusText(wait);
    }
    WriteExport(*doc, nID, path, options, m_pProgress);
    if (frame != nullptr)
        frame->LockStatusText(FALSE);
    // The progress object is freed and the pointer cleared, so later commands find none.
    delete m_pProgress;
    m_pProgress = nullptr;
}

// The launcher gets a callback so that it can set the view's busy state while it works with the
// document.
void CSkavoView::RunSiblingProgram(int app) {
    CSkavoDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CSiblingLauncher launcher(*doc, GetInstalledLinkApps(), [this](BOOL bBusy) { SetBusy(bBusy); });
    launcher.Run(static_cast<LINK_APP>(app));
}

void CSkavoView::OnRunFravenPlayer() {
    RunSiblingProgram(LINK_APP_FRAVEN_PLAYER);
}
void CSkavoView::OnRunMeshTailor() {
    RunSiblingProgram(LINK_APP_MESH_TAILOR);
}
void CSkavoView::OnRunReliefCarver() {
    RunSiblingProgram(LINK_APP_RELIEF_CARVER);
}
