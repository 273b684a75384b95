// Holder of one scan mode's tagSCAN_PARAM block: a 32-byte header followed by
// nAreas areas, each starting with its own size. The kind of mode decides the
// default block, the clipping to the machine limits and the line counts.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "drivers/framework/ScanModeInfo.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <vector>

class CScanParam {
public:
    explicit CScanParam(CScanModeInfo* pModeInfo) : m_pModeInfo(pModeInfo) {}
    virtual ~CScanParam() = default;

    virtual void BuildDefault() = 0;
    // Brings every area inside the machine limits and recounts its lines; 1.
    virtual BOOL Clip() = 0;
    virtual int CountLines(const tagSCAN_AREA* area) = 0;

    // Without a buffer: the block size (0 without a block). With one: copies
    // min(len, size) bytes and returns that count.
    int GetBlock(void* buffer, int len) const;
    // The held header, null without a block.
    const tagSCAN_PARAM* GetParam() const;
    // Area i of the held block, null when i is not a valid index.
    tagSCAN_AREA* GetArea(int i);
    const tagSCAN_AREA* GetArea(int i) const;
    int GetAreaCount() const;
    void FreeBlock() { m_Block.clear(); }

    // Replaces the held block by a copy of the given one and recounts every
    // area's lines. A block whose sizes do not describe a whole block (see
    // BlockSize) is refused with FALSE and the held block stays.
    BOOL SetBlock(const tagSCAN_PARAM* block);
    // Takes over the other holder's block and mode.
    BOOL Copy(const CScanParam& other);
    // Appends a copy of the area; returns the new item, null for an area whose
    // size is not a valid area size or without a held block.
    tagSCAN_AREA* AddArea(const tagSCAN_AREA* area);
    // Removes area i; FALSE for an index out of range.
    BOOL RemoveArea(int i);

    CScanModeInfo* GetModeInfo() const { return m_pModeInfo; }

    // The size of a well-formed block: nSize a multiple of 4 between 32 and
    // the size limit, nAreas items of at least 44 bytes each (multiples of 4)
    // filling the block exactly. 0 for anything else.
    static int BlockSize(const tagSCAN_PARAM* block);
    static constexpr int MAX_BLOCK_SIZE = 1 << 20;

protected:
    // The converted mode record that every rule reads.
    const tagSCANMODEINFO& R() const { return m_pModeInfo->GetConverted(); }
    tagSCAN_PARAM* Header() { return reinterpret_cast<tagSCAN_PARAM*>(m_Block.data()); }
    // Replaces the held block with the words given (a well-formed block).
    void TakeBlock(std::vector<int32_t> words);
    void RecountLines();

private:
    std::vector<int32_t> m_Block; // the block's words, empty without a block
    CScanModeInfo* m_pModeInfo;   // not owned
};

// Area i of a block, walked by the items' own sizes; null when the block or
// any size on the way does not hold it.
tagSCAN_AREA* GetScanAreaAt(tagSCAN_PARAM* block, int i);

// The corners of an area; a single-point item of 44 bytes has only the first,
// and its second corner reads as the first.
struct CAreaBox {
    explicit CAreaBox(const tagSCAN_AREA* area);
    bool HasSecondCorner() const { return bSecond; }
    int lo[3]; // x1, y1, z1
    int hi[3]; // x2, y2, z2
    bool bSecond;
    void StoreTo(tagSCAN_AREA* area) const;
};
