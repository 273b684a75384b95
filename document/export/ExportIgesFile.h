// The IGES file of the curve export: the Start and Global sections, one
// rational B-spline curve entity (type 126) per fitted curve with its two
// directory lines and its parameter lines, and the Terminate line.
#pragma once

#include "document/export/ExportIgesFit.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

class CArchive;

// What the Start and Global sections say about the file.
struct CIgesFileInfo {
    std::string applicationName;
    std::string versionText;
    std::string outputPath;
    std::tm localTime{}; // when the file was written
};

// Writes the Start line and the Global lines; returns the number of lines of
// each section (a text too long for one line continues on the next).
struct CIgesSectionCounts {
    int start = 0;
    int global = 0;
};
CIgesSectionCounts WriteIgesHeader(CArchive& ar, const CIgesFileInfo& info);

// The parameter lines of one curve entity (72 columns each) whose first
// directory line has the sequence number directoryLine.
std::vector<std::string> IgesCurveParameters(const CNurbsCtrlPointArray& curve, int directoryLine);

// The curves of one export, owned.
class CNurbsCurveArray {
public:
    CNurbsCurveArray() = default;
    virtual ~CNurbsCurveArray() = default;

    void Add(std::unique_ptr<CNurbsCurve> curve) { m_curves.push_back(std::move(curve)); }
    size_t GetSize() const { return m_curves.size(); }
    const CNurbsCurve& GetAt(size_t i) const { return *m_curves[i]; }

    // Writes the whole file. Write errors in the Start, Global and directory
    // lines throw the framework's exceptions; one in the parameter lines or
    // the Terminate line is reported with its own message, and the archive
    // is then aborted, so that the file keeps what was written before it.
    void WriteIges(CArchive& ar, const CIgesFileInfo& info) const;

private:
    std::vector<std::unique_ptr<CNurbsCurve>> m_curves;
};
