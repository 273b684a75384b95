// CString: the system's text type. The text is UTF-8 bytes; lengths and
// indexes count bytes. Case functions change ASCII letters only.
//
// The object is one owned pointer plus two counts and holds no pointer into
// itself, so CArray may relocate it bitwise.
#pragma once

#include "platform/core/Types.h"

#include <compare>
#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const CString& other);
    CString(CString&& other) noexcept;
    CString(LPCTSTR text);
    CString(LPCTSTR text, int length);
    CString(char ch, int repeat = 1);
    explicit CString(std::string_view text);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(LPCTSTR text);
    CString& operator=(char ch);

    // Size and access.
    int GetLength() const { return m_length; }
    BOOL IsEmpty() const { return m_length == 0; }
    void Empty();
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    operator LPCTSTR() const { return c_str(); }
    LPCTSTR GetString() const { return c_str(); }
    std::string_view View() const { return {c_str(), static_cast<size_t>(m_length)}; }

    // Direct writing into the text: GetBuffer gives room for at least
    // minLength bytes plus the terminator; ReleaseBuffer sets the length
    // (-1: up to the first zero byte).
    LPTSTR GetBuffer(int minLength = 0);
    LPTSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // Concatenation.
    CString& operator+=(const CString& text);
    CString& operator+=(LPCTSTR text);
    CString& operator+=(char ch);

    // Comparison: <0, 0, >0 by unsigned bytes; CompareNoCase folds ASCII letters.
    int Compare(LPCTSTR text) const;
    int CompareNoCase(LPCTSTR text) const;

    // Extraction; out-of-range arguments are clamped to the text.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    // Searching; results are byte indexes or -1.
    int Find(char ch, int start = 0) const;
    int Find(LPCTSTR sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCTSTR chars) const;

    // Editing. Replace and Remove return the number of replacements or
    // removals; Insert and Delete return the new length.
    int Replace(char oldCh, char newCh);
    int Replace(LPCTSTR oldText, LPCTSTR newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, LPCTSTR text);
    int Delete(int index, int count = 1);
    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    // Trimming: white space by default, else the given character(s).
    void TrimLeft();
    void TrimLeft(char ch);
    void TrimLeft(LPCTSTR chars);
    void TrimRight();
    void TrimRight(char ch);
    void TrimRight(LPCTSTR chars);
    void Trim();
    void Trim(char ch);
    void Trim(LPCTSTR chars);

    // printf-style formatting, always in the C locale ('.' decimals),
    // whatever locale the process has.
    void Format(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCTSTR format, va_list args);
    void AppendFormat(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));

    // The string resource nID of the current module and language. Defined
    // with the string resources (StringLoad.cpp).
    BOOL LoadString(UINT nID);

private:
    const char* c_str() const { return m_data ? m_data : ""; }
    void Assign(const char* text, int length);
    void Append(const char* text, int length);
    void Reserve(int capacity);
    void SetLength(int length);
    void ReplaceRange(int index, int count, const char* text, int length);
    void Trim(bool left, bool right, std::string_view chars);

    char* m_data = nullptr; // heap block of m_capacity + 1 bytes, or null when empty
    int m_length = 0;
    int m_capacity = 0;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCTSTR b);
CString operator+(LPCTSTR a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCTSTR b);
std::strong_ordering operator<=>(const CString& a, const CString& b);
std::strong_ordering operator<=>(const CString& a, LPCTSTR b);

// Replaces %1 ... %9 in format with texts[0] ... texts[count - 1]; a marker
// without a text stays as it is.
void AfxFormatStrings(CString& result, LPCTSTR format, LPCTSTR const* texts, int count);

// The string resource nID of the current module and language, or an empty
// string when there is none.
CString LoadStringResource(UINT nID);
// The string resource nID of the current module in the given resource
// language (with the same fallbacks), whatever language the texts are shown
// in now: for texts written once for every language, such as the desktop's.
CString LoadStringResource(UINT nID, const std::string& language);

// The string resource nID with %1 (and %2) replaced by the texts.
void AfxFormatString1(CString& result, UINT nID, LPCTSTR text1);
void AfxFormatString2(CString& result, UINT nID, LPCTSTR text1, LPCTSTR text2);
