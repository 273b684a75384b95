/*
 * Connects the framework's serial packet port to the family's packet reader. The watch thread runs
 * PacketReaderProc, which clears the user-abort flag and hands ReadQRNPass a CLineReaderPort over
 * the watch parameter. That adapter reads the line, writes the status question, forwards
 * acknowledgements and appends records to the FIFO. m_nUserAbort is shared: InitCommWatchParam
 * points the parameter at it, EndPass sets it, and ReadByteWithin consumes it.
 */
#include "drivers/qrn/IOPortQRN.h"

#include "drivers/framework/IOPortException.h"
#include "drivers/qrn/FirmCmdQRN.h"
#include "drivers/qrn/QRNPacketReader.h"
#include "drivers/qrn/QRNRecords.h"
#include "platform/core/MessageBox.h"
#include "stringids/QRNDrvStringIds.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// FIFO records are appended in parts of at most this many bytes.
constexpr int kRecordPart = 4096;

void ShowScanInterrupted() {
    AfxMessageBox(IDS_QRN_SCAN_INTERRUPTED, MB_OK | MB_ICONSTOP | MB_TOPMOST);
}

// The reader's port: the line, the acknowledge object and the FIFO of the
// watch parameter.
class CLineReaderPort : public IQRNReaderPort {
public:
    explicit CLineReaderPort(CCommWatchParamQRN& param) : m_param(param) {}

    // A stop is checked both before and after the line read. Bytes that arrive while a stop is
    // requested are therefore dropped and READ_STOPPED is returned. Only a serial read error
    // becomes READ_LINE_LOST.
    int Read(BYTE* buffer, int n, DWORD timeoutMs) override {
        if (!m_param.ShouldRun())
            return READ_STOPPED;
        const int got = m_param.m_pState->line.Read(buffer, n, timeoutMs);
        if (got == SERIAL_READ_ERROR)
            return READ_LINE_LOST;
        if (got < 0 || !m_param.ShouldRun())
            return READ_STOPPED;
        return got;
    }

    int BytesWaiting() override { return m_param.m_pState->line.BytesWaiting(); }

    // Sleeps in 10 ms steps, so a stop ends the wait within about one step. With a zero time-out
    // it only reports whether the run goes on.
    bool Linger(DWORD timeoutMs) override {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (!m_param.ShouldRun())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_param.ShouldRun();
    }

    void AskStatus() override {
        const char question[2] = {QRN_ESC, 'S'};
        m_param.m_pPort->WriteData(question, 2);
    }
    // Without an acknowledge object, this call and the two below are dropped without notice.
    void AckPacket() override {
        if (m_param.m_pAckNak != nullptr)
            m_param.m_pAckNak->AckPacket();
    }
    void NakPacket() override {
        if (m_param.m_pAckNak != nullptr)
            m_param.m_pAckNak->NakPacket();
    }
    void Cancel() override {
        if (m_param.m_pAckNak != nullptr)
            m_param.m_pAckNak->Cancel();
    }

    // Example: the word 0x01020304 becomes the bytes 04 03 02 01. 3000 words make 12000 bytes,
    // appended as parts of 4096, 4096 and 3808. A failing part ends the append with the earlier
    // parts already in the FIFO.
    bool AppendRecord(const std::vector<uint32_t>& words) override {
        // Words in the machine's byte order, least significant byte first.
        std::vector<BYTE> bytes;
        bytes.reserve(words.size() * 4);
        for (uint32_t word : words) {
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<BYTE>(word >> shift));
        }
        CFIFOBuf& fifo = m_param.m_pState->fifo;
        for (size_t at = 0; at < bytes.size(); at += kRecordPart) {
            const int part = static_cast<int>(std::min<size_t>(kRecordPart, bytes.size() - at));
            if (!fifo.Append(bytes.data() + at, part))
                return false;
        }
        return true;
    }

    // The FIFO is marked aborted on every end; the flag is set only for a user abort.
    void EndPass(bool userAbort) override {
        if (userAbort && m_param.m_pUserAbort != nullptr)
            *m_param.m_pUserAbort = 1;
        m_param.m_pState->fifo.SetAborted(true);
    }

    void ShowInterrupted() override { ShowScanInterrupted(); }

private:
    CCommWatchParamQRN& m_param;
};

} // namespace

CIOPortQRN::~CIOPortQRN() {
    // The reader uses this object's flag: it ends before the members go.
    CIOPortSkavoBase::Close();
}

CFirmCmdBase* CIOPortQRN::CreateFirmCmd() {
    return new CFirmCmdQRN(this);
}

CCommWatchParam* CIOPortQRN::CreateCommWatchParam() {
    return new CCommWatchParamQRN;
}

void CIOPortQRN::InitCommWatchParam(CCommWatchParam* param) {
    CIOPortSkavoBase::InitCommWatchParam(param);
    if (auto* qrn = dynamic_cast<CCommWatchParamQRN*>(param))
        qrn->m_pUserAbort = &m_nUserAbort;
}

// A read time-out setting of zero or below is passed on as 0 ms.
int CIOPortQRN::ReadByte() {
    const int timeout = GetSettings().nReadTimeout;
    return ReadByteWithin(timeout > 0 ? static_cast<DWORD>(timeout) : 0);
}

int CIOPortQRN::ReadByteWithin(DWORD timeoutMs) {
    try {
        return CSerialIOPort::ReadByteWithin(timeoutMs);
    } catch (CAbortIOPortException* e) {
        // exchange(0) reads and clears the flag in one step, so only the first aborted read after
        // a user abort is reported. Any other code, or a clear flag, rethrows the original
        // exception.
        if (e->GetCode() != CAbortIOPortException::READ_ABORTED || m_nUserAbort.exchange(0) == 0)
            throw;
        e->Delete();
        ShowScanInterrupted();
        throw new CAbortIOPortException(CAbortIOPortException::USER_ABORT);
    }
}

BOOL CIOPortQRN::ResetPacketInfo() {
    return SetPacketInfo(PLAIN_PACKET_INFO);
}

void CIOPortQRN::PacketReaderProc(CCommWatchParam* param) {
    // The static_cast needs a parameter made by CreateCommWatchParam. Without packet info the
    // reader gets packet size 0.
    auto* qrn = static_cast<CCommWatchParamQRN*>(param);
    if (qrn->m_pUserAbort != nullptr)
        *qrn->m_pUserAbort = 0;
    CLineReaderPort port(*qrn);
    const int packetSize = qrn->m_pPacketInfo != nullptr ? qrn->m_pPacketInfo[1] : 0;
    ReadQRNPass(port, packetSize, qrn->m_nReadTimeout);
}
