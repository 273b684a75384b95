// The rows of a scan object as text, for comparing what a scan delivered
// with what its log reads back as.
#pragma once

#include "model/objects/3DObject.h"

#include <string>
#include <vector>

// Every row of the grid as its raw points "x,y,z", "E" after an invalid one.
inline std::vector<std::string> ScanRows(const C3DObject& object) {
    std::vector<std::string> rows;
    for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
        std::string text;
        const CVertexArray& row = *object.m_grid.GetAt(r);
        for (INT_PTR i = 0; i < row.GetSize(); ++i) {
            const CVertex& v = row.GetAt(i);
            text += std::to_string(v.m_ptRaw.x) + "," + std::to_string(v.m_ptRaw.y) + "," +
                    std::to_string(v.m_ptRaw.z) + (v.IsValid() ? " " : "E ");
        }
        rows.push_back(text);
    }
    return rows;
}
