/*
 * Walks a variable-length scan-parameter block, estimates object memory and fetches one scan line
 * from the driver. FetchScanLine checks the driver's dynamic type: the QRN interface writes scan
 * points straight into the line. Any other driver fills a scratch vector with 3D points, which are
 * then widened into the line.
 */
#include "app/view/ScanLineIntake.h"

#include "drvclient/QRNDrvIf.h"
#include "drvclient/SkavoBaseDrvIf.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/Exceptions.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <new>

namespace {

constexpr int kParamHeaderBytes = static_cast<int>(sizeof(tagSCAN_PARAM));
constexpr int kLinesOffset = static_cast<int>(offsetof(tagSCAN_AREA, nLines));

// Turns std::bad_alloc into the MFC memory exception so that callers catch only one kind.
template <class T> void Resize(std::vector<T>& v, size_t n) {
    try {
        v.resize(n);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

} // namespace

int ScanParamLineTotal(const tagSCAN_PARAM& param) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&param);
    const int blockBytes = param.nSize;
    int offset = kParamHeaderBytes;
    int64_t total = 0;
    for (int i = 0; i < param.nAreas; ++i) {
        // Stops before reading an nLines word that would run past the block's nSize.
        if (offset + kLinesOffset + 4 > blockBytes) {
            break;
        }
        int32_t size = 0;
        int32_t lines = 0;
        std::memcpy(&size, bytes + offset, sizeof(size));
        std::memcpy(&lines, bytes + offset + kLinesOffset, sizeof(lines));
        // A size too small to hold nLines, 0 included, would repeat or misread areas, so the walk
        // ends there. Negative line counts add nothing: 100, -5 and 200 total 300.
        if (size < kLinesOffset + 4 || size > blockBytes - offset) {
            break;
        }
        total += lines > 0 ? lines : 0;
        offset += size;
    }
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

int EstimateKBytes(int columns, int lines, BOOL bTriangles) {
    const auto bytes =
        static_cast<uint64_t>(C3DObjComplex::EstimateObjectBytes(columns, lines, bTriangles));
    // Rounds up: 1025 bytes give 2 kilobytes, and 0 bytes give 0.
    const uint64_t kBytes = (bytes + 1023) >> 10;
    return kBytes > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(kBytes);
}

BOOL FetchScanLine(CSkavoBaseDrvIf& drvIf, int nPoints, CScanLineBuffer& line) {
    const size_t capacity = nPoints > 0 ? static_cast<size_t>(nPoints) : 0;
    // Never a null buffer: the driver would only report the block's size and
    // keep it in the queue.
    const size_t slots = capacity > 0 ? capacity : 1;
    if (auto* pQrn = dynamic_cast<CQRNDrvIf*>(&drvIf)) {
        Resize(line.m_points, slots);
        const int bytes = pQrn->GetRawScanDataEx(
            line.m_points.data(), static_cast<unsigned>(capacity * sizeof(tagSCAN_POINT)));
        if (bytes <= 0) {
            line.Free();
            return FALSE;
        }
        // The driver may report more bytes than were asked for, so the count is clamped to the
        // capacity; the division drops a trailing partial point.
        const size_t got = static_cast<size_t>(bytes) / sizeof(tagSCAN_POINT);
        line.m_points.resize(got < capacity ? got : capacity);
        return TRUE;
    }
    std::vector<tagPOINT3D> raw;
    Resize(raw, slots);
    Resize(line.m_points, slots);
    const int bytes = drvIf.GetRawScanData(raw.data(), static_cast<int>(capacity));
    if (bytes <= 0) {
        line.Free();
        return FALSE;
    }
    const size_t got = static_cast<size_t>(bytes) / sizeof(tagPOINT3D);
    const size_t count = got < capacity ? got : capacity;
    line.m_points.resize(count);
    for (size_t i = 0; i < count; ++i) {
        line.m_points[i] = tagSCAN_POINT{raw[i].x, raw[i].y, raw[i].z, 1};
    }
    return TRUE;
}
