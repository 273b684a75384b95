// The text of an STL vertex line's position, "x y z" in "%e" numbers, kept
// for the positions met recently: a vertex of a mesh is a corner of about six
// triangles, which are mostly written close to one another, so most vertex
// lines copy their text instead of formatting three numbers again. The text
// is looked up by the position's bits, so it is always that of the position.
#pragma once

#include "document/export/ExportFloatText.h"
#include "platform/geometry/Vector.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CExportStlVertexText {
public:
    CExportStlVertexText();

    // The position's text; valid until the next call.
    std::string_view Of(const VECTORF& position);

private:
    // One remembered position: its bits and its text (empty while unused).
    struct Entry {
        std::uint32_t bits[3];
        std::uint8_t length;
        char text[3 * EXPONENT6_TEXT_ROOM];
    };

    std::vector<Entry> m_entries;
};
