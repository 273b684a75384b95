// Paths the program derives from its own file name: the sample folder a
// first File Open starts in, and the HTML help page.
#pragma once

#include "platform/core/String.h"

// "<parent of the program's folder>/Samples": /opt/skavo/bin/skavo gives
// /opt/skavo/Samples.
CString DefaultFileOpenFolder(const CString& programPath);
// The help page beside the program, named after it: the program's file name
// with its extension (if any) replaced by ".html". Only the file name's own
// extension is touched, never a folder's name.
CString HelpFilePath(const CString& programPath);
