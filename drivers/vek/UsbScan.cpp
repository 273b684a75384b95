#include "drivers/vek/UsbScan.h"

#include "drivers/framework/ScanDataQueue.h"
#include "drivers/framework/ScanThreadStart.h"
#include "drivers/vek/Kb90HeadMoves.h"
#include "drivers/vek/ScanBlockCopy.h"
#include "drivers/vek/SerialReceiver.h"
#include "drivers/vek/VEKDrvSubUsb.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

BOOL MoveAndWait(CKb90VekUsb& head, int x, int y, int z) {
    return head.MoveToAsync(x, y, z) && WaitHeadIdle(head, TRUE);
}

// Straight up or down to z from where the head is.
BOOL MoveToHeight(CKb90VekUsb& head, int z) {
    _tagKB90POINT at;
    return head.GetPosition(&at) && MoveAndWait(head, at.x, at.y, z);
}

class CUsbScanRun {
public:
    CUsbScanRun(CUsbScanContext& context, CScanBlockCopy& block)
        : c(context), m_block(block), m_head(context.pSub->GetHead()) {}

    // The scan from opening the head to its lift after the last area: 1
    // success (also when the program stopped it with a line answer), 0
    // failure or stop.
    int Run() {
        if (!c.pSub->Open() || !c.pSub->WaitUntilReady())
            return 0;
        const tagSCAN_PARAM* header = m_block.Header();
        if (header == nullptr)
            return 0;
        const int areas = m_block.GetAreaCount();
        int zmin = INT_MAX;
        for (int n = 0; n < areas; ++n)
            if (const tagSCAN_AREA* area = m_block.GetArea(n))
                zmin = std::min(zmin, area->z1);
        for (int n = 0; n < areas; ++n) {
            const tagSCAN_AREA* area = m_block.GetArea(n);
            // A pitch the head cannot take would leave the grid of the last
            // area (or none) in place.
            if (area == nullptr || !m_head.SetPitch(area->nPitchX, 1, area->bDraft != 0))
                return 0;
            if (ScanAbortFlag())
                return 0;
            if (c.modeRead.RotateAxis == 1 && !HoldPosition())
                return 0;
            if (header->bZUpper != 0) {
                const int xy[2] = {header->ptZUpperX, header->ptZUpperY};
                if (c.pSub->MeasureZUpperInto(c.nMode, xy, zmin, m_block))
                    c.pSub->LiftAbove(c.nMode, xy);
            }
            if (ScanAbortFlag()) {
                c.pSub->Cancel();
                return 0;
            }
            UsbAreaEnd end = ReceiveUsbArea(m_head, *m_block.GetArea(n), c.modeRead,
                                            header->bZUpper, c.callbacks.pfnScanLine);
            if (end.bHeadFailed || end.nLineAnswer != 0)
                c.pSub->Cancel();
            // A head that failed ends the scan as failed; a line the program
            // refused ends it after this area.
            if (end.bHeadFailed || ScanAbortFlag())
                return 0;
            if (end.nLineAnswer != 0)
                break;
        }
        if (!WaitHeadIdle(m_head, TRUE))
            return 0;
        return MoveToHeight(m_head, TravelTop()) ? 1 : 0;
    }

private:
    int TravelTop() const { return c.modeRead.HardClip[5] - c.modeRead.HardClip[2]; }

    // A rotary machine: the head is moved to where it is, so that it holds.
    BOOL HoldPosition() {
        _tagKB90POINT at;
        return m_head.GetPosition(&at) && m_head.MoveToAsync(at.x, at.y, at.z) &&
               WaitHeadIdle(m_head, FALSE);
    }

    CUsbScanContext& c;
    CScanBlockCopy& m_block;
    CKb90VekUsb& m_head;
};

void UsbScanThreadProc(CUsbScanContext* raw) {
    std::unique_ptr<CUsbScanContext> context(raw);
    const tagDRV_CALLBACKS& callbacks = context->callbacks;
    int refused = callbacks.pfnScanBegin != nullptr ? callbacks.pfnScanBegin(context->nMode) : 0;
    // The scan works on its own copy of the block; it goes back with the
    // Z-upper request cleared before the program hears of the end.
    CScanBlockCopy block(*context->pParam);
    if (refused == 0) {
        int result = CUsbScanRun(*context, block).Run();
        context->pSub->Close();
        block.StoreWithoutZUpper(*context->pParam);
        ReportScanEnd(callbacks.pfnScanEnd, result);
    } else {
        block.StoreWithoutZUpper(*context->pParam);
    }
    EndScanThread(*context);
}

} // namespace

UsbAreaEnd ReceiveUsbArea(CKb90VekUsb& head, const tagSCAN_AREA& area,
                          const tagSCANMODEINFO& modeRead, BOOL zUpper,
                          SCANNOTIFYPROC lineCallback) {
    const UsbAreaEnd failed{TRUE, 0};
    const CAreaBox box(&area);
    const int z0 = modeRead.HardClip[2];
    const int travelTop = modeRead.HardClip[5] - z0;
    const int top = (zUpper ? box.hi[2] : modeRead.HardClip[5]) - z0;
    const int firstY = modeRead.CoordSys[1] == ROTARY ? 0 : box.lo[1];
    if (!MoveAndWait(head, box.lo[0], firstY, travelTop))
        return failed;
    const std::vector<int> lines = UsbScanLineYs(box.lo[1], box.hi[1], area.nPitchY);
    if (lines.empty())
        return failed;
    std::vector<_tagKB90POINT> points;
    for (int y : lines) {
        if (!MoveAndWait(head, box.lo[0], y, top) ||
            !head.ScanToAsync(box.hi[0], y, box.lo[2] - z0) || !WaitHeadIdle(head, TRUE) ||
            !head.CollectPoints(points))
            return failed;
        if (!points.empty()) {
            auto line = std::make_unique<CScanDataBlock>();
            line->nScale = 1;
            for (const _tagKB90POINT& p : points)
                line->points.push_back({p.x, p.y, p.z + z0, 1});
            int count = PushScanLine(std::move(line), area);
            int answer = lineCallback != nullptr ? lineCallback(count) : 0;
            if (answer != 0)
                return {FALSE, answer};
        }
        if (!MoveToHeight(head, top))
            return failed;
    }
    if (!MoveToHeight(head, travelTop))
        return failed;
    return {};
}

BOOL StartUsbScan(std::unique_ptr<CUsbScanContext> context, std::thread& thread) {
    return StartScanThread(std::move(context), thread, &UsbScanThreadProc);
}
