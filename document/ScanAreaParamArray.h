// Scan areas picked on existing objects for one scan mode, oldest first: the
// main view fills them for a rescan (made from a template, the mode's first
// area, cut to the picked object and around its child scans, merged so that
// picked boxes never overlap partly) and hands them to the document at the
// end of the scan, where the k-th area belongs to the k-th new object of the
// scan and its source is the object it was picked on.
#pragma once

#include "document/DriverRecordCopy.h"
#include "platform/core/Types.h"

#include <vector>

class C3DObject;
class IScanDriverIf;

struct tagRESCAN_PARAM {
    ScanAreaPtr pArea;            // owned; its own nSize bytes
    C3DObject* pSource = nullptr; // the object the area was picked on, or null; not owned
};

class CScanAreaParamArray : public std::vector<tagRESCAN_PARAM> {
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
    void Clear() { clear(); }

    int m_nMode = -1;             // the driver's scan mode, -1 until set
    tagSCANMODEINFO m_modeInfo{}; // the mode's record (its first 80 bytes)
    ScanAreaPtr m_pTemplate;      // copy of the mode's first area, or null
};
