/*
 * Gathers the grid rows of the line objects to be exported and fits one cubic curve per row
 * through its valid points. It then hands the curves, with the application name, version text,
 * output path and time, to CNurbsCurveArray::WriteIges. The time comes from the localTime member,
 * so a caller can set another time source before writing.
 */
#include "document/export/ExportIgesCurve.h"

#include "document/export/ExportIgesFile.h"
#include "model/objects/LineObject.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/MessageBox.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"
#include "platform/core/resources/VersionInfo.h"
#include "platform/core/strings/CLocale.h"

#include <memory>

namespace {

constexpr const char* PROGRAM_MODULE = "Skavo";
// Passed to the fit as its tolerance, which the fit does not use.
constexpr float FIT_TOLERANCE = 30.0f;

} // namespace

std::tm CExportIgesCurve::CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // std::localtime gives null when the time cannot be converted; a zeroed std::tm is written
    // then.
    return local != nullptr ? *local : std::tm{};
}

std::string CExportIgesCurve::ProgramVersionText() {
    CFileVersionInfo info;
    GetModuleVersionInfo(PROGRAM_MODULE, info);
    return FormatCLocale("%u.%u.%u.%u", unsigned(HIWORD(info.dwFileVersionMS)),
                         unsigned(LOWORD(info.dwFileVersionMS)),
                         unsigned(HIWORD(info.dwFileVersionLS)),
                         unsigned(LOWORD(info.dwFileVersionLS)));
}

BOOL CExportIgesCurve::WriteBody(BOOL selectedOnly, int) {
    CNurbsCurveArray curves;
    if (m_pObjects != nullptr) {
        for (INT_PTR i = 0; i < m_pObjects->GetSize(); ++i) {
            auto* pLine = dynamic_cast<C3DLineObject*>(m_pObjects->GetAt(i));
            // Objects other than line objects, and hidden ones, are skipped; with selectedOnly
            // every inactive line object is skipped too, whatever its points.
            if (pLine == nullptr || !pLine->m_bVisible || (selectedOnly && !pLine->m_bActive))
                continue;
            for (INT_PTR r = 0; r < pLine->m_grid.GetSize(); ++r) {
                auto curve = std::make_unique<CNurbsCurve>();
                // A row with fewer than two valid points fails the fit; its curve is destroyed
                // here and the row adds no entity.
                if (curve->Fit(pLine->m_grid[r], FIT_TOLERANCE))
                    curves.Add(std::move(curve));
            }
        }
    }
    if (curves.GetSize() == 0 || m_pArchive == nullptr)
        return TRUE;
    CIgesFileInfo info;
    info.applicationName = AfxGetAppName();
    info.versionText = ProgramVersionText();
    const CFile* pFile = m_pArchive->GetFile();
    info.outputPath = pFile != nullptr ? std::string(pFile->GetFilePath()) : std::string();
    info.localTime = localTime();
    curves.WriteIges(*m_pArchive, info);
    return TRUE;
}
