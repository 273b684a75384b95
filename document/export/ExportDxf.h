// DXF writers (ENTITIES section only, every line ending in CR LF): the facets
// of the scan surfaces (CExportDxf) or of the polygon mesh (CExportDxfPM) as
// 3DFACE entities on the layer named after the file, and every row of the
// line scans as a 3D POLYLINE on a layer of its own (CExportDxfPolyline).
#pragma once

#include "document/export/Export.h"

class CFacet;

class CExportDxfBase : public CExport {
public:
    using CExport::CExport;

    BOOL WriteHeader() override;
    BOOL WriteFooter() override;
    // The facets as 3DFACE entities with progress; 0 at once when cancelled.
    // A triangle repeats its third corner as the fourth.
    virtual BOOL Write3DFaces(const std::vector<CFacet*>& facets, int option);

protected:
    // 0 with the message when there is no facet; else the progress begins
    // and the facets are written.
    BOOL WriteFacetsOrReport(const std::vector<CFacet*>& facets, int option);
};

class CExportDxf : public CExportDxfBase {
public:
    using CExportDxfBase::CExportDxfBase;
    BOOL WriteBody(BOOL selectedOnly, int option) override;
};

class CExportDxfPM : public CExportDxfBase {
public:
    using CExportDxfBase::CExportDxfBase;
    BOOL WriteBody(BOOL selectedOnly, int option) override;
};

class CExportDxfPolyline : public CExport {
public:
    using CExport::CExport;

    BOOL WriteHeader() override;
    // Every row of the visible line scans (with selectedOnly: the active
    // ones) in order, with their valid (and selected) points.
    BOOL WriteBody(BOOL selectedOnly, int option) override;
    BOOL WriteFooter() override;
};
