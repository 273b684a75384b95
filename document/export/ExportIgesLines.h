// The fixed 80-column lines of an IGES file: data columns, the section
// letter in column 73 and the sequence number in columns 74 to 80, each line
// ended by CR LF.
#pragma once

#include <string>
#include <vector>

class CArchive;

constexpr int IGES_LINE_DATA = 72;  // data columns of the Start and Global lines
constexpr int IGES_PARAM_DATA = 64; // data columns of a parameter line

// The text padded with blanks to the width (never cut).
std::string PadIgesLine(const std::string& text, size_t width);

// One real as an IGES double: "%.15f" without trailing zeros (a zero kept
// after the point) and the exponent mark "D0"; 12.5 gives 12.5D0.
std::string FormatIgesReal(float value);

// Writes one line: the data padded to 72 columns, the section letter and the
// sequence number.
void WriteIgesLine(CArchive& ar, const std::string& data, char section, int sequence);

// Data too long for one line continues on the next ones, 72 columns each,
// so that a string inside it keeps every character and its count stays
// right; the last piece is padded.
std::vector<std::string> WrapIgesData(const std::string& data);

// The parameter lines of one entity: items are appended to the current line,
// which is written first when the item would make it reach 64 columns.
class CIgesParamLines {
public:
    // directoryLine: sequence number of the entity's first directory line,
    // written in columns 65 to 72 of each of its parameter lines.
    explicit CIgesParamLines(int directoryLine) : m_nDirectoryLine(directoryLine) {}

    void AppendIgesParam(const std::string& item);
    // Ends the current line (nothing when it is empty).
    void FlushIgesParamLine();

    // The finished lines, 72 columns each.
    const std::vector<std::string>& GetLines() const { return m_lines; }

private:
    int m_nDirectoryLine;
    std::string m_current;
    std::vector<std::string> m_lines;
};
