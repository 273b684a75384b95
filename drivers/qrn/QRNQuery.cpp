/*
 * Sends one command to a QRN machine and collects its ';'-terminated reply under the port's
 * exchange lock. The reply text is kept, up to a length limit, whatever state the exchange ends
 * in. ParseReplyNumbers then splits such text into comma-separated integers.
 */
#include "drivers/qrn/QRNQuery.h"

#include "drivers/framework/IOPortException.h"
#include "platform/core/strings/DecimalScan.h"
#include "platform/core/threads/Tick.h"

#include <cstring>
#include <string>

CQRNReply AskQRN(IIOPort& port, const char* command, DWORD timeoutMs) {
    CQRNReply reply;
    // Held across the write and the read, so no other exchange can take this reply.
    std::lock_guard<std::mutex> lock(port.ExchangeLock());
    const DWORD start = GetTickCount();
    std::string text;
    try {
        port.Purge();
        if (command == nullptr || port.Write(command) != static_cast<int>(std::strlen(command)))
            return reply;
        for (;;) {
            // Unsigned subtraction keeps the elapsed time right across a tick-counter wrap.
            const DWORD elapsed = GetTickCount() - start;
            if (elapsed >= timeoutMs) {
                reply.nState = CQRNReply::TIMED_OUT;
                break;
            }
            const int byte = port.ReadByteWithin(timeoutMs - elapsed);
            // A NUL or an empty wait just returns to the time-limit test.
            if (byte <= 0)
                continue;
            if (byte == ';') {
                reply.nState = CQRNReply::COMPLETE;
                break;
            }
            // Bytes past the limit are still read until ';' but not kept.
            if (static_cast<int>(text.size()) < QRN_MAX_REPLY_LENGTH)
                text.push_back(static_cast<char>(byte));
        }
    } catch (IIOPortException* e) {
        e->Delete();
        reply.nState = CQRNReply::READ_FAILED;
    }
    // A timed-out or failed exchange still returns what was read. An early return leaves the text
    // empty and the state READ_FAILED.
    reply.strText = text.c_str();
    return reply;
}

std::vector<int> ParseReplyNumbers(const char* text, int max) {
    std::vector<int> numbers;
    const char* p = text;
    int value = 0;
    while (static_cast<int>(numbers.size()) < max && ScanDecimal(p, value) == DecimalScan::Read) {
        numbers.push_back(value);
        // Anything but ',' after a number ends the list.
        if (*p != ',')
            break;
        ++p;
    }
    return numbers;
}
