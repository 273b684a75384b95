#include "document/export/ExportIgesLines.h"

#include "platform/core/files/Archive.h"

#include <cstdio>

namespace {

// "%.15f" of a float needs at most 56 characters (39 integer digits, sign,
// point, 15 decimals) and the terminator.
constexpr size_t REAL_BUFFER_SIZE = 60;

} // namespace

std::string PadIgesLine(const std::string& text, size_t width) {
    std::string line = text;
    if (line.size() < width)
        line.append(width - line.size(), ' ');
    return line;
}

std::string FormatIgesReal(float value) {
    char buffer[REAL_BUFFER_SIZE];
    std::snprintf(buffer, sizeof buffer, "%.15f", double(value));
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text += '0';
    }
    return text + "D0";
}

void WriteIgesLine(CArchive& ar, const std::string& data, char section, int sequence) {
    char tail[16];
    std::snprintf(tail, sizeof tail, "%c%7d\r\n", section, sequence);
    ar.WriteString(PadIgesLine(data, IGES_LINE_DATA).c_str());
    ar.WriteString(tail);
}

std::vector<std::string> WrapIgesData(const std::string& data) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < data.size(); at += IGES_LINE_DATA)
        lines.push_back(data.substr(at, IGES_LINE_DATA));
    if (lines.empty())
        lines.emplace_back();
    lines.back() = PadIgesLine(lines.back(), IGES_LINE_DATA);
    return lines;
}

void CIgesParamLines::AppendIgesParam(const std::string& item) {
    if (!m_current.empty() && m_current.size() + item.size() >= IGES_PARAM_DATA)
        FlushIgesParamLine();
    m_current += item;
}

void CIgesParamLines::FlushIgesParamLine() {
    if (m_current.empty())
        return;
    char pointer[16];
    std::snprintf(pointer, sizeof pointer, "%8d", m_nDirectoryLine);
    m_lines.push_back(PadIgesLine(m_current, IGES_PARAM_DATA) + pointer);
    m_current.clear();
}
