// The binding of the family-QRN driver library.
#pragma once

#include "drvclient/SkavoBaseDrvIf.h"

class CQRNDrvIf : public CSkavoBaseDrvIf {
public:
    static constexpr const char* LIBRARY_FILE = "libQRNDrv.so";

    // Loads the library from the program's folder and binds every export;
    // throws Q3DIDRVIF_INIT_ERROR.
    CQRNDrvIf();
    // The same from the given folder.
    explicit CQRNDrvIf(const CString& folder);

    void BindExports() override;

    int GetStatus(unsigned* status) { return m_pfnGetStatus(status); }
    int GetRawScanDataEx(tagSCAN_POINT* buffer, unsigned len) {
        return m_pfnGetRawScanDataEx(buffer, len);
    }

    PFN_GetStatus m_pfnGetStatus = nullptr;
    PFN_DoEasyScanning m_pfnDoEasyScanning = nullptr;
    PFN_GetScanDataEx m_pfnGetScanDataEx = nullptr;
    PFN_GetRawScanDataEx m_pfnGetRawScanDataEx = nullptr;
    PFN_GetViewStat m_pfnGetViewStat = nullptr;
    PFN_GetEstimatedProcessTime m_pfnGetEstimatedProcessTime = nullptr;
};
