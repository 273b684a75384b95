/*
 * Keeps the last error once per thread and turns error numbers into text with strerror_r,
 * whichever of its two signatures the C library declares. FormatMessage copies that text into a
 * caller's buffer.
 */
#include "platform/core/system/LastError.h"

#include <cstring>
#include <string.h>

namespace {

thread_local DWORD t_lastError = 0;

// strerror_r comes in two forms; both are handled.
[[maybe_unused]] const char* ErrorText(int result, const char* buffer) {
    return result == 0 ? buffer : "Unknown error";
}
[[maybe_unused]] const char* ErrorText(const char* result, const char*) {
    return result;
}

} // namespace

DWORD GetLastError() {
    return t_lastError;
}

void SetLastError(DWORD dwErrCode) {
    t_lastError = dwErrCode;
}

std::string GetSystemErrorText(DWORD dwErrorCode) {
    char buffer[256] = {};
    return std::string(ErrorText(strerror_r(static_cast<int>(dwErrorCode), buffer, sizeof buffer),
                                 buffer)) +
           "\r\n";
}

DWORD FormatMessage(DWORD dwFlags, LPCVOID /*lpSource*/, DWORD dwMessageId, DWORD /*dwLanguageId*/,
                    LPTSTR lpBuffer, DWORD nSize, void* /*Arguments*/) {
    if ((dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || lpBuffer == nullptr) {
        return 0;
    }
    const std::string text = GetSystemErrorText(dwMessageId);
    // nSize must leave room for the terminating zero: a 10-character text needs nSize 11, and the
    // returned length leaves the zero out.
    if (text.size() + 1 > nSize) {
        return 0;
    }
    std::memcpy(lpBuffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}
