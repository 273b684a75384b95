// A driver of no family for the tests of the dialog framework: every
// operation a family must give does nothing; a test overrides what it
// watches (sensor moves, memory estimates).
#pragma once

#include "drivers/framework/SkavoBaseDrv.h"

class CStubDrv : public CSkavoBaseDrv {
public:
    int ShowScanParamDialog(int) override { return 0; }
    BOOL GetScanDataResolution(int, int*) override { return FALSE; }
    IIOPort* CreateIOPort() override { return nullptr; }
    CMachineInfoBase* CreateMachineInfo() override { return nullptr; }
    CFirmCmdBase* CreateFirmCmd(IIOPort*) override { return nullptr; }
    CScanParam* CreateScanParam(CScanModeInfo*) override { return nullptr; }
    BOOL StartScan(int, const tagDRV_CALLBACKS*, CScanParam*) override { return FALSE; }

protected:
    CString GetSimulatedModelName() override { return CString(); }
};
