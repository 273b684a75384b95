/*
 * Binds the scanning exports shared by both families on top of the common ones. It also loads a
 * family's library and binds the exports of the most derived class, freeing the library again if
 * binding fails.
 */
#include "drvclient/SkavoBaseDrvIf.h"

void CSkavoBaseDrvIf::BindExports() {
    BindCommonExports();
    Bind(m_pfnGetFirmVersion, "GetFirmVersion");
    Bind(m_pfnInitSkavo, "InitSkavo");
    Bind(m_pfnShowScanParamDialog, "ShowScanParamDialog");
    Bind(m_pfnGetNumberOfScanModes, "GetNumberOfScanModes");
    Bind(m_pfnGetScanModeInfo, "GetScanModeInfo");
    Bind(m_pfnGetScanParam, "GetScanParam");
    Bind(m_pfnSetScanParam, "SetScanParam");
    Bind(m_pfnGetScanDataResolution, "GetScanDataResolution");
    Bind(m_pfnDoScanning, "DoScanning");
    Bind(m_pfnStopScanning, "StopScanning");
    Bind(m_pfnGetScanData, "GetScanData");
    Bind(m_pfnGetRawScanData, "GetRawScanData");
    Bind(m_pfnSetViewStat, "SetViewStat");
    Bind(m_pfnMoveSensor, "MoveSensor");
}

void CSkavoBaseDrvIf::LoadAndBind(const CString& folder, LPCTSTR fileName) {
    // Cleared before loading, so a freshly bound interface counts as uninitialised until InitSkavo
    // sets the flag.
    m_bInitialized = 0;
    LoadDriverLibrary(folder, fileName);
    try {
        // Called from the family constructor's body, so this virtual call reaches that family's
        // override.
        BindExports();
    } catch (Q3DIDRVIF_INIT_ERROR) {
        // A refused interface does not keep its library loaded.
        FreeDriverLibrary();
        throw;
    }
}
