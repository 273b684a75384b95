/*
 * Edits an owned copy of a driver's scan-parameter block, stored as int32 words: a header of
 * sizeof(tagSCAN_PARAM) bytes, then areas laid end to end, each area's first int32 being its own
 * byte size. Areas are found by walking those sizes from the header's end (SlotOffset, SlotsEnd),
 * never by trusting nAreas alone. Every edit that changes the size goes through Rebuild, which
 * copies the head, the inserted bytes and the tail into fresh storage and writes the new total
 * into nSize. Callers of Rebuild keep nAreas themselves, and the storage may hold a sound area
 * beyond the counted ones.
 */
#include "model/scan/ScanParamIf.h"

#include "platform/core/Exceptions.h"
#include "platform/core/MessageBox.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int HEADER_BYTES = static_cast<int>(sizeof(tagSCAN_PARAM));
// Largest area the editor accepts: far above any area a driver makes.
constexpr int MAX_AREA_BYTES = 1024;

// An area is taken only when it can hold at least a single-point area, is no larger than
// MAX_AREA_BYTES and is a whole number of int32 words, so each walked offset stays on a word
// boundary.
bool IsSoundAreaSize(int32_t nSize) {
    return nSize >= SCAN_AREA_POINT_SIZE && nSize <= MAX_AREA_BYTES && nSize % 4 == 0;
}

void ShowLowOnMemory() {
    AfxMessageBox(LoadStringResource(IDS_LOW_ON_MEMORY), MB_OK | MB_ICONSTOP);
}

// Rounds up to whole int32 words, e.g. 37 bytes give 10 words (40 bytes). The value-initialised
// storage leaves the extra bytes zero.
int WordsFor(int nBytes) {
    return (nBytes + 3) / 4;
}

} // namespace

CScanParamIf::CScanParamIf(const tagSCANMODEINFO* pMode, const tagSCAN_PARAM* pParam, int nValue1,
                           int nValue2)
    : m_pMode(pMode), m_nValue1(nValue1), m_nValue2(nValue2) {
    // A block whose nSize is below the header size still has a full header copied, and the held
    // nSize is then set to the bytes actually held.
    const int bytes = std::max(pParam->nSize, HEADER_BYTES);
    m_pWords.reset(new (std::nothrow) int32_t[WordsFor(bytes)]());
    if (m_pWords == nullptr) {
        // A constructor cannot return NULL, so a failed allocation throws here instead of showing
        // the low memory message as the editing methods do.
        AfxThrowMemoryException();
    }
    std::memcpy(m_pWords.get(), pParam, static_cast<size_t>(bytes));
    m_nBytes = bytes;
    GetBlock()->nSize = bytes;
}

CScanParamIf::~CScanParamIf() = default;

bool CScanParamIf::Allocate(int nBytes, std::unique_ptr<int32_t[]>& out) const {
    out.reset(new (std::nothrow) int32_t[WordsFor(nBytes)]());
    if (out == nullptr) {
        ShowLowOnMemory();
        return false;
    }
    return true;
}

tagSCAN_PARAM* CScanParamIf::Replace(const tagSCAN_PARAM* pParam) {
    if (pParam == nullptr) {
        return nullptr;
    }
    const int bytes = std::max(pParam->nSize, HEADER_BYTES);
    std::unique_ptr<int32_t[]> words;
    if (!Allocate(bytes, words)) {
        return nullptr;
    }
    std::memcpy(words.get(), pParam, static_cast<size_t>(bytes));
    // The new storage replaces the held one only after the copy, so a failed allocation leaves the
    // old block in place.
    m_pWords = std::move(words);
    m_nBytes = bytes;
    GetBlock()->nSize = bytes;
    return GetBlock();
}

int CScanParamIf::SlotSize(int offset) const {
    int32_t size;
    std::memcpy(&size, reinterpret_cast<const BYTE*>(m_pWords.get()) + offset, 4);
    return size;
}

// Steps from the header's end by each area's size and gives -1 as soon as fewer bytes remain than
// a point area needs, or a size is not sound or runs past the held bytes. Example: a 120-byte
// block with a 32-byte header and areas of 48 and 40 bytes gives place 0 at 32 and place 1 at 80;
// place 2 gives -1 because 0 bytes remain.
int CScanParamIf::SlotOffset(int i) const {
    if (i < 0) {
        return -1;
    }
    int offset = HEADER_BYTES;
    for (int k = 0;; ++k) {
        if (m_nBytes - offset < SCAN_AREA_POINT_SIZE) {
            return -1;
        }
        const int size = SlotSize(offset);
        if (!IsSoundAreaSize(size) || size > m_nBytes - offset) {
            return -1;
        }
        if (k == i) {
            return offset;
        }
        offset += size;
    }
}

// Applies the same checks as SlotOffset. With nCount 0 it returns the header's end unchecked.
int CScanParamIf::SlotsEnd(int nCount) const {
    int offset = HEADER_BYTES;
    for (int k = 0; k < nCount; ++k) {
        if (m_nBytes - offset < SCAN_AREA_POINT_SIZE) {
            return -1;
        }
        const int size = SlotSize(offset);
        if (!IsSoundAreaSize(size) || size > m_nBytes - offset) {
            return -1;
        }
        offset += size;
    }
    return offset;
}

tagSCAN_AREA* CScanParamIf::AreaAt(int i) {
    const int offset = SlotOffset(i);
    if (offset < 0) {
        return nullptr;
    }
    return reinterpret_cast<tagSCAN_AREA*>(reinterpret_cast<BYTE*>(m_pWords.get()) + offset);
}

tagSCAN_PARAM* CScanParamIf::Rebuild(int nHead, const void* pInsert, int nInsert, int nTail) {
    // Example: replacing a 48-byte area at offset 32 of a 120-byte block with a 40-byte one gives
    // 32 + 40 + (120 - 80) = 112 bytes.
    const int bytes = nHead + nInsert + (m_nBytes - nTail);
    std::unique_ptr<int32_t[]> words;
    if (!Allocate(bytes, words)) {
        return nullptr;
    }
    BYTE* out = reinterpret_cast<BYTE*>(words.get());
    const BYTE* in = reinterpret_cast<const BYTE*>(m_pWords.get());
    std::memcpy(out, in, static_cast<size_t>(nHead));
    if (nInsert > 0) {
        std::memcpy(out + nHead, pInsert, static_cast<size_t>(nInsert));
    }
    std::memcpy(out + nHead + nInsert, in + nTail, static_cast<size_t>(m_nBytes - nTail));
    m_pWords = std::move(words);
    m_nBytes = bytes;
    // nAreas is copied with the head and left unchanged here; callers adjust it.
    GetBlock()->nSize = bytes;
    return GetBlock();
}

tagSCAN_PARAM* CScanParamIf::SetArea(int i, const tagSCAN_AREA* pArea) {
    if (pArea == nullptr || !IsSoundAreaSize(pArea->nSize)) {
        return nullptr;
    }
    const int offset = SlotOffset(i);
    if (offset < 0) {
        return nullptr;
    }
    const int oldSize = SlotSize(offset);
    // With equal sizes the area is overwritten without allocating, so this path cannot fail.
    if (oldSize == pArea->nSize) {
        std::memcpy(reinterpret_cast<BYTE*>(m_pWords.get()) + offset, pArea,
                    static_cast<size_t>(oldSize));
        return GetBlock();
    }
    return Rebuild(offset, pArea, pArea->nSize, offset + oldSize);
}

tagSCAN_PARAM* CScanParamIf::AppendArea(const tagSCAN_AREA* pArea) {
    if (pArea == nullptr || !IsSoundAreaSize(pArea->nSize)) {
        return nullptr;
    }
    // When nothing is counted but a sound slot already lies at place 0 (as ClearAreas leaves it),
    // the area overwrites that slot instead of going in front of it.
    if (GetBlock()->nAreas <= 0 && SlotOffset(0) >= 0) {
        if (SetArea(0, pArea) == nullptr) {
            return nullptr;
        }
        GetBlock()->nAreas = 1;
        return GetBlock();
    }
    // Appended after the last counted area; storage beyond it is dropped.
    const int count = std::max(GetBlock()->nAreas, 0);
    int end = HEADER_BYTES;
    if (count > 0) {
        const int last = SlotOffset(count - 1);
        if (last < 0) {
            return nullptr;
        }
        end = last + SlotSize(last);
    }
    // Passing m_nBytes as the tail drops every byte after the last counted area.
    if (Rebuild(end, pArea, pArea->nSize, m_nBytes) == nullptr) {
        return nullptr;
    }
    GetBlock()->nAreas = count + 1;
    return GetBlock();
}

tagSCAN_PARAM* CScanParamIf::AppendAreas(const tagSCAN_AREA* const* pAreas, int nCount,
                                         int* pAppended) {
    int appended = 0;
    int i = 0;
    // Up to the first taken, one by one: it may take the first area's place.
    for (; i < nCount && appended == 0; ++i) {
        if (AppendArea(pAreas[i]) != nullptr) {
            ++appended;
        }
    }
    // The others after it, at once: each would be appended after the one
    // before, nothing beyond.
    std::vector<BYTE> bytes;
    int taken = 0;
    for (; i < nCount; ++i) {
        if (pAreas[i] != nullptr && IsSoundAreaSize(pAreas[i]->nSize)) {
            const auto* area = reinterpret_cast<const BYTE*>(pAreas[i]);
            bytes.insert(bytes.end(), area, area + pAreas[i]->nSize);
            ++taken;
        }
    }
    if (taken > 0) {
        // nAreas already counts the area accepted in the first loop. All remaining sound areas go
        // in with a single Rebuild at the end of the counted areas.
        const int count = GetBlock()->nAreas;
        const int end = SlotsEnd(count);
        if (end >= 0 &&
            Rebuild(end, bytes.data(), static_cast<int>(bytes.size()), m_nBytes) != nullptr) {
            // If the walk or the allocation fails, only the area from the first loop counts as
            // appended.
            GetBlock()->nAreas = count + taken;
            appended += taken;
        }
    }
    if (pAppended != nullptr) {
        *pAppended = appended;
    }
    return appended > 0 ? GetBlock() : nullptr;
}

tagSCAN_PARAM* CScanParamIf::RemoveArea(int i) {
    if (i < 0 || i >= GetBlock()->nAreas) {
        return nullptr;
    }
    const int offset = SlotOffset(i);
    if (offset < 0) {
        return nullptr;
    }
    const int count = GetBlock()->nAreas;
    if (Rebuild(offset, nullptr, 0, offset + SlotSize(offset)) == nullptr) {
        return nullptr;
    }
    GetBlock()->nAreas = count - 1;
    return GetBlock();
}

tagSCAN_PARAM* CScanParamIf::ClearAreas() {
    // A count of 0 returns at once. A count of 1 or less, including a negative one, only resets
    // the count.
    if (GetBlock()->nAreas == 0) {
        return GetBlock();
    }
    // Areas 1 and on go at once, the storage after them stays; nothing goes
    // when one of them is not sound.
    const int count = GetBlock()->nAreas;
    if (count > 1) {
        const int first = SlotsEnd(1);
        const int end = SlotsEnd(count);
        // The bytes between the end of area 0 and the end of the last counted area go, and area 0
        // stays as the slot for the next append.
        if (end < 0 || Rebuild(first, nullptr, 0, end) == nullptr) {
            return nullptr;
        }
    }
    GetBlock()->nAreas = 0;
    return GetBlock();
}

BOOL CScanParamIf::IsSoundArea(const tagSCAN_AREA* pArea) {
    return pArea != nullptr && IsSoundAreaSize(pArea->nSize);
}

// The matching corners must agree and the surface index must differ. A box and a point area never
// match.
BOOL CScanParamIf::SameAreaOtherSurface(const tagSCAN_AREA* pA, const tagSCAN_AREA* pB) {
    if (pA == nullptr || pB == nullptr) {
        return FALSE;
    }
    // A single-point area ends after its first corner: its second corner is
    // not read, and it never matches a box.
    const bool boxA = pA->nSize >= static_cast<int32_t>(sizeof(tagSCAN_AREA));
    const bool boxB = pB->nSize >= static_cast<int32_t>(sizeof(tagSCAN_AREA));
    if (boxA != boxB) {
        return FALSE;
    }
    const bool sameBox = !boxA || (pA->x2 == pB->x2 && pA->y2 == pB->y2 && pA->z2 == pB->z2);
    return pA->nPitchX == pB->nPitchX && pA->nPitchY == pB->nPitchY &&
           pA->nDirection == pB->nDirection && pA->nLines == pB->nLines && pA->x1 == pB->x1 &&
           pA->y1 == pB->y1 && pA->z1 == pB->z1 && sameBox &&
           pA->nSurfaceAngle != pB->nSurfaceAngle;
}
