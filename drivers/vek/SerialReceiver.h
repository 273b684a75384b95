// The receiver of one area of a serial scan: turns the machine's words into
// scan lines, queues each line and reports it through the line callback.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "drivers/framework/ScanDataQueue.h"
#include "drivers/vek/DataPacket.h"

#include <cstdint>
#include <memory>

// Words that structure the machine's output.
constexpr uint32_t WORD_LINE_START = LetterWord('L'); // area starts; one more word follows
constexpr uint32_t WORD_LINE_END = LetterWord('E');   // area ends
constexpr uint32_t WORD_PAUSE = LetterWord('P');      // one more word follows
constexpr uint32_t WORD_STATUS = LetterWord('S');

// Where the receiver's words come from.
class IScanWordSource {
public:
    virtual ~IScanWordSource() = default;
    // The next word; throws the port's exception when the reading ends.
    virtual uint32_t ReadWord() = 0;
    // TRUE once the scan's cancel event is set.
    virtual bool IsCancelled() = 0;
};

// Queues a finished line unless it is empty; a line that starts on the far
// side of the area (x2 for lines along x, y2 for lines along y) is reversed
// first, so every queued line runs from the first corner's side. Returns the
// line's point count.
int PushScanLine(std::unique_ptr<CScanDataBlock> line, const tagSCAN_AREA& area);

// Receives one area: waits for the start word, then collects points into
// lines split where the line key (y for lines along x, x for lines along y)
// changes, up to the end word. Every z gets the area's z1 added. Returns 0
// when the area ended (or the scan was cancelled), 1 when the reading failed
// or the abort flag was set, or the line callback's non-zero answer.
int ReceiveSerialArea(IScanWordSource& source, const tagSCAN_AREA& area,
                      SCANNOTIFYPROC lineCallback);
