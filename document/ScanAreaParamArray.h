// Scan areas picked on existing objects for one scan mode, as the main view
// hands them to the document at the end of the scan: the k-th area belongs to
// the k-th new object of the scan, and its source is the object it was
// picked on.
#pragma once

#include "drivers/framework/DrvRecords.h"

#include <vector>

class C3DObject;

struct tagRESCAN_PARAM {
    tagSCAN_AREA* pArea; // malloc block, owned by the array
    C3DObject* pSource;  // the object the area was picked on, or null; not owned
};

class CScanAreaParamArray : public std::vector<tagRESCAN_PARAM> {
public:
    CScanAreaParamArray() = default;
    CScanAreaParamArray(const CScanAreaParamArray&) = delete;
    CScanAreaParamArray& operator=(const CScanAreaParamArray&) = delete;
    // Frees the areas and the template.
    virtual ~CScanAreaParamArray();

    int m_nMode = -1;                    // the driver's scan mode, -1 until set
    tagSCANMODEINFO m_modeInfo{};        // the mode's record (its first 80 bytes)
    tagSCAN_AREA* m_pTemplate = nullptr; // copy of the mode's first area, owned (malloc)
};
