/*
 * Manages the object's copy of the area record in malloc-family memory. Attach checks and copies
 * the record, SetPoint writes a corner into the copy, and the destructor frees it.
 */
#include "drivers/framework/view/AreaObjectBase.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

CAreaObjectBase::~CAreaObjectBase() {
    std::free(m_pArea);
}

void CAreaObjectBase::SetPoint(int corner, const int pt[3]) {
    if (m_pArea == nullptr || corner < 0 || corner > 1) {
        return;
    }
    int* target = corner == 0 ? &m_pArea->x1 : &m_pArea->x2;
    // x1, y1, z1 (or x2, y2, z2) are treated as three adjacent ints and copied in one go.
    std::memcpy(target, pt, 3 * sizeof(int));
}

BOOL CAreaObjectBase::Attach(const tagSCAN_AREA* area, const int* clipMax, const int* clipMin) {
    m_pClipMax = clipMax;
    m_pClipMin = clipMin;
    if (area == nullptr || area->nSize < SCAN_AREA_POINT_SIZE || area->nSize > MAX_AREA_SIZE ||
        area->nSize % 4 != 0) {
        return FALSE;
    }
    const size_t size = static_cast<size_t>(area->nSize);
    // A short record is padded with zeros to a whole tagSCAN_AREA, so both corners can be read.
    void* copy = std::calloc(1, std::max(size, sizeof(tagSCAN_AREA)));
    if (copy == nullptr) {
        CMemoryException memory(FALSE);
        memory.ReportError();
        return FALSE;
    }
    std::memcpy(copy, area, size);
    // The old copy is freed only once the new one exists, so a failed allocation leaves it in
    // place.
    std::free(m_pArea);
    m_pArea = static_cast<tagSCAN_AREA*>(copy);
    Recalc();
    return TRUE;
}
