// The program's file kinds on the desktop, rewritten at every start: the
// user's desktop entry of the program (opening a file passes it as the one
// argument), the MIME types of projects (.vkj), scan-data streams (.vek) and
// scan logs (.vkl), and their icons, all under the user's data folder. The
// entry's comment and each type's name are given in the six languages of the
// string tables, whatever language the program shows. A file
// is written only when its contents differ from what is there, and a changed
// MIME package is announced to the desktop's MIME database.
#pragma once

#include "platform/core/strings/String.h"

#include <string>

// Writes what differs under dataFolder for the program at programPath.
// Returns the number of files written; failures are ignored (the desktop then
// keeps what it had).
int RegisterDesktopFileTypes(const CString& programPath, const std::string& dataFolder);

// The program path as one argument of a desktop entry's Exec line: quoted,
// with '"', '`', '$' and '\' escaped.
std::string DesktopExecArgument(const std::string& path);
