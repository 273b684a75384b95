/*
 * Writes the IGES curve file in section order: the Start and Global lines from the file info, then
 * two Directory lines per curve, then the Parameter lines of all curves, then one Terminate line
 * counting each section. All Parameter lines are built before any Directory line is written,
 * because each Directory entry must point at its curve's first Parameter line and give how many
 * there are.
 */
#include "document/export/ExportIgesFile.h"

#include "document/export/ExportIgesLines.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/strings/CLocale.h"

namespace {

constexpr int CURVE_ENTITY = 126;
constexpr const char* ORGANISATION = "15HMestiv VZ Corp.";
constexpr int DIRECTORY_LINES_PER_CURVE = 2;

// A Hollerith string is the byte count, an H, then the text: "MM" gives "2HMM".
std::string Hollerith(const std::string& text) {
    return std::to_string(text.size()) + "H" + text;
}

// Every physical line gets the next sequence number, starting from 1 in each section, so the last
// number is that section's line count for the Terminate line.
int WriteSection(CArchive& ar, const std::vector<std::string>& data, char section) {
    int sequence = 0;
    for (const std::string& logicalLine : data) {
        for (const std::string& line : WrapIgesData(logicalLine))
            WriteIgesLine(ar, line, section, ++sequence);
    }
    return sequence;
}

void AppendReal(CIgesParamLines& lines, float value, const char* delimiter) {
    lines.AppendIgesParam(FormatIgesReal(value) + delimiter);
}

// The two directory lines of curve entity k.
void WriteDirectoryLines(CArchive& ar, int k, int parameterStart, int parameterLines) {
    // Nine 8-column fields, the D and a 7-digit sequence number fill 80 columns; the second field
    // points at the curve's first Parameter line, and this line's sequence number is 2k+1.
    ar.WriteString(FormatCLocale("%8d%8d%8d%8d%8d%8d%8d%8d%08dD%7d\r\n", CURVE_ENTITY,
                                 parameterStart, 0, 0, 0, 0, 0, 0, 0,
                                 DIRECTORY_LINES_PER_CURVE * k + 1)
                       .c_str());
    // Here the fourth field carries the number of Parameter lines, and the sequence number is
    // 2k+2.
    ar.WriteString(FormatCLocale("%8d%8d%8d%8d%8d%8d%8d surface%8dD%7d\r\n", CURVE_ENTITY, 0, 0,
                                 parameterLines, 0, 0, 0, 0, DIRECTORY_LINES_PER_CURVE * k + 2)
                       .c_str());
}

} // namespace

CIgesSectionCounts WriteIgesHeader(CArchive& ar, const CIgesFileInfo& info) {
    // "yymmdd.HHMMSS" is always 13 characters, which is why the prefix is 13H.
    const std::string date = "13H" + FormatTimeCLocale("%y%m%d.%H%M%S", info.localTime);
    const std::string start = "Exported by " + info.applicationName + " on " +
                              FormatTimeCLocale("%a %b %d %X %Y", info.localTime);
    // Each entry is one logical line and is wrapped on its own, so a long output path continues on
    // further G lines and raises counts.global.
    const std::vector<std::string> global = {
        "1H,,1H;,,",
        Hollerith(info.outputPath) + ",",
        Hollerith(info.applicationName) + ",",
        Hollerith(info.applicationName + " Ver." + info.versionText) + ",",
        "32,38,6,308,15,",
        ",",
        "1.0,2,2HMM,1,1.0," + date + ",0.1,,",
        std::string(",") + ORGANISATION + ",10,0," + date + ";",
    };
    CIgesSectionCounts counts;
    counts.start = WriteSection(ar, {start}, 'S');
    counts.global = WriteSection(ar, global, 'G');
    return counts;
}

std::vector<std::string> IgesCurveParameters(const CNurbsCtrlPointArray& curve, int directoryLine) {
    const std::vector<CNurbsCtrlPoint>& points = curve.GetPoints();
    const std::vector<float>& knots = curve.GetKnots();
    CIgesParamLines lines(directoryLine);
    // Four control points give "126,3,3,0,0,1,0,": the entity type, the last control-point index
    // and the degree lead the line.
    lines.AppendIgesParam(FormatCLocale("%d,%d,%d,%d,%d,%d,%d,", CURVE_ENTITY,
                                        static_cast<int>(points.size()) - 1, curve.GetDegree(), 0,
                                        0, 1, 0));
    // Each group (header, knots, weights, coordinates, parameter range) is flushed apart, so every
    // group starts on a fresh Parameter line.
    lines.FlushIgesParamLine();
    for (float knot : knots)
        AppendReal(lines, knot, ",");
    lines.FlushIgesParamLine();
    for (const CNurbsCtrlPoint& point : points)
        AppendReal(lines, point.w, ",");
    lines.FlushIgesParamLine();
    for (const CNurbsCtrlPoint& point : points) {
        AppendReal(lines, point.x, ",");
        AppendReal(lines, point.y, ",");
        AppendReal(lines, point.z, ",");
    }
    lines.FlushIgesParamLine();
    // The parameter range runs from the first to the last knot, and the semicolon ends the entity.
    AppendReal(lines, knots.empty() ? 0.0f : knots.front(), ",");
    AppendReal(lines, knots.empty() ? 0.0f : knots.back(), ";");
    lines.FlushIgesParamLine();
    return lines.GetLines();
}

void CNurbsCurveArray::WriteIges(CArchive& ar, const CIgesFileInfo& info) const {
    const CIgesSectionCounts counts = WriteIgesHeader(ar, info);

    std::vector<std::vector<std::string>> parameters;
    for (size_t k = 0; k < m_curves.size(); ++k) {
        const int directoryLine = DIRECTORY_LINES_PER_CURVE * static_cast<int>(k) + 1;
        parameters.push_back(IgesCurveParameters(*m_curves[k], directoryLine));
    }
    int parameterStart = 1;
    for (size_t k = 0; k < m_curves.size(); ++k) {
        const int lineCount = static_cast<int>(parameters[k].size());
        WriteDirectoryLines(ar, static_cast<int>(k), parameterStart, lineCount);
        parameterStart += lineCount;
    }
    // A write error from here on is reported here and the file stays as it
    // was written up to it: nothing more reaches it, and the export ends.
    try {
        int sequence = 0;
        for (const std::vector<std::string>& lines : parameters) {
            for (const std::string& line : lines)
                WriteIgesLine(ar, line, 'P', ++sequence);
        }
        // One Start line, four Global lines, two curves and nine Parameter lines give
        // "S0000001G0000004D0000004P0000009".
        const std::string terminate =
            FormatCLocale("S%07dG%07dD%07dP%07d", counts.start, counts.global,
                          DIRECTORY_LINES_PER_CURVE * static_cast<int>(m_curves.size()), sequence);
        // Padded here to 64 columns, then by WriteIgesLine to 72, followed by T and sequence
        // number 1.
        WriteIgesLine(ar, PadIgesLine(terminate, IGES_PARAM_DATA), 'T', 1);
    } catch (CException* e) {
        e->ReportError();
        // Delete frees the reported exception; Abort then closes the archive without throwing
        // another exception.
        e->Delete();
        ar.Abort();
    }
}
