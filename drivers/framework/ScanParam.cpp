/*
 * Stores a scan-parameter block as 32-bit words so its header and areas can be reached by casting
 * the storage. BlockSize checks that the area sizes chain exactly to nSize. Every edit (SetBlock,
 * AddArea, RemoveArea) builds a new word vector and then fixes the header's nSize and nAreas. Line
 * counts come from the derived class's CountLines, run over every area whenever a whole block is
 * taken.
 */
#include "drivers/framework/ScanParam.h"

#include <cstring>

namespace {

constexpr int kHeaderSize = static_cast<int>(sizeof(tagSCAN_PARAM));
constexpr int kFullAreaSize = static_cast<int>(sizeof(tagSCAN_AREA));

bool IsAreaSize(int size) {
    // E.g. 44 and 48 pass, 40 and 46 do not.
    return size >= SCAN_AREA_POINT_SIZE && size % 4 == 0;
}

} // namespace

// An item shorter than the full area has no second corner; hi then repeats lo, and StoreTo writes
// back only the first corner.
CAreaBox::CAreaBox(const tagSCAN_AREA* area) : bSecond(area->nSize >= kFullAreaSize) {
    lo[0] = area->x1;
    lo[1] = area->y1;
    lo[2] = area->z1;
    hi[0] = bSecond ? area->x2 : area->x1;
    hi[1] = bSecond ? area->y2 : area->y1;
    hi[2] = bSecond ? area->z2 : area->z1;
}

void CAreaBox::StoreTo(tagSCAN_AREA* area) const {
    area->x1 = lo[0];
    area->y1 = lo[1];
    area->z1 = lo[2];
    if (!bSecond)
        return;
    area->x2 = hi[0];
    area->y2 = hi[1];
    area->z2 = hi[2];
}

tagSCAN_AREA* GetScanAreaAt(tagSCAN_PARAM* block, int i) {
    if (block == nullptr)
        return nullptr;
    return const_cast<tagSCAN_AREA*>(ScanParamAreaAt(block, block->nSize, i));
}

int CScanParam::BlockSize(const tagSCAN_PARAM* block) {
    if (block == nullptr || block->nSize < kHeaderSize || block->nSize > MAX_BLOCK_SIZE ||
        block->nSize % 4 != 0 || block->nAreas < 0)
        return 0;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(block);
    int offset = kHeaderSize;
    for (int i = 0; i < block->nAreas; ++i) {
        // Checked before reading an area's nSize so that the read stays inside the block.
        if (block->nSize - offset < SCAN_AREA_POINT_SIZE)
            return 0;
        int size = reinterpret_cast<const tagSCAN_AREA*>(bytes + offset)->nSize;
        if (!IsAreaSize(size) || size > block->nSize - offset)
            return 0;
        offset += size;
    }
    // E.g. nSize 120, two areas of 44: offsets 32, 76, 120, so 120; any bytes left over give 0.
    return offset == block->nSize ? block->nSize : 0;
}

int CScanParam::GetBlock(void* buffer, int len) const {
    int size = static_cast<int>(m_Block.size() * sizeof(int32_t));
    if (buffer == nullptr)
        return size;
    // A negative len copies nothing; a short one copies a prefix.
    int copied = len < size ? (len > 0 ? len : 0) : size;
    std::memcpy(buffer, m_Block.data(), static_cast<size_t>(copied));
    return copied;
}

const tagSCAN_PARAM* CScanParam::GetParam() const {
    return m_Block.empty() ? nullptr : reinterpret_cast<const tagSCAN_PARAM*>(m_Block.data());
}

int CScanParam::GetAreaCount() const {
    const tagSCAN_PARAM* param = GetParam();
    return param ? param->nAreas : 0;
}

const tagSCAN_AREA* CScanParam::GetArea(int i) const {
    const tagSCAN_PARAM* param = GetParam();
    return param ? ScanParamAreaAt(param, param->nSize, i) : nullptr;
}

tagSCAN_AREA* CScanParam::GetArea(int i) {
    return const_cast<tagSCAN_AREA*>(static_cast<const CScanParam*>(this)->GetArea(i));
}

void CScanParam::TakeBlock(std::vector<int32_t> words) {
    m_Block = std::move(words);
    RecountLines();
}

void CScanParam::RecountLines() {
    // Each area's stored nLines is overwritten with the derived class's count.
    for (int i = 0; i < GetAreaCount(); ++i) {
        tagSCAN_AREA* area = GetArea(i);
        area->nLines = CountLines(area);
    }
}

BOOL CScanParam::SetBlock(const tagSCAN_PARAM* block) {
    int size = BlockSize(block);
    if (size == 0)
        return FALSE;
    std::vector<int32_t> words(static_cast<size_t>(size) / sizeof(int32_t));
    std::memcpy(words.data(), block, static_cast<size_t>(size));
    TakeBlock(std::move(words));
    return TRUE;
}

BOOL CScanParam::Copy(const CScanParam& other) {
    if (this == &other)
        return TRUE;
    // The mode is taken before the block so the recount inside SetBlock sees the other holder's
    // mode.
    m_pModeInfo = other.m_pModeInfo;
    if (other.GetParam() == nullptr) {
        FreeBlock();
        return TRUE;
    }
    return SetBlock(other.GetParam());
}

tagSCAN_AREA* CScanParam::AddArea(const tagSCAN_AREA* area) {
    const tagSCAN_PARAM* param = GetParam();
    // Compared as a difference so nSize plus the area's size cannot overflow.
    if (param == nullptr || area == nullptr || !IsAreaSize(area->nSize) ||
        area->nSize > MAX_BLOCK_SIZE - param->nSize)
        return nullptr;
    int oldSize = param->nSize;
    // Built in a copy so an area that points into the held block stays readable while it is
    // copied, and the held block is unchanged if growing fails.
    std::vector<int32_t> words = m_Block;
    words.resize((static_cast<size_t>(oldSize) + area->nSize) / sizeof(int32_t));
    std::memcpy(reinterpret_cast<BYTE*>(words.data()) + oldSize, area,
                static_cast<size_t>(area->nSize));
    m_Block = std::move(words);
    Header()->nSize = oldSize + area->nSize;
    Header()->nAreas += 1;
    return GetArea(Header()->nAreas - 1);
}

BOOL CScanParam::RemoveArea(int i) {
    const tagSCAN_AREA* area = GetArea(i);
    if (area == nullptr)
        return FALSE;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(m_Block.data());
    // E.g. block 120 with areas of 44: removing area 0 gives start 32, keeps 32 bytes, then the 44
    // after it, 76 in all.
    size_t start = static_cast<size_t>(reinterpret_cast<const BYTE*>(area) - bytes);
    size_t size = static_cast<size_t>(area->nSize);
    std::vector<int32_t> words(m_Block.size() - size / sizeof(int32_t));
    BYTE* out = reinterpret_cast<BYTE*>(words.data());
    std::memcpy(out, bytes, start);
    std::memcpy(out + start, bytes + start + size, m_Block.size() * sizeof(int32_t) - start - size);
    m_Block = std::move(words);
    Header()->nSize -= static_cast<int32_t>(size);
    Header()->nAreas -= 1;
    return TRUE;
}
