// The fixed-type arrays: numbers and strings.
#pragma once

#include "platform/core/collections/Array.h"
#include "platform/core/strings/String.h"

class CByteArray : public CArray<BYTE, BYTE> {};
class CWordArray : public CArray<WORD, WORD> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
// CString elements are taken by const reference and, as in every CArray, moved bitwise when the
// storage grows or shrinks.
class CStringArray : public CArray<CString, const CString&> {};
