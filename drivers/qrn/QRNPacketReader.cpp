/*
 * Reads one pass from the port. Fill builds each packet first from bytes handed back by a
 * resynchronisation, then from the line, and resynchronises when a read brings nothing. Run
 * answers each packet with ESC G or ESC D, decodes good ones and appends each packet's words as
 * one record. Whether the last answer was ESC G is kept for the resynchronisation. ReadQRNPass
 * rejects an unusable packet size, then lingers after any pass that ended without a stop.
 */
#include "drivers/qrn/QRNPacketReader.h"

#include "drivers/qrn/QRNPacketDecoder.h"
#include "drivers/qrn/QRNRecords.h"
#include "drivers/qrn/QRNResync.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

class CPassReader {
public:
    CPassReader(IQRNReaderPort& port, int packetSize, DWORD readTimeoutMs)
        : m_port(port), m_decoder(packetSize), m_nPacket(packetSize),
          m_nReadTimeout(readTimeoutMs) {}

    // The pass; FALSE when the reader was stopped (no lingering then).
    bool Run() {
        std::vector<BYTE> packet;
        packet.reserve(static_cast<size_t>(m_nPacket));
        std::vector<uint32_t> words;
        // Counts bad packets in a row and resets on a good one. With a limit of 16, the 17th
        // consecutive bad packet gives the pass up.
        int resends = 0;
        for (;;) {
            switch (Fill(packet)) {
            case FILLED:
                break;
            case STOPPED:
                return false;
            default: // the pass was given up
                return true;
            }
            if (!m_decoder.Check(packet.data())) {
                m_port.NakPacket();
                m_bLastWasAck = false;
                if (++resends > QRN_MAX_PACKET_RESENDS)
                    return GiveUp(true);
                continue;
            }
            m_port.AckPacket();
            m_bLastWasAck = true;
            resends = 0;
            // Each record holds only one packet's words.
            words.clear();
            if (!m_decoder.Decode(packet.data(), words))
                return GiveUp(true);
            // FALSE means the reader was stopped while waiting for FIFO room, so Run returns
            // without lingering.
            if (!m_port.AppendRecord(words))
                return false;
            if (m_decoder.IsComplete())
                return true;
        }
    }

    // After the pass: what the machine still sends is taken and answered.
    void Linger() {
        if (!m_port.Linger(QRN_READER_LINGER_MS) || m_port.BytesWaiting() <= 0)
            return;
        std::vector<BYTE> rest(static_cast<size_t>(m_nPacket));
        int count = 0;
        // At most one packet's worth is taken. A timeout or stop ends the reading early, and the
        // bytes are answered with ESC G without being checked.
        while (count < m_nPacket) {
            int got = m_port.Read(rest.data() + count, m_nPacket - count, m_nReadTimeout);
            if (got <= 0)
                break;
            count += got;
        }
        m_port.AckPacket();
    }

private:
    enum FillResult { FILLED, STOPPED, GIVEN_UP };

    // Always TRUE, so the caller still lingers after a given-up pass.
    bool GiveUp(bool tellUser) {
        if (tellUser)
            m_port.ShowInterrupted();
        m_port.EndPass(false);
        return true;
    }

    // A line that hangs up is a machine that stopped answering: the pass
    // ends as the user's abort, without a word more to the machine.
    FillResult LineLost() {
        m_port.EndPass(true);
        return GIVEN_UP;
    }

    FillResult Fill(std::vector<BYTE>& packet) {
        packet.clear();
        // One packet long, so any remaining need fits.
        std::vector<BYTE> chunk(static_cast<size_t>(m_nPacket));
        while (static_cast<int>(packet.size()) < m_nPacket) {
            const size_t need = static_cast<size_t>(m_nPacket) - packet.size();
            // Handed-back bytes come before the line, and the line is read only once they are used
            // up.
            if (!m_leftover.empty()) {
                const size_t take = std::min(need, m_leftover.size());
                packet.insert(packet.end(), m_leftover.begin(),
                              m_leftover.begin() + static_cast<std::ptrdiff_t>(take));
                m_leftover.erase(m_leftover.begin(),
                                 m_leftover.begin() + static_cast<std::ptrdiff_t>(take));
                continue;
            }
            const int got = m_port.Read(chunk.data(), static_cast<int>(need), m_nReadTimeout);
            // The lost line (-1) is tested before the general negative result, so only the stop
            // (-2) becomes STOPPED.
            if (got == IQRNReaderPort::READ_LINE_LOST)
                return LineLost();
            if (got < 0)
                return STOPPED;
            if (got > 0) {
                packet.insert(packet.end(), chunk.begin(), chunk.begin() + got);
                continue;
            }
            // A read of 0 bytes means nothing came within the timeout: the stream stalled.
            FillResult result = Resynchronise(packet);
            if (result != FILLED)
                return result;
        }
        return FILLED;
    }

    // The stream stalled: the machine's status decides how to go on.
    FillResult Resynchronise(std::vector<BYTE>& packet) {
        CQRNResyncResult result =
            ::Resynchronise(m_port, m_decoder, packet, m_bLastWasAck, m_nReadTimeout);
        switch (result.nKind) {
        case CQRNResyncResult::STOPPED:
            return result.bLineLost ? LineLost() : STOPPED;
        case CQRNResyncResult::NO_ANSWER:
            m_port.EndPass(true);
            return GIVEN_UP;
        default:
            break;
        }
        // Status 0x20 means the machine ended the pass. It is given up without the interrupted
        // message.
        if (result.nStatus & QRN_STATUS_READY) {
            GiveUp(false);
            return GIVEN_UP;
        }
        // A restart drops the partial packet. Because Fill resynchronises only with m_leftover
        // empty, the handed-back bytes become the whole of it.
        if (result.bRestart)
            packet.clear();
        m_leftover.insert(m_leftover.begin(), result.handedBack.begin(), result.handedBack.end());
        // FILLED here lets Fill go on until the packet is full, not that it is full.
        return FILLED;
    }

    IQRNReaderPort& m_port;
    CQRNPacketDecoder m_decoder;
    const int m_nPacket;
    const DWORD m_nReadTimeout;
    bool m_bLastWasAck = true;
    // Bytes handed back by a resynchronisation, read before the line.
    std::deque<BYTE> m_leftover;
};

} // namespace

void ReadQRNPass(IQRNReaderPort& port, int packetSize, DWORD readTimeoutMs) {
    // A size that cannot carry a pass is given up at once, with the message, before any reading.
    if (!IsValidQRNPacketSize(packetSize)) {
        port.ShowInterrupted();
        port.EndPass(false);
        return;
    }
    CPassReader reader(port, packetSize, readTimeoutMs);
    // Not after a stop: Run returns FALSE only then.
    if (reader.Run())
        reader.Linger();
}
