// Paths the program derives from its own file name (the sample folder a
// first File Open starts in, the HTML help page, the language pack) and the
// stored spelling of a path the user named.
#pragma once

#include "platform/core/strings/String.h"

// "<parent of the program's folder>/Samples": /opt/skavo/bin/skavo gives
// /opt/skavo/Samples.
CString DefaultFileOpenFolder(const CString& programPath);
// The help page beside the program, named after it: the program's file name
// with its extension (if any) replaced by ".html". Only the file name's own
// extension is touched, never a folder's name.
CString HelpFilePath(const CString& programPath);
// The language pack beside the program: a folder named after the program
// with ".lang" appended (/opt/skavo/bin/skavo.lang).
CString LanguagePackPath(const CString& programPath);
// The path with each component in the spelling the file system stores, when
// it was named with other letter cases: a component that exists as written
// stays; otherwise the entry found regardless of case replaces it. A path
// without '/' and a component that is not found stay as they are.
CString StoredPathSpelling(const CString& path);
