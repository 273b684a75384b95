/*
 * Reads the framing of a family-QRN scan pass. ReadPacketFormat takes the byte order and sample
 * width from the first packet's mark and width, and the resulting CQRNPacketFormat then drives
 * every later read. IsPacketCheckGood checks a packet's 16-bit sum, and ReadPassHeader reads the
 * twelve header ints.
 */
#include "drivers/qrn/QRNPacket.h"

namespace {

// The mark's four bytes, the first the least significant.
uint32_t MarkValue(const BYTE* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

uint16_t CQRNPacketFormat::Read16(const BYTE* p) const {
    // Example: bytes 12 34 (hex) read as 0x1234 big-endian and 0x3412 little-endian.
    return bBigEndian ? static_cast<uint16_t>(p[0] << 8 | p[1])
                      : static_cast<uint16_t>(p[1] << 8 | p[0]);
}

int32_t CQRNPacketFormat::Read32(const BYTE* p) const {
    uint32_t value = bBigEndian
                         ? static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                               static_cast<uint32_t>(p[2]) << 8 | p[3]
                         : MarkValue(p);
    return static_cast<int32_t>(value);
}

int32_t CQRNPacketFormat::ReadSample(const BYTE* p) const {
    // Two-byte samples go through int16_t, so 0xffff reads as -1.
    return nWidth == 2 ? static_cast<int16_t>(Read16(p)) : Read32(p);
}

bool IsValidQRNPacketSize(int size) {
    return size >= QRN_MIN_PACKET_SIZE && size <= QRN_MAX_PACKET_SIZE && size % 2 == 0;
}

bool ReadPacketFormat(const BYTE* packet, int size, CQRNPacketFormat& format) {
    if (packet == nullptr || !IsValidQRNPacketSize(size))
        return false;
    const uint32_t mark = MarkValue(packet);
    // The mark's four bytes are equal, so reading it little-endian works for both byte orders.
    if (mark != QRN_MARK_LITTLE && mark != QRN_MARK_BIG)
        return false;
    CQRNPacketFormat read;
    read.bBigEndian = mark == QRN_MARK_BIG;
    const int32_t width = read.Read32(packet + 4);
    // The size must hold whole samples: 58 with width 4 fails, as 58 % 4 is 2.
    if ((width != 2 && width != 4) || size % width != 0)
        return false;
    read.nWidth = width;
    // format is written only on success.
    format = read;
    return true;
}

uint16_t PacketSum(const BYTE* packet, int size, const CQRNPacketFormat& format) {
    const int checkAt = size - QRN_CHECK_SIZE;
    uint32_t sum = 0;
    // Only samples ending at or before the check word count: with width 4 and size 58, checkAt is
    // 56 and 14 samples are summed.
    for (int at = 0; at + format.nWidth <= checkAt; at += format.nWidth) {
        // The low 16 bits of the sample.
        const BYTE* low = format.bBigEndian ? packet + at + format.nWidth - 2 : packet + at;
        sum += format.Read16(low);
    }
    sum += format.Read16(packet + checkAt);
    // Truncating to 16 bits makes the sum modulo 65536.
    return static_cast<uint16_t>(sum);
}

bool IsPacketCheckGood(const BYTE* packet, int size, const CQRNPacketFormat& format) {
    return packet != nullptr && IsValidQRNPacketSize(size) &&
           PacketSum(packet, size, format) == QRN_PACKET_SUM;
}

CQRNPassHeader ReadPassHeader(const BYTE* packet, const CQRNPacketFormat& format) {
    int32_t values[12];
    // Twelve ints from offset 8, after the mark and width, ending at byte 56, so the packet must
    // hold at least that many bytes.
    for (int i = 0; i < 12; ++i)
        values[i] = format.Read32(packet + 8 + 4 * i);
    CQRNPassHeader header;
    header.nPitch1 = values[0];
    header.nPitch2 = values[1];
    header.nStart1 = values[2];
    header.nStart2 = values[3];
    header.nEnd1 = values[4];
    header.nEnd2 = values[5];
    header.nFlags = values[6];
    header.nCoordType = values[7];
    header.nStepsPerRev = values[8];
    header.nRes2 = values[9];
    header.nReserved = values[10];
    header.nRadius = values[11];
    return header;
}
