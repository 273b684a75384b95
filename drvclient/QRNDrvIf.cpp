/*
 * Loads the family-QRN library and binds every export it needs, the base class's set plus six of
 * its own; a library lacking any of them is refused.
 */
#include "drvclient/QRNDrvIf.h"

CQRNDrvIf::CQRNDrvIf() : CQRNDrvIf(GetProgramFolder()) {}

CQRNDrvIf::CQRNDrvIf(const CString& folder) {
    LoadAndBind(folder, LIBRARY_FILE);
}

void CQRNDrvIf::BindExports() {
    // The shared exports are bound first, so a library missing one of them fails before this
    // family's exports are looked up.
    CSkavoBaseDrvIf::BindExports();
    Bind(m_pfnGetStatus, "GetStatus");
    Bind(m_pfnDoEasyScanning, "DoEasyScanning");
    Bind(m_pfnGetScanDataEx, "GetScanDataEx");
    Bind(m_pfnGetRawScanDataEx, "GetRawScanDataEx");
    Bind(m_pfnGetViewStat, "GetViewStat");
    Bind(m_pfnGetEstimatedProcessTime, "GetEstimatedProcessTime");
}
