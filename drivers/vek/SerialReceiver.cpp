#include "drivers/vek/SerialReceiver.h"

#include "drivers/framework/IOPortException.h"
#include "drivers/framework/ScanContext.h"
#include "drivers/framework/ScanParam.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int LINES_ALONG_X = 0x03;
constexpr int LINES_ALONG_Y = 0x30;

// The key of a point: what stays the same along one line.
std::optional<int> LineKey(int lineMode, int x, int y) {
    if (lineMode & LINES_ALONG_X)
        return y;
    if (lineMode & LINES_ALONG_Y)
        return x;
    return std::nullopt;
}

class CAreaReceiver {
public:
    CAreaReceiver(IScanWordSource& source, const tagSCAN_AREA& area, SCANNOTIFYPROC lineCallback)
        : m_source(source), m_area(area), m_pfnLine(lineCallback),
          m_pLine(std::make_unique<CScanDataBlock>()) {}

    int Run() {
        if (!WaitForStart())
            return ScanAbortFlag() ? 1 : 0;
        if (ScanAbortFlag())
            return 1;
        for (;;) {
            if (m_source.IsCancelled())
                return 0;
            if (ScanAbortFlag())
                return 1;
            uint32_t word = m_source.ReadWord();
            if (word == WORD_LINE_END)
                return FinishLine();
            if (word == WORD_PAUSE) {
                m_source.ReadWord();
            } else if (word != WORD_STATUS) {
                if (int answer = AddPoint(static_cast<int32_t>(word)))
                    return answer;
            }
        }
    }

private:
    // Reads up to the start word and the one word after it. FALSE when the
    // scan was cancelled or aborted first.
    bool WaitForStart() {
        for (;;) {
            if (m_source.IsCancelled() || ScanAbortFlag())
                return false;
            if (m_source.ReadWord() == WORD_LINE_START)
                break;
        }
        m_source.ReadWord();
        return true;
    }

    // Queues the current line, reports it and starts a new one; the
    // callback's answer.
    int FinishLine() {
        int count = PushScanLine(std::move(m_pLine), m_area);
        m_pLine = std::make_unique<CScanDataBlock>();
        return m_pfnLine != nullptr ? m_pfnLine(count) : 0;
    }

    int AddPoint(int32_t x) {
        int32_t y = static_cast<int32_t>(m_source.ReadWord());
        int32_t z = static_cast<int32_t>(m_source.ReadWord());
        int32_t valid = static_cast<int32_t>(m_source.ReadWord());
        if (std::optional<int> key = LineKey(m_area.nLineMode, x, y)) {
            if (!m_nKey)
                m_nKey = key;
            else if (*key != *m_nKey) {
                m_nKey = key;
                if (int answer = FinishLine())
                    return answer;
            }
        }
        // In 32-bit words, as every height is: a damaged height near the end
        // of the range wraps round instead of overflowing.
        const int32_t height =
            static_cast<int32_t>(static_cast<uint32_t>(z) + static_cast<uint32_t>(m_area.z1));
        m_pLine->points.push_back({x, y, height, valid});
        return 0;
    }

    IScanWordSource& m_source;
    const tagSCAN_AREA& m_area;
    SCANNOTIFYPROC m_pfnLine;
    std::unique_ptr<CScanDataBlock> m_pLine;
    std::optional<int> m_nKey;
};

} // namespace

int PushScanLine(std::unique_ptr<CScanDataBlock> line, const tagSCAN_AREA& area) {
    if (!line || line->points.empty())
        return 0;
    const tagSCAN_POINT& first = line->points.front();
    const CAreaBox box(&area); // a single-point item has no x2, y2 of its own
    bool reversed = (area.nLineMode & LINES_ALONG_X)   ? first.x == box.hi[0]
                    : (area.nLineMode & LINES_ALONG_Y) ? first.y == box.hi[1]
                                                       : false;
    if (reversed)
        std::reverse(line->points.begin(), line->points.end());
    int count = static_cast<int>(line->points.size());
    GetScanDataQueue().Append(std::move(line));
    return count;
}

int ReceiveSerialArea(IScanWordSource& source, const tagSCAN_AREA& area,
                      SCANNOTIFYPROC lineCallback) {
    try {
        return CAreaReceiver(source, area, lineCallback).Run();
    } catch (IIOPortException* e) {
        e->Delete();
        return 1;
    }
}
