// One run of the family-QRN packet reader over bytes from outside: what a
// fuzz target and the tests feed it. The first two bytes choose the packet
// size, the rest is what the line delivers, in parts whose sizes the bytes
// themselves give; the machine never answers beyond them.
#pragma once

#include <cstddef>
#include <cstdint>

// Returns the number of points the reader wrote to the FIFO.
size_t ReadQRNStreamFromBytes(const uint8_t* data, size_t size);
