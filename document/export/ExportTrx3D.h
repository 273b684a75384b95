// TRX3D writers: the binary mesh hand-over file of the sibling programs. A
// 140-byte header, the vertices as integer thousandths of a millimetre and
// the facets as four vertex numbers each. CExportTrx3D writes the facets of
// the scan surfaces, CExportTrx3DPM those of the polygon mesh.
#pragma once

#include "document/export/Export.h"

#include <unordered_map>
#include <vector>

class CExportTrx3DBase : public CExport {
public:
    static constexpr int HEADER_SIZE = 132;
    static constexpr int FILE_HEADER_SIZE = 140; // the header and the two counts
    static constexpr int VERTEX_SIZE = 12;
    static constexpr int FACET_SIZE = 16;

    using CExport::CExport;

    // Signature, program title, byte-order mark, version, unit and reserved
    // fields: the first 132 bytes.
    BOOL WriteHeader() override;
    BOOL WriteFooter() override { return 1; }

    // The vertex block; each vertex's position in the block is remembered
    // for WriteFacets. 0 when the user cancelled.
    BOOL WriteVertices(CArchive& ar, const std::vector<CVertex*>& vertices);
    // The facet block from the positions WriteVertices remembered; a
    // triangle repeats its third corner. 0 when the user cancelled.
    BOOL WriteFacets(CArchive& ar, const std::vector<CFacet*>& facets);

    // A world coordinate in millimetres as thousandths, truncated toward
    // zero and held inside the int32 range.
    static int32_t ToFileUnits(float millimetres);

protected:
    // Writes the counts and both blocks with progress. Facets without three
    // usable corners are left out, and a corner missing from the vertices
    // is added to them, so that every number written names a vertex of the
    // file. 0 with the message when there is nothing to write, or when
    // cancelled.
    BOOL WriteMesh(std::vector<CVertex*> vertices, std::vector<CFacet*> facets);

private:
    // Positions of the vertices in the vertex block. The vertices' own
    // number fields belong to their objects and are left alone.
    std::unordered_map<const CVertex*, int32_t> m_positions;
};

class CExportTrx3D : public CExportTrx3DBase {
public:
    using CExportTrx3DBase::CExportTrx3DBase;
    BOOL WriteBody(BOOL selectedOnly, int option) override;
};

class CExportTrx3DPM : public CExportTrx3DBase {
public:
    using CExportTrx3DBase::CExportTrx3DBase;
    BOOL WriteBody(BOOL selectedOnly, int option) override;
};
