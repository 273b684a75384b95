// XVL export: the mesh goes into a temporary exchange file that an outside
// converter turns into the output file. CExportXVL3 hands over the scan
// surfaces, CExportXVL3PM the polygon mesh. The writer opens no output file
// itself (its archive is null).
#pragma once

#include "document/export/Export.h"

#include <cstddef>
#include <cstdint>

// The options handed to the converter with the file paths.
struct tagXVL_OPTION {
    int32_t bCurvedSurface;
    int32_t nAlways;
    const float* pDiffuse; // red, green, blue of the exported object's material
    int32_t bReducePolygons;
    int32_t nReducePercent; // 1 to 100
};
static_assert(offsetof(tagXVL_OPTION, nAlways) == 4);
static_assert(offsetof(tagXVL_OPTION, pDiffuse) == 8);
static_assert(offsetof(tagXVL_OPTION, bReducePolygons) == 16);
static_assert(offsetof(tagXVL_OPTION, nReducePercent) == 20);
static_assert(sizeof(tagXVL_OPTION) == 24);

// Converts the exchange file into the output file; the result is not used.
using XVLCONVERTPROC = int (*)(const char* pszOutputPath, const char* pszExchangePath,
                               const tagXVL_OPTION* pOption);

// The converter's function table; the conversion is its fifth entry.
struct tagXVL_CONVERTER {
    void (*pfnOther[4])();
    XVLCONVERTPROC pfnConvert;
};

class CExportXVL3Base : public CExport {
public:
    CExportXVL3Base(CSkavoDoc* pDoc, CArchive* pArchive, const char* pszOutputPath,
                    C3DObjComplex* pObjects, CProgress* pProgress, tagPROGRESS_TEXT* pProgressText,
                    int nAlways, int bCurvedSurface, int bReducePolygons, int nReducePercent);

    BOOL WriteHeader() override { return 1; }
    BOOL WriteFooter() override { return 1; }

    // True when the table can convert; the XVL command is offered only then.
    static BOOL IsConverterAvailable(const tagXVL_CONVERTER* pConverter);

    // The converter the exchange file is handed to; none is installed
    // unless the caller sets one, and then the export only reports that.
    const tagXVL_CONVERTER* m_pConverter = nullptr;

    const char* m_pszOutputPath; // not owned
    int m_nAlways;
    int m_bCurvedSurface;
    int m_bReducePolygons;
    int m_nReducePercent;

protected:
    // FALSE, with the message, when there is no converter.
    BOOL CheckConverter() const;
    // Writes the exchange file to a new temporary file and calls the
    // converter with it; 1. When no temporary file can be made, only the
    // error box is shown (still 1); file errors throw.
    BOOL HandOver(const std::vector<CVertex*>& vertices, const std::vector<CFacet*>& facets,
                  const float* pDiffuse);
};

class CExportXVL3 : public CExportXVL3Base {
public:
    using CExportXVL3Base::CExportXVL3Base;
    BOOL WriteBody(BOOL selectedOnly, int option) override;
};

class CExportXVL3PM : public CExportXVL3Base {
public:
    using CExportXVL3Base::CExportXVL3Base;
    BOOL WriteBody(BOOL selectedOnly, int option) override;
};
