// STL writers, text and binary: the facets of the scan surfaces (CExportStl)
// or of the polygon mesh (CExportStlPM); four-cornered facets become two
// triangles with the same normal.
#pragma once

#include "document/Export.h"

class CFacet;

class CExportStlBase : public CExport {
public:
    // One binary triangle record: normal, three corners, attribute.
    class CBinFacetSaveBuf {
    public:
        static constexpr int NORMAL_SIZE = 12;
        static constexpr int VERTICES_SIZE = 36;
        static constexpr int ATTRIBUTE_SIZE = 2;
        static constexpr int RECORD_SIZE = NORMAL_SIZE + VERTICES_SIZE + ATTRIBUTE_SIZE;

        CBinFacetSaveBuf() = default;
        virtual ~CBinFacetSaveBuf() = default;

        BYTE normal[NORMAL_SIZE] = {};
        BYTE vertices[VERTICES_SIZE] = {};
        BYTE attribute[ATTRIBUTE_SIZE] = {};
    };

    static constexpr int HEADER_SIZE = 80;
    static constexpr int TEXT_BUFFER_SIZE = 257;

    using CExport::CExport;

    // Binary: 80 bytes holding "solid created by Skavo3 (<title>)", zero
    // filled; text: the solid line with the title.
    BOOL WriteHeader() override;
    // Text: "endsolid" without a line end; binary: nothing.
    BOOL WriteFooter() override;

    // One facet as one or two binary triangle records.
    BOOL WriteBinaryFacet(const CFacet& facet, CBinFacetSaveBuf& record);
    // One facet as one or two text triangles, formatted in the buffer.
    BOOL WriteAsciiFacet(const CFacet& facet, char* buffer);

    BOOL binary = FALSE;

protected:
    // The triangle count (binary), then the facets with progress; 0 with the
    // message when there is no facet, or at once when cancelled.
    BOOL WriteFacets(const std::vector<CFacet*>& facets);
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
