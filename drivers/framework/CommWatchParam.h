// What a port's reader thread works with: the open line, its FIFO, the read
// time-out and the stop request. A family's packet watcher gets the Skavo
// form with the packet info and the acknowledge object.
#pragma once

#include "drivers/framework/FIFOBuf.h"
#include "platform/core/Types.h"
#include "platform/core/system/SerialPort.h"

#include <atomic>

class CFirmCmdBase;
class CSerialIOPort;

// State of an open port shared with its reader thread.
struct CCommPortState {
    CSerialPort line;
    std::atomic<BOOL> bRunning{FALSE};
    std::atomic<bool> bStop{false};
    CFIFOBuf fifo;
};

class CCommWatchParam {
public:
    virtual ~CCommWatchParam() = default;

    CCommPortState* m_pState = nullptr;
    CSerialIOPort* m_pPort = nullptr; // for the writes of a watcher (acknowledges)
    DWORD m_nReadTimeout = 10000;     // ms

    // TRUE while the thread is to go on.
    bool ShouldRun() const { return m_pState->bRunning && !m_pState->bStop; }
};

class CCommWatchParamSkavo : public CCommWatchParam {
public:
    const int* m_pPacketInfo = nullptr; // {reserved, PacketSize, ComBaudRate}
    CFirmCmdBase* m_pAckNak = nullptr;
};

// A reader thread's procedure.
using COMMWATCHPROC = void (*)(CCommWatchParam* param);

// Reads what the line holds, at most max bytes, waiting up to the read
// time-out for the first byte. Returns the count, 0 when nothing came or the
// reading was stopped.
int ReadCommAvailable(CCommWatchParam* param, void* buffer, int max);
