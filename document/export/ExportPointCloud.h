// Point-cloud writers: one text line per point with its world x, y and z,
// separated by a comma, a blank or a tab; no header and no footer. The
// points of the scan objects (CExportPointCloud) or the vertices of the
// polygon mesh (CExportPointCloudPM).
#pragma once

#include "document/export/Export.h"

class CVertex;
class C3DObject;

class CExportPointCloudBase : public CExport {
public:
    // Separators: 0 comma, 1 blank, 2 tab (any other value: comma).
    enum { DELIMITER_COMMA = 0, DELIMITER_SPACE = 1, DELIMITER_TAB = 2 };

    using CExport::CExport;

    BOOL WriteHeader() override { return 1; }
    BOOL WriteFooter() override { return 1; }

    int delimiter = DELIMITER_COMMA;

protected:
    // The vertex's line in the chosen separator.
    void WritePoint(const CVertex& vertex);
};

class CExportPointCloud : public CExportPointCloudBase {
public:
    using CExportPointCloudBase::CExportPointCloudBase;
    // The valid points of the grid rows of every visible (with selectedOnly:
    // active) object and of the sub-scans below it, in tree order; with
    // selectedOnly only selected points are written, all valid ones counted.
    BOOL WriteBody(BOOL selectedOnly, int option) override;

private:
    // The object's points, then its sub-scans'; a hidden (with selectedOnly:
    // inactive) object is left out with everything below it. 0 when cancelled.
    BOOL WriteObjectTree(C3DObject& object, BOOL selectedOnly);
};

class CExportPointCloudPM : public CExportPointCloudBase {
public:
    using CExportPointCloudBase::CExportPointCloudBase;
    // Every vertex of the polygon mesh (with selectedOnly: the selected ones).
    BOOL WriteBody(BOOL selectedOnly, int option) override;
};
