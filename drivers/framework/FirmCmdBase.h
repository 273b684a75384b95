// The command set of a scanner family: formats the device commands and
// writes them to the port. Every operation returns non-zero on success.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/core/Types.h"

class CFirmCmdBase {
public:
    virtual ~CFirmCmdBase() = default;
    virtual BOOL SetupArea(const tagSCAN_AREA* area, const tagSCANMODEINFO* mode, const char* model,
                           int nMode) = 0;
    virtual BOOL StartScan() = 0;
    virtual BOOL Cancel() = 0;
    virtual BOOL SetViewStat(int state) = 0;
    virtual BOOL MoveSensor(const int xyz[3], BOOL send) = 0;
    virtual BOOL AckPacket() = 0;
    virtual BOOL NakPacket() = 0;
    virtual BOOL SetScanWindow(int nCorners, const int corners[6], const tagSCANMODEINFO* mode,
                               const char* model) = 0;
    virtual BOOL SetPitch(const int pitch[2]) = 0;
    virtual BOOL SetScanDirection(int nDirection) = 0;
};
