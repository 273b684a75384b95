/*
 * Counts a pass's lines and points from its header and turns each sample into a point record.
 * CountPassPoints validates the header and derives the counts before a CQRNPassPoints is built.
 * TakeSample then walks a point index within a line index: the first sample of a line sets the
 * line's start, and later ones give positions from the pitches. Along-first lines on a turning
 * axis fold positions past the range back to its start, and swing coordinates are converted to
 * scaled x and z. The pass end is appended after the last point, or early for a single angle or a
 * short last helical line.
 */
#include "drivers/qrn/QRNPassPoints.h"

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/qrn/PassGeometry.h"
#include "drivers/qrn/QRNRecords.h"

#include <algorithm>
#include <cmath>

namespace {

enum { ALONG_FIRST, ALONG_SECOND, HELICAL };

// Tested in this order, so flags with both first- and second-axis bits count as along the first
// axis.
int LineKind(int32_t flags) {
    if (flags & DIR_ALONG_FIRST)
        return ALONG_FIRST;
    if (flags & DIR_ALONG_SECOND)
        return ALONG_SECOND;
    if (flags & DIR_HELICAL)
        return HELICAL;
    return -1;
}

bool IsFullTurn(int64_t d, int32_t stepsPerRev) {
    // The range is one full turn when d steps make 360 degrees within 0.00002. Example: 400 steps
    // per turn, d = 400.
    return std::fabs(360.0 / stepsPerRev * static_cast<double>(d) - 360.0) <= 0.00002;
}

} // namespace

bool CountPassPoints(const CQRNPassHeader& h, CQRNPassCounts& counts) {
    const int kind = LineKind(h.nFlags);
    const bool rotary = h.nCoordType == QRN_COORD_ROTARY;
    // Rotary, swing and helical passes divide by the steps per turn, so it must be positive.
    const bool needsTurn = rotary || h.nCoordType == QRN_COORD_SWING || kind == HELICAL;
    if (h.nPitch1 <= 0 || h.nPitch2 <= 0 || kind < 0 || (needsTurn && h.nStepsPerRev <= 0))
        return false;

    CQRNPassCounts c;
    // Ceiling of the second range over its pitch, plus the end line except for helical. Example:
    // start 0, end 10, pitch 3 give 12 / 3 + 1 = 5 lines.
    c.nLines = (static_cast<int64_t>(h.nEnd2) + h.nPitch2 - h.nStart2 - 1) / h.nPitch2 +
               (kind == HELICAL ? 0 : 1);
    int64_t d = static_cast<int64_t>(h.nEnd1) - h.nStart1;
    if (!rotary) {
        // Ceiling of d over the pitch, plus 1. Example: d = 10 and pitch 4 give 2 + 1 + 1 = 4
        // points, the last clamped to the end.
        c.nPointsPerLine = d / h.nPitch1 + (d % h.nPitch1 != 0 ? 1 : 0) + 1;
    } else if (IsFullTurn(d, h.nStepsPerRev)) {
        // A full turn ends where it started, so there is no extra end point. Example: 400 steps,
        // pitch 10 give 40 points.
        c.nPointsPerLine = d / h.nPitch1;
    } else {
        // An end below the start crosses zero. Example: 400 steps, start 350, end 50 give d = -300
        // + 400 = 100, so 11 points at pitch 10.
        if (h.nEnd1 < h.nStart1)
            d += h.nStepsPerRev;
        c.nPointsPerLine = d / h.nPitch1 + 1;
    }
    // A start equal to the end makes one point, which an along-first rotary line widens to a whole
    // turn.
    if (rotary && kind == ALONG_FIRST && c.nPointsPerLine == 1)
        c.nPointsPerLine = h.nStepsPerRev / h.nPitch1;
    if (kind == HELICAL) {
        const int turn = HelicalTurnSteps(h.nRes2);
        if (turn <= 0 || h.nEnd1 <= 0)
            return false;
        // The second range's remainder past whole turns, as a share of a line's points. Example:
        // turn 100, range 250, P 40 give 50 * 40 / 100 = 20.
        c.nLastLinePoints =
            (static_cast<int64_t>(h.nEnd2) - h.nStart2) % turn * c.nPointsPerLine / turn;
    }
    if (c.nLines <= 0 || c.nPointsPerLine <= 0)
        return false;
    counts = c;
    return true;
}

CQRNPassPoints::CQRNPassPoints(const CQRNPassHeader& header, const CQRNPassCounts& counts,
                               int32_t noMeasurement)
    : m_h(header), m_counts(counts), m_nNoMeasurement(noMeasurement),
      m_nScale(header.nCoordType == QRN_COORD_SWING ? QRN_SWING_SCALE : 1),
      m_nKind(LineKind(header.nFlags)) {
    // Only lines along the first axis fold.
    if (m_nKind != ALONG_FIRST)
        return;
    const int64_t start = m_h.nStart1;
    const int64_t steps = m_h.nStepsPerRev;
    const int64_t pitch = m_h.nPitch1;
    // An end equal to the start is treated as steps - start.
    const int64_t e = m_h.nEnd1 == m_h.nStart1 ? steps - start : m_h.nEnd1;
    // Positions past the range come round to its start on a turning axis
    // only; a linear axis clamps them to its end instead (the extra point of
    // a range that is no multiple of the pitch lies at the range's end).
    m_bFold = m_h.nCoordType == QRN_COORD_ROTARY && !(start == 0 && e == steps);
    m_bWrapsZero = start >= e;
    // g is the last pitch-grid position at or before the end, counted from the start. Without
    // wrapping, start 100, end 350, pitch 40 give 100 + 40 * 6 = 340. Wrapping with 400 steps,
    // start 350, end 50 gives 40 * 2 + 350 - 400 = 30.
    m_nFoldLimit = !m_bWrapsZero ? start + pitch * ((e - start) / pitch)
                                 : pitch * ((steps - start + e) / pitch) + start - steps;
}

// When low exceeds high the result is high.
int64_t CQRNPassPoints::ClampTo(int64_t value, int64_t low, int64_t high) const {
    // Raised first, then lowered.
    return std::min(std::max(value, low), high);
}

int64_t CQRNPassPoints::WrapX(int64_t x) const {
    if (m_h.nCoordType == QRN_COORD_ROTARY)
        return x >= m_h.nStepsPerRev ? x - m_h.nStepsPerRev : x;
    return ClampTo(x, m_h.nStart1, m_h.nEnd1);
}

int64_t CQRNPassPoints::AlongFirstX(int64_t index) {
    const int64_t step = index * m_h.nPitch1;
    // Without the up bit, points step downward from the line's start.
    int64_t x = (m_h.nFlags & DIR_ALONG_FIRST_UP) ? m_nStart + step : m_nStart - step;
    if (m_bFold) {
        const int64_t g = m_nFoldLimit;
        const int64_t start = m_h.nStart1;
        const int64_t steps = m_h.nStepsPerRev;
        if (!m_bWrapsZero) {
            // Without wrapping, folding is decided again for each point. Across zero, once set it
            // holds for the rest of the line, because TakeSample clears it only at a line start.
            m_bFolding = x > g;
        } else if ((g < x && x < start) || (g + steps < x && x < start + steps)) {
            m_bFolding = true;
        }
        if (m_bFolding)
            x -= g - start + m_h.nPitch1;
    }
    return WrapX(x);
}

void CQRNPassPoints::AppendPassHeader(std::vector<uint32_t>& words) const {
    words.push_back(QRN_RECORD_PASS_HEADER);
    words.push_back(static_cast<uint32_t>(m_counts.nLines));
    words.push_back(static_cast<uint32_t>(m_nScale));
}

void CQRNPassPoints::AppendPoint(int64_t x, int64_t y, int32_t sample,
                                 std::vector<uint32_t>& words) const {
    // The raw sample is compared with the no-measurement value before any conversion. An invalid z
    // stays the raw sample.
    const bool valid = sample != m_nNoMeasurement;
    int64_t z = sample;
    if (m_h.nCoordType == QRN_COORD_SWING) {
        // x is a step angle. Example: 400 steps and x = 100 give 90 degrees, so radius 50 at scale
        // 1000 makes x = 50000.
        const double angle =
            static_cast<double>(x) * 360.0 / m_h.nStepsPerRev * CScanModeInfo::DEG_TO_RAD;
        if (valid)
            z = RoundHalfAway((sample - (1 - std::cos(angle)) * m_h.nRadius) * m_nScale);
        x = RoundHalfAway(std::sin(angle) * m_nScale * m_h.nRadius);
    }
    words.push_back(static_cast<uint32_t>(x));
    words.push_back(static_cast<uint32_t>(y));
    words.push_back(static_cast<uint32_t>(z));
    words.push_back(valid ? 1u : 0u);
}

void CQRNPassPoints::Complete(std::vector<uint32_t>& words) {
    words.push_back(QRN_RECORD_PASS_END);
    m_bComplete = true;
}

void CQRNPassPoints::TakeSample(int32_t sample, std::vector<uint32_t>& words) {
    if (m_bComplete)
        return;
    // A line's first sample sets its start and gives no point.
    if (m_bLineStart) {
        m_nStart = sample;
        m_nPoint = 0;
        m_bFolding = false;
        m_bLineStart = false;
        return;
    }
    const int64_t s = m_nScale;
    // Lines along the first axis and helical lines use the header's counts as they stand.
    int64_t pointsInLine = m_counts.nPointsPerLine;
    int64_t linesInPass = m_counts.nLines;
    switch (m_nKind) {
    case ALONG_FIRST: {
        const int64_t x = AlongFirstX(m_nPoint);
        // y comes from the line index, scaled and clamped to the scaled second range.
        const int64_t y = ClampTo((m_h.nStart2 + m_nLine * m_h.nPitch2) * s, m_h.nStart2 * s,
                                  static_cast<int64_t>(m_h.nEnd2) * s);
        // A rotary pass with start equal to end emits only the point at the start angle, then
        // ends.
        const bool singleAngle = m_h.nStart1 == m_h.nEnd1 && m_h.nCoordType == QRN_COORD_ROTARY;
        if (!singleAngle || x == m_h.nStart1) {
            AppendPoint(x, y, sample, words);
            if (singleAngle) {
                Complete(words);
                return;
            }
        }
        break;
    }
    case ALONG_SECOND: {
        // A line has L points and the pass P lines: the point index runs
        // along the second axis, the line index along the first.
        pointsInLine = m_counts.nLines;
        linesInPass = m_counts.nPointsPerLine;
        const int64_t x = WrapX(m_h.nStart1 + m_nLine * m_h.nPitch1);
        // Odd lines always run down, and with the down bit even lines do too.
        const bool up = (m_h.nFlags & DIR_ALONG_SECOND_UP) && m_nLine % 2 == 0;
        const int64_t step = m_nPoint * m_h.nPitch2;
        // y is clamped in steps and scaled afterwards; x is not scaled.
        const int64_t y = ClampTo(up ? m_nStart + step : m_nStart - step, m_h.nStart2, m_h.nEnd2);
        AppendPoint(x, y * s, sample, words);
        break;
    }
    default: { // helical
        // x beyond end1 wraps by end1 once, and y climbs with it. Example: end1 400, pitch2 8, x
        // 200 add 4.
        int64_t x = m_nStart + m_nPoint * m_h.nPitch1;
        if (x > m_h.nEnd1)
            x -= m_h.nEnd1;
        const int64_t y = m_h.nStart2 + m_nLine * m_h.nPitch2 +
                          TruncToInt(static_cast<double>(x) / m_h.nEnd1 * m_h.nPitch2);
        AppendPoint(x, y, sample, words);
        const bool lastLine = m_nLine == m_counts.nLines - 1;
        // An F of 0 lets the last line run its full length.
        if (lastLine && m_counts.nLastLinePoints != 0 && m_nPoint + 1 >= m_counts.nLastLinePoints) {
            Complete(words);
            return;
        }
        break;
    }
    }
    // The pass ends after the last point of the last line.
    if (++m_nPoint >= pointsInLine) {
        m_bLineStart = true;
        if (++m_nLine >= linesInPass)
            Complete(words);
    }
}
