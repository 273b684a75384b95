#include "drivers/vek/AreaObject3DVEK.h"

#include "platform/ui/Dc.h"

void CAreaObject3DVEK::DrawClosed(CDC* dc, const std::vector<POINT>& points) {
    if (!points.empty()) {
        dc->Polygon(points.data(), static_cast<int>(points.size()));
    }
}

void CAreaObject3DVEK::Reset() {
    if (m_pClipMin == nullptr || m_pClipMax == nullptr) {
        return;
    }
    SetPoint(0, m_pClipMin);
    SetPoint(1, m_pClipMax);
    Recalc();
}
