// A scan-parameter block copied out of its holder: a scan reads and changes
// its own copy, so the holder's block may be replaced meanwhile.
#pragma once

#include "drivers/framework/ScanParam.h"

#include <cstdint>
#include <vector>

class CScanBlockCopy {
public:
    explicit CScanBlockCopy(const CScanParam& param);

    // Null when the holder had no block.
    tagSCAN_PARAM* Header();
    int GetAreaCount();
    // Null for an index out of range.
    tagSCAN_AREA* GetArea(int i);
    // The Z-upper point becomes xy and every area's upper height z (areas
    // with a second corner).
    void SetZUpper(const int xy[2], int z);
    // Writes the copy back into the holder with its Z-upper request cleared.
    void StoreWithoutZUpper(CScanParam& param);

private:
    std::vector<int32_t> m_words;
};
