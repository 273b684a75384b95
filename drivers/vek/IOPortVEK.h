// The serial port of a family-VEK machine: in packet mode its watcher checks
// each data packet, answers it "O;" or "N;" and queues the packet's words in
// the FIFO for the scan's receiver.
#pragma once

#include "drivers/framework/IOPortSkavoBase.h"

class CIOPortVEK : public CIOPortSkavoBase {
public:
    // As the serial port's, except on a read time-out: without a running
    // reader it throws CAbortIOPortException; with a packet watcher it asks
    // the machine to send again ("N;"). Then the next byte or -1.
    int ReadByte() override;
    CFirmCmdBase* CreateFirmCmd() override;
    COMMWATCHPROC GetWatchThreadProc() override { return &PacketWatchThreadProc; }

    // Reads packets of the packet size until stopped. A packet size outside
    // the valid range, or a line that hangs up, ends the watcher and aborts
    // the FIFO, so that the reader, once it has read the words of the
    // packets received before, throws instead of waiting forever.
    static void PacketWatchThreadProc(CCommWatchParam* param);
};
