// Temporary files: a private folder of the user (mode 0700) under $TMPDIR
// (default /tmp), in it a folder of each running copy of the program and a
// folder of each file handed over to another program, and unique files
// created exclusively. The user's folder holds what is meant to outlive a
// copy and be found by name (the scan log); a copy's own folder holds the
// files of that copy (undo steps, exchange files), so that copies running
// side by side never see, open, replace or remove each other's. A handed-over
// file stays at its path for as long as the program it was given to runs or
// the copy that handed it over runs, whatever other copies start or end
// meanwhile, and goes once both have ended. The folder of a copy which has
// ended goes, with whatever it left, through RemoveEndedTempFolders.
#pragma once

#include "platform/core/Types.h"

#include <string>

// The user's private temporary folder with a trailing '/', made when missing
// (and again when it vanished or $TMPDIR changed). Returns its length; when
// the buffer is too small, the size it needs (terminator included) and
// nothing is copied. 0 with the last error set when no private folder can be
// had.
DWORD GetTempPath(DWORD nBufferLength, LPTSTR lpBuffer);
// The same as a string, without the trailing '/' (empty on failure).
std::string GetPrivateTempFolder();
// This copy's temporary folder, as GetTempPath gives the user's: a folder of
// its own (mode 0700) inside the user's private folder, made when first asked
// for and held for as long as the copy runs.
DWORD GetCopyTempPath(DWORD nBufferLength, LPTSTR lpBuffer);
// The same as a string, without the trailing '/' (empty on failure).
std::string GetCopyTempFolder();
// Removes the temporary folder of every copy of the program that has ended
// (the user's, under the same $TMPDIR) with everything in it, and the folder
// of every handed-over file whose program and handing copy have both ended
// and left it behind (one of them, or the program's watcher, was killed),
// never a folder of a copy or program that runs, this copy's included.
// Nothing outside such a folder is reached: a link in it is removed itself,
// never followed, and no other file system is entered.
void RemoveEndedTempFolders();

// Makes a new empty file of that name (a plain name, no folder), readable and
// writable by the user only, in a new folder of its own inside the user's
// private folder, for a program to be started with it (StartProgramWithFile,
// Process.h). This copy holds the folder until it ends; once the program is
// started, its watcher holds it too, for as long as the program runs, and
// the folder goes, the file with it, once both have ended.
// DiscardHandOverFile removes it when no program took it, and so does the
// copy's normal end. The name is a plain name of a file (no folder), and not
// the name of the folder's record of its holder (EINVAL). Its full path; empty with the last error
// set on failure.
std::string CreateHandOverFile(const std::string& name);
// Removes a file made by CreateHandOverFile that no program took, with its
// folder. FALSE with ENOENT when it is none of this copy's.
BOOL DiscardHandOverFile(const std::string& path);

// Makes "<folder>/<prefix><XXXX>.tmp" with the first three characters of the
// prefix and four upper-case hex digits. With uUnique 0 a free number is
// searched and the file is created exclusively (never opening an existing
// file); otherwise the name of uUnique's low 16 bits is only made. The buffer
// holds MAX_PATH characters. Returns the number used, 0 on failure (last
// error set).
UINT GetTempFileName(LPCTSTR lpPathName, LPCTSTR lpPrefixString, UINT uUnique,
                     LPTSTR lpTempFileName);

// Removes a file (not a folder). FALSE with the last error set on failure.
BOOL DeleteFile(LPCTSTR lpFileName);
