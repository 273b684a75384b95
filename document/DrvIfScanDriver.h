// The connected driver library's binding as the scan model sees a driver:
// scan modes, their parameter blocks, the firmware text and the family.
#pragma once

#include "model/scan/ScanDriverIf.h"

class CSkavoBaseDrvIf;

class CDrvIfScanDriver : public IScanDriverIf {
public:
    // The binding is not owned and must outlive this object.
    explicit CDrvIfScanDriver(CSkavoBaseDrvIf* pDrvIf) : m_pDrvIf(pDrvIf) {}

    int GetNumberOfScanModes() override;
    BOOL GetScanModeInfo(int mode, tagSCANMODEINFO* pInfo, int length) override;
    int GetScanParam(int mode, tagSCAN_PARAM* pParam, int length) override;
    void SetScanParam(int mode, const tagSCAN_PARAM* pParam) override;
    int GetFirmVersion(char* pBuffer, int length, int timeoutMs) override;
    // TRUE when the binding is the family-QRN one.
    BOOL IsFamilyQRN() const override;

private:
    CSkavoBaseDrvIf* m_pDrvIf;
};
