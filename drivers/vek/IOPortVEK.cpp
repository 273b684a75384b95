/*
 * Connects the VEK packet watcher to the serial port. PacketWatchThreadProc checks the packet
 * size, wraps the watch parameters in a line object and runs WatchVEKPackets on it. ReadByte is
 * the receiver's end of the same FIFO.
 */
#include "drivers/vek/IOPortVEK.h"

#include "drivers/framework/IOPortException.h"
#include "drivers/vek/DataPacket.h"
#include "drivers/vek/FirmCmdVEK.h"
#include "drivers/vek/PacketWatcher.h"

namespace {

// The watcher's line: the port's serial line, its FIFO and its acknowledge
// object.
class CCommPacketLine : public IVEKPacketLine {
public:
    explicit CCommPacketLine(CCommWatchParamSkavo* param) : m_param(param) {}

    int Read(BYTE* buffer, int n) override {
        return m_param->m_pState->line.Read(buffer, n, m_param->m_nReadTimeout);
    }
    bool ShouldRun() override { return m_param->ShouldRun(); }
    // With no acknowledge object, no answer is sent for the packet.
    void AckPacket() override {
        if (CFirmCmdBase* ack = m_param->m_pAckNak)
            ack->AckPacket();
    }
    void NakPacket() override {
        if (CFirmCmdBase* ack = m_param->m_pAckNak)
            ack->NakPacket();
    }
    bool Append(const BYTE* bytes, int n) override {
        return m_param->m_pState->fifo.Append(bytes, n);
    }

private:
    CCommWatchParamSkavo* m_param;
};

} // namespace

CFirmCmdBase* CIOPortVEK::CreateFirmCmd() {
    return new CFirmCmdVEK(this);
}

int CIOPortVEK::ReadByte() {
    // On a time-out with a running reader, the NAK goes out and the byte is still taken from the
    // FIFO.
    if (WaitForInput() == 0) {
        if (!IsReaderRunning())
            throw new CAbortIOPortException(CAbortIOPortException::READ_TIMEOUT);
        if (CFirmCmdBase* ack = GetAckNak())
            ack->NakPacket();
    }
    return GetFifo().TakeByte();
}

void CIOPortVEK::PacketWatchThreadProc(CCommWatchParam* param) {
    auto* skavo = static_cast<CCommWatchParamSkavo*>(param);
    CFIFOBuf& fifo = param->m_pState->fifo;
    // The packet size is the second entry of the packet info. Without packet info the size is 0,
    // which IsValidPacketSize refuses.
    const int size = skavo->m_pPacketInfo != nullptr ? skavo->m_pPacketInfo[1] : 0;
    if (!IsValidPacketSize(size)) {
        fifo.SetAborted(true);
        return;
    }
    CCommPacketLine line(skavo);
    // Only a true result aborts the FIFO; a false result leaves it as it is.
    if (WatchVEKPackets(line, size))
        fifo.SetAborted(true);
}
