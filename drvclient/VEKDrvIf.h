// The binding of the family-VEK driver library.
#pragma once

#include "drvclient/SkavoBaseDrvIf.h"

class CVEKDrvIf : public CSkavoBaseDrvIf {
public:
    static constexpr const char* LIBRARY_FILE = "libVEKDrv.so";

    // Loads the library from the program's folder and binds every export;
    // throws Q3DIDRVIF_INIT_ERROR.
    CVEKDrvIf();
    // The same from the given folder.
    explicit CVEKDrvIf(const CString& folder);

    void BindExports() override;

    PFN_SetZUpperLimit m_pfnSetZUpperLimit = nullptr;
    PFN_IdentifyRectArea m_pfnIdentifyRectArea = nullptr;
};
