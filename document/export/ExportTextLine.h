// Text of the text exports, put straight into the archive's buffer: numbers
// come out exactly as printf prints them in the C locale ("%.6f", "%e",
// "%d"), whatever locale the program runs in, without the cost of a format
// string per number.
#pragma once

#include "document/export/ExportFloatText.h"
#include "platform/core/files/Archive.h"

#include <cstddef>
#include <cstring>
#include <string_view>

class CExportTextLine {
public:
    // archive: a storing archive.
    explicit CExportTextLine(CArchive& archive) : m_archive(archive) {}
    CExportTextLine(const CExportTextLine&) = delete;
    CExportTextLine& operator=(const CExportTextLine&) = delete;

    CExportTextLine& Text(std::string_view text) {
        if (text.size() > Room()) {
            m_archive.Write(text.data(), static_cast<UINT>(text.size()));
            return *this;
        }
        std::memcpy(m_archive.m_lpBufCur, text.data(), text.size());
        m_archive.m_lpBufCur += text.size();
        return *this;
    }
    // "%.6f": fixed notation, six decimals.
    CExportTextLine& Fixed6(float value) { return Number<FIXED6_TEXT_ROOM>(value, PutFixed6); }
    // "%e": one digit, six decimals, an exponent of at least two digits.
    CExportTextLine& Exponent6(float value) {
        return Number<EXPONENT6_TEXT_ROOM>(value, PutExponent6);
    }
    // "%d".
    CExportTextLine& Int(int value);

private:
    size_t Room() const { return static_cast<size_t>(m_archive.m_lpBufMax - m_archive.m_lpBufCur); }

    // put writes the number's text at a place with textRoom characters.
    template <size_t textRoom, typename Put> CExportTextLine& Number(float value, Put put) {
        if (Room() < textRoom) {
            char text[textRoom];
            return Text(std::string_view(text, static_cast<size_t>(put(text, value) - text)));
        }
        char* const out = reinterpret_cast<char*>(m_archive.m_lpBufCur);
        m_archive.m_lpBufCur = reinterpret_cast<BYTE*>(put(out, value));
        return *this;
    }

    CArchive& m_archive;
};
