// The points of one scan pass, made from the pass's samples: the first
// sample of every line is the line's start position along its axis, each
// further sample the distance of the next point. The header says how many
// lines and points there are, the pitches and the coordinate type; the
// points come out as the records the receiver reads from the port's FIFO.
#pragma once

#include "drivers/qrn/QRNPacket.h"

#include <cstdint>
#include <vector>

// Words of the FIFO records: "   L", lines, scale; x, y, z, bValid; "   E".
constexpr uint32_t QRN_RECORD_PASS_HEADER = 0x4c202020;
constexpr uint32_t QRN_RECORD_PASS_END = 0x45202020;
constexpr uint32_t QRN_RECORD_PAUSE = 0x50202020; // understood, never written
// Scale of swing coordinates (type 2): their positions are multiplied by it.
constexpr int QRN_SWING_SCALE = 1000;

// The line and point counts of a pass.
struct CQRNPassCounts {
    int64_t nLines = 0;          // L
    int64_t nPointsPerLine = 0;  // P
    int64_t nLastLinePoints = 0; // F: a helical pass's last line ends here (0: no early end)
};

// The counts the header gives; FALSE (counts unusable) for a header that
// describes no pass the reader can follow: a pitch not above 0, no known
// line direction, a turn of no steps where one is needed, no lines or no
// points.
bool CountPassPoints(const CQRNPassHeader& header, CQRNPassCounts& counts);

class CQRNPassPoints {
public:
    // The header must have passed CountPassPoints.
    CQRNPassPoints(const CQRNPassHeader& header, const CQRNPassCounts& counts,
                   int32_t noMeasurement);

    // The pass header record.
    void AppendPassHeader(std::vector<uint32_t>& words) const;
    // Takes the next sample: a line's start, or a point whose record is
    // appended (and the pass end after the last one). Samples after the end
    // are ignored.
    void TakeSample(int32_t sample, std::vector<uint32_t>& words);
    bool IsComplete() const { return m_bComplete; }
    int Scale() const { return m_nScale; }

private:
    int64_t AlongFirstX(int64_t index);
    int64_t WrapX(int64_t x) const;
    int64_t ClampTo(int64_t value, int64_t low, int64_t high) const;
    void AppendPoint(int64_t x, int64_t y, int32_t sample, std::vector<uint32_t>& words) const;
    void Complete(std::vector<uint32_t>& words);

    CQRNPassHeader m_h;
    CQRNPassCounts m_counts;
    int32_t m_nNoMeasurement;
    int m_nScale;
    int m_nKind; // which of the three line kinds

    // Folding of positions beyond the range along the first axis.
    bool m_bFold = false;
    bool m_bWrapsZero = false;
    int64_t m_nFoldLimit = 0; // g
    bool m_bFolding = false;  // the current line has folded

    bool m_bLineStart = true;
    int64_t m_nStart = 0; // the current line's start sample
    int64_t m_nPoint = 0; // C: point index in the line (lines along the first axis, helical)
    int64_t m_nLine = 0;  // D: line index
    bool m_bComplete = false;
};
