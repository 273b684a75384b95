/*
 * Collects text and numbers in a fixed buffer of CAPACITY characters. It hands them to the archive
 * only when the next piece would not fit or Write is called. Numbers are formatted by
 * std::to_chars straight into the buffer, which is independent of the locale and needs no format
 * string.
 */
#include "document/ExportTextLine.h"

#include "platform/core/Archive.h"

#include <charconv>
#include <cstring>

namespace {

// Room for any double in fixed notation with six decimals: 309 integer
// digits, sign, point and decimals.
constexpr size_t NUMBER_ROOM = 328;

} // namespace

CExportTextLine& CExportTextLine::Text(std::string_view text) {
    // When the text would not fit, the buffer is written first so the order is kept. Text longer
    // than the whole buffer then goes straight to the archive.
    if (text.size() > CAPACITY - m_length) {
        Write();
        if (text.size() > CAPACITY) {
            m_archive.Write(text.data(), static_cast<UINT>(text.size()));
            return *this;
        }
    }
    std::memcpy(m_text + m_length, text.data(), text.size());
    m_length += text.size();
    return *this;
}

template <typename Format> CExportTextLine& CExportTextLine::Number(Format format) {
    // At least NUMBER_ROOM characters are made free before formatting, enough for any number the
    // three formatters write.
    if (CAPACITY - m_length < NUMBER_ROOM)
        Write();
    char* const begin = m_text + m_length;
    const std::to_chars_result result = format(begin, m_text + CAPACITY);
    m_length += static_cast<size_t>(result.ptr - begin);
    return *this;
}

CExportTextLine& CExportTextLine::Fixed6(double value) {
    return Number([value](char* first, char* last) {
        return std::to_chars(first, last, value, std::chars_format::fixed, 6);
    });
}

CExportTextLine& CExportTextLine::Exponent6(double value) {
    return Number([value](char* first, char* last) {
        return std::to_chars(first, last, value, std::chars_format::scientific, 6);
    });
}

CExportTextLine& CExportTextLine::Int(int value) {
    return Number([value](char* first, char* last) { return std::to_chars(first, last, value); });
}

void CExportTextLine::Write() {
    // An empty buffer gives no archive write, and the length is reset either way.
    if (m_length > 0)
        m_archive.Write(m_text, static_cast<UINT>(m_length));
    m_length = 0;
}
