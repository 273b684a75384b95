// The connected scanner driver as the scan model and the document use it:
// scan modes, their scan-parameter blocks and the firmware text. The shell's
// driver-library binding implements it.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/core/Types.h"

class IScanDriverIf {
public:
    virtual ~IScanDriverIf() = default;
    // Number of scan modes of the connected driver.
    virtual int GetNumberOfScanModes() = 0;
    // Copies up to length bytes (the program asks for 80) of the mode's record; 0 on failure.
    virtual BOOL GetScanModeInfo(int mode, tagSCANMODEINFO* pInfo, int length) = 0;
    // With NULL the size of the mode's block, else a copy of up to length bytes of it.
    virtual int GetScanParam(int mode, tagSCAN_PARAM* pParam, int length) = 0;
    // Replaces the mode's block in the driver.
    virtual void SetScanParam(int mode, const tagSCAN_PARAM* pParam) = 0;
    // With NULL the length of the firmware text including its zero (0 when the
    // scanner does not answer in time), else the text.
    virtual int GetFirmVersion(char* pBuffer, int length, int timeoutMs) = 0;
    // TRUE for a family-QRN driver.
    virtual BOOL IsFamilyQRN() const = 0;
};
