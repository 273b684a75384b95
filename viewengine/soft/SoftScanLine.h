// Records of the software renderer's scan-line z-buffer: the active polygons
// of the current pixel row with their crossings, and one column of fragments
// per pixel of the row, resolved into the pixel's colour.
#pragma once

#include "platform/core/Types.h"

#include <vector>

class CGLViewIndex;

// One polygon that is active on the current scan line.
class CScanLine {
public:
    struct Crossing {
        float x, y, z; // NDC
    };

    explicit CScanLine(CGLViewIndex* polygon) : m_pPolygon(polygon) {}

    // Finds where the polygon's edges cross the row at NDC y; invalid when none does.
    void Compute(float y, int screenIndex);

    BOOL m_bValid = FALSE;
    Crossing m_left{};
    Crossing m_right{};
    CGLViewIndex* m_pPolygon;
};

// One fragment of a pixel column.
struct tagZVAL {
    float z; // NDC
    COLORREF colour;
    float opacity; // 0 to 1
};

// One pixel column of the current row: the colour that was under it before
// the polygons and the fragments pushed this row. Fragment records are
// reused from row to row.
class CZBuffer {
public:
    void Reset(COLORREF colourUnder) {
        m_colourUnder = colourUnder;
        m_nUsed = 0;
    }
    // Only a transparent resolve reads the colour under, so the renderer
    // fetches it just for the columns that resolve so.
    void SetColourUnder(COLORREF colourUnder) { m_colourUnder = colourUnder; }
    void Push(float z, COLORREF colour, float opacity);
    int GetUsed() const { return m_nUsed; }
    // The pixel's colour: the nearest fragment, or with transparency every
    // fragment blended far to near over the colour under.
    COLORREF Resolve(BOOL transparency);

    int m_x = 0;

private:
    COLORREF m_colourUnder = 0;
    std::vector<tagZVAL> m_values;
    int m_nUsed = 0;
};

using CZBufferArray = std::vector<CZBuffer>;
