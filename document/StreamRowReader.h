// Assembles the rows of one vertex block of a scan-data stream and hands them
// to the object when the block ends.
//
// Writers put every surface's four border rows after its grid rows, empty or
// not. Rows are therefore kept in place while reading (empty ones included),
// so that a sub-scan surface takes exactly the four rows written as border
// rows, and a plane added to a document (same kind, no border data) keeps all
// of its grid rows. Empty grid rows are dropped.
//
// The points of the row being read are gathered in a buffer that is reused
// from row to row; a row's vertex array is allocated once, at its final size,
// when the row ends, and each vertex is constructed once in its place.
#pragma once

#include "platform/core/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class C3DObject;
class CVertexArray;

class CStreamRowReader {
public:
    explicit CStreamRowReader(C3DObject& object);
    ~CStreamRowReader();
    CStreamRowReader(const CStreamRowReader&) = delete;
    CStreamRowReader& operator=(const CStreamRowReader&) = delete;

    // A row marker: the next vertices go into a new row.
    void StartRow();
    // True once a row marker was read.
    bool HasRow() const { return m_bRowOpen; }
    // Appends a vertex with the object's next vertex number to the current row.
    void AddVertex(int32_t x, int32_t y, int32_t z, BOOL valid);
    // Moves the rows into the object: the grid, and for a sub-scan surface
    // its four border rows. The reader is empty afterwards.
    void Finish();

private:
    // A point of the open row as read.
    struct RowPoint {
        int32_t x, y, z;
        BOOL valid;
    };

    // Builds the open row's vertex array from the buffer.
    void CloseRow();

    C3DObject& m_object;
    bool m_bRowOpen = false;
    std::vector<RowPoint> m_points; // the open row
    std::vector<std::unique_ptr<CVertexArray>> m_rows;
};
