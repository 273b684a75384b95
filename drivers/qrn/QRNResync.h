// Resynchronisation of a family-QRN packet stream that stalled: the reader
// asks the machine for its status (ESC S) in the middle of the stream and
// separates the ASCII reply ("<digits>;") from packet bytes.
//
// What may come after the question, and what becomes of it:
// - the rest of the stalled packet, then the reply: the rest completes the
//   stalled packet (it is handed back to follow the stalled bytes);
// - the reply, then the rest of the stalled packet: the same;
// - the reply, then a whole good packet: the machine sent the packet again
//   from its start; the stalled bytes are dropped and the packet is handed
//   back as the start of the current packet;
// - "8;": the machine missed the reader's last answer; it is sent again, the
//   stalled bytes are dropped (the machine sends the packet again from its
//   start), and the machine may either send it at once or answer another
//   status question first, which is asked when nothing comes for a while.
// A reply is given a moment (QRN_RESYNC_SETTLE_MS, at most the time-out)
// for what follows it, so that a packet sent again is not taken for the rest
// of the stalled one; bytes that are neither are then taken as continuing
// the stalled packet.
#pragma once

#include "drivers/qrn/QRNPacketDecoder.h"
#include "drivers/qrn/QRNReaderPort.h"

#include <vector>

struct CQRNResyncResult {
    enum Kind {
        STATUS,    // the machine answered: nStatus (bit 0x40 cleared)
        NO_ANSWER, // nothing came within the time-out (ESC C has been sent)
        STOPPED,   // the reader was stopped or the line was lost
    };
    Kind nKind = NO_ANSWER;
    unsigned nStatus = 0;
    bool bLineLost = false;
    // Packet bytes handed back: after the stalled bytes, or with bRestart
    // instead of them.
    std::vector<BYTE> handedBack;
    bool bRestart = false;
};

// Wait after "8;" and the repeated answer before the status is asked again
// (at most half the time-out).
constexpr DWORD QRN_RESYNC_ASK_AGAIN_MS = 500;
// Wait for more bytes after a reply before what follows it is decided.
constexpr DWORD QRN_RESYNC_SETTLE_MS = 200;
// Most digits of a status reply.
constexpr int QRN_STATUS_MAX_DIGITS = 10;

// stalled: the bytes of the current packet so far; lastWasAck: the reader's
// last answer (ESC G, else ESC D); timeoutMs: the port's read time-out.
CQRNResyncResult Resynchronise(IQRNReaderPort& port, const CQRNPacketDecoder& decoder,
                               const std::vector<BYTE>& stalled, bool lastWasAck, DWORD timeoutMs);

// The status reply at the start of the bytes: its length up to and with the
// ';' and its value; 0 when the bytes start otherwise, -1 while they are
// digits that may still become a reply.
int FindStatusReplyAtStart(const BYTE* bytes, int n, unsigned& status);
