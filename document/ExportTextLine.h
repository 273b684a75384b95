// Text of the text exports, collected in a buffer and written to the archive
// in pieces: numbers come out exactly as printf prints them in the C locale
// ("%.6f", "%e", "%d"), whatever locale the program runs in, without the cost
// of a format string per number.
#pragma once

#include "platform/core/Types.h"

#include <cstddef>
#include <string_view>

class CArchive;

class CExportTextLine {
public:
    explicit CExportTextLine(CArchive& archive) : m_archive(archive) {}
    CExportTextLine(const CExportTextLine&) = delete;
    CExportTextLine& operator=(const CExportTextLine&) = delete;

    CExportTextLine& Text(std::string_view text);
    // "%.6f": fixed notation, six decimals.
    CExportTextLine& Fixed6(double value);
    // "%e": one digit, six decimals, an exponent of at least two digits.
    CExportTextLine& Exponent6(double value);
    // "%d".
    CExportTextLine& Int(int value);

    // Writes what was collected to the archive and starts empty. Text left
    // unwritten when the object goes is lost: callers write at the end of each
    // record, so a cancelled export stops at a record's end.
    void Write();

private:
    template <typename Format> CExportTextLine& Number(Format format);

    static constexpr size_t CAPACITY = 2048;
    CArchive& m_archive;
    char m_text[CAPACITY];
    size_t m_length = 0;
};
