// One question to a family-QRN machine and its answer: the command is
// written whole, then the reply is read byte by byte up to its ';' within a
// time limit. The reading waits in slices that never outlast the limit, so a
// question that gets no answer ends at the limit, and aborting the port's
// reading ends it at once.
#pragma once

#include "drivers/framework/IOPort.h"
#include "platform/core/strings/String.h"

#include <vector>

struct CQRNReply {
    enum State { COMPLETE = 0, READ_FAILED = 1, TIMED_OUT = 2 };

    State nState = READ_FAILED;
    CString strText; // the reply up to, not including, its ';'
};

// The machine answers within this time or not at all.
constexpr DWORD QRN_REPLY_TIMEOUT_MS = 5000;
// Longest reply text kept; a longer one is cut (the machine's replies are a
// few dozen characters).
constexpr int QRN_MAX_REPLY_LENGTH = 1024;

// Writes the command and reads its reply. Input left over from an earlier
// question (a reply that came after its time limit) is dropped first. The
// port's exchange lock is held throughout. A write that does not go out
// whole, a closed port or an aborted reading give READ_FAILED; NUL bytes
// are skipped.
CQRNReply AskQRN(IIOPort& port, const char* command, DWORD timeoutMs = QRN_REPLY_TIMEOUT_MS);

// The decimal numbers at the start of the text, separated by ',', read as
// "%d,%d,..." reads them (any white space before a number is skipped, a
// line end too), at most max of them: parsing stops at the first text that
// is no number in the int range or no separator.
std::vector<int> ParseReplyNumbers(const char* text, int max);
