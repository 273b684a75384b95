#include "drivers/framework/view/rulers/RulerLabels.h"

#include "platform/core/resources/NumberText.h"
#include "platform/core/strings/String.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/SegmentClip.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace {

// Moves [low, high) by the least amount into [min, max); false when it is
// longer than that.
bool MoveInside(LONG& low, LONG& high, LONG min, LONG max) {
    if (high - low > max - min) {
        return false;
    }
    const LONG shift = low < min ? min - low : (high > max ? max - high : 0);
    low += shift;
    high += shift;
    return true;
}

// How far the anchor of a label beside a line's pixel lies from the pixel
// along one axis, for the direction's component d on it: the pixel itself
// and LINE_GAP free pixels (a slanting direction's share rounded up) on the
// side d points to; none along an axis the direction is across.
LONG Reach(double d) {
    constexpr double kNone = 1e-6;
    const int gap = CRulerLabels::LINE_GAP;
    if (d > kNone) {
        return static_cast<LONG>(1 + std::ceil(d * gap));
    }
    if (d < -kNone) {
        return -static_cast<LONG>(std::ceil(-d * gap));
    }
    return 0;
}

bool Overlap(const CRect& a, const CRect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

} // namespace

std::string RulerValueText(double value, double step) {
    // The decimals of the step: the fewest that write it whole.
    constexpr int kMostDecimals = 6;
    int decimals = 0;
    double scaled = std::fabs(step);
    while (decimals < kMostDecimals && std::fabs(scaled - std::round(scaled)) > 1e-6 * scaled) {
        scaled *= 10;
        ++decimals;
    }
    const double unit = std::pow(10.0, -decimals);
    double rounded = std::round(value / unit) * unit;
    if (rounded == 0.0) {
        rounded = 0.0; // no "-0"
    }
    return static_cast<LPCTSTR>(FormatShort(rounded));
}

RulerLabelPlace CRulerLabels::Beside(POINT pixel, double dx, double dy) {
    // The anchor is an edge of the label's rectangle: its first pixel when
    // it lies right of or below the line, the one past its last pixel when
    // it lies left of or above.
    return {POINT{pixel.x + Reach(dx), pixel.y + Reach(dy)}, dx, dy};
}

std::vector<RulerLabelPlace> CRulerLabels::BesideOrShifted(POINT pixel, double dx, double dy) {
    std::vector<RulerLabelPlace> places(3, Beside(pixel, dx, dy));
    places[1].shift = 1;
    places[2].shift = -1;
    return places;
}

CRulerLabels::CRulerLabels(RulerLayout& record, int width, int height) : m_record(record) {
    m_record.bounds = CRect(0, 0, width, height);
    m_record.lines.clear();
    m_record.labels.clear();
}

BOOL CRulerLabels::Create(CDC* dc, CFont* font, COLORREF colour) {
    m_bLayer = m_layer.Create(dc, m_record.bounds.Width(), m_record.bounds.Height(), font, colour);
    if (m_bLayer) {
        m_nGapAcross = std::max(LABEL_SPACING, static_cast<int>(m_layer.Measure("0").cx));
    }
    return m_bLayer;
}

double CRulerLabels::RoomAlong(const std::vector<std::string>& texts, double ux, double uy) const {
    if (!m_bLayer) {
        return 0.0;
    }
    double longest = 0.0;
    for (const std::string& text : texts) {
        const CSize size = Measure(text);
        longest = std::max(longest, size.cx * std::fabs(ux) + size.cy * std::fabs(uy));
    }
    return longest + m_nGapAcross * std::fabs(ux) + LABEL_SPACING * std::fabs(uy);
}

CSize CRulerLabels::Measure(const std::string& text) const {
    return m_bLayer ? m_layer.Measure(text) : CSize{0, 0};
}

void CRulerLabels::Line(CDC* dc, POINT from, POINT to) {
    dc->MoveTo(from);
    dc->LineTo(to);
    m_record.lines.push_back({from, to});
}

void CRulerLabels::Add(const std::string& text, POINT tick, std::vector<RulerLabelPlace> places) {
    if (m_bLayer && !places.empty() && m_record.bounds.PtInRect(tick)) {
        m_pending.push_back({text, tick, std::move(places)});
    }
}

std::vector<bool> CRulerLabels::FindEnds() const {
    // A side of a ruler is the labels' first direction; along the ruler is
    // across that direction.
    auto side = [](const Pending& label) {
        return std::pair(label.places.front().dx, label.places.front().dy);
    };
    auto along = [&](const Pending& label) {
        const auto [dx, dy] = side(label);
        return -dy * label.tick.x + dx * label.tick.y;
    };
    std::vector<bool> ends(m_pending.size(), false);
    for (size_t i = 0; i < m_pending.size(); ++i) {
        size_t low = i;
        size_t high = i;
        for (size_t j = 0; j < m_pending.size(); ++j) {
            if (side(m_pending[j]) == side(m_pending[i])) {
                low = along(m_pending[j]) < along(m_pending[low]) ? j : low;
                high = along(m_pending[j]) > along(m_pending[high]) ? j : high;
            }
        }
        ends[i] = i == low || i == high;
    }
    return ends;
}

bool CRulerLabels::PlaceInside(const RulerLabelPlace& place, CSize size, const CRect& bounds,
                               CRect& rect) {
    // The centre lies as far from the anchor along the direction as the
    // rectangle reaches back towards it.
    const double reach = size.cx / 2.0 * std::fabs(place.dx) + size.cy / 2.0 * std::fabs(place.dy);
    double cx = place.anchor.x + reach * place.dx;
    double cy = place.anchor.y + reach * place.dy;
    // A shifted label moves across the direction until its edge keeps the
    // gap from the anchor's line across.
    const double across = size.cx / 2.0 * std::fabs(place.dy) + size.cy / 2.0 * std::fabs(place.dx);
    const double shift = place.shift * (across + LINE_GAP + 1);
    cx -= shift * place.dy;
    cy += shift * place.dx;
    rect.left = static_cast<LONG>(std::lround(cx - size.cx / 2.0));
    rect.top = static_cast<LONG>(std::lround(cy - size.cy / 2.0));
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    return MoveInside(rect.left, rect.right, bounds.left, bounds.right) &&
           MoveInside(rect.top, rect.bottom, bounds.top, bounds.bottom);
}

bool CRulerLabels::Touches(const RulerLine& line, const CRect& rect) {
    // The line through the pixels' centres clipped to the rectangle
    // (Liang-Barsky): it covers a pixel when a part of it is left.
    const double x0 = line.from.x + 0.5;
    const double y0 = line.from.y + 0.5;
    const double dx = line.to.x - line.from.x;
    const double dy = line.to.y - line.from.y;
    // A slanting line's pixels stray up to half a pixel from it.
    const double grow = dx != 0.0 && dy != 0.0 ? 1.0 : 0.0;
    double t0 = 0.0;
    double t1 = 1.0;
    return ClipSegmentToBox(x0, y0, dx, dy, rect.left - grow, rect.top - grow, rect.right + grow,
                            rect.bottom + grow, t0, t1);
}

bool CRulerLabels::KeepsGap(const RulerLine& line, const CRect& rect) {
    CRect grown = rect;
    grown.InflateRect(LINE_GAP, LINE_GAP);
    return !Touches(line, grown);
}

void CRulerLabels::Avoid(const CRect& rect) {
    m_avoided.push_back(rect);
}

void CRulerLabels::AvoidLine(POINT from, POINT to) {
    m_avoidedLines.push_back({from, to});
}

void CRulerLabels::KeepClearOfPicture(const CDC* dc, const CRect& area) {
    m_pPicture = dc;
    m_rcPicture = area;
}

bool CRulerLabels::PictureIsPlainAround(const CRect& rect) const {
    if (m_pPicture == nullptr) {
        return true;
    }
    CRect around = rect;
    around.InflateRect(LINE_GAP, LINE_GAP);
    CRect seen;
    if (!seen.IntersectRect(around, m_rcPicture)) {
        return true;
    }
    const COLORREF first = m_pPicture->GetPixel(seen.left, seen.top);
    for (int y = seen.top; y < seen.bottom; ++y) {
        for (int x = seen.left; x < seen.right; ++x) {
            if (m_pPicture->GetPixel(x, y) != first) {
                return false;
            }
        }
    }
    return true;
}

bool CRulerLabels::IsFree(const CRect& rect) const {
    for (const std::vector<RulerLine>* lines :
         std::initializer_list<const std::vector<RulerLine>*>{&m_record.lines, &m_avoidedLines}) {
        for (const RulerLine& line : *lines) {
            if (!KeepsGap(line, rect)) {
                return false;
            }
        }
    }
    for (const CRect& avoided : m_avoided) {
        if (Overlap(rect, avoided)) {
            return false;
        }
    }
    CRect grown = rect;
    grown.InflateRect(m_nGapAcross, LABEL_SPACING);
    for (const RulerLabel& label : m_record.labels) {
        if (Overlap(grown, label.rect)) {
            return false;
        }
    }
    return PictureIsPlainAround(rect);
}

void CRulerLabels::DrawLabels(CDC* dc) {
    // Places are taken ends first; the labels are then written and recorded
    // in the order they were added.
    const std::vector<bool> ends = FindEnds();
    std::vector<size_t> order(m_pending.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_partition(order.begin(), order.end(), [&](size_t i) { return ends[i]; });
    const size_t first = m_record.labels.size();
    std::vector<std::pair<size_t, RulerLabel>> placed;
    for (const size_t i : order) {
        const Pending& label = m_pending[i];
        const CSize size = Measure(label.text);
        for (const RulerLabelPlace& place : label.places) {
            CRect rect;
            if (PlaceInside(place, size, m_record.bounds, rect) && IsFree(rect)) {
                m_record.labels.push_back({rect, label.text, label.tick});
                placed.push_back({i, m_record.labels.back()});
                break;
            }
        }
    }
    std::sort(placed.begin(), placed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    m_record.labels.resize(first);
    for (const auto& [index, label] : placed) {
        m_layer.Label(dc, label.rect.left, label.rect.top, label.text);
        m_record.labels.push_back(label);
    }
    m_pending.clear();
}
