// Making, clipping, merging and removing the picked areas of one scan mode.
#include "document/ScanAreaParamArray.h"

#include "document/ScanAreaCutting.h"
#include "model/objects/3DObject.h"
#include "model/scan/ScanDriverIf.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace {

// An area record is a 32-byte header followed by 12 bytes per point, so two points take 56 bytes.
constexpr int AREA_HEADER_BYTES = 32;
constexpr int BYTES_PER_POINT = 12;
// Line direction of a line along y (ScanDir bit and nDirection value).
constexpr int32_t LINES_ALONG_Y = 0x10;

void OrderPair(int32_t& a, int32_t& b) {
    if (b < a) {
        std::swap(a, b);
    }
}

} // namespace

// Fetches the mode's info and, through a size query with no buffer, its parameter block. A block
// smaller than tagSCAN_PARAM, or one without a first area, leaves no template, and AddArea then
// adds nothing.
void CScanAreaParamArray::Init(IScanDriverIf& driver, int mode) {
    m_nMode = mode;
    m_modeInfo = tagSCANMODEINFO{};
    driver.GetScanModeInfo(mode, &m_modeInfo, SCANMODEINFO_BASE_SIZE);
    m_pTemplate.reset();
    const int bytes = driver.GetScanParam(mode, nullptr, 0);
    if (bytes < static_cast<int>(sizeof(tagSCAN_PARAM))) {
        return;
    }
    ScanParamPtr block = AllocDriverRecord<tagSCAN_PARAM>(bytes);
    driver.GetScanParam(mode, block.get(), bytes);
    const tagSCAN_AREA* first = ScanParamAreaAt(block.get(), bytes, 0);
    if (first != nullptr) {
        m_pTemplate = CopyScanArea(*first);
    }
}

void CScanAreaParamArray::AddArea(const int* pPoints, int nPoints, int nSurface, const int* pPitch,
                                  C3DObject* pSource, BOOL bClip) {
    assert(pPoints != nullptr && nPoints >= 1);
    if (m_pTemplate == nullptr) {
        return;
    }
    // The template's bytes up to the new length; a longer template (an area
    // with more fields than points) is cut, and the size word tells the truth.
    const int bytes = AREA_HEADER_BYTES + BYTES_PER_POINT * nPoints;
    ScanAreaPtr area = AllocDriverRecord<tagSCAN_AREA>(bytes);
    std::memcpy(area.get(), m_pTemplate.get(),
                static_cast<size_t>(std::min<int>(bytes, m_pTemplate->nSize)));
    std::memcpy(reinterpret_cast<BYTE*>(area.get()) + AREA_HEADER_BYTES, pPoints,
                static_cast<size_t>(BYTES_PER_POINT * nPoints));
    area->nSize = bytes;
    area->nKind = nPoints;
    area->nSurfaceAngle = nSurface;
    if (pPitch != nullptr) {
        area->nPitchX = pPitch[0];
        area->nPitchY = pPitch[1];
    }
    // Two points make a box: its corners are put low to high on each axis the mode does not report
    // as ROTARY, and always in z.
    if (nPoints == 2) {
        if (m_modeInfo.CoordSys[0] != ROTARY) {
            OrderPair(area->x1, area->x2);
        }
        if (m_modeInfo.CoordSys[1] != ROTARY) {
            OrderPair(area->y1, area->y2);
        }
        OrderPair(area->z1, area->z2);
        // A box with no x extent but some y extent is a line along y, and it takes that direction
        // only when the mode's ScanDir allows it.
        if (area->x1 == area->x2 && area->y1 != area->y2 &&
            (m_modeInfo.ScanDir & LINES_ALONG_Y) != 0) {
            area->nDirection = LINES_ALONG_Y;
        }
    }
    InsertArea(tagRESCAN_PARAM{std::move(area), pSource}, bClip);
}

void CScanAreaParamArray::InsertArea(tagRESCAN_PARAM param, BOOL bClip) {
    // Clipping applies to multi-point areas with a source. The box is cut to the source's own box,
    // and dropped when they miss; it is then split around the source's child scans and merged
    // piece by piece. Other areas are appended as they are.
    if (bClip && param.pArea->nKind > 1 && param.pSource != nullptr) {
        const tagSCAN_AREA* own = param.pSource->GetAreaParam();
        if (own != nullptr) {
            CRect clipped;
            if (!clipped.IntersectRect(AreaBox(*param.pArea), AreaBox(*own))) {
                return; // outside what the object covers
            }
            SetAreaBox(*param.pArea, clipped);
        }
        std::vector<RECT> children;
        CollectChildRects(children, param.pSource);
        std::vector<tagRESCAN_PARAM> pieces;
        SplitAroundRects(pieces, children, param);
        for (tagRESCAN_PARAM& piece : pieces) {
            MergeArea(std::move(piece));
        }
    } else {
        push_back(std::move(param));
    }
    // A mode's areas always share one pitch.
    if (!empty()) {
        const int32_t pitchX = front().pArea->nPitchX;
        const int32_t pitchY = front().pArea->nPitchY;
        for (tagRESCAN_PARAM& area : *this) {
            area.pArea->nPitchX = pitchX;
            area.pArea->nPitchY = pitchY;
        }
    }
}

void CScanAreaParamArray::MergeArea(tagRESCAN_PARAM param) {
    CRect box = AreaBox(*param.pArea);
    std::vector<CRect> pending;
    // Areas that miss the box are passed, and a box lying inside an area ends the walk and is
    // added whole. An area lying inside the box is erased and the walk starts over from the first
    // area. Any other overlap cuts the box, keeping one side and leaving the rest pending.
    for (size_t i = 0; i < size();) {
        const CRect other = AreaBox(*(*this)[i].pArea);
        CRect overlap;
        if (!overlap.IntersectRect(box, other)) {
            ++i;
            continue;
        }
        if (overlap == box) {
            break; // inside a picked box: added as it is
        }
        if (overlap == other) {
            erase(begin() + static_cast<std::ptrdiff_t>(i));
            i = 0; // the picked box is replaced; look again from the start
            continue;
        }
        CutAround(box, other, pending);
        ++i;
    }
    std::vector<tagRESCAN_PARAM> pieces;
    for (const CRect& piece : pending) {
        pieces.push_back(CopyWithBox(param, piece));
    }
    // The pieces are merged after the box is in place, so each is checked against every picked
    // area, the box included, and cut around any it overlaps.
    SetAreaBox(*param.pArea, box);
    push_back(std::move(param));
    for (tagRESCAN_PARAM& piece : pieces) {
        MergeArea(std::move(piece));
    }
}

// Does nothing when no area is picked.
void CScanAreaParamArray::RemoveLast() {
    if (!empty()) {
        pop_back();
    }
}
