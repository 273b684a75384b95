/*
 * Turns the list of 64 textual cases into a 256-entry lookup indexed by corner mask, parsing each
 * text into polygons of edge numbers. The lookup is a function-local static, built once on the
 * first Find. Find answers null for any mask the list does not hold; MaskCount and MaskAt walk the
 * list itself in its written order.
 */
#include "meshlib/voxels/CubeCaseTable.h"

#include <array>
#include <cstdlib>

namespace {
struct tagCASE_TEXT {
    int nMask;
    const char* pszPolygons; // edge numbers, polygons separated by ';'
};

// Every polygon runs clockwise seen from its set corners, so that the faces
// of neighbouring cubes turn the same way (the first polygons of 0x55, 0x69
// and 0xC3 are written in that order too: the other way round, they turned
// those faces against their neighbours).
constexpr tagCASE_TEXT CASE_TEXTS[] = {
    {0x01, "0 3 8"},
    {0x03, "1 3 8 9"},
    {0x05, "3 8 0; 1 10 2"},
    {0x07, "8 9 10 2 3"},
    {0x09, "0 2 11 8"},
    {0x0B, "1 2 11 8 9"},
    {0x0D, "0 1 10 11 8"},
    {0x0F, "8 9 10 11"},
    {0x11, "3 7 4 0"},
    {0x13, "1 3 7 4 9"},
    {0x15, "3 7 4 0; 1 10 2"},
    {0x17, "9 10 2 3 7 4"},
    {0x19, "4 0 2 11 7"},
    {0x1B, "1 2 11 7 4 9"},
    {0x1D, "1 10 11 7 4 0"},
    {0x21, "0 3 8; 4 5 9"},
    {0x23, "8 4 5 1 3"},
    {0x25, "0 3 8; 1 10 2; 4 5 9"},
    {0x27, "8 4 5 10 2 3"},
    {0x29, "0 2 11 8; 4 5 9"},
    {0x2B, "4 5 1 2 11 8"},
    {0x2D, "9 4 5; 0 1 10 11 8"},
    {0x31, "9 0 3 7 5"},
    {0x33, "7 5 1 3"},
    {0x35, "1 10 2; 9 0 3 7 5"},
    {0x39, "7 5 9 0 2 11"},
    {0x41, "0 3 8; 5 6 10"},
    {0x43, "1 3 8 9; 5 6 10"},
    {0x45, "1 5 6 2; 3 8 0"},
    {0x47, "5 6 2 3 8 9"},
    {0x49, "11 8 0 2; 10 5 6"},
    {0x4B, "10 5 6; 1 2 11 8 9"},
    {0x4D, "1 5 6 11 8 0"},
    {0x51, "4 0 3 7; 6 10 5"},
    {0x53, "5 6 10; 4 9 1 3 7"},
    {0x55, "3 7 4 0; 1 5 6 2"},
    {0x59, "6 10 5; 11 7 4 0 2"},
    {0x61, "4 6 10 9; 0 3 8"},
    {0x63, "1 3 8 4 6 10"},
    {0x65, "0 3 8; 1 9 4 6 2"},
    {0x69, "4 6 10 9; 0 2 11 8"},
    {0x71, "0 3 7 6 10 9"},
    {0x81, "8 0 3; 11 6 7"},
    {0x83, "8 9 1 3; 11 6 7"},
    {0x85, "1 10 2; 6 7 11; 3 8 0"},
    {0x87, "6 7 11; 8 9 10 2 3"},
    {0x89, "7 8 0 2 6"},
    {0x8B, "8 9 1 2 6 7"},
    {0x8D, "10 6 7 8 0 1"},
    {0x91, "3 11 6 4 0"},
    {0x93, "11 6 4 9 1 3"},
    {0x95, "2 1 10; 3 11 6 4 0"},
    {0x99, "6 4 0 2"},
    {0xA1, "5 9 4; 0 3 8; 7 11 6"},
    {0xA3, "7 11 6; 8 4 5 1 3"},
    {0xA5, "0 3 8; 6 7 11; 4 5 9; 1 10 2"},
    {0xA9, "5 9 4; 0 2 6 7 8"},
    {0xB1, "9 0 3 11 6 5"},
    {0xC1, "11 10 5 7; 8 0 3"},
    {0xC3, "11 10 5 7; 8 9 1 3"},
    {0xC5, "3 8 0; 11 2 1 5 7"},
    {0xC9, "8 0 2 10 5 7"},
    {0xD1, "4 0 3 11 10 5"},
    {0xE1, "0 3 8; 11 10 9 4 7"},
};
constexpr int CASE_COUNT = sizeof(CASE_TEXTS) / sizeof(CASE_TEXTS[0]);
// This keeps the list at the 64 masks promised to callers of MaskCount.
static_assert(CASE_COUNT == 64);

// The entry starts value-initialised, with all counts zero. The first polygon exists before any
// ';', so the polygon count starts at 1.
CubeCaseTable::tagCASE Parse(const char* pszText) {
    CubeCaseTable::tagCASE entry{};
    CubeCaseTable::tagCASE_POLYGON* pPolygon = &entry.aPolygons[0];
    entry.nPolygons = 1;
    // Spaces separate numbers and ';' opens the next polygon. For example, "3 8 0; 1 10 2" gives
    // two polygons: edges 3,8,0 and 1,10,2.
    for (const char* p = pszText; *p;) {
        if (*p == ';') {
            pPolygon = &entry.aPolygons[entry.nPolygons++];
            ++p;
        } else if (*p == ' ') {
            ++p;
        } else {
            char* pEnd = nullptr;
            // strtol reads one decimal number and leaves pEnd just after its digits, where the
            // scan resumes.
            pPolygon->aEdges[pPolygon->nEdges++] =
                static_cast<std::int8_t>(std::strtol(p, &pEnd, 10));
            p = pEnd;
        }
    }
    return entry;
}

struct tagCASE_LOOKUP {
    std::array<CubeCaseTable::tagCASE, 256> aCases{};
    // This marks which masks the list holds, since an absent mask's entry is all zeros.
    std::array<bool, 256> aPresent{};

    tagCASE_LOOKUP() {
        for (const tagCASE_TEXT& text : CASE_TEXTS) {
            aCases[static_cast<std::size_t>(text.nMask)] = Parse(text.pszPolygons);
            aPresent[static_cast<std::size_t>(text.nMask)] = true;
        }
    }
};

const tagCASE_LOOKUP& Lookup() {
    // C++ initialises a function-local static once, even when first calls come from several
    // threads.
    static const tagCASE_LOOKUP lookup;
    return lookup;
}
} // namespace

const CubeCaseTable::tagCASE* CubeCaseTable::Find(int nMask) {
    // The range test comes before indexing, so any int is an acceptable argument.
    if (nMask < 0 || nMask > 255 || !Lookup().aPresent[static_cast<std::size_t>(nMask)])
        return nullptr;
    return &Lookup().aCases[static_cast<std::size_t>(nMask)];
}

int CubeCaseTable::MaskCount() {
    return CASE_COUNT;
}

int CubeCaseTable::MaskAt(int nIndex) {
    // There is no range check: nIndex must lie in 0 .. MaskCount()-1.
    return CASE_TEXTS[nIndex].nMask;
}
