#include "drivers/vek/IOPortVEK.h"

#include "drivers/framework/IOPortException.h"
#include "drivers/vek/DataPacket.h"
#include "drivers/vek/FirmCmdVEK.h"

#include <cstring>
#include <vector>

namespace {

// Reads one whole packet into buffer (size bytes), dropping bytes in front of
// a start byte. FALSE when the watcher is to end: stopped, or the line failed
// (then failed is set).
bool ReadPacket(CCommWatchParam* param, BYTE* buffer, int size, bool& failed) {
    int count = 0;
    while (count < size) {
        if (!param->ShouldRun())
            return false;
        int got = param->m_pState->line.Read(buffer + count, size - count, param->m_nReadTimeout);
        if (got == SERIAL_READ_ERROR) {
            failed = true;
            return false;
        }
        if (got <= 0)
            continue;
        if (count == 0 && buffer[0] != PACKET_START) {
            int start = FindPacketStart(buffer, got);
            got -= start;
            std::memmove(buffer, buffer + start, static_cast<size_t>(got));
        }
        count += got;
    }
    return true;
}

} // namespace

CFirmCmdBase* CIOPortVEK::CreateFirmCmd() {
    return new CFirmCmdVEK(this);
}

int CIOPortVEK::ReadByte() {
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
    const int size = skavo->m_pPacketInfo != nullptr ? skavo->m_pPacketInfo[1] : 0;
    if (!IsValidPacketSize(size)) {
        fifo.SetAborted(true);
        return;
    }
    // One byte more than a packet: the token is always NUL-terminated.
    std::vector<BYTE> packet(static_cast<size_t>(size) + 1);
    bool failed = false;
    while (param->ShouldRun()) {
        std::fill(packet.begin(), packet.end(), 0);
        if (!ReadPacket(param, packet.data(), size, failed))
            break;
        CFirmCmdBase* ack = skavo->m_pAckNak;
        if (!IsPacketSumValid(packet.data(), size)) {
            if (ack != nullptr)
                ack->NakPacket();
            continue;
        }
        if (ack != nullptr)
            ack->AckPacket();
        std::vector<uint32_t> words =
            DecodePacketToken(reinterpret_cast<const char*>(packet.data() + 1), size - 1);
        if (words.empty())
            continue;
        std::vector<BYTE> record;
        for (uint32_t word : words) {
            for (int shift = 0; shift < 32; shift += 8)
                record.push_back(static_cast<BYTE>(word >> shift));
        }
        if (!fifo.Append(record.data(), static_cast<int>(record.size())))
            break;
    }
    if (failed)
        fifo.SetAborted(true);
}
