// STL writers, text and binary: the facets of the scan surfaces (CExportStl)
// or of the polygon mesh (CExportStlPM); four-cornered facets become two
// triangles with the same normal.
#pragma once

#include "document/export/Export.h"
#include "platform/geometry/Vector.h"

#include <cstddef>
#include <cstdint>

class CExportStlVertexText;
class CExportTextLine;

class CExportStlBase : public CExport {
public:
    // One binary triangle record: normal, three corners, attribute (zero),
    // kept together so that a triangle is one write.
    class CBinFacetSaveBuf {
    public:
        static constexpr int NORMAL_SIZE = 12;
        static constexpr int VERTICES_SIZE = 36;
        static constexpr int ATTRIBUTE_SIZE = 2;
        static constexpr int RECORD_SIZE = NORMAL_SIZE + VERTICES_SIZE + ATTRIBUTE_SIZE;

        CBinFacetSaveBuf() = default;
        virtual ~CBinFacetSaveBuf() = default;

        BYTE* Normal() { return bytes; }
        BYTE* Vertices() { return bytes + NORMAL_SIZE; }

        BYTE bytes[RECORD_SIZE] = {};
    };

    static constexpr int HEADER_SIZE = 80;

    using CExport::CExport;

    // Binary: 80 bytes holding "solid created by Skavo3 (<title>)", zero
    // filled; text: the solid line with the title.
    BOOL WriteHeader() override;
    // Text: "endsolid" without a line end; binary: nothing.
    BOOL WriteFooter() override;

    // One facet as one or two binary triangle records with the given normal,
    // each put together in record and then added to the archive.
    BOOL WriteBinaryFacet(const CFacet& facet, const VECTORF& normal, CBinFacetSaveBuf& record);
    // One facet as one or two text triangles with the given normal, put into
    // text; the corners' text comes from vertexText.
    BOOL WriteAsciiFacet(const CFacet& facet, const VECTORF& normal, CExportTextLine& text,
                         CExportStlVertexText& vertexText);

    BOOL binary = FALSE;

protected:
    // The triangle count (binary), then the facets with progress; 0 with the
    // message when there is no facet, or at once when cancelled.
    // forEachFacet(visit) calls visit(const CFacet&) for each of the
    // facetCount facets to write, in order, and stops when visit returns
    // false.
    template <typename ForEachFacet>
    BOOL WriteFacets(size_t facetCount, const ForEachFacet& forEachFacet);

private:
    class CFacetWriter;
    // Sets the binary triangle count, written as a placeholder at countAt
    // in the file, once all records are written.
    void SetTriangleCount(std::uint64_t countAt, std::uint32_t triangles);
};

class CExportStl : public CExportStlBase {
public:
    using CExportStlBase::CExportStlBase;
    BOOL WriteBody(BOOL selectedOnly, int option) override;
};

class CExportStlPM : public CExportStlBase {
public:
    using CExportStlBase::CExportStlBase;
    BOOL WriteBody(BOOL selectedOnly, int option) override;
};
