/*
 * Turns one pass's FIFO records into queued scan lines. CPassReceiver skips to the pass header,
 * takes the scale, then reads point records into the current block until a line break, a pass end,
 * the abort flag or the cancel event. Each finished block is converted, queued and reported, and a
 * non-zero callback answer ends the pass. ReceiveQRNPass maps port exceptions to pass results and
 * purges the source unless the pass ended normally.
 */
#include "drivers/qrn/QRNReceiver.h"

#include "drivers/framework/IOPortException.h"
#include "drivers/framework/ScanContext.h"
#include "drivers/qrn/QRNPassPoints.h"
#include "drivers/qrn/QRNRecords.h"

#include <algorithm>
#include <memory>

namespace {

class CPassReceiver {
public:
    CPassReceiver(IQRNWordSource& source, const CQRNPassLines& pass)
        : m_source(source), m_pass(pass), m_area(*pass.pArea) {}

    int Run() {
        // Words before the pass header, such as an earlier pass's leftovers, are skipped.
        while (m_source.ReadWord() != QRN_RECORD_PASS_HEADER) {
        }
        // The line count is read past; only the scale goes into the blocks.
        m_source.ReadWord(); // the number of lines
        m_nScale = static_cast<int32_t>(m_source.ReadWord());
        NewLine();
        if (ScanAbortFlag())
            return QRN_PASS_FAILED;
        while (!m_source.IsCancelled()) {
            if (ScanAbortFlag())
                return QRN_PASS_FAILED;
            const uint32_t word = m_source.ReadWord();
            if (word == QRN_RECORD_PASS_END) {
                if (m_area.nDirection & DIR_HELICAL)
                    CutAtTop();
                return Deliver();
            }
            // A pause record carries one more word, which is skipped.
            if (word == QRN_RECORD_PAUSE) {
                m_source.ReadWord();
                continue;
            }
            tagSCAN_POINT point;
            point.x = static_cast<int32_t>(word);
            point.y = static_cast<int32_t>(m_source.ReadWord());
            point.z = static_cast<int32_t>(m_source.ReadWord());
            point.bValid = static_cast<int32_t>(m_source.ReadWord());
            // The break is tested before the point is added, so the point opens the new line.
            if (StartsNewLine(point)) {
                if (const int answer = Deliver())
                    return answer;
                NewLine();
            }
            m_pLine->points.push_back(point);
        }
        return QRN_PASS_DONE;
    }

private:
    void NewLine() {
        m_pLine = std::make_unique<CScanDataBlock>();
        m_pLine->nScale = m_nScale;
    }

    bool StartsNewLine(const tagSCAN_POINT& point) {
        const std::vector<tagSCAN_POINT>& points = m_pLine->points;
        if (points.empty())
            return false;
        const int direction = m_area.nDirection;
        const int known = DIR_ALONG_FIRST | DIR_ALONG_SECOND | DIR_HELICAL;
        // Lines along x, and directions with no known bit, split where y changes.
        if ((direction & DIR_ALONG_FIRST) || !(direction & known))
            return point.y != points.back().y;
        if (direction & DIR_ALONG_SECOND)
            return point.x != points.back().x;
        // A helical line is cut after a turn's worth of points. The point that crossed the count
        // starts the next line.
        if (m_pass.nTurnPoints > 0 && static_cast<int>(points.size()) >= m_pass.nTurnPoints) {
            CutAtTop();
            return true;
        }
        return false;
    }

    // A helical line ends with its first point at or above the area's top.
    void CutAtTop() {
        std::vector<tagSCAN_POINT>& points = m_pLine->points;
        auto top = std::find_if(points.begin(), points.end(),
                                [this](const tagSCAN_POINT& p) { return p.y >= m_area.y2; });
        // The top point is kept and the rest dropped. A line that never reaches y2 is kept whole.
        if (top != points.end())
            points.erase(top + 1, points.end());
    }

    // Converts and queues the line and reports it; the callback's answer.
    // An empty line is not queued.
    int Deliver() {
        // 0 lets the pass go on, and the empty block stays current.
        if (m_pLine->points.empty())
            return 0;
        if (m_pass.pfnConvert != nullptr)
            m_pass.pfnConvert(*m_pLine, m_area);
        const int count = static_cast<int>(m_pLine->points.size());
        // The queue takes the block, so a new one must be made before further points arrive.
        GetScanDataQueue().Append(std::move(m_pLine));
        NewLine();
        return m_pass.pfnLine != nullptr ? m_pass.pfnLine(count) : 0;
    }

    IQRNWordSource& m_source;
    const CQRNPassLines& m_pass;
    const tagSCAN_AREA& m_area;
    int32_t m_nScale = 1;
    std::unique_ptr<CScanDataBlock> m_pLine;
};

} // namespace

int ReceiveQRNPass(IQRNWordSource& source, const CQRNPassLines& pass) {
    if (pass.pArea == nullptr)
        return QRN_PASS_FAILED;
    int status;
    try {
        status = CPassReceiver(source, pass).Run();
    } catch (CAbortIOPortException* e) {
        // Only the user-abort code maps to QRN_PASS_USER_ABORT; any other abort fails the pass.
        status = e->GetCode() == CAbortIOPortException::USER_ABORT ? QRN_PASS_USER_ABORT
                                                                   : QRN_PASS_FAILED;
        e->Delete();
    } catch (IIOPortException* e) {
        status = QRN_PASS_FAILED;
        e->Delete();
    }
    // Purging keeps an unfinished pass's words from reaching the next one.
    if (status != QRN_PASS_DONE)
        source.Purge();
    return status;
}
