// The owned copy of an object's scan area.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/core/Types.h"

#include <memory>

class CArchive;

class CScanAreaParam {
public:
    CScanAreaParam() = default;
    CScanAreaParam(const CScanAreaParam&) = delete;
    CScanAreaParam& operator=(const CScanAreaParam&) = delete;
    virtual ~CScanAreaParam() = default;

    // True for the sizes an area can have: a point area (44 bytes) up to a box
    // area (56 bytes), in whole int32 words.
    static bool IsKnownSize(int32_t nSize);

    // Replaces the copy with one of the record, as many bytes as its size word
    // says, the rest zero. FALSE (the old copy stays) for null or an unknown size.
    BOOL Set(const tagSCAN_AREA* pArea);
    // Frees the copy.
    void Free() { m_pArea.reset(); }
    // The copy, or null.
    tagSCAN_AREA* Get() { return m_pArea.get(); }
    const tagSCAN_AREA* Get() const { return m_pArea.get(); }

    // Length word (the size, or 0 without a copy), then the block. Loading a
    // length other than 0 or a known size, or a block whose own size word
    // differs from the length, raises CArchiveException (badIndex).
    void Serialize(CArchive& ar);

private:
    std::unique_ptr<tagSCAN_AREA> m_pArea;
};
