// IGES curve export: every scan row of the visible line-segment scans becomes
// a fitted cubic curve, and the curves are written as an IGES file. Nothing
// is written when no row has two valid points.
#pragma once

#include "document/export/Export.h"

#include <ctime>
#include <functional>
#include <string>

class CExportIgesCurve : public CExport {
public:
    using CExport::CExport;

    BOOL WriteHeader() override { return TRUE; }
    // Fits and writes the curves; TRUE. Write errors throw the framework's
    // exceptions, which the export's caller reports.
    BOOL WriteBody(BOOL selectedOnly, int option) override;
    BOOL WriteFooter() override { return TRUE; }

    // The local time written into the file: the current time unless set.
    std::function<std::tm()> localTime = CurrentLocalTime;

    static std::tm CurrentLocalTime();
    // The program's file version as "major.minor.build.revision".
    static std::string ProgramVersionText();
};
