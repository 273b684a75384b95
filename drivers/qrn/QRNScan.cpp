#include "drivers/qrn/QRNScan.h"

#include "drivers/framework/IOPortException.h"
#include "drivers/framework/ScanThreadStart.h"
#include "drivers/qrn/DeviceWaits.h"
#include "drivers/qrn/QRNReceiver.h"
#include "drivers/qrn/QRNRecords.h"
#include "platform/core/MessageBox.h"
#include "platform/core/threads/Wait.h"
#include "stringids/QRNDrvStringIds.h"

namespace {

// A set-up step the machine keeps asking for again is put to the user after
// this many attempts (and a reset of the communication given up).
constexpr int kMaxSetupAttempts = 10;

// The words of the port's packet reader, and the scan's cancel event.
class CPortWordSource : public IQRNWordSource {
public:
    CPortWordSource(CIOPortQRN& port, HANDLE cancel) : m_port(port), m_hCancel(cancel) {}

    uint32_t ReadWord() override {
        uint32_t value = 0;
        for (int shift = 0; shift < 32;) {
            const int byte = m_port.ReadByte();
            if (byte < 0) {
                if (IsCancelled() || ScanAbortFlag())
                    throw new CAbortIOPortException(CAbortIOPortException::READ_ABORTED);
                continue;
            }
            value |= static_cast<uint32_t>(byte) << shift;
            shift += 8;
        }
        return value;
    }
    bool IsCancelled() override { return WaitForSingleObject(m_hCancel, 0) == WAIT_OBJECT_0; }
    void Purge() override { m_port.Purge(); }

private:
    CIOPortQRN& m_port;
    HANDLE m_hCancel;
};

class CQRNScanRun {
public:
    explicit CQRNScanRun(CQRNScanContext& context)
        : c(context), m_port(*context.pPort), m_cmd(*context.pCmd) {}

    int Run() {
        if (!m_port.Open())
            return 0;
        if (WaitDeviceReady(m_cmd, &m_nACUnit) == QRN_WAIT_GIVE_UP)
            return 0;
        if (m_nACUnit && !ACUnitIdle())
            return 0;
        if (SetUpCommunication())
            RunPasses();
        else
            m_nResult = 0;
        ResetCommunication();
        return m_nResult;
    }

private:
    // "@MS;" before the scan: busy motors are reported and end the scan.
    bool ACUnitIdle() {
        int busy = 0;
        if (m_cmd.QueryACUnitBusy(busy) != CFirmCmdQRN::STATUS_READ)
            return false;
        if (busy != 0) {
            AfxMessageBox(IDS_QRN_AC_UNIT_BUSY, MB_OK);
            return false;
        }
        return true;
    }

    // Takes the set-up step (which answers as WaitDeviceReady does) again
    // while the machine asks for it again. Every kMaxSetupAttempts attempts
    // the user is asked whether to go on ("Communication Error. Try
    // again?"); No, a failing step or a stop ends it with FALSE.
    template <class Step> bool RepeatWhileAskedAgain(Step step) {
        for (int attempt = 1;; ++attempt) {
            const int wait = step();
            if (wait != QRN_WAIT_AGAIN)
                return wait == QRN_WAIT_DONE;
            if (ScanAbortFlag())
                return false;
            if (attempt % kMaxSetupAttempts == 0 && AskRetryAfterCommError() == QRN_WAIT_GIVE_UP)
                return false;
        }
    }

    // The machine's packet size and speed, on both sides of the line.
    bool SetUpCommunication() {
        return RepeatWhileAskedAgain([this]() -> int {
            m_cmd.SetCommParam(c.packetInfo);
            if (!m_port.SetPacketInfo(c.packetInfo))
                return QRN_WAIT_GIVE_UP;
            return WaitDeviceReady(m_cmd);
        });
    }

    bool SetUpArea(const tagSCAN_AREA& area) {
        return RepeatWhileAskedAgain([this, &area]() -> int {
            if (!m_cmd.SetupArea(&area, &c.modeRead, c.strModel, c.nMode))
                return QRN_WAIT_GIVE_UP;
            return WaitDeviceReady(m_cmd);
        });
    }

    // One pass per area; stops at the first that does not end normally.
    void RunPasses() {
        auto* header = reinterpret_cast<tagSCAN_PARAM*>(c.block.data());
        const int areas = c.block.empty() ? 0 : header->nAreas;
        for (int i = 0; i < areas; ++i) {
            QRNCurrentArea() = i;
            const tagSCAN_AREA* area = GetScanAreaAt(header, i);
            if (area == nullptr || !SetUpArea(*area)) {
                m_nResult = 0;
                return;
            }
            if (m_nACUnit) {
                while (WaitACUnitIdle(m_cmd) == QRN_WAIT_AGAIN) {
                }
            }
            if (ScanAbortFlag()) {
                BringACAxesHome();
                return;
            }
            if (!m_port.StartReader(TRUE)) {
                m_nResult = 0;
                BringACAxesHome();
                return;
            }
            if (!m_cmd.StartScan()) {
                m_nResult = 0;
                return;
            }
            const bool passOk = !ScanAbortFlag() && ReceivePass(*area);
            if (!passOk)
                m_nResult = 0;
            if (!m_port.StartReader(FALSE) || !passOk || ScanAbortFlag()) {
                m_nResult = 0;
                BringACAxesHome();
                return;
            }
        }
        BringACAxesHome();
    }

    // The receiver of the pass on its own thread; FALSE unless it ended
    // normally (then the machine is stopped).
    bool ReceivePass(const tagSCAN_AREA& area) {
        CQRNPassLines pass;
        pass.pArea = &area;
        pass.nTurnPoints = area.nPitchX > 0 ? c.nResolution0 / area.nPitchX : 0;
        pass.pfnConvert = c.pfnConvert;
        pass.pfnLine = c.pfnLine;
        CPortWordSource source(m_port, c.m_hCancel);
        int status = QRN_PASS_FAILED;
        std::thread receiver([&] { status = ReceiveQRNPass(source, pass); });
        receiver.join();
        if (status == QRN_PASS_DONE)
            return true;
        m_cmd.Cancel();
        m_bUserAbort = status == QRN_PASS_USER_ABORT;
        return false;
    }

    void BringACAxesHome() {
        if (HasACUnit(c.modeRead))
            m_cmd.SetACAngles(&c.modeRead);
    }

    // The machine back to its plain packet size and speed. The port ends
    // at the plain speed in every case, as the machine starts with it.
    void ResetCommunication() {
        if (m_bUserAbort || !m_port.IsOpen()) {
            m_port.ResetPacketInfo();
            return;
        }
        if (WaitUntilIdle(m_cmd) == QRN_WAIT_GIVE_UP) {
            AfxMessageBox(IDS_QRN_RESET_SCANNER);
            m_cmd.SetCommParam(nullptr);
            m_port.ResetPacketInfo();
            return;
        }
        for (int attempt = 1;; ++attempt) {
            m_cmd.SetCommParam(nullptr);
            m_port.ResetPacketInfo();
            const int wait = WaitDeviceReady(m_cmd);
            if (wait == QRN_WAIT_DONE)
                return;
            if (wait == QRN_WAIT_GIVE_UP || attempt == kMaxSetupAttempts)
                break;
            // The machine may not have heard it at the plain speed: again
            // from its own.
            if (!m_port.SetPacketInfo(c.packetInfo)) {
                m_port.ResetPacketInfo();
                break;
            }
        }
        AfxMessageBox(IDS_QRN_RESET_SCANNER);
    }

    CQRNScanContext& c;
    CIOPortQRN& m_port;
    CFirmCmdQRN& m_cmd;
    int m_nResult = 1;
    int m_nACUnit = 0;
    bool m_bUserAbort = false;
};

void QRNScanThreadProc(CQRNScanContext* raw) {
    std::unique_ptr<CQRNScanContext> context(raw);
    const int refused = context->pfnBegin != nullptr ? context->pfnBegin(context->nMode) : 0;
    if (refused == 0) {
        const int result = CQRNScanRun(*context).Run();
        context->pPort->Close();
        ReportScanEnd(context->pfnEnd, result);
    }
    EndScanThread(*context);
}

} // namespace

std::atomic<int>& QRNCurrentArea() {
    static std::atomic<int> area{-1};
    return area;
}

BOOL StartQRNScan(std::unique_ptr<CQRNScanContext> context, std::thread& thread) {
    return StartScanThread(std::move(context), thread, &QRNScanThreadProc);
}
