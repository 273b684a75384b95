// What the family-QRN packet reader needs of its port: the serial line to
// read packets from, the machine's short answers, and the FIFO that takes
// the records for the receiver. The port supplies the real one; tests play
// the machine through their own.
#pragma once

#include "platform/core/Types.h"

#include <cstdint>
#include <vector>

class IQRNReaderPort {
public:
    // Results of Read besides a byte count (0: nothing within the time).
    enum { READ_LINE_LOST = -1, READ_STOPPED = -2 };

    virtual ~IQRNReaderPort() = default;

    // Up to n bytes of what arrives within timeoutMs.
    virtual int Read(BYTE* buffer, int n, DWORD timeoutMs) = 0;
    // Bytes received and not yet read.
    virtual int BytesWaiting() = 0;
    // Waits timeoutMs unless the reader is stopped first; FALSE when stopped.
    virtual bool Linger(DWORD timeoutMs) = 0;

    // ESC S straight to the line, in the middle of the packet stream.
    virtual void AskStatus() = 0;
    virtual void AckPacket() = 0; // ESC G
    virtual void NakPacket() = 0; // ESC D
    virtual void Cancel() = 0;    // ESC C

    // Appends the words to the FIFO as one record, waiting for room; FALSE
    // when the reader is stopped meanwhile.
    virtual bool AppendRecord(const std::vector<uint32_t>& words) = 0;
    // Ends the pass for the receiver: once it has read the records appended
    // before, its next read throws; with userAbort the user-abort flag is
    // set first (the machine stopped answering).
    virtual void EndPass(bool userAbort) = 0;
    // "Scanning was interrupted." (stop icon, topmost).
    virtual void ShowInterrupted() = 0;
};
