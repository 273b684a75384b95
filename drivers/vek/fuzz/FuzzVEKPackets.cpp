// Fuzz target of the family-VEK serial scan: the port's packet watcher reads
// the input as the machine's data packets, and the words it queues go
// through the serial receiver into scan lines of one area. The first two
// bytes choose the packet size, the third the area's line direction and
// how the rest is taken: as what the line delivers, in parts whose lengths
// the bytes give, or (top bit set) as the packets' contents after the start
// byte, each made a whole packet with the start byte and a good sum, so that
// changed tokens get past the sum check.
#include "drivers/framework/IOPortException.h"
#include "drivers/framework/ScanDataQueue.h"
#include "drivers/vek/DataPacket.h"
#include "drivers/vek/PacketWatcher.h"
#include "drivers/vek/SerialReceiver.h"
#include "platform/core/system/SerialPort.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The line is the given bytes, in parts whose lengths the bytes give or in
// one piece; it hangs up after the last of them. Every packet's words are
// kept.
class CBytesPacketLine : public IVEKPacketLine {
public:
    CBytesPacketLine(const uint8_t* data, size_t size, bool inParts)
        : m_data(data), m_size(size), m_bInParts(inParts) {}

    int Read(BYTE* buffer, int n) override {
        if (m_at == m_size)
            return SERIAL_READ_ERROR;
        if (m_partLeft == 0) {
            // The first byte of a part gives the part's length.
            m_partLeft = m_bInParts ? static_cast<size_t>(m_data[m_at++] % 64 + 1) : m_size;
        }
        const size_t take =
            std::min<size_t>({m_partLeft, m_size - m_at, static_cast<size_t>(std::max(n, 0))});
        std::memcpy(buffer, m_data + m_at, take);
        m_at += take;
        m_partLeft -= take;
        return static_cast<int>(take);
    }
    bool ShouldRun() override { return true; }
    void AckPacket() override {}
    void NakPacket() override {}
    bool Append(const BYTE* bytes, int n) override {
        m_words.insert(m_words.end(), bytes, bytes + n);
        return true;
    }

    const std::vector<BYTE>& Words() const { return m_words; }

private:
    const uint8_t* m_data;
    size_t m_size;
    bool m_bInParts;
    size_t m_at = 0;
    size_t m_partLeft = 0;
    std::vector<BYTE> m_words;
};

// The queued words as the port reads them: four bytes each, the lowest
// first; past the last the reading ends as on an aborted FIFO.
class CQueuedWords : public IScanWordSource {
public:
    explicit CQueuedWords(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}
    uint32_t ReadWord() override {
        if (m_bytes.size() - m_at < 4)
            throw new CAbortIOPortException(CAbortIOPortException::READ_ABORTED);
        uint32_t word = 0;
        for (int i = 3; i >= 0; --i)
            word = word << 8 | m_bytes[m_at + static_cast<size_t>(i)];
        m_at += 4;
        return word;
    }
    bool IsCancelled() override { return false; }

private:
    const std::vector<BYTE>& m_bytes;
    size_t m_at = 0;
};

int IgnoreLine(intptr_t) {
    return 0;
}

// Whole packets of the size from their contents after the start byte: the
// start byte, the contents (cut or padded with NULs) and a good sum.
std::vector<uint8_t> WholePackets(const uint8_t* data, size_t size, int packetSize) {
    const size_t contents = static_cast<size_t>(packetSize) - 2;
    std::vector<uint8_t> stream;
    for (size_t at = 0; at < size; at += contents) {
        std::vector<uint8_t> packet(static_cast<size_t>(packetSize), 0);
        packet[0] = PACKET_START;
        std::memcpy(packet.data() + 1, data + at, std::min(contents, size - at));
        uint8_t sum = 0;
        for (size_t i = 0; i + 1 < packet.size(); ++i)
            sum = static_cast<uint8_t>(sum + packet[i]);
        packet.back() = static_cast<uint8_t>(0xff - sum);
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    return stream;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    // Packet sizes of a few dozen bytes, as the machines use.
    const int packetSize = MIN_PACKET_SIZE + (data[0] | data[1] << 8) % 126;
    static const int kLineModes[] = {0x01, 0x10, 0x00};
    tagSCAN_AREA area = {};
    area.nSize = sizeof area;
    area.nPitchX = area.nPitchY = 10;
    area.nLineMode = kLineModes[(data[2] & 0x7f) % 3];
    area.x1 = 0, area.y1 = 0, area.z1 = 600;
    area.x2 = 2000, area.y2 = 2000, area.z2 = 1600;

    const bool wholePackets = (data[2] & 0x80) != 0;
    const std::vector<uint8_t> packets =
        wholePackets ? WholePackets(data + 3, size - 3, packetSize) : std::vector<uint8_t>();
    CBytesPacketLine line(wholePackets ? packets.data() : data + 3,
                          wholePackets ? packets.size() : size - 3, !wholePackets);
    WatchVEKPackets(line, packetSize);
    CQueuedWords words(line.Words());
    ReceiveSerialArea(words, area, &IgnoreLine);
    GetScanDataQueue().Clear();
    return 0;
}
