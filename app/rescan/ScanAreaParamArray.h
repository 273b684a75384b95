// The scan areas picked for one driver scan mode, oldest first, with the
// mode's record and the template every new area is made from (a copy of the
// first area of the driver's own block for the mode).
#pragma once

#include "app/rescan/RescanParam.h"
#include "drivers/framework/DrvRecords.h"
#include "platform/core/Types.h"

#include <vector>

class C3DObject;
class IScanDriverIf;

class CScanAreaParamArray {
public:
    CScanAreaParamArray() = default;
    CScanAreaParamArray(CScanAreaParamArray&&) = default;
    CScanAreaParamArray& operator=(CScanAreaParamArray&&) = default;
    virtual ~CScanAreaParamArray() = default;

    // Takes the mode's record (its first 80 bytes) and, as the template, a
    // copy of the first area of the mode's block; a mode without a block or
    // an area gets no template.
    void Init(IScanDriverIf& driver, int mode);

    // Makes an area of n points (x, y, z each) from the template: nKind = n,
    // the surface index, the pitch when given. The two corners of a box are
    // put in order per axis (the picking order stays on a rotary axis); a box
    // of no width in x on a mode that allows lines along y scans along y.
    // Nothing without a template.
    void AddArea(const int* pPoints, int nPoints, int nSurface, const int* pPitch,
                 C3DObject* pSource, BOOL bClip);
    // With bClip (a box with its source): cut to the source's own area,
    // around the source's child scans and merged with the picked boxes;
    // otherwise appended. Then every area takes the first area's pitch.
    void InsertArea(tagRESCAN_PARAM param, BOOL bClip);
    // Adds a box so that the boxes never overlap partly: picked boxes inside it
    // are replaced, overlapped parts are cut away from it, and a box wholly
    // inside a picked one is added as it is.
    void MergeArea(tagRESCAN_PARAM param);
    // Removes the newest area; nothing when empty.
    void RemoveLast();
    // Removes every area.
    void Clear() { m_areas.clear(); }

    const std::vector<tagRESCAN_PARAM>& GetAreas() const { return m_areas; }

    int GetModeIndex() const { return m_nMode; }
    const tagSCANMODEINFO& GetModeInfo() const { return m_modeInfo; }
    const tagSCAN_AREA* GetTemplate() const { return m_pTemplate.get(); }

private:
    std::vector<tagRESCAN_PARAM> m_areas;
    int m_nMode = -1;
    tagSCANMODEINFO m_modeInfo{}; // first 80 bytes of the driver's record
    ScanAreaPtr m_pTemplate;
};
