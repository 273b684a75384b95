// Temporary files: a private folder of the user (mode 0700) under $TMPDIR
// (default /tmp), and unique files in it created exclusively.
#pragma once

#include "platform/core/Types.h"

#include <string>

// The private temporary folder with a trailing '/', created when missing.
// Returns its length; when the buffer is too small, the size it needs
// (terminator included) and nothing is copied. 0 with the last error set
// when no private folder can be had.
DWORD GetTempPath(DWORD nBufferLength, LPTSTR lpBuffer);
// The same as a string (empty on failure).
std::string GetPrivateTempFolder();

// Makes "<folder>/<prefix><XXXX>.tmp" with the first three characters of the
// prefix and four upper-case hex digits. With uUnique 0 a free number is
// searched and the file is created exclusively (never opening an existing
// file); otherwise the name of uUnique's low 16 bits is only made. The buffer
// holds MAX_PATH characters. Returns the number used, 0 on failure (last
// error set).
UINT GetTempFileName(LPCTSTR lpPathName, LPCTSTR lpPrefixString, UINT uUnique,
                     LPTSTR lpTempFileName);

// Creates an empty file at the path, readable and writable by the user only,
// exclusively: an existing file or link at the path makes it fail (a link is
// never followed). FALSE with the last error set on failure.
BOOL CreateNewFile(LPCTSTR lpFileName);

// Removes a file (not a folder). FALSE with the last error set on failure.
BOOL DeleteFile(LPCTSTR lpFileName);
