/*
 * Loads the family-VEK library and binds the base exports plus two of its own, refusing a library
 * that lacks any.
 */
#include "drvclient/VEKDrvIf.h"

CVEKDrvIf::CVEKDrvIf() : CVEKDrvIf(GetProgramFolder()) {}

CVEKDrvIf::CVEKDrvIf(const CString& folder) {
    LoadAndBind(folder, LIBRARY_FILE);
}

void CVEKDrvIf::BindExports() {
    CSkavoBaseDrvIf::BindExports();
    Bind(m_pfnSetZUpperLimit, "SetZUpperLimit");
    Bind(m_pfnIdentifyRectArea, "IdentifyRectArea");
}
