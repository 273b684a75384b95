/*
 * Runs a sibling-program command. Run sets the busy state, then calls CheckProgramFile, checks the
 * version flag from CLinkAppInfo for Mesh Tailor and Relief Carver, and calls WriteHandOver and
 * Start in that order. m_strHandOver is the state these steps share: the writer fills it, Start
 * passes it to the program, and the cleanup removes the file when no program took it.
 */
#include "app/shell/SiblingLauncher.h"

#include "document/SkavoDoc.h"
#include "document/export/Export.h"
#include "document/export/ExportHandOver.h"
#include "model/Progress.h"
#include "platform/core/MessageBox.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/strings/String.h"
#include "platform/core/system/Process.h"
#include "stringids/SkavoStringIds.h"

#include <memory>
#include <new>
#include <string>

namespace {

CString ProgramName(LINK_APP app) {
    static constexpr UINT NAME_IDS[LINK_APP_COUNT] = {IDS_FRAVEN_PLAYER, IDS_MESH_TAILOR,
                                                      IDS_RELIEF_CARVER};
    CString name;
    // app indexes NAME_IDS directly and must be one of the three programs; LINK_APP_COUNT itself
    // would read past the table.
    name.LoadString(NAME_IDS[app]);
    return name;
}

void ShowCantFind(LINK_APP app) {
    CString text;
    AfxFormatString1(text, IDS_CANT_FIND, ProgramName(app));
    AfxMessageBox(text, MB_OK);
}

tagPROGRESS_TEXT LoadingText(LINK_APP app) {
    tagPROGRESS_TEXT text;
    AfxFormatString1(text.text, IDS_NOW_LOADING, ProgramName(app));
    text.cancelable = TRUE;
    return text;
}

} // namespace

CString SiblingHandOverName(LINK_APP app, BOOL bVersionOK, LPCTSTR docTitle) {
    if (app == LINK_APP_FRAVEN_PLAYER)
        return bVersionOK ? FRAVEN_TRX3D_FILE : FRAVEN_DXF_FILE;
    // Only the base name: a title can never lead out of the temporary folder.
    return ExportTitle(docTitle) + ".vek";
}

CSiblingLauncher::CSiblingLauncher(CSkavoDoc& doc, const CLinkAppInfo& apps,
                                   std::function<void(BOOL)> setBusy)
    : m_doc(doc), m_apps(apps), m_setBusy(std::move(setBusy)) {}

void CSiblingLauncher::SetBusy(BOOL bBusy) const {
    if (m_setBusy)
        m_setBusy(bBusy);
}

BOOL CSiblingLauncher::CheckProgramFile(LINK_APP app) const {
    const CString& path = m_apps.m_strPath[app];
    CFileFind find;
    BOOL found = !path.IsEmpty() && find.FindFile(path);
    if (found) {
        // FindNextFile loads the match so IsDirectory can be asked; a folder at the program's path
        // counts as not found.
        find.FindNextFile();
        found = !find.IsDirectory();
    }
    if (!found)
        ShowCantFind(app);
    return found;
}

BOOL CSiblingLauncher::WriteHandOver(LINK_APP app) {
    const BOOL meshMode = m_doc.IsPolyMeshMode();
    if (app == LINK_APP_MESH_TAILOR)
        return m_doc.ExportEditorTempFile(&m_strHandOver, meshMode);

    const BOOL flag = m_apps.m_bVersionOK[app];
    m_strHandOver = ReserveHandOverFile(SiblingHandOverName(app, flag, m_doc.GetTitle()));
    if (m_strHandOver.IsEmpty())
        return FALSE; // the system's error was shown
    std::unique_ptr<CProgress> progress;
    try {
        progress = std::make_unique<CProgress>();
    } catch (const std::bad_alloc&) {
        // An allocation failure becomes the framework's memory exception, which Run catches as a
        // CException and reports.
        AfxThrowMemoryException();
    }
    tagPROGRESS_TEXT text = LoadingText(app);
    if (app == LINK_APP_RELIEF_CARVER)
        return m_doc.ExportVek(m_strHandOver, FALSE, FALSE, TRUE, progress.get(), &text,
                               RELIEF_CARVER_VEK_VERSION);
    if (flag)
        return m_doc.ExportTrx3D(m_strHandOver, meshMode, progress.get(), &text);
    return m_doc.ExportDxf(m_strHandOver, meshMode, progress.get(), &text);
}

BOOL CSiblingLauncher::Start(LINK_APP app) {
    const std::string program(m_apps.m_strPath[app].GetString());
    if (StartProgramWithFile(program, m_strHandOver.GetString()))
        return TRUE;
    ShowCantFind(app);
    return FALSE;
}

BOOL CSiblingLauncher::Run(LINK_APP app) {
    // Clearing first keeps finish from discarding the previous run's file, which a started program
    // may still hold.
    m_strHandOver.Empty();
    // Mesh Tailor's command shows the wait state only once its checks passed.
    BOOL busy = app != LINK_APP_MESH_TAILOR;
    if (busy)
        SetBusy(TRUE);
    BOOL started = FALSE;
    // However the run ends: a file no program took is not left behind (the
    // writer has said why), and the busy state ends.
    const auto finish = [&] {
        if (!started && !m_strHandOver.IsEmpty())
            DiscardHandOverFile(m_strHandOver.GetString());
        if (busy)
            SetBusy(FALSE);
    };
    try {
        if (!CheckProgramFile(app)) {
            // reported
        } else if (app != LINK_APP_FRAVEN_PLAYER && !m_apps.m_bVersionOK[app]) {
            AfxMessageBox(app == LINK_APP_MESH_TAILOR ? IDS_REQUIRE_MESH_TAILOR
                                                      : IDS_REQUIRE_RELIEF_CARVER,
                          MB_OK);
        } else {
            if (!busy) {
                SetBusy(TRUE);
                busy = TRUE;
            }
            // && stops at a failed write, so Start never runs without a complete file; started
            // stays FALSE and finish removes the file.
            started = WriteHandOver(app) && Start(app);
        }
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        started = FALSE;
    } catch (...) {
        // Cleans up here because the finish call below is skipped on a rethrow.
        finish(); // reported further up
        throw;
    }
    finish();
    return started;
}
