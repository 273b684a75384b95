// The binding of a scanner driver library: the common exports and the
// scanning exports, with the wrappers through which the program calls them.
#pragma once

#include "drvclient/Q3DIDrvIf.h"

class CSkavoBaseDrvIf : public CQ3DIDrvIf {
public:
    // Binds every export of the library; throws Q3DIDRVIF_EXPORT_MISSING.
    virtual void BindExports();
    virtual ~CSkavoBaseDrvIf() = default;

    int GetDrvVersion() { return m_pfnGetDrvVersion(); }
    void SetMeasureSI(int bSI) { m_pfnSetMeasureSI(bSI); }
    int GetIOPortName(char* buffer, int len, int* count) {
        return m_pfnGetIOPortName(buffer, len, count);
    }
    int SelectIOPort(LPCTSTR name) { return m_pfnSelectIOPort(name); }
    int Open() { return m_pfnOpen(); }
    int Close() { return m_pfnClose(); }
    int BeginGetFirmVersion(FIRMVERSIONPROC cb, intptr_t user) {
        return m_pfnBeginGetFirmVersion(cb, user);
    }
    int EndGetFirmVersion() { return m_pfnEndGetFirmVersion(); }
    int GetFirmVersion(char* buffer, int len, int timeoutMs) {
        return m_pfnGetFirmVersion(buffer, len, timeoutMs);
    }
    // Marks the interface initialised (also when the export then fails).
    int InitSkavo(const tagDRV_CALLBACKS* callbacks) {
        m_bInitialized = 1;
        return m_pfnInitSkavo(callbacks);
    }
    int ShowScanParamDialog(int mode) { return m_pfnShowScanParamDialog(mode); }
    int GetNumberOfScanModes() { return m_pfnGetNumberOfScanModes(); }
    int GetScanModeInfo(int mode, tagSCANMODEINFO* buffer, unsigned len) {
        return m_pfnGetScanModeInfo(mode, buffer, len);
    }
    int GetScanParam(int mode, tagSCAN_PARAM* buffer, unsigned len) {
        return m_pfnGetScanParam(mode, buffer, len);
    }
    int SetScanParam(int mode, const tagSCAN_PARAM* param) {
        return m_pfnSetScanParam(mode, param);
    }
    int DoScanning(int mode, const tagSCAN_PARAM* param) { return m_pfnDoScanning(mode, param); }
    int StopScanning() { return m_pfnStopScanning(); }
    int GetRawScanData(tagPOINT3D* buffer, int maxPoints) {
        return m_pfnGetRawScanData(buffer, maxPoints);
    }
    int SetViewStat(int on) { return m_pfnSetViewStat(on); }

    int m_bInitialized = 0;
    PFN_GetFirmVersion m_pfnGetFirmVersion = nullptr;
    PFN_InitSkavo m_pfnInitSkavo = nullptr;
    PFN_ShowScanParamDialog m_pfnShowScanParamDialog = nullptr;
    PFN_GetNumberOfScanModes m_pfnGetNumberOfScanModes = nullptr;
    PFN_GetScanModeInfo m_pfnGetScanModeInfo = nullptr;
    PFN_GetScanParam m_pfnGetScanParam = nullptr;
    PFN_SetScanParam m_pfnSetScanParam = nullptr;
    PFN_GetScanDataResolution m_pfnGetScanDataResolution = nullptr;
    PFN_DoScanning m_pfnDoScanning = nullptr;
    PFN_StopScanning m_pfnStopScanning = nullptr;
    PFN_GetScanData m_pfnGetScanData = nullptr;
    PFN_GetRawScanData m_pfnGetRawScanData = nullptr;
    PFN_SetViewStat m_pfnSetViewStat = nullptr;
    PFN_MoveSensor m_pfnMoveSensor = nullptr;

protected:
    CSkavoBaseDrvIf() = default;

    // For the constructors of the families: loads folder/fileName and binds
    // the exports of the most derived class; on failure the library is freed
    // and the error thrown again.
    void LoadAndBind(const CString& folder, LPCTSTR fileName);
};
