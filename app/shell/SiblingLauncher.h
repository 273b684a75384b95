// The commands that start a sibling program (FRAVEN Player, Mesh Tailor,
// Relief Carver) with the current data handed over in a file of its own
// (document/export/ExportHandOver.h). The program's file must exist and,
// where the command asks for it, be recent enough; the hand-over file is
// created afresh and exclusively, written by the document, and given to the
// program as its one argument (no shell is involved). A failed write or start
// removes it; a started program keeps it for as long as it runs or this copy
// runs (a launcher may start the real program and end), and this copy does
// not wait for it: the file goes once both have ended.
#pragma once

#include "app/shell/LinkAppInfo.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <functional>

class CSkavoDoc;

// FRAVEN Player's hand-over files: the newer format (its flag set), the older.
constexpr const char* FRAVEN_TRX3D_FILE = "$TEMP$.Q3D";
constexpr const char* FRAVEN_DXF_FILE = "$fraven$.dxf";
// The scan-data stream version Relief Carver reads.
constexpr int RELIEF_CARVER_VEK_VERSION = 303;

// The hand-over file name of FRAVEN Player or Relief Carver (Mesh Tailor's
// writer chooses its own): by FRAVEN Player's flag, or the document title's
// base name with ".vek".
CString SiblingHandOverName(LINK_APP app, BOOL bVersionOK, LPCTSTR docTitle);

class CSiblingLauncher {
public:
    // setBusy: the view's busy state (wait cursor, "Working..."); may be empty.
    CSiblingLauncher(CSkavoDoc& doc, const CLinkAppInfo& apps, std::function<void(BOOL)> setBusy);

    // The whole command of the program. TRUE when it was started.
    BOOL Run(LINK_APP app);
    // The hand-over file of the last run (empty when none was made).
    const CString& GetHandOverPath() const { return m_strHandOver; }

private:
    // The program's file exists: else "Can't find" with its name.
    BOOL CheckProgramFile(LINK_APP app) const;
    // The writer of the program: TRUE when the file is complete.
    BOOL WriteHandOver(LINK_APP app);
    // Starts the program with the file; "Can't find" on failure.
    BOOL Start(LINK_APP app);
    void SetBusy(BOOL bBusy) const;

    CSkavoDoc& m_doc;
    const CLinkAppInfo& m_apps;
    std::function<void(BOOL)> m_setBusy;
    CString m_strHandOver;
};
