// The machine record of a USB scanning head: the machine library of its model,
// with the first mode's limits and resolution taken from the head itself.
#pragma once

#include "drivers/framework/IOPort.h"
#include "drivers/vek/Kb90VekUsb.h"
#include "drivers/vek/MachineInfoVEK.h"

class CMachineInfoVEKUsb : public CMachineInfoVEK {
public:
    // The head is opened by the printer name in the port's settings.
    CMachineInfoVEKUsb(IIOPort* port, CKb90VekUsb* head) : m_pPort(port), m_pHead(head) {}
    tagMACHINEINFO* Load(LPCTSTR model) override;

private:
    IIOPort* m_pPort;     // not owned
    CKb90VekUsb* m_pHead; // not owned
};

// The printer name in the port's settings; empty without a port.
CString UsbPrinterNameOf(IIOPort* port);
