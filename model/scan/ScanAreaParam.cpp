/*
 * Keeps at most one heap copy of a scan area record and stores it as int32 words. Set and loading
 * both go through NewAreaCopy, so the copy is always a full tagSCAN_AREA with the bytes past the
 * given size zeroed. Sizes are checked before any copy. A refused Set, or a load that throws,
 * leaves the old copy in place.
 */
#include "model/scan/ScanAreaParam.h"

#include "model/files/ArchiveIO.h"
#include "platform/core/Exceptions.h"

#include <cstring>
#include <new>

namespace {

// A zeroed area block holding the first nBytes of the words; the framework's
// memory exception when it cannot be allocated.
std::unique_ptr<tagSCAN_AREA> NewAreaCopy(const void* pWords, size_t nBytes) {
    // Value-initialisation zeroes the whole block before the partial copy.
    std::unique_ptr<tagSCAN_AREA> copy(new (std::nothrow) tagSCAN_AREA());
    if (copy == nullptr) {
        AfxThrowMemoryException();
    }
    std::memcpy(copy.get(), pWords, nBytes);
    return copy;
}

} // namespace

bool CScanAreaParam::IsKnownSize(int32_t nSize) {
    // Example: 44 and 48 pass, 46 fails for not being whole words, and any size larger than the
    // record fails.
    return nSize >= SCAN_AREA_POINT_SIZE && nSize <= static_cast<int32_t>(sizeof(tagSCAN_AREA)) &&
           nSize % 4 == 0;
}

BOOL CScanAreaParam::Set(const tagSCAN_AREA* pArea) {
    if (pArea == nullptr || !IsKnownSize(pArea->nSize)) {
        return FALSE;
    }
    m_pArea = NewAreaCopy(pArea, static_cast<size_t>(pArea->nSize));
    return TRUE;
}

void CScanAreaParam::Serialize(CArchive& ar) {
    if (ArchiveIsStoring(ar)) {
        if (m_pArea == nullptr) {
            ArchiveWriteInt(ar, 0);
            return;
        }
        // The whole record is copied, but only the words its size covers are written.
        const int32_t words = m_pArea->nSize / 4;
        ArchiveWriteInt(ar, m_pArea->nSize);
        int32_t fields[sizeof(tagSCAN_AREA) / 4];
        std::memcpy(fields, m_pArea.get(), sizeof(fields));
        for (int32_t i = 0; i < words; ++i) {
            ArchiveWriteInt(ar, fields[i]);
        }
        return;
    }
    const int32_t length = ArchiveReadInt(ar);
    if (length == 0) {
        m_pArea.reset();
        return;
    }
    if (!IsKnownSize(length)) {
        ThrowBadArchive();
    }
    // Zeroed so that words past the stored length stay zero in the copy.
    int32_t fields[sizeof(tagSCAN_AREA) / 4] = {};
    for (int32_t i = 0; i < length / 4; ++i) {
        fields[i] = ArchiveReadInt(ar);
    }
    // The block's first word is its own size word and must equal the length read before it.
    if (fields[0] != length) {
        ThrowBadArchive();
    }
    m_pArea = NewAreaCopy(fields, sizeof(fields));
}
