#include "drivers/vek/SerialScan.h"

#include "drivers/framework/ScanThreadStart.h"
#include "drivers/vek/DataPacket.h"
#include "drivers/vek/ScanBlockCopy.h"
#include "drivers/vek/SerialReceiver.h"
#include "drivers/vek/VEKDrv.h"
#include "platform/core/MessageBox.h"
#include "platform/core/threads/Event.h"
#include "platform/core/threads/Wait.h"

#include <system_error>

namespace {

constexpr int kFirmTimeoutMs = 5000;

// The words of the port's packet watcher, and the scan's cancel event.
class CPortWordSource : public IScanWordSource {
public:
    CPortWordSource(CIOPortSkavoBase& port, HANDLE cancel) : m_port(port), m_hCancel(cancel) {}
    uint32_t ReadWord() override { return m_port.ReadDword(); }
    bool IsCancelled() override { return WaitForSingleObject(m_hCancel, 0) == WAIT_OBJECT_0; }

private:
    CIOPortSkavoBase& m_port;
    HANDLE m_hCancel;
};

class CSerialScanRun {
public:
    explicit CSerialScanRun(CSerialScanContext& context) : c(context) {}

    // The scan from the port's opening to the last area: 1 success, 0 failure.
    int Run() {
        if (!c.pPort->IsOpen() && !c.pPort->Open())
            return 0;
        if (!IsValidPacketSize(c.packetInfo[1]) || !c.pPort->SetPacketInfo(c.packetInfo))
            return 0;
        const tagSCAN_PARAM* header = c.pParam->GetParam();
        if (header == nullptr)
            return 0;
        const int areas = c.pParam->GetAreaCount();
        for (int i = 0; i < areas; ++i) {
            const tagSCAN_AREA* area = c.pParam->GetArea(i);
            if (area == nullptr || !AnnounceArea(*header, *area))
                return 0;
            if (!c.pPort->StartReader(TRUE) || !c.pCmd->StartScan())
                return 0;
            if (ScanAbortFlag())
                return Cancelled();
            CPortWordSource source(*c.pPort, c.m_hCancel);
            if (ReceiveSerialArea(source, *area, c.callbacks.pfnScanLine) != 0) {
                // The machine stops on "C;"; when even that cannot be sent it
                // is gone, and the scan failed.
                bool reached = c.pCmd->Cancel();
                if (ScanAbortFlag())
                    return 0;
                if (!reached) {
                    AfxMessageBox(IDS_CANNOT_COMMUNICATE);
                    return 0;
                }
                return 1;
            }
            if (ScanAbortFlag())
                return Cancelled();
        }
        return 1;
    }

private:
    int Cancelled() {
        c.pCmd->Cancel();
        return 0;
    }

    // Sends the area's commands, and its Z-upper limit when the block asks
    // for one. FALSE when a command fails or the scan is aborted.
    bool AnnounceArea(const tagSCAN_PARAM& header, const tagSCAN_AREA& area) {
        c.pCmd->SetAutoArea(header.bAutoArea);
        if (!c.pCmd->SetupArea(&area, &c.modeRead, c.strModel, c.nMode))
            return false;
        if (ScanAbortFlag())
            return false;
        if (header.bZUpper == 0)
            return true;
        const int xy[2] = {header.ptZUpperX, header.ptZUpperY};
        c.pCmd->SetZUpperLimit(xy, area.z1, &c.modeRead, c.strModel);
        // The machine answers again once it has measured: until then the
        // firmware question goes unanswered. Its answer is text, so the
        // plain reader takes the port for it.
        c.pPort->StartReader(FALSE);
        while (c.pDrv->GetFirmVersion(nullptr, 0, kFirmTimeoutMs) == 0) {
            if (ScanAbortFlag())
                return false;
        }
        if (!c.pPort->IsOpen() && !c.pPort->Open())
            return false;
        return !ScanAbortFlag();
    }

    CSerialScanContext& c;
};

// The block with bZUpper cleared: a Z-upper limit is measured once.
void ClearZUpper(CScanParam& param) {
    CScanBlockCopy(param).StoreWithoutZUpper(param);
}

void SerialScanThreadProc(CSerialScanContext* raw) {
    std::unique_ptr<CSerialScanContext> context(raw);
    const tagDRV_CALLBACKS& callbacks = context->callbacks;
    int refused = callbacks.pfnScanBegin != nullptr ? callbacks.pfnScanBegin(context->nMode) : 0;
    if (refused == 0) {
        int result = CSerialScanRun(*context).Run();
        context->pPort->Close();
        // The block is written back before the program hears of the end, so
        // that what it reads afterwards is final.
        ClearZUpper(*context->pParam);
        ReportScanEnd(callbacks.pfnScanEnd, result);
    } else {
        ClearZUpper(*context->pParam);
    }
    EndScanThread(*context);
}

} // namespace

BOOL StartSerialScan(std::unique_ptr<CSerialScanContext> context, std::thread& thread) {
    return StartScanThread(std::move(context), thread, &SerialScanThreadProc);
}
