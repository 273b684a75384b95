/*
 * Adapts the scan-data stream writers to the export frame. The constructor picks a CVekFileIOPM in
 * mesh mode or a CVekFileIO otherwise and gives it the settings built from the container, and
 * WriteBody dispatches on the same mode. Each path gathers the facets only to check that there is
 * something to save, then lets the stream writer save the data itself.
 */
#include "document/export/ExportVek.h"

#include "document/stream/TextFileIO.h"
#include "document/stream/VekFileIOPM.h"
#include "model/objects/ObjComplex.h"

#include <algorithm>
#include <vector>

namespace {

// A null container leaves the settings at their defaults.
ScanStreamSettings ContainerSettings(const C3DObjComplex* pObjects) {
    ScanStreamSettings settings;
    if (pObjects == nullptr)
        return settings;
    settings.machineName = pObjects->m_strMachineName;
    settings.firmVersion = pObjects->m_nFirmVersion;
    std::copy(std::begin(pObjects->m_objRot), std::end(pObjects->m_objRot), settings.objRot);
    std::copy(std::begin(pObjects->m_eyeRot), std::end(pObjects->m_eyeRot), settings.eyeRot);
    return settings;
}

} // namespace

// Without a file, the base export gets no archive.
CExportVek::CExportVek(CSkavoDoc* pDoc, CFileIO* pFile, const char* pszTitle,
                       C3DObjComplex* pObjects, BOOL binary, BOOL meshMode, CProgress* pProgress,
                       tagPROGRESS_TEXT* pProgressText, int version)
    : CExport(pDoc, pFile != nullptr ? pFile->GetArchive() : nullptr, pszTitle, pObjects, pProgress,
              pProgressText),
      m_bBinary(binary), m_nVersion(version), m_bMeshMode(meshMode),
      m_settings(ContainerSettings(pObjects)) {
    if (meshMode)
        m_pWriter =
            std::make_unique<CVekFileIOPM>(pFile, &m_settings, nullptr, pProgress, pProgressText);
    else
        m_pWriter =
            std::make_unique<CVekFileIO>(pFile, &m_settings, nullptr, pProgress, pProgressText);
}

CExportVek::~CExportVek() = default;

BOOL CExportVek::WriteBody(BOOL selectedOnly, int) {
    return m_bMeshMode ? WritePolyMesh(selectedOnly) : WriteScanObjects(selectedOnly);
}

BOOL CExportVek::WriteScanObjects(BOOL selectedOnly) {
    std::vector<CVertex*> vertices;
    std::vector<CFacet*> facets;
    GatherSurface(vertices, facets, selectedOnly, 1);
    if (facets.empty()) {
        ReportNothingToSave();
        return 0;
    }
    std::vector<C3DObject*> objects;
    // Every object of the container goes to the writer; the gathered facets only decide whether
    // there is anything to save.
    for (INT_PTR i = 0; i < m_pObjects->GetSize(); ++i)
        objects.push_back(m_pObjects->GetAt(i));
    return m_pWriter->Save(objects, m_bBinary, 1, selectedOnly, m_bVisibleOnly, m_nVersion);
}

// A mesh-only document has no scan surfaces: what counts is the mesh.
BOOL CExportVek::WritePolyMesh(BOOL selectedOnly) {
    std::vector<CFacet*> facets;
    GatherMeshFacets(facets, selectedOnly);
    if (facets.empty()) {
        ReportNothingToSave();
        return 0;
    }
    // The cast holds because WritePolyMesh runs only in mesh mode, where the constructor made a
    // CVekFileIOPM.
    auto* pMeshWriter = static_cast<CVekFileIOPM*>(m_pWriter.get());
    return pMeshWriter->SavePolyMesh(m_pObjects->m_pPolyMesh, m_bBinary, 1, selectedOnly,
                                     m_bVisibleOnly);
}
