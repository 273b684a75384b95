/*
 * Writes the XVL exchange file in three steps. MakeTempFileName creates the temporary file.
 * WriteXvlExchangeFile opens that file and streams the mesh through an archive. WriteXvlExchange
 * numbers each vertex by its place in the list and writes every kept facet as its corner numbers
 * followed by -1.
 */
#include "document/export/ExportXVLExchange.h"

#include "document/export/Export.h"
#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"
#include "platform/core/MessageBox.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/system/LastError.h"
#include "stringids/SkavoStringIds.h"

#include <string>
#include <unordered_map>

namespace {

constexpr const char* TEMP_FILE_PREFIX = "SKV";
constexpr UINT EXCHANGE_BUFFER_SIZE = 4096;
constexpr int32_t FACET_END = -1;

} // namespace

BOOL MakeTempFileName(char* buffer) {
    char folder[MAX_PATH] = {};
    // A returned length of 0 or of MAX_PATH or more counts as failure, as does a GetTempFileName
    // result of 0. Both show the system error box. With the unique number 0, GetTempFileName
    // creates the file itself.
    const DWORD length = GetCopyTempPath(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH ||
        GetTempFileName(folder, TEMP_FILE_PREFIX, 0, buffer) == 0) {
        const std::string text = GetSystemErrorText(GetLastError());
        MessageBox(nullptr, text.c_str(), LoadStringResource(IDS_ERROR_CAPTION),
                   MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    return TRUE;
}

void WriteXvlExchange(CArchive& ar, const std::vector<CVertex*>& vertices,
                      const std::vector<CFacet*>& facets) {
    // A vertex listed twice keeps its first position, because emplace leaves an existing key as it
    // is.
    std::unordered_map<const CVertex*, int32_t> positions;
    positions.reserve(vertices.size());
    for (const CVertex* pVertex : vertices)
        positions.emplace(pVertex, static_cast<int32_t>(positions.size()));

    std::vector<int32_t> indices;
    for (const CFacet* pFacet : facets) {
        const int corners = ExportCornerCount(*pFacet);
        const size_t start = indices.size();
        for (int k = 0; k < corners; ++k) {
            const auto found = positions.find(pFacet->m_pVertex[k]);
            if (found == positions.end()) {
                // One corner outside the list drops the whole facet: the indices already pushed
                // for it are taken back and no -1 is written. Example: with vertices A, B, C and
                // facets ABC and ABX, the indices are 0, 1, 2, -1 only.
                indices.resize(start);
                break;
            }
            indices.push_back(found->second);
        }
        // A facet with no corners adds nothing, not even the end marker.
        if (indices.size() > start)
            indices.push_back(FACET_END);
    }

    ar << static_cast<int32_t>(vertices.size());
    for (const CVertex* pVertex : vertices)
        ar << pVertex->m_vWorld.x << pVertex->m_vWorld.y << pVertex->m_vWorld.z;
    ar << static_cast<int32_t>(indices.size());
    for (int32_t index : indices)
        ar << index;
}

void WriteXvlExchangeFile(LPCTSTR path, const std::vector<CVertex*>& vertices,
                          const std::vector<CFacet*>& facets) {
    CFile file(path,
               CFile::modeCreate | CFile::modeWrite | CFile::shareDenyRead | CFile::modeNoFollow);
    CArchive ar(&file, CArchive::store, EXCHANGE_BUFFER_SIZE);
    WriteXvlExchange(ar, vertices, facets);
    // The archive is closed first so that its buffered data reaches the file before the file is
    // closed.
    ar.Close();
    file.Close();
}
