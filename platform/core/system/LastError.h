// The calling thread's last system error, as the layer's system calls leave
// it, and its text. The codes are the system's error numbers (errno values).
#pragma once

#include "platform/core/Types.h"

#include <string>

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;

// The system's text for an error code, followed by a line end as its model
// writes it.
std::string GetSystemErrorText(DWORD dwErrorCode);

// With FORMAT_MESSAGE_FROM_SYSTEM: copies the system's text of dwMessageId
// into the buffer and returns its length; 0 when it does not fit or other
// sources are asked for. Language and arguments are not used.
DWORD FormatMessage(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                    LPTSTR lpBuffer, DWORD nSize, void* Arguments);
