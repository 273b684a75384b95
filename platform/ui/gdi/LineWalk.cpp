#include "platform/ui/gdi/LineWalk.h"

#include <algorithm>
#include <cstdlib>

namespace ui {

namespace {

// Products of a step, a length and two stay below 2^67: 128 bits hold them.
using Wide = __int128;

Wide FloorDiv(Wide a, Wide b) {
    const Wide q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

Wide CeilDiv(Wide a, Wide b) {
    return -FloorDiv(-a, b);
}

// The steps k of [first, last] whose position start + sign * k lies in [low, high].
void NarrowTo(int64_t start, int sign, int64_t low, int64_t high, int64_t& first, int64_t& last) {
    if (sign > 0) {
        first = std::max(first, low - start);
        last = std::min(last, high - start);
    } else {
        first = std::max(first, start - high);
        last = std::min(last, start - low);
    }
}

} // namespace

CLineWalk::CLineWalk(POINT a, POINT b) : m_ptFrom(a) {
    const int64_t dx = std::llabs(int64_t{b.x} - a.x);
    const int64_t dy = std::llabs(int64_t{b.y} - a.y);
    m_bXMajor = dx >= dy;
    m_nMajor = m_bXMajor ? dx : dy;
    m_nMinor = m_bXMajor ? dy : dx;
    m_nStepX = a.x < b.x ? 1 : -1;
    m_nStepY = a.y < b.y ? 1 : -1;
}

void CLineWalk::OffsetAt(int64_t step, int64_t& offset, int64_t& remainder) const {
    const Wide numerator = Wide{2} * step * m_nMinor + m_nMajor - 1;
    const Wide divisor = Wide{2} * m_nMajor;
    offset = static_cast<int64_t>(FloorDiv(numerator, divisor));
    remainder = static_cast<int64_t>(numerator - Wide{offset} * divisor);
}

void CLineWalk::StepsInside(const RECT& area, int64_t& first, int64_t& last) const {
    first = 0;
    last = m_nMajor - 1;
    if (area.right <= area.left || area.bottom <= area.top) {
        last = -1;
        return;
    }
    const int64_t majorStart = m_bXMajor ? m_ptFrom.x : m_ptFrom.y;
    const int64_t minorStart = m_bXMajor ? m_ptFrom.y : m_ptFrom.x;
    const int majorSign = m_bXMajor ? m_nStepX : m_nStepY;
    const int minorSign = m_bXMajor ? m_nStepY : m_nStepX;
    const int64_t majorLow = m_bXMajor ? area.left : area.top;
    const int64_t majorHigh = (m_bXMajor ? area.right : area.bottom) - 1;
    const int64_t minorLow = m_bXMajor ? area.top : area.left;
    const int64_t minorHigh = (m_bXMajor ? area.bottom : area.right) - 1;
    NarrowTo(majorStart, majorSign, majorLow, majorHigh, first, last);

    // The offsets across that lie inside, then the steps that give them: the
    // offset never falls as the step grows.
    int64_t offsetLow = 0;
    int64_t offsetHigh = 0;
    if (minorSign > 0) {
        offsetLow = minorLow - minorStart;
        offsetHigh = minorHigh - minorStart;
    } else {
        offsetLow = minorStart - minorHigh;
        offsetHigh = minorStart - minorLow;
    }
    if (m_nMinor == 0) {
        if (offsetLow > 0 || offsetHigh < 0) {
            last = first - 1;
        }
        return;
    }
    const Wide major = m_nMajor;
    const Wide twiceMinor = Wide{2} * m_nMinor;
    // offset(k) >= low when 2 k minor + major - 1 >= 2 major low.
    const Wide fromLow = CeilDiv(Wide{2} * major * offsetLow - major + 1, twiceMinor);
    // offset(k) <= high when 2 k minor <= 2 major high + major.
    const Wide toHigh = FloorDiv(Wide{2} * major * offsetHigh + major, twiceMinor);
    if (fromLow > last || toHigh < first) {
        last = first - 1;
        return;
    }
    first = std::max<int64_t>(first, static_cast<int64_t>(std::max<Wide>(fromLow, first)));
    last = std::min<int64_t>(last, static_cast<int64_t>(std::min<Wide>(toHigh, last)));
}

} // namespace ui
