/*
 * Adapts the driver binding to the scan model's driver interface by forwarding each call to the
 * held binding. The model passes signed lengths while the binding takes unsigned ones, so a
 * negative length is rejected here with FALSE or 0 instead of becoming a huge unsigned size.
 */
#include "document/DrvIfScanDriver.h"

#include "drvclient/QRNDrvIf.h"

int CDrvIfScanDriver::GetNumberOfScanModes() {
    return m_pDrvIf->GetNumberOfScanModes();
}

BOOL CDrvIfScanDriver::GetScanModeInfo(int mode, tagSCANMODEINFO* pInfo, int length) {
    return length < 0 ? FALSE
                      : m_pDrvIf->GetScanModeInfo(mode, pInfo, static_cast<unsigned>(length));
}

int CDrvIfScanDriver::GetScanParam(int mode, tagSCAN_PARAM* pParam, int length) {
    return length < 0 ? 0 : m_pDrvIf->GetScanParam(mode, pParam, static_cast<unsigned>(length));
}

void CDrvIfScanDriver::SetScanParam(int mode, const tagSCAN_PARAM* pParam) {
    m_pDrvIf->SetScanParam(mode, pParam);
}

int CDrvIfScanDriver::GetFirmVersion(char* pBuffer, int length, int timeoutMs) {
    return m_pDrvIf->GetFirmVersion(pBuffer, length, timeoutMs);
}

BOOL CDrvIfScanDriver::IsFamilyQRN() const {
    // The family is told by the binding's dynamic type, so a binding derived from the QRN one
    // counts as family QRN too.
    return dynamic_cast<const CQRNDrvIf*>(m_pDrvIf) != nullptr;
}
