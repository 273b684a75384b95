#include "drivers/vek/PacketWatcher.h"

#include "drivers/vek/DataPacket.h"
#include "platform/core/system/SerialPort.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Reads one whole packet into buffer (size bytes), dropping bytes in front of
// a start byte. FALSE when the watcher is to end: stopped, or the line failed
// (then failed is set).
bool ReadPacket(IVEKPacketLine& line, BYTE* buffer, int size, bool& failed) {
    int count = 0;
    while (count < size) {
        if (!line.ShouldRun())
            return false;
        int got = line.Read(buffer + count, size - count);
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

bool WatchVEKPackets(IVEKPacketLine& line, int size) {
    // One byte more than a packet: the token is always NUL-terminated.
    std::vector<BYTE> packet(static_cast<size_t>(size) + 1);
    bool failed = false;
    while (line.ShouldRun()) {
        std::fill(packet.begin(), packet.end(), 0);
        if (!ReadPacket(line, packet.data(), size, failed))
            break;
        if (!IsPacketSumValid(packet.data(), size)) {
            line.NakPacket();
            continue;
        }
        line.AckPacket();
        std::vector<uint32_t> words =
            DecodePacketToken(reinterpret_cast<const char*>(packet.data() + 1), size - 1);
        if (words.empty())
            continue;
        std::vector<BYTE> record;
        for (uint32_t word : words) {
            for (int shift = 0; shift < 32; shift += 8)
                record.push_back(static_cast<BYTE>(word >> shift));
        }
        if (!line.Append(record.data(), static_cast<int>(record.size())))
            break;
    }
    return failed;
}
