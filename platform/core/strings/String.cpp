/*
 * Implements CString over one malloc'd block holding the text and a terminating zero, or no block
 * at all when the string is empty. Reserve grows the block and Empty frees it. Most edits go
 * through Assign or ReplaceRange, both of which accept text that points into the string itself.
 * Comparison works on unsigned bytes, case changes touch only ASCII letters, and formatting goes
 * through the C-locale helpers.
 */
#include "platform/core/strings/String.h"

#include "platform/core/Exceptions.h"
#include "platform/core/strings/CLocale.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

int LengthOf(LPCTSTR text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes compare as unsigned, so UTF-8 lead bytes sort after ASCII; when one text is a prefix of
// the other, the shorter sorts first: "ab" against "abc" gives -1.
int CompareBytes(std::string_view a, std::string_view b, bool foldCase) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(foldCase ? LowerAscii(a[i]) : a[i]);
        unsigned char cb = static_cast<unsigned char>(foldCase ? LowerAscii(b[i]) : b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

CString::CString(const CString& other) {
    Assign(other.m_data, other.m_length);
}

CString::CString(CString&& other) noexcept
    : m_data(other.m_data), m_length(other.m_length), m_capacity(other.m_capacity) {
    // The source is left as an empty string with no block, which its destructor and any later use
    // accept.
    other.m_data = nullptr;
    other.m_length = other.m_capacity = 0;
}

CString::CString(LPCTSTR text) {
    Assign(text, LengthOf(text));
}

CString::CString(LPCTSTR text, int length) {
    // A negative length gives an empty string, and so does a null text whatever the length.
    Assign(text, text ? std::max(length, 0) : 0);
}

CString::CString(char ch, int repeat) {
    if (repeat <= 0)
        return;
    SetLength(repeat);
    std::memset(m_data, ch, static_cast<size_t>(repeat));
}

CString::CString(std::string_view text) {
    Assign(text.data(), static_cast<int>(text.size()));
}

CString::~CString() {
    std::free(m_data);
}

CString& CString::operator=(const CString& other) {
    if (this != &other)
        Assign(other.m_data, other.m_length);
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        std::free(m_data);
        m_data = other.m_data;
        m_length = other.m_length;
        m_capacity = other.m_capacity;
        other.m_data = nullptr;
        other.m_length = other.m_capacity = 0;
    }
    return *this;
}

CString& CString::operator=(LPCTSTR text) {
    Assign(text, LengthOf(text));
    return *this;
}

CString& CString::operator=(char ch) {
    Assign(&ch, 1);
    return *this;
}

void CString::Reserve(int capacity) {
    if (capacity <= m_capacity)
        return;
    // Each growth adds at least half the current capacity: a capacity of 10 asked for 11 grows to
    // 15, a block of 16 bytes.
    int grown = std::max(capacity, m_capacity + m_capacity / 2);
    char* data = static_cast<char*>(std::realloc(m_data, static_cast<size_t>(grown) + 1));
    if (!data)
        AfxThrowMemoryException();
    // A fresh block gets a terminator at once, so c_str gives a valid text before any length is
    // set.
    if (!m_data)
        data[0] = '\0';
    m_data = data;
    m_capacity = grown;
}

void CString::SetLength(int length) {
    Reserve(length);
    m_length = length;
    // The block can still be null here only when an empty string is set to length 0, which needs
    // no terminator.
    if (m_data)
        m_data[length] = '\0';
}

void CString::Assign(const char* text, int length) {
    // Empty text frees the block rather than keeping an allocation for nothing.
    if (length == 0) {
        Empty();
        return;
    }
    // The text may lie inside this string's own buffer.
    if (m_data && text >= m_data && text <= m_data + m_length) {
        // memmove is used because source and destination overlap, and it runs before SetLength so
        // the source is read while it is still in place.
        std::memmove(m_data, text, static_cast<size_t>(length));
        SetLength(length);
        return;
    }
    m_length = 0;
    SetLength(length);
    std::memcpy(m_data, text, static_cast<size_t>(length));
}

void CString::Append(const char* text, int length) {
    ReplaceRange(m_length, 0, text, length);
}

// Replaces count bytes at index with length bytes of text (text may point
// into this string).
void CString::ReplaceRange(int index, int count, const char* text, int length) {
    if (count == 0 && length == 0)
        return;
    const int oldLength = m_length;
    const int newLength = oldLength - count + length;
    // Text inside this buffer is copied first, because Reserve may move the block and the memmove
    // below may shift the bytes the text points at.
    CString copy;
    if (m_data && text >= m_data && text <= m_data + m_length) {
        copy.Assign(text, length);
        text = copy.m_data;
    }
    Reserve(newLength);
    // The tail after the replaced range moves to its new place: for "abcd" with index 1, count 2
    // and text "XYZ", "d" moves from 3 to 4, then "XYZ" is written at 1, giving "aXYZd".
    std::memmove(m_data + index + length, m_data + index + count,
                 static_cast<size_t>(oldLength - index - count));
    if (length > 0)
        std::memcpy(m_data + index, text, static_cast<size_t>(length));
    SetLength(newLength);
}

void CString::Empty() {
    std::free(m_data);
    m_data = nullptr;
    m_length = m_capacity = 0;
}

char CString::GetAt(int index) const {
    assert(index >= 0 && index < m_length);
    return m_data[index];
}

void CString::SetAt(int index, char ch) {
    assert(index >= 0 && index < m_length);
    m_data[index] = ch;
}

LPTSTR CString::GetBuffer(int minLength) {
    // At least one byte is reserved, so the returned pointer is never null, even for an empty
    // string.
    Reserve(std::max({minLength, m_length, 1}));
    return m_data;
}

LPTSTR CString::GetBufferSetLength(int length) {
    length = std::max(length, 0);
    Reserve(std::max(length, 1));
    SetLength(length);
    return m_data;
}

void CString::ReleaseBuffer(int newLength) {
    if (!m_data)
        return;
    if (newLength < 0)
        newLength = static_cast<int>(strnlen(m_data, static_cast<size_t>(m_capacity)));
    SetLength(std::min(newLength, m_capacity));
}

CString& CString::operator+=(const CString& text) {
    Append(text.m_data, text.m_length);
    return *this;
}

CString& CString::operator+=(LPCTSTR text) {
    Append(text, LengthOf(text));
    return *this;
}

CString& CString::operator+=(char ch) {
    Append(&ch, 1);
    return *this;
}

int CString::Compare(LPCTSTR text) const {
    return CompareBytes(View(), text ? text : "", false);
}

int CString::CompareNoCase(LPCTSTR text) const {
    return CompareBytes(View(), text ? text : "", true);
}

CString CString::Mid(int first) const {
    return Mid(first, m_length);
}

CString CString::Mid(int first, int count) const {
    // On "hello", Mid(3, 10) clamps the count to 2 and gives "lo", and Mid(-2, 2) starts at 0 and
    // gives "he".
    first = std::clamp(first, 0, m_length);
    count = std::clamp(count, 0, m_length - first);
    return CString(c_str() + first, count);
}

CString CString::Left(int count) const {
    return Mid(0, count);
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, m_length);
    return Mid(m_length - count, count);
}

int CString::Find(char ch, int start) const {
    const char text[2] = {ch, '\0'};
    return Find(text, start);
}

int CString::Find(LPCTSTR sub, int start) const {
    // A start equal to the length is allowed, so empty text is found there; a start beyond it
    // gives -1.
    if (start < 0 || start > m_length)
        return -1;
    size_t at = View().find(sub ? sub : "", static_cast<size_t>(start));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
    size_t at = View().rfind(ch);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCTSTR chars) const {
    size_t at = View().find_first_of(chars ? chars : "");
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(char oldCh, char newCh) {
    int count = 0;
    for (int i = 0; i < m_length; ++i) {
        if (m_data[i] == oldCh) {
            m_data[i] = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCTSTR oldText, LPCTSTR newText) {
    // Copies are needed because each replacement may reallocate the block that the arguments point
    // into.
    const CString target(oldText); // the arguments may point into this string
    const int oldLength = target.m_length;
    if (oldLength == 0)
        return 0;
    const CString replacement(newText);
    int count = 0;
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again: replacing "a" with "aa" in "aa" gives "aaaa" and a count of 2.
    for (int at = Find(target); at >= 0; at = Find(target, at + replacement.m_length)) {
        ReplaceRange(at, oldLength, replacement.m_data, replacement.m_length);
        ++count;
    }
    return count;
}

int CString::Remove(char ch) {
    int kept = 0;
    for (int i = 0; i < m_length; ++i) {
        // Kept bytes are moved toward the front in one pass, and the block is never reallocated.
        if (m_data[i] != ch)
            m_data[kept++] = m_data[i];
    }
    const int removed = m_length - kept;
    // An empty string has no block to terminate.
    if (m_data)
        SetLength(kept);
    return removed;
}

int CString::Insert(int index, char ch) {
    return Insert(index, CString(ch, 1));
}

int CString::Insert(int index, LPCTSTR text) {
    index = std::clamp(index, 0, m_length);
    ReplaceRange(index, 0, text, LengthOf(text));
    return m_length;
}

int CString::Delete(int index, int count) {
    // An index outside the text or a count below 1 leaves the string unchanged; a count past the
    // end stops at the end.
    if (index < 0 || index >= m_length || count <= 0)
        return m_length;
    ReplaceRange(index, std::min(count, m_length - index), nullptr, 0);
    return m_length;
}

void CString::MakeUpper() {
    std::transform(m_data, m_data + m_length, m_data, UpperAscii);
}

void CString::MakeLower() {
    std::transform(m_data, m_data + m_length, m_data, LowerAscii);
}

void CString::MakeReverse() {
    std::reverse(m_data, m_data + m_length);
}

void CString::Trim(bool left, bool right, std::string_view chars) {
    std::string_view text = View();
    size_t begin = left ? text.find_first_not_of(chars) : 0;
    // npos means no byte lies outside the set, as with an empty text or " \t ", so the string
    // becomes empty.
    if (begin == std::string_view::npos) {
        Empty();
        return;
    }
    // " ab " trimmed on both sides gives begin 1 and end 3, and Assign moves "ab" within the
    // block; when only the right side is trimmed and every byte matches, npos + 1 wraps to 0 and
    // the text becomes empty.
    size_t end = right ? text.find_last_not_of(chars) + 1 : text.size();
    if (begin == 0 && end == text.size())
        return;
    Assign(m_data + begin, static_cast<int>(end - begin));
}

void CString::TrimLeft() {
    Trim(true, false, kWhiteSpace);
}
void CString::TrimLeft(char ch) {
    Trim(true, false, std::string_view(&ch, 1));
}
void CString::TrimLeft(LPCTSTR chars) {
    Trim(true, false, chars ? chars : "");
}
void CString::TrimRight() {
    Trim(false, true, kWhiteSpace);
}
void CString::TrimRight(char ch) {
    Trim(false, true, std::string_view(&ch, 1));
}
void CString::TrimRight(LPCTSTR chars) {
    Trim(false, true, chars ? chars : "");
}
void CString::Trim() {
    Trim(true, true, kWhiteSpace);
}
void CString::Trim(char ch) {
    Trim(true, true, std::string_view(&ch, 1));
}
void CString::Trim(LPCTSTR chars) {
    Trim(true, true, chars ? chars : "");
}

void CString::Format(LPCTSTR format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCTSTR format, va_list args) {
    // Because formatting runs in the C locale, Format("%.1f", 1.5) gives "1.5" whatever the
    // process locale.
    const std::string text = FormatTextCLocale(format, args);
    Assign(text.data(), static_cast<int>(text.size()));
}

void CString::AppendFormat(LPCTSTR format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatTextCLocale(format, args);
    va_end(args);
    Append(text.data(), static_cast<int>(text.size()));
}

namespace {

template <class Left, class Right> CString Concatenate(const Left& a, const Right& b) {
    // A char on the left goes through CString(char, 1), so 'x' + s starts with "x".
    CString result(a);
    result += b;
    return result;
}

} // namespace

CString operator+(const CString& a, const CString& b) {
    return Concatenate(a, b);
}
CString operator+(const CString& a, LPCTSTR b) {
    return Concatenate(a, b);
}
CString operator+(LPCTSTR a, const CString& b) {
    return Concatenate(a, b);
}
CString operator+(const CString& a, char b) {
    return Concatenate(a, b);
}
CString operator+(char a, const CString& b) {
    return Concatenate(a, b);
}

bool operator==(const CString& a, const CString& b) {
    return a.View() == b.View();
}

bool operator==(const CString& a, LPCTSTR b) {
    return a.Compare(b) == 0;
}

std::strong_ordering operator<=>(const CString& a, const CString& b) {
    return a.Compare(b) <=> 0;
}

std::strong_ordering operator<=>(const CString& a, LPCTSTR b) {
    return a.Compare(b) <=> 0;
}

void AfxFormatStrings(CString& result, LPCTSTR format, LPCTSTR const* texts, int count) {
    CString out;
    // The result is built separately and assigned at the end, so the texts may point into result.
    // Only one digit follows '%': with texts {"3", "5"}, "%1 of %2" gives "3 of 5", and with a
    // count of 1 it gives "3 of %2".
    for (const char* p = format ? format : ""; *p; ++p) {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9' && p[1] - '1' < count) {
            out += texts[p[1] - '1'];
            ++p;
        } else {
            out += *p;
        }
    }
    result = out;
}
