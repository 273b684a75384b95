// Version texts of the About box and the splash window, from the version
// records of the program and the driver libraries.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

// "Ver. 3.01" for file version 3.0.1.0 (major, then minor and build run
// together), "Ver. 3.01.2" when the revision is not 0. ms holds major and
// minor, ls build and revision, each in its high and low word.
CString FormatProgramVersion(DWORD ms, DWORD ls);
// "Ver. 1.23 (VEK)" for driver version 123 of the family word "VEK".
CString FormatDriverVersion(int version, LPCTSTR family);
// The legal notice as the splash window shows it: "(C)" becomes the
// copyright sign.
CString SplashNotice(const CString& notice);

// The version of the file at path (fixed part and "LegalCopyright"); FALSE
// when the file has no version record. notice may be null.
BOOL GetFileVersionInfoOf(LPCTSTR path, DWORD* ms, DWORD* ls, CString* notice);
// The same for the current resource module: the program, or its language
// pack when one is in use.
BOOL GetResourceModuleVersion(DWORD* ms, DWORD* ls, CString* notice);
