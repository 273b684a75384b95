// The machine record of a family-VEK machine, read from its machine library.
// A machine on a serial port is described by its library alone.
#pragma once

#include "drivers/framework/MachineInfo.h"

class CMachineInfoVEK : public CMachineInfoBase {
public:
    tagMACHINEINFO* Load(LPCTSTR model) override { return ReadMachineLibrary(model); }
};
