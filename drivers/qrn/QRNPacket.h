// The scan packets of a family-QRN machine: PacketSize bytes each, samples
// of 2 or 4 bytes in the byte order of the pass's first packet, the first
// packet opening with a 56-byte header, every packet closing with a 16-bit
// check word.
//
// The check: the whole samples that end before the check word (offset
// PacketSize - 2) are added in 16 bits without sign (of a 4-byte sample its
// low 16 bits), and so is the check word, read as 16 bits in the packet's
// byte order; the packet is good when the sum is 0xffff. With 2-byte samples
// this is the sum of every 16-bit word of the packet. With 4-byte samples
// the two bytes before the check word belong to no whole sample and count
// for nothing: so the check word completes the sum in either byte order
// (read as a 4-byte sample, a little-endian packet's last word would carry
// those two bytes as its low half and leave the check word out).
#pragma once

#include "platform/core/Types.h"

#include <cstdint>

constexpr int QRN_HEADER_SIZE = 56;
constexpr int QRN_CHECK_SIZE = 2;
// A first packet holds the header and the check word: smaller packet sizes
// cannot carry a pass.
constexpr int QRN_MIN_PACKET_SIZE = QRN_HEADER_SIZE + QRN_CHECK_SIZE;
// The largest packet size taken.
constexpr int QRN_MAX_PACKET_SIZE = 0x4000;
// The good sum of a packet.
constexpr uint16_t QRN_PACKET_SUM = 0xffff;

// Marks of the first packet: little-endian ("IIII") or big-endian ("MMMM").
constexpr uint32_t QRN_MARK_LITTLE = 0x49494949;
constexpr uint32_t QRN_MARK_BIG = 0x4d4d4d4d;

// Byte order and sample width of a pass.
struct CQRNPacketFormat {
    bool bBigEndian = false;
    int nWidth = 2; // 2 or 4

    uint16_t Read16(const BYTE* p) const;
    int32_t Read32(const BYTE* p) const;
    // A sample: 16 bits sign-extended, or 32 bits.
    int32_t ReadSample(const BYTE* p) const;
    // The value of a sample that carries no measurement.
    int32_t NoMeasurement() const { return nWidth == 2 ? -32768 : INT32_MIN; }
};

// TRUE for a packet size the reader can work with: even, from
// QRN_MIN_PACKET_SIZE to QRN_MAX_PACKET_SIZE.
bool IsValidQRNPacketSize(int size);

// The format a first packet declares: mark IIII or MMMM, width 2 or 4 (in
// the mark's byte order), and a packet size that is a multiple of the
// width. FALSE for anything else.
bool ReadPacketFormat(const BYTE* packet, int size, CQRNPacketFormat& format);

// The packet's 16-bit sum as described above.
uint16_t PacketSum(const BYTE* packet, int size, const CQRNPacketFormat& format);
bool IsPacketCheckGood(const BYTE* packet, int size, const CQRNPacketFormat& format);

// The header of the first packet.
struct CQRNPassHeader {
    int32_t nPitch1 = 0;    // step between points along a line
    int32_t nPitch2 = 0;    // step between lines
    int32_t nStart1 = 0;    // first position along a line
    int32_t nStart2 = 0;    // first line position
    int32_t nEnd1 = 0;      // last position along a line
    int32_t nEnd2 = 0;      // last line position
    int32_t nFlags = 0;     // line direction bits
    int32_t nCoordType = 0; // 1 rotary first axis, 2 swing, others linear
    int32_t nStepsPerRev = 0;
    int32_t nRes2 = 0; // steps per inch of the second axis
    int32_t nReserved = 0;
    int32_t nRadius = 0; // swing radius of coordinate type 2
};

enum { QRN_COORD_ROTARY = 1, QRN_COORD_SWING = 2 };

// The twelve ints after the mark and width.
CQRNPassHeader ReadPassHeader(const BYTE* packet, const CQRNPacketFormat& format);
