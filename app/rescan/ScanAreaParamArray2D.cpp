// The picked areas of every scan mode and their hand-over to the driver.
#include "app/rescan/ScanAreaParamArray2D.h"

#include "document/DrvIfScanDriver.h"
#include "drvclient/SkavoBaseDrvIf.h"
#include "model/objects/3DObject.h"

#include <algorithm>
#include <cassert>
#include <cstring>

void CScanAreaParamArray2D::Rebuild(IScanDriverIf& driver) {
    // A negative mode count from the driver is taken as no modes, so the array stays empty.
    const int count = std::max(driver.GetNumberOfScanModes(), 0);
    m_modes.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        m_modes[static_cast<size_t>(i)].Init(driver, i);
    }
}

void CScanAreaParamArray2D::AddArea(int mode, const int* pPoints, int nPoints, int nSurface,
                                    const int* pPitch, C3DObject* pSource, BOOL bClip) {
    if (mode >= 0 && mode < GetModeCount()) {
        m_modes[static_cast<size_t>(mode)].AddArea(pPoints, nPoints, nSurface, pPitch, pSource,
                                                   bClip);
    }
}

void CScanAreaParamArray2D::RemoveLast(int mode) {
    if (mode >= 0 && mode < GetModeCount()) {
        m_modes[static_cast<size_t>(mode)].RemoveLast();
    }
}

void CScanAreaParamArray2D::RemoveAreasIf(
    const std::function<bool(const tagRESCAN_PARAM&)>& doomed) {
    for (CScanAreaParamArray& areas : m_modes) {
        std::erase_if(areas, doomed);
    }
}

BOOL CScanAreaParamArray2D::HasAreas(int mode) const {
    return mode >= 0 && mode < GetModeCount() && !GetMode(mode).empty();
}

// The range is checked only by the assert, so in a build without asserts a caller must check the
// mode first, as HasAreas does.
const CScanAreaParamArray& CScanAreaParamArray2D::GetMode(int mode) const {
    assert(mode >= 0 && mode < GetModeCount());
    return m_modes[static_cast<size_t>(mode)];
}

CScanAreaParamArray* CScanAreaParamArray2D::FindMode(int mode) {
    return mode >= 0 && mode < GetModeCount() ? &m_modes[static_cast<size_t>(mode)] : nullptr;
}

// Reads the driver's own block of the mode, builds a new block from its header followed by every
// picked area, and hands that to the driver while keeping the original for RestoreParam.
BOOL CScanAreaParamArray2D::MergeAndSend(int nKind, int mode, IScanDriverIf& driver) {
    if (!HasAreas(mode)) {
        return FALSE;
    }
    // The previously kept block is forgotten before anything can fail, so after a FALSE return
    // RestoreParam has nothing to give back.
    m_pSaved.reset();
    m_nSavedMode = -1;
    // A call with a null buffer only asks for the size of the block; a size smaller than the
    // header means the mode has no usable block.
    const int savedBytes = driver.GetScanParam(mode, nullptr, 0);
    if (savedBytes < static_cast<int>(sizeof(tagSCAN_PARAM))) {
        return FALSE;
    }
    ScanParamPtr saved = AllocDriverRecord<tagSCAN_PARAM>(savedBytes);
    driver.GetScanParam(mode, saved.get(), savedBytes);
    saved->nSize = savedBytes;

    const std::vector<tagRESCAN_PARAM>& areas = GetMode(mode);
    // The new block's size is the header plus each area's own nSize; for example, two areas of 100
    // and 120 bytes give sizeof(tagSCAN_PARAM) + 220.
    int bytes = static_cast<int>(sizeof(tagSCAN_PARAM));
    for (const tagRESCAN_PARAM& area : areas) {
        bytes += area.pArea->nSize;
    }
    ScanParamPtr block = AllocDriverRecord<tagSCAN_PARAM>(bytes);
    // The header is copied from the driver's block, so every setting not overwritten below stays
    // as the driver had it.
    std::memcpy(block.get(), saved.get(), sizeof(tagSCAN_PARAM));
    block->nSize = bytes;
    block->nScanKind = nKind;
    block->bZUpper = 0;
    // bZUpper becomes the OR of the sources' flags, while the limit point is taken only from the
    // first source whose flag is set; areas without a source are skipped.
    bool pointTaken = false;
    for (const tagRESCAN_PARAM& area : areas) {
        if (area.pSource == nullptr) {
            continue;
        }
        const tagSCAN_HEADER& header = area.pSource->m_header;
        block->bZUpper |= header.SetZUpper;
        if (header.SetZUpper != 0 && !pointTaken) {
            block->ptZUpperX = header.ZUpperPoint[0];
            block->ptZUpperY = header.ZUpperPoint[1];
            pointTaken = true;
        }
    }
    block->bRescan = 1;
    block->nAreas = static_cast<int32_t>(areas.size());
    // The areas are packed directly after the header, in the array's order, each taking exactly
    // its nSize bytes.
    BYTE* out = reinterpret_cast<BYTE*>(block.get()) + sizeof(tagSCAN_PARAM);
    for (const tagRESCAN_PARAM& area : areas) {
        std::memcpy(out, area.pArea.get(), static_cast<size_t>(area.pArea->nSize));
        out += area.pArea->nSize;
    }

    // The original block is kept before SetScanParam, and the mode is recorded after it;
    // RestoreParam needs both to give the block back.
    m_pSaved = std::move(saved);
    driver.SetScanParam(mode, block.get());
    m_nSavedMode = mode;
    return TRUE;
}

int CScanAreaParamArray2D::SendAndShowDialog(int nKind, int mode, CSkavoBaseDrvIf& drvIf) {
    CDrvIfScanDriver driver(&drvIf);
    if (!MergeAndSend(nKind, mode, driver)) {
        return 0;
    }
    return drvIf.ShowScanParamDialog(mode);
}

void CScanAreaParamArray2D::SendAndScan(int nKind, int mode, CSkavoBaseDrvIf& drvIf) {
    CDrvIfScanDriver driver(&drvIf);
    if (MergeAndSend(nKind, mode, driver)) {
        drvIf.DoScanning(mode, nullptr);
    }
}

BOOL CScanAreaParamArray2D::RestoreParam(IScanDriverIf& driver) {
    if (m_pSaved == nullptr) {
        return FALSE;
    }
    driver.SetScanParam(m_nSavedMode, m_pSaved.get());
    m_pSaved.reset();
    m_nSavedMode = -1;
    return TRUE;
}
