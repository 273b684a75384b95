/*
 * Hidden window that turns the driver's scan messages into calls on the document: scan begin reads
 * the mode's record and parameter block and opens the scan, each line's raw points are copied into
 * scan points and added, and scan end closes the scan with the driver's result and any picked
 * areas. m_bEnded and m_bSucceeded are what the caller's message loop watches to learn that a scan
 * finished.
 */
#include "tools/sample-scans/ScanSink.h"

#include "app/shell/DriverCallbacks.h"
#include "document/SkavoDoc.h"
#include "drvclient/SkavoBaseDrvIf.h"
#include "model/objects/ObjComplex.h"

#include <vector>

namespace {

constexpr unsigned MODE_INFO_BYTES = 80;

} // namespace

BOOL CScanSink::Create() {
    return CWnd::Create(nullptr, WS_POPUP, CRect(0, 0, 1, 1), nullptr);
}

LRESULT CScanSink::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SCANBEGIN:
        return OnScanBegin(static_cast<int>(wParam));
    case WM_SCANLINE:
        return OnScanLine(static_cast<int>(wParam));
    case WM_SCANEND:
        return OnScanEnd(static_cast<int>(wParam));
    case WM_ESTIMATEMEMORY: {
        auto* estimate = reinterpret_cast<tagMEM_ESTIMATE*>(wParam);
        const int64_t bytes =
            C3DObjComplex::EstimateObjectBytes(estimate->nColumns, estimate->nLines, FALSE);
        // Rounds up to whole KB, e.g. 1025 bytes gives (1025 + 1023) >> 10 = 2.
        estimate->nKBytes = static_cast<int32_t>(static_cast<uint64_t>(bytes + 1023) >> 10);
        return 0;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

LRESULT CScanSink::OnScanBegin(int mode) {
    tagSCANMODEINFO info{};
    if (!m_drvIf.GetScanModeInfo(mode, &info, MODE_INFO_BYTES))
        return -1;
    // The first call with no buffer asks only for the block's size; the second call fills it.
    const int size = m_drvIf.GetScanParam(mode, nullptr, 0);
    if (size <= 0)
        return -1;
    std::vector<char> block(static_cast<size_t>(size));
    auto* param = reinterpret_cast<tagSCAN_PARAM*>(block.data());
    m_drvIf.GetScanParam(mode, param, static_cast<unsigned>(size));
    if (!m_doc.BeginScan(&info, param))
        return -1;
    if (m_onScanning)
        m_onScanning(TRUE);
    return 0;
}

LRESULT CScanSink::OnScanLine(int points) {
    if (points <= 0)
        return 0;
    std::vector<tagPOINT3D> raw(static_cast<size_t>(points));
    const int got = m_drvIf.GetRawScanData(raw.data(), points);
    std::vector<tagSCAN_POINT> line;
    // Copies only the points the driver actually returned, never more than were announced.
    for (int i = 0; i < got && i < points; ++i)
        line.push_back({raw[i].x, raw[i].y, raw[i].z, 1});
    BOOL done = FALSE;
    // A null result makes the driver stop the scan, but the line still counts toward m_nLines.
    if (m_doc.AddScanData(line.data(), static_cast<int>(line.size() * sizeof(tagSCAN_POINT)), &done,
                          FALSE) == nullptr)
        m_drvIf.StopScanning();
    ++m_nLines;
    return 0;
}

LRESULT CScanSink::OnScanEnd(int result) {
    if (m_onScanning)
        m_onScanning(FALSE);
    m_doc.EndScan(result != 0, m_pAreas);
    m_bSucceeded = result != 0;
    // Set last, after the document has ended the scan, so a caller that sees m_bEnded also sees
    // the final m_bSucceeded.
    m_bEnded = true;
    return 0;
}
