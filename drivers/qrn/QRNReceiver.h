// The receiver of one family-QRN scan pass: it reads the records the port's
// packet reader leaves in the FIFO, cuts the points into scan lines, has
// each line converted, queues it and reports it through the line callback.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "drivers/qrn/LineConverters.h"

#include <cstdint>

// Where the receiver's words come from.
class IQRNWordSource {
public:
    virtual ~IQRNWordSource() = default;
    // The next word (four bytes, the first the lowest); throws
    // CAbortIOPortException* when the reading ends.
    virtual uint32_t ReadWord() = 0;
    // TRUE once the scan's cancel event is set.
    virtual bool IsCancelled() = 0;
    // Drops what is still to be read.
    virtual void Purge() = 0;
};

// How a pass ended, besides the line callback's own non-zero answer.
enum { QRN_PASS_DONE = 0, QRN_PASS_FAILED = 1, QRN_PASS_USER_ABORT = 2 };

struct CQRNPassLines {
    const tagSCAN_AREA* pArea = nullptr;
    // Points of one helical turn: the converted Resolution[0] / nPitchX.
    int nTurnPoints = 0;
    QRNLineConverter pfnConvert = nullptr;
    SCANNOTIFYPROC pfnLine = nullptr;
};

// Receives the pass: waits for the pass header, then splits the points into
// lines where y changes (lines along x, and directions the machine does not
// describe), where x changes (lines along y), or after a helical turn (cut
// after the first point at or above y2); the pass end delivers the last
// line. Returns QRN_PASS_DONE at the end of the pass or on the cancel event,
// QRN_PASS_FAILED on a reading error or the abort flag, QRN_PASS_USER_ABORT
// when the port gave up on a silent machine, or the line callback's
// non-zero answer. The source is purged unless the pass ended normally.
int ReceiveQRNPass(IQRNWordSource& source, const CQRNPassLines& pass);
