// One run of the family-QRN packet reader over bytes from outside: what a
// fuzz target and the tests feed it. The first two bytes choose the packet
// size, the rest is what the line delivers, in parts: each part is led by a
// byte whose low seven bits give its length less one (1 to 128 bytes) and
// whose top bit (QRN_FUZZ_STALL) makes the line stall before it, so that the
// reader resynchronises with the machine and reads on. The machine never
// answers beyond the bytes, and the port's read time-out is 0: a
// resynchronisation decides on what the part after the stall brings.
#pragma once

#include <cstddef>
#include <cstdint>

// The lead byte's mark of a stall before its part.
constexpr uint8_t QRN_FUZZ_STALL = 0x80;

// Returns the number of points the reader wrote to the FIFO.
size_t ReadQRNStreamFromBytes(const uint8_t* data, size_t size);
