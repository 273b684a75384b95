// Opens a closed port for the length of one command sequence and closes it
// again afterwards; a port that was open stays open.
#pragma once

#include "drivers/framework/IOPort.h"

class CPortOpenScope {
public:
    explicit CPortOpenScope(IIOPort* port)
        : m_pPort(port), m_bOpened(port != nullptr && !port->IsOpen() && port->Open()) {}
    ~CPortOpenScope() {
        if (m_bOpened)
            m_pPort->Close();
    }
    CPortOpenScope(const CPortOpenScope&) = delete;
    CPortOpenScope& operator=(const CPortOpenScope&) = delete;

private:
    IIOPort* m_pPort;
    bool m_bOpened;
};
