#include "drivers/qrn/fuzz/QRNStreamFuzz.h"

#include "drivers/qrn/QRNPacket.h"
#include "drivers/qrn/QRNPacketReader.h"
#include "drivers/qrn/QRNPassPoints.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The line is the given bytes, in parts; every wait ends at once, and a
// stall is one read that gets nothing.
class CBytesReaderPort : public IQRNReaderPort {
public:
    CBytesReaderPort(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    int Read(BYTE* buffer, int n, DWORD) override {
        if (m_ended)
            return READ_STOPPED;
        if (m_partLeft == 0 && m_at < m_size) {
            // The first byte of a part gives the part's length, and with its
            // top bit a stall before it: this read gets nothing.
            const BYTE lead = m_data[m_at++];
            m_partLeft = static_cast<size_t>((lead & ~QRN_FUZZ_STALL) + 1);
            if (lead & QRN_FUZZ_STALL)
                return 0;
        }
        const size_t take =
            std::min<size_t>({m_partLeft, m_size - m_at, static_cast<size_t>(std::max(n, 0))});
        if (take == 0)
            return 0;
        std::memcpy(buffer, m_data + m_at, take);
        m_at += take;
        m_partLeft -= take;
        return static_cast<int>(take);
    }
    int BytesWaiting() override { return static_cast<int>(m_size - m_at); }
    bool Linger(DWORD) override { return !m_ended; }
    void AskStatus() override {}
    void AckPacket() override {}
    void NakPacket() override {}
    void Cancel() override {}
    bool AppendRecord(const std::vector<uint32_t>& words) override {
        if (m_ended)
            return false;
        for (size_t i = 0; i < words.size(); ++i) {
            if (words[i] == QRN_RECORD_PASS_HEADER && i == 0) {
                i += 2;
                continue;
            }
            if (words[i] == QRN_RECORD_PASS_END)
                break;
            ++m_points;
            i += 3;
        }
        return true;
    }
    void EndPass(bool) override { m_ended = true; }
    void ShowInterrupted() override {}

    size_t Points() const { return m_points; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    size_t m_partLeft = 0;
    bool m_ended = false;
    size_t m_points = 0;
};

} // namespace

size_t ReadQRNStreamFromBytes(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // Mostly packet sizes the reader takes, now and then one it refuses.
    const int packetSize = (data[0] | data[1] << 8) % 1100;
    CBytesReaderPort port(data + 2, size - 2);
    ReadQRNPass(port, packetSize, 0);
    return port.Points();
}
