#include "drivers/qrn/QRNResync.h"

#include "drivers/qrn/QRNRecords.h"
#include "platform/core/threads/Tick.h"

#include <algorithm>

namespace {

// How long one read waits, so that the pending steps are looked at often.
constexpr DWORD kReadSliceMs = 20;

bool IsDigit(BYTE b) {
    return b >= '0' && b <= '9';
}

class CResync {
public:
    CResync(IQRNReaderPort& port, const CQRNPacketDecoder& decoder,
            const std::vector<BYTE>& stalled, bool lastWasAck, DWORD timeoutMs)
        : m_port(port), m_decoder(decoder), m_nPacket(decoder.GetPacketSize()), m_stalled(stalled),
          m_bLastWasAck(lastWasAck), m_nTimeout(timeoutMs) {}

    CQRNResyncResult Run() {
        const size_t capacity = 2 * static_cast<size_t>(m_nPacket) + 32;
        std::vector<BYTE> chunk(static_cast<size_t>(m_nPacket) + 16);
        DWORD start = GetTickCount();
        DWORD lastArrival = start;
        m_nAskAt = start;
        for (;;) {
            const DWORD now = GetTickCount();
            if (!m_bAsked && static_cast<int32_t>(now - m_nAskAt) >= 0) {
                m_port.AskStatus();
                m_bAsked = true;
            }
            const size_t room = capacity - m_data.size();
            int got = 0;
            if (room > 0) {
                got = m_port.Read(chunk.data(), static_cast<int>(std::min(room, chunk.size())),
                                  kReadSliceMs);
            }
            if (got < 0) {
                m_result.nKind = CQRNResyncResult::STOPPED;
                m_result.bLineLost = got == IQRNReaderPort::READ_LINE_LOST;
                return m_result;
            }
            if (got > 0) {
                m_data.insert(m_data.end(), chunk.begin(), chunk.begin() + got);
                lastArrival = GetTickCount();
            }
            if (Process(start))
                return m_result;
            if (room == 0 && !m_bReplyPending)
                m_data.erase(m_data.begin()); // never full of undecided bytes
            const DWORD later = GetTickCount();
            const DWORD settle = std::min(QRN_RESYNC_SETTLE_MS, m_nTimeout);
            if (m_bReplyPending && got == 0 && later - lastArrival >= settle) {
                // Nothing more came after the reply: its bytes continue the
                // stalled packet.
                m_handedBack.insert(m_handedBack.end(), m_data.begin() + m_nPendingLength,
                                    m_data.end());
                Finish(m_nPendingStatus, true);
                return m_result;
            }
            if (!m_bReplyPending && later - start >= m_nTimeout) {
                m_port.Cancel();
                m_result.nKind = CQRNResyncResult::NO_ANSWER;
                return m_result;
            }
        }
    }

private:
    // TRUE when the stalled bytes and the first bytes given make a packet
    // whose check is good.
    bool CompletesGood(const std::vector<BYTE>& bytes, size_t from) const {
        const size_t need = static_cast<size_t>(m_nPacket) - m_stalled.size();
        if (bytes.size() - from < need)
            return false;
        std::vector<BYTE> packet(m_stalled);
        packet.insert(packet.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
                      bytes.begin() + static_cast<std::ptrdiff_t>(from + need));
        return m_decoder.Check(packet.data());
    }

    bool IsWholeGoodPacket(const std::vector<BYTE>& bytes, size_t from) const {
        return bytes.size() - from >= static_cast<size_t>(m_nPacket) &&
               m_decoder.Check(bytes.data() + from);
    }

    // The bytes that finish the stalled packet move from the data to the
    // handed-back bytes.
    void TakeCompletion() {
        const size_t need = static_cast<size_t>(m_nPacket) - m_stalled.size();
        m_handedBack.insert(m_handedBack.end(), m_data.begin(),
                            m_data.begin() + static_cast<std::ptrdiff_t>(need));
        m_data.erase(m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(need));
        m_bCompleted = true;
    }

    // Looks at the data; TRUE when the result is decided.
    bool Process(DWORD& start) {
        m_bReplyPending = false;
        for (;;) {
            const bool filled = m_stalled.size() + m_data.size() >= static_cast<size_t>(m_nPacket);
            if (!m_bCompleted && filled && CompletesGood(m_data, 0)) {
                TakeCompletion();
                if (!m_bAsked)
                    return FinishAfterResend();
                continue;
            }
            if (m_data.empty())
                return false;
            unsigned value = 0;
            const int length =
                FindStatusReplyAtStart(m_data.data(), static_cast<int>(m_data.size()), value);
            if (length < 0)
                return false;
            if (length == 0) {
                if (m_bCompleted) {
                    // Only a reply is expected now: a stray byte goes.
                    m_data.erase(m_data.begin());
                    continue;
                }
                if (!filled)
                    return false;
                TakeCompletion(); // a bad packet: the reader asks for it again
                if (!m_bAsked)
                    return FinishAfterResend();
                continue;
            }
            if ((value & QRN_STATUS_RESEND) && !(value & QRN_STATUS_END)) {
                Resend(length, start);
                continue;
            }
            // What follows the reply decides: the packet again from its
            // start, or the rest of the stalled one. The two cannot be told
            // apart by the check alone before the bytes are there (a packet
            // made of the two halves of one packet in the other order sums
            // the same), so a reply is given a moment for what follows.
            if (IsWholeGoodPacket(m_data, static_cast<size_t>(length))) {
                // The machine sends the packet again from its start.
                m_stalled.clear();
                m_handedBack.assign(m_data.begin() + length, m_data.end());
                m_bRestart = true;
                return Finish(value, true);
            }
            if (!m_bCompleted && CompletesGood(m_data, static_cast<size_t>(length))) {
                m_handedBack.insert(m_handedBack.end(), m_data.begin() + length, m_data.end());
                return Finish(value, true);
            }
            m_bReplyPending = true;
            m_nPendingStatus = value;
            m_nPendingLength = length;
            return false;
        }
    }

    // "8;": the last answer again; the machine sends the packet anew.
    void Resend(int replyLength, DWORD& start) {
        if (m_bLastWasAck)
            m_port.AckPacket();
        else
            m_port.NakPacket();
        m_data.erase(m_data.begin(), m_data.begin() + replyLength);
        m_stalled.clear();
        m_handedBack.clear();
        m_bCompleted = false;
        m_bRestart = true;
        m_bAsked = false;
        m_nResendStatus = QRN_STATUS_RESEND;
        start = GetTickCount();
        m_nAskAt = start + std::min(QRN_RESYNC_ASK_AGAIN_MS, m_nTimeout / 2);
    }

    // The packet came again after "8;" without another question.
    bool FinishAfterResend() { return Finish(m_nResendStatus, false); }

    bool Finish(unsigned status, bool fromReply) {
        status &= ~static_cast<unsigned>(QRN_STATUS_IGNORED);
        if (fromReply) {
            const bool expected =
                (status & QRN_STATUS_END) || (status & QRN_STATUS_BUSY) ||
                ((status & QRN_STATUS_READY) &&
                 !(status & (QRN_STATUS_REFUSED | QRN_STATUS_RESEND | QRN_STATUS_RESEND2)));
            if (!expected)
                m_port.ShowInterrupted();
        }
        m_result.nKind = CQRNResyncResult::STATUS;
        m_result.nStatus = status;
        m_result.handedBack = m_handedBack;
        m_result.bRestart = m_bRestart;
        return true;
    }

    IQRNReaderPort& m_port;
    const CQRNPacketDecoder& m_decoder;
    const int m_nPacket;
    std::vector<BYTE> m_stalled;
    const bool m_bLastWasAck;
    const DWORD m_nTimeout;

    std::vector<BYTE> m_data;
    std::vector<BYTE> m_handedBack;
    bool m_bCompleted = false;
    bool m_bRestart = false;
    bool m_bAsked = false;
    DWORD m_nAskAt = 0;
    unsigned m_nResendStatus = 0;
    bool m_bReplyPending = false;
    unsigned m_nPendingStatus = 0;
    int m_nPendingLength = 0;
    CQRNResyncResult m_result;
};

} // namespace

int FindStatusReplyAtStart(const BYTE* bytes, int n, unsigned& status) {
    int digits = 0;
    while (digits < n && IsDigit(bytes[digits])) {
        if (++digits > QRN_STATUS_MAX_DIGITS)
            return 0;
    }
    if (digits == 0)
        return 0;
    if (digits == n)
        return -1;
    if (bytes[digits] != ';')
        return 0;
    unsigned long long value = 0;
    for (int i = 0; i < digits; ++i)
        value = value * 10 + static_cast<unsigned>(bytes[i] - '0');
    status = static_cast<unsigned>(value);
    return digits + 1;
}

CQRNResyncResult Resynchronise(IQRNReaderPort& port, const CQRNPacketDecoder& decoder,
                               const std::vector<BYTE>& stalled, bool lastWasAck, DWORD timeoutMs) {
    return CResync(port, decoder, stalled, lastWasAck, timeoutMs).Run();
}
