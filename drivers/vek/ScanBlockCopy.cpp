/*
 * Copies the holder's block into 32-bit words once, at construction. Header, GetArea and SetZUpper
 * then read and change only that copy. The holder sees the changes only when StoreWithoutZUpper
 * writes the whole copy back.
 */
#include "drivers/vek/ScanBlockCopy.h"

CScanBlockCopy::CScanBlockCopy(const CScanParam& param) {
    // A null buffer asks only for the size. With a size of zero or less, m_words stays empty,
    // Header returns null and every other method gives 0, null or does nothing.
    int size = param.GetBlock(nullptr, 0);
    if (size <= 0)
        return;
    // Rounds the byte size up to whole words: a 10-byte block takes (10 + 3) / 4 = 3 words.
    m_words.resize(static_cast<size_t>(size + 3) / 4);
    param.GetBlock(m_words.data(), size);
}

tagSCAN_PARAM* CScanBlockCopy::Header() {
    return m_words.empty() ? nullptr : reinterpret_cast<tagSCAN_PARAM*>(m_words.data());
}

int CScanBlockCopy::GetAreaCount() {
    tagSCAN_PARAM* header = Header();
    return header != nullptr ? header->nAreas : 0;
}

tagSCAN_AREA* CScanBlockCopy::GetArea(int i) {
    tagSCAN_PARAM* header = Header();
    return header != nullptr ? GetScanAreaAt(header, i) : nullptr;
}

void CScanBlockCopy::SetZUpper(const int xy[2], int z) {
    tagSCAN_PARAM* header = Header();
    if (header == nullptr)
        return;
    header->ptZUpperX = xy[0];
    header->ptZUpperY = xy[1];
    for (int i = 0; i < header->nAreas; ++i) {
        tagSCAN_AREA* area = GetArea(i);
        if (area == nullptr)
            break;
        CAreaBox box(area);
        if (box.HasSecondCorner()) {
            // hi[2] is the area's upper height; areas without a second corner keep theirs.
            box.hi[2] = z;
            box.StoreTo(area);
        }
    }
}

void CScanBlockCopy::StoreWithoutZUpper(CScanParam& param) {
    tagSCAN_PARAM* header = Header();
    if (header == nullptr)
        return;
    // The request flag is cleared in the copy before SetBlock, so the block handed to the holder
    // no longer asks for a Z-upper measurement.
    header->bZUpper = 0;
    param.SetBlock(header);
}
