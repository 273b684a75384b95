// The scan areas picked in the view for a rescan, one array per driver scan
// mode (index = mode), and their hand-over to the driver: the areas of a mode
// become one scan-parameter block, and the driver's own block is kept to be
// given back when the scan is over.
#pragma once

#include "document/ScanAreaParamArray.h"

#include <functional>
#include <vector>

class CSkavoBaseDrvIf;

class CScanAreaParamArray2D {
public:
    CScanAreaParamArray2D() = default;
    CScanAreaParamArray2D(const CScanAreaParamArray2D&) = delete;
    CScanAreaParamArray2D& operator=(const CScanAreaParamArray2D&) = delete;
    virtual ~CScanAreaParamArray2D() = default;

    // One array per scan mode of the driver, each initialised from it. Called
    // on an empty array (after Clear).
    void Rebuild(IScanDriverIf& driver);
    // Adds an area to the mode's array (see CScanAreaParamArray::AddArea);
    // nothing for a mode outside the arrays.
    void AddArea(int mode, const int* pPoints, int nPoints, int nSurface, const int* pPitch,
                 C3DObject* pSource, BOOL bClip);
    // Removes the mode's newest area; nothing for a mode outside the arrays.
    void RemoveLast(int mode);
    // Removes, in every mode, the areas the predicate holds for.
    void RemoveAreasIf(const std::function<bool(const tagRESCAN_PARAM&)>& doomed);
    // Drops every array with its areas; the saved block stays.
    void Clear() { m_modes.clear(); }
    BOOL IsEmpty() const { return m_modes.empty(); }
    // TRUE when the mode has a picked area.
    BOOL HasAreas(int mode) const;
    int GetModeCount() const { return static_cast<int>(m_modes.size()); }
    // The mode's array; the mode must be inside the arrays.
    const CScanAreaParamArray& GetMode(int mode) const;
    // The mode's array, or null for a mode outside the arrays.
    CScanAreaParamArray* FindMode(int mode);

    // Keeps the driver's own block of the mode and hands it one block of the
    // picked areas (scan kind, Z-upper limit of their objects, rescan flag).
    // FALSE when the mode has no picked area or no block in the driver.
    BOOL MergeAndSend(int nKind, int mode, IScanDriverIf& driver);
    // MergeAndSend, then the driver's dialog of the mode (which starts the
    // scan): its result, or 0 when nothing was sent.
    int SendAndShowDialog(int nKind, int mode, CSkavoBaseDrvIf& drvIf);
    // MergeAndSend, then the scan of the mode without a dialog.
    void SendAndScan(int nKind, int mode, CSkavoBaseDrvIf& drvIf);
    // Gives the kept block back to the driver and forgets it; FALSE when no
    // block is kept.
    BOOL RestoreParam(IScanDriverIf& driver);

private:
    std::vector<CScanAreaParamArray> m_modes;
    ScanParamPtr m_pSaved; // the driver's own block of the mode last sent
    int m_nSavedMode = -1;
};
