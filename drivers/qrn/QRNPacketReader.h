// The family-QRN packet reader of one scan pass: it assembles packets of the
// packet size from the line, answers each good one with ESC G and each bad
// one with ESC D, decodes the good ones into FIFO records for the receiver,
// and resynchronises with the machine when the stream stalls.
#pragma once

#include "drivers/qrn/QRNReaderPort.h"

// A packet the machine keeps sending bad is given up after this many
// requests in a row to send it again.
constexpr int QRN_MAX_PACKET_RESENDS = 16;
// After the pass the reader waits this long, then takes what the machine
// still sends and acknowledges it so that the machine can finish.
constexpr DWORD QRN_READER_LINGER_MS = 1000;

// Reads the pass until it is complete, the reader is stopped or the pass is
// given up. A pass is given up (EndPass) when the packet size cannot carry
// a pass, the first packet's header describes no pass, a packet stays bad,
// the machine answers the status question with 0x20 (it ended the pass)
// or, as a user abort, not at all or the line is lost.
void ReadQRNPass(IQRNReaderPort& port, int packetSize, DWORD readTimeoutMs);
