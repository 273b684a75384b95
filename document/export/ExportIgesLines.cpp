/*
 * Builds the fixed-column IGES lines. It pads text, writes reals in D notation, and splits long
 * Start and Global data into 72-column pieces. It also gathers an entity's parameters into
 * 64-column lines, each tagged with its directory line.
 */
#include "document/export/ExportIgesLines.h"

#include "platform/core/files/Archive.h"
#include "platform/core/strings/CLocale.h"

std::string PadIgesLine(const std::string& text, size_t width) {
    std::string line = text;
    if (line.size() < width)
        line.append(width - line.size(), ' ');
    return line;
}

std::string FormatIgesReal(float value) {
    // 3.0f prints as "3.000000000000000", which is cut to "3." and mended to "3.0D0"; 0.1f shows
    // its exact float value, "0.100000001490116D0".
    std::string text = FormatCLocale("%.15f", double(value));
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text += '0';
    }
    return text + "D0";
}

void WriteIgesLine(CArchive& ar, const std::string& data, char section, int sequence) {
    ar.WriteString(PadIgesLine(data, IGES_LINE_DATA).c_str());
    ar.WriteString(FormatCLocale("%c%7d\r\n", section, sequence).c_str());
}

std::vector<std::string> WrapIgesData(const std::string& data) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < data.size(); at += IGES_LINE_DATA)
        lines.push_back(data.substr(at, IGES_LINE_DATA));
    // Empty data still gives one blank line, so every logical line takes at least one sequence
    // number.
    if (lines.empty())
        lines.emplace_back();
    lines.back() = PadIgesLine(lines.back(), IGES_LINE_DATA);
    return lines;
}

void CIgesParamLines::AppendIgesParam(const std::string& item) {
    // The item starts a fresh line once the current line would reach 64 columns; an empty line
    // takes the item whatever its length.
    if (!m_current.empty() && m_current.size() + item.size() >= IGES_PARAM_DATA)
        FlushIgesParamLine();
    m_current += item;
}

void CIgesParamLines::FlushIgesParamLine() {
    if (m_current.empty())
        return;
    // The 64 data columns and the 8-column directory pointer make the 72 data columns of a P line.
    m_lines.push_back(PadIgesLine(m_current, IGES_PARAM_DATA) +
                      FormatCLocale("%8d", m_nDirectoryLine));
    m_current.clear();
}
