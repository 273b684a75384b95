// What the main view reads from the driver for a scan: the expected line
// count of a scan-parameter block, one scan line fetched from the driver's
// queue (family VEK as 12-byte points widened to scan points, family QRN as
// scan points) and the memory estimate in kilobytes.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/core/Types.h"

#include <vector>

class CSkavoBaseDrvIf;

// Sum of nLines over the block's areas. Each area starts with its own size,
// which leads to the next; the walk stops at the block's end or at an area
// whose size word is not a whole area record inside the block.
int ScanParamLineTotal(const tagSCAN_PARAM& param);

// Kilobytes, rounded up, of an object of columns x lines points; saturates at
// the largest int.
int EstimateKBytes(int columns, int lines, BOOL bTriangles);

// One scan line as the document takes it.
class CScanLineBuffer {
public:
    const tagSCAN_POINT* Points() const { return m_points.data(); }
    int Count() const { return static_cast<int>(m_points.size()); }
    int Bytes() const { return Count() * static_cast<int>(sizeof(tagSCAN_POINT)); }
    void Free() { std::vector<tagSCAN_POINT>().swap(m_points); }

    std::vector<tagSCAN_POINT> m_points;
};

// Takes the oldest block of the driver's queue into line, at most nPoints
// points, and only as many as the driver really gave. FALSE when the queue
// was empty. A failed allocation throws CMemoryException*.
BOOL FetchScanLine(CSkavoBaseDrvIf& drvIf, int nPoints, CScanLineBuffer& line);
