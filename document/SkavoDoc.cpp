/*
 * Implements the document's framework hooks, its display calls and its colour settings. Every call
 * forwards to the object container m_pObjects, which DeleteContents replaces with a new empty one,
 * and most calls do nothing or return a fixed result when it is null. Colours and meshing switches
 * are read from and written to the application's shared preferences, so a change here holds for
 * the whole application. Framework exceptions from the container are reported and deleted here,
 * and the caller gets FALSE.
 */
#include "document/SkavoDoc.h"

#include "document/DocumentHost.h"
#include "document/Preference.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"
#include "platform/core/MessageBox.h"
#include "platform/core/strings/PathSplit.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <algorithm>
#include <string>

namespace {

// The application's preference object, not a copy: writes through this reference change it for
// every document and view.
CPreference& Preferences() {
    return GetDocumentHost().GetPreference();
}

} // namespace

CSkavoDoc::CSkavoDoc() : CDocument(PROJECT_EXTENSION) {}

// The container is deleted before the scan log is closed; the pointer is nulled so nothing later
// sees a freed container.
CSkavoDoc::~CSkavoDoc() {
    delete m_pObjects;
    m_pObjects = nullptr;
    CloseScanLog();
}

void CSkavoDoc::ReportAndDelete(CException* e) {
    e->ReportError();
    e->Delete();
}

// --- Framework ---

void CSkavoDoc::SetPathName(LPCTSTR path, BOOL bAddToMRU) {
    char extBuffer[_MAX_EXT];
    // _splitpath gives the extension with its dot, for example ".VEK", which is compared without
    // regard to case.
    _splitpath(path, nullptr, nullptr, nullptr, extBuffer);
    const CString ext(extBuffer);
    if (ext.CompareNoCase(".VEK") == 0 || ext.CompareNoCase(".VKL") == 0) {
        // The opened file goes to the recent file list as it is; the document
        // is then named and saved as a project of the same name. Only the
        // suffix is replaced: a folder may carry the same text.
        CDocument::SetPathName(path, bAddToMRU);
        const CString opened(path);
        // For "C:\x.vek\scan.vek" the four-character suffix is cut, giving "C:\x.vek\scan" plus
        // the default extension; the folder's ".vek" stays.
        const CString project =
            opened.Left(opened.GetLength() - ext.GetLength()) + GetDefaultExtension();
        // FALSE keeps the derived project name out of the recent file list.
        CDocument::SetPathName(project, FALSE);
    } else {
        CDocument::SetPathName(path, bAddToMRU);
    }
    // Every rename, whichever branch was taken, binds the Scan List to this document again.
    GetDocumentHost().SetScanListDocument(this);
}

BOOL CSkavoDoc::IsModified() {
    return CDocument::IsModified();
}

void CSkavoDoc::SetModifiedFlag(BOOL bModified) {
    CDocument::SetModifiedFlag(bModified);
}

void CSkavoDoc::DeleteContents() {
    m_nScanFirst = 0;
    // The pointer is nulled between the delete and the new, so an allocation that throws leaves
    // null rather than a freed container.
    delete m_pObjects;
    m_pObjects = nullptr;
    m_pObjects = new C3DObjComplex;
    // The undo manager is bound to the new container; an open scan log is
    // closed and deleted.
    ResetUndo();
    CloseScanLog();
    UpdateAllViews(nullptr, HINT_RECREATE_ALL);
}

BOOL CSkavoDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    GetDocumentHost().RecheckScanner();
    return TRUE;
}

BOOL CSkavoDoc::OnOpenDocument(LPCTSTR path) {
    // Cleared first so that only the flags the stream readers set during this open are shown.
    ForgetOpenedFile();
    const BOOL opened = CDocument::OnOpenDocument(path);
    // Copied out and cleared before the result is checked, so a failed open leaves nothing behind
    // for a later open.
    const BOOL cut = m_bOpenedFileCut;
    const CString droppedFrom = m_strOpenedLineDroppedFrom;
    const int linesKept = m_nOpenedLinesKept;
    const BOOL noLines = m_bOpenedFileHasNoLines;
    ForgetOpenedFile();
    if (!opened)
        return FALSE;
    // One message, the most telling: the line left out, no line at all, or
    // the cut alone (every complete line kept).
    if (!droppedFrom.IsEmpty()) {
        // The kept line count becomes the second text of the message, for example 12 becomes "12".
        const CString count = std::to_string(linesKept).c_str();
        const LPCTSTR texts[] = {droppedFrom, count};
        CString text;
        AfxFormatStrings(text, LoadStringResource(IDS_FILE_ENDED_IN_LINE), texts, 2);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    } else if (noLines) {
        AfxMessageBox(LoadStringResource(IDS_FILE_HAS_NO_LINES), MB_OK | MB_ICONEXCLAMATION);
    } else if (cut) {
        AfxMessageBox(LoadStringResource(IDS_FILE_ENDED_EARLY), MB_OK | MB_ICONEXCLAMATION);
    }
    // Marking the document modified makes saving write a whole file; a file with no whole line is
    // left unmodified.
    if (cut && !noLines)
        SetModifiedFlag(TRUE);
    return TRUE;
}

void CSkavoDoc::ForgetOpenedFile() {
    m_bOpenedFileCut = FALSE;
    m_strOpenedLineDroppedFrom.Empty();
    m_nOpenedLinesKept = 0;
    m_bOpenedFileHasNoLines = FALSE;
}

BOOL CSkavoDoc::SaveModified() {
    // A close or quit during a scan is refused before the save question is asked.
    if (GetDocumentHost().IsScanning()) {
        AfxMessageBox(IDS_CANNOT_QUIT_WHILE_SCANNING, MB_OK);
        return FALSE;
    }
    return CDocument::SaveModified();
}

// --- Display and state ---

IDocumentView* CSkavoDoc::GetFirstView() const {
    // Null when there is no view or view 0 is not an IDocumentView.
    return dynamic_cast<IDocumentView*>(GetView(0));
}

void CSkavoDoc::EnableViewDrawing(BOOL bEnable) {
    for (int i = 0; i < GetViewCount(); ++i) {
        if (auto* view = dynamic_cast<IDocumentView*>(GetView(i)))
            view->SetReady(bEnable);
    }
}

void CSkavoDoc::ApplyObjectRotation() {
    m_pObjects->ApplyRotation();
}

BOOL CSkavoDoc::RebuildDisplayData(BOOL bAll) {
    return RebuildMeshesBusy(bAll, TRUE);
}

// Without a container nothing is rebuilt and the views are not touched.
BOOL CSkavoDoc::RebuildMeshesBusy(BOOL bAll, BOOL bRotateAll) {
    if (m_pObjects == nullptr)
        return TRUE;
    IDocumentView* view = GetFirstView();
    // The busy state is cleared on both paths, because the exception is caught inside.
    if (view != nullptr)
        view->SetBusy(TRUE);
    BOOL result = TRUE;
    try {
        const CPreference& pref = Preferences();
        if (bRotateAll)
            ApplyObjectRotation();
        // The preference is inverted: m_bUseNotOnPitch on passes FALSE.
        result = m_pObjects->RebuildMeshes(GetDocumentHost().IsScanning(), !pref.m_bUseNotOnPitch,
                                           pref.m_bTriangle, bAll);
    } catch (CException* e) {
        ReportAndDelete(e);
        result = FALSE;
    }
    if (view != nullptr)
        view->SetBusy(FALSE);
    return result;
}

BOOL CSkavoDoc::DrawObjects(IGLViewVertexBufferCtrl* pCtrl, BOOL bAsLines, BOOL bCurrentOnly,
                            BOOL bKeepBottomFacets) {
    if (m_pObjects == nullptr)
        return TRUE;
    try {
        return m_pObjects->BuildDisplay(pCtrl, bAsLines, bCurrentOnly, bKeepBottomFacets);
    } catch (CException* e) {
        ReportAndDelete(e);
        return FALSE;
    }
}

BOOL CSkavoDoc::ExtendScanDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bKeepBottomFacets) {
    // FALSE without a container, unlike DrawObjects, so the caller builds the display again.
    if (m_pObjects == nullptr)
        return FALSE;
    try {
        return m_pObjects->ExtendScanDisplay(pCtrl, bKeepBottomFacets);
    } catch (CException* e) {
        ReportAndDelete(e);
        return FALSE;
    }
}

BOOL CSkavoDoc::HasPolyMesh() const {
    return m_pObjects != nullptr && m_pObjects->m_pPolyMesh != nullptr;
}

BOOL CSkavoDoc::IsPolyMeshMode() const {
    return m_pObjects != nullptr && m_pObjects->m_bPolyMeshMode;
}

void CSkavoDoc::SetPolyMeshMode(BOOL bMode) {
    if (m_pObjects != nullptr)
        m_pObjects->SetPolyMeshMode(bMode);
}

BOOL CSkavoDoc::HasData() const {
    return GetObjectCount() > 0 || HasPolyMesh();
}

int CSkavoDoc::GetObjectCount() const {
    return m_pObjects != nullptr ? static_cast<int>(m_pObjects->GetSize()) : 0;
}

BOOL CSkavoDoc::GetTriangleMesh() const {
    return Preferences().m_bTriangle;
}

void CSkavoDoc::ClearSelection(int /*nUnused*/) {
    if (m_pObjects != nullptr)
        m_pObjects->ClearSelection();
}

BOOL CSkavoDoc::SendScanAreasToDriver(IScanDriverIf* pDriver) {
    // Without objects the driver is not called at all.
    if (GetObjectCount() == 0)
        return TRUE;
    try {
        return m_pObjects->RestoreScanParams(pDriver);
    } catch (CException* e) {
        ReportAndDelete(e);
        return FALSE;
    }
}

// --- Colours ---

COLORREF CSkavoDoc::GetForeColor() const {
    return Preferences().m_crForeColor;
}

void CSkavoDoc::SetForeColor(COLORREF color, BOOL bMeshOnly) {
    // The objects take the colour before the preference stores it.
    if (m_pObjects != nullptr)
        m_pObjects->SetLineColor(color, bMeshOnly);
    Preferences().m_crForeColor = color;
}

COLORREF CSkavoDoc::GetFaceColor() const {
    return Preferences().m_crFaceColor;
}

void CSkavoDoc::SetFaceColor(COLORREF color, BOOL bMeshOnly) {
    if (m_pObjects != nullptr)
        m_pObjects->SetFaceColor(color, bMeshOnly);
    Preferences().m_crFaceColor = color;
}

COLORREF CSkavoDoc::GetBackColor() const {
    return Preferences().m_crBackColor;
}

void CSkavoDoc::SetBackColor(COLORREF color) {
    Preferences().m_crBackColor = color;
}

COLORREF CSkavoDoc::GetBackColor1() const {
    return Preferences().m_crBackColor1;
}

void CSkavoDoc::SetBackColor1(COLORREF color) {
    Preferences().m_crBackColor1 = color;
}

void CSkavoDoc::GetCustomColors(COLORREF* pColors) const {
    const CPreference& pref = Preferences();
    // Copies the whole preference array, so pColors must have room for every entry.
    std::copy(std::begin(pref.m_crCustomColors), std::end(pref.m_crCustomColors), pColors);
}

void CSkavoDoc::SetCustomColors(const COLORREF* pColors) {
    CPreference& pref = Preferences();
    // Reads exactly PREFERENCE_CUSTOM_COLORS entries from pColors.
    std::copy(pColors, pColors + PREFERENCE_CUSTOM_COLORS, pref.m_crCustomColors);
}
