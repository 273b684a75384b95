// Editor of a scan-parameter block: holds an owned copy of a driver's block
// (its 32-byte header followed by its areas, each starting with its own size)
// and replaces, appends, overwrites and removes areas in it. The object
// container uses it to give the stored objects' areas back to the driver.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <memory>

class CScanParamIf {
public:
    // Holds a copy of the block's nSize bytes (at least its header). The
    // framework's memory exception when the copy cannot be allocated. The mode
    // record is not owned; the two values are kept for the caller.
    CScanParamIf(const tagSCANMODEINFO* pMode, const tagSCAN_PARAM* pParam, int nValue1,
                 int nValue2);
    CScanParamIf(const CScanParamIf&) = delete;
    CScanParamIf& operator=(const CScanParamIf&) = delete;
    virtual ~CScanParamIf();

    // The held block becomes a copy of the given one; NULL (after the low
    // memory message) when the copy cannot be allocated, the held block unchanged.
    tagSCAN_PARAM* Replace(const tagSCAN_PARAM* pParam);
    tagSCAN_PARAM* GetBlock() { return reinterpret_cast<tagSCAN_PARAM*>(m_pWords.get()); }
    const tagSCAN_PARAM* GetBlock() const {
        return reinterpret_cast<const tagSCAN_PARAM*>(m_pWords.get());
    }
    // Bytes of the held block (its nSize).
    int GetBlockBytes() const { return m_nBytes; }
    const tagSCANMODEINFO* GetModeInfo() const { return m_pMode; }

    // The area stored at place i (walked by the areas' own sizes), or NULL
    // when the block's storage holds no sound area there.
    tagSCAN_AREA* AreaAt(int i);
    // Appends a copy of the area. With no area counted the area takes the
    // first area's place. NULL (after the low memory message) when a larger
    // block cannot be allocated, and for an area of an impossible size.
    tagSCAN_PARAM* AppendArea(const tagSCAN_AREA* pArea);
    // Appends copies of the areas in their order, as AppendArea would one by
    // one, with the block walked and copied once however many there are.
    // *pAppended (when given) takes the number appended; NULL when none was.
    tagSCAN_PARAM* AppendAreas(const tagSCAN_AREA* const* pAreas, int nCount, int* pAppended);
    // Removes area i; NULL for an index outside the counted areas or when the
    // smaller block cannot be allocated (low memory message).
    tagSCAN_PARAM* RemoveArea(int i);
    // Writes the area over area i: in place when both have the same size,
    // otherwise the block is rebuilt around it. NULL when there is no place i.
    tagSCAN_PARAM* SetArea(int i, const tagSCAN_AREA* pArea);
    // Removes the areas down to the first and sets the count to 0, keeping the
    // first area's storage so that the next append writes over it.
    tagSCAN_PARAM* ClearAreas();

    // TRUE when both areas agree in pitches, direction, line count and the six
    // box values and differ in the surface index.
    static BOOL SameAreaOtherSurface(const tagSCAN_AREA* pA, const tagSCAN_AREA* pB);
    // TRUE for an area of a size the editor takes.
    static BOOL IsSoundArea(const tagSCAN_AREA* pArea);

private:
    // Byte offset of the area at place i, or -1.
    int SlotOffset(int i) const;
    // Byte offset of the end of the first nCount areas (the header's end for
    // none), walked once, or -1 when one of them is not sound.
    int SlotsEnd(int nCount) const;
    int SlotSize(int offset) const;
    // The held block becomes bytes [0, nHead) of the old one, then nInsert
    // bytes, then the old bytes from nTail on; nSize follows. NULL (after the
    // low memory message) when it cannot be allocated.
    tagSCAN_PARAM* Rebuild(int nHead, const void* pInsert, int nInsert, int nTail);
    // Takes a new storage of nBytes bytes; false (after the message) on failure.
    bool Allocate(int nBytes, std::unique_ptr<int32_t[]>& out) const;

    const tagSCANMODEINFO* m_pMode;
    std::unique_ptr<int32_t[]> m_pWords; // the block, nSize bytes
    int m_nBytes = 0;
    int m_nValue1;
    int m_nValue2;
};
