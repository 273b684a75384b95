// File > Preferences: the Preferences dialog filled from the preference
// record, and its answer applied in the order the program depends on (the
// port first, so that the driver interface follows it; the unit last but one,
// after every value the views read).
#include "app/SkavoApp.h"

#include "app/dialogs/PrefDlg.h"
#include "document/SkavoDoc.h"
#include "drvclient/SkavoBaseDrvIf.h"

namespace {

constexpr UINT ID_UNIT_CHANGED = 32934;
constexpr LPARAM HINT_REBUILD_BUFFERS = 1;

} // namespace

CSkavoBaseDrvIf* CSkavoApp::LoadDrvIfReporting() {
    try {
        return GetDrvIf(FALSE, FALSE);
    } catch (CSkavoDrvIfException* e) {
        e->ReportError();
        delete e;
        return nullptr;
    }
}

void CSkavoApp::OnFilePreferences() {
    CSkavoBaseDrvIf* drvIf = LoadDrvIfReporting();
    CPrefDlg dlg(drvIf, m_pMainWnd);
    dlg.m_bDispData = m_pref.m_bDispData;
    dlg.m_bDispDataFast = m_pref.m_bDispDataFast;
    dlg.m_bFitToScrnScan = m_pref.m_bFitToScrnScan;
    dlg.m_bTriangle = m_pref.m_bTriangle;
    dlg.m_bUseNotOnPitch = m_pref.m_bUseNotOnPitch;
    dlg.m_strPort = m_pref.m_strPort;
    dlg.m_bNotifyScanEnd = m_pref.m_bNotifyScanEnd;
    dlg.m_strSoundFile = m_pref.m_strSoundFile;
    dlg.m_nUndoMaxCount = m_pref.m_nUndoMaxCount;
    dlg.m_nUnit = m_pref.m_nUnit;
    dlg.m_nRescanAlloc = m_pref.m_nRescanAlloc;
    if (dlg.DoModal() != IDOK)
        return;

    // The port: a new name (case counts) means another device, so the
    // interface is dropped and a fresh one loaded for the next connection.
    const CString oldPort = m_pref.m_strPort;
    m_pref.m_strPort = dlg.m_strPort;
    if (drvIf != nullptr)
        drvIf->SelectIOPort(m_pref.m_strPort);
    if (m_pref.m_strPort != oldPort) {
        m_connection.DeleteDrvIf();
        LoadDrvIfReporting();
    }

    auto* doc = m_pDocTemplate != nullptr ? dynamic_cast<CSkavoDoc*>(m_pDocTemplate->GetDocument())
                                          : nullptr;
    const auto rebuild = [doc] {
        if (doc != nullptr) {
            doc->RebuildDisplayData(TRUE);
            doc->UpdateAllViews(nullptr, HINT_REBUILD_BUFFERS);
        }
    };
    if (dlg.m_bTriangle != m_pref.m_bTriangle) {
        m_pref.m_bTriangle = dlg.m_bTriangle;
        rebuild();
    }
    if (dlg.m_bUseNotOnPitch != m_pref.m_bUseNotOnPitch) {
        m_pref.m_bUseNotOnPitch = dlg.m_bUseNotOnPitch;
        rebuild();
    }
    if (dlg.m_nUndoMaxCount != m_pref.m_nUndoMaxCount) {
        m_pref.m_nUndoMaxCount = dlg.m_nUndoMaxCount;
        if (doc != nullptr)
            doc->SetUndoMaxCount(m_pref.m_nUndoMaxCount);
    }
    m_pref.m_bNotifyScanEnd = dlg.m_bNotifyScanEnd;
    m_pref.m_strSoundFile = dlg.m_strSoundFile;
    m_pref.m_bDispData = dlg.m_bDispData;
    m_pref.m_bDispDataFast = dlg.m_bDispDataFast;
    m_pref.m_bFitToScrnScan = dlg.m_bFitToScrnScan;
    m_pref.m_nUnit = dlg.m_nUnit;
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_COMMAND, ID_UNIT_CHANGED, 0);
    if (CSkavoBaseDrvIf* current = m_connection.GetCurrentDrvIf())
        current->SetMeasureSI(m_pref.m_nUnit);
    m_pref.m_nRescanAlloc = dlg.m_nRescanAlloc;
}
