// A family-VEK port on a fresh pseudo-terminal, for the port and command
// tests: the test plays the machine on the master side.
#pragma once

#include "drivers/vek/IOPortVEK.h"
#include "platform/core/system/PseudoTerminal.h"

#include <cstring>

// Creates the terminal and points the port at it with a short read time-out.
inline bool AttachToPseudoTerminal(CPseudoTerminal& device, CIOPortVEK& port) {
    if (!device.Create())
        return false;
    tagIOPORT_SETTINGS settings;
    port.GetState(&settings);
    std::strncpy(settings.szPortName, device.SlavePath().c_str(), IOPORT_NAME_SIZE - 1);
    settings.nReadTimeout = 200;
    return port.SetState(&settings);
}
