// Fuzz target of the family-VEK serial scan: the port's packet watcher reads
// the input as the machine's data packets, and the words it queues go
// through the serial receiver into scan lines of one area. The first two
// bytes choose the packet size, the third the area's line direction; the
// rest is what the line delivers, in parts whose lengths the bytes give.
#include "drivers/framework/IOPortException.h"
#include "drivers/framework/ScanDataQueue.h"
#include "drivers/vek/DataPacket.h"
#include "drivers/vek/PacketWatcher.h"
#include "drivers/vek/SerialReceiver.h"
#include "platform/core/SerialPort.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The line is the given bytes; it hangs up after the last of them. Every
// packet's words are kept.
class CBytesPacketLine : public IVEKPacketLine {
public:
    CBytesPacketLine(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    int Read(BYTE* buffer, int n) override {
        if (m_at == m_size)
            return SERIAL_READ_ERROR;
        if (m_partLeft == 0) {
            // The first byte of a part gives the part's length.
            m_partLeft = static_cast<size_t>(m_data[m_at++] % 64 + 1);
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
    area.nLineMode = kLineModes[data[2] % 3];
    area.x1 = 0, area.y1 = 0, area.z1 = 600;
    area.x2 = 2000, area.y2 = 2000, area.z2 = 1600;

    CBytesPacketLine line(data + 3, size - 3);
    WatchVEKPackets(line, packetSize);
    CQueuedWords words(line.Words());
    ReceiveSerialArea(words, area, &IgnoreLine);
    GetScanDataQueue().Clear();
    return 0;
}
