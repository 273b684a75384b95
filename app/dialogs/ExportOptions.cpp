/*
 * Shows the option dialog that matches an export command and copies its answers into the export
 * options and, for some formats, the preferences. Each dialog goes through Run, so tests can
 * supply the result in place of the user. The VEK and STL exports share one format dialog, and
 * each writes back only its own preference.
 */
#include "app/dialogs/ExportOptions.h"

#include "app/dialogs/PGOptionDlg.h"
#include "app/dialogs/StlOptionDlg.h"
#include "app/dialogs/XVLOptDlg.h"
#include "document/Preference.h"

namespace {

// The XVL options start here every time; they are not kept.
constexpr int XVL_DEFAULT_PERCENT = 50;

// An empty runner falls back to DoModal.
INT_PTR Run(CDialog& dialog, const ExportDialogRunner& run) {
    return run ? run(dialog) : dialog.DoModal();
}

} // namespace

BOOL AskExportOptions(CWnd* pParent, UINT nID, CPreference& pref, tagEXPORT_OPTIONS& options,
                      const ExportDialogRunner& run) {
    // The options are filled from the preferences first, so fields a command does not ask about
    // still carry stored values.
    options.bBinaryVek = pref.m_bBinaryFormat;
    options.bBinaryStl = pref.m_nSTLType;
    options.nDelimiter = pref.m_nPGDelimiter;
    switch (nID) {
    case ID_EXPORT_VEK:
    case ID_EXPORT_STL: {
        const bool vek = nID == ID_EXPORT_VEK;
        CStlOptionDlg dialog(pParent);
        dialog.m_nFormat = vek ? pref.m_bBinaryFormat : pref.m_nSTLType;
        // Only OK goes on here; Cancel, or any other result, stops the export.
        if (Run(dialog, run) != IDOK)
            return FALSE;
        if (vek)
            pref.m_bBinaryFormat = options.bBinaryVek = dialog.m_nFormat;
        else
            pref.m_nSTLType = options.bBinaryStl = dialog.m_nFormat;
        return TRUE;
    }
    case ID_EXPORT_POINT_CLOUD: {
        CPGOptionDlg dialog(pParent);
        dialog.delimiter = pref.m_nPGDelimiter;
        // Any result except IDCANCEL accepts the separator, unlike the format dialog above.
        if (Run(dialog, run) == IDCANCEL)
            return FALSE;
        pref.m_nPGDelimiter = options.nDelimiter = dialog.delimiter;
        return TRUE;
    }
    case ID_EXPORT_XVL: {
        // Without the converter no dialog is shown and the export stops.
        if (!CheckXvlConverter())
            return FALSE;
        CXVLOptDlg dialog(pParent);
        dialog.m_bCurved = 0;
        dialog.m_bReduce = 0;
        dialog.m_nPercent = XVL_DEFAULT_PERCENT;
        if (Run(dialog, run) == IDCANCEL)
            return FALSE;
        options.bCurved = dialog.m_bCurved;
        options.bReduce = dialog.m_bReduce;
        options.nPercent = dialog.m_nPercent;
        return TRUE;
    }
    default:
        // Commands without an option dialog go on with the options taken from the preferences.
        return TRUE;
    }
}
