// The packet watcher of a family-VEK port in packet mode, over any line:
// each data packet is read whole (bytes in front of a start byte are
// dropped), checked, answered "O;" or "N;", and its token's words are
// handed on for the scan's receiver, four bytes each, the lowest first.
#pragma once

#include "platform/core/Types.h"

// What the watcher reads from and writes to.
class IVEKPacketLine {
public:
    virtual ~IVEKPacketLine() = default;
    // Up to n bytes of the line: the count, 0 when none came within the read
    // time-out, SERIAL_READ_ERROR when the line failed (other negative
    // results count as none).
    virtual int Read(BYTE* buffer, int n) = 0;
    // TRUE while the watcher is to go on.
    virtual bool ShouldRun() = 0;
    virtual void AckPacket() = 0;
    virtual void NakPacket() = 0;
    // Queues the bytes of a packet's words; FALSE when they can no longer be
    // queued, which ends the watcher.
    virtual bool Append(const BYTE* bytes, int n) = 0;
};

// Reads packets of the size (IsValidPacketSize) until the line stops or
// fails. TRUE when it ended because the line failed.
bool WatchVEKPackets(IVEKPacketLine& line, int size);
