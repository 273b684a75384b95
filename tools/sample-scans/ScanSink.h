// CScanSink: a hidden window that takes the driver's scan messages on the
// GUI thread and scans into a document, as the main view does: the mode's
// record and parameters at scan begin, each line's raw points widened and
// handed to the document, the end with the driver's result (and the picked
// areas of a rescan).
#pragma once

#include "platform/ui/windows/Wnd.h"

#include <functional>

class CScanAreaParamArray;
class CSkavoBaseDrvIf;
class CSkavoDoc;

class CScanSink : public CWnd {
public:
    CScanSink(CSkavoDoc& doc, CSkavoBaseDrvIf& drvIf) : m_doc(doc), m_drvIf(drvIf) {}

    BOOL Create();
    // Set by scan end; the driver's result is in m_bSucceeded.
    bool m_bEnded = false;
    bool m_bSucceeded = false;
    int m_nLines = 0;
    // Told TRUE at scan begin and FALSE at scan end (the application's
    // scanning flag).
    std::function<void(BOOL)> m_onScanning;
    // The areas picked for a rescan, handed to the document at scan end (the
    // k-th new object belongs to the k-th area); null for a plain scan.
    CScanAreaParamArray* m_pAreas = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnScanBegin(int mode);
    LRESULT OnScanLine(int points);
    LRESULT OnScanEnd(int result);

    CSkavoDoc& m_doc;
    CSkavoBaseDrvIf& m_drvIf;
};
