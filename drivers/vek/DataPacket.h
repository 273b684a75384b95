// Data packets of a family-VEK machine while it scans: PacketSize bytes of
// 0x01, one ASCII token and NUL padding, whose 8-bit byte sum is 0xFF. A
// token becomes 32-bit words for the receiver.
#pragma once

#include "platform/core/Types.h"

#include <cstdint>
#include <vector>

// First byte of every data packet.
constexpr BYTE PACKET_START = 0x01;
// Packet sizes the watcher accepts: a start byte, a token byte and room for
// the sum; the upper bound is the receive FIFO.
constexpr int MIN_PACKET_SIZE = 3;
constexpr int MAX_PACKET_SIZE = 0x4000;

// Words of the one-letter tokens: the letter in the high byte, blanks below.
constexpr uint32_t LetterWord(char letter) {
    return static_cast<uint32_t>(static_cast<BYTE>(letter)) * 0x1000000u + 0x202020u;
}

bool IsValidPacketSize(int size);
// TRUE when the 8-bit sum of the size bytes is 0xFF.
bool IsPacketSumValid(const BYTE* packet, int size);

// The words of a token (the text after the start byte, up to its first NUL
// or len bytes):
// - "<word> <x>,<y>,<z>" or "<x>,<y>,<z>": x, y, z, 1;
// - one word starting below 'A': its decimal value;
// - one letter: LetterWord(letter);
// - anything else: no words.
std::vector<uint32_t> DecodePacketToken(const char* token, int len);

// Finds the start byte: returns the offset of the first PACKET_START among
// the n bytes, or n when there is none.
int FindPacketStart(const BYTE* bytes, int n);
